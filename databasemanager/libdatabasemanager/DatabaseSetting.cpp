#include <databasemanager/DatabaseSetting.h>

#include <cstring>

#include <databasemanager/IDatabaseManager.h>

namespace android {

status_t writeDatabaseSettingQuery(Parcel& request, int32_t mode, int32_t size) {
    request.freeData();
    status_t st = request.writeInterfaceToken(IDatabaseManager::descriptor);
    if (st == NO_ERROR) st = request.writeInt32(mode);
    if (st == NO_ERROR) st = request.writeInt32(size);
    return st;
}

status_t writeDatabaseSettingBlock(Parcel& request, int32_t mode, const void* block,
                                   int32_t size) {
    if (size < 0 || (size > 0 && block == nullptr)) return BAD_VALUE;
    status_t st = writeDatabaseSettingQuery(request, mode, size);
    if (st == NO_ERROR && size > 0) st = request.write(block, static_cast<size_t>(size));
    return st;
}

bool readDatabaseSettingReply(const Parcel& reply, void* record, size_t recordSize) {
    if (record == nullptr) return false;
    memset(record, 0, recordSize);
    int32_t ok = 0;
    int32_t size = 0;
    if (reply.readInt32(&ok) != NO_ERROR || ok == 0) return false;
    if (reply.readInt32(&size) != NO_ERROR || size < 0) return false;
    if (static_cast<size_t>(size) < recordSize) return false;
    const void* block = reply.readInplace(recordSize);
    if (block == nullptr) return false;
    memcpy(record, block, recordSize);
    return true;
}

}  // namespace android
