/*
 * Runs the Print Settings page: shows the stored printer settings, stores what the operator
 * changes and sends parts of it to the board. Initialize acquires the settings store, reads two
 * board records, hides what the printer lacks, fills the widgets through ShowStored and only then
 * connects them, so filling runs no save slot. m_fields remembers what each field was filled with,
 * and a field stores only when changed. Lengths are stored in inches and shown scaled by
 * ShownPerInch. UV power, the double Y axis, service settings and white-ink cycling go to the
 * board directly; the idle-spray flag goes through the engine and is answered in maintainResponse.
 */
#include "QPrinterConfig_Konica.h"

#include "BoardRecord.h"
#include "CommandTexts.h"
#include "EngineProtocol.h"
#include "NumberFields.h"
#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <JobPrint.h>

#include <QListWidgetItem>
#include <QSignalBlocker>
#include <QtAlgorithms>

#include <climits>
#include <cmath>

namespace {

// Inch-mode length boxes show thousandths of an inch.
constexpr int kInchDecimals = 3;

// Colour rows of the panel and of the enable list: K, C, M, Y.
constexpr int kColorRows = 4;
// q_listCMYK: K, C, M, Y, W1, W2, V1, V2.
constexpr int kWhiteRow = 4;
constexpr int kVarnishRow = 6;

// White and varnish masks.
constexpr int kSourceMask = 0xF;
// Layout of a white or varnish mask: the low four bits pick the source (0 full graph, 1 RIP, 2
// picture), 0x10 and 0x20 are the Inverse and Intersect flags, and bits 12 to 15 are the K, C, M
// and Y rows of q_listColorsChoose. kSourceFull and kSourceRip give 0 and 1 under kSourceMask, so
// ShowWhiteVarnish reads them back as full graph and RIP.
constexpr int kSourceFull = 0xFF00;
constexpr int kSourceRip = 0xFF01;
constexpr int kSourcePicture = 2;
constexpr int kInverse = 0x10;
constexpr int kIntersect = 0x20;
constexpr int kChannelShift = 12;
constexpr int kChannelBits = 0xF << kChannelShift;

// iLeftRightMask
constexpr int kLampRightL = 1;
constexpr int kLampLeftL = 2;
constexpr int kLampRightR = 4;
constexpr int kLampLeftR = 8;

// NormalStripeType
constexpr int kStripeOrdinary = 1;
constexpr int kStripeColorOver = 2;
constexpr int kStripeEquivalent = 4;

// Upper bounds the slots check before storing; a typed value beyond them puts the stored value
// back in the field.
constexpr int kMaxSprayPassInterval = 254;
constexpr int kMaxFeatherPercent = 10800;
constexpr int kMaxAdvanceFeatherPercent = 100;
// The wavelength bounds are in millimetres and are checked on the typed value before it is
// converted to inches.
constexpr double kMinWavelengthMm = 9.9;
constexpr double kMaxWavelengthMm = 101.6;

// Maps a lamp's two bits to the power combo: 0 when the on bit is clear, whatever the full bit; 1
// when on without full; 2 when both are set.
int LampIndex(unsigned word, unsigned onBit, unsigned fullBit)
{
    if (!(word & onBit))
        return 0;
    return (word & fullBit) ? 2 : 1;
}

// Bit of unColorMask for a row of q_listCMYK: colour rows count down from K, later rows
// stand for their own bit.
int ServiceBit(int row)
{
    // For example K (row 0) is bit 3 and Y (row 3) bit 0, while W1 (row 4) is bit 4. A set bit
    // shows the row unticked, and ticking a row clears its bit.
    return row < kColorRows ? kColorRows - 1 - row : row;
}

void SetChecked(QAbstractButton* button, bool checked)
{
    // The blocker silences every signal of the button for this call only, so ticking from code
    // runs none of the page's save slots.
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

} // namespace

QPrinterConfig_Konica::QPrinterConfig_Konica(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
}

QPrinterConfig_Konica::~QPrinterConfig_Konica()
{
    // Releases the settings store acquired by Initialize.
    DeInitialize();
}

void QPrinterConfig_Konica::SetLengthBox(QDoubleSpinBox* box, double minInch, double maxInch, double valueInch)
{
    // f scales inches to the shown unit, so the range and the filled value both go through it;
    // with f = 25.4, a 0 to 40 inch range shows as 0 to 1016. Decimals are set only in inch mode;
    // millimetre mode keeps the box's own. The range is set before Fill so the value is not
    // clamped to an earlier range.
    const double f = m_setup.ShownPerInch();
    if (!m_setup.InMillimetres())
        box->setDecimals(kInchDecimals);
    box->setRange(minInch * f, maxInch * f);
    m_fields.Fill(box, valueInch * f);
}

int QPrinterConfig_Konica::Initialize()
{
    // A non-zero error from acquiring the store is returned as it is and the page stays unfilled
    // and unconnected; the main window reports it as code 210.
    if (const int nErr = m_setup.Acquire())
        return nErr;
    const PageSetup::Refill refill(m_setup);
    QPrinterCfgParam* cfg = m_setup.Store();
    // Registers what m_setup does with a setting the file refused: the page is refilled from the
    // store and the text is reported as an alarm.
    m_setup.OnUnsaved([this] { ShowStored(); },
                      [this](const QString& text) { emit signal_ErrorMessage(2, text, QString()); });

    // UV lamp power lives on the board only.
    unsigned word = 0;
    // On a failed read word stays 0, so both lamp combos show off and 0 becomes the last known
    // board word.
    if (!UVStatusRecord::Read(word)) {
        emit signal_ErrorMessage(2, tr("Failed to read the UV lamp status from the board."), QString());
    }
    ShowLampPower(word);

    // Double Y axis: the board's record.
    const double maxDeviation = 40.0 / kMmPerInch; // 40 mm, in inches
    if (!m_setup.InMillimetres())
        m_ui.q_sbMaximumTolerancePosition->setDecimals(kInchDecimals);
    m_ui.q_sbMaximumTolerancePosition->setRange(0, maxDeviation * m_setup.ShownPerInch());
    _BOARD_DATA rec{};
    // The record starts zeroed, so a failed read shows correction bias off and zeros in both
    // boxes.
    if (!BoardDataRecord::Read(rec)) {
        emit signal_ErrorMessage(2, tr("Failed to read the board data."), QString());
    }
    ShowDoubleY(rec);

    // The filter-white time box and its label are hidden on every printer; ShowStored still fills
    // the box.
    m_ui.q_sbFilterWhiteTime->hide();
    m_ui.q_lbFilterWhiteTime->hide();
    // Printer type 1 has no medium Y position or length: their widgets are hidden and the top
    // margin and paper height are stored as 0, the height only once the margin was taken.
    if (cfg->get_PrinterType() == 1) {
        m_ui.q_sbMediumY->hide();
        m_ui.q_lbMediumY->hide();
        m_ui.q_lbMediumMaxLen->hide();
        m_ui.q_sbMediumLength->hide();
        if (m_setup.Saved(cfg->set_fTopMargin(0)))
            m_setup.Saved(cfg->set_fPaperHeight(0));
    }
    // Rows of white and varnish channels the printer does not have (W2 and V2 beside one each).
    for (int i = 0; i < 2; ++i) {
        // i counts the channels of each layer: for example WhiteNum 1 and VarnishNum 0 hide W2
        // (row 5), V1 (row 6) and V2 (row 7).
        if (i >= cfg->get_WhiteNum())
            m_ui.q_listCMYK->item(kWhiteRow + i)->setHidden(true);
        if (i >= cfg->get_VarnishNum())
            m_ui.q_listCMYK->item(kVarnishRow + i)->setHidden(true);
    }
    // Runs before ShowStored so that the panel shows the layer the printer forces.
    ForceLayer();
    // The idle-spray flag is stored again and sent to the board at every start. The engine sends
    // the stored flag, which is the file's even when the file does not take it again.
    m_setup.Saved(cfg->set_bSprayWhileIdle(cfg->get_bSprayWhileIdle()));
    ShowStored();
    // The answer arrives later in maintainResponse, routed there by the main window.
    SendSprayCommand();

    // Widgets are connected only after they are filled, so filling them above runs none of the
    // save slots.
    m_setup.ConnectOnce([this] { ConnectWidgets(); });
    return 0;
}

// Every widget that shows a stored setting, as the store holds it. Reads no board and stores
// nothing: it also puts the page back after a setting the file did not take.
void QPrinterConfig_Konica::ShowStored()
{
    QPrinterCfgParam* cfg = m_setup.Store();

    // Cleaning spray
    ShowSprayPassInterval(cfg->get_nSprayPassInterval());
    // Each range is set before its Fill, because a spin box clamps a value to its current range.
    m_ui.q_sbCleanSprayInterval->setRange(0, 100000);
    m_fields.Fill(m_ui.q_sbCleanSprayInterval, cfg->get_nSprayFireInterval());
    // No decimals: this value is saved through SaveInt as a whole number.
    m_ui.q_sbCleanTimeBeforePrint->setDecimals(0);
    m_ui.q_sbCleanTimeBeforePrint->setRange(0, 100000);
    m_fields.Fill(m_ui.q_sbCleanTimeBeforePrint, cfg->get_nPauseTimeAfterSpraying());
    m_ui.q_sbFrequency->setRange(0, 5000);
    m_fields.Fill(m_ui.q_sbFrequency, cfg->get_ManualSprayFrequency());
    m_ui.q_sbCycle->setRange(0, 50000);
    m_fields.Fill(m_ui.q_sbCycle, cfg->get_ManualSprayTime());

    // The box is hidden by Initialize; it is filled all the same and keeps its own range.
    m_fields.Fill(m_ui.q_sbFilterWhiteTime, cfg->get_fStepTime());

    // Stored in inches; shown within 0 to 40 inches in the current unit.
    SetLengthBox(m_ui.q_sbPictureSpace, 0, 40, cfg->get_fJobSpace());

    const double maxDistance = 1000.0 / kMmPerInch; // 1000 mm, in inches
    SetLengthBox(m_ui.q_sbLToNozzleDistance, 0, maxDistance, cfg->get_fLeftDisFromNozzel());
    SetLengthBox(m_ui.q_sbRToNozzleDistance, 0, maxDistance, cfg->get_fRightDisFromNozzel());
    SetLengthBox(m_ui.q_sbShutterAheadOn, 0, maxDistance, cfg->get_fShutterOpenDistance());

    // Medium
    SetLengthBox(m_ui.q_sbMediumX, 0, 130, cfg->get_fLeftMargin());
    SetLengthBox(m_ui.q_sbMediumWidth, 0, 130, cfg->get_fPaperWidth());
    // Y position and length allow up to 79 inches, X and width above up to 130.
    SetLengthBox(m_ui.q_sbMediumY, 0, 79, cfg->get_fTopMargin());
    SetLengthBox(m_ui.q_sbMediumLength, 0, 79, cfg->get_fPaperHeight());

    // Colour bar
    SetLengthBox(m_ui.q_sbBarDistance, 0, 40, cfg->get_fStripeOffset());
    SetLengthBox(m_ui.q_sbBarWidth, 0, 40, cfg->get_fStripeWidth());

    // Check boxes
    m_ui.q_ckIdleCleanSpray->setChecked(cfg->get_bSprayWhileIdle());
    m_ui.q_ckIdleStrongClean->setChecked(cfg->get_idleFlashUseStrongParams());
    m_ui.q_ckCleanSprayBoforePrint->setChecked(cfg->get_bSprayBeforePrint());
    // Ticked only when both the X and Y flags are set; slot_IsFilterWhiteChecked stores both.
    m_ui.q_ckFilterWhite->setChecked(cfg->get_bIgnorePrintWhiteX() && cfg->get_bIgnorePrintWhiteY());
    m_ui.q_ckFineEclosion->setChecked(cfg->get_ExquisiteFeather());
    m_ui.q_ckEcloisonBetweenNozzle->setChecked(cfg->get_bJointFeather());
    m_ui.q_ckConstantEclosion->setChecked(cfg->get_ConstantStep());
    m_ui.q_ckStepWhite->setChecked(cfg->get_OnePassSkipWhite());
    // Each lamp box shows one bit of iLeftRightMask; SetLampSwitch changes only that bit.
    const int lamps = cfg->get_iLeftRightMask();
    m_ui.q_ckRightDirL->setChecked(lamps & kLampRightL);
    m_ui.q_ckRightDirR->setChecked(lamps & kLampRightR);
    m_ui.q_ckLeftDirL->setChecked(lamps & kLampLeftL);
    m_ui.q_ckLeftDirR->setChecked(lamps & kLampLeftR);

    // Lamp offsets, OffsetDistArray 0 to 7.
    QDoubleSpinBox* const offsets[] = {m_ui.q_sbLeftDirLLampOn, m_ui.q_sbLeftDirRLampOn, m_ui.q_sbLeftDirLLampOff,
                                       m_ui.q_sbLeftDirRLampOff, m_ui.q_sbRightDirLLampOn, m_ui.q_sbRightDirRLampOn,
                                       m_ui.q_sbRightDirLLampOff, m_ui.q_sbRightDirRLampOff};
    // The box order follows OffsetDistArray: index i here is the index the matching lamp slot
    // passes to SaveOffset, so moving a box in this list changes which offset it shows and saves.
    for (int i = 0; i < 8; ++i)
        SetLengthBox(offsets[i], -23.63, 23.63, cfg->get_OffsetDistArray(i));

    m_ui.q_ckMirrorPrint->setChecked(cfg->get_bMirrorX());
    m_ui.q_ckDirectionPrint->setChecked(cfg->get_bReversePrint());
    // Each stripe box shows one bit of NormalStripeType, changed by SetStripeBit.
    const int stripe = cfg->get_NormalStripeType();
    m_ui.q_ckBarOrdinary->setChecked(stripe & kStripeOrdinary);
    m_ui.q_ckColorOver->setChecked(stripe & kStripeColorOver);
    m_ui.q_ckEquivalentToImage->setChecked(stripe & kStripeEquivalent);

    // Feathering
    m_ui.q_comBoxEclosionType->setCurrentIndex(cfg->get_nFeatherType());
    // The type combo above shows the stored type as its index; ShowAdvanceFeather then shows the
    // field that type uses.
    ShowAdvanceFeather();
    m_ui.q_comBoxEclosionIntensity->setCurrentIndex(cfg->get_FeatherIntensity());
    // The percentage can be typed only at intensity index 4, the rule slot_EclosionIntensityChange
    // keeps when the choice changes.
    m_ui.q_lnFeatherPercent->setEnabled(cfg->get_FeatherIntensity() == 4);
    m_ui.q_lnFeatherPercent->setText(QString::number(cfg->get_nFeatherPercent()));

    m_ui.q_comBoxMultipleInk->setCurrentIndex(cfg->get_multipleInk());
    // The stored divisor is one-based and the combo zero-based: stored 2 shows index 1, and
    // slot_XDivChange adds the one back.
    m_ui.q_comBoxXDiv->setCurrentIndex(cfg->get_nXResutionDiv() - 1);
    m_ui.q_comBoxBarPosition->setCurrentIndex(cfg->get_StripePosition());

    ShowServiceSettings();
    m_ui.q_comBoxInkLevel->setCurrentIndex(cfg->get_multipleWhiteInk());

    // White-ink cycling, in seconds.
    m_ui.q_sbCycleTime->setRange(0, 1000);
    m_fields.Fill(m_ui.q_sbCycleTime, cfg->get_CycleTime());
    m_ui.q_sbCycleInterval->setRange(0, 1000);
    m_fields.Fill(m_ui.q_sbCycleInterval, cfg->get_CycleInterval());
    m_ui.q_sbStirTime->setRange(0, 1000);
    m_fields.Fill(m_ui.q_sbStirTime, cfg->get_StirTime());
    m_ui.q_sbStirInterval->setRange(0, 1000);
    m_fields.Fill(m_ui.q_sbStirInterval, cfg->get_StirInterval());

    ShowWhiteVarnish();
}

void QPrinterConfig_Konica::ConnectWidgets()
{
    using P = QPrinterConfig_Konica;
    // Spin boxes save on QAbstractSpinBox::editingFinished; every other widget passed here is one
    // of the page's line edits and saves on QLineEdit::editingFinished, so a value is checked and
    // stored once, when the operator presses Enter or leaves the field.
    const auto edited = [this](QObject* w, void (P::*slot)()) {
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
            m_setup.Connect(box, &QAbstractSpinBox::editingFinished, this, slot);
        else
            m_setup.Connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, slot);
    };
    edited(m_ui.q_sbCycleTime, &P::slot_SaveCycleTime);
    edited(m_ui.q_sbCycleInterval, &P::slot_SaveCycleInterval);
    edited(m_ui.q_sbStirTime, &P::slot_SaveStirTime);
    edited(m_ui.q_sbStirInterval, &P::slot_SaveStirInterval);
    edited(m_ui.q_sbLeftDirLLampOn, &P::slot_SaveLeftDirLLampOn);
    edited(m_ui.q_sbLeftDirRLampOn, &P::slot_SaveLeftDirRLampOn);
    edited(m_ui.q_sbLeftDirLLampOff, &P::slot_SaveLeftDirLLampOff);
    edited(m_ui.q_sbLeftDirRLampOff, &P::slot_SaveLeftDirRLampOff);
    edited(m_ui.q_sbRightDirLLampOn, &P::slot_SaveRightDirLLampOn);
    edited(m_ui.q_sbRightDirRLampOn, &P::slot_SaveRightDirRLampOn);
    edited(m_ui.q_sbRightDirLLampOff, &P::slot_SaveRightDirLLampOff);
    edited(m_ui.q_sbRightDirRLampOff, &P::slot_SaveRightDirRLampOff);
    edited(m_ui.q_lnFeatherPercent, &P::slot_SaveFeatherPercent);
    edited(m_ui.q_lnAdFeatherPercent, &P::slot_SaveAdvanceFeatherPercent);
    edited(m_ui.q_sbCleanSprayInterval, &P::slot_SaveCleanSprayIntervals);
    edited(m_ui.q_sbCleanTimeBeforePrint, &P::slot_SaveCleanTimeBeforePrint);
    edited(m_ui.q_sbFilterWhiteTime, &P::slot_SaveFilterWhiteTime);
    edited(m_ui.q_sbPictureSpace, &P::slot_SavePictureSpace);
    edited(m_ui.q_sbFrequency, &P::slot_SaveCleanFrequecy);
    edited(m_ui.q_sbCycle, &P::slot_SaveCleanCycle);
    edited(m_ui.q_sbLToNozzleDistance, &P::slot_SaveLToNozzleDistance);
    edited(m_ui.q_sbRToNozzleDistance, &P::slot_SaveRToNozzleDistance);
    edited(m_ui.q_sbShutterAheadOn, &P::slot_SaveShutterAheadOnDistance);
    edited(m_ui.q_lnAutoCleanSpray, &P::slot_CleanPassIntervalChange);
    edited(m_ui.q_sbMaximumTolerancePosition, &P::slot_SaveMaximumTolerancePosition);
    edited(m_ui.q_sbDoubleYRatio, &P::slot_SaveDoubleYRatio);
    edited(m_ui.q_sbMediumX, &P::slot_SaveMediumX);
    edited(m_ui.q_sbMediumY, &P::slot_SaveMediumY);
    edited(m_ui.q_sbMediumWidth, &P::slot_SaveMediumWidth);
    edited(m_ui.q_sbMediumLength, &P::slot_SaveMediumLength);
    edited(m_ui.q_sbBarDistance, &P::slot_SaveBarDistance);
    edited(m_ui.q_sbBarWidth, &P::slot_SaveBarWidth);

