// The player facade: look-up texts, connections, defaults without an
// interface, the lines some operations print or log, and service death.
#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <tuple>
#include <type_traits>

#include <gtest/gtest.h>
#include <log/log.h>

#include "PlayerTestSupport.h"
#include "StdoutCapture.h"

using namespace android;
using lumo::test::LogCapture;
using player::test::PublishedPlayerService;

namespace {

// Calls a facade operation with value-initialised arguments and outputs
// filled with a pattern; reports its result as a number and whether every
// output kept its pattern.
struct Swept {
    // The returned number; for a String8 its length, and 0 for an operation that returns nothing.
    int64_t result = 0;
    bool outputsKept = true;
};

// Holds one argument of a swept call. The constructor fills it with a recognisable value and
// kept() later tells whether the operation wrote to it.
template <typename T>
struct Slot {
    T value{};
    Slot() {
        // Has to come before the trivially copyable branch, which would also match bool and fill
        // it with a byte that is neither true nor false.
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (std::is_enum_v<T>) {
            // Enumerations are trivially copyable too, so this branch must stand above the next
            // one to give them a small value.
            value = static_cast<T>(2);
        } else if constexpr (std::is_trivially_copyable_v<T>) {
            // Inputs passed by value come from here as well, so an int32_t argument is 0xA5A5A5A5
            // and not zero. Filling the whole object also sets its padding, which the memcmp in
            // kept() relies on.
            std::memset(static_cast<void*>(&value), 0xA5, sizeof(T));
        } else if constexpr (std::is_same_v<T, String8>) {
            value = String8("keep");
        } else if constexpr (std::is_same_v<T, Parcel>) {
            value.writeInt32(77);
        } else if constexpr (std::is_same_v<T, std::vector<EN_EWBS_AREA_CODE_LUMO>>) {
            value.push_back(E_LUMO_ROOT_PH_MENU);
        }
    }
    // Compares with a newly built slot, which works because the constructor gives the same content
    // each time.
    bool kept() const {
        Slot fresh;
        if constexpr (std::is_trivially_copyable_v<T>) {
            return std::memcmp(&value, &fresh.value, sizeof(T)) == 0;
        } else if constexpr (std::is_same_v<T, String8>) {
            return value == fresh.value;
        } else if constexpr (std::is_same_v<T, Parcel>) {
            // Parcels are compared by size: the slot starts with one int32, 4 bytes, and an
            // appended reply would make it larger.
            return value.dataSize() == fresh.value.dataSize();
        } else if constexpr (std::is_same_v<T, std::vector<EN_EWBS_AREA_CODE_LUMO>>) {
            return value == fresh.value;
        } else {
            return true;  // records with a string: checked by their own rows
        }
    }
};

// The reference goes first, as a reference to a pointer is not itself a pointer; const goes last,
// so that it is taken off the pointee. Thus const String8& gives String8 and bool* gives bool.
template <typename P>
using Bare = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P>>>;

// P is named by the caller because the slot alone does not tell whether the parameter is a value,
// a reference or a pointer.
template <typename P, typename S>
decltype(auto) argument(S& slot) {
    if constexpr (std::is_pointer_v<P>) {
        if constexpr (std::is_const_v<std::remove_pointer_t<P>>) {
            // A pointer to const is an input and holds no output to watch, so null will do.
            return static_cast<P>(nullptr);
        } else {
            return &slot.value;
        }
    } else {
        // The parentheses matter: with decltype(auto) they return a reference to the slot. Without
        // them a copy would be returned, and an operation's reference output could not bind to it.
        return (slot.value);
    }
}

// Deduces the parameter list from the member pointer and builds one slot per parameter. Meant for
// a facade without an interface: setHDMIGPIO, for example, reads four entries when it forwards,
// and a slot provides one value at most.
template <typename R, typename... P>
Swept sweep(PlayerImpl& f, R (PlayerImpl::*op)(P...)) {
    std::tuple<Slot<Bare<P>>...> slots;
    Swept s;
    std::apply(
        [&](auto&... slot) {
            // A void operation leaves the result at 0, which is also the default the table check
            // expects for it.
            if constexpr (std::is_void_v<R>) {
                (f.*op)(argument<P>(slot)...);
            } else if constexpr (std::is_same_v<R, String8>) {
                s.result = static_cast<int64_t>((f.*op)(argument<P>(slot)...).size());
            } else {
                s.result = static_cast<int64_t>((f.*op)(argument<P>(slot)...));
            }
            // Evaluated after the call. For an operation without parameters the fold is over an
            // empty pack and gives true.
            s.outputsKept = (slot.kept() && ...);
        },
        slots);
    return s;
}

struct SweepRow {
    const char* op;
    std::function<Swept(PlayerImpl&)> call;
};

// Built from the operations list, so a new operation is swept without an edit here. If its default
// is not 0, or if it prints or logs, it also needs an entry in the tables below.
const SweepRow kEveryOperation[] = {
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) \
    {#NAME, [](PlayerImpl& f) { return sweep(f, &PlayerImpl::NAME); }},
#include <playerimpl/PlayerImplOperations.def>
};

// Defaults other than 0 / false / nothing.
const std::map<std::string, int64_t> kDefaults = {
    {"getVideoStandard", -1},       {"getVideoStandardDetectionState", -1},
    {"getPhaseRange", -1},          {"getDtvRouteCount", -1},
    {"getChinaDvbcRegion", -1},     {"getCurrentEventStatus", -1},
    {"getAntennaType", 65535},      {"getEWBSInfo", 3},
    {"setEWBSOpInfo", 3},           {"getEWBSOpInfo", 3},
    {"getRrtInformation", -1},      {"getVChipRatingInfo", -1},
    {"getHdmiEdidVersionBySource", -1},
};

// Texts have to match to the letter, including irregular ones such as "get AllBISSProgramInfo
// Error", which does not repeat the operation's name.
const std::map<std::string, std::string> kPrinted = {
    {"getChannelLogoARGB", "get getChannelLogoARGB Error\n"},
    {"setHbbTVOnOff", "set setHbbTVOnOff Error\n"},
    {"getHbbTVOnOff", "get getHbbTVOnOff Error\n"},
    {"getHdmiEdidVersionBySource", "get getHdmiEdidVersionBySource Error\n"},
    {"setHdmiEdidVersionBySource", "set setHdmiEdidVersionBySource Error\n"},
    {"getAllBISSProgramInfo", "get AllBISSProgramInfo Error\n"},
    {"setProgramBISSKeyByNumber", "set setProgramBISSKeyByNumber Error\n"},
    {"clearProgramBISSKeyByNumber", "clear clearProgramBISSKeyByNumber Error\n"},
    {"setLcnOnOff", "set setLcnOnOff Error\n"},
    {"getLcnOnOff", "get getLcnOnOff Error\n"},
};

const char* const kLogged[] = {"getHdmiEdidVersionBySource", "setHdmiEdidVersionBySource",
                               "getAllBISSProgramInfo", "setProgramBISSKeyByNumber",
                               "clearProgramBISSKeyByNumber", "setLcnOnOff", "getLcnOnOff"};

// Comparing a std::string with a char pointer compares the text, not the addresses.
bool logsItsName(const std::string& op) {
    for (const char* l : kLogged) {
        if (op == l) return true;
    }
    return false;
}

class PlayerFacade : public ::testing::Test {
protected:
    PublishedPlayerService published;
};

// Disconnecting first makes each operation take its path without an interface. Result, outputs,
// printed text and debug log are then checked against the tables, where a missing entry means 0,
// nothing printed and nothing logged.
TEST_F(PlayerFacade, WithoutAnInterfaceEveryOperationAnswersItsDefault) {
    sp<PlayerImpl> f = PlayerImpl::connect();
    ASSERT_NE(f, nullptr);
    f->disconnect();
    sp<player::test::FakePlayer> service = published.service->players[0];
    // The one call is the disconnect itself; the same count after the loop shows that no swept
    // operation reached the service.
    ASSERT_EQ(service->calls().size(), 1u);

    for (const SweepRow& row : kEveryOperation) {
        SCOPED_TRACE(row.op);
        LogCapture log;
        // Log and output are captured anew for each row, so a line cannot be credited to the wrong
        // operation.
        lumo::test::StdoutCapture capture;
        const Swept s = row.call(*f);
        const std::string out = capture.take();
        auto d = kDefaults.find(row.op);
        EXPECT_EQ(s.result, d != kDefaults.end() ? d->second : 0);
        EXPECT_TRUE(s.outputsKept);
        auto p = kPrinted.find(row.op);
        EXPECT_EQ(out, p != kPrinted.end() ? p->second : std::string());
        EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "PlayerImpl", std::string(row.op) + "\n"),
                  logsItsName(row.op) ? 1u : 0u);
    }
    EXPECT_EQ(service->calls().size(), 1u) << "no operation was sent";
}

