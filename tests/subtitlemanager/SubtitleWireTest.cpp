// The subtitle protocol both ways: the real proxies, through a tap that
// records each request and reply, into the real stubs of service doubles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log/log.h>
#include <subtitlemanager/ISubtitleManager.h>
#include <subtitlemanager/ISubtitleManagerClient.h>
#include <subtitlemanager/ISubtitleManagerService.h>

#include "FieldPairs.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "StdoutCapture.h"
#include "SubtitleDoubles.h"
#include "TapBinder.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::parcelBytes;
using lumo::test::ProxyOver;
using lumo::test::ProxyThrough;
using lumo::test::RemoteStandIn;
using lumo::test::Reply;
using subtest::OpsDouble;

namespace {

// An interface name that belongs to none of the subtitle stubs, used as a wrong token.
const String16 kOther("tarvo.IOther");

// Entries differ by index, so a shifted or repeated one is noticed: entry(1) is {101, 1, 0x81,
// {'b', 'b', 'c', 0xff}}. For the indexes used, 0 to 23, the sums fit in a byte, and values from
// 0x80 up would reveal sign extension.
MenuSubtitleService entry(int i) {
    return MenuSubtitleService{uint32_t(100 + i), uint32_t(i % 3), uint8_t(0x80 + i),
                               {uint8_t('a' + i), 'b', 'c', 0xff}};
}

// A record the caller had before the read: every byte 0xaa.
DtvSubtitleInfo filledRecord() {
    DtvSubtitleInfo r;
    memset(&r, 0xaa, sizeof r);
    return r;
}

// The fields are compared one by one because padding in the struct does not travel and has no
// defined value.
bool sameEntry(const MenuSubtitleService& a, const MenuSubtitleService& b) {
    return a.eLanguage == b.eLanguage && a.enSubtitleType == b.enSubtitleType &&
           a.u8RefCount == b.u8RefCount && memcmp(a.StringCodes, b.StringCodes, 4) == 0;
}

// One operation of the protocol: act makes the call on the proxy and checks its result, request
// lists the words expected after the token, and seen is the line the double records when the call
// reaches it.
struct Row {
    const char* name;
    uint32_t code;
    std::vector<int32_t> request;  // after the token
    std::function<void(ISubtitleManager&, OpsDouble&)> act;
    const char* seen;
};

TEST(SubtitleWire, EveryOperationTravelsBothWays) {
    const Row rows[] = {
        {"disconnect", 1, {}, [](auto& s, auto&) { s.disconnect(); }, "disconnect()"},
        {"closeSubtitle true", 2, {}, [](auto& s, auto&) { EXPECT_TRUE(s.closeSubtitle()); },
         "closeSubtitle()"},
        {"closeSubtitle false", 2, {},
         [](auto& s, auto& o) {
             // The double returns this value, so the row proves that false crosses the wire and
             // that the proxy does not simply answer true.
             o.result = false;
             EXPECT_FALSE(s.closeSubtitle());
         },
         "closeSubtitle()"},
        {"openSubtitle", 3, {-1}, [](auto& s, auto&) { EXPECT_TRUE(s.openSubtitle(-1)); },
         "openSubtitle(-1)"},
        {"getSubtitleInfo", 4, {},
         [](auto& s, auto&) {
             DtvSubtitleInfo r = filledRecord();
             s.getSubtitleInfo(r);
         },
         "getSubtitleInfo()"},
        {"setDebugMode", 5, {1}, [](auto& s, auto&) { s.setDebugMode(true); }, "setDebugMode(true)"},
        {"getSubtitleInfoForUiDisp", 6, {},
         [](auto& s, auto&) {
             DtvSubtitleInfo r = filledRecord();
             s.getSubtitleInfoForUiDisp(r);
         },
         "getSubtitleInfoForUiDisp()"},
    };
    {
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : rows) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new double and tap for each row let the call count and the recorded lines start empty.
        sp<OpsDouble> ops = new OpsDouble();
        ProxyThrough<ISubtitleManager> p(ops);
        r.act(*p.proxy, *ops);
        // One operation must be one transaction. Comparing the double's full list below then shows
        // that it reached one method, with the arguments intact.
        ASSERT_EQ(1u, p.tap->callCount());
        EXPECT_TRUE(isCall(p.tap->lastCall(), r.code, ISubtitleManager::descriptor, r.request));
        EXPECT_EQ(std::vector<std::string>{r.seen}, ops->seen());
    }
}

