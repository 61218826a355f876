// Suite steps against service doubles in this process, each behind a real
// proxy and stub: answers tvsim never gives (settings blocks of any size,
// program counts without bound).
#include <gtest/gtest.h>

#include <time.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <common/LumoFacade.h>
#include <databasemanager/DatabaseSetting.h>

#include "ChannelDouble.h"
#include "DatabaseDoubles.h"
#include "HarnessTestSupport.h"
#include "PatternTestSupport.h"
#include "PlayerTestSupport.h"
#include "ScanDouble.h"
#include "ServiceConnection.h"
#include "TestSuite_ATSC_InputBlock_LUMO.h"
#include "TestSuite_ChannelChange_PIP_POP_LUMO.h"
#include "TestSuite_Common_LUMO.h"
#include "TestSuite_DTV_ATSC_LUMO.h"
#include "TestSuite_InputSourceChange_LUMO.h"
#include "TvDouble.h"

// The suites' pauses in whole seconds last 5 ms each here.
extern "C" unsigned int sleep(unsigned int seconds) {
    timespec ts{0, long(seconds) * 5 * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
    return 0;
}

namespace {

using android::sp;
using lumo::test::OpsHandingService;
using lumo::test::RemoteStandIn;

// The TV double, with a current source that follows the switches.
class SourceTv : public tvtest::TvDouble {
public:
    bool setInputSource(int32_t source) override {
        tvtest::TvDouble::setInputSource(source);
        current = source;
        return true;
    }
    int32_t getCurrentInputSource() override { return current; }
    int32_t current = EN_AT_INPUT_SOURCE_DTV;
};

using TvService = OpsHandingService<android::BnTvManagerService, android::ITvManager,
                                    android::ITvManagerClient, SourceTv>;
using ChannelService = OpsHandingService<android::BnChannelManagerService, android::IChannelManager,
                                         android::IChannelManagerClient, channeltest::ChannelDouble>;
using ScanService = OpsHandingService<android::BnScanManagerImplService, android::IScanManagerImpl,
                                      android::IScanManagerImplClient, scantest::ScanDouble>;

struct Doubles {
    sp<TvService> tv = new TvService();
    sp<ChannelService> channel = new ChannelService();
    sp<dbtest::ServiceDouble> database = new dbtest::ServiceDouble();
    sp<ScanService> scan = new ScanService();
    sp<player::test::FakePlayerService> player = new player::test::FakePlayerService();

    SourceTv& tvOps() { return *tv->ops.at(0); }
    channeltest::ChannelDouble& channelOps() { return *channel->ops.at(0); }
    dbtest::OpsDouble& databaseOps() { return *database->ops.at(0); }
};

Doubles* gDoubles = nullptr;

// Publishes the doubles for the facades' look-up and connects the handles
// the suites use, as initIPC would.
class Connected : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("LUMO_SCAN_WAIT_S", "1", 1);
        gDoubles = new Doubles();
        std::map<android::String16, sp<android::IBinder>> published = {
            {android::String16("tarvo.TvManager"), new RemoteStandIn(gDoubles->tv)},
            {android::String16("tarvo.channelManager"), new RemoteStandIn(gDoubles->channel)},
            {android::String16("tarvo.databasemanager"), new RemoteStandIn(gDoubles->database)},
            {android::String16("tarvo.ScanManagerImpl"), new RemoteStandIn(gDoubles->scan)},
            {android::String16("tarvo.PlayerImpl"), new RemoteStandIn(gDoubles->player)},
        };
        lumo::setServiceFinder([published](const android::String16& name) -> sp<android::IBinder> {
            auto it = published.find(name);
            return it == published.end() ? nullptr : it->second;
        });
        OutputCapture quiet;
        pTvManager = android::TvManager::connect();
        pChannelManager = android::ChannelManager::connect();
        pDatabaseManager = android::DatabaseManager::connect();
        pScanManagerImpl = android::ScanManagerImpl::connect();
        pPlayerImpl = android::PlayerImpl::connect();
        ASSERT_NE(pTvManager, nullptr);
        ASSERT_NE(pChannelManager, nullptr);
        ASSERT_NE(pDatabaseManager, nullptr);
        ASSERT_NE(pScanManagerImpl, nullptr);
        ASSERT_NE(pPlayerImpl, nullptr);
    }
};
const auto* const kConnected = ::testing::AddGlobalTestEnvironment(new Connected);

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 13);
    return b;
}

