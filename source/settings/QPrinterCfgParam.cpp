#include "QPrinterCfgParam.h"

#include "ModelFolders.h"
#include "PrinterGlobals.h"
#include "QColorModeCfgParam.h"
#include "QIniFile.h"
#include "SaveWholeFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

namespace {

constexpr int kFileCount = 2;
const char* const kFileNames[kFileCount] = {"printer.ini", "PrinterH1.ini"};

bool IsValidIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < kFileCount;
}

void SetError(int* pErr, int code)
{
    if (pErr)
        *pErr = code;
}

bool ReadInt(const QIniFile& ini, const QString& group, const QString& key, int& field)
{
    return ini.GetInt(group, key, field);
}

// Flags and bytes keep the low byte of the integer in the file.
bool ReadFlag(const QIniFile& ini, const QString& group, const QString& key, std::uint8_t& field)
{
    int value = 0;
    if (!ini.GetInt(group, key, value))
        return false;
    field = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

bool ReadByte(const QIniFile& ini, const QString& group, const QString& key, std::uint8_t& field)
{
    return ReadFlag(ini, group, key, field);
}

bool ReadReal(const QIniFile& ini, const QString& group, const QString& key, double& field)
{
    return ini.GetDouble(group, key, field);
}

// One layer record; each integer is narrowed into its field as the board's layout has it.
bool ReadLayer(const QIniFile& ini, int index, _LAYER_SETTING& layer)
{
    const QString group = QStringLiteral("LayerSetting%1").arg(index);
    int value = 0;
    double offset = 0.0;
    if (!ini.GetInt(group, QStringLiteral("curYinterleaveNum"), value))
        return false;
    layer.curYinterleaveNum = static_cast<std::uint8_t>(value & 0xFF);
    if (!ini.GetInt(group, QStringLiteral("YContinueHead"), value))
        return false;
    layer.YContinueHead = static_cast<std::uint8_t>(value & 0xFF);
    if (!ini.GetInt(group, QStringLiteral("curLayerType"), value))
        return false;
    layer.curLayerType = static_cast<std::uint8_t>(value & 0xFF);
    if (!ini.GetDouble(group, QStringLiteral("layerYOffset"), offset))
        return false;
    layer.layerYOffset = static_cast<float>(offset);
    if (!ini.GetInt(group, QStringLiteral("subLayerNum"), value))
        return false;
    layer.subLayerNum = static_cast<std::uint16_t>(value & 0xFFFF);
    if (!ini.GetInt(group, QStringLiteral("printColor"), value))
        return false;
    layer.printColor[0] = value;
    if (!ini.GetInt(group, QStringLiteral("nlayersource"), value))
        return false;
    layer.nlayersource = static_cast<std::uint16_t>(value & 0xFFFF);
    if (!ini.GetInt(group, QStringLiteral("ndataSource"), value))
        return false;
    layer.ndataSource[0] = static_cast<std::uint8_t>(value & 0xFF);
    if (!ini.GetInt(group, QStringLiteral("columnNum"), value))
        return false;
    layer.columnNum = static_cast<std::uint8_t>(value & 0xFF);
    if (!ini.GetInt(group, QStringLiteral("EnableColumn"), value))
        return false;
    layer.EnableColumn = static_cast<std::uint8_t>(value & 0xFF);
    if (!ini.GetInt(group, QStringLiteral("nEnableLine"), value))
        return false;
    layer.nEnableLine = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    return true;
}

} // namespace

void _PRINTER_PARAM_INFO::Reset()
{
    *this = _PRINTER_PARAM_INFO();
}

void _PRINTER_PARAM_INFO::FreeArrays()
{
    std::vector<int>().swap(XLeftArray);
    std::vector<int>().swap(XRightArray);
    std::vector<int>().swap(nPassStepArray);
    std::vector<int>().swap(nVerticalArray);
    std::vector<double>().swap(cTemperatureSet);
    std::vector<double>().swap(cVoltage);
    std::vector<double>().swap(cVoltageBase);
    std::vector<_LAYER_SETTING>().swap(LayerSetting);
    std::vector<_RESOLUTION_ENTRY>().swap(resolution);
    std::vector<int>().swap(ColorOfChannel);
    std::vector<std::wstring>().swap(colorModeName);
}

