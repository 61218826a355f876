// Keeps tvsim's services published: it holds them itself, and when the
// service manager dies it registers them again with the one started next.
// Every second it also lists the registry and registers again any of its
// names missing there (a service manager may drop a name it should not).
#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include <binder/IBinder.h>
#include <utils/String16.h>

namespace tvsim {

class Publisher : public android::IBinder::DeathRecipient {
public:
    // Registers `service` under `name` now and remembers it.
    android::status_t publish(const char* name, const android::sp<android::IBinder>& service);
    // From here on, registers everything again after each service manager restart.
    void keepPublished();

    void binderDied(const android::wp<android::IBinder>& who) override;

private:
    void republishLoop();
    bool linkToServiceManager();
    void republishMissing(const std::vector<std::pair<android::String16, android::sp<android::IBinder>>>& services);

    std::mutex mLock;
    std::condition_variable mCond;
    bool mManagerDied = false;
    std::vector<std::pair<android::String16, android::sp<android::IBinder>>> mServices;
};

}  // namespace tvsim
