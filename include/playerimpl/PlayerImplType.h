// Records and enumerations of the player service's protocol. The
// enumerations are int32 wide, so any value read from a parcel is one of
// their values.
#pragma once

#include <cstddef>
#include <cstdint>

#include <utils/String8.h>

// ---------------------------------------------------------------------------
// Event payloads

// Progress of an analogue tuning run; the first four fields are signed.
typedef struct {
    // Holds -128 to 127, which covers a percentage of 0 to 100.
    int8_t u8Percent;
    int32_t u32FrequencyKHz;
    int16_t u16ScannedChannelNum;
    int16_t u16CurScannedChannel;
    bool bIsScaningEnable;
} stAtvEventScan;

// Progress of a digital tuning run.
struct stDtvEventScan {
    uint32_t enScanStatus;
    uint8_t u8CurrRFCh;
    uint8_t u8ScanPercentageNum;
    uint16_t u16DTVSrvCount;
    uint16_t u16RadioSrvCount;
    uint16_t u16DataSrvCount;
    uint16_t u16SignalQuality;
    uint16_t u16SignalStrength;
    // Unsigned, where the analogue record keeps its frequency in an int32; code shared by the two
    // has to mind the sign.
    uint32_t u32CurrFrequency;
    uint32_t u32UsrData;
    bool bIsVHF;
    // The String8 owns its text elsewhere, so this record can't be copied or sent as raw bytes and
    // has to be marshalled field by field.
    android::String8 sRFName;
};

// Interactive-TV user-interface event.
typedef struct {
    uint32_t eEvent;
    // Fixed at ten words. With eEvent that makes eleven uint32, 44 bytes, without padding.
    uint32_t aU32Param[10];
} stHbbtvEventInfo;

// ---------------------------------------------------------------------------
// Records of the first half of the operations

typedef struct {
    int32_t enARCType;
    int32_t en3DARCType;
    int16_t s16Adj_ARC_Left;
    int16_t s16Adj_ARC_Right;
    int16_t s16Adj_ARC_Up;
    int16_t s16Adj_ARC_Down;
    bool bSetCusWin;
} VideoArcInfo;

// Wire order differs from field order: enScanType travels before u8ModeIndex.
typedef struct {
    // Signed despite the prefix, so 1920 is stored as it is, but 40000 would read back as -25536.
    int16_t u16HResolution;
    int16_t u16VResolution;
    int32_t u32FrameRate;
    // Also signed: an index of 200 would read back as -56.
    int8_t u8ModeIndex;
    int32_t enScanType;  // 0 progressive, otherwise interlaced
    int32_t s32ArcDescriptionType;
    int32_t s32ArcType;
    int32_t s32AfdAspectRatio;
} VideoInfo;

typedef struct {
    int16_t audMode;
    int16_t audType;
    // The three bytes are followed directly by u8IsValid, so string functions would run on past
    // the code; copy exactly three and add a terminator.
    int8_t isoLangInfo[3];  // no terminator
    // A bool in spite of its u8 prefix.
    bool u8IsValid;
} LangIso639;

typedef struct {
    int16_t aacProfileAndLevel;
    int16_t aacType;
    int32_t audPid;
    int16_t audType;
    bool broadcastMixAd;
    LangIso639 isoLangInfo;
} AudioInfo;

// Capacity of the inline array in DtvAudioInfo, so the valid indexes are 0 to 15.
constexpr int kDtvAudioInfoMaxTracks = 16;

typedef struct {
    // Signed, so a loop bound taken from it has to be checked at both ends: 0 to 16 fits the
    // array, -1 and 17 do not.
    int16_t audLangNum;  // valid entries of audInfo
    AudioInfo audInfo[kDtvAudioInfoMaxTracks];
    int16_t currentAudioIndex;
    int16_t currentChannelMode;
} DtvAudioInfo;

struct RfInfo {
    int16_t rfPhyNum;
    int32_t frequency;
    bool isVHF;
    // Makes the record non-trivial: it needs member-wise copying, not memcpy.
    android::String8 rfName;
};

