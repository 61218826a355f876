// The records of the player protocol as they travel: through the real stub
// (filled by the service double) and the real proxy, checking the reply's
// words and what lands in the caller's record.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "RecordingBinder.h"

using namespace android;
using lumo::test::ProxyOver;
using lumo::test::Reply;
using player::test::RelayedPlayer;
using player::test::wordsOf;

namespace {

// The struct and the wire disagree on one pair. The initialiser holds mode index 5 before scan
// type 1, while the reply carries 1 before 5. Giving the two fields different values makes a swap
// on either side show up, either in the reply's words or in the caller's record.
TEST(PlayerRecords, VideoInfoTravelsScanTypeBeforeModeIndex) {
    RelayedPlayer rp;
    rp.service->setFiller<VideoInfo>([](VideoInfo& v) {
        v = VideoInfo{1920, 1080, 50, 5, 1, 6, 7, 8};
    });
    VideoInfo got{};
    rp.proxy->getVideoInfo(got);
    EXPECT_EQ(wordsOf(rp.relay->last().reply), (std::vector<int32_t>{1920, 1080, 50, 1, 5, 6, 7, 8}));
    EXPECT_EQ(got.u16HResolution, 1920);
    EXPECT_EQ(got.u16VResolution, 1080);
    EXPECT_EQ(got.u32FrameRate, 50);
    EXPECT_EQ(got.u8ModeIndex, 5);
    EXPECT_EQ(got.enScanType, 1);
    EXPECT_EQ(got.s32AfdAspectRatio, 8);
}

// The stub is left out here, so a reply can hold values wider than the field they land in. The
// proxy has to narrow each word to its field's type without rejecting or clamping it.
TEST(PlayerRecords, ProxyKeepsTheLowBitsOfEachField) {
    struct Row {
        const char* what;
        std::vector<int32_t> reply;
        std::function<void(IPlayerImpl&)> check;
    };
    // Worked values: 511 is 0x1FF, so its low eight bits give 255; 256 is 0x100, so they give 0.
    // 0x1FFFF keeps 0xFFFF in sixteen bits, and 65535 turns into -1 where the result is signed.
    // Booleans are not cut to a bit: 2 and -1 both count as true, and just 0 is false.
    const Row rows[] = {
        {"VideoInfo resolution 40000 reads as int16", {40000, 0, 0, 1, 5, 0, 0, 0},
         [](IPlayerImpl& p) {
             VideoInfo v{};
             p.getVideoInfo(v);
             // 40000 does not fit a signed 16-bit value, so it wraps to 40000 - 65536 = -25536, in
             // spite of the field's u16 prefix.
             EXPECT_EQ(v.u16HResolution, -25536);
             EXPECT_EQ(v.enScanType, 1);
             EXPECT_EQ(v.u8ModeIndex, 5);
         }},
        {"getCcMode 511 gives 255", {511}, [](IPlayerImpl& p) { EXPECT_EQ(p.getCcMode(), 255); }},
        {"getAirChannelType 256 gives 0", {256}, [](IPlayerImpl& p) { EXPECT_EQ(p.getAirChannelType(), 0); }},
        {"getStatus -1 gives 4294967295", {-1}, [](IPlayerImpl& p) { EXPECT_EQ(p.getStatus(0), 4294967295u); }},
        {"bool 2 is true", {2}, [](IPlayerImpl& p) { EXPECT_TRUE(p.isSignalStable()); }},
        {"bool -1 is true", {-1}, [](IPlayerImpl& p) { EXPECT_TRUE(p.isSignalStable()); }},
        {"bool 0 is false", {0}, [](IPlayerImpl& p) { EXPECT_FALSE(p.isSignalStable()); }},
        {"getAntennaType keeps 16 bits", {0x1FFFF}, [](IPlayerImpl& p) { EXPECT_EQ(p.getAntennaType(), 0xFFFF); }},
        {"getHdmiEdidVersionBySource 65535 gives -1", {65535},
         [](IPlayerImpl& p) { EXPECT_EQ(p.getHdmiEdidVersionBySource(1), -1); }},
        {"DvbMuxInfo bPolarity 2 stays 2, bLPCoding 2 is true",
         {1, 2, 3, 4, 5, 6, 7, 0x1FF, 9, 10, 11, 12, 13, 14, 2, 16, 17, 2, 19, 20},
         [](IPlayerImpl& p) {
             DvbMuxInfo m{};
             p.getCurrentMuxInfo(m);
             // The eighth word, 0x1FF, loses its ninth bit here.
             EXPECT_EQ(m.u8RfNumber, 0xFF);
             EXPECT_TRUE(m.bLPCoding);
             // This field keeps the number it was sent, so changing it to a bool would turn 2 into
             // 1 and break the check.
             EXPECT_EQ(m.bPolarity, 2);
             // The last of the twenty words lands in the last field checked, which shows that the
             // reader took one word per field and did not slip along the way.
             EXPECT_EQ(m.bReserved, 20);
         }},
        {"broadcastMixAd and u8IsValid 2 read true",
         {1, 3, 4, 100, 1, 2, 5, 6, 'e', 'n', 'g', 7, 8, 2},
         [](IPlayerImpl& p) {
             // The reply is a three-word header (count 1, current index 3, then 4) followed by one
             // eleven-word track. Each language letter takes a whole word, so 'e', 'n', 'g' fill
             // three of the eleven.
             DtvAudioInfo a{};
             p.getAudioInfo(a);
             EXPECT_EQ(a.audLangNum, 1);
             EXPECT_EQ(a.currentAudioIndex, 3);
             EXPECT_EQ(a.audInfo[0].audPid, 100);
             EXPECT_TRUE(a.audInfo[0].broadcastMixAd);
             EXPECT_EQ(a.audInfo[0].isoLangInfo.isoLangInfo[2], 'g');
             EXPECT_TRUE(a.audInfo[0].isoLangInfo.u8IsValid);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new proxy and binder per row keep one row's canned reply from reaching the next.
        ProxyOver<IPlayerImpl> over;
        over.binder->setReply(Reply::int32s(row.reply));
        row.check(*over.proxy);
    }
}

// Entries of a DtvAudioInfo read back from `words` after the header.
size_t audioEntries(const std::vector<int32_t>& words) { return (words.size() - 3) / 11; }

// The sending side limits the count to 0..16 and writes exactly that many tracks: -3 goes out as 0
// and 40 as 16. The count word and the number of tracks behind it must agree, or the reader would
// run out of step with the reply.
TEST(PlayerRecords, AudioInfoNeverGoesBeyondSixteenTracks) {
    struct Row {
        int16_t serviceCount;
        int32_t sentCount;
        size_t sentEntries;
    };
    for (const Row& row : {Row{2, 2, 2}, Row{0, 0, 0}, Row{-3, 0, 0}, Row{16, 16, 16}, Row{40, 16, 16}}) {
        SCOPED_TRACE(row.serviceCount);
        RelayedPlayer rp;
        rp.service->setFiller<DtvAudioInfo>([&](DtvAudioInfo& a) {
            a.audLangNum = row.serviceCount;
            a.currentAudioIndex = 1;
            // The whole array is filled whatever count is announced, so a track sent beyond the
            // count would carry 77 and be noticed.
            for (auto& e : a.audInfo) e.audPid = 77;
        });
        DtvAudioInfo got{};
        // A marker in the last slot, which is overwritten only when a full sixteen tracks arrive.
        got.audInfo[15].audPid = -9;
        rp.proxy->getAudioInfo(got);
        const auto words = wordsOf(rp.relay->last().reply);
        // audioEntries subtracts 3 from an unsigned size, so a shorter reply would wrap to a huge
        // count. The assertion ends the test before that, and before words[0] is read from an
        // empty vector.
        ASSERT_GE(words.size(), 3u);
        EXPECT_EQ(words[0], row.sentCount);
        // Two tracks make 3 + 2 * 11 = 25 words, and (25 - 3) / 11 gives 2 again.
        EXPECT_EQ(audioEntries(words), row.sentEntries);
        EXPECT_EQ(got.audLangNum, row.sentCount);
        // Slots past the received count are left as the caller had them, so -9 survives for 0 or 2
        // tracks.
        EXPECT_EQ(got.audInfo[15].audPid, row.sentEntries == 16 ? 77 : -9);
    }
}

// The reading side must hold its own limit, since the count comes from the reply. A count above
// sixteen is stored as 16, but a negative one is stored unchanged and reads no tracks, so callers
// can see -1 in audLangNum.
TEST(PlayerRecords, AudioInfoReaderStoresAtMostSixteen) {
    struct Row {
        int32_t count;
        size_t entriesInReply;
        int16_t stored;
    };
    // The count and the tracks really present differ on purpose. With 1000 announced and three
    // sent, sixteen are still read and the missing ones come out as zeros; with 0 announced and
    // one sent, that track is ignored.
    for (const Row& row : {Row{20, 20, 16}, Row{-1, 2, -1}, Row{0, 1, 0}, Row{1000, 3, 16}}) {
        SCOPED_TRACE(row.count);
        std::vector<int32_t> reply = {row.count, 4, 5};
        for (size_t i = 0; i < row.entriesInReply; ++i) {
            // Each of a track's eleven words holds its position plus one, so any field tells which
            // track it came from: slot 0 reads 1 and slot 15 reads 16.
            for (int f = 0; f < 11; ++f) reply.push_back(static_cast<int32_t>(i + 1));
        }
        ProxyOver<IPlayerImpl> over;
        over.binder->setReply(Reply::int32s(reply));
        DtvAudioInfo got{};
        got.audInfo[0].audPid = -9;
        over.proxy->getAudioInfo_ex(got);
        EXPECT_EQ(over.binder->lastCall().code, 155u);
        EXPECT_EQ(got.audLangNum, row.stored);
        EXPECT_EQ(got.currentAudioIndex, 4);
        EXPECT_EQ(got.audInfo[0].audPid, row.stored > 0 ? 1 : -9);
        if (row.stored == 16) {
            // With twenty tracks in the reply the last slot gets the sixteenth track's 16; with
            // three it lies past the end and gets 0.
            EXPECT_EQ(got.audInfo[15].audPid, row.entriesInReply >= 16 ? 16 : 0);
        }
    }
}

// These records are written one value at a time, so negative numbers, flags and strings each have
// to survive the trip. All fillers are set up first because each is picked by record type, and the
// calls below then use them one after another.
TEST(PlayerRecords, FieldByFieldRecordsRoundTrip) {
    RelayedPlayer rp;
    rp.service->setFiller<VideoArcInfo>([](VideoArcInfo& v) { v = VideoArcInfo{11, 2, -3, 4, -5, 6, true}; });
    rp.service->setFiller<RfInfo>([](RfInfo& r) {
        r.rfPhyNum = -2;
        r.frequency = 474000;
        r.isVHF = true;
        r.rfName = String8("UHF 21");
    });
    rp.service->setFiller<ProgramSignalInfo>([](ProgramSignalInfo& s) {
        s.rfNumber = -1;
        s.modulationMode = 2;
        s.amMode = -4;
        s.quality = 80;
        s.strength = 90;
        s.symbolRate = 6900;
        s.networkName = String8("Net");
    });
    rp.service->setFiller<Dtv_DVBS_Transponder_Info>([](Dtv_DVBS_Transponder_Info& t) {
        t = Dtv_DVBS_Transponder_Info{11778000, 27500, 2, 3, 255, 65535};
    });
    rp.service->setFiller<Dtv_DVBS_Location_Info>([](Dtv_DVBS_Location_Info& l) {
        l.locationName = String8("Here");
        l.longitude = -1234;
        l.latitude = 567;
    });
    rp.service->setFiller<String8>([](String8& s) { s = String8("BRA"); });

    VideoArcInfo arc{};
    rp.proxy->getAspectRatio(arc);
    // The flag travels as a full word of 1 after the six numbers, and the negative values keep
    // their sign. This call returns nothing, so no result word follows.
    EXPECT_EQ(wordsOf(rp.relay->last().reply), (std::vector<int32_t>{11, 2, -3, 4, -5, 6, 1}));
    EXPECT_EQ(arc.s16Adj_ARC_Up, -5);
    EXPECT_TRUE(arc.bSetCusWin);

    RfInfo rf;
    rp.proxy->getRfInfo(0, 21, rf);
    EXPECT_EQ(rf.rfPhyNum, -2);
    EXPECT_EQ(rf.frequency, 474000);
    EXPECT_TRUE(rf.isVHF);
    EXPECT_EQ(rf.rfName, String8("UHF 21"));

    ProgramSignalInfo sig;
    rp.proxy->getCurrentSignalInformation(sig);
    // The record's first number leads the reply. The later text is checked through the caller's
    // record instead of as words.
    EXPECT_EQ(wordsOf(rp.relay->last().reply).front(), -1);
    EXPECT_EQ(sig.rfNumber, -1);
    EXPECT_EQ(sig.amMode, -4);
    EXPECT_EQ(sig.symbolRate, 6900);
    EXPECT_EQ(sig.networkName, String8("Net"));

    Dtv_DVBS_Transponder_Info tp{};
    // The service's result is left unset in this test, and the call reports false. The record is
    // still filled in, so a false result does not mean the output was left alone.
    EXPECT_FALSE(rp.proxy->getTransponderInfo(1, 2, tp));
    // Six values of the record come first and the result, 0, comes last.
    EXPECT_EQ(wordsOf(rp.relay->last().reply),
              (std::vector<int32_t>{11778000, 27500, 2, 3, 255, 65535, 0}));
    // 65535 has to come back as itself; a signed 16-bit step on the way would make it -1.
    EXPECT_EQ(tp.u16TpID, 65535);

    Dtv_DVBS_Location_Info loc;
    rp.proxy->getUserLocationInfo(3, loc);
    EXPECT_EQ(loc.locationName, String8("Here"));
    EXPECT_EQ(loc.longitude, -1234);
    EXPECT_EQ(loc.latitude, 567);

    // The old text must be replaced, neither kept nor added to.
    String8 code("old");
    rp.proxy->getCountryCode(code);
    EXPECT_EQ(code, String8("BRA"));
}

// Stub and proxy must agree that output values come first and the return value last. A proxy
// reading the result first would hand the caller's variable the result and return the output
// instead.
TEST(PlayerRecords, ScalarOutValuesTravelBeforeTheResult) {
    struct Row {
        const char* what;
        // Sixty-four bits hold both -44 and 4294967295 without a change of sign.
        std::vector<int64_t> outs;
        std::function<void(IPlayerImpl&)> call;
        std::vector<int32_t> replyWords;
    };
    const Row rows[] = {
        {"NIT frequencies", {474000, 4294967295LL},
         [](IPlayerImpl& p) {
             uint32_t a = 0, b = 0;
             EXPECT_TRUE(p.getNitFrequencyByDtvRegion(1, a, b));
             EXPECT_EQ(a, 474000u);
             // The largest unsigned value crosses as the word -1 and turns back into 4294967295
             // when stored as unsigned.
             EXPECT_EQ(b, 4294967295u);
         },
         {474000, -1, 1}},
        {"EWBS option value", {-44},
         [](IPlayerImpl& p) {
             int32_t v = 0;
             EXPECT_EQ(p.getEWBSOpInfo(2, v), 1);
             EXPECT_EQ(v, -44);
         },
         {-44, 1}},
        {"V-chip lock flag", {1},
         [](IPlayerImpl& p) {
             bool lock = false;
             EXPECT_TRUE(p.getCurrentVChipBlockStatus(&lock));
             EXPECT_TRUE(lock);
         },
         {1, 1}},
        {"HbbTV flag", {1},
         [](IPlayerImpl& p) {
             bool on = false;
             EXPECT_TRUE(p.getHbbTVOnOff(&on));
             EXPECT_TRUE(on);
         },
         {1, 1}},
        {"LCN flag", {0},
         [](IPlayerImpl& p) {
             // Starting from true shows that the proxy really writes the 0 it received. This row's
             // output and result also differ, so exchanging them would fail.
             bool on = true;
             EXPECT_TRUE(p.getLcnOnOff(&on));
             EXPECT_FALSE(on);
         },
         {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RelayedPlayer rp;
        rp.service->result = 1;
        rp.service->outInts = row.outs;
        row.call(*rp.proxy);
        EXPECT_EQ(wordsOf(rp.relay->last().reply), row.replyWords);
    }
}

// Two neighbouring fields exchanged on the wire would still compile and run, so the test gives the
// twenty numbers distinct values and compares them in order. The same record is then checked in
// requests and in a reply.
TEST(PlayerRecords, SatelliteRecordTravelsNameThenTwentyValues) {
    Dtv_DVBS_Satellite_Info sat;
    sat.sSatName = String8("Astra");
    sat.u16LoLOF = 9750;
    sat.u16HiLOF = 10600;
    sat.eLNBType = 21;
    sat.eLNBTypeReal = 2;
    sat.eDiseqcLevel = 3;
    sat.eToneburstType = 14;
    sat.eSwt10Port = 5;
    sat.eSwt11Port = 6;
    sat.e22KOnOff = 7;
    sat.eLNBPwrOnOff = 8;
    sat.e0V12VOnOff = 9;
    sat.u8Position = 10;
    sat.u16Angle = 192;
    sat.u16NumberOfTP = 65535;
    sat.u8SatID = 11;
    sat.u8ChannelId = 12;
    sat.u16IFreq = 1210;
    sat.bMDU = true;
    sat.u8PasswordPIN = 255;
    sat.u8SingleCableLNBIdx = 13;
    // No two alike, the flag's 1 and the argument 4 included.
    const std::vector<int64_t> fields = {9750, 10600, 21, 2, 3, 14, 5, 6, 7, 8, 9, 10,
                                         192, 65535, 11, 12, 1210, 1, 255, 13};

    RelayedPlayer rp;
    rp.service->result = 1;
    EXPECT_TRUE(rp.proxy->updateSatelliteInfo(4, sat));
    auto seen = rp.service->lastCall();
    EXPECT_EQ(rp.relay->last().code, 122u);
    EXPECT_EQ(seen.strings, std::vector<std::string>{"Astra"});
    // On an update the satellite argument 4 comes ahead of the record's numbers; the add call
    // below has no such argument, so its numbers start with 9750.
    std::vector<int64_t> expect = {4};
    expect.insert(expect.end(), fields.begin(), fields.end());
    EXPECT_EQ(seen.ints, expect);

    EXPECT_TRUE(rp.proxy->addSatelliteInfo(sat));
    EXPECT_EQ(rp.relay->last().code, 124u);
    EXPECT_EQ(rp.service->lastCall().ints, fields);

    Dtv_DVBS_Transponder_Info tp{474000, 6900, 31, 32, 33, 34};
    // An update passes two leading arguments before the six transponder values, an add just one.
    // Mixing up the two layouts would shift each value by a place.
    EXPECT_TRUE(rp.proxy->updateTransponderInfo(41, 42, tp));
    EXPECT_EQ(rp.relay->last().code, 123u);
    EXPECT_EQ(rp.service->lastCall().ints, (std::vector<int64_t>{41, 42, 474000, 6900, 31, 32, 33, 34}));
    EXPECT_TRUE(rp.proxy->addTransponderInfo(45, tp));
    EXPECT_EQ(rp.relay->last().code, 125u);
    EXPECT_EQ(rp.service->lastCall().ints, (std::vector<int64_t>{45, 474000, 6900, 31, 32, 33, 34}));

    // The filler refers to sat rather than copying it, so sat must stay alive and unchanged until
    // the call below has run.
    rp.service->setFiller<Dtv_DVBS_Satellite_Info>([&](Dtv_DVBS_Satellite_Info& s) { s = sat; });
    Dtv_DVBS_Satellite_Info back;
    EXPECT_TRUE(rp.proxy->getSatelliteInfo(0, back));
    EXPECT_EQ(back.sSatName, String8("Astra"));
    // 65535 and 255 would read as -1 if either side took them for signed 16-bit or 8-bit values.
    EXPECT_EQ(back.u16NumberOfTP, 65535);
    EXPECT_TRUE(back.bMDU);
    EXPECT_EQ(back.u8PasswordPIN, 255);
}

// These records cross as one block of memory followed by a four-byte result, so their size and
// layout are part of the protocol. Adding, resizing or reordering a field changes what the other
// side reads.
TEST(PlayerRecords, RawRecordsTravelAtTheirExactSizes) {
    RelayedPlayer rp;
    rp.service->result = 1;
    rp.service->setFiller<Dtv_Demod_Version>([](Dtv_Demod_Version& v) {
        // Filling the whole record first gives bytes that are not set by name a known pattern, so
        // losing any of those checked below would show.
        std::memset(&v, 0x5A, sizeof v);
        v.name[0] = 'D';
    });
    rp.service->setFiller<Dtv_Demod_DVBT_info>([](Dtv_Demod_DVBT_info& d) {
        std::memset(&d, 0x11, sizeof d);
        d.SfoValue = 1.5f;
        d.u8TdCoef = 0xEE;
    });
    rp.service->setFiller<Dtv_Demod_DVBC_info>([](Dtv_Demod_DVBC_info& d) {
        std::memset(&d, 0x22, sizeof d);
        // Both flags are set after the fill because 0x22 is not a valid bool, and reading one in
        // that state would be undefined.
        d.bSpecInv = true;
        d.bSerialTS = false;
        d.u16SymbolRateHal = 6875;
    });

    Dtv_Demod_Version ver;
    std::memset(&ver, 0, sizeof ver);
    EXPECT_TRUE(rp.proxy->getDTVDemodVersion(E_DEMOD_DVB_C, &ver));
    EXPECT_EQ(rp.relay->last().reply.size(), 16u + 4u);
    EXPECT_EQ(ver.name[0], 'D');
    EXPECT_EQ(ver.changelist[7], 0x5A);

    Dtv_Demod_DVBT_info t;
    std::memset(&t, 0, sizeof t);
    EXPECT_TRUE(rp.proxy->GetDemodDVBTInfo(&t));
    const auto tReply = rp.relay->last().reply;
    // A stop here, rather than a plain failure, keeps the byte access below inside the reply.
    ASSERT_EQ(tReply.size(), 28u + 4u);
    EXPECT_EQ(tReply[3], 0x11);  // padding travels too
    EXPECT_EQ(t.SfoValue, 1.5f);
    EXPECT_EQ(t.u8TdCoef, 0xEE);
    // Index 27 is the last of the 28 bytes, so the block reached the caller in full.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&t)[27], 0x11);

    Dtv_Demod_DVBC_info c;
    std::memset(&c, 0, sizeof c);
    EXPECT_TRUE(rp.proxy->GetDemodDVBCInfo(&c));
    ASSERT_EQ(rp.relay->last().reply.size(), 40u + 4u);
    EXPECT_TRUE(c.bSpecInv);
    EXPECT_EQ(c.u16SymbolRateHal, 6875);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&c)[5], 0x22);
}

TEST(PlayerRecords, CaptionBlockArrivesAsTheSameTenBytes) {
    RelayedPlayer rp;
    rp.service->result = 1;
    DTV_stCaptionSettingOption_Type opt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(rp.proxy->drawPreviewCC(&opt));
    const auto x = rp.relay->last();
    EXPECT_EQ(x.code, 98u);
    // The words are taken after the interface token. Ten bytes fill two words and half of a third:
    // 9 and 10 give 0x0A09 in little-endian order, and the two bytes of padding are zero.
    EXPECT_EQ(wordsOf(x.request, player::test::playerTokenSize()),
              (std::vector<int32_t>{0x04030201, 0x08070605, 0x00000A09}));
    EXPECT_EQ(std::memcmp(&rp.service->caption, &opt, sizeof opt), 0);
}

// Both arrays travel in full, so the size of the reply does not depend on the counts. Entry 30 is
// filled although the counts say 2 and 1, and it still has to arrive.
TEST(PlayerRecords, EasRecordSendsAllEntriesWhateverTheCounts) {
    MwAtscEasInfo sent{};
    sent.u8VerNum = -1;
    // The cast gives 40000 - 65536 = -25536, and that negative value is what the reply carries.
    // u16DetailsMajorNum below holds the same 40000 and stays positive, so the u16 prefix does not
    // tell whether a field is signed.
    sent.u16EAS_EventID = static_cast<int16_t>(40000);
    sent.au8EAS_OriginatorCode[0] = 'W';
    sent.au8EAS_OriginatorCode[2] = 'X';
    sent.u16DetailsMajorNum = 40000;
    sent.u8LocationCodeCount = 2;
    sent.astLocationCode[30] = KapiPsipEasLocationCode{-3, 4, -5};
    sent.u8ExceptionCount = 1;
    sent.astException[30] = KapiPsipEasExcetion{true, 65535, 2, -7};
    sent.au8EAS_EventCode[4] = 'Z';
    sent.au8AlertText[511] = '!';

    RelayedPlayer rp;
    rp.service->result = 1;
    rp.service->setFiller<MwAtscEasInfo>([&](MwAtscEasInfo& e) { e = sent; });
    MwAtscEasInfo got{};
    EXPECT_TRUE(rp.proxy->getEASInProgress(&got));
    const auto reply = rp.relay->last().reply;
    // That is 227 single values of four bytes, byte blocks of 4, 8, 128 and 512, and the result:
    // 908 + 652 + 4 = 1564 bytes.
    EXPECT_EQ(reply.size(), 227u * 4 + 4 + 8 + 128 + 512 + 4);
    const auto words = wordsOf(reply);
    EXPECT_EQ(words[0], -1);
    EXPECT_EQ(words[1], -25536);
    EXPECT_EQ(words[7], 40000);  // after the 4-byte originator block
    EXPECT_EQ(got.u16EAS_EventID, -25536);
    EXPECT_EQ(got.au8EAS_OriginatorCode[2], 'X');
    EXPECT_EQ(got.u8LocationCodeCount, 2);
    EXPECT_EQ(got.astLocationCode[30].u16CountyCode, -5);
    EXPECT_TRUE(got.astException[30].bInBandRef);
    EXPECT_EQ(got.astException[30].u16ExcMajorNum, 65535);
    EXPECT_EQ(got.astException[30].u16ExcOOB_SrcID, -7);
    EXPECT_EQ(got.au8EAS_EventCode[4], 'Z');
    EXPECT_EQ(got.au8AlertText[511], '!');
}

// A failed transaction is not reported separately: the proxy reads an empty reply, so numbers
// become 0, text becomes empty and booleans false. Callers cannot tell this from a real answer of
// zeros, and their earlier values are lost.
TEST(PlayerRecords, AFailedCallReadsZerosIntoOutputs) {
    ProxyOver<IPlayerImpl> over;
    over.binder->setReply(Reply::failing(DEAD_OBJECT));
    // Nonzero starting values here and below prove that the outputs are overwritten, not merely
    // left untouched.
    VideoInfo v{1, 2, 3, 4, 5, 6, 7, 8};
    over.proxy->getVideoInfo(v);
    EXPECT_EQ(v.u16HResolution, 0);
    EXPECT_EQ(v.u8ModeIndex, 0);
    EXPECT_EQ(v.s32AfdAspectRatio, 0);
    String8 code("keep");
    over.proxy->getCountryCode(code);
    EXPECT_EQ(code, String8());
    EXPECT_EQ(over.proxy->getVideoStandard(), 0);
    EXPECT_EQ(over.proxy->getDtvRouteCount(), 0);
    Dtv_Demod_DVBT_info t;
    std::memset(&t, 0x33, sizeof t);
    EXPECT_FALSE(over.proxy->GetDemodDVBTInfo(&t));
    // Raw records are cleared as well, so the 0x33 fill must be gone.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&t)[0], 0);
    uint32_t a = 9, b = 9;
    EXPECT_FALSE(over.proxy->getNitFrequencyByDtvRegion(1, a, b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
}

// Values that did arrive are kept, and reading past the end gives zeros or empty text. As the
// result travels last, a cut reply also makes the calls that return a bool report false.
TEST(PlayerRecords, AShortReplyReadsZerosPastItsEnd) {
    struct Row {
        const char* what;
        // A writer function is used instead of a list of words because some of these replies
        // contain a string.
        std::function<void(Parcel&)> reply;
        std::function<void(IPlayerImpl&)> check;
    };
    const Row rows[] = {
        {"NIT frequencies: one value of three", [](Parcel& p) { p.writeInt32(5); },
         [](IPlayerImpl& p) {
             uint32_t a = 9, b = 9;
             // The 5 goes to the first output; the second output and the result both lie past the
             // end.
             EXPECT_FALSE(p.getNitFrequencyByDtvRegion(0, a, b));
             EXPECT_EQ(a, 5u);
             EXPECT_EQ(b, 0u);
         }},
        {"satellite: the name alone", [](Parcel& p) { p.writeString8(String8("Sat")); },
         [](IPlayerImpl& p) {
             Dtv_DVBS_Satellite_Info s;
             s.u16Angle = 7;
             EXPECT_FALSE(p.getSatelliteInfo(0, s));
             EXPECT_EQ(s.sSatName, String8("Sat"));
             EXPECT_EQ(s.u16Angle, 0);
         }},
        {"channel logo: one word of three", [](Parcel& p) { p.writeInt32(1); },
         [](IPlayerImpl& p) {
             uint32_t image[3] = {7, 7, 7};
             uint32_t w = 9, h = 9;
             EXPECT_FALSE(p.getChannelLogoARGB(image, 3, w, h));
             // Pixels are read one word at a time, so the one that arrived is kept and the others
             // become 0.
             EXPECT_EQ(image[0], 1u);
             EXPECT_EQ(image[2], 0u);
             EXPECT_EQ(w, 0u);
             EXPECT_EQ(h, 0u);
         }},
        {"logo data: part of the raw block", [](Parcel& p) { p.writeInt32(0x01010101); },
         [](IPlayerImpl& p) {
             std::vector<uint8_t> buf(kDtvLogoDataSize, 0xEE);
             uint32_t w = 9, h = 9;
             EXPECT_FALSE(p.getLogoData(buf.data(), w, h));
             // Unlike the pixels above, a raw block is taken whole or not at all. Four bytes of
             // 0x01 did arrive, yet the first byte is 0 because the block was incomplete, and the
             // buffer is zeroed to its end.
             EXPECT_EQ(buf[0], 0);
             EXPECT_EQ(buf[kDtvLogoDataSize - 1], 0);
             EXPECT_EQ(w, 0u);
         }},
        {"EAS record cut inside its location codes",
         [](Parcel& p) {
             for (int i = 0; i < 20; ++i) p.writeInt32(3);
         },
         [](IPlayerImpl& p) {
             MwAtscEasInfo e;
             // The fill makes stale bytes visible: fields behind the cut must read 0, not 0x44.
             std::memset(&e, 0x44, sizeof e);
             EXPECT_FALSE(p.getEASInProgress(&e));
             EXPECT_EQ(e.u8VerNum, 3);
             EXPECT_EQ(e.astException[0].u16ExcMajorNum, 0);
             EXPECT_EQ(e.au8AlertText[511], 0);
         }},
        {"signal information without its name", [](Parcel& p) { p.writeInt32(-1); },
         [](IPlayerImpl& p) {
             ProgramSignalInfo s{};
             s.networkName = String8("old");
             p.getCurrentSignalInformation(s);
             EXPECT_EQ(s.rfNumber, -1);
             EXPECT_EQ(s.symbolRate, 0);
             EXPECT_EQ(s.networkName, String8());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProxyOver<IPlayerImpl> over;
        over.binder->setReply(Reply::with(row.reply));
        row.check(*over.proxy);
    }
}

}  // namespace
