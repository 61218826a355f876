/*
 * Pins down Parcel in its two roles: a byte buffer with one position shared by reads and writes,
 * and a table of binders and file descriptors kept beside the bytes. An object takes two words in
 * the data, its kind and its index in the table, and the object tests check that both stay in step
 * when data is overwritten, cut, appended or loaded. Since a write leaves the position behind what
 * it wrote, tests move it back before reading. A read that runs out of data leaves position and
 * destination alone, and the parcel remembers the error.
 */
#include <binder/Binder.h>
#include <binder/Parcel.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "RecordingBinder.h"

using namespace android;
using lumo::test::parcelBytes;

namespace {

// Views the data as whole words without moving the position. The division drops a partial word at
// the end, so 7 bytes give one word.
std::vector<int32_t> words(const Parcel& p) {
    std::vector<int32_t> w(p.dataSize() / 4);
    memcpy(w.data(), p.data(), w.size() * 4);
    return w;
}

// Shorter strings are filled up with zero bytes, so "abc" gives 0x00636261 and already includes
// its terminator. "abcd" fills the word, and its terminator needs a word of its own.
int32_t chars(const char* s) {  // four bytes as one little-endian word
    int32_t w = 0;
    memcpy(&w, s, strnlen(s, 4));
    return w;
}

// Only EBADF means closed; another error still counts as open. The system reuses descriptor
// numbers, so a test must ask before it opens anything else.
bool fdIsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

int openNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(ParcelTest, EveryTypeRoundTripsInOrder) {
    sp<IBinder> binder = new BBinder();
    // Covers characters of one UTF-16 unit and one that needs a surrogate pair: five units for
    // four characters.
    const char16_t wide[] = u"Ä\u20ac\U0001F600x";
    Parcel p;
    // Plain values carry no type mark in the data, so the reads below must repeat the order of
    // these writes exactly.
    ASSERT_EQ(NO_ERROR, p.writeInt32(-7));
    ASSERT_EQ(NO_ERROR, p.writeUint32(0xfffffffeu));
    ASSERT_EQ(NO_ERROR, p.writeInt64(-0x123456789abcLL));
    ASSERT_EQ(NO_ERROR, p.writeUint64(0xfedcba9876543210ull));
    ASSERT_EQ(NO_ERROR, p.writeFloat(-1.5f));
    ASSERT_EQ(NO_ERROR, p.writeDouble(3.25));
    ASSERT_EQ(NO_ERROR, p.writeBool(true));
    ASSERT_EQ(NO_ERROR, p.writeCString("cstr"));
    ASSERT_EQ(NO_ERROR, p.writeString8(String8("utf-8 \xc3\xa4")));
    ASSERT_EQ(NO_ERROR, p.writeString8(String8()));
    ASSERT_EQ(NO_ERROR, p.writeString16(String16(wide)));
    ASSERT_EQ(NO_ERROR, p.writeString16(String16()));
    ASSERT_EQ(NO_ERROR, p.writeStrongBinder(binder));
    ASSERT_EQ(NO_ERROR, p.writeStrongBinder(nullptr));
    // A last known value: if an earlier read took too few or too many bytes, this one would come
    // out wrong.
    ASSERT_EQ(NO_ERROR, p.writeInt32(99));
    // Strings are padded too, so the total stays a multiple of four.
    EXPECT_EQ(0u, p.dataSize() % 4);

    p.setDataPosition(0);
    EXPECT_EQ(-7, p.readInt32());
    EXPECT_EQ(0xfffffffeu, p.readUint32());
    EXPECT_EQ(-0x123456789abcLL, p.readInt64());
    EXPECT_EQ(0xfedcba9876543210ull, p.readUint64());
    EXPECT_EQ(-1.5f, p.readFloat());
    EXPECT_EQ(3.25, p.readDouble());
    EXPECT_TRUE(p.readBool());
    EXPECT_STREQ("cstr", p.readCString());
    EXPECT_EQ(String8("utf-8 \xc3\xa4"), p.readString8());
    EXPECT_EQ(String8(), p.readString8());
    EXPECT_EQ(String16(wide), p.readString16());
    EXPECT_EQ(String16(), p.readString16());
    EXPECT_EQ(binder, p.readStrongBinder());
    EXPECT_EQ(nullptr, p.readStrongBinder());
    EXPECT_EQ(99, p.readInt32());
    EXPECT_EQ(0u, p.dataAvail());
    EXPECT_EQ(NO_ERROR, p.errorCheck());
}

// Exact wire layout: little-endian words, lengths before strings, NUL
// terminators, zero padding.
TEST(ParcelTest, WireLayout) {
    struct Case {
        const char* name;
        std::function<void(Parcel&)> write;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"int32", [](Parcel& p) { p.writeInt32(0x01020304); }, {0x01020304}},
        {"int64", [](Parcel& p) { p.writeInt64(0x0102030405060708LL); }, {0x05060708, 0x01020304}},
        {"bool", [](Parcel& p) { p.writeBool(true); p.writeBool(false); }, {1, 0}},
        {"string8", [](Parcel& p) { p.writeString8(String8("abcd")); }, {4, chars("abcd"), 0}},
        {"string8 empty", [](Parcel& p) { p.writeString8(String8()); }, {0, 0}},
        {"string16", [](Parcel& p) { p.writeString16(String16("ab")); }, {2, 0x00620061, 0}},
        {"string16 odd", [](Parcel& p) { p.writeString16(String16("a")); }, {1, 0x61}},
        {"string16 null", [](Parcel& p) { p.writeString16(nullptr, 0); }, {-1}},
        {"cstring", [](Parcel& p) { p.writeCString("abc"); }, {chars("abc")}},
        {"token", [](Parcel& p) { p.writeInterfaceToken(String16("x.I")); },
         {0, 3, 0x002e0078, 0x0049}},
        {"raw", [](Parcel& p) { p.write("\x01\x02\x03\x04\x05", 5); }, {0x04030201, 0x05}},
        {"null binder", [](Parcel& p) { p.writeStrongBinder(nullptr); }, {Parcel::Object::kBinder, -1}},
        {"binder", [](Parcel& p) { p.writeStrongBinder(new BBinder()); },
         {Parcel::Object::kBinder, 0}},
    };
    for (const Case& c : cases) {
        Parcel p;
        c.write(p);
        EXPECT_EQ(c.expected, words(p)) << c.name;
        // A write must leave the position right behind its padding, or the next write would
        // overwrite it.
        EXPECT_EQ(p.dataSize(), p.dataPosition()) << c.name;
    }
}

