#pragma once

#include "CountedInstance.h"
#include "JobPrintRecords.h" // _LAYER_SETTING: the board's own layer format
#include "PrinterParamInfo.h"

#include <QReadWriteLock>
#include <QString>

#include <memory>

class QColorModeCfgParam;
struct _COLOR_MODE_INFO;
class QIniFile;

// The settings store: every printer setting of the printer model in use, loaded from the model's
// printer.ini (program folder + "/ini/" + model folder + "printer.ini").
//
// One process-wide, reference-counted instance per settings file: GetInstance() hands it out with
// one more reference and every holder gives it back once with Release().
//
// Every key of printer.ini has a getter named get_ and the key (get_nPass); a key the program may
// change has a setter named set_ and the key (set_nPass). Keys with a number take it as an index
// (get_XLeftArray(i) for XLeftArray%1). Getters may be called from any thread; they take the
// store's read lock only while they copy the value. A setter stores the value under the write
// lock, releases the lock, then writes that one key into printer.ini at once (the whole file is
// rewritten atomically): integers in decimal, flags as 0 or 1, reals with exactly four decimals.
// A setter returns the result of the write; the value stays in memory whatever the write gives.
// An index outside the array gives 0 (or -1 for the resolution list) from a getter and false from
// a setter, which then stores nothing. A real that is NaN or infinite is refused with false.
// Lengths are held in inches; the pages show them in mm or inch.
constexpr double kMmPerInch = 25.4;

class QPrinterCfgParam : public CountedInstance<QPrinterCfgParam, 2>
{
    friend class CountedInstance<QPrinterCfgParam, 2>;

public:
    // Result codes of GetInstance() and ReloadInstance().
    static constexpr int kErrSettings = 202;     // printer ID outside 0..250, or a key missing or bad
    static constexpr int kErrFileUnreadable = 204; // the settings file cannot be read or parsed

    // A layerNum outside 0..8 or a cntofres outside 0..64 in printer.ini fails the load with 202.
    static constexpr int kMaxLayers = 8;
    static constexpr int kMaxCount = 64;

    // The store of settings file nIndex (0: printer.ini, 1: PrinterH1.ini) with one more
    // reference, created and loaded on first use. Null on failure, with the code in *pErr.
    // *pErr is set to 0 when this call created the store, and left untouched when the store
    // already existed, so callers set it to 0 before the call. An nIndex other than 0 or 1 is
    // refused with 202.
    static QPrinterCfgParam* GetInstance(int* pErr, int nIndex);

    // For a holder: reloads the model's file into the same store when the printer ID has changed
    // since it was loaded, and returns the store without adding a reference. On a failed reload
    // (*pErr 204 or 202) or a printer ID outside 0..250 (*pErr 202) the store is emptied to its
    // defaults and still returned. When no store exists yet it does what GetInstance() does.
    static QPrinterCfgParam* ReloadInstance(int* pErr, int nIndex);

    // [SFrequencySetting]
    int get_nResolutionX() const;
    bool set_nResolutionX(int value);
    int get_nResolutionY() const;
    bool set_nResolutionY(int value);
    int get_nBidirection() const;
    bool set_nBidirection(int value);
    int get_nPass() const;
    bool set_nPass(int value);
    int get_nSpeed() const;
    bool set_nSpeed(int value);
    bool get_bUsePrinterSetting() const;
    bool set_bUsePrinterSetting(bool value);
    double get_fXOrigin() const;
    bool set_fXOrigin(double value);

    // [BidirReviseDpi%1] SpdRevise%1: dpi is the resolution index, speed the speed index, 0..3
    int get_SpdRevise(int dpi, int speed) const;
    bool set_SpdRevise(int dpi, int speed, int value);

    // [SCalibrationHorizonSetting] XLeftArray%1, index 0..63
    int get_XLeftArray(int i) const;
    bool set_XLeftArray(int i, int value);
    // [SCalibrationHorizonSetting] XRightArray%1, index 0..63
    int get_XRightArray(int i) const;
    bool set_XRightArray(int i, int value);

    // [SCalibrationHorizonSetting]
    int get_Min() const;
    int get_Max() const;

    // [SCalibrationSetting]
    int get_nStepPerHead() const;
    bool set_nStepPerHead(int value);

