// The TV protocol both ways: the real proxy over a recording binder for every
// operation, and the real stub reached through the proxy (a service double
// records the values it was called with).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log/log.h>
#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/ITvManagerService.h>

#include "FieldPairs.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "TvDouble.h"
#include "TvEventRecorder.h"
#include "TvOpTable.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using lumo::test::requestBytes;
using tvtest::num;
using tvtest::TvDouble;

namespace {

// Each row through a proxy over a recording binder: its one request, as the
// row has it, and its reply read back by the row's call.
void expectEveryRowSent(const std::vector<tvtest::TvOpRow>& rows) {
    // A new proxy and binder for each row, so the call count and the last call belong to that row
    // alone.
    for (const tvtest::TvOpRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProxyOver<ITvManager> over;
        // The reply has to be in place before the call, since the proxy reads it before it
        // returns.
        over.binder->setReply(row.code, row.reply);
        row.call(*over.proxy);
        // Without a recorded call there is nothing for lastCall to give. A failure here leaves
        // this function, so the later rows of the table are skipped while the calling test carries
        // on.
        ASSERT_EQ(over.binder->callCount(), 1u);
        // The transaction flags are compared as well. A row that names none expects 0.
        EXPECT_TRUE(isCall(over.binder->lastCall(), row.code,
                           requestBytes(ITvManager::descriptor, row.request), row.flags));
    }
}

TEST(TvProxy, EveryOperationSendsItsRequestAndReadsItsReply) {
    expectEveryRowSent(tvtest::tvOpRows());
    // Sorting brings equal codes next to each other, where adjacent_find sees them: 16, 40, 40
    // would stop at the first 40. A copied row whose code was not changed is caught this way.
    std::vector<uint32_t> codes;
    for (const tvtest::TvOpRow& row : tvtest::tvOpRows()) codes.push_back(row.code);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "one row per code";
}

// The further flag rows through the proxy, as the table's rows.
TEST(TvProxy, EveryFlagRowSendsItsRequestAndReadsItsReply) {
    // These rows repeat codes of the main table on purpose, so the check for unique codes does not
    // apply to them.
    expectEveryRowSent(tvtest::tvFlagRows());
}

// Within each operation's requests, every two words differ in some row, so
// that no two arguments or fields can trade places unseen.
TEST(TvProxy, EveryTwoRequestWordsOfAnOperationDifferInSomeRow) {
    // Rows of both tables are gathered first and judged together, because two flags that are equal
    // in an operation's main row may differ only in one of its further rows.
    std::vector<lumo::test::FieldRow> rows;
    for (const auto* table : {&tvtest::tvOpRows(), &tvtest::tvFlagRows()}) {
        for (const tvtest::TvOpRow& row : *table) {
            Parcel body;
            row.request(body);
            // Writing leaves the position at the end of the parcel. Without going back to the
            // start, dataAvail would be 0 and no word would be compared.
            body.setDataPosition(0);
            lumo::test::FieldRow words;
            // Everything is read as 32-bit words, whatever was written, so the length and
            // characters of a string count as words too. The name joins code and index, which
            // gives word 1 of an operation the same name in every row of that code.
            for (size_t i = 0; body.dataAvail() >= 4; ++i) {
                words.emplace_back(("code " + std::to_string(row.code) + " word " + std::to_string(i)).c_str(),
                                   body.readInt32());
            }
            rows.push_back(words);
        }
    }
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(rows));
}

TEST(TvProxy, FailedCallsReadZeros) {
    ProxyOver<ITvManager> over;
    // A reply set without a code answers each of the different operations called below.
    over.binder->setReply(Reply::failing(DEAD_OBJECT));
    EXPECT_EQ(over.proxy->getCurrentInputSource(), 0);
    EXPECT_FALSE(over.proxy->isSignalStable(28));
    EXPECT_EQ(over.proxy->getEnvironment(String8("x")), String8());
    int32_t table[38];
    // Filled with a value other than 0, so the zeros found afterwards must have been stored by the
    // proxy despite the failed call.
    std::fill_n(table, 38, 5);
    over.proxy->getSourceList(table);
    EXPECT_TRUE(std::all_of(table, table + 38, [](int32_t v) { return v == 0; }));
    int32_t length = 9;
    // A caller gets a usable pointer even on failure. The length of 0 is what tells it that no
    // values came.
    EXPECT_NE(over.proxy->setLumoCommonCommand(String8("c"), length), nullptr);
    EXPECT_EQ(length, 0);
    ST_PROFILE_CONTAINER block;
    memset(&block, 0x11, sizeof(block));
    EXPECT_FALSE(over.proxy->getProfileValue(&block));
    // Unlike the source list, the profile record is not cleared when the call fails: its bytes
    // stay at 0x11. The result must be checked before the record is read.
    EXPECT_EQ(block.m_u32SC_unmute, 0x11111111u);
    Parcel reply;
    EXPECT_FALSE(over.proxy->getHdmiTypeCPort(&reply)) << "true only when the call succeeded";
}