    m_setup.Clicked(m_ui.q_rdbWhite, this, &P::slot_IsWhiteChecked);
    m_setup.Clicked(m_ui.q_rdbVarnish, this, &P::slot_IsVarnishChecked);
    m_setup.Clicked(m_ui.q_rdbFullGraph, this, &P::slot_IsFullGraphChecked);
    m_setup.Clicked(m_ui.q_rdbRip, this, &P::slot_IsRipChecked);
    m_setup.Clicked(m_ui.q_rdbPicture, this, &P::slot_IsPictureChecked);
    m_setup.Clicked(m_ui.q_ckTakeInverse, this, &P::slot_IsInverseChecked);
    m_setup.Clicked(m_ui.q_ckIntersection, this, &P::slot_IsIntersectionChecked);
    m_setup.Clicked(m_ui.q_ckIdleCleanSpray, this, &P::slot_IsIdleCleanChecked);
    m_setup.Clicked(m_ui.q_ckIdleStrongClean, this, &P::slot_IsIdleStrongCleanChecked);
    m_setup.Clicked(m_ui.q_ckCleanSprayBoforePrint, this, &P::slot_IsCleanBeforePrintChecked);
    m_setup.Clicked(m_ui.q_ckFilterWhite, this, &P::slot_IsFilterWhiteChecked);
    m_setup.Clicked(m_ui.q_ckFineEclosion, this, &P::slot_IsFineEclosionChecked);
    m_setup.Clicked(m_ui.q_ckEcloisonBetweenNozzle, this, &P::slot_IsEclosionBetweenNozzleChecked);
    m_setup.Clicked(m_ui.q_ckConstantEclosion, this, &P::slot_IsConstantEclosionChecked);
    m_setup.Clicked(m_ui.q_ckStepWhite, this, &P::slot_IsStepWhiteChecked);
    m_setup.Clicked(m_ui.q_ckRightDirL, this, &P::slot_IsRightDirLChecked);
    m_setup.Clicked(m_ui.q_ckRightDirR, this, &P::slot_IsRightDirRChecked);
    m_setup.Clicked(m_ui.q_ckLeftDirL, this, &P::slot_IsLeftDirLChecked);
    m_setup.Clicked(m_ui.q_ckLeftDirR, this, &P::slot_IsLeftDirRChecked);
    m_setup.Clicked(m_ui.q_ckCorrectionBias, this, &P::slot_IsCurrectionBiasChecked);
    m_setup.Clicked(m_ui.q_ckMirrorPrint, this, &P::slot_IsMirrorPrintChecked);
    m_setup.Clicked(m_ui.q_ckDirectionPrint, this, &P::slot_IsDirectionPrintChecked);
    m_setup.Clicked(m_ui.q_ckBarOrdinary, this, &P::slot_IsBarOrdinaryChecked);
    m_setup.Clicked(m_ui.q_ckColorOver, this, &P::slot_IsColorOverChecked);
    m_setup.Clicked(m_ui.q_ckEquivalentToImage, this, &P::slot_IsEquivalentToImageChecked);

