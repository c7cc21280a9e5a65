// Records exchanged with the board library. Shared by the program and the library: every layout is
// fixed by the boards' firmware, so each size and field offset is checked at compile time.
// All records are little-endian and packed; reserved arrays fill the gaps the boards do not define.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#pragma pack(push, 1)

// One layer of the printer-mode section, copied byte for byte from the settings store.
struct _LAYER_SETTING {
    std::uint8_t curYinterleaveNum;
    std::uint8_t YContinueHead;
    std::uint8_t curLayerType;
    std::uint8_t reserved3;
    float layerYOffset;
    std::uint16_t subLayerNum;
    std::uint8_t reserved10[2];
    std::int32_t printColor[8];
    std::uint16_t nlayersource;
    std::uint8_t ndataSource[10];
    std::uint8_t columnNum;
    std::uint8_t EnableColumn;
    std::int16_t nEnableLine;
};

// One horizontal calibration cell: per nozzle row left and right values, then the bidirectional
// revise value.
struct _CALIBRATION_CELL {
    std::uint8_t XLeftArray[64];
    std::uint8_t XRightArray[64];
    std::int32_t SpdRevise;
};

// Calibration section of the printer setting; also the block of GetStepReviseValue.
struct _CALIBRATION_SETTING {
    std::int32_t nStepPerHead;
    std::int32_t nPassStepArray[108];
    std::int16_t nVerticalArray[64];
    std::uint8_t reserved564[136];
    _CALIBRATION_CELL cells[4][4];   // [dpi group 0-3][speed 0-3]
};

// The 4492-byte printer setting. Only the calibration section has a structure of its own; the rest
// is written field by field at the offsets of namespace jp_ps, with jp_put / jp_get.
struct _PRINTER_SETTING {
    std::uint8_t head[16];
    _CALIBRATION_SETTING calibration;
    std::uint8_t body[1664];
};

struct _JOB_SETTING {
    std::uint8_t bReversePrint;
    std::uint8_t Yorg;
    std::uint8_t reserved2[2];
    std::int32_t nReserved4;   // always 0
    std::uint8_t reserved8[4];
};

struct _SEVICE_SETTING {
    std::uint32_t unColorMask;            // set bit = channel disabled
    std::uint32_t unPassMask;
    std::int32_t nCalibrationHeadIndex;   // Y 0, M 1, C 2, K 3
    std::int32_t nReserved12;             // always 0
    std::int32_t nReserved16;             // always JP_SERVICE_RESERVED16
    std::uint8_t reserved20;
    std::uint8_t Vsd2ToVsd3_ColorDeep;    // 1 to 3
    std::uint8_t reserved22[2];
};

// The fixed value the boards expect in _SEVICE_SETTING::nReserved16.
constexpr std::int32_t JP_SERVICE_RESERVED16 = 3;

// UV lamp offsets, passed by value, in the order OffsetDistArray 0, 2, 4, 6, 1, 3, 5, 7.
struct JP_UV_OFFSETS {
    float dist[8];
};

// Real-time record of one head; calls exchange arrays of JP_MAX_HEADS of them.
struct _REALTIME_INFO {
    std::uint8_t reserved0[12];
    std::int32_t nVoltageNum;
    std::uint8_t reserved16[44];
    float fSetTemperature;
    std::uint8_t reserved64[28];
    float fCurTemperature;
    std::uint8_t reserved96[60];
    float fAdjustVoltage[16];
    float fBaseVoltage[16];
    std::uint8_t reserved284[64];
    char szHeadName[16];   // NUL-terminated UTF-8
};

// Placement of one copy of a copy print.
struct _MULTI_IMAGE_INFO {
    double dXPos;      // inch
    double dYPos;      // inch
    double dReserved16;
    double dReserved24;
    double dWidth;     // inch
    double dHeight;    // inch
    char szFilePath[264];   // local 8-bit encoding, zero-padded, at most 263 bytes of path
};

