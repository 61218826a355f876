// The player callback interface through its real proxy, the facade's real
// stub and the facade's hand-off to its listener.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log/log.h>

#include <playerimpl/PlayerImplWire.h>

#include "PlayerTestSupport.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::LogCapture;
using player::test::PublishedPlayerService;
using player::test::RelayBinder;
using player::test::wordsOf;

namespace {

// What the listener received: its operation, the two values or the unread
// words of the parcel.
struct Heard {
    // The callback's own name, except that notifyCB with a null parcel is stored as
    // "notifyCB(null)", so a plain comparison of names also catches a null.
    std::string op;
    // Two-value events store ext1 and ext2, parcel events store the unread words, and notifyCB
    // stores its three integers followed by the words of its parcel. The plain notify stores the
    // event number alone.
    std::vector<int32_t> values;
    // Read position of the parcel on arrival. It stays 0 for callbacks without a parcel, so 0
    // means "unread from the start" only where a parcel was passed.
    size_t parcelPosition = 0;
};

// Works on the raw bytes between the read position and the end, so the parcel's position does not
// move. A parcel that has been read to its end gives an empty vector.
std::vector<int32_t> unreadWords(const Parcel& p) {
    std::vector<uint8_t> bytes(p.data() + p.dataPosition(), p.data() + p.dataSize());
    return wordsOf(bytes);
}

// Gets its event overrides from the same .def list as the interface, so an event added there with
// a known kind is recorded without an edit here. A new kind needs its own LISTENER_ macro first.
class RecordingListener : public PlayerImplListener {
public:
    // Keeps the parcel's position but not its words; a test that needs the content has to extend
    // this record.
    void notify(int32_t nEvt, const Parcel& obj) override {
        add({"notify", {nEvt}, obj.dataPosition()});
    }
    void notifyCB(int32_t nEvt, int32_t ext1, int32_t ext2, const Parcel* obj) override {
        Heard h{"notifyCB", {nEvt, ext1, ext2}, 0};
        if (obj == nullptr) {
            h.op = "notifyCB(null)";
        } else {
            h.parcelPosition = obj->dataPosition();
            auto rest = unreadWords(*obj);
            // The parcel's words follow the three integers, so notifyCB(1, 2, 3, obj) with a
            // single word 11 in obj is stored as {1, 2, 3, 11}.
            h.values.insert(h.values.end(), rest.begin(), rest.end());
        }
        add(h);
    }
// The kind is pasted onto LISTENER_ to choose the override's signature: kind PAIR becomes
// LISTENER_PAIR(NAME). CODE is dropped, because a listener does not see transaction codes.
#define PLAYER_EVENT(KIND, CODE, NAME) LISTENER_##KIND(NAME)
#define LISTENER_PAIR(NAME) \
    void NAME(int32_t ext1, int32_t ext2) override { add({#NAME, {ext1, ext2}, 0}); }
// UVALUE and TRACE events differ from PAIR in how they travel or what they print, not in the
// listener's signature, so they share its recorder.
#define LISTENER_UVALUE(NAME) LISTENER_PAIR(NAME)
#define LISTENER_TRACE(NAME) LISTENER_PAIR(NAME)
// Unread words are what the listener can still read. If the stub left the interface token unread,
// its words would appear at the front here.
#define LISTENER_PARCEL(NAME) \
    void NAME(const Parcel& obj) override { add({#NAME, unreadWords(obj), obj.dataPosition()}); }
#define LISTENER_RECORD(NAME) LISTENER_PARCEL(NAME)
// The death event has a macro of its own because it is raised by the facade when the service dies
// and is not one of the coded events.
#define PLAYER_EVENT_DEATH() \
    void PostEvent_WqServiceDeadth(int32_t ext1, int32_t ext2) override { add({"PostEvent_WqServiceDeadth", {ext1, ext2}, 0}); }
#include <playerimpl/PlayerImplEvents.def>

    // Returns a copy taken under the lock, so a test can walk the result while further callbacks
    // arrive.
    std::vector<Heard> heard() const {
        std::lock_guard<std::mutex> l(mLock);
        return mHeard;
    }
    // Lets a loop expect exactly one record per pass instead of keeping a running count.
    void clear() {
        std::lock_guard<std::mutex> l(mLock);
        mHeard.clear();
    }

private:
    void add(Heard h) {
        std::lock_guard<std::mutex> l(mLock);
        mHeard.push_back(std::move(h));
    }
    // Mutable so that the const heard() can take it.
    mutable std::mutex mLock;
    std::vector<Heard> mHeard;
};

class PlayerEvents : public ::testing::Test {
protected:
    // Connecting hands the facade's callback stub to the published service. The test then plays
    // the service: its proxy calls go through the relay, which keeps code, request and status,
    // into that stub and on to the listener.
    void SetUp() override {
        facade = PlayerImpl::connect();
        ASSERT_NE(facade, nullptr);
        // Must hold before clients[0] is used below; the ASSERT ends SetUp instead of indexing an
        // empty vector.
        ASSERT_EQ(published.service->clients.size(), 1u);
        relay = new RelayBinder(IInterface::asBinder(published.service->clients[0]));
        toClient = new BpPlayerImplClient(relay);
        listener = new RecordingListener();
        facade->setListener(listener);
    }

    // The request words after the callback token.
    std::vector<int32_t> sentWords() const {
        // A parcel holding nothing but the token gives the number of bytes to skip, so the tests
        // do not depend on how long the token is on the wire.
        Parcel token;
        token.writeInterfaceToken(IPlayerImplClient::descriptor);
        return wordsOf(relay->last().request, token.dataSize());
    }

    // Declared first and therefore destroyed last: the facade, relay and proxy are released while
    // the service they were connected through still exists.
    PublishedPlayerService published;
    sp<PlayerImpl> facade;
    sp<RelayBinder> relay;
    sp<BpPlayerImplClient> toClient;
    sp<RecordingListener> listener;
};

// Code and listener operation of every two-value event.
const std::map<uint32_t, std::string> kPairEvents = {
    {2, "PostEvent_ChannelNameReady"},
    {6, "PostEvent_ProgramInfoReady"},
    {7, "PostEvent_SignalLock"},
    {8, "PostEvent_SignalUnlock"},
    {9, "PostEvent_PopupDialog"},
    {10, "PostEvent_ScreenSaverMode"},
    {11, "PostEvent_CiLoadCredentialFail"},
    {12, "PostEvent_EpgTimerSimulcast"},
    {13, "PostEvent_HbbtvStatusMode"},
    {14, "PostEvent_Mheg5StatusMode"},
    {15, "PostEvent_Mheg5ReturnKey"},
    {16, "PostEvent_OadHandler"},
    {17, "PostEvent_OadDownload"},
    {18, "PostEvent_PvrPlaybackTime"},
    {19, "PostEvent_PvrPlaybackSpeedChange"},
    {20, "PostEvent_PvrRecordTime"},
    {21, "PostEvent_PvrRecordSize"},
    {22, "PostEvent_PvrRecordStop"},
    {23, "PostEvent_PvrPlaybackStop"},
    {24, "PostEvent_PvrPlaybackBegin"},
    {25, "PostEvent_PvrTimeshiftBefore"},
    {26, "PostEvent_PvrTimeshiftAfter"},
    {27, "PostEvent_OverRun"},
    {28, "PostEvent_UsbRemoved"},
    {29, "PostEvent_CiPlusProtection"},
    {30, "PostEvent_ParentalControl"},
    {31, "PostEvent_AlwaysTimeshiftProgramReady"},
    {32, "PostEvent_AlwaysTimeShiftProgramNotReady"},
    {33, "PostEvent_PvrCiPlusRetentionLimit"},
    {34, "PostEvent_AutoUpdateScan"},
    {35, "PostEvent_TsChange"},
    {36, "PostEvent_PopupScanDialogLossSignal"},
    {37, "PostEvent_PopupScanDialogNewMultiplex"},
    {38, "PostEvent_PopupScanDialogFreqChange"},
    {39, "PostEvent_RctPresence"},
    {40, "PostEvent_ChangeTtxStatus"},
    {41, "PostEvent_PriComponentMissing"},
    {42, "PostEvent_AudioModeChange"},
    {43, "PostEvent_Mheg5EventHandler"},
    {44, "PostEvent_OadTimeOut"},
    {45, "PostEvent_GingaStatusMode"},
    {47, "PostEvent_EpgUpdateList"},
    {48, "PostEvent_4k2kHDMIDisablePip"},
    {49, "PostEvent_4k2kHDMIDisablePop"},
    {50, "PostEvent_4k2kHDMIDisableDualView"},
    {51, "PostEvent_4k2kHDMIDisableTravelingMode"},
    {52, "PostEvent_OPRefreshQuery"},
    {53, "PostEvent_OPServiceList"},
    {54, "PostEvent_ExitOPServiceList"},
    {55, "PostEvent_Emerency_Alert"},
    {56, "PostEvent_DtvChannelInfoUpdate"},
    {57, "PostEvent_EpgUpdate"},
};

// Sends the code as ext1 and its negative as ext2, so code 12 travels as {12, -12}. Swapped,
// dropped or constant arguments, or a mix-up of two events, would all show.
TEST_F(PlayerEvents, EveryTwoValueEventReachesItsListenerOperation) {
    std::map<std::string, std::function<void(int32_t, int32_t)>> send;
// PLAYER_EVENT is given a second meaning without an #undef here, which relies on the .def file
// undefining it at its end.
#define PLAYER_EVENT(KIND, CODE, NAME) SEND_##KIND(NAME)
#define SEND_PAIR(NAME) send[#NAME] = [this](int32_t a, int32_t b) { toClient->NAME(a, b); };
#define SEND_UVALUE(NAME) SEND_PAIR(NAME)
#define SEND_TRACE(NAME) SEND_PAIR(NAME)
// Parcel and record events take other arguments and have tests of their own, so they add nothing
// to the map.
#define SEND_PARCEL(NAME)
#define SEND_RECORD(NAME)
#include <playerimpl/PlayerImplEvents.def>
    // Equal sizes, together with the count(op) check for each table row, prove that the .def list
    // and the handwritten table name the same events. An event added to one of them alone fails
    // here.
    ASSERT_EQ(send.size(), kPairEvents.size());
    lumo::test::StdoutCapture capture;
    for (const auto& [code, op] : kPairEvents) {
        SCOPED_TRACE(op);
        listener->clear();
        ASSERT_EQ(send.count(op), 1u);
        send[op](static_cast<int32_t>(code), -static_cast<int32_t>(code));
        EXPECT_EQ(relay->last().code, code);
        EXPECT_EQ(relay->last().status, NO_ERROR);
        EXPECT_EQ(sentWords(), (std::vector<int32_t>{static_cast<int32_t>(code), -static_cast<int32_t>(code)}));
        auto heard = listener->heard();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].op, op);
        EXPECT_EQ(heard[0].values, (std::vector<int32_t>{static_cast<int32_t>(code), -static_cast<int32_t>(code)}));
    }
    // Proxy and stub run in one process, so the sender's and the receiver's trace lines land in
    // the same capture.
    const std::string out = capture.take();
    for (const char* name : {"EVENT_OP_REFRESH_QUERY", "EVENT_OP_SERVICE_LIST", "EVENT_EXIT_OP_SERVICE_LIST"}) {
        EXPECT_NE(out.find(std::string("Send ") + name + "\n"), std::string::npos) << name;
        EXPECT_NE(out.find(std::string("Receive ") + name + "\n"), std::string::npos) << name;
    }
}

// Sends -1 because its 32 bits are also the largest unsigned value: the word on the wire and the
// value at the listener must both read back as -1, with no clamping or widening on the way.
TEST_F(PlayerEvents, ValueEventsCarryTheValueItselfAsUnsigned) {
    for (auto send : {&BpPlayerImplClient::PostEvent_PvrPlaybackTime, &BpPlayerImplClient::PostEvent_PvrRecordTime,
                      &BpPlayerImplClient::PostEvent_PvrRecordSize, &BpPlayerImplClient::PostEvent_PvrTimeshiftBefore,
                      &BpPlayerImplClient::PostEvent_PvrTimeshiftAfter}) {
        listener->clear();
        ((*toClient).*send)(-1, 5);
        EXPECT_EQ(sentWords(), (std::vector<int32_t>{-1, 5}));
        ASSERT_EQ(listener->heard().size(), 1u);
        EXPECT_EQ(listener->heard()[0].values, (std::vector<int32_t>{-1, 5}));
    }
}

TEST_F(PlayerEvents, TuningParcelsReachTheListenerAfterTheToken) {
    Parcel atv;
    // The proxy sends this parcel as it is, so the caller has to write the token itself; otherwise
    // the stub would refuse it.
    atv.writeInterfaceToken(IPlayerImplClient::descriptor);
    for (int32_t v : {100, 876250, 3, 2, 1}) atv.writeInt32(v);
    // The two 9s are not sent: the request keeps the parcel's size, and the listener hears the
    // five words alone.
    toClient->PostEvent_AtvAutoTuning(9, 9, atv);
    EXPECT_EQ(relay->last().code, 3u);
    EXPECT_EQ(relay->last().request.size(), atv.dataSize()) << "sent unchanged";

    Parcel dtv;
    dtv.writeInterfaceToken(IPlayerImplClient::descriptor);
    for (int32_t v = 1; v <= 10; ++v) dtv.writeInt32(v);
    toClient->PostEvent_DtvAutoTuning(0, 0, dtv);
    EXPECT_EQ(relay->last().code, 5u);

    auto heard = listener->heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].op, "PostEvent_AtvAutoTuning");
    // The list starts with 100 and not with token words, which shows that the stub had read past
    // the token before handing the parcel on.
    EXPECT_EQ(heard[0].values, (std::vector<int32_t>{100, 876250, 3, 2, 1}));
    EXPECT_EQ(heard[1].op, "PostEvent_DtvAutoTuning");
    EXPECT_EQ(heard[1].values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(PlayerEvents, RecordEventsSendTheRecordThenExt2) {
    stAtvEventScan scan{-56, 474000, -1, 7, true};
    toClient->PostEvent_ManualTuning(scan, 42);
    EXPECT_EQ(relay->last().code, 4u);
    // The record goes out field by field with the bool as 1, and ext2 is the last word.
    EXPECT_EQ(sentWords(), (std::vector<int32_t>{-56, 474000, -1, 7, 1, 42}));

    stHbbtvEventInfo info{};
    // All bits set, so the unsigned field appears as -1 in the signed words below. With ten
    // parameters and ext2 the request has 1 + 10 + 1 = 12 words.
    info.eEvent = 0xFFFFFFFF;
    for (uint32_t i = 0; i < 10; ++i) info.aU32Param[i] = i + 1;
    toClient->PostEvent_HbbtvEvent(info, 77);
    EXPECT_EQ(relay->last().code, 46u);
    EXPECT_EQ(sentWords(), (std::vector<int32_t>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 77}));

    // The interface form takes the record from the parcel it is given.
    Parcel obj;
    lumo::write(obj, scan);
    // Writing leaves the position at the end; without the rewind the proxy would find no record to
    // read.
    obj.setDataPosition(0);
    // Of the two integers only ext2 (43) travels. The 0x1234 in ext1 appears nowhere in the
    // request.
    toClient->PostEvent_ManualTuning(0x1234, 43, obj);
    EXPECT_EQ(sentWords(), (std::vector<int32_t>{-56, 474000, -1, 7, 1, 43}));

    auto heard = listener->heard();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].op, "PostEvent_ManualTuning");
    EXPECT_EQ(heard[0].values, (std::vector<int32_t>{-56, 474000, -1, 7, 1, 42}));
    EXPECT_EQ(heard[1].op, "PostEvent_HbbtvEvent");
    EXPECT_EQ(heard[1].values.size(), 12u);
}

TEST_F(PlayerEvents, NotifyCallbackCopiesTheTrailingData) {
    LogCapture log;
    lumo::test::StdoutCapture capture;
    Parcel obj;
    obj.writeInt32(11);
    // A string between the integers shows that the data is copied as raw bytes and not as a list
    // of integers.
    obj.writeString8(String8("x"));
    obj.writeInt32(12);
    toClient->notifyCB(1, 2, 3, &obj);
    toClient->notifyCB(4, 5, 6, nullptr);
    const std::string out = capture.take();
    // One line per call, also for the null parcel, and the same text goes to the error log.
    EXPECT_EQ(out, "Send NOTIFY_CALLBACK\nSend NOTIFY_CALLBACK\n");
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPlayerImplClient", "Send NOTIFY_CALLBACK\n"), 2u);

    auto heard = listener->heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].op, "notifyCB");
    // Position 0 shows that the listener gets a parcel of its own: in the request itself the data
    // would start after the token and three integers.
    EXPECT_EQ(heard[0].parcelPosition, 0u);
    std::vector<int32_t> expect = {1, 2, 3};
    auto objWords = wordsOf(std::vector<uint8_t>(obj.data(), obj.data() + obj.dataSize()));
    expect.insert(expect.end(), objWords.begin(), objWords.end());
    EXPECT_EQ(heard[0].values, expect);
    EXPECT_EQ(heard[1].op, "notifyCB") << "an empty parcel, never a null one";
    EXPECT_EQ(heard[1].values, (std::vector<int32_t>{4, 5, 6}));
}