// The sweep cannot compare structs that contain a String8, as Slot::kept() answers true for them,
// so these two are checked field by field.
TEST_F(PlayerFacade, RecordsWithAStringAreLeftAloneWithoutAnInterface) {
    sp<PlayerImpl> f = PlayerImpl::connect();
    ASSERT_NE(f, nullptr);
    f->disconnect();
    ProgramSignalInfo sig{7, 8, 9, 10, 11, 12, String8("net")};
    f->getCurrentSignalInformation(sig);
    EXPECT_EQ(sig.rfNumber, 7);
    EXPECT_EQ(sig.networkName, String8("net"));
    RfInfo rf{3, 4, true, String8("rf")};
    f->getRfInfo(0, 0, rf);
    EXPECT_EQ(rf.frequency, 4);
    EXPECT_EQ(rf.rfName, String8("rf"));
}

TEST_F(PlayerFacade, ConnectedOperationsForwardAndTheLoggingOnesStillLog) {
    sp<PlayerImpl> f = PlayerImpl::connect();
    ASSERT_NE(f, nullptr);
    sp<player::test::FakePlayer> service = published.service->players[0];
    service->result = 65535;
    LogCapture log;
    lumo::test::StdoutCapture capture;
    // A service result of 65535 comes back as -1, just as it would when read as a signed 16-bit
    // number.
    EXPECT_EQ(f->getHdmiEdidVersionBySource(3), -1);
    service->result = 1;
    bool on = false;
    EXPECT_TRUE(f->getLcnOnOff(&on));
    // The "Error" lines belong to the path without an interface, while the debug lines below are
    // logged on both paths.
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "PlayerImpl", "getHdmiEdidVersionBySource\n"), 1u);
    EXPECT_EQ(log.count(ANDROID_LOG_DEBUG, "PlayerImpl", "getLcnOnOff\n"), 1u);
    EXPECT_EQ(service->calls().size(), 2u);
    EXPECT_TRUE(f->setCountry(52));
    EXPECT_EQ(service->lastCall().op, "setCountry");
}

