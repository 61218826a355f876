// The parental-control client against tvsim in another process.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log/log.h>
#include <parentalcontrolmanager/ParentalcontrolManager.h>

#include "LogCapture.h"
#include "ProcessHarness.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::LogCapture;
using lumo::test::waitUntil;

namespace {
// startService waits on this name, and the death test counts lookups of it.
const char kName[] = "tarvo.parentalcontrolmanager";
const char kTag[] = "ParentalcontrolManager";
}  // namespace

namespace {

class ParentalProcess : public tvsimtest::TvsimTest {
protected:
    // The service must be registered before connect looks it up, so the wait in startService comes
    // first.
    void SetUp() override {
        startService();
        mPc = ParentalcontrolManager::connect();
        ASSERT_NE(nullptr, mPc.get());
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when connect may have left mPc null.
        if (mPc != nullptr) mPc->disconnect();
        mPc.clear();
        TvsimTest::TearDown();
    }
    void startService() {
        start();
        ASSERT_TRUE(env.waitForService(kName));
    }

    // Answer of a caller-parcel operation for `country`: the count, then
    // what follows as int32 words or labels.
    struct Table {
        // Starts at -1, so a table that was never filled cannot pass for an empty one, whose count
        // is 0.
        int32_t count = -1;
        std::vector<int32_t> words;
        std::vector<std::string> labels;
    };
    Table collection(int32_t country) {
        Parcel request, reply;
        request.writeInterfaceToken(IParentalcontrolManager::descriptor);
        request.writeInt32(country);
        mPc->constructParentalRatingCollection(request, &reply);
        reply.setDataPosition(0);
        Table t;
        t.count = reply.readInt32();
        // Reads until the parcel is exhausted instead of trusting the count, so surplus or missing
        // words show up in the size of the vector.
        int32_t w;
        while (reply.readInt32(&w) == NO_ERROR) t.words.push_back(w);
        return t;
    }
    Table labels(int32_t country) {
        Parcel request, reply;
        request.writeInterfaceToken(IParentalcontrolManager::descriptor);
        request.writeInt32(country);
        mPc->getCountryParentalRatingEnumeration(request, &reply);
        reply.setDataPosition(0);
        Table t;
        t.count = reply.readInt32();
        // A negative count reads no labels, and the limit of 100 keeps a garbage count from
        // looping for long.
        for (int32_t i = 0; i < t.count && i < 100; ++i) t.labels.emplace_back(reply.readString8().c_str());
        return t;
    }

