// Wire frames of the socket transport and their incremental decoder.
//
// A frame is a fixed header, the parcel bytes, then one record per object of
// the parcel's object table. File descriptors ride along as SCM_RIGHTS on the
// same message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <utility>
#include <vector>

#include "Buffer.h"
#include "TransferBlock.h"

namespace android {
namespace transport {

constexpr uint32_t kFrameMagic = 0x3146424c;  // "LBF1"
constexpr size_t kMaxFrameData = 1024 * 1024;
constexpr size_t kMaxFrameFds = 64;
constexpr size_t kMaxObjects = kMaxFrameData / 8;
// Object records one frame may carry: the acquires a frame can make its
// receiver send stay few.
constexpr size_t kMaxFrameObjects = 256;
constexpr size_t kMaxNameLen = 64;
constexpr size_t kObjectRecordBase = 20;  // kind, offset, id, name length
// A shared-memory block's record adds its heap: heap id, block offset and
// size, heap size and offset (8 bytes each), heap flags, descriptor index.
constexpr size_t kMemoryRecordExtra = 48;
constexpr uint64_t kMaxHeapSize = uint64_t(1) << 30;

// Kinds of object records: a binder, a descriptor (Parcel::Object::Kind), and
// a binder that is a shared-memory block, its heap's descriptor beside it.
enum WireKind : uint32_t { kWireBinder = 1, kWireFd = 2, kWireMemory = 3 };

enum FrameType : uint16_t {
    kFrameHello = 1,        // data: the sender's endpoint name
    kFrameTransaction = 2,  // target, code, flags, parcel
    kFrameReply = 3,        // status, parcel
    kFrameAcquire = 4,      // target: take one reference for the sender; replied
    kFrameRelease = 5,      // target, code = count of references dropped; data: more
                            // such pairs (kReleasePair each: id, count, 0)
};
constexpr size_t kReleasePair = 16;

struct FrameHeader {
    uint32_t magic;
    uint16_t type;
    uint16_t reserved;
    uint32_t code;
    uint32_t flags;
    int32_t status;
    uint32_t dataLen;
    uint32_t objCount;
    uint32_t objBytes;
    uint32_t fdCount;
    uint32_t pad;
    uint64_t target;
};
static_assert(sizeof(FrameHeader) == 48, "frame header layout");

// `reserved` of a transaction or reply without objects whose body lies in
// the sender's transfer block (`pad` its generation; its descriptor rides
// along when it is new to the connection): no body bytes follow.
constexpr uint16_t kFrameInBlock = 1;
static_assert(kMaxBlockBody == kMaxFrameData, "a block holds any frame's body");
// Body bytes of the frame on the socket.
inline size_t wireDataLen(const FrameHeader& h) {
    return h.reserved == kFrameInBlock ? 0 : h.dataLen;
}

// A shared-memory block: its heap (an object of the same owner), where the
// block lies in it, and how to map the heap.
struct WireMemory {
    uint64_t heapId = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t heapSize = 0;
    uint64_t heapOffset = 0;
    uint32_t heapFlags = 0;
    uint32_t fdIndex = 0;
};

// One object of a frame: a binder named by its owner endpoint and object id,
// or a file descriptor by its index among the frame's descriptors.
struct WireObject {
    uint32_t kind = 0;  // WireKind
    uint32_t offset = 0;
    uint64_t id = 0;
    std::string owner;
    WireMemory memory;  // kWireMemory
};

// Endpoint names end up in socket paths: letters, digits, '.', '_', '-',
// not starting with '.', at most kMaxNameLen.
bool validEndpointName(const char* s, size_t len);

// Checks a header on its own (magic, type, bounds).
bool validHeader(const FrameHeader& h);

// Appends the record of one object to `out`.
void encodeObject(const WireObject& obj, std::vector<uint8_t>* out);
// The same from its parts, the owner's name as it lies; `memory` for a block.
void encodeRecord(uint32_t kind, uint32_t offset, uint64_t id, const char* owner, size_t ownerLen,
                  const WireMemory* memory, std::vector<uint8_t>* out);

// Decodes and checks the object records against the header: kinds, offsets
// inside the data and 4-aligned, ascending without overlap, each descriptor
// index used once and below fdCount, names valid, a block inside its heap.
bool decodeObjects(const FrameHeader& h, const uint8_t* p, size_t len,
                   std::vector<WireObject>* out);

// A complete frame as received. Its parcel bytes are `data`, or, for a frame
// taken in place, `view` (header.dataLen bytes in the decoder's stage, the
// consumer's to read and write while they stay there).
struct Frame {
    FrameHeader header{};
    ByteBuffer data;
    uint8_t* view = nullptr;
    std::vector<WireObject> objects;
    std::vector<int> fds;  // owned: closed by the consumer

    uint8_t* bytes() { return view != nullptr ? view : data.data(); }
    size_t size() const { return view != nullptr ? header.dataLen : data.size(); }
    // Empty for the next frame; the lists keep their storage.
    void reset() {
        header = FrameHeader{};
        data.reset();
        view = nullptr;
        objects.clear();
        fds.clear();
    }
};

// Reassembles frames from a byte stream and the descriptors that arrived
// with it. Any malformed input puts the decoder in a failed state for good.
//
// Bytes are staged until a header is complete; the rest of that frame then
// goes to its own buffers, which the socket can fill directly (bodyTarget).
class FrameDecoder {
public:
    enum Result { kNeedMore, kGotFrame, kBad };

