// Reassembly of frames from a byte stream cut anywhere.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "Frame.h"

using namespace android::transport;

namespace {

// Checks FrameDecoder and the encoding of object records against frames whose bytes the tests lay
// out themselves. sample() and memoryFrame() join a header, the data and the encoded records, with
// the header's lengths taken from those parts. A test then hands over descriptors with addFd(),
// pushes bytes in with feed() and calls next() for the frames. Descriptors travel apart from the
// bytes and are matched to frames by their order and each header's fdCount. Other tests compare
// encodeObject() output word by word, or call decodeObjects() directly, which needs no open
// descriptors.
struct Sample {
    FrameHeader header{};
    std::vector<uint8_t> data;
    std::vector<WireObject> objects;
    std::vector<uint8_t> bytes;  // encoded
};

// The header is filled in last because dataLen, objCount and objBytes come from the finished
// parts. With objects, the binder sits at data offset 0 and the descriptor at 8, so callers that
// ask for them pass at least 16 bytes of data.
Sample sample(uint16_t type, size_t dataLen, bool withObjects) {
    Sample s;
    s.data.resize(dataLen);
    // 31 is odd, so the pattern runs through 256 different values before it repeats: bytes shifted
    // by a distance that is not a multiple of 256 show up as a mismatch.
    for (size_t i = 0; i < dataLen; ++i) s.data[i] = uint8_t(i * 31 + type);
    std::vector<uint8_t> records;
    if (withObjects) {
        WireObject binder;
        binder.kind = 1;
        binder.offset = 0;
        binder.id = 0x1122334455667788ULL;
        binder.owner = "p42-deadbeef";
        WireObject fd;
        fd.kind = 2;
        fd.offset = 8;
        // For a descriptor record the id is an index into the frame's own descriptors, so 0 is
        // right in each frame that carries one, even when the stream holds two such frames.
        fd.id = 0;
        s.objects = {binder, fd};
        for (const auto& o : s.objects) encodeObject(o, &records);
    }
    FrameHeader& h = s.header;
    h.magic = kFrameMagic;
    h.type = type;
    h.code = 9;
    h.dataLen = uint32_t(dataLen);
    h.objCount = uint32_t(s.objects.size());
    h.objBytes = uint32_t(records.size());
    h.fdCount = withObjects ? 1 : 0;
    s.bytes.resize(sizeof h);
    memcpy(s.bytes.data(), &h, sizeof h);
    s.bytes.insert(s.bytes.end(), s.data.begin(), s.data.end());
    s.bytes.insert(s.bytes.end(), records.begin(), records.end());
    return s;
}

template <size_t N>
std::vector<uint8_t> streamOf(const Sample (&frames)[N]) {
    std::vector<uint8_t> stream;
    for (const auto& f : frames) stream.insert(stream.end(), f.bytes.begin(), f.bytes.end());
    return stream;
}

// Two descriptors handed to a decoder, as received with a stream's bytes.
struct TwoFds {
    explicit TwoFds(FrameDecoder* dec)
        : a(open("/dev/null", O_RDONLY | O_CLOEXEC)), b(open("/dev/null", O_RDONLY | O_CLOEXEC)) {
        // Both are handed over before any byte is fed, so the decoder has to keep b back until the
        // second frame with an fdCount of 1, past the frames that claim none.
        dec->addFd(a);
        dec->addFd(b);
    }
    ~TwoFds() {
        close(a);
        close(b);
    }
    // A copy would close the same two numbers a second time, when they may already belong to
    // another file.
    TwoFds(const TwoFds&) = delete;
    TwoFds& operator=(const TwoFds&) = delete;
    const int a;
    const int b;
};

TEST(FrameDecoder, FramesCutAnywhereComeOutWhole) {
    const Sample frames[] = {
        sample(kFrameTransaction, 16, true),
        sample(kFrameReply, 0, false),
        sample(kFrameTransaction, 200 * 1024, false),  // beyond one receive chunk
        sample(kFrameTransaction, 24, true),
    };
    const std::vector<uint8_t> stream = streamOf(frames);

    // Size 1 stops at each possible cut, 7 drifts across the 4- and 8-byte fields, and the whole
    // stream at once leaves several finished frames waiting after a single feed.
    for (size_t chunk : {size_t(1), size_t(7), size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder dec;
        TwoFds fds(&dec);
        std::vector<Frame> out;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            dec.feed(stream.data() + at, std::min(chunk, stream.size() - at));
            Frame f;
            // One chunk can complete several frames, so next() is called until it gives none: fed
            // whole, the single feed must yield all four. kBad would end the loop as well, which
            // is why the last result is kept and checked after it.
            FrameDecoder::Result r;
            while ((r = dec.next(&f)) == FrameDecoder::kGotFrame) out.push_back(std::move(f));
            ASSERT_EQ(r, FrameDecoder::kNeedMore);
        }
        // A wrong count has to stop the test here, since the loop below indexes frames and the
        // checks after it read out[0] and out[3].
        ASSERT_EQ(out.size(), 4u);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].header.type, frames[i].header.type);
            const Frame& got = out[i];
            EXPECT_TRUE(std::vector<uint8_t>(got.data.data(), got.data.data() + got.data.size()) ==
                        frames[i].data);
            ASSERT_EQ(out[i].objects.size(), frames[i].objects.size());
            for (size_t j = 0; j < out[i].objects.size(); ++j) {
                EXPECT_EQ(out[i].objects[j].kind, frames[i].objects[j].kind);
                EXPECT_EQ(out[i].objects[j].id, frames[i].objects[j].id);
                EXPECT_EQ(out[i].objects[j].owner, frames[i].objects[j].owner);
            }
        }
        // Descriptors go to the frames that carry them, in order.
        EXPECT_EQ(out[0].fds, std::vector<int>{fds.a});
        EXPECT_EQ(out[3].fds, std::vector<int>{fds.b});
        EXPECT_EQ(dec.buffered(), 0u);
    }
}

