// Typed accessors of the settings store, one getter per key of printer.ini and one setter per key
// the program may change.

#include "QPrinterCfgParam.h"

#include "QIniFile.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <cmath>

namespace {

template <typename Array>
bool InRange(const Array& array, int i)
{
    return i >= 0 && static_cast<size_t>(i) < array.size();
}

QString IndexedKey(const char* prefix, int i)
{
    return QLatin1String(prefix) + QString::number(i);
}

} // namespace

template <typename T>
T QPrinterCfgParam::Read(const T& field) const
{
    QReadLocker locker(&m_lock);
    return field;
}

template <typename Array>
auto QPrinterCfgParam::ReadAt(const Array& array, int i) const -> typename Array::value_type
{
    QReadLocker locker(&m_lock);
    return InRange(array, i) ? array[static_cast<size_t>(i)] : typename Array::value_type{};
}

// Each writer stores under the write lock and writes the file after releasing it, so readers
// never wait for the disk.
bool QPrinterCfgParam::WriteInt(int& field, int value, const char* group, const char* key)
{
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        field = value;
        ini = m_pIniFile;
    }
    return ini && ini->SetInt(QLatin1String(group), QLatin1String(key), value);
}

bool QPrinterCfgParam::WriteFlag(std::uint8_t& field, bool value, const char* group, const char* key)
{
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        field = value ? 1 : 0;
        ini = m_pIniFile;
    }
    return ini && ini->SetInt(QLatin1String(group), QLatin1String(key), value ? 1 : 0);
}

bool QPrinterCfgParam::WriteByte(std::uint8_t& field, unsigned char value, const char* group,
                                 const char* key)
{
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        field = value;
        ini = m_pIniFile;
    }
    return ini && ini->SetInt(QLatin1String(group), QLatin1String(key), int(value));
}

bool QPrinterCfgParam::WriteReal(double& field, double value, const char* group, const char* key)
{
    if (!std::isfinite(value))
        return false; // would leave a value in the file that no load accepts
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        field = value;
        ini = m_pIniFile;
    }
    return ini && ini->SetDouble(QLatin1String(group), QLatin1String(key), value);
}

template <typename Array>
bool QPrinterCfgParam::WriteIntAt(Array& array, int i, int value, const char* group,
                                  const char* keyPrefix)
{
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        if (!InRange(array, i))
            return false;
        array[static_cast<size_t>(i)] = value;
        ini = m_pIniFile;
    }
    return ini && ini->SetInt(QLatin1String(group), IndexedKey(keyPrefix, i), value);
}

template <typename Array>
bool QPrinterCfgParam::WriteRealAt(Array& array, int i, double value, const char* group,
                                   const char* keyPrefix)
{
    if (!std::isfinite(value))
        return false;
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        if (!InRange(array, i))
            return false;
        array[static_cast<size_t>(i)] = value;
        ini = m_pIniFile;
    }
    return ini && ini->SetDouble(QLatin1String(group), IndexedKey(keyPrefix, i), value);
}

// ---- Accessors that depart from the common pattern ----

int QPrinterCfgParam::get_SpdRevise(int dpi, int speed) const
{
    QReadLocker locker(&m_lock);
    if (!InRange(m_info.SpdRevise, dpi) || !InRange(m_info.SpdRevise[0], speed))
        return 0;
    return m_info.SpdRevise[static_cast<size_t>(dpi)][static_cast<size_t>(speed)];
}

bool QPrinterCfgParam::set_SpdRevise(int dpi, int speed, int value)
{
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        if (!InRange(m_info.SpdRevise, dpi) || !InRange(m_info.SpdRevise[0], speed))
            return false;
        m_info.SpdRevise[static_cast<size_t>(dpi)][static_cast<size_t>(speed)] = value;
        ini = m_pIniFile;
    }
    return ini && ini->SetInt(IndexedKey("BidirReviseDpi", dpi), IndexedKey("SpdRevise", speed), value);
}

int QPrinterCfgParam::get_ColorOfChannel(int channel) const
{
    return ReadAt(m_info.ColorOfChannel, channel);
}

_LAYER_SETTING QPrinterCfgParam::get_LayerSetting(int i) const
{
    return ReadAt(m_info.LayerSetting, i);
}

int QPrinterCfgParam::get_LayerSettingCount() const
{
    QReadLocker locker(&m_lock);
    return static_cast<int>(m_info.LayerSetting.size());
}

bool QPrinterCfgParam::set_LayerSetting(int i, const _LAYER_SETTING& record)
{
    std::shared_ptr<QIniFile> ini;
    {
        QWriteLocker locker(&m_lock);
        if (i < 0 || i >= m_info.layerNum || !InRange(m_info.LayerSetting, i))
            return false;
        m_info.LayerSetting[static_cast<size_t>(i)] = record;
        ini = m_pIniFile;
    }
    if (!ini)
        return false;
    const QString group = IndexedKey("LayerSetting", i);
    // In the order of the record's layout; the first failed write ends it.
    return ini->SetInt(group, QStringLiteral("curYinterleaveNum"), record.curYinterleaveNum)
        && ini->SetInt(group, QStringLiteral("YContinueHead"), record.YContinueHead)
        && ini->SetInt(group, QStringLiteral("curLayerType"), record.curLayerType)
        && ini->SetDouble(group, QStringLiteral("layerYOffset"), double(record.layerYOffset))
        && ini->SetInt(group, QStringLiteral("subLayerNum"), record.subLayerNum)
        && ini->SetInt(group, QStringLiteral("printColor"), record.printColor[0])
        && ini->SetInt(group, QStringLiteral("nlayersource"), record.nlayersource)
        && ini->SetInt(group, QStringLiteral("ndataSource"), record.ndataSource[0])
        && ini->SetInt(group, QStringLiteral("columnNum"), record.columnNum)
        && ini->SetInt(group, QStringLiteral("EnableColumn"), record.EnableColumn)
        && ini->SetInt(group, QStringLiteral("nEnableLine"), record.nEnableLine);
}

int QPrinterCfgParam::get_cntofres() const
{
    return Read(m_info.cntofres);
}

int QPrinterCfgParam::get_resolutionXDPI(int i) const
{
    QReadLocker locker(&m_lock);
    if (i < 0 || i >= m_info.cntofres || !InRange(m_info.resolution, i))
        return -1;
    return m_info.resolution[static_cast<size_t>(i)].XDPI;
}

int QPrinterCfgParam::get_resolutionYDPI(int i) const
{
    QReadLocker locker(&m_lock);
    if (i < 0 || i >= m_info.cntofres || !InRange(m_info.resolution, i))
        return -1;
    return m_info.resolution[static_cast<size_t>(i)].YDPI;
}

int QPrinterCfgParam::get_autodeleteprn() const
{
    return Read(m_info.autodeleteprn);
}

bool QPrinterCfgParam::set_autodeleteprn(const int& value)
{
    return WriteInt(m_info.autodeleteprn, value, "NQ", "autodeleteprn");
}

int QPrinterCfgParam::get_cntofcolormode() const
{
    return Read(m_info.cntofcolormode);
}

QString QPrinterCfgParam::get_colorModeName(int i) const
{
    QReadLocker locker(&m_lock);
    if (!InRange(m_info.colorModeName, i))
        return QString();
    return QString::fromStdWString(m_info.colorModeName[static_cast<size_t>(i)]);
}

