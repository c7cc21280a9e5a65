/*
 * Implements the Control Settings page. Initialize takes the settings store through m_setup, fills
 * the speed and length fields from it, shows the board's ink-supply switch and wires the widgets
 * once. An edited field is checked, stored through m_setup.Saved, and only then recorded in
 * m_fields as the new accepted value. Jog, stop and upgrade buttons emit a maintenance request
 * with a one-int record; the engine's answer comes back through maintainResponse, which picks the
 * busy, success, failure or stopped text from the Texts table. Every slot does nothing until
 * m_setup reports the page set up.
 */
#include "QPrinterControl_Kenica.h"

#include "BoardRecord.h"
#include "CommandTexts.h"
#include "EngineProtocol.h"
#include "NumberFields.h"
#include "QPrinterCfgParam.h"
#include "QUpgradeBiosDlg.h"
#include "TransParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Upper end of the carriage and belt speed level; the spin box starts at 1.
constexpr int kMoveSpeedMax = 5;
// Upper end of the lift speed level, also starting at 1.
constexpr int kLiftSpeedMax = 3;
// Decimals a length is shown with, and passed to m_fields when it compares and accepts a length.
constexpr int kLengthDecimals = 2;

// Whole pulses per millimetre, as the engine converts a jog length.
double PulsesPerMm(double dPulsesPerInch)
{
    // The fraction is dropped, so 28.9 pulses per millimetre counts as 28.
    return std::trunc(dPulsesPerInch / kMmPerInch);
}

} // namespace

// Only builds the widgets; nothing is filled or connected until Initialize.
QPrinterControl_Kenica::QPrinterControl_Kenica(QWidget* parent) : QWidget(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
}

QPrinterControl_Kenica::~QPrinterControl_Kenica()
{
    // Releases the store and the upgrade window when the page goes away without an explicit
    // DeInitialize.
    DeInitialize();
}

int QPrinterControl_Kenica::Initialize()
{
    // 0 is this page's failure.
    if (m_setup.Acquire() != 0)
        return 0;
    const PageSetup::Refill refill(m_setup);

    // Set only when the board's user-set record was read; it decides the 1 or 0 returned at the
    // end.
    bool bRecordRead = false;
    _USER_SET_INFO info{};
    if (UserSetRecord::Read(info)) {
        bRecordRead = true;
        // Shown with signals blocked, so filling the box never writes the switch back to the
        // board.
        ShowInkSupplyOvertime(info.nInkSupplyOvertime == JP_USER_SET_INK_SUPPLY_ON);
    } else {
        // The page goes on without the record; the box keeps whatever state it had.
        emit signal_ErrorMessage(2, tr("Failed to read board setting info!"), QString());
    }

    // The ranges are in place before ShowStoredSettings puts the stored levels in.
    ui.q_sbMoveSpeedLevel->setRange(1, kMoveSpeedMax);
    ui.q_sbCarHeightSpeed->setRange(1, kLiftSpeedMax);
    ShowStoredSettings();
    // Gives m_setup a way to put the stored values back into the fields and to raise its own text
    // as an alarm.
    m_setup.OnUnsaved([this] { ShowStoredSettings(); },
                      [this](const QString& strText) { emit signal_ErrorMessage(2, strText, QString()); });

    // Created on the first Initialize only; a repeated Initialize keeps the same window.
    if (!m_pUpgradeDlg) {
        // Top-level, as a window of its own.
        m_pUpgradeDlg = std::make_unique<QUpgradeBiosDlg>();
        m_pUpgradeDlg->Initialize();
    }

    // Run through ConnectOnce, so a repeated Initialize does not connect the widgets a second
    // time.
    m_setup.ConnectOnce([this] { ConnectWidgets(); });

    ui.groupBox_MeasureWidth->hide();
    // A failed store acquisition already returned 0 above, so 1 means both store and board record
    // were read.
    return bRecordRead ? 1 : 0;
}