// The mixed widths leave padding, for example one byte between u8RfNumber at offset 14 and
// u32Frequency at 16. Unlike the caption block, this layout isn't fixed by an assert.
typedef struct {
    uint16_t m_u16SatTableID;
    uint16_t m_u16NetworkTableID;
    uint16_t m_u16RefCnt;
    uint16_t u16TransportStream_ID;
    uint16_t u16OriginalNetwork_ID;
    uint16_t u16Network_ID;
    uint16_t u16CellID;
    uint8_t u8RfNumber;
    uint32_t u32Frequency;
    uint32_t u32LossSignal_Frequency;
    uint32_t u32LossSignal_StartTime;
    uint32_t u32SymbRate;
    uint8_t u8ModulationMode;
    uint16_t u16PlpID;
    // A real bool, unlike the three b-prefixed bytes at the end. Turning those into bool would
    // lose information, as 2 would become 1.
    bool bLPCoding;
    uint8_t u8SatID;
    uint8_t u8Bandwidth;
    uint8_t bPolarity;  // 8-bit values, not bools
    uint8_t bPilots;
    uint8_t bReserved;
} DvbMuxInfo;

// Travels as one raw block of ten bytes.
typedef struct DTV_CaptionSettingOption_Type {
    uint8_t u8CSOptionFGColor;
    uint8_t u8CSOptionBGColor;
    uint8_t u8CSOptionFGOpacity;
    uint8_t u8CSOptionBGOpacity;
    uint8_t u8CSFontSize;
    uint8_t u8CSFontStyle;
    uint8_t u8CSOptionEdgeStyle;
    uint8_t u8CSOptionEdgeColor;
    uint8_t u8CSOptionItalicsAttr;
    uint8_t u8CSOptionUnderlineAttr;
} DTV_stCaptionSettingOption_Type;

// Ten one-byte fields leave no room for padding. Adding or widening a field fails here at build
// time instead of shifting the bytes on the wire.
static_assert(sizeof(DTV_stCaptionSettingOption_Type) == 10, "caption block is ten bytes");
// Pins the last field only. Swapping two of the fields before it passes both asserts and still
// changes what the other side reads.
static_assert(offsetof(DTV_stCaptionSettingOption_Type, u8CSOptionUnderlineAttr) == 9, "");

// Entries of the GPIO array of setHDMIGPIO.
constexpr int kHdmiGpioCount = 4;

// ---------------------------------------------------------------------------
// Records of the second half of the operations

struct ProgramSignalInfo {
    // Signed so that -1 can mark the missing reading; 0 is therefore not the marker.
    int16_t rfNumber;  // -1: no reading
    int32_t modulationMode;
    int16_t amMode;
    int32_t quality;
    int32_t strength;
    int32_t symbolRate;
    android::String8 networkName;
};

typedef struct {
    int8_t u8StateCode;
    int8_t u8CountySubdivision;
    int16_t u16CountyCode;
} KapiPsipEasLocationCode;

typedef struct {
    bool bInBandRef;
    uint16_t u16ExcMajorNum;
    uint16_t u16ExcMinorNum;
    // Signed, unlike the two channel numbers above: an id of 65535 would read back as -1.
    int16_t u16ExcOOB_SrcID;
} KapiPsipEasExcetion;

// Capacities of the two inline arrays in MwAtscEasInfo, so 30 is the last index in each.
constexpr int kEasLocationCodes = 31;
constexpr int kEasExceptions = 31;