TEST(ParcelTest, RawBytesArePaddedAndKeepAlignment) {
    // The lengths cover no data, data that needs padding and data that fits exactly, at small and
    // larger sizes.
    for (size_t len : {0u, 1u, 3u, 4u, 10u, 2593u}) {
        std::vector<uint8_t> in(len);
        // Neighbouring bytes differ, so a copy shifted by one byte would not match.
        for (size_t i = 0; i < len; ++i) in[i] = static_cast<uint8_t>(i * 7 + 1);
        Parcel p;
        ASSERT_EQ(NO_ERROR, p.write(in.data(), len));
        ASSERT_EQ(NO_ERROR, p.writeInt32(0x5a5a5a5a));
        // Rounds up to whole words: 10 becomes 12, 2593 becomes 2596 and 4 stays 4.
        const size_t padded = (len + 3) / 4 * 4;
        ASSERT_EQ(padded + 4, p.dataSize()) << len;
        // Padding has to be zero, so that no leftover memory ends up in the data.
        for (size_t i = len; i < padded; ++i) EXPECT_EQ(0, p.data()[i]) << len;

        p.setDataPosition(0);
        // The extra byte is a guard: read consumes the padding but must not copy it to the caller.
        std::vector<uint8_t> out(len + 1, 0xee);
        ASSERT_EQ(NO_ERROR, p.read(out.data(), len));
        EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << len;
        EXPECT_EQ(0xee, out[len]) << "wrote past the requested length " << len;
        EXPECT_EQ(0x5a5a5a5a, p.readInt32()) << len;
    }
}

TEST(ParcelTest, ShortRawReadLeavesDestinationAndPosition) {
    Parcel p;
    p.writeInt32(1);
    p.writeInt32(2);
    // Leaves 4 of the 8 bytes, fewer than each length tried below.
    p.setDataPosition(4);
    for (size_t len : {5u, 8u, 2593u}) {
        // Much smaller than the largest length, so read has to compare the sizes before it copies
        // anything.
        uint8_t out[16];
        memset(out, 0xab, sizeof out);
        EXPECT_EQ(NOT_ENOUGH_DATA, p.read(out, len)) << len;
        for (uint8_t b : out) ASSERT_EQ(0xab, b) << len;
        EXPECT_EQ(4u, p.dataPosition());
    }
    // Three bytes left would need a fourth of padding.
    p.setDataSize(7);
    uint8_t three[3] = {9, 9, 9};
    EXPECT_EQ(NOT_ENOUGH_DATA, p.read(three, 3));
    EXPECT_EQ(9, three[0]);
    p.setDataPosition(0);
    EXPECT_EQ(1, p.readInt32()) << "a failed read leaves the parcel usable";
}

