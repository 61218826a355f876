#include "ServiceManager.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>
#include <log/log.h>
#include <lumo/Log.h>

using namespace android;

namespace servicemanager {

namespace {

constexpr const char* kTag = "servicemanager";
constexpr int32_t kMaxWaitMs = 10000;
constexpr size_t kMaxCountedNames = 4096;  // lookup counts kept for tests

}  // namespace

uint64_t processStartTime(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = fopen(path, "re");
    if (f == nullptr) return 0;
    char buf[1024];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    // Field 22; the command name (field 2) may hold spaces, so count after
    // its closing parenthesis.
    const char* p = strrchr(buf, ')');
    if (p == nullptr) return 0;
    for (int field = 2; field < 22 && p != nullptr; ++field) {
        p = strchr(p + 1, ' ');
    }
    if (p == nullptr) return 0;
    unsigned long long start = 0;
    return sscanf(p + 1, "%llu", &start) == 1 ? start + 1 : 0;
}

ServiceManager::ServiceManager() : mUid(geteuid()) {}

const String16& ServiceManager::getInterfaceDescriptor() const {
    return IServiceManager::descriptor;
}

status_t ServiceManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                    uint32_t flags) {
    switch (code) {
        case IServiceManager::GET_SERVICE_TRANSACTION:
        case IServiceManager::CHECK_SERVICE_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            String16 name = data.readString16();
            int32_t waitMs =
                code == IServiceManager::GET_SERVICE_TRANSACTION ? data.readInt32() : 0;
            if (waitMs < 0) waitMs = 0;
            if (waitMs > kMaxWaitMs) waitMs = kMaxWaitMs;
            bool parked = false;
            sp<IBinder> found = find(name, waitMs, &parked);
            return parked ? OK : reply->writeStrongBinder(found);
        }
        case IServiceManager::ADD_SERVICE_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            String16 name = data.readString16();
            sp<IBinder> service = data.readStrongBinder();
            data.readInt32();  // allowIsolated: no isolation here
            IPCThreadState* ts = IPCThreadState::self();
            return reply->writeInt32(add(name, service, ts->getCallingPid(), ts->getCallingUid()));
        }
        case IServiceManager::LIST_SERVICES_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            listPage(data.readString16(), reply);
            return OK;
        }
        case IServiceManager::LOOKUP_COUNT_TRANSACTION: {
            if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
            String16 name = data.readString16();
            std::lock_guard<std::mutex> g(mLock);
            auto it = mLookups.find(name);
            return reply->writeInt32(it == mLookups.end() ? 0 : it->second);
        }
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

void ServiceManager::binderDied(const wp<IBinder>& who) {
    std::lock_guard<std::mutex> g(mLock);
    IBinder* dead = who.unsafe_get();
    mLinked.erase(dead);
    for (auto it = mServices.begin(); it != mServices.end();) {
        if (it->second.binder.get() == dead) {
            lumo::logPrint(ANDROID_LOG_INFO, kTag, "service %s died", String8(it->first).c_str());
            it = mServices.erase(it);
        } else {
            ++it;
        }
    }
}

sp<IBinder> ServiceManager::find(const String16& name, int32_t waitMs, bool* parked) {
    *parked = false;
    std::lock_guard<std::mutex> g(mLock);
    auto counted = mLookups.find(name);
    if (counted != mLookups.end())
        counted->second++;
    else if (mLookups.size() < kMaxCountedNames)
        mLookups[name] = 1;
    auto it = mServices.find(name);
    if (it != mServices.end()) return it->second.binder;
    if (waitMs <= 0 || mParked.size() >= kMaxParked) return nullptr;
    std::shared_ptr<transport::PendingReply> pending = transport::deferReply();
    if (pending == nullptr) return nullptr;
    mParked.emplace(name, Parked{std::move(pending), std::chrono::steady_clock::now() +
                                                         std::chrono::milliseconds(waitMs)});
    *parked = true;
    if (!mTimerStarted) {
        mTimerStarted = true;
        std::thread([this] {
            pthread_setname_np(pthread_self(), "sm-waits");
            expireParked();
        }).detach();
    }
    mCond.notify_all();
    return nullptr;
}

