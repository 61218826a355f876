// The harness's player listener behind the real player facade: what it
// prints for each tuning event and when it releases the wait flag.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerImplClientListener.h"
#include "PlayerTestSupport.h"
#include "ServiceConnection.h"
#include "StdoutCapture.h"

using namespace android;
using player::test::PublishedPlayerService;

namespace {

// Builds the chain from service to listener for each test. published is declared first, so it
// exists before SetUp connects and is destroyed after the facade and the proxy.
class PlayerListener : public ::testing::Test {
protected:
    void SetUp() override {
        facade = PlayerImpl::connect();
        ASSERT_NE(facade, nullptr);
        facade->setListener(new PlayerImplClientListener(facade));
        // Read only after connect(), since clients[0] is the client that the events are sent to.
        toClient = new BpPlayerImplClient(IInterface::asBinder(published.service->clients[0]));
    }
    void TearDown() override { facade->setListener(nullptr); }

    // Sends a tuning event carrying `words` after the token; returns stdout.
    std::string send(bool digital, const std::vector<int32_t>& words) {
        Parcel obj;
        obj.writeInterfaceToken(IPlayerImplClient::descriptor);
        // Each value goes in as a full 32-bit word, so any narrowing in the printed text happens
        // on the receiving side.
        for (int32_t w : words) obj.writeInt32(w);
        // Started after the parcel is filled, so it holds only what the event call itself prints.
        lumo::test::StdoutCapture capture;
        if (digital) {
            toClient->PostEvent_DtvAutoTuning(0, 0, obj);
        } else {
            toClient->PostEvent_AtvAutoTuning(0, 0, obj);
        }
        return capture.take();
    }

    PublishedPlayerService published;
    sp<PlayerImpl> facade;
    sp<BpPlayerImplClient> toClient;
};

// Takes text rather than numbers, so that a row can spell out the narrowed or unsigned form it
// expects.
std::string atvLines(const char* percent, const char* freq, const char* scanned,
                     const char* current, const char* enable) {
    return std::string("u8Percent = ") + percent + "\nu32FrequencyKHz = " + freq +
           "\nu16ScannedChannelNum = " + scanned + "\nu16CurScannedChannel = " + current +
           "\nbIsScaningEnable = " + enable + "\n";
}

TEST_F(PlayerListener, AnalogueEventsPrintNarrowedValuesAndEndTheWaitAtTheEnd) {
    struct Row {
        const char* what;
        std::vector<int32_t> words;
        std::string printed;
        bool clears;
    };
    // The percentage is narrowed to a signed byte before it is compared: 356 - 256 = 100 ends the
    // wait, while 200 - 256 = -56 does not. The frequency limit is exclusive: 876251 ends the wait
    // even at 0 percent, 876250 does not. A frequency of -1 prints as 4294967295 but counts as
    // below the limit. The counts are signed 16-bit, so 65535 prints as -1, and an enable word of
    // 2 prints as 1.
    const Row rows[] = {
        {"percent 100", {100, 474250, 10, 9, 1}, atvLines("100", "474250", "10", "9", "1"), true},
        {"percent 99 at 876250", {99, 876250, 3, 4, 0}, atvLines("99", "876250", "3", "4", "0"), false},
        {"percent 0 at 876251", {0, 876251, 11, 12, 1}, atvLines("0", "876251", "11", "12", "1"), true},
        {"percent 200 reads -56", {200, 1000, 5, 6, 1}, atvLines("-56", "1000", "5", "6", "1"), false},
        {"percent 356 reads 100", {356, 1000, 7, 8, 1}, atvLines("100", "1000", "7", "8", "1"), true},
        {"counts of 65535 and 65534 read -1 and -2", {5, 1000, 65535, 65534, 2},
         atvLines("5", "1000", "-1", "-2", "1"), false},
        {"frequency -1 prints unsigned, compares signed", {5, -1, 9, 10, 0},
         atvLines("5", "4294967295", "9", "10", "0"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set again for each row, because an earlier row may have cleared it and a row that must
        // leave it alone would then fail.
        bIsWaitEvent = true;
        EXPECT_EQ(send(false, row.words), row.printed);
        EXPECT_EQ(bIsWaitEvent.load(), !row.clears);
    }
}

std::string dtvLines(const std::vector<std::string>& v) {
    // The labels stand in the order of the words in the parcel. v may hold at most ten values, one
    // for each name.
    static const char* const names[] = {"enScanStatus", "u8CurrRFCh", "u8ScanPercentageNum",
                                        "u16DTVSrvCount", "u16RadioSrvCount", "u16DataSrvCount",
                                        "u16SignalQuality", "u16SignalStrength", "u32CurrFrequency",
                                        "u32UsrData"};
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += std::string(names[i]) + " = " + v[i] + "\n";
    return out;
}

TEST_F(PlayerListener, DigitalEventsEndTheWaitOnScanEnd) {
    struct Row {
        const char* what;
        std::vector<int32_t> words;
        std::string printed;
        bool clears;
    };
    // Only the status decides here: 9 with 100 percent keeps waiting, unlike an analogue event,
    // and 8 ends the wait whatever the rest holds. The channel and percentage are unsigned bytes,
    // so 300 reads 44 and 256 reads 0; the counts keep 16 bits, so 65536 reads 0 and 65537 reads
    // 1. The word -1 prints as -1 for the frequency but as 4294967295 for the user data.
    const Row rows[] = {
        {"status 8 ends the scan", {8, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         dtvLines({"8", "0", "0", "0", "0", "0", "0", "0", "0", "0"}), true},
        {"status 9 does not", {9, 30, 100, 5, 2, 1, 80, 90, 474000, 7},
         dtvLines({"9", "30", "100", "5", "2", "1", "80", "90", "474000", "7"}), false},
        {"RF channel 300 reads 44, 16-bit counts wrap", {1, 300, 256, 65536, 65537, 0, 0, 0, -1, -1},
         dtvLines({"1", "44", "0", "0", "1", "0", "0", "0", "-1", "4294967295"}), false},
        {"status 8 with any other values", {8, 300, 50, 11, 12, 13, 14, 15, 16, 17},
         dtvLines({"8", "44", "50", "11", "12", "13", "14", "15", "16", "17"}), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bIsWaitEvent = true;
        EXPECT_EQ(send(true, row.words), row.printed);
        EXPECT_EQ(bIsWaitEvent.load(), !row.clears);
    }
}

TEST_F(PlayerListener, OtherEventsPrintNothingAndLeaveTheFlag) {
    bIsWaitEvent = true;
    lumo::test::StdoutCapture capture;
    toClient->PostEvent_SignalLock(1, 2);
    // Both values, 100 percent and 900000, would end the wait in an automatic analogue event; in a
    // manual one they must not.
    toClient->PostEvent_ManualTuning(stAtvEventScan{100, 900000, 1, 1, true}, 0);
    Parcel obj;
    // The same 8 that ends a digital scan, sent this time through notifyCB, which must not treat
    // it as a scan status.
    obj.writeInt32(8);
    toClient->notifyCB(8, 8, 8, &obj);
    // The three calls together leave exactly this one line on standard output; anything printed
    // for the signal lock or manual tuning would break the match.
    EXPECT_EQ(capture.take(), "Send NOTIFY_CALLBACK\n");
    EXPECT_TRUE(bIsWaitEvent.load());
}

}  // namespace