// Every read method past the end: zero value, position unchanged, error kept.
TEST(ParcelTest, ReadsPastTheEndGiveZeroValues) {
    struct Case {
        const char* name;
        std::function<bool(const Parcel&)> readsZero;
    };
    // The forms that return a value must give zero, null or, for a descriptor, -1. The forms
    // marked with a star start from a recognisable value and must leave it as it was while
    // reporting an error.
    const Case cases[] = {
        {"int32", [](const Parcel& p) { return p.readInt32() == 0; }},
        {"int32*", [](const Parcel& p) { int32_t v = 5; return p.readInt32(&v) == NOT_ENOUGH_DATA && v == 5; }},
        {"uint32", [](const Parcel& p) { return p.readUint32() == 0; }},
        {"uint32*", [](const Parcel& p) { uint32_t v = 5; return p.readUint32(&v) == NOT_ENOUGH_DATA && v == 5; }},
        {"int64", [](const Parcel& p) { return p.readInt64() == 0; }},
        {"int64*", [](const Parcel& p) { int64_t v = 5; return p.readInt64(&v) == NOT_ENOUGH_DATA && v == 5; }},
        {"uint64", [](const Parcel& p) { return p.readUint64() == 0; }},
        {"float", [](const Parcel& p) { return p.readFloat() == 0.0f; }},
        {"float*", [](const Parcel& p) { float v = 5; return p.readFloat(&v) == NOT_ENOUGH_DATA && v == 5; }},
        {"double", [](const Parcel& p) { return p.readDouble() == 0.0; }},
        {"bool", [](const Parcel& p) { return !p.readBool(); }},
        {"cstring", [](const Parcel& p) { return p.readCString() == nullptr; }},
        {"string8", [](const Parcel& p) { return p.readString8().size() == 0; }},
        {"string8*", [](const Parcel& p) { String8 s("k"); return p.readString8(&s) != NO_ERROR && s == String8("k"); }},
        {"string16", [](const Parcel& p) { return p.readString16().size() == 0; }},
        {"string16*", [](const Parcel& p) { String16 s("k"); return p.readString16(&s) != NO_ERROR && s == String16("k"); }},
        {"binder", [](const Parcel& p) { return p.readStrongBinder() == nullptr; }},
        {"binder*", [](const Parcel& p) { sp<IBinder> b = new BBinder(); return p.readStrongBinder(&b) != NO_ERROR && b != nullptr; }},
        {"fd", [](const Parcel& p) { return p.readFileDescriptor() == -1; }},
        {"inplace", [](const Parcel& p) { return p.readInplace(8) == nullptr; }},
    };
    for (const Case& c : cases) {
        // Each combination gets a new parcel, because a remembered error from an earlier one would
        // make the errorCheck test pass by itself.
        for (size_t tail : {0u, 2u}) {  // nothing left; a partial word left
            Parcel p;
            p.writeInt32(42);
            if (tail) {
                // The write pads its two bytes to four, so the size is cut back to 6 to leave a
                // real partial word.
                p.write("\x01\x02", tail);
                p.setDataSize(4 + tail);
            }
            p.setDataPosition(4);
            EXPECT_TRUE(c.readsZero(p)) << c.name << " tail " << tail;
            EXPECT_EQ(4u, p.dataPosition()) << c.name << " tail " << tail;
            EXPECT_NE(NO_ERROR, p.errorCheck()) << c.name << " tail " << tail;
        }
    }
    Parcel empty;
    EXPECT_EQ(0, empty.readInt32());
    EXPECT_EQ(NOT_ENOUGH_DATA, empty.errorCheck());
}

// A length word that claims more than the parcel holds is refused without
// reading past the data; -1 is the null form and reads as empty.
TEST(ParcelTest, HostileStringLengths) {
    struct Case {
        const char* name;
        int32_t length;
        bool ok;
    };
    // A string of n bytes needs n + 1 with its terminator: 7 needs exactly the 8 bytes present, 9
    // needs 10. INT32_MAX plus one does not fit a signed 32-bit integer, so that row also catches
    // a size computed at that width.
    const Case cases[] = {
        {"null form", -1, true},       {"negative", -2, false},
        {"min int", INT32_MIN, false}, {"max int", INT32_MAX, false},
        {"one too many", 9, false},    {"exactly fits", 7, true},
    };
    for (const Case& c : cases) {
        // 8 bytes of payload follow the length word.
        Parcel p;
        // The length is written by hand, since writeString8 would only produce matching ones.
        p.writeInt32(c.length);
        p.write("abcdefgh", 8);
        p.setDataPosition(0);
        String8 s8("keep");
        EXPECT_EQ(c.ok, p.readString8(&s8) == NO_ERROR) << c.name;
        if (c.ok) {
            // Length 7 yields "abcdefg", and the eighth byte takes the terminator's place.
            EXPECT_EQ(c.length < 0 ? String8() : String8("abcdefg"), s8) << c.name;
        } else {
            EXPECT_EQ(String8("keep"), s8) << c.name;
            // The position returns to the length word, not to the byte after it.
            EXPECT_EQ(0u, p.dataPosition()) << c.name;
            EXPECT_NE(NO_ERROR, p.errorCheck()) << c.name;
        }

        // The same word as a UTF-16 unit count: 8 bytes hold 3 units + 0.
        Parcel q;
        // Units are two bytes wide, so 3 units and a terminator take the 8 bytes and 4 units would
        // need 10. The other rows keep their value.
        q.writeInt32(c.length == 7 ? 3 : c.length == 9 ? 4 : c.length);
        q.write(u"xyz", 8);
        q.setDataPosition(0);
        String16 s16("keep");
        EXPECT_EQ(c.ok, q.readString16(&s16) == NO_ERROR) << c.name;
        if (c.ok) {
            EXPECT_EQ(c.length < 0 ? String16() : String16("xyz"), s16) << c.name;
        } else {
            EXPECT_EQ(0u, q.dataPosition()) << c.name;
        }
    }

    Parcel noNul;
    noNul.write("abcd", 4);
    noNul.setDataPosition(0);
    // The four letters fill the word and leave no padding, so there is no zero byte before the end
    // of the data and the search must stop there.
    EXPECT_EQ(nullptr, noNul.readCString());
    EXPECT_EQ(0u, noNul.dataPosition());
}