void QPrinterControl_Kenica::ShowStoredSettings()
{
    const QPrinterCfgParam* pStore = m_setup.Store();
    m_fields.Fill(ui.q_sbMoveSpeedLevel, pStore->get_nXMoveSpeed());
    m_fields.Fill(ui.q_sbCarHeightSpeed, pStore->get_nZMoveSpeed());
    m_fields.Fill(ui.q_sbMoveLen, pStore->get_ZMoveLength());
    const double dMoveLength = pStore->get_MoveLength();
    m_fields.Fill(ui.q_lnMoveLength, LengthText(dMoveLength), dMoveLength, kLengthDecimals);
    // The store keeps the thickness in inches; the field shows millimetres.
    const double dThickness = pStore->get_fPaperThick() * kMmPerInch;
    m_fields.Fill(ui.q_editMediumThickness, LengthText(dThickness), dThickness, kLengthDecimals);
}

void QPrinterControl_Kenica::ConnectWidgets()
{
    using P = QPrinterControl_Kenica;
    PageSetup& w = m_setup;
    // Line edits and the lift-length box store on editingFinished, so nothing is stored while the
    // user is still typing; the speed boxes store on every valueChanged step.
    w.Connect(ui.q_editMediumThickness, &QLineEdit::editingFinished, this, &P::slot_PaperThickChanged);
    w.Connect(ui.q_lnMoveLength, &QLineEdit::editingFinished, this, &P::slot_MoveLengthChange);
    w.Connect(ui.q_sbMoveSpeedLevel, QOverload<int>::of(&QSpinBox::valueChanged), this, &P::slot_SaveMoveSpeedIndex);
    w.Connect(ui.q_sbCarHeightSpeed, QOverload<int>::of(&QSpinBox::valueChanged), this,
              &P::slot_SaveCarHeightSpeedIndex);
    w.Connect(ui.q_sbMoveLen, &QAbstractSpinBox::editingFinished, this, &P::slot_SaveZMoveLen);
    w.Clicked(ui.q_btBack, this, &P::slot_BeamOrBeltMoveBack);
    w.Clicked(ui.q_btForward, this, &P::slot_BeamOrBeltMoveForward);
    w.Clicked(ui.q_btLeft, this, &P::slot_CarMoveLeft);
    w.Clicked(ui.q_btRight, this, &P::slot_CarMoveRight);
    w.Clicked(ui.q_btMoveStop, this, &P::slot_StopMove);
    w.Clicked(ui.q_btMoveup, this, &P::slot_CarLift);
    w.Clicked(ui.q_btMovedown, this, &P::slot_CarLower);
    w.Clicked(ui.q_btMeasureMedium, this, &P::Slot_MeasureMedium);
    w.Clicked(ui.q_btUpdateBoard, this, &P::Slot_UpdateBoard);
    w.Clicked(ui.q_btLoadFile, this, &P::slot_LoadUpgradeBoardFile);
    w.Clicked(ui.checkBox_InkSupplyOvertime, this, &P::slot_InkSupplyOvertime);
}

void QPrinterControl_Kenica::DeInitialize()
{
    // Calling this twice is harmless for the window: reset on an empty pointer does nothing.
    m_setup.Release();
    m_pUpgradeDlg.reset();
}

// ---------------------------------------------------------------------------------------------
// Commands

void QPrinterControl_Kenica::SendCommand(int nCommandID)
{
    if (!m_setup.IsSetUp())
        return;
    // Lengths and speeds come from the settings store on the engine's side.
    auto* pParam = new _stuTransParam;
    // The record carries a single int; the command itself is named only by nCommandID.
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(nCommandID, pParam);
    // The busy notice follows the request, so it appears once the command has been sent.
    ShowMaintainTip(nCommandID);
}

void QPrinterControl_Kenica::slot_CarMoveLeft() { SendCommand(WB_CMD_CAR_MOVE_LEFT); }
void QPrinterControl_Kenica::slot_CarMoveRight() { SendCommand(WB_CMD_CAR_MOVE_RIGHT); }
void QPrinterControl_Kenica::slot_BeamOrBeltMoveBack() { SendCommand(WB_CMD_BELT_MOVE_BACK); }
void QPrinterControl_Kenica::slot_BeamOrBeltMoveForward() { SendCommand(WB_CMD_BELT_MOVE_FORWARD); }
void QPrinterControl_Kenica::slot_CarLift() { SendCommand(WB_CMD_CAR_LIFT); }
void QPrinterControl_Kenica::slot_CarLower() { SendCommand(WB_CMD_CAR_LOWER); }
void QPrinterControl_Kenica::slot_StopMove() { SendCommand(WB_CMD_STOP_MOVE); }

