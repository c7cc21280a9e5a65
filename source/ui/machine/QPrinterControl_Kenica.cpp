#include "QPrinterControl_Kenica.h"

#include "BoardRecord.h"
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

constexpr int kMoveSpeedMax = 5;
constexpr int kLiftSpeedMax = 3;
constexpr int kLengthDecimals = 2;

// Whole pulses per millimetre, as the engine converts a jog length.
double PulsesPerMm(double dPulsesPerInch)
{
    return std::trunc(dPulsesPerInch / kMmPerInch);
}

} // namespace

QPrinterControl_Kenica::QPrinterControl_Kenica(QWidget* parent) : QWidget(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
}

QPrinterControl_Kenica::~QPrinterControl_Kenica()
{
    DeInitialize();
}

int QPrinterControl_Kenica::Initialize()
{
    // 0 is this page's failure.
    if (m_pCfgParam.Acquire() != 0)
        return 0;
    const PageSetup::Refill refill(m_pCfgParam);

    bool bRecordRead = false;
    _USER_SET_INFO info{};
    if (UserSetRecord::Read(info)) {
        bRecordRead = true;
        ShowInkSupplyOvertime(info.nInkSupplyOvertime == JP_USER_SET_INK_SUPPLY_ON);
    } else {
        emit signal_ErrorMessage(2, tr("Failed to read board setting info!"), QString());
    }

    ui.q_sbMoveSpeedLevel->setRange(1, kMoveSpeedMax);
    ui.q_sbCarHeightSpeed->setRange(1, kLiftSpeedMax);

    m_fields.Fill(ui.q_sbMoveSpeedLevel, m_pCfgParam->get_nXMoveSpeed());
    m_fields.Fill(ui.q_sbCarHeightSpeed, m_pCfgParam->get_nZMoveSpeed());
    m_fields.Fill(ui.q_sbMoveLen, m_pCfgParam->get_ZMoveLength());
    m_fields.Keep(ui.q_lnMoveLength, m_pCfgParam->get_MoveLength(), kLengthDecimals);
    ui.q_lnMoveLength->setText(LengthText(m_pCfgParam->get_MoveLength()));
    m_fields.Keep(ui.q_editMediumThickness, m_pCfgParam->get_fPaperThick() * kMmPerInch, kLengthDecimals);
    ui.q_editMediumThickness->setText(LengthText(m_pCfgParam->get_fPaperThick() * kMmPerInch));

    if (!m_pUpgradeDlg) {
        // Top-level, as a window of its own.
        m_pUpgradeDlg = std::make_unique<QUpgradeBiosDlg>();
        m_pUpgradeDlg->Initialize();
    }

    m_pCfgParam.ConnectOnce([this] { ConnectWidgets(); });

    ui.groupBox_MeasureWidth->hide();
    return bRecordRead ? 1 : 0;
}

void QPrinterControl_Kenica::ConnectWidgets()
{
    using P = QPrinterControl_Kenica;
    PageSetup& w = m_pCfgParam;
    w.Connect(ui.q_editMediumThickness, &QLineEdit::editingFinished, this, &P::slot_PaperThickChanged);
    w.Connect(ui.q_lnMoveLength, &QLineEdit::editingFinished, this, &P::slot_MoveLengthChange);
    w.Connect(ui.q_sbMoveSpeedLevel, QOverload<int>::of(&QSpinBox::valueChanged), this, &P::slot_SaveMoveSpeedIndex);
    w.Connect(ui.q_sbCarHeightSpeed, QOverload<int>::of(&QSpinBox::valueChanged), this,
              &P::slot_SaveCarHeightSpeedIndex);
    w.Connect(ui.q_sbMoveLen, &QAbstractSpinBox::editingFinished, this, &P::slot_SaveZMoveLen);
    const auto clicked = [this, &w](QAbstractButton* button, void (P::*slot)()) {
        w.Connect(button, &QAbstractButton::clicked, this, slot);
    };
    clicked(ui.q_btBack, &P::slot_BeamOrBeltMoveBack);
    clicked(ui.q_btForward, &P::slot_BeamOrBeltMoveForward);
    clicked(ui.q_btLeft, &P::slot_CarMoveLeft);
    clicked(ui.q_btRight, &P::slot_CarMoveRight);
    clicked(ui.q_btMoveStop, &P::slot_StopMove);
    clicked(ui.q_btMoveup, &P::slot_CarLift);
    clicked(ui.q_btMovedown, &P::slot_CarLower);
    clicked(ui.q_btMeasureMedium, &P::Slot_MeasureMedium);
    clicked(ui.q_btUpdateBoard, &P::Slot_UpdateBoard);
    clicked(ui.q_btLoadFile, &P::slot_LoadUpgradeBoardFile);
    w.Connect(ui.checkBox_InkSupplyOvertime, &QAbstractButton::clicked, this, &P::slot_InkSupplyOvertime);
}

