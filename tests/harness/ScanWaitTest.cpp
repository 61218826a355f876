// The bounded scan wait of the suites: LUMO_SCAN_WAIT_S read at each of its
// values, and the poll loop at and around its limit. sleep() is replaced in
// this binary: it only counts, and ends the scan on a scripted poll.
#include <stdlib.h>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "HarnessTestSupport.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

namespace {
std::atomic<int> gSleeps{0};
std::atomic<int> gEndOnSleep{-1};  // the scan's end event comes during this sleep (from 1)
}  // namespace

extern "C" unsigned int sleep(unsigned int) {
    if (++gSleeps == gEndOnSleep) bIsWaitEvent = false;
    return 0;
}

namespace {

class ScanWait : public ::testing::Test {
protected:
    void SetUp() override {
        gSleeps = 0;
        gEndOnSleep = -1;
        bIsWaitEvent = false;
    }
    void TearDown() override { unsetenv("LUMO_SCAN_WAIT_S"); }
};

// The setting as read: a decimal count of seconds from 1 to 600; anything
// else (unset, empty, 0, negative, past 600, not a number, trailing text)
// gives the default of 600.
TEST_F(ScanWait, SettingAtEachOfItsValues) {
    const struct {
        const char* value;  // null: unset
        int seconds;
    } rows[] = {
        {nullptr, 600}, {"", 600},     {"0", 600},    {"-1", 600},  {"-600", 600},
        {"1", 1},       {"2", 2},      {"599", 599},  {"600", 600}, {"601", 600},
        {"99999999999999999999", 600}, {"abc", 600},  {"5s", 600},  {" 7", 7},
        {"007", 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value == nullptr ? "(unset)" : std::string("\"") + row.value + "\"");
        if (row.value == nullptr) {
            unsetenv("LUMO_SCAN_WAIT_S");
        } else {
            setenv("LUMO_SCAN_WAIT_S", row.value, 1);
        }
        EXPECT_EQ(AT_ScanWaitSeconds(), row.seconds);
    }
}

// A wait of `limit` seconds polls at most `limit` times: an end event during
// the last of those sleeps is seen; with no end event the wait gives up
// right after the last one.
TEST_F(ScanWait, PollsUpToTheLimitAndNoFurther) {
    const struct {
        int limit;
        int endOnSleep;  // -1: never
        bool ended;
        int polls;
    } rows[] = {
        {1, 1, true, 1},  {1, -1, false, 1}, {2, 1, true, 1},  {2, 2, true, 2},
        {2, -1, false, 2}, {3, 3, true, 3},  {3, -1, false, 3}, {5, 4, true, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "limit " << row.limit << ", end on sleep " << row.endOnSleep);
        setenv("LUMO_SCAN_WAIT_S", std::to_string(row.limit).c_str(), 1);
        gSleeps = 0;
        gEndOnSleep = row.endOnSleep;
        int starts = 0;
        OutputCapture out;
        const bool ended = AT_WAIT_FOR_SCAN(
            [&starts] {
                ++starts;
                return true;
            },
            (AT_ScanWaitLines{"before\n", "poll", false}));
        out.stop();
        EXPECT_EQ(ended, row.ended);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(gSleeps.load(), row.polls);
        EXPECT_FALSE(bIsWaitEvent) << "the flag is left clear";
        std::string expectedOut = "before\n\n";
        for (int i = 0; i < row.polls; ++i) expectedOut += "poll\n";
        EXPECT_EQ(out.out(), expectedOut);
        const std::string timeout = "[SCAN WAIT TIMEOUT][" + std::to_string(row.limit) + " s]\n";
        EXPECT_EQ(out.err().find(timeout) != std::string::npos, !row.ended) << out.err();
    }
}

// An end event before the first poll: no sleep at all. A start that fails:
// no line, no poll, the flag cleared.
TEST_F(ScanWait, AnEndBeforeTheFirstPollAndAFailedStart) {
    setenv("LUMO_SCAN_WAIT_S", "3", 1);
    OutputCapture out;
    const bool early = AT_WAIT_FOR_SCAN(
        [] {
            bIsWaitEvent = false;
            return true;
        },
        (AT_ScanWaitLines{nullptr, "poll", true}));
    const bool failed = AT_WAIT_FOR_SCAN([] { return false; }, (AT_ScanWaitLines{"before\n", "poll", false}));
    out.stop();
    EXPECT_TRUE(early);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(bIsWaitEvent);
    EXPECT_EQ(gSleeps.load(), 0);
    EXPECT_EQ(out.out(), "");
    EXPECT_EQ(out.err(), "");
}

// Notice lines instead of standard output.
TEST_F(ScanWait, NoticeLinesGoToStandardError) {
    setenv("LUMO_SCAN_WAIT_S", "2", 1);
    gEndOnSleep = 2;
    OutputCapture out;
    EXPECT_TRUE(AT_WAIT_FOR_SCAN([] { return true; }, (AT_ScanWaitLines{"b\n", "p\n", true})));
    out.stop();
    EXPECT_EQ(out.out(), "");
    const std::string b = "\33[1;33m[KEMT]b\n\33[m \n";
    const std::string p = "\33[1;33m[KEMT]p\n\33[m \n";
    EXPECT_EQ(out.err(), b + p + p);
}

}  // namespace