TEST(ParcelTest, InterfaceToken) {
    const String16 mine("tarvo.IMine");
    struct Case {
        const char* name;
        std::function<void(Parcel&)> write;
        bool accepted;
    };
    // "prefix" and "longer" show that the whole name is compared. In "no strict-mode word" the
    // string's length, 11, is taken for the missing word, and the letters t and a then read as a
    // length of 0x00610074, far more than the parcel holds.
    const Case cases[] = {
        {"own", [&](Parcel& p) { p.writeInterfaceToken(mine); }, true},
        {"foreign", [](Parcel& p) { p.writeInterfaceToken(String16("tarvo.IOther")); }, false},
        {"prefix", [](Parcel& p) { p.writeInterfaceToken(String16("tarvo.IMin")); }, false},
        {"longer", [](Parcel& p) { p.writeInterfaceToken(String16("tarvo.IMine2")); }, false},
        {"empty token", [](Parcel& p) { p.writeInterfaceToken(String16()); }, false},
        {"no token", [](Parcel& p) { p.writeInt32(0); }, false},
        {"nothing", [](Parcel&) {}, false},
        {"no strict-mode word", [&](Parcel& p) { p.writeString16(mine); }, false},
    };
    for (const Case& c : cases) {
        Parcel p;
        c.write(p);
        // Taken before 77 is added, so an accepted token can be shown to end exactly here.
        const size_t tokenEnd = p.dataSize();
        p.writeInt32(77);
        p.setDataPosition(0);
        EXPECT_EQ(c.accepted, p.enforceInterface(mine)) << c.name;
        if (c.accepted) {
            EXPECT_EQ(tokenEnd, p.dataPosition()) << c.name;
            EXPECT_EQ(77, p.readInt32()) << c.name;
        }

        // checkInterface takes the expected name from the binder's descriptor, so it must agree
        // with enforceInterface in each case. The position is reset because the first check may
        // have moved it.
        sp<lumo::test::RecordingBinder> b = new lumo::test::RecordingBinder(mine);
        p.setDataPosition(0);
        EXPECT_EQ(c.accepted, p.checkInterface(b.get())) << c.name;
    }
    Parcel empty;
    empty.writeInterfaceToken(String16());
    empty.setDataPosition(0);
    // Equal names are not enough: two empty ones would match, and a binder without a descriptor
    // must not accept requests that way.
    EXPECT_FALSE(empty.enforceInterface(String16())) << "an empty token never matches";
    EXPECT_FALSE(empty.checkInterface(nullptr));
}

