// Print preparation: the settings the board needs before every job and calibration print.

#include "RealDo.h"

#include "EngineProtocol.h"

#include "QPrinterCfgParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace {

// Number of pass-step entries: a pass count from 1 to 108 selects entry pass - 1, so pass 4 writes
// the 4-byte entry at byte 12 of nPassStepArray.
constexpr int kPassSteps = 108;
// Vertical values are written as 16-bit entries, 2 bytes apart.
constexpr int kVerticalValues = 64;
// Each side of a calibration cell takes this many one-byte values.
constexpr int kHorizontalValues = 64;

// Values go into the record exactly as the settings hold them, only narrowed to the field.
class RecordWriter
{
public:
    // Keeps the pointer without owning it: the record must outlive the writer, and every offset is
    // taken from the record's start.
    explicit RecordWriter(void* record) : m_record(record) {}

    void i32(std::size_t offset, int value) { jp_put<std::int32_t>(m_record, offset, value); }
    // Out-of-range values keep only their low 16 bits: 40000 is stored as the pattern 0x9C40,
    // which reads back as -25536.
    void i16(std::size_t offset, int value)
    {
        jp_put<std::int16_t>(m_record, offset,
                             static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    }
    void u16(std::size_t offset, int value)
    {
        // Narrowing keeps the low 16 bits, so -1 is stored as 65535.
        jp_put<std::uint16_t>(m_record, offset, static_cast<std::uint16_t>(value));
    }
    void u8(std::size_t offset, int value)
    {
        // Only the low byte is kept: 300 is stored as 44.
        jp_put<std::uint8_t>(m_record, offset, static_cast<std::uint8_t>(value));
    }
    // A one-byte flag of 0 or 1, where b32 writes the same flag as four bytes.
    void b8(std::size_t offset, bool value) { u8(offset, value ? 1 : 0); }
    void b32(std::size_t offset, bool value) { i32(offset, value ? 1 : 0); }
    void f32(std::size_t offset, double value)
    {
        // Narrowed to float, so a double can lose precision here.
        jp_put<float>(m_record, offset, static_cast<float>(value));
    }

private:
    void* m_record;
};

// A real truncated toward zero, as a 32-bit int (saturated, so any double is safe).
int truncatedInt(double value)
{
    // NaN has no integer value and becomes 0, before the range checks.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Saturates instead of overflowing: 3e9 gives INT_MAX, while -2.7 truncates to -2.
    if (t <= double(INT_MIN))
        return INT_MIN;
    if (t >= double(INT_MAX))
        return INT_MAX;
    return int(t);
}

// CurrentDpiAndSpeed names the calibration cell of the resolution and speed in use.
void dpiAndSpeedCell(int currentDpiAndSpeed, int* dpi, int* speed)
{
    // Indexes 0 to 5 split into a resolution and a speed: 4 gives dpi 1 and speed 1. Any other
    // index falls back to cell 0, 0.
    if (currentDpiAndSpeed >= 0 && currentDpiAndSpeed <= 5) {
        *dpi = currentDpiAndSpeed / 3;
        *speed = currentDpiAndSpeed % 3;
    } else {
        *dpi = 0;
        *speed = 0;
    }
}

} // namespace