void QPrinterControl_Kenica::DeInitialize()
{
    m_pCfgParam.Release();
    m_pUpgradeDlg.reset();
}

// ---------------------------------------------------------------------------------------------
// Commands

void QPrinterControl_Kenica::SendCommand(int nCommandID)
{
    if (!m_pCfgParam)
        return;
    // Lengths and speeds come from the settings store on the engine's side.
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(nCommandID, pParam);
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

void QPrinterControl_Kenica::ShowMaintainTip(int nCommandID)
{
    QString strTip;
    switch (nCommandID) {
    case WB_CMD_CAR_MOVE_LEFT: case WB_CMD_CAR_MOVE_RIGHT: strTip = tr("Carriage is moving"); break;
    case WB_CMD_BELT_MOVE_BACK: case WB_CMD_BELT_MOVE_FORWARD: strTip = tr("Belt or beam is moving"); break;
    case 4: strTip = tr("Shift belt moving speed to slow mode."); break;
    case WB_CMD_CAR_LIFT: case WB_CMD_CAR_LOWER: case 7: strTip = tr("carriage height is adjusting..."); break;
    case 8: strTip = tr("Measuring media's width"); break;
    case 10: strTip = tr("Start auto cleaning..."); break;
    case 11: case 13: strTip = tr("Start pressing ink..."); break;
    case 12: strTip = tr("Start wiping print heads..."); break;
    case 14: strTip = tr("Print heads keep wet operating..."); break;
    case 24: strTip = tr("Start loading ink ..."); break;
    case 31: strTip = tr("Setting negative nressure..."); break;
    case 42: strTip = tr("Set step move speed..."); break;
    case 59: strTip = tr("It's printing now.\nThe operation can be executed."); break;
    case WB_CMD_UPDATE_BOARD: strTip = tr("Upgrading board..."); break;
    default: break;
    }
    if (!strTip.isEmpty())
        emit signal_ErrorMessage(0, strTip, QString());
}

void QPrinterControl_Kenica::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    if (EngineProtocol::EndedByStop(pParam)) {
        // The operator's own stop: no failure.
        const QString strStopped = StoppedText(nCommandID);
        if (!strStopped.isEmpty()) {
            emit signal_ErrorMessage(0, strStopped, QString());
            return;
        }
    }

    QString strError = QStringLiteral("unknown error code");
    const int nCode = pParam ? pParam->GetResult(0) : 0;
    const int nLevel = nCode == 0 ? 0 : 2;
    if (nCode != 0)
        emit signal_translateErrorCode(nCode, strError);

    const bool bOk = nCode == 0;
    QString strText;
    switch (nCommandID) {
    case WB_CMD_CAR_MOVE_LEFT:
    case WB_CMD_CAR_MOVE_RIGHT:
        strText = bOk ? tr("Carriage motion is finished.") : tr("Carriage motion is failed.\n%1").arg(strError);
        break;
    case WB_CMD_BELT_MOVE_BACK:
    case WB_CMD_BELT_MOVE_FORWARD:
        strText = bOk ? tr("Belt motion is finished.") : tr("Belt motion is failed.\n%1").arg(strError);
        break;
    case WB_CMD_CAR_LIFT:
        strText = bOk ? tr("Carriage is Lifted upmost.") : tr("Carriage lifting is failed.\n%1").arg(strError);
        break;
    case WB_CMD_CAR_LOWER:
        strText = bOk ? tr("Carriage is lifted downmost.") : tr("Carriage lifting is failed.\n%1").arg(strError);
        break;
    case 8:
        strText = bOk ? tr("measuring media is finished.") : tr("measuring media is failed.\n%1").arg(strError);
        break;
    case 10:
        strText = bOk ? tr("Heads auto clean is finished.") : tr("Heads auto clean is failed.\n%1").arg(strError);
        break;
    case 11:
    case 13:
        strText = bOk ? tr("Ink pressing is finished.") : tr("Ink pressing is failed.\n%1").arg(strError);
        break;
    case 12:
        strText = bOk ? tr("Heads wiping is finished.") : tr("Heads wiping is failed.\n%1").arg(strError);
        break;
    case 24:
        strText = bOk ? tr("Loading ink successfully.") : tr("Loading ink is failed.\n%1").arg(strError);
        break;
    case 42:
        strText = bOk ? tr("Set step speed finished.") : tr("Set step speed failed.\n%1").arg(strError);
        break;
    case WB_CMD_UPDATE_BOARD:
        strText = bOk ? tr("Upgrade board is finished.") : tr("Upgrade board is failed.");
        break;
    default:
        break;
    }
    emit signal_ErrorMessage(nLevel, strText, QString());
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

QString QPrinterControl_Kenica::StoppedText(int nCommandID) const
{
    switch (nCommandID) {
    case WB_CMD_CAR_MOVE_LEFT: case WB_CMD_CAR_MOVE_RIGHT: return tr("Carriage motion is stopped.");
    case WB_CMD_BELT_MOVE_BACK: case WB_CMD_BELT_MOVE_FORWARD: return tr("Belt motion is stopped.");
    case WB_CMD_CAR_LIFT: case WB_CMD_CAR_LOWER: return tr("Carriage lifting is stopped.");
    default: return QString();
    }
}

void QPrinterControl_Kenica::SetButtonOnOffStyle(QPushButton* pButton, bool bOn)
{
    if (!pButton)
        return;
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
    if (!m_pCfgParam)
        return;
    // Carriage and belt share one level.
    m_pCfgParam->set_nXMoveSpeed(nValue);
    m_pCfgParam->set_nYMoveSpeed(nValue);
}

void QPrinterControl_Kenica::slot_SaveCarHeightSpeedIndex(int nValue)
{
    if (m_pCfgParam)
        m_pCfgParam->set_nZMoveSpeed(nValue);
}

void QPrinterControl_Kenica::slot_SaveZMoveLen()
{
    if (!m_pCfgParam)
        return;
    const double dValue = ui.q_sbMoveLen->value();
    if (!m_fields.Changed(ui.q_sbMoveLen) || !FitsMovePulses(dValue, true))
        return;
    if (m_pCfgParam->set_ZMoveLength(dValue))
        m_fields.Accept(ui.q_sbMoveLen);
}

QString QPrinterControl_Kenica::LengthText(double dMm) const
{
    return QStringLiteral("%1%2").arg(QString::number(dMm, 'f', kLengthDecimals), tr("mm"));
}

bool QPrinterControl_Kenica::ReadLength(const QString& strText, double* pMm) const
{
    const int nPos = strText.indexOf(tr("mm"), 0, Qt::CaseInsensitive);
    bool bOk = false;
    const double dValue = (nPos >= 0 ? strText.left(nPos) : strText).toDouble(&bOk);
    if (!bOk || !std::isfinite(dValue))
        return false;
    *pMm = dValue;
    return true;
}

bool QPrinterControl_Kenica::FitsMovePulses(double dMm, bool bLift) const
{
    // The engine turns a jog length into a whole pulse count of each axis it moves.
    const double dPerMm = bLift ? PulsesPerMm(m_pCfgParam->get_fPulsePerInchZ())
                                : std::max(PulsesPerMm(m_pCfgParam->get_fPulsePerInchX()),
                                           PulsesPerMm(m_pCfgParam->get_fPulsePerInchY()));
    return std::fabs(std::trunc(dMm * std::max(dPerMm, 0.0))) <= double(INT_MAX);
}

void QPrinterControl_Kenica::slot_MoveLengthChange()
{
    if (!m_pCfgParam)
        return;
    double dMm = 0.0;
    if (!ReadLength(ui.q_lnMoveLength->text(), &dMm) || !FitsMovePulses(dMm, false))
        return;
    ui.q_lnMoveLength->setText(LengthText(dMm));
    if (!m_fields.Differs(ui.q_lnMoveLength, dMm, kLengthDecimals))
        return;
    if (m_pCfgParam->set_MoveLength(dMm))
        m_fields.Keep(ui.q_lnMoveLength, dMm, kLengthDecimals);
}

void QPrinterControl_Kenica::slot_PaperThickChanged()
{
    if (!m_pCfgParam)
        return;
    double dMm = 0.0;
    // The board keeps the thickness as a float of inches.
    if (!ReadLength(ui.q_editMediumThickness->text(), &dMm) || std::fabs(dMm / kMmPerInch) > double(FLT_MAX))
        return;
    ui.q_editMediumThickness->setText(LengthText(dMm));
    if (!m_fields.Differs(ui.q_editMediumThickness, dMm, kLengthDecimals))
        return;
    if (m_pCfgParam->set_fPaperThick(dMm / kMmPerInch))
        m_fields.Keep(ui.q_editMediumThickness, dMm, kLengthDecimals);
}

// ---------------------------------------------------------------------------------------------
// Ink-supply overtime

void QPrinterControl_Kenica::ShowInkSupplyOvertime(bool bOn)
{
    const bool bBlocked = ui.checkBox_InkSupplyOvertime->blockSignals(true);
    ui.checkBox_InkSupplyOvertime->setChecked(bOn);
    ui.checkBox_InkSupplyOvertime->blockSignals(bBlocked);
}

void QPrinterControl_Kenica::slot_InkSupplyOvertime(bool bOn)
{
    if (!m_pCfgParam)
        return;
    // The board's current record with only the switch changed; the alarm is acknowledged only
    // once the record could be read.
    const auto edit = [bOn](_USER_SET_INFO& info) {
        if (bOn) {
            info.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
        } else {
            // Clears an overtime alarm the board may be holding.
            SendJetCommand(JP_JET_ACK_EVENT, int(JP_EVENT_INK_SUPPLY_OVERTIME));
            info.nInkSupplyOvertime = 0;
        }
    };
    _USER_SET_INFO info{};
    switch (UserSetRecord::Modify(edit, &info)) {
    case BoardRecordResult::Ok:
        return;
    case BoardRecordResult::ReadFailed:
        // Without the board's record there is nothing to change: the box shows what it did.
        ShowInkSupplyOvertime(!bOn);
        emit signal_ErrorMessage(2, tr("Failed to read user set info!"), QString());
        return;
    case BoardRecordResult::WriteFailed:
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
    if (files.isEmpty())
        return;
    m_strFirmwareFile = QFileInfo(files.first()).absoluteFilePath();
    ui.lineEdit_upgradeFilePath->setText(m_strFirmwareFile);
}

void QPrinterControl_Kenica::Slot_UpdateBoard()
{
    if (!m_pCfgParam)
        return;
    // The engine reads the path from the store; the text field only shows it.
    m_pCfgParam->setFirmwareFile(m_strFirmwareFile);
    SendCommand(WB_CMD_UPDATE_BOARD);
    if (m_pUpgradeDlg)
        m_pUpgradeDlg->Start();
}