// The information record through the real stub and proxy: the stub hands
// the service a zeroed record and sends at most 24 entries, the proxy stores
// the count it read entries for; entries past it keep what they held.
TEST(SubtitleWire, InformationCountIsBoundedOnBothSides) {
    struct Case {
        int32_t reported;  // what the service puts in subtitleServiceNumber
        int32_t sent;      // what travels and is stored
    };
    // Codes 4 and 6 carry the same record, so the bound has to hold for both. A count of 25 or
    // 1000 is cut to 24, and -1 or INT32_MIN becomes 0.
    for (uint32_t code : {4u, 6u}) {
        for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{24, 24}, Case{25, 24}, Case{1000, 24},
                              Case{-1, 0}, Case{INT32_MIN, 0}}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " reported " << c.reported);
            sp<OpsDouble> ops = new OpsDouble();
            // All 24 entries are filled even when fewer are reported, so that sending too many
            // would put recognisable data in the caller's record.
            for (int i = 0; i < 24; ++i) ops->info.m_pSubtitle_services[i] = entry(i);
            ops->info.currentSubtitleIndex = -5;
            ops->info.subtitleOn = true;
            ops->info.subtitleServiceNumber = c.reported;
            ProxyThrough<ISubtitleManager> p(ops);
            DtvSubtitleInfo got = filledRecord();
            if (code == 4) p.proxy->getSubtitleInfo(got);
            else p.proxy->getSubtitleInfoForUiDisp(got);

            EXPECT_TRUE(ops->zeroed);
            // Three leading words, then seven words for each entry, four bytes a word. Two entries
            // give (3 + 14) * 4 = 68 bytes, 24 give 684, and none gives 12.
            EXPECT_EQ((3u + 7u * c.sent) * 4u, p.tap->lastReplyBytes().size());
            EXPECT_EQ(-5, got.currentSubtitleIndex);
            EXPECT_TRUE(got.subtitleOn);
            EXPECT_EQ(c.sent, got.subtitleServiceNumber);
            const DtvSubtitleInfo before = filledRecord();
            for (int i = 0; i < 24; ++i) {
                // With two sent, entries 0 and 1 must equal entry(0) and entry(1), and entries 2
                // to 23 must still hold the 0xaa fill.
                EXPECT_TRUE(sameEntry(i < c.sent ? entry(i) : before.m_pSubtitle_services[i],
                                      got.m_pSubtitle_services[i]))
                    << "entry " << i;
            }
        }
    }
}

