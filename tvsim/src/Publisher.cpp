/*
 * Keeps a list of registered services and restores their registrations from a background thread.
 * publish fills the list, and keepPublished links to the service manager's death and starts
 * republishLoop. That loop wakes on a death notice to register everything, or after a second
 * without one to register just the missing names. mLock guards the list and the death flag.
 */
#include "Publisher.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <binder/IServiceManager.h>

using namespace android;

namespace tvsim {

namespace {
constexpr useconds_t kRetryUs = 100 * 1000;
constexpr std::chrono::milliseconds kCheckEvery{1000};
}  // namespace

status_t Publisher::publish(const char* name, const sp<IBinder>& service) {
    status_t st = defaultServiceManager()->addService(String16(name), service);
    if (st == NO_ERROR) {
        // A service that was refused is not remembered, so the loop does not retry it; the caller
        // gets the status.
        std::lock_guard<std::mutex> g(mLock);
        mServices.emplace_back(String16(name), service);
    }
    return st;
}

bool Publisher::linkToServiceManager() {
    sp<IBinder> manager = IInterface::asBinder(defaultServiceManager());
    return manager != nullptr && manager->linkToDeath(this) == NO_ERROR;
}

void Publisher::keepPublished() {
    if (!linkToServiceManager()) {
        std::lock_guard<std::mutex> g(mLock);
        // A failed link means no death notice will come, so the flag is set by hand and the loop's
        // first round registers everything.
        mManagerDied = true;
    }
    // The thread's own strong reference keeps the Publisher alive, as republishLoop never returns.
    // The object must therefore be heap-allocated and held by sp.
    sp<Publisher> self = this;
    std::thread([self] { self->republishLoop(); }).detach();
}

void Publisher::binderDied(const wp<IBinder>&) {
    std::lock_guard<std::mutex> g(mLock);
    mManagerDied = true;
    mCond.notify_all();
}

void Publisher::republishLoop() {
    for (;;) {
        std::vector<std::pair<String16, sp<IBinder>>> services;
        {
            std::unique_lock<std::mutex> l(mLock);
            bool died = mCond.wait_for(l, kCheckEvery, [this] { return mManagerDied; });
            // Cleared before the registering starts, so a death during the round sets it again and
            // the next wait returns at once.
            mManagerDied = false;
            // Working on a copy lets the binder calls run without mLock, which binderDied and
            // publish also need.
            services = mServices;
            if (!died) {
                l.unlock();
                republishMissing(services);
                continue;
            }
        }
        // Until a new service manager answers; a death while registering
        // starts the round again.
        while (!linkToServiceManager()) usleep(kRetryUs);
        sp<IServiceManager> sm = defaultServiceManager();
        size_t published = 0;
        for (const auto& [name, service] : services) {
            // One failure does not stop the others; a name that failed is tried again by the
            // periodic check.
            status_t st = sm->addService(name, service);
            if (st == NO_ERROR)
                ++published;
            else
                fprintf(stderr, "tvsim: cannot publish %s again (%d)\n", String8(name).c_str(), st);
        }
        printf("tvsim: published %zu services again\n", published);
        fflush(stdout);
    }
}

void Publisher::republishMissing(const std::vector<std::pair<String16, sp<IBinder>>>& services) {
    sp<IServiceManager> sm = defaultServiceManager();
    Vector<String16> listed = sm->listServices();
    // Nothing listed from a service manager that does not answer: the death
    // notice brings the round that registers everything.
    if (listed.empty() && IInterface::asBinder(sm)->pingBinder() != NO_ERROR) return;
    for (const auto& [name, service] : services) {
        bool there = false;
        for (size_t i = 0; i < listed.size() && !there; ++i) there = listed[i] == name;
        if (there) continue;
        status_t st = sm->addService(name, service);
        if (st == NO_ERROR) {
            printf("tvsim: registered %s again\n", String8(name).c_str());
            fflush(stdout);
        } else {
            fprintf(stderr, "tvsim: cannot register %s again (%d)\n", String8(name).c_str(), st);
        }
    }
}

}  // namespace tvsim