// The arrays are stored inline, which makes the record about one kilobyte but self-contained: a
// plain copy duplicates everything, and passing it by reference saves that copy.
typedef struct {
    int8_t u8VerNum;
    int16_t u16EAS_EventID;
    // Three characters with no space for a terminator.
    uint8_t au8EAS_OriginatorCode[3];
    int8_t u8AlertTimeRemain;
    int32_t u32EventStartTime;
    int16_t u16EventDuration;
    int8_t u8AlertPriority;
    uint16_t u16DetailsMajorNum;
    uint16_t u16DetailsMinorNum;
    // A signed count for astLocationCode. Only 0 to 31 stays within the array, so both a negative
    // value and 32 have to be ruled out before it bounds a loop.
    int8_t u8LocationCodeCount;
    KapiPsipEasLocationCode astLocationCode[kEasLocationCodes];
    // The same range, 0 to 31, applies to this count and astException.
    int8_t u8ExceptionCount;
    KapiPsipEasExcetion astException[kEasExceptions];
    uint8_t au8EAS_EventCode[5];
    // The record has no length field for either text, so the array sizes, 128 and 512 bytes, are
    // the only bounds it gives a reader.
    uint8_t au8NatActText[128];
    uint8_t au8AlertText[512];
} MwAtscEasInfo;

typedef enum : int32_t {
    E_DEMOD_DVB_T = 0,
    E_DEMOD_DVB_C = 1,
    E_DEMOD_DVB_S = 2,
    E_DEMOD_DTMB = 3,
    E_DEMOD_DVB_T2 = 4,
    // Number of real types, 0 to 4, so it can serve as an exclusive upper bound.
    E_DEMOD_MAX = 5,
    // Shares the value 5 with E_DEMOD_MAX. A switch can't list both as cases, and a stored 5
    // doesn't tell which of the two was meant.
    E_DEMOD_NULL = 5,
} Dtv_Demod_Type;

// Raw records: little-endian memory images of fixed size.
typedef struct {
    // Four characters fill the array completely, so it can't be treated as a C string.
    uint8_t name[4];
    uint8_t version[2];
    uint8_t build[2];
    uint8_t changelist[8];
} Dtv_Demod_Version;

// 4 + 2 + 2 + 8 bytes; arrays of bytes need no alignment, so the image contains no padding.
static_assert(sizeof(Dtv_Demod_Version) == 16, "");
static_assert(offsetof(Dtv_Demod_Version, name) == 0, "");
static_assert(offsetof(Dtv_Demod_Version, version) == 4, "");
static_assert(offsetof(Dtv_Demod_Version, build) == 6, "");
static_assert(offsetof(Dtv_Demod_Version, changelist) == 8, "");

typedef struct {
    uint16_t u16Version;
    // Sits at offset 2 and leaves byte 3 as padding, because the float after it needs offset 4.
    // Widening this field to 16 bits would fill that byte and pass the asserts below, yet change
    // the meaning of the image.
    uint8_t u16DemodState;  // one byte
    float SfoValue;
    float TotalCfo;
    uint16_t u16ChannelLength;
    uint8_t u8Fft;
    uint8_t u8Constel;
    uint8_t u8Gi;
    uint8_t u8HpCr;
    uint8_t u8LpCr;
    uint8_t u8Hiearchy;
    uint8_t u8Fd;
    uint8_t u8ChLen;
    uint8_t u8SnrSel;
    uint8_t u8PertoneNum;
    uint8_t u8DigAci;
    uint8_t u8FlagCi;
    uint8_t u8TdCoef;
} Dtv_Demod_DVBT_info;

// Tests the size alone; the format named in the message is assumed. The float bits travel
// unchanged, so both sides must interpret them alike.
static_assert(sizeof(float) == 4, "IEEE 754 single");
// The fields end after byte 26, and the four-byte alignment of the floats rounds 27 up to 28. One
// more uint8_t at the end would fit unnoticed by this assert.
static_assert(sizeof(Dtv_Demod_DVBT_info) == 28, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u16Version) == 0, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u16DemodState) == 2, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, SfoValue) == 4, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, TotalCfo) == 8, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u16ChannelLength) == 12, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8Fft) == 14, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8Constel) == 15, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8Gi) == 16, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8HpCr) == 17, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8LpCr) == 18, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8Hiearchy) == 19, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8Fd) == 20, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8ChLen) == 21, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8SnrSel) == 22, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8PertoneNum) == 23, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8DigAci) == 24, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8FlagCi) == 25, "");
static_assert(offsetof(Dtv_Demod_DVBT_info, u8TdCoef) == 26, "");