// In place, a frame without objects that lies whole in the stage is used
// where it lies; any other goes to buffers of its own. Either way the frames
// and their descriptors are the ones sent.
TEST(FrameDecoder, FramesTakenInPlaceAreTheFramesSent) {
    const Sample frames[] = {
        sample(kFrameTransaction, 4, false),
        sample(kFrameTransaction, 16, true),
        sample(kFrameReply, 0, false),
        sample(kFrameTransaction, 200 * 1024, false),  // beyond one receive chunk
        sample(kFrameAcquire, 40, false),
        sample(kFrameTransaction, 24, true),
    };
    const std::vector<uint8_t> stream = streamOf(frames);

    for (size_t chunk : {size_t(1), size_t(5), size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder dec;
        TwoFds twoFds(&dec);
        size_t got = 0;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            dec.feed(stream.data() + at, std::min(chunk, stream.size() - at));
            Frame f;
            FrameDecoder::Result r;
            while ((r = dec.next(&f, true)) == FrameDecoder::kGotFrame) {
                // Keeps frames[got] within the array should the decoder give more frames than were
                // sent.
                ASSERT_LT(got, std::size(frames));
                const Sample& want = frames[got];
                EXPECT_EQ(f.header.type, want.header.type) << got;
                // bytes() and size() reach the data both when it lies in the stage and when the
                // frame has its own buffer, so one comparison serves both cases.
                EXPECT_TRUE(std::vector<uint8_t>(f.bytes(), f.bytes() + f.size()) == want.data)
                    << got;
                // In place when it has no objects and came whole (fed at once).
                bool inPlace = f.view != nullptr;
                // Objects rule out a view, and so does data that arrives byte by byte. Fed whole,
                // each frame without objects must be a view, even the reply with no data. With
                // chunks of 5 or 4096 it depends on where the cuts fall, so nothing is asserted
                // for those frames, nor for the empty reply at chunk 1.
                if (!want.objects.empty() || (chunk == 1 && !want.data.empty())) {
                    EXPECT_FALSE(inPlace) << got;
                } else if (chunk == stream.size()) {
                    EXPECT_TRUE(inPlace) << got;
                }
                EXPECT_EQ(f.objects.size(), want.objects.size()) << got;
                // Descriptors go to the frames that carry them, in order.
                std::vector<int> fds;
                if (got == 1) fds = {twoFds.a};
                if (got == 5) fds = {twoFds.b};
                EXPECT_EQ(f.fds, fds) << got;
                ++got;
                // f is reused by the next call, so it is emptied first: a view or descriptor left
                // from this frame cannot then pass for the next one's.
                f = Frame();
            }
            ASSERT_EQ(r, FrameDecoder::kNeedMore);
        }
        EXPECT_EQ(got, std::size(frames));
        EXPECT_EQ(dec.buffered(), 0u);
    }
}

