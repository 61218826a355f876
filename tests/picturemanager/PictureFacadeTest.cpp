// The picture facade over the shared pattern: texts, the operation rule and
// its defaults, window unpacking, events, death and destruction.
#include <atomic>
#include <functional>
#include <numeric>
#include <thread>

#include <common/LumoFacade.h>
#include <gtest/gtest.h>
#include <log/log.h>

#include "FieldPairs.h"
#include "PictureDoubles.h"
#include "StdoutCapture.h"

using namespace android;
using namespace picturetest;
using lumo::test::isCall;
using lumo::test::LogCapture;
using lumo::test::WireTap;

namespace {

// Fixture that puts a service double behind a wire tap and answers the library's service lookup
// with that tap, so connect() runs its real path while the tests see what crosses the binder.
// gtest builds a new fixture for each test, so recorded calls, clients and counters start empty.
class PictureFacade : public ::testing::Test {
protected:
    // The double must exist before the tap that wraps it, and both before the finder, which hands
    // out the tap. The finder captures this, so it is valid only while the fixture lives.
    void SetUp() override {
        service = new ServiceDouble();
        published = new WireTap(service);
        lumo::setServiceFinder([this](const String16& name) -> sp<IBinder> {
            // Counted before the name and publish checks, so failed lookups count too; the retry
            // test relies on that when it expects 3.
            ++lookups;
            // A null answer stands for a service that is not registered, either because another
            // name was asked for or because a test turned publish off.
            if (name != String16("tarvo.PictureManager") || !publish) return nullptr;
            return published;
        });
    }
    // The finder refers to fixture members, so it is removed here, before the fixture is
    // destroyed; a later lookup through it would otherwise touch a dead object.
    void TearDown() override {
        published->kill();
        lumo::setServiceFinder(nullptr);
    }
    // Connects and records a failure if that yields null. ASSERT_NE cannot be used in a function
    // that returns a value, so the failure does not stop the test here; callers repeat the check
    // with ASSERT_NE before they dereference the result.
    sp<PictureManager> connected() {
        sp<PictureManager> pm = PictureManager::connect();
        EXPECT_NE(pm, nullptr);
        return pm;
    }

    // Keeps per-connection records: ops, taps and clients are indexed by connection, and the tests
    // that connect once use index 0.
    sp<ServiceDouble> service;
    // The binder that the finder gives out. It carries the connect traffic, while the operations
    // of a connection go through service->taps.
    sp<WireTap> published;
    std::atomic<int> lookups{0};
    // Read at each lookup, so a test can withdraw the service and bring it back while the same
    // finder stays installed.
    bool publish = true;
};

// Three lookups with a warning between tries make two warnings, and the final failure logs one
// error instead of a third warning. The exact counts fix the number of tries as well as the texts.
TEST_F(PictureFacade, UnpublishedServiceGivesItsOwnWarningAndError) {
    publish = false;
    LogCapture log;
    EXPECT_EQ(PictureManager::connect(), nullptr);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(
        log.count(ANDROID_LOG_WARN, "PictureManager", "PictureService not published, waiting...\n"),
        2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "PictureManager", "Can't get tarvo.Picture service!\n"),
              1u);
    // A failed connect must not be remembered: once the service is published, the next call has to
    // look it up again and succeed.
    publish = true;
    EXPECT_NE(PictureManager::connect(), nullptr);
}

// Each call returns its result, then its out-values.
using V = std::vector<int64_t>;

// One call, with the same arguments, through the facade and straight through
// the library's proxy (or, where the two differ, the proxy call the facade
// stands for).
struct BothWays {
    // Takes one generic lambda and stores it twice. Its auto& parameter is instantiated once for
    // PictureManager and once for IPictureManager, so both sides are certain to use the same
    // arguments. The constructor is not explicit, which lets a table row name a bare lambda.
    template <typename F>
    BothWays(F f) : facade(f), proxy(f) {}
    // For operations whose two signatures differ, such as setCropWindow, where the facade takes a
    // struct and the proxy takes four integers. A row selects it by putting two callables in
    // braces.
    template <typename F, typename G>
    BothWays(F f, G g) : facade(f), proxy(g) {}
    std::function<V(PictureManager&)> facade;
    std::function<V(IPictureManager&)> proxy;
};

// One table line for expectEachForwardsLikeTheProxy: the call, the operation it must reach and
// what it must give once the facade is disconnected.
struct DefaultRow {
    // Serves as the trace label and is also compared with the operation name the double records,
    // so it must match the service's spelling exactly. Overloads may share a name.
    const char* name;
    BothWays call;
    // The result followed by the out-values, in the order the lambda returns them. It stays empty
    // for calls that return nothing, and the check that connected and unconnected values differ is
    // then skipped.
    V whenNotConnected;
    // Such rows read back the arguments they passed in, to show that the call did not alter them.
    // Connected and unconnected values are then equal by design, so the check that they differ has
    // to be left out.
    bool inputsOnly = false;  // the values are the call's own inputs, left alone
    // Changes to the service's answer for this row, the same on both sides.
    std::function<void(PictureOpsDouble&)> arrange = nullptr;
};

// The service's usual answer: a result, distinct out-values, a panel and a
// timing list, none of them a default.
void answerDistinctly(PictureOpsDouble& d) {
    // The out-values run from 0x51620111 to 0x51623330 in steps of 0x111. They stay distinct and
    // non-zero even when cut to their low 16 or low 8 bits, so a swapped or dropped value also
    // shows in narrow fields.
    d.answer = 0x7A5B3C4D;
    // The same double serves row after row and a row's arrange step may have edited the list, so
    // it is rebuilt rather than extended.
    d.outs.clear();
    // 48 is the longest list a row reads back, the one for GetFacColorSpaceRegValue.
    for (int32_t i = 0; i < 48; ++i) d.outs.push_back(0x51620000 + 0x111 * (i + 1));
    d.panel = {0x51630001u, 0x51630002u};
    // Three records whose progressive flags run true, false, true, the opposite of what the timing
    // list row puts in its first three slots, so a flag that was not copied is noticed.
    d.timings = {{0xD101, 0xD102, 0xD103, true, 0xD105},
                 {0xD111, 0xD112, 0xD113, false, 0xD115},
                 {0xD121, 0xD122, 0xD123, true, 0xD125}};
}

