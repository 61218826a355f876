#include "Calls.h"

#include <cerrno>
#include <cstring>

#include <binder/IPCThreadState.h>
#include <log/log.h>
#include <lumo/Log.h>

#include "CallPath.h"
#include "Dispatch.h"
#include "Endpoint.h"
#include "Pool.h"
#include "Runtime.h"
#include "Session.h"

namespace android {
namespace transport {

namespace {
constexpr const char* kTag = "binder";
// How long a thread's own call waits for room on its connection's queue
// before it fails (the peer alive but taking nothing).
constexpr int kCallerSendWaitMs = 5000;
// Endpoint names are mostly 8 to 16 bytes: two words each, no call.
bool sameName(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8 || n > 16) return memcmp(a.data(), b.data(), n) == 0;
    uint64_t a0, a1, b0, b1;
    memcpy(&a0, a.data(), 8);
    memcpy(&b0, b.data(), 8);
    memcpy(&a1, a.data() + n - 8, 8);
    memcpy(&b1, b.data() + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}
}  // namespace

LUMO_CALL_PATH
Link* ThreadConnections::find(Runtime* rt, const std::string& peer) {
    if (mRuntime != rt) {
        mConns.clear();  // a parent's connections (after fork), not ours
        mLast = nullptr;
        mRuntime = rt;
    }
    // Usually the peer of the last call.
    if (mLast != nullptr && sameName(mLast->peer, peer)) return mLast;
    auto it = mConns.find(peer);
    mLast = it == mConns.end() ? nullptr : it->second.get();
    return mLast;
}

Link* ThreadConnections::add(const std::string& peer, int fd, pid_t pid, uid_t uid) {
    auto c = std::make_unique<Link>();
    c->ch = std::make_shared<Channel>(fd);
    c->peer = peer;
    c->pid = pid;
    c->uid = uid;
    Link* raw = c.get();
    mConns[peer] = std::move(c);
    mLast = raw;
    return raw;
}

void ThreadConnections::drop(const std::string& peer) {
    if (mLast != nullptr && mLast->peer == peer) mLast = nullptr;
    mConns.erase(peer);
}

// The usual call goes over the connection of the thread's last call, sent
// at once; the rest (connecting, a connection broken meanwhile, a full
// queue) is sendFresh's.
LUMO_CALL_PATH
status_t Calls::roundTrip(const std::string& peer, const FrameHeader& h, const uint8_t* data,
                          const Outgoing& out, Frame* replyOut) {
    if (replyOut != nullptr) {
        if (Link* back = Dispatch::chainLinkTo(peer)) {
            if (!mRt.dispatch().sendOn(*back, h, data, out)) return DEAD_OBJECT;
            return awaitReply(*back, replyOut);
        }
    }
    ThreadConnections* tc = IPCThreadState::self()->mConnections;
    Link* c = tc->find(&mRt, peer);
    Channel::Result r = c != nullptr ? Channel::post(c->ch, h, data, out.records, out.fds, sendWait())
                                     : Channel::kFailed;
    if (r != Channel::kSent) {
        status_t st = sendFresh(tc, peer, h, data, out, r, &c);
        if (st != OK) return st;
    }
    if (replyOut == nullptr) return OK;
    status_t st = awaitReply(*c, replyOut);
    if (st != OK) tc->drop(peer);
    return st;
}

LUMO_CALL_PATH_LEAF
int Calls::sendWait() {
    // This thread's own call waits for room on its connection, as on a
    // blocking socket; a pool thread never waits on one peer.
    return Pool::onPoolThread() ? 0 : kCallerSendWaitMs;
}

status_t Calls::sendFresh(ThreadConnections* tc, const std::string& peer, const FrameHeader& h,
                          const uint8_t* data, const Outgoing& out, Channel::Result r,
                          Link** sent) {
    Link* c = *sent;  // r is what posting on it gave
    bool cached = c != nullptr;
    for (;;) {
        if (c != nullptr) {
            if (r == Channel::kBusy) {
                lumo::logPrint(ANDROID_LOG_WARN, kTag,
                               "peer %s (pid %d) took nothing for %d ms; call not sent",
                               peer.c_str(), static_cast<int>(c->pid), kCallerSendWaitMs);
                mRt.marshal().takeBack(h, out, peer);
                return FAILED_TRANSACTION;
            }
            pid_t pid = c->pid;
            tc->drop(peer);
            c = nullptr;
            if (r == Channel::kOverflow) {
                warnOverflow(peer, pid);
                mRt.sessions().died(peer);
                return DEAD_OBJECT;
            }
            // A kept connection may have broken while idle (the peer
            // restarted): nothing was delivered, so one fresh try.
            if (!cached) return DEAD_OBJECT;
            cached = false;
        }
        int listenFd = -1;
        if (!mRt.endpoint().ensureBound(&listenFd)) return DEAD_OBJECT;
        if (listenFd >= 0) mRt.pool().addListener(listenFd);
        pid_t pid = 0;
        uid_t uid = 0;
        int fd = mRt.endpoint().connectTo(peer, &pid, &uid);
        if (fd < 0) return DEAD_OBJECT;
        c = tc->add(peer, fd, pid, uid);
        if (!postHello(c->ch, mRt.endpoint().name())) {
            tc->drop(peer);
            return DEAD_OBJECT;
        }
        r = Channel::post(c->ch, h, data, out.records, out.fds, sendWait());
        if (r == Channel::kSent) {
            *sent = c;
            return OK;
        }
    }
}

LUMO_CALL_PATH
status_t Calls::awaitReply(Link& l, Frame* replyOut) {
    for (;;) {
        // Small frames are taken where they lie: the caller copies a reply
        // out before the link reads again, and a call back is served with
        // the bytes held.
        FrameDecoder::Result r = l.dec.next(replyOut, true);
        if (r == FrameDecoder::kGotFrame) {
            if (replyOut->header.type == kFrameReply) return OK;
            // The peer's thread may call or take references meanwhile.
            const uint8_t* held = l.dec.hold();
            bool handled = mRt.dispatch().handle(l, *replyOut, false);
            l.dec.release(held);
            if (handled) {
                if (!replyOut->fds.empty()) closeAll(replyOut->fds);
                *replyOut = Frame();
                continue;
            }
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "unexpected frame from %s", l.peer.c_str());
            closeAll(replyOut->fds);
            l.ch->fail();
            return DEAD_OBJECT;
        }
        if (r == FrameDecoder::kBad) {
            lumo::logPrint(ANDROID_LOG_ERROR, kTag, "malformed reply from %s", l.peer.c_str());
            l.ch->fail();
            return DEAD_OBJECT;
        }
        ssize_t n = receiveInto(l.ch->fd(), &l.dec, true);
        // A connection served by the pool may wake up now and then (its
        // receive timeout); one of ours blocks.
        if (n == -EAGAIN || n == -EWOULDBLOCK) {
            if (mRt.pool().stopping()) return DEAD_OBJECT;
            continue;
        }
        if (n <= 0) {
            l.ch->fail();
            return DEAD_OBJECT;
        }
    }
}

LUMO_CALL_PATH
status_t Calls::transact(BpBinder* proxy, uint32_t code, const Parcel& data, Parcel* reply,
                         uint32_t flags) {
    // Without the proxy's lock: every thread calling the proxy reads it.
    if (!proxy->mAlive.load(std::memory_order_acquire)) {
        if (reply) reply->freeData();
        return DEAD_OBJECT;
    }
    const std::string& owner = proxy->mOwner;
    // The owner takes calls only once it counts our reference.
    mRt.sessions().awaitAcquire(owner, proxy->mId);
    FrameHeader h = makeHeader(kFrameTransaction);
    h.code = code;
    h.flags = flags;
    h.target = proxy->mId;
    h.dataLen = static_cast<uint32_t>(data.dataSize());
    if (data.objectCount() == 0) {
        if ((flags & IBinder::FLAG_ONEWAY) == 0) return send(owner, h, data.data(), kNoObjects, reply);
        // The usual one-way call: roundTrip's path without a reply, a call
        // shorter (a few percent of such a call, in the benchmark).
        ThreadConnections* tc = IPCThreadState::self()->mConnections;
        Link* c = tc->find(&mRt, owner);
        Channel::Result r =
            c != nullptr ? Channel::postPlain(c->ch, h, data.data(), sendWait()) : Channel::kFailed;
        status_t st = r == Channel::kSent
                          ? OK
                          : sendFresh(tc, owner, h, data.data(), kNoObjects, r, &c);
        if (reply) reply->freeData();
        return st;
    }
    Outgoing out;
    status_t st = mRt.marshal().flatten(data, owner, &out);
    if (st != OK) {
        if (reply) reply->freeData();
        return st;
    }
    out.describe(&h);
    return send(owner, h, data.data(), out, reply);
}

LUMO_CALL_PATH
status_t Calls::send(const std::string& owner, const FrameHeader& h, const uint8_t* data,
                     const Outgoing& out, Parcel* reply) {
    if ((h.flags & IBinder::FLAG_ONEWAY) != 0) {
        status_t st = roundTrip(owner, h, data, out, nullptr);
        if (reply) reply->freeData();
        return st;
    }
    Frame f;
    status_t st = roundTrip(owner, h, data, out, &f);
    if (st != OK) {
        if (reply) reply->freeData();
        return st;
    }
    if (f.header.status < 0 || reply == nullptr) {
        closeAll(f.fds);
        if (reply) reply->freeData();
        return f.header.status < 0 ? f.header.status : OK;
    }
    st = mRt.marshal().unflattenOwned(f, owner, reply);
    if (st != OK) {
        reply->freeData();
        return st;
    }
    reply->setDataPosition(0);
    return OK;
}

}  // namespace transport
}  // namespace android