// A held frame's bytes stay where they lie while later reads come in, also
// when those need a new stage; holds on different stages end in any order.
TEST(FrameDecoder, HeldFramesKeepTheirBytesAcrossReads) {
    const Sample first = sample(kFrameTransaction, 100, false);
    const Sample second = sample(kFrameReply, 300, false);
    const Sample filler = sample(kFrameTransaction, 3000, false);
    FrameDecoder dec;
    // Returns a bare pointer into the decoder's stage, while the Frame itself ends here. The
    // pointer may be read after later feeds only if hold() is called before them.
    auto takeInPlace = [&dec](const Sample& s) {
        dec.feed(s.bytes.data(), s.bytes.size());
        Frame f;
        EXPECT_EQ(dec.next(&f, true), FrameDecoder::kGotFrame);
        EXPECT_NE(f.view, nullptr);
        EXPECT_TRUE(std::vector<uint8_t>(f.bytes(), f.bytes() + f.size()) == s.data);
        return f.view;
    };
    auto fill = [&](int frames) {
        for (int i = 0; i < frames; ++i) takeInPlace(filler);
    };
    const uint8_t* a = takeInPlace(first);
    // hold() takes no frame as argument, so it has to follow directly on the frame it is meant
    // for, before anything else is fed.
    const uint8_t* holdA = dec.hold();
    fill(12);  // 36 KiB: past any stage the first read made
    const uint8_t* b = takeInPlace(second);
    const uint8_t* holdB = dec.hold();
    // Both holds are open during this round, so neither a nor b may be overwritten. By the check
    // below, 24 fillers and the second frame have come in since a was taken.
    fill(12);
    EXPECT_TRUE(std::vector<uint8_t>(a, a + first.data.size()) == first.data);
    // The older hold ends first while b is still held; the next round must then leave b's bytes
    // alone even though a's may be reused.
    dec.release(holdA);
    fill(12);
    EXPECT_TRUE(std::vector<uint8_t>(b, b + second.data.size()) == second.data);
    dec.release(holdB);
    fill(12);  // the stage is used over again
    EXPECT_EQ(dec.buffered(), 0u);
}

TEST(FrameDecoder, AFrameWithoutItsDescriptorsIsBad) {
    Sample s = sample(kFrameTransaction, 16, true);
    FrameDecoder dec;
    // The bytes are complete and the header says fdCount 1, but addFd() was not called. The answer
    // must be kBad and not kNeedMore, because a caller told to wait would go on reading a stream
    // already out of step.
    dec.feed(s.bytes.data(), s.bytes.size());
    Frame f;
    EXPECT_EQ(dec.next(&f), FrameDecoder::kBad);
    EXPECT_EQ(dec.next(&f), FrameDecoder::kBad);  // for good
}

