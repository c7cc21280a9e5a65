// The job page's traps, machine alarms, result texts, busy prompt and alarm dialog.

#include "QQuickPrint.h"

#include "EngineProtocol.h"

#include "ProgramLog.h"
#include "QPrinterStatus.h"
#include "QUpgradeBiosDlg.h"
#include "TransParam.h"

namespace {

// Turns engine notifications and numeric codes into operator-facing text and status changes for
// the job page. slot_trap receives a trap id with an optional parameter block that it deletes at
// the end, reads fields from that block, updates the printer status and emits message,
// calibration, pressure or version signals. Alarm traps and collision aborts go through
// slot_requestForClearAlarm, which blocks on a dialog and then emits signal_clearAlarm.
// TranslateAlarmCode and slot_translateErrorCode map numbers to translated text, and the ink tank
// alarm text is built from the barrel states stored by the last ink barrel trap.
constexpr int kAlarmInkTanks = 6;

} // namespace

// Takes ownership of pTransParam, which may be null: no case returns early, so every trap id,
// including unknown ones, reaches the delete at the end, and the caller must not touch the block
// afterwards.
void QQuickPrint::slot_trap(int eTrapId, _stuTransParam* pTransParam)
{
    // The result code is read only when a parameter block came with the trap, and it is translated
    // only when it is non-zero, so strCause stays empty and the prefixed messages start with the
    // fixed text alone.
    int nResult = 0;
    QString strCause;
    if (pTransParam) {
        nResult = pTransParam->GetResult(0);
        if (nResult != 0)
            slot_translateErrorCode(nResult, strCause);
    }
    LOG4CPLUS_WARN_FMT(g_logger, "[UI]Trap %d received, error code: %d", eTrapId, nResult);

    QString strText;
    switch (eTrapId) {
    case EngineProtocol::eTrap_Connected:
        // Messages about a working connection or finished steps are emitted with level 0, and
        // failures with level 2.
        emit signal_ErrorMessage(0, tr("Connected to printer successfully."), QString());
        updatePrinterStatus(WB_STATUS_IDLE);
        emit signal_calibrationResponse(3);
        break;
    case EngineProtocol::eTrap_Disconnected:
        emit signal_ErrorMessage(2, strCause + tr("the printer turns into OFFLINE mode."), QString());
        updatePrinterStatus(WB_STATUS_OFFLINE);
        emit signal_calibrationResponse(6);
        break;
    case EngineProtocol::eTrap_FirmwareStarted:
        // The upgrade dialog is optional, so the status message is still emitted when no dialog is
        // open.
        if (m_pUpgradeBiosDlg)
            m_pUpgradeBiosDlg->Start();
        emit signal_ErrorMessage(0, tr("Updating the printer firmware, it will take about 1 minute, please wait..."),
                                 QString());
        break;
    case EngineProtocol::eTrap_FirmwareFailed:
        strText = tr("Firmware updating failed, please contact technical support.");
        if (m_pUpgradeBiosDlg)
            m_pUpgradeBiosDlg->UpgradeFailed(strText);
        emit signal_ErrorMessage(2, strText, QString());
        break;
    case EngineProtocol::eTrap_FirmwareDone: {
        // Formatted with two decimals, so a reported 1.5 reaches both the dialog and the message
        // as "1.50".
        double dVersion = 0.0;
        if (pTransParam)
            pTransParam->GetDouble(&dVersion, 0);
        const QString strVersion = QString::number(dVersion, 'f', 2);
        if (m_pUpgradeBiosDlg)
            m_pUpgradeBiosDlg->UpgradeCompleted(strVersion);
        emit signal_ErrorMessage(0, tr("Firmware updating completed, current version: %1.").arg(strVersion),
                                 QString());
        break;
    }
    // All four abort traps are handled alike: an error message, back to idle and calibration
    // response 5.
    case EngineProtocol::eTrap_PrintAborted1:
    case EngineProtocol::eTrap_PrintAborted2:
    case EngineProtocol::eTrap_PrintAborted3:
    case EngineProtocol::eTrap_PrintAborted4:
        emit signal_ErrorMessage(2, strCause + tr(" Printing was terminated."), QString());
        updatePrinterStatus(WB_STATUS_IDLE);
        emit signal_calibrationResponse(5);
        // A car collision additionally raises the blocking clear-alarm dialog with
        // kAlarmCarCollision, so it is cleared through the same path as machine alarms; strText is
        // filled here because it is still empty in this case.
        if (nResult == EngineProtocol::eErr_CarCollision) {
            slot_translateErrorCode(EngineProtocol::eErr_CarCollision, strText);
            slot_requestForClearAlarm(strText, kAlarmCarCollision);
        }
        break;
    case EngineProtocol::eTrap_Alarm: {
        // Without a parameter block the code stays 0 and is translated by whatever case matches 0,
        // which is the default "Unknown alarm type" text unless a listed code equals 0.
        int nAlarmCode = 0;
        if (pTransParam)
            pTransParam->GetInt(&nAlarmCode, 0);
        TranslateAlarmCode(nAlarmCode, strText);
        emit signal_ErrorMessage(2, strText, QString());
        // The status is set to paused before the dialog opens, because slot_requestForClearAlarm
        // does not return until the operator confirms.
        updatePrinterStatus(WB_STATUS_PAUSED);
        slot_requestForClearAlarm(strText, nAlarmCode);
        break;
    }
    case EngineProtocol::eTrap_PauseButtonPressed:
        emit signal_ErrorMessage(2, tr("Pause button on machine was pressed."), QString());
        updatePrinterStatus(WB_STATUS_MACHINEPAUSED);
        break;
    case EngineProtocol::eTrap_PauseButtonReleased:
        emit signal_ErrorMessage(0, tr("Pause button on machine was released."), QString());
        updatePrinterStatus(WB_STATUS_RESUMED);
        break;
    case EngineProtocol::eTrap_NegativePressure: {
        // Worked example: a raw value of 250 is sent as -2.5.
        int nValue = 0;
        if (pTransParam)
            pTransParam->GetInt(&nValue, 0);
        // Hundredths with the sign turned.
        emit signal_NegPressureChanged(1, -nValue / 100.0);
        break;
    }
    case EngineProtocol::eTrap_InkBarrels: {
        // Every barrel counts as ready when the report carries no bits.
        int nBits = -1;
        // The barrel bits come from parameter index 1, not index 0 as in the other traps.
        if (pTransParam)
            pTransParam->GetInt(&nBits, 1);
        // Bit i maps to barrel i + 1; for example nBits = 5 sets barrels 1 and 3 to 1 and the
        // other six to 0.
        for (int i = 0; i < 8; ++i)
            m_nInkBarrelState[i] = (nBits >> i) & 1;
        // The stored states are also read later by TranslateAlarmCode when an ink tank alarm
        // arrives.
        slot_InkBarrelOnlineStatus();
        break;
    }
    case EngineProtocol::eTrap_PeripheralVersion: {
        double dVersion = 0.0;
        if (pTransParam)
            pTransParam->GetDouble(&dVersion, 0);
        emit signal_ShowPeripheralsInfo(QStringLiteral("%1").arg(dVersion, 0, 'f', 2));
        break;
    }
    default:
        break;
    }

    // Deleting a null pointer is a no-op, so traps without parameters need no check here.
    delete pTransParam;
}