QPrinterCfgParam::QPrinterCfgParam() = default;

QPrinterCfgParam::~QPrinterCfgParam() = default;

QString QPrinterCfgParam::SettingsFilePath(int nPrinterId, int nIndex)
{
    return PrinterModelFilePath(nPrinterId, QLatin1String(kFileNames[nIndex]));
}

QPrinterCfgParam* QPrinterCfgParam::GetInstance(int* pErr, int nIndex)
{
    if (!IsValidPrinterId(g_nPrinterId) || !IsValidIndex(nIndex)) {
        SetError(pErr, kErrSettings);
        return nullptr;
    }
    QMutexLocker locker(&CreationMutex());
    return GetInstanceLocked(pErr, nIndex);
}

QPrinterCfgParam* QPrinterCfgParam::GetInstanceLocked(int* pErr, int nIndex)
{
    return AcquireLocked(nIndex, [pErr, nIndex] {
        auto* instance = new QPrinterCfgParam;
        const int result = instance->Open(nIndex);
        SetError(pErr, result);
        if (result == 0)
            return instance;
        instance->Close();
        delete instance;
        return static_cast<QPrinterCfgParam*>(nullptr);
    });
}

QPrinterCfgParam* QPrinterCfgParam::ReloadInstance(int* pErr, int nIndex)
{
    if (!IsValidIndex(nIndex)) {
        SetError(pErr, kErrSettings);
        return nullptr;
    }
    QMutexLocker locker(&CreationMutex());
    QPrinterCfgParam* instance = InstanceLocked(nIndex);
    if (!instance) {
        if (!IsValidPrinterId(g_nPrinterId)) {
            SetError(pErr, kErrSettings);
            return nullptr;
        }
        return GetInstanceLocked(pErr, nIndex);
    }

    const int nPrinterId = g_nPrinterId;
    if (!IsValidPrinterId(nPrinterId)) {
        SetError(pErr, kErrSettings);
        QWriteLocker write(&instance->m_lock);
        instance->Close();
        instance->Reset();
        return instance;
    }
    {
        QReadLocker read(&instance->m_lock);
        if (nPrinterId == instance->m_nLoadedPrinterId)
            return instance;
    }

    // Load the new model's file aside; readers keep the old values until the swap.
    auto ini = std::make_shared<QIniFile>(SettingsFilePath(nPrinterId, nIndex));
    _PRINTER_PARAM_INFO loaded;
    int failure = 0;
    if (!ini->Load())
        failure = kErrFileUnreadable;
    else if (!LoadRecord(*ini, loaded))
        failure = kErrSettings;

    QWriteLocker write(&instance->m_lock);
    if (failure != 0) {
        SetError(pErr, failure);
        instance->m_pIniFile.reset();
        instance->Reset();
        return instance;
    }
    // Values without a key in printer.ini stay as they were.
    const _PRINTER_PARAM_INFO& old = instance->m_info;
    loaded.CurCalibrationType = old.CurCalibrationType;
    loaded.IsJobPrinting = old.IsJobPrinting;
    loaded.CalibrationSubType = old.CalibrationSubType;
    loaded.FirmwareFile = old.FirmwareFile;
    loaded.WaveformFile = old.WaveformFile;
    loaded.RuntimeFlag = old.RuntimeFlag;
    loaded.cntofcolormode = old.cntofcolormode;
    loaded.colorModeName = old.colorModeName;
    instance->m_info = std::move(loaded);
    instance->m_pIniFile = std::move(ini);
    instance->m_nLoadedPrinterId = nPrinterId;
    instance->m_nFileIndex = nIndex;
    return instance;
}