struct _BOARD_SETTING {
    std::uint8_t reserved0;
    std::uint8_t nEncoder;          // 1 grating, 0 servo
    std::uint8_t reserved2;
    std::uint8_t nWidth;            // shown x 100
    std::uint8_t nColorNum;         // 1 to 8
    std::int8_t nGroupNum;          // 1 to 8
    std::uint8_t reserved6[20];
    std::uint8_t nWhiteInkNum;      // 0 to 4
    std::uint8_t reserved27;
    std::uint32_t unFlags;          // JP_BOARD_FLAG_*
    std::uint8_t reserved32[32];
    std::uint32_t nValidMark;       // JP_BOARD_SETTING_VALID_MARK
    std::uint32_t nOriginEndBufferDis;   // dots
    std::uint32_t nEndBufferDis;         // dots
    std::uint32_t nPlatformDisX;         // dots
    std::uint32_t nGratingResolution;    // 300, 600, 360, 720 or 25400
    std::uint8_t reserved84[2];
    std::uint8_t nHeadBoardNum;
    std::uint8_t nAdapterPorts;     // bits 0-3 adapter board 1, bits 4-7 adapter board 2
    std::uint32_t nPrintResolution; // dpi
    std::uint8_t reserved92[4];
    std::uint8_t nTopologicalMode;  // 0 to 2
    std::uint8_t ucFixed97;         // 1 with one head board, 3 with two
    std::uint8_t ucFixed98;         // 0
    std::uint8_t ucFixed99;         // 3
    std::uint8_t ucFixed100;        // 1
    std::uint8_t reserved101[27];
};

struct _BOARD_DATA {
    std::uint8_t reserved0[4];
    std::uint32_t nYResolution;
    float fMaxDeviationPos;   // inch
    std::uint8_t reserved12[4];
    float fDoubleYRatio;
    std::uint8_t reserved20[8];
    std::uint8_t ucCorrectionBias;   // 0 off, 1 on
    std::uint8_t reserved29[19];
};

struct _USER_SET_INFO {
    std::uint32_t nValidMark;           // JP_USER_SET_VALID_MARK
    std::uint8_t reserved4[16];
    std::uint16_t nInkSupplyOvertime;   // JP_USER_SET_INK_SUPPLY_ON, or 0 = off
    std::uint8_t reserved22[42];
};

// Passed by value.
struct _WHITE_INK_CYCLE_PARAM {
    std::int32_t nReserved0;        // always 0
    std::int32_t nCyclePeriodMs;    // (cycle time + cycle interval) x 1000
    std::int32_t nCycleIntervalMs;  // cycle interval x 1000
    std::uint16_t nStirPeriod;      // stir time + stir interval, s
    std::uint16_t nStirInterval;    // s
};

#pragma pack(pop)

// Record-format constants.
constexpr std::uint32_t JP_USER_SET_VALID_MARK = 0x55534552u;
constexpr std::uint16_t JP_USER_SET_INK_SUPPLY_ON = 0x5A5Au;
constexpr std::uint32_t JP_BOARD_SETTING_VALID_MARK = 0x42535447u;

constexpr std::uint32_t JP_BOARD_FLAG_CARRIAGE_RIGHT = 1u << 0;
constexpr std::uint32_t JP_BOARD_FLAG_Z_MEASURING = 1u << 9;

constexpr int JP_MAX_HEADS = 16;
constexpr int JP_MAX_VOLTAGES = 16;
constexpr int JP_BOARD_DATA_SIZE = 48;
constexpr int JP_MULTI_IMAGE_ZERO_BLOCK_SIZE = 1076;
constexpr int JP_MULTI_IMAGE_MAX_PATH = 263;

// Gray map: 4 bytes {depth 1|2, small, middle, large}; modes of SetGetBoardGrayMap.
constexpr int JP_GRAYMAP_READ = 0;
constexpr int JP_GRAYMAP_WRITE = 1;

// UV status word: lamp on and full-power bits; all others are the board's.
constexpr unsigned JP_UV_LEFT_ON = 1u << 20;
constexpr unsigned JP_UV_LEFT_FULL = 1u << 21;
constexpr unsigned JP_UV_RIGHT_ON = 1u << 22;
constexpr unsigned JP_UV_RIGHT_FULL = 1u << 23;

