// The parental-control protocol both ways: the real proxies, through a tap
// that records each request, into the real stubs of service doubles.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log/log.h>
#include <parentalcontrolmanager/IParentalcontrolManager.h>
#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>
#include <parentalcontrolmanager/IParentalcontrolManagerService.h>
#include <parentalcontrolmanager/ParentalcontrolManagerType.h>

#include "FieldPairs.h"
#include "ParentalDoubles.h"
#include "PatternTestSupport.h"
#include "RecordingBinder.h"
#include "TapBinder.h"

using namespace android;
using lumo::test::isCall;
using lumo::test::parcelBytes;
using lumo::test::ProxyOver;
using lumo::test::ProxyThrough;
using lumo::test::RemoteStandIn;
using lumo::test::Reply;
using pctest::OpsDouble;

namespace {

// One operation as seen from three places: the call on the proxy, the code and words on the wire,
// and the text the double records when the stub has decoded them.
struct Row {
    const char* name;
    uint32_t code;
    std::vector<int32_t> request;  // after the token
    // Takes the double as well as the proxy, so that a row can change the answer before it calls,
    // as the false case of isSystemLock does.
    std::function<void(IParentalcontrolManager&, OpsDouble&)> act;
    const char* seen;
};

TEST(ParentalWire, EveryOperationTravelsBothWays) {
    // The getters expect -7 without any setup because that is the double's stock answer. Codes 10
    // and 11 are absent here; they carry caller-made parcels and have their own test below. An
    // unsigned argument travels as the int32 with the same bits, so 4294967295 is -1 in the
    // request and is 4294967295 again in the double.
    const Row rows[] = {
        {"disconnect", 1, {}, [](auto& p, auto&) { p.disconnect(); }, "disconnect()"},
        {"GetParentalControlRating", 2, {},
         [](auto& p, auto&) { EXPECT_EQ(-7, p.GetParentalControlRating()); },
         "GetParentalControlRating()"},
        {"setParentalControlRating", 3, {-3}, [](auto& p, auto&) { p.setParentalControlRating(-3); },
         "setParentalControlRating(-3)"},
        {"GetParentalPassword", 4, {}, [](auto& p, auto&) { EXPECT_EQ(-7, p.GetParentalPassword()); },
         "GetParentalPassword()"},
        {"setParentalPassword", 5, {1234}, [](auto& p, auto&) { p.setParentalPassword(1234); },
         "setParentalPassword(1234)"},
        {"setSystemLock", 6, {1}, [](auto& p, auto&) { p.setSystemLock(true); }, "setSystemLock(true)"},
        {"isSystemLock true", 7, {}, [](auto& p, auto&) { EXPECT_TRUE(p.isSystemLock()); },
         "isSystemLock()"},
        {"isSystemLock false", 7, {},
         [](auto& p, auto& o) {
             // The double starts out locked, which the preceding row relies on, so only this row
             // has to set the field.
             o.locked = false;
             EXPECT_FALSE(p.isSystemLock());
         },
         "isSystemLock()"},
        {"getParentalObjectiveContent", 8, {},
         [](auto& p, auto&) { EXPECT_EQ(-7, p.getParentalObjectiveContent()); },
         "getParentalObjectiveContent()"},
        {"setParentalObjectiveContent", 9, {70000},
         [](auto& p, auto&) { p.setParentalObjectiveContent(70000); },
         "setParentalObjectiveContent(70000)"},
        {"getAgebyParentalRating zero-extends the age", 12, {-1},
         [](auto& p, auto&) { EXPECT_EQ(0xfe, p.getAgebyParentalRating(0xffffffffu)); },
         "getAgebyParentalRating(4294967295)"},
        {"getParentalRatingByAge", 13, {52, 200, 1},
         [](auto& p, auto&) { EXPECT_EQ(0xfffffff0u, p.getParentalRatingByAge(E_BRAZIL, 200, true)); },
         "getParentalRatingByAge(52,200,true)"},
    };
    {
        // This checks the table and not the protocol. Arguments with equal values would hide a
        // swap between proxy and stub; 52, 200 and 1 in the last row would not.
        std::vector<lumo::test::FieldRow> words;
        for (const auto& r : rows) words.push_back(lumo::test::wordRow("code " + std::to_string(r.code), r.request));
        EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words));
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new double and tap for each row keep the call count, the recorded text and a changed
        // lock answer from leaking into the next row.
        sp<OpsDouble> ops = new OpsDouble();
        ProxyThrough<IParentalcontrolManager> p(ops);
        r.act(*p.proxy, *ops);
        // Fatal on failure, because the next check reads the last recorded call and needs one to
        // exist.
        ASSERT_EQ(1u, p.tap->callCount());
        EXPECT_TRUE(isCall(p.tap->lastCall(), r.code, IParentalcontrolManager::descriptor, r.request));
        // Compares the whole list, so a stub that called the service twice or called a second
        // operation would fail as well.
        EXPECT_EQ(std::vector<std::string>{r.seen}, ops->seen());
    }
}