// The bytes after mode and size of a setting request: the block, padded
// with zeros to whole words.
std::vector<uint8_t> padded(std::vector<uint8_t> block) {
    block.resize((block.size() + 3) / 4 * 4, 0);
    return block;
}

// The service answers V-chip blocks shorter, as long as and longer than the
// record; the suite writes each back whole, with the size it came with, and
// changes only the source's bit at bytes 14-15 and 16-17 (little-endian).
TEST(InputBlockOverDoubles, WritesTheBlockBackWithTheSizeOfTheReply) {
    struct Row {
        const char* name;
        size_t size;
    };
    for (const Row& row : {Row{"short: the two masks only", 18}, Row{"exact", 320}, Row{"long", 401}}) {
        SCOPED_TRACE(row.name);
        dbtest::OpsDouble& db = gDoubles->databaseOps();
        std::vector<uint8_t> block = pattern(row.size, uint8_t(row.size));
        block[14] = 0x40;  // u16InputBlockItem 0x8140
        block[15] = 0x81;
        block[16] = 0x02;  // u16InputBlockItem_Loop 0x0402
        block[17] = 0x04;
        db.block = block;
        db.clear();

        TestSuite_ATSC_InputBlock_LUMO suite;
        ASSERT_TRUE(suite.setInputBlock(true, EN_AT_INPUT_SOURCE_HDMI3));
        std::vector<uint8_t> blocked = block;
        blocked[14] = 0x60;  // bit 5 set in both masks
        blocked[16] = 0x22;
        const int32_t size = int32_t(row.size);
        EXPECT_EQ(db.seen(), (std::vector<dbtest::Seen>{{"getDatabaseSetting", {2, 320}, {}},
                                                        {"setDatabaseSetting", {2, size}, padded(blocked)}}));
        EXPECT_EQ(gDoubles->tvOps().last, "setInputSourceLock(1,25)");

        db.block = blocked;
        EXPECT_TRUE(suite.getInputBlock(EN_AT_INPUT_SOURCE_HDMI3));
        EXPECT_FALSE(suite.getInputBlock(EN_AT_INPUT_SOURCE_CVBS));  // 0x0080 is clear
        db.clear();
        ASSERT_TRUE(suite.setInputBlock(false, EN_AT_INPUT_SOURCE_HDMI3));
        ASSERT_EQ(db.seen().size(), 2u);
        EXPECT_EQ(db.seen()[1], (dbtest::Seen{"setDatabaseSetting", {2, size}, padded(block)}));
        EXPECT_EQ(gDoubles->tvOps().last, "setInputSourceLock(0,25)");
    }
}

// A block that does not reach the end of the loop mask, or no block at all,
// fails both operations with the failure line; nothing is written.
TEST(InputBlockOverDoubles, RefusesABlockWithoutBothMasks) {
    struct Row {
        const char* name;
        int32_t ok;
        size_t size;
    };
    for (const Row& row : {Row{"17 bytes", 1, 17}, Row{"empty block", 1, 0}, Row{"status 0", 0, 320}}) {
        SCOPED_TRACE(row.name);
        dbtest::OpsDouble& db = gDoubles->databaseOps();
        db.readOk = row.ok;
        db.block = pattern(row.size, 5);
        db.clear();
        const int callsBefore = gDoubles->tvOps().calls;
        TestSuite_ATSC_InputBlock_LUMO suite;
        OutputCapture out;
        EXPECT_FALSE(suite.setInputBlock(true, EN_AT_INPUT_SOURCE_DTV));
        EXPECT_FALSE(suite.getInputBlock(EN_AT_INPUT_SOURCE_DTV));
        out.stop();
        db.readOk = 1;
        EXPECT_EQ(out.out(), "[KEMT] getDatabaseSetting fail!\n[KEMT] getDatabaseSetting fail!\n");
        EXPECT_EQ(db.seen(), (std::vector<dbtest::Seen>{{"getDatabaseSetting", {2, 320}, {}},
                                                        {"getDatabaseSetting", {2, 320}, {}}}));
        EXPECT_EQ(gDoubles->tvOps().calls, callsBefore) << "no source lock";
    }
}

