// The marshalling rules of the shared wire helpers.
#include <common/LumoWire.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "RecordingBinder.h"

using android::NO_ERROR;
using android::Parcel;
using android::String16;
using android::String8;

namespace {

// The enumerators are neither consecutive nor all positive, so a test can tell the value from a
// position and see the sign kept.
enum Colour : int32_t { kRed = 3, kBlue = -7 };

// Codec takes only enumerations that can hold any value of their type.
enum Loose { kLoose };
// Narrower than the wire word, to show that reading cuts the word to the underlying type first.
enum Narrow : uint8_t { kNarrow };
enum class Scoped { kScoped };
// Without a fixed type, converting a number outside the enumeration's range is undefined, so an
// arbitrary wire word could not be turned into it.
static_assert(!lumo::HasFixedUnderlyingType<Loose>::value, "no fixed type");
static_assert(lumo::HasFixedUnderlyingType<Colour>::value, "fixed");
static_assert(lumo::HasFixedUnderlyingType<Narrow>::value, "fixed");
// A scoped enumeration has int as its underlying type even when none is written.
static_assert(lumo::HasFixedUnderlyingType<Scoped>::value, "scoped enumerations are fixed");

// Returns the parcel's whole content as int32s, so one comparison checks both number and values.
// It suits only parcels made of whole words, and it leaves the caller's read position at the end.
std::vector<int32_t> words(const Parcel& p) {
    std::vector<int32_t> out;
    p.setDataPosition(0);
    int32_t w;
    while (p.readInt32(&w) == NO_ERROR) out.push_back(w);
    return out;
}

struct WriteRow {
    const char* name;
    std::function<void(Parcel&)> write;
    std::vector<int32_t> expected;
};

// The C++ type of the argument picks the widening: the byte 0xFF is written as 255 for uint8_t,
// but as -1 for int8_t. An int64 takes two words, low one first: 0x100000002 gives 2, then 1.
TEST(WireWrite, ScalarsWidenToOneInt32ByTheirType) {
    const WriteRow rows[] = {
        {"bool true", [](Parcel& p) { lumo::write(p, true); }, {1}},
        {"bool false", [](Parcel& p) { lumo::write(p, false); }, {0}},
        {"int8 sign-extends", [](Parcel& p) { lumo::write(p, int8_t(-1)); }, {-1}},
        {"uint8 zero-extends", [](Parcel& p) { lumo::write(p, uint8_t(0xFF)); }, {255}},
        {"int16 sign-extends", [](Parcel& p) { lumo::write(p, int16_t(-32768)); }, {-32768}},
        {"uint16 zero-extends", [](Parcel& p) { lumo::write(p, uint16_t(0xFFFF)); }, {65535}},
        {"uint32 keeps its bits", [](Parcel& p) { lumo::write(p, uint32_t(0x80000001)); },
         {int32_t(0x80000001)}},
        {"enum as its value", [](Parcel& p) { lumo::write(p, kBlue); }, {-7}},
        {"int64 as two words", [](Parcel& p) { lumo::write(p, int64_t(0x100000002)); }, {2, 1}},
        {"writeAll in order",
         [](Parcel& p) { lumo::writeAll(p, uint8_t(1), int16_t(-2), true, kRed); },
         {1, -2, 1, 3}},
        {"array element by element",
         [](Parcel& p) { lumo::write(p, std::array<int16_t, 3>{-1, 8, 0}); }, {-1, 8, 0}},
    };
    for (const WriteRow& row : rows) {
        Parcel p;
        row.write(p);
        // EXPECT with the row's name lets the remaining rows run after a mismatch.
        EXPECT_EQ(words(p), row.expected) << row.name;
    }
}

TEST(WireRead, ReaderKeepsTheLowBitsOfItsType) {
    // Gives a rewound parcel holding one word. The shared pointer avoids copying a Parcel, and the
    // temporary lives until the end of the full expression, so dereferencing it inside the read
    // call is valid.
    auto from = [](int32_t w) {
        auto p = std::make_shared<Parcel>();
        p->writeInt32(w);
        p->setDataPosition(0);
        return p;
    };
    EXPECT_EQ(lumo::read<uint8_t>(*from(0x1FF)), 0xFF);
    // 300 is 0x12C; its low byte 0x2C is 44.
    EXPECT_EQ(lumo::read<uint8_t>(*from(300)), 44);
    // The low 16 bits are 0x8000, which as int16_t is the smallest value, -32768.
    EXPECT_EQ(lumo::read<int16_t>(*from(0x18000)), -32768);
    EXPECT_EQ(lumo::read<uint16_t>(*from(0x10780)), 0x0780);
    EXPECT_EQ(lumo::read<int8_t>(*from(0xFF)), -1);
    EXPECT_EQ(lumo::read<uint32_t>(*from(-1)), 0xFFFFFFFFu);
    // A bool does not follow the low-bits rule: 2 has its lowest bit clear and still reads as
    // true, as does every non-zero word tried here.
    EXPECT_TRUE(lumo::read<bool>(*from(2)));
    EXPECT_TRUE(lumo::read<bool>(*from(-1)));
    EXPECT_FALSE(lumo::read<bool>(*from(0)));
    EXPECT_EQ(lumo::read<Colour>(*from(-7)), kBlue);
    // Values no enumerator names still arrive unchanged (and defined).
    EXPECT_EQ(static_cast<int32_t>(lumo::read<Colour>(*from(0x7FFFFFFF))), 0x7FFFFFFF);
    EXPECT_EQ(static_cast<int32_t>(lumo::read<Colour>(*from(INT32_MIN))), INT32_MIN);
    // Cut to the underlying uint8_t, 0x1FF becomes 0xFF, though no enumerator has that value.
    EXPECT_EQ(lumo::read<Narrow>(*from(0x1FF)), static_cast<Narrow>(0xFF));
}

// Plain reads have no status, so a missing value shows as zero, empty or null; the readInto forms
// give the same values and also return an error.
TEST(WireRead, EmptyReplyReadsZerosAndReportsShortRead) {
    Parcel empty;
    EXPECT_EQ(lumo::read<int32_t>(empty), 0);
    EXPECT_FALSE(lumo::read<bool>(empty));
    EXPECT_EQ(lumo::read<String8>(empty), String8());
    EXPECT_EQ(lumo::read<android::sp<android::IBinder>>(empty), nullptr);
    String8 s("keep?");
    EXPECT_NE(lumo::readInto(empty, s), NO_ERROR);
    EXPECT_EQ(s, String8()) << "a string read into an out-value replaces it";
    int32_t a = 5, b = 6;
    // Both values start non-zero: the failure at the first must not leave the second with its old
    // content.
    EXPECT_NE(lumo::readAllInto(empty, a, b), NO_ERROR);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

// Twenty bytes of equal members without padding, which makes the memcmp below a valid comparison.
struct Block {
    uint32_t words[5];
};

TEST(WireRaw, RawRecordRoundTripsAndShortReadLeavesItUntouched) {
    Block in{{1, 0xFFFFFFFFu, 0x80000000u, 7, 0}};
    Parcel p;
    ASSERT_EQ(lumo::RawCodec<Block>::write(p, in), NO_ERROR);
    EXPECT_EQ(p.dataSize(), sizeof(Block));
    p.setDataPosition(0);
    Block out{};
    ASSERT_EQ(lumo::RawCodec<Block>::read(p, out), NO_ERROR);
    EXPECT_EQ(0, memcmp(&in, &out, sizeof(Block)));

    Parcel shortReply;
    shortReply.writeInt32(1);
    shortReply.setDataPosition(0);
    // Only 4 of the 20 bytes needed are in the parcel. A raw read is all or nothing, so the old
    // content stays, unlike the field-by-field read, which fills in zeros.
    Block untouched{{9, 9, 9, 9, 9}};
    EXPECT_NE(lumo::RawCodec<Block>::read(shortReply, untouched), NO_ERROR);
    EXPECT_EQ(untouched.words[0], 9u);
}

// Mixes a narrow integer, a string and an array, so its memory layout differs from its wire form
// and it has to go field by field.
struct Pair {
    uint8_t small;
    String8 name;
    int16_t values[2];
};

}  // namespace

// Sits outside the unnamed namespace, because a specialization must be declared in a scope that
// encloses lumo.
template <>
struct lumo::Codec<Pair> : lumo::FieldCodec<lumo::Codec<Pair>> {
    // V can be Pair or const Pair, so one list of references can serve reading and writing. The
    // order in the tie is the wire order; array elements are listed singly.
    template <typename V>
    static auto fields(V& v) {
        return std::tie(v.small, v.name, v.values[0], v.values[1]);
    }
};

namespace {

TEST(WireFields, RecordTravelsFieldByFieldBothWays) {
    Parcel p;
    ASSERT_EQ(lumo::write(p, Pair{200, String8("x"), {-2, 7}}), NO_ERROR);
    p.setDataPosition(0);
    // Each small field takes a whole int32 of its own; nothing is packed.
    EXPECT_EQ(p.readInt32(), 200);
    EXPECT_EQ(p.readString8(), String8("x"));
    EXPECT_EQ(p.readInt32(), -2);
    EXPECT_EQ(p.readInt32(), 7);

    p.setDataPosition(0);
    Pair got{};
    ASSERT_EQ(lumo::readInto(p, got), NO_ERROR);
    EXPECT_EQ(got.small, 200);
    EXPECT_EQ(got.name, String8("x"));
    EXPECT_EQ(got.values[0], -2);
    EXPECT_EQ(got.values[1], 7);

    Parcel shortReply;
    shortReply.writeInt32(5);
    shortReply.setDataPosition(0);
    // Only the first word exists. `small` becomes 5 and the fields after it are zeroed, so after
    // an error the record holds neither its old values nor a complete new set.
    Pair partial{9, String8("old"), {9, 9}};
    EXPECT_NE(lumo::readInto(shortReply, partial), NO_ERROR);
    EXPECT_EQ(partial.small, 5);
    EXPECT_EQ(partial.values[1], 0) << "fields past the end read zeros";
}

// serve(): the stub side of one case.
TEST(WireServe, ChecksTokenReadsArgumentsAndWritesResultsInOrder) {
    const String16 desc("tarvo.IWireTest");
    int calls = 0;
    // The parameter types decide how the request is read: 0x1234 arrives as 0x34 in a uint8_t and
    // 5 as true.
    auto handler = [&](uint8_t a, bool b, const String8& s) {
        ++calls;
        EXPECT_EQ(a, 0x34);
        EXPECT_TRUE(b);
        EXPECT_EQ(s, String8("name"));
        // The tuple's elements become the reply in this order, the int16_t widened with its sign.
        return std::make_tuple(String8("out"), int16_t(-2));
    };

    Parcel good;
    good.writeInterfaceToken(desc);
    good.writeInt32(0x1234);
    good.writeInt32(5);
    good.writeString8(String8("name"));
    // serve() is called directly here, without BBinder::transact to rewind the parcel, so the test
    // does it.
    good.setDataPosition(0);
    Parcel reply;
    EXPECT_EQ(lumo::serve(desc, good, &reply, handler), NO_ERROR);
    EXPECT_EQ(calls, 1);
    reply.setDataPosition(0);
    EXPECT_EQ(reply.readString8(), String8("out"));
    EXPECT_EQ(reply.readInt32(), -2);

    Parcel wrong;
    wrong.writeInterfaceToken(String16("tarvo.IOther"));
    wrong.setDataPosition(0);
    Parcel untouched;
    EXPECT_EQ(lumo::serve(desc, wrong, &untouched, handler), -1);
    // Still 1 from the good request: a wrong token ends the call before the handler.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(untouched.dataSize(), 0u);
}

// call()/Transaction against a recording binder: token, args, flags, results.
TEST(WireCall, ProxySideSendsTokenArgsAndReadsResults) {
    const String16 desc("tarvo.IWireTest");
    android::sp<lumo::test::RecordingBinder> b = new lumo::test::RecordingBinder(desc);
    // The reply holds two words and the call reads one: 0x1FF is cut to 0xFF and the 9 stays
    // unread.
    b->setReply(4, lumo::test::Reply::int32s({0x1FF, 9}));
    EXPECT_EQ(lumo::call<uint8_t>(b.get(), desc, 4, uint16_t(0xFFFF), true), 0xFF);
    EXPECT_TRUE(lumo::test::isCall(b->lastCall(), 4, desc, {65535, 1}));

    lumo::callOneway(b.get(), desc, 5, int32_t(-3));
    EXPECT_TRUE(lumo::test::isCall(b->lastCall(), 5, desc, {-3}, android::IBinder::FLAG_ONEWAY));

    b->setReply(6, lumo::test::Reply::failing(android::DEAD_OBJECT));
    // A Transaction gives the caller the send status, which call() does not return; a read after a
    // failed send still yields zero.
    lumo::Transaction t(b.get(), desc, 6);
    EXPECT_EQ(t.send(), android::DEAD_OBJECT);
    EXPECT_EQ(t.read<int32_t>(), 0);

    // A null remote behaves like a dead one: send() reports DEAD_OBJECT and later reads give the
    // defaults.
    lumo::Transaction none(nullptr, desc, 6);
    EXPECT_EQ(none.send(), android::DEAD_OBJECT);
    EXPECT_FALSE(none.read<bool>());
}

}  // namespace