// Mask bits SetRealTimeInfo2 writes. Reads fill every field whatever the mask.
constexpr int JP_RT_ADJUST_VOLTAGE = 4;
constexpr int JP_RT_BASE_VOLTAGE = 8;
constexpr int JP_RT_SET_TEMPERATURE = 64;

// Waveform packet: 21-byte header, then the waveform file.
constexpr int JP_WAVE_HEADER_SIZE = 21;
constexpr unsigned char JP_WAVE_MAGIC = 0x46;

// Field offsets of _PRINTER_SETTING, from the start of the record.
namespace jp_ps {
constexpr std::size_t calibration = 16;
// SCleanerSetting
constexpr std::size_t nCleanerPassInterval = 2844;
constexpr std::size_t nSprayPassInterval = 2848;
constexpr std::size_t nCleanerTimes = 2852;
constexpr std::size_t nSprayFireInterval = 2856;
constexpr std::size_t bSprayWhileIdle = 2868;
constexpr std::size_t bSprayBeforePrint = 2869;
constexpr std::size_t nPauseTimeAfterSpraying = 2870;
constexpr std::size_t nPauseTimeAfterCleaning = 2872;
// SMoveSetting
constexpr std::size_t nXMoveSpeed = 2876;
constexpr std::size_t nYMoveSpeed = 2877;
constexpr std::size_t nZMoveSpeed = 2878;
constexpr std::size_t n4MoveSpeed = 2879;
// SFrequencySetting
constexpr std::size_t nResolutionX = 2880;
constexpr std::size_t nResolutionY = 2884;
constexpr std::size_t nBidirection = 2888;
constexpr std::size_t nPass = 2889;
constexpr std::size_t nSpeed = 2892;
constexpr std::size_t bUsePrinterSetting = 2896;
constexpr std::size_t fXOrigin = 2900;
// SBaseSetting
constexpr std::size_t fLeftMargin = 2904;
constexpr std::size_t fPaperWidth = 2908;
constexpr std::size_t fTopMargin = 2912;
constexpr std::size_t fPaperHeight = 2916;
constexpr std::size_t fZSpace = 2920;
constexpr std::size_t fPaperThick = 2924;
constexpr std::size_t fYOrigin = 2928;
constexpr std::size_t fJobSpace = 2932;
constexpr std::size_t fStepTime = 2936;
constexpr std::size_t nAccDistance = 2940;
constexpr std::size_t fMeasureMargin = 2944;
constexpr std::size_t nAdvanceFeatherPercent = 2948;
constexpr std::size_t nFeatherType = 2949;
constexpr std::size_t nXResutionDiv = 2950;
constexpr std::size_t bStepOnePixel = 2951;
constexpr std::size_t bFeatherMax = 2952;
constexpr std::size_t nYPrintSpeed = 2953;
constexpr std::size_t bMeasureBeforePrint = 2954;
constexpr std::size_t bAutoYCalibration = 2955;
constexpr std::size_t bYPrintContinue = 2956;
constexpr std::size_t bUseMediaSensor = 2957;
constexpr std::size_t bPrintWhiteX = 2958;   // 1 when bIgnorePrintWhiteX is false
constexpr std::size_t bPrintWhiteY = 2959;   // 1 when bIgnorePrintWhiteY is false
constexpr std::size_t multipleWhiteInk = 2960;
constexpr std::size_t fYAddDistance = 2964;
constexpr std::size_t nFeatherPercent = 2968;
// SColorBarSetting
constexpr std::size_t fStripeOffset = 2972;
constexpr std::size_t fStripeWidth = 2976;
constexpr std::size_t StripePosition = 2980;
constexpr std::size_t NormalStripeType = 2984;
// SBaseSetting, continued
constexpr std::size_t fFeatherWavelength = 2988;
constexpr std::size_t nSpotColor1Mask = 2992;
constexpr std::size_t nSpotColor2Mask = 2994;
constexpr std::size_t nLayerColorArray = 2996;
constexpr std::size_t fZero3000 = 3000;
constexpr std::size_t fZero3004 = 3004;
constexpr std::size_t fZero3012 = 3012;
constexpr std::size_t bMirrorX = 3016;
constexpr std::size_t nWhiteInkLayer = 3017;
constexpr std::size_t bReversePrint = 3018;
constexpr std::size_t multipleInk = 3019;
// SExtensionSetting
constexpr std::size_t FlatSpaceY = 3084;
constexpr std::size_t LineWidth = 3090;
constexpr std::size_t bYBackOrigin = 3091;
constexpr std::size_t ManualSprayFrequency = 3092;
constexpr std::size_t ManualSprayTime = 3094;
constexpr std::size_t idleFlashUseStrongParams = 3206;
constexpr std::size_t ExquisiteFeather = 3251;
constexpr std::size_t bJointFeather = 3257;
constexpr std::size_t ConstantStep = 3258;
constexpr std::size_t OnePassSkipWhite = 3273;
constexpr std::size_t nCalibrationNum = 3276;
constexpr std::size_t nCalibrationNoStep = 3277;
// SUVSetting
constexpr std::size_t fLeftDisFromNozzel = 3928;
constexpr std::size_t fRightDisFromNozzel = 3932;
constexpr std::size_t fShutterOpenDistance = 3936;
constexpr std::size_t iLeftRightMask = 3940;
// SZSetting
constexpr std::size_t fSensorPosZ = 3956;
constexpr std::size_t fHeadToPaper = 3960;
constexpr std::size_t fMesureHeight = 3964;
constexpr std::size_t fMesureXCoor = 3968;
constexpr std::size_t fMesureMaxLen = 3972;
constexpr std::size_t fMeasureSpeedZ = 3976;   // int16, truncated toward zero
constexpr std::size_t fMesureCoor = 3984;
// SPrinterModeSetting: 488 bytes, zeroed before it is filled
constexpr std::size_t printerMode = 3988;
constexpr std::size_t printerModeSize = 488;
constexpr std::size_t layerNum = 3988;
constexpr std::size_t baseLayerIndex = 3989;
constexpr std::size_t layers = 3992;   // 60 bytes per layer record
constexpr std::size_t maxLayers = 8;
constexpr std::size_t nEnablelayer = 4472;

constexpr std::size_t layer(std::size_t i) { return layers + sizeof(_LAYER_SETTING) * i; }
}  // namespace jp_ps

