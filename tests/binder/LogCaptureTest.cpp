#include <android/log.h>
#include <gtest/gtest.h>
#include <lumo/Log.h>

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

}  // namespace