// The proxy against a service that does not keep to the bound: a count
// above 24 stores 24 and reads no further, a reply shorter than its count
// stores the entries it holds; narrow fields keep their low bits; any on
// value but 0 is true; a failed call reads zeros.
TEST(SubtitleWire, ProxyReadsRepliesOfAnyService) {
    // The claimed count and the number of entries written are separate arguments, so a reply can
    // promise more than it holds or hold more than it promises.
    auto reply = [](int32_t count, int32_t entries, int32_t on) {
        return Reply::with([=](Parcel& p) {
            p.writeInt32(7);
            p.writeInt32(on);
            p.writeInt32(count);
            for (int32_t i = 0; i < entries; ++i) {
                // Seven words for one entry, the last five with bits to be dropped or cut: 0x141
                // is stored as 0x41, 0x161 as 0x61, and -1 as 0xff.
                for (int32_t w : {i + 1, 2, 0x141, 0x161, 0x162, 0x163, -1}) p.writeInt32(w);
            }
        });
    };
    struct Case {
        const char* name;
        Reply answer;
        int32_t count;
        bool on;
    };
    // The stored count is the number of entries really read: a claim of 0x7fffffff with two
    // entries gives 2, and thirty sent entries stop at 24, the size of the array. For -3 the one
    // entry in the reply is not read.
    const Case cases[] = {
        {"two", reply(2, 2, 5), 2, true},
        {"thirty claimed and sent", reply(30, 30, 0), 24, false},
        {"huge claim, two sent", reply(0x7fffffff, 2, 1), 2, true},
        {"five claimed, three sent", reply(5, 3, 1), 3, true},
        {"negative", reply(-3, 1, 1), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyOver<ISubtitleManager> p;
        p.binder->setReply(4, c.answer);
        DtvSubtitleInfo got = filledRecord();
        p.proxy->getSubtitleInfo(got);
        EXPECT_EQ(7, got.currentSubtitleIndex);
        EXPECT_EQ(c.on, got.subtitleOn);
        EXPECT_EQ(c.count, got.subtitleServiceNumber);
        if (c.count > 0) {
            const MenuSubtitleService& e = got.m_pSubtitle_services[0];
            EXPECT_EQ(1u, e.eLanguage);
            EXPECT_EQ(2u, e.enSubtitleType);
            EXPECT_EQ(0x41, e.u8RefCount);
            EXPECT_EQ(std::vector<uint8_t>({0x61, 0x62, 0x63, 0xff}),
                      std::vector<uint8_t>(e.StringCodes, e.StringCodes + 4));
        }
        // The entry at index count is the first one past those read. At 24 that index would lie
        // beyond the array, so the check is left out there.
        if (c.count < 24) {
            EXPECT_EQ(0xaaaaaaaau, got.m_pSubtitle_services[c.count].eLanguage) << "untouched";
        }
    }

    ProxyOver<ISubtitleManager> failing;
    // The failure is set without a code, so it answers the information call and also the close and
    // open calls below.
    failing.binder->setReply(Reply::failing(DEAD_OBJECT));
    DtvSubtitleInfo got = filledRecord();
    failing.proxy->getSubtitleInfo(got);
    // The two kinds of field part here: index, flag and count are overwritten with zero although
    // the record came in filled with 0xaa, while the entries are not touched because the count
    // read is 0. The boolean calls report false on the same failure.
    EXPECT_EQ(0, got.currentSubtitleIndex);
    EXPECT_FALSE(got.subtitleOn);
    EXPECT_EQ(0, got.subtitleServiceNumber);
    EXPECT_EQ(0xaaaaaaaau, got.m_pSubtitle_services[0].eLanguage);
    EXPECT_FALSE(failing.proxy->closeSubtitle());
    EXPECT_FALSE(failing.proxy->openSubtitle(1));
}

using ClientDouble = lumo::test::KsrvClientDouble<BnSubtitleManagerClient>;

using ConnectDouble = lumo::test::ConnectDouble<BnSubtitleManagerService, ISubtitleManager, ISubtitleManagerClient>;

// Proxy and stub print their lines on standard output; the stub prints
// before it checks the token.
TEST(SubtitleWire, CallbackTracesAndDelivers) {
    lumo::test::checkKsrvCallbacks<ISubtitleManagerClient, BnSubtitleManagerClient>(true);

    for (uint32_t code : {1u, 2u}) {
        sp<ClientDouble> client = new ClientDouble();
        Parcel data, reply;
        data.writeInterfaceToken(kOther);
        // The three words a callback needs are present, so the wrong token is the one reason for
        // the refusal.
        for (int32_t w : {1, 7, 9}) data.writeInt32(w);
        // Capturing starts right before the call, which keeps earlier output out of the
        // comparison.
        lumo::test::StdoutCapture capture;
        EXPECT_EQ(-1, client->transact(code, data, &reply));
        // Printed text may still sit in the stdio buffer. Without the flush it could miss the
        // capture and turn up in later output.
        fflush(stdout);
        EXPECT_EQ(code == 1 ? "Receive NOTIFY_CALLBACK\n" : "Receive EVENT_NOTIFY_TEMPLATE\n",
                  capture.take());
        EXPECT_TRUE(client->seen.empty());
    }
}

TEST(SubtitleWire, ConnectCarriesBindersBothWays) {
    sp<ConnectDouble> service = new ConnectDouble();
    sp<OpsDouble> ops = new OpsDouble();
    sp<RemoteStandIn> opsRemote = new RemoteStandIn(ops);
    service->answer = interface_cast<ISubtitleManager>(opsRemote);
    ProxyThrough<ISubtitleManagerService> p(service);
    sp<ClientDouble> client = new ClientDouble();

    sp<ISubtitleManager> got = p.proxy->connect(client);
    ASSERT_NE(nullptr, got.get());
    EXPECT_EQ(1u, p.tap->lastCall().code);
    // Binders are compared, not interface pointers, because a proxy and its target are different
    // objects. The client's own binder has to arrive at the service.
    EXPECT_EQ(IInterface::asBinder(client), IInterface::asBinder(service->got));
    EXPECT_EQ(sp<IBinder>(opsRemote), IInterface::asBinder(got));
    // A matching binder alone would not show that the returned interface works, so a call is sent
    // through it and must appear in the double.
    EXPECT_TRUE(got->openSubtitle(3));
    EXPECT_EQ(std::vector<std::string>{"openSubtitle(3)"}, ops->seen());

    // A service may answer with no interface; the proxy then returns null.
    service->answer = nullptr;
    EXPECT_EQ(nullptr, p.proxy->connect(client).get());
}

// Every stub answers -1 to a wrong token and calls nothing; codes it does
// not know go to the binder base, with a warning only from the callback stub.
TEST(SubtitleWire, StubsRefuseWrongTokensAndPassUnknownCodesOn) {
    sp<OpsDouble> ops = new OpsDouble();
    sp<ClientDouble> client = new ClientDouble();
    sp<ConnectDouble> service = new ConnectDouble();
    // The number is the highest code each stub knows: six operations, two callbacks, one connect.
    // The last field is the tag of the warning for an unknown code, or null where none is
    // expected.
    lumo::test::checkStubsRefuseWrongTokens({
        {"operations", ops, 6, nullptr},
        {"callback", client, 2, "ISubtitleManagerClient"},
        {"connection", service, 1, nullptr},
    });
    // These run after all the refused and unknown calls, so one that had slipped through to any of
    // the doubles would still be seen here.
    EXPECT_TRUE(ops->seen().empty());
    EXPECT_TRUE(client->seen.empty());
    EXPECT_EQ(nullptr, service->got.get());
}

}  // namespace
