// Frames read from a real socket, and the pooled blocks they land in.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Buffer.h"
#include "Frame.h"

using namespace android::transport;

namespace {

// Sends frames through a socket pair, reads them back with receiveInto and FrameDecoder, and then
// checks the block pool directly. headerFor takes its lengths from the data and records given, so
// the header agrees with what sendFrame writes after it. The reading loops ask next() for a frame
// before they read again, because one read may bring in bytes of more than one frame.
FrameHeader headerFor(size_t dataLen, const std::vector<uint8_t>& records, uint32_t objCount,
                      uint32_t fdCount, uint32_t code) {
    FrameHeader h{};
    h.magic = kFrameMagic;
    h.type = kFrameTransaction;
    h.code = code;
    h.dataLen = uint32_t(dataLen);
    h.objCount = objCount;
    h.objBytes = uint32_t(records.size());
    h.fdCount = fdCount;
    return h;
}

TEST(Receive, AFrameBeyondOneReadAndTheNextWithItsDescriptor) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    std::vector<uint8_t> big(300 * 1024 + 12);
    // i * 7 alone repeats every 256 bytes; i / 251 shifts it, so a misplaced block shows. Byte 0
    // is 0, while byte 256 is 1792 + 1, which is 1 in the low byte.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7 + i / 251);
    std::vector<uint8_t> small(16, 0);
    WireObject fdObj;
    fdObj.kind = kWireFd;
    fdObj.offset = 8;
    fdObj.id = 0;
    std::vector<uint8_t> records;
    encodeObject(fdObj, &records);
    int passed = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The large frame may not fit in the socket's buffer, and sending it from the reading thread
    // could then block with nobody to drain it.
    std::thread writer([&] {
        sendFrame(sv[0], headerFor(big.size(), {}, 0, 0, 11), big.data(), {}, {});
        sendFrame(sv[0], headerFor(small.size(), records, 1, 1, 12), small.data(), records,
                  {passed});
        sendFrame(sv[0], headerFor(0, {}, 0, 0, 13), nullptr, {}, {});
    });
    FrameDecoder dec;
    std::vector<Frame> got;
    while (got.size() < 3) {
        Frame f;
        FrameDecoder::Result r = dec.next(&f);
        ASSERT_NE(r, FrameDecoder::kBad);
        if (r == FrameDecoder::kGotFrame) {
            got.push_back(std::move(f));
            continue;
        }
        // Each pass without a frame must bring in bytes; at end of stream or on an error the loop
        // would otherwise go round with nothing new.
        ASSERT_GT(receiveInto(sv[1], &dec, true), 0);
    }
    writer.join();
    EXPECT_EQ(got[0].header.code, 11u);
    ASSERT_EQ(got[0].data.size(), big.size());
    EXPECT_EQ(memcmp(got[0].data.data(), big.data(), big.size()), 0);
    // The descriptor belongs to the second frame, even if a read runs across the border between
    // the two.
    EXPECT_TRUE(got[0].fds.empty());
    EXPECT_EQ(got[1].header.code, 12u);
    ASSERT_EQ(got[1].fds.size(), 1u);
    // F_GETFD fails on a number that is not open, so this shows that a live descriptor arrived.
    EXPECT_GE(fcntl(got[1].fds[0], F_GETFD), 0);
    EXPECT_EQ(got[2].header.code, 13u);
    EXPECT_EQ(dec.buffered(), 0u);
    close(got[1].fds[0]);
    close(passed);
    close(sv[0]);
    close(sv[1]);
}

TEST(Receive, AfterALargeFrameOnlyTheNextHeaderIsStaged) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    std::vector<uint8_t> body(64 * 1024);
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 5 + 3);
    // Shared by both rounds on purpose: the second read stops at the header because of the large
    // frame this decoder has already taken in.
    FrameDecoder dec;
    for (uint32_t code : {21u, 22u}) {
        // The whole frame fits in the socket, and waits there.
        ASSERT_EQ(sendFrame(sv[0], headerFor(body.size(), {}, 0, 0, code), body.data(), {}, {}), 0);
        ssize_t first = receiveInto(sv[1], &dec, false);
        // The first frame's read takes more than its header; the second's
        // stops there, and its body comes in one read of its own.
        if (code == 21u)
            EXPECT_GT(first, ssize_t(sizeof(FrameHeader)));
        else
            EXPECT_EQ(first, ssize_t(sizeof(FrameHeader)));
        Frame f;
        FrameDecoder::Result r;
        // r outlives the loop, so the check below can tell a finished frame from a bad one.
        while ((r = dec.next(&f)) == FrameDecoder::kNeedMore)
            ASSERT_GT(receiveInto(sv[1], &dec, true), 0);
        ASSERT_EQ(r, FrameDecoder::kGotFrame);
        EXPECT_EQ(f.header.code, code);
        ASSERT_EQ(f.data.size(), body.size());
        EXPECT_EQ(memcmp(f.data.data(), body.data(), body.size()), 0);
    }
    close(sv[0]);
    close(sv[1]);
}

TEST(Receive, LargeBlocksAreReusedSmallOnesAreNot) {
    size_t cap = 0;
    uint8_t* large = allocBuffer(200 * 1024, &cap);
    ASSERT_NE(large, nullptr);
    ASSERT_GE(cap, 200u * 1024);
    // The block goes back with the capacity allocBuffer reported, which may be more than the 200
    // KiB asked for.
    freeBuffer(large, cap);
    size_t again = 0;
    uint8_t* next = allocBuffer(150 * 1024, &again);  // fits the block given back
    EXPECT_EQ(next, large);
    // The capacity reported is that of the whole block, not the 150 KiB asked for this time.
    EXPECT_EQ(again, cap);
    size_t more = 0;
    uint8_t* bigger = allocBuffer(cap + 1, &more);  // does not
    EXPECT_NE(bigger, large);
    EXPECT_GE(more, cap + 1);
    freeBuffer(bigger, more);
    freeBuffer(next, again);

    ByteBuffer b;
    ASSERT_TRUE(b.resize(100));
    // Values run from 1 to 100, so a byte lost to zero-filled memory shows at every index, the
    // first included.
    for (size_t i = 0; i < 100; ++i) b.data()[i] = uint8_t(i + 1);
    ASSERT_TRUE(b.resize(kPooledMin * 4));  // grows, keeping what it held
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(b.data()[i], uint8_t(i + 1)) << i;
}

}  // namespace
