// The ATV suite's own tuning wait, at and around its limit: the scan is held
// (paused) from the first poll on, and ended on a scripted poll or never.
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "AT_Types_LUMO.h"
#include "HarnessTestSupport.h"
#include "InProcessTvsim.h"
#include "ServiceConnection.h"
#include "TestSuite_ATV_LUMO.h"

namespace moresuites {

const std::vector<std::string> kTvsimArgs = {};

namespace {

// Counts matches that do not overlap, so "aa" occurs twice in "aaaa". The part must not be empty,
// as the search advances by its length.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(AtvScanWait, PollsUpToTheLimitAndNoFurther) {
    // An end on the last allowed poll still counts as finished: {2, 2} and {2, -1} both poll
    // twice, but only the second times out.
    const struct {
        int limit;
        int endOnPoll;  // -1: never
        int polls;
        bool timedOut;
    } rows[] = {
        {1, -1, 1, true}, {1, 1, 1, false}, {2, -1, 2, true},
        {2, 2, 2, false}, {3, 2, 2, false}, {3, -1, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "limit " << row.limit << ", end on poll " << row.endOnPoll);
        setenv("LUMO_SCAN_WAIT_S", std::to_string(row.limit).c_str(), 1);
        int polls = 0;
        // Runs inside each sleep before the pause itself. Only one-second sleeps count as polls.
        // The scan is paused before it is ended, so in row {1, 1} both happen in the same call. An
        // endOnPoll of -1 never matches, as the count starts from 1.
        setSleepHook([&polls, &row](unsigned int seconds) {
            if (seconds != 1) return;
            ++polls;
            if (polls == 1) pScanManagerImpl->setAutoTuningPause();
            if (polls == row.endOnPoll) pScanManagerImpl->setAutoTuningEnd();
        });
        OutputCapture out;
        TestSuite_ATV_LUMO().startATVAutoTuning(false, 52);
        out.stop();
        // The hook refers to this round's locals, so it must be removed before they go out of
        // scope.
        setSleepHook(nullptr);
        EXPECT_EQ(polls, row.polls);
        EXPECT_EQ(count(out.err(), "ATV channel is Scanning ... freq="), size_t(row.polls)) << out.err();
        const std::string timeout = "[SCAN WAIT TIMEOUT][" + std::to_string(row.limit) + " s]\n";
        EXPECT_EQ(count(out.err(), timeout), row.timedOut ? 1u : 0u) << out.err();
        EXPECT_EQ(count(out.err(), "ATV channel Scanning Finished !"), 1u);
    }
    unsetenv("LUMO_SCAN_WAIT_S");
}

}  // namespace
}  // namespace moresuites