int QPrinterCfgParam::getCurCalibrationType() const
{
    return Read(m_info.CurCalibrationType);
}

bool QPrinterCfgParam::setCurCalibrationType(int value)
{
    QWriteLocker locker(&m_lock);
    m_info.CurCalibrationType = value;
    return true;
}

bool QPrinterCfgParam::getIsJobPrinting() const
{
    return Read(m_info.IsJobPrinting) != 0;
}

bool QPrinterCfgParam::setIsJobPrinting(bool value)
{
    QWriteLocker locker(&m_lock);
    m_info.IsJobPrinting = value ? 1 : 0;
    return true;
}

int QPrinterCfgParam::getCalibrationSubType() const
{
    return Read(m_info.CalibrationSubType);
}

bool QPrinterCfgParam::setCalibrationSubType(int value)
{
    QWriteLocker locker(&m_lock);
    m_info.CalibrationSubType = value;
    return true;
}

QString QPrinterCfgParam::getFirmwareFile() const
{
    return Read(m_info.FirmwareFile);
}

bool QPrinterCfgParam::setFirmwareFile(QString value)
{
    QWriteLocker locker(&m_lock);
    m_info.FirmwareFile = value;
    return true;
}

QString QPrinterCfgParam::getWaveformFile() const
{
    return Read(m_info.WaveformFile);
}

bool QPrinterCfgParam::setWaveformFile(QString value)
{
    QWriteLocker locker(&m_lock);
    m_info.WaveformFile = value;
    return true;
}

bool QPrinterCfgParam::getRuntimeFlag() const
{
    return Read(m_info.RuntimeFlag) != 0;
}

bool QPrinterCfgParam::setRuntimeFlag(bool value)
{
    QWriteLocker locker(&m_lock);
    m_info.RuntimeFlag = value ? 1 : 0;
    return true;
}

// ---- Accessors that follow the common pattern: plain keys in the order of printer.ini, then
// the numbered ones ----

int QPrinterCfgParam::get_nResolutionX() const
{
    return Read(m_info.nResolutionX);
}

bool QPrinterCfgParam::set_nResolutionX(int value)
{
    return WriteInt(m_info.nResolutionX, value, "SFrequencySetting", "nResolutionX");
}

int QPrinterCfgParam::get_nResolutionY() const
{
    return Read(m_info.nResolutionY);
}

bool QPrinterCfgParam::set_nResolutionY(int value)
{
    return WriteInt(m_info.nResolutionY, value, "SFrequencySetting", "nResolutionY");
}

int QPrinterCfgParam::get_nBidirection() const
{
    return Read(m_info.nBidirection);
}

bool QPrinterCfgParam::set_nBidirection(int value)
{
    return WriteInt(m_info.nBidirection, value, "SFrequencySetting", "nBidirection");
}

int QPrinterCfgParam::get_nPass() const
{
    return Read(m_info.nPass);
}

bool QPrinterCfgParam::set_nPass(int value)
{
    return WriteInt(m_info.nPass, value, "SFrequencySetting", "nPass");
}

int QPrinterCfgParam::get_nSpeed() const
{
    return Read(m_info.nSpeed);
}

bool QPrinterCfgParam::set_nSpeed(int value)
{
    return WriteInt(m_info.nSpeed, value, "SFrequencySetting", "nSpeed");
}

bool QPrinterCfgParam::get_bUsePrinterSetting() const
{
    return Read(m_info.bUsePrinterSetting) != 0;
}

bool QPrinterCfgParam::set_bUsePrinterSetting(bool value)
{
    return WriteFlag(m_info.bUsePrinterSetting, value, "SFrequencySetting", "bUsePrinterSetting");
}

double QPrinterCfgParam::get_fXOrigin() const
{
    return Read(m_info.fXOrigin);
}

bool QPrinterCfgParam::set_fXOrigin(double value)
{
    return WriteReal(m_info.fXOrigin, value, "SFrequencySetting", "fXOrigin");
}

int QPrinterCfgParam::get_Min() const
{
    return Read(m_info.Min);
}

int QPrinterCfgParam::get_Max() const
{
    return Read(m_info.Max);
}

int QPrinterCfgParam::get_nStepPerHead() const
{
    return Read(m_info.nStepPerHead);
}

bool QPrinterCfgParam::set_nStepPerHead(int value)
{
    return WriteInt(m_info.nStepPerHead, value, "SCalibrationSetting", "nStepPerHead");
}

double QPrinterCfgParam::get_fStripeOffset() const
{
    return Read(m_info.fStripeOffset);
}

bool QPrinterCfgParam::set_fStripeOffset(double value)
{
    return WriteReal(m_info.fStripeOffset, value, "SColorBarSetting", "fStripeOffset");
}

double QPrinterCfgParam::get_fStripeWidth() const
{
    return Read(m_info.fStripeWidth);
}

bool QPrinterCfgParam::set_fStripeWidth(double value)
{
    return WriteReal(m_info.fStripeWidth, value, "SColorBarSetting", "fStripeWidth");
}

int QPrinterCfgParam::get_StripePosition() const
{
    return Read(m_info.StripePosition);
}

bool QPrinterCfgParam::set_StripePosition(int value)
{
    return WriteInt(m_info.StripePosition, value, "SColorBarSetting", "StripePosition");
}

int QPrinterCfgParam::get_NormalStripeType() const
{
    return Read(m_info.NormalStripeType);
}

bool QPrinterCfgParam::set_NormalStripeType(int value)
{
    return WriteInt(m_info.NormalStripeType, value, "SColorBarSetting", "NormalStripeType");
}

double QPrinterCfgParam::get_fLeftMargin() const
{
    return Read(m_info.fLeftMargin);
}

bool QPrinterCfgParam::set_fLeftMargin(double value)
{
    return WriteReal(m_info.fLeftMargin, value, "SBaseSetting", "fLeftMargin");
}

double QPrinterCfgParam::get_fPaperWidth() const
{
    return Read(m_info.fPaperWidth);
}

bool QPrinterCfgParam::set_fPaperWidth(double value)
{
    return WriteReal(m_info.fPaperWidth, value, "SBaseSetting", "fPaperWidth");
}

double QPrinterCfgParam::get_fTopMargin() const
{
    return Read(m_info.fTopMargin);
}

bool QPrinterCfgParam::set_fTopMargin(double value)
{
    return WriteReal(m_info.fTopMargin, value, "SBaseSetting", "fTopMargin");
}

double QPrinterCfgParam::get_fPaperHeight() const
{
    return Read(m_info.fPaperHeight);
}

bool QPrinterCfgParam::set_fPaperHeight(double value)
{
    return WriteReal(m_info.fPaperHeight, value, "SBaseSetting", "fPaperHeight");
}

double QPrinterCfgParam::get_fZSpace() const
{
    return Read(m_info.fZSpace);
}

bool QPrinterCfgParam::set_fZSpace(double value)
{
    return WriteReal(m_info.fZSpace, value, "SBaseSetting", "fZSpace");
}

double QPrinterCfgParam::get_fPaperThick() const
{
    return Read(m_info.fPaperThick);
}