// Always writes strText, replacing any previous content, as "Alarm: " followed by the text for the
// code.
void QQuickPrint::TranslateAlarmCode(int nAlarmCode, QString& strText)
{
    QString strAlarm;
    switch (nAlarmCode) {
    case 1: strAlarm = tr("Negatvie pressure too low!"); break;
    case 2: strAlarm = tr("Negatvie pressure too high!"); break;
    case 3: strAlarm = tr("Ink box outage!"); break;
    case 4: strAlarm = tr("Failed to read liquid level for ink box!"); break;
    case 5: strAlarm = tr("Ink box overflow!"); break;
    case kAlarmInkTanks: {
        bool bFirst = true;
        // Lists each barrel whose last reported state is 0; with barrels 2 and 5 at 0 the text
        // becomes "No. 2, 5 ink tank outage!", and with none at 0 only " ink tank outage!" is
        // left.
        for (int i = 0; i < 8; ++i) {
            if (m_nInkBarrelState[i] != 0)
                continue;
            strAlarm += bFirst ? tr("No. %1").arg(i + 1) : tr(", %1").arg(i + 1);
            bFirst = false;
        }
        strAlarm += tr(" ink tank outage!");
        break;
    }
    case 7: strAlarm = tr("Waste ink tank overflow!"); break;
    case 8: strAlarm = tr("Belt deviation detected!"); break;
    case 9: strAlarm = tr("Gas shortage!"); break;
    case 10: strAlarm = tr("Uneven media detected!"); break;
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
        // Codes 11 to 18 map to channels 1 to 8, so code 13 reads "Channel 3 ink supplying time
        // out!".
        strAlarm = tr("Channel %1 ink supplying time out!").arg(nAlarmCode - 10);
        break;
    case 20: strAlarm = tr("Safety door opened!"); break;
    case 21:
        strAlarm = tr("The winder tension rail halted on the up position, no paper or limitation switch error!");
        break;
    case 22: strAlarm = tr("Step backward button is pressed in printing!"); break;
    case 23: strAlarm = tr("The internal winder driver is out of order!"); break;
    case 24: strAlarm = tr("The external winder driver is out of order!"); break;
    case 25: strAlarm = tr("The media might have been rolled into sink!"); break;
    case 26: strAlarm = tr("The media has been pulled up by rewinder, carriage collision might be caused!"); break;
    case 27: strAlarm = tr("Step forward button is pressed in printing!"); break;
    case 29: strAlarm = tr("Step driver error detected, please restart the printer!"); break;
    case 30:
        strAlarm = tr("The winder sensor detects the media is running out, please check the media and then "
                      "reboot the printer!");
        break;
    case kAlarmCarCollision: strAlarm = tr("Car collision detected!"); break;
    // Codes not listed, such as 19 or 28, end here and show their raw number.
    default: strAlarm = tr("Unknown alarm type: %1").arg(nAlarmCode); break;
    }
    strText = tr("Alarm: ") + strAlarm;
}

