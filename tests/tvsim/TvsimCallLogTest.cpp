// tvsim's call log: what its services received, per service and in order,
// with the arguments as they arrived.
#include <gtest/gtest.h>
#include <picturemanager/PictureManager.h>
#include <playerimpl/PlayerImpl.h>
#include <tvmanager/TvManager.h>

#include "CallLog.h"
#include "TvsimFixture.h"

using namespace android;

namespace {

using Strings = std::vector<std::string>;
using CallLogOverTvsim = tvsimtest::TvsimTest;

TEST_F(CallLogOverTvsim, EachServiceLogsItsCallsInOrderWithTheirArguments) {
    start();
    sp<TvManager> tv = TvManager::connect();
    sp<PictureManager> picture = PictureManager::connect();
    sp<PlayerImpl> player = PlayerImpl::connect();
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(player, nullptr);

    ASSERT_TRUE(TvManager::setInputSource(23));
    picture->setAspectRatio(11);
    TvManager::setInputSourceLock(true, 24);
    EXPECT_TRUE(TvManager::isSignalStable(23));
    picture->setAspectRatio(13);
    EXPECT_EQ(picture->getAspectRatio(), 13);
    // An operation the player answers by default: inputs in, outputs "_".
    DvbMuxInfo mux{};
    player->getMuxInfoByProgramNumber(-7, 5, mux);
    EXPECT_TRUE(player->setCountry(34));

    EXPECT_EQ(callLog.calls("TvManager"),
              (Strings{"setInputSource 23", "setInputSourceLock 1 24", "isSignalStable 23"}));
    EXPECT_EQ(callLog.calls("PictureManager"),
              (Strings{"setAspectRatio 11", "setAspectRatio 13", "getAspectRatio"}));
    EXPECT_EQ(callLog.calls("PlayerImpl"), (Strings{"getMuxInfoByProgramNumber -7 5 _", "setCountry 34"}));

    callLog.mark();
    picture->setAspectRatio(2);
    EXPECT_EQ(callLog.calls("PictureManager"), (Strings{"setAspectRatio 2"}));
    EXPECT_EQ(callLog.calls("TvManager"), Strings{});
    TvManager::disconnect();
}

// In the process that serves: the latest calls of each service are kept,
// a bounded number of them.
TEST(CallLog, KeepsTheLatestCallsOfEachServiceUpToItsBound) {
    tvsim::CallLog& log = tvsim::CallLog::instance();
    log.clear();
    const size_t bound = tvsim::CallLog::kKeptPerService;
    for (size_t i = 0; i < bound + 3; ++i) tvsim::logCall("A", "op", int32_t(i), i % 2 == 0);
    tvsim::logCall("B", "text", String8("abc"), int8_t(-3), uint16_t(65535));
    const Strings a = log.calls("A");
    ASSERT_EQ(a.size(), bound);
    EXPECT_EQ(a.front(), "op 3 0");
    EXPECT_EQ(a.back(), "op " + std::to_string(bound + 2) + " 1");
    EXPECT_EQ(log.calls("B"), (Strings{"text abc -3 65535"}));
    log.clear();
    EXPECT_TRUE(log.calls("A").empty());
}

}  // namespace
