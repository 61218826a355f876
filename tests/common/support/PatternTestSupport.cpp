#include "PatternTestSupport.h"
#include "StdoutCapture.h"

#include <algorithm>
#include <cstdio>

#include <log/log.h>

using android::sp;
using android::status_t;
using android::wp;

namespace lumo::test {

RemoteStandIn::RemoteStandIn(const sp<android::IBinder>& target) : mTarget(target) {}

void RemoteStandIn::setLinkResult(status_t result) {
    std::lock_guard<std::mutex> l(mLock);
    mLinkResult = result;
}

// Takes the list out under the lock, so a second kill() finds nobody left to notify.
void RemoteStandIn::kill() {
    std::vector<wp<DeathRecipient>> recipients;
    {
        std::lock_guard<std::mutex> l(mLock);
        mDead = true;
        recipients.swap(mRecipients);
    }
    // Runs without the lock: a recipient may call unlinkToDeath or isBinderAlive, which take the
    // same non-recursive mutex.
    for (const wp<DeathRecipient>& w : recipients) {
        // Recipients are held weakly, as a death link must not keep them alive; those already gone
        // are skipped.
        sp<DeathRecipient> r = w.promote();
        if (r != nullptr) r->binderDied(wp<android::IBinder>(this));
    }
}

size_t RemoteStandIn::linkedCount() const {
    std::lock_guard<std::mutex> l(mLock);
    return mRecipients.size();
}

const android::String16& RemoteStandIn::getInterfaceDescriptor() const {
    return mTarget->getInterfaceDescriptor();
}

bool RemoteStandIn::isBinderAlive() const {
    std::lock_guard<std::mutex> l(mLock);
    return !mDead;
}

status_t RemoteStandIn::pingBinder() {
    return isBinderAlive() ? android::NO_ERROR : android::DEAD_OBJECT;
}

size_t RemoteStandIn::transactCount() const {
    std::lock_guard<std::mutex> l(mLock);
    return mTransacts;
}

status_t RemoteStandIn::transact(uint32_t code, const android::Parcel& data,
                                 android::Parcel* reply, uint32_t flags) {
    {
        // Counted before the check for death, so refused calls count too. The scope ends first
        // because isBinderAlive locks the mutex again.
        std::lock_guard<std::mutex> l(mLock);
        ++mTransacts;
    }
    if (!isBinderAlive()) return android::DEAD_OBJECT;
    return mTarget->transact(code, data, reply, flags);
}

status_t RemoteStandIn::linkToDeath(const sp<DeathRecipient>& recipient, void*, uint32_t) {
    std::lock_guard<std::mutex> l(mLock);
    // Death takes precedence over the result set by setLinkResult.
    if (mDead) return android::DEAD_OBJECT;
    if (mLinkResult != android::NO_ERROR) return mLinkResult;
    // Duplicates are kept: a recipient linked twice is notified twice and needs two unlinks.
    mRecipients.push_back(recipient);
    return android::NO_ERROR;
}

status_t RemoteStandIn::unlinkToDeath(const wp<DeathRecipient>& recipient, void*, uint32_t,
                                      wp<DeathRecipient>* outRecipient) {
    std::lock_guard<std::mutex> l(mLock);
    auto it = std::find(mRecipients.begin(), mRecipients.end(), recipient);
    if (it == mRecipients.end()) return android::NAME_NOT_FOUND;
    // Must be copied before the erase, which invalidates the iterator.
    if (outRecipient != nullptr) *outRecipient = *it;
    mRecipients.erase(it);
    return android::NO_ERROR;
}

void checkStubsRefuseWrongTokens(const std::vector<StubUnderTest>& stubs) {
    const android::String16 other("tarvo.IOther");
    for (const StubUnderTest& t : stubs) {
        for (uint32_t code = 1; code <= t.codes; ++code) {
            SCOPED_TRACE(::testing::Message() << t.name << " code " << code);
            android::Parcel data, reply;
            data.writeInterfaceToken(other);
            // Gives a stub that ignored the token some arguments to read, so it would not stop
            // merely for lack of data.
            for (int i = 0; i < 3; ++i) data.writeInt32(1);
            lumo::test::StdoutCapture capture;  // some stubs trace before the check
            EXPECT_EQ(-1, t.binder->transact(code, data, &reply));
            // Pushes buffered output into the capture; otherwise it could surface later, in the
            // check that expects none.
            fflush(stdout);
            capture.take();
            EXPECT_EQ(0u, reply.dataSize());
        }
        SCOPED_TRACE(::testing::Message() << t.name << " unknown code");
        // Created after the loop, so only lines caused by the unknown code are counted.
        LogCapture log;
        android::Parcel data, reply;
        data.writeInterfaceToken(other);
        lumo::test::StdoutCapture capture2;
        // The token is still the wrong one, which shows that unknown codes reach the binder base
        // without a token check.
        EXPECT_EQ(android::UNKNOWN_TRANSACTION, t.binder->transact(t.codes + 1, data, &reply));
        fflush(stdout);
        EXPECT_EQ("", capture2.take());
        char text[64];
        // With two codes served, the text ends in "code(00000003)" and a newline.
        snprintf(text, sizeof text, "Receive unknown code(%08x)\n", t.codes + 1);
        EXPECT_EQ(t.warnTag ? 1u : 0u, log.lines().size());
        if (t.warnTag) {
            EXPECT_EQ(1u, log.count(ANDROID_LOG_WARN, t.warnTag, text));
        }
    }
}

}  // namespace lumo::test
