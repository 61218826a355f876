/*
 * Turns transport frames into bytes on a stream socket and back, along with the descriptors they
 * carry. On the way out, encodeRecord lays down object records and sendFrame pushes header, data
 * and records through sendParts until everything is gone. On the way in, receiveInto asks the
 * FrameDecoder where bytes should land, either its staging buffer or directly the body of the
 * frame in progress, and queues received descriptors there. decode then checks the header, gathers
 * the body, validates the records and hands out one Frame. The input comes from another process,
 * so lengths, offsets and descriptor indexes are checked before use, and a failed decoder stays
 * failed.
 */
#include "Frame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "CallPath.h"

namespace android {
namespace transport {

namespace {

// What one read stages at most: a small frame whole, the head of a larger
// one (whose rest is read straight into its buffers).
constexpr size_t kRecvChunk = 16 * 1024;

// Copies instead of casting, because a field may lie at any alignment. The bytes are in host
// order, which matches encodeRecord's own memcpy.
uint32_t rd32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

uint64_t rd64(const uint8_t* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

// Marks descriptor `index` used: false when it is past the frame's or was
// used before.
static_assert(kMaxFrameFds <= 64, "descriptors used are one bit each");
bool takeFd(const FrameHeader& h, uint64_t index, uint64_t* used) {
    if (index >= h.fdCount) return false;
    // The index is below fdCount, which decodeObjects has limited to kMaxFrameFds, so the shift
    // stays within 64 bits.
    const uint64_t bit = uint64_t(1) << index;
    if ((*used & bit) != 0) return false;
    *used |= bit;
    return true;
}

// The heap part of a memory record: a block inside a heap of sane size.
bool decodeMemory(const FrameHeader& h, const uint8_t* p, uint64_t* fdUsed, WireMemory* m) {
    m->heapId = rd64(p);
    m->offset = rd64(p + 8);
    m->size = rd64(p + 16);
    m->heapSize = rd64(p + 24);
    m->heapOffset = rd64(p + 32);
    m->heapFlags = rd32(p + 40);
    m->fdIndex = rd32(p + 44);
    // The order of the tests matters: offset is known to be at most heapSize before heapSize -
    // offset is computed, so the subtraction cannot wrap. With heapSize 8192 and offset 4096, a
    // size up to 4096 passes and 4097 is refused.
    if (m->heapSize == 0 || m->heapSize > kMaxHeapSize || m->offset > m->heapSize ||
        m->size > m->heapSize - m->offset || m->heapOffset > kMaxHeapSize ||
        m->heapOffset % 4096 != 0)
        return false;
    return takeFd(h, m->fdIndex, fdUsed);
}

// Rounds up to a multiple of 4, so that records start aligned relative to each other: 0 stays 0, 4
// stays 4, 5 becomes 8.
size_t pad4(size_t n) { return (n + 3) & ~size_t(3); }

#if defined(__SANITIZE_THREAD__)
// GCC announces the thread sanitizer with a macro and Clang through __has_feature, so both are
// asked.
#define LUMO_SEES_SOCKETS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMO_SEES_SOCKETS 1
#endif
#endif

// The C library's sendmsg and recvmsg are cancellation points, whose
// bookkeeping costs a small frame as much as the rest of its work here; no
// thread of ours is ever cancelled. The thread sanitizer sees what a socket
// hands over only through those wrappers.
LUMO_CALL_PATH
ssize_t recvOnce(int fd, msghdr* msg, int flags) {
#ifdef LUMO_SEES_SOCKETS
    return recvmsg(fd, msg, flags);
#else
    return syscall(SYS_recvmsg, fd, msg, flags);
#endif
}

}  // namespace

LUMO_CALL_PATH
ssize_t sendOnce(int fd, const msghdr* msg, int flags) {
#ifdef LUMO_SEES_SOCKETS
    return sendmsg(fd, msg, flags);
#else
    // syscall() reports failure as -1 with errno set, just as the wrapper does, so callers treat
    // both branches alike.
    return syscall(SYS_sendmsg, fd, msg, flags);
#endif
}

namespace {
// Lookup table indexed by byte value, filled at compile time, so checking a name costs one load
// per character.
struct NameChars {
    bool ok[256] = {};
    constexpr NameChars() {
        for (int c = 0; c < 256; ++c)
            ok[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    }
};
constexpr NameChars kNameChars;
}  // namespace

// Refuses the slash and a leading dot, so an accepted name is a single path component and can be
// neither "." nor "..".
bool validEndpointName(const char* s, size_t len) {
    if (len == 0 || len > kMaxNameLen || s[0] == '.') return false;
    for (size_t i = 0; i < len; ++i)
        if (!kNameChars.ok[static_cast<unsigned char>(s[i])]) return false;
    return true;
}

// Checks the header's fields against each other before any buffer is sized from them. The records
// themselves are checked later by decodeObjects.
bool validHeader(const FrameHeader& h) {
    if (h.magic != kFrameMagic) return false;
    if (h.type < kFrameHello || h.type > kFrameRelease) return false;
    if (h.dataLen > kMaxFrameData) return false;
    // A body in the block: no objects, at most the block's descriptor.
    if (h.reserved != 0)
        return h.reserved == kFrameInBlock &&
               (h.type == kFrameTransaction || h.type == kFrameReply) &&
               (h.objCount | h.objBytes) == 0 && h.fdCount <= 1;
    // Each object covers 8 bytes of the data, so 64 bytes of data can hold at most 8 objects.
    if (h.objCount > h.dataLen / 8) return false;
    // The record bytes must lie between the smallest and the largest encoding of objCount records.
    // This bounds the buffer startFrame allocates for them.
    if (h.objBytes > h.objCount * (kObjectRecordBase + kMaxNameLen + kMemoryRecordExtra))
        return false;
    if (h.objBytes < h.objCount * kObjectRecordBase) return false;
    // Each descriptor must be claimed by an object of its own, so there cannot be more descriptors
    // than objects.
    if (h.fdCount > kMaxFrameFds || h.fdCount > h.objCount) return false;
    return true;
}

// Appends one record to out: kind at 0, offset at 4, id at 8, name length at 16, then the name
// padded to 4 bytes and, for memory, the heap fields. decodeObjects reads the same layout, so the
// two must change together.
void encodeRecord(uint32_t kind, uint32_t offset, uint64_t id, const char* owner, size_t ownerLen,
                  const WireMemory* memory, std::vector<uint8_t>* out) {
    // The length is stored without padding; the reader applies pad4 itself to find what follows
    // the name.
    const uint32_t nameLen = static_cast<uint32_t>(ownerLen);
    const size_t at = out->size();
    const size_t named = kObjectRecordBase + pad4(ownerLen);
    out->resize(at + named + (memory != nullptr ? kMemoryRecordExtra : 0));
    uint8_t* p = out->data() + at;
    memcpy(p, &kind, 4);
    memcpy(p + 4, &offset, 4);
    memcpy(p + 8, &id, 8);
    memcpy(p + 16, &nameLen, 4);
    if (ownerLen > 0) memcpy(p + kObjectRecordBase, owner, ownerLen);
    memset(p + kObjectRecordBase + ownerLen, 0, pad4(ownerLen) - ownerLen);
    if (memory == nullptr) return;
    p += named;
    // Five 8-byte words fill bytes 0 to 39, which is why the two 32-bit fields follow at 40 and
    // 44, where decodeMemory looks for them.
    const uint64_t words[] = {memory->heapId, memory->offset, memory->size, memory->heapSize,
                              memory->heapOffset};
    memcpy(p, words, sizeof words);
    memcpy(p + 40, &memory->heapFlags, 4);
    memcpy(p + 44, &memory->fdIndex, 4);
}

// The heap fields go out only for kWireMemory, since the decoder decides from the kind alone
// whether to expect them.
void encodeObject(const WireObject& obj, std::vector<uint8_t>* out) {
    encodeRecord(obj.kind, obj.offset, obj.id, obj.owner.data(), obj.owner.size(),
                 obj.kind == kWireMemory ? &obj.memory : nullptr, out);
}

// Parses exactly objCount records from len bytes. On failure out may hold the records read so far,
// so the caller must discard it, as decode does.
bool decodeObjects(const FrameHeader& h, const uint8_t* p, size_t len,
                   std::vector<WireObject>* out) {
    out->clear();
    if (h.objCount == 0) return len == 0 && h.fdCount == 0;  // the usual call: no objects
    if (h.fdCount > kMaxFrameFds) return false;
    out->reserve(h.objCount);
    uint64_t fdUsed = 0;
    size_t pos = 0;
    uint64_t nextFree = 0;  // first data offset not covered by an earlier object
    for (uint32_t i = 0; i < h.objCount; ++i) {
        // pos never exceeds len here, because each advance was checked against the bytes left, so
        // len - pos cannot wrap.
        if (len - pos < kObjectRecordBase) return false;
        WireObject o;
        o.kind = rd32(p + pos);
        o.offset = rd32(p + pos + 4);
        o.id = rd64(p + pos + 8);
        uint32_t nameLen = rd32(p + pos + 16);
        pos += kObjectRecordBase;
        // The length is bounded before it is rounded up, so pad4 works on a small number.
        if (nameLen > kMaxNameLen || pad4(nameLen) > len - pos) return false;
        // Objects must be 4-byte aligned, in ascending order and without overlap. After one at
        // offset 8, nextFree is 16, so a following offset of 12 is refused and 16 is accepted. The
        // sum is done in 64 bits so that an offset near the 32-bit limit cannot wrap past the
        // test.
        if ((o.offset & 3) != 0 || o.offset < nextFree ||
            uint64_t(o.offset) + 8 > h.dataLen)
            return false;
        nextFree = uint64_t(o.offset) + 8;
        if (o.kind == kWireBinder || o.kind == kWireMemory) {
            if (!validEndpointName(reinterpret_cast<const char*>(p + pos), nameLen)) return false;
            o.owner.assign(reinterpret_cast<const char*>(p + pos), nameLen);
            if (o.kind == kWireMemory) {
                // The heap fields start after the padded name, while pos still points at the name;
                // the two advances below add up to the whole record.
                size_t at = pos + pad4(nameLen);
                if (len - at < kMemoryRecordExtra || !decodeMemory(h, p + at, &fdUsed, &o.memory))
                    return false;
                pos += kMemoryRecordExtra;
            }
        } else if (o.kind == kWireFd) {
            // A descriptor object has no owner name, and its id is the index into the frame's
            // descriptors.
            if (nameLen != 0 || !takeFd(h, o.id, &fdUsed)) return false;
        } else {
            return false;
        }
        pos += pad4(nameLen);
        out->push_back(std::move(o));
    }
    // Every descriptor belongs to one object.
    const uint64_t all = h.fdCount == 64 ? ~uint64_t(0) : (uint64_t(1) << h.fdCount) - 1;
    return pos == len && fdUsed == all;
}

// Descriptors still queued belong to the decoder; those decode handed out have already left mFds.
FrameDecoder::~FrameDecoder() {
    for (int fd : mFds) close(fd);
}

// A held stage is neither rewound nor compacted: what does not fit after its
// end goes to a new stage, and the old one is kept while held.
void FrameDecoder::makeRoom(size_t min) {
    size_t live = mEnd - mStart;
    // Sliding the live bytes to the front is enough when the buffer is big enough without its
    // consumed part; the ranges may overlap, hence memmove.
    if (mHolds == 0 && mStart > 0 && mCap - live >= min) {
        memmove(mBuf.get(), mBuf.get() + mStart, live);
    } else {
        // An unheld stage at least doubles, which keeps repeated growth cheap. A held one is
        // replaced, not outgrown, so its successor needs only the same capacity unless live + min
        // is larger.
        size_t cap = std::max(mHolds > 0 ? mCap : mCap * 2, live + min);
        std::unique_ptr<uint8_t[]> grown(new uint8_t[cap]);
        if (live > 0) memcpy(grown.get(), mBuf.get() + mStart, live);
        // The hold count moves along with the old buffer, and the new stage starts with none.
        if (mHolds > 0) mKept.emplace_back(std::move(mBuf), mHolds);
        mHolds = 0;
        mBuf = std::move(grown);
        mCap = cap;
    }
    mStart = 0;
    mEnd = live;
}

// The token is the start address of a kept stage. The last release frees that stage; a token that
// matches none is ignored.
void FrameDecoder::releaseKept(const uint8_t* token) {
    for (auto it = mKept.begin(); it != mKept.end(); ++it) {
        if (it->first.get() != token) continue;
        if (--it->second == 0) mKept.erase(it);
        return;
    }
}

// Takes ownership of fd in every case: it is queued, or closed when the queue is full, and then
// the next decode answers kBad.
void FrameDecoder::addFd(int fd) {
    if (mFds.size() >= kMaxFrameFds * 4) {  // more than any sane backlog
        close(fd);
        mFailed = true;
        return;
    }
    mFds.push_back(fd);
}

void FrameDecoder::feed(const uint8_t* p, size_t n) {
    size_t avail = 0;
    uint8_t* dst = reserve(n, &avail);
    memcpy(dst, p, n);
    commit(n);
}

bool FrameDecoder::startFrame() {
    // Needs a whole header staged, which decode checks first. It is copied out because the stage
    // may be moved or reused before the body is complete.
    memcpy(&mHeader, mBuf.get() + mStart, sizeof mHeader);
    // Tested before validHeader so that this case leaves a message of its own; the magic is
    // checked first so that garbage is not reported as too many objects.
    if (mHeader.magic == kFrameMagic && mHeader.objCount > kMaxFrameObjects) {
        mError = "more than 256 objects in one frame";
        return false;
    }
    if (!validHeader(mHeader)) return false;
    if (mHeader.reserved != 0) return takeFromBlock();
    if (!mData.resize(mHeader.dataLen)) return false;
    mRecords.resize(mHeader.objBytes);
    mStart += sizeof mHeader;
    mGot = 0;
    mInFrame = true;
    return true;
}

// A frame whose body lies in the peer's block: the block it names (the one
// it brings, or the current one) is copied out and freed, and the frame is
// complete as if its body had come on the socket.
bool FrameDecoder::takeFromBlock() {
    const uint32_t gen = mHeader.pad;
    // Set up front so that every early return below carries it; success clears it again.
    mError = "a bad transfer block";
    if (mHeader.fdCount == 1) {
        if (mFds.empty()) return false;
        // Descriptors queue in arrival order, so the front one belongs to this frame. Once taken
        // out of mFds, the destructor no longer closes it.
        const int fd = mFds.front();
        mFds.erase(mFds.begin());
        // A new block must bring a nonzero generation different from the current one, otherwise
        // later frames could not tell which block they name.
        if (gen == 0 || gen == mPeerBlock.generation()) {
            close(fd);
            return false;
        }
        if (!mPeerBlock.adopt(fd, gen, mHeader.dataLen)) return false;
    } else if (!mPeerBlock.mapped() || gen != mPeerBlock.generation()) {
        return false;
    }
    if (!mData.resize(mHeader.dataLen) || !mPeerBlock.copyOut(mData.data(), mHeader.dataLen))
        return false;
    mError = nullptr;
    // With these fields cleared and no records, decode takes its ordinary path: decodeObjects sees
    // no objects, no bytes and no descriptors, and accepts.
    mHeader.reserved = 0;
    mHeader.pad = 0;
    mHeader.fdCount = 0;
    mRecords.clear();
    mStart += sizeof mHeader;
    // Marks the body as complete, so takeStaged takes nothing and bytes after the header stay
    // staged for the next frame.
    mGot = mHeader.dataLen;
    mFromBlock = true;
    mInFrame = true;
    return true;
}

// Moves what is staged of the frame in progress into its buffers.
void FrameDecoder::takeStaged() {
    size_t staged = mEnd - mStart;
    if (staged == 0) return;
    size_t dataLen = mHeader.dataLen;
    // Only this frame's share is taken. With 100 data bytes, 40 record bytes, mGot 90 and 60 bytes
    // staged, need is 50: 10 go to the data, 40 to the records, and 10 stay for the next frame.
    size_t need = dataLen + mHeader.objBytes - mGot;
    size_t take = std::min(staged, need);
    const uint8_t* src = mBuf.get() + mStart;
    if (mGot < dataLen) {
        size_t n = std::min(take, dataLen - mGot);
        memcpy(mData.data() + mGot, src, n);
        src += n;
        mGot += n;
        take -= n;
        mStart += n;
    }
    if (take > 0) {
        memcpy(mRecords.data() + (mGot - dataLen), src, take);
        mGot += take;
        mStart += take;
    }
}

// Describes the missing part of the body as at most two ranges, data then records, so a read can
// fill both directly. With 100 data bytes, 40 record bytes and mGot 110, it gives one range of 30
// bytes. Zero ranges means nothing is missing.
size_t FrameDecoder::bodyRanges(iovec* iov) {
    size_t dataLen = mHeader.dataLen;
    size_t n = 0;
    if (mGot < dataLen) iov[n++] = {mData.data() + mGot, dataLen - mGot};
    size_t recGot = mGot > dataLen ? mGot - dataLen : 0;
    if (recGot < mRecords.size()) iov[n++] = {mRecords.data() + recGot, mRecords.size() - recGot};
    return n;
}

LUMO_CALL_PATH
FrameDecoder::Result FrameDecoder::decode(Frame* out) {
    // There is no way to find the next frame boundary after a bad frame, so the failure is
    // permanent.
    if (mFailed) return kBad;
    if (!mInFrame) {
        if (mEnd - mStart < sizeof(FrameHeader)) return kNeedMore;
        if (!startFrame()) {
            mFailed = true;
            return kBad;
        }
    }
    takeStaged();
    if (mGot < size_t(mHeader.dataLen) + mHeader.objBytes) return kNeedMore;
    const FrameHeader& h = mHeader;
    // Descriptors travel with the first byte of their frame, so by now they
    // are all here.
    if (mFds.size() < h.fdCount || !decodeObjects(h, mRecords.data(), h.objBytes, &out->objects)) {
        out->objects.clear();
        mFailed = true;
        return kBad;
    }
    out->header = h;
    out->view = nullptr;
    out->data = std::move(mData);
    // The descriptors now belong to the frame and must leave mFds, or the destructor would close
    // them too.
    out->fds.assign(mFds.begin(), mFds.begin() + h.fdCount);
    mFds.erase(mFds.begin(), mFds.begin() + h.fdCount);
    mInFrame = false;
    // Counts body bytes that came over the socket, so a body copied from the block counts as 0.
    mLastBody = mFromBlock ? 0 : mGot;
    mFromBlock = false;
    mGot = 0;
    return kGotFrame;
}

// Sends once and returns the bytes accepted, which may be fewer than asked, or a negative errno.
// The descriptors go with this one message.
ssize_t sendParts(int fd, const iovec* iov, int iovcnt, const int* fds, size_t nfds, bool block) {
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * kMaxSendFds)];
    msghdr msg{};
    msg.msg_iov = const_cast<iovec*>(iov);
    msg.msg_iovlen = static_cast<size_t>(iovcnt);
    if (nfds > 0) {
        if (nfds > kMaxSendFds) return -EINVAL;
        msg.msg_control = ctl;
        // The control length must be set before CMSG_FIRSTHDR, which answers null when there is no
        // room for a header.
        msg.msg_controllen = CMSG_SPACE(sizeof(int) * nfds);
        memset(ctl, 0, msg.msg_controllen);
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * nfds);
        memcpy(CMSG_DATA(c), fds, sizeof(int) * nfds);
    }
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE result instead of a SIGPIPE that would
        // end the process.
        ssize_t n = sendOnce(fd, &msg, MSG_NOSIGNAL | (block ? 0 : MSG_DONTWAIT));
        if (n >= 0) return n;
        if (errno != EINTR) return -errno;
    }
}

