// The PIP protocol end to end in one process: the real proxies over a tap,
// the real stubs behind it, service-side doubles answering.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <log/log.h>

#include "FieldPairs.h"
#include "PatternTestSupport.h"
#include "PipDoubles.h"

using namespace android;
using namespace piptest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::ProxyOver;
using lumo::test::RecordingBinder;
using lumo::test::Reply;
using lumo::test::WireTap;

namespace {

// Chains proxy, tap and service in one process. Members are initialised in the order they are
// declared, and each needs the one before it, so the order must stay. Tests set the answer on the
// service, call the proxy, then compare what the tap saw with what the service received.
class PipWire : public ::testing::Test {
protected:
    sp<PipOpsDouble> service = new PipOpsDouble();
    sp<WireTap> tap = new WireTap(service);
    sp<IPipManager> proxy = interface_cast<IPipManager>(tap);
};

struct OpRow {
    const char* name;
    uint32_t code;
    int32_t answer;                       // what the service returns
    // Makes the call and checks its result in one step, because the operations return bool, int32
    // or nothing and one table could not hold those results otherwise.
    std::function<void(IPipManager&)> callAndCheck;
    std::vector<int32_t> request;         // after the token
    std::vector<int32_t> seen;            // what the service received
    // Zero for a call that waits for its reply, FLAG_ONEWAY for one that does not.
    uint32_t flags;
};

TEST_F(PipWire, EveryScalarOperationCarriesItsValuesBothWays) {
    const PipVideoWindowType win{210, 120, 800, 450};
    const OpRow rows[] = {
        {"disconnect", 1, 0, [](IPipManager& p) { p.disconnect(); }, {}, {}, 0},
        {"disablePip", 2, 1, [](IPipManager& p) { EXPECT_TRUE(p.disablePip(3)); }, {3}, {3}, 0},
        {"disablePop", 3, 1, [](IPipManager& p) { EXPECT_TRUE(p.disablePop(4)); }, {4}, {4}, 0},
        {"finalizeTravelingMode", 4, 7,
         [](IPipManager& p) { EXPECT_TRUE(p.finalizeTravelingMode(2)); }, {2}, {2}, 0},
        {"enablePipMm", 5, -7,
         [](IPipManager& p) { EXPECT_EQ(p.enablePipMm(1, {10, 20, 30, 40}), -7); },
         {1, 10, 20, 30, 40}, {1, 10, 20, 30, 40}, 0},
        {"enablePipTv", 6, 5, [&](IPipManager& p) { EXPECT_EQ(p.enablePipTv(1, 2, win), 5); },
         {1, 2, 210, 120, 800, 450}, {1, 2, 210, 120, 800, 450}, 0},
        {"enablePopMm", 7, 3, [](IPipManager& p) { EXPECT_EQ(p.enablePopMm(9), 3); }, {9}, {9}, 0},
        {"enablePopTv", 8, 1, [](IPipManager& p) { EXPECT_EQ(p.enablePopTv(1, 2), 1); }, {1, 2},
         {1, 2}, 0},
        {"isPipSupported", 10, 1, [](IPipManager& p) { EXPECT_TRUE(p.isPipSupported(1, 2)); },
         {1, 2}, {1, 2}, 0},
        {"isPopSupported", 11, 1, [](IPipManager& p) { EXPECT_TRUE(p.isPopSupported(3, 4)); },
         {3, 4}, {3, 4}, 0},
        {"isTravelingModeSupported", 12, 9,
         [](IPipManager& p) { EXPECT_TRUE(p.isTravelingModeSupported(1, 2, 3)); }, {1, 2, 3},
         {1, 2, 3}, 0},
        {"setPipSubWindow", 13, 1,
         [](IPipManager& p) { EXPECT_TRUE(p.setPipSubWindow({1, -2, 3, 4})); }, {1, -2, 3, 4},
         {1, -2, 3, 4}, 0},
        {"startTravelingMode", 14, 1, [](IPipManager& p) { EXPECT_TRUE(p.startTravelingMode(1)); },
         {1}, {1}, 0},
        {"stopTravelingMode", 15, 0, [](IPipManager& p) { EXPECT_FALSE(p.stopTravelingMode(2)); },
         {2}, {2}, 0},
        {"FrameProcessDone is one-way", 16, 0,
         [](IPipManager& p) { p.FrameProcessDone(0xFFFFFFFFu, 1); }, {-1, 1}, {-1, 1},
         IBinder::FLAG_ONEWAY},
        {"setPipDisplayFocusWindow", 17, 0, [](IPipManager& p) { p.setPipDisplayFocusWindow(1); },
         {1}, {1}, 0},
        {"isPipModeEnabled", 18, 1, [](IPipManager& p) { EXPECT_TRUE(p.isPipModeEnabled()); }, {},
         {}, 0},
        {"setDebugMode", 20, 0, [](IPipManager& p) { p.setDebugMode(true); }, {1}, {1}, 0},
        {"getPipMode", 21, 2, [](IPipManager& p) { EXPECT_EQ(p.getPipMode(), 2); }, {}, {}, 0},
        {"enablePreviewMode", 23, 0, [](IPipManager& p) { p.enablePreviewMode(); }, {}, {}, 0},
        {"disablePreviewMode", 24, 0, [](IPipManager& p) { p.disablePreviewMode(); }, {}, {}, 0},
        {"setFirstPreviewModeInputSource", 25, 0,
         [](IPipManager& p) { p.setFirstPreviewModeInputSource(34); }, {34}, {34}, 0},
    };
    {
        std::vector<lumo::test::FieldRow> words;
        // Looks at the table itself before any call is made. Two equal values in one request would
        // let swapped arguments go unnoticed, so the words of each row are handed over under its
        // code.
        for (const auto& r : rows) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const OpRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The tap and the service are shared by the rows, so both are reset. Otherwise the checks
        // for exactly one call would fail from the second row on.
        tap->clear();
        service->calls = 0;
        // The answers are not just 0 and 1: finalizeTravelingMode gets 7 and must still read true,
        // and enablePipMm gets -7 and must keep the sign.
        service->answer = row.answer;
        row.callAndCheck(*proxy);
        ASSERT_EQ(tap->callCount(), 1u);
        // Compares code, token, words and flags together. The frame argument 0xFFFFFFFFu appears
        // in the request as the word -1, the same 32 bits.
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IPipManager::descriptor, row.request,
                           row.flags));
        // This holds for the one-way call as well without waiting, because the stub runs in this
        // process during the call.
        EXPECT_EQ(service->calls, 1);
        EXPECT_EQ(service->args, row.seen);
    }
}