int QPrinterCfgParam::Open(int nIndex)
{
    if (!IsValidPrinterId(g_nPrinterId))
        return kErrSettings;
    m_nFileIndex = nIndex;
    const QString strPath = SettingsFilePath(g_nPrinterId, nIndex);
    RemoveSaveLeftovers(strPath);
    m_pIniFile = std::make_shared<QIniFile>(strPath);
    if (!m_pIniFile->Load())
        return kErrFileUnreadable;
    if (!LoadAll()) {
        Reset();
        return kErrSettings;
    }
    // Without a colour-mode table the store keeps the values of printer.ini and lists no modes.
    int colorModeErr = 0;
    m_pColorModeCfg = QColorModeCfgParam::GetInstance(&colorModeErr);
    LoadPrinterMode(m_info.CurrentColorMode);
    return 0;
}

void QPrinterCfgParam::Close()
{
    m_info.FreeArrays();
    if (m_pColorModeCfg) {
        m_pColorModeCfg->Release();
        m_pColorModeCfg = nullptr;
    }
}

void QPrinterCfgParam::Reset()
{
    m_nLoadedPrinterId = -1;
    m_nFileIndex = 0;
    m_info.Reset();
}

bool QPrinterCfgParam::LoadAll()
{
    m_nLoadedPrinterId = g_nPrinterId;
    return LoadRecord(*m_pIniFile, m_info);
}

bool QPrinterCfgParam::LoadPrinterMode(int nColorMode)
{
    if (!m_pColorModeCfg)
        return false;
    const int count = m_pColorModeCfg->GetModeCount();
    {
        QWriteLocker locker(&m_lock);
        m_info.cntofcolormode = count;
        m_info.colorModeName.clear();
        for (int i = 0; i < count; ++i)
            m_info.colorModeName.push_back(m_pColorModeCfg->GetMode(i).modename);
    }
    if (nColorMode < 0 || nColorMode >= count)
        return false;

    const _COLOR_MODE_INFO& mode = m_pColorModeCfg->GetMode(nColorMode);
    if (!LoadsWithMode(mode))
        return false;
    // Each field is set before its key is written; the first failed write ends the step.
    if (!set_layerNum(mode.layerNum))
        return false;
    const int yContinueHead = mode.YContinueHead0 & 0xFF;
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        if (!m_info.LayerSetting.empty())
            m_info.LayerSetting[0].YContinueHead = static_cast<std::uint8_t>(yContinueHead);
        ini = m_pIniFile;
    }
    if (!ini || !ini->SetInt(QStringLiteral("LayerSetting0"), QStringLiteral("YContinueHead"), yContinueHead))
        return false;
    if (!set_HeadCount(mode.HeadCount) || !set_HeadRows(mode.HeadRows)
        || !set_UIWhiteOrVarnish(mode.UIWhiteOrVarnish) || !set_WhiteNum(mode.WhiteNum)
        || !set_VarnishNum(mode.VarnishNum))
        return false;
    for (int channel = 0; channel < 16; ++channel) {
        const int colour = mode.ColorOfChannel[channel];
        {
            QWriteLocker locker(&m_lock);
            if (static_cast<size_t>(channel) < m_info.ColorOfChannel.size())
                m_info.ColorOfChannel[static_cast<size_t>(channel)] = colour;
        }
        if (!ini->SetInt(QStringLiteral("ColorOfChannel"), QStringLiteral("channel%1").arg(channel), colour))
            return false;
    }
    return true;
}

// Whether printer.ini still loads once the mode's values stand in it. The other values the mode
// writes are plain integers that the load takes as they come; its layer count must lie in 0..8
// and name only layer groups that the file holds complete.
bool QPrinterCfgParam::LoadsWithMode(const _COLOR_MODE_INFO& mode) const
{
    if (mode.layerNum < 0 || mode.layerNum > kMaxLayers || !m_pIniFile)
        return false;
    for (int i = 0; i < mode.layerNum; ++i) {
        _LAYER_SETTING layer {};
        if (!ReadLayer(*m_pIniFile, i, layer))
            return false;
    }
    return true;
}