// Offset of a horizontal calibration cell inside _CALIBRATION_SETTING.
constexpr std::size_t jp_calibration_cell_offset(int dpi, int speed)
{
    return 700 + 528 * static_cast<std::size_t>(dpi) + 132 * static_cast<std::size_t>(speed);
}

// Little-endian field access by offset (the platforms we run on are little-endian).
template <typename T>
inline void jp_put(void* record, std::size_t offset, T value)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof(T));
}

template <typename T>
inline T jp_get(const void* record, std::size_t offset)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof(T));
    return value;
}

template <typename T>
inline void jp_put(_PRINTER_SETTING& ps, std::size_t offset, T value)
{
    jp_put<T>(static_cast<void*>(&ps), offset, value);
}

template <typename T>
inline T jp_get(const _PRINTER_SETTING& ps, std::size_t offset)
{
    return jp_get<T>(static_cast<const void*>(&ps), offset);
}

// Layout checks.
static_assert(sizeof(_LAYER_SETTING) == 60, "_LAYER_SETTING size");
static_assert(offsetof(_LAYER_SETTING, curYinterleaveNum) == 0, "");
static_assert(offsetof(_LAYER_SETTING, YContinueHead) == 1, "");
static_assert(offsetof(_LAYER_SETTING, curLayerType) == 2, "");
static_assert(offsetof(_LAYER_SETTING, layerYOffset) == 4, "");
static_assert(offsetof(_LAYER_SETTING, subLayerNum) == 8, "");
static_assert(offsetof(_LAYER_SETTING, printColor) == 12, "");
static_assert(offsetof(_LAYER_SETTING, nlayersource) == 44, "");
static_assert(offsetof(_LAYER_SETTING, ndataSource) == 46, "");
static_assert(offsetof(_LAYER_SETTING, columnNum) == 56, "");
static_assert(offsetof(_LAYER_SETTING, EnableColumn) == 57, "");
static_assert(offsetof(_LAYER_SETTING, nEnableLine) == 58, "");

