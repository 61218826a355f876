// The object table's per-peer references, against a plain count per peer:
// a peer reaches an object while it holds a reference, the table holds the
// object strongly while any peer does, and only then.
#include <map>
#include <string>
#include <vector>

#include <binder/Binder.h>
#include <gtest/gtest.h>

#include "ObjectTable.h"

using namespace android;
using android::transport::ObjectTable;

namespace {

class Tracked : public BBinder {
public:
    explicit Tracked(bool* gone) : mGone(gone) {}
    ~Tracked() override { *mGone = true; }

private:
    bool* mGone;
};

enum Op { kExport, kAcquire, kDrop, kDropPeer };

struct Step {
    Op op;
    const char* peer;
    uint32_t count;  // references dropped (kDrop)
};

// Every peer's hold after each step, and whether the table keeps the object
// alive once the test lets go of it at the end.
TEST(ObjectTable, EachPeerHoldsWhatItTookUntilItDropsIt) {
    // More peers than the slots an object keeps at zero, so that slots are
    // both reused and removed.
    const std::vector<std::string> peers = {"p1-a.sock", "p2-b.sock", "p3-c.sock",
                                            "p4-d.sock", "p5-e.sock", "p6-f.sock"};
    const Step steps[] = {
        {kExport, "p1-a.sock", 0},   {kExport, "p2-b.sock", 0},  {kExport, "p3-c.sock", 0},
        {kAcquire, "p4-d.sock", 0},  {kExport, "p5-e.sock", 0},  {kExport, "p6-f.sock", 0},
        {kExport, "p2-b.sock", 0},   {kDrop, "p1-a.sock", 1},    {kDrop, "p2-b.sock", 1},
        {kDrop, "p5-e.sock", 3},     {kDropPeer, "p3-c.sock", 0}, {kExport, "p1-a.sock", 0},
        {kDrop, "p6-f.sock", 1},     {kDrop, "p4-d.sock", 1},    {kDrop, "p2-b.sock", 1},
        {kExport, "p5-e.sock", 0},   {kDrop, "p1-a.sock", 2},    {kDrop, "p5-e.sock", 1},
        {kExport, "p3-c.sock", 0},
    };
    ObjectTable table;
    bool gone = false;
    sp<IBinder> object = new Tracked(&gone);
    uint64_t id = table.exportFor(object.get(), "p9-z.sock");
    ASSERT_NE(id, 0u);
    table.drop(id, "p9-z.sock", 1);
    std::map<std::string, uint32_t> held;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        switch (s.op) {
            case kExport:
                ASSERT_EQ(table.exportFor(object.get(), s.peer), id);
                ++held[s.peer];
                break;
            case kAcquire:
                ASSERT_TRUE(table.acquire(id, s.peer));
                ++held[s.peer];
                break;
            case kDrop:
                table.drop(id, s.peer, s.count);
                held[s.peer] -= std::min(held[s.peer], s.count);
                break;
            case kDropPeer:
                table.dropPeer(s.peer);
                held[s.peer] = 0;
                break;
        }
        for (const std::string& p : peers)
            EXPECT_EQ(table.lookupHeld(id, p) != nullptr, held[p] > 0) << p;
    }
    // p3 holds the last one: the table keeps the object, then lets it go.
    object.clear();
    EXPECT_FALSE(gone);
    EXPECT_NE(table.lookup(id), nullptr);
    table.drop(id, "p3-c.sock", 1);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(table.acquire(id, "p3-c.sock"));
}

