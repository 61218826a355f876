/*
 * Keeps one subtitle selection that every session shares, and reports changes to the client of the
 * session that made them. SubtitleService creates the single SubtitleState and hands it to each
 * session in connect, so an index opened through one session shows up in the info read through
 * another. A session changes the state first and then gives PostEvent a job that makes the client
 * callback.
 */
#include "SubtitleService.h"

#include <utility>

#include <common/LUMO_Client.h>

namespace tvsim {

using android::Mutex;
using android::sp;

namespace {

const MenuSubtitleService kList[SubtitleState::kServices] = {
    {1, 1, 1, {'e', 'n', 'g', 0}},
    {2, 1, 1, {'f', 'r', 'a', 0}},
    {3, 2, 2, {'d', 'e', 'u', 0}},
};

}  // namespace

void SubtitleState::fill(DtvSubtitleInfo& info) const {
    Mutex::Autolock l(mLock);
    for (int32_t i = 0; i < kServices; ++i) info.m_pSubtitle_services[i] = kList[i];
    info.subtitleServiceNumber = kServices;
    info.currentSubtitleIndex = mCurrent;
    info.subtitleOn = mOn;
}

bool SubtitleState::open(int index) {
    if (index < 0 || index >= kServices) return false;
    Mutex::Autolock l(mLock);
    mCurrent = index;
    mOn = true;
    return true;
}

int32_t SubtitleState::close() {
    Mutex::Autolock l(mLock);
    // The index is read before the flag is cleared, and mCurrent keeps its value: after open(1),
    // the first close returns 1 and a second returns -1, while fill still reports index 1 with
    // subtitleOn false.
    int32_t was = mOn ? mCurrent : -1;
    mOn = false;
    return was;
}

void SubtitleState::setDebugMode(bool mode) {
    Mutex::Autolock l(mLock);
    mDebug = mode;
}

SubtitleSession::SubtitleSession(const sp<SubtitleState>& state,
                                 const sp<android::ISubtitleManagerClient>& client,
                                 PostEvent post, ServiceTrace trace)
    : mState(state), mPost(std::move(post)), mTrace(std::move(trace)), mClient(client) {}

sp<android::ISubtitleManagerClient> SubtitleSession::client() {
    Mutex::Autolock l(mLock);
    return mClient;
}

void SubtitleSession::disconnect() {
    {
        Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("SubtitleManager DISCONNECT");
}

bool SubtitleSession::closeSubtitle() {
    int32_t was = mState->close();
    if (sp<android::ISubtitleManagerClient> c = client()) {
        mPost([c, was] {
            if (clientAlive(c)) c->PostEvent_Template(SubtitleState::kClosed, was, 0);
        });
    }
    return true;
}

void SubtitleSession::getSubtitleInfo(DtvSubtitleInfo& info) { mState->fill(info); }

bool SubtitleSession::openSubtitle(int index) {
    if (!mState->open(index)) return false;
    if (sp<android::ISubtitleManagerClient> c = client()) {
        // The job holds its own strong reference, so a disconnect between posting and running
        // leaves c valid; clientAlive is asked when the job runs because the client may have died
        // by then.
        mPost([c, index] {
            if (clientAlive(c)) c->notify(android::KSRV_EVENT_INFO, index, 1);
        });
    }
    return true;
}

void SubtitleSession::setDebugMode(bool mode) { mState->setDebugMode(mode); }

void SubtitleSession::getSubtitleInfoForUiDisp(DtvSubtitleInfo& info) { mState->fill(info); }

SubtitleService::SubtitleService(PostEvent post, ServiceTrace trace)
    : mState(new SubtitleState()), mPost(std::move(post)), mTrace(std::move(trace)) {}

sp<android::ISubtitleManager> SubtitleService::connect(
    const sp<android::ISubtitleManagerClient>& client) {
    if (mTrace) mTrace("SubtitleManager CONNECT");
    return new SubtitleSession(mState, client, mPost, mTrace);
}

}  // namespace tvsim