bool QPrinterCfgParam::set_fPaperThick(double value)
{
    return WriteReal(m_info.fPaperThick, value, "SBaseSetting", "fPaperThick");
}

double QPrinterCfgParam::get_fYOrigin() const
{
    return Read(m_info.fYOrigin);
}

bool QPrinterCfgParam::set_fYOrigin(double value)
{
    return WriteReal(m_info.fYOrigin, value, "SBaseSetting", "fYOrigin");
}

double QPrinterCfgParam::get_fJobSpace() const
{
    return Read(m_info.fJobSpace);
}

bool QPrinterCfgParam::set_fJobSpace(double value)
{
    return WriteReal(m_info.fJobSpace, value, "SBaseSetting", "fJobSpace");
}

double QPrinterCfgParam::get_fStepTime() const
{
    return Read(m_info.fStepTime);
}

bool QPrinterCfgParam::set_fStepTime(double value)
{
    return WriteReal(m_info.fStepTime, value, "SBaseSetting", "fStepTime");
}

int QPrinterCfgParam::get_nAccDistance() const
{
    return Read(m_info.nAccDistance);
}

bool QPrinterCfgParam::set_nAccDistance(int value)
{
    return WriteInt(m_info.nAccDistance, value, "SBaseSetting", "nAccDistance");
}

double QPrinterCfgParam::get_fMeasureMargin() const
{
    return Read(m_info.fMeasureMargin);
}

bool QPrinterCfgParam::set_fMeasureMargin(double value)
{
    return WriteReal(m_info.fMeasureMargin, value, "SBaseSetting", "fMeasureMargin");
}

int QPrinterCfgParam::get_nAdvanceFeatherPercent() const
{
    return Read(m_info.nAdvanceFeatherPercent);
}

bool QPrinterCfgParam::set_nAdvanceFeatherPercent(int value)
{
    return WriteInt(m_info.nAdvanceFeatherPercent, value, "SBaseSetting", "nAdvanceFeatherPercent");
}

int QPrinterCfgParam::get_nFeatherType() const
{
    return Read(m_info.nFeatherType);
}

bool QPrinterCfgParam::set_nFeatherType(int value)
{
    return WriteInt(m_info.nFeatherType, value, "SBaseSetting", "nFeatherType");
}

int QPrinterCfgParam::get_nXResutionDiv() const
{
    return Read(m_info.nXResutionDiv);
}

bool QPrinterCfgParam::set_nXResutionDiv(int value)
{
    return WriteInt(m_info.nXResutionDiv, value, "SBaseSetting", "nXResutionDiv");
}

bool QPrinterCfgParam::get_bStepOnePixel() const
{
    return Read(m_info.bStepOnePixel) != 0;
}

bool QPrinterCfgParam::set_bStepOnePixel(bool value)
{
    return WriteFlag(m_info.bStepOnePixel, value, "SBaseSetting", "bStepOnePixel");
}

bool QPrinterCfgParam::get_bFeatherMax() const
{
    return Read(m_info.bFeatherMax) != 0;
}

bool QPrinterCfgParam::set_bFeatherMax(bool value)
{
    return WriteFlag(m_info.bFeatherMax, value, "SBaseSetting", "bFeatherMax");
}

int QPrinterCfgParam::get_nYPrintSpeed() const
{
    return Read(m_info.nYPrintSpeed);
}

bool QPrinterCfgParam::set_nYPrintSpeed(int value)
{
    return WriteInt(m_info.nYPrintSpeed, value, "SBaseSetting", "nYPrintSpeed");
}

bool QPrinterCfgParam::get_bMeasureBeforePrint() const
{
    return Read(m_info.bMeasureBeforePrint) != 0;
}

bool QPrinterCfgParam::set_bMeasureBeforePrint(bool value)
{
    return WriteFlag(m_info.bMeasureBeforePrint, value, "SBaseSetting", "bMeasureBeforePrint");
}

bool QPrinterCfgParam::get_bAutoYCalibration() const
{
    return Read(m_info.bAutoYCalibration) != 0;
}

bool QPrinterCfgParam::set_bAutoYCalibration(bool value)
{
    return WriteFlag(m_info.bAutoYCalibration, value, "SBaseSetting", "bAutoYCalibration");
}

bool QPrinterCfgParam::get_bYPrintContinue() const
{
    return Read(m_info.bYPrintContinue) != 0;
}

bool QPrinterCfgParam::set_bYPrintContinue(bool value)
{
    return WriteFlag(m_info.bYPrintContinue, value, "SBaseSetting", "bYPrintContinue");
}

bool QPrinterCfgParam::get_bUseMediaSensor() const
{
    return Read(m_info.bUseMediaSensor) != 0;
}

bool QPrinterCfgParam::set_bUseMediaSensor(bool value)
{
    return WriteFlag(m_info.bUseMediaSensor, value, "SBaseSetting", "bUseMediaSensor");
}

bool QPrinterCfgParam::get_bIgnorePrintWhiteX() const
{
    return Read(m_info.bIgnorePrintWhiteX) != 0;
}

bool QPrinterCfgParam::set_bIgnorePrintWhiteX(bool value)
{
    return WriteFlag(m_info.bIgnorePrintWhiteX, value, "SBaseSetting", "bIgnorePrintWhiteX");
}

bool QPrinterCfgParam::get_bIgnorePrintWhiteY() const
{
    return Read(m_info.bIgnorePrintWhiteY) != 0;
}

bool QPrinterCfgParam::set_bIgnorePrintWhiteY(bool value)
{
    return WriteFlag(m_info.bIgnorePrintWhiteY, value, "SBaseSetting", "bIgnorePrintWhiteY");
}

int QPrinterCfgParam::get_multipleWhiteInk() const
{
    return Read(m_info.multipleWhiteInk);
}

bool QPrinterCfgParam::set_multipleWhiteInk(int value)
{
    return WriteInt(m_info.multipleWhiteInk, value, "SBaseSetting", "multipleWhiteInk");
}

double QPrinterCfgParam::get_fYAddDistance() const
{
    return Read(m_info.fYAddDistance);
}

bool QPrinterCfgParam::set_fYAddDistance(double value)
{
    return WriteReal(m_info.fYAddDistance, value, "SBaseSetting", "fYAddDistance");
}

int QPrinterCfgParam::get_nFeatherPercent() const
{
    return Read(m_info.nFeatherPercent);
}

bool QPrinterCfgParam::set_nFeatherPercent(int value)
{
    return WriteInt(m_info.nFeatherPercent, value, "SBaseSetting", "nFeatherPercent");
}

double QPrinterCfgParam::get_fFeatherWavelength() const
{
    return Read(m_info.fFeatherWavelength);
}

bool QPrinterCfgParam::set_fFeatherWavelength(double value)
{
    return WriteReal(m_info.fFeatherWavelength, value, "SBaseSetting", "fFeatherWavelength");
}

int QPrinterCfgParam::get_nSpotColor1Mask() const
{
    return Read(m_info.nSpotColor1Mask);
}

bool QPrinterCfgParam::set_nSpotColor1Mask(int value)
{
    return WriteInt(m_info.nSpotColor1Mask, value, "SBaseSetting", "nSpotColor1Mask");
}

