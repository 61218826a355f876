#include "Dispatch.h"

#include <cstring>
#include <utility>

#include <binder/IBinder.h>
#include <binder/IPCThreadState.h>

#include "CallPath.h"
#include "ObjectTable.h"
#include "PendingReply.h"
#include "Pool.h"
#include "Runtime.h"
#include "Session.h"

namespace android {
namespace transport {

namespace {

// The synchronous calls this thread is serving, innermost last.
struct ChainEntry;
thread_local std::vector<ChainEntry*> tChain;

struct ChainEntry {
    explicit ChainEntry(Link* l) : link(l) { tChain.push_back(this); }
    ~ChainEntry() { tChain.pop_back(); }
    Link* link;
    // Releases of the peer's objects dropped while its call is served: they
    // go ahead of the reply, in the same write, and its waiting thread takes
    // them with it.
    std::vector<uint8_t> releases;
    // Set when the call's reply was taken over (deferReply).
    bool deferred = false;
};

// Beyond this many bytes of releases, the rest go the usual way.
constexpr size_t kMaxRidingReleases = 64 * 1024;

// The pool connection whose call this thread has just answered, while the
// call's request and reply are let go: releases to its peer wait there for
// the next reply on it.
thread_local Link* tAnswered = nullptr;

// Releases waiting to go to one peer: one release frame, whose header
// names the first object and whose data holds a (target, count) pair for
// each further one (kReleasePair). A vector that holds more than one frame
// (two queues joined) gets a frame of its own.
void appendRelease(std::vector<uint8_t>* to, uint64_t id, uint32_t count) {
    FrameHeader h;
    const size_t size = to->size();
    if (size >= sizeof h) {
        memcpy(&h, to->data(), sizeof h);
        if (sizeof h + h.dataLen == size) {
            uint8_t pair[kReleasePair] = {};
            memcpy(pair, &id, 8);
            memcpy(pair + 8, &count, 4);
            to->insert(to->end(), pair, pair + kReleasePair);
            h.dataLen += kReleasePair;
            memcpy(to->data(), &h, sizeof h);
            return;
        }
    }
    h = makeHeader(kFrameRelease);
    h.target = id;
    h.code = count;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
    to->insert(to->end(), bytes, bytes + sizeof h);
}

bool holdsDescriptors(const Parcel& p) {
    for (size_t i = 0; i < p.objectCount(); ++i)
        if (p.objectAt(i).kind == Parcel::Object::kFd) return true;
    return false;
}

ChainEntry* chainEntryFor(const std::string& peer) {
    if (tChain.empty()) return nullptr;  // the usual case: a thread's own call
    for (auto it = tChain.rbegin(); it != tChain.rend(); ++it)
        if ((*it)->link->peer == peer) return *it;
    return nullptr;
}

}  // namespace

LUMO_CALL_PATH_LEAF
Link* Dispatch::chainLinkTo(const std::string& peer) {
    ChainEntry* e = chainEntryFor(peer);
    return e != nullptr ? e->link : nullptr;
}

void Dispatch::sendRelease(const std::string& owner, uint64_t id, uint32_t count, uint64_t id2,
                           uint32_t count2) {
    if (count == 0) {
        if (count2 == 0) return;
        id = std::exchange(id2, 0);
        count = std::exchange(count2, 0);
    }
    std::vector<uint8_t>* to = nullptr;
    ChainEntry* riding = chainEntryFor(owner);
    if (riding != nullptr && riding->releases.size() < kMaxRidingReleases)
        to = &riding->releases;
    else if (tAnswered != nullptr && tAnswered->deferred.size() < kMaxRidingReleases &&
             tAnswered->peer == owner)
        to = &tAnswered->deferred;
    if (to != nullptr) {
        appendRelease(to, id, count);
        if (count2 > 0) appendRelease(to, id2, count2);
        return;
    }
    FrameHeader h = makeHeader(kFrameRelease);
    h.target = id;
    h.code = count;
    uint8_t pair[kReleasePair] = {};
    if (count2 > 0) {
        h.dataLen = kReleasePair;
        memcpy(pair, &id2, 8);
        memcpy(pair + 8, &count2, 4);
    }
    mRt.sessions().postRelease(owner, h, count2 > 0 ? pair : nullptr);
}

void Dispatch::flushDeferred(Link& l) {
    if (l.deferred.empty()) return;
    std::vector<uint8_t> pending;
    pending.swap(l.deferred);
    // Whole frames of our own making.
    for (size_t at = 0; pending.size() - at >= sizeof(FrameHeader);) {
        FrameHeader h;
        memcpy(&h, pending.data() + at, sizeof h);
        at += sizeof h;
        mRt.sessions().postRelease(l.peer, h, h.dataLen > 0 ? pending.data() + at : nullptr);
        at += h.dataLen;
    }
}

LUMO_CALL_PATH
bool Dispatch::sendOn(Link& l, const FrameHeader& h, const uint8_t* data, const Outgoing& out,
                      const std::vector<uint8_t>* lead) {
    Channel::Result r = Channel::post(l.ch, h, data, out.records, out.fds, 0, lead);
    if (r == Channel::kOverflow) warnOverflow(l.peer, l.pid);
    return r == Channel::kSent;
}

namespace {

// The reply frame to `peer` for `reply`, flattened into `out`.
FrameHeader replyHeader(Marshal& marshal, const std::string& peer, status_t status,
                        const Parcel* reply, Outgoing* out) {
    FrameHeader h = makeHeader(kFrameReply);
    if (status == OK && reply != nullptr) {
        status_t st = marshal.flatten(*reply, peer, out);
        if (st != OK) {
            status = st;
            *out = Outgoing();
        }
    }
    h.status = status;
    if (status == OK && reply != nullptr) {
        h.dataLen = static_cast<uint32_t>(reply->dataSize());
        out->describe(&h);
    }
    return h;
}

}  // namespace

LUMO_CALL_PATH
void Dispatch::sendReply(Link& l, status_t status, const Parcel* reply,
                         const std::vector<uint8_t>* lead) {
    if (status != OK || reply == nullptr || reply->objectCount() == 0) {
        // The usual reply: nothing to flatten.
        FrameHeader h = makeHeader(kFrameReply);
        h.status = status;
        if (status == OK && reply != nullptr) h.dataLen = static_cast<uint32_t>(reply->dataSize());
        sendOn(l, h, h.dataLen ? reply->data() : nullptr, kNoObjects, lead);
        return;
    }
    Outgoing out;
    FrameHeader h = replyHeader(mRt.marshal(), l.peer, status, reply, &out);
    sendOn(l, h, h.dataLen ? reply->data() : nullptr, out, lead);
}

// Without the table's lock while the connection's last target is still held.
LUMO_CALL_PATH
sp<IBinder> Dispatch::lookupTarget(Link& l, uint64_t id) {
    uint64_t gen = mRt.objects().generation();
    if (l.heldGen == gen && l.heldId == id) {
        sp<IBinder> b = l.held.promote();
        if (b != nullptr) return b;
    }
    sp<IBinder> b = mRt.objects().lookupHeld(id, l.peer);
    if (b != nullptr) {
        l.heldId = id;
        l.heldGen = gen;
        l.held = b;
    }
    return b;
}

// Held by l.batch until the pool thread lets it go after the read's frames;
// only that thread sets it, never while one of them is served.
IBinder* Dispatch::batchTarget(Link& l, uint64_t id) {
    uint64_t gen = mRt.objects().generation();
    if (l.batch != nullptr && l.batchId == id && l.batchGen == gen)
        return l.batch.get();
    l.batch = lookupTarget(l, id);
    l.batchId = id;
    l.batchGen = gen;
    return l.batch.get();
}

bool Dispatch::handleOther(Link& l, Frame& f) {
    const FrameHeader& h = f.header;
    switch (h.type) {
        case kFrameAcquire:
            serveAcquire(l, h);
            return true;
        case kFrameRelease: {
            if (h.dataLen == 0) {
                mRt.objects().drop(h.target, l.peer, h.code);
                return true;
            }
            if (h.dataLen % kReleasePair != 0 || f.size() != h.dataLen) return false;
            mRt.objects().dropAll(h.target, h.code, f.bytes(), h.dataLen / kReleasePair,
                                  l.peer);
            return true;
        }
        default:
            return false;
    }
}

// The usual one-way call: no objects, no reply, its target held for the
// read's calls.
LUMO_CALL_PATH
bool Dispatch::serveOneway(Link& l, Frame& f, ServeParcels& p) {
    const FrameHeader& h = f.header;
    IBinder* target = l.batch.get();
    if (target == nullptr || l.batchId != h.target || l.batchGen != mRt.objects().generation())
        target = batchTarget(l, h.target);
    if (mRt.marshal().unflatten(f, l.peer, &p.data) != OK) return false;
    if (target == nullptr || h.code == IBinder::PING_TRANSACTION) return true;
    IPCThreadState* ts = p.self;
    const pid_t savedPid = ts->mCallingPid;
    const uid_t savedUid = ts->mCallingUid;
    ts->mCallingPid = l.pid;
    ts->mCallingUid = l.uid;
    target->transact(h.code, p.data, &p.reply, h.flags);
    ts->mCallingPid = savedPid;
    ts->mCallingUid = savedUid;
    p.reply.freeData();
    return true;
}

LUMO_CALL_PATH
bool Dispatch::serveTransaction(Link& l, Frame& f, bool pool, ServeParcels* parcels) {
    const FrameHeader& h = f.header;
    // Only what the peer holds a reference to (or the context object).
    sp<IBinder> held;
    IBinder* target;
    if ((h.flags & IBinder::FLAG_ONEWAY) != 0 && pool) {
        target = batchTarget(l, h.target);
    } else {
        held = lookupTarget(l, h.target);
        target = held.get();
    }
    if (parcels != nullptr)
        return serveWith(l, f, target, pool, parcels->data, parcels->reply, parcels->self);
    Parcel data;
    Parcel reply;
    return serveWith(l, f, target, pool, data, reply, IPCThreadState::self());
}

LUMO_CALL_PATH
bool Dispatch::serveWith(Link& l, Frame& f, IBinder* target, bool pool, Parcel& data,
                         Parcel& reply, IPCThreadState* ts) {
    const FrameHeader& h = f.header;
    const bool oneway = (h.flags & IBinder::FLAG_ONEWAY) != 0;
    status_t st = mRt.marshal().unflatten(f, l.peer, &data);
    if (st == NO_MEMORY) {
        // Its binders need more acquires than may await their answer.
        if (!oneway) sendReply(l, FAILED_TRANSACTION, nullptr);
        return true;
    }
    if (st != OK) return false;
    if (target == nullptr) {
        if (!oneway) sendReply(l, DEAD_OBJECT, nullptr);
        return true;
    }
    if (h.code == IBinder::PING_TRANSACTION) {
        if (!oneway) sendReply(l, OK, nullptr);
        return true;
    }
    pid_t savedPid = ts->mCallingPid;
    uid_t savedUid = ts->mCallingUid;
    ts->mCallingPid = l.pid;
    ts->mCallingUid = l.uid;
    if (oneway) {
        target->transact(h.code, data, &reply, h.flags);
        ts->mCallingPid = savedPid;
        ts->mCallingUid = savedUid;
        return true;
    }
    {
        ChainEntry chain(&l);
        status_t result = target->transact(h.code, data, &reply, h.flags);
        ts->mCallingPid = savedPid;
        ts->mCallingUid = savedUid;
        // On one CPU nothing overlaps letting the request go (a heap's
        // unmap, say) with the caller's work: it goes now, while warm, and
        // its releases ride on this reply. Not when it holds descriptors:
        // the reply may name one of them.
        if (pool && Pool::onOneCpu() && !holdsDescriptors(data)) data.freeData();
        // Releases of the peer's objects dropped meanwhile, and those left
        // from its last call, go ahead of the reply in the same write.
        // (Usually only the latter: sent from where they wait, whose room is
        // kept for the next ones.)
        std::vector<uint8_t>* lead = &chain.releases;
        if (!l.deferred.empty()) {
            if (lead->empty()) {
                lead = &l.deferred;
            } else {
                lead->insert(lead->begin(), l.deferred.begin(), l.deferred.end());
                l.deferred.clear();
            }
        }
        if (!chain.deferred) {
            sendReply(l, result < 0 ? result : OK, result < 0 ? nullptr : &reply,
                      lead->empty() ? nullptr : lead);
            if (lead == &l.deferred) l.deferred.clear();
        } else if (lead != &l.deferred && !lead->empty()) {
            l.deferred.swap(*lead);  // for the next reply, or flushed
        }
    }
    // The request and reply go after the reply is out; on a pool connection
    // the releases this makes wait for the next reply.
    Link* saved = tAnswered;
    tAnswered = pool ? &l : nullptr;
    data.freeData();
    reply.freeData();
    tAnswered = saved;
    return true;
}

void Dispatch::serveAcquire(Link& l, const FrameHeader& h) {
    bool known = mRt.objects().acquire(h.target, l.peer);
    if (known && !mRt.watch(l.peer)) {
        mRt.objects().drop(h.target, l.peer, 1);
        known = false;
    }
    sendReply(l, known ? OK : DEAD_OBJECT, nullptr);
}

// ---------------------------------------------------------------------------

PendingReply::PendingReply(std::shared_ptr<Channel> ch, std::string peer)
    : mCh(std::move(ch)), mPeer(std::move(peer)) {}

PendingReply::~PendingReply() { send(DEAD_OBJECT, nullptr); }

void PendingReply::send(status_t status, const Parcel* reply) {
    if (mSent) return;
    mSent = true;
    Runtime* rt = Runtime::getIfExists();
    if (rt == nullptr) return;
    Outgoing out;
    FrameHeader h = replyHeader(rt->marshal(), mPeer, status, reply, &out);
    if (Channel::post(mCh, h, h.dataLen ? reply->data() : nullptr, out.records, out.fds) ==
        Channel::kOverflow)
        warnOverflow(mPeer, 0);
}

std::shared_ptr<PendingReply> deferReply() {
    if (tChain.empty() || tChain.back()->deferred) return nullptr;
    ChainEntry* e = tChain.back();
    e->deferred = true;
    return std::make_shared<PendingReply>(e->link->ch, e->link->peer);
}

}  // namespace transport
}  // namespace android
