// The channel operations protocol both ways: the real proxy, through a tap
// that records each request and reply, into the real stub of a service double.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ChannelDouble.h"
#include "ChannelFacadeOps.h"
#include "Descriptors.h"
#include "FieldPairs.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "StdoutCapture.h"
#include "TapBinder.h"

using namespace android;
using channeltest::ChannelDouble;
using lumo::test::isCall;
using lumo::test::parcelBytes;
using lumo::test::ProxyOver;
using lumo::test::ProxyThrough;
using lumo::test::Reply;
using lumo::test::requestBytes;

namespace {

using Body = std::function<void(Parcel&)>;

// The closure owns its copy of the vector, so a Body can be stored in the static table and
// replayed for requests and replies long after this call has returned.
Body words(std::vector<int32_t> w) {
    return [w](Parcel& p) {
        for (int32_t v : w) p.writeInt32(v);
    };
}

// Unlike the words, the name is captured as a bare pointer. Pass a string literal or something
// else that outlives the Body.
Body wordsThenName(std::vector<int32_t> w, const char* name) {
    return [w, name](Parcel& p) {
        for (int32_t v : w) p.writeInt32(v);
        p.writeString8(String8(name));
    };
}

// Runs the body on an empty parcel without an interface token, so the result compares directly
// with a reply, which carries none.
std::vector<uint8_t> bytesOf(const Body& body) {
    Parcel p;
    body(p);
    return parcelBytes(p);
}

// The values are chosen to expose conversion and ordering mistakes. 65535 would turn into -1 if
// sign-extended, 70000 does not fit in 16 bits, and -1 and -5 show whether signs survive. isSkip,
// isDelete and isHide stay false, so the seven flags travel as 1, 0, 1, 0, 1, 0, 1 and a shift by
// one place shows up.
ProgramInfo sampleProgram() {
    ProgramInfo p{};
    p.queryIndex = 11;
    p.number = 12;
    p.majorNum = 65535;
    p.minorNum = 14;
    p.progId = 70000;
    p.favorite = -1;
    p.isLock = true;
    p.isScramble = true;
    p.isVisible = true;
    p.isHide_Guide = true;
    p.serviceType = -5;
    p.screenMuteStatus = 3;
    p.serviceName = String8("BBC ONE");
    p.transportStreamId = 4;
    p.frequency = 474000;
    p.serviceId = 4165;
    p.antennaType = 2;
    return p;
}

// The sample's three wire orders, value by value.
void byCriteria(Parcel& p) {
    // The one order that carries queryIndex, the leading 11. The numeric fields end with
    // screenMuteStatus 3, frequency 474000, transportStreamId 4, serviceId 4165 and antennaType 2,
    // and the name comes last.
    for (int32_t v : {11, 12, 65535, 14, 70000, -1, 1, 0, 1, 0, 1, 0, 1, -5, 3, 474000, 4, 4165, 2}) {
        p.writeInt32(v);
    }
    p.writeString8(String8("BBC ONE"));
}
void byIndex(Parcel& p) {
    // Here the name follows serviceType directly, and transportStreamId 4 comes before
    // screenMuteStatus 3 and the frequency. A reader using another order would still find
    // plausible integers, so the orders must not be merged.
    for (int32_t v : {12, 65535, 14, 70000, -1, 1, 0, 1, 0, 1, 0, 1, -5}) p.writeInt32(v);
    p.writeString8(String8("BBC ONE"));
    for (int32_t v : {4, 3, 474000, 4165, 2}) p.writeInt32(v);
}
void current(Parcel& p) {
    // Differs from the by-index order in one place: screenMuteStatus 3 is written before the name
    // instead of after transportStreamId.
    for (int32_t v : {12, 65535, 14, 70000, -1, 1, 0, 1, 0, 1, 0, 1, -5, 3}) p.writeInt32(v);
    p.writeString8(String8("BBC ONE"));
    for (int32_t v : {4, 474000, 4165, 2}) p.writeInt32(v);
}

// Every field but queryIndex.
void expectSameProgram(const ProgramInfo& a, const ProgramInfo& b) {
    // queryIndex is left to the callers because its expected value depends on the operation: code
    // 6 carries it, while codes 24 and 25 leave the caller's value alone.
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.majorNum, b.majorNum);
    EXPECT_EQ(a.minorNum, b.minorNum);
    EXPECT_EQ(a.progId, b.progId);
    EXPECT_EQ(a.favorite, b.favorite);
    EXPECT_EQ(a.isLock, b.isLock);
    EXPECT_EQ(a.isSkip, b.isSkip);
    EXPECT_EQ(a.isScramble, b.isScramble);
    EXPECT_EQ(a.isDelete, b.isDelete);
    EXPECT_EQ(a.isVisible, b.isVisible);
    EXPECT_EQ(a.isHide, b.isHide);
    EXPECT_EQ(a.isHide_Guide, b.isHide_Guide);
    EXPECT_EQ(a.serviceType, b.serviceType);
    EXPECT_EQ(a.screenMuteStatus, b.screenMuteStatus);
    EXPECT_EQ(a.serviceName, b.serviceName);
    EXPECT_EQ(a.transportStreamId, b.transportStreamId);
    EXPECT_EQ(a.frequency, b.frequency);
    EXPECT_EQ(a.serviceId, b.serviceId);
    EXPECT_EQ(a.antennaType, b.antennaType);
}