    // [SCalibrationSetting] nPassStepArray%1, index 0..107
    int get_nPassStepArray(int i) const;
    bool set_nPassStepArray(int i, int value);

    // [SCalibrationSetting] nVerticalArray%1, index 0..63
    int get_nVerticalArray(int i) const;
    bool set_nVerticalArray(int i, int value);

    // [SColorBarSetting]
    double get_fStripeOffset() const;
    bool set_fStripeOffset(double value);
    double get_fStripeWidth() const;
    bool set_fStripeWidth(double value);
    int get_StripePosition() const;
    bool set_StripePosition(int value);
    int get_NormalStripeType() const;
    bool set_NormalStripeType(int value);

    // [SBaseSetting]
    double get_fLeftMargin() const;
    bool set_fLeftMargin(double value);
    double get_fPaperWidth() const;
    bool set_fPaperWidth(double value);
    double get_fTopMargin() const;
    bool set_fTopMargin(double value);
    double get_fPaperHeight() const;
    bool set_fPaperHeight(double value);
    double get_fZSpace() const;
    bool set_fZSpace(double value);
    double get_fPaperThick() const;
    bool set_fPaperThick(double value);
    double get_fYOrigin() const;
    bool set_fYOrigin(double value);
    double get_fJobSpace() const;
    bool set_fJobSpace(double value);
    double get_fStepTime() const;
    bool set_fStepTime(double value);
    int get_nAccDistance() const;
    bool set_nAccDistance(int value);
    double get_fMeasureMargin() const;
    bool set_fMeasureMargin(double value);
    int get_nAdvanceFeatherPercent() const;
    bool set_nAdvanceFeatherPercent(int value);
    int get_nFeatherType() const;
    bool set_nFeatherType(int value);
    int get_nXResutionDiv() const;
    bool set_nXResutionDiv(int value);
    bool get_bStepOnePixel() const;
    bool set_bStepOnePixel(bool value);
    bool get_bFeatherMax() const;
    bool set_bFeatherMax(bool value);
    int get_nYPrintSpeed() const;
    bool set_nYPrintSpeed(int value);
    bool get_bMeasureBeforePrint() const;
    bool set_bMeasureBeforePrint(bool value);
    bool get_bAutoYCalibration() const;
    bool set_bAutoYCalibration(bool value);
    bool get_bYPrintContinue() const;
    bool set_bYPrintContinue(bool value);
    bool get_bUseMediaSensor() const;
    bool set_bUseMediaSensor(bool value);
    bool get_bIgnorePrintWhiteX() const;
    bool set_bIgnorePrintWhiteX(bool value);
    bool get_bIgnorePrintWhiteY() const;
    bool set_bIgnorePrintWhiteY(bool value);
    int get_multipleWhiteInk() const;
    bool set_multipleWhiteInk(int value);
    double get_fYAddDistance() const;
    bool set_fYAddDistance(double value);
    int get_nFeatherPercent() const;
    bool set_nFeatherPercent(int value);
    double get_fFeatherWavelength() const;
    bool set_fFeatherWavelength(double value);
    int get_nSpotColor1Mask() const;
    bool set_nSpotColor1Mask(int value);
    int get_nSpotColor2Mask() const;
    bool set_nSpotColor2Mask(int value);
    int get_nLayerColorArray() const;
    bool set_nLayerColorArray(int value);
    bool get_bMirrorX() const;
    bool set_bMirrorX(bool value);
    int get_nWhiteInkLayer() const;
    bool set_nWhiteInkLayer(int value);
    bool get_bReversePrint() const;
    bool set_bReversePrint(bool value);
    int get_multipleInk() const;
    bool set_multipleInk(int value);

    // [SMoveSetting]
    int get_nXMoveSpeed() const;
    bool set_nXMoveSpeed(int value);
    int get_nYMoveSpeed() const;
    bool set_nYMoveSpeed(int value);
    int get_nZMoveSpeed() const;
    bool set_nZMoveSpeed(int value);
    int get_n4MoveSpeed() const;
    bool set_n4MoveSpeed(int value);