    sp<ParentalcontrolManager> mPc;
};

TEST_F(ParentalProcess, SettingsAreStoredAndReadBack) {
    EXPECT_EQ(0, mPc->GetParentalControlRating()) << "a fresh service";
    EXPECT_FALSE(mPc->isSystemLock());
    // The four values differ, and 70000 needs more than 16 bits while -3 needs the sign, so a
    // narrowed or swapped field would be noticed.
    mPc->setParentalControlRating(9);
    mPc->setParentalObjectiveContent(-3);
    mPc->setParentalPassword(70000);
    mPc->setSystemLock(true);
    EXPECT_EQ(9, mPc->GetParentalControlRating());
    EXPECT_EQ(-3, mPc->getParentalObjectiveContent());
    EXPECT_EQ(70000, mPc->GetParentalPassword());
    EXPECT_TRUE(mPc->isSystemLock());

    // One service, many clients: a second facade sees the same settings.
    sp<ParentalcontrolManager> other = ParentalcontrolManager::connect();
    ASSERT_NE(nullptr, other.get());
    EXPECT_EQ(70000, other->GetParentalPassword());
    other->setSystemLock(false);
    EXPECT_FALSE(mPc->isSystemLock());
    // The second disconnect on the same facade must not reach the service: the trace holds two
    // connects but one disconnect, because mPc disconnects only in TearDown.
    other->disconnect();
    other->disconnect();
    EXPECT_EQ(2u, traceCount("ParentalcontrolManager CONNECT"));
    EXPECT_EQ(1u, traceCount("ParentalcontrolManager DISCONNECT"));
}

TEST_F(ParentalProcess, AgesAndRatingsConvertBothWays) {
    for (uint8_t age = 4; age <= 18; ++age) {
        // The cast prints the age as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(age));
        uint32_t rating = mPc->getParentalRatingByAge(E_BRAZIL, age, true);
        EXPECT_EQ(age - 3u, rating);
        EXPECT_EQ(age, mPc->getAgebyParentalRating(rating));
    }
    // Age 18 gives 15, the highest rating of the loop, so 16 is one past it and converts to 0.
    EXPECT_EQ(0, mPc->getAgebyParentalRating(16));
    EXPECT_EQ(0u, mPc->getParentalRatingByAge(E_UK, 200, false));
}

TEST_F(ParentalProcess, CallerParcelsCarryTheCountrysTable) {
    Table brazil = collection(E_BRAZIL);
    ASSERT_EQ(6, brazil.count);
    // Six entries of two words each make 12.
    ASSERT_EQ(12u, brazil.words.size());
    Table names = labels(E_BRAZIL);
    EXPECT_EQ((std::vector<std::string>{"L", "10", "12", "14", "16", "18"}), names.labels);
    // Each pair is (rating, minimum age), and the service's own conversion
    // agrees with every rating above 0.
    for (size_t i = 0; i < brazil.words.size(); i += 2) {
        if (brazil.words[i] == 0) continue;
        EXPECT_EQ(brazil.words[i + 1], mPc->getAgebyParentalRating(brazil.words[i]));
    }
    EXPECT_EQ(4, collection(E_US).count);
    // These are the values just outside the list on either side, and both yield an empty table
    // rather than an error.
    for (int32_t none : {-1, int32_t(E_COUNTRY_NUM)}) {
        EXPECT_EQ(0, collection(none).count);
        EXPECT_EQ(0, labels(none).count);
    }
}

// The service's lock notice reaches the facade, which has no listener and
// only logs it.
TEST_F(ParentalProcess, ServiceEventsEndInTheLog) {
    // The capture has to exist before the call, since the notice can arrive at any moment after
    // it.
    LogCapture log;
    mPc->setSystemLock(true);
    // The notice comes from another process with no fixed delay, hence polling instead of a single
    // check.
    EXPECT_TRUE(waitUntil([&] { return log.count(ANDROID_LOG_WARN, kTag, "info/warning (16, 1)") == 1; }));
    EXPECT_EQ(0u, log.count(ANDROID_LOG_WARN, kTag, "callback application"));
}

// Death raises no event; the next connect looks the service up again.
TEST_F(ParentalProcess, ServiceDeathOnlyDropsTheConnection) {
    // A nonzero password makes the 0 read after the kill meaningful.
    mPc->setParentalPassword(5);
    const int before = env.lookupCount(kName);
    LogCapture log;
    killTvsim();
    EXPECT_EQ(0, mPc->GetParentalPassword());
    EXPECT_FALSE(mPc->isSystemLock());
    EXPECT_EQ(0u, log.count(ANDROID_LOG_WARN, kTag) + log.count(ANDROID_LOG_ERROR, kTag));

    startService();
    // Drops what was captured so far, so that the one expected error belongs to the connect below.
    log.clear();
    sp<ParentalcontrolManager> again = ParentalcontrolManager::connect();
    ASSERT_NE(nullptr, again.get());
    // A higher count shows that connect asked for the name again instead of reusing the dead
    // connection.
    EXPECT_GT(env.lookupCount(kName), before);
    EXPECT_EQ(1u, log.count(ANDROID_LOG_ERROR, kTag, "ParentalcontrolManagerService set over != null\n"));
    EXPECT_EQ(0, again->GetParentalPassword()) << "a fresh service";
    again->disconnect();
}

}  // namespace
