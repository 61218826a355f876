/*
 * Client side of the subtitle service: forwards calls to the remote ISubtitleManager and turns its
 * notifications into listener events. Connecting, disconnecting and listener handling are left to
 * the Client helper, and the static lock, service handle and death notifier are shared by all
 * instances. An event sender thread object is created with each instance; start and stop act on
 * it, and the destructor stops and joins it before letting go.
 */
#include <subtitlemanager/SubtitleManager.h>

#include <common/LumoForward.h>

namespace android {

namespace {
const char kTag[] = "SubtitleManager";
}

Mutex SubtitleManager::mLock;
sp<ISubtitleManagerService> SubtitleManager::mSubtitleManagerService;
sp<SubtitleManager::DeathNotifier> SubtitleManager::mDeathNotifier;

const lumo::ServiceTexts& SubtitleManager::Pattern::texts() {
    static const lumo::ServiceTexts t = {
        "tarvo.subtitlemanager",
        kTag,
        "SubtitleManagerService not published, waiting...\n",
        "Can't get tarvo.SubtitleManager service!\n",
    };
    return t;
}

SubtitleManager::SubtitleManager() : mStatus(NO_INIT) {
    mEventSenderThread = new EventSenderThread(this, true);
    // Without a thread object mStatus stays NO_INIT, which start, stop and the destructor test
    // before they touch the thread.
    if (mEventSenderThread != nullptr) mStatus = NO_ERROR;
}

SubtitleManager::~SubtitleManager() {
    if (mStatus == NO_ERROR) {
        // The stop request must come before the join, or the join would wait for a thread that
        // nobody told to end.
        stop();
        // Skips the wait when the last reference went on the event thread.
        EventSenderThread::joinThread(mEventSenderThread);
        mEventSenderThread.clear();
    }
    lumo::flushCommands();
}

sp<SubtitleManager> SubtitleManager::connect() { return Client::connect(); }

void SubtitleManager::disconnect() { Client::disconnect(*this); }

status_t SubtitleManager::setListener(const sp<SubtitleManagerListener>& listener) {
    return Client::setListener(*this, listener);
}

status_t SubtitleManager::start() {
    if (mStatus != NO_ERROR) return NO_INIT;
    return EventSenderThread::startThread(mEventSenderThread);
}

status_t SubtitleManager::stop() {
    // Nothing to stop counts as success, whereas start reports NO_INIT in the same state.
    if (mStatus != NO_ERROR) return NO_ERROR;
    return EventSenderThread::stopThread(mEventSenderThread);
}

void SubtitleManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    lumo::deliverKsrvNotify(kTag, Client::listener(*this), nullptr, msgType, ext1, ext2);
}

void SubtitleManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &SubtitleManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void SubtitleManager::PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &SubtitleManagerListener::PostEvent_WqServiceDeadth, nEvt, ext1, ext2);
}

void SubtitleManager::binderDied(const wp<IBinder>& /*who*/) {
    // Dropped before the event is posted, so a listener that reacts at once doesn't find the dead
    // interface still held.
    Client::dropInterface(*this);
    PostEvent_WqServiceDeadth(0, 0, 0);
}

bool SubtitleManager::closeSubtitle() {
    // The fallback is true here but false in openSubtitle, so a true result alone doesn't prove
    // that the service was reached.
    return lumo::forwardOr(true, mSubtitleManager.get(), &ISubtitleManager::closeSubtitle);
}

void SubtitleManager::getSubtitleInfo(DtvSubtitleInfo& DSubtitleInfo) {
    lumo::forwardOr(mSubtitleManager.get(), &ISubtitleManager::getSubtitleInfo, DSubtitleInfo);
}

bool SubtitleManager::openSubtitle(int index) {
    return lumo::forwardOr(false, mSubtitleManager.get(), &ISubtitleManager::openSubtitle, index);
}

void SubtitleManager::setDebugMode(bool mode) {
    lumo::forwardOr(mSubtitleManager.get(), &ISubtitleManager::setDebugMode, mode);
}

void SubtitleManager::getSubtitleInfoForUiDisp(DtvSubtitleInfo& DSubtitleInfo) {
    lumo::forwardOr(mSubtitleManager.get(), &ISubtitleManager::getSubtitleInfoForUiDisp,
                    DSubtitleInfo);
}

}  // namespace android