TEST_F(PipWire, StubRefusesWrongTokenForEveryCodeAndPassesOthersOn) {
    for (uint32_t code = 1; code <= 26; ++code) {
        SCOPED_TRACE(code);
        Parcel data, reply;
        // The token is a real descriptor, that of the callback interface, so the stub has to
        // compare the name and not merely find one present.
        data.writeInterfaceToken(String16("tarvo.IPipManagerClient"));
        data.writeInt32(1);
        // A refusal is the status -1 with an empty reply, which differs from the
        // UNKNOWN_TRANSACTION given to codes outside the range.
        EXPECT_EQ(service->transact(code, data, &reply), -1);
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    EXPECT_EQ(service->calls, 0);
    // 0 and 27 are the neighbours of the valid range 1 to 26. The token is right this time, so
    // only the code can cause the result.
    for (uint32_t code : {0u, 27u, 100u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IPipManager::descriptor);
        EXPECT_EQ(service->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
    }
}

TEST_F(PipWire, FailedCallReadsZeros) {
    // From here on calls through the tap fail, while the proxy itself is still usable.
    tap->kill();
    EXPECT_EQ(proxy->enablePipTv(1, 2, {1, 2, 3, 4}), 0);
    EXPECT_FALSE(proxy->isPipSupported(1, 2));
    bool list[kPipMaxSubInputSources];
    // Starts at 42 so that the 0 expected afterwards shows the proxy stored a count even though
    // the call failed.
    int32_t n = 42;
    EXPECT_FALSE(proxy->getPipSupportedSubInputSourceList(0, list, &n));
    EXPECT_EQ(n, 0);
}

// Codes 9 and 26: a size word, the engine type, then the raw record.
TEST_F(PipWire, TravelingRecordsTravelRawAfterTheirSize) {
    PipTravelingModeInfo mode;
    // Clears the padding too. The record is sent as raw bytes and compared with memcmp, so stray
    // padding would make the comparison depend on what was on the stack.
    std::memset(&mode, 0, sizeof(mode));
    mode.u32TravelModeInfo_Version = 2;
    mode.u16TravelModeInfo_Length = 56;
    mode.u32MemorySize = 0x100000;
    mode.bCaptureOSD = true;
    mode.u16TravelWidth = 1920;
    mode.u16FrameRateX10 = 600;
    mode.enCaptureStage = 3;
    mode.stPipSrcWin = {1, 2, 3, 4};
    service->answer = 11;
    EXPECT_EQ(proxy->initTravelingModeTv(&mode, 5), 11);
    // The expected request is built by hand: the size word 56, the engine 5, then the 56 bytes of
    // the record as the caller holds them.
    EXPECT_TRUE(isCall(tap->lastCall(), 9, lumo::test::requestBytes(IPipManager::descriptor,
                                                                    [&](Parcel& p) {
                                                                        p.writeInt32(56);
                                                                        p.writeInt32(5);
                                                                        p.write(&mode, 56);
                                                                    })));
    EXPECT_EQ(std::memcmp(&service->modeInfo, &mode, sizeof(mode)), 0);
    // Only the engine is in args; the record is kept apart in modeInfo.
    EXPECT_EQ(service->args, std::vector<int32_t>{5});

    PipMemoryTravelingInfo mem;
    std::memset(&mem, 0, sizeof(mem));
    mem.u16MemoryTravelingInfo_Length = 20;
    mem.u16Width = 720;
    mem.enMemFormat = 2;
    // The top bit is set, so the address does not fit a positive int32 and must come through the
    // raw copy unchanged.
    mem.u32YBufferAddr = 0x80000000u;
    service->answer = 1;
    EXPECT_TRUE(proxy->setMemoryTravelingConfig(&mem, 6));
    // The same layout under code 26, with 20 as the size of the smaller record.
    EXPECT_TRUE(isCall(tap->lastCall(), 26, lumo::test::requestBytes(IPipManager::descriptor,
                                                                     [&](Parcel& p) {
                                                                         p.writeInt32(20);
                                                                         p.writeInt32(6);
                                                                         p.write(&mem, 20);
                                                                     })));
    EXPECT_EQ(std::memcmp(&service->memInfo, &mem, sizeof(mem)), 0);
}

TEST_F(PipWire, StubReadsNoMoreThanTheRecordWhateverTheSizeWord) {
    struct Row {
        uint32_t code;
        uint32_t sizeWord;
        size_t recordSize;
        // The smaller of size word and record size. Size word 20 against a 56-byte record gives
        // 20, and 100 against 56 gives 56.
        size_t expectRead;
    };
    const Row rows[] = {
        {9, 20, 56, 20}, {9, 100, 56, 56}, {9, 0, 56, 0},
        {26, 8, 20, 8},  {26, 0xFFFFFFFFu, 20, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " size " << row.sizeWord);
        // The payload is longer than either record, so a read that stops early was stopped by the
        // size word or the record size and not by the end of the data.
        std::vector<uint8_t> payload(100, 0x5A);
        Parcel data, reply;
        data.writeInterfaceToken(IPipManager::descriptor);
        // Written unsigned: 0xFFFFFFFF has to count as a huge size that is cut to 20, not as -1.
        data.writeUint32(row.sizeWord);
        data.writeInt32(4);
        data.write(payload.data(), payload.size());
        service->answer = 1;
        ASSERT_EQ(service->transact(row.code, data, &reply), NO_ERROR);
        std::vector<uint8_t> got(row.recordSize);
        std::memcpy(got.data(), row.code == 9 ? static_cast<void*>(&service->modeInfo)
                                              : static_cast<void*>(&service->memInfo),
                    row.recordSize);
        // Bytes past the part read must be zero. The service is shared by the rows, so the row
        // with size 0 also shows that nothing is left over from the full record of the row before
        // it.
        std::vector<uint8_t> want(row.recordSize, 0);
        std::fill(want.begin(), want.begin() + row.expectRead, 0x5A);
        // A bool byte of the record is read as true or false.
        if (row.code == 9 && row.expectRead > offsetof(PipTravelingModeInfo, bCaptureOSD)) {
            // The payload byte 0x5A is neither 0 nor 1, and it comes out as 1. This applies only
            // when the bytes read reach as far as the flag.
            want[offsetof(PipTravelingModeInfo, bCaptureOSD)] = 1;
        }
        EXPECT_EQ(got, want);
        // The operation runs and answers whatever the size word was, even 0.
        EXPECT_EQ(reply.readInt32(), 1);
        EXPECT_EQ(service->args, std::vector<int32_t>{4});
    }
}

// The proxy turns null pointers away before it builds a call: -1 where the result is a number,
// false where it is a bool. The zero call count at the end shows that the tap was never reached.
TEST_F(PipWire, NullRecordsSendNothing) {
    EXPECT_EQ(proxy->initTravelingModeTv(nullptr, 1), -1);
    EXPECT_FALSE(proxy->setMemoryTravelingConfig(nullptr, 1));
    EXPECT_FALSE(proxy->GetTravelingEngineCaps(nullptr, 1));
    bool list[kPipMaxSubInputSources];
    int32_t n = 0;
    // Each of the two output pointers is tried on its own, so one check cannot stand in for the
    // other.
    EXPECT_FALSE(proxy->getPipSupportedSubInputSourceList(0, nullptr, &n));
    EXPECT_FALSE(proxy->getPipSupportedSubInputSourceList(0, list, nullptr));
    EXPECT_EQ(tap->callCount(), 0u);
}

TEST_F(PipWire, SubInputSourceListCarriesAsManyEntriesAsCountedUpToTheBound) {
    struct Row {
        const char* name;
        // What the service claims to have filled in, which may lie outside 0 to 100. The stub
        // brings it into that range: 150 goes out as 100 and -4 as 0.
        int32_t serviceCount;
        int32_t expectCount;
    };
    const Row rows[] = {
        {"three", 3, 3},
        {"none", 0, 0},
        {"full", 100, 100},
        {"service overshoots: stub sends the bound", 150, 100},
        {"negative: stub sends none", -4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service->list.assign(kPipMaxSubInputSources, false);
        // Even entries are true and odd ones false, so a list shifted by one place would fail at
        // its first entry.
        for (int i = 0; i < kPipMaxSubInputSources; i += 2) service->list[i] = true;
        service->listCount = row.serviceCount;
        service->answer = 1;
        // One entry more than the bound, so that even a full list of 100 leaves a place behind it
        // to watch.
        bool list[kPipMaxSubInputSources + 1];
        std::fill(std::begin(list), std::end(list), false);
        // With a count of 3 the marker sits at index 3, where the service holds false, so copying
        // one entry too many would clear it.
        list[row.expectCount] = true;  // the first entry past the count stays as it was
        int32_t n = -1;
        // The call succeeds in all rows, since the stub has already corrected the count by the
        // time the proxy reads it.
        EXPECT_TRUE(proxy->getPipSupportedSubInputSourceList(7, list, &n));
        EXPECT_EQ(n, row.expectCount);
        for (int i = 0; i < row.expectCount; ++i) ASSERT_EQ(list[i], i % 2 == 0) << i;
        EXPECT_TRUE(list[row.expectCount]);
        EXPECT_EQ(service->args, std::vector<int32_t>{7});
    }
}

// A reply from a service that does not bound its count.
TEST(PipProxyInput, SubInputSourceCountOutsideTheBoundStoresZeroAndFails) {
    // 101 is the first count past the bound, and -1 would turn into a huge length if it were taken
    // as unsigned.
    for (int32_t count : {101, 1000000, -1}) {
        SCOPED_TRACE(count);
        // The reply is written by hand because the real stub would limit the count, and the proxy
        // would never see these values.
        ProxyOver<IPipManager> over;
        over.binder->setReply(19, Reply::with([count](Parcel& p) {
            p.writeInt32(count);
            // 200 bytes are more than 101 entries need, and a result of 1 follows them, so for
            // that count neither a short reply nor a false result explains the failure.
            std::vector<uint8_t> bytes(200, 1);
            p.write(bytes.data(), bytes.size());
            p.writeInt32(1);
        }));
        bool list[kPipMaxSubInputSources + 1] = {};
        int32_t n = 42;
        EXPECT_FALSE(over.proxy->getPipSupportedSubInputSourceList(0, list, &n));
        EXPECT_EQ(n, 0);
        // The list started out all false and the reply holds only ones, so a single copied entry
        // would show.
        for (bool b : list) ASSERT_FALSE(b);
    }
}

TEST_F(PipWire, EngineCapsCopyAsManyBytesAsBothLengthsAllow) {
    struct Row {
        const char* name;
        uint16_t callerLength;
        uint16_t serviceLength;
        // The smallest of the caller's length, the service's length and the record size of 6.
        // Lengths 200 and 300 therefore give 6, and 6 with 4 gives 4.
        size_t copied;
    };
    const Row rows[] = {
        {"whole record", 6, 6, 6},
        {"caller holds nothing", 0, 6, 0},
        {"caller holds version and length", 4, 6, 4},
        {"service reports less", 6, 4, 4},
        {"both claim more than the record", 200, 300, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service->capsLength = row.serviceLength;
        service->answer = 1;
        uint8_t caller[sizeof(PipTravelingEngineCaps)];
        // A fill value that the expected reply does not contain, so bytes the proxy leaves alone
        // can be told from bytes it writes.
        std::memset(caller, 0xEE, sizeof(caller));
        PipTravelingEngineCaps caps;
        std::memcpy(&caps, caller, sizeof(caps));
        // Set after the fill, as it overwrites two of the filled bytes. It is input to the call:
        // the proxy takes from it how much the caller can hold.
        caps.u16TravelingEngineCaps_Length = row.callerLength;
        // Succeeds even in the row where the caller's length is 0 and nothing is copied.
        EXPECT_TRUE(proxy->GetTravelingEngineCaps(&caps, 3));
        EXPECT_TRUE(isCall(tap->lastCall(), 22, IPipManager::descriptor, {3}));
        EXPECT_EQ(service->args, (std::vector<int32_t>{1, 6, 3}))
            << "the stub starts the record with version 1 and length 6";

        // The record as bytes, low byte first: version 1, length, two flags that are true. The
        // length handed back is the number of bytes copied, so a caller with 4 reads 4 although
        // the service reported 6.
        const uint8_t full[6] = {1, 0, uint8_t(row.copied), 0, 1, 1};
        uint8_t want[sizeof(PipTravelingEngineCaps)];
        std::memset(want, 0xEE, sizeof(want));
        std::memcpy(want, full, row.copied);
        // With 0 bytes copied the caller keeps its own length, which here is 0 and not the fill
        // value, so those two bytes need their own expectation.
        if (row.copied < 4) {
            // The caller's own length field stays as it was.
            uint16_t len = row.callerLength;
            std::memcpy(want + 2, &len, 2);
            // Would matter only for 3 copied bytes, where just the low half of the length is
            // replaced. The rows above give 0, 4 and 6.
            if (row.copied > 2) std::memcpy(want + 2, full + 2, row.copied - 2);
        }
        EXPECT_EQ(std::memcmp(&caps, want, sizeof(want)), 0);
    }
}

// ---- callback interface ----

struct EventRow {
    const char* name;
    uint32_t code;
    // Makes one call on the proxy; callbacks return nothing, so the outcome is checked through the
    // recorded event.
    std::function<void(IPipManagerClient&)> send;
    std::vector<int32_t> request;  // after the token, as int32 words
    uint32_t flags;
    Event expected;
};

TEST(PipCallbackWire, EveryEventReachesItsOperation) {
    // Padding goes on the wire as the caller holds it: zero here.
    PipTravelingDataInfo data;
    std::memset(&data, 0, sizeof(data));
    data.u32FrameAddress0 = 0x1000;
    data.u32FrameAddress1 = 0x2000;
    data.u16BuffIndex = 7;
    PipTravelingEventInfo event;
    std::memset(&event, 0, sizeof(event));
    event.u32TravelEventInfo_Version = 1;
    event.u16TravelEventInfo_Length = 24;
    event.u16FrameRateX10 = 600;
    event.u16MemoryPitch = 3840;
    event.u16TravelWidth = 1920;
    event.u16TravelHeight = 1080;
    event.enMemFormat = 2;
    event.enMsgType = 5;
    // The 12-byte record seen as three words. The 16-bit buffer index 7 shares the last word with
    // two zero bytes.
    std::vector<int32_t> dataRequest = {0x1000, 0x2000, 7};
    // Pairs of 16-bit fields share a word, the first in the low half: length 24 and frame rate 600
    // give 24 + 600 * 65536 = 39321624. The height 1080 stands alone in its word with a zero upper
    // half.
    std::vector<int32_t> eventRequest = {1, 24 | (600 << 16), 3840 | (1920 << 16), 1080, 2, 5};
    // Adds the engine, which follows the record on the wire. The vector is taken by value, so the
    // same base request can serve several rows.
    auto with = [](std::vector<int32_t> v, int32_t last) {
        v.push_back(last);
        return v;
    };
    const EventRow rows[] = {
        {"notify", 1, [](IPipManagerClient& c) { c.notify(0, 5, 7); }, {0, 5, 7}, 0,
         {"notify", {0, 5, 7}}},
        {"dataCallback two-way for engine 0", 2,
         [&](IPipManagerClient& c) { c.dataCallback(&data, 0); }, with(dataRequest, 0), 0,
         {"dataCallback", {0x1000, 0x2000, 7, 0}}},
        {"dataCallback one-way otherwise", 2,
         [&](IPipManagerClient& c) { c.dataCallback(&data, 2); }, with(dataRequest, 2),
         IBinder::FLAG_ONEWAY, {"dataCallback", {0x1000, 0x2000, 7, 2}}},
        {"eventCallback", 3, [&](IPipManagerClient& c) { c.eventCallback(&event, 1); },
         with(eventRequest, 1), 0, {"eventCallback", {1, 24, 600, 3840, 1920, 1080, 2, 5, 1}}},
        {"PostEvent_Template", 4, [](IPipManagerClient& c) { c.PostEvent_Template(1, 2, 3); },
         {1, 2, 3}, 0, {"PostEvent_Template", {1, 2, 3}}},
        {"PostEvent_EnablePop", 5, [](IPipManagerClient& c) { c.PostEvent_EnablePop(4, 5, 6); },
         {4, 5, 6}, 0, {"PostEvent_EnablePop", {4, 5, 6}}},
        {"PostEvent_4k2kUnsupportPip", 6,
         [](IPipManagerClient& c) { c.PostEvent_4k2kUnsupportPip(1, -1, 0); }, {1, -1, 0}, 0,
         {"PostEvent_4k2kUnsupportPip", {1, -1, 0}}},
        {"PostEvent_4k2kUnsupportPop", 7,
         [](IPipManagerClient& c) { c.PostEvent_4k2kUnsupportPop(2, 30, 31); }, {2, 30, 31}, 0,
         {"PostEvent_4k2kUnsupportPop", {2, 30, 31}}},
        {"PostEvent_4k2kUnsupportTravelingMode", 8,
         [](IPipManagerClient& c) { c.PostEvent_4k2kUnsupportTravelingMode(3, 0, 1); }, {3, 0, 1},
         0, {"PostEvent_4k2kUnsupportTravelingMode", {3, 0, 1}}},
        {"PostEvent_EnablePip comes after the 4K2K events", 9,
         [](IPipManagerClient& c) { c.PostEvent_EnablePip(7, 8, 9); }, {7, 8, 9}, 0,
         {"PostEvent_EnablePip", {7, 8, 9}}},
        {"PostEvent_RefreshPreviewModeWindow", 10,
         [](IPipManagerClient& c) { c.PostEvent_RefreshPreviewModeWindow(0, 1, 2); }, {0, 1, 2},
         0, {"PostEvent_RefreshPreviewModeWindow", {0, 1, 2}}},
    };
    // Opened before the loop, so that it covers proxy and stub for all the rows.
    LogCapture log;
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new client and tap for each row, so the call count and the event list start empty
        // without a reset.
        sp<ClientDouble> client = new ClientDouble();
        sp<WireTap> tap = new WireTap(client);
        sp<IPipManagerClient> proxy = interface_cast<IPipManagerClient>(tap);
        row.send(*proxy);
        ASSERT_EQ(tap->callCount(), 1u);
        // For dataCallback the flag depends on the engine: 0 is sent as a waiting call and 2 as
        // one-way, with the same record in front.
        EXPECT_TRUE(isCall(tap->lastCall(), row.code, IPipManagerClient::descriptor, row.request,
                           row.flags));
        EXPECT_EQ(client->events(), std::vector<Event>{row.expected});
    }
    EXPECT_TRUE(log.lines().empty()) << "no trace lines on either side";
}

TEST(PipCallbackWire, WrongTokenIsRefusedAndUnknownCodesAreWarnedAbout) {
    LogCapture log;
    sp<ClientDouble> client = new ClientDouble();
    for (uint32_t code = 1; code <= 10; ++code) {
        Parcel data, reply;
        // The token of the operations interface, so the two directions of the protocol cannot be
        // mistaken for each other.
        data.writeInterfaceToken(String16("tarvo.IPipManager"));
        data.writeInt32(0);
        EXPECT_EQ(client->transact(code, data, &reply), -1) << code;
    }
    EXPECT_TRUE(client->events().empty());
    // A wrong token is refused silently; only an unknown code is logged.
    EXPECT_TRUE(log.lines().empty());

    // 0 and 11 lie on either side of the valid range 1 to 10.
    for (uint32_t code : {0u, 11u}) {
        Parcel data, reply;
        data.writeInterfaceToken(IPipManagerClient::descriptor);
        EXPECT_EQ(client->transact(code, data, &reply), UNKNOWN_TRANSACTION);
    }
    // The code is printed as eight hex digits, so 11 appears as 0000000b. A count of 1 means one
    // warning for each unknown code.
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IPipManagerClient", "Receive unknown code(00000000)\n"),
              1u);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IPipManagerClient", "Receive unknown code(0000000b)\n"),
              1u);
}

// ---- connection interface ----

using ConnectDouble = lumo::test::ConnectDouble<BnPipManagerService, IPipManager, IPipManagerClient>;

TEST(PipConnectionWire, ClientBinderGoesOutAndOperationsBinderComesBack) {
    sp<ConnectDouble> service = new ConnectDouble();
    sp<PipOpsDouble> ops = new PipOpsDouble();
    service->answer = ops;
    sp<WireTap> tap = new WireTap(service);
    sp<IPipManagerService> proxy = interface_cast<IPipManagerService>(tap);
    sp<ClientDouble> client = new ClientDouble();

    sp<IPipManager> got = proxy->connect(client);
    // Compares the binders beneath the interfaces, because identity belongs to the binder. Both
    // ends live in one process, so the very object that was sent must come back.
    EXPECT_EQ(IInterface::asBinder(got), sp<IBinder>(ops));
    EXPECT_EQ(IInterface::asBinder(service->got), sp<IBinder>(client));
    EXPECT_EQ(tap->lastCall().code, 1u);

    // The call itself succeeds here and only the binder is absent. The caller gets null, the same
    // as for the failed call after it.
    service->answer = nullptr;
    EXPECT_EQ(proxy->connect(client), nullptr) << "a reply without a binder";
    tap->kill();
    EXPECT_EQ(proxy->connect(client), nullptr) << "a failed call";

    Parcel data, reply;
    data.writeInterfaceToken(IPipManagerClient::descriptor);
    // Goes to the service directly, since the tap no longer passes calls on.
    EXPECT_EQ(service->transact(1, data, &reply), -1);
    // The parcel still carries the wrong token, yet the result is UNKNOWN_TRANSACTION and not -1:
    // for a code outside the interface the token makes no difference.
    EXPECT_EQ(service->transact(2, data, &reply), UNKNOWN_TRANSACTION);
}

}  // namespace