TEST(TvProxy, CommonCommandCountIsClampedAndNegativeReadsNothing) {
    ProxyOver<ITvManager> over;
    // The reply announces 300 values and really holds them, so the limit tested is that of the
    // proxy's block and not the end of the parcel.
    over.binder->setReply(69, Reply::with([](Parcel& p) {
                              p.writeInt32(300);
                              for (int i = 0; i < 300; ++i) p.writeInt32(1000 + i);
                          }));
    int32_t length = 0;
    int16_t* block = over.proxy->setLumoCommonCommand(String8("x"), length);
    // Both the count and the values stop at 256. The last one stored is index 255, which is 1000 +
    // 255 = 1255.
    EXPECT_EQ(length, 256);
    EXPECT_EQ(block[255], 1255);

    // A negative count is handed on as it is and the 77 behind it is not stored. Callers have to
    // treat a length below 1 as no values, since the block still holds the previous reply.
    over.binder->setReply(69, Reply::int32s({-5, 77}));
    int16_t* again = over.proxy->setLumoCommonCommand(String8("x"), length);
    EXPECT_EQ(again, block) << "always the proxy's own block";
    EXPECT_EQ(length, -5);
    EXPECT_EQ(block[0], 1000) << "an earlier reply's values stay";
    EXPECT_EQ(block[255], 1255);
}

TEST(TvProxy, ProfileBlockCountsOnlyWhenComplete) {
    ProxyOver<ITvManager> over;
    ST_PROFILE_CONTAINER block;
    memset(&block, 0x22, sizeof(block));
    // The first word is the result. With 0 the answer is false, whatever follows it.
    over.binder->setReply(104, Reply::int32s({0, 1, 2}));
    EXPECT_FALSE(over.proxy->getProfileValue(&block));
    // The result says success, but only 28 of the 29 words follow, 112 bytes instead of 116. The
    // proxy must then answer false and store nothing, not even the words that did arrive.
    over.binder->setReply(104, Reply::with([](Parcel& p) {
                              p.writeInt32(1);
                              for (int i = 0; i < 28; ++i) p.writeInt32(i);  // four bytes short
                          }));
    EXPECT_FALSE(over.proxy->getProfileValue(&block));
    EXPECT_EQ(block.m_u32CC_begin, 0x22222222u) << "short block leaves the record untouched";
}

TEST(TvProxy, EmptyByteBlockReadsOnlyTheResult) {
    ProxyOver<ITvManager> over;
    // The reply has a result word and no block. Its value 2 also shows that true does not have to
    // be 1.
    over.binder->setReply(55, Reply::int32s({2}));
    std::vector<uint8_t> buf(16, 9);  // room for a size mistaken for the index
    EXPECT_TRUE(over.proxy->readFromEeprom(7, buf.data(), 0));
    // The index goes out before the size. With 7 and 0 a swap of the two would show in the
    // request.
    EXPECT_TRUE(isCall(over.binder->lastCall(), 55, ITvManager::descriptor, {7, 0}));
    EXPECT_EQ(buf, std::vector<uint8_t>(16, 9)) << "nothing stored";
}

// ---- stub side ----

// Proxy -> real stub in one process, the stub's binder standing in for a
// remote one.
struct RoundTrip {
    // The stub must stay declared before the proxy: members are initialised in this order, and the
    // proxy's initialiser uses the stub.
    sp<TvDouble> stub = new TvDouble();
    sp<ITvManager> proxy = new BpTvManager(new lumo::test::RemoteStandIn(stub));
};

// The expected text is the operation's name with its arguments as TvDouble writes them: flags as 1
// or 0, unsigned numbers in decimal. So 0xFFFFFFF0 reads 4294967280, and a value that turned
// signed on the way would read -16.
struct RoundTripRow {
    const char* expected;  // what the double saw
    std::function<void(ITvManager&)> call;
};