    const auto chosen = [this](QComboBox* c, void (P::*slot)(int)) {
        // QOverload picks the int version of currentIndexChanged; it also fires when code changes
        // the index, so ShowServiceSettings and ShowLampPower block their combos first.
        m_setup.Connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
    };
    chosen(m_ui.q_comBoxInkLevel, &P::slot_InkLevelChecked);
    chosen(m_ui.q_comBoxXDiv, &P::slot_XDivChange);
    chosen(m_ui.q_comBoxMultipleInk, &P::slot_MultipleInkChange);
    chosen(m_ui.q_comBoxEclosionType, &P::slot_EclosionTypeChange);
    chosen(m_ui.q_comBoxEclosionIntensity, &P::slot_EclosionIntensityChange);
    chosen(m_ui.q_comBoxUVLampIntensityL, &P::slot_UVLmapIntensityLChange);
    chosen(m_ui.q_comBoxUVLampIntensityR, &P::slot_UVLmapIntensityRChange);
    chosen(m_ui.q_comBoxBarPosition, &P::slot_BarPositionChange);
    chosen(m_ui.q_comBoxStandardColor, &P::slot_BaseColorChanged);
    chosen(m_ui.q_comBoxDotSize, &P::slot_DotSizeChanged);

    // itemChanged fires on any change of an item, check states set by code included, which is why
    // ShowServiceSettings, ClearChannels and ShowWhiteVarnish block the lists' signals first.
    m_setup.Connect(m_ui.q_listCMYK, &QListWidget::itemChanged, this, &P::slot_EnableColorListSelection);
    m_setup.Connect(m_ui.q_listColorsChoose, &QListWidget::itemChanged, this,
                        &P::slot_WhiteOrVarnishOnColorListSelection);
}

void QPrinterConfig_Konica::DeInitialize()
{
    // Releases the store m_setup holds; the destructor runs this too.
    m_setup.Release();
}

// ---------------------------------------------------------------------------------------------
// Fields: each stores only when the operator changed what it was filled with.

void QPrinterConfig_Konica::SaveValue(QDoubleSpinBox* box, double perStoredUnit,
                                      const std::function<bool(double)>& store)
{
    // Only a changed field is stored; the shown value is divided back to stored units, so with
    // 25.4 per inch a shown 254 stores 10. Accept is called only when the store took the value.
    if (m_fields.Changed(box) && m_setup.Saved(store(box->value() / perStoredUnit)))
        m_fields.Accept(box);
}

void QPrinterConfig_Konica::SaveLength(QDoubleSpinBox* box, const std::function<bool(double)>& store)
{
    SaveValue(box, m_setup.ShownPerInch(), store);
}