// One operation seen from all sides: the words the proxy must send, the call that produces them,
// and what the service double must have received. The direct wire test and the facade test run the
// same rows, so a new operation needs one row here.
struct Row {
    const char* name;
    uint32_t code;
    Body request;  // after the token
    // Makes the call and checks its result. The second argument lets a row load the double with
    // data before calling.
    std::function<void(IChannelManager&, ChannelDouble&)> act;
    // The call as the double logs it, with arguments after unmarshalling. This is where sign or
    // zero extension on the stub side becomes visible.
    std::string seen;
    // An empty function tests as false, so rows without an expected reply skip the byte comparison
    // and rely on the checks in act.
    Body reply = {};  // when set: the reply the stub wrote
};

// Built once on first use and then shared by reference. The expected results assume a double that
// answers true, -7 and "BBC", so each runner has to set those values before it calls act.
const std::vector<Row>& channelRows() {
    static const std::vector<Row> rows = {
        {"disconnect", 1, words({}), [](auto& c, auto&) { c.disconnect(); }, "disconnect()"},
        {"addProgramToFavorite", 2, words({1, 2, -1, 70000}),
         [](auto& c, auto&) { c.addProgramToFavorite(1, 2, -1, 70000); },
         "addProgramToFavorite(1,2,-1,70000)"},
        {"changeToFirstService", 3, words({2, 4}),
         [](auto& c, auto&) { EXPECT_TRUE(c.changeToFirstService(2, 4)); }, "changeToFirstService(2,4)"},
        {"genMixProgList", 34, words({1}), [](auto& c, auto&) { EXPECT_TRUE(c.genMixProgList(true)); },
         "genMixProgList(true)"},
        {"deleteProgramFromFavorite", 4, words({1, 2, 3, 4}),
         [](auto& c, auto&) { c.deleteProgramFromFavorite(1, 2, 3, 4); },
         "deleteProgramFromFavorite(1,2,3,4)"},
        {"getCurrChannelNumber", 10, words({}),
         [](auto& c, auto&) { EXPECT_EQ(c.getCurrChannelNumber(), -7); }, "getCurrChannelNumber()"},
        {"getProgramAttribute", 14, words({1, 2, -3, -4}),
         [](auto& c, auto&) { EXPECT_TRUE(c.getProgramAttribute(1, 2, -3, -4)); },
         "getProgramAttribute(1,2,-3,-4)"},
        {"getProgramCount", 17, words({2}), [](auto& c, auto&) { EXPECT_EQ(c.getProgramCount(2), -7); },
         "getProgramCount(2)"},
        {"getProgramInfo by criteria", 6, words({21, 22, -23, 24, -25, 26, 27}),
         [](auto& c, auto& d) {
             // The double answers from info, so this has to be set before the call. The criteria
             // supply the first six request words, and the separate argument 27 is the seventh.
             d.info = sampleProgram();
             ProgramInfoQueryCriteria q{21, 22, -23, 24, -25, 26};
             ProgramInfo got{};
             c.getProgramInfo(q, 27, &got);
             EXPECT_EQ(got.queryIndex, 11);
             expectSameProgram(got, sampleProgram());
         },
         "getProgramInfo(21,22,-23,24,-25,26,27)", byCriteria},
        {"getProgramName replaces the caller's name", 16, words({5, 1, -2}),
         [](auto& c, auto&) {
             // Starts with other text to show that the result replaces it and is not appended. The
             // double logs an empty name, so the caller's old text never travels to the service.
             String8 name("previous");
             c.getProgramName(5, 1, -2, name);
             EXPECT_EQ(name, String8("BBC"));
         },
         "getProgramName(5,1,-2,\"\")", [](Parcel& p) { p.writeString8(String8("BBC")); }},
        {"moveProgram", 15, words({1, 2}), [](auto& c, auto&) { c.moveProgram(1, 2); }, "moveProgram(1,2)"},
        {"programDown", 12, words({6}), [](auto& c, auto&) { c.programDown(6); }, "programDown(6)"},
        {"programUp", 11, words({1}), [](auto& c, auto&) { c.programUp(1); }, "programUp(1)"},
        {"returnToPreviousProgram", 7, words({}), [](auto& c, auto&) { c.returnToPreviousProgram(); },
         "returnToPreviousProgram()"},
        {"selectProgram by number sign-extends", 8, words({5, -1, -2}),
         [](auto& c, auto&) { c.selectProgram(5, int8_t(-1), int16_t(-2)); }, "selectProgram(5,-1,-2)"},
        {"setProgramAttribute", 13, words({5, 2, 3, 4, 1}),
         [](auto& c, auto&) { c.setProgramAttribute(5, 2, 3, 4, true); },
         "setProgramAttribute(5,2,3,4,true)"},
        {"setProgramName", 5, wordsThenName({1, -2, 3}, "News"),
         [](auto& c, auto&) { c.setProgramName(1, int16_t(-2), 3, String8("News")); },
         "setProgramName(1,-2,3,\"News\")"},
        {"switchPrograms", 9, words({1, 2}), [](auto& c, auto&) { c.switchPrograms(1, 2); },
         "switchPrograms(1,2)"},
        {"getNvodReferenceServicesCount", 18, words({}),
         [](auto& c, auto&) { EXPECT_EQ(c.getNvodReferenceServicesCount(), -7); },
         "getNvodReferenceServicesCount()"},
        {"UpdateSscPara", 20, words({}), [](auto& c, auto&) { EXPECT_TRUE(c.UpdateSscPara()); },
         "UpdateSscPara()"},
        {"setDebugMode", 21, words({1}), [](auto& c, auto&) { c.setDebugMode(true); }, "setDebugMode(true)"},
        {"selectProgram by id", 37, words({-1}),
         [](auto& c, auto&) { EXPECT_TRUE(c.selectProgram(uint32_t(0xFFFFFFFF))); },
         "selectProgramByID(4294967295)"},
        {"selectProgram by major and minor zero-extends", 22, words({65535, 3}),
         [](auto& c, auto&) { EXPECT_TRUE(c.selectProgram(uint16_t(65535), uint16_t(3))); },
         "selectProgramByMajorMinor(65535,3)"},
        {"setProgramName by major and minor", 23, wordsThenName({65535, 1}, "News"),
         [](auto& c, auto&) { c.setProgramName(uint16_t(65535), uint16_t(1), String8("News")); },
         "setProgramNameByMajorMinor(65535,1,\"News\")"},
        {"getProgramInfo by index keeps queryIndex and all of progId", 24, words({3}),
         [](auto& c, auto& d) {
             d.info = sampleProgram();
             ProgramInfo got{};
             // A marker value: the by-index reply has no queryIndex, so 99 must survive. If the
             // proxy read one anyway, the following fields would shift by one word as well.
             got.queryIndex = 99;
             c.getProgramInfo(3, &got);
             EXPECT_EQ(got.queryIndex, 99);
             expectSameProgram(got, sampleProgram());
         },
         "getProgramInfoByIndex(3)", byIndex},
        {"getCurrentProgramInfo keeps queryIndex and all of progId", 25, words({}),
         [](auto& c, auto& d) {
             d.info = sampleProgram();
             ProgramInfo got{};
             c.getCurrentProgramInfo(&got);
             // The sample holds 11, yet the result stays 0, because this reply doesn't carry the
             // field either.
             EXPECT_EQ(got.queryIndex, 0);
             expectSameProgram(got, sampleProgram());
         },
         "getCurrentProgramInfo()", current},
        {"changeDtvToManualFirstService sends all 32 bits", 26, words({70000}),
         [](auto& c, auto&) { EXPECT_TRUE(c.changeDtvToManualFirstService(70000)); },
         "changeDtvToManualFirstService(70000)"},
        {"deleteAllMainList", 27, words({}), [](auto& c, auto&) { EXPECT_TRUE(c.deleteAllMainList()); },
         "deleteAllMainList()"},
        {"deleteDtvMainList", 28, words({}), [](auto& c, auto&) { EXPECT_TRUE(c.deleteDtvMainList()); },
         "deleteDtvMainList()"},
        {"deleteAtvMainList", 29, words({}), [](auto& c, auto&) { EXPECT_TRUE(c.deleteAtvMainList()); },
         "deleteAtvMainList()"},
        {"deleteChannelInformationByRf", 30, words({-3}),
         [](auto& c, auto&) { EXPECT_TRUE(c.deleteChannelInformationByRf(-3)); },
         "deleteChannelInformationByRf(-3)"},
        {"getCurrentChannelInformation", 31, words({}),
         [](auto& c, auto& d) {
             // Five different values, one of them negative and one above 16 bits, so swapped,
             // narrowed or unsigned fields fail the checks below.
             d.channel = ChannelInfo{7, 8, -2, 70000, 9};
             ChannelInfo got{};
             c.getCurrentChannelInformation(&got);
             EXPECT_EQ(got.major_num, 7);
             EXPECT_EQ(got.minor_num, 8);
             EXPECT_EQ(got.m_u8RFCh, -2);
             EXPECT_EQ(got.m_u32ProgID, 70000);
             EXPECT_EQ(got.m_u32ID, 9);
         },
         "getCurrentChannelInformation()", words({7, 8, -2, 70000, 9})},
        {"changeProgramList", 32, words({}), [](auto& c, auto&) { EXPECT_TRUE(c.changeProgramList()); },
         "changeProgramList()"},
        {"getProgramInfoById passes the caller's parcels", 33, words({42}),
         [](auto& c, auto&) {
             // This operation takes raw parcels, so the caller writes the token and the argument
             // itself. The bytes at the tap must still look like those of any other request, and
             // the reply is read from its first word.
             Parcel request, reply;
             request.writeInterfaceToken(IChannelManager::descriptor);
             request.writeInt32(42);
             EXPECT_EQ(c.getProgramInfoById(request, &reply), NO_ERROR);
             EXPECT_EQ(reply.readInt32(), -7);
         },
         "getProgramInfoById(42)"},
        {"isRFNumberValid sign-extends", 35, words({-3}),
         [](auto& c, auto&) { EXPECT_TRUE(c.isRFNumberValid(-3)); }, "isRFNumberValid(-3)"},
        {"setTvDirectTuning", 36, words({65535, 2}),
         [](auto& c, auto&) { EXPECT_TRUE(c.setTvDirectTuning(65535, 2)); }, "setTvDirectTuning(65535,2)"},
    };
    return rows;
}

