// Binder marshalling buffer: 4-byte aligned little-endian items, with a table
// of objects (binders and file descriptors) kept beside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <utils/Errors.h>
#include <utils/RefBase.h>
#include <utils/String16.h>
#include <utils/String8.h>

namespace android {

class IBinder;
class IPCThreadState;

namespace transport {
class Marshal;
}

class Parcel {
public:
    // Largest data size a parcel may hold (the transaction limit).
    static constexpr size_t kMaxDataSize = 1024 * 1024;

    // One entry of the object table. Each object occupies an 8-byte
    // placeholder in the data at `offset`: int32 kind, int32 index into the
    // table (-1 for a null binder, which has no table entry).
    struct Object {
        enum Kind : int32_t { kBinder = 1, kFd = 2 };
        Kind kind = kBinder;
        size_t offset = 0;
        sp<IBinder> binder;  // kBinder
        int fd = -1;         // kFd
        bool ownsFd = false; // kFd: closed when the parcel is freed
    };

    Parcel();
    ~Parcel();
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    const uint8_t* data() const;
    size_t dataSize() const;
    size_t dataAvail() const;
    size_t dataPosition() const;
    size_t dataCapacity() const;

    status_t setDataSize(size_t size);
    void setDataPosition(size_t pos) const {  // clamped to dataSize()
        mDataPos = pos > mDataSize ? mDataSize : pos;
    }
    status_t setDataCapacity(size_t size);
    void freeData() {
        if (mData != nullptr || !mObjects.empty()) releaseContents();
        mDataPos = 0;
        mError = NO_ERROR;
    }

    // Writes bytes [start, start+len) of `parcel` at the position, padded to
    // 4, with the objects that lie wholly inside that range (renumbered; fds
    // duplicated and owned). BAD_VALUE for a range outside `parcel`.
    status_t appendFrom(const Parcel* parcel, size_t start, size_t len);

    // Interface token: int32 strict-mode word, then the descriptor as String16.
    status_t writeInterfaceToken(const String16& interface);
    // Reads the token at the current position and compares it with
    // `interface`; on success the position is right after the token.
    bool enforceInterface(const String16& interface,
                          IPCThreadState* threadState = nullptr) const;
    // enforceInterface against binder->getInterfaceDescriptor().
    bool checkInterface(IBinder* binder) const;

    // First error that a read or write recorded (NO_ERROR when none).
    status_t errorCheck() const;

    status_t write(const void* data, size_t len);
    void* writeInplace(size_t len);
    status_t writeInt32(int32_t val);
    status_t writeUint32(uint32_t val);
    status_t writeInt64(int64_t val);
    status_t writeUint64(uint64_t val);
    status_t writeFloat(float val);
    status_t writeDouble(double val);
    status_t writeBool(bool val);
    // The bytes and a NUL, padded.
    status_t writeCString(const char* str);
    // int32 byte count, the bytes and a NUL, padded; a count of -1 reads as
    // an empty string.
    status_t writeString8(const String8& str);
    // int32 unit count, the UTF-16 units and a 0 unit, padded; a null `str`
    // is written as the count -1 alone and reads as an empty string.
    status_t writeString16(const String16& str);
    status_t writeString16(const char16_t* str, size_t len);
    status_t writeStrongBinder(const sp<IBinder>& val);
    // A null binder is the placeholder {kBinder, -1} with no table entry.
    // Takes ownership of fd when takeOwnership is set.
    status_t writeFileDescriptor(int fd, bool takeOwnership = false);
    status_t writeDupFileDescriptor(int fd);

    // Reads never go past the data: a short read returns 0 / empty / null,
    // records NOT_ENOUGH_DATA (BAD_VALUE, BAD_TYPE for a malformed item),
    // leaves the position where it was and a status form's argument untouched.