    // [SCleanerSetting]
    int get_nCleanerPassInterval() const;
    bool set_nCleanerPassInterval(int value);
    int get_nSprayPassInterval() const;
    bool set_nSprayPassInterval(int value);
    int get_nCleanerTimes() const;
    bool set_nCleanerTimes(int value);
    int get_nSprayFireInterval() const;
    bool set_nSprayFireInterval(int value);
    bool get_bSprayWhileIdle() const;
    bool set_bSprayWhileIdle(bool value);
    bool get_bSprayBeforePrint() const;
    bool set_bSprayBeforePrint(bool value);
    int get_nPauseTimeAfterSpraying() const;
    bool set_nPauseTimeAfterSpraying(int value);
    int get_nPauseTimeAfterCleaning() const;
    bool set_nPauseTimeAfterCleaning(int value);

    // [SRealTimeCurrentInfo] cTemperatureSet%1, index 0..19
    double get_cTemperatureSet(int i) const;
    bool set_cTemperatureSet(int i, double value);

    // [SRealTimeCurrentInfo] cVoltage%1, index 0..63
    double get_cVoltage(int i) const;
    bool set_cVoltage(int i, double value);
    // [SRealTimeCurrentInfo] cVoltageBase%1, index 0..63
    double get_cVoltageBase(int i) const;
    bool set_cVoltageBase(int i, double value);

    // [SRealTimeCurrentInfo]
    double get_MinTemperature() const;
    double get_MaxTemperature() const;
    double get_MinVoltage() const;
    double get_MaxVoltage() const;
    double get_MinVoltageBase() const;
    double get_MaxVoltageBase() const;

    // [SUVSetting]
    double get_fLeftDisFromNozzel() const;
    bool set_fLeftDisFromNozzel(double value);
    double get_fRightDisFromNozzel() const;
    bool set_fRightDisFromNozzel(double value);
    double get_fShutterOpenDistance() const;
    bool set_fShutterOpenDistance(double value);
    int get_iLeftRightMask() const;
    bool set_iLeftRightMask(int value);

    // [SZSetting]
    double get_fSensorPosZ() const;
    bool set_fSensorPosZ(double value);
    double get_fHeadToPaper() const;
    bool set_fHeadToPaper(double value);
    double get_fMesureHeight() const;
    bool set_fMesureHeight(double value);
    double get_fMesureXCoor() const;
    bool set_fMesureXCoor(double value);
    double get_fMesureMaxLen() const;
    bool set_fMesureMaxLen(double value);
    double get_fMeasureSpeedZ() const;
    bool set_fMeasureSpeedZ(double value);
    double get_fMesureCoor() const;
    bool set_fMesureCoor(double value);

    // [SPrinterProperty]
    int get_nRev1() const;
    bool set_nRev1(int value);
    double get_fQepPerInchY() const;
    bool set_fQepPerInchY(double value);
    bool get_bSupportFeather() const;
    bool set_bSupportFeather(bool value);
    bool get_bSupportHeadHeat() const;
    bool set_bSupportHeadHeat(bool value);
    double get_fPulsePerInchX() const;
    bool set_fPulsePerInchX(double value);
    double get_fPulsePerInchY() const;
    bool set_fPulsePerInchY(double value);
    double get_fPulsePerInchZ() const;
    bool set_fPulsePerInchZ(double value);

    // [SJobSetting]
    bool get_bReversePrintJob() const;
    bool set_bReversePrintJob(bool value);
    int get_Yorg() const;
    bool set_Yorg(int value);
    int get_JobIndex() const;
    bool set_JobIndex(int value);
    int get_nJobID() const;
    bool set_nJobID(int value);

    // [SBoardSetting]
    int get_m_nEncoder() const;
    bool set_m_nEncoder(int value);
    int get_m_nHeadType() const;
    bool set_m_nHeadType(int value);
    int get_m_nColorNum() const;
    bool set_m_nColorNum(int value);
    int get_m_nGroupNum() const;
    bool set_m_nGroupNum(int value);
    double get_m_fHeadXColorSpace() const;
    bool set_m_fHeadXColorSpace(double value);
    double get_m_fHeadXGroupSpace() const;
    bool set_m_fHeadXGroupSpace(double value);
    int get_m_nBitFlag() const;
    bool set_m_nBitFlag(int value);
    int get_AccSpaceL() const;
    bool set_AccSpaceL(int value);
    int get_AccSpaceR() const;
    bool set_AccSpaceR(int value);
    int get_FlatSpace() const;
    bool set_FlatSpace(int value);
    int get_uRasterSense() const;
    bool set_uRasterSense(int value);
    int get_uPrintSence() const;
    bool set_uPrintSence(int value);
    double get_MMToPulse() const;
    bool set_MMToPulse(double value);