typedef struct {
    uint16_t u16Version;
    uint16_t u16SymbolRate;
    uint8_t eQamMode;
    // Aligned to offset 8, so bytes 5 to 7 after eQamMode are padding and part of the raw image.
    uint32_t u32IFFreq;
    bool bSpecInv;
    bool bSerialTS;
    uint8_t u8SarValue;
    uint32_t u32ChkScanTimeStart;
    uint8_t eLockStatus;
    uint16_t u16Strength;
    uint16_t u16Quality;
    uint32_t u32Intp;
    uint32_t u32FcFs;
    uint8_t u8Qam;
    uint16_t u16SymbolRateHal;
} Dtv_Demod_DVBC_info;

// The offsets below rely on this. With a four-byte bool, bSerialTS would move from 13 to 16 and
// the fields behind it would follow.
static_assert(sizeof(bool) == 1, "bool fields are one byte");
// The last field takes bytes 38 and 39, which ends exactly on a multiple of four, so there is no
// padding at the tail. There is some inside, at 15, 21, 26, 27 and 37.
static_assert(sizeof(Dtv_Demod_DVBC_info) == 40, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u16Version) == 0, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u16SymbolRate) == 2, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, eQamMode) == 4, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u32IFFreq) == 8, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, bSpecInv) == 12, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, bSerialTS) == 13, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u8SarValue) == 14, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u32ChkScanTimeStart) == 16, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, eLockStatus) == 20, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u16Strength) == 22, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u16Quality) == 24, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u32Intp) == 28, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u32FcFs) == 32, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u8Qam) == 36, "");
static_assert(offsetof(Dtv_Demod_DVBC_info, u16SymbolRateHal) == 38, "");

struct Dtv_DVBS_Satellite_Info {
    // Because of this string the satellite record can't join the raw records above; its fields
    // have to be written and read one by one.
    android::String8 sSatName;
    uint16_t u16LoLOF;
    uint16_t u16HiLOF;
    uint8_t eLNBType;
    uint8_t eLNBTypeReal;
    uint8_t eDiseqcLevel;
    uint8_t eToneburstType;
    uint8_t eSwt10Port;
    uint8_t eSwt11Port;
    uint8_t e22KOnOff;
    uint8_t eLNBPwrOnOff;
    uint8_t e0V12VOnOff;
    uint8_t u8Position;
    uint16_t u16Angle;
    uint16_t u16NumberOfTP;
    uint8_t u8SatID;
    uint8_t u8ChannelId;
    uint16_t u16IFreq;
    bool bMDU;
    uint8_t u8PasswordPIN;
    uint8_t u8SingleCableLNBIdx;
};

typedef struct {
    uint32_t u32Frequency;
    uint16_t u16SymbolRate;
    // One byte, not a bool, so values above 1 survive.
    uint8_t bPolarity;
    uint8_t u8SatID;
    uint8_t u8RF;
    uint16_t u16TpID;
} Dtv_DVBS_Transponder_Info;

struct Dtv_DVBS_Location_Info {
    android::String8 locationName;
    // Both coordinates are signed whole numbers within -32768 to 32767; the record doesn't state
    // their unit.
    int16_t longitude;
    int16_t latitude;
};

// Logo buffer of getLogoData, in bytes.
constexpr size_t kDtvLogoDataSize = 2593;

// ---------------------------------------------------------------------------
// Emergency-warning broadcasts (EWBS)

typedef enum : int32_t {
    // These levels count from 0, whereas the high byte of an area code is 1 for a zone, 2 for a
    // region and 3 to 5 for a city, so the two can't be compared directly.
    E_EWBS_LUMO_MENU_ZONE = 0,
    E_EWBS_LUMO_MENU_REGION = 1,
    E_EWBS_LUMO_MENU_CITY = 2,
} EN_EWBS_MENU_NAME_LUMO;