int QPrinterCfgParam::get_nSpotColor2Mask() const
{
    return Read(m_info.nSpotColor2Mask);
}

bool QPrinterCfgParam::set_nSpotColor2Mask(int value)
{
    return WriteInt(m_info.nSpotColor2Mask, value, "SBaseSetting", "nSpotColor2Mask");
}

int QPrinterCfgParam::get_nLayerColorArray() const
{
    return Read(m_info.nLayerColorArray);
}

bool QPrinterCfgParam::set_nLayerColorArray(int value)
{
    return WriteInt(m_info.nLayerColorArray, value, "SBaseSetting", "nLayerColorArray");
}

bool QPrinterCfgParam::get_bMirrorX() const
{
    return Read(m_info.bMirrorX) != 0;
}

bool QPrinterCfgParam::set_bMirrorX(bool value)
{
    return WriteFlag(m_info.bMirrorX, value, "SBaseSetting", "bMirrorX");
}

int QPrinterCfgParam::get_nWhiteInkLayer() const
{
    return Read(m_info.nWhiteInkLayer);
}

bool QPrinterCfgParam::set_nWhiteInkLayer(int value)
{
    return WriteInt(m_info.nWhiteInkLayer, value, "SBaseSetting", "nWhiteInkLayer");
}

bool QPrinterCfgParam::get_bReversePrint() const
{
    return Read(m_info.bReversePrint) != 0;
}

bool QPrinterCfgParam::set_bReversePrint(bool value)
{
    return WriteFlag(m_info.bReversePrint, value, "SBaseSetting", "bReversePrint");
}

int QPrinterCfgParam::get_multipleInk() const
{
    return Read(m_info.multipleInk);
}

bool QPrinterCfgParam::set_multipleInk(int value)
{
    return WriteInt(m_info.multipleInk, value, "SBaseSetting", "multipleInk");
}

int QPrinterCfgParam::get_nXMoveSpeed() const
{
    return Read(m_info.nXMoveSpeed);
}

bool QPrinterCfgParam::set_nXMoveSpeed(int value)
{
    return WriteInt(m_info.nXMoveSpeed, value, "SMoveSetting", "nXMoveSpeed");
}

int QPrinterCfgParam::get_nYMoveSpeed() const
{
    return Read(m_info.nYMoveSpeed);
}

bool QPrinterCfgParam::set_nYMoveSpeed(int value)
{
    return WriteInt(m_info.nYMoveSpeed, value, "SMoveSetting", "nYMoveSpeed");
}

int QPrinterCfgParam::get_nZMoveSpeed() const
{
    return Read(m_info.nZMoveSpeed);
}

bool QPrinterCfgParam::set_nZMoveSpeed(int value)
{
    return WriteInt(m_info.nZMoveSpeed, value, "SMoveSetting", "nZMoveSpeed");
}

int QPrinterCfgParam::get_n4MoveSpeed() const
{
    return Read(m_info.n4MoveSpeed);
}

bool QPrinterCfgParam::set_n4MoveSpeed(int value)
{
    return WriteInt(m_info.n4MoveSpeed, value, "SMoveSetting", "n4MoveSpeed");
}

int QPrinterCfgParam::get_nCleanerPassInterval() const
{
    return Read(m_info.nCleanerPassInterval);
}

bool QPrinterCfgParam::set_nCleanerPassInterval(int value)
{
    return WriteInt(m_info.nCleanerPassInterval, value, "SCleanerSetting", "nCleanerPassInterval");
}

int QPrinterCfgParam::get_nSprayPassInterval() const
{
    return Read(m_info.nSprayPassInterval);
}

bool QPrinterCfgParam::set_nSprayPassInterval(int value)
{
    return WriteInt(m_info.nSprayPassInterval, value, "SCleanerSetting", "nSprayPassInterval");
}

int QPrinterCfgParam::get_nCleanerTimes() const
{
    return Read(m_info.nCleanerTimes);
}

bool QPrinterCfgParam::set_nCleanerTimes(int value)
{
    return WriteInt(m_info.nCleanerTimes, value, "SCleanerSetting", "nCleanerTimes");
}

int QPrinterCfgParam::get_nSprayFireInterval() const
{
    return Read(m_info.nSprayFireInterval);
}

bool QPrinterCfgParam::set_nSprayFireInterval(int value)
{
    return WriteInt(m_info.nSprayFireInterval, value, "SCleanerSetting", "nSprayFireInterval");
}

bool QPrinterCfgParam::get_bSprayWhileIdle() const
{
    return Read(m_info.bSprayWhileIdle) != 0;
}

bool QPrinterCfgParam::set_bSprayWhileIdle(bool value)
{
    return WriteFlag(m_info.bSprayWhileIdle, value, "SCleanerSetting", "bSprayWhileIdle");
}

bool QPrinterCfgParam::get_bSprayBeforePrint() const
{
    return Read(m_info.bSprayBeforePrint) != 0;
}

bool QPrinterCfgParam::set_bSprayBeforePrint(bool value)
{
    return WriteFlag(m_info.bSprayBeforePrint, value, "SCleanerSetting", "bSprayBeforePrint");
}

int QPrinterCfgParam::get_nPauseTimeAfterSpraying() const
{
    return Read(m_info.nPauseTimeAfterSpraying);
}

bool QPrinterCfgParam::set_nPauseTimeAfterSpraying(int value)
{
    return WriteInt(m_info.nPauseTimeAfterSpraying, value, "SCleanerSetting", "nPauseTimeAfterSpraying");
}

int QPrinterCfgParam::get_nPauseTimeAfterCleaning() const
{
    return Read(m_info.nPauseTimeAfterCleaning);
}

bool QPrinterCfgParam::set_nPauseTimeAfterCleaning(int value)
{
    return WriteInt(m_info.nPauseTimeAfterCleaning, value, "SCleanerSetting", "nPauseTimeAfterCleaning");
}

double QPrinterCfgParam::get_MinTemperature() const
{
    return Read(m_info.MinTemperature);
}

double QPrinterCfgParam::get_MaxTemperature() const
{
    return Read(m_info.MaxTemperature);
}

double QPrinterCfgParam::get_MinVoltage() const
{
    return Read(m_info.MinVoltage);
}

double QPrinterCfgParam::get_MaxVoltage() const
{
    return Read(m_info.MaxVoltage);
}

double QPrinterCfgParam::get_MinVoltageBase() const
{
    return Read(m_info.MinVoltageBase);
}

double QPrinterCfgParam::get_MaxVoltageBase() const
{
    return Read(m_info.MaxVoltageBase);
}

double QPrinterCfgParam::get_fLeftDisFromNozzel() const
{
    return Read(m_info.fLeftDisFromNozzel);
}

bool QPrinterCfgParam::set_fLeftDisFromNozzel(double value)
{
    return WriteReal(m_info.fLeftDisFromNozzel, value, "SUVSetting", "fLeftDisFromNozzel");
}

double QPrinterCfgParam::get_fRightDisFromNozzel() const
{
    return Read(m_info.fRightDisFromNozzel);
}

bool QPrinterCfgParam::set_fRightDisFromNozzel(double value)
{
    return WriteReal(m_info.fRightDisFromNozzel, value, "SUVSetting", "fRightDisFromNozzel");
}

