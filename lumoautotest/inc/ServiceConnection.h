// Connection of the test program to the middleware services, and the state
// that the suites share with the service side.
#pragma once

#include <atomic>

#include <audiomanager/AudioManager.h>
#include <channelmanager/ChannelManager.h>
#include <databasemanager/DatabaseManager.h>
#include <parentalcontrolmanager/ParentalcontrolManager.h>
#include <picturemanager/PictureManager.h>
#include <pipmanager/PipManager.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <subtitlemanager/SubtitleManager.h>
#include <timermanager/TimerManager.h>
#include <tvmanager/TvManager.h>
#include <utils/RefBase.h>

// The services, as initIPC left them: a handle stays empty when its
// connection failed or was never tried. Released when the process exits.
extern android::sp<android::PlayerImpl> pPlayerImpl;
extern android::sp<android::TvManager> pTvManager;
extern android::sp<android::ScanManagerImpl> pScanManagerImpl;
extern android::sp<android::ChannelManager> pChannelManager;
extern android::sp<android::DatabaseManager> pDatabaseManager;
extern android::sp<android::TimerManager> pTimerManager;
extern android::sp<android::PictureManager> pPictureManager;
extern android::sp<android::ParentalcontrolManager> pParentalcontrolManager;
extern android::sp<android::AudioManager> pAudioManager;
extern android::sp<android::SubtitleManager> pSubtitleManager;
extern android::sp<android::PipManager> pPipManager;

// Set by a tuning case after it has started a scan, cleared by the player
// listener when the scan has finished.
extern std::atomic<bool> bIsWaitEvent;

// Connects the services in their fixed order and then starts the binder
// thread pool; 0 when all are connected, -1 at the first failure (its text is
// on standard output, the later handles stay empty and no pool runs).
int initIPC();
// Disconnects every service that initIPC connected.
void finalizeIPC();

// For the cases: true when `held` (the handle is not empty); otherwise writes
// an error line naming the service and returns false, so the case fails
// without a transaction and the run goes on.
//   if (!AT_HAS_SERVICE(pPictureManager, "PictureManager")) return false;
bool AT_CheckService(bool held, const char* service, const char* func, int line, const char* file);
#define AT_HAS_SERVICE(handle, service) \
    AT_CheckService((handle) != nullptr, service, __func__, __LINE__, __FILE__)
