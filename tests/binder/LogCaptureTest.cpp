/*
 * Checks that a log capture sees lines printed during its life and none from before, and that
 * replacing the log sink waits for a line still being written on another thread.
 */
#include <android/log.h>
#include <gtest/gtest.h>
#include <lumo/Log.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "LogCapture.h"

namespace {

TEST(LogCaptureTest, SeesLinesWhileAliveOnly) {
    lumo::logPrint(ANDROID_LOG_WARN, "ITvManager", "before %d\n", 0);
    {
        lumo::test::LogCapture log;
        lumo::logPrint(ANDROID_LOG_WARN, "ITvManager", "Receive unknown code(%08x)\n", 0x2a);
        lumo::logPrint(ANDROID_LOG_ERROR, "TvManager", "Can't get %s service!\n", "tarvo.TvManager");
        lumo::logPrint(ANDROID_LOG_WARN, "TvManager", "waiting\n");
        EXPECT_EQ(2u, log.count(ANDROID_LOG_WARN));
        EXPECT_EQ(1u, log.count(ANDROID_LOG_WARN, "ITvManager"));
        EXPECT_EQ(1u, log.count(ANDROID_LOG_ERROR, "TvManager"));
        // The text is compared after formatting: %08x turns 0x2a into 0000002a. The second
        // argument limits the search to one tag.
        EXPECT_TRUE(log.has("Receive unknown code(0000002a)\n", "ITvManager"));
        EXPECT_TRUE(log.has("Can't get tarvo.TvManager service!\n"));
        EXPECT_FALSE(log.has("before 0\n"));
        EXPECT_FALSE(log.has("waiting\n", "ITvManager"));
        log.clear();
        EXPECT_TRUE(log.lines().empty());
    }
    lumo::test::LogCapture later;
    lumo::logPrint(ANDROID_LOG_DEBUG, "X", "y");
    EXPECT_EQ(1u, later.lines().size());
}

// A capture on a thread's stack may go as soon as its sink is replaced: a
// line being written on another thread must be done with it by then.
TEST(LogCaptureTest, AReplacedSinkIsDoneWhenTheReplacementReturns) {
    std::promise<void> entered;
    std::atomic<bool> left{false};
    // A promise may be set only once, so further lines are ignored.
    bool once = false;
    lumo::LogSink previous = lumo::setLogSink([&](int, const std::string&, const std::string&) {
        if (once) return;
        once = true;
        entered.set_value();
        // Holds the writer inside the sink, so that the replacement below overlaps with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        left = true;
    });
    std::thread writer([] { lumo::logPrint(ANDROID_LOG_WARN, "X", "slow"); });
    // Without this wait the sink could be replaced before the writer had entered it.
    entered.get_future().wait();
    lumo::setLogSink(std::move(previous));
    // True only if setLogSink returned after the old sink had finished.
    EXPECT_TRUE(left.load());
    writer.join();
}

}  // namespace