void QPrinterControl_Kenica::Slot_AutoClean() {}
void QPrinterControl_Kenica::Slot_ReturnXOrigin() {}
void QPrinterControl_Kenica::Slot_ReturnYOrigin() {}
void QPrinterControl_Kenica::Slot_ReturnZOrigin() {}
void QPrinterControl_Kenica::Slot_MeasureMedium() {}
void QPrinterControl_Kenica::slot_PumpInkStopAutomaticallyAfterOvertimeChecked(bool) {}

// Start notice, success, failure and stop texts of the commands this page shows.
const CommandTextTable& QPrinterControl_Kenica::Texts()
{
    // Each row is command id, busy text, success text, failure text with %1 for the error, and
    // stopped text; nullptr means the command has no text of that kind.
    static const CommandTexts rows[] = {
        {WB_CMD_CAR_MOVE_LEFT, QT_TR_NOOP("Carriage is moving"), QT_TR_NOOP("Carriage motion is finished."),
         QT_TR_NOOP("Carriage motion is failed.\n%1"), QT_TR_NOOP("Carriage motion is stopped.")},
        {WB_CMD_CAR_MOVE_RIGHT, QT_TR_NOOP("Carriage is moving"), QT_TR_NOOP("Carriage motion is finished."),
         QT_TR_NOOP("Carriage motion is failed.\n%1"), QT_TR_NOOP("Carriage motion is stopped.")},
        {WB_CMD_BELT_MOVE_BACK, QT_TR_NOOP("Belt or beam is moving"), QT_TR_NOOP("Belt motion is finished."),
         QT_TR_NOOP("Belt motion is failed.\n%1"), QT_TR_NOOP("Belt motion is stopped.")},
        {WB_CMD_BELT_MOVE_FORWARD, QT_TR_NOOP("Belt or beam is moving"), QT_TR_NOOP("Belt motion is finished."),
         QT_TR_NOOP("Belt motion is failed.\n%1"), QT_TR_NOOP("Belt motion is stopped.")},
        {WB_CMD_BELT_SLOW_SPEED, QT_TR_NOOP("Shift belt moving speed to slow mode."), nullptr, nullptr, nullptr},
        {WB_CMD_CAR_LIFT, QT_TR_NOOP("carriage height is adjusting..."), QT_TR_NOOP("Carriage is Lifted upmost."),
         QT_TR_NOOP("Carriage lifting is failed.\n%1"), QT_TR_NOOP("Carriage lifting is stopped.")},
        {WB_CMD_CAR_LOWER, QT_TR_NOOP("carriage height is adjusting..."), QT_TR_NOOP("Carriage is lifted downmost."),
         QT_TR_NOOP("Carriage lifting is failed.\n%1"), QT_TR_NOOP("Carriage lifting is stopped.")},
        {WB_CMD_CAR_ADJUST_HEIGHT, QT_TR_NOOP("carriage height is adjusting..."), nullptr, nullptr, nullptr},
        {WB_CMD_MEASURE_MEDIA, QT_TR_NOOP("Measuring media's width"), QT_TR_NOOP("measuring media is finished."),
         QT_TR_NOOP("measuring media is failed.\n%1"), nullptr},
        {WB_CMD_AUTO_CLEAN, QT_TR_NOOP("Start auto cleaning..."), QT_TR_NOOP("Heads auto clean is finished."),
         QT_TR_NOOP("Heads auto clean is failed.\n%1"), nullptr},
        {WB_CMD_PRESS_INK, QT_TR_NOOP("Start pressing ink..."), QT_TR_NOOP("Ink pressing is finished."),
         QT_TR_NOOP("Ink pressing is failed.\n%1"), nullptr},
        {WB_CMD_WIPE_HEADS, QT_TR_NOOP("Start wiping print heads..."), QT_TR_NOOP("Heads wiping is finished."),
         QT_TR_NOOP("Heads wiping is failed.\n%1"), nullptr},
        {WB_CMD_PRESS_INK_2, QT_TR_NOOP("Start pressing ink..."), QT_TR_NOOP("Ink pressing is finished."),
         QT_TR_NOOP("Ink pressing is failed.\n%1"), nullptr},
        {WB_CMD_WET_HEADS, QT_TR_NOOP("Print heads keep wet operating..."), nullptr, nullptr, nullptr},
        {WB_CMD_LOAD_INK, QT_TR_NOOP("Start loading ink ..."), QT_TR_NOOP("Loading ink successfully."),
         QT_TR_NOOP("Loading ink is failed.\n%1"), nullptr},
        {WB_CMD_SET_NEGATIVE_PRESSURE, QT_TR_NOOP("Setting negative nressure..."), nullptr, nullptr, nullptr},
        {WB_CMD_SET_STEP_SPEED, QT_TR_NOOP("Set step move speed..."), QT_TR_NOOP("Set step speed finished."),
         QT_TR_NOOP("Set step speed failed.\n%1"), nullptr},
        {WB_CMD_WHILE_PRINTING, QT_TR_NOOP("It's printing now.\nThe operation can be executed."), nullptr, nullptr,
         nullptr},
        {WB_CMD_UPDATE_BOARD, QT_TR_NOOP("Upgrading board..."), QT_TR_NOOP("Upgrade board is finished."),
         QT_TR_NOOP("Upgrade board is failed."), nullptr},
    };
    // Built on first use and kept; the class name goes with the rows, as QT_TR_NOOP marks them for
    // this class's translation context.
    static const CommandTextTable table(staticMetaObject.className(), rows);
    return table;
}

