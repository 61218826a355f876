/*
 * Writes and reads the parcels of the database setting calls. A request holds the interface token,
 * a mode, a size and optionally that many bytes; a reply holds an ok word, a size word and the
 * bytes. One reader fills a fixed-size record and accepts a shorter or longer block, while the
 * other returns the whole block or fails.
 */
#include <databasemanager/DatabaseSetting.h>

#include <cstring>
#include <vector>

#include <databasemanager/IDatabaseManager.h>

namespace android {

status_t writeDatabaseSettingQuery(Parcel& request, int32_t mode, int32_t size) {
    // A reused parcel would otherwise keep its old contents ahead of the token.
    request.freeData();
    status_t st = request.writeInterfaceToken(IDatabaseManager::descriptor);
    if (st == NO_ERROR) st = request.writeInt32(mode);
    if (st == NO_ERROR) st = request.writeInt32(size);
    return st;
}

status_t writeDatabaseSettingBlock(Parcel& request, int32_t mode, const void* block,
                                   int32_t size) {
    // Tested before the parcel is emptied, so a bad argument leaves the request as it was. A null
    // block is allowed when size is 0.
    if (size < 0 || (size > 0 && block == nullptr)) return BAD_VALUE;
    status_t st = writeDatabaseSettingQuery(request, mode, size);
    if (st == NO_ERROR && size > 0) st = request.write(block, static_cast<size_t>(size));
    return st;
}

namespace {

// Reads ok and the size word; false when ok is 0 or the size is negative.
bool readSizeWord(const Parcel& reply, size_t* size) {
    int32_t ok = 0;
    int32_t stated = 0;
    if (reply.readInt32(&ok) != NO_ERROR || ok == 0) return false;
    if (reply.readInt32(&stated) != NO_ERROR || stated < 0) return false;
    *size = static_cast<size_t>(stated);
    return true;
}

}  // namespace

bool readDatabaseSettingReply(const Parcel& reply, void* record, size_t recordSize) {
    if (record == nullptr) return false;
    memset(record, 0, recordSize);
    size_t size = 0;
    if (!readSizeWord(reply, &size)) return false;
    // With a 16-byte record, a 12-byte block fills 12 bytes and leaves 4 zero, while a 20-byte
    // block is cut to 16.
    const size_t n = size < recordSize ? size : recordSize;
    if (n == 0) return true;
    const void* block = reply.readInplace(n);
    if (block == nullptr) return false;
    memcpy(record, block, n);
    return true;
}

bool readDatabaseSettingBlock(const Parcel& reply, std::vector<uint8_t>* block) {
    if (block == nullptr) return false;
    block->clear();
    size_t size = 0;
    if (!readSizeWord(reply, &size)) return false;
    // The size is the peer's word: nothing is allocated for more than came.
    if (size > reply.dataAvail()) return false;
    if (size == 0) return true;
    const void* bytes = reply.readInplace(size);
    if (bytes == nullptr) return false;
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    block->assign(first, first + size);
    return true;
}

}  // namespace android