double QPrinterCfgParam::get_fShutterOpenDistance() const
{
    return Read(m_info.fShutterOpenDistance);
}

bool QPrinterCfgParam::set_fShutterOpenDistance(double value)
{
    return WriteReal(m_info.fShutterOpenDistance, value, "SUVSetting", "fShutterOpenDistance");
}

int QPrinterCfgParam::get_iLeftRightMask() const
{
    return Read(m_info.iLeftRightMask);
}

bool QPrinterCfgParam::set_iLeftRightMask(int value)
{
    return WriteInt(m_info.iLeftRightMask, value, "SUVSetting", "iLeftRightMask");
}

double QPrinterCfgParam::get_fSensorPosZ() const
{
    return Read(m_info.fSensorPosZ);
}

bool QPrinterCfgParam::set_fSensorPosZ(double value)
{
    return WriteReal(m_info.fSensorPosZ, value, "SZSetting", "fSensorPosZ");
}

double QPrinterCfgParam::get_fHeadToPaper() const
{
    return Read(m_info.fHeadToPaper);
}

bool QPrinterCfgParam::set_fHeadToPaper(double value)
{
    return WriteReal(m_info.fHeadToPaper, value, "SZSetting", "fHeadToPaper");
}

double QPrinterCfgParam::get_fMesureHeight() const
{
    return Read(m_info.fMesureHeight);
}

bool QPrinterCfgParam::set_fMesureHeight(double value)
{
    return WriteReal(m_info.fMesureHeight, value, "SZSetting", "fMesureHeight");
}

double QPrinterCfgParam::get_fMesureXCoor() const
{
    return Read(m_info.fMesureXCoor);
}

bool QPrinterCfgParam::set_fMesureXCoor(double value)
{
    return WriteReal(m_info.fMesureXCoor, value, "SZSetting", "fMesureXCoor");
}

double QPrinterCfgParam::get_fMesureMaxLen() const
{
    return Read(m_info.fMesureMaxLen);
}

bool QPrinterCfgParam::set_fMesureMaxLen(double value)
{
    return WriteReal(m_info.fMesureMaxLen, value, "SZSetting", "fMesureMaxLen");
}

double QPrinterCfgParam::get_fMeasureSpeedZ() const
{
    return Read(m_info.fMeasureSpeedZ);
}

bool QPrinterCfgParam::set_fMeasureSpeedZ(double value)
{
    return WriteReal(m_info.fMeasureSpeedZ, value, "SZSetting", "fMeasureSpeedZ");
}

double QPrinterCfgParam::get_fMesureCoor() const
{
    return Read(m_info.fMesureCoor);
}

bool QPrinterCfgParam::set_fMesureCoor(double value)
{
    return WriteReal(m_info.fMesureCoor, value, "SZSetting", "fMesureCoor");
}

int QPrinterCfgParam::get_nRev1() const
{
    return Read(m_info.nRev1);
}

bool QPrinterCfgParam::set_nRev1(int value)
{
    return WriteInt(m_info.nRev1, value, "SPrinterProperty", "nRev1");
}

double QPrinterCfgParam::get_fQepPerInchY() const
{
    return Read(m_info.fQepPerInchY);
}

bool QPrinterCfgParam::set_fQepPerInchY(double value)
{
    return WriteReal(m_info.fQepPerInchY, value, "SPrinterProperty", "fQepPerInchY");
}

bool QPrinterCfgParam::get_bSupportFeather() const
{
    return Read(m_info.bSupportFeather) != 0;
}

bool QPrinterCfgParam::set_bSupportFeather(bool value)
{
    return WriteFlag(m_info.bSupportFeather, value, "SPrinterProperty", "bSupportFeather");
}

bool QPrinterCfgParam::get_bSupportHeadHeat() const
{
    return Read(m_info.bSupportHeadHeat) != 0;
}

bool QPrinterCfgParam::set_bSupportHeadHeat(bool value)
{
    return WriteFlag(m_info.bSupportHeadHeat, value, "SPrinterProperty", "bSupportHeadHeat");
}

double QPrinterCfgParam::get_fPulsePerInchX() const
{
    return Read(m_info.fPulsePerInchX);
}

bool QPrinterCfgParam::set_fPulsePerInchX(double value)
{
    return WriteReal(m_info.fPulsePerInchX, value, "SPrinterProperty", "fPulsePerInchX");
}

double QPrinterCfgParam::get_fPulsePerInchY() const
{
    return Read(m_info.fPulsePerInchY);
}

bool QPrinterCfgParam::set_fPulsePerInchY(double value)
{
    return WriteReal(m_info.fPulsePerInchY, value, "SPrinterProperty", "fPulsePerInchY");
}

double QPrinterCfgParam::get_fPulsePerInchZ() const
{
    return Read(m_info.fPulsePerInchZ);
}

bool QPrinterCfgParam::set_fPulsePerInchZ(double value)
{
    return WriteReal(m_info.fPulsePerInchZ, value, "SPrinterProperty", "fPulsePerInchZ");
}

bool QPrinterCfgParam::get_bReversePrintJob() const
{
    return Read(m_info.bReversePrintJob) != 0;
}

bool QPrinterCfgParam::set_bReversePrintJob(bool value)
{
    return WriteFlag(m_info.bReversePrintJob, value, "SJobSetting", "bReversePrint");
}

int QPrinterCfgParam::get_Yorg() const
{
    return Read(m_info.Yorg);
}

bool QPrinterCfgParam::set_Yorg(int value)
{
    return WriteInt(m_info.Yorg, value, "SJobSetting", "Yorg");
}

int QPrinterCfgParam::get_JobIndex() const
{
    return Read(m_info.JobIndex);
}

bool QPrinterCfgParam::set_JobIndex(int value)
{
    return WriteInt(m_info.JobIndex, value, "SJobSetting", "JobIndex");
}

int QPrinterCfgParam::get_nJobID() const
{
    return Read(m_info.nJobID);
}

bool QPrinterCfgParam::set_nJobID(int value)
{
    return WriteInt(m_info.nJobID, value, "SJobSetting", "nJobID");
}

int QPrinterCfgParam::get_m_nEncoder() const
{
    return Read(m_info.m_nEncoder);
}

bool QPrinterCfgParam::set_m_nEncoder(int value)
{
    return WriteInt(m_info.m_nEncoder, value, "SBoardSetting", "m_nEncoder");
}

int QPrinterCfgParam::get_m_nHeadType() const
{
    return Read(m_info.m_nHeadType);
}

bool QPrinterCfgParam::set_m_nHeadType(int value)
{
    return WriteInt(m_info.m_nHeadType, value, "SBoardSetting", "m_nHeadType");
}

int QPrinterCfgParam::get_m_nColorNum() const
{
    return Read(m_info.m_nColorNum);
}

bool QPrinterCfgParam::set_m_nColorNum(int value)
{
    return WriteInt(m_info.m_nColorNum, value, "SBoardSetting", "m_nColorNum");
}

int QPrinterCfgParam::get_m_nGroupNum() const
{
    return Read(m_info.m_nGroupNum);
}

bool QPrinterCfgParam::set_m_nGroupNum(int value)
{
    return WriteInt(m_info.m_nGroupNum, value, "SBoardSetting", "m_nGroupNum");
}

