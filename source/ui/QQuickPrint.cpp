/*
 * Drives the Quick Print tab's status widgets and its Print and Stop buttons, and acts as the job
 * page's side of the print request protocol with the engine. The constructor reads the print
 * folder from the per-user settings, and DeInitialize writes it back only when it has changed.
 * Initialize obtains the settings store and the UI printer status, and DeInitialize releases only
 * the store. Requests leave as newly allocated records through signal_printRequest; answers and
 * traps come back to slot_printResponse and slot_trap, which delete them. updatePrinterStatus maps
 * a status code onto QPrinterStatus and the widgets, and slot_translateErrorCode turns result
 * codes into messages.
 */
#include "QQuickPrint.h"

#include "JobInfo.h"
#include "JobPrint.h"
#include "PrnFileInfo.h"
#include "ProgramLog.h"
#include "QPrinterCfgParam.h"
#include "QPrinterStatus.h"
#include "TransParam.h"
#include "WBParvexForm.h"

#include <QIcon>
#include <QPixmap>
#include <QSettings>

namespace {

// Settings key under which the print folder is kept from one run to the next.
const char* const kRegistryValuePrnFolder = "prnfolder";
// Default of the settings lookup: when this text comes back, no folder was stored and the
// constructor keeps "D:/".
const char* const kNotSet = "NOT_SET";

// Request codes of the print protocol.
enum { ePrintRequest = 1, ePauseRequest = 2, eResumeRequest = 3, eStopRequest = 4,
       // This file sends only 2, 3 and 4 itself; 1, 4, 5 and 6 are the values slot_printResponse
       // compares answers against.
       eCompletionAnswer = 5, eCalibrationRequest = 6 };

} // namespace

// The folder starts as "D:/" and a stored folder replaces it; the value at start is remembered so
// that DeInitialize can tell whether anything changed.
QQuickPrint::QQuickPrint(Ui_WBParvexClass* pUi, QObject* parent)
    : QObject(parent), m_pUi(pUi), m_strPrnFolder(QStringLiteral("D:/"))
{
    // The program's per-user key (the user's config folder on this platform).
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
    const QString strFolder =
        registry.value(QLatin1String(kRegistryValuePrnFolder), QLatin1String(kNotSet)).toString();
    // When the key is absent the sentinel comes back, so the default stays.
    if (strFolder != QLatin1String(kNotSet))
        m_strPrnFolder = strFolder;
    // Snapshot compared in DeInitialize, so the settings are written only when the folder differs
    // from what was read or defaulted here.
    m_strPrnFolderAtStart = m_strPrnFolder;
}

QQuickPrint::~QQuickPrint()
{
    DeInitialize();
}

// Each shared object is fetched only while its pointer is null, so a repeated call does nothing
// more and a failed call can be retried. The method returns at the first failure, so after a 2 the
// printer status has not been fetched.
int QQuickPrint::Initialize()
{
    int nErr = 0;
    if (!m_pCfgParam) {
        // The error is reported through nErr; either a nonzero code or a null pointer counts as
        // failure below.
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
        if (nErr != 0 || !m_pCfgParam) {
            // A store handed out despite an error is given back at once.
            if (m_pCfgParam)
                m_pCfgParam->Release();
            m_pCfgParam = nullptr;
            return 2;
        }
    }
    if (!m_pPrinterStatus) {
        m_pPrinterStatus = QPrinterStatus::GetInstance();
        // The settings store stays held when this fails; DeInitialize still releases it.
        if (!m_pPrinterStatus)
            return 201;
    }
    return 0;
}

// Persists the folder first, then releases the settings store; the printer status reference is
// left in place.
void QQuickPrint::DeInitialize()
{
    if (m_strPrnFolder != m_strPrnFolderAtStart) {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
        registry.setValue(QLatin1String(kRegistryValuePrnFolder), m_strPrnFolder);
        // Updating the snapshot is what makes a second call write nothing.
        m_strPrnFolderAtStart = m_strPrnFolder;
    }
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        // Nulling the pointer keeps a second call from releasing twice and lets Initialize fetch
        // the store again.
        m_pCfgParam = nullptr;
    }
    // The UI printer status keeps this reference for the rest of the run.
}

