// servicemanager: the name -> binder registry of the binder layer, served as
// the context object at the well-known socket of the socket directory.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <log/log.h>
#include <lumo/Log.h>

using namespace android;

namespace {

constexpr const char* kTag = "servicemanager";
constexpr int32_t kMaxWaitMs = 10000;
constexpr size_t kMaxNameLen = 255;
constexpr size_t kMaxCountedNames = 4096;  // lookup counts kept for tests

class ServiceManager : public BBinder, public IBinder::DeathRecipient {
public:
    const String16& getInterfaceDescriptor() const override {
        return IServiceManager::descriptor;
    }

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags) override {
        switch (code) {
            case IServiceManager::GET_SERVICE_TRANSACTION:
            case IServiceManager::CHECK_SERVICE_TRANSACTION: {
                if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
                String16 name = data.readString16();
                int32_t waitMs = code == IServiceManager::GET_SERVICE_TRANSACTION
                                     ? data.readInt32() : 0;
                if (waitMs < 0) waitMs = 0;
                if (waitMs > kMaxWaitMs) waitMs = kMaxWaitMs;
                return reply->writeStrongBinder(find(name, waitMs));
            }
            case IServiceManager::ADD_SERVICE_TRANSACTION: {
                if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
                String16 name = data.readString16();
                sp<IBinder> service = data.readStrongBinder();
                data.readInt32();  // allowIsolated: no isolation here
                return reply->writeInt32(add(name, service));
            }
            case IServiceManager::LIST_SERVICES_TRANSACTION: {
                if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
                std::lock_guard<std::mutex> g(mLock);
                reply->writeInt32(static_cast<int32_t>(mServices.size()));
                for (const auto& e : mServices) reply->writeString16(e.first);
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

    void binderDied(const wp<IBinder>& who) override {
        std::lock_guard<std::mutex> g(mLock);
        IBinder* dead = who.unsafe_get();
        mLinked.erase(dead);
        for (auto it = mServices.begin(); it != mServices.end();) {
            if (it->second.get() == dead) {
                lumo::logPrint(ANDROID_LOG_INFO, kTag, "service %s died",
                               String8(it->first).c_str());
                it = mServices.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    sp<IBinder> find(const String16& name, int32_t waitMs) {
        std::unique_lock<std::mutex> l(mLock);
        auto counted = mLookups.find(name);
        if (counted != mLookups.end())
            counted->second++;
        else if (mLookups.size() < kMaxCountedNames)
            mLookups[name] = 1;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            auto it = mServices.find(name);
            if (it != mServices.end()) return it->second;
            if (mCond.wait_until(l, until) == std::cv_status::timeout) {
                it = mServices.find(name);
                return it == mServices.end() ? nullptr : it->second;
            }
        }
    }

    status_t add(const String16& name, const sp<IBinder>& service) {
        if (name.size() == 0 || name.size() > kMaxNameLen || service == nullptr) return BAD_VALUE;
        bool link;
        {
            std::lock_guard<std::mutex> g(mLock);
            link = service->remoteBinder() != nullptr && mLinked.count(service.get()) == 0;
        }
        if (link) {
            status_t st = service->linkToDeath(this);
            if (st != OK) return st;
        }
        std::lock_guard<std::mutex> g(mLock);
        if (link) mLinked[service.get()] = service;
        mServices[name] = service;
        mCond.notify_all();
        return OK;
    }

    std::mutex mLock;
    std::condition_variable mCond;
    std::map<String16, sp<IBinder>> mServices;
    std::map<String16, int32_t> mLookups;
    std::map<IBinder*, sp<IBinder>> mLinked;  // linked for death, kept till then
};

}  // namespace

int main() {
    sp<ServiceManager> sm = new ServiceManager();
    sp<ProcessState> ps = ProcessState::self();
    if (!ps->becomeContextManager(sm)) {
        fprintf(stderr, "servicemanager: cannot serve in %s\n", ps->socketDirectory().c_str());
        return 1;
    }
    ps->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}