TEST_F(PlayerEvents, UnknownCodesAndWrongTokensReachNoListener) {
    LogCapture log;
    // Talks to the stub directly, since the proxy has no way to send a bad code or a foreign
    // token.
    sp<IBinder> stub = IInterface::asBinder(published.service->clients[0]);
    // 58 and 59 lie just above the last event code, 57, and 0 lies below the first.
    for (uint32_t code : {58u, 59u, 0u, 166u}) {
        SCOPED_TRACE(code);
        Parcel data, reply;
        data.writeInterfaceToken(IPlayerImplClient::descriptor);
        data.writeInt32(1);
        data.writeInt32(2);
        EXPECT_EQ(stub->transact(code, data, &reply), UNKNOWN_TRANSACTION);
        char text[64];
        // The code is logged as eight hex digits, so 58 reads 0000003a.
        snprintf(text, sizeof text, "Receive unknown code(%08x)\n", code);
        EXPECT_EQ(log.count(ANDROID_LOG_WARN, "IPlayerImplClient", text), 1u);
    }
    lumo::test::StdoutCapture capture;
    for (uint32_t code : {1u, 3u, 12u, 52u}) {
        Parcel data, reply;
        data.writeInterfaceToken(String16("tarvo.IPlayerImpl"));
        data.writeInt32(1);
        data.writeInt32(2);
        EXPECT_EQ(stub->transact(code, data, &reply), -1) << code;
    }
    // Code 52 prints its line although the token is then refused, so a "Receive" line does not
    // prove that the event was delivered.
    EXPECT_EQ(capture.take(), "Receive EVENT_OP_REFRESH_QUERY\n");
    EXPECT_TRUE(listener->heard().empty());
}

TEST_F(PlayerEvents, ListenerCanBeRemovedAndSetAgain) {
    toClient->notify(1, 2, 3);
    facade->notify(1, 2, 3);
    EXPECT_EQ(relay->exchanges().size(), 0u) << "notify with three values does not travel";
    EXPECT_EQ(facade->setListener(nullptr), NO_ERROR);
    toClient->PostEvent_EpgTimerSimulcast(1, 2);
    EXPECT_EQ(relay->last().status, NO_ERROR) << "accepted without a listener";
    facade->setListener(listener);
    toClient->PostEvent_CiLoadCredentialFail(3, 4);
    // One record only: the event sent while no listener was set is dropped, not kept for the next
    // one.
    auto heard = listener->heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].op, "PostEvent_CiLoadCredentialFail");
    facade->notify(7, Parcel());
    EXPECT_EQ(listener->heard().back().op, "notify");
}

}  // namespace
