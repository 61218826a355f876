// Setting-block exchange of getDatabaseSetting (code 10) and
// setDatabaseSetting (code 9). The caller builds the request and reads the
// reply:
//   request: interface token "tarvo.IDatabaseManager", int32 mode,
//            int32 size, then (write only) the block as size raw bytes
//   reply of a read: int32 ok, int32 size, the block as size raw bytes
//   reply of a write: nothing
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <binder/Parcel.h>

namespace android {

// Length of the V-chip setting block (mode E_VCHIP_SETTING_MODE, 2).
constexpr int32_t kVChipSettingSize = 320;

// Empties `request` and writes a read request for `size` bytes of `mode`.
status_t writeDatabaseSettingQuery(Parcel& request, int32_t mode, int32_t size);

// Empties `request` and writes a write request carrying `block`.
status_t writeDatabaseSettingBlock(Parcel& request, int32_t mode, const void* block,
                                   int32_t size);

// Reads a read reply into `record` of `recordSize` bytes. The record is
// zeroed first and gets min(size, recordSize) bytes of the block, so a
// shorter block leaves the rest zero and a longer one fills the record only.
// False, with the record left zeroed, when ok is 0, the size is negative or
// those bytes are not all there.
bool readDatabaseSettingReply(const Parcel& reply, void* record, size_t recordSize);

// Reads a read reply's whole block, of the size the reply states. False,
// with `block` empty, when ok is 0, the size is negative or the block is not
// all there.
bool readDatabaseSettingBlock(const Parcel& reply, std::vector<uint8_t>* block);

}  // namespace android