    // [SExtensionSetting]
    double get_FlatSpaceY() const;
    bool set_FlatSpaceY(double value);
    unsigned char get_LineWidth() const;
    bool set_LineWidth(unsigned char value);
    bool get_bYBackOrigin() const;
    bool set_bYBackOrigin(bool value);
    int get_ManualSprayFrequency() const;
    bool set_ManualSprayFrequency(int value);
    int get_ManualSprayTime() const;
    bool set_ManualSprayTime(int value);
    bool get_idleFlashUseStrongParams() const;
    bool set_idleFlashUseStrongParams(bool value);
    bool get_ExquisiteFeather() const;
    bool set_ExquisiteFeather(bool value);
    bool get_bJointFeather() const;
    bool set_bJointFeather(bool value);
    bool get_ConstantStep() const;
    bool set_ConstantStep(bool value);
    bool get_OnePassSkipWhite() const;
    bool set_OnePassSkipWhite(bool value);
    int get_nCalibrationNum() const;
    bool set_nCalibrationNum(int value);
    unsigned char get_nCalibrationNoStep() const;
    bool set_nCalibrationNoStep(unsigned char value);

    // [DOUBLE_YAXIS]
    int get_YResolution() const;
    bool set_YResolution(int value);
    double get_fMaxoffsetpos() const;
    bool set_fMaxoffsetpos(double value);
    double get_DoubeYRatio() const;
    bool set_DoubeYRatio(double value);
    bool get_bCorrectoffset() const;
    bool set_bCorrectoffset(bool value);

    // [SSeviceSetting]
    int get_unColorMask() const;
    bool set_unColorMask(int value);
    int get_unPassMask() const;
    bool set_unPassMask(int value);
    int get_nCalibrationHeadIndex() const;
    bool set_nCalibrationHeadIndex(int value);
    int get_nBit2Mode() const;
    bool set_nBit2Mode(int value);
    int get_Vsd2ToVsd3_ColorDeep() const;
    bool set_Vsd2ToVsd3_ColorDeep(int value);

    // [SPrinterModeSetting]
    int get_layerNum() const;
    // False, and nothing changed, for a count outside 0..8.
    bool set_layerNum(int value);
    int get_baseLayerIndex() const;
    bool set_baseLayerIndex(int value);
    int get_nEnablelayer() const;
    bool set_nEnablelayer(int value);

    // [LayerSetting%1]: a copy of layer record i, a zeroed record for an index not held;
    // the setter refuses an index not below layerNum or not below the records held and
    // writes the eleven keys of the record.
    _LAYER_SETTING get_LayerSetting(int i) const;
    bool set_LayerSetting(int i, const _LAYER_SETTING& record);
    // Number of layer records held: the layerNum loaded from printer.ini.
    int get_LayerSettingCount() const;

    // [UVOffsetDistanceUI] OffsetDistArray%1, index 0..7
    double get_OffsetDistArray(int i) const;
    bool set_OffsetDistArray(int i, double value);

    // [ColorOfChannel] channel%1, channel 0..15
    int get_ColorOfChannel(int channel) const;

    // [NQ]
    int get_CurrentColorMode() const;
    bool set_CurrentColorMode(int value);
    int get_copytoalljobs() const;
    bool set_copytoalljobs(int value);
    double get_totalprintedlength() const;
    bool set_totalprintedlength(double value);
    int get_autodeleteprn() const;
    bool set_autodeleteprn(const int& value);
    int get_systemofunit() const;
    bool set_systemofunit(int value);
    int get_CurrentDpiAndSpeed() const;
    bool set_CurrentDpiAndSpeed(int value);
    double get_MoveLength() const;
    bool set_MoveLength(double value);
    double get_ZMoveLength() const;
    bool set_ZMoveLength(double value);
    int get_cntofres() const; // number of resolution entries

    // [resolution%1] XDPI, YDPI; -1 for an index outside 0..cntofres-1
    int get_resolutionXDPI(int i) const;
    int get_resolutionYDPI(int i) const;