// A null binder: the strict read answers UNEXPECTED_NULL, the nullable and
// the value forms accept it; every form moves past it.
TEST(ParcelTest, NullBinderReads) {
    sp<IBinder> a = new BBinder();
    sp<IBinder> b = new BBinder();
    Parcel p;
    p.writeStrongBinder(nullptr);
    p.writeStrongBinder(a);
    p.writeStrongBinder(nullptr);
    p.writeStrongBinder(nullptr);
    p.setDataPosition(0);

    // Starts as an unrelated binder, so the null below can only come from the read itself.
    sp<IBinder> out = b;
    // The strict form reports the null but still clears the output and moves on 8 bytes, which is
    // why the next read finds a.
    EXPECT_EQ(UNEXPECTED_NULL, p.readStrongBinder(&out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(NO_ERROR, p.readStrongBinder(&out));
    EXPECT_EQ(a, out);
    EXPECT_EQ(NO_ERROR, p.readNullableStrongBinder(&out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, p.readStrongBinder());
    EXPECT_EQ(p.dataSize(), p.dataPosition());
    // UNEXPECTED_NULL goes to the caller only; the parcel does not remember it as an error.
    EXPECT_EQ(NO_ERROR, p.errorCheck());

    p.setDataPosition(0);
    EXPECT_EQ(nullptr, p.readStrongBinder());
    out = b;
    EXPECT_EQ(NO_ERROR, p.readNullableStrongBinder(&out));
    EXPECT_EQ(a, out);
}

TEST(ParcelTest, ObjectTableAndPlaceholders) {
    sp<IBinder> a = new BBinder();
    sp<IBinder> b = new BBinder();
    Parcel p;
    p.writeStrongBinder(a);
    p.writeStrongBinder(nullptr);
    p.writeInt32(5);
    p.writeStrongBinder(b);
    // Three binders were written, but the null one has no table entry.
    ASSERT_EQ(2u, p.objectCount());
    EXPECT_EQ(0u, p.objectAt(0).offset);
    // Two placeholders of 8 bytes and one word of 4 come before it: 8 + 8 + 4 = 20.
    EXPECT_EQ(20u, p.objectAt(1).offset);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1, -1, 5, 1, 1}), words(p));

    // A placeholder forged in plain bytes has no table entry behind it.
    Parcel forged;
    forged.writeInt32(Parcel::Object::kBinder);
    forged.writeInt32(0);
    forged.setDataPosition(0);
    sp<IBinder> out = a;
    // The kind and index 0 look right, but the table is empty. The read fails, the output keeps
    // its binder and the position goes back.
    EXPECT_EQ(BAD_TYPE, forged.readStrongBinder(&out));
    EXPECT_EQ(a, out);
    EXPECT_EQ(0u, forged.dataPosition());

    // Reading an object as the wrong kind, or from the wrong offset.
    p.setDataPosition(0);
    EXPECT_EQ(-1, p.readFileDescriptor());
    // Offset 4 is the index word of the first placeholder; an object can only be read from where
    // its placeholder starts.
    p.setDataPosition(4);
    EXPECT_EQ(nullptr, p.readStrongBinder());
    EXPECT_EQ(BAD_TYPE, p.errorCheck());

    // Overwriting a placeholder drops its object; later indices follow.
    p.setDataPosition(0);
    // The eight zero bytes cover the first placeholder. b moves from index 1 to index 0 in the
    // table, so the index word at offset 24 has to change from 1 to 0 for the read at 20 to find
    // it.
    p.writeInt64(0);
    ASSERT_EQ(1u, p.objectCount());
    p.setDataPosition(20);
    EXPECT_EQ(b, p.readStrongBinder());

    // Shrinking drops objects beyond the new end.
    p.setDataSize(20);
    EXPECT_EQ(0u, p.objectCount());
}

TEST(ParcelTest, FileDescriptorsOwnedOrBorrowed) {
    const int borrowed = openNull();
    const int owned = openNull();
    // Declared outside the block so that the duplicate can be checked after its parcel is gone.
    int dupped = -1;
    {
        Parcel p;
        ASSERT_EQ(NO_ERROR, p.writeFileDescriptor(borrowed));
        // The second argument hands the descriptor to the parcel, which then closes it; the
        // default leaves closing to the caller.
        ASSERT_EQ(NO_ERROR, p.writeFileDescriptor(owned, true));
        ASSERT_EQ(NO_ERROR, p.writeDupFileDescriptor(borrowed));
        EXPECT_EQ(BAD_VALUE, p.writeFileDescriptor(-1));
        p.setDataPosition(0);
        EXPECT_EQ(borrowed, p.readFileDescriptor());
        // Reading returns the number without passing on ownership: the parcel still closes this
        // descriptor and the duplicate when the block ends.
        EXPECT_EQ(owned, p.readFileDescriptor());
        dupped = p.readFileDescriptor();
        EXPECT_NE(borrowed, dupped);
        EXPECT_TRUE(fdIsOpen(dupped));
    }
    EXPECT_TRUE(fdIsOpen(borrowed));
    EXPECT_FALSE(fdIsOpen(owned));
    EXPECT_FALSE(fdIsOpen(dupped));

    Parcel q;
    const int again = openNull();
    q.writeFileDescriptor(again, true);
    // freeData must close owned descriptors just as the destructor does.
    q.freeData();
    EXPECT_FALSE(fdIsOpen(again));
    EXPECT_EQ(0u, q.objectCount());
    close(borrowed);
}

