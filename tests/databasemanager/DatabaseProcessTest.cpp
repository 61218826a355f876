// The database client against tvsim in another process.
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <AT_Types_LUMO.h>
#include <databasemanager/DatabaseManager.h>
#include <databasemanager/DatabaseSetting.h>
#include <gtest/gtest.h>

#include "ProcessHarness.h"
#include "TvsimFixture.h"

using namespace android;
using lumo::test::waitUntil;

namespace {

constexpr int32_t kVChipMode = E_VCHIP_SETTING_MODE;

// Keeps the values of death notices and ignores the other callbacks. The lock is needed because
// notices arrive while the test thread polls seen(), which hands out a copy.
class DeathListener : public DatabaseManagerListener {
public:
    void notify(int32_t, int32_t, int32_t) override {}
    void PostEvent_Template(int32_t, int32_t, int32_t) override {}
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        std::lock_guard<std::mutex> g(mLock);
        deaths.push_back({a, b, c});
    }
    std::vector<std::vector<int32_t>> seen() {
        std::lock_guard<std::mutex> g(mLock);
        return deaths;
    }

private:
    std::mutex mLock;
    std::vector<std::vector<int32_t>> deaths;
};

class DatabaseProcess : public tvsimtest::TvsimTest {
protected:
    void SetUp() override {
        start();
        // Waiting for the name first keeps connect's limited number of look-ups from racing the
        // start of the service.
        ASSERT_TRUE(env.waitForService("tarvo.databasemanager"));
        mDb = DatabaseManager::connect();
        ASSERT_NE(nullptr, mDb.get());
    }
    void TearDown() override {
        // The pointer is still null if SetUp stopped early. The client is let go before the base
        // teardown runs.
        if (mDb != nullptr) mDb->disconnect();
        mDb.clear();
        tvsimtest::TvsimTest::TearDown();
    }

    // Reads mode's block as the V-chip record; false when refused.
    bool readVChip(ST_VCHIP_SETTING& out, int32_t mode = kVChipMode,
                   int32_t size = kVChipSettingSize) {
        Parcel request, reply;
        writeDatabaseSettingQuery(request, mode, size);
        mDb->getDatabaseSetting(request, &reply);
        // The reader zeroes the record before it copies, so after a refused read out holds zeros
        // and not its former contents.
        return readDatabaseSettingReply(reply, &out, sizeof out);
    }
    void writeBlock(const void* block, int32_t size, int32_t mode = kVChipMode) {
        Parcel request, reply;
        ASSERT_EQ(NO_ERROR, writeDatabaseSettingBlock(request, mode, block, size));
        mDb->setDatabaseSetting(request, &reply);
        // The reply is empty whether the block was kept or ignored, so a test learns the outcome
        // by reading the block back.
        EXPECT_EQ(0u, reply.dataSize());
    }

    sp<DatabaseManager> mDb;
};

TEST_F(DatabaseProcess, VChipBlockWrittenAndReadBack) {
    ST_VCHIP_SETTING block;
    // Filled with ones so that the zeros compared below must come from the read.
    memset(&block, 0xff, sizeof block);
    ASSERT_TRUE(readVChip(block));
    const ST_VCHIP_SETTING zero{};
    EXPECT_EQ(0, memcmp(&zero, &block, sizeof block)) << "a fresh service keeps zeros";

    // Distinct values in fields far apart make a shifted, truncated or byte-swapped block show up
    // in the comparison.
    block.CheckSum = 0xbeef;
    block.stVChipTVItem[3] = 4;
    block.u16InputBlockItem = 0x8001;
    block.stRR5RatingPair[0][0] = 9;
    block.stRR5RatingPair[19][14] = 17;
    block.u8SelectedRegion = 5;
    writeBlock(&block, kVChipSettingSize);

    ST_VCHIP_SETTING back;
    ASSERT_TRUE(readVChip(back));
    EXPECT_EQ(0, memcmp(&block, &back, sizeof block));
    EXPECT_EQ(5, back.u8SelectedRegion);
    EXPECT_EQ(17, back.stRR5RatingPair[19][14]);

    // Other modes keep blocks of their own.
    ST_VCHIP_SETTING other;
    // This mode was not written, so zeros here show that the block above was stored under its own
    // mode alone.
    ASSERT_TRUE(readVChip(other, E_MISC_SETTING_MODE));
    EXPECT_EQ(0, memcmp(&zero, &other, sizeof other));
}