    // [NQ]
    double get_previewthreshold() const;
    bool set_previewthreshold(double value);
    int get_previewautooff() const;
    bool set_previewautooff(int value);
    double get_maxmargin() const;
    double get_maxheader() const;
    int get_StepPass() const;
    bool set_StepPass(int value);
    int get_CalibrateType() const;
    bool set_CalibrateType(int value);
    int get_HeadCount() const;
    bool set_HeadCount(int value);
    int get_PieceOfHead() const;
    int get_HeadRows() const;
    bool set_HeadRows(int value);
    bool get_IsCenteredPrint() const;
    bool set_IsCenteredPrint(bool value);
    int get_FeatherIntensity() const;
    bool set_FeatherIntensity(int value);
    int get_UIWhiteOrVarnish() const;
    bool set_UIWhiteOrVarnish(int value);
    int get_WhiteNum() const;
    bool set_WhiteNum(int value);
    int get_VarnishNum() const;
    bool set_VarnishNum(int value);
    int get_RasterDPIType() const;
    bool set_RasterDPIType(int value);
    int get_PrinterType() const;
    bool set_PrinterType(int value);

    // [EditImage]
    bool get_IsCopyPrint() const;
    bool set_IsCopyPrint(bool value);
    int get_XCopyCnt() const;
    bool set_XCopyCnt(int value);
    int get_YCopyCnt() const;
    bool set_YCopyCnt(int value);
    double get_XCopyGap() const;
    bool set_XCopyGap(double value);
    double get_YCopyGap() const;
    bool set_YCopyGap(double value);

    // [WhiteInkFunc]
    double get_CycleTime() const;
    bool set_CycleTime(double value);
    double get_CycleInterval() const;
    bool set_CycleInterval(double value);
    int get_StirTime() const;
    bool set_StirTime(int value);
    int get_StirInterval() const;
    bool set_StirInterval(int value);

    // Colour modes of colormodecfg.ini (no key in printer.ini): their number and the name of mode
    // i in lower case; an empty name for an index outside 0..count-1.
    int get_cntofcolormode() const;
    QString get_colorModeName(int i) const;

    // Values that live only while the program runs; never written to a file. Setters return true.
    int getCurCalibrationType() const;
    bool setCurCalibrationType(int value);
    bool getIsJobPrinting() const;
    bool setIsJobPrinting(bool value);
    int getCalibrationSubType() const;
    bool setCalibrationSubType(int value);
    QString getFirmwareFile() const;
    bool setFirmwareFile(QString value);
    QString getWaveformFile() const;
    bool setWaveformFile(QString value);
    bool getRuntimeFlag() const;
    bool setRuntimeFlag(bool value);

private:
    QPrinterCfgParam();
    ~QPrinterCfgParam();
    void OnLastRelease() { Close(); }

    static QPrinterCfgParam* GetInstanceLocked(int* pErr, int nIndex);
    static QString SettingsFilePath(int nPrinterId, int nIndex);
    static bool LoadRecord(const QIniFile& ini, _PRINTER_PARAM_INFO& p);

    int Open(int nIndex);
    void Close();
    void Reset();
    bool LoadAll();
    bool LoadPrinterMode(int nColorMode);
    bool LoadsWithMode(const _COLOR_MODE_INFO& mode) const;

    template <typename T>
    T Read(const T& field) const;
    template <typename Array>
    auto ReadAt(const Array& array, int i) const -> typename Array::value_type;
    bool WriteInt(int& field, int value, const char* group, const char* key);
    bool WriteFlag(std::uint8_t& field, bool value, const char* group, const char* key);
    bool WriteByte(std::uint8_t& field, unsigned char value, const char* group, const char* key);
    bool WriteReal(double& field, double value, const char* group, const char* key);
    template <typename Array>
    bool WriteIntAt(Array& array, int i, int value, const char* group, const char* keyPrefix);
    template <typename Array>
    bool WriteRealAt(Array& array, int i, double value, const char* group, const char* keyPrefix);

    // Guards every field below it.
    mutable QReadWriteLock m_lock;
    // Shared with setters that write outside the lock, so a reload never pulls it from under them.
    std::shared_ptr<QIniFile> m_pIniFile;
    int m_nLoadedPrinterId = -1;
    int m_nFileIndex = 0;
    QColorModeCfgParam* m_pColorModeCfg = nullptr;
    _PRINTER_PARAM_INFO m_info;
};
