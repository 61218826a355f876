/*
 * Prints tuning progress events and signals the end of a scan. Each handler decodes the parcel
 * into a zero-initialised record, prints its fields, flushes stdout and clears the shared
 * bIsWaitEvent flag once the scan is over; neither handler sets the flag.
 */
#include "PlayerImplClientListener.h"

#include <cstdio>

#include <playerimpl/PlayerImplWire.h>

#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"

PlayerImplClientListener::PlayerImplClientListener(
    const android::sp<android::PlayerImpl>& playerImpl)
    : mPlayerImpl(playerImpl) {}

// Five int32, each kept in its field's width: percent and frequency are
// signed, so percent 200 reads as -56 and does not end the scan.
void PlayerImplClientListener::PostEvent_AtvAutoTuning(const android::Parcel& obj) {
    stAtvEventScan scan{};
    lumo::readInto(obj, scan);
    printf("u8Percent = %d\n", scan.u8Percent);
    printf("u32FrequencyKHz = %u\n", static_cast<uint32_t>(scan.u32FrequencyKHz));
    printf("u16ScannedChannelNum = %d\n", scan.u16ScannedChannelNum);
    printf("u16CurScannedChannel = %d\n", scan.u16CurScannedChannel);
    printf("bIsScaningEnable = %d\n", scan.bIsScaningEnable ? 1 : 0);
    fflush(stdout);
    // Either condition ends the wait: percent 100, or a frequency above 876250 kHz such as 876300,
    // even if the percentage is still lower.
    if (scan.u8Percent > 99 || scan.u32FrequencyKHz > 876250) bIsWaitEvent = false;
}

void PlayerImplClientListener::PostEvent_DtvAutoTuning(const android::Parcel& obj) {
    stDtvEventScan scan{};
    lumo::readInto(obj, scan);
    printf("enScanStatus = %d\n", static_cast<int>(scan.enScanStatus));
    printf("u8CurrRFCh = %d\n", scan.u8CurrRFCh);
    printf("u8ScanPercentageNum = %d\n", scan.u8ScanPercentageNum);
    printf("u16DTVSrvCount = %d\n", scan.u16DTVSrvCount);
    printf("u16RadioSrvCount = %d\n", scan.u16RadioSrvCount);
    printf("u16DataSrvCount = %d\n", scan.u16DataSrvCount);
    printf("u16SignalQuality = %d\n", scan.u16SignalQuality);
    printf("u16SignalStrength = %d\n", scan.u16SignalStrength);
    printf("u32CurrFrequency = %d\n", static_cast<int32_t>(scan.u32CurrFrequency));
    printf("u32UsrData = %u\n", scan.u32UsrData);
    fflush(stdout);
    // Here the status alone decides; a percentage of 100 without STATUS_SCAN_END leaves the flag
    // as it was.
    if (scan.enScanStatus == STATUS_SCAN_END) bIsWaitEvent = false;
}