void QPrinterConfig_Konica::SaveInt(QDoubleSpinBox* box, const std::function<bool(int)>& store)
{
    double whole = 0;
    if (!m_fields.Changed(box))
        return;
    // NumberFields::Whole decides whether the value can be stored as an int; when it cannot, the
    // field is refused and nothing is stored.
    if (!NumberFields::Whole(box->value(), INT_MIN, INT_MAX, &whole)) {
        m_fields.Refuse(box);
        return;
    }
    if (m_setup.Saved(store(int(whole))))
        m_fields.Accept(box);
}

void QPrinterConfig_Konica::SaveOffset(QDoubleSpinBox* box, int index)
{
    // index is the OffsetDistArray slot, 0 to 7, in the order ShowStored fills the boxes.
    if (m_setup.IsSetUp())
        SaveLength(box, [this, index](double v) { return m_setup.Store()->set_OffsetDistArray(index, v); });
}

// ---------------------------------------------------------------------------------------------
// White-ink cycling

// Each stored change goes to the board at once; one the file did not take goes nowhere.
void QPrinterConfig_Konica::SaveWhiteInk(QDoubleSpinBox* box, const std::function<bool(double)>& store)
{
    if (!m_fields.Changed(box) || !m_setup.Saved(store(box->value())))
        return;
    // Every white-ink change resends all four values.
    m_fields.Accept(box);
    SendWhiteInkCycleParam();
}

void QPrinterConfig_Konica::slot_SaveCycleTime()
{
    if (m_setup.IsSetUp())
        SaveWhiteInk(m_ui.q_sbCycleTime, [this](double v) { return m_setup.Store()->set_CycleTime(v); });
}

void QPrinterConfig_Konica::slot_SaveCycleInterval()
{
    if (m_setup.IsSetUp())
        SaveWhiteInk(m_ui.q_sbCycleInterval, [this](double v) { return m_setup.Store()->set_CycleInterval(v); });
}

// The stir boxes show whole seconds within 0 to 1000.
void QPrinterConfig_Konica::slot_SaveStirTime()
{
    if (m_setup.IsSetUp())
        SaveWhiteInk(m_ui.q_sbStirTime, [this](double v) { return m_setup.Store()->set_StirTime(qRound(v)); });
}

void QPrinterConfig_Konica::slot_SaveStirInterval()
{
    if (m_setup.IsSetUp())
        SaveWhiteInk(m_ui.q_sbStirInterval, [this](double v) { return m_setup.Store()->set_StirInterval(qRound(v)); });
}

void QPrinterConfig_Konica::SendWhiteInkCycleParam()
{
    if (!m_setup.IsSetUp())
        return;
    // The values are read from the store, not from the boxes, so the board gets what the store
    // holds.
    const double cycleTime = m_setup.Store()->get_CycleTime();
    const double cycleInterval = m_setup.Store()->get_CycleInterval();
    const int stirTime = m_setup.Store()->get_StirTime();
    const int stirInterval = m_setup.Store()->get_StirInterval();
    // Seconds become milliseconds and the period is time plus interval: cycle time 2.5 with
    // interval 1.2 gives 3700 and 1200.
    const double periodMs = std::round((cycleTime + cycleInterval) * 1000.0);
    const double intervalMs = std::round(cycleInterval * 1000.0);
    // Summed in long long so the addition cannot overflow; the check below keeps it within 65535
    // for the record's 16-bit field, so stir time 10 with stir interval 5 sends a stir period of
    // 15.
    const long long stirPeriod = (long long)stirTime + stirInterval;
    // Values the record cannot hold (from a hand-edited file) are not sent.
    const bool fits = std::isfinite(periodMs) && std::isfinite(intervalMs) && periodMs >= 0 && periodMs <= INT_MAX
        && intervalMs >= 0 && intervalMs <= INT_MAX && stirTime >= 0 && stirInterval >= 0 && stirPeriod <= 0xFFFF;
    _WHITE_INK_CYCLE_PARAM rec{};
    if (fits) {
        rec.nCyclePeriodMs = std::int32_t(periodMs);
        rec.nCycleIntervalMs = std::int32_t(intervalMs);
        rec.nStirPeriod = std::uint16_t(stirPeriod);
        rec.nStirInterval = std::uint16_t(stirInterval);
    }
    // A zero result from the board counts as failure; values that do not fit are reported the same
    // way without being sent.
    if (!fits || SetWhiteInkCycleParam(rec) == 0)
        emit signal_ErrorMessage(2, tr("Fail to Set White ink cycle param."), QString());
}

// ---------------------------------------------------------------------------------------------
// UV lamps

void QPrinterConfig_Konica::slot_SaveLeftDirLLampOn() { SaveOffset(m_ui.q_sbLeftDirLLampOn, 0); }
void QPrinterConfig_Konica::slot_SaveLeftDirRLampOn() { SaveOffset(m_ui.q_sbLeftDirRLampOn, 1); }
void QPrinterConfig_Konica::slot_SaveLeftDirLLampOff() { SaveOffset(m_ui.q_sbLeftDirLLampOff, 2); }
void QPrinterConfig_Konica::slot_SaveLeftDirRLampOff() { SaveOffset(m_ui.q_sbLeftDirRLampOff, 3); }
void QPrinterConfig_Konica::slot_SaveRightDirLLampOn() { SaveOffset(m_ui.q_sbRightDirLLampOn, 4); }
void QPrinterConfig_Konica::slot_SaveRightDirRLampOn() { SaveOffset(m_ui.q_sbRightDirRLampOn, 5); }
void QPrinterConfig_Konica::slot_SaveRightDirLLampOff() { SaveOffset(m_ui.q_sbRightDirLLampOff, 6); }
void QPrinterConfig_Konica::slot_SaveRightDirRLampOff() { SaveOffset(m_ui.q_sbRightDirRLampOff, 7); }

void QPrinterConfig_Konica::slot_SaveLToNozzleDistance()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbLToNozzleDistance, [this](double v) { return m_setup.Store()->set_fLeftDisFromNozzel(v); });
}

void QPrinterConfig_Konica::slot_SaveRToNozzleDistance()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbRToNozzleDistance, [this](double v) { return m_setup.Store()->set_fRightDisFromNozzel(v); });
}

void QPrinterConfig_Konica::slot_SaveShutterAheadOnDistance()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbShutterAheadOn, [this](double v) { return m_setup.Store()->set_fShutterOpenDistance(v); });
}

void QPrinterConfig_Konica::SetLampSwitch(int bit, bool bChecked)
{
    if (!m_setup.IsSetUp())
        return;
    const int mask = m_setup.Store()->get_iLeftRightMask();
    // Only the one bit changes: with a stored mask of 5 (right-direction L and R), unticking R
    // stores 1.
    m_setup.Saved(m_setup.Store()->set_iLeftRightMask(bChecked ? (mask | bit) : (mask & ~bit)));
}

void QPrinterConfig_Konica::slot_IsRightDirLChecked(bool bChecked) { SetLampSwitch(kLampRightL, bChecked); }
void QPrinterConfig_Konica::slot_IsLeftDirLChecked(bool bChecked) { SetLampSwitch(kLampLeftL, bChecked); }
void QPrinterConfig_Konica::slot_IsRightDirRChecked(bool bChecked) { SetLampSwitch(kLampRightR, bChecked); }
void QPrinterConfig_Konica::slot_IsLeftDirRChecked(bool bChecked) { SetLampSwitch(kLampLeftR, bChecked); }

void QPrinterConfig_Konica::ShowLampPower(unsigned word)
{
    // The word becomes the last known board state, shown again when a later read fails.
    m_shownUVStatus = word;
    const QSignalBlocker blockL(m_ui.q_comBoxUVLampIntensityL);
    const QSignalBlocker blockR(m_ui.q_comBoxUVLampIntensityR);
    // Blocked so that showing the board's state does not write it back through ChangeLampPower.
    m_ui.q_comBoxUVLampIntensityL->setCurrentIndex(LampIndex(word, JP_UV_LEFT_ON, JP_UV_LEFT_FULL));
    m_ui.q_comBoxUVLampIntensityR->setCurrentIndex(LampIndex(word, JP_UV_RIGHT_ON, JP_UV_RIGHT_FULL));
}

