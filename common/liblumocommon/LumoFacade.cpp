/*
 * Finds services by name with retries, and wraps death notices, command flushing and logging. A
 * lookup uses the finder installed with setServiceFinder or, when there is none, the system's
 * service manager. The finder is shared by all threads and guarded by gFinderLock.
 */
#include <common/LumoFacade.h>

#include <unistd.h>

#include <cstdio>

#include <mutex>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <log/log.h>
#include <lumo/Log.h>

namespace lumo {

namespace {

std::mutex gFinderLock;
ServiceFinder gFinder;

sp<IBinder> askOnce(const String16& name) {
    ServiceFinder finder;
    {
        std::lock_guard<std::mutex> l(gFinderLock);
        // Copied so that it runs outside the lock: a slow finder blocks nobody, and one that calls
        // setServiceFinder does not deadlock.
        finder = gFinder;
    }
    if (finder) return finder(name);
    sp<android::IServiceManager> sm = android::defaultServiceManager();
    return sm != nullptr ? sm->getService(name) : nullptr;
}

}  // namespace

// Hands back the previous finder so a caller can restore it later. An empty one brings back the
// service manager.
ServiceFinder setServiceFinder(ServiceFinder finder) {
    std::lock_guard<std::mutex> l(gFinderLock);
    ServiceFinder old = std::move(gFinder);
    gFinder = std::move(finder);
    return old;
}

sp<IBinder> findService(const ServiceTexts& texts) {
    const String16 name(texts.name);
    for (int attempt = 1; attempt <= kLookupTries; ++attempt) {
        sp<IBinder> binder = askOnce(name);
        if (binder != nullptr) return binder;
        // No pause after the last try: n tries give at most n - 1 warnings and pauses, then null.
        if (attempt < kLookupTries) {
            logWarning(texts.tag, texts.waiting);
            usleep(kLookupPauseUs);
        }
    }
    return nullptr;
}

bool linkDeath(const sp<IBinder>& binder, const sp<IBinder::DeathRecipient>& recipient) {
    if (binder == nullptr) return false;
    // A local binder lives in this process and can't die before it, so true here means no link was
    // needed.
    if (binder->localBinder() != nullptr) return true;
    return binder->linkToDeath(recipient, nullptr, 0) == android::NO_ERROR;
}

void unlinkDeath(const sp<IBinder>& binder, const wp<IBinder::DeathRecipient>& recipient) {
    // Skips the same local binders as linkDeath, for which nothing was registered.
    if (binder == nullptr || binder->localBinder() != nullptr) return;
    binder->unlinkToDeath(recipient, nullptr, 0, nullptr);
}

void flushCommands() {
    android::IPCThreadState::self()->flushCommands();
}

void flushCommandsOrReport() {
    // selfOrNull does not create a state for a thread that has none, whereas self() in
    // flushCommands does.
    android::IPCThreadState* state = android::IPCThreadState::selfOrNull();
    if (state != nullptr) {
        state->flushCommands();
        return;
    }
    printf("IPCThreadState has no instance.\n");
}

void logWarning(const char* tag, const char* text) {
    // The text goes in as an argument, so a percent sign in it is printed as it stands.
    logPrint(ANDROID_LOG_WARN, tag, "%s", text);
}

void logError(const char* tag, const char* text) {
    logPrint(ANDROID_LOG_ERROR, tag, "%s", text);
}

}  // namespace lumo
