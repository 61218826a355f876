/*
 * Client-side facade for the parental-control service. connect() and disconnect() leave the
 * connection work to the shared Client helper, and the getters and setters pass through
 * forwardOr() to the interface held in mParentalcontrolManager. Events take the other way:
 * notify() and PostEvent_Template() hand them on towards the listener. An event thread object is
 * created with the facade, started by start() and ended by stop() or the destructor.
 */
#include <parentalcontrolmanager/ParentalcontrolManager.h>

#include <common/LumoForward.h>

namespace android {

namespace {
const char kTag[] = "ParentalcontrolManager";
}

// Static, so the facades in a process share one lock, one service reference and one death
// notifier.
Mutex ParentalcontrolManager::mLock;
sp<IParentalcontrolManagerService> ParentalcontrolManager::mParentalcontrolManagerService;
sp<ParentalcontrolManager::DeathNotifier> ParentalcontrolManager::mDeathNotifier;

const lumo::ServiceTexts& ParentalcontrolManager::Pattern::texts() {
    // Filled by position, so the order of the strings must follow the fields of ServiceTexts.
    // Built once, on the first call.
    static const lumo::ServiceTexts t = {
        "tarvo.parentalcontrolmanager",
        kTag,
        "ParentalcontrolManagerService not published, waiting...\n",
        "Can't get tarvo.ParentalcontrolManager service!\n",
        "ParentalcontrolManagerService binder != null\n",
        "ParentalcontrolManagerService link over != null\n",
        "ParentalcontrolManagerService set over != null\n",
        "ParentalcontrolManagerService binder == null\n",
    };
    return t;
}

// mStatus stays NO_INIT until the thread object exists; start(), stop() and the destructor test it
// before touching the thread.
ParentalcontrolManager::ParentalcontrolManager() : mStatus(NO_INIT) {
    mEventSenderThread = new EventSenderThread(this, true);
    if (mEventSenderThread != nullptr) mStatus = NO_ERROR;
}

ParentalcontrolManager::~ParentalcontrolManager() {
    if (mStatus == NO_ERROR) {
        // Stop first, then join, then drop the reference: joining a thread that was not told to
        // stop could wait forever.
        stop();
        // Skips the wait when the last reference went on the event thread.
        EventSenderThread::joinThread(mEventSenderThread);
        mEventSenderThread.clear();
    }
    // Runs on both paths, also when there was no thread to end.
    lumo::flushCommands();
}

sp<ParentalcontrolManager> ParentalcontrolManager::connect() { return Client::connect(); }

void ParentalcontrolManager::disconnect() { Client::disconnect(*this); }

void ParentalcontrolManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    // Fetches the listener through Client at the time of the event instead of keeping a copy here.
    lumo::deliverKsrvNotify(kTag, Client::listener(*this), nullptr, msgType, ext1, ext2);
}

void ParentalcontrolManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    Client::post(*this, &ParentalcontrolManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

// The dead binder's identity is ignored; what is dropped is the interface of this object.
void ParentalcontrolManager::binderDied(const wp<IBinder>& /*who*/) {
    Client::dropInterface(*this);
}

status_t ParentalcontrolManager::start() {
    if (mStatus != NO_ERROR) return NO_INIT;
    return EventSenderThread::startThread(mEventSenderThread);
}

status_t ParentalcontrolManager::stop() {
    // Unlike start(), reports success without a thread, since there is nothing to stop.
    if (mStatus != NO_ERROR) return NO_ERROR;
    return EventSenderThread::stopThread(mEventSenderThread);
}

int32_t ParentalcontrolManager::GetParentalControlRating() {
    // forwardOr() gets the fallback first. A caller cannot tell a fallback 0 from a rating of 0.
    return lumo::forwardOr(0, mParentalcontrolManager.get(),
                           &IParentalcontrolManager::GetParentalControlRating);
}

void ParentalcontrolManager::setParentalControlRating(int32_t rating) {
    lumo::forwardOr(mParentalcontrolManager.get(),
                    &IParentalcontrolManager::setParentalControlRating, rating);
}

int32_t ParentalcontrolManager::getParentalObjectiveContent() {
    return lumo::forwardOr(0, mParentalcontrolManager.get(),
                           &IParentalcontrolManager::getParentalObjectiveContent);
}

void ParentalcontrolManager::setParentalObjectiveContent(int32_t content) {
    lumo::forwardOr(mParentalcontrolManager.get(),
                    &IParentalcontrolManager::setParentalObjectiveContent, content);
}

int32_t ParentalcontrolManager::GetParentalPassword() {
    return lumo::forwardOr(0, mParentalcontrolManager.get(),
                           &IParentalcontrolManager::GetParentalPassword);
}

void ParentalcontrolManager::setParentalPassword(int32_t psw) {
    lumo::forwardOr(mParentalcontrolManager.get(), &IParentalcontrolManager::setParentalPassword,
                    psw);
}

void ParentalcontrolManager::setSystemLock(bool islocked) {
    lumo::forwardOr(mParentalcontrolManager.get(), &IParentalcontrolManager::setSystemLock,
                    islocked);
}

bool ParentalcontrolManager::isSystemLock() {
    return lumo::forwardOr(false, mParentalcontrolManager.get(),
                           &IParentalcontrolManager::isSystemLock);
}

void ParentalcontrolManager::constructParentalRatingCollection(const Parcel& request,
                                                               Parcel* reply) {
    // Void calls pass no fallback; the caller supplies both parcels, and the request needs the
    // interface token in front.
    lumo::forwardOr(mParentalcontrolManager.get(),
                    &IParentalcontrolManager::constructParentalRatingCollection, request, reply);
}

void ParentalcontrolManager::getCountryParentalRatingEnumeration(const Parcel& request,
                                                                 Parcel* reply) {
    lumo::forwardOr(mParentalcontrolManager.get(),
                    &IParentalcontrolManager::getCountryParentalRatingEnumeration, request, reply);
}

uint8_t ParentalcontrolManager::getAgebyParentalRating(uint32_t u32ParentalRating) {
    // uint8_t(0) gives the fallback the method's own return type; a plain 0 would be an int.
    return lumo::forwardOr(uint8_t(0), mParentalcontrolManager.get(),
                           &IParentalcontrolManager::getAgebyParentalRating, u32ParentalRating);
}

uint32_t ParentalcontrolManager::getParentalRatingByAge(uint32_t u32Country, uint8_t u8Age,
                                                        bool bisSuitable4Eit2Display) {
    return lumo::forwardOr(0u, mParentalcontrolManager.get(),
                           &IParentalcontrolManager::getParentalRatingByAge, u32Country, u8Age,
                           bisSuitable4Eit2Display);
}

}  // namespace android