TEST(ChannelWire, EveryOperationTravelsBothWays) {
    const std::vector<Row>& rows = channelRows();
    {
        // Checks the table before using it. A row with two equal arguments, such as {2, 2}, would
        // still pass if the proxy or the stub swapped them.
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : rows) {
            Parcel p;
            r.request(p);
            words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), p));
        }
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new double for each row keeps loaded data and logged calls from leaking into the next
        // one, which also makes the exact count of one below valid.
        sp<ChannelDouble> service = new ChannelDouble();
        service->b = true;
        // The answers differ from what a failed read gives, which is false, 0 and an empty string.
        // A reply that got lost on the way therefore can't pass as a good one.
        service->i = -7;
        service->s = String8("BBC");
        ProxyThrough<IChannelManager> wire(service);
        lumo::test::StdoutCapture capture;
        row.act(*wire.proxy, *service);
        EXPECT_EQ(capture.take(), "") << "proxy and stub print nothing";
        // Fatal on purpose: without exactly one recorded call, looking at the last one would be
        // meaningless. The check on seen further down works the same way.
        ASSERT_EQ(wire.tap->callCount(), 1u);
        EXPECT_TRUE(isCall(wire.tap->lastCall(), row.code,
                           requestBytes(IChannelManager::descriptor, row.request)));
        ASSERT_EQ(service->seen.size(), 1u);
        EXPECT_EQ(service->last(), row.seen);
        if (row.reply) {
            EXPECT_EQ(wire.tap->lastReplyBytes(), bytesOf(row.reply));
        }
    }
}