double QPrinterCfgParam::get_m_fHeadXColorSpace() const
{
    return Read(m_info.m_fHeadXColorSpace);
}

bool QPrinterCfgParam::set_m_fHeadXColorSpace(double value)
{
    return WriteReal(m_info.m_fHeadXColorSpace, value, "SBoardSetting", "m_fHeadXColorSpace");
}

double QPrinterCfgParam::get_m_fHeadXGroupSpace() const
{
    return Read(m_info.m_fHeadXGroupSpace);
}

bool QPrinterCfgParam::set_m_fHeadXGroupSpace(double value)
{
    return WriteReal(m_info.m_fHeadXGroupSpace, value, "SBoardSetting", "m_fHeadXGroupSpace");
}

int QPrinterCfgParam::get_m_nBitFlag() const
{
    return Read(m_info.m_nBitFlag);
}

bool QPrinterCfgParam::set_m_nBitFlag(int value)
{
    return WriteInt(m_info.m_nBitFlag, value, "SBoardSetting", "m_nBitFlag");
}

int QPrinterCfgParam::get_AccSpaceL() const
{
    return Read(m_info.AccSpaceL);
}

bool QPrinterCfgParam::set_AccSpaceL(int value)
{
    return WriteInt(m_info.AccSpaceL, value, "SBoardSetting", "AccSpaceL");
}

int QPrinterCfgParam::get_AccSpaceR() const
{
    return Read(m_info.AccSpaceR);
}

bool QPrinterCfgParam::set_AccSpaceR(int value)
{
    return WriteInt(m_info.AccSpaceR, value, "SBoardSetting", "AccSpaceR");
}

int QPrinterCfgParam::get_FlatSpace() const
{
    return Read(m_info.FlatSpace);
}

bool QPrinterCfgParam::set_FlatSpace(int value)
{
    return WriteInt(m_info.FlatSpace, value, "SBoardSetting", "FlatSpace");
}

int QPrinterCfgParam::get_uRasterSense() const
{
    return Read(m_info.uRasterSense);
}

bool QPrinterCfgParam::set_uRasterSense(int value)
{
    return WriteInt(m_info.uRasterSense, value, "SBoardSetting", "uRasterSense");
}

int QPrinterCfgParam::get_uPrintSence() const
{
    return Read(m_info.uPrintSence);
}

bool QPrinterCfgParam::set_uPrintSence(int value)
{
    return WriteInt(m_info.uPrintSence, value, "SBoardSetting", "uPrintSence");
}

double QPrinterCfgParam::get_MMToPulse() const
{
    return Read(m_info.MMToPulse);
}

bool QPrinterCfgParam::set_MMToPulse(double value)
{
    return WriteReal(m_info.MMToPulse, value, "SBoardSetting", "MMToPulse");
}

double QPrinterCfgParam::get_FlatSpaceY() const
{
    return Read(m_info.FlatSpaceY);
}

bool QPrinterCfgParam::set_FlatSpaceY(double value)
{
    return WriteReal(m_info.FlatSpaceY, value, "SExtensionSetting", "FlatSpaceY");
}

unsigned char QPrinterCfgParam::get_LineWidth() const
{
    return Read(m_info.LineWidth);
}

bool QPrinterCfgParam::set_LineWidth(unsigned char value)
{
    return WriteByte(m_info.LineWidth, value, "SExtensionSetting", "LineWidth");
}

bool QPrinterCfgParam::get_bYBackOrigin() const
{
    return Read(m_info.bYBackOrigin) != 0;
}

bool QPrinterCfgParam::set_bYBackOrigin(bool value)
{
    return WriteFlag(m_info.bYBackOrigin, value, "SExtensionSetting", "bYBackOrigin");
}

int QPrinterCfgParam::get_ManualSprayFrequency() const
{
    return Read(m_info.ManualSprayFrequency);
}

bool QPrinterCfgParam::set_ManualSprayFrequency(int value)
{
    return WriteInt(m_info.ManualSprayFrequency, value, "SExtensionSetting", "ManualSprayFrequency");
}

int QPrinterCfgParam::get_ManualSprayTime() const
{
    return Read(m_info.ManualSprayTime);
}

bool QPrinterCfgParam::set_ManualSprayTime(int value)
{
    return WriteInt(m_info.ManualSprayTime, value, "SExtensionSetting", "ManualSprayTime");
}

bool QPrinterCfgParam::get_idleFlashUseStrongParams() const
{
    return Read(m_info.idleFlashUseStrongParams) != 0;
}

bool QPrinterCfgParam::set_idleFlashUseStrongParams(bool value)
{
    return WriteFlag(m_info.idleFlashUseStrongParams, value, "SExtensionSetting", "idleFlashUseStrongParams");
}

bool QPrinterCfgParam::get_ExquisiteFeather() const
{
    return Read(m_info.ExquisiteFeather) != 0;
}

bool QPrinterCfgParam::set_ExquisiteFeather(bool value)
{
    return WriteFlag(m_info.ExquisiteFeather, value, "SExtensionSetting", "ExquisiteFeather");
}

bool QPrinterCfgParam::get_bJointFeather() const
{
    return Read(m_info.bJointFeather) != 0;
}

bool QPrinterCfgParam::set_bJointFeather(bool value)
{
    return WriteFlag(m_info.bJointFeather, value, "SExtensionSetting", "bJointFeather");
}

bool QPrinterCfgParam::get_ConstantStep() const
{
    return Read(m_info.ConstantStep) != 0;
}

bool QPrinterCfgParam::set_ConstantStep(bool value)
{
    return WriteFlag(m_info.ConstantStep, value, "SExtensionSetting", "ConstantStep");
}

bool QPrinterCfgParam::get_OnePassSkipWhite() const
{
    return Read(m_info.OnePassSkipWhite) != 0;
}

bool QPrinterCfgParam::set_OnePassSkipWhite(bool value)
{
    return WriteFlag(m_info.OnePassSkipWhite, value, "SExtensionSetting", "OnePassSkipWhite");
}

int QPrinterCfgParam::get_nCalibrationNum() const
{
    return Read(m_info.nCalibrationNum);
}

bool QPrinterCfgParam::set_nCalibrationNum(int value)
{
    return WriteInt(m_info.nCalibrationNum, value, "SExtensionSetting", "nCalibrationNum");
}

unsigned char QPrinterCfgParam::get_nCalibrationNoStep() const
{
    return Read(m_info.nCalibrationNoStep);
}

bool QPrinterCfgParam::set_nCalibrationNoStep(unsigned char value)
{
    return WriteByte(m_info.nCalibrationNoStep, value, "SExtensionSetting", "nCalibrationNoStep");
}

int QPrinterCfgParam::get_YResolution() const
{
    return Read(m_info.YResolution);
}

bool QPrinterCfgParam::set_YResolution(int value)
{
    return WriteInt(m_info.YResolution, value, "DOUBLE_YAXIS", "YResolution");
}

double QPrinterCfgParam::get_fMaxoffsetpos() const
{
    return Read(m_info.fMaxoffsetpos);
}

bool QPrinterCfgParam::set_fMaxoffsetpos(double value)
{
    return WriteReal(m_info.fMaxoffsetpos, value, "DOUBLE_YAXIS", "fMaxoffsetpos");
}