void QPrinterControl_Kenica::ShowMaintainTip(int nCommandID)
{
    const QString strTip = Texts().Busy(nCommandID);
    // A command without a busy text, or without a row, puts nothing in the log.
    if (!strTip.isEmpty())
        emit signal_ErrorMessage(0, strTip, QString());
}

void QPrinterControl_Kenica::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    // A stop ends quietly only when the command has a stopped text; WB_CMD_MEASURE_MEDIA has none,
    // so its stop falls through and is reported by its result code like any other outcome.
    if (EngineProtocol::EndedByStop(pParam)) {
        // The operator's own stop: no failure.
        const QString strStopped = Texts().Stopped(nCommandID);
        if (!strStopped.isEmpty()) {
            emit signal_ErrorMessage(0, strStopped, QString());
            return;
        }
    }

    QString strError = UnknownErrorCode();
    // A missing record counts as result 0, that is success.
    const int nCode = pParam ? pParam->GetResult(0) : 0;
    const int nLevel = nCode == 0 ? 0 : 2;
    // The direct connection fills strError in place; with no receiver it stays the unknown-error
    // text.
    if (nCode != 0)
        emit signal_translateErrorCode(nCode, strError);

    const bool bOk = nCode == 0;
    const QString strText = Texts().Outcome(nCommandID, bOk, strError);
    emit signal_ErrorMessage(nLevel, strText, QString());
    // A carriage collision raises its error text again as a separate alarm, beside the command's
    // failure text.
    if (nCode == EngineProtocol::eErr_CarCollision)
        emit signal_ErrorMessage(2, strError, QString());

    // The progress window shows the end too; it closes itself after a few seconds.
    if (nCommandID == WB_CMD_UPDATE_BOARD && m_pUpgradeDlg && m_pUpgradeDlg->isVisible()) {
        if (bOk)
            m_pUpgradeDlg->UpgradeFinished(strText);
        else
            m_pUpgradeDlg->UpgradeFailed(strText);
    }
}

void QPrinterControl_Kenica::SetButtonOnOffStyle(QPushButton* pButton, bool bOn)
{
    if (!pButton)
        return;
    // %1 is replaced in every rule, so the normal, hover, pressed and disabled images all come
    // from the same set.
    const QString strSet = bOn ? QStringLiteral("bton") : QStringLiteral("btoff");
    pButton->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/background/%1.png) 24;\n"
                                          "border-width: 24px;\npadding: -24px -24px;\ncolor: white;}\n"
                                          "QPushButton:hover{border-image: url(:/background/%1_hover.png) 24;}\n"
                                          "QPushButton:hover:pressed{border-image: url(:/background/%1_press.png) 24;\n"
                                          "color: #00CC00;}\n"
                                          "QPushButton:disabled{border-image: url(:/background/%1_disable.png) 24;}")
                               .arg(strSet));
}