size_t countPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

size_t count(const std::vector<std::string>& calls, const std::string& call) {
    size_t n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
}

// A channel service that claims INT_MAX programs: each walk over the
// service's count stops after kAtMaxListedPrograms indexes.
class CountWithoutBound : public ::testing::Test {
protected:
    void SetUp() override {
        channel().seen.clear();
        channel().i = INT_MAX;
        channel().info = android::ProgramInfo{};
        channel().info.number = 7;
        channel().info.queryIndex = 3;
        channel().info.isVisible = true;
    }
    void TearDown() override { channel().i = 0; }
    static channeltest::ChannelDouble& channel() { return gDoubles->channelOps(); }
    // "getProgramInfo(number, queryIndex, serviceType, onid, tsid, sid, type)"
    static std::string byDatabaseIndex(int index) {
        return "getProgramInfo(0," + std::to_string(index) + ",0,0,0,0,3)";
    }
};

// The input-source walk looks for an analogue program among digital ones.
TEST_F(CountWithoutBound, InputSourceChangeAtvScan) {
    channel().info.serviceType = 1;
    OutputCapture quiet;
    EXPECT_TRUE(setInputSourceChange(EN_AT_INPUT_SOURCE_ATV));
    quiet.stop();
    const std::vector<std::string>& calls = channel().seen;
    EXPECT_EQ(count(calls, "getProgramCount(1)"), 1u);
    EXPECT_EQ(countPrefix(calls, "getProgramInfo("), size_t(kAtMaxListedPrograms));
    EXPECT_EQ(count(calls, byDatabaseIndex(kAtMaxListedPrograms - 1)), 1u);
    EXPECT_EQ(count(calls, byDatabaseIndex(kAtMaxListedPrograms)), 0u);
    EXPECT_EQ(countPrefix(calls, "selectProgram("), 0u);
}

// The channel-change selection walks visible analogue programs while it
// looks for digital ones: each is selected, none is waited for.
TEST_F(CountWithoutBound, ChannelChangeSelectProgramNumber) {
    channel().info.serviceType = 0;
    OutputCapture quiet;
    EXPECT_TRUE(TestSuite_ChannelChange_PIP_POP_LUMO().selectProgramNumberDTV());
    quiet.stop();
    const std::vector<std::string>& calls = channel().seen;
    EXPECT_EQ(count(calls, "getProgramCount(2)"), 1u);
    EXPECT_EQ(countPrefix(calls, "getProgramInfo("), size_t(kAtMaxListedPrograms));
    EXPECT_EQ(count(calls, byDatabaseIndex(kAtMaxListedPrograms - 1)), 1u);
    EXPECT_EQ(count(calls, byDatabaseIndex(kAtMaxListedPrograms)), 0u);
    EXPECT_EQ(count(calls, "selectProgram(7,0,3)"), size_t(kAtMaxListedPrograms));
}

// The ATSC auto tuning lists the programs by index after its scan.
TEST_F(CountWithoutBound, AtscAutoTuningListing) {
    OutputCapture out;
    EXPECT_TRUE(TestSuite_DTV_ATSC_LUMO().atsc_001_Run());
    out.stop();
    const std::vector<std::string>& calls = channel().seen;
    EXPECT_EQ(count(calls, "getProgramCount(" + std::to_string(E_COUNT_TYPE_MAX) + ")"), 1u);
    EXPECT_EQ(countPrefix(calls, "getProgramInfoByIndex("), size_t(kAtMaxListedPrograms));
    EXPECT_EQ(count(calls, "getProgramInfoByIndex(" + std::to_string(kAtMaxListedPrograms - 1) + ")"), 1u);
    EXPECT_EQ(count(calls, "getProgramInfoByIndex(" + std::to_string(kAtMaxListedPrograms) + ")"), 0u);
    EXPECT_NE(out.err().find("[test case] wq_atsc-air_001 : ATSC-Air Auto Tuning Pass\n"), std::string::npos)
        << out.err().substr(0, 2000);
}

}  // namespace