    // Raw bytes padded to 4; a short read returns NOT_ENOUGH_DATA and leaves
    // `outData` untouched.
    status_t read(void* outData, size_t len) const;
    const void* readInplace(size_t len) const;
    int32_t readInt32() const;
    status_t readInt32(int32_t* pArg) const;
    uint32_t readUint32() const;
    status_t readUint32(uint32_t* pArg) const;
    int64_t readInt64() const;
    status_t readInt64(int64_t* pArg) const;
    uint64_t readUint64() const;
    status_t readUint64(uint64_t* pArg) const;
    float readFloat() const;
    status_t readFloat(float* pArg) const;
    double readDouble() const;
    status_t readDouble(double* pArg) const;
    bool readBool() const;
    const char* readCString() const;
    String8 readString8() const;
    status_t readString8(String8* pArg) const;
    String16 readString16() const;
    status_t readString16(String16* pArg) const;
    sp<IBinder> readStrongBinder() const;
    // UNEXPECTED_NULL for a null binder; the nullable form accepts it.
    status_t readStrongBinder(sp<IBinder>* val) const;
    status_t readNullableStrongBinder(sp<IBinder>* val) const;
    // The descriptor stays owned by the parcel; -1 when none.
    int readFileDescriptor() const;

    // Object table, for the transport: ordered by offset, entry i's
    // placeholder holds {kind, i}. Writing over a placeholder drops its entry.
    size_t objectCount() const;
    const Object& objectAt(size_t index) const;
    // Replaces bytes and objects (the transport's received form), position 0.
    // Entry i must be a non-null binder or an fd >= 0 whose 4-aligned offset,
    // in increasing order, holds the placeholder {kind, i}; else BAD_VALUE,
    // the parcel is left empty and the owned fds of `objects` are closed.
    status_t setIpcData(const uint8_t* data, size_t len, std::vector<Object> objects);

private:
    friend class transport::Marshal;
    // setIpcData without the copy: takes over `data` (`capacity` bytes from
    // the transport's buffer pool), also on failure.
    status_t adoptIpcData(uint8_t* data, size_t len, size_t capacity, std::vector<Object> objects);
    // Bytes without objects used where they lie, not owned: they must stay
    // there until the parcel is freed (or copies them, to grow).
    status_t borrowIpcData(uint8_t* data, size_t len) {
        // The usual case: a parcel empty or borrowing already.
        if ((mData != nullptr && !mBorrowed) || !mObjects.empty() || data == nullptr ||
            len > kMaxDataSize)
            return borrowOther(data, len);
        mData = data;
        mDataSize = len;
        mDataCapacity = len;
        mBorrowed = true;
        mDataPos = 0;
        mError = NO_ERROR;
        return NO_ERROR;
    }
    status_t borrowOther(uint8_t* data, size_t len);
    void releaseContents();  // objects and bytes
    bool validIpcData(const uint8_t* data, size_t len, const std::vector<Object>& objects) const;
    // Capacity for at least `size` bytes, keeping the data.
    bool reserveData(size_t size);
    void releaseData();

    // Room for `len` bytes (padding zeroed) at the position, which moves
    // past it; null with NO_MEMORY recorded beyond kMaxDataSize.
    uint8_t* writeSpace(size_t len);
    template <typename T> status_t writeScalar(T val);
    status_t writeObject(Object obj);
    void insertObject(Object obj);
    // `len` bytes at the position, which moves past them and their padding;
    // null with NOT_ENOUGH_DATA recorded, position unchanged, when short.
    const uint8_t* readAligned(size_t len) const;
    template <typename T> status_t readScalar(T* out) const;
    template <typename T> T readScalar() const;
    status_t readCounted(size_t unit, const uint8_t** out, int32_t* count) const;
    status_t readObject(Object::Kind kind, const Object** out) const;
    // Removes the objects whose placeholders overlap [begin, end).
    void dropObjects(size_t begin, size_t end);
    void closeOwnedFds();
    status_t fail(status_t err) const;

    // Small parcels keep their bytes here, without an allocation.
    static constexpr size_t kInlineData = 128;
    alignas(8) uint8_t mInline[kInlineData];
    uint8_t* mData = nullptr;
    size_t mDataSize = 0;
    size_t mDataCapacity = 0;
    bool mBorrowed = false;  // mData is not ours (borrowIpcData)
    std::vector<Object> mObjects;
    mutable size_t mDataPos = 0;
    mutable status_t mError = NO_ERROR;
};

}  // namespace android