TEST_F(PlayerFacade, UnpublishedServiceUsesThePlayerTexts) {
    published.publish = false;
    LogCapture log;
    EXPECT_EQ(PlayerImpl::connect(), nullptr);
    // Three look-ups with a wait after the first and the second: hence two warnings, then one
    // error and a null facade.
    EXPECT_EQ(published.lookups, 3);
    EXPECT_EQ(log.count(ANDROID_LOG_WARN, "PlayerImpl", "PlayerImplService not published, waiting...\n"), 2u);
    EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "PlayerImpl", "Can't get tarvo.PlayerImpl service!\n"), 1u);
}

TEST_F(PlayerFacade, TwoConnectsShareOneLookupAndDisconnectSendsOnce) {
    sp<PlayerImpl> a = PlayerImpl::connect();
    sp<PlayerImpl> b = PlayerImpl::connect();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The second connect reuses the service found by the first but still gets a player of its own.
    EXPECT_EQ(published.lookups, 1);
    ASSERT_EQ(published.service->players.size(), 2u);
    a->disconnect();
    a->disconnect();
    // The second disconnect finds no interface any more and sends nothing.
    EXPECT_EQ(published.service->players[0]->calls().size(), 1u);
    EXPECT_EQ(published.service->players[0]->lastCall().op, "disconnect");
    EXPECT_TRUE(published.service->players[1]->calls().empty());
    // Disconnecting also removes the death link of that player's remote, while the other facade
    // keeps its own.
    EXPECT_EQ(published.service->remotes[0]->linkedCount(), 0u);
    EXPECT_EQ(published.service->remotes[1]->linkedCount(), 1u);
}