double QPrinterCfgParam::get_DoubeYRatio() const
{
    return Read(m_info.DoubeYRatio);
}

bool QPrinterCfgParam::set_DoubeYRatio(double value)
{
    return WriteReal(m_info.DoubeYRatio, value, "DOUBLE_YAXIS", "DoubeYRatio");
}

bool QPrinterCfgParam::get_bCorrectoffset() const
{
    return Read(m_info.bCorrectoffset) != 0;
}

bool QPrinterCfgParam::set_bCorrectoffset(bool value)
{
    return WriteFlag(m_info.bCorrectoffset, value, "DOUBLE_YAXIS", "bCorrectoffset");
}

int QPrinterCfgParam::get_unColorMask() const
{
    return Read(m_info.unColorMask);
}

bool QPrinterCfgParam::set_unColorMask(int value)
{
    return WriteInt(m_info.unColorMask, value, "SSeviceSetting", "unColorMask");
}

int QPrinterCfgParam::get_unPassMask() const
{
    return Read(m_info.unPassMask);
}

bool QPrinterCfgParam::set_unPassMask(int value)
{
    return WriteInt(m_info.unPassMask, value, "SSeviceSetting", "unPassMask");
}

int QPrinterCfgParam::get_nCalibrationHeadIndex() const
{
    return Read(m_info.nCalibrationHeadIndex);
}

bool QPrinterCfgParam::set_nCalibrationHeadIndex(int value)
{
    return WriteInt(m_info.nCalibrationHeadIndex, value, "SSeviceSetting", "nCalibrationHeadIndex");
}

int QPrinterCfgParam::get_nBit2Mode() const
{
    return Read(m_info.nBit2Mode);
}

bool QPrinterCfgParam::set_nBit2Mode(int value)
{
    return WriteInt(m_info.nBit2Mode, value, "SSeviceSetting", "nBit2Mode");
}

int QPrinterCfgParam::get_Vsd2ToVsd3_ColorDeep() const
{
    return Read(m_info.Vsd2ToVsd3_ColorDeep);
}

bool QPrinterCfgParam::set_Vsd2ToVsd3_ColorDeep(int value)
{
    return WriteInt(m_info.Vsd2ToVsd3_ColorDeep, value, "SSeviceSetting", "Vsd2ToVsd3_ColorDeep");
}

int QPrinterCfgParam::get_layerNum() const
{
    return Read(m_info.layerNum);
}

bool QPrinterCfgParam::set_layerNum(int value)
{
    // The load refuses such a count: the program would not start again.
    if (value < 0 || value > kMaxLayers)
        return false;
    return WriteInt(m_info.layerNum, value, "SPrinterModeSetting", "layerNum");
}

int QPrinterCfgParam::get_baseLayerIndex() const
{
    return Read(m_info.baseLayerIndex);
}

bool QPrinterCfgParam::set_baseLayerIndex(int value)
{
    return WriteInt(m_info.baseLayerIndex, value, "SPrinterModeSetting", "baseLayerIndex");
}

int QPrinterCfgParam::get_nEnablelayer() const
{
    return Read(m_info.nEnablelayer);
}

bool QPrinterCfgParam::set_nEnablelayer(int value)
{
    return WriteInt(m_info.nEnablelayer, value, "SPrinterModeSetting", "nEnablelayer");
}

int QPrinterCfgParam::get_CurrentColorMode() const
{
    return Read(m_info.CurrentColorMode);
}

bool QPrinterCfgParam::set_CurrentColorMode(int value)
{
    return WriteInt(m_info.CurrentColorMode, value, "NQ", "CurrentColorMode");
}

int QPrinterCfgParam::get_copytoalljobs() const
{
    return Read(m_info.copytoalljobs);
}

bool QPrinterCfgParam::set_copytoalljobs(int value)
{
    return WriteInt(m_info.copytoalljobs, value, "NQ", "copytoalljobs");
}

double QPrinterCfgParam::get_totalprintedlength() const
{
    return Read(m_info.totalprintedlength);
}

bool QPrinterCfgParam::set_totalprintedlength(double value)
{
    return WriteReal(m_info.totalprintedlength, value, "NQ", "totalprintedlength");
}

int QPrinterCfgParam::get_systemofunit() const
{
    return Read(m_info.systemofunit);
}

bool QPrinterCfgParam::set_systemofunit(int value)
{
    return WriteInt(m_info.systemofunit, value, "NQ", "systemofunit");
}

int QPrinterCfgParam::get_CurrentDpiAndSpeed() const
{
    return Read(m_info.CurrentDpiAndSpeed);
}

bool QPrinterCfgParam::set_CurrentDpiAndSpeed(int value)
{
    return WriteInt(m_info.CurrentDpiAndSpeed, value, "NQ", "CurrentDpiAndSpeed");
}

double QPrinterCfgParam::get_MoveLength() const
{
    return Read(m_info.MoveLength);
}

bool QPrinterCfgParam::set_MoveLength(double value)
{
    return WriteReal(m_info.MoveLength, value, "NQ", "MoveLength");
}

double QPrinterCfgParam::get_ZMoveLength() const
{
    return Read(m_info.ZMoveLength);
}

bool QPrinterCfgParam::set_ZMoveLength(double value)
{
    return WriteReal(m_info.ZMoveLength, value, "NQ", "ZMoveLength");
}

double QPrinterCfgParam::get_previewthreshold() const
{
    return Read(m_info.previewthreshold);
}

bool QPrinterCfgParam::set_previewthreshold(double value)
{
    return WriteReal(m_info.previewthreshold, value, "NQ", "previewthreshold");
}

int QPrinterCfgParam::get_previewautooff() const
{
    return Read(m_info.previewautooff);
}

bool QPrinterCfgParam::set_previewautooff(int value)
{
    return WriteInt(m_info.previewautooff, value, "NQ", "previewautooff");
}

double QPrinterCfgParam::get_maxmargin() const
{
    return Read(m_info.maxmargin);
}

double QPrinterCfgParam::get_maxheader() const
{
    return Read(m_info.maxheader);
}

int QPrinterCfgParam::get_StepPass() const
{
    return Read(m_info.StepPass);
}

bool QPrinterCfgParam::set_StepPass(int value)
{
    return WriteInt(m_info.StepPass, value, "NQ", "StepPass");
}

int QPrinterCfgParam::get_CalibrateType() const
{
    return Read(m_info.CalibrateType);
}

bool QPrinterCfgParam::set_CalibrateType(int value)
{
    return WriteInt(m_info.CalibrateType, value, "NQ", "CalibrateType");
}

int QPrinterCfgParam::get_HeadCount() const
{
    return Read(m_info.HeadCount);
}

bool QPrinterCfgParam::set_HeadCount(int value)
{
    return WriteInt(m_info.HeadCount, value, "NQ", "HeadCount");
}

int QPrinterCfgParam::get_PieceOfHead() const
{
    return Read(m_info.PieceOfHead);
}

int QPrinterCfgParam::get_HeadRows() const
{
    return Read(m_info.HeadRows);
}

bool QPrinterCfgParam::set_HeadRows(int value)
{
    return WriteInt(m_info.HeadRows, value, "NQ", "HeadRows");
}