void QQuickPrint::StartPrint(int nAfterRow)
{
    Q_UNUSED(nAfterRow);
    // Before anything else, so that the board's percentages go to the job table.
    if (m_pCfgParam)
        m_pCfgParam->setIsJobPrinting(true);
    // No job list yet: nothing to start.
}

void QQuickPrint::PausePrint()
{
    // Each pause or resume goes out with a fresh record; the engine's state machine decides
    // whether it is taken now.
    SendSimpleRequest(ePauseRequest);
}

void QQuickPrint::ResumePrint()
{
    SendSimpleRequest(eResumeRequest);
}

void QQuickPrint::slot_StopPrint()
{
    // The board abandons the print at once, whatever state the engine is in, so that the
    // engine's print thread can end.
    Printer_Abort();
    // Request 4; its answer makes slot_printResponse emit calibration result 4.
    SendSimpleRequest(eStopRequest);
}

// Each call allocates a new record initialised as an int record; the signal carries it away, and
// this object neither keeps nor deletes it.
void QQuickPrint::SendSimpleRequest(int nRequest)
{
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_printRequest(nRequest, pParam);
}

// A null record is ignored. Every field set here is overwritten and the concatenation list is
// cleared, so a reused record keeps nothing of an earlier job.
void QQuickPrint::FillJobInfo(_JOB_INFO* pJobInfo, const _PRNFILE_INFO& prnFile)
{
    if (!pJobInfo)
        return;
    pJobInfo->FilePathName = prnFile.PrnFileInfo.absoluteFilePath();
    pJobInfo->ConcatenatedList.clear();
    pJobInfo->Margin = prnFile.Margin;
    // The Y origin comes from the settings, and is 0 while Initialize has not obtained them.
    pJobInfo->fYOrigin = m_pCfgParam ? m_pCfgParam->get_fYOrigin() : 0.0;
    pJobInfo->PrintMode = prnFile.PrintMode;
    pJobInfo->YCycleTimes = prnFile.YCycleTimes;
    // When the Y cycle goes by copy, the length is sent as 0 in place of the row's length:
    // YCycleLength 120 with YCycleByCopy true gives 0.
    pJobInfo->YCycleLength = prnFile.YCycleByCopy ? 0.0 : prnFile.YCycleLength;
    pJobInfo->YCycleSpace = prnFile.YCycleSpace;
    pJobInfo->nJobType = _JOB_INFO::JobTypeFilePrint;
    pJobInfo->IsCopyPrt = prnFile.IsCopyPrt;
    pJobInfo->XCopyNum = prnFile.XCopyNum;
    pJobInfo->YCopyNum = prnFile.YCopyNum;
    pJobInfo->XCopyGap = prnFile.XCopyGap;
    pJobInfo->YCopyGap = prnFile.YCopyGap;
}

// Logs every answer, maps three cases onto the calibration page's result codes, then deletes the
// record.
void QQuickPrint::slot_printResponse(int nRequest, _stuTransParam* pParam)
{
    // A null record reads as result 0, which the failure check below treats as success.
    const int nResult = pParam ? pParam->GetResult(0) : 0;
    LOG4CPLUS_INFO_FMT(g_logger, "[UI]Print request: %d, response: %d", nRequest, nResult);

    // The order of tests matters only for the last branch: a print or calibration request counts
    // as failed just when its result is nonzero, so request 6 with result 0 emits nothing and with
    // result 505 emits 5.
    if (nRequest == eCompletionAnswer)
        emit signal_calibrationResponse(3);
    else if (nRequest == eStopRequest)
        emit signal_calibrationResponse(4);
    else if ((nRequest == ePrintRequest || nRequest == eCalibrationRequest) && nResult != 0)
        emit signal_calibrationResponse(5);

    // The final receiver of every print answer; a job record a pointer element names is the
    // engine's and stays.
    delete pParam;
}