class DeathListener : public PlayerImplListener {
public:
    void notify(int32_t, const Parcel&) override {}
    void notifyCB(int32_t, int32_t, int32_t, const Parcel*) override {}
    // The parcel and record events are written out by hand because their macros below expand to
    // nothing.
    void PostEvent_AtvAutoTuning(const Parcel&) override {}
    void PostEvent_ManualTuning(const Parcel&) override {}
    void PostEvent_DtvAutoTuning(const Parcel&) override {}
    void PostEvent_HbbtvEvent(const Parcel&) override {}
#define PLAYER_EVENT(KIND, CODE, NAME) IGNORE_##KIND(NAME)
#define IGNORE_PAIR(NAME) void NAME(int32_t, int32_t) override {}
#define IGNORE_UVALUE(NAME) IGNORE_PAIR(NAME)
#define IGNORE_TRACE(NAME) IGNORE_PAIR(NAME)
#define IGNORE_PARCEL(NAME)
#define IGNORE_RECORD(NAME)
#include <playerimpl/PlayerImplEvents.def>
    void PostEvent_WqServiceDeadth(int32_t a, int32_t b) override {
        deaths.push_back({a, b});
        // getVideoStandard answers -1 when there is no interface, so this shows that the facade
        // dropped it before raising the event. The facade is called from inside its own callback,
        // so it must not hold a lock that the call needs.
        if (facade != nullptr) interfaceGoneFirst = facade->getVideoStandard() == -1;
    }
    std::vector<std::pair<int32_t, int32_t>> deaths;
    // Owns nothing; the test's own reference keeps the facade alive during the callback. Left
    // null, the check above is skipped.
    PlayerImpl* facade = nullptr;
    bool interfaceGoneFirst = false;
};

TEST_F(PlayerFacade, ServiceDeathRaisesOneDeathEventAfterTheInterfaceIsGone) {
    sp<PlayerImpl> live = PlayerImpl::connect();
    sp<PlayerImpl> closed = PlayerImpl::connect();
    ASSERT_NE(live, nullptr);
    ASSERT_NE(closed, nullptr);
    sp<DeathListener> a = new DeathListener();
    sp<DeathListener> b = new DeathListener();
    a->facade = live.get();
    live->setListener(a);
    closed->setListener(b);
    // Closed before both remotes die, so the second death must reach no listener.
    closed->disconnect();

    published.service->remotes[0]->kill();
    published.service->remotes[1]->kill();
    ASSERT_EQ(a->deaths.size(), 1u);
    EXPECT_EQ(a->deaths[0], std::make_pair(0, 0));
    EXPECT_TRUE(a->interfaceGoneFirst);
    EXPECT_TRUE(b->deaths.empty()) << "a disconnected facade hears nothing";

    const size_t before = published.service->players[0]->calls().size();
    // After the death the facade behaves as if disconnected: operations give their defaults, and a
    // late disconnect sends nothing to the dead player.
    EXPECT_FALSE(live->setCountry(52));
    live->disconnect();
    EXPECT_EQ(published.service->players[0]->calls().size(), before);
}

TEST_F(PlayerFacade, AFacadeCanBeReleasedOnAThreadThatNeverUsedBinder) {
    sp<PlayerImpl> f = PlayerImpl::connect();
    ASSERT_NE(f, nullptr);
    // The lambda takes over the test's reference, so it is given up on the new thread; mutable is
    // needed because clear() changes the captured pointer. There is nothing to compare: the test
    // passes if the release returns.
    std::thread([moved = std::move(f)]() mutable { moved.clear(); }).join();
}

// One thread keeps calling while the remote is killed. The facade has to keep the interface alive
// until a running call returns, although the death handling drops it at the same moment.
TEST_F(PlayerFacade, DeathDuringUseDoesNotReleaseTheInterfaceUnderACall) {
    sp<PlayerImpl> f = PlayerImpl::connect();
    ASSERT_NE(f, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread user([&] {
        while (!stop) {
            f->isSignalStable();
            ++calls;
        }
    });
    while (calls < 50) std::this_thread::yield();
    published.service->remotes[0]->kill();
    // Leaves time for calls that start after the death as well as for the one it interrupted.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    user.join();
    EXPECT_EQ(f->getDtvRouteCount(), -1);
}

}  // namespace