static_assert(sizeof(_CALIBRATION_CELL) == 132, "_CALIBRATION_CELL size");
static_assert(offsetof(_CALIBRATION_CELL, XLeftArray) == 0, "");
static_assert(offsetof(_CALIBRATION_CELL, XRightArray) == 64, "");
static_assert(offsetof(_CALIBRATION_CELL, SpdRevise) == 128, "");

static_assert(sizeof(_CALIBRATION_SETTING) == 2812, "_CALIBRATION_SETTING size");
static_assert(offsetof(_CALIBRATION_SETTING, nStepPerHead) == 0, "");
static_assert(offsetof(_CALIBRATION_SETTING, nPassStepArray) == 4, "");
static_assert(offsetof(_CALIBRATION_SETTING, nVerticalArray) == 436, "");
static_assert(offsetof(_CALIBRATION_SETTING, cells) == 700, "");
static_assert(jp_calibration_cell_offset(3, 3) + sizeof(_CALIBRATION_CELL) == sizeof(_CALIBRATION_SETTING), "");

static_assert(sizeof(_PRINTER_SETTING) == 4492, "_PRINTER_SETTING size");
static_assert(offsetof(_PRINTER_SETTING, head) == 0, "");
static_assert(offsetof(_PRINTER_SETTING, calibration) == jp_ps::calibration, "");
static_assert(offsetof(_PRINTER_SETTING, body) == 2828, "");
static_assert(jp_ps::layer(jp_ps::maxLayers) <= jp_ps::nEnablelayer, "layer records overlap nEnablelayer");
static_assert(jp_ps::printerMode + jp_ps::printerModeSize == 4476, "");
static_assert(jp_ps::fMesureCoor + 4 <= jp_ps::printerMode, "");

static_assert(sizeof(_JOB_SETTING) == 12, "_JOB_SETTING size");
static_assert(offsetof(_JOB_SETTING, bReversePrint) == 0, "");
static_assert(offsetof(_JOB_SETTING, Yorg) == 1, "");
static_assert(offsetof(_JOB_SETTING, nReserved4) == 4, "");

static_assert(sizeof(_SEVICE_SETTING) == 24, "_SEVICE_SETTING size");
static_assert(offsetof(_SEVICE_SETTING, unColorMask) == 0, "");
static_assert(offsetof(_SEVICE_SETTING, unPassMask) == 4, "");
static_assert(offsetof(_SEVICE_SETTING, nCalibrationHeadIndex) == 8, "");
static_assert(offsetof(_SEVICE_SETTING, nReserved12) == 12, "");
static_assert(offsetof(_SEVICE_SETTING, nReserved16) == 16, "");
static_assert(offsetof(_SEVICE_SETTING, Vsd2ToVsd3_ColorDeep) == 21, "");

static_assert(sizeof(JP_UV_OFFSETS) == 32, "JP_UV_OFFSETS size");

static_assert(sizeof(_REALTIME_INFO) == 364, "_REALTIME_INFO size");
static_assert(offsetof(_REALTIME_INFO, nVoltageNum) == 12, "");
static_assert(offsetof(_REALTIME_INFO, fSetTemperature) == 60, "");
static_assert(offsetof(_REALTIME_INFO, fCurTemperature) == 92, "");
static_assert(offsetof(_REALTIME_INFO, fAdjustVoltage) == 156, "");
static_assert(offsetof(_REALTIME_INFO, fBaseVoltage) == 220, "");
static_assert(offsetof(_REALTIME_INFO, szHeadName) == 348, "");
static_assert(sizeof(_REALTIME_INFO) * JP_MAX_HEADS == 5824, "");

