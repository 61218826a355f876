#include <cstdio>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "StdoutCapture.h"

using lumo::test::capturedStdout;
using lumo::test::StdoutCapture;

namespace {

void printed(const char* text) {
    printf("%s", text);
    fflush(stdout);
}

TEST(StdoutCapture, ReturnsWhatWasPrinted) {
    EXPECT_EQ(capturedStdout([] { printed("first\nsecond\n"); }), "first\nsecond\n");
    StdoutCapture capture;
    printed("x");
    EXPECT_EQ(capture.take(), "x");
    EXPECT_EQ(capture.take(), "") << "taken once";
}

// A failure inside the capture is reported after it with its message and the
// trace of its row, not swallowed with the captured text.
TEST(StdoutCapture, FailuresInsideAreReportedAfterRelease) {
    EXPECT_NONFATAL_FAILURE(
        {
            SCOPED_TRACE("row seven");
            StdoutCapture capture;
            printed("noise\n");
            EXPECT_EQ(1, 2) << "inner message";
        },
        "row seven");
    EXPECT_NONFATAL_FAILURE(
        capturedStdout([] { std::thread([] { ADD_FAILURE() << "from a thread"; }).join(); }),
        "from a thread");
    EXPECT_FATAL_FAILURE(capturedStdout([] { FAIL() << "fatal inside"; }), "fatal inside");
}

TEST(StdoutCapture, ReleasedWhenAnAssertionLeavesTheScope) {
    EXPECT_FATAL_FAILURE(
        []() {
            StdoutCapture capture;
            ASSERT_TRUE(false) << "left early";
        }(),
        "left early");
    // A second capture would abort if the first were still held.
    EXPECT_EQ(capturedStdout([] { printed("again"); }), "again");
}

}  // namespace
