#include "TestSuite_ATSC_InputBlock_LUMO.h"

#include <cstdio>

#include <databasemanager/DatabaseSetting.h>

#include "AT_Print_LUMO.h"
#include "ServiceConnection.h"

using android::Parcel;

namespace {

struct SourceBit {
    EN_AT_INPUT_SOURCE_TYPE source;
    uint16_t mask;
};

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

// Reads the V-chip block; false (with the failure line) when the service
// gives none or one too short to hold the masks.
bool readVChipSetting(ST_VCHIP_SETTING& block) {
    Parcel request;
    Parcel reply;
    android::writeDatabaseSettingQuery(request, E_VCHIP_SETTING_MODE, android::kVChipSettingSize);
    if (pDatabaseManager != nullptr) pDatabaseManager->getDatabaseSetting(request, &reply);
    if (!android::readDatabaseSettingReply(reply, &block, sizeof(block))) {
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

int32_t TestSuite_ATSC_InputBlock_LUMO::run() {
    AT_ERROR(" Not Supported! \n");
    return 1;
}

bool TestSuite_ATSC_InputBlock_LUMO::setInputBlock(bool bBlock, EN_AT_INPUT_SOURCE_TYPE enInputSrcType) {
    ST_VCHIP_SETTING block;
    if (!readVChipSetting(block)) return false;
    const uint16_t mask = sourceMask(enInputSrcType);
    if (mask == 0) {
        AT_ERROR(" unknown test input source type ![FAIL] \n");
        return false;
    }
    if (bBlock) {
        block.u16InputBlockItem |= mask;
        block.u16InputBlockItem_Loop |= mask;
    } else {
        block.u16InputBlockItem &= static_cast<uint16_t>(~mask);
        block.u16InputBlockItem_Loop &= static_cast<uint16_t>(~mask);
    }
    Parcel request;
    Parcel reply;
    android::writeDatabaseSettingBlock(request, E_VCHIP_SETTING_MODE, &block, sizeof(block));
    pDatabaseManager->setDatabaseSetting(request, &reply);
    android::TvManager::setInputSourceLock(bBlock, static_cast<uint32_t>(enInputSrcType));
    return true;
}

bool TestSuite_ATSC_InputBlock_LUMO::getInputBlock(EN_AT_INPUT_SOURCE_TYPE enInputSrcType) {
    ST_VCHIP_SETTING block;
    if (!readVChipSetting(block)) return false;
    const uint16_t mask = sourceMask(enInputSrcType);
    if (mask == 0) {
        AT_ERROR(" unknown test input source type ![FAIL] \n");
        return false;
    }
    return (block.u16InputBlockItem & mask) != 0;
}
