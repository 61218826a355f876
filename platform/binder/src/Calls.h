// Outgoing calls. A thread calls a peer over a connection of its own, which
// it writes and reads itself: it sends the request, then reads until the
// reply comes, serving the calls (and reference frames) the peer's thread
// sends back into it meanwhile. A call back to a process whose call this
// thread serves goes over that call's link instead, to the thread waiting
// there.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <binder/BpBinder.h>
#include <binder/Parcel.h>

#include "Link.h"
#include "Marshal.h"

namespace android {
namespace transport {

class Runtime;

// The connections a thread opened for its own calls, by peer endpoint.
class ThreadConnections {
public:
    Link* find(Runtime* rt, const std::string& peer);
    Link* add(const std::string& peer, int fd, pid_t pid, uid_t uid);
    void drop(const std::string& peer);

private:
    Runtime* mRuntime = nullptr;  // whose: a forked child's is another
    std::unordered_map<std::string, std::unique_ptr<Link>> mConns;
    Link* mLast = nullptr;
};

class Calls {
public:
    explicit Calls(Runtime& rt) : mRt(rt) {}

    status_t transact(BpBinder* proxy, uint32_t code, const Parcel& data, Parcel* reply,
                      uint32_t flags);

private:
    static int sendWait();
    // The frame of a flattened parcel, then its reply into `reply`.
    status_t send(const std::string& owner, const FrameHeader& h, const uint8_t* data,
                  const Outgoing& out, Parcel* reply);
    // Sends the frame and, unless replyOut is null (one-way), waits for the
    // reply.
    status_t roundTrip(const std::string& peer, const FrameHeader& h, const uint8_t* data,
                       const Outgoing& out, Frame* replyOut);
    // Past a first post that did not send (r) on *sent, or when the thread
    // has no connection to the peer: connects and sends, *sent the link.
    __attribute__((noinline)) status_t sendFresh(ThreadConnections* tc, const std::string& peer,
                                                 const FrameHeader& h, const uint8_t* data,
                                                 const Outgoing& out, Channel::Result r,
                                                 Link** sent);
    status_t awaitReply(Link& l, Frame* replyOut);

    Runtime& mRt;
};

}  // namespace transport
}  // namespace android
