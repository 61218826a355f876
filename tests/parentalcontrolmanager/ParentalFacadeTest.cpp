// The parental-control facade over in-process stand-ins of the service:
// look-up trace lines, defaults, events that end in log lines, death
// without an event, the event-sender thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>
#include <parentalcontrolmanager/ParentalcontrolManager.h>

#include "ParentalDoubles.h"
#include "PatternTestSupport.h"
#include "ProcessHarness.h"

using namespace android;
using lumo::test::LogCapture;
using lumo::test::LogLine;
using lumo::test::RemoteStandIn;
using pctest::OpsDouble;
using pctest::ServiceDouble;

namespace {

// The expected texts include their final newline, as the comparisons are exact.
const char kTag[] = "ParentalcontrolManager";
// This line and the next two report progress, yet they are expected at error priority even when
// the connection succeeds.
const char kFound[] = "ParentalcontrolManagerService binder != null\n";
const char kLinked[] = "ParentalcontrolManagerService link over != null\n";
const char kStored[] = "ParentalcontrolManagerService set over != null\n";
const char kNotFound[] = "ParentalcontrolManagerService binder == null\n";
const char kWaiting[] = "ParentalcontrolManagerService not published, waiting...\n";
const char kMissing[] = "Can't get tarvo.ParentalcontrolManager service!\n";

using Lines = std::vector<std::pair<int, std::string>>;

// Checks the tag of every captured line and reduces it to priority and text. Comparing the result
// with a full list fixes the order and also fails on any extra line.
Lines linesOf(const LogCapture& log) {
    Lines out;
    for (const LogLine& l : log.lines()) {
        EXPECT_EQ(kTag, l.tag);
        out.emplace_back(l.prio, l.text);
    }
    return out;
}

class ParentalFacade
    : public lumo::test::GuardedFacadeFixture<ParentalcontrolManager, ServiceDouble,
                                              IParentalcontrolManagerClient> {
protected:
    // The service name is all lower case here, while the text of kMissing writes it with capitals;
    // the two are independent strings.
    ParentalFacade() : GuardedFacadeFixture("tarvo.parentalcontrolmanager") {}
};

TEST_F(ParentalFacade, LookUpWritesItsTraceLines) {
    {
        // With nothing published, connect looks three times. The first two misses each log a
        // waiting line, and the third gives up with the two error lines.
        publish = false;
        LogCapture log;
        EXPECT_EQ(nullptr, ParentalcontrolManager::connect().get());
        EXPECT_EQ(3, lookups.load());
        EXPECT_EQ((Lines{{ANDROID_LOG_WARN, kWaiting},
                         {ANDROID_LOG_WARN, kWaiting},
                         {ANDROID_LOG_ERROR, kNotFound},
                         {ANDROID_LOG_ERROR, kMissing}}),
                  linesOf(log));
    }
    publish = true;
    // The counter still holds the 3 failed look-ups, so it is reset before the successful ones are
    // counted.
    lookups = 0;
    {
        LogCapture log;
        sp<ParentalcontrolManager> first = connected();
        EXPECT_EQ((Lines{{ANDROID_LOG_ERROR, kFound},
                         {ANDROID_LOG_ERROR, kLinked},
                         {ANDROID_LOG_ERROR, kStored}}),
                  linesOf(log));
        log.clear();
        // The second connect reuses the service handle, hence no trace lines and still one
        // look-up, but it gets a facade and an operations object of its own. The two passwords
        // below prove it: each arrives only at its own double.
        sp<ParentalcontrolManager> second = connected();
        EXPECT_TRUE(log.lines().empty()) << "the cached handle is used";
        EXPECT_EQ(1, lookups.load());
        EXPECT_NE(first.get(), second.get());
        first->setParentalPassword(1);
        second->setParentalPassword(2);
        EXPECT_EQ(std::vector<std::string>{"setParentalPassword(1)"}, ops(0)->seen());
        EXPECT_EQ(std::vector<std::string>{"setParentalPassword(2)"}, ops(1)->seen());
    }
}

// A handle that cannot be linked is not cached; an interface that cannot be
// linked is not kept; no interface at all gives an empty result.
TEST_F(ParentalFacade, UnlinkableOrMissingHandlesGiveNoConnection) {
    {
        LogCapture log;
        // The handle is found but its death link fails, so the trace stops after the first line
        // and goes straight to the missing-service error.
        published->setLinkResult(DEAD_OBJECT);
        EXPECT_EQ(nullptr, ParentalcontrolManager::connect().get());
        EXPECT_EQ((Lines{{ANDROID_LOG_ERROR, kFound}, {ANDROID_LOG_ERROR, kMissing}}), linesOf(log));
        EXPECT_EQ(nullptr, ParentalcontrolManager::connect().get());
        EXPECT_EQ(2, lookups.load()) << "nothing was cached";
        // The service was never asked for an operations interface, because the failure came before
        // that step.
        EXPECT_TRUE(service->clients.empty());
    }
    published->setLinkResult(NO_ERROR);
    // Now the service handle links properly and the failure moves one step on, to the interface
    // that the service hands out.
    service->linkResult = DEAD_OBJECT;
    EXPECT_EQ(nullptr, ParentalcontrolManager::connect().get());
    service->linkResult = NO_ERROR;
    service->answer = false;
    // The capture starts only here. The previous connect already cached the service handle, so
    // this one needs no look-up and writes nothing, even though it returns null.
    LogCapture log;
    EXPECT_EQ(nullptr, ParentalcontrolManager::connect().get());
    EXPECT_TRUE(log.lines().empty());
    service->answer = true;
    EXPECT_NE(nullptr, ParentalcontrolManager::connect().get());
}

TEST_F(ParentalFacade, OperationsForwardTheirArguments) {
    sp<ParentalcontrolManager> pc = connected();
    Parcel request, reply, reply2;
    // The stub consumes the token, so the double sees only the word behind it: E_US, which is
    // recorded as 55.
    request.writeInterfaceToken(IParentalcontrolManager::descriptor);
    request.writeInt32(E_US);
    EXPECT_EQ(-7, pc->GetParentalControlRating());
    pc->setParentalControlRating(4);
    EXPECT_EQ(-7, pc->getParentalObjectiveContent());
    pc->setParentalObjectiveContent(5);
    EXPECT_EQ(-7, pc->GetParentalPassword());
    pc->setParentalPassword(-6);
    pc->setSystemLock(true);
    EXPECT_TRUE(pc->isSystemLock());
    pc->constructParentalRatingCollection(request, &reply);
    pc->getCountryParentalRatingEnumeration(request, &reply2);
    EXPECT_EQ(0xfe, pc->getAgebyParentalRating(8));
    EXPECT_EQ(0xfffffff0u, pc->getParentalRatingByAge(9, 10, true));
    // One comparison of the whole list proves that each call arrived once, in order and with its
    // arguments intact.
    EXPECT_EQ((std::vector<std::string>{
                  "GetParentalControlRating()", "setParentalControlRating(4)",
                  "getParentalObjectiveContent()", "setParentalObjectiveContent(5)",
                  "GetParentalPassword()", "setParentalPassword(-6)", "setSystemLock(true)",
                  "isSystemLock()", "constructParentalRatingCollection(55)",
                  "getCountryParentalRatingEnumeration(55)", "getAgebyParentalRating(8)",
                  "getParentalRatingByAge(9,10,true)"}),
              ops()->seen());
    // The 8 bytes are the two int32 words of the double's parcelAnswer.
    EXPECT_EQ(8u, reply.dataSize()) << "the answer lands in the caller's reply";
    EXPECT_EQ(8u, reply2.dataSize());
}

// Without an operations interface every operation answers its default at
// once and nothing reaches the service.
TEST_F(ParentalFacade, DefaultsWithoutAnInterface) {
    sp<ParentalcontrolManager> pc = connected();
    pc->disconnect();
    // The second disconnect must do nothing: the service records a single call.
    pc->disconnect();
    EXPECT_EQ(std::vector<std::string>{"disconnect()"}, ops()->seen());
    // The double stays reachable through the fixture after the disconnect, so an emptied list can
    // prove that no later call gets through.
    ops()->clear();

    Parcel request, reply;
    request.writeInterfaceToken(IParentalcontrolManager::descriptor);
    // One word is put in beforehand, so the size of 4 bytes checked below shows that neither
    // parcel operation added to the reply.
    reply.writeInt32(77);
    EXPECT_EQ(0, pc->GetParentalControlRating());
    pc->setParentalControlRating(1);
    EXPECT_EQ(0, pc->getParentalObjectiveContent());
    pc->setParentalObjectiveContent(1);
    EXPECT_EQ(0, pc->GetParentalPassword());
    pc->setParentalPassword(1);
    pc->setSystemLock(true);
    EXPECT_FALSE(pc->isSystemLock());
    pc->constructParentalRatingCollection(request, &reply);
    pc->getCountryParentalRatingEnumeration(request, &reply);
    EXPECT_EQ(0, pc->getAgebyParentalRating(1));
    EXPECT_EQ(0u, pc->getParentalRatingByAge(1, 1, true));
    EXPECT_EQ(4u, reply.dataSize()) << "reply untouched";
    EXPECT_TRUE(ops()->seen().empty());
}

// No listener can be set: notify only logs by kind, the template event is
// dropped without a trace.
TEST_F(ParentalFacade, EventsEndInLogLines) {
    sp<ParentalcontrolManager> pc = connected();
    // Each case sends one event through the client interface, the way the service would, and lists
    // the exact log lines that it must leave.
    struct Case {
        std::function<void(IParentalcontrolManagerClient&)> send;
        Lines lines;
    };
    const Case cases[] = {
        {[](auto& c) { c.notify(0, 5, 7); }, {{ANDROID_LOG_WARN, "info/warning (5, 7)"}}},
        {[](auto& c) { c.notify(1, 5, 7); }, {{ANDROID_LOG_ERROR, "error (5, 7)"}}},
        {[](auto& c) { c.notify(2, 5, 7); }, {}},
        {[](auto& c) { c.PostEvent_Template(1, 2, 3); }, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // A fresh capture for each case keeps the lines of one event out of the next comparison.
        LogCapture log;
        cases[i].send(*toClient());
        EXPECT_EQ(cases[i].lines, linesOf(log));
    }
}

// The death of the operations interface drops it and raises nothing; the
// death of the connection interface makes the next connect look again.
TEST_F(ParentalFacade, DeathDropsTheInterfaceSilently) {
    sp<ParentalcontrolManager> pc = connected();
    // Proves that the interface works before it is killed; the double answers true, so the false
    // that follows can only be the default. The record of this call is then cleared.
    ASSERT_TRUE(pc->isSystemLock());
    ops()->clear();
    LogCapture log;
    {
        // The list of remotes belongs to the service double and is read under its lock.
        std::lock_guard<std::mutex> g(service->lock);
        service->remotes.at(0)->kill();
    }
    EXPECT_FALSE(pc->isSystemLock());
    EXPECT_EQ(0, pc->GetParentalPassword());
    pc->disconnect();
    EXPECT_TRUE(ops()->seen().empty());
    EXPECT_TRUE(log.lines().empty());

    published->kill();
    published = new RemoteStandIn(service);
    lookups = 0;
    sp<ParentalcontrolManager> again = connected();
    // One look-up shows that the cached handle was dropped on death; a cached one would have left
    // the count at 0.
    EXPECT_EQ(1, lookups.load());
    EXPECT_TRUE(again->isSystemLock());
}

// The event-sender thread does not run by itself; once started it feeds
// the facade's notify (0, n, 0), which logs it.
TEST_F(ParentalFacade, EventSenderThreadFeedsNotify) {
    sp<ParentalcontrolManager> pc = connected();
    // Disconnecting and forgetting the clients gives up the other references to the facade, so
    // that pc and the thread are all that can keep it alive for the lifetime check at the end.
    pc->disconnect();
    forgetClients();
    LogCapture log;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(log.lines().empty()) << "the thread does not start by itself";

    // The counter is static and keeps its value between facades, so the expected texts are built
    // relative to it. If it stands at 5, the first two rounds log "(5, 0)" and "(6, 0)".
    const int32_t first = ParentalcontrolManager::EventSenderThread::counterValue();
    ASSERT_EQ(NO_ERROR, pc->start());
    char text[64];
    snprintf(text, sizeof text, "info/warning (%d, 0)", first + 1);
    // Waiting for the second round first means that the first must already be in the log, so it
    // can then be checked without another wait.
    ASSERT_TRUE(lumo::test::waitUntil([&] { return log.count(ANDROID_LOG_WARN, kTag, text) == 1; }));
    snprintf(text, sizeof text, "info/warning (%d, 0)", first);
    EXPECT_EQ(1u, log.count(ANDROID_LOG_WARN, kTag, text));
    EXPECT_EQ(NO_ERROR, pc->stop());

    // A weak pointer watches the facade without keeping it alive; promote() gives null once the
    // last strong reference is gone.
    wp<ParentalcontrolManager> weak = pc;
    pc.clear();
    // The last reference may go on the event thread, after its round.
    ASSERT_TRUE(lumo::test::waitUntil([&] { return weak.promote() == nullptr; }));
    // The earlier rounds are removed, so any line found after the pause must come from a thread
    // that outlived the facade.
    log.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_TRUE(log.lines().empty()) << "no round after the facade went";
}

}  // namespace