// The arguments are picked to show damage on the way. 70000 does not fit in 16 bits and would come
// out as 4464, the negative numbers would lose their sign if widened wrongly, and arguments of one
// type within a call differ where they can. The results the double gives, such as -7, -2 and 0xAB,
// are checked inside each row's call.
TEST(TvStub, ReadsWhatTheProxyWritesAndWritesWhatItReads) {
    const RoundTripRow rows[] = {
        {"disconnect()", [](ITvManager& tv) { tv.disconnect(); }},
        {"disablePowerOnLogo()", [](ITvManager& tv) { EXPECT_EQ(tv.disablePowerOnLogo(), true); }},
        {"disablePowerOnMusic()",
         [](ITvManager& tv) { EXPECT_EQ(tv.disablePowerOnMusic(), true); }},
        {"disableScartOutRgb()", [](ITvManager& tv) { tv.disableScartOutRgb(); }},
        {"enablePowerOnLogo(-5)",
         [](ITvManager& tv) { EXPECT_EQ(tv.enablePowerOnLogo(-5), true); }},
        {"enablePowerOnMusic()", [](ITvManager& tv) { EXPECT_EQ(tv.enablePowerOnMusic(), true); }},
        {"enableScartOutRgb()", [](ITvManager& tv) { tv.enableScartOutRgb(); }},
        {"enterSleepMode(1,0)", [](ITvManager& tv) { tv.enterSleepMode(true, false); }},
        {"getCurrentInputSource()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentInputSource(), -7); }},
        {"getStringFromIni(a1,a2)",
         [](ITvManager& tv) {
             // Two different strings, so that a stub reading them in the wrong order would record
             // a2,a1.
             EXPECT_EQ(tv.getStringFromIni(String8("a1"), String8("a2")), String8("ret"));
         }},
        {"writeSystemFile(a1,a2)",
         [](ITvManager& tv) { tv.writeSystemFile(String8("a1"), String8("a2")); }},
        {"setDSPEffectMode(-5)", [](ITvManager& tv) { tv.setDSPEffectMode(-5); }},
        {"getDSPEffectMode()", [](ITvManager& tv) { EXPECT_EQ(tv.getDSPEffectMode(), -7); }},
        {"getScartRGBMode()", [](ITvManager& tv) { EXPECT_EQ(tv.getScartRGBMode(), true); }},
        {"getSystemCurrentGammaTableNo()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getSystemCurrentGammaTableNo(), -7); }},
        {"getSystemTotalGammaTableNo()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getSystemTotalGammaTableNo(), -7); }},
        {"isTvBootFinished()", [](ITvManager& tv) { EXPECT_EQ(tv.isTvBootFinished(), true); }},
        {"isUsbUpgradeFileValid()",
         [](ITvManager& tv) { EXPECT_EQ(tv.isUsbUpgradeFileValid(), true); }},
        {"isUsbUpgradeFileValid(a1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.isUsbUpgradeFileValid(String8("a1")), true); }},
        {"playPowerOffMusic(a1,-5)",
         [](ITvManager& tv) { tv.playPowerOffMusic(String8("a1"), -5); }},
        {"processTvAsyncCommand()",
         [](ITvManager& tv) { EXPECT_EQ(tv.processTvAsyncCommand(), true); }},
        {"rebootSystem()", [](ITvManager& tv) { tv.rebootSystem(); }},
        {"prepareReboot()", [](ITvManager& tv) { tv.prepareReboot(); }},
        {"resetForPruvelUpgrade(a1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.resetForPruvelUpgrade(String8("a1")), true); }},
        {"resetForNandUpgrade()",
         [](ITvManager& tv) { EXPECT_EQ(tv.resetForNandUpgrade(), true); }},
        {"resetForNetworkUpgrade()",
         [](ITvManager& tv) { EXPECT_EQ(tv.resetForNetworkUpgrade(), true); }},
        {"resetToFactoryDefault()",
         [](ITvManager& tv) { EXPECT_EQ(tv.resetToFactoryDefault(), true); }},
        {"resetPostEvent()", [](ITvManager& tv) { tv.resetPostEvent(); }},
        {"sendStrCommand(-5,70000,-123456)",
         [](ITvManager& tv) { EXPECT_EQ(tv.sendStrCommand(-5, 70000, -123456), true); }},
        {"setProfileValue(-5,254,4294967280)",
         [](ITvManager& tv) { tv.setProfileValue(-5, uint8_t(0xFE), 0xFFFFFFF0u); }},
        {"setInputSource(-5)", [](ITvManager& tv) { EXPECT_EQ(tv.setInputSource(-5), true); }},
        {"setInputSource(-6,0,1,0)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setInputSource(-6, false, true, false), true); }},
        {"setInputSource(-7,1,1,0)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setInputSource(-7, true, true, false), true); }},
        {"setVideoMute(1,-5,70000,-123456)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setVideoMute(true, -5, 70000, -123456), true); }},
        {"setBackendMute(1,-5,70000,-123456)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setBackendMute(true, -5, 70000, -123456), true); }},
        {"setLanguage(-5)", [](ITvManager& tv) { tv.setLanguage(-5); }},
        {"getCurrentDtvRoute()", [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentDtvRoute(), -7); }},
        {"updateCustomerIniFile(a1,a2)",
         [](ITvManager& tv) {
             String8 s0 = String8("a1");
             String8 s1 = String8("a2");
             EXPECT_EQ(tv.updateCustomerIniFile(s0, s1), true);
         }},
        {"updatePanelIniFile(a1,a2)",
         [](ITvManager& tv) {
             String8 s0 = String8("a1");
             String8 s1 = String8("a2");
             EXPECT_EQ(tv.updatePanelIniFile(s0, s1), true);
         }},
        {"getDefaultDisplay()", [](ITvManager& tv) { EXPECT_EQ(tv.getDefaultDisplay(), -2); }},
        {"setDefaultDisplay(-3)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setDefaultDisplay(int16_t(-3)), true); }},
        {"getCurrentLanguageIndex(a1)",
         [](ITvManager& tv) {
             String8 s0 = String8("a1");
             EXPECT_EQ(tv.getCurrentLanguageIndex(s0), -7);
         }},
        {"getRoutePathDtvType(254)",
         [](ITvManager& tv) { EXPECT_EQ(tv.getRoutePathDtvType(uint8_t(0xFE)), -7); }},
        {"setDebugMode(1)", [](ITvManager& tv) { tv.setDebugMode(true); }},
        {"setEnvironment(a1,a2,1)",
         [](ITvManager& tv) {
             EXPECT_EQ(tv.setEnvironment(String8("a1"), String8("a2"), true), true);
         }},
        {"getEnvironment(a1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironment(String8("a1")), String8("ret")); }},
        {"setGpioDeviceStatus(-5,1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setGpioDeviceStatus(-5, true), true); }},
        {"getGpioDeviceStatus(-5)",
         [](ITvManager& tv) { EXPECT_EQ(tv.getGpioDeviceStatus(-5), -7); }},
        {"getFrcVersion()", [](ITvManager& tv) { EXPECT_EQ(tv.getFrcVersion(), -7); }},
        {"startVexaFirmwareUpgrade(a1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.startVexaFirmwareUpgrade(String8("a1")), -7); }},
        {"getSarAdcLevel(254)",
         [](ITvManager& tv) { EXPECT_EQ(tv.getSarAdcLevel(uint8_t(0xFE)), 0xAB); }},
        {"setLumoInterfaceCommand(a1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setLumoInterfaceCommand(String8("a1")), true); }},
        {"enableI2c(-5)", [](ITvManager& tv) { tv.enableI2c(-5); }},
        {"disableI2c(-5)", [](ITvManager& tv) { tv.disableI2c(-5); }},
        {"setEnvironmentPowerOnLogoMode(-5)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setEnvironmentPowerOnLogoMode(-5), true); }},
        {"getEnvironmentPowerOnLogoMode()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironmentPowerOnLogoMode(), -7); }},
        {"setEnvironmentPowerOnMusicMode(-5)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setEnvironmentPowerOnMusicMode(-5), true); }},
        {"getEnvironmentPowerOnMusicMode()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getEnvironmentPowerOnMusicMode(), -7); }},
        {"disableLumoIr()", [](ITvManager& tv) { tv.disableLumoIr(); }},
        {"set_source(-5)", [](ITvManager& tv) { tv.set_source(-5); }},
        {"get_source()", [](ITvManager& tv) { EXPECT_EQ(tv.get_source(), -7); }},
        {"getCurrentMainInputSource()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentMainInputSource(), 0xAB); }},
        {"getCurrentSubInputSource()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getCurrentSubInputSource(), 0xAB); }},
        {"isSignalStable(-5)", [](ITvManager& tv) { EXPECT_EQ(tv.isSignalStable(-5), true); }},
        {"setChannel(65534,1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setChannel(uint16_t(0xFFFE), true), 1); }},
        {"isSupportModule(-5)", [](ITvManager& tv) { EXPECT_EQ(tv.isSupportModule(-5), true); }},
        {"executeShellCmd(a1)",
         [](ITvManager& tv) { EXPECT_EQ(tv.executeShellCmd(String8("a1")), 1); }},
        {"setDPMSWakeUpEnable(1)", [](ITvManager& tv) { tv.setDPMSWakeUpEnable(true); }},
        {"setHdmiEdidVersion(-5)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setHdmiEdidVersion(-5), true); }},
        {"enableEDIDAutoSwitch(1)", [](ITvManager& tv) { tv.enableEDIDAutoSwitch(true); }},
        {"getEDIDAutoSwitchStatus()",
         [](ITvManager& tv) { EXPECT_EQ(tv.getEDIDAutoSwitchStatus(), true); }},
        {"saveCurrentSystemState(4294967280)",
         [](ITvManager& tv) { tv.saveCurrentSystemState(0xFFFFFFF0u); }},
        {"getInputSourceLock(4294967280)",
         [](ITvManager& tv) { EXPECT_EQ(tv.getInputSourceLock(0xFFFFFFF0u), true); }},
        {"setInputSourceLock(1,4294967280)",
         [](ITvManager& tv) { EXPECT_EQ(tv.setInputSourceLock(true, 0xFFFFFFF0u), true); }},
        {"resetInputSourceLock()",
         [](ITvManager& tv) { EXPECT_EQ(tv.resetInputSourceLock(), true); }},

    };
    for (const RoundTripRow& row : rows) {
        SCOPED_TRACE(row.expected);
        // A new pair for each row, so the recorded text cannot be left over from the row before.
        RoundTrip rt;
        row.call(*rt.proxy);
        // The text names the operation as well as its arguments, so a code that led to a different
        // operation with the same arguments fails here. This also tells the overloads of
        // setInputSource and isUsbUpgradeFileValid apart.
        EXPECT_EQ(rt.stub->last, row.expected);
    }
}

// Covers the operations whose results come back through pointers and references, or whose
// arguments are blocks and records. One pair serves all the calls, so each check of the recorded
// text must come right after its own call.
TEST(TvStub, RecordsBlocksAndOutValuesRoundTrip) {
    RoundTrip rt;
    ITvManager& tv = *rt.proxy;

    int32_t table[38] = {};
    tv.getSourceList(table);
    // The last of the 38 entries is checked, which shows that the table arrived to its end.
    EXPECT_EQ(table[37], 1);
    String8 s;
    tv.getSystemBoardName(s);
    EXPECT_EQ(s, String8("board"));
    // The string still holds the board name here, so the new value also shows that the old one is
    // replaced and not added to.
    tv.getHdmitxVersion(s);
    EXPECT_EQ(s, String8("tx"));
    TvTypeInfo info{};
    tv.getTvInfo(info);
    EXPECT_EQ(info.eSTB_type, 5);
    EXPECT_EQ(info.u8RoutePath[0], -1);
    EXPECT_EQ(info.u8RoutePath[2], 16);

    ST_PROFILE_CONTAINER profile{};
    EXPECT_TRUE(tv.getProfileValue(&profile));
    // Reserved entry 9 is word 17 + 9 = 26 of the block. The high bits set in it would reveal a
    // change of width or sign.
    EXPECT_EQ(profile.m_u32_reserved_checkpoint[9], 0xF0000000u | 26) << "bit for bit";
    EXPECT_EQ(profile.m_u32SC_unmute, 0xF0000000u | 28);
    // From here the double reports failure. The record is zeroed first, so the 0 below shows that
    // no block was stored along with the false result.
    rt.stub->profileOk = false;
    memset(&profile, 0, sizeof(profile));
    EXPECT_FALSE(tv.getProfileValue(&profile));
    EXPECT_EQ(profile.m_u32SC_unmute, 0u);

    // Room for any size a place mistaken for it could name.
    std::vector<uint8_t> space(65536);
    uint8_t* buf = space.data();
    // The index is the largest 16-bit value and the size is small. Were the two swapped, 65535
    // bytes would still fit in the buffer, and the test would fail on the recorded text instead of
    // overrunning memory.
    EXPECT_TRUE(tv.readFromEeprom(0xFFFF, buf, 3));
    EXPECT_EQ(rt.stub->last, "readFromEeprom(65535,3)");
    EXPECT_EQ(buf[2], 0xF2);
    EXPECT_TRUE(tv.readFromSpiFlashByBank(0xFE, buf, 2));
    EXPECT_EQ(rt.stub->last, "readFromSpiFlashByBank(254,2)");
    std::vector<uint8_t> outSpace(65536);
    uint8_t* out = outSpace.data();
    // Two of the bytes have their top bit set. They must be recorded as 255 and 128, where signed
    // bytes would give -1 and -128.
    out[0] = 0x01;
    out[1] = 0xFF;
    out[2] = 0x80;
    EXPECT_TRUE(tv.writeToSpiFlashByAddr(0x1000, 3, out));
    EXPECT_EQ(rt.stub->last, "writeToSpiFlashByAddr(4096,3,1,255,128)");
    // The size is 1 although the buffer holds more, so only the first byte may reach the stub.
    EXPECT_TRUE(tv.writeToFlashByBank(9, out, 1));
    EXPECT_EQ(rt.stub->last, "writeToFlashByBank(9,1,1)");
    EXPECT_TRUE(tv.writeToEeprom(3, out, 2));
    EXPECT_EQ(rt.stub->last, "writeToEeprom(3,2,1,255)");
    // The operations by address take the size before the buffer, those by bank and the EEPROM ones
    // take it last. In the recorded text the size comes second in both cases.
    EXPECT_TRUE(tv.readFromFlashByAddr(7, 1, buf));
    EXPECT_EQ(rt.stub->last, "readFromFlashByAddr(7,1)");

    String8 cmd;
    EXPECT_TRUE(tv.getLumoInterfaceCommand(cmd));
    EXPECT_EQ(cmd, String8("icmd"));
    int32_t length = 0;
    // The length goes both ways: its value 0 is sent with the request, as the recorded text shows,
    // and the number of values, 4, comes back in it.
    int16_t* block = tv.setLumoCommonCommand(String8("TVEventListenerReady"), length);
    EXPECT_EQ(rt.stub->last, "setLumoCommonCommand(TVEventListenerReady,0)");
    EXPECT_EQ(length, 4);
    // The lowest 16-bit value has to keep its sign through the reply.
    EXPECT_EQ(block[2], -32768);
    EXPECT_EQ(block[3], 7);
    tv.getCompilerFlag(String8("f"), s);
    EXPECT_EQ(rt.stub->last, "getCompilerFlag(f)");
    EXPECT_EQ(s, String8("flagvalue"));

    DTV_SPECIFIC_PROGINFO prog{};
    tv.getCurrentProgramSpecificInfo(&prog);
    EXPECT_EQ(prog.m_sServiceName, String8("prog"));
    EXPECT_EQ(prog.m_u16Width, 1920);
    EXPECT_TRUE(prog.m_bHD);
    EXPECT_EQ(prog.m_eVideoType, 5u);
    EXPECT_EQ(prog.m_u8ParentalRating, 0xFF);
    int32_t versions[3] = {};
    tv.getHdmiEdidVersionList(versions);
    EXPECT_EQ(versions[2], 21);
    Parcel reply;
    EXPECT_TRUE(tv.getHdmiTypeCPort(&reply));
    // The parcel is filled by the call, so it is set back to its start before the first value is
    // read.
    reply.setDataPosition(0);
    EXPECT_EQ(reply.readInt32(), 3);

    TvUsbUpgradeCfg upgrade{};
    upgrade.IsUpgradeKernel = true;
    upgrade.acPath = String8("/usb/img");
    EXPECT_TRUE(tv.resetForUsbUpgrade(upgrade));
    // The five flags are recorded as digits in wire order. Only the first one was set, hence
    // 10000.
    EXPECT_EQ(rt.stub->last, "resetForUsbUpgrade(10000:/usb/img)");
    tv.enterStrMode();
    EXPECT_EQ(rt.stub->last, "enterStrMode()");
}

// Sends a request straight to a binder, past the proxy, so that a test can write bodies and tokens
// the proxy would not produce. The status is returned unchanged.
status_t send(const sp<IBinder>& b, uint32_t code, const std::function<void(Parcel&)>& body,
              Parcel* reply, const String16& token = ITvManager::descriptor) {
    Parcel data;
    // The token has to come first, as the stub checks it before it reads any argument.
    data.writeInterfaceToken(token);
    // An empty body means a request of the token alone. Calling an empty std::function would
    // throw.
    if (body) body(data);
    return b->transact(code, data, reply);
}

TEST(TvStub, RefusesWrongTokenGapsAndUnnamedCodes) {
    sp<TvDouble> stub = new TvDouble();
    LogCapture log;
    Parcel reply;
    // The code and the argument are well formed, so the foreign token is the only reason to
    // refuse. The request must end with -1, with no operation run and nothing in the reply.
    EXPECT_EQ(send(
                  stub, 30, [](Parcel& p) { p.writeInt32(1); }, &reply, String16("tarvo.IX")),
              -1);
    EXPECT_EQ(stub->last, "");
    EXPECT_EQ(reply.dataSize(), 0u);
    // Codes between and beyond the operations. The token is right this time, so the status comes
    // from the code alone.
    for (uint32_t code : {25u, 26u, 27u, 29u, 33u, 46u, 97u, 98u, 99u, 110u}) {
        Parcel r;
        EXPECT_EQ(send(stub, code, {}, &r), UNKNOWN_TRANSACTION) << code;
    }
    EXPECT_TRUE(log.lines().empty()) << "operations stubs hand unknown codes on silently";
}

TEST(TvStub, ByteBlockSizesAreBoundedBeforeAllocation) {
    sp<TvDouble> stub = new TvDouble();
    // The words of each request are the position, the size and, for writes, one word for each
    // byte. In {1, 4, 1, 2, 3} the size says 4 but three bytes follow. The size -1 is 4294967295
    // when read as unsigned. The last two cases are valid and keep the limits from being drawn too
    // tightly: the cap itself is still allowed.
    struct Case {
        const char* name;
        uint32_t code;
        std::vector<int32_t> words;
        status_t expected;
    } cases[] = {
        {"flash read above the cap", 51, {1, int32_t(BnTvManager::kMaxByteBlock + 1)}, BAD_VALUE},
        {"flash read of 4 GiB", 52, {0, -1}, BAD_VALUE},
        {"write announcing more bytes than sent", 53, {1, 4, 1, 2, 3}, BAD_VALUE},
        {"eeprom write short", 56, {0, 2, 1}, BAD_VALUE},
        {"write with every byte", 53, {1, 2, 1, 2}, NO_ERROR},
        {"read at the cap", 77, {1, int32_t(BnTvManager::kMaxByteBlock)}, NO_ERROR},
    };
    for (const Case& c : cases) {
        // The double is shared by all cases, so what an earlier one recorded has to be wiped
        // before the check below.
        stub->last.clear();
        Parcel reply;
        EXPECT_EQ(send(
                      stub, c.code,
                      [&](Parcel& p) {
                          for (int32_t w : c.words) p.writeInt32(w);
                      },
                      &reply),
                  c.expected)
            << c.name;
        // Works in both directions: a refused request must not have reached the operation, and an
        // accepted one must have.
        EXPECT_EQ(stub->last.empty(), c.expected != NO_ERROR) << c.name;
    }
}

TEST(TvStub, NullCommonBlockSendsCountZero) {
    sp<TvDouble> stub = new TvDouble();
    // Makes the double return a null pointer where its block would be, which the stub must not
    // follow.
    stub->commonBlockNull = true;
    Parcel reply;
    ASSERT_EQ(send(
                  stub, 69,
                  [](Parcel& p) {
                      // The body is written by hand in the order the stub reads it: the command,
                      // then the length.
                      p.writeString8(String8("x"));
                      p.writeInt32(0);
                  },
                  &reply),
              NO_ERROR);
    reply.setDataPosition(0);
    // The reply is the count 0 and nothing after it. The proxy then has no values to store.
    EXPECT_EQ(reply.readInt32(), 0);
    EXPECT_EQ(reply.dataAvail(), 0u);
}

TEST(TvStub, LoggedOperationsWriteTheirLines) {
    // Capturing has to begin before the calls, or their lines would be missed.
    LogCapture log;
    RoundTrip rt;
    EXPECT_EQ(rt.proxy->getStringFromIni(String8("/a.ini"), String8("k")), String8("ret"));
    rt.proxy->writeSystemFile(String8("f"), String8("k"));
    rt.proxy->setDSPEffectMode(2);
    rt.proxy->getDSPEffectMode();
    rt.proxy->getScartRGBMode();
    for (const char* op : {"TVMANAGER_GET_STRING_FROM_INI", "TVMANAGER_WRITE_SYSTEM_FILE",
                           "TVMANAGER_SET_DSP_EFFECT_MODE", "TVMANAGER_GET_DSP_EFFECT_MODE",
                           "TVMANAGER_GET_SCART_RGB_MODE"}) {
        // Each operation leaves one Send line and one Receive line, both at error level and under
        // the same tag. The count must be exactly 1, so a line written twice fails as well. The
        // newline is part of the text.
        EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "ITvManager", std::string("Send ") + op + "\n"), 1u);
        EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "ITvManager", std::string("Receive ") + op + "\n"),
                  1u);
    }
}

// ---- callback and connection interfaces ----

using ClientDouble = tvtest::TvClientRecorder;

TEST(TvCallback, EachCodeReachesItsOperationUnknownCodesWarn) {
    // The codes start at 1 and leave out 2, which is tried separately after the loop. The three
    // arguments differ from each other: -1 checks the sign, and 65536 would become 0 if cut to 16
    // bits.
    const struct {
        uint32_t code;
        const char* op;
        std::function<void(ITvManagerClient&)> send;
    } rows[] = {
        {1, "notify", [](ITvManagerClient& c) { c.notify(7, -1, 65536); }},
        {3, "DtvReadyPopupDialog",
         [](ITvManagerClient& c) { c.PostEvent_DtvReadyPopupDialog(7, -1, 65536); }},
        {4, "ScartMuteOsdMode",
         [](ITvManagerClient& c) { c.PostEvent_ScartMuteOsdMode(7, -1, 65536); }},
        {5, "SignalUnlock", [](ITvManagerClient& c) { c.PostEvent_SignalUnlock(7, -1, 65536); }},
        {6, "SignalLock", [](ITvManagerClient& c) { c.PostEvent_SignalLock(7, -1, 65536); }},
        {7, "UnityEvent", [](ITvManagerClient& c) { c.PostEvent_UnityEvent(7, -1, 65536); }},
        {8, "ScreenSaverMode",
         [](ITvManagerClient& c) { c.PostEvent_ScreenSaverMode(7, -1, 65536); }},
        {9, "PopupDialog", [](ITvManagerClient& c) { c.PostEvent_PopupDialog(7, -1, 65536); }},
        {10, "4k2kHDMIDisablePip",
         [](ITvManagerClient& c) { c.PostEvent_4k2kHDMIDisablePip(7, -1, 65536); }},
        {11, "4k2kHDMIDisablePop",
         [](ITvManagerClient& c) { c.PostEvent_4k2kHDMIDisablePop(7, -1, 65536); }},
        {12, "4k2kHDMIDisableDualView",
         [](ITvManagerClient& c) { c.PostEvent_4k2kHDMIDisableDualView(7, -1, 65536); }},
        {13, "4k2kHDMIDisableTravelingMode",
         [](ITvManagerClient& c) { c.PostEvent_4k2kHDMIDisableTravelingMode(7, -1, 65536); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.op);
        // The proxy's request ...
        ProxyOver<ITvManagerClient> over;
        row.send(*over.proxy);
        // Checks the proxy by itself first, against the code and words in the row. Proxy and stub
        // sharing the same wrong code would agree with each other in the second half.
        EXPECT_TRUE(isCall(over.binder->lastCall(), row.code, ITvManagerClient::descriptor,
                           {7, -1, 65536}));
        // ... reaches the stub's operation of the same row.
        sp<ClientDouble> stub = new ClientDouble();
        sp<ITvManagerClient> toStub = new BpTvManagerClient(new lumo::test::RemoteStandIn(stub));
        row.send(*toStub);
        // Exactly one operation may have run. The test has to stop here if none did, because the
        // next line reads the first entry.
        ASSERT_EQ(stub->seen.size(), 1u);
        EXPECT_EQ(stub->seen[0], std::string(row.op) + "(7,-1,65536)");
    }

    LogCapture log;
    sp<ClientDouble> stub = new ClientDouble();
    Parcel r;
    // The request has the right token and three arguments like the valid ones, so only its code
    // can be the reason for the refusal.
    EXPECT_EQ(send(
                  stub, 2,
                  [](Parcel& p) {
                      p.writeInt32(1);
                      p.writeInt32(2);
                      p.writeInt32(3);
                  },
                  &r, ITvManagerClient::descriptor),
              UNKNOWN_TRANSACTION);
    // Unlike the TV operations' stub, which says nothing about unknown codes, this one writes a
    // warning with the code in eight digits.
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "ITvManagerClient", "Receive unknown code(00000002)\n"),
              1u);
    // Now the code is a valid one and the token is wrong. The answer is -1 instead of
    // UNKNOWN_TRANSACTION.
    EXPECT_EQ(send(
                  stub, 5,
                  [](Parcel& p) {
                      p.writeInt32(1);
                      p.writeInt32(2);
                      p.writeInt32(3);
                  },
                  &r, String16("tarvo.IWrong")),
              -1);
    // Neither of the two refused requests may have reached an operation.
    EXPECT_TRUE(stub->seen.empty());
}

// Keeps the client it was given and returns whatever a test has put into answer, which is null
// until then.
class ServiceDouble : public BnTvManagerService {
public:
    sp<ITvManager> connect(const sp<ITvManagerClient>& client) override {
        lastClient = client;
        return answer;
    }
    sp<ITvManagerClient> lastClient;
    sp<ITvManager> answer;
};

TEST(TvConnection, ConnectCarriesClientAndReturnsTheInterface) {
    ProxyOver<ITvManagerService> over;
    sp<ClientDouble> client = new ClientDouble();
    // Only the request matters in this half. No reply was scripted, and the returned interface is
    // not looked at.
    over.proxy->connect(client);
    lumo::test::Call call = over.binder->lastCall();
    EXPECT_EQ(call.code, 1u);
    call.data->setDataPosition(0);
    // The check also moves past the token, so the next thing read is the client's binder. It must
    // stay ahead of readStrongBinder.
    ASSERT_TRUE(call.data->enforceInterface(ITvManagerService::descriptor));
    // Everything runs in one process, so the binder in the request is the client object itself.
    EXPECT_EQ(call.data->readStrongBinder(), sp<IBinder>(client));

    sp<ServiceDouble> service = new ServiceDouble();
    sp<ITvManagerService> proxy = new BpTvManagerService(new lumo::test::RemoteStandIn(service));
    EXPECT_EQ(proxy->connect(client), nullptr) << "no binder answered: empty interface";
    sp<TvDouble> ops = new TvDouble();
    service->answer = ops;
    // Compared by binder, since that is what travels in the reply and tells which object stands
    // behind an interface.
    EXPECT_EQ(IInterface::asBinder(proxy->connect(client)), sp<IBinder>(ops));
    // The client must have reached the service in the same way, in the opposite direction.
    EXPECT_EQ(IInterface::asBinder(service->lastClient), sp<IBinder>(client));
}

}  // namespace

namespace {

// Requests a peer could send: the right token, then random words and
// strings. The stub must answer every one without reading or writing out of
// bounds (run under the sanitizers).
TEST(TvStub, SurvivesArbitraryRequestsForEveryCode) {
    sp<TvDouble> stub = new TvDouble();
    // A fixed seed makes each run send the same requests, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential generator. The multiplication may wrap, which is well defined for
        // unsigned numbers. The lowest bits of such a generator repeat quickly, so they are
        // shifted out, leaving values from 0 to 16777215.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Covers the codes in use as well as the gaps and a few at either end, with 40 requests each,
    // 4520 in total.
    for (uint32_t code = 0; code <= 112; ++code) {
        for (int round = 0; round < 40; ++round) {
            Parcel data;
            data.writeInterfaceToken(ITvManager::descriptor);
            // Between 0 and 11 items, so some requests end before the arguments an operation
            // expects, and others carry more than it reads.
            uint32_t items = next() % 12;
            for (uint32_t i = 0; i < items; ++i) {
                switch (next() % 4) {
                    case 0:
                        data.writeString8(String8("s"));
                        break;
                    case 1:
                        // Large numbers of both signs, from -4194304 to 12582911.
                        data.writeInt32(int32_t(next()) - 0x400000);
                        break;
                    case 2:
                        // Small numbers from 0 to 299, which can pass as sizes or counts and so
                        // lead further into an operation than the large ones.
                        data.writeInt32(int32_t(next() % 300));
                        break;
                    default:
                        // Read as an unsigned size this is 4294967295, the largest there is.
                        data.writeInt32(-1);
                        break;
                }
            }
            Parcel reply;
            status_t st = stub->transact(code, data, &reply);
            // The token is right in every request, so the -1 given for a wrong one is not accepted
            // here. The single double lives through all requests, so damage done by one may also
            // show in a later one.
            EXPECT_TRUE(st == NO_ERROR || st == BAD_VALUE || st == UNKNOWN_TRANSACTION)
                << "code " << code << " status " << st;
        }
    }
}

}  // namespace