    FrameDecoder() = default;
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Space for at least `min` more bytes; commit() what was written there.
    uint8_t* reserve(size_t min, size_t* avail) {
        if (mStart == mEnd && mHolds == 0) mStart = mEnd = 0;
        if (mCap - mEnd < min) makeRoom(min);
        *avail = mCap - mEnd;
        return mBuf.get() + mEnd;
    }
    void commit(size_t n) { mEnd += n; }
    void addFd(int fd);
    // Convenience for byte feeds (tests, fuzzing).
    void feed(const uint8_t* p, size_t n);

    // The next frame into `out`, fresh or one whose data, objects and
    // descriptors were taken (out->view is set or cleared). With `inPlace`,
    // a frame without objects that lies whole in the stage is not copied:
    // out->view points at its bytes, which stay where they are until the
    // next reserve() or, while held (hold()), until the hold is released.
    Result next(Frame* out, bool inPlace = false) {
        if (inPlace && !mInFrame && !mFailed) {
            const size_t staged = mEnd - mStart;
            if (staged < sizeof(FrameHeader)) return kNeedMore;
            // Without objects or descriptors, whole in the stage: used where
            // it lies (validHeader's checks for such a frame).
            uint8_t* at = mBuf.get() + mStart;
            FrameHeader& h = out->header;
            memcpy(&h, at, sizeof h);
            if (h.magic == kFrameMagic && uint16_t(h.type - kFrameHello) <= kFrameRelease - kFrameHello &&
                (h.objCount | h.objBytes | h.fdCount | h.reserved) == 0 && h.dataLen <= kMaxFrameData &&
                h.dataLen <= staged - sizeof h) {
                out->view = at + sizeof h;
                mStart += sizeof h + h.dataLen;
                mLastBody = h.dataLen;
                return kGotFrame;
            }
        }
        return decode(out);
    }
    // Keeps the bytes of the frames taken so far where they are, also across
    // reads, until release(token): a read that finds no room moves on to a
    // new stage and keeps the old one while it is held.
    const uint8_t* hold() {
        ++mHolds;
        return mBuf.get();
    }
    void release(const uint8_t* token) {
        if (token == mBuf.get())
            --mHolds;
        else
            releaseKept(token);
    }
    bool failed() const { return mFailed; }
    // Why it failed, when it says more than "malformed"; else null.
    const char* error() const { return mError; }
    // Bytes held that no frame has taken yet, and of a frame in progress.
    size_t buffered() const { return mEnd - mStart + mGot; }
    // Bytes of the peer's transfer block mapped here.
    size_t blockBytes() const { return mPeerBlock.size(); }
    // Descriptors received that no frame has taken yet.
    size_t heldFds() const { return mFds.size(); }
    // True while a frame's header was taken but not all of its body.
    bool inFrame() const { return mInFrame; }

    // Where the rest of the frame in progress goes, when nothing is staged:
    // up to two ranges; 0 when bytes must go through reserve() instead.
    size_t bodyTarget(iovec* iov) {
        if (!mInFrame || mFailed || mEnd != mStart) return 0;
        return bodyRanges(iov);
    }
    void commitBody(size_t n) { mGot += n; }
    // How much to read into reserve() next, at most `chunk`: after a frame
    // of `chunk` bytes or more, only the rest of the next header, so that a
    // large body goes straight to its buffer rather than through the stage.
    size_t stageWant(size_t chunk) const {
        const size_t staged = mEnd - mStart;
        if (mInFrame || mLastBody < chunk || staged >= sizeof(FrameHeader)) return chunk;
        return sizeof(FrameHeader) - staged;
    }

private:
    void makeRoom(size_t min);
    size_t bodyRanges(iovec* iov);
    Result decode(Frame* out);
    bool startFrame();
    bool takeFromBlock();
    void takeStaged();
    void releaseKept(const uint8_t* token);

    std::unique_ptr<uint8_t[]> mBuf;
    size_t mCap = 0;
    size_t mHolds = 0;  // on mBuf
    // Earlier stages still held, with their counts of holds.
    std::vector<std::pair<std::unique_ptr<uint8_t[]>, size_t>> mKept;
    size_t mStart = 0;
    size_t mEnd = 0;
    std::vector<int> mFds;
    bool mFailed = false;
    const char* mError = nullptr;

    bool mInFrame = false;
    FrameHeader mHeader{};
    ByteBuffer mData;
    std::vector<uint8_t> mRecords;
    size_t mGot = 0;  // body bytes of the frame in progress
    size_t mLastBody = 0;  // body bytes of the last frame taken
    bool mFromBlock = false;  // the frame in progress came through the peer's block
    PeerBlock mPeerBlock;
};

// sendmsg, without the C library's cancellation bookkeeping (outside the
// thread sanitizer, which sees what a socket hands over only through it).
ssize_t sendOnce(int fd, const msghdr* msg, int flags);

// One sendmsg of `iov` with `nfds` descriptors (at most kMaxSendFds)
// attached; bytes sent or -errno. Without `block`, MSG_DONTWAIT.
constexpr size_t kMaxSendFds = 256;
ssize_t sendParts(int fd, const iovec* iov, int iovcnt, const int* fds, size_t nfds, bool block);

// Sends one frame (blocking, whole) on a stream socket. Returns 0 or -errno.
int sendFrame(int fd, const FrameHeader& h, const uint8_t* data,
              const std::vector<uint8_t>& objects, const std::vector<int>& fds);

// Reads whatever is available (or blocks for some when `block`) into the
// decoder, collecting passed descriptors. Returns bytes read, 0 on end of
// stream, -errno on error (-EAGAIN when nothing is there yet).
ssize_t receiveInto(int fd, FrameDecoder* dec, bool block);

}  // namespace transport
}  // namespace android