// n values first, first + 1, ...
V counting(int64_t first, size_t n) {
    V v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Joins two lists rather than adding element by element: V{0} + counting(0x47000000, 4) has five
// values. The left side is taken by value, so the caller's list is not changed.
V operator+(V a, const V& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Flag i of a record of n bools is `first` for even i, the other value for
// odd i: two adjacent flags never agree.
template <typename R>
void alternateFlags(R& record, bool first) {
    // Views the record as a plain array of bool, so R must consist of bool members only; sizeof(R)
    // is then the number of flags. With first false, i = 0 gives (true == false), which is false,
    // and i = 1 gives (false == false), which is true: 0, 1, 0, 1 and so on.
    bool* b = reinterpret_cast<bool*>(&record);
    for (size_t i = 0; i < sizeof(R); ++i) b[i] = (i % 2 == 0) == first;
}

template <typename R>
V flagsOf(const R& record) {
    // Needs the same all-bool layout as alternateFlags. Widening turns each flag into 0 or 1, so
    // the result can be compared directly with a row's literal list.
    const bool* b = reinterpret_cast<const bool*>(&record);
    return V(b, b + sizeof(R));
}

// The service answers flag i of such a record true for even i.
void answerAlternateFlags(PictureOpsDouble& d) {
    // Only the odd entries are zeroed; the even ones keep their non-zero values and read as true.
    // The answer is 1, 0, 1, 0 against a record prepared as 0, 1, 0, 1, so a flag that was not
    // written back is visible at its own position.
    for (size_t i = 0; i < d.outs.size(); ++i) {
        if (i % 2 == 1) d.outs[i] = 0;
    }
}

// An HDR attribute answer: its word, then its text's length and bytes.
V answerOf(const Parcel& reply) {
    // A parcel is read in sequence, so the word has to be taken before the string. Reading a
    // parcel with no data gives 0 and an empty string, so an untouched reply yields {0, 0}; with
    // the call's own result in front, that is the {0, 0, 0} of the HDR attribute rows.
    V v{reply.readInt32()};
    String8 text = reply.readString8();
    v.push_back(int64_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i) v.push_back(text.string()[i]);
    return v;
}

// Every element distinct and non-zero, neighbours apart; the three colours
// differ from each other.
GAMMA_TABLE gammaTableSample() {
    // Fills the table byte by byte without depending on its members. The remainder is 0 to 254, so
    // adding 1 keeps each byte within 1 to 255. Byte 0 is 1, byte 1 is 8, and byte 37 wraps: 259 %
    // 255 is 4, giving 5. The k / 256 term adds one more step at each 256-byte boundary.
    GAMMA_TABLE t;
    uint8_t* b = reinterpret_cast<uint8_t*>(&t);
    for (size_t k = 0; k < sizeof t; ++k) b[k] = uint8_t(1 + (k * 7 + k / 256) % 255);
    return t;
}

// Connected, each row's call causes the request and gives the answer and
// out-values that the library's own proxy causes and gives for the same
// arguments; unconnected, it gives its default without a transaction.
template <size_t N>
void expectEachForwardsLikeTheProxy(ServiceDouble& service, const DefaultRow (&rows)[N]) {
    // Connects on its own, so it expects a service double that has no earlier connection;
    // otherwise index 0 below would be a different connection from pm. It returns void because the
    // ASSERT macros need that.
    sp<PictureManager> pm = PictureManager::connect();
    ASSERT_NE(pm, nullptr);
    sp<PictureOpsDouble> ops = service.ops[0];
    sp<WireTap> tap = service.taps[0];
    // The same operations straight through the library's proxy.
    sp<PictureOpsDouble> mirror = new PictureOpsDouble();
    // interface_cast on the local double would hand back the double itself and skip marshalling.
    // Casting the tap gives the proxy, and its requests are recorded on the way to the mirror.
    sp<WireTap> mirrorTap = new WireTap(mirror);
    sp<IPictureManager> direct = interface_cast<IPictureManager>(mirrorTap);
    std::vector<lumo::test::FieldRow> words;
    for (const DefaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both doubles get the same prepared answers, so a difference between facade and proxy
        // cannot come from the service side.
        for (PictureOpsDouble* d : {ops.get(), mirror.get()}) {
            answerDistinctly(*d);
            // Runs after the usual answer is in place, because it edits single entries of it; in
            // the other order its change would be overwritten.
            if (row.arrange) row.arrange(*d);
        }
        // Some facade calls print a trace, setBacklight for one; capturing keeps it out of the
        // test output.
        lumo::test::StdoutCapture capture;
        // Clearing first makes the count of 1 below refer to this row alone.
        mirrorTap->clear();
        // The proxy runs first and supplies the expected values, so the table does not spell out
        // connected results.
        const V expected = row.call.proxy(*direct);
        // Stops here if nothing or more than one call was sent, since lastCall would otherwise
        // describe no call or only part of them.
        ASSERT_EQ(mirrorTap->callCount(), 1u);
        const lumo::test::Call want = mirrorTap->lastCall();
        // Without this, a facade call that reaches no operation could pass on the name left by the
        // row before, as the two neighbouring setPictureModeBrightness rows have the same name.
        ops->op.clear();
        tap->clear();
        const V got = row.call.facade(*pm);
        capture.take();
        EXPECT_EQ(ops->op, row.name);
        EXPECT_EQ(got, expected) << "answer and out-values as the proxy gives them";
        // Equality with the proxy would prove little if the answer happened to equal the default,
        // so this also requires that the two can be told apart. A row where they coincide needs an
        // arrange step that changes the answer.
        if (!row.whenNotConnected.empty() && !row.inputsOnly) {
            EXPECT_NE(got, row.whenNotConnected) << "the connected call shows no default";
        }
        ASSERT_EQ(tap->callCount(), 1u);
        // Compares transaction code, request bytes and flags with the proxy's call, so a wrong
        // operation, a reordered argument or a changed one-way flag fails even if the double would
        // answer the same.
        EXPECT_TRUE(isCall(tap->lastCall(), want.code, want.bytes(), want.flags));
        // Collected for the check after the loop, which looks at the argument values across the
        // rows.
        words.push_back(lumo::test::requestWordRow(want.code, want.bytes(), IPictureManager::descriptor));
    }
    // A check on the table itself: if two arguments of the same type had equal values, swapping
    // them would leave the request bytes unchanged and the comparison above could not notice. New
    // rows therefore need different values for such arguments.
    EXPECT_TRUE(lumo::test::everySameTypedPairDiffers(words)) << "two arguments alike in every row";
    pm->disconnect();
    // Both counters are read after the disconnect, because the disconnect itself is a call on the
    // service.
    int before = ops->calls;
    size_t sent = tap->callCount();
    for (const DefaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        lumo::test::StdoutCapture capture2;
        // pm stays usable after disconnect(); only its interface is gone. The call must return the
        // row's defaults and leave prepared out-values untouched.
        EXPECT_EQ(row.call.facade(*pm), row.whenNotConnected);
        capture2.take();
    }
    // The double's own count and the tap's count are both checked, so neither a handled operation
    // nor a mere transaction gets by.
    EXPECT_EQ(ops->calls, before);
    EXPECT_EQ(service.taps[0]->callCount(), sent) << "defaults come without a transaction";
}

// The window, overscan, freeze and OSD operations.
TEST_F(PictureFacade, EveryOperationForwardsOrGivesItsDefault) {
    // The four values differ so that an exchange of any two shows in the request. The struct holds
    // x before y, while the crop and display rows hand y before x to the proxy.
    const VideoWindowType win{0x7A5B3C11, 0x7A5B3C12, 0x7A5B3C13, 0x7A5B3C14};  // h, w, x, y
    // Adapts a call without a result to the V-returning form that BothWays stores. The inner
    // lambda stays generic, so it works for the facade and the proxy alike.
    auto none = [](auto call) {
        return [call](auto& p) {
            call(p);
            return V{};
        };
    };
    // Adapts a call with a single result. The cast to int64_t lets bool and integer results share
    // one list; true becomes 1.
    auto one = [](auto call) {
        return [call](auto& p) { return V{int64_t(call(p))}; };
    };
    // Unconnected results are mostly 0 here, but getAspectRatio gives -1. The crop and display
    // rows are the ones with two callables, because the facade unpacks the window struct that the
    // proxy takes as separate numbers.
    const DefaultRow rows[] = {
        {"disableWindow", none([](auto& p) { p.disableWindow(); }), {}},
        {"enableWindow", none([](auto& p) { p.enableWindow(); }), {}},
        {"scaleWindow", one([](auto& p) { return p.scaleWindow(); }), {0}},
        {"selectWindow", one([](auto& p) { return p.selectWindow(0x7A5B3C11); }), {0}},
        {"moveWindow", one([](auto& p) { return p.moveWindow(); }), {0}},
        {"setWindowInvisible", none([](auto& p) { p.setWindowInvisible(); }), {}},
        {"setWindowVisible", none([](auto& p) { p.setWindowVisible(); }), {}},
        {"setCropWindow",
         {none([&](PictureManager& p) { p.setCropWindow(win); }),
          none([&](IPictureManager& p) { p.setCropWindow(win.height, win.width, win.y, win.x); })},
         {}},
        {"setDisplayWindow",
         {none([&](PictureManager& p) { p.setDisplayWindow(win); }),
          none([&](IPictureManager& p) { p.setDisplayWindow(win.height, win.width, win.y, win.x); })},
         {}},
        {"disableOverScan", none([](auto& p) { p.disableOverScan(); }), {}},
        {"enableOverScan", none([](auto& p) { p.enableOverScan(); }), {}},
        {"isOverscanEnabled", one([](auto& p) { return p.isOverscanEnabled(); }), {0}},
        {"setOverscan",
         none([](auto& p) { p.setOverscan(0x7A5B3C11, 0x7A5B3C12, 0x7A5B3C13, 0x7A5B3C14); }), {}},
        {"setAspectRatio", none([](auto& p) { p.setAspectRatio(0x7A5B3C11); }), {}},
        {"getAspectRatio", one([](auto& p) { return p.getAspectRatio(); }), {-1}},
        {"freezeImage", one([](auto& p) { return p.freezeImage(); }), {0}},
        {"unFreezeImage", one([](auto& p) { return p.unFreezeImage(); }), {0}},
        {"IsImageFreezed", one([](auto& p) { return p.IsImageFreezed(); }), {0}},
        {"getPanelWidthHeight",
         [](auto& p) {
             // Prepared with values unlike the double's panel answer of 0x51630001 and 0x51630002.
             // Connected, both fields must change; unconnected, both must remain.
             PanelProperty panel{0x7A5B3C17, 0x7A5B3C18};
             p.getPanelWidthHeight(panel);
             return V{panel.width, panel.height};
         },
         {0x7A5B3C17, 0x7A5B3C18}},
        {"disableOsdWindow", one([](auto& p) { return p.disableOsdWindow(0x7A5B3C11); }), {0}},
        {"disableAllOsdWindow", one([](auto& p) { return p.disableAllOsdWindow(); }), {0}},
        {"setOsdWindow",
         one([](auto& p) {
             // The 16-bit arguments are above 0x7FFF, so treating one as signed would widen 0xD4C2
             // to 0xFFFFD4C2 and no longer match the proxy's request.
             return p.setOsdWindow(0x7A5B3C11, uint16_t(0xD4C2), uint16_t(0xD4C3), uint16_t(0xD4C4),
                                   uint16_t(0xD4C5));
         }),
         {0}},
    };
    expectEachForwardsLikeTheProxy(*service, rows);
}

// The remaining operations: each forwards to its own operation when
// connected; without an interface it answers its default and leaves every
// out-value as it was.
TEST_F(PictureFacade, PictureOperationsForwardOrAnswerTheirDefaults) {
    // Argument values are picked to expose conversions: signed narrow types get negative numbers,
    // unsigned ones have the top bit set. Out-values start from known values unlike the answer,
    // and arrays have one slot more than the call may fill. Keep to this when adding a row.
    const DefaultRow rows[] = {
        {"disableDlc",
         [](auto& p) {
             p.disableDlc();
             return V{};
         },
         {}},
        {"enableDlc",
         [](auto& p) {
             p.enableDlc();
             return V{};
         },
         {}},
        {"getBacklight",
         [](auto& p) {
             // The three backlight getters answer -1 without an interface, so 0 remains a possible
             // real value; the two histogram getters further down do the same, while the other
             // plain getters here answer 0.
             auto r = p.getBacklight();
             return V{r};
         },
         {-1}},
        {"getBacklightMaxValue",
         [](auto& p) {
             auto r = p.getBacklightMaxValue();
             return V{r};
         },
         {-1}},
        {"getBacklightMinValue",
         [](auto& p) {
             auto r = p.getBacklightMinValue();
             return V{r};
         },
         {-1}},
        {"getDemoMode",
         [](auto& p) {
             auto r = p.getDemoMode();
             return V{r};
         },
         {0}},
        {"getDynamicContrastCurve",
         [](auto& p) {
             int32_t outCurve[33];  // the 32 that come back and one past them
             std::iota(outCurve, outCurve + 33, 0x45000000);
             auto r = p.getDynamicContrastCurve(outCurve);
             // The result is followed by all 33 slots. The last one starts as 0x45000020 and lies
             // past the 32 values that come back, so a facade that wrote one too many would differ
             // from the proxy there.
             return V{r} + V(outCurve, outCurve + 33);
         },
         V{0} + counting(0x45000000, 33)},
        {"getDlcAverageLuma",
         [](auto& p) {
             auto r = p.getDlcAverageLuma();
             return V{r};
         },
         {0}},
        {"setBacklight",
         [](auto& p) {
             // This call also prints a trace line, whose text has its own test below.
             p.setBacklight(0x7A5B3C11);
             return V{};
         },
         {}},
        {"setColorTemperature",
         [](auto& p) {
             PQL_COLOR_TEMP_DATA t{0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6};
             p.setColorTemperature(t);
             // Returns the six arguments as they are after the call, so the row fails if the
             // facade alters the caller's record. The values exceed 0x7F, which would expose sign
             // extension of a byte.
             return V{t.u8RedGain, t.u8GreenGain, t.u8BlueGain, t.u8RedOffset, t.u8GreenOffset,
                      t.u8BlueOffset};
         },
         {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6}, true},
        {"setColorTemperatureEX",
         [](auto& p) {
             PQL_COLOR_TEMPEX_DATA t{0xD4C1, 0xD4C2, 0xD4C3, 0xD4C4, 0xD4C5, 0xD4C6};
             p.setColorTemperatureEX(t);
             // The same read-back as for the 8-bit record, with values above 0x7FFF for the 16-bit
             // fields.
             return V{t.u16RedGain, t.u16GreenGain, t.u16BlueGain, t.u16RedOffset,
                      t.u16GreenOffset, t.u16BlueOffset};
         },
         {0xD4C1, 0xD4C2, 0xD4C3, 0xD4C4, 0xD4C5, 0xD4C6}, true},
        {"setDemoMode",
         [](auto& p) {
             p.setDemoMode(0x7A5B3C11);
             return V{};
         },
         {}},
        {"setDynamicContrastCurve",
         [](auto& p) {
             int32_t normalCurve[48], lightCurve[48], darkCurve[48];
             std::iota(normalCurve, normalCurve + 48, 0x41000000);
             std::iota(lightCurve, lightCurve + 48, 0x42000000);
             std::iota(darkCurve, darkCurve + 48, 0x43000000);
             p.setDynamicContrastCurve(normalCurve, lightCurve, darkCurve);
             // Samples the start of one curve, the end of the next and the middle of the third:
             // 0x41000000, 0x42000000 + 47 = 0x4200002F and 0x43000000 + 24 = 0x43000018. The
             // complete curves are covered by the request comparison.
             return V{normalCurve[0], lightCurve[47], darkCurve[24]};
         },
         {0x41000000, 0x4200002F, 0x43000018}, true},
        {"setFilm",
         [](auto& p) {
             p.setFilm(0x7A5B3C11);
             return V{};
         },
         {}},
        {"setMfc",
         [](auto& p) {
             p.setMfc(EN_MFC_MODE(0x31));
             return V{};
         },
         {}},
        {"setMpegNoiseReduction",
         [](auto& p) {
             auto r = p.setMpegNoiseReduction(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"setNoiseReduction",
         [](auto& p) {
             auto r = p.setNoiseReduction(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"setOutputPattern",
         [](auto& p) {
             // Three different negative 16-bit values, so both a swap and a lost sign change the
             // request.
             p.setOutputPattern(true, int16_t(-0x2B32), int16_t(-0x2B33), int16_t(-0x2B34));
             return V{};
         },
         {}},
        {"setPictureModeBrightness",
         [](auto& p) {
             p.setPictureModeBrightness(int16_t(-0x2B31));
             return V{};
         },
         {}},
        {"setPictureModeBrightness",
         [](auto& p) {
             // The two-argument overload. It reports the same operation name as the row above, so
             // what tells the two apart is the request compared with the proxy's.
             p.setPictureModeBrightness(0x7A5B3C11, 0x7A5B3C12);
             return V{};
         },
         {}},
        {"GetPictureModeBrightness",
         [](auto& p) {
             // 7 is not the low 16 bits of any prepared out-value, so a connected call that fails
             // to store its answer is noticed. Unconnected, the result is 0 and the 7 must
             // survive; the four getters of this shape below work the same way.
             int16_t value = 7;
             auto r = p.GetPictureModeBrightness(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeColor",
         [](auto& p) {
             p.setPictureModeColor(int16_t(-0x2B31));
             return V{};
         },
         {}},
        {"GetPictureModeSaturation",
         [](auto& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeSaturation(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeContrast",
         [](auto& p) {
             p.setPictureModeContrast(int16_t(-0x2B31));
             return V{};
         },
         {}},
        {"GetPictureModeContrast",
         [](auto& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeContrast(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeSharpness",
         [](auto& p) {
             p.setPictureModeSharpness(int16_t(-0x2B31));
             return V{};
         },
         {}},
        {"GetPictureModeSharpness",
         [](auto& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeSharpness(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeTint",
         [](auto& p) {
             p.setPictureModeTint(int16_t(-0x2B31));
             return V{};
         },
         {}},
        {"GetPictureModeHue",
         [](auto& p) {
             int16_t value = 7;
             auto r = p.GetPictureModeHue(&value);
             return V{r, value};
         },
         {0, 7}},
        {"setPictureModeInputSource",
         [](auto& p) {
             p.setPictureModeInputSource(0x7A5B3C11);
             return V{};
         },
         {}},
        {"setDebugMode",
         [](auto& p) {
             p.setDebugMode(true);
             return V{};
         },
         {}},
        {"setColorRange",
         [](auto& p) {
             p.setColorRange(true);
             return V{};
         },
         {}},
        {"getCustomerPqRuleNumber",
         [](auto& p) {
             auto r = p.getCustomerPqRuleNumber();
             return V{r};
         },
         {0}},
        {"getStatusNumberByCustomerPqRule",
         [](auto& p) {
             auto r = p.getStatusNumberByCustomerPqRule(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"setStatusByCustomerPqRule",
         [](auto& p) {
             auto r = p.setStatusByCustomerPqRule(0x7A5B3C11, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"enableBacklight",
         [](auto& p) {
             p.enableBacklight();
             return V{};
         },
         {}},
        {"disableBacklight",
         [](auto& p) {
             p.disableBacklight();
             return V{};
         },
         {}},
        {"generateTestPattern",
         [](auto& p) {
             int32_t para[3] = {0x4D5E6F71, 0x4D5E6F72, 0x4D5E6F73};
             // The 12 equals the size of para in bytes, three words of four bytes, not its number
             // of elements.
             p.generateTestPattern(TEST_PATTERN_MODE(0x31), 12u, para);
             return V{};
         },
         {}},
        {"getDlcLumArray",
         [](auto& p) {
             int32_t pArray[6];  // five asked for, one past them
             std::iota(pArray, pArray + 6, 0x46000000);
             // The count passed is one less than the array's length, so the sixth slot must keep
             // 0x46000005.
             p.getDlcLumArray(pArray, 5);
             return V(pArray, pArray + 6);
         },
         counting(0x46000000, 6)},
        {"getDlcLumAverageTemporary",
         [](auto& p) {
             auto r = p.getDlcLumAverageTemporary();
             return V{r};
         },
         {0}},
        {"getDlcLumTotalCount",
         [](auto& p) {
             auto r = p.getDlcLumTotalCount();
             return V{r};
         },
         {0}},
        {"getPixelRgb",
         [](auto& p) {
             // Each channel starts with its own value, so the unconnected row can show that none
             // was cleared or exchanged.
             GET_RGB_DATA rgb = {0x4A000001, 0x4A000002, 0x4A000003};
             p.getPixelRgb(0x7A5B3C11, int16_t(-0x2B32), int16_t(-0x2B33), 0x7A5B3C14, rgb);
             return V{rgb.u32r, rgb.u32g, rgb.u32b};
         },
         {0x4A000001, 0x4A000002, 0x4A000003}},
        {"getPixelInfo",
         [](auto& p) {
             // All 18 fields are given a starting value. bShowRepWin starts as true, so the row's
             // arrange step zeroes entry 17, the 18th out-value; with the usual non-zero entry it
             // would come back true and an unwritten flag would look correct.
             Screen_Pixel_Info i = {0x4B000001, 0xC102, Pixel_RGB_Stage(0x4B000003), 0xC104,
                                    0xC105,     0xC106, 0xC107, 0xC108, 0xC109, 0xC10A, 0xC10B,
                                    0xC10C,     0xC10D, 0xC10E, 0x4B00000F, 0x4B000010,
                                    0x4B000011, true};
             auto r = p.getPixelInfo(&i);
             // Lists the fields in the order they are initialised above, so a position in a
             // failure message leads straight to the field.
             return V{r,           i.u32ReportPixelInfo_Version, i.u16ReportPixelInfo_Length,
                      i.enStage,   i.u16RepWinColor, i.u16XStart, i.u16XEnd, i.u16YStart,
                      i.u16YEnd,   i.u16RCrMin, i.u16RCrMax, i.u16GYMin, i.u16GYMax,
                      i.u16BCbMin, i.u16BCbMax, i.u32RCrSum, i.u32GYSum, i.u32BCbSum,
                      i.bShowRepWin};
         },
         {0, 0x4B000001, 0xC102, 0x4B000003, 0xC104, 0xC105, 0xC106, 0xC107, 0xC108, 0xC109,
          0xC10A, 0xC10B, 0xC10C, 0xC10D, 0xC10E, 0x4B00000F, 0x4B000010, 0x4B000011, 1},
         false,
         [](PictureOpsDouble& d) { d.outs[17] = 0; }},  // bShowRepWin false beside a true result
        {"switchDlcCurve",
         [](auto& p) {
             auto r = p.switchDlcCurve(int16_t(-0x2B31));
             return V{r};
         },
         {0}},
        {"setSwingLevel",
         [](auto& p) {
             auto r = p.setSwingLevel(int16_t(-0x2B31));
             return V{r};
         },
         {0}},
        {"getDlcHistogramMax",
         [](auto& p) {
             auto r = p.getDlcHistogramMax();
             return V{r};
         },
         {-1}},
        {"getDlcHistogramMin",
         [](auto& p) {
             auto r = p.getDlcHistogramMin();
             return V{r};
         },
         {-1}},
        {"forceFreerun",
         [](auto& p) {
             // The two flags differ, since equal ones would hide an exchange of the arguments.
             auto r = p.forceFreerun(true, false);
             return V{r};
         },
         {0}},
        {"setLocalDimmingMode",
         [](auto& p) {
             auto r = p.setLocalDimmingMode(int16_t(-0x2B31));
             return V{r};
         },
         {0}},
        {"setLocalDimmingBrightLevel",
         [](auto& p) {
             auto r = p.setLocalDimmingBrightLevel(int16_t(-0x2B31));
             return V{r};
         },
         {0}},
        {"turnOffLocalDimmingBacklight",
         [](auto& p) {
             auto r = p.turnOffLocalDimmingBacklight(true);
             return V{r};
         },
         {0}},
        {"setResolution",
         [](auto& p) {
             p.setResolution(int8_t(-0x49));
             return V{};
         },
         {}},
        {"getResolution",
         [](auto& p) {
             auto r = p.getResolution();
             return V{r};
         },
         {0}},
        {"setReproduceRate",
         [](auto& p) {
             p.setReproduceRate(0x7A5B3C11);
             return V{};
         },
         {}},
        {"getReproduceRate",
         [](auto& p) {
             auto r = p.getReproduceRate();
             return V{r};
         },
         {0}},
        {"enter4K2KMode",
         [](auto& p) {
             auto r = p.enter4K2KMode(true);
             return V{r};
         },
         {0}},
        {"lock4K2KMode",
         [](auto& p) {
             p.lock4K2KMode(true);
             return V{};
         },
         {}},
        {"get4K2KMode",
         [](auto& p) {
             auto r = p.get4K2KMode();
             return V{r};
         },
         {0}},
        {"set4K2KMode",
         [](auto& p) {
             auto r = p.set4K2KMode(0x7A5B3C11, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"is4K2KMode",
         [](auto& p) {
             auto r = p.is4K2KMode(true);
             return V{r};
         },
         {0}},
        {"is3DTVPlugedIn",
         [](auto& p) {
             auto r = p.is3DTVPlugedIn();
             return V{r};
         },
         {0}},
        {"setUltraClear",
         [](auto& p) {
             auto r = p.setUltraClear(true);
             return V{r};
         },
         {0}},
        {"autoHDMIColorRange",
         [](auto& p) {
             auto r = p.autoHDMIColorRange();
             return V{r};
         },
         {0}},
        {"getHDMIColorFormat",
         [](auto& p) {
             auto r = p.getHDMIColorFormat();
             return V{r};
         },
         {0}},
        {"disableAllDualWinMode",
         [](auto& p) {
             auto r = p.disableAllDualWinMode();
             return V{r};
         },
         {0}},
        {"EnableVideoOut",
         [](auto& p) {
             p.EnableVideoOut(true);
             return V{};
         },
         {}},
        {"setHLinearScaling",
         [](auto& p) {
             // As with forceFreerun, the two flags are kept different so that their order matters.
             auto r = p.setHLinearScaling(false, true, uint16_t(0xD4C3));
             return V{r};
         },
         {0}},
        {"setMEMCMode",
         [](auto& p) {
             auto r = p.setMEMCMode(String8("x"));
             return V{r};
         },
         {0}},
        {"setScalerGammaByIndex",
         [](auto& p) {
             p.setScalerGammaByIndex(int8_t(-0x49));
             return V{};
         },
         {}},
        {"enableXvyccCompensation",
         [](auto& p) {
             auto r = p.enableXvyccCompensation(true, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"keepScalerOutput4k2k",
         [](auto& p) {
             auto r = p.keepScalerOutput4k2k(true);
             return V{r};
         },
         {0}},
        {"setHdmiPc",
         [](auto& p) {
             auto r = p.setHdmiPc(true);
             return V{r};
         },
         {0}},
        {"getHdmiPc",
         [](auto& p) {
             auto r = p.getHdmiPc();
             return V{r};
         },
         {0}},
        {"panelInitial",
         [](auto& p) {
             auto r = p.panelInitial(String8("x"));
             return V{r};
         },
         {0}},
        {"setGammaParameter",
         [](auto& p) {
             auto r = p.setGammaParameter(0x7A5B3C11, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"calGammaTable",
         [](auto& p) {
             // Built anew for each call, so the facade and the proxy start from identical tables
             // whatever the other call did. The contents are checked through the request bytes;
             // only the result is returned.
             GAMMA_TABLE table = gammaTableSample();
             auto r = p.calGammaTable(&table, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"setScalerGammaTable",
         [](auto& p) {
             GAMMA_TABLE table = gammaTableSample();
             auto r = p.setScalerGammaTable(&table);
             return V{r};
         },
         {0}},
        {"SetGammaOnOff",
         [](auto& p) {
             p.SetGammaOnOff(true);
             return V{};
         },
         {}},
        {"GetGammaOnOff",
         [](auto& p) {
             auto r = p.GetGammaOnOff();
             return V{r};
         },
         {0}},
        {"GetCurrentFacGammaIndex",
         [](auto& p) {
             auto r = p.GetCurrentFacGammaIndex();
             return V{r};
         },
         {0}},
        {"SetFacGammaTableByIndex",
         [](auto& p) {
             p.SetFacGammaTableByIndex(int8_t(-0x49));
             return V{};
         },
         {}},
        {"GetCurrentFacDLCCurveIndex",
         [](auto& p) {
             auto r = p.GetCurrentFacDLCCurveIndex();
             return V{r};
         },
         {0}},
        {"SetFacDLCCurveByIndex",
         [](auto& p) {
             p.SetFacDLCCurveByIndex(int8_t(-0x49));
             return V{};
         },
         {}},
        {"GetDLCOnOff",
         [](auto& p) {
             auto r = p.GetDLCOnOff();
             return V{r};
         },
         {0}},
        {"GetDither",
         [](auto& p) {
             auto r = p.GetDither();
             return V{r};
         },
         {0}},
        {"SetDither",
         [](auto& p) {
             p.SetDither(int8_t(-0x49));
             return V{};
         },
         {}},
        {"setFacTestPatternColor",
         [](auto& p) {
             p.setFacTestPatternColor(int8_t(-0x49));
             return V{};
         },
         {}},
        {"GetFacColorSpaceRegValue",
         [](auto& p) {
             int32_t u32ColorSpaceSetting[49];  // the 48 that come back and one past them
             std::iota(u32ColorSpaceSetting, u32ColorSpaceSetting + 49, 0x4D000000);
             p.GetFacColorSpaceRegValue(u32ColorSpaceSetting, true);
             // All 49 slots are returned; the last starts as 0x4D000030 and lies past the 48 that
             // come back.
             return V(u32ColorSpaceSetting, u32ColorSpaceSetting + 49);
         },
         counting(0x4D000000, 49)},
        {"SetFacColorSpace_Brightness",
         [](auto& p) {
             int32_t u32ColorSpaceBrightness[48];
             std::iota(u32ColorSpaceBrightness, u32ColorSpaceBrightness + 48, 0x44000000);
             p.SetFacColorSpace_Brightness(u32ColorSpaceBrightness);
             // Reads back the last element, 0x44000000 + 47 = 0x4400002F, as a sign that the input
             // was left alone. The hue and saturation rows use the bases 0x54000000 and
             // 0x64000000, which keeps the three requests apart.
             return V{u32ColorSpaceBrightness[47]};
         },
         {0x4400002F}, true},
        {"SetFacColorSpace_Hue",
         [](auto& p) {
             int32_t u32ColorSpaceHue[48];
             std::iota(u32ColorSpaceHue, u32ColorSpaceHue + 48, 0x54000000);
             p.SetFacColorSpace_Hue(u32ColorSpaceHue);
             return V{u32ColorSpaceHue[47]};
         },
         {0x5400002F}, true},
        {"SetFacColorSpace_Saturation",
         [](auto& p) {
             int32_t u32ColorSpaceSaturation[48];
             std::iota(u32ColorSpaceSaturation, u32ColorSpaceSaturation + 48, 0x64000000);
             p.SetFacColorSpace_Saturation(u32ColorSpaceSaturation);
             return V{u32ColorSpaceSaturation[47]};
         },
         {0x6400002F}, true},
        {"getScalerMotion",
         [](auto& p) {
             auto r = p.getScalerMotion();
             return V{r};
         },
         {0}},
        {"isSupportedZoom",
         [](auto& p) {
             auto r = p.isSupportedZoom();
             return V{r};
         },
         {0}},
        {"setxvYCCEnable",
         [](auto& p) {
             auto r = p.setxvYCCEnable(true, int8_t(-0x4A));
             return V{r};
         },
         {0}},
        {"setOsdResolution",
         [](auto& p) {
             auto r = p.setOsdResolution(0x7A5B3C11, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"lockOutputTiming",
         [](auto& p) {
             auto r = p.lockOutputTiming(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"unlockOutputTiming",
         [](auto& p) {
             auto r = p.unlockOutputTiming();
             return V{r};
         },
         {0}},
        {"GetSupportedTimingList",
         [](auto& p) {
             // Room for four, three come back; every field apart from the answer's.
             St_Timing_Info list[4] = {{0xE201, 0xE202, 0xE203, false, 0xE205},
                                       {0xE211, 0xE212, 0xE213, true, 0xE215},
                                       {0xE221, 0xE222, 0xE223, false, 0xE225},
                                       {0xE231, 0xE232, 0xE233, true, 0xE235}};
             // The answer acts as a record count here, so the row sets it to 3, matching the three
             // prepared timings, in place of the usual large number. The call is made before the
             // loop reads the list.
             V v{p.GetSupportedTimingList(list, 4)};
             // Adds all four records, 1 + 4 * 5 = 21 values in total. The fourth must keep 0xE231
             // to 0xE235, because only three are returned.
             for (const St_Timing_Info& t : list) {
                 v = v + V{t.u16HResolution, t.u16VResolution, t.u16FrameRate, t.bProgressiveMode,
                           t.u16TimingID};
             }
             return v;
         },
         {0,      0xE201, 0xE202, 0xE203, 0, 0xE205, 0xE211, 0xE212, 0xE213, 1, 0xE215,
          0xE221, 0xE222, 0xE223, 0,      0xE225, 0xE231, 0xE232, 0xE233, 1, 0xE235},
         false,
         [](PictureOpsDouble& d) { d.answer = 3; }},
        {"GetSupportedTimingListCount",
         [](auto& p) {
             auto r = p.GetSupportedTimingListCount();
             return V{r};
         },
         {0}},
        {"getCurrentTimingId",
         [](auto& p) {
             auto r = p.getCurrentTimingId();
             return V{r};
         },
         {0}},
        {"getHdrLevel",
         [](auto& p) {
             // The starting level differs from what the service answers, so the unconnected row
             // can tell an untouched level from one that was written.
             E_HDR_LEVEL pLevel = E_HDR_LEVEL(0x4C000001);
             auto r = p.getHdrLevel(&pLevel, 0x7A5B3C12);
             return V{r, pLevel};
         },
         {0, 0x4C000001}},
        {"setHdrLevel",
         [](auto& p) {
             auto r = p.setHdrLevel(E_HDR_LEVEL(0x31), 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"getAutoDetectHdrLevel",
         [](auto& p) {
             auto r = p.getAutoDetectHdrLevel(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"setAutoDetectHdrLevel",
         [](auto& p) {
             auto r = p.setAutoDetectHdrLevel(true, 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"IsHdrEnable",
         [](auto& p) {
             auto r = p.IsHdrEnable(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"getHdrAttributes",
         [](auto& p) {
             Parcel in, out;
             // The caller supplies the whole request for this operation, so the interface token
             // has to be written first, ahead of the two integers.
             in.writeInterfaceToken(IPictureManager::descriptor);
             in.writeInt32(0x7A5B3C12);
             in.writeInt32(0x7A5B3C13);
             // A statement of its own, so that the call fills the reply before answerOf reads it;
             // inside a single sum the order of the two operands would not be fixed.
             V v{p.getHdrAttributes(in, &out)};
             return v + answerOf(out);
         },
         {0, 0, 0}},
        {"setHdrAttributes",
         [](auto& p) {
             Parcel in, out;
             in.writeInterfaceToken(IPictureManager::descriptor);
             in.writeInt32(0x7A5B3C12);
             in.writeInt32(0x7A5B3C13);
             // Kept apart from the reading of the reply for the same reason as in the getter
             // above.
             V v{p.setHdrAttributes(in, &out)};
             return v + answerOf(out);
         },
         {0, 0, 0}},
        {"getUltraBlackWhite",
         [](auto& p) {
             // The record is returned by value, so there is no caller's value to preserve and the
             // unconnected answer is simply two zeros.
             ST_ULTRA_BLACK_WHITE bw = p.getUltraBlackWhite();
             return V{bw.u8UltraBlackLevel, bw.u8UltraWhiteLevel};
         },
         {0, 0}},
        {"setUltraBlackWhite",
         [](auto& p) {
             auto r = p.setUltraBlackWhite(ST_ULTRA_BLACK_WHITE{uint8_t(0xB1), uint8_t(0xB2)});
             return V{r};
         },
         {0}},
        {"GetMfcDemoMode",
         [](auto& p) {
             int8_t u8DemoMode = int8_t(-0x3A);
             // Starts as true while the row's arrange step makes the second out-value zero, so the
             // connected call must turn it to false. The usual non-zero answer would hide a
             // missing write.
             bool bReverse = true;
             auto r = p.GetMfcDemoMode(&u8DemoMode, &bReverse);
             return V{r, u8DemoMode, bReverse};
         },
         {0, -0x3A, 1},
         false,
         [](PictureOpsDouble& d) { d.outs[1] = 0; }},  // bReverse false beside a true result
        {"SetMfcDemoMode",
         [](auto& p) {
             auto r = p.SetMfcDemoMode(int8_t(-0x49), true);
             return V{r};
         },
         {0}},
        {"GetMfcLevel",
         [](auto& p) {
             auto r = p.GetMfcLevel();
             return V{r};
         },
         {0}},
        {"SetMfcLevel",
         [](auto& p) {
             auto r = p.SetMfcLevel(int8_t(-0x49));
             return V{r};
         },
         {0}},
        {"getPQDelayTime",
         [](auto& p) {
             auto r = p.getPQDelayTime(0x7A5B3C11);
             return V{r};
         },
         {0}},
        {"getPqStatus",
         [](auto& p) {
             // 0xC7 has its top bit set and must come back as 199, so the status may not pass
             // through a signed byte on the way into the list.
             uint8_t pu8Status = 0xC7;
             auto r = p.getPqStatus(EN_LUMO_PQ_TYPE(0x31), 0xF0E1D2C2u, &pu8Status);
             return V{r, pu8Status};
         },
         {0, 0xC7}},
        {"setPqStatus",
         [](auto& p) {
             auto r = p.setPqStatus(EN_LUMO_PQ_TYPE(0x31), 0xF0E1D2C2u, uint8_t(0xB3));
             return V{r};
         },
         {0}},
        {"resetPq",
         [](auto& p) {
             auto r = p.resetPq(EN_LUMO_PQ_TYPE(0x31), 0xF0E1D2C2u);
             return V{r};
         },
         {0}},
        {"getPqRange",
         [](auto& p) {
             int32_t lo[4], hi[4];  // three asked for, one past them
             std::iota(lo, lo + 4, 0x47000000);
             std::iota(hi, hi + 4, 0x48000000);
             // The record carries pointers to the two local arrays, so the answer arrives in lo
             // and hi rather than in the record itself. The length is 3 although each array has
             // four slots.
             ST_LUMO_PQ_RANGE_INFO info = {EN_LUMO_PQ_MODEL(0x31), 0xF0E1D2C2u, lo, hi, 3};
             auto r = p.getPqRange(&info);
             // Gives 1 + 4 + 4 = 9 values. lo[3] and hi[3] must keep 0x47000003 and 0x48000003,
             // and the different bases show it if the two ranges are exchanged.
             return V{r} + V(lo, lo + 4) + V(hi, hi + 4);
         },
         V{0} + counting(0x47000000, 4) + counting(0x48000000, 4)},
        {"setPqValue",
         [](auto& p) {
             auto r = p.setPqValue(EN_LUMO_PQ_MODEL(0x31), EN_LUMO_PQ_MODELITEM(0x32), 0xF0E1D2C3u, 0x7A5B3C14);
             return V{r};
         },
         {0}},
        {"getPqValue",
         [](auto& p) {
             int32_t ps32Value[6];  // five asked for, one past them
             std::iota(ps32Value, ps32Value + 6, 0x49000000);
             auto r = p.getPqValue(EN_LUMO_PQ_MODEL(0x31), 0xF0E1D2C2u, ps32Value, uint8_t(5));
             // Passing 5 leaves the sixth slot outside the request, so it must still be
             // 0x49000005.
             return V{r} + V(ps32Value, ps32Value + 6);
         },
         V{0} + counting(0x49000000, 6)},
        {"setAdvanceColor",
         [](auto& p) {
             auto r = p.setAdvanceColor(uint8_t(0xB1), EN_LUMO_ADVANCE_COLOR_TYPE(0x32), EN_LUMO_HSB_TYPE(0x33));
             return V{r};
         },
         {0}},
        {"setAdvanceColorEnable",
         [](auto& p) {
             auto r = p.setAdvanceColorEnable(true);
             return V{r};
         },
         {0}},
        {"getAdvanceColor",
         [](auto& p) {
             uint16_t pu16advColor[7];  // six asked for, one past them
             // Starts at 0xE401 as an unsigned 16-bit value, so widening it into the list gives
             // 0xE401 to 0xE407, the same numbers as counting(0xE401, 7).
             std::iota(pu16advColor, pu16advColor + 7, uint16_t(0xE401));
             auto r = p.getAdvanceColor(pu16advColor, uint8_t(6), EN_LUMO_HSB_TYPE(0x33));
             return V{r} + V(pu16advColor, pu16advColor + 7);
         },
         V{0} + counting(0xE401, 7)},
        {"getAdvanceColorEnable",
         [](auto& p) {
             // Starts as true because the unconnected call must leave it so; the arrange step
             // turns the answer to false so that the connected call visibly changes it.
             bool pbEnable = true;
             auto r = p.getAdvanceColorEnable(&pbEnable);
             return V{r, pbEnable};
         },
         {0, 1},
         false,
         [](PictureOpsDouble& d) { d.outs[0] = 0; }},  // false beside a true result
        {"getAdvanceColorIniSetting",
         [](auto& p) {
             ST_LUMO_ADVANCED_COLOR_SETTING s;
             // Gives the 0, 1, 0, 1 pattern that the unconnected row expects over its 16 flags;
             // the connected answer is the exact opposite.
             alternateFlags(s, false);
             auto r = p.getAdvanceColorIniSetting(&s);
             return V{r} + flagsOf(s);
         },
         V{0} + V{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
         false,
         answerAlternateFlags},
        {"resetAdvanceColor",
         [](auto& p) {
             auto r = p.resetAdvanceColor();
             return V{r};
         },
         {0}},
        {"setGamma",
         [](auto& p) {
             auto r = p.setGamma(uint8_t(0xB1), EN_LUMO_GAMMATABLE_TYPE(0x32));
             return V{r};
         },
         {0}},
        {"setIrePattern",
         [](auto& p) {
             auto r = p.setIrePattern(EN_LUMO_GAMMA_IRE_TYPE(0x31));
             return V{r};
         },
         {0}},
        {"setGammaEnable",
         [](auto& p) {
             auto r = p.setGammaEnable(true);
             return V{r};
         },
         {0}},
        {"getGamma",
         [](auto& p) {
             uint16_t pu16GammaFactor[7];  // six asked for, one past them
             // The seventh slot, 0xE507, lies past the six asked for and must not change.
             std::iota(pu16GammaFactor, pu16GammaFactor + 7, uint16_t(0xE501));
             auto r = p.getGamma(pu16GammaFactor, uint8_t(6), EN_LUMO_GAMMATABLE_TYPE(0x33));
             return V{r} + V(pu16GammaFactor, pu16GammaFactor + 7);
         },
         V{0} + counting(0xE501, 7)},
        {"getGammaEnable",
         [](auto& p) {
             bool pbEnable = true;
             auto r = p.getGammaEnable(&pbEnable);
             return V{r, pbEnable};
         },
         {0, 1},
         false,
         [](PictureOpsDouble& d) { d.outs[0] = 0; }},  // false beside a true result
        {"getGammaIniSetting",
         [](auto& p) {
             ST_LUMO_IRE_SETTING s;
             // The same alternating start as for the colour settings, here over 10 flags.
             alternateFlags(s, false);
             auto r = p.getGammaIniSetting(&s);
             return V{r} + flagsOf(s);
         },
         V{0} + V{0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
         false,
         answerAlternateFlags},
        {"resetGamma",
         [](auto& p) {
             auto r = p.resetGamma();
             return V{r};
         },
         {0}},
        {"getSwdrInfo",
         [](auto& p) {
             uint16_t pu16SwdrIndex = 0xE301;
             // Differs from the index above, so an exchange of the two out-pointers cannot go
             // unnoticed.
             uint16_t pu16SupportedCount = 0xE302;
             auto r = p.getSwdrInfo(&pu16SwdrIndex, &pu16SupportedCount, 0x7A5B3C13);
             return V{r, pu16SwdrIndex, pu16SupportedCount};
         },
         {0, 0xE301, 0xE302}},
        {"setSwdrLevel",
         [](auto& p) {
             auto r = p.setSwdrLevel(uint16_t(0xD4C1), 0x7A5B3C12);
             return V{r};
         },
         {0}},
        {"getSwdrLevel",
         [](auto& p) {
             uint16_t pu16SwdrIndex = 0xE301;
             auto r = p.getSwdrLevel(&pu16SwdrIndex, 0x7A5B3C12);
             return V{r, pu16SwdrIndex};
         },
         {0, 0xE301}},
    };
    expectEachForwardsLikeTheProxy(*service, rows);
}

// The trace is printed before the facade looks at its interface, so it appears even when nothing
// is sent. Moving the print behind that check would break the second half of this test.
TEST_F(PictureFacade, SetBacklightTracesWithOrWithoutAnInterface) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    lumo::test::StdoutCapture capture;
    pm->setBacklight(40);
    EXPECT_EQ(capture.take(), "PictureManager::setBacklight:40\n");
    EXPECT_EQ(service->ops[0]->args, (std::vector<int32_t>{40}));
    pm->disconnect();
    // Read after the disconnect, so that only the second setBacklight could raise the count.
    size_t sent = service->taps[0]->callCount();
    lumo::test::StdoutCapture capture2;
    pm->setBacklight(5);
    EXPECT_EQ(capture2.take(), "PictureManager::setBacklight:5\n");
    EXPECT_EQ(service->taps[0]->callCount(), sent);
}

// The null check and its message belong to the proxy, as the IPictureManager log tag shows.
// Connected, the facade passes the null on and the proxy refuses it without a transaction;
// unconnected, the facade answers false first, so the message count stays at 1.
TEST_F(PictureFacade, PqRangeWithoutARecordIsLoggedOnlyWhenConnected) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    LogCapture log;
    EXPECT_FALSE(pm->getPqRange(nullptr));
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager", "Input pstInfo is null\n"), 1u);
    pm->disconnect();
    EXPECT_FALSE(pm->getPqRange(nullptr));
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "IPictureManager", "Input pstInfo is null\n"), 1u);
    // The null request was turned down before it was sent, so the disconnect is the one call the
    // double has seen.
    EXPECT_EQ(service->ops[0]->calls, 1) << "only the disconnect";
}

// Pins the wire order with literal numbers, independent of the proxy comparison above. With x = 10
// and y = 20 the request has to end in 20, 10; codes 23 and 25 are the crop and display
// transactions.
TEST_F(PictureFacade, WindowsTravelHeightWidthThenYBeforeX) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    VideoWindowType win;
    win.height = 1080;
    win.width = 1920;
    win.x = 10;
    win.y = 20;
    pm->setCropWindow(win);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 23, IPictureManager::descriptor,
                       {1080, 1920, 20, 10}));
    pm->setDisplayWindow(win);
    EXPECT_TRUE(isCall(service->taps[0]->lastCall(), 25, IPictureManager::descriptor,
                       {1080, 1920, 20, 10}));
    EXPECT_EQ(service->ops[0]->args, (std::vector<int32_t>{1080, 1920, 20, 10}));
}

// Separates two failures: -1 is the facade's own answer when it has no interface, while 0 is what
// comes back when the interface is there but the transaction fails.
TEST_F(PictureFacade, AspectRatioIsMinusOneUnconnectedButZeroWhenTheCallFails) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    service->ops[0]->answer = 3;
    EXPECT_EQ(pm->getAspectRatio(), 3);
    // Makes calls fail without announcing a death, so the facade keeps its interface and the call
    // still goes through the proxy.
    service->taps[0]->failWith(DEAD_OBJECT);
    EXPECT_EQ(pm->getAspectRatio(), 0);
    pm->disconnect();
    EXPECT_EQ(pm->getAspectRatio(), -1);
}

TEST_F(PictureFacade, EventsReachTheirListenerOperations) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    // Wrapping the client's binder in a tap gives a client proxy, so the events below are
    // marshalled and dispatched as they would be from the service, not called directly on the
    // object.
    sp<IPictureManagerClient> back = interface_cast<IPictureManagerClient>(
        new WireTap(IInterface::asBinder(service->clients[0])));
    lumo::test::StdoutCapture capture;
    // Arrives before a listener is set and must be ignored rather than kept for later; the final
    // list would show a 9, 9, 9 entry otherwise.
    back->notify(9, 9, 9);  // no listener: dropped
    sp<ListenerDouble> listener = new ListenerDouble();
    EXPECT_EQ(pm->setListener(listener), NO_ERROR);
    // In the arguments the high digit marks the event and the low digit the position, so a
    // misrouted event or swapped arguments can be read off the recorded list.
    back->notify(0x11, 0x12, 0x13);
    back->PostEvent_Template(0x21, 0x22, 0x23);
    back->PostEvent_SetAspectratio(0x31, 0x32);
    back->PostEvent_4K2KPhotoDisablePip(0x41, 0x42);
    back->PostEvent_4K2KPhotoDisablePop(0x51, 0x52);
    back->PostEvent_4K2KPhotoDisableDualview(0x61, 0x62);
    back->PostEvent_4K2KPhotoDisableTravelingmode(0x71, 0x72);
    // A null listener unregisters the current one, so the notify that follows must not reach it.
    EXPECT_EQ(pm->setListener(nullptr), NO_ERROR);
    back->notify(9, 9, 9);
    capture.take();
    // Compares the complete list, which checks order and content and also that neither of the 9,
    // 9, 9 notifications got through.
    EXPECT_EQ(listener->events(), (std::vector<Event>{
                                      {"notify", {0x11, 0x12, 0x13}},
                                      {"PostEvent_Template", {0x21, 0x22, 0x23}},
                                      {"PostEvent_SetAspectratio", {0x31, 0x32}},
                                      {"PostEvent_4K2KPhotoDisablePip", {0x41, 0x42}},
                                      {"PostEvent_4K2KPhotoDisablePop", {0x51, 0x52}},
                                      {"PostEvent_4K2KPhotoDisableDualview", {0x61, 0x62}},
                                      {"PostEvent_4K2KPhotoDisableTravelingmode", {0x71, 0x72}},
                                  }));
}

// When the service dies, the listener gets one event with three zeros and the facade drops its
// interface. Later calls then give defaults, and a disconnect has nobody left to tell.
TEST_F(PictureFacade, DeathRaisesServiceDeathAndLeavesDefaults) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    sp<ListenerDouble> listener = new ListenerDouble();
    pm->setListener(listener);
    service->taps[0]->kill();
    // Checked directly after kill(), without waiting, so the event must be delivered before kill()
    // returns.
    EXPECT_EQ(listener->events(), (std::vector<Event>{{"PostEvent_WqServiceDeadth", {0, 0, 0}}}));
    EXPECT_EQ(pm->getAspectRatio(), -1);
    pm->disconnect();
    // Covers both the getter and the disconnect: neither may reach the operations of a dead
    // service.
    EXPECT_EQ(service->ops[0]->calls, 0);
}

// Runs calls on one thread while the death notice clears the interface on another. The looping
// thread ignores its results, as an answer, a failure or the default may all occur; what matters
// is that it keeps running and that the default holds afterwards.
TEST_F(PictureFacade, DeathDuringUseNeverLeavesAHalfDroppedInterface) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    // Both this and the counter are atomic because the two threads share them without a lock.
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    // The main thread waits for 50 rounds before the kill, so the loop is known to be running by
    // then. Do not put an ASSERT between here and join(): leaving the test with a joinable thread
    // would terminate the process.
    std::thread user([&] {
        while (!stop) {
            pm->getAspectRatio();
            ++rounds;
        }
    });
    while (rounds < 50) std::this_thread::yield();
    service->taps[0]->kill();
    // Set only after the kill, so the loop goes on calling while the interface is being dropped.
    stop = true;
    user.join();
    // Read once the other thread has ended, so the result reflects the settled state after the
    // death.
    EXPECT_EQ(pm->getAspectRatio(), -1);
}

// Binder state is kept per thread and created on first use, so a new thread that has made no
// binder call has none. Destruction there must print the message instead of relying on that state.
TEST_F(PictureFacade, DestroyedOnAThreadWithoutBinderStateSaysSo) {
    sp<PictureManager> pm = connected();
    ASSERT_NE(pm, nullptr);
    pm->disconnect();
    // This and the next line let go of records that could still refer to the facade's client side.
    // If a strong reference survived, clearing p would not destroy the object on the new thread
    // and no message would be printed there.
    service->clients.clear();
    published->clear();
    lumo::test::StdoutCapture capture;
    // The move leaves pm empty, so the lambda's p holds the reference that is dropped on the new
    // thread. The lambda is mutable because clear() changes the captured pointer, and join()
    // finishes the destruction before the output is read.
    std::thread([p = std::move(pm)]() mutable { p.clear(); }).join();
    EXPECT_EQ(capture.take(), "IPCThreadState has no instance.\n");
}

}  // namespace