// The board's other bits go back as they were read; an unread word is never written.
void QPrinterConfig_Konica::ChangeLampPower(unsigned onBit, unsigned fullBit, int nIndex)
{
    unsigned word = 0;
    // Index 0 clears only the on bit, 1 sets on and clears full, 2 sets both. Any other index,
    // such as -1 from an emptied combo, leaves the bits unchanged.
    const auto edit = [&](unsigned& bits) {
        switch (nIndex) {
        case 0: bits &= ~onBit; break;
        case 1: bits = (bits | onBit) & ~fullBit; break;
        case 2: bits |= onBit | fullBit; break;
        default: break;
        }
    };
    // ReadModifyWrite applies edit to the word it reads from the board, so the other lamp's bits
    // keep the board's values rather than the page's.
    switch (UVStatusRecord::ReadModifyWrite(edit, &word)) {
    case BoardRecordResult::Ok:
        m_shownUVStatus = word;
        return;
    case BoardRecordResult::ReadFailed:
        // The combos go back to the last known word, since the board's current state could not be
        // read.
        ShowLampPower(m_shownUVStatus);
        emit signal_ErrorMessage(2, tr("Failed to read the UV lamp status from the board."), QString());
        return;
    case BoardRecordResult::WriteFailed:
        emit signal_ErrorMessage(2, tr("The board refused the UV lamp power."), QString());
        // The combos show the word ReadModifyWrite handed back, not the operator's choice.
        ShowLampPower(word);
        return;
    }
}

void QPrinterConfig_Konica::slot_UVLmapIntensityLChange(int nIndex)
{
    ChangeLampPower(JP_UV_LEFT_ON, JP_UV_LEFT_FULL, nIndex);
}

void QPrinterConfig_Konica::slot_UVLmapIntensityRChange(int nIndex)
{
    ChangeLampPower(JP_UV_RIGHT_ON, JP_UV_RIGHT_FULL, nIndex);
}

// ---------------------------------------------------------------------------------------------
// Double Y axis: bytes 8-11, 16-19 and 28 of the board-data record, which the factory page
// also writes; the shared helper changes only these bytes of the board's current record.

void QPrinterConfig_Konica::ShowDoubleY(const _BOARD_DATA& rec)
{
    m_shownBoardData = rec;
    // Bias switches the two boxes on; the deviation is held in inches and shown scaled to the
    // current unit, the ratio as it is.
    const bool bias = rec.ucCorrectionBias != 0;
    SetChecked(m_ui.q_ckCorrectionBias, bias);
    m_ui.q_sbMaximumTolerancePosition->setEnabled(bias);
    m_ui.q_sbDoubleYRatio->setEnabled(bias);
    m_fields.Fill(m_ui.q_sbMaximumTolerancePosition, double(rec.fMaxDeviationPos) * m_setup.ShownPerInch());
    m_fields.Fill(m_ui.q_sbDoubleYRatio, double(rec.fDoubleYRatio));
}

// True only when the board took the edited record. Each case redisplays a record, so after a
// failure the page shows what the board held or what was last shown rather than the operator's
// input.
bool QPrinterConfig_Konica::ChangeBoardData(const std::function<void(_BOARD_DATA&)>& edit)
{
    _BOARD_DATA rec{};
    switch (BoardDataRecord::ReadModifyWrite(edit, &rec)) {
    case BoardRecordResult::Ok:
        ShowDoubleY(rec);
        return true;
    case BoardRecordResult::ReadFailed:
        ShowDoubleY(m_shownBoardData);
        emit signal_ErrorMessage(2, tr("Failed to read the board data."), QString());
        return false;
    case BoardRecordResult::WriteFailed:
        ShowDoubleY(rec);
        emit signal_ErrorMessage(2, tr("The board refused the double Y axis setting."), QString());
        return false;
    }
    return false;
}

void QPrinterConfig_Konica::slot_SaveMaximumTolerancePosition()
{
    if (!m_setup.IsSetUp())
        return;
    QDoubleSpinBox* box = m_ui.q_sbMaximumTolerancePosition;
    if (!m_fields.Changed(box))
        return;
    // Converted back from the shown unit to the inches the record and the file hold.
    const double inches = box->value() / m_setup.ShownPerInch();
    // When the file does not take the key, the field still shows what the board holds and uses:
    // the key is a copy that nothing reads, not worth writing the board a second time.
    if (ChangeBoardData([inches](_BOARD_DATA& rec) { rec.fMaxDeviationPos = float(inches); }))
        m_setup.Saved(m_setup.Store()->set_fMaxoffsetpos(inches),
                      tr("The board took the maximum deviation position, but it could not be saved to printer.ini."));
}

void QPrinterConfig_Konica::slot_SaveDoubleYRatio()
{
    QDoubleSpinBox* box = m_ui.q_sbDoubleYRatio;
    if (!m_fields.Changed(box))
        return;
    const double v = box->value();
    // The ratio has no unit and goes to the board as a float unconverted; it is not stored in the
    // file.
    ChangeBoardData([v](_BOARD_DATA& rec) { rec.fDoubleYRatio = float(v); });
}

void QPrinterConfig_Konica::slot_IsCurrectionBiasChecked(bool bChecked)
{
    // After the write ShowDoubleY sets the tick and the two boxes from the record, so a failed
    // read puts the tick back to its last shown state.
    ChangeBoardData([bChecked](_BOARD_DATA& rec) { rec.ucCorrectionBias = bChecked ? 1 : 0; });
}

// ---------------------------------------------------------------------------------------------
// Cleaning spray

void QPrinterConfig_Konica::ShowSprayPassInterval(int n)
{
    // For example 5 shows as 5 followed by the translated word pass, with no space.
    m_ui.q_lnAutoCleanSpray->setText(QStringLiteral("%1%2").arg(n).arg(tr("pass")));
}

void QPrinterConfig_Konica::slot_CleanPassIntervalChange()
{
    if (!m_setup.IsSetUp())
        return;
    const QString text = m_ui.q_lnAutoCleanSpray->text();
    // The number is whatever precedes the first case-insensitive pass, or the whole text when
    // there is none: 12pass and 12 both read 12. Unreadable text, such as abc, is left as typed
    // and stores nothing.
    const int p = text.indexOf(tr("pass"), 0, Qt::CaseInsensitive);
    bool ok = false;
    const int n = (p < 0 ? text : text.left(p)).toInt(&ok, 10);
    if (!ok)
        return;
    const int stored = m_setup.Store()->get_nSprayPassInterval();
    // Outside 0 to 254 the stored value is shown again; an unchanged number or one the file
    // refused stores and shows nothing new.
    if (n < 0 || n > kMaxSprayPassInterval) {
        ShowSprayPassInterval(stored);
        return;
    }
    if (n == stored || !m_setup.Saved(m_setup.Store()->set_nSprayPassInterval(n)))
        return;
    ShowSprayPassInterval(n);
}

void QPrinterConfig_Konica::slot_SaveCleanSprayIntervals()
{
    if (m_setup.IsSetUp())
        SaveInt(m_ui.q_sbCleanSprayInterval, [this](int v) { return m_setup.Store()->set_nSprayFireInterval(v); });
}

void QPrinterConfig_Konica::slot_SaveCleanTimeBeforePrint()
{
    if (m_setup.IsSetUp())
        SaveInt(m_ui.q_sbCleanTimeBeforePrint, [this](int v) { return m_setup.Store()->set_nPauseTimeAfterSpraying(v); });
}

void QPrinterConfig_Konica::slot_SaveCleanFrequecy()
{
    if (m_setup.IsSetUp())
        SaveInt(m_ui.q_sbFrequency, [this](int v) { return m_setup.Store()->set_ManualSprayFrequency(v); });
}

void QPrinterConfig_Konica::slot_SaveCleanCycle()
{
    if (m_setup.IsSetUp())
        SaveInt(m_ui.q_sbCycle, [this](int v) { return m_setup.Store()->set_ManualSprayTime(v); });
}

void QPrinterConfig_Konica::slot_IsIdleCleanChecked(bool bChecked)
{
    // The engine sends the stored flag: nothing to send when the file did not take it.
    if (m_setup.IsSetUp() && m_setup.Saved(m_setup.Store()->set_bSprayWhileIdle(bChecked)))
        SendSprayCommand();
}

void QPrinterConfig_Konica::SendSprayCommand()
{
    // The engine copies the stored flag into the board's printer setting record.
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(WB_CMD_IDLE_SPRAY, pParam);
}

void QPrinterConfig_Konica::slot_IsIdleStrongCleanChecked(bool bChecked)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_idleFlashUseStrongParams(bChecked));
}

void QPrinterConfig_Konica::slot_IsCleanBeforePrintChecked(bool bChecked)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_bSprayBeforePrint(bChecked));
}