// Sends the whole frame or returns a negative errno. After an error part of the frame may already
// be on the socket, so no further frame can follow on it.
int sendFrame(int fd, const FrameHeader& h, const uint8_t* data,
              const std::vector<uint8_t>& objects, const std::vector<int>& fds) {
    if (fds.size() > kMaxFrameFds) return -EINVAL;
    iovec iov[3];
    iov[0] = {const_cast<FrameHeader*>(&h), sizeof h};
    iov[1] = {const_cast<uint8_t*>(data), wireDataLen(h)};
    iov[2] = {const_cast<uint8_t*>(objects.data()), objects.size()};
    iovec* next = iov;
    int count = 3;
    size_t total = sizeof h + wireDataLen(h) + objects.size();
    size_t sent = 0;
    bool first = true;
    while (sent < total) {
        // Descriptors accompany only the first send; repeating them after a partial one would give
        // the peer duplicates.
        ssize_t n = sendParts(fd, next, count, first ? fds.data() : nullptr,
                              first ? fds.size() : 0, true);
        if (n < 0) return static_cast<int>(n);
        first = false;
        sent += size_t(n);
        // Skip what went out.
        size_t skip = size_t(n);
        // Drops the parts that went out whole. For parts of 40, 100 and 20 bytes with 60 sent, the
        // first goes and the second continues at its byte 20 with 80 left. The >= also passes over
        // empty parts.
        while (count > 0 && skip >= next->iov_len) {
            skip -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<uint8_t*>(next->iov_base) + skip;
            next->iov_len -= skip;
        }
    }
    return 0;
}