// States outside the listed ones return without emitting anything or showing a popup.
void QQuickPrint::slot_promptPrinterBusy(int nStatus, bool bPopup)
{
    QString strState;
    switch (nStatus) {
    case EngineProtocol::eState_Offline: strState = tr("offline"); break;
    case EngineProtocol::eState_Idle: strState = tr("idle"); break;
    case EngineProtocol::eState_Printing: strState = tr("printing"); break;
    case EngineProtocol::eState_Paused: strState = tr("paused"); break;
    case EngineProtocol::eState_UrgentPaused: strState = tr("immediately paused"); break;
    case EngineProtocol::eState_Maintain: strState = tr("maintaining"); break;
    case EngineProtocol::eState_Syserror: strState = tr("out of order"); break;
    default: return;
    }
    const QString strText = tr("The printer is %1, please retry later.").arg(strState);
    // The status message is always emitted, and the popup is shown in addition only when bPopup is
    // set.
    emit signal_ErrorMessage(0, strText, QString());
    if (bPopup)
        ShowMessage(tr("NQParvex"), strText, 1);
}

// Convenience overload for connections that pass only the state; it never shows a popup.
void QQuickPrint::slot_promptPrinterBusy(int nStatus)
{
    slot_promptPrinterBusy(nStatus, false);
}