// Whichever way a parcel's objects go, its binders and owned descriptors go
// with them, and the parcels that follow on the thread (which may reuse the
// list's room) start with none of them.
TEST(ParcelTest, ObjectsGoWithTheirParcelAndNoneReachTheNext) {
    struct Case {
        const char* name;
        // Takes the pointer by reference so that one of the cases can destroy the parcel itself.
        std::function<void(std::unique_ptr<Parcel>&)> drop;
    };
    const Case cases[] = {
        {"destroyed", [](auto& p) { p.reset(); }},
        {"freed", [](auto& p) { p->freeData(); }},
        {"refilled", [](auto& p) {
             Parcel plain;
             plain.writeInt32(9);
             const std::vector<uint8_t> bytes = parcelBytes(plain);
             ASSERT_EQ(NO_ERROR, p->setIpcData(bytes.data(), bytes.size(), {}));
         }},
    };
    for (const Case& c : cases) {
        wp<IBinder> gone;
        const int fd = openNull();
        sp<IBinder> b = new BBinder();
        // The weak pointer observes the binder without keeping it alive. Once b is cleared below,
        // the parcel holds the last strong reference.
        gone = b;
        auto p = std::make_unique<Parcel>();
        p->writeStrongBinder(b);
        p->writeFileDescriptor(fd, true);
        p->writeStrongBinder(new BBinder());
        b = nullptr;
        c.drop(p);
        if (p != nullptr) {
            EXPECT_EQ(0u, p->objectCount()) << c.name;
        }
        // promote gives null only after the last strong reference has gone, so this shows that the
        // parcel released its binder.
        EXPECT_EQ(nullptr, gone.promote()) << c.name;
        EXPECT_FALSE(fdIsOpen(fd)) << c.name;

        sp<IBinder> next = new BBinder();
        Parcel q;
        // The leading word puts the new object at offset 4, where the earlier parcel had none.
        // Entries left over from it would show up in the count or the offset.
        q.writeInt32(7);
        q.writeStrongBinder(next);
        ASSERT_EQ(1u, q.objectCount()) << c.name;
        EXPECT_EQ(4u, q.objectAt(0).offset) << c.name;
        q.setDataPosition(4);
        EXPECT_EQ(next, q.readStrongBinder()) << c.name;
    }
}

TEST(ParcelTest, AppendFromCopiesRangeAndReindexesObjects) {
    sp<IBinder> a = new BBinder();
    sp<IBinder> b = new BBinder();
    const int fd = openNull();
    Parcel src;
    src.writeInt32(10);           // 0
    src.writeStrongBinder(a);     // 4..12
    src.writeInt32(11);           // 12
    src.writeFileDescriptor(fd);  // 16..24
    src.writeInt32(12);           // 24

    struct Case {
        const char* name;
        size_t start, len;
        size_t objects;  // copied into the destination after its own one
    };
    // An object is copied only if its whole placeholder lies in the range. "cuts a placeholder"
    // takes bytes 8 to 20, the second half of the binder's and the first half of the descriptor's,
    // so neither counts. "empty" starts exactly at the end, which is allowed.
    const Case cases[] = {
        {"all", 0, 28, 2},
        {"binder only", 4, 8, 1},
        {"from the middle", 12, 16, 1},
        {"cuts a placeholder", 8, 12, 0},
        {"empty", 28, 0, 0},
    };
    for (const Case& c : cases) {
        Parcel dst;
        // Gives the destination 12 bytes and one object of its own, so copied objects must be
        // numbered from 1 and their offsets shifted.
        dst.writeStrongBinder(b);
        dst.writeInt32(-1);
        ASSERT_EQ(NO_ERROR, dst.appendFrom(&src, c.start, c.len)) << c.name;
        ASSERT_EQ(12 + c.len, dst.dataSize()) << c.name;
        ASSERT_EQ(1 + c.objects, dst.objectCount()) << c.name;
        // The bytes are copied as they are, but for the renumbered indices.
        std::vector<uint8_t> expected(src.data() + c.start, src.data() + c.start + c.len);
        // Starts at 1 to skip the destination's own object. Subtracting 12 gives the place within
        // the copied range and adding 4 reaches the index word: for "binder only" the object is at
        // 12, so the index 1 goes into byte 4.
        for (size_t i = 1; i < dst.objectCount(); ++i) {
            const int32_t index = static_cast<int32_t>(i);
            memcpy(&expected[dst.objectAt(i).offset - 12 + 4], &index, 4);
        }
        EXPECT_EQ(expected, std::vector<uint8_t>(dst.data() + 12, dst.data() + dst.dataSize()))
            << c.name;
        // The index stored in the data and the place in the table must agree for each object, old
        // or copied.
        for (size_t i = 0; i < dst.objectCount(); ++i) {
            const Parcel::Object& o = dst.objectAt(i);
            int32_t index = -2;
            memcpy(&index, dst.data() + o.offset + 4, 4);
            EXPECT_EQ(static_cast<int32_t>(i), index) << c.name;
            dst.setDataPosition(o.offset);
            if (o.kind == Parcel::Object::kBinder) {
                EXPECT_EQ(i == 0 ? b : a, dst.readStrongBinder()) << c.name;
            } else {
                const int copy = dst.readFileDescriptor();
                // The source only borrows fd, so the destination needs its own duplicate to stay
                // valid after fd is closed.
                EXPECT_NE(fd, copy) << "descriptors are duplicated, " << c.name;
                EXPECT_TRUE(fdIsOpen(copy)) << c.name;
            }
        }
    }
    Parcel dst;
    // 4 + 25 = 29 passes the end at 28, and a start of 29 is refused even with nothing to copy. In
    // the third call 8 + SIZE_MAX wraps round to 7, so a plain comparison of the sum would let it
    // through.
    EXPECT_EQ(BAD_VALUE, dst.appendFrom(&src, 4, 25));
    EXPECT_EQ(BAD_VALUE, dst.appendFrom(&src, 29, 0));
    EXPECT_EQ(BAD_VALUE, dst.appendFrom(&src, 8, SIZE_MAX));
    EXPECT_EQ(0u, dst.dataSize());
    close(fd);
}

