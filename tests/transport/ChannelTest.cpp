// A channel's queue against a peer that reads late: what the socket did not
// take at once is written by the writer thread as the peer drains it, in
// order, each time the queue fills again.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Channel.h"
#include "Frame.h"
#include "Link.h"

using namespace android::transport;

namespace {

constexpr size_t kBody = 60 * 1024;  // below the size that is sent blocking
constexpr uint32_t kFrames = 40;     // far more than a socket buffer holds

// Reads frames from fd until `count` came or 10 s passed; their codes.
std::vector<uint32_t> readFrames(int fd, size_t count) {
    FrameDecoder dec;
    std::vector<uint32_t> codes;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (codes.size() < count && std::chrono::steady_clock::now() < until) {
        Frame f;
        FrameDecoder::Result r = dec.next(&f);
        if (r == FrameDecoder::kBad) break;
        if (r == FrameDecoder::kGotFrame) {
            bool intact = f.data.size() == kBody;
            for (size_t i = 0; intact && i < kBody; i += 4096)
                intact = f.data.data()[i] == uint8_t(f.header.code);
            if (!intact) break;
            codes.push_back(f.header.code);
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && receiveInto(fd, &dec, false) == 0) break;
    }
    return codes;
}

}  // namespace

TEST(ChannelQueue, EachFillingOfTheQueueIsWrittenInOrderAsThePeerDrains) {
    int sv[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv));
    auto ch = std::make_shared<Channel>(sv[0]);
    std::vector<uint8_t> body(kBody);
    for (uint32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint32_t> sent;
        for (uint32_t i = 0; i < kFrames; ++i) {
            FrameHeader h = makeHeader(kFrameTransaction);
            h.code = round * 1000 + i + 7;
            h.dataLen = uint32_t(kBody);
            std::fill(body.begin(), body.end(), uint8_t(h.code));
            ASSERT_EQ(Channel::kSent, Channel::post(ch, h, body.data(), {}, {}));
            sent.push_back(h.code);
        }
        ASSERT_GT(ch->queuedBytes(), 0u) << "the peer read nothing: the rest must wait queued";
        EXPECT_EQ(sent, readFrames(sv[1], sent.size()));
        EXPECT_EQ(0u, ch->queuedBytes());
    }
    close(sv[1]);
}
