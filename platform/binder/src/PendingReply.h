// A reply sent later: inside onTransact of a synchronous call, deferReply()
// takes over the reply to that call, and the serving thread sends none and
// goes back to serving. The service manager parks a look-up that waits for
// a name this way instead of holding a pool thread.
#pragma once

#include <memory>
#include <string>

#include <binder/Parcel.h>

namespace android {
namespace transport {

class Channel;

class PendingReply {
public:
    PendingReply(std::shared_ptr<Channel> ch, std::string peer);
    // Unsent, the caller gets DEAD_OBJECT rather than waiting for good.
    ~PendingReply();
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // From any thread, once; later calls do nothing.
    void send(status_t status, const Parcel* reply);

private:
    std::shared_ptr<Channel> mCh;
    const std::string mPeer;
    bool mSent = false;
};

// Null outside a synchronous call being served on this thread, or when the
// call's reply is deferred already.
std::shared_ptr<PendingReply> deferReply();

}  // namespace transport
}  // namespace android