TEST(ParcelTest, DataIsCappedAtOneMebibyte) {
    Parcel p;
    // Four bytes below the limit, so that one more word reaches it exactly and is still accepted.
    std::vector<uint8_t> block(Parcel::kMaxDataSize - 4, 1);
    ASSERT_EQ(NO_ERROR, p.write(block.data(), block.size()));
    ASSERT_EQ(NO_ERROR, p.writeInt32(1));
    EXPECT_EQ(Parcel::kMaxDataSize, p.dataSize());

    EXPECT_EQ(NO_MEMORY, p.writeInt32(2));
    EXPECT_EQ(NO_MEMORY, p.writeString8(String8("x")));
    EXPECT_EQ(NO_MEMORY, p.writeStrongBinder(new BBinder()));
    EXPECT_EQ(nullptr, p.writeInplace(1));
    EXPECT_EQ(Parcel::kMaxDataSize, p.dataSize());
    // A refused binder must not leave a table entry without a placeholder in the data.
    EXPECT_EQ(0u, p.objectCount());
    EXPECT_EQ(NO_MEMORY, p.errorCheck());

    // A string that would cross the limit leaves nothing half-written.
    Parcel q;
    // Leaves 12 bytes free. The string needs 4 for its length and 12 for ten letters, terminator
    // and padding, so the length alone would fit. The size has to be checked as a whole before the
    // first word is written.
    q.write(block.data(), block.size() - 8);
    const size_t before = q.dataSize();
    EXPECT_EQ(NO_MEMORY, q.writeString8(String8("0123456789")));
    EXPECT_EQ(before, q.dataSize());
    EXPECT_EQ(NO_MEMORY, q.setDataSize(Parcel::kMaxDataSize + 1));
    // Rounding this length up to whole words would wrap round to a tiny size, so it has to be
    // refused before the rounding.
    EXPECT_EQ(NO_MEMORY, q.write(block.data(), SIZE_MAX - 1));
}

TEST(ParcelTest, SizePositionAndOverwrite) {
    Parcel p;
    p.writeInt32(1);
    p.writeInt32(2);
    p.writeInt32(3);
    p.setDataPosition(4);
    p.writeInt32(20);  // overwrites in place
    EXPECT_EQ(12u, p.dataSize());
    EXPECT_EQ((std::vector<int32_t>{1, 20, 3}), words(p));
    EXPECT_EQ(4u, p.dataAvail());
    EXPECT_GE(p.dataCapacity(), p.dataSize());

    p.setDataPosition(100);
    EXPECT_EQ(12u, p.dataPosition()) << "position is clamped to the data";
    // Cuts off the last word; the position was at 12 and has to follow the end back to 8.
    EXPECT_EQ(NO_ERROR, p.setDataSize(8));
    EXPECT_EQ(8u, p.dataPosition());
    // Growing again must give zeros: the 3 that stood at offset 8 before the cut may not come
    // back.
    EXPECT_EQ(NO_ERROR, p.setDataSize(16));
    EXPECT_EQ((std::vector<int32_t>{1, 20, 0, 0}), words(p));

    p.readInt32();  // past the end: records an error
    p.freeData();
    EXPECT_EQ(0u, p.dataSize());
    EXPECT_EQ(0u, p.dataPosition());
    EXPECT_EQ(NO_ERROR, p.errorCheck());
}