TEST(ChannelWire, StubRefusesAWrongTokenAndLeavesUnknownCodesToTheBase) {
    // The range reaches one code past each end: 0 and 38 have no case, and neither does 19 in the
    // middle. A newly added code has to be reflected in hasCase and perhaps in the upper bound.
    for (uint32_t code = 0; code <= 38; ++code) {
        SCOPED_TRACE(code);
        sp<ChannelDouble> service = new ChannelDouble();
        Parcel data, reply;
        // A well-formed token, but that of the client interface. Codes with a case must compare it
        // and return -1 before they touch the double or the reply; the others never get as far as
        // a token check and return the base class's error.
        data.writeInterfaceToken(String16(lumo::test::descriptor::kChannelManagerClient));
        data.writeInt32(1);
        bool hasCase = code >= 1 && code <= 37 && code != 19;
        // Transacts on the stub directly, without a proxy, because the proxy would write the right
        // token.
        EXPECT_EQ(IInterface::asBinder(sp<IChannelManager>(service))->transact(code, data, &reply),
                  hasCase ? -1 : UNKNOWN_TRANSACTION);
        EXPECT_TRUE(service->seen.empty());
        EXPECT_EQ(reply.dataSize(), 0u);
    }
}

TEST(ChannelWire, ProxyReadsEveryNonZeroBoolAsTrue) {
    ProxyOver<IChannelManager> over;
    over.binder->setReply(Reply::int32s({7}));
    EXPECT_TRUE(over.proxy->genMixProgList(false));
    EXPECT_TRUE(isCall(over.binder->lastCall(), 34, IChannelManager::descriptor, {0}));
    over.binder->setReply(Reply::with([](Parcel& p) {
        // The first six words fill queryIndex to favorite. The next two, 2 and -1, land on isLock
        // and isSkip, and the eleven zeros cover the other five flags and the six numeric fields
        // before the name. A proxy that compared with 1 would read both flags as false.
        for (int32_t v : {1, 2, 3, 4, 5, 6, 2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) p.writeInt32(v);
        p.writeString8(String8("x"));
    }));
    ProgramInfoQueryCriteria q{};
    ProgramInfo got{};
    over.proxy->getProgramInfo(q, 0, &got);
    EXPECT_TRUE(got.isLock);
    EXPECT_TRUE(got.isSkip);
}

TEST(ChannelWire, FailedTransactionsReadZeros) {
    ProxyOver<IChannelManager> over;
    over.binder->setReply(Reply::failing(DEAD_OBJECT));
    // Starts fully filled, so each zero checked below must have been written by the failed call
    // and can't be a leftover default.
    ProgramInfo got = sampleProgram();
    over.proxy->getCurrentProgramInfo(&got);
    EXPECT_EQ(got.queryIndex, 11) << "not carried by code 25";
    EXPECT_EQ(got.number, 0);
    EXPECT_EQ(got.serviceName, String8());
    String8 name("old");
    over.proxy->getProgramName(1, 0, 0, name);
    EXPECT_EQ(name, String8());
    EXPECT_EQ(over.proxy->getProgramCount(0), 0);
    Parcel request, reply;
    request.writeInterfaceToken(IChannelManager::descriptor);
    // The raw call hands the transport status back to the caller, whereas the typed calls above
    // hide it behind zeros and empty strings.
    EXPECT_EQ(over.proxy->getProgramInfoById(request, &reply), DEAD_OBJECT);
}

// The proxy forwards the caller's parcel as it is and adds no token. The stub therefore finds 42
// where the token belongs and refuses the call before the double sees it.
TEST(ChannelWire, RawRequestWithoutTokenIsRefused) {
    sp<ChannelDouble> service = new ChannelDouble();
    ProxyThrough<IChannelManager> wire(service);
    Parcel bare, reply;
    bare.writeInt32(42);
    EXPECT_EQ(wire.proxy->getProgramInfoById(bare, &reply), -1);
    EXPECT_TRUE(service->seen.empty());
}


using ChannelService = lumo::test::OpsHandingService<BnChannelManagerService, IChannelManager, IChannelManagerClient, ChannelDouble>;

class ChannelFacadeWire : public lumo::test::FacadeFixture<ChannelManager, ChannelService> {
protected:
    ChannelFacadeWire() : FacadeFixture("tarvo.channelManager") {}
};

TEST_F(ChannelFacadeWire, EveryRowThroughTheFacade) {
    // The service creates the doubles itself, so the test can't set them up directly and passes
    // the setup in here. The values must match those in EveryOperationTravelsBothWays, because the
    // same rows check them.
    service->prepare = [](ChannelDouble& d) {
        d.b = true;
        d.i = -7;
        d.s = String8("BBC");
    };
    everyRowThroughTheFacade<facadeops::ChannelManagerOps>(channelRows(), 1);
}

}  // namespace