void QPrinterConfig_Konica::slot_IsKeepWetPositionCleanChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QPrinterConfig_Konica::maintainResponse(int nCmd, _stuTransParam* pParam)
{
    // A null record counts as success. Only WB_CMD_IDLE_SPRAY gets a text; any other command emits
    // an empty message at its result's level. The record belongs to the main window, which deletes
    // it after this call.
    const int result = pParam ? pParam->GetResult(0) : 0;
    const int level = result == 0 ? 0 : 2;
    const QString unknown = UnknownErrorCode();
    QString text;
    if (nCmd == WB_CMD_IDLE_SPRAY) {
        // The text reports the stored flag, which is what the engine sent.
        if (result == 0)
            text = m_setup.IsSetUp() && m_setup.Store()->get_bSprayWhileIdle() ? tr("Cleaning spray is enabled.")
                                                                      : tr("Cleaning spray is disabled.");
        else
            text = tr("Cleaning spray command is failed.\n%1").arg(unknown);
    }
    emit signal_ErrorMessage(level, text, QString());
    // A car collision adds a second alarm showing the unknown-error text.
    if (result == EngineProtocol::eErr_CarCollision)
        emit signal_ErrorMessage(2, unknown, QString());
}

// ---------------------------------------------------------------------------------------------
// Feathering

void QPrinterConfig_Konica::slot_EclosionTypeChange(int nIndex)
{
    if (m_setup.IsSetUp() && m_setup.Saved(m_setup.Store()->set_nFeatherType(nIndex)))
        ShowAdvanceFeather();
}

// The wavelength (type 2) or the advanced percentage (type 3); other types have no field.
void QPrinterConfig_Konica::ShowAdvanceFeather()
{
    // Type 2 shows the stored wavelength multiplied by kMmPerInch with one decimal; other types
    // fill in the advanced percentage, which is visible only for type 3.
    const int type = m_setup.Store()->get_nFeatherType();
    m_ui.q_lnAdFeatherPercent->setText(
        type == 2 ? QString::number(m_setup.Store()->get_fFeatherWavelength() * kMmPerInch, 'f', 1)
                  : QString::number(m_setup.Store()->get_nAdvanceFeatherPercent()));
    m_ui.q_lnAdFeatherPercent->setVisible(type == 2 || type == 3);
}

void QPrinterConfig_Konica::slot_EclosionIntensityChange(int nIndex)
{
    if (!m_setup.IsSetUp())
        return;
    // Index 0 to 4 store 0, 33, 66, 101 and 0 as the percentage; only index 3 sets FeatherMax, and
    // only index 4 lets the operator type a value. For example index 2 stores 66 and greys the
    // field. An unknown index, such as -1, stores 0 but leaves FeatherMax and the field's enabled
    // state as they were.
    static const int strengths[] = {0, 33, 66, 101, 0};
    const bool known = nIndex >= 0 && nIndex <= 4;
    const int strength = known ? strengths[nIndex] : 0;
    // The choice first: what follows from it is stored only once the file took it.
    QPrinterCfgParam* cfg = m_setup.Store();
    if (!m_setup.Saved(cfg->set_FeatherIntensity(nIndex)))
        return;
    if (known && !m_setup.Saved(cfg->set_bFeatherMax(nIndex == 3)))
        return;
    if (!m_setup.Saved(cfg->set_nFeatherPercent(strength)))
        return;
    if (known)
        m_ui.q_lnFeatherPercent->setEnabled(nIndex == 4);
    m_ui.q_lnFeatherPercent->setText(QString::number(strength));
}

void QPrinterConfig_Konica::slot_SaveFeatherPercent()
{
    if (!m_setup.IsSetUp())
        return;
    bool ok = false;
    const int n = m_ui.q_lnFeatherPercent->text().toInt(&ok, 10);
    const int stored = m_setup.Store()->get_nFeatherPercent();
    // Text that is not a number from 0 to 10800 is replaced by the stored value; an unchanged or
    // refused number stores nothing.
    if (!ok || n < 0 || n > kMaxFeatherPercent) {
        m_ui.q_lnFeatherPercent->setText(QString::number(stored));
        return;
    }
    if (n == stored || !m_setup.Saved(m_setup.Store()->set_nFeatherPercent(n)))
        return;
    m_ui.q_lnFeatherPercent->setText(QString::number(n));
}

void QPrinterConfig_Konica::slot_SaveAdvanceFeatherPercent()
{
    if (!m_setup.IsSetUp())
        return;
    QLineEdit* edit = m_ui.q_lnAdFeatherPercent;
    if (m_setup.Store()->get_nFeatherType() == 2) {
        // The wavelength is always shown in millimetres, with one decimal.
        const double old = NumberFields::Rounded(m_setup.Store()->get_fFeatherWavelength() * kMmPerInch, 1);
        bool ok = false;
        const double typed = edit->text().toDouble(&ok);
        // Outside 9.9 to 101.6 millimetres, or not a finite number, the old wavelength is shown
        // again.
        if (!ok || !std::isfinite(typed) || typed < kMinWavelengthMm || typed > kMaxWavelengthMm) {
            edit->setText(QString::number(old, 'f', 1));
            return;
        }
        // Both sides are compared at one decimal: typing 25.43 over a shown 25.4 rounds to 25.4
        // and stores nothing. A new value is stored converted back to inches.
        const double x = NumberFields::Rounded(typed, 1);
        if (x == old || !m_setup.Saved(m_setup.Store()->set_fFeatherWavelength(x / kMmPerInch)))
            return;
        edit->setText(QString::number(x, 'f', 1));
        return;
    }
    bool ok = false;
    const int p = edit->text().toInt(&ok, 10);
    const int stored = m_setup.Store()->get_nAdvanceFeatherPercent();
    // Other feather types use a whole percentage from 0 to 100.
    if (!ok || p < 0 || p > kMaxAdvanceFeatherPercent) {
        edit->setText(QString::number(stored));
        return;
    }
    if (p == stored || !m_setup.Saved(m_setup.Store()->set_nAdvanceFeatherPercent(p)))
        return;
    edit->setText(QString::number(p));
}

void QPrinterConfig_Konica::slot_IsFineEclosionChecked(bool bChecked)
{
    if (!m_setup.IsSetUp())
        return;
    // Ticking and unticking both set the percentage to 101, once the flag was taken.
    if (m_setup.Saved(m_setup.Store()->set_ExquisiteFeather(bChecked)))
        m_setup.Saved(m_setup.Store()->set_nFeatherPercent(101));
}

void QPrinterConfig_Konica::slot_IsEclosionBetweenNozzleChecked(bool bChecked)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_bJointFeather(bChecked));
}

void QPrinterConfig_Konica::slot_IsConstantEclosionChecked(bool bChecked)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_ConstantStep(bChecked));
}

void QPrinterConfig_Konica::slot_updateCurrentEclosionType(int nIndex)
{
    // Sets the combo from outside; when the index changes, its currentIndexChanged runs
    // slot_EclosionTypeChange once connected, storing the type.
    m_ui.q_comBoxEclosionType->setCurrentIndex(nIndex);
}

// ---------------------------------------------------------------------------------------------
// White and varnish panel

// The mask of the layer the panel edits; 0 when none is chosen.
int QPrinterConfig_Konica::SelectedMask() const
{
    // Layer 1 edits the white mask (SpotColor1), layer 2 the varnish mask (SpotColor2).
    switch (m_setup.Store()->get_UIWhiteOrVarnish()) {
    case 1: return m_setup.Store()->get_nSpotColor1Mask();
    case 2: return m_setup.Store()->get_nSpotColor2Mask();
    default: return 0;
    }
}

// False when the file did not take the mask (reported).
bool QPrinterConfig_Konica::StoreSelectedMask(int mask)
{
    switch (m_setup.Store()->get_UIWhiteOrVarnish()) {
    case 1: return m_setup.Saved(m_setup.Store()->set_nSpotColor1Mask(mask));
    case 2: return m_setup.Saved(m_setup.Store()->set_nSpotColor2Mask(mask));
    // With no layer nothing is stored, and true lets the caller update the panel.
    default: return true;
    }
}

// Unticks the channel rows, Inverse and Intersect without running their slots.
void QPrinterConfig_Konica::ClearChannels(bool enableList)
{
    // Both flags are disabled and unticked, and every channel row is unticked with the list's
    // signals blocked; only the picture source gets a usable list.
    for (QCheckBox* box : {m_ui.q_ckTakeInverse, m_ui.q_ckIntersection}) {
        box->setEnabled(false);
        SetChecked(box, false);
    }
    {
        const QSignalBlocker block(m_ui.q_listColorsChoose);
        for (int row = 0; row < m_ui.q_listColorsChoose->count(); ++row)
            m_ui.q_listColorsChoose->item(row)->setCheckState(Qt::Unchecked);
    }
    m_ui.q_listColorsChoose->setEnabled(enableList);
}