TEST(ParcelTest, SetIpcDataValidatesPlaceholders) {
    sp<IBinder> binder = new BBinder();
    Parcel src;
    src.writeInt32(3);
    src.writeStrongBinder(binder);
    // Borrowed, so descriptor 0 stays open when the parcels go.
    src.writeFileDescriptor(0);
    const std::vector<uint8_t> bytes = parcelBytes(src);
    // Makes a new copy of the table for each use, because the cases change it and setIpcData takes
    // it over.
    auto objects = [&] {
        std::vector<Parcel::Object> v;
        for (size_t i = 0; i < src.objectCount(); ++i) v.push_back(src.objectAt(i));
        return v;
    };

    Parcel good;
    ASSERT_EQ(NO_ERROR, good.setIpcData(bytes.data(), bytes.size(), objects()));
    // No rewind is needed: setIpcData leaves the position at the start.
    EXPECT_EQ(3, good.readInt32());
    EXPECT_EQ(binder, good.readStrongBinder());
    EXPECT_EQ(0, good.readFileDescriptor());

    struct Case {
        const char* name;
        std::function<void(std::vector<Parcel::Object>&)> spoil;
    };
    // The data holds a word, the binder at 4 and the descriptor at 12, 20 bytes in all. Offset 0
    // holds the value 3, not this binder's placeholder, and 24 is past the end. In "wrong kind"
    // the table disagrees with the kind in the data. In "missing entry" the descriptor moves to
    // place 0 while its placeholder still says 1.
    const Case cases[] = {
        {"misaligned", [](auto& v) { v[0].offset = 5; }},
        {"wrong offset", [](auto& v) { v[0].offset = 0; }},
        {"beyond the end", [](auto& v) { v[1].offset = 24; }},
        {"wrong kind", [](auto& v) { v[1].kind = Parcel::Object::kBinder; v[1].binder = new BBinder(); }},
        {"out of order", [](auto& v) { std::swap(v[0], v[1]); }},
        {"null binder entry", [](auto& v) { v[0].binder = nullptr; }},
        {"bad fd", [](auto& v) { v[1].fd = -1; }},
        {"missing entry", [](auto& v) { v.erase(v.begin()); }},
    };
    for (const Case& c : cases) {
        std::vector<Parcel::Object> v = objects();
        c.spoil(v);
        Parcel p;
        // Gives the parcel old contents, so the checks can show that a refused load leaves it
        // empty.
        p.writeInt32(1);
        EXPECT_EQ(BAD_VALUE, p.setIpcData(bytes.data(), bytes.size(), std::move(v))) << c.name;
        EXPECT_EQ(0u, p.dataSize()) << c.name;
        EXPECT_EQ(0u, p.objectCount()) << c.name;
    }

    // A refused table's owned descriptors are closed, not leaked.
    const int fd = openNull();
    std::vector<Parcel::Object> v = objects();
    v[1].fd = fd;
    v[1].ownsFd = true;
    // Spoils only the first entry. The descriptor's own entry is valid, yet it must be closed
    // because the table was handed over.
    v[0].offset = 8;
    Parcel p;
    EXPECT_EQ(BAD_VALUE, p.setIpcData(bytes.data(), bytes.size(), std::move(v)));
    EXPECT_FALSE(fdIsOpen(fd));
    EXPECT_EQ(BAD_VALUE, p.setIpcData(nullptr, 4, {}));
}

}  // namespace

// A parcel's bytes move between its own small store and allocated blocks as
// it grows, is refilled and is emptied; none may be lost or stale on the way.
TEST(ParcelTest, BytesSurviveEveryChangeOfStorage) {
    // ASSERT macros return from the function they stand in, so a failure in this lambda ends the
    // lambda and not the test.
    auto fill = [](Parcel* p, int32_t from, size_t count) {
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(NO_ERROR, p->writeInt32(from + int32_t(i)));
    };
    auto expectRun = [](const std::vector<int32_t>& w, size_t at, int32_t from, size_t count) {
        ASSERT_GE(w.size(), at + count);
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(from + int32_t(i), w[at + i]) << "word " << at + i;
    };
    // Words first written: none, within the small store, at its edge, past
    // it, and past a page.
    for (size_t first : {size_t(0), size_t(1), size_t(31), size_t(32), size_t(33), size_t(1025)}) {
        // Adds the count to failure messages, which the lambdas could not name themselves.
        SCOPED_TRACE(first);
        Parcel p;
        fill(&p, 1000, first);
        // Each run starts from a different base and the ranges do not overlap, so a wrong word's
        // value tells which fill it came from.
        fill(&p, 50000, 300);  // grows into a block
        std::vector<int32_t> w = words(p);
        ASSERT_EQ(first + 300, w.size());
        expectRun(w, 0, 1000, first);
        expectRun(w, first, 50000, 300);

        // Refilled with fewer bytes than it holds, then appended to.
        std::vector<int32_t> small(first);
        for (size_t i = 0; i < first; ++i) small[i] = 7000 + int32_t(i);
        // The parcel holds 300 words more than it is given here, so old data behind the new end
        // must not show. With a count of 0 the vector may hand over a null pointer, which is
        // acceptable for a length of zero.
        ASSERT_EQ(NO_ERROR, p.setIpcData(reinterpret_cast<const uint8_t*>(small.data()),
                                         small.size() * 4, {}));
        // The load leaves the position at 0; without this step the next fill would overwrite the
        // loaded words instead of following them.
        p.setDataPosition(p.dataSize());
        fill(&p, 90000, 40);
        w = words(p);
        ASSERT_EQ(first + 40, w.size());
        expectRun(w, 0, 7000, first);
        expectRun(w, first, 90000, 40);

        // Emptied and used again: nothing of before shows.
        p.freeData();
        fill(&p, -5000, 3);
        // Exactly three words may remain, although the parcel held far more before it was emptied.
        EXPECT_EQ((std::vector<int32_t>{-5000, -4999, -4998}), words(p));
        EXPECT_GE(p.dataCapacity(), p.dataSize());
    }
}
