// Simulated subtitle service "tarvo.subtitlemanager": a current program with
// three subtitle services (eng, fra, deu), one of which can be opened.
// From the event worker, openSubtitle of a listed index tells the client
// notify(KSRV_EVENT_INFO, index, 1) and closeSubtitle sends
// PostEvent_Template(kClosed, the index that was open or -1, 0).
#pragma once

#include <cstdint>

#include <subtitlemanager/ISubtitleManager.h>
#include <subtitlemanager/ISubtitleManagerClient.h>
#include <subtitlemanager/ISubtitleManagerService.h>
#include <utils/Mutex.h>

#include "SimEvents.h"

namespace tvsim {

class SubtitleState : public android::RefBase {
public:
    static constexpr int32_t kServices = 3;
    static constexpr int32_t kClosed = 2;

    void fill(DtvSubtitleInfo& info) const;
    bool open(int index);
    int32_t close();  // the index that was open, -1 for none
    void setDebugMode(bool mode);

private:
    mutable android::Mutex mLock;
    int32_t mCurrent = -1;
    bool mOn = false;
    bool mDebug = false;
};

class SubtitleSession : public android::BnSubtitleManager {
public:
    SubtitleSession(const android::sp<SubtitleState>& state,
                    const android::sp<android::ISubtitleManagerClient>& client, PostEvent post,
                    ServiceTrace trace);

    void disconnect() override;
    bool closeSubtitle() override;
    void getSubtitleInfo(DtvSubtitleInfo& DSubtitleInfo) override;
    bool openSubtitle(int index) override;
    void setDebugMode(bool mode) override;
    void getSubtitleInfoForUiDisp(DtvSubtitleInfo& DSubtitleInfo) override;

private:
    android::sp<android::ISubtitleManagerClient> client();
    android::sp<SubtitleState> mState;
    PostEvent mPost;
    ServiceTrace mTrace;
    android::Mutex mLock;
    android::sp<android::ISubtitleManagerClient> mClient;  // until disconnect
};

class SubtitleService : public android::BnSubtitleManagerService {
public:
    explicit SubtitleService(PostEvent post, ServiceTrace trace = {});
    android::sp<android::ISubtitleManager> connect(
        const android::sp<android::ISubtitleManagerClient>& client) override;

private:
    android::sp<SubtitleState> mState;
    PostEvent mPost;
    ServiceTrace mTrace;
};

}  // namespace tvsim