// ---------------------------------------------------------------------------------------------
// Speeds and lengths

void QPrinterControl_Kenica::slot_SaveMoveSpeedIndex(int nValue)
{
    if (!m_setup.IsSetUp())
        return;
    // Carriage and belt share one level: the belt's is not stored once the carriage's was refused.
    if (m_setup.Saved(m_setup.Store()->set_nXMoveSpeed(nValue)))
        m_setup.Saved(m_setup.Store()->set_nYMoveSpeed(nValue));
}

void QPrinterControl_Kenica::slot_SaveCarHeightSpeedIndex(int nValue)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_nZMoveSpeed(nValue));
}

void QPrinterControl_Kenica::slot_SaveZMoveLen()
{
    if (!m_setup.IsSetUp())
        return;
    // Read before the checks; m_fields remembers what was last filled or stored.
    const double dValue = ui.q_sbMoveLen->value();
    // An unchanged value stores nothing; a length too long for the lift's pulse count is refused
    // silently and the box keeps the edited value.
    if (!m_fields.Changed(ui.q_sbMoveLen) || !FitsMovePulses(dValue, true))
        return;
    if (m_setup.Saved(m_setup.Store()->set_ZMoveLength(dValue)))
        m_fields.Accept(ui.q_sbMoveLen);
}

QString QPrinterControl_Kenica::LengthText(double dMm) const
{
    // The unit goes through tr, and ReadLength looks for the same translated unit.
    return QStringLiteral("%1%2").arg(QString::number(dMm, 'f', kLengthDecimals), tr("mm"));
}

bool QPrinterControl_Kenica::ReadLength(const QString& strText, double* pMm) const
{
    // The text before the first unit, in any letter case, is the number: "3.5MM" reads 3.5, and
    // "3.5" with no unit is read as a whole.
    const int nPos = strText.indexOf(tr("mm"), 0, Qt::CaseInsensitive);
    bool bOk = false;
    const double dValue = (nPos >= 0 ? strText.left(nPos) : strText).toDouble(&bOk);
    // Text that is no number, and an infinite or NaN value, are refused; pMm is then left
    // untouched.
    if (!bOk || !std::isfinite(dValue))
        return false;
    *pMm = dValue;
    return true;
}

bool QPrinterControl_Kenica::FitsMovePulses(double dMm, bool bLift) const
{
    // The engine turns a jog length into a whole pulse count of each axis it moves.
    const double dPerMm = bLift ? PulsesPerMm(m_setup.Store()->get_fPulsePerInchZ())
                                : std::max(PulsesPerMm(m_setup.Store()->get_fPulsePerInchX()),
                                           PulsesPerMm(m_setup.Store()->get_fPulsePerInchY()));
    // Negative rates count as 0. Example: at 30 pulses per mm a 1e8 mm jog needs 3e9 pulses, above
    // INT_MAX, so it is refused; the sign of the length does not matter.
    return std::fabs(std::trunc(dMm * std::max(dPerMm, 0.0))) <= double(INT_MAX);
}

void QPrinterControl_Kenica::slot_MoveLengthChange()
{
    if (!m_setup.IsSetUp())
        return;
    double dMm = 0.0;
    // For the carriage and belt the larger of the X and Y rates is checked, since one length moves
    // either axis.
    if (!ReadLength(ui.q_lnMoveLength->text(), &dMm) || !FitsMovePulses(dMm, false))
        return;
    // Rewritten in the standard form, so "5" becomes "5.00mm" even when nothing is stored
    // afterwards.
    ui.q_lnMoveLength->setText(LengthText(dMm));
    if (!m_fields.Changed(ui.q_lnMoveLength, dMm, kLengthDecimals))
        return;
    // The full value is stored, not the two-decimal one shown: "5.004" shows 5.00 but stores
    // 5.004.
    if (m_setup.Saved(m_setup.Store()->set_MoveLength(dMm)))
        m_fields.Accept(ui.q_lnMoveLength, dMm, kLengthDecimals);
}