// Traps are only logged; no widget or stored status changes here.
void QQuickPrint::slot_trap(int eTrapId, _stuTransParam* pTransParam)
{
    const int nResult = pTransParam ? pTransParam->GetResult(0) : 0;
    LOG4CPLUS_WARN_FMT(g_logger, "[UI]Trap %d received, error code: %d", eTrapId, nResult);
    delete pTransParam;
}

void QQuickPrint::slot_printCompleting()
{
    // updatePrinterStatus drops this when the stored status is already idle.
    updatePrinterStatus(WB_STATUS_COMPLETING);
}

int QQuickPrint::slot_HeaderCheckStatusChange(bool bChecked)
{
    Q_UNUSED(bChecked);
    // The job list is empty: the header's box goes back to unchecked.
    emit signal_HeaderCheckState(false);
    return 0;
}

// Only traces the figures; m_dPrinted and m_dRemaining are not changed here.
void QQuickPrint::slot_SetFileProgressBarValue(QString strName, double dPrinted, double dRemaining,
                                               int nElapsed)
{
    Q_UNUSED(nElapsed);
    LOG4CPLUS_TRACE_FMT(g_logger, "[UI]%s: Printed: %.2f, remaining: %.2f", qUtf8Printable(strName),
                        dPrinted, dRemaining);
    // No job row is being printed yet.
}

// The button is always enabled, so each state that reuses it for Print, Pause or Resume leaves it
// clickable.
void QQuickPrint::SetStartButton(const QString& strIcon, const QString& strText)
{
    QIcon icon;
    icon.addPixmap(QPixmap(strIcon), QIcon::Normal);
    m_pUi->q_btnStartPrint->setIcon(icon);
    m_pUi->q_btnStartPrint->setText(strText);
    m_pUi->q_btnStartPrint->setEnabled(true);
}