// Writes the settings into the record at the jp_ps offsets. Fields it does not write keep whatever
// the record already held. A null record or missing settings leave it untouched.
void RealDo::fillPrinterSetting(_PRINTER_SETTING* ps)
{
    if (!ps || !m_pCfgParam)
        return;
    QPrinterCfgParam* cfg = m_pCfgParam;
    RecordWriter w(ps);

    // Calibration section.
    {
        const std::size_t base = jp_ps::calibration;
        w.i32(base + offsetof(_CALIBRATION_SETTING, nStepPerHead), cfg->get_nStepPerHead());
        // Only the step of the pass count in use; the others keep what the block holds.
        const int pass = cfg->get_nPass();
        // A pass count outside 1 to 108 writes no step at all.
        if (pass >= 1 && pass <= kPassSteps)
            w.i32(base + offsetof(_CALIBRATION_SETTING, nPassStepArray) + 4 * std::size_t(pass - 1),
                  cfg->get_nPassStepArray(pass - 1));
        for (int i = 0; i < kVerticalValues; ++i)
            w.i16(base + offsetof(_CALIBRATION_SETTING, nVerticalArray) + 2 * std::size_t(i),
                  cfg->get_nVerticalArray(i));
        int dpi = 0;
        int speed = 0;
        dpiAndSpeedCell(cfg->get_CurrentDpiAndSpeed(), &dpi, &speed);
        // Only the cell of the resolution and speed in use is rewritten; every other cell keeps
        // its bytes.
        const std::size_t cell = base + jp_calibration_cell_offset(dpi, speed);
        for (int i = 0; i < kHorizontalValues; ++i)
            w.u8(cell + offsetof(_CALIBRATION_CELL, XLeftArray) + std::size_t(i),
                 cfg->get_XLeftArray(i));
        for (int i = 0; i < kHorizontalValues; ++i)
            w.u8(cell + offsetof(_CALIBRATION_CELL, XRightArray) + std::size_t(i),
                 cfg->get_XRightArray(i));
        // SpdRevise is read for the same resolution and speed, so the value matches the cell it
        // lands in.
        w.i32(cell + offsetof(_CALIBRATION_CELL, SpdRevise), cfg->get_SpdRevise(dpi, speed));
    }

    // SCleanerSetting
    w.i32(jp_ps::nCleanerPassInterval, cfg->get_nCleanerPassInterval());
    w.i32(jp_ps::nSprayPassInterval, cfg->get_nSprayPassInterval());
    w.i32(jp_ps::nCleanerTimes, cfg->get_nCleanerTimes());
    w.i32(jp_ps::nSprayFireInterval, cfg->get_nSprayFireInterval());
    w.b8(jp_ps::bSprayWhileIdle, cfg->get_bSprayWhileIdle());
    w.b8(jp_ps::bSprayBeforePrint, cfg->get_bSprayBeforePrint());
    w.u16(jp_ps::nPauseTimeAfterSpraying, cfg->get_nPauseTimeAfterSpraying());
    w.u16(jp_ps::nPauseTimeAfterCleaning, cfg->get_nPauseTimeAfterCleaning());

    // SMoveSetting
    w.u8(jp_ps::nXMoveSpeed, cfg->get_nXMoveSpeed());
    w.u8(jp_ps::nYMoveSpeed, cfg->get_nYMoveSpeed());
    w.u8(jp_ps::nZMoveSpeed, cfg->get_nZMoveSpeed());
    w.u8(jp_ps::n4MoveSpeed, cfg->get_n4MoveSpeed());

    // SFrequencySetting
    w.i32(jp_ps::nResolutionX, cfg->get_nResolutionX());
    w.i32(jp_ps::nResolutionY, cfg->get_nResolutionY());
    w.u8(jp_ps::nBidirection, cfg->get_nBidirection());
    w.u8(jp_ps::nPass, cfg->get_nPass());
    w.i32(jp_ps::nSpeed, cfg->get_nSpeed());
    w.b32(jp_ps::bUsePrinterSetting, cfg->get_bUsePrinterSetting());
    w.f32(jp_ps::fXOrigin, cfg->get_fXOrigin());

    // SBaseSetting with the colour bar
    w.f32(jp_ps::fLeftMargin, cfg->get_fLeftMargin());
    w.f32(jp_ps::fPaperWidth, cfg->get_fPaperWidth());
    w.f32(jp_ps::fTopMargin, cfg->get_fTopMargin());
    w.f32(jp_ps::fPaperHeight, cfg->get_fPaperHeight());
    w.f32(jp_ps::fZSpace, cfg->get_fZSpace());
    w.f32(jp_ps::fPaperThick, cfg->get_fPaperThick());
    w.f32(jp_ps::fYOrigin, cfg->get_fYOrigin());
    w.f32(jp_ps::fJobSpace, cfg->get_fJobSpace());
    w.f32(jp_ps::fStepTime, cfg->get_fStepTime());
    w.i32(jp_ps::nAccDistance, cfg->get_nAccDistance());
    w.f32(jp_ps::fMeasureMargin, cfg->get_fMeasureMargin());
    w.u8(jp_ps::nAdvanceFeatherPercent, cfg->get_nAdvanceFeatherPercent());
    w.u8(jp_ps::nFeatherType, cfg->get_nFeatherType());
    w.u8(jp_ps::nXResutionDiv, cfg->get_nXResutionDiv());
    w.b8(jp_ps::bStepOnePixel, cfg->get_bStepOnePixel());
    w.b8(jp_ps::bFeatherMax, cfg->get_bFeatherMax());
    w.u8(jp_ps::nYPrintSpeed, cfg->get_nYPrintSpeed());
    w.b8(jp_ps::bMeasureBeforePrint, cfg->get_bMeasureBeforePrint());
    w.b8(jp_ps::bAutoYCalibration, cfg->get_bAutoYCalibration());
    w.b8(jp_ps::bYPrintContinue, cfg->get_bYPrintContinue());
    w.b8(jp_ps::bUseMediaSensor, cfg->get_bUseMediaSensor());
    // The board wants "print blank areas", the settings keep "ignore blank areas".
    w.b8(jp_ps::bPrintWhiteX, !cfg->get_bIgnorePrintWhiteX());
    w.b8(jp_ps::bPrintWhiteY, !cfg->get_bIgnorePrintWhiteY());
    w.u8(jp_ps::multipleWhiteInk, cfg->get_multipleWhiteInk());
    w.f32(jp_ps::fYAddDistance, cfg->get_fYAddDistance());
    w.i32(jp_ps::nFeatherPercent, cfg->get_nFeatherPercent());
    w.f32(jp_ps::fStripeOffset, cfg->get_fStripeOffset());
    w.f32(jp_ps::fStripeWidth, cfg->get_fStripeWidth());
    w.i32(jp_ps::StripePosition, cfg->get_StripePosition());
    w.u8(jp_ps::NormalStripeType, cfg->get_NormalStripeType());
    w.f32(jp_ps::fFeatherWavelength, cfg->get_fFeatherWavelength());
    w.u16(jp_ps::nSpotColor1Mask, cfg->get_nSpotColor1Mask());
    w.u16(jp_ps::nSpotColor2Mask, cfg->get_nSpotColor2Mask());
    w.i32(jp_ps::nLayerColorArray, cfg->get_nLayerColorArray());
    // These three floats are zeroed on every fill, whatever the record held before.
    w.f32(jp_ps::fZero3000, 0.0);
    w.f32(jp_ps::fZero3004, 0.0);
    w.f32(jp_ps::fZero3012, 0.0);
    w.b8(jp_ps::bMirrorX, cfg->get_bMirrorX());
    w.u8(jp_ps::nWhiteInkLayer, cfg->get_nWhiteInkLayer());
    w.b8(jp_ps::bReversePrint, cfg->get_bReversePrint());
    w.u8(jp_ps::multipleInk, cfg->get_multipleInk());

    // SExtensionSetting
    w.f32(jp_ps::FlatSpaceY, cfg->get_FlatSpaceY());
    w.u8(jp_ps::LineWidth, cfg->get_LineWidth());
    w.b8(jp_ps::bYBackOrigin, cfg->get_bYBackOrigin());
    w.u16(jp_ps::ManualSprayFrequency, cfg->get_ManualSprayFrequency());
    w.u16(jp_ps::ManualSprayTime, cfg->get_ManualSprayTime());
    w.b8(jp_ps::idleFlashUseStrongParams, cfg->get_idleFlashUseStrongParams());
    w.b8(jp_ps::ExquisiteFeather, cfg->get_ExquisiteFeather());
    w.b8(jp_ps::bJointFeather, cfg->get_bJointFeather());
    w.b8(jp_ps::ConstantStep, cfg->get_ConstantStep());
    w.b8(jp_ps::OnePassSkipWhite, cfg->get_OnePassSkipWhite());
    w.u8(jp_ps::nCalibrationNum, cfg->get_nCalibrationNum());
    w.u8(jp_ps::nCalibrationNoStep, cfg->get_nCalibrationNoStep());

    // SUVSetting
    w.f32(jp_ps::fLeftDisFromNozzel, cfg->get_fLeftDisFromNozzel());
    w.f32(jp_ps::fRightDisFromNozzel, cfg->get_fRightDisFromNozzel());
    w.f32(jp_ps::fShutterOpenDistance, cfg->get_fShutterOpenDistance());
    w.i32(jp_ps::iLeftRightMask, cfg->get_iLeftRightMask());

    // SZSetting
    w.f32(jp_ps::fSensorPosZ, cfg->get_fSensorPosZ());
    w.f32(jp_ps::fHeadToPaper, cfg->get_fHeadToPaper());
    w.f32(jp_ps::fMesureHeight, cfg->get_fMesureHeight());
    w.f32(jp_ps::fMesureXCoor, cfg->get_fMesureXCoor());
    w.f32(jp_ps::fMesureMaxLen, cfg->get_fMesureMaxLen());
    // The speed is truncated, then narrowed to 16 bits: 12.9 is stored as 12.
    w.i16(jp_ps::fMeasureSpeedZ, truncatedInt(cfg->get_fMeasureSpeedZ()));
    w.f32(jp_ps::fMesureCoor, cfg->get_fMesureCoor());

    // SPrinterModeSetting: the whole section is rebuilt.
    std::memset(reinterpret_cast<unsigned char*>(ps) + jp_ps::printerMode, 0,
                jp_ps::printerModeSize);
    // The section was zeroed just above, so its unused fields and any layer slots past the copied
    // ones stay zero. The count is written as the settings give it, even when fewer records
    // follow.
    const int layerNum = cfg->get_layerNum();
    w.u8(jp_ps::layerNum, layerNum);
    w.u8(jp_ps::baseLayerIndex, cfg->get_baseLayerIndex());
    // No more records than the section has room for, and none the store does not hold.
    const int layers = qMin(qMin(layerNum, int(jp_ps::maxLayers)), cfg->get_LayerSettingCount());
    for (int i = 0; i < layers; ++i) {
        const auto layer = cfg->get_LayerSetting(i);
        // The byte copy is only valid if the settings' layer record matches the board's layout
        // size.
        static_assert(sizeof(layer) == sizeof(_LAYER_SETTING), "layer record size");
        std::memcpy(reinterpret_cast<unsigned char*>(ps) + jp_ps::layer(std::size_t(i)), &layer,
                    sizeof(layer));
    }
    w.i32(jp_ps::nEnablelayer, cfg->get_nEnablelayer());
}

