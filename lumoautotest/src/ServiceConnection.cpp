/*
 * Owns the global handles to the TV services and opens and closes them as a group. initIPC()
 * connects them one after another and stops at the first failure, and finalizeIPC() disconnects
 * those that were reached. The handles are plain globals, so initIPC() has to run before one of
 * them is used.
 */
#include "ServiceConnection.h"

#include <cstdio>

#include <binder/ProcessState.h>
#include <utils/String8.h>

#include "AT_Print_LUMO.h"
#include "PlayerImplClientListener.h"

using namespace android;

// Constructed in this order, released in the reverse order at exit.
sp<PlayerImpl> pPlayerImpl;
sp<TvManager> pTvManager;
sp<ScanManagerImpl> pScanManagerImpl;
sp<ChannelManager> pChannelManager;
sp<DatabaseManager> pDatabaseManager;
sp<TimerManager> pTimerManager;
sp<PictureManager> pPictureManager;
sp<ParentalcontrolManager> pParentalcontrolManager;
sp<AudioManager> pAudioManager;
sp<SubtitleManager> pSubtitleManager;
sp<PipManager> pPipManager;

// Atomic because the listener clears it from a callback, which can run on another thread than the
// code that waits.
std::atomic<bool> bIsWaitEvent(false);

namespace {

// One step of initIPC: the facade's connect() into its handle; on failure
// the step's text, without a line break.
template <typename Facade>
bool connectTo(sp<Facade>& handle, const char* failure) {
    handle = Facade::connect();
    if (handle != nullptr) return true;
    fputs(failure, stdout);
    return false;
}

template <typename Facade>
void disconnectFrom(const sp<Facade>& handle) {
    // disconnect() does not clear the handle: the reference stays until the global is destroyed at
    // exit.
    if (handle != nullptr) handle->disconnect();
}

}  // namespace

// Returns -1 at the first failed connect, leaving the later handles null and the thread pool not
// started by this function.
int initIPC() {
    if (!connectTo(pPipManager, "Fail to connect to PipManager service.")) return -1;
    if (!connectTo(pScanManagerImpl, "Fail to connect to ScanManagerImpl service.")) return -1;
    if (!connectTo(pTvManager, "Fail to connect to TvManager service.")) return -1;
    {
        String8 interfaceCommand("TVEventListenerReady");
        int32_t datalength = 0;
        // Sent once the TV connection stands and before the player and the remaining services are
        // connected.
        TvManager::setLumoCommonCommand(interfaceCommand, datalength);
    }
    if (!connectTo(pPlayerImpl, "Fail to connect to pPlayerImpl service.")) return -1;
    // The listener gets its own strong reference to the player and is installed before the later
    // connects.
    pPlayerImpl->setListener(sp<PlayerImplListener>(new PlayerImplClientListener(pPlayerImpl)));
    if (!connectTo(pChannelManager, "Fail to connect to atvplayer service.")) return -1;
    if (!connectTo(pTimerManager, "Fail to connect to TimerManager service.")) return -1;
    printf("pPictureManager connect:%s %s %d\n", __FILE__, __PRETTY_FUNCTION__, __LINE__);
    if (!connectTo(pPictureManager, "Fail to connect to PictureManager service.")) return -1;
    printf("pPictureManager connect:%s %s %d\n", __FILE__, __PRETTY_FUNCTION__, __LINE__);
    if (!connectTo(pDatabaseManager, "Fail to connect to DatabaseManager service.")) return -1;
    if (!connectTo(pParentalcontrolManager, "Fail to connect to ParentalcontrolManager service.")) {
        return -1;
    }
    if (!connectTo(pAudioManager, "Fail to connect to AudioManager service.")) return -1;
    if (!connectTo(pSubtitleManager, "Fail to connect to SubtitleManager service.")) return -1;
    // Pool threads serve incoming binder calls, such as listener events, while the main thread
    // runs tests.
    ProcessState::self()->startThreadPool();
    return 0;
}

// The TV facade counts its connections and needs no handle; every other
// facade is reached through its handle, which a failed initIPC left empty.
void finalizeIPC() {
    disconnectFrom(pScanManagerImpl);
    TvManager::disconnect();
    disconnectFrom(pPlayerImpl);
    disconnectFrom(pChannelManager);
    disconnectFrom(pTimerManager);
    disconnectFrom(pPictureManager);
    disconnectFrom(pDatabaseManager);
    disconnectFrom(pParentalcontrolManager);
    disconnectFrom(pSubtitleManager);
    disconnectFrom(pAudioManager);
    disconnectFrom(pPipManager);
}

// The caller passes its own function, line and file, so the error names the place of the check and
// not this helper.
bool AT_CheckService(bool held, const char* service, const char* func, int line, const char* file) {
    if (held) return true;
    AT_PrintError(func, line, file, "%s service is not connected\n", service);
    return false;
}
