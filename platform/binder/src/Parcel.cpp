/*
 * Serialises values into a flat byte buffer that is read back in the same order, with items padded
 * to four bytes. Binders and descriptors live in mObjects, sorted by offset; the data holds an
 * eight-byte placeholder with the kind and table index, and the two must stay in step. Writes
 * claim room through writeSpace, apart from the scalar append, and reads go through readAligned;
 * both share mDataPos. The bytes sit in the inline store, an allocated buffer or borrowed memory,
 * which releaseData and reserveData tell apart. A parcel can also be filled whole by setIpcData,
 * adoptIpcData or borrowOther.
 */
#include <binder/Parcel.h>

#include <binder/IBinder.h>

#include "Buffer.h"
#include "CallPath.h"
#include "Marshal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire format is little-endian");

namespace android {

namespace {

// An int32 kind followed by an int32 index into mObjects.
constexpr size_t kPlaceholderSize = 8;
// Marks a null binder in a placeholder and a null string in a count.
constexpr int32_t kNoIndex = -1;
// Strict-mode word of the interface token; the host enforces no policy.
constexpr int32_t kStrictModeWord = 0;

// 5 becomes 8 and 8 stays 8. It wraps near SIZE_MAX, so callers bound n first.
constexpr size_t pad4(size_t n) { return (n + 3) & ~size_t(3); }

int32_t loadInt32(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void storeInt32(uint8_t* p, int32_t v) { memcpy(p, &v, sizeof v); }

// The object list's storage kept for the thread's next parcel, while small.
constexpr size_t kKeptObjects = 16;
thread_local bool tObjectsGone = false;  // tObjects was destroyed (the thread ends)
struct KeptObjects {
    std::vector<Parcel::Object> list;
    ~KeptObjects() { tObjectsGone = true; }
};
thread_local KeptObjects tObjects;

}  // namespace

namespace transport {

std::vector<Parcel::Object> takeObjectList() {
    std::vector<Parcel::Object> list;
    // The swap leaves the kept list empty, so two parcels alive at once do not share storage.
    if (!tObjectsGone) list.swap(tObjects.list);
    return list;
}

void keepObjectList(std::vector<Parcel::Object>* objects) {
    // Its binders go first: what they run may keep a list of its own.
    objects->clear();
    if (objects->capacity() > kKeptObjects || tObjectsGone) return;
    KeptObjects& kept = tObjects;
    if (kept.list.capacity() < objects->capacity()) kept.list.swap(*objects);
}

}  // namespace transport

LUMO_CALL_PATH
Parcel::Parcel() {}

LUMO_CALL_PATH
Parcel::~Parcel() {
    if (!mObjects.empty()) closeOwnedFds();
    if (mObjects.capacity() != 0) transport::keepObjectList(&mObjects);
    if (mData != nullptr) releaseData();
}

LUMO_CALL_PATH_LEAF const uint8_t* Parcel::data() const { return mData; }
LUMO_CALL_PATH_LEAF size_t Parcel::dataSize() const { return mDataSize; }
size_t Parcel::dataAvail() const { return mDataPos < mDataSize ? mDataSize - mDataPos : 0; }
size_t Parcel::dataPosition() const { return mDataPos; }
size_t Parcel::dataCapacity() const { return mDataCapacity; }

LUMO_CALL_PATH_LEAF
void Parcel::releaseData() {
    // The inline store is part of the parcel and borrowed bytes belong to the lender, so only an
    // allocated buffer goes back.
    if (!mBorrowed && mData != mInline) transport::freeBuffer(mData, mDataCapacity);
    mBorrowed = false;
    mData = nullptr;
    mDataSize = 0;
    mDataCapacity = 0;
}

bool Parcel::reserveData(size_t size) {
    // Borrowed bytes do not count as room even when the size would fit: they are replaced by a
    // store of our own.
    if (size <= mDataCapacity && !mBorrowed) return true;
    size_t cap = kInlineData;
    uint8_t* p = mInline;  // free: only borrowed or no bytes get here that fit it
    if (size > kInlineData) {
        p = transport::allocBuffer(size, &cap);
        if (p == nullptr) return false;
    }
    // Borrowed bytes are copied to be ours, also when the size shrinks.
    const size_t keep = mDataSize < size ? mDataSize : size;
    if (keep > 0) memcpy(p, mData, keep);
    if (!mBorrowed && mData != mInline) transport::freeBuffer(mData, mDataCapacity);
    mBorrowed = false;
    mData = p;
    mDataCapacity = cap;
    return true;
}

status_t Parcel::setDataSize(size_t size) {
    if (size > kMaxDataSize) return NO_MEMORY;
    if (size < mDataSize) dropObjects(size, mDataSize);
    if (!reserveData(size)) return NO_MEMORY;
    // Growth reads back as zeros rather than whatever the buffer held before.
    if (size > mDataSize) memset(mData + mDataSize, 0, size - mDataSize);
    mDataSize = size;
    if (mDataPos > size) mDataPos = size;
    return NO_ERROR;
}

status_t Parcel::setDataCapacity(size_t size) {
    if (size > kMaxDataSize) return NO_MEMORY;
    return reserveData(size) ? NO_ERROR : NO_MEMORY;
}

LUMO_CALL_PATH
void Parcel::releaseContents() {
    if (!mObjects.empty()) {
        closeOwnedFds();
        mObjects.clear();
    }
    if (mData != nullptr) releaseData();
}

void Parcel::closeOwnedFds() {
    for (Object& o : mObjects) {
        if (o.kind == Object::kFd && o.ownsFd && o.fd >= 0) close(o.fd);
        // Cleared so that a second pass cannot close the same number again, which may by then be
        // another open file.
        o.ownsFd = false;
    }
}

void Parcel::dropObjects(size_t begin, size_t end) {
    size_t kept = 0;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        Object& o = mObjects[i];
        // The ranges are half-open: a placeholder at 8 covers 8 to 15, so a write to [12, 16)
        // drops it and one to [16, 20) does not.
        bool overlaps = o.offset < end && o.offset + kPlaceholderSize > begin;
        if (overlaps) {
            if (o.kind == Object::kFd && o.ownsFd && o.fd >= 0) close(o.fd);
            continue;
        }
        if (kept != i) {
            mObjects[kept] = std::move(o);
            // Placeholders of later objects keep pointing at their entry.
            if (mObjects[kept].offset + kPlaceholderSize <= mDataSize)
                storeInt32(mData + mObjects[kept].offset + 4, static_cast<int32_t>(kept));
        }
        ++kept;
    }
    mObjects.resize(kept);
}

status_t Parcel::fail(status_t err) const {
    // The first error sticks; later ones are returned but do not replace it.
    if (mError == NO_ERROR) mError = err;
    return err;
}

status_t Parcel::errorCheck() const { return mError; }

// Claims len bytes at the position plus zero padding, and returns where to write them, or null
// with the error recorded. Objects under the claimed bytes are dropped first, so an overwrite
// leaves no entry without its placeholder.
uint8_t* Parcel::writeSpace(size_t len) {
    if (len > kMaxDataSize || mDataPos > kMaxDataSize - pad4(len)) {
        fail(NO_MEMORY);
        return nullptr;
    }
    const size_t padded = pad4(len);
    const size_t end = mDataPos + padded;
    if (mDataPos < mDataSize) dropObjects(mDataPos, end);
    if (end > mDataSize) {
        // Grows by doubling; the new bytes are the caller's to write.
        size_t want = mDataCapacity * 2;
        // From a capacity of 256 an end of 300 asks for 512, and an end of 1000 asks for exactly
        // 1000.
        if (want < end) want = end;
        if (want > kMaxDataSize) want = kMaxDataSize;
        if (!reserveData(want)) {
            fail(NO_MEMORY);
            return nullptr;
        }
        mDataSize = end;
    }
    uint8_t* p = mData + mDataPos;
    // Buffers may carry old bytes; the padding is cleared so that they do not travel with the
    // parcel.
    memset(p + len, 0, padded - len);
    mDataPos = end;
    return p;
}

status_t Parcel::write(const void* data, size_t len) {
    // A null pointer with no bytes to write is accepted, so the order of the two checks matters.
    if (len == 0) return NO_ERROR;
    if (data == nullptr) return BAD_VALUE;
    uint8_t* p = writeSpace(len);
    if (p == nullptr) return NO_MEMORY;
    memcpy(p, data, len);
    return NO_ERROR;
}

// The caller fills the returned bytes before any later write, which may move the store.
void* Parcel::writeInplace(size_t len) { return writeSpace(len); }

template <typename T>
status_t Parcel::writeScalar(T val) {
    static_assert(sizeof(T) % 4 == 0, "items are whole 32-bit words");
    // Appending where there is room, the usual case, needs none of the checks;
    // an empty parcel has its small store.
    if (mData == nullptr) {
        mData = mInline;
        mDataCapacity = kInlineData;
    }
    // Writing at the end covers no object, so there is nothing to drop. Any other position, a full
    // store or borrowed bytes go through write().
    if (mDataPos == mDataSize && !mBorrowed && mDataCapacity - mDataPos >= sizeof val &&
        mDataPos <= kMaxDataSize - sizeof val) {
        memcpy(mData + mDataPos, &val, sizeof val);
        mDataPos += sizeof val;
        mDataSize = mDataPos;
        return NO_ERROR;
    }
    return write(&val, sizeof val);
}

status_t Parcel::writeInt32(int32_t val) { return writeScalar(val); }
status_t Parcel::writeUint32(uint32_t val) { return writeScalar(val); }
status_t Parcel::writeInt64(int64_t val) { return writeScalar(val); }
status_t Parcel::writeUint64(uint64_t val) { return writeScalar(val); }
status_t Parcel::writeFloat(float val) { return writeScalar(val); }
status_t Parcel::writeDouble(double val) { return writeScalar(val); }
status_t Parcel::writeBool(bool val) { return writeInt32(val ? 1 : 0); }

// No count is stored: the NUL marks the end, so abc takes 4 bytes and abcd takes 8.
status_t Parcel::writeCString(const char* str) {
    if (str == nullptr) return BAD_VALUE;
    return write(str, strlen(str) + 1);
}

status_t Parcel::writeString8(const String8& str) {
    const size_t len = str.size();
    // Checked before the sizes are added. A five-byte string takes 4 + 5 + 1 = 10 bytes, padded to
    // 12.
    if (len >= kMaxDataSize) return fail(NO_MEMORY);
    // int32 byte count, the bytes and a NUL, as one item.
    uint8_t* p = writeSpace(4 + len + 1);
    if (p == nullptr) return NO_MEMORY;
    storeInt32(p, static_cast<int32_t>(len));
    memcpy(p + 4, str.string(), len);
    p[4 + len] = 0;
    return NO_ERROR;
}

status_t Parcel::writeString16(const String16& str) { return writeString16(str.string(), str.size()); }

status_t Parcel::writeString16(const char16_t* str, size_t len) {
    // Null is a lone count of -1, while an empty string has a count of 0 and a terminator.
    if (str == nullptr) return writeInt32(kNoIndex);
    if (len >= kMaxDataSize / sizeof(char16_t)) return fail(NO_MEMORY);
    // int32 unit count, the UTF-16 units and a 0 unit, as one item.
    const size_t bytes = len * sizeof(char16_t);
    uint8_t* p = writeSpace(4 + bytes + sizeof(char16_t));
    if (p == nullptr) return NO_MEMORY;
    storeInt32(p, static_cast<int32_t>(len));
    memcpy(p + 4, str, bytes);
    memset(p + 4 + bytes, 0, sizeof(char16_t));
    return NO_ERROR;
}

status_t Parcel::writeInterfaceToken(const String16& interface) {
    const size_t start = mDataPos;
    status_t err = writeInt32(kStrictModeWord);
    if (err == NO_ERROR) err = writeString16(interface);
    // The position goes back so that the next write replaces a half-written token; the error stays
    // recorded.
    if (err != NO_ERROR) setDataPosition(start);
    return err;
}

// The parcel takes over an owned descriptor on success and failure alike: it is closed when no
// room is found, and the caller must not close it again.
status_t Parcel::writeObject(Object obj) {
    const size_t start = mDataPos;
    uint8_t* p = writeSpace(kPlaceholderSize);
    if (p == nullptr) {
        if (obj.kind == Object::kFd && obj.ownsFd) close(obj.fd);
        return NO_MEMORY;
    }
    obj.offset = start;
    insertObject(std::move(obj));
    return NO_ERROR;
}

// Adds `obj` to the table in offset order and writes the placeholders of it
// and of the entries after it.
void Parcel::insertObject(Object obj) {
    if (mObjects.capacity() == 0) mObjects = transport::takeObjectList();
    size_t index = mObjects.size();
    while (index > 0 && mObjects[index - 1].offset > obj.offset) --index;
    mObjects.insert(mObjects.begin() + static_cast<ptrdiff_t>(index), std::move(obj));
    // Later entries moved up by one: inserting at offset 8 between 0 and 16 gives the new one
    // index 1 and turns the old index 1 into 2. readObject relies on the stored index.
    for (size_t i = index; i < mObjects.size(); ++i) {
        storeInt32(mData + mObjects[i].offset, mObjects[i].kind);
        storeInt32(mData + mObjects[i].offset + 4, static_cast<int32_t>(i));
    }
}

status_t Parcel::writeStrongBinder(const sp<IBinder>& val) {
    if (val == nullptr) {
        uint8_t* p = writeSpace(kPlaceholderSize);
        if (p == nullptr) return NO_MEMORY;
        storeInt32(p, Object::kBinder);
        storeInt32(p + 4, kNoIndex);
        return NO_ERROR;
    }
    Object o;
    o.kind = Object::kBinder;
    o.binder = val;
    return writeObject(std::move(o));
}

// Without takeOwnership the caller must keep fd open for as long as the parcel uses it. With it,
// writeObject closes fd on failure too.
status_t Parcel::writeFileDescriptor(int fd, bool takeOwnership) {
    if (fd < 0) return BAD_VALUE;
    Object o;
    o.kind = Object::kFd;
    o.fd = fd;
    o.ownsFd = takeOwnership;
    return writeObject(std::move(o));
}

status_t Parcel::writeDupFileDescriptor(int fd) {
    if (fd < 0) return BAD_VALUE;
    // The parcel owns the duplicate, so the caller may close fd right away.
    int dupped = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (dupped < 0) return -errno;
    return writeFileDescriptor(dupped, true);
}

LUMO_CALL_PATH
status_t Parcel::appendFrom(const Parcel* parcel, size_t start, size_t len) {
    // Appending a parcel to itself is refused, because writeSpace may move the bytes being copied.
    if (parcel == nullptr || parcel == this) return BAD_VALUE;
    const size_t srcSize = parcel->mDataSize;
    if (start > srcSize || len > srcSize - start) return BAD_VALUE;
    if (len == 0) return NO_ERROR;
    const size_t dest = mDataPos;
    uint8_t* p = writeSpace(len);
    if (p == nullptr) return NO_MEMORY;
    memcpy(p, parcel->mData + start, len);
    for (const Object& src : parcel->mObjects) {
        // A placeholder cut by either end of the range is copied as plain bytes with no entry, so
        // it does not read back as an object.
        if (src.offset < start || src.offset + kPlaceholderSize > start + len) continue;
        Object o;
        o.kind = src.kind;
        o.binder = src.binder;
        if (src.kind == Object::kFd) {
            // Each parcel closes its own descriptor, whereas a binder is shared by reference.
            o.fd = fcntl(src.fd, F_DUPFD_CLOEXEC, 0);
            if (o.fd < 0) return fail(-errno);
            o.ownsFd = true;
        }
        // An object at 24 in a range from 16, appended at 100, lands at 108. insertObject then
        // replaces the source's index in the copied placeholder.
        o.offset = dest + (src.offset - start);
        insertObject(std::move(o));
    }
    return NO_ERROR;
}

const uint8_t* Parcel::readAligned(size_t len) const {
    const size_t size = mDataSize;
    // The padding has to be there as well: 5 bytes with 6 left fail, as 8 are needed. The plain
    // length is tested before pad4 so that a huge len cannot wrap to a small one. On failure the
    // position stays.
    if (mDataPos > size || len > size - mDataPos || pad4(len) > size - mDataPos) {
        fail(NOT_ENOUGH_DATA);
        return nullptr;
    }
    const uint8_t* p = mData + mDataPos;
    mDataPos += pad4(len);
    return p;
}

status_t Parcel::read(void* outData, size_t len) const {
    if (len == 0) return NO_ERROR;
    const uint8_t* p = readAligned(len);
    if (p == nullptr) return NOT_ENOUGH_DATA;
    memcpy(outData, p, len);
    return NO_ERROR;
}

const void* Parcel::readInplace(size_t len) const { return readAligned(len); }

template <typename T>
status_t Parcel::readScalar(T* out) const {
    const uint8_t* p = readAligned(sizeof(T));
    if (p == nullptr) return NOT_ENOUGH_DATA;
    memcpy(out, p, sizeof(T));
    return NO_ERROR;
}

template <typename T>
T Parcel::readScalar() const {
    // A failed read gives zero; errorCheck() shows that something failed.
    T v{};
    readScalar(&v);
    return v;
}

int32_t Parcel::readInt32() const { return readScalar<int32_t>(); }
status_t Parcel::readInt32(int32_t* pArg) const { return readScalar(pArg); }
uint32_t Parcel::readUint32() const { return readScalar<uint32_t>(); }
status_t Parcel::readUint32(uint32_t* pArg) const { return readScalar(pArg); }
int64_t Parcel::readInt64() const { return readScalar<int64_t>(); }
status_t Parcel::readInt64(int64_t* pArg) const { return readScalar(pArg); }
uint64_t Parcel::readUint64() const { return readScalar<uint64_t>(); }
status_t Parcel::readUint64(uint64_t* pArg) const { return readScalar(pArg); }
float Parcel::readFloat() const { return readScalar<float>(); }
status_t Parcel::readFloat(float* pArg) const { return readScalar(pArg); }
double Parcel::readDouble() const { return readScalar<double>(); }
status_t Parcel::readDouble(double* pArg) const { return readScalar(pArg); }
bool Parcel::readBool() const { return readInt32() != 0; }

const char* Parcel::readCString() const {
    if (mDataPos >= mDataSize) {
        fail(NOT_ENOUGH_DATA);
        return nullptr;
    }
    const uint8_t* begin = mData + mDataPos;
    // The search stops at the end of the data, so an unterminated string fails rather than running
    // past it.
    const void* nul = memchr(begin, 0, mDataSize - mDataPos);
    if (nul == nullptr) {
        fail(NOT_ENOUGH_DATA);
        return nullptr;
    }
    const size_t len = static_cast<const uint8_t*>(nul) - begin + 1;
    return reinterpret_cast<const char*>(readAligned(len));
}

// Reads an int32 count followed by that many `unit`-byte units and a
// terminator unit. A count of -1 is the null form: NO_ERROR, *out null. On
// failure the position is left where it was.
status_t Parcel::readCounted(size_t unit, const uint8_t** out, int32_t* count) const {
    const size_t start = mDataPos;
    *out = nullptr;
    if (readInt32(count) != NO_ERROR) return NOT_ENOUGH_DATA;
    if (*count == kNoIndex) return NO_ERROR;
    if (*count < 0) {
        mDataPos = start;
        return fail(BAD_VALUE);
    }
    // The units and their terminator must be there; compared by division,
    // since (count + 1) * unit wraps a 32-bit size_t.
    const size_t units = static_cast<size_t>(*count) + 1;
    *out = units <= dataAvail() / unit ? readAligned(units * unit) : nullptr;
    // Null also when the units fit but their padding does not, so readAligned's result is covered
    // here too.
    if (*out == nullptr) {
        fail(NOT_ENOUGH_DATA);
        mDataPos = start;
        return NOT_ENOUGH_DATA;
    }
    return NO_ERROR;
}

status_t Parcel::readString8(String8* pArg) const {
    const uint8_t* p = nullptr;
    int32_t n = 0;
    status_t err = readCounted(1, &p, &n);
    if (err != NO_ERROR) return err;
    // A null string reads as an empty one, so the caller cannot tell the two apart.
    if (p == nullptr) {
        *pArg = String8();
    } else {
        pArg->setTo(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    }
    return NO_ERROR;
}

String8 Parcel::readString8() const {
    String8 s;
    readString8(&s);
    return s;
}

status_t Parcel::readString16(String16* pArg) const {
    const uint8_t* p = nullptr;
    int32_t n = 0;
    status_t err = readCounted(sizeof(char16_t), &p, &n);
    if (err != NO_ERROR) return err;
    if (p == nullptr || n == 0) {
        *pArg = String16();
        return NO_ERROR;
    }
    // Copy out: the data need not be aligned for char16_t in general.
    std::vector<char16_t> units(static_cast<size_t>(n));
    memcpy(units.data(), p, units.size() * sizeof(char16_t));
    pArg->setTo(units.data(), units.size());
    return NO_ERROR;
}

String16 Parcel::readString16() const {
    String16 s;
    readString16(&s);
    return s;
}

bool Parcel::enforceInterface(const String16& interface, IPCThreadState*) const {
    const size_t start = mDataPos;
    int32_t strictMode = 0;
    String16 token;
    // The strict-mode word is read and ignored. An empty token does not match even an empty
    // interface.
    if (readInt32(&strictMode) == NO_ERROR && readString16(&token) == NO_ERROR &&
        token.size() > 0 && token == interface) {
        return true;
    }
    // A mismatch can be tried again with another interface; after a match the position is at the
    // arguments.
    mDataPos = start;
    return false;
}

bool Parcel::checkInterface(IBinder* binder) const {
    if (binder == nullptr) return false;
    return enforceInterface(binder->getInterfaceDescriptor());
}

// Reads a placeholder of `kind` and finds its table entry; a null binder
// gives NO_ERROR with *out null. On failure the position is left as it was.
status_t Parcel::readObject(Object::Kind kind, const Object** out) const {
    const size_t start = mDataPos;
    *out = nullptr;
    const uint8_t* p = readAligned(kPlaceholderSize);
    if (p == nullptr) return NOT_ENOUGH_DATA;
    const int32_t k = loadInt32(p);
    const int32_t index = loadInt32(p + 4);
    // A descriptor has no null form, so an index of -1 is accepted for binders alone.
    if (k == kind && index == kNoIndex && kind == Object::kBinder) return NO_ERROR;
    if (k == kind && index >= 0 && static_cast<size_t>(index) < mObjects.size()) {
        const Object& o = mObjects[static_cast<size_t>(index)];
        // The entry has to sit at this very offset: ordinary integers that look like a placeholder
        // do not reach some other object in the table.
        if (o.offset == start && o.kind == kind) {
            *out = &o;
            return NO_ERROR;
        }
    }
    mDataPos = start;
    return fail(BAD_TYPE);
}

status_t Parcel::readNullableStrongBinder(sp<IBinder>* val) const {
    const Object* o = nullptr;
    const status_t err = readObject(Object::kBinder, &o);
    if (err != NO_ERROR) return err;
    *val = o != nullptr ? o->binder : nullptr;
    return NO_ERROR;
}

status_t Parcel::readStrongBinder(sp<IBinder>* val) const {
    const status_t err = readNullableStrongBinder(val);
    // The placeholder has been consumed by then, and this error is returned without being recorded
    // in mError.
    if (err == NO_ERROR && *val == nullptr) return UNEXPECTED_NULL;
    return err;
}

sp<IBinder> Parcel::readStrongBinder() const {
    sp<IBinder> b;
    readNullableStrongBinder(&b);
    return b;
}

int Parcel::readFileDescriptor() const {
    const Object* o = nullptr;
    // No duplicate is made: an owned descriptor is closed with the parcel.
    return readObject(Object::kFd, &o) == NO_ERROR && o != nullptr ? o->fd : -1;
}

LUMO_CALL_PATH_LEAF size_t Parcel::objectCount() const { return mObjects.size(); }

const Parcel::Object& Parcel::objectAt(size_t index) const { return mObjects.at(index); }

// Checks that the table and the placeholders agree, which the rest of the class takes for granted:
// offsets are aligned, ascending and do not overlap, and placeholder i names entry i with its
// kind. Bytes that belong to no object are not looked at.
bool Parcel::validIpcData(const uint8_t* data, size_t len,
                          const std::vector<Object>& objects) const {
    if (len > kMaxDataSize || (len != 0 && data == nullptr)) return false;
    size_t nextFree = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        if (!(o.offset % 4 == 0 && o.offset >= nextFree && o.offset <= len &&
              len - o.offset >= kPlaceholderSize &&
              ((o.kind == Object::kBinder && o.binder != nullptr) ||
               (o.kind == Object::kFd && o.fd >= 0)) &&
              loadInt32(data + o.offset) == o.kind &&
              loadInt32(data + o.offset + 4) == static_cast<int32_t>(i)))
            return false;
        nextFree = o.offset + kPlaceholderSize;
    }
    return true;
}

namespace {
// The parcel was handed these descriptors: do not leak them.
void closeHandedFds(std::vector<Parcel::Object>& objects) {
    for (Parcel::Object& o : objects)
        if (o.kind == Parcel::Object::kFd && o.ownsFd && o.fd >= 0) close(o.fd);
}
}  // namespace

// Copies the bytes but takes over the objects. Their owned descriptors are closed on failure, so
// the caller gives them up either way.
status_t Parcel::setIpcData(const uint8_t* data, size_t len, std::vector<Object> objects) {
    freeData();
    if (!validIpcData(data, len, objects) || !reserveData(len)) {
        closeHandedFds(objects);
        return BAD_VALUE;
    }
    if (len > 0) memcpy(mData, data, len);
    mDataSize = len;
    mObjects.swap(objects);
    // After the swap, objects is the parcel's former list, whose storage may serve the thread's
    // next parcel.
    if (objects.capacity() != 0) transport::keepObjectList(&objects);
    return NO_ERROR;
}

// borrowIpcData for a parcel with bytes of its own or objects, or for bytes
// it refuses (then it is left empty).
status_t Parcel::borrowOther(uint8_t* data, size_t len) {
    if (!mObjects.empty() || (mData != nullptr && !mBorrowed)) freeData();
    mDataPos = 0;
    mError = NO_ERROR;
    const bool bad = len > kMaxDataSize || (len != 0 && data == nullptr);
    mData = bad ? nullptr : data;
    mDataSize = bad ? 0 : len;
    // There is no spare room: the next append finds the store full and copies the bytes into a
    // store of our own, leaving the lender's buffer as it was.
    mDataCapacity = mDataSize;
    mBorrowed = mData != nullptr;
    return bad ? BAD_VALUE : NO_ERROR;
}

// Takes over the buffer without a copy. It belongs to the parcel from the call on: a refusal frees
// it through freeBuffer, as releaseData does later, so data and capacity must be a pair freeBuffer
// accepts.
status_t Parcel::adoptIpcData(uint8_t* data, size_t len, size_t capacity,
                              std::vector<Object> objects) {
    freeData();
    if (!validIpcData(data, len, objects)) {
        closeHandedFds(objects);
        transport::freeBuffer(data, capacity);
        return BAD_VALUE;
    }
    mData = data;
    mDataSize = len;
    mDataCapacity = capacity;
    mObjects.swap(objects);
    if (objects.capacity() != 0) transport::keepObjectList(&objects);
    return NO_ERROR;
}

}  // namespace android