// The reader keeps the low 8 bits of the age and compares the lock with 0;
// the stub narrows the age and reads any flag but 0 as true. A failed call
// reads zeros.
TEST(ParentalWire, NarrowingOnBothSides) {
    // No stub is involved here: the canned replies hold values that a bool or an 8-bit age could
    // not express, which tests the reading side of the proxy alone. Of 0x112 the low byte 0x12
    // remains, and 5 reads as true.
    ProxyOver<IParentalcontrolManager> p;
    p.binder->setReply(12, Reply::int32s({0x112}));
    p.binder->setReply(7, Reply::int32s({5}));
    EXPECT_EQ(0x12, p.proxy->getAgebyParentalRating(1));
    EXPECT_TRUE(p.proxy->isSystemLock());

    sp<OpsDouble> ops = new OpsDouble();
    // Goes straight to the stub, since the bool parameter of the proxy has no way to send -2. The
    // three flags give false, true and true.
    for (int32_t lock : {0, 1, -2}) {
        // The parcels are made anew in each pass; a reused one would still hold the token and flag
        // of the pass before.
        Parcel data, reply;
        data.writeInterfaceToken(IParentalcontrolManager::descriptor);
        data.writeInt32(lock);
        EXPECT_EQ(NO_ERROR, ops->transact(6, data, &reply));
    }
    Parcel data, reply;
    data.writeInterfaceToken(IParentalcontrolManager::descriptor);
    // 0x1c8 is 456, and its low byte 0xc8 is 200, the age the double reports. The country 25
    // passes unchanged and the flag 5 becomes true.
    for (int32_t w : {25, 0x1c8, 5}) data.writeInt32(w);
    EXPECT_EQ(NO_ERROR, ops->transact(13, data, &reply));
    EXPECT_EQ((std::vector<std::string>{"setSystemLock(false)", "setSystemLock(true)",
                                        "setSystemLock(true)", "getParentalRatingByAge(25,200,true)"}),
              ops->seen());

    ProxyOver<IParentalcontrolManager> failing;
    // Given without a code, this reply serves all three different calls below.
    failing.binder->setReply(Reply::failing(DEAD_OBJECT));
    EXPECT_EQ(0, failing.proxy->GetParentalPassword());
    EXPECT_FALSE(failing.proxy->isSystemLock());
    EXPECT_EQ(0u, failing.proxy->getParentalRatingByAge(1, 2, false));
}