void ServiceManager::answerParked(const String16* name, const sp<IBinder>& binder) {
    std::vector<std::shared_ptr<transport::PendingReply>> due;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto now = std::chrono::steady_clock::now();
        for (auto it = mParked.begin(); it != mParked.end();) {
            bool match = name != nullptr ? it->first == *name : it->second.until <= now;
            if (match) {
                due.push_back(std::move(it->second.reply));
                it = mParked.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Sent without the lock: a reply may make its own calls.
    for (auto& r : due) {
        Parcel reply;
        reply.writeStrongBinder(binder);
        r->send(OK, &reply);
    }
}

// The thread that ends the waits that run out.
void ServiceManager::expireParked() {
    for (;;) {
        {
            std::unique_lock<std::mutex> l(mLock);
            auto next = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            for (const auto& p : mParked) next = std::min(next, p.second.until);
            mCond.wait_until(l, next);
        }
        answerParked(nullptr, nullptr);
    }
}

bool ServiceManager::alive(const Registrant& r) {
    if (r.start != 0) return processStartTime(r.pid) == r.start;
    return kill(r.pid, 0) == 0 || errno == EPERM;
}

status_t ServiceManager::mayRegisterLocked(const String16& name, const Registrant& by) {
    auto it = mServices.find(name);
    if (it != mServices.end() && !(it->second.owner == by)) {
        const Registrant& owner = it->second.owner;
        if (alive(owner)) {
            lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d may not replace %s of pid %d",
                           static_cast<int>(by.pid), String8(name).c_str(),
                           static_cast<int>(owner.pid));
            return PERMISSION_DENIED;
        }
    }
    if (it != mServices.end() && it->second.owner == by) return OK;  // a replacement
    size_t held = 0;
    for (const auto& e : mServices) held += e.second.owner == by ? 1 : 0;
    if (held >= kMaxPerProcess) {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d holds %zu names; %s refused",
                       static_cast<int>(by.pid), held, String8(name).c_str());
        return NO_MEMORY;
    }
    return OK;
}

status_t ServiceManager::add(const String16& name, const sp<IBinder>& service, pid_t pid,
                             uid_t uid) {
    if (name.size() == 0 || name.size() > kMaxNameLen || service == nullptr) return BAD_VALUE;
    if (uid != mUid && uid != 0) {
        lumo::logPrint(ANDROID_LOG_WARN, kTag, "pid %d uid %u may not register %s",
                       static_cast<int>(pid), static_cast<unsigned>(uid),
                       String8(name).c_str());
        return PERMISSION_DENIED;
    }
    Registrant by{pid, processStartTime(pid)};
    bool link;
    {
        std::lock_guard<std::mutex> g(mLock);
        status_t st = mayRegisterLocked(name, by);
        if (st != OK) return st;
        link = service->remoteBinder() != nullptr && mLinked.count(service.get()) == 0;
    }
    if (link) {
        status_t st = service->linkToDeath(this);
        if (st != OK) return st;
    }
    sp<IBinder> replaced;  // dropped after the lock
    {
        std::lock_guard<std::mutex> g(mLock);
        // Checked again: another registration may have come in meanwhile.
        status_t st = mayRegisterLocked(name, by);
        if (st != OK || (link && mLinked.count(service.get()) != 0)) {
            if (link) service->unlinkToDeath(this);  // refused, or linked meanwhile
            if (st != OK) return st;
            link = false;
        }
        if (link) mLinked[service.get()] = service;
        Entry& e = mServices[name];
        replaced = std::move(e.binder);
        e = Entry{service, by};
        if (replaced == service) replaced.clear();
        if (replaced != nullptr) replaced = unlinkIfUnusedLocked(replaced);
    }
    answerParked(&name, service);
    return OK;
}

sp<IBinder> ServiceManager::unlinkIfUnusedLocked(const sp<IBinder>& binder) {
    for (const auto& e : mServices)
        if (e.second.binder == binder) return nullptr;
    auto it = mLinked.find(binder.get());
    if (it == mLinked.end()) return binder;
    binder->unlinkToDeath(this);
    sp<IBinder> kept = std::move(it->second);
    mLinked.erase(it);
    return kept;
}

void ServiceManager::listPage(const String16& after, Parcel* reply) {
    std::lock_guard<std::mutex> g(mLock);
    auto it = after.size() == 0 ? mServices.begin() : mServices.upper_bound(after);
    std::vector<const String16*> page;
    size_t bytes = 0;
    for (; it != mServices.end() && (page.empty() || bytes < kPageBytes); ++it) {
        page.push_back(&it->first);
        bytes += 2 * it->first.size() + 8;
    }
    reply->writeInt32(static_cast<int32_t>(page.size()));
    for (const String16* name : page) reply->writeString16(*name);
    reply->writeInt32(it != mServices.end() ? 1 : 0);
}

}  // namespace servicemanager