// Reads every key of printer.ini in its fixed order; false at the first key that is missing or
// does not convert, or at a count out of range.
bool QPrinterCfgParam::LoadRecord(const QIniFile& ini, _PRINTER_PARAM_INFO& p)
{
    if (!ReadInt(ini, "SFrequencySetting", "nResolutionX", p.nResolutionX))
        return false;
    if (!ReadInt(ini, "SFrequencySetting", "nResolutionY", p.nResolutionY))
        return false;
    if (!ReadInt(ini, "SFrequencySetting", "nBidirection", p.nBidirection))
        return false;
    if (!ReadInt(ini, "SFrequencySetting", "nPass", p.nPass))
        return false;
    if (!ReadInt(ini, "SFrequencySetting", "nSpeed", p.nSpeed))
        return false;
    if (!ReadFlag(ini, "SFrequencySetting", "bUsePrinterSetting", p.bUsePrinterSetting))
        return false;
    if (!ReadReal(ini, "SFrequencySetting", "fXOrigin", p.fXOrigin))
        return false;
    for (int dpi = 0; dpi < 4; ++dpi) {
        const QString group = QStringLiteral("BidirReviseDpi%1").arg(dpi);
        for (int speed = 0; speed < 4; ++speed) {
            if (!ReadInt(ini, group, QStringLiteral("SpdRevise%1").arg(speed), p.SpdRevise[dpi][speed]))
                return false;
        }
    }
    p.XLeftArray.assign(64, 0);
    p.XRightArray.assign(64, 0);
    for (int i = 0; i < 64; ++i) {
        if (!ReadInt(ini, "SCalibrationHorizonSetting", QStringLiteral("XLeftArray%1").arg(i), p.XLeftArray[i]))
            return false;
        if (!ReadInt(ini, "SCalibrationHorizonSetting", QStringLiteral("XRightArray%1").arg(i), p.XRightArray[i]))
            return false;
    }
    if (!ReadInt(ini, "SCalibrationHorizonSetting", "Min", p.Min))
        return false;
    if (!ReadInt(ini, "SCalibrationHorizonSetting", "Max", p.Max))
        return false;
    if (!ReadInt(ini, "SCalibrationSetting", "nStepPerHead", p.nStepPerHead))
        return false;
    p.nPassStepArray.assign(108, 0);
    for (int i = 0; i < 108; ++i) {
        if (!ReadInt(ini, "SCalibrationSetting", QStringLiteral("nPassStepArray%1").arg(i), p.nPassStepArray[i]))
            return false;
    }
    p.nVerticalArray.assign(64, 0);
    for (int i = 0; i < 64; ++i) {
        if (!ReadInt(ini, "SCalibrationSetting", QStringLiteral("nVerticalArray%1").arg(i), p.nVerticalArray[i]))
            return false;
    }
    if (!ReadReal(ini, "SColorBarSetting", "fStripeOffset", p.fStripeOffset))
        return false;
    if (!ReadReal(ini, "SColorBarSetting", "fStripeWidth", p.fStripeWidth))
        return false;
    if (!ReadInt(ini, "SColorBarSetting", "StripePosition", p.StripePosition))
        return false;
    if (!ReadInt(ini, "SColorBarSetting", "NormalStripeType", p.NormalStripeType))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fLeftMargin", p.fLeftMargin))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fPaperWidth", p.fPaperWidth))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fTopMargin", p.fTopMargin))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fPaperHeight", p.fPaperHeight))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fZSpace", p.fZSpace))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fPaperThick", p.fPaperThick))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fYOrigin", p.fYOrigin))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fJobSpace", p.fJobSpace))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fStepTime", p.fStepTime))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nAccDistance", p.nAccDistance))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fMeasureMargin", p.fMeasureMargin))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nAdvanceFeatherPercent", p.nAdvanceFeatherPercent))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nFeatherType", p.nFeatherType))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nXResutionDiv", p.nXResutionDiv))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bStepOnePixel", p.bStepOnePixel))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bFeatherMax", p.bFeatherMax))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nYPrintSpeed", p.nYPrintSpeed))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bMeasureBeforePrint", p.bMeasureBeforePrint))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bAutoYCalibration", p.bAutoYCalibration))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bYPrintContinue", p.bYPrintContinue))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bUseMediaSensor", p.bUseMediaSensor))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bIgnorePrintWhiteX", p.bIgnorePrintWhiteX))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bIgnorePrintWhiteY", p.bIgnorePrintWhiteY))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "multipleWhiteInk", p.multipleWhiteInk))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fYAddDistance", p.fYAddDistance))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nFeatherPercent", p.nFeatherPercent))
        return false;
    if (!ReadReal(ini, "SBaseSetting", "fFeatherWavelength", p.fFeatherWavelength))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nSpotColor1Mask", p.nSpotColor1Mask))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nSpotColor2Mask", p.nSpotColor2Mask))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nLayerColorArray", p.nLayerColorArray))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bMirrorX", p.bMirrorX))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "nWhiteInkLayer", p.nWhiteInkLayer))
        return false;
    if (!ReadFlag(ini, "SBaseSetting", "bReversePrint", p.bReversePrint))
        return false;
    if (!ReadInt(ini, "SBaseSetting", "multipleInk", p.multipleInk))
        return false;
    if (!ReadInt(ini, "SMoveSetting", "nXMoveSpeed", p.nXMoveSpeed))
        return false;
    if (!ReadInt(ini, "SMoveSetting", "nYMoveSpeed", p.nYMoveSpeed))
        return false;
    if (!ReadInt(ini, "SMoveSetting", "nZMoveSpeed", p.nZMoveSpeed))
        return false;
    if (!ReadInt(ini, "SMoveSetting", "n4MoveSpeed", p.n4MoveSpeed))
        return false;
    if (!ReadInt(ini, "SCleanerSetting", "nCleanerPassInterval", p.nCleanerPassInterval))
        return false;
    if (!ReadInt(ini, "SCleanerSetting", "nSprayPassInterval", p.nSprayPassInterval))
        return false;
    if (!ReadInt(ini, "SCleanerSetting", "nCleanerTimes", p.nCleanerTimes))
        return false;
    if (!ReadInt(ini, "SCleanerSetting", "nSprayFireInterval", p.nSprayFireInterval))
        return false;
    if (!ReadFlag(ini, "SCleanerSetting", "bSprayWhileIdle", p.bSprayWhileIdle))
        return false;
    if (!ReadFlag(ini, "SCleanerSetting", "bSprayBeforePrint", p.bSprayBeforePrint))
        return false;
    if (!ReadInt(ini, "SCleanerSetting", "nPauseTimeAfterSpraying", p.nPauseTimeAfterSpraying))
        return false;
    if (!ReadInt(ini, "SCleanerSetting", "nPauseTimeAfterCleaning", p.nPauseTimeAfterCleaning))
        return false;
    p.cTemperatureSet.assign(20, 0);
    for (int i = 0; i < 20; ++i) {
        if (!ReadReal(ini, "SRealTimeCurrentInfo", QStringLiteral("cTemperatureSet%1").arg(i), p.cTemperatureSet[i]))
            return false;
    }
    p.cVoltage.assign(64, 0.0);
    p.cVoltageBase.assign(64, 0.0);
    for (int i = 0; i < 64; ++i) {
        if (!ReadReal(ini, "SRealTimeCurrentInfo", QStringLiteral("cVoltage%1").arg(i), p.cVoltage[i]))
            return false;
        if (!ReadReal(ini, "SRealTimeCurrentInfo", QStringLiteral("cVoltageBase%1").arg(i), p.cVoltageBase[i]))
            return false;
    }
    if (!ReadReal(ini, "SRealTimeCurrentInfo", "MinTemperature", p.MinTemperature))
        return false;
    if (!ReadReal(ini, "SRealTimeCurrentInfo", "MaxTemperature", p.MaxTemperature))
        return false;
    if (!ReadReal(ini, "SRealTimeCurrentInfo", "MinVoltage", p.MinVoltage))
        return false;
    if (!ReadReal(ini, "SRealTimeCurrentInfo", "MaxVoltage", p.MaxVoltage))
        return false;
    if (!ReadReal(ini, "SRealTimeCurrentInfo", "MinVoltageBase", p.MinVoltageBase))
        return false;
    if (!ReadReal(ini, "SRealTimeCurrentInfo", "MaxVoltageBase", p.MaxVoltageBase))
        return false;
    if (!ReadReal(ini, "SUVSetting", "fLeftDisFromNozzel", p.fLeftDisFromNozzel))
        return false;
    if (!ReadReal(ini, "SUVSetting", "fRightDisFromNozzel", p.fRightDisFromNozzel))
        return false;
    if (!ReadReal(ini, "SUVSetting", "fShutterOpenDistance", p.fShutterOpenDistance))
        return false;
    if (!ReadInt(ini, "SUVSetting", "iLeftRightMask", p.iLeftRightMask))
        return false;
    if (!ReadReal(ini, "SZSetting", "fSensorPosZ", p.fSensorPosZ))
        return false;
    if (!ReadReal(ini, "SZSetting", "fHeadToPaper", p.fHeadToPaper))
        return false;
    if (!ReadReal(ini, "SZSetting", "fMesureHeight", p.fMesureHeight))
        return false;
    if (!ReadReal(ini, "SZSetting", "fMesureXCoor", p.fMesureXCoor))
        return false;
    if (!ReadReal(ini, "SZSetting", "fMesureMaxLen", p.fMesureMaxLen))
        return false;
    if (!ReadReal(ini, "SZSetting", "fMeasureSpeedZ", p.fMeasureSpeedZ))
        return false;
    if (!ReadReal(ini, "SZSetting", "fMesureCoor", p.fMesureCoor))
        return false;
    if (!ReadInt(ini, "SPrinterProperty", "nRev1", p.nRev1))
        return false;
    if (!ReadReal(ini, "SPrinterProperty", "fQepPerInchY", p.fQepPerInchY))
        return false;
    if (!ReadFlag(ini, "SPrinterProperty", "bSupportFeather", p.bSupportFeather))
        return false;
    if (!ReadFlag(ini, "SPrinterProperty", "bSupportHeadHeat", p.bSupportHeadHeat))
        return false;
    if (!ReadReal(ini, "SPrinterProperty", "fPulsePerInchX", p.fPulsePerInchX))
        return false;
    if (!ReadReal(ini, "SPrinterProperty", "fPulsePerInchY", p.fPulsePerInchY))
        return false;
    if (!ReadReal(ini, "SPrinterProperty", "fPulsePerInchZ", p.fPulsePerInchZ))
        return false;
    if (!ReadFlag(ini, "SJobSetting", "bReversePrint", p.bReversePrintJob))
        return false;
    if (!ReadInt(ini, "SJobSetting", "Yorg", p.Yorg))
        return false;
    if (!ReadInt(ini, "SJobSetting", "JobIndex", p.JobIndex))
        return false;
    if (!ReadInt(ini, "SJobSetting", "nJobID", p.nJobID))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "m_nEncoder", p.m_nEncoder))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "m_nHeadType", p.m_nHeadType))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "m_nColorNum", p.m_nColorNum))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "m_nGroupNum", p.m_nGroupNum))
        return false;
    if (!ReadReal(ini, "SBoardSetting", "m_fHeadXColorSpace", p.m_fHeadXColorSpace))
        return false;
    if (!ReadReal(ini, "SBoardSetting", "m_fHeadXGroupSpace", p.m_fHeadXGroupSpace))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "m_nBitFlag", p.m_nBitFlag))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "AccSpaceL", p.AccSpaceL))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "AccSpaceR", p.AccSpaceR))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "FlatSpace", p.FlatSpace))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "uRasterSense", p.uRasterSense))
        return false;
    if (!ReadInt(ini, "SBoardSetting", "uPrintSence", p.uPrintSence))
        return false;
    if (!ReadReal(ini, "SBoardSetting", "MMToPulse", p.MMToPulse))
        return false;
    if (!ReadReal(ini, "SExtensionSetting", "FlatSpaceY", p.FlatSpaceY))
        return false;
    if (!ReadByte(ini, "SExtensionSetting", "LineWidth", p.LineWidth))
        return false;
    if (!ReadFlag(ini, "SExtensionSetting", "bYBackOrigin", p.bYBackOrigin))
        return false;
    if (!ReadInt(ini, "SExtensionSetting", "ManualSprayFrequency", p.ManualSprayFrequency))
        return false;
    if (!ReadInt(ini, "SExtensionSetting", "ManualSprayTime", p.ManualSprayTime))
        return false;
    if (!ReadFlag(ini, "SExtensionSetting", "idleFlashUseStrongParams", p.idleFlashUseStrongParams))
        return false;
    if (!ReadFlag(ini, "SExtensionSetting", "ExquisiteFeather", p.ExquisiteFeather))
        return false;
    if (!ReadFlag(ini, "SExtensionSetting", "bJointFeather", p.bJointFeather))
        return false;
    if (!ReadFlag(ini, "SExtensionSetting", "ConstantStep", p.ConstantStep))
        return false;
    if (!ReadFlag(ini, "SExtensionSetting", "OnePassSkipWhite", p.OnePassSkipWhite))
        return false;
    if (!ReadInt(ini, "SExtensionSetting", "nCalibrationNum", p.nCalibrationNum))
        return false;
    if (!ReadByte(ini, "SExtensionSetting", "nCalibrationNoStep", p.nCalibrationNoStep))
        return false;
    if (!ReadInt(ini, "DOUBLE_YAXIS", "YResolution", p.YResolution))
        return false;
    if (!ReadReal(ini, "DOUBLE_YAXIS", "fMaxoffsetpos", p.fMaxoffsetpos))
        return false;
    if (!ReadReal(ini, "DOUBLE_YAXIS", "DoubeYRatio", p.DoubeYRatio))
        return false;
    if (!ReadFlag(ini, "DOUBLE_YAXIS", "bCorrectoffset", p.bCorrectoffset))
        return false;
    if (!ReadInt(ini, "SSeviceSetting", "unColorMask", p.unColorMask))
        return false;
    if (!ReadInt(ini, "SSeviceSetting", "unPassMask", p.unPassMask))
        return false;
    if (!ReadInt(ini, "SSeviceSetting", "nCalibrationHeadIndex", p.nCalibrationHeadIndex))
        return false;
    if (!ReadInt(ini, "SSeviceSetting", "nBit2Mode", p.nBit2Mode))
        return false;
    if (!ReadInt(ini, "SSeviceSetting", "Vsd2ToVsd3_ColorDeep", p.Vsd2ToVsd3_ColorDeep))
        return false;
    if (!ReadInt(ini, "SPrinterModeSetting", "layerNum", p.layerNum))
        return false;
    if (p.layerNum < 0 || p.layerNum > kMaxLayers)
        return false;
    if (!ReadInt(ini, "SPrinterModeSetting", "baseLayerIndex", p.baseLayerIndex))
        return false;
    if (!ReadInt(ini, "SPrinterModeSetting", "nEnablelayer", p.nEnablelayer))
        return false;
    p.LayerSetting.assign(static_cast<size_t>(p.layerNum), _LAYER_SETTING{});
    for (int i = 0; i < p.layerNum; ++i) {
        if (!ReadLayer(ini, i, p.LayerSetting[static_cast<size_t>(i)]))
            return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (!ReadReal(ini, "UVOffsetDistanceUI", QStringLiteral("OffsetDistArray%1").arg(i), p.OffsetDistArray[i]))
            return false;
    }
    p.ColorOfChannel.assign(16, 0);
    for (int i = 0; i < 16; ++i) {
        if (!ReadInt(ini, "ColorOfChannel", QStringLiteral("channel%1").arg(i), p.ColorOfChannel[i]))
            return false;
    }
    if (!ReadInt(ini, "NQ", "CurrentColorMode", p.CurrentColorMode))
        return false;
    if (!ReadInt(ini, "NQ", "copytoalljobs", p.copytoalljobs))
        return false;
    if (!ReadReal(ini, "NQ", "totalprintedlength", p.totalprintedlength))
        return false;
    if (!ReadInt(ini, "NQ", "autodeleteprn", p.autodeleteprn))
        return false;
    if (!ReadInt(ini, "NQ", "systemofunit", p.systemofunit))
        return false;
    if (!ReadInt(ini, "NQ", "CurrentDpiAndSpeed", p.CurrentDpiAndSpeed))
        return false;
    if (!ReadReal(ini, "NQ", "MoveLength", p.MoveLength))
        return false;
    if (!ReadReal(ini, "NQ", "ZMoveLength", p.ZMoveLength))
        return false;
    if (!ReadInt(ini, "NQ", "cntofres", p.cntofres))
        return false;
    if (p.cntofres < 0 || p.cntofres > kMaxCount)
        return false;
    p.resolution.assign(static_cast<size_t>(p.cntofres), _RESOLUTION_ENTRY{});
    for (int i = 0; i < p.cntofres; ++i) {
        const QString group = QStringLiteral("resolution%1").arg(i);
        _RESOLUTION_ENTRY& entry = p.resolution[static_cast<size_t>(i)];
        if (!ReadInt(ini, group, "XDPI", entry.XDPI) || !ReadInt(ini, group, "YDPI", entry.YDPI))
            return false;
    }
    if (!ReadReal(ini, "NQ", "previewthreshold", p.previewthreshold))
        return false;
    if (!ReadInt(ini, "NQ", "previewautooff", p.previewautooff))
        return false;
    if (!ReadReal(ini, "NQ", "maxmargin", p.maxmargin))
        return false;
    if (!ReadReal(ini, "NQ", "maxheader", p.maxheader))
        return false;
    if (!ReadInt(ini, "NQ", "StepPass", p.StepPass))
        return false;
    if (!ReadInt(ini, "NQ", "CalibrateType", p.CalibrateType))
        return false;
    if (!ReadInt(ini, "NQ", "HeadCount", p.HeadCount))
        return false;
    if (!ReadInt(ini, "NQ", "PieceOfHead", p.PieceOfHead))
        return false;
    if (!ReadInt(ini, "NQ", "HeadRows", p.HeadRows))
        return false;
    if (!ReadFlag(ini, "NQ", "IsCenteredPrint", p.IsCenteredPrint))
        return false;
    if (!ReadInt(ini, "NQ", "FeatherIntensity", p.FeatherIntensity))
        return false;
    if (!ReadInt(ini, "NQ", "UIWhiteOrVarnish", p.UIWhiteOrVarnish))
        return false;
    if (!ReadInt(ini, "NQ", "WhiteNum", p.WhiteNum))
        return false;
    if (!ReadInt(ini, "NQ", "VarnishNum", p.VarnishNum))
        return false;
    if (!ReadInt(ini, "NQ", "RasterDPIType", p.RasterDPIType))
        return false;
    if (!ReadInt(ini, "NQ", "PrinterType", p.PrinterType))
        return false;
    if (!ReadFlag(ini, "EditImage", "IsCopyPrint", p.IsCopyPrint))
        return false;
    if (!ReadInt(ini, "EditImage", "XCopyCnt", p.XCopyCnt))
        return false;
    if (!ReadInt(ini, "EditImage", "YCopyCnt", p.YCopyCnt))
        return false;
    if (!ReadReal(ini, "EditImage", "XCopyGap", p.XCopyGap))
        return false;
    if (!ReadReal(ini, "EditImage", "YCopyGap", p.YCopyGap))
        return false;
    if (!ReadReal(ini, "WhiteInkFunc", "CycleTime", p.CycleTime))
        return false;
    if (!ReadReal(ini, "WhiteInkFunc", "CycleInterval", p.CycleInterval))
        return false;
    if (!ReadInt(ini, "WhiteInkFunc", "StirTime", p.StirTime))
        return false;
    if (!ReadInt(ini, "WhiteInkFunc", "StirInterval", p.StirInterval))
        return false;
    return true;
}