// Makes one read and feeds the decoder; the caller runs decode afterwards. Returns the bytes read,
// 0 when the peer has closed, or a negative errno.
LUMO_CALL_PATH
ssize_t receiveInto(int fd, FrameDecoder* dec, bool block) {
    iovec iov[2];
    size_t niov = dec->bodyTarget(iov);
    bool body = niov > 0;
    int flags = MSG_CMSG_CLOEXEC | (block ? 0 : MSG_DONTWAIT);
    if (body) {
        // The frame's length is known: take all of it at once, nothing of
        // the next one.
        if (block) flags |= MSG_WAITALL;
    } else {
        size_t avail = 0;
        size_t want = dec->stageWant(kRecvChunk);
        iov[0].iov_base = dec->reserve(want, &avail);
        // reserve may offer more room than wanted, and the read is held to the wanted amount.
        iov[0].iov_len = std::min(avail, want);
        niov = 1;
    }
    alignas(cmsghdr) char ctl[CMSG_SPACE(sizeof(int) * kMaxFrameFds)];
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = niov;
    // Descriptors come with a frame's first byte, never inside its body.
    if (!body) {
        msg.msg_control = ctl;
        msg.msg_controllen = sizeof ctl;
    }
    ssize_t n;
    do {
        n = recvOnce(fd, &msg, flags);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return -errno;
    if (body)
        dec->commitBody(size_t(n));
    else
        dec->commit(size_t(n));
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // CMSG_LEN(0) is the header with its alignment, so what remains is the descriptors: 12
        // bytes make 3.
        size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const uint8_t* fdp = CMSG_DATA(c);
        for (size_t i = 0; i < count; ++i) {
            int received;
            memcpy(&received, fdp + i * sizeof(int), sizeof(int));
            // From here the decoder owns the descriptor and will close it if no frame takes it.
            dec->addFd(received);
        }
    }
    // The kernel dropped descriptors that had no room, so the frame cannot be completed. This is
    // tested after the loop so that those which did arrive are already owned and get closed.
    if (msg.msg_flags & MSG_CTRUNC) return -EPROTO;
    return n;
}

}  // namespace transport
}  // namespace android
