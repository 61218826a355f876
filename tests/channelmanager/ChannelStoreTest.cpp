// The simulated channel lists: stepping, selection and the select hook that
// the TV model uses to stamp its unmute time.
#include <vector>

#include <gtest/gtest.h>

#include "ChannelService.h"

using namespace android;
using tvsim::ChannelStore;
using tvsim::ProgramKind;
using tvsim::SimProgram;

namespace {

// The id is derived from kind and number, so it stays unique across both lists: ATV program 2
// (service type 0) gets 0 + 2 = 2, DTV program 7 (service type 1) gets 100 + 7 = 107.
// selectById(107) below depends on this formula.
SimProgram program(int32_t number, int16_t serviceType, uint16_t minor = 0) {
    SimProgram p;
    p.info = ProgramInfo{};
    p.info.number = number;
    p.info.majorNum = uint16_t(number);
    p.info.minorNum = minor;
    p.info.progId = 100 * serviceType + number;
    p.info.serviceType = serviceType;
    p.info.isVisible = true;
    return p;
}

class Store : public ::testing::Test {
protected:
    // The hook is installed after the programs are added, so selected records just what a test
    // does afterwards. The tests compare the whole vector, and an entry left over from the setup
    // would break them.
    void SetUp() override {
        store = new ChannelStore();
        for (int32_t n : {2, 3, 4}) store->add(ProgramKind::kAtv, program(n, 0));
        for (int32_t n : {7, 8}) store->add(ProgramKind::kDtv, program(n, 1, 1));
        store->setSelectHook([this](const SimProgram& p) { selected.push_back(p.info.number); });
    }
    sp<ChannelStore> store;
    std::vector<int32_t> selected;
};

TEST_F(Store, StepsWrapWithinTheLoopTypeAndAlwaysChangeTheNumber) {
    struct Step {
        int32_t loop;
        bool up;
        int32_t number;
    };
    // The rows run in order on one store, and each starts where the previous one stopped. Each
    // list keeps its own position: the fourth row leaves ATV at 4, the DTV rows don't disturb it,
    // and the last row steps down from there to 3. Reordering or inserting a row changes the
    // expected numbers after it.
    const Step steps[] = {
        {1, true, 3}, {1, true, 4}, {1, true, 2}, {1, false, 4},  // ATV wraps both ways
        {2, true, 8}, {2, true, 7}, {2, false, 8},                // DTV, two programs
        {0, true, 7},                                             // the current kind: DTV
        {7, false, 3},                                            // ATV, no-cycle type
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.loop);
        store->step(s.loop, s.up);
        EXPECT_EQ(store->currentNumber(), s.number);
    }
    // Nine steps give nine hook calls, the wraps included.
    EXPECT_EQ(selected, (std::vector<int32_t>{3, 4, 2, 4, 8, 7, 8, 7, 3}))
        << "every step is a selection";
}

TEST_F(Store, SelectionsFollowTheirKeysAndSwitchTheList) {
    EXPECT_TRUE(store->selectByMajorMinor(8, 1));
    EXPECT_EQ(store->sourceKind(), ProgramKind::kDtv);
    // Major 8 exists but minor 2 does not, so the lookup must match both. A failed selection
    // doesn't call the hook, which is why the final vector has no entry for this call or for
    // number 9.
    EXPECT_FALSE(store->selectByMajorMinor(8, 2));
    EXPECT_TRUE(store->selectByNumber(4, 0));
    EXPECT_EQ(store->sourceKind(), ProgramKind::kAtv);
    EXPECT_FALSE(store->selectByNumber(9, 0));
    EXPECT_TRUE(store->selectById(107));
    EXPECT_EQ(store->currentNumber(), 7);
    EXPECT_TRUE(store->selectFirst(2));
    EXPECT_EQ(store->currentNumber(), 2);
    // ATV went from 4 to 2, with DTV program 7 selected in between. Going back gives 4 and not 7,
    // so the history belongs to the list and not to the overall order of selections.
    EXPECT_TRUE(store->returnToPrevious());
    EXPECT_EQ(store->currentNumber(), 4) << "the ATV list's previous program";
    EXPECT_EQ(selected, (std::vector<int32_t>{8, 4, 7, 2, 4}));
}

TEST_F(Store, QueriesAddressTheCurrentList) {
    ProgramInfoQueryCriteria q{};
    ProgramInfo info{};
    q.queryIndex = 1;
    ASSERT_TRUE(store->query(q, 3, &info));
    EXPECT_EQ(info.number, 3);
    EXPECT_EQ(info.queryIndex, 1);
    // Database indexes past the current list go on into the other one.
    q.queryIndex = 3;
    ASSERT_TRUE(store->query(q, 3, &info)) << "the DTV list after the ATV one";
    EXPECT_EQ(info.number, 7);
    EXPECT_EQ(info.queryIndex, 3);
    q.queryIndex = 5;
    // Cleared because info still holds program 7 from the previous query; otherwise the zero check
    // after the failed query would prove nothing.
    info = ProgramInfo{};
    EXPECT_FALSE(store->query(q, 3, &info)) << "beyond both lists";
    EXPECT_EQ(info.number, 0);
    q = ProgramInfoQueryCriteria{};
    q.number = 8;
    q.serviceType = 1;
    ASSERT_TRUE(store->query(q, 4, &info)) << "by number names its kind";
    EXPECT_EQ(info.majorNum, 8);
    EXPECT_EQ(store->count(0), 5);
    EXPECT_EQ(store->count(1), 3);
    EXPECT_EQ(store->count(2), 2);
    EXPECT_EQ(store->count(4), 0);
}

TEST_F(Store, EditsKeepIndexesAndCurrentProgram) {
    store->selectByNumber(3, 0);
    // Program 3 moves from index 1 to index 0 here. The current program has to follow the program
    // itself and not the index, or the current number would become 4.
    store->move(0, 2);  // 3, 4, 2
    EXPECT_EQ(store->currentNumber(), 3);
    ProgramInfo info{};
    ASSERT_TRUE(store->atIndex(2, &info));
    EXPECT_EQ(info.number, 2);
    EXPECT_EQ(info.queryIndex, 2);
    store->setAttribute(0, 4, 0, true);
    EXPECT_TRUE(store->attribute(0, 4, 0));
    EXPECT_FALSE(store->attribute(1, 4, 0));
    store->clear(ProgramKind::kAtv);
    EXPECT_EQ(store->count(1), 0);
    EXPECT_EQ(store->currentNumber(), 0);
    store->step(1, true);  // nothing to step through
    // The one entry comes from selectByNumber at the top. Moving, clearing and stepping through an
    // empty list must not call the hook.
    EXPECT_EQ(selected.size(), 1u);
}

}  // namespace