// strMsgshow is modified in place: the instruction is appended for the dialog, and afterwards it
// is replaced by the cleared text, so the caller's string no longer holds the alarm text.
void QQuickPrint::slot_requestForClearAlarm(QString& strMsgshow, int nAlarmCode)
{
    strMsgshow += tr("\n\nPlease clear the alarm and then press OK to continue...  ");
    // Modal: answers and progress keep being handled while the operator reads it.
    ShowMessage(tr("Printer alarm"), strMsgshow, 1);
    // Runs only after the dialog returns, so signal_clearAlarm is emitted only once the operator
    // has pressed OK.
    strMsgshow = tr("The alarm was cleared by user.");
    emit signal_ErrorMessage(0, strMsgshow, QString());
    // The original alarm code is passed on so the receiver knows which alarm to clear.
    emit signal_clearAlarm(nAlarmCode);
}

// Each case assigns the message and returns, so strErrorMsg always ends up replaced; named
// protocol constants and plain numeric codes are mixed in one switch.
void QQuickPrint::slot_translateErrorCode(int nCauseType, QString& strErrorMsg)
{
    switch (nCauseType) {
    // Codes 4 to 7 are short phrases meant to follow a subject.
    case 4: strErrorMsg = tr("can't be concatenated due to different image width"); return;
    case 5: strErrorMsg = tr("can't be concatenated due to different X resolution"); return;
    case 6: strErrorMsg = tr("can't be concatenated due to different Y resolution"); return;
    case 7: strErrorMsg = tr("can't be concatenated due to different print mode"); return;
    case EngineProtocol::eErr_NotAllowed: strErrorMsg = tr("The printer is not ready, please retry later."); return;
    case EngineProtocol::eErr_Resolution: strErrorMsg = tr("The resolution is not supported."); return;
    case EngineProtocol::eErr_ColorCount: strErrorMsg = tr("The color count is not correct."); return;
    case 504: strErrorMsg = tr("The margin or image width is out of print scope."); return;
    case 505: strErrorMsg = tr("Failed to initialize print task."); return;
    case 1001: strErrorMsg = tr("Failed to open calibration file."); return;
    case 1002: strErrorMsg = tr("Failed to parse calibration file."); return;
    case 1003: strErrorMsg = tr("Failed to pump print data."); return;
    case 1004: strErrorMsg = tr("Failed to prepare pumping data."); return;
    case 1005: strErrorMsg = tr("Failed to open the RIP file."); return;
    case 1006: strErrorMsg = tr("Failed to read the RIP file."); return;
    case 1007: strErrorMsg = tr("Failed to map the RIP file."); return;
    case EngineProtocol::eErr_Moving: strErrorMsg = tr("The printer is in motion, please retry later."); return;
    case EngineProtocol::eErr_Offline: strErrorMsg = tr("The printer is in OFFLINE mode."); return;
    case EngineProtocol::eErr_FileOpen: strErrorMsg = tr("Failed to open prt file."); return;
    case EngineProtocol::eErr_FileRead: strErrorMsg = tr("Failed to read prt file."); return;
    case EngineProtocol::eErr_FileSize: strErrorMsg = tr("The size of prt file is not correct."); return;
    case EngineProtocol::eErr_Pause: strErrorMsg = tr("Failed to pause."); return;
    case EngineProtocol::eErr_Resume: strErrorMsg = tr("Failed to resume."); return;
    case EngineProtocol::eErr_CopyPrint: strErrorMsg = tr("Failed to copy print."); return;
    case EngineProtocol::eErr_OpenPrinter: strErrorMsg = tr("Failed to open printer."); return;
    case EngineProtocol::eErr_SendData: strErrorMsg = tr("Failed to send data."); return;
    case EngineProtocol::eErr_UpgradeBoard: strErrorMsg = tr("Failed to upgrade board."); return;
    case EngineProtocol::eErr_WriteWave: strErrorMsg = tr("Failed to write head wave."); return;
    case 4013: strErrorMsg = tr("Failed to transmit pass data to printhead board."); return;
    case EngineProtocol::eErr_PrintPass: strErrorMsg = tr("Failed to print pass on printhead board."); return;
    case EngineProtocol::eErr_CarCollision: strErrorMsg = tr("Car collision detected."); return;
    case 4016: strErrorMsg = tr("Car moving was failed when printing."); return;
    case 4017: strErrorMsg = tr("Car resume position is not correct."); return;
    case 4018: strErrorMsg = tr("Failed to initialize the car motor."); return;
    case EngineProtocol::eErr_MoveCar: strErrorMsg = tr("Failed to move car."); return;
    case 4020: strErrorMsg = tr("Failed to read the home state of car"); return;
    case 4021: strErrorMsg = tr("Failed to read the car height."); return;
    case 4022: strErrorMsg = tr("Failed to read the car collision status."); return;
    case EngineProtocol::eErr_CarHeight: strErrorMsg = tr("Failed to set car height."); return;
    case 4024:
        strErrorMsg = tr("Print height check failed, please lift down and up the carriage to "
                         "confirm the height.");
        return;
    case 4025: strErrorMsg = tr("Failed to initialize the step motor."); return;
    case EngineProtocol::eErr_StepBelt: strErrorMsg = tr("Failed to step belt."); return;
    case 4027: strErrorMsg = tr("Failed to initialize the head board."); return;
    case EngineProtocol::eErr_PrintParameter: strErrorMsg = tr("Failed to set the print parameter for the head board"); return;
    case 4029: strErrorMsg = tr("Failed to set work mode for the head board."); return;
    case EngineProtocol::eErr_HeadBoard: strErrorMsg = tr("Failed to communicate with the head board."); return;
    case 4031: strErrorMsg = tr("Failed to initialize the peripheral board."); return;
    case 4032: strErrorMsg = tr("Failed to connect to the peripheral board, "); return;
    case 4033: strErrorMsg = tr("Failed to set work mode for peripherial board."); return;
    case 4034: strErrorMsg = tr("BIOS upgrade failed."); return;
    case 4035: strErrorMsg = tr("Uneven media detected."); return;
    case 4036: strErrorMsg = tr("Feed mode is not auto."); return;
    case 4037: strErrorMsg = tr("Failed to press ink."); return;
    case 4038: strErrorMsg = tr("Failed to wipe head."); return;
    case 4039: strErrorMsg = tr("Failed to keep wet."); return;
    case 4040: strErrorMsg = tr("Failed to read the printer status."); return;
    case 4041: strErrorMsg = tr("Failed to switch the degass."); return;
    case 4042: strErrorMsg = tr("Failed to switch the belt heater."); return;
    case 4043: strErrorMsg = tr("Failed to switch the belt clean."); return;
    case 4044: strErrorMsg = tr("Failed to switch the belt dryer."); return;
    case 4045: strErrorMsg = tr("Failed to switch the brush."); return;
    case 4046: strErrorMsg = tr("Failed to set negative presure."); return;
    case 4047: strErrorMsg = tr("Failed to read the ON/OFF status."); return;
    case 4048: strErrorMsg = tr("Failed to read the limit switches."); return;
    case 4049: strErrorMsg = tr("Failed to read the car height."); return;
    case 4050: strErrorMsg = tr("Failed to switch the flat roller."); return;
    case 4051: strErrorMsg = tr("Failed to read the flat roller status."); return;
    case 4052: strErrorMsg = tr("The safety door is opened."); return;
    case 4053:
        strErrorMsg = tr("The print travel is out of scope, please check the margin or image width.");
        return;
    case 4055: strErrorMsg = tr("Failed to set rewinder status."); return;
    case 4056: strErrorMsg = tr("The press roller is not ready."); return;
    // Unlisted codes keep their number in the text, so an unknown 9999 reads "Unknown error:
    // 9999".
    default: strErrorMsg = tr("Unknown error: %1").arg(nCauseType); return;
    }
}

