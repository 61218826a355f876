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

}  // namespace
