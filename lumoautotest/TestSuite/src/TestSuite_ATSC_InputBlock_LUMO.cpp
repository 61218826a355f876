/*
 * Blocks or unblocks an input source by a read-modify-write of the raw V-chip block. The bytes go
 * from the database service into a vector, the two masks are changed at fixed offsets, and the
 * same bytes are sent back, so settings other than the masks pass through unchanged. The input
 * lock of the TV service is then set to match.
 */
#include "TestSuite_ATSC_InputBlock_LUMO.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <databasemanager/DatabaseSetting.h>

#include "AT_Print_LUMO.h"
#include "ServiceConnection.h"

using android::Parcel;

namespace {

struct SourceBit {
    EN_AT_INPUT_SOURCE_TYPE source;
    uint16_t mask;
};

// Bit 0x0040 belongs to no source here. A source missing from the table gets mask 0, which both
// callers treat as an error.
const SourceBit kSourceBits[] = {
    {EN_AT_INPUT_SOURCE_DTV, 0x0001},   {EN_AT_INPUT_SOURCE_YPBPR, 0x0002},
    {EN_AT_INPUT_SOURCE_VGA, 0x0004},   {EN_AT_INPUT_SOURCE_HDMI, 0x0008},
    {EN_AT_INPUT_SOURCE_HDMI2, 0x0010}, {EN_AT_INPUT_SOURCE_HDMI3, 0x0020},
    {EN_AT_INPUT_SOURCE_CVBS, 0x0080},
};

// The source's bit, or 0 for a source outside the table.
uint16_t sourceMask(EN_AT_INPUT_SOURCE_TYPE source) {
    for (const SourceBit& b : kSourceBits) {
        if (b.source == source) return b.mask;
    }
    return 0;
}

constexpr size_t kMaskAt = offsetof(ST_VCHIP_SETTING, u16InputBlockItem);
constexpr size_t kLoopMaskAt = offsetof(ST_VCHIP_SETTING, u16InputBlockItem_Loop);
// Smallest block that holds both masks; this relies on u16InputBlockItem_Loop lying after
// u16InputBlockItem in the struct.
constexpr size_t kMasksEnd = kLoopMaskAt + sizeof(uint16_t);

// The little-endian 16-bit mask at `at` of the raw block.
uint16_t maskAt(const std::vector<uint8_t>& block, size_t at) {
    // Low byte first: bytes 0x81 0x00 give 0x0081, the bits of DTV and CVBS.
    return static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
}

void setMaskAt(std::vector<uint8_t>& block, size_t at, uint16_t mask) {
    block[at] = static_cast<uint8_t>(mask & 0xFF);
    block[at + 1] = static_cast<uint8_t>(mask >> 8);
}

// Reads the V-chip block as the service sends it, of the size its reply
// states; false (with the failure line) when the service gives none or one
// too short to hold the two masks.
bool readVChipSetting(std::vector<uint8_t>& block) {
    Parcel request;
    Parcel reply;
    android::writeDatabaseSettingQuery(request, E_VCHIP_SETTING_MODE, android::kVChipSettingSize);
    if (pDatabaseManager != nullptr) pDatabaseManager->getDatabaseSetting(request, &reply);
    if (!android::readDatabaseSettingBlock(reply, &block) || block.size() < kMasksEnd) {
        puts("[KEMT] getDatabaseSetting fail!");
        return false;
    }
    return true;
}

}  // namespace

TestSuite_ATSC_InputBlock_LUMO::TestSuite_ATSC_InputBlock_LUMO() {
    testSuiteName = "TestSuite_ATSC_InputBlock_LUMO";
}

TestSuite_ATSC_InputBlock_LUMO::~TestSuite_ATSC_InputBlock_LUMO() {}

// Returns 1, which counts as a pass, without touching the settings.
int32_t TestSuite_ATSC_InputBlock_LUMO::run() {
    AT_ERROR(" Not Supported! \n");
    return 1;
}

bool TestSuite_ATSC_InputBlock_LUMO::setInputBlock(bool bBlock, EN_AT_INPUT_SOURCE_TYPE enInputSrcType) {
    std::vector<uint8_t> block;
    if (!readVChipSetting(block)) return false;
    const uint16_t mask = sourceMask(enInputSrcType);
    // An unknown source ends the call before anything is written.
    if (mask == 0) {
        AT_ERROR(" unknown test input source type ![FAIL] \n");
        return false;
    }
    uint16_t item = maskAt(block, kMaskAt);
    uint16_t loop = maskAt(block, kLoopMaskAt);
    // With HDMI, mask 0x0008, blocking turns 0x0081 into 0x0089 and unblocking turns it back; the
    // bits of the other sources stay.
    if (bBlock) {
        item |= mask;
        loop |= mask;
    } else {
        item &= static_cast<uint16_t>(~mask);
        loop &= static_cast<uint16_t>(~mask);
    }
    setMaskAt(block, kMaskAt, item);
    setMaskAt(block, kLoopMaskAt, loop);
    // The whole block goes back, with the size the service gave it.
    Parcel request;
    Parcel reply;
    android::writeDatabaseSettingBlock(request, E_VCHIP_SETTING_MODE, block.data(),
                                       static_cast<int32_t>(block.size()));
    // Relies on the successful read above, which takes a reply from the service.
    pDatabaseManager->setDatabaseSetting(request, &reply);
    android::TvManager::setInputSourceLock(bBlock, static_cast<uint32_t>(enInputSrcType));
    return true;
}

bool TestSuite_ATSC_InputBlock_LUMO::getInputBlock(EN_AT_INPUT_SOURCE_TYPE enInputSrcType) {
    std::vector<uint8_t> block;
    if (!readVChipSetting(block)) return false;
    const uint16_t mask = sourceMask(enInputSrcType);
    if (mask == 0) {
        AT_ERROR(" unknown test input source type ![FAIL] \n");
        return false;
    }
    // Looks at u16InputBlockItem alone. False can also mean a failed read or an unknown source,
    // not just an unblocked one.
    return (maskAt(block, kMaskAt) & mask) != 0;
}
