/*
 * Turns a parcel's objects into wire records and a descriptor list for one recipient, and a
 * received frame's records back into a parcel's objects. On the way out, flatten exports local
 * binders through the object table, taking references for the recipient, and needs the recipient
 * watched; takeBack drops those references when the frame was not sent. On the way in,
 * unflattenBuffer moves descriptors out of the frame, resolves ids to local objects or proxies,
 * and gives the data buffer to the parcel. Record buffers circulate per thread, from a destroyed
 * Outgoing to the next flatten.
 */
#include "Marshal.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include <binder/BpBinder.h>
#include <log/log.h>
#include <lumo/Log.h>

#include "CallPath.h"
#include "Endpoint.h"
#include "MemoryHandover.h"
#include "ObjectTable.h"
#include "Proxies.h"
#include "Runtime.h"
#include "Session.h"

namespace android {
namespace transport {

namespace {
constexpr const char* kTag = "binder";
}  // namespace

namespace {
// The buffers of the thread's last Outgoing, while small.
constexpr size_t kSpareRecordBytes = 4096;
struct SpareBuffers;
// A plain bool has no destructor, so it can still be read after tSpare's has run, by an Outgoing
// destroyed late in the thread's exit.
thread_local bool tSpareGone = false;  // tSpare was destroyed (the thread ends)
struct SpareBuffers {
    std::vector<uint8_t> records;
    std::vector<int> fds;
    ~SpareBuffers() { tSpareGone = true; }
};
thread_local SpareBuffers tSpare;
}  // namespace

Outgoing::~Outgoing() {
    // An Outgoing that was never filled has no storage and must not displace the spare; one with
    // more than 4096 bytes of capacity is freed, so a large call does not pin its memory to the
    // thread.
    if (records.capacity() == 0 || records.capacity() > kSpareRecordBytes || tSpareGone) return;
    SpareBuffers& spare = tSpare;
    if (spare.records.capacity() != 0) return;
    records.clear();
    fds.clear();
    spare.records.swap(records);
    spare.fds.swap(fds);
}

// Records vary in length, so their number cannot be derived from objBytes and travels as its own
// field.
void Outgoing::describe(FrameHeader* h) const {
    h->objCount = count;
    h->objBytes = static_cast<uint32_t>(records.size());
    h->fdCount = static_cast<uint32_t>(fds.size());
}

// The recipient is watched so that its references go when it dies (once
// per parcel: `*watched`; a recipient known watched since it last went
// needs no look-up).
bool Marshal::watchFor(const std::string& recipient, bool* watched) {
    if (*watched) return true;
    ObjectTable& objects = mRt.objects();
    if (objects.knownWatched(recipient)) return *watched = true;
    // Read before the watch is made: a count taken afterwards could hide that the recipient went
    // in between.
    uint64_t gone = objects.peersGone();
    if (!mRt.watch(recipient)) return false;
    objects.noteWatched(recipient, gone);
    return *watched = true;
}

// Takes the reference first and drops it again when the recipient cannot be watched. An id of 0
// needs no watch and is still a success, so callers must test `*ok`, not the id.
uint64_t Marshal::exportTo(IBinder* local, const std::string& recipient, bool* watched,
                           bool* ok) {
    ObjectTable& objects = mRt.objects();
    uint64_t id = objects.exportFor(local, recipient);
    *ok = id == 0 || watchFor(recipient, watched);
    if (*ok) return id;
    objects.drop(id, recipient, 1);
    return 0;
}

status_t Marshal::flatten(const Parcel& p, const std::string& recipient, Outgoing* out) {
    size_t n = p.objectCount();
    out->count = static_cast<uint32_t>(n);
    if (n == 0) return OK;
    if (n > kMaxFrameObjects) {
        lumo::logPrint(ANDROID_LOG_ERROR, kTag,
                       "a parcel of %zu objects: at most %zu go in one call; not sent", n,
                       kMaxFrameObjects);
        return BAD_VALUE;
    }
    const std::string& self = mRt.endpoint().name();
    bool watched = false;
    // Only an Outgoing without storage takes the spare, and the swap leaves the thread without one
    // until an Outgoing is destroyed.
    if (out->records.capacity() == 0 && out->fds.empty() && !tSpareGone) {
        out->records.swap(tSpare.records);
        out->fds.swap(tSpare.fds);
    }
    out->records.reserve(n * (kObjectRecordBase + kMaxNameLen + kMemoryRecordExtra));
    out->fds.reserve(n < kMaxFrameFds ? n : kMaxFrameFds);
    for (size_t i = 0; i < n; ++i) {
        const Parcel::Object& o = p.objectAt(i);
        const uint32_t offset = static_cast<uint32_t>(o.offset);
        if (o.kind == Parcel::Object::kFd) {
            if (out->fds.size() >= kMaxFrameFds) return BAD_VALUE;
            // The record's id is the index the descriptor is about to get: with two in the list it
            // is 2, so the record is encoded before the push.
            encodeRecord(kWireFd, offset, out->fds.size(), nullptr, 0, nullptr, &out->records);
            out->fds.push_back(o.fd);
            continue;
        }
        IBinder* b = o.binder.get();
        if (b == nullptr) return BAD_VALUE;
        if (BpBinder* remote = b->remoteBinder()) {
            // A proxy goes out under its owner's name and id, with no reference from our table. If
            // the owner is the recipient, it finds its own object by that id.
            const std::string& owner = remote->owner();
            encodeRecord(kWireBinder, offset, remote->objectId(), owner.data(), owner.size(),
                         nullptr, &out->records);
            continue;
        }
        if (b->localBinder() == nullptr) return BAD_TYPE;
        // A block of a heap of ours travels with what maps the heap, so that
        // the receiver need not ask for it; both are exported at once.
        BlockOfHeap block;
        // With the descriptor list full, a block still goes, as a plain binder without its heap,
        // whereas a descriptor object above fails the call.
        if (out->fds.size() < kMaxFrameFds && describeBlock(b, &block)) {
            uint64_t id = 0, heapId = 0;
            mRt.objects().exportBlock(b, block.heap.get(), recipient, &id, &heapId, &watched);
            // exportBlock has already taken a reference on the block and one on its heap, so a
            // failed watch has to drop both.
            if (!watchFor(recipient, &watched)) {
                mRt.objects().drop(id, recipient, 1);
                mRt.objects().drop(heapId, recipient, 1);
                return DEAD_OBJECT;
            }
            WireMemory memory;
            memory.heapId = heapId;
            memory.offset = block.offset;
            memory.size = block.size;
            memory.heapSize = block.layout.size;
            memory.heapOffset = block.layout.offset;
            memory.heapFlags = block.layout.flags;
            memory.fdIndex = uint32_t(out->fds.size());
            out->fds.push_back(block.fd);
            encodeRecord(kWireMemory, offset, id, self.data(), self.size(), &memory,
                         &out->records);
            continue;
        }
        bool ok = false;
        uint64_t id = exportTo(b, recipient, &watched, &ok);
        if (!ok) return DEAD_OBJECT;
        encodeRecord(kWireBinder, offset, id, self.data(), self.size(), nullptr, &out->records);
    }
    return OK;
}

void Marshal::takeBack(const FrameHeader& h, const Outgoing& out, const std::string& recipient) {
    std::vector<WireObject> objs;
    if (h.objCount == 0 ||
        !decodeObjects(h, out.records.data(), out.records.size(), &objs))
        return;
    const std::string& self = mRt.endpoint().name();
    for (const WireObject& o : objs) {
        // Only records under our own name stand for references flatten took; other owners' proxies
        // went out without one.
        if (o.owner != self) continue;
        if (o.id != 0) mRt.objects().drop(o.id, recipient, 1);
        // A memory record stands for two references, the block's and the heap's; when both ids are
        // equal, that id is dropped twice.
        if (o.kind == kWireMemory) mRt.objects().drop(o.memory.heapId, recipient, 1);
    }
}

LUMO_CALL_PATH
status_t Marshal::unflattenOwned(Frame& f, const std::string& sender, Parcel* out) {
    if (f.view != nullptr) {
        if (f.header.dataLen == 0) {  // a null reply: nothing to copy or check
            out->freeData();
            return OK;
        }
        return out->setIpcData(f.view, f.header.dataLen, {});
    }
    return unflatten(f, sender, out);
}

// Each descriptor leaves the frame by one route: to a parcel object, to acceptBlock, or closed.
// Object positions in the data are rewritten in place before the buffer is released to the parcel.
status_t Marshal::unflattenBuffer(Frame& f, const std::string& sender, Parcel* out) {
    size_t len = 0, capacity = 0;
    if (f.objects.empty()) {
        uint8_t* bytes = f.data.release(&len, &capacity);
        return out->adoptIpcData(bytes, len, capacity, {});
    }
    std::vector<Parcel::Object> objs = takeObjectList();
    objs.reserve(f.objects.size());
    const std::string& self = mRt.endpoint().name();
    bool senderWatched = false;  // the sender's watch, made for its first proxy
    auto put32 = [&f](size_t at, int32_t v) { memcpy(f.data.data() + at, &v, 4); };
    status_t st = OK;
    for (const WireObject& w : f.objects) {
        Parcel::Object o;
        o.kind = w.kind == kWireFd ? Parcel::Object::kFd : Parcel::Object::kBinder;
        o.offset = w.offset;
        if (w.kind == kWireFd) {
            o.fd = f.fds[w.id];
            // The object owns the descriptor from here; leaving it in the list would let closeAll
            // close it under the parcel.
            f.fds[w.id] = -1;
            o.ownsFd = true;
        } else if (w.owner == self) {
            o.binder = mRt.objects().lookup(w.id);
        } else {
            bool first = w.owner == sender;
            o.binder = mRt.proxies().get(w.owner, w.id, first, &st,
                                         first ? &senderWatched : nullptr);
            if (st != OK) break;
            // Only the sender's own blocks come with their heap.
            if (w.kind == kWireMemory && first) {
                // A third party's memory record does not get here, so its descriptor stays in the
                // list for closeAll.
                int fd = std::exchange(f.fds[w.memory.fdIndex], -1);
                if (w.memory.heapId == w.id) {
                    // A block that is its own heap: the proxy holds the
                    // heap's reference too, and maps nothing.
                    close(fd);
                    status_t heapSt = OK;
                    mRt.proxies().get(w.owner, w.id, true, &heapSt, &senderWatched);
                } else {
                    HeapLayout layout;
                    layout.size = w.memory.heapSize;
                    layout.offset = w.memory.heapOffset;
                    layout.flags = w.memory.heapFlags;
                    acceptBlock(mRt, o.binder.get(), w.owner, w.memory.heapId, fd, layout,
                                w.memory.offset, w.memory.size);
                }
            }
        }
        if (o.kind == Parcel::Object::kBinder && o.binder == nullptr) {
            // An object of ours that no longer exists reads as null.
            if (o.offset + 8 <= f.data.size() && memcmp(f.data.data() + o.offset, &o.kind, 4) == 0)
                put32(o.offset + 4, -1);
            continue;
        }
        // Table positions shift when entries were dropped above.
        if (o.offset + 8 <= f.data.size()) {
            // The word after the kind is the object's table index. With records 0, 1 and 2 and 1
            // dropped, record 2 still stores 2, its own position, and gets 1, the present size of
            // objs. A word that does not match its position is left alone.
            int32_t idx;
            memcpy(&idx, f.data.data() + o.offset + 4, 4);
            if (idx == static_cast<int32_t>(&w - f.objects.data()))
                put32(o.offset + 4, static_cast<int32_t>(objs.size()));
        }
        objs.push_back(std::move(o));
    }
    // Must follow the loop: it closes what no object took, including the descriptors of records
    // not reached after a break.
    closeAll(f.fds);
    if (st != OK) {
        // These descriptors had already moved from the frame to objs, so closeAll did not see
        // them.
        for (Parcel::Object& o : objs)
            if (o.kind == Parcel::Object::kFd && o.ownsFd && o.fd >= 0) close(o.fd);
        return st;
    }
    // On failure the parcel closes the descriptors it was handed.
    uint8_t* bytes = f.data.release(&len, &capacity);
    return out->adoptIpcData(bytes, len, capacity, std::move(objs));
}

}  // namespace transport
}  // namespace android