void QPrinterConfig_Konica::SetSource(int mask, bool enableList)
{
    if (!m_setup.IsSetUp())
        return;
    // The panel is cleared only once the mask was taken, so a refused source leaves the channels
    // as shown.
    if (StoreSelectedMask(mask))
        ClearChannels(enableList);
}

void QPrinterConfig_Konica::UpdateWhiteVarnishUI()
{
    if (!m_setup.IsSetUp())
        return;
    // ForceLayer may override the chosen layer before the panel is redrawn.
    ForceLayer();
    ShowWhiteVarnish();
}

// A printer with white or varnish only edits that layer; one with neither edits none.
void QPrinterConfig_Konica::ForceLayer()
{
    QPrinterCfgParam* cfg = m_setup.Store();
    const int white = cfg->get_WhiteNum();
    const int varnish = cfg->get_VarnishNum();
    if (white > 0 && varnish > 0)
        return;
    // For example white 1 and varnish 0 force layer 1, and no white or varnish forces 0, which
    // hides the panel in ShowWhiteVarnish. With both, the operator's choice stands.
    const int layer = white > 0 ? 1 : varnish > 0 ? 2 : 0;
    if (cfg->get_UIWhiteOrVarnish() != layer)
        m_setup.Saved(cfg->set_UIWhiteOrVarnish(layer));
}

void QPrinterConfig_Konica::ShowWhiteVarnish()
{
    QPrinterCfgParam* cfg = m_setup.Store();
    m_ui.q_sbFullGraph->hide();

    const int white = cfg->get_WhiteNum();
    const int varnish = cfg->get_VarnishNum();
    // A radio shows when the printer has that layer; with neither, both show, but layer 0 hides
    // the panel.
    m_ui.q_rdbWhite->setVisible(white > 0 || varnish <= 0);
    m_ui.q_rdbVarnish->setVisible(varnish > 0 || white <= 0);

    m_ui.q_rdbFullGraph->setCheckable(true);
    m_ui.q_rdbRip->setCheckable(true);
    m_ui.q_rdbPicture->setCheckable(true);

    const int layer = cfg->get_UIWhiteOrVarnish();
    if (layer != 0) {
        if (layer == 1)
            SetChecked(m_ui.q_rdbWhite, true);
        else if (layer == 2)
            SetChecked(m_ui.q_rdbVarnish, true);
        const int mask = SelectedMask();
        const int source = mask & kSourceMask;
        const QSignalBlocker block(m_ui.q_listColorsChoose);
        // Sources 0, 1 and 2 tick their radio; any other source unticks all three.
        if (source == 0 || source == 1 || source == kSourcePicture) {
            QRadioButton* radio = source == 0 ? m_ui.q_rdbFullGraph
                : source == 1                 ? m_ui.q_rdbRip
                                              : m_ui.q_rdbPicture;
            SetChecked(radio, true);
        } else {
            // No source button matches: none is shown chosen.
            for (QRadioButton* radio : {m_ui.q_rdbFullGraph, m_ui.q_rdbRip, m_ui.q_rdbPicture}) {
                // A checked auto-exclusive radio cannot be unchecked by setChecked(false), so
                // exclusivity is lifted for the call.
                radio->setAutoExclusive(false);
                SetChecked(radio, false);
                radio->setAutoExclusive(true);
            }
        }
        if (source == kSourcePicture) {
            m_ui.q_listColorsChoose->setEnabled(true);
            int n = 0;
            // Rows 0 to 3 show bits 12 to 15. For example mask 0x3002 is the picture source with K
            // and C: two rows ticked, so Inverse and Intersect are both enabled.
            for (int row = 0; row < kColorRows && row < m_ui.q_listColorsChoose->count(); ++row) {
                const bool on = mask & (1 << (kChannelShift + row));
                m_ui.q_listColorsChoose->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                n += on ? 1 : 0;
            }
            m_ui.q_ckTakeInverse->setEnabled(n > 0);
            m_ui.q_ckIntersection->setEnabled(n > 1);
        } else {
            m_ui.q_listColorsChoose->setEnabled(false);
            m_ui.q_ckTakeInverse->setEnabled(false);
            m_ui.q_ckIntersection->setEnabled(false);
            for (int row = 0; row < m_ui.q_listColorsChoose->count(); ++row)
                m_ui.q_listColorsChoose->item(row)->setCheckState(Qt::Unchecked);
        }
        // The flags are shown from the mask even when their boxes are disabled.
        SetChecked(m_ui.q_ckTakeInverse, mask & kInverse);
        SetChecked(m_ui.q_ckIntersection, mask & kIntersect);
    } else {
        m_ui.q_gbWhiteAndVarnish->hide();
    }

    // The white-ink cycling group shows only on a printer with a white channel.
    m_ui.groupBox_whiteInk->setVisible(white != 0);
}

void QPrinterConfig_Konica::slot_IsWhiteChecked(bool)
{
    if (!m_setup.IsSetUp())
        return;
    if (m_setup.Saved(m_setup.Store()->set_UIWhiteOrVarnish(1)))
        UpdateWhiteVarnishUI();
}

void QPrinterConfig_Konica::slot_IsVarnishChecked(bool)
{
    if (!m_setup.IsSetUp())
        return;
    if (m_setup.Saved(m_setup.Store()->set_UIWhiteOrVarnish(2)))
        UpdateWhiteVarnishUI();
}

void QPrinterConfig_Konica::slot_IsFullGraphChecked(bool checked)
{
    // A tick stores the fixed source mask, which drops any channels and flags; an untick stores
    // the current mask again and still clears the panel.
    if (m_setup.IsSetUp())
        SetSource(checked ? kSourceFull : SelectedMask(), false);
}

void QPrinterConfig_Konica::slot_IsRipChecked(bool checked)
{
    if (m_setup.IsSetUp())
        SetSource(checked ? kSourceRip : SelectedMask(), false);
}

// Picture starts with no channel chosen, so the rows and flags are cleared with the mask.
void QPrinterConfig_Konica::slot_IsPictureChecked(bool checked)
{
    if (m_setup.IsSetUp())
        SetSource(checked ? kSourcePicture : SelectedMask(), true);
}

void QPrinterConfig_Konica::slot_IsInverseChecked(bool checked)
{
    if (!m_setup.IsSetUp())
        return;
    const int mask = SelectedMask();
    // Only the Inverse bit changes; a mask the file refused is reported through m_setup.
    StoreSelectedMask(checked ? (mask | kInverse) : (mask & ~kInverse));
}

void QPrinterConfig_Konica::slot_IsIntersectionChecked(bool checked)
{
    if (!m_setup.IsSetUp())
        return;
    const int mask = SelectedMask();
    StoreSelectedMask(checked ? (mask | kIntersect) : (mask & ~kIntersect));
}

void QPrinterConfig_Konica::slot_WhiteOrVarnishOnColorListSelection(QListWidgetItem* item)
{
    if (!item || !m_setup.IsSetUp())
        return;
    // Only rows 0 to 3, K to Y, carry a channel bit; other rows are ignored.
    const int row = m_ui.q_listColorsChoose->row(item);
    if (row < 0 || row >= kColorRows)
        return;
    const int bit = 1 << (kChannelShift + row);
    int mask = SelectedMask();
    // For example with mask 0x3012 (picture, K, C, Inverse) unticking C clears 0x2000, giving
    // 0x1012: one channel left, so Intersect is cleared and Inverse kept. Unticking K as well
    // gives 0x0002, with Inverse cleared too.
    mask = item->checkState() != Qt::Unchecked ? (mask | bit) : (mask & ~bit);

    // Inverse needs a channel, Intersect two.
    const int n = int(qPopulationCount(quint32(mask & kChannelBits)));
    if (n == 0)
        mask &= ~kInverse;
    if (n <= 1)
        mask &= ~kIntersect;
    // The flag boxes change only when the mask was stored.
    if (!StoreSelectedMask(mask))
        return;
    m_ui.q_ckTakeInverse->setEnabled(n > 0);
    m_ui.q_ckIntersection->setEnabled(n > 1);
    if (n == 0)
        SetChecked(m_ui.q_ckTakeInverse, false);
    if (n <= 1)
        SetChecked(m_ui.q_ckIntersection, false);
}

void QPrinterConfig_Konica::slot_InkLevelChecked(int nIndex)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_multipleWhiteInk(nIndex));
}

void QPrinterConfig_Konica::slot_LayerNumberChange(int nLayers)
{
    // The stored layer count is one more than the index given.
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_nWhiteInkLayer(nLayers + 1));
}

// ---------------------------------------------------------------------------------------------
// Service settings: stored only when the board took the record. When the file then does not take
// them, the page shows the stored ones and leaves the board as it is: every print and calibration
// print sends the stored record before it starts.

