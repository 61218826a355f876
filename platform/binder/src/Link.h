// A connection with one peer process, in either direction: what is written
// goes through the channel, what is read through the decoder.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <binder/IBinder.h>

#include "Channel.h"
#include "Frame.h"

namespace android {
namespace transport {

struct Link {
    std::shared_ptr<Channel> ch;
    FrameDecoder dec;
    std::string peer;  // its endpoint name, once known
    pid_t pid = 0;
    uid_t uid = 0;
    // The last call's target, valid while ObjectTable::generation() is
    // unchanged since: the peer still holds it.
    uint64_t heldId = 0;
    uint64_t heldGen = ~uint64_t(0);
    wp<IBinder> held;
    // A target held while a pool thread serves the frames of one read, valid
    // while the generation is batchGen: one-way calls to it take no
    // reference of their own. Let go before more is read.
    sp<IBinder> batch;
    uint64_t batchId = 0;
    uint64_t batchGen = 0;
    // Releases to the peer that wait for the next reply on this link.
    std::vector<uint8_t> deferred;
};

// A frame header of `type`, the rest zero.
inline FrameHeader makeHeader(uint16_t type) {
    FrameHeader h{};
    h.magic = kFrameMagic;
    h.type = type;
    return h;
}
// Posts our endpoint's name, the first frame on a connection we open.
bool postHello(const std::shared_ptr<Channel>& ch, const std::string& self);
void closeAll(std::vector<int>& fds);
// Logs that a peer's queue passed its bounds.
void warnOverflow(const std::string& peer, pid_t pid);

}  // namespace transport
}  // namespace android