// Modes and sizes the service does not keep: reads answer ok 0, writes are
// ignored, a block shorter than its size is not read past the request.
TEST_F(DatabaseProcess, UnknownModesAndSizesAreRefused) {
    ST_VCHIP_SETTING block;
    struct Read {
        int32_t mode, size;
    };
    // Each case breaks one thing: the first two pair an unknown mode with the right size 320, the
    // others keep mode 2 and give a size one short, zero or negative.
    for (const Read& r : {Read{-1, 320}, Read{19, 320}, Read{2, 319}, Read{2, 0}, Read{2, -320}}) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " size " << r.size);
        EXPECT_FALSE(readVChip(block, r.mode, r.size));
    }

    // 400 bytes cover the largest write below, and the nonzero filler would show in the final
    // comparison with zeros if any of these writes were stored.
    std::vector<uint8_t> bytes(400, 0x5a);
    writeBlock(bytes.data(), 319);                   // wrong size
    writeBlock(bytes.data(), 400);                   // wrong size
    writeBlock(bytes.data(), kVChipSettingSize, 19);  // unknown mode
    {
        // Claims 320 bytes, carries 100.
        Parcel request, reply;
        writeDatabaseSettingQuery(request, kVChipMode, kVChipSettingSize);
        // Appending raw bytes to a query turns it into a write request whose size word promises
        // 220 bytes more than follow.
        request.write(bytes.data(), 100);
        mDb->setDatabaseSetting(request, &reply);
    }
    ASSERT_TRUE(readVChip(block));
    const ST_VCHIP_SETTING zero{};
    EXPECT_EQ(0, memcmp(&zero, &block, sizeof block));
}

TEST_F(DatabaseProcess, SimpleOperationsAnswer) {
    EXPECT_FALSE(mDb->isNativeDatabaseDirty(3));
    mDb->setDatabaseDirtyByApplication(3);
    EXPECT_TRUE(mDb->isNativeDatabaseDirty(3));
    // Asked while index 3 is dirty, so false shows that the sign is not dropped on the way.
    EXPECT_FALSE(mDb->isNativeDatabaseDirty(-3));
    mDb->clearNativeDatabaseDirty(3);
    EXPECT_FALSE(mDb->isNativeDatabaseDirty(3));

    String8 name, path;
    EXPECT_TRUE(mDb->getCustomerSqlDbTableName(1, name));
    EXPECT_TRUE(mDb->getCustomerSqlDbPathInfo(1, path));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(path.isEmpty());
    String8 unknown("previous");
    EXPECT_FALSE(mDb->getCustomerSqlDbTableName(99, unknown));
    EXPECT_TRUE(unknown.isEmpty()) << "the reply's string replaces the caller's";
    mDb->setDebugMode(true);
    mDb->setRecoveryDbFlag(true);
}

TEST_F(DatabaseProcess, ServiceDeathIsReportedOnceAndLeavesDefaults) {
    sp<DatabaseManager> second = DatabaseManager::connect();
    ASSERT_NE(nullptr, second.get());
    sp<DeathListener> first = new DeathListener(), other = new DeathListener();
    mDb->setListener(first);
    second->setListener(other);
    mDb->setDatabaseDirtyByApplication(1);
    // Confirms that the flag is set, so the false answer after the kill cannot be the service's
    // own.
    ASSERT_TRUE(mDb->isNativeDatabaseDirty(1));

    killTvsim();
    // The notices come asynchronously after the process dies, and each facade has to get its own.
    ASSERT_TRUE(waitUntil([&] { return !first->seen().empty() && !other->seen().empty(); }));
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 0, 0}}), first->seen());
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 0, 0}}), other->seen());
    EXPECT_FALSE(mDb->isNativeDatabaseDirty(1));
    // With the interface gone there is no reply to copy from, so the string keeps its value,
    // unlike the refused name of a running service, which empties it.
    String8 kept("kept");
    EXPECT_FALSE(mDb->getCustomerSqlDbTableName(1, kept));
    EXPECT_EQ(String8("kept"), kept);

    // A new service: the next connect looks it up again.
    sim.reset();
    // Restarted before the new tvsim, so that the name found next is the one the new process
    // registers.
    env.restartServiceManager();
    start();
    ASSERT_TRUE(env.waitForService("tarvo.databasemanager"));
    sp<DatabaseManager> again = DatabaseManager::connect();
    ASSERT_NE(nullptr, again.get());
    EXPECT_FALSE(again->isNativeDatabaseDirty(1)) << "a fresh service";
    again->disconnect();
    // Neither the reconnect nor the new service may cause a second notice to the old listener.
    EXPECT_EQ(1u, first->seen().size());
}

}  // namespace
