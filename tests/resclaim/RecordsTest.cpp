/*
 * Checks the request and response records, the value translations and the callback object
 * directly, with no service in between. Requests keep their components as added but hold one value
 * per capability, while a response maps each component to the ids granted last. The callback
 * object ties these together: it turns incoming grants into entries of one response, moves a
 * shared state value and passes events to the application's listener. It needs init() before the
 * other calls, and without a listener it neither moves the state nor reports anything.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <resclaim/ResourceManagerClientListener.h>

#include "LogCapture.h"
#include "ResclaimTestSupport.h"

namespace resclaim_test {
namespace {

// Copies the ids into a std::vector so that they can be compared in one EXPECT. A component that
// is absent and one granted with no ids both come out empty.
std::vector<uint32_t> idsOf(const sp<RMResponse>& r, ComponentType c) {
    std::vector<uint32_t> out;
    // Signed on purpose: indexOfKey() answers a missing key with a negative value, which must be
    // tested before the cast to size_t.
    ssize_t i = r->getResourceMap().indexOfKey(c);
    if (i < 0) return out;
    const Vector<uint32_t>& ids = r->getResourceMap().valueAt(static_cast<size_t>(i));
    for (size_t k = 0; k < ids.size(); ++k) out.push_back(ids[k]);
    return out;
}

TEST(RMRequest, ComponentsKeepOrderAndDuplicates) {
    sp<RMRequest> request = new RMRequest();
    request->addComponent(COMPONENT_13);
    request->addComponent(COMPONENT_11);
    request->addComponent(COMPONENT_13);
    // Asking for the same component twice is kept as two entries, and the order is that of adding,
    // not of value: 13, 11, 13.
    const Vector<ComponentType>& c = request->getComponents();
    ASSERT_EQ(3u, c.size());
    EXPECT_EQ(COMPONENT_13, c[0]);
    EXPECT_EQ(COMPONENT_11, c[1]);
    EXPECT_EQ(COMPONENT_13, c[2]);
}

TEST(RMRequest, OneValuePerCapabilityInAscendingOrder) {
    sp<RMRequest> request = new RMRequest();
    request->addCapability(CAPABILITY_10000, 2);
    request->addCapability(CAPABILITY_1001, 5);
    request->addCapability(CAPABILITY_1003, 1);
    // The second value for 1001 replaces the 5, so four calls leave three entries.
    request->addCapability(CAPABILITY_1001, 7);
    const KeyedVector<RMCapabilityType, int>& caps = request->getCapabilities();
    ASSERT_EQ(3u, caps.size());
    const std::pair<RMCapabilityType, int> expected[] = {
            {CAPABILITY_1001, 7}, {CAPABILITY_1003, 1}, {CAPABILITY_10000, 2}};
    // The index walks the map in key order, which is why 1001 comes first although 10000 was added
    // first.
    for (size_t i = 0; i < caps.size(); ++i) {
        EXPECT_EQ(expected[i].first, caps.keyAt(i));
        EXPECT_EQ(expected[i].second, caps.valueAt(i));
    }
}

TEST(RMResponse, FirstResourceFor) {
    sp<RMResponse> response = new RMResponse();
    response->addComponent(COMPONENT_12);  // granted with no ids
    // The reference points into the map itself, so adding ids through it fills the response. It
    // should be used up before another component is added, as an insertion can move the stored
    // lists.
    Vector<uint32_t>& ids = response->addComponent(COMPONENT_14);
    ids.add(5);
    ids.add(6);
    struct Row {
        ComponentType component;
        bool found;
        uint32_t value;
    };
    // A component granted with no ids counts as not found, just like one that was not granted at
    // all. With two ids, 5 and 6, the first added is returned.
    const Row rows[] = {{COMPONENT_11, false, 99}, {COMPONENT_12, false, 99}, {COMPONENT_14, true, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        // A value outside the granted ids, so that an output left alone on failure can be told
        // from one that was set to 0.
        uint32_t value = 99;
        EXPECT_EQ(row.found, response->getFirstResourceFor(row.component, &value));
        EXPECT_EQ(row.value, value);
    }
}

TEST(RMResponse, SecondGrantReplacesTheListAndMapIsOrdered) {
    sp<RMResponse> response = new RMResponse();
    response->addComponent(COMPONENT_1000).add(1);
    Vector<uint32_t>& first = response->addComponent(COMPONENT_13);
    first.add(2);
    first.add(3);
    // Adding a component again starts an empty list, so the result is {4} and not {2, 3, 4}. The
    // earlier reference is not used after this point.
    response->addComponent(COMPONENT_13).add(4);
    EXPECT_EQ(std::vector<uint32_t>{4}, idsOf(response, COMPONENT_13));
    EXPECT_EQ(std::vector<uint32_t>{1}, idsOf(response, COMPONENT_1000));
    ASSERT_EQ(2u, response->getResourceMap().size());
    // 13 comes before 1000 although it was added later, since the map is ordered by key.
    EXPECT_EQ(COMPONENT_13, response->getResourceMap().keyAt(0));
    EXPECT_EQ(COMPONENT_1000, response->getResourceMap().keyAt(1));
    // The editable map is the stored one and not a copy, so the removal shows in getResourceMap().
    response->editResourceMap().removeItem(COMPONENT_13);
    EXPECT_EQ(1u, response->getResourceMap().size());
}

TEST(Translate, ValuesAndFallbacks) {
    struct Row {
        const char* what;
        int in;
        int out;
        std::function<int(int)> fn;
    };
    // Each wrapper takes and returns int, so one table can drive all six functions and can feed
    // them numbers for which no enumerator exists.
    auto component = [](int v) { return int(translateComponentType(ComponentType(v))); };
    auto priority = [](int v) { return int(translateRMClientPriority(RMClientPriority(v))); };
    auto type = [](int v) { return int(translateRMClientType(RMClientType(v))); };
    auto capability = [](int v) { return int(translateCapabilityType(RMCapabilityType(v))); };
    auto hidlComponent = [](int v) { return int(translateHIDL_ComponentType(HIDL_ComponentType(v))); };
    auto hidlType = [](int v) { return int(translateHIDL_RMClientType(HIDL_RMClientType(v))); };
    // Unknown inputs fall back to the default of their kind: 10 for components, 2000 for
    // priorities, 0 for client types and 1000 for capabilities. The input 65536 + 11 would turn
    // into 11 if it were cut to 16 bits, so expecting 10 shows that the full value is compared.
    // The way back for client types has no fallback: 9 stays 9 there, while it becomes 0 on the
    // way out.
    const Row rows[] = {
            {"component", 11, 11, component},       {"component", 16, 16, component},
            {"component", 1000, 1000, component},   {"component", 1001, 1001, component},
            {"component", 10, 10, component},       {"component", 17, 10, component},
            {"component", 0, 10, component},        {"component", 65536 + 11, 10, component},
            {"component", -1, 10, component},
            {"priority", 2001, 2001, priority},     {"priority", 2004, 2004, priority},
            {"priority", 7, 2000, priority},        {"priority", 2005, 2000, priority},
            {"type", 1, 1, type},                   {"type", 6, 6, type},
            {"type", 9, 0, type},                   {"type", -3, 0, type},
            {"capability", 1001, 1001, capability}, {"capability", 1005, 1005, capability},
            {"capability", 10000, 10000, capability}, {"capability", 1006, 1000, capability},
            {"capability", 1000, 1000, capability},
            {"hidl component", 12, 12, hidlComponent}, {"hidl component", 1001, 1001, hidlComponent},
            {"hidl component", 999, 10, hidlComponent}, {"hidl component", 65535, 10, hidlComponent},
            {"hidl type", 3, 3, hidlType},          {"hidl type", 9, 9, hidlType},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.what << " " << row.in);
        EXPECT_EQ(row.out, row.fn(row.in));
    }
}

// Every row of each translation table, by name on both sides, and back
// where there is a way back: a row mapped to a neighbour's value, or left out
// to the fallback, fails its own line.
TEST(Translate, EveryRowOfEachTableBothWays) {
    using H = HIDL_ComponentType;
    const struct {
        ComponentType lib;
        H hidl;
        int value;
    } components[] = {
            {COMPONENT_DEFAULT, H::COMPONENT_DEFAULT, 10}, {COMPONENT_11, H::COMPONENT_11, 11},
            {COMPONENT_12, H::COMPONENT_12, 12},           {COMPONENT_13, H::COMPONENT_13, 13},
            {COMPONENT_14, H::COMPONENT_14, 14},           {COMPONENT_15, H::COMPONENT_15, 15},
            {COMPONENT_16, H::COMPONENT_16, 16},           {COMPONENT_1000, H::COMPONENT_1000, 1000},
            {COMPONENT_1001, H::COMPONENT_1001, 1001},
    };
    for (const auto& row : components) {
        SCOPED_TRACE(testing::Message() << "component " << row.value);
        // The number is checked on each side by itself, since two enums that had shifted together
        // would still translate into one another.
        EXPECT_EQ(row.value, int(row.lib));
        EXPECT_EQ(row.value, int(row.hidl));
        EXPECT_EQ(row.hidl, translateComponentType(row.lib));
        EXPECT_EQ(row.lib, translateHIDL_ComponentType(row.hidl));
    }
    using P = HIDL_RMClientPriority;
    const struct {
        RMClientPriority lib;
        P hidl;
        int value;
    } priorities[] = {
            {PRIORITY_DEFAULT, P::PRIORITY_DEFAULT, 2000}, {PRIORITY_2001, P::PRIORITY_2001, 2001},
            {PRIORITY_2002, P::PRIORITY_2002, 2002},       {PRIORITY_2003, P::PRIORITY_2003, 2003},
            {PRIORITY_2004, P::PRIORITY_2004, 2004},
    };
    for (const auto& row : priorities) {
        SCOPED_TRACE(testing::Message() << "priority " << row.value);
        EXPECT_EQ(row.value, int(row.lib));
        EXPECT_EQ(row.value, int(row.hidl));
        // Priorities are checked on the way to the service alone; the client types below are
        // checked in both directions.
        EXPECT_EQ(row.hidl, translateRMClientPriority(row.lib));
    }
    using T = HIDL_RMClientType;
    const struct {
        RMClientType lib;
        T hidl;
        int value;
    } types[] = {
            {CLIENT_TYPE_DEFAULT, T::CLIENT_TYPE_DEFAULT, 0}, {CLIENT_TYPE_1, T::CLIENT_TYPE_1, 1},
            {CLIENT_TYPE_2, T::CLIENT_TYPE_2, 2},             {CLIENT_TYPE_3, T::CLIENT_TYPE_3, 3},
            {CLIENT_TYPE_4, T::CLIENT_TYPE_4, 4},             {CLIENT_TYPE_5, T::CLIENT_TYPE_5, 5},
            {CLIENT_TYPE_6, T::CLIENT_TYPE_6, 6},
    };
    for (const auto& row : types) {
        SCOPED_TRACE(testing::Message() << "client type " << row.value);
        EXPECT_EQ(row.value, int(row.lib));
        EXPECT_EQ(row.value, int(row.hidl));
        // The zero default is an ordinary row here, mapped like the others in both directions.
        EXPECT_EQ(row.hidl, translateRMClientType(row.lib));
        EXPECT_EQ(row.lib, translateHIDL_RMClientType(row.hidl));
    }
    using C = HIDL_RMCapabilityType;
    const struct {
        RMCapabilityType lib;
        C hidl;
        int value;
    } capabilities[] = {
            {CAPABILITY_DEFAULT, C::CAPABILITY_DEFAULT, 1000}, {CAPABILITY_1001, C::CAPABILITY_1001, 1001},
            {CAPABILITY_1002, C::CAPABILITY_1002, 1002},       {CAPABILITY_1003, C::CAPABILITY_1003, 1003},
            {CAPABILITY_1004, C::CAPABILITY_1004, 1004},       {CAPABILITY_1005, C::CAPABILITY_1005, 1005},
            {CAPABILITY_10000, C::CAPABILITY_10000, 10000},
    };
    for (const auto& row : capabilities) {
        SCOPED_TRACE(testing::Message() << "capability " << row.value);
        EXPECT_EQ(row.value, int(row.lib));
        EXPECT_EQ(row.value, int(row.hidl));
        // As with the priorities, just the outgoing direction is checked.
        EXPECT_EQ(row.hidl, translateCapabilityType(row.lib));
    }
}

// Each state is four ASCII characters packed into 32 bits with the first one highest: 0x77, 0x61,
// 0x69, 0x74 spell "wait". Pinning the numbers catches a change in the order of packing.
TEST(StateType, FourCharacterValues) {
    EXPECT_EQ(0x6c646564u, STATE_LOADED);
    EXPECT_EQ(0x77616974u, STATE_WAIT);
    EXPECT_EQ(0x69646c65u, STATE_IDLE);
    EXPECT_EQ(0x7072656du, STATE_PREEMPTED);
}

// The callback object called directly, with and without an application listener.
TEST(ResourceManagerClientListener, CallbacksMoveStateAndReachListener) {
    using Call = std::function<bool(ResourceManagerClientListener&)>;
    struct Row {
        const char* name;
        Call call;
        bool withListener;
        state_type after;  // from STATE_WAIT
        bool answer;
        std::vector<std::string> events;
    };
    // The callback itself returns nothing, so the wrapper gives false to fit the common type; the
    // answer column says nothing about it in such rows.
    auto requestDone = [](ResourceManagerClientListener& l) { l.handleRequestDone(); return false; };
    auto allPreempted = [](ResourceManagerClientListener& l) { return bool(l.handleAllResourcePreempted()); };
    auto typePreempted = [](ResourceManagerClientListener& l) {
        return bool(l.handleResourcePreempted(HIDL_RMClientType::CLIENT_TYPE_4));
    };
    auto preemptor = [](ResourceManagerClientListener& l) { return bool(l.notifyPreemptor()); };
    auto returned = [](ResourceManagerClientListener& l) { l.handleAllResourcesReturned(); return false; };
    // The second half repeats the five calls without a listener: the state stays at 'wait', the
    // questions are answered false and no event is recorded. With a listener only the preemptor
    // question leaves the state alone.
    const Row rows[] = {
            {"requestDone", requestDone, true, STATE_IDLE, false, {"handleRequestDone"}},
            {"allPreempted", allPreempted, true, STATE_PREEMPTED, true, {"handleAllResourcePreempted"}},
            {"typePreempted", typePreempted, true, STATE_PREEMPTED, true, {"handleResourcePreempted(4)"}},
            {"preemptor", preemptor, true, STATE_WAIT, true, {"notifyPreemptor"}},
            {"returned", returned, true, STATE_LOADED, false, {"handleAllResourcesReturned"}},
            {"requestDone", requestDone, false, STATE_WAIT, false, {}},
            {"allPreempted", allPreempted, false, STATE_WAIT, false, {}},
            {"typePreempted", typePreempted, false, STATE_WAIT, false, {}},
            {"preemptor", preemptor, false, STATE_WAIT, false, {}},
            {"returned", returned, false, STATE_WAIT, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << (row.withListener ? "" : " without listener"));
        // Made in every row, also where it is not handed over, so that its empty record can be
        // compared there.
        sp<RecordingListener> app = new RecordingListener();
        // Starts at 'wait' because no callback moves the state to that value, so each move can be
        // seen.
        sp<ValueUpdateListener<state_type>> state = new ValueUpdateListener<state_type>(STATE_WAIT);
        sp<ResourceManagerClientListener> callback = new ResourceManagerClientListener();
        EXPECT_TRUE(callback->init(row.withListener ? app : nullptr, state).isOk());
        EXPECT_EQ(row.answer, row.call(*callback));
        EXPECT_TRUE(stateIs(state, row.after));
        EXPECT_EQ(row.events, app->names());
    }
}

TEST(ResourceManagerClientListener, GrantsGoIntoTheOneResponse) {
    for (bool withListener : {true, false}) {
        SCOPED_TRACE(withListener);
        sp<RecordingListener> app = new RecordingListener();
        sp<ResourceManagerClientListener> callback = new ResourceManagerClientListener();
        // The state object is handed over without being kept, as this test looks only at the
        // responses.
        callback->init(withListener ? app : nullptr,
                       new ValueUpdateListener<state_type>(STATE_WAIT));
        callback->setResponseResources(HIDL_ComponentType::COMPONENT_11, {1, 2});
        callback->setResponseResources(HIDL_ComponentType::COMPONENT_12, {3});
        // The number 500 has no component of its own and lands under the default one. The id -1
        // becomes 0xffffffff when stored as unsigned, which is what the last check expects.
        callback->setResponseResources(HIDL_ComponentType(500), {-1});  // unknown: default component
        callback->handleRequestDone();
        // The second round names COMPONENT_11 alone. Its list {1, 2} becomes {4}, while the lists
        // of the other two components have to survive from the first round.
        callback->setResponseResources(HIDL_ComponentType::COMPONENT_11, {4});
        callback->handleRequestDone();
        // Without a listener the grants are still accepted and the calls must simply pass; there
        // is no one to give the response to.
        if (!withListener) {
            EXPECT_TRUE(app->responses().empty());
            continue;
        }
        // One hand-over per finished request. Both entries are the same object, so the first one
        // too shows the grants of the second round by now.
        ASSERT_EQ(2u, app->responses().size());
        EXPECT_EQ(app->responses()[0], app->responses()[1]);  // same object
        sp<RMResponse> r = app->response();
        EXPECT_EQ(std::vector<uint32_t>{4}, idsOf(r, COMPONENT_11));
        EXPECT_EQ(std::vector<uint32_t>{3}, idsOf(r, COMPONENT_12));
        EXPECT_EQ(std::vector<uint32_t>{0xffffffffu}, idsOf(r, COMPONENT_DEFAULT));
    }
}

TEST(RMClientListener, DefaultsAndDestructorLogLine) {
    // Declared outside the block so that it is still collecting when the listener is destroyed at
    // the block's end.
    lumo::test::LogCapture log;
    {
        sp<MinimalListener> listener = new MinimalListener();
        EXPECT_TRUE(listener->handleResourcePreempted(CLIENT_TYPE_2));
        EXPECT_FALSE(listener->notifyPreemptor());
        // Shows that the line comes from the destruction and not from the calls above.
        EXPECT_FALSE(log.has("~RMClientListener"));
    }
    // The count is exact, so a line logged twice, or under another tag or priority, would fail.
    EXPECT_EQ(1u, log.count(ANDROID_LOG_VERBOSE, "RMClientListener_Wrapper", "~RMClientListener"));
}

}  // namespace
}  // namespace resclaim_test