typedef enum : int32_t {
    // Success is zero, so a plain truth test on the code is true for failure.
    E_EWBS_LUMO_FUN_OK = 0,
    E_EWBS_LUMO_FUN_NO_NEXT_SECTION = 1,
    E_EWBS_LUMO_FUN_NOT_SUPPORT_ENUM = 2,
    E_LUMO_UNKOWN_ERROR = 3,
} EN_EWBS_ERROR_CODE_LUMO;

// High byte: 0 root, 1 zone, 2 region, 3 to 5 city or province.
typedef enum : int32_t {
    E_LUMO_ROOT_PH_MENU = 0,

    // 256 is 0x100: high byte 1, low byte 0 to 2 for the three zones.
    E_EWBS_LUMO_PH_NW_LUZON = 256,
    E_EWBS_LUMO_PH_NW_VISAYAS,
    E_EWBS_LUMO_PH_NW_MINDANAO,

    // Regions are grouped by zone in steps of 32, so the low byte divided by 32 gives the zone
    // index. 512 to 519 yield 0 for Luzon, 544 (0x220) yields 1 for Visayas and 576 (0x240) yields
    // 2 for Mindanao.
    E_EWBS_LUMO_PH_REGION_NCR = 512,
    E_EWBS_LUMO_PH_REGION_CAR,
    E_EWBS_LUMO_PH_REGION_REGION_1,
    E_EWBS_LUMO_PH_REGION_REGION_2,
    E_EWBS_LUMO_PH_REGION_REGION_3,
    E_EWBS_LUMO_PH_REGION_REGION_4A,
    E_EWBS_LUMO_PH_REGION_REGION_4B,
    E_EWBS_LUMO_PH_REGION_REGION_5,

    E_EWBS_LUMO_PH_REGION_REGION_6 = 544,
    E_EWBS_LUMO_PH_REGION_REGION_7,
    E_EWBS_LUMO_PH_REGION_REGION_8,

    E_EWBS_LUMO_PH_REGION_REGION_9 = 576,
    E_EWBS_LUMO_PH_REGION_REGION_10,
    E_EWBS_LUMO_PH_REGION_REGION_11,
    E_EWBS_LUMO_PH_REGION_REGION_12,
    E_EWBS_LUMO_PH_REGION_REGION_13,
    E_EWBS_LUMO_PH_REGION_ARMM,

    // City blocks follow the order of the regions above. This first one has 17 entries, 768 to
    // 784, one more than a block of 16 could hold.
    E_EWBS_LUMO_PH_CITY_CALOOCAN = 768,
    E_EWBS_LUMO_PH_CITY_LASPINAS,
    E_EWBS_LUMO_PH_CITY_MAKATI,
    E_EWBS_LUMO_PH_CITY_MALABON,
    E_EWBS_LUMO_PH_CITY_MANDALUYONG,
    E_EWBS_LUMO_PH_CITY_MANILA,
    E_EWBS_LUMO_PH_CITY_MARIKINA,
    E_EWBS_LUMO_PH_CITY_MUNTINLUPA,
    E_EWBS_LUMO_PH_CITY_NAVOTAS,
    E_EWBS_LUMO_PH_CITY_PARANAQUE,
    E_EWBS_LUMO_PH_CITY_PASAY,
    E_EWBS_LUMO_PH_CITY_PASIG,
    E_EWBS_LUMO_PH_CITY_PATEROS,
    E_EWBS_LUMO_PH_CITY_QUEZONCITY,
    E_EWBS_LUMO_PH_CITY_SANJUAN,
    E_EWBS_LUMO_PH_CITY_TAGUIG,
    E_EWBS_LUMO_PH_CITY_VALENZUELA,

    // From here on the blocks start 32 apart: counting the regions from 0, block n begins at 784 +
    // 32 * n. This is n = 1, giving 816; the last, n = 16, gives 1296. New entries belong at the
    // end of a block, since an insertion in the middle shifts the implicit values after it.
    E_EWBS_LUMO_PH_CITY_ABRA = 816,
    E_EWBS_LUMO_PH_CITY_APAYAO,
    E_EWBS_LUMO_PH_CITY_BAGUIO,
    E_EWBS_LUMO_PH_CITY_BENGUET,
    E_EWBS_LUMO_PH_CITY_IFUGAO,
    E_EWBS_LUMO_PH_CITY_KALINGA,
    E_EWBS_LUMO_PH_CITY_MTPROVINCE,

    E_EWBS_LUMO_PH_CITY_ILOCOSNORTE = 848,
    E_EWBS_LUMO_PH_CITY_ILOCOSSUR,
    E_EWBS_LUMO_PH_CITY_LAUNION,
    E_EWBS_LUMO_PH_CITY_PAGASINAN,

    E_EWBS_LUMO_PH_CITY_BATANES = 880,
    E_EWBS_LUMO_PH_CITY_CAGAYAN,
    E_EWBS_LUMO_PH_CITY_ISABELA,
    E_EWBS_LUMO_PH_CITY_NUEVAVIZCAYA,
    E_EWBS_LUMO_PH_CITY_QUIRINO,
    E_EWBS_LUMO_PH_CITY_SANTIAGO,

    E_EWBS_LUMO_PH_CITY_ANGELES = 912,
    E_EWBS_LUMO_PH_CITY_AURORA,
    E_EWBS_LUMO_PH_CITY_BATAAN,
    E_EWBS_LUMO_PH_CITY_BULACAN,
    E_EWBS_LUMO_PH_CITY_NUEVAECIJA,
    E_EWBS_LUMO_PH_CITY_OLONGAPO,
    E_EWBS_LUMO_PH_CITY_PAMPANGA,
    E_EWBS_LUMO_PH_CITY_TARLAC,
    E_EWBS_LUMO_PH_CITY_ZAMBALES,

    E_EWBS_LUMO_PH_CITY_BATANGAS = 944,
    E_EWBS_LUMO_PH_CITY_CAVITE,
    E_EWBS_LUMO_PH_CITY_LAGUNA,
    E_EWBS_LUMO_PH_CITY_LUCENA,
    E_EWBS_LUMO_PH_CITY_QUEZON,
    E_EWBS_LUMO_PH_CITY_RIZAL,

    E_EWBS_LUMO_PH_CITY_MARINDUQUE = 976,
    E_EWBS_LUMO_PH_CITY_OCCIDENTALMINDORO,
    E_EWBS_LUMO_PH_CITY_ORIENTALMINDORO,
    E_EWBS_LUMO_PH_CITY_PALAWAN,
    E_EWBS_LUMO_PH_CITY_PUERTOPRINCESA,
    E_EWBS_LUMO_PH_CITY_ROMBLON,

    E_EWBS_LUMO_PH_CITY_ALBAY = 1008,
    E_EWBS_LUMO_PH_CITY_CAMARINESSUR,
    E_EWBS_LUMO_PH_CITY_CAMARINESNORTE,
    E_EWBS_LUMO_PH_CITY_CATANDUANES,
    E_EWBS_LUMO_PH_CITY_MASBATA,
    E_EWBS_LUMO_PH_CITY_NAGA,
    E_EWBS_LUMO_PH_CITY_SORSOGON,

    // 1040 is 0x410, so the high byte changes from 3 to 4 here simply because the numbering runs
    // on. The high byte alone therefore doesn't identify a region.
    E_EWBS_LUMO_PH_CITY_AKLAN = 1040,
    E_EWBS_LUMO_PH_CITY_ANTIQUE,
    E_EWBS_LUMO_PH_CITY_BACOLOD,
    E_EWBS_LUMO_PH_CITY_CAPIZ,
    E_EWBS_LUMO_PH_CITY_GUIMARAS,
    E_EWBS_LUMO_PH_CITY_ILOILO,
    E_EWBS_LUMO_PH_CITY_ILOILOCITY,
    E_EWBS_LUMO_PH_CITY_NEGROSOCCIDENTAL,

    E_EWBS_LUMO_PH_CITY_BOHOL = 1072,
    E_EWBS_LUMO_PH_CITY_CEBU,
    E_EWBS_LUMO_PH_CITY_CEBUCITY,
    E_EWBS_LUMO_PH_CITY_LAPULAPU,
    E_EWBS_LUMO_PH_CITY_NEGROSORIENTAL,
    E_EWBS_LUMO_PH_CITY_SIQUIJOR,

    E_EWBS_LUMO_PH_CITY_BILIRAN = 1104,
    E_EWBS_LUMO_PH_CITY_EASTERNSAMAR,
    E_EWBS_LUMO_PH_CITY_LEYTE,
    E_EWBS_LUMO_PH_CITY_NORTHERNSAMAR,
    E_EWBS_LUMO_PH_CITY_ORMOC,
    E_EWBS_LUMO_PH_CITY_SAMAR,
    E_EWBS_LUMO_PH_CITY_SOUTHERNLEYTE,
    E_EWBS_LUMO_PH_CITY_TACLOBAN,

    E_EWBS_LUMO_PH_CITY_ISABELACITY = 1136,
    E_EWBS_LUMO_PH_CITY_ZAMBOANGACITY,
    E_EWBS_LUMO_PH_CITY_ZAMBOANGADELNORTE,
    E_EWBS_LUMO_PH_CITY_ZAMBOANGADELSUR,
    E_EWBS_LUMO_PH_CITY_ZAMBOANGASIBUGAY,

    E_EWBS_LUMO_PH_CITY_BUKIDNON = 1168,
    E_EWBS_LUMO_PH_CITY_CAGAYANDEORO,
    E_EWBS_LUMO_PH_CITY_CAMIGUIN,
    E_EWBS_LUMO_PH_CITY_ILIGAN,
    E_EWBS_LUMO_PH_CITY_LANAODELNORTE,
    E_EWBS_LUMO_PH_CITY_MISAMISOCCIDENTAL,
    E_EWBS_LUMO_PH_CITY_MISAMISORIENTAL,

    E_EWBS_LUMO_PH_CITY_COMPOSTELAVALLEY = 1200,
    E_EWBS_LUMO_PH_CITY_DAVAOCITY,
    E_EWBS_LUMO_PH_CITY_DAVAODELNORTE,
    E_EWBS_LUMO_PH_CITY_DAVAODELSUR,
    E_EWBS_LUMO_PH_CITY_DAVAOORIENTAL,

    E_EWBS_LUMO_PH_CITY_COTABATO = 1232,
    E_EWBS_LUMO_PH_CITY_COTABATOCITY,
    E_EWBS_LUMO_PH_CITY_GENERALSANTOS,
    E_EWBS_LUMO_PH_CITY_SARANGGANI,
    E_EWBS_LUMO_PH_CITY_SOUTHCOTABATO,
    E_EWBS_LUMO_PH_CITY_SULTANKUDARAT,

    E_EWBS_LUMO_PH_CITY_AGUSANDELNORTE = 1264,
    E_EWBS_LUMO_PH_CITY_AGUSANDELSUR,
    E_EWBS_LUMO_PH_CITY_BUTUAN,
    E_EWBS_LUMO_PH_CITY_DINAGATISLANDS,
    E_EWBS_LUMO_PH_CITY_SURIGAODELNORTE,
    E_EWBS_LUMO_PH_CITY_SURIGAODELSUR,

    // 1296 is 0x510, the one block with high byte 5. With it the enumeration has 1 root, 3 zones,
    // 17 regions and 118 cities or provinces, together the 139 of kEwbsAreaCodeCount; adding a
    // code means raising that constant too.
    E_EWBS_LUMO_PH_CITY_BASILAN = 1296,
    E_EWBS_LUMO_PH_CITY_LANAODELSUR,
    E_EWBS_LUMO_PH_CITY_MAGUINDANAO,
    E_EWBS_LUMO_PH_CITY_SULU,
    E_EWBS_LUMO_PH_CITY_TAWITAWI,
} EN_EWBS_AREA_CODE_LUMO;

// Area codes in the enumeration; a received list holds at most this many.
constexpr int kEwbsAreaCodeCount = 139;
