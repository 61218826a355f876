// Records and enumerations of the picture client. Enumerations travel as
// int32.
#pragma once

#include <cstddef>
#include <cstdint>

// Panel size in pixels.
struct PanelProperty {
    uint32_t width;
    uint32_t height;
};

// Colour temperature, 8-bit precision; travels field by field.
struct PQL_COLOR_TEMP_DATA {
    uint8_t u8RedGain;
    uint8_t u8GreenGain;
    uint8_t u8BlueGain;
    uint8_t u8RedOffset;
    uint8_t u8GreenOffset;
    uint8_t u8BlueOffset;
};

// Colour temperature, 16-bit precision; travels field by field.
struct PQL_COLOR_TEMPEX_DATA {
    uint16_t u16RedGain;
    uint16_t u16GreenGain;
    uint16_t u16BlueGain;
    uint16_t u16RedOffset;
    uint16_t u16GreenOffset;
    uint16_t u16BlueOffset;
};

enum EN_MFC_MODE : int32_t {
    E_MFC_OFF = 0,
    E_MFC_LOW = 1,
    E_MFC_HIGH = 2,
    E_MFC_MIDDLE = 3,
    E_MFC_BYPASS = 4,
};

// One output timing; five values on the wire in field order.
struct St_Timing_Info {
    uint16_t u16HResolution;
    uint16_t u16VResolution;
    uint16_t u16FrameRate;
    bool bProgressiveMode;
    uint16_t u16TimingID;
};

// Colour of one pixel.
struct GET_RGB_DATA {
    uint32_t u32r;
    uint32_t u32g;
    uint32_t u32b;
};

enum Pixel_RGB_Stage : int32_t {
    PIXEL_STAGE_AFTER_DLC = 1,
    PIXEL_STAGE_PRE_GAMMA = 2,
    PIXEL_STAGE_AFTER_OSD = 3,
    PIXEL_STAGE_MAX = 255,
};

// Statistics of a report window; eighteen values on the wire in field order.
struct Screen_Pixel_Info {
    uint32_t u32ReportPixelInfo_Version;
    uint16_t u16ReportPixelInfo_Length;
    Pixel_RGB_Stage enStage;
    uint16_t u16RepWinColor;
    uint16_t u16XStart;
    uint16_t u16XEnd;
    uint16_t u16YStart;
    uint16_t u16YEnd;
    uint16_t u16RCrMin;
    uint16_t u16RCrMax;
    uint16_t u16GYMin;
    uint16_t u16GYMax;
    uint16_t u16BCbMin;
    uint16_t u16BCbMax;
    uint32_t u32RCrSum;
    uint32_t u32GYSum;
    uint32_t u32BCbSum;
    bool bShowRepWin;
};

enum TEST_PATTERN_MODE : int32_t {
    ZELT_PATTERN_MODE = 0,
    ZQ_ADC_PATTERN_MODE = 1,
    ZQ_IPMUX_PATTERN_MODE = 2,
    ZQ_IP1_PATTERN_MODE = 3,
    ZQ_OP_PATTERN_MODE = 4,
    ZQ_VOP_PATTERN_MODE = 5,
    ZQ_VOP2_PATTERN_MODE = 6,
    ZQ_MOD_PATTERN_MODE = 7,
    ZQ_WHITE_BALANCE_PATTERN_MODE = 8,
};

// Gamma table; travels as one raw block of its 1158 bytes (1160 in a parcel).
struct GAMMA_TABLE {
    uint8_t NormalGammaR[386];
    uint8_t NormalGammaG[386];
    uint8_t NormalGammaB[386];
};
static_assert(sizeof(GAMMA_TABLE) == 1158, "gamma table image is 1158 bytes");
static_assert(offsetof(GAMMA_TABLE, NormalGammaG) == 386, "green follows red");
static_assert(offsetof(GAMMA_TABLE, NormalGammaB) == 772, "blue follows green");

enum E_HDR_LEVEL : int32_t {
    E_HDR_LOW = 0,
    E_HDR_MIDDLE = 1,
    E_HDR_HIGH = 2,
};

struct ST_ULTRA_BLACK_WHITE {
    uint8_t u8UltraBlackLevel;
    uint8_t u8UltraWhiteLevel;
};

enum EN_LUMO_PQ_TYPE : int32_t {
    E_LUMO_PQ_DLC = 0,
    E_LUMO_PQ_HSB = 1,
    E_LUMO_PQ_HSY = 2,
    E_LUMO_PQ_GAMMA = 3,
    E_LUMO_PQ_MAX = 4,
};

