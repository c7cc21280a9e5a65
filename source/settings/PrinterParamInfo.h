#pragma once

#include "JobPrintRecords.h" // _LAYER_SETTING: the board's own layer format

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One entry of the list of resolutions that print files may have.
struct _RESOLUTION_ENTRY
{
    int XDPI = 0;
    int YDPI = 0;
};

// Every printer setting of the model in use: one field per key of printer.ini, named after the
// key, plus a few fields that exist only while the program runs. Flags and bytes keep the low
// byte of the integer in the file. The arrays are empty until the settings are loaded.
struct _PRINTER_PARAM_INFO
{
    // Every number 0, every flag false, both paths empty, every array empty or zero.
    void Reset();
    // Empties every array that is loaded with the settings.
    void FreeArrays();

    // [SFrequencySetting]
    int nResolutionX = 0;
    int nResolutionY = 0;
    int nBidirection = 0;
    int nPass = 0;
    int nSpeed = 0;
    std::uint8_t bUsePrinterSetting = 0;
    double fXOrigin = 0;
    // [BidirReviseDpi%1] SpdRevise%1: [resolution index][speed index]
    std::array<std::array<int, 4>, 4> SpdRevise = {};
    // [SCalibrationHorizonSetting]
    std::vector<int> XLeftArray; // 64
    std::vector<int> XRightArray; // 64
    // [SCalibrationHorizonSetting]
    int Min = 0;
    int Max = 0;
    // [SCalibrationSetting]
    int nStepPerHead = 0;
    std::vector<int> nPassStepArray; // 108
    std::vector<int> nVerticalArray; // 64
    // [SColorBarSetting]
    double fStripeOffset = 0;
    double fStripeWidth = 0;
    int StripePosition = 0;
    int NormalStripeType = 0;
    // [SBaseSetting]
    double fLeftMargin = 0;
    double fPaperWidth = 0;
    double fTopMargin = 0;
    double fPaperHeight = 0;
    double fZSpace = 0;
    double fPaperThick = 0;
    double fYOrigin = 0;
    double fJobSpace = 0;
    double fStepTime = 0;
    int nAccDistance = 0;
    double fMeasureMargin = 0;
    int nAdvanceFeatherPercent = 0;
    int nFeatherType = 0;
    int nXResutionDiv = 0;
    std::uint8_t bStepOnePixel = 0;
    std::uint8_t bFeatherMax = 0;
    int nYPrintSpeed = 0;
    std::uint8_t bMeasureBeforePrint = 0;
    std::uint8_t bAutoYCalibration = 0;
    std::uint8_t bYPrintContinue = 0;
    std::uint8_t bUseMediaSensor = 0;
    std::uint8_t bIgnorePrintWhiteX = 0;
    std::uint8_t bIgnorePrintWhiteY = 0;
    int multipleWhiteInk = 0;
    double fYAddDistance = 0;
    int nFeatherPercent = 0;
    double fFeatherWavelength = 0;
    int nSpotColor1Mask = 0;
    int nSpotColor2Mask = 0;
    int nLayerColorArray = 0;
    std::uint8_t bMirrorX = 0;
    int nWhiteInkLayer = 0;
    std::uint8_t bReversePrint = 0;
    int multipleInk = 0;
    // [SMoveSetting]
    int nXMoveSpeed = 0;
    int nYMoveSpeed = 0;
    int nZMoveSpeed = 0;
    int n4MoveSpeed = 0;
    // [SCleanerSetting]
    int nCleanerPassInterval = 0;
    int nSprayPassInterval = 0;
    int nCleanerTimes = 0;
    int nSprayFireInterval = 0;
    std::uint8_t bSprayWhileIdle = 0;
    std::uint8_t bSprayBeforePrint = 0;
    int nPauseTimeAfterSpraying = 0;
    int nPauseTimeAfterCleaning = 0;
    // [SRealTimeCurrentInfo]
    std::vector<double> cTemperatureSet; // 20
    std::vector<double> cVoltage; // 64
    std::vector<double> cVoltageBase; // 64
    // [SRealTimeCurrentInfo]
    double MinTemperature = 0;
    double MaxTemperature = 0;
    double MinVoltage = 0;
    double MaxVoltage = 0;
    double MinVoltageBase = 0;
    double MaxVoltageBase = 0;
    // [SUVSetting]
    double fLeftDisFromNozzel = 0;
    double fRightDisFromNozzel = 0;
    double fShutterOpenDistance = 0;
    int iLeftRightMask = 0;
    // [SZSetting]
    double fSensorPosZ = 0;
    double fHeadToPaper = 0;
    double fMesureHeight = 0;
    double fMesureXCoor = 0;
    double fMesureMaxLen = 0;
    double fMeasureSpeedZ = 0;
    double fMesureCoor = 0;
    // [SPrinterProperty]
    int nRev1 = 0;
    double fQepPerInchY = 0;
    std::uint8_t bSupportFeather = 0;
    std::uint8_t bSupportHeadHeat = 0;
    double fPulsePerInchX = 0;
    double fPulsePerInchY = 0;
    double fPulsePerInchZ = 0;
    // [SJobSetting]
    std::uint8_t bReversePrintJob = 0;
    int Yorg = 0;
    int JobIndex = 0;
    int nJobID = 0;
    // [SBoardSetting]
    int m_nEncoder = 0;
    int m_nHeadType = 0;
    int m_nColorNum = 0;
    int m_nGroupNum = 0;
    double m_fHeadXColorSpace = 0;
    double m_fHeadXGroupSpace = 0;
    int m_nBitFlag = 0;
    int AccSpaceL = 0;
    int AccSpaceR = 0;
    int FlatSpace = 0;
    int uRasterSense = 0;
    int uPrintSence = 0;
    double MMToPulse = 0;
    // [SExtensionSetting]
    double FlatSpaceY = 0;
    std::uint8_t LineWidth = 0;
    std::uint8_t bYBackOrigin = 0;
    int ManualSprayFrequency = 0;
    int ManualSprayTime = 0;
    std::uint8_t idleFlashUseStrongParams = 0;
    std::uint8_t ExquisiteFeather = 0;
    std::uint8_t bJointFeather = 0;
    std::uint8_t ConstantStep = 0;
    std::uint8_t OnePassSkipWhite = 0;
    int nCalibrationNum = 0;
    std::uint8_t nCalibrationNoStep = 0;
    // [DOUBLE_YAXIS]
    int YResolution = 0;
    double fMaxoffsetpos = 0;
    double DoubeYRatio = 0;
    std::uint8_t bCorrectoffset = 0;
    // [SSeviceSetting]
    int unColorMask = 0;
    int unPassMask = 0;
    int nCalibrationHeadIndex = 0;
    int nBit2Mode = 0;
    int Vsd2ToVsd3_ColorDeep = 0;
    // [SPrinterModeSetting]
    int layerNum = 0;
    int baseLayerIndex = 0;
    int nEnablelayer = 0;
    // [LayerSetting%1], layerNum records as loaded
    std::vector<_LAYER_SETTING> LayerSetting;
    // [UVOffsetDistanceUI]
    std::array<double, 8> OffsetDistArray = {};
    // [ColorOfChannel] channel%1
    std::vector<int> ColorOfChannel; // 16
    // [NQ]
    int CurrentColorMode = 0;
    int copytoalljobs = 0;
    double totalprintedlength = 0;
    int autodeleteprn = 0;
    int systemofunit = 0;
    int CurrentDpiAndSpeed = 0;
    double MoveLength = 0;
    double ZMoveLength = 0;
    std::uint8_t IsJobPrinting = 0; // runtime
    int cntofcolormode = 0; // runtime, from colormodecfg.ini
    std::vector<std::wstring> colorModeName; // runtime, from colormodecfg.ini
    int cntofres = 0;
    // [resolution%1], cntofres entries
    std::vector<_RESOLUTION_ENTRY> resolution;
    // [NQ]
    double previewthreshold = 0;
    int previewautooff = 0;
    double maxmargin = 0;
    double maxheader = 0.0;
    int CurCalibrationType = 0; // runtime
    int StepPass = 0;
    int CalibrateType = 0;
    int HeadCount = 0;
    int PieceOfHead = 0;
    int HeadRows = 0;
    std::uint8_t IsCenteredPrint = 0;
    int FeatherIntensity = 0;
    int UIWhiteOrVarnish = 0;
    int WhiteNum = 0;
    int VarnishNum = 0;
    int CalibrationSubType = 0; // runtime
    int RasterDPIType = 0;
    int PrinterType = 0;
    QString FirmwareFile; // runtime
    QString WaveformFile; // runtime
    // [EditImage]
    std::uint8_t IsCopyPrint = 0;
    int XCopyCnt = 0;
    int YCopyCnt = 0;
    double XCopyGap = 0;
    double YCopyGap = 0;
    // [WhiteInkFunc]
    double CycleTime = 0;
    double CycleInterval = 0;
    int StirTime = 0;
    int StirInterval = 0;
    std::uint8_t RuntimeFlag = 0; // runtime
};