// A frame of one shared-memory record (descriptor 0) at data offset 8.
std::vector<uint8_t> memoryFrame(const WireMemory& m, uint32_t fdCount = 1) {
    WireObject o;
    o.kind = kWireMemory;
    o.offset = 8;
    o.id = 0x0102030405060708ULL;
    o.owner = "p7-0000abcd";
    o.memory = m;
    std::vector<uint8_t> records;
    encodeObject(o, &records);
    FrameHeader h{};
    h.magic = kFrameMagic;
    h.type = kFrameTransaction;
    h.dataLen = 16;
    h.objCount = 1;
    h.objBytes = uint32_t(records.size());
    // Taken from the caller and not from the record, so that a test can make the header's count
    // disagree with the record's fdIndex.
    h.fdCount = fdCount;
    std::vector<uint8_t> bytes(sizeof h + 16);
    memcpy(bytes.data(), &h, sizeof h);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

// A valid block that the tests of bad records spoil one field at a time: it covers bytes 4120 to
// 4160 of a 12288-byte heap, the heap starts on a page boundary, and index 0 fits a frame with one
// descriptor.
WireMemory sampleMemory() {
    WireMemory m;
    m.heapId = 0x1111222233334444ULL;
    m.offset = 4096 + 24;
    m.size = 40;
    m.heapSize = 3 * 4096;
    m.heapOffset = 8192;
    m.heapFlags = 0x101;
    m.fdIndex = 0;
    return m;
}

TEST(FrameDecoder, AMemoryRecordCarriesItsHeap) {
    const WireMemory m = sampleMemory();
    std::vector<uint8_t> bytes = memoryFrame(m);
    // After kind, offset, id, name length and the padded name: the heap's
    // words in this order.
    const size_t at = sizeof(FrameHeader) + 16 + kObjectRecordBase + 12;
    // The 12 in `at` is the 11-byte name with its one byte of padding. From there come five 8-byte
    // words, up to at + 40, and then two 4-byte ones.
    ASSERT_EQ(bytes.size(), at + kMemoryRecordExtra);
    const uint64_t words[] = {m.heapId, m.offset, m.size, m.heapSize, m.heapOffset};
    for (size_t i = 0; i < 5; ++i) {
        uint64_t w;
        // Copied out because a word inside a byte vector need not be aligned for a direct read.
        memcpy(&w, bytes.data() + at + 8 * i, 8);
        EXPECT_EQ(w, words[i]) << i;
    }
    uint32_t tail[2];
    memcpy(tail, bytes.data() + at + 40, 8);
    EXPECT_EQ(tail[0], m.heapFlags);
    EXPECT_EQ(tail[1], m.fdIndex);

    // The same bytes now go through the decoder, so a mistake made alike in encoding and decoding
    // would already have failed the checks by position above.
    FrameDecoder dec;
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dec.addFd(fd);
    dec.feed(bytes.data(), bytes.size());
    Frame f;
    ASSERT_EQ(dec.next(&f), FrameDecoder::kGotFrame);
    ASSERT_EQ(f.objects.size(), 1u);
    const WireObject& o = f.objects[0];
    EXPECT_EQ(o.kind, uint32_t(kWireMemory));
    EXPECT_EQ(o.offset, 8u);
    EXPECT_EQ(o.id, 0x0102030405060708ULL);
    EXPECT_EQ(o.owner, "p7-0000abcd");
    EXPECT_EQ(o.memory.heapId, m.heapId);
    EXPECT_EQ(o.memory.offset, m.offset);
    EXPECT_EQ(o.memory.size, m.size);
    EXPECT_EQ(o.memory.heapSize, m.heapSize);
    EXPECT_EQ(o.memory.heapOffset, m.heapOffset);
    EXPECT_EQ(o.memory.heapFlags, m.heapFlags);
    EXPECT_EQ(f.fds, std::vector<int>{fd});
    close(fd);
}

// Each kind of record, every field distinct, against its words in order:
// kind, offset, id, name length, the name padded to 4, then a block's heap.
TEST(FrameDecoder, ARecordIsItsFieldsInOrder) {
    auto put = [](std::vector<uint8_t>* out, const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out->insert(out->end(), b, b + n);
    };
    WireObject binder;
    binder.kind = kWireBinder;
    binder.offset = 12;
    binder.id = 0xa1a2a3a4a5a6a7a8ULL;
    binder.owner = "p9-00001234";  // 11 bytes: one of padding
    WireObject fd;
    fd.kind = kWireFd;
    fd.offset = 20;
    fd.id = 3;
    WireObject block = binder;
    block.kind = kWireMemory;
    block.offset = 36;
    block.id = 0xb1b2b3b4b5b6b7b8ULL;
    block.owner = "p5-0000beef";
    block.memory = sampleMemory();
    block.memory.fdIndex = 5;
    for (const WireObject* o : {&binder, &fd, &block}) {
        SCOPED_TRACE(o->kind);
        std::vector<uint8_t> want;
        const uint32_t nameLen = uint32_t(o->owner.size());
        put(&want, &o->kind, 4);
        put(&want, &o->offset, 4);
        put(&want, &o->id, 8);
        put(&want, &nameLen, 4);
        put(&want, o->owner.data(), o->owner.size());
        // The outer % 4 keeps a name that already fits from gaining four bytes: length 11 gives (4
        // - 3) % 4 = 1, length 0 gives 4 % 4 = 0.
        want.resize(want.size() + (4 - nameLen % 4) % 4, 0);
        if (o->kind == kWireMemory) {
            const WireMemory& m = o->memory;
            for (uint64_t w : {m.heapId, m.offset, m.size, m.heapSize, m.heapOffset}) put(&want, &w, 8);
            put(&want, &m.heapFlags, 4);
            put(&want, &m.fdIndex, 4);
        }
        std::vector<uint8_t> got = {0xee};  // appended after what is there
        encodeObject(*o, &got);
        // The lengths must agree before std::equal runs, as it walks got for as long as want
        // lasts.
        ASSERT_EQ(got.size(), want.size() + 1);
        EXPECT_EQ(got[0], 0xee);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin() + 1));
    }
}