enum EN_LUMO_PQ_MODEL : int32_t {
    E_LUMO_PQ_MODEL_HSY_HUE = 0,
    E_LUMO_PQ_MODEL_HSY_SATURATION = 1,
    E_LUMO_PQ_MODEL_HSY_LUMINANCE = 2,
    E_LUMO_PQ_MODEL_GAMMA = 3,
    E_LUMO_PQ_MODEL_MAX = 4,
};

enum EN_LUMO_PQ_MODELITEM : int32_t {
    E_LUMO_PQ_MODELITEM_RED = 0,
    E_LUMO_PQ_MODELITEM_GREEN = 1,
    E_LUMO_PQ_MODELITEM_BLUE = 2,
    E_LUMO_PQ_MODELITEM_CYAN = 3,
    E_LUMO_PQ_MODELITEM_MAGENTA = 4,
    E_LUMO_PQ_MODELITEM_YELLOW = 5,
    E_LUMO_PQ_MODELITEM_FLESH = 6,
    E_LUMO_PQ_MODELITEM_GAMMA = 7,
    E_LUMO_PQ_MODELITEM_MAX = 8,
};

enum EN_LUMO_ADVANCE_COLOR_TYPE : int32_t {
    E_LUMO_COLOR_WIN0 = 0,
    E_LUMO_COLOR_WIN1,
    E_LUMO_COLOR_WIN2,
    E_LUMO_COLOR_WIN3,
    E_LUMO_COLOR_WIN4,
    E_LUMO_COLOR_WIN5,
    E_LUMO_COLOR_WIN6,
    E_LUMO_COLOR_WIN7,
    E_LUMO_COLOR_WIN8,
    E_LUMO_COLOR_WIN9,
    E_LUMO_COLOR_WIN10,
    E_LUMO_COLOR_WIN11,
    E_LUMO_COLOR_WIN12,
    E_LUMO_COLOR_WIN13,
    E_LUMO_COLOR_WIN14,
    E_LUMO_COLOR_WIN15,
    E_LUMO_COLOR_MAX = 16,
};

enum EN_LUMO_HSB_TYPE : int32_t {
    E_LUMO_HSB_HUE = 0,
    E_LUMO_HSB_SATURATION = 1,
    E_LUMO_HSB_BRIGHTNESS = 2,
    E_LUMO_HSB_MAX = 3,
};

enum EN_LUMO_GAMMATABLE_TYPE : int32_t {
    E_LUMO_GAMMATABLE_RED = 0,
    E_LUMO_GAMMATABLE_GREEN = 1,
    E_LUMO_GAMMATABLE_BLUE = 2,
    E_LUMO_GAMMATABLE_MAX = 3,
};

enum EN_LUMO_GAMMA_IRE_TYPE : int32_t {
    E_LUMO_GAMMA_IRE_10IRE = 0,
    E_LUMO_GAMMA_IRE_20IRE = 1,
    E_LUMO_GAMMA_IRE_30IRE = 2,
    E_LUMO_GAMMA_IRE_40IRE = 3,
    E_LUMO_GAMMA_IRE_50IRE = 4,
    E_LUMO_GAMMA_IRE_60IRE = 5,
    E_LUMO_GAMMA_IRE_70IRE = 6,
    E_LUMO_GAMMA_IRE_80IRE = 7,
    E_LUMO_GAMMA_IRE_90IRE = 8,
    E_LUMO_GAMMA_IRE_100IRE = 9,
    E_LUMO_GAMMA_IRE_MAX = 10,
    E_LUMO_GAMMA_IRE_OFF = 65535,
};

// Query and answer of getPqRange: the arrays are the caller's and hold
// u8Length entries each; only their contents travel.
struct ST_LUMO_PQ_RANGE_INFO {
    EN_LUMO_PQ_MODEL enModel;
    uint32_t u32WinId;
    int32_t* ps32Min;
    int32_t* ps32Max;
    uint8_t u8Length;
};

// One flag per colour window, sixteen values on the wire.
struct ST_LUMO_ADVANCED_COLOR_SETTING {
    bool bColorWIN0;
    bool bColorWIN1;
    bool bColorWIN2;
    bool bColorWIN3;
    bool bColorWIN4;
    bool bColorWIN5;
    bool bColorWIN6;
    bool bColorWIN7;
    bool bColorWIN8;
    bool bColorWIN9;
    bool bColorWIN10;
    bool bColorWIN11;
    bool bColorWIN12;
    bool bColorWIN13;
    bool bColorWIN14;
    bool bColorWIN15;
};

// One flag per IRE step, ten values on the wire.
struct ST_LUMO_IRE_SETTING {
    bool b10Ire;
    bool b20Ire;
    bool b30Ire;
    bool b40Ire;
    bool b50Ire;
    bool b60Ire;
    bool b70Ire;
    bool b80Ire;
    bool b90Ire;
    bool b100Ire;
};