// The new status is stored before the widgets are adjusted, and two cases then store a different
// one: PAUSED after IDLE goes back to IDLE, and RESUMED is kept as PRINTING.
void QQuickPrint::updatePrinterStatus(int nStatus)
{
    QPrinterStatus* pStatus = m_pPrinterStatus;
    // Non-null only when this call fetched its own reference, which has to be released on each
    // return after this point.
    QPrinterStatus* pOwnRef = nullptr;
    if (!pStatus) {
        // Called before Initialize: use the status for this call only.
        pOwnRef = pStatus = QPrinterStatus::GetInstance();
        if (!pStatus)
            return;
    }

    const int nPrevious = pStatus->GetStatus();
    // Completing after idle is dropped, so the idle state and its enabled Print button stay as
    // they are.
    if (nPrevious == WB_STATUS_IDLE && nStatus == WB_STATUS_COMPLETING) {
        if (pOwnRef)
            pOwnRef->Release();
        return;
    }
    // Stored before the switch, so within it nPrevious is the only record of the old state.
    pStatus->SetStatus(nStatus);

    Ui_WBParvexClass& ui = *m_pUi;
    switch (nStatus) {
    case WB_STATUS_OFFLINE:
        ui.q_btnStartPrint->setEnabled(false);
        ui.q_btnStopPrint->setEnabled(false);
        ui.q_lbPrinterStatus->setText(tr("Connecting..."));
        ui.q_lbStatusOnOff->setText(tr("Off line"));
        ui.q_lbStatusPixmap->setPixmap(QPixmap(QStringLiteral(":/background/Offline.png")));
        break;
    case WB_STATUS_IDLE:
        SetStartButton(QStringLiteral(":/icon/print.png"), tr("  Print"));
        ui.q_btnStopPrint->setEnabled(false);
        ui.q_lbPrinterStatus->setText(tr("Idle"));
        ui.q_lbStatusOnOff->setText(tr("On line"));
        ui.q_lbStatusPixmap->setPixmap(QPixmap(QStringLiteral(":/background/Online.png")));
        break;
    case WB_STATUS_PRINTING:
        ui.q_btnStopPrint->setEnabled(true);
        SetStartButton(QStringLiteral(":/icon/pause.png"), tr("  Pause"));
        ui.q_lbPrinterStatus->setText(tr("Printing..."));
        // The progress figures start again from zero with each print.
        m_dPrinted = 0.0;
        m_dRemaining = 0.0;
        break;
    case WB_STATUS_PAUSED:
        if (nPrevious == WB_STATUS_IDLE) {
            // A late pause answer does not undo the idle state.
            pStatus->SetStatus(WB_STATUS_IDLE);
            break;
        }
        SetStartButton(QStringLiteral(":/icon/print.png"), tr("  Resume"));
        ui.q_btnStopPrint->setEnabled(true);
        ui.q_lbPrinterStatus->setText(tr("Paused"));
        emit signal_ErrorMessage(0, tr("Printing is paused."), QString());
        break;
    case WB_STATUS_RESUMED:
        // RESUMED is only a transition: the stored status becomes PRINTING at once.
        pStatus->SetStatus(WB_STATUS_PRINTING);
        ui.q_btnStopPrint->setEnabled(true);
        SetStartButton(QStringLiteral(":/icon/pause.png"), tr("  Pause"));
        ui.q_lbPrinterStatus->setText(tr("Printing..."));
        emit signal_ErrorMessage(0, tr("Printing is Resumed."), QString());
        break;
    case WB_STATUS_TERMINATING:
    case WB_STATUS_COMPLETING:
        ui.q_btnStartPrint->setEnabled(false);
        ui.q_btnStopPrint->setEnabled(false);
        // repaint() draws the disabled buttons at once rather than on a later pass of the event
        // loop.
        ui.q_btnStartPrint->repaint();
        ui.q_btnStopPrint->repaint();
        ui.q_lbPrinterStatus->setText(nStatus == WB_STATUS_TERMINATING ? tr("Terminating...")
                                                                       : tr("Completing..."));
        break;
    case WB_STATUS_CALIBRATING:
        ui.q_btnStopPrint->setEnabled(true);
        ui.q_btnStartPrint->setEnabled(false);
        ui.q_lbPrinterStatus->setText(tr("Calibrating..."));
        m_dPrinted = 0.0;
        m_dRemaining = 0.0;
        break;
    // Unlike a pause by the operator, Start stays disabled here and only Stop is offered.
    case WB_STATUS_MACHINEPAUSED:
        ui.q_btnStartPrint->setEnabled(false);
        ui.q_btnStopPrint->setEnabled(true);
        ui.q_lbPrinterStatus->setText(tr("Paused"));
        emit signal_ErrorMessage(0, tr("Printing is paused."), QString());
        break;
    default:
        // Only the stored state changes.
        break;
    }

    if (pOwnRef)
        pOwnRef->Release();
}