static_assert(sizeof(_MULTI_IMAGE_INFO) == 312, "_MULTI_IMAGE_INFO size");
static_assert(offsetof(_MULTI_IMAGE_INFO, dXPos) == 0, "");
static_assert(offsetof(_MULTI_IMAGE_INFO, dYPos) == 8, "");
static_assert(offsetof(_MULTI_IMAGE_INFO, dReserved16) == 16, "");
static_assert(offsetof(_MULTI_IMAGE_INFO, dReserved24) == 24, "");
static_assert(offsetof(_MULTI_IMAGE_INFO, dWidth) == 32, "");
static_assert(offsetof(_MULTI_IMAGE_INFO, dHeight) == 40, "");
static_assert(offsetof(_MULTI_IMAGE_INFO, szFilePath) == 48, "");

static_assert(sizeof(_BOARD_SETTING) == 128, "_BOARD_SETTING size");
static_assert(offsetof(_BOARD_SETTING, nEncoder) == 1, "");
static_assert(offsetof(_BOARD_SETTING, nWidth) == 3, "");
static_assert(offsetof(_BOARD_SETTING, nColorNum) == 4, "");
static_assert(offsetof(_BOARD_SETTING, nGroupNum) == 5, "");
static_assert(offsetof(_BOARD_SETTING, nWhiteInkNum) == 26, "");
static_assert(offsetof(_BOARD_SETTING, unFlags) == 28, "");
static_assert(offsetof(_BOARD_SETTING, nValidMark) == 64, "");
static_assert(offsetof(_BOARD_SETTING, nOriginEndBufferDis) == 68, "");
static_assert(offsetof(_BOARD_SETTING, nEndBufferDis) == 72, "");
static_assert(offsetof(_BOARD_SETTING, nPlatformDisX) == 76, "");
static_assert(offsetof(_BOARD_SETTING, nGratingResolution) == 80, "");
static_assert(offsetof(_BOARD_SETTING, nHeadBoardNum) == 86, "");
static_assert(offsetof(_BOARD_SETTING, nAdapterPorts) == 87, "");
static_assert(offsetof(_BOARD_SETTING, nPrintResolution) == 88, "");
static_assert(offsetof(_BOARD_SETTING, nTopologicalMode) == 96, "");
static_assert(offsetof(_BOARD_SETTING, ucFixed97) == 97, "");
static_assert(offsetof(_BOARD_SETTING, ucFixed98) == 98, "");
static_assert(offsetof(_BOARD_SETTING, ucFixed99) == 99, "");
static_assert(offsetof(_BOARD_SETTING, ucFixed100) == 100, "");

static_assert(sizeof(_BOARD_DATA) == JP_BOARD_DATA_SIZE, "_BOARD_DATA size");
static_assert(offsetof(_BOARD_DATA, nYResolution) == 4, "");
static_assert(offsetof(_BOARD_DATA, fMaxDeviationPos) == 8, "");
static_assert(offsetof(_BOARD_DATA, fDoubleYRatio) == 16, "");
static_assert(offsetof(_BOARD_DATA, ucCorrectionBias) == 28, "");

static_assert(sizeof(_USER_SET_INFO) == 64, "_USER_SET_INFO size");
static_assert(offsetof(_USER_SET_INFO, nValidMark) == 0, "");
static_assert(offsetof(_USER_SET_INFO, nInkSupplyOvertime) == 20, "");

static_assert(sizeof(_WHITE_INK_CYCLE_PARAM) == 16, "_WHITE_INK_CYCLE_PARAM size");
static_assert(offsetof(_WHITE_INK_CYCLE_PARAM, nReserved0) == 0, "");
static_assert(offsetof(_WHITE_INK_CYCLE_PARAM, nCyclePeriodMs) == 4, "");
static_assert(offsetof(_WHITE_INK_CYCLE_PARAM, nCycleIntervalMs) == 8, "");
static_assert(offsetof(_WHITE_INK_CYCLE_PARAM, nStirPeriod) == 12, "");
static_assert(offsetof(_WHITE_INK_CYCLE_PARAM, nStirInterval) == 14, "");

static_assert(std::is_trivially_copyable<_PRINTER_SETTING>::value && std::is_standard_layout<_PRINTER_SETTING>::value, "");
static_assert(std::is_trivially_copyable<_REALTIME_INFO>::value && std::is_standard_layout<_REALTIME_INFO>::value, "");