// Codes 10 and 11 send the caller's parcel as it is (the token is the
// caller's) and leave the service's answer in the caller's reply; without
// the token the stub refuses and the reply stays empty.
TEST(ParentalWire, CallerParcelsPassThroughUnchanged) {
    using Op = void (IParentalcontrolManager::*)(const Parcel&, Parcel*);
    // The member pointer lets both operations run through one body, as they differ only in name
    // and code.
    struct Case {
        const char* op;
        uint32_t code;
        Op call;
    };
    for (const Case& c : {Case{"constructParentalRatingCollection", 10,
                               &IParentalcontrolManager::constructParentalRatingCollection},
                          Case{"getCountryParentalRatingEnumeration", 11,
                               &IParentalcontrolManager::getCountryParentalRatingEnumeration}}) {
        SCOPED_TRACE(c.op);
        sp<OpsDouble> ops = new OpsDouble();
        ProxyThrough<IParentalcontrolManager> p(ops);
        Parcel request, reply;
        request.writeInterfaceToken(IParentalcontrolManager::descriptor);
        request.writeInt32(E_BRAZIL);
        // A second word after the country shows that the proxy forwards the rest of the parcel
        // too, not just the field it might know about.
        request.writeInt32(-9);
        ((*p.proxy).*c.call)(request, &reply);
        ASSERT_EQ(1u, p.tap->callCount());
        // Compares the raw bytes of the whole parcel, token included, so a proxy that added a
        // token of its own would fail.
        EXPECT_TRUE(isCall(p.tap->lastCall(), c.code, parcelBytes(request)));
        EXPECT_EQ(std::vector<std::string>{std::string(c.op) + "(52,-9)"}, ops->seen());
        // Rewinds before reading. The 8 bytes are the two int32 values of the double's answer, 3
        // and -1, with nothing put before or after them.
        reply.setDataPosition(0);
        EXPECT_EQ(8u, reply.dataSize());
        EXPECT_EQ(3, reply.readInt32());
        EXPECT_EQ(-1, reply.readInt32());

        // Empties the record of the first call, so that the final check speaks for the call
        // without a token.
        ops->clear();
        Parcel bare, bareReply;
        bare.writeInt32(E_BRAZIL);
        ((*p.proxy).*c.call)(bare, &bareReply);
        // The proxy still sends the bare parcel, which places the refusal in the stub and not on
        // the calling side.
        EXPECT_TRUE(isCall(p.tap->lastCall(), c.code, parcelBytes(bare)));
        EXPECT_EQ(0u, bareReply.dataSize());
        EXPECT_TRUE(ops->seen().empty());
    }
}

using ClientDouble = lumo::test::KsrvClientDouble<BnParentalcontrolManagerClient>;

using ConnectDouble = lumo::test::ConnectDouble<BnParentalcontrolManagerService, IParentalcontrolManager, IParentalcontrolManagerClient>;

TEST(ParentalWire, CallbackCarriesThreeValuesAndPrintsNothing) {
    lumo::test::checkKsrvCallbacks<IParentalcontrolManagerClient, BnParentalcontrolManagerClient>(
        false);
}

TEST(ParentalWire, ConnectCarriesBindersBothWays) {
    sp<ConnectDouble> service = new ConnectDouble();
    sp<OpsDouble> ops = new OpsDouble();
    sp<RemoteStandIn> opsRemote = new RemoteStandIn(ops);
    service->answer = interface_cast<IParentalcontrolManager>(opsRemote);
    ProxyThrough<IParentalcontrolManagerService> p(service);
    sp<ClientDouble> client = new ClientDouble();

    sp<IParentalcontrolManager> got = p.proxy->connect(client);
    ASSERT_NE(nullptr, got.get());
    EXPECT_EQ(1u, p.tap->lastCall().code);
    // The service must receive the very binder the client was registered with, not a new object
    // that merely behaves like it.
    EXPECT_EQ(IInterface::asBinder(client), IInterface::asBinder(service->got));
    EXPECT_EQ(sp<IBinder>(opsRemote), IInterface::asBinder(got));
    // Matching binders alone would not prove that the returned interface works, so one call is
    // sent through it.
    got->setParentalPassword(42);
    EXPECT_EQ(std::vector<std::string>{"setParentalPassword(42)"}, ops->seen());

    // A service that declines must come out as a null interface, not as a proxy wrapped around
    // nothing.
    service->answer = nullptr;
    EXPECT_EQ(nullptr, p.proxy->connect(client).get());
}