// Writes the message for a result code into strErrorMsg and returns; codes not listed yield
// "Unknown error: " with the number, so 42 gives "Unknown error: 42".
void QQuickPrint::slot_translateErrorCode(int nCauseType, QString& strErrorMsg)
{
    switch (nCauseType) {
    // Codes 4 to 7 explain why two files cannot be concatenated.
    case 4: strErrorMsg = tr("can't be concatenated due to different image width"); return;
    case 5: strErrorMsg = tr("can't be concatenated due to different X resolution"); return;
    case 6: strErrorMsg = tr("can't be concatenated due to different Y resolution"); return;
    case 7: strErrorMsg = tr("can't be concatenated due to different print mode"); return;
    case 501: strErrorMsg = tr("The printer is not ready, please retry later."); return;
    case 502: strErrorMsg = tr("The resolution is not supported."); return;
    case 503: strErrorMsg = tr("The color count is not correct."); return;
    case 504: strErrorMsg = tr("The margin or image width is out of print scope."); return;
    case 505: strErrorMsg = tr("Failed to initialize print task."); return;
    case 1001: strErrorMsg = tr("Failed to open calibration file."); return;
    case 1002: strErrorMsg = tr("Failed to parse calibration file."); return;
    case 1003: strErrorMsg = tr("Failed to pump print data."); return;
    case 1004: strErrorMsg = tr("Failed to prepare pumping data."); return;
    case 1005: strErrorMsg = tr("Failed to open the RIP file."); return;
    case 1006: strErrorMsg = tr("Failed to read the RIP file."); return;
    case 1007: strErrorMsg = tr("Failed to map the RIP file."); return;
    case 4001: strErrorMsg = tr("The printer is in motion, please retry later."); return;
    case 4002: strErrorMsg = tr("The printer is in OFFLINE mode."); return;
    case 4003: strErrorMsg = tr("Failed to open prt file."); return;
    case 4004: strErrorMsg = tr("Failed to read prt file."); return;
    case 4005: strErrorMsg = tr("The size of prt file is not correct."); return;
    case 4006: strErrorMsg = tr("Failed to pause."); return;
    case 4007: strErrorMsg = tr("Failed to resume."); return;
    case 4008: strErrorMsg = tr("Failed to copy print."); return;
    case 4009: strErrorMsg = tr("Failed to open printer."); return;
    case 4010: strErrorMsg = tr("Failed to send data."); return;
    case 4011: strErrorMsg = tr("Failed to upgrade board."); return;
    case 4012: strErrorMsg = tr("Failed to write head wave."); return;
    case 4013: strErrorMsg = tr("Failed to transmit pass data to printhead board."); return;
    case 4014: strErrorMsg = tr("Failed to print pass on printhead board."); return;
    case 4015: strErrorMsg = tr("Car collision detected."); return;
    case 4016: strErrorMsg = tr("Car moving was failed when printing."); return;
    case 4017: strErrorMsg = tr("Car resume position is not correct."); return;
    case 4018: strErrorMsg = tr("Failed to initialize the car motor."); return;
    case 4019: strErrorMsg = tr("Failed to move car."); return;
    case 4020: strErrorMsg = tr("Failed to read the home state of car"); return;
    case 4021: strErrorMsg = tr("Failed to read the car height."); return;
    case 4022: strErrorMsg = tr("Failed to read the car collision status."); return;
    case 4023: strErrorMsg = tr("Failed to set car height."); return;
    case 4024:
        strErrorMsg = tr("Print height check failed, please lift down and up the carriage to "
                         "confirm the height.");
        return;
    case 4025: strErrorMsg = tr("Failed to initialize the step motor."); return;
    case 4026: strErrorMsg = tr("Failed to step belt."); return;
    case 4027: strErrorMsg = tr("Failed to initialize the head board."); return;
    case 4028: strErrorMsg = tr("Failed to set the print parameter for the head board"); return;
    case 4029: strErrorMsg = tr("Failed to set work mode for the head board."); return;
    case 4030: strErrorMsg = tr("Failed to communicate with the head board."); return;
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
    default: strErrorMsg = tr("Unknown error: %1").arg(nCauseType); return;
    }
}

// Out-of-range indexes, including the -1 a combo box reports when it is empty, are ignored.
void QQuickPrint::slot_updateCurrentPass(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_pUi->q_comBoxPass->count())
        return;
    m_pUi->q_comBoxPass->setCurrentIndex(nIndex);
    // The step field follows the selected pass only while the settings store is held; otherwise
    // only the combo box moves.
    if (m_pCfgParam)
        m_pUi->q_editStep->setText(QString::number(m_pCfgParam->get_nPassStepArray(nIndex)));
}