// A block and its heap exported at once: the ids they have alone, one
// reference each for the peer, each dropped on its own.
TEST(ObjectTable, ABlockAndItsHeapAreExportedTogether) {
    ObjectTable table;
    bool blockGone = false, heapGone = false;
    sp<IBinder> block = new Tracked(&blockGone);
    sp<IBinder> heap = new Tracked(&heapGone);
    const uint64_t blockId = table.exportFor(block.get(), "p7-g.sock");
    uint64_t gotBlock = 0, gotHeap = 0;
    bool watched = false;
    table.exportBlock(block.get(), heap.get(), "p8-h.sock", &gotBlock, &gotHeap, &watched);
    EXPECT_EQ(gotBlock, blockId);
    EXPECT_NE(gotHeap, 0u);
    EXPECT_NE(gotHeap, blockId);
    EXPECT_FALSE(watched);
    EXPECT_EQ(table.exportFor(heap.get(), "p7-g.sock"), gotHeap);
    block.clear();
    heap.clear();
    for (const char* peer : {"p7-g.sock", "p8-h.sock"}) {
        EXPECT_NE(table.lookupHeld(blockId, peer), nullptr) << peer;
        EXPECT_NE(table.lookupHeld(gotHeap, peer), nullptr) << peer;
    }
    table.drop(gotHeap, "p8-h.sock", 1);
    table.drop(gotHeap, "p7-g.sock", 1);
    EXPECT_TRUE(heapGone);
    EXPECT_NE(table.lookupHeld(blockId, "p8-h.sock"), nullptr);
    table.dropPeer("p8-h.sock");
    table.drop(blockId, "p7-g.sock", 1);
    EXPECT_TRUE(blockGone);
}

// An object made where a gone one lay (as the allocator likes to) is a new
// object to the table, even right after the gone one was exported.
TEST(ObjectTable, AnObjectWhereAGoneOneLayIsNew) {
    ObjectTable table;
    bool firstGone = false, secondGone = false;
    sp<IBinder> first = new Tracked(&firstGone);
    const IBinder* firstAt = first.get();
    const uint64_t firstId = table.exportFor(first.get(), "p1-a.sock");
    table.drop(firstId, "p1-a.sock", 1);
    first.clear();
    ASSERT_TRUE(firstGone);
    sp<IBinder> second = new Tracked(&secondGone);
    const uint64_t secondId = table.exportFor(second.get(), "p1-a.sock");
    EXPECT_NE(secondId, firstId);
    EXPECT_EQ(table.lookup(firstId), nullptr);
    EXPECT_EQ(table.lookupHeld(secondId, "p1-a.sock"), second);
    if (second.get() != firstAt) GTEST_LOG_(INFO) << "not made at the same address";
}

// A peer noted watched is known so only until it goes, and not at all when
// some peer went between the look-up and the note (it may have been that
// one): else what is exported to a gone peer would be held for good.
TEST(ObjectTable, APeerIsKnownWatchedOnlyUntilItGoes) {
    struct Row {
        const char* what;
        const char* goneBeforeNote;  // a peer that goes between look-up and note
        const char* goneAfterNote;
        bool known;
    };
    const Row rows[] = {
        {"noted", nullptr, nullptr, true},
        {"another went after", nullptr, "p2-b.sock", true},
        {"it went after", nullptr, "p1-a.sock", false},
        {"another went between", "p3-c.sock", nullptr, false},
        {"it went between", "p1-a.sock", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ObjectTable table;
        bool gone = false, heapGone = false;
        sp<IBinder> block = new Tracked(&gone);
        sp<IBinder> heap = new Tracked(&heapGone);
        uint64_t seen = table.peersGone();
        if (row.goneBeforeNote != nullptr) table.dropPeer(row.goneBeforeNote);
        table.noteWatched("p1-a.sock", seen);
        if (row.goneAfterNote != nullptr) table.dropPeer(row.goneAfterNote);
        EXPECT_EQ(table.knownWatched("p1-a.sock"), row.known);
        EXPECT_FALSE(table.knownWatched("p4-d.sock"));
        uint64_t id = 0, heapId = 0;
        bool watched = false;
        table.exportBlock(block.get(), heap.get(), "p1-a.sock", &id, &heapId, &watched);
        EXPECT_EQ(watched, row.known);
        watched = true;  // known for this parcel already: stays so
        table.exportBlock(block.get(), heap.get(), "p4-d.sock", &id, &heapId, &watched);
        EXPECT_TRUE(watched);
    }
}

}  // namespace