void QPrinterConfig_Konica::ChangeServiceSetting(unsigned mask, int headIndex, int colorDepth,
                                                 const std::function<bool()>& store)
{
    // The record is built from the stored values with just the changed one replaced, the pass mask
    // always from the store. The board is written first: when it refuses, nothing is stored and
    // the stored settings are shown again.
    _SEVICE_SETTING rec{};
    rec.unColorMask = mask;
    rec.unPassMask = std::uint32_t(m_setup.Store()->get_unPassMask());
    rec.nCalibrationHeadIndex = headIndex;
    rec.nReserved16 = JP_SERVICE_RESERVED16;
    rec.Vsd2ToVsd3_ColorDeep = std::uint8_t(colorDepth);
    if (SetSeviceSetting(&rec) == 0) {
        emit signal_ErrorMessage(2, tr("The board refused the service setting."), QString());
        ShowServiceSettings();
        return;
    }
    // When the board took the record but the file did not, m_setup reports this text.
    m_setup.Saved(store(), tr("The board took the service setting, but it could not be saved to printer.ini."));
}

// The enable list, base colour and dot size as stored, without running their slots.
void QPrinterConfig_Konica::ShowServiceSettings()
{
    const unsigned mask = unsigned(m_setup.Store()->get_unColorMask());
    {
        const QSignalBlocker block(m_ui.q_listCMYK);
        // For example a stored mask of 8 unticks K only, since K's bit is 3.
        for (int row = 0; row < m_ui.q_listCMYK->count(); ++row)
            m_ui.q_listCMYK->item(row)->setCheckState((mask >> ServiceBit(row)) & 1u ? Qt::Unchecked : Qt::Checked);
    }
    const QSignalBlocker blockColor(m_ui.q_comBoxStandardColor);
    // Base colour index is 3 minus the head index, so head 0 shows index 3; dot size index is the
    // stored depth minus 1.
    m_ui.q_comBoxStandardColor->setCurrentIndex(kColorRows - 1 - m_setup.Store()->get_nCalibrationHeadIndex());
    const QSignalBlocker blockDot(m_ui.q_comBoxDotSize);
    m_ui.q_comBoxDotSize->setCurrentIndex(m_setup.Store()->get_Vsd2ToVsd3_ColorDeep() - 1);
}

void QPrinterConfig_Konica::slot_EnableColorListSelection(QListWidgetItem* pLisItem)
{
    if (!pLisItem || !m_setup.IsSetUp())
        return;
    const bool enabled = pLisItem->checkState() != Qt::Unchecked;
    const int row = m_ui.q_listCMYK->row(pLisItem);
    if (row < 0)
        return;
    const unsigned bit = 1u << ServiceBit(row);
    const unsigned stored = unsigned(m_setup.Store()->get_unColorMask());
    // Ticking clears the row's bit and unticking sets it: unticking C (row 1, bit 2) turns a
    // stored 0 into 4.
    const unsigned mask = enabled ? (stored & ~bit) : (stored | bit);
    QPrinterCfgParam* cfg = m_setup.Store();
    ChangeServiceSetting(mask, cfg->get_nCalibrationHeadIndex(), cfg->get_Vsd2ToVsd3_ColorDeep(),
                         [cfg, mask] { return cfg->set_unColorMask(int(mask)); });
}

void QPrinterConfig_Konica::slot_BaseColorChanged(int nIndex)
{
    if (!m_setup.IsSetUp() || nIndex < 0 || nIndex >= kColorRows)
        return;
    // The reverse of ShowServiceSettings: index 0 stores head 3.
    const int head = kColorRows - 1 - nIndex;
    QPrinterCfgParam* cfg = m_setup.Store();
    ChangeServiceSetting(unsigned(cfg->get_unColorMask()), head, cfg->get_Vsd2ToVsd3_ColorDeep(),
                         [cfg, head] { return cfg->set_nCalibrationHeadIndex(head); });
}

void QPrinterConfig_Konica::slot_DotSizeChanged(int nIndex)
{
    if (!m_setup.IsSetUp() || nIndex < 0 || nIndex >= m_ui.q_comBoxDotSize->count())
        return;
    // Dot size index 0 is depth 1.
    const int depth = nIndex + 1;
    QPrinterCfgParam* cfg = m_setup.Store();
    ChangeServiceSetting(unsigned(cfg->get_unColorMask()), cfg->get_nCalibrationHeadIndex(), depth,
                         [cfg, depth] { return cfg->set_Vsd2ToVsd3_ColorDeep(depth); });
}

// ---------------------------------------------------------------------------------------------
// Medium, colour bar and the rest

void QPrinterConfig_Konica::slot_SaveMediumX()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbMediumX, [this](double v) { return m_setup.Store()->set_fLeftMargin(v); });
}

void QPrinterConfig_Konica::slot_SaveMediumY()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbMediumY, [this](double v) { return m_setup.Store()->set_fTopMargin(v); });
}

void QPrinterConfig_Konica::slot_SaveMediumWidth()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbMediumWidth, [this](double v) { return m_setup.Store()->set_fPaperWidth(v); });
}

void QPrinterConfig_Konica::slot_SaveMediumLength()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbMediumLength, [this](double v) { return m_setup.Store()->set_fPaperHeight(v); });
}

void QPrinterConfig_Konica::slot_SaveBarDistance()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbBarDistance, [this](double v) { return m_setup.Store()->set_fStripeOffset(v); });
}

void QPrinterConfig_Konica::slot_SaveBarWidth()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbBarWidth, [this](double v) { return m_setup.Store()->set_fStripeWidth(v); });
}

void QPrinterConfig_Konica::slot_SavePictureSpace()
{
    if (m_setup.IsSetUp())
        SaveLength(m_ui.q_sbPictureSpace, [this](double v) { return m_setup.Store()->set_fJobSpace(v); });
}

void QPrinterConfig_Konica::slot_SaveFilterWhiteTime()
{
    // Stored unscaled: the box shows the stored value itself.
    if (m_setup.IsSetUp())
        SaveValue(m_ui.q_sbFilterWhiteTime, 1.0, [this](double v) { return m_setup.Store()->set_fStepTime(v); });
}

void QPrinterConfig_Konica::SetStripeBit(int bit, bool bChecked)
{
    if (!m_setup.IsSetUp())
        return;
    const int type = m_setup.Store()->get_NormalStripeType();
    // Only the one bit changes, as in SetLampSwitch.
    m_setup.Saved(m_setup.Store()->set_NormalStripeType(bChecked ? (type | bit) : (type & ~bit)));
}

void QPrinterConfig_Konica::slot_IsBarOrdinaryChecked(bool bChecked) { SetStripeBit(kStripeOrdinary, bChecked); }
void QPrinterConfig_Konica::slot_IsColorOverChecked(bool bChecked) { SetStripeBit(kStripeColorOver, bChecked); }
void QPrinterConfig_Konica::slot_IsEquivalentToImageChecked(bool bChecked) { SetStripeBit(kStripeEquivalent, bChecked); }

void QPrinterConfig_Konica::slot_IsFilterWhiteChecked(bool bChecked)
{
    if (!m_setup.IsSetUp())
        return;
    // The Y flag is stored only once X was taken.
    if (m_setup.Saved(m_setup.Store()->set_bIgnorePrintWhiteX(bChecked)))
        m_setup.Saved(m_setup.Store()->set_bIgnorePrintWhiteY(bChecked));
}

void QPrinterConfig_Konica::slot_IsStepWhiteChecked(bool bChecked)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_OnePassSkipWhite(bChecked));
}

void QPrinterConfig_Konica::slot_IsMirrorPrintChecked(bool bChecked)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_bMirrorX(bChecked));
}

void QPrinterConfig_Konica::slot_IsDirectionPrintChecked(bool bChecked)
{
    if (!m_setup.IsSetUp())
        return;
    // The job's reverse-print flag is stored too, once the first was taken.
    if (m_setup.Saved(m_setup.Store()->set_bReversePrint(bChecked)))
        m_setup.Saved(m_setup.Store()->set_bReversePrintJob(bChecked));
}

void QPrinterConfig_Konica::slot_IsPrintOnlyOneLayerAtATimeChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QPrinterConfig_Konica::slot_XDivChange(int nIndex)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_nXResutionDiv(nIndex + 1));
}

void QPrinterConfig_Konica::slot_MultipleInkChange(int nIndex)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_multipleInk(nIndex));
}

void QPrinterConfig_Konica::slot_BarPositionChange(int nIndex)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_StripePosition(nIndex));
}