// Every stub answers -1 to a wrong token and calls nothing; codes it does
// not know go to the binder base, with a warning only from the callback stub.
TEST(ParentalWire, StubsRefuseWrongTokensAndPassUnknownCodesOn) {
    sp<OpsDouble> ops = new OpsDouble();
    sp<ClientDouble> client = new ClientDouble();
    sp<ConnectDouble> service = new ConnectDouble();
    // The last field is the log tag under which an unknown code should warn, null where silence is
    // expected. Code 13 is getParentalRatingByAge and code 1 is connect, so a wrong token is the
    // only reason for those two to be refused.
    lumo::test::checkStubsRefuseWrongTokens({
        {"operations", ops, 13, nullptr},
        {"callback", client, 2, "IParentalcontrolManagerClient"},
        {"connection", service, 1, nullptr},
    });
    EXPECT_TRUE(ops->seen().empty());
    EXPECT_TRUE(client->seen.empty());
    EXPECT_EQ(nullptr, service->got.get());
}

// The suites pass these values to the player; every country's value is its
// place in the list.
TEST(CountryEnumeration, ValuesAreThePositionsWithoutGaps) {
    // Written out by hand in the expected order, so inserting, removing or moving a country in the
    // header breaks the loop below at the first value that shifted.
    const MEMBER_COUNTRY order[] = {
        E_AUSTRALIA, E_AUSTRIA, E_BELGIUM, E_BULGARIA, E_CROATIA, E_CZECH, E_DENMARK, E_FINLAND,
        E_FRANCE, E_GERMANY, E_GREECE, E_HUNGARY, E_ITALY, E_LUXEMBOURG, E_NETHERLANDS, E_NORWAY,
        E_POLAND, E_PORTUGAL, E_RUMANIA, E_RUSSIA, E_SERBIA, E_SLOVENIA, E_SPAIN, E_SWEDEN,
        E_SWITZERLAND, E_UK, E_NEWZEALAND, E_ARAB, E_ESTONIA, E_HEBREW, E_LATVIA, E_SLOVAKIA,
        E_TURKEY, E_IRELAND, E_JAPAN, E_PHILIPPINES, E_THAILAND, E_MALDIVES, E_URUGUAY, E_PERU,
        E_ARGENTINA, E_CHILE, E_VENEZUELA, E_ECUADOR, E_COSTARICA, E_PARAGUAY, E_BOLIVIA, E_BELIZE,
        E_NICARAGUA, E_GUATEMALA, E_CHINA, E_TAIWAN, E_BRAZIL, E_CANADA, E_MEXICO, E_US,
        E_SOUTHKOREA, E_FIJI, E_UZBEK, E_TAJIKISTAN, E_ETHIOPIA, E_AZERBAIJAN, E_SOUTHAFRICA,
        E_ALGERIA, E_EGYPT, E_SAUDI_ARABIA, E_IRAN, E_IRAQ, E_NAMIBIA, E_JORDAN, E_KUWAIT,
        E_INDONESIA, E_ISRAEL, E_QATAR, E_NIGERIA, E_ZEMBABWE, E_LITHUANIA, E_MOROCCO, E_TUNIS,
        E_INDIA, E_VIETNAM, E_HONGKONG, E_COLOMBIA, E_MALAYSIA, E_SINGAPORE, E_UKRAINE,
        E_PAKISTAN, E_MACEDONIA, E_OTHERS, E_COUNTRY_NUM,
    };
    // 89 countries plus the closing E_COUNTRY_NUM. Without this check a country left off the end
    // of the list would go unnoticed by the loop.
    ASSERT_EQ(90u, std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(int32_t(i), order[i]) << "position " << i;
    // Literal values for the countries used in the other tests, where 52 and 25 appear as plain
    // numbers in requests.
    EXPECT_EQ(52, E_BRAZIL);
    EXPECT_EQ(25, E_UK);
    EXPECT_EQ(55, E_US);
    EXPECT_EQ(89, E_COUNTRY_NUM);
    // Checked at compile time: an enumeration of another size would no longer match the single
    // word written for it.
    static_assert(sizeof(MEMBER_COUNTRY) == 4, "travels as one int32");
}

}  // namespace