bool QPrinterCfgParam::get_IsCenteredPrint() const
{
    return Read(m_info.IsCenteredPrint) != 0;
}

bool QPrinterCfgParam::set_IsCenteredPrint(bool value)
{
    return WriteFlag(m_info.IsCenteredPrint, value, "NQ", "IsCenteredPrint");
}

int QPrinterCfgParam::get_FeatherIntensity() const
{
    return Read(m_info.FeatherIntensity);
}

bool QPrinterCfgParam::set_FeatherIntensity(int value)
{
    return WriteInt(m_info.FeatherIntensity, value, "NQ", "FeatherIntensity");
}

int QPrinterCfgParam::get_UIWhiteOrVarnish() const
{
    return Read(m_info.UIWhiteOrVarnish);
}

bool QPrinterCfgParam::set_UIWhiteOrVarnish(int value)
{
    return WriteInt(m_info.UIWhiteOrVarnish, value, "NQ", "UIWhiteOrVarnish");
}

int QPrinterCfgParam::get_WhiteNum() const
{
    return Read(m_info.WhiteNum);
}

bool QPrinterCfgParam::set_WhiteNum(int value)
{
    return WriteInt(m_info.WhiteNum, value, "NQ", "WhiteNum");
}

int QPrinterCfgParam::get_VarnishNum() const
{
    return Read(m_info.VarnishNum);
}

bool QPrinterCfgParam::set_VarnishNum(int value)
{
    return WriteInt(m_info.VarnishNum, value, "NQ", "VarnishNum");
}

int QPrinterCfgParam::get_RasterDPIType() const
{
    return Read(m_info.RasterDPIType);
}

bool QPrinterCfgParam::set_RasterDPIType(int value)
{
    return WriteInt(m_info.RasterDPIType, value, "NQ", "RasterDPIType");
}

int QPrinterCfgParam::get_PrinterType() const
{
    return Read(m_info.PrinterType);
}

bool QPrinterCfgParam::set_PrinterType(int value)
{
    return WriteInt(m_info.PrinterType, value, "NQ", "PrinterType");
}

bool QPrinterCfgParam::get_IsCopyPrint() const
{
    return Read(m_info.IsCopyPrint) != 0;
}

bool QPrinterCfgParam::set_IsCopyPrint(bool value)
{
    return WriteFlag(m_info.IsCopyPrint, value, "EditImage", "IsCopyPrint");
}

int QPrinterCfgParam::get_XCopyCnt() const
{
    return Read(m_info.XCopyCnt);
}

bool QPrinterCfgParam::set_XCopyCnt(int value)
{
    return WriteInt(m_info.XCopyCnt, value, "EditImage", "XCopyCnt");
}

int QPrinterCfgParam::get_YCopyCnt() const
{
    return Read(m_info.YCopyCnt);
}

bool QPrinterCfgParam::set_YCopyCnt(int value)
{
    return WriteInt(m_info.YCopyCnt, value, "EditImage", "YCopyCnt");
}

double QPrinterCfgParam::get_XCopyGap() const
{
    return Read(m_info.XCopyGap);
}

bool QPrinterCfgParam::set_XCopyGap(double value)
{
    return WriteReal(m_info.XCopyGap, value, "EditImage", "XCopyGap");
}

double QPrinterCfgParam::get_YCopyGap() const
{
    return Read(m_info.YCopyGap);
}

bool QPrinterCfgParam::set_YCopyGap(double value)
{
    return WriteReal(m_info.YCopyGap, value, "EditImage", "YCopyGap");
}

double QPrinterCfgParam::get_CycleTime() const
{
    return Read(m_info.CycleTime);
}

bool QPrinterCfgParam::set_CycleTime(double value)
{
    return WriteReal(m_info.CycleTime, value, "WhiteInkFunc", "CycleTime");
}

double QPrinterCfgParam::get_CycleInterval() const
{
    return Read(m_info.CycleInterval);
}

bool QPrinterCfgParam::set_CycleInterval(double value)
{
    return WriteReal(m_info.CycleInterval, value, "WhiteInkFunc", "CycleInterval");
}

int QPrinterCfgParam::get_StirTime() const
{
    return Read(m_info.StirTime);
}

bool QPrinterCfgParam::set_StirTime(int value)
{
    return WriteInt(m_info.StirTime, value, "WhiteInkFunc", "StirTime");
}

int QPrinterCfgParam::get_StirInterval() const
{
    return Read(m_info.StirInterval);
}

bool QPrinterCfgParam::set_StirInterval(int value)
{
    return WriteInt(m_info.StirInterval, value, "WhiteInkFunc", "StirInterval");
}

int QPrinterCfgParam::get_XLeftArray(int i) const
{
    return ReadAt(m_info.XLeftArray, i);
}

bool QPrinterCfgParam::set_XLeftArray(int i, int value)
{
    return WriteIntAt(m_info.XLeftArray, i, value, "SCalibrationHorizonSetting", "XLeftArray");
}

int QPrinterCfgParam::get_XRightArray(int i) const
{
    return ReadAt(m_info.XRightArray, i);
}

bool QPrinterCfgParam::set_XRightArray(int i, int value)
{
    return WriteIntAt(m_info.XRightArray, i, value, "SCalibrationHorizonSetting", "XRightArray");
}

int QPrinterCfgParam::get_nPassStepArray(int i) const
{
    return ReadAt(m_info.nPassStepArray, i);
}

bool QPrinterCfgParam::set_nPassStepArray(int i, int value)
{
    return WriteIntAt(m_info.nPassStepArray, i, value, "SCalibrationSetting", "nPassStepArray");
}

int QPrinterCfgParam::get_nVerticalArray(int i) const
{
    return ReadAt(m_info.nVerticalArray, i);
}

bool QPrinterCfgParam::set_nVerticalArray(int i, int value)
{
    return WriteIntAt(m_info.nVerticalArray, i, value, "SCalibrationSetting", "nVerticalArray");
}

double QPrinterCfgParam::get_cTemperatureSet(int i) const
{
    return ReadAt(m_info.cTemperatureSet, i);
}

bool QPrinterCfgParam::set_cTemperatureSet(int i, double value)
{
    return WriteRealAt(m_info.cTemperatureSet, i, value, "SRealTimeCurrentInfo", "cTemperatureSet");
}

double QPrinterCfgParam::get_cVoltage(int i) const
{
    return ReadAt(m_info.cVoltage, i);
}

bool QPrinterCfgParam::set_cVoltage(int i, double value)
{
    return WriteRealAt(m_info.cVoltage, i, value, "SRealTimeCurrentInfo", "cVoltage");
}

double QPrinterCfgParam::get_cVoltageBase(int i) const
{
    return ReadAt(m_info.cVoltageBase, i);
}

bool QPrinterCfgParam::set_cVoltageBase(int i, double value)
{
    return WriteRealAt(m_info.cVoltageBase, i, value, "SRealTimeCurrentInfo", "cVoltageBase");
}

double QPrinterCfgParam::get_OffsetDistArray(int i) const
{
    return ReadAt(m_info.OffsetDistArray, i);
}

bool QPrinterCfgParam::set_OffsetDistArray(int i, double value)
{
    return WriteRealAt(m_info.OffsetDistArray, i, value, "UVOffsetDistanceUI", "OffsetDistArray");
}