void QPrinterControl_Kenica::slot_PaperThickChanged()
{
    if (!m_setup.IsSetUp())
        return;
    double dMm = 0.0;
    // The board keeps the thickness as a float of inches.
    if (!ReadLength(ui.q_editMediumThickness->text(), &dMm) || std::fabs(dMm / kMmPerInch) > double(FLT_MAX))
        return;
    ui.q_editMediumThickness->setText(LengthText(dMm));
    if (!m_fields.Changed(ui.q_editMediumThickness, dMm, kLengthDecimals))
        return;
    if (m_setup.Saved(m_setup.Store()->set_fPaperThick(dMm / kMmPerInch)))
        m_fields.Accept(ui.q_editMediumThickness, dMm, kLengthDecimals);
}

// ---------------------------------------------------------------------------------------------
// Ink-supply overtime

void QPrinterControl_Kenica::ShowInkSupplyOvertime(bool bOn)
{
    // The earlier blocking state is put back rather than cleared, so this also works inside an
    // outer block.
    const bool bBlocked = ui.checkBox_InkSupplyOvertime->blockSignals(true);
    ui.checkBox_InkSupplyOvertime->setChecked(bOn);
    ui.checkBox_InkSupplyOvertime->blockSignals(bBlocked);
}

void QPrinterControl_Kenica::slot_InkSupplyOvertime(bool bOn)
{
    if (!m_setup.IsSetUp())
        return;
    // The board's current record with only the switch changed. Switching off first clears an
    // overtime alarm the board may be holding, but only once the record could be read, and
    // outside the record's edit, which must not call the board.
    _USER_SET_INFO info{};
    BoardRecordResult result = BoardRecordResult::ReadFailed;
    // Switching on writes straight away; switching off needs the pre-read to succeed, otherwise
    // result stays ReadFailed and neither the acknowledgement nor the write is sent.
    if (bOn || UserSetRecord::Read(info)) {
        if (!bOn)
            SendJetCommand(JP_JET_ACK_EVENT, int(JP_EVENT_INK_SUPPLY_OVERTIME));
        result = UserSetRecord::ReadModifyWrite(
            [bOn](_USER_SET_INFO& rec) { rec.nInkSupplyOvertime = bOn ? JP_USER_SET_INK_SUPPLY_ON : std::uint16_t(0); }, &info);
    }
    switch (result) {
    case BoardRecordResult::Ok:
        return;
    case BoardRecordResult::ReadFailed:
        // Without the board's record there is nothing to change: the box shows what it did.
        ShowInkSupplyOvertime(!bOn);
        emit signal_ErrorMessage(2, tr("Failed to read user set info!"), QString());
        return;
    case BoardRecordResult::WriteFailed:
        // After a failed write the box follows the switch as held in info rather than the
        // requested state.
        ShowInkSupplyOvertime(info.nInkSupplyOvertime == JP_USER_SET_INK_SUPPLY_ON);
        emit signal_ErrorMessage(2, tr("Failed to set Ink supply overtime function!"), QString());
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Board upgrade

void QPrinterControl_Kenica::slot_LoadUpgradeBoardFile()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Open Files"), m_strFirmwareFile, tr("Upgrade File (*.dat)"));
    // Cancelling leaves the earlier path in place.
    if (files.isEmpty())
        return;
    m_strFirmwareFile = QFileInfo(files.first()).absoluteFilePath();
    ui.lineEdit_upgradeFilePath->setText(m_strFirmwareFile);
}

void QPrinterControl_Kenica::Slot_UpdateBoard()
{
    if (!m_setup.IsSetUp())
        return;
    // The engine reads the path from the store; the text field only shows it.
    m_setup.Store()->setFirmwareFile(m_strFirmwareFile);
    // The path is stored before the command is sent, since the engine reads it from the store when
    // it runs the upgrade.
    SendCommand(WB_CMD_UPDATE_BOARD);
    if (m_pUpgradeDlg)
        m_pUpgradeDlg->Start();
}
