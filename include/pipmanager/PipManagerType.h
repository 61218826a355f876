// Records of the PIP client. Those that travel as raw bytes keep their
// in-memory layout (little-endian, natural alignment, padding included).
#pragma once

#include <cstddef>
#include <cstdint>

// A sub-picture window; travels as four int32 in field order.
struct PipVideoWindowType {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Set-up of traveling-mode capture; travels raw after a size word.
struct PipTravelingModeInfo {
    uint32_t u32TravelModeInfo_Version;
    uint16_t u16TravelModeInfo_Length;
    uint16_t u16MemoryAddrAlignment;
    uint32_t u32MemoryPhyAddress;
    uint32_t u32MemorySize;
    int32_t enTravelingSource;
    int32_t enKapiSubsource;
    int32_t enMemFormat;
    bool bCaptureOSD;
    uint16_t u16TravelWidth;
    uint16_t u16TravelHeight;
    uint16_t u16FrameRateX10;
    int32_t enCaptureStage;
    PipVideoWindowType stPipSrcWin;
};

// Buffers of memory traveling; travels raw after a size word.
struct PipMemoryTravelingInfo {
    uint16_t u16MemoryTravelingInfo_Length;
    uint16_t u16Width;
    uint16_t u16Height;
    int32_t enMemFormat;
    uint32_t u32YBufferAddr;
    uint32_t u32CBufferAddr;
};

// What a traveling engine can do; travels raw.
struct PipTravelingEngineCaps {
    uint16_t u16TravelingEngineCaps_Version;
    uint16_t u16TravelingEngineCaps_Length;
    bool bEngineExist;
    bool bSupportYC420Fmt;
};

// One captured frame (DATA_CALLBACK).
struct PipTravelingDataInfo {
    uint32_t u32FrameAddress0;
    uint32_t u32FrameAddress1;
    uint16_t u16BuffIndex;
};

// A traveling-mode event (EVENT_CALLBACK).
struct PipTravelingEventInfo {
    uint32_t u32TravelEventInfo_Version;
    uint16_t u16TravelEventInfo_Length;
    uint16_t u16FrameRateX10;
    uint16_t u16MemoryPitch;
    uint16_t u16TravelWidth;
    uint16_t u16TravelHeight;
    int32_t enMemFormat;
    int32_t enMsgType;
};

// The wire depends on these layouts.
static_assert(sizeof(PipVideoWindowType) == 16, "PipVideoWindowType layout");
static_assert(sizeof(PipTravelingModeInfo) == 56, "PipTravelingModeInfo layout");
static_assert(offsetof(PipTravelingModeInfo, bCaptureOSD) == 28, "PipTravelingModeInfo layout");
static_assert(offsetof(PipTravelingModeInfo, u16TravelWidth) == 30, "PipTravelingModeInfo layout");
static_assert(offsetof(PipTravelingModeInfo, enCaptureStage) == 36, "PipTravelingModeInfo layout");
static_assert(offsetof(PipTravelingModeInfo, stPipSrcWin) == 40, "PipTravelingModeInfo layout");
static_assert(sizeof(PipMemoryTravelingInfo) == 20, "PipMemoryTravelingInfo layout");
static_assert(offsetof(PipMemoryTravelingInfo, enMemFormat) == 8, "PipMemoryTravelingInfo layout");
static_assert(sizeof(PipTravelingEngineCaps) == 6, "PipTravelingEngineCaps layout");
static_assert(offsetof(PipTravelingEngineCaps, bSupportYC420Fmt) == 5,
              "PipTravelingEngineCaps layout");
static_assert(sizeof(PipTravelingDataInfo) == 12, "PipTravelingDataInfo layout");
static_assert(sizeof(PipTravelingEventInfo) == 24, "PipTravelingEventInfo layout");
static_assert(offsetof(PipTravelingEventInfo, enMemFormat) == 16, "PipTravelingEventInfo layout");