// Sends eight offset distances, even-numbered setting entries first and then odd ones: dist[0..3]
// come from entries 0, 2, 4, 6 and dist[4..7] from 1, 3, 5, 7. Returns false when there are no
// settings or the board refuses.
bool RealDo::do_setUVOffsetDist()
{
    if (!m_pCfgParam)
        return false;
    static const int order[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    JP_UV_OFFSETS offsets = {};
    for (int i = 0; i < 8; ++i)
        offsets.dist[i] = static_cast<float>(m_pCfgParam->get_OffsetDistArray(order[i]));
    // The value passes through unsigned int before float, so a negative setting wraps to a large
    // value: -1 becomes about 4.29e9.
    const float printSense =
        static_cast<float>(static_cast<unsigned int>(m_pCfgParam->get_uPrintSence()));
    return SetUVOffsetDistToFw(offsets, printSense) != 0;
}

// Prepares the board in a fixed order: language, printer setting, job setting, service setting,
// then UV offsets. The first refusal returns eErr_PrintParameter and skips the rest. Returns 0
// once every step is accepted.
int RealDo::do_setBoardParams()
{
    if (!m_pCfgParam || !m_printerSetting)
        return EngineProtocol::eErr_PrintParameter;

    // A call the board refuses leaves it half prepared: the print must not start.
    if (SetLanguage(0) == 0)
        return EngineProtocol::eErr_PrintParameter;

    // The record is filled in place, so fields fillPrinterSetting skips are sent as
    // m_printerSetting last held them.
    fillPrinterSetting(&*m_printerSetting);
    if (SetPrinterSetting_API(&*m_printerSetting) == 0)
        return EngineProtocol::eErr_PrintParameter;

    // Value-initialised, so every field not set below goes to the board as zero.
    _JOB_SETTING job{};
    job.bReversePrint = m_pCfgParam->get_bReversePrint() ? 1 : 0;
    // Yorg keeps only its low 8 bits.
    job.Yorg = static_cast<std::uint8_t>(m_pCfgParam->get_Yorg());
    job.nReserved4 = 0;
    if (SetSJobSetting(&job) == 0)
        return EngineProtocol::eErr_PrintParameter;

    // Zero-initialised as well; the reserved fields are still set explicitly, and nReserved16 gets
    // the protocol's fixed value.
    _SEVICE_SETTING service{};
    service.unColorMask = static_cast<std::uint32_t>(m_pCfgParam->get_unColorMask());
    service.unPassMask = static_cast<std::uint32_t>(m_pCfgParam->get_unPassMask());
    service.nCalibrationHeadIndex = m_pCfgParam->get_nCalibrationHeadIndex();
    service.nReserved12 = 0;
    service.nReserved16 = JP_SERVICE_RESERVED16;
    service.reserved20 = 0;
    service.Vsd2ToVsd3_ColorDeep =
        static_cast<std::uint8_t>(m_pCfgParam->get_Vsd2ToVsd3_ColorDeep());
    if (SetSeviceSetting(&service) == 0)
        return EngineProtocol::eErr_PrintParameter;

    // The UV offsets come last, so a refusal here leaves every earlier setting already on the
    // board.
    if (!do_setUVOffsetDist())
        return EngineProtocol::eErr_PrintParameter;
    return 0;
}
