/*
 * Posts the hello frame carrying this endpoint's name, true only if it was sent, and closes
 * descriptor lists, emptying them so nothing is closed twice.
 */
#include "Link.h"

#include <unistd.h>

namespace android {
namespace transport {

bool postHello(const std::shared_ptr<Channel>& ch, const std::string& self) {
    FrameHeader h = makeHeader(kFrameHello);
    h.dataLen = static_cast<uint32_t>(self.size());
    return Channel::post(ch, h, reinterpret_cast<const uint8_t*>(self.data()), {}, {}) ==
           Channel::kSent;
}

void closeAll(std::vector<int>& fds) {
    for (int fd : fds)
        if (fd >= 0) close(fd);
    fds.clear();
}

}  // namespace transport
}  // namespace android