TEST(FrameDecoder, AMemoryRecordOutsideItsHeapIsBad) {
    struct Row {
        const char* what;
        void (*change)(WireMemory*);
        uint32_t fdCount;
    };
    // The first row's size becomes 12288 - 4120 + 1 = 8169, so the block ends one byte too far. In
    // the second the offset is 12292, where heapSize - offset would wrap round in unsigned
    // arithmetic and seem to leave plenty of room. In the last the header claims no descriptors,
    // so even index 0 is out of range.
    const Row rows[] = {
        {"block past the heap's end", [](WireMemory* m) { m->size = m->heapSize - m->offset + 1; }, 1},
        {"block offset past the end", [](WireMemory* m) { m->offset = m->heapSize + 4; }, 1},
        {"empty heap", [](WireMemory* m) { m->heapSize = 0; }, 1},
        {"heap beyond the bound", [](WireMemory* m) { m->heapSize = kMaxHeapSize + 4096; }, 1},
        {"heap offset not on a page", [](WireMemory* m) { m->heapOffset = 8192 + 8; }, 1},
        {"descriptor index beyond the frame's", [](WireMemory* m) { m->fdIndex = 1; }, 1},
        {"descriptor missing", [](WireMemory*) {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WireMemory m = sampleMemory();
        row.change(&m);
        std::vector<uint8_t> bytes = memoryFrame(m, row.fdCount);
        FrameDecoder dec;
        if (row.fdCount > 0) dec.addFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
        dec.feed(bytes.data(), bytes.size());
        Frame f;
        EXPECT_EQ(dec.next(&f), FrameDecoder::kBad);
    }
}

// Descriptor records naming `indexes` (one object each, 8 bytes apart) in a
// frame that says it carries `fdCount` descriptors.
bool decodeDescriptors(const std::vector<uint32_t>& indexes, uint32_t fdCount) {
    std::vector<uint8_t> records;
    for (size_t i = 0; i < indexes.size(); ++i) {
        WireObject o;
        o.kind = kWireFd;
        o.offset = uint32_t(8 * i);
        o.id = indexes[i];
        encodeObject(o, &records);
    }
    FrameHeader h{};
    h.magic = kFrameMagic;
    h.type = kFrameTransaction;
    // Eight data bytes for each object, so the offsets 8 * i all lie within the data.
    h.dataLen = uint32_t(8 * indexes.size());
    h.objCount = uint32_t(indexes.size());
    h.objBytes = uint32_t(records.size());
    h.fdCount = fdCount;
    std::vector<WireObject> out;
    return decodeObjects(h, records.data(), records.size(), &out);
}

TEST(FrameDecoder, EachDescriptorBelongsToExactlyOneObject) {
    std::vector<uint32_t> all(kMaxFrameFds), repeated(kMaxFrameFds), over(kMaxFrameFds + 1);
    for (uint32_t i = 0; i < all.size(); ++i) all[i] = repeated[i] = i;
    // Index 5 already stands in its own place, so this makes a duplicate and leaves the last index
    // unnamed, while the number of records still equals fdCount.
    repeated[kMaxFrameFds - 1] = 5;
    for (uint32_t i = 0; i < over.size(); ++i) over[i] = i;
    struct Row {
        const char* what;
        std::vector<uint32_t> indexes;
        uint32_t fdCount;
        bool ok;
    };
    // The bad rows each break a different rule. The repeated index and {0, 4} with 2 descriptors
    // both have as many records as descriptors, so comparing counts would not catch them; `over`
    // has distinct indexes in range and fails on the limit alone.
    const Row rows[] = {
        {"every descriptor the frame may carry", all, uint32_t(kMaxFrameFds), true},
        {"in any order", {2, 0, 1}, 3, true},
        {"the last index used twice", repeated, uint32_t(kMaxFrameFds), false},
        {"a descriptor no object names", {1, 0}, 3, false},
        {"an index past the frame's descriptors", {0, 4}, 2, false},
        {"more descriptors than a frame carries", over, uint32_t(kMaxFrameFds + 1), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(decodeDescriptors(row.indexes, row.fdCount), row.ok);
    }
}

}  // namespace
