// The job page's printing: Print, Pause, Resume and Stop, the engine's answers and progress,
// the finished jobs and their history, and the printer status display.

#include "QQuickPrint.h"

#include "EngineProtocol.h"

#include "ColorTable.h"
#include "JobInfo.h"
#include "JobPrint.h"
#include "ProgramLog.h"
#include "PrtHeader.h"
#include "QHistory.h"
#include "QPrinterCfgParam.h"
#include "QPrinterStatus.h"
#include "QPrnFileXMLParser.h"
#include "TransParam.h"
#include "WBParvexForm.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTableWidget>

namespace {

// Progress values below this count as none.
constexpr double kProgressEpsilon = 0.001;

// One reading of the UI printer status, from the page's own status object or a borrowed one.
int ReadUiStatus(QPrinterStatus* pOwn, int (QPrinterStatus::*read)())
{
    return pOwn ? (pOwn->*read)() : QPrinterStatus::ReadOnce(read);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Print control

int QQuickPrint::UiStatus() const
{
    return ReadUiStatus(m_pPrinterStatus, &QPrinterStatus::GetStatus);
}

int QQuickPrint::PreviousUiStatus() const
{
    return ReadUiStatus(m_pPrinterStatus, &QPrinterStatus::GetPreviousStatus);
}

void QQuickPrint::SetUiStatus(int nStatus)
{
    QPrinterStatus* pStatus = m_pPrinterStatus ? m_pPrinterStatus : QPrinterStatus::GetInstance();
    if (!pStatus)
        return;
    pStatus->SetStatus(nStatus);
    if (pStatus != m_pPrinterStatus)
        pStatus->Release();
}

int QQuickPrint::PeekEngineState()
{
    // Stays off line when no engine is connected: nothing is then sent to it.
    int nState = EngineProtocol::eState_Offline;
    emit signal_peekPrinterStatus(nState);
    return nState;
}

void QQuickPrint::slot_StartOrPausePrint()
{
    switch (UiStatus()) {
    case WB_STATUS_IDLE:
    case WB_STATUS_OFFLINE:
        // Off line the engine's state answers the press, so the operator learns why nothing
        // prints.
        m_bFirstJobOfRun = true;
        StartPrint(-1);
        break;
    case WB_STATUS_PRINTING:
        PausePrint();
        break;
    case WB_STATUS_PAUSED:
        ResumePrint();
        break;
    default:
        break;
    }
}

QString QQuickPrint::CheckJobFits(const _PRNFILE_INFO& prnFile) const
{
    const _PRT_HEADER& h = prnFile.PrtHeader;
    // A header that was never read has no resolution: its sizes count as zero, and the pass
    // check below refuses it.
    const double dWidth = h.nXDPI > 0 ? double(h.nWidth) / h.nXDPI * kMmPerInch : 0.0;
    const double dHeight = h.nYDPI > 0 ? double(h.nHeight) / h.nYDPI * kMmPerInch : 0.0;
    const double dXOrigin = m_pCfgParam->get_fXOrigin() * kMmPerInch;
    const double dYOrigin = m_pCfgParam->get_fYOrigin() * kMmPerInch;
    const double dLeftMargin = m_pCfgParam->get_fLeftMargin() * kMmPerInch;
    const double dTopMargin = m_pCfgParam->get_fTopMargin() * kMmPerInch;
    const double dPaperWidth = m_pCfgParam->get_fPaperWidth() * kMmPerInch;
    const double dPaperHeight = m_pCfgParam->get_fPaperHeight() * kMmPerInch;

    double dTotalWidth = dWidth;
    double dTotalHeight = dHeight;
    if (prnFile.IsCopyPrt) {
        // Fewer than one copy still prints the image once.
        const int nX = qMax(1, int(prnFile.XCopyNum));
        const int nY = qMax(1, int(prnFile.YCopyNum));
        dTotalWidth = dWidth * nX + prnFile.XCopyGap * (nX - 1);
        dTotalHeight = dHeight * nY + prnFile.YCopyGap * (nY - 1);
    }

    if (dLeftMargin > dXOrigin || dTotalWidth + dXOrigin - dLeftMargin > dPaperWidth)
        return tr("Image is too width!");
    if (m_pCfgParam->get_PrinterType() == 0
        && (dTopMargin > dYOrigin || dTotalHeight + dYOrigin - dTopMargin > dPaperHeight))
        return tr("Image is too Height!");

    const int nResolutionX = m_pCfgParam->get_nResolutionX();
    const int nResolutionY = m_pCfgParam->get_nResolutionY();
    // No pass count suits a resolution that would divide by zero.
    if (nResolutionX <= 0 || nResolutionY <= 0)
        return tr("Pass number is not right!");
    const int nRequired = (h.nXDPI / nResolutionX) * (h.nYDPI / nResolutionY);
    if (nRequired <= 0)
        return tr("Pass number is not right!");
    const int nPass = m_pCfgParam->get_nPass();
    if (nPass < nRequired)
        return tr("Pass number is too small!");
    if (nPass % nRequired != 0)
        return tr("Pass number is not right!");
    return QString();
}

void QQuickPrint::StartPrint(int nAfterRow)
{
    if (!m_pCfgParam)
        return;
    // The engine marks the run a job print (the board's percentages then come to the job
    // table) once it has taken the job, not this page: a calibration may still be running.
    const int nState = PeekEngineState();
    if (nState != EngineProtocol::eState_Idle) {
        slot_promptPrinterBusy(nState, false);
        return;
    }

    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    const int nFirst = qMax(0, nAfterRow + 1);
    for (int nRow = nFirst; nRow < PendingCount(); ++nRow) {
        if (!IsRowChecked(nRow))
            continue;
        if (QTableWidgetItem* pItem = pTable->item(nRow, ColProgress))
            pItem->setText(QString());
    }

    // Checked jobs whose file has gone are passed over without a word.
    int nFound = -1;
    for (int nRow = nFirst; nRow < PendingCount(); ++nRow) {
        const _PRNFILE_INFO job = m_listPrinting.at(nRow);
        if (IsRowChecked(nRow) && QFileInfo::exists(job.PrnFileInfo.absoluteFilePath())) {
            nFound = nRow;
            break;
        }
    }
    if (nFound < 0) {
        m_bFirstJobOfRun = true;
        return;
    }

    const _PRNFILE_INFO job = m_listPrinting.at(nFound);
    const QString strRefusal = CheckJobFits(job);
    if (!strRefusal.isEmpty()) {
        emit signal_ErrorMessage(2, strRefusal, QString());
        return;
    }

    if (m_bFirstJobOfRun) {
        m_bFirstJobOfRun = false;
        bool bPrint = false;
        emit signal_ShowMeasureHeightDlg(bPrint);
        if (!bPrint)
            return;
    }

    m_nPrintingRow = nFound;
    m_bStopAsked = false;
    m_bJobWentOffline = false;
    m_bOfflineNamed = false;
    m_bLateEndDue = false;
    auto* pJobInfo = new _JOB_INFO;
    FillJobInfo(pJobInfo, job);
    LOG4CPLUS_INFO_FMT(g_logger, "[UI]Start to print %s", qUtf8Printable(pJobInfo->FilePathName));
    updatePrinterStatus(WB_STATUS_PRINTING);
    emit signal_calibrationResponse(2);

    // The job record goes with the request; the engine frees it.
    auto* pParam = new _stuTransParam;
    pParam->Init(1, _stuTransParam::TypePointer);
    pParam->SetPointer(pJobInfo, 0);
    emit signal_printRequest(EngineProtocol::ePrint_Print, pParam);
}

void QQuickPrint::PausePrint()
{
    RequestPauseOrResume(WB_STATUS_PAUSED, EngineProtocol::eState_Printing, tr("Pausing..."),
                         EngineProtocol::ePrint_Pause);
}

void QQuickPrint::ResumePrint()
{
    RequestPauseOrResume(WB_STATUS_PRINTING, EngineProtocol::eState_Paused, tr("Resuming..."),
                         EngineProtocol::ePrint_Resume);
}

void QQuickPrint::RequestPauseOrResume(int nUiStatus, int nEngineState, const QString& strWaiting, int nRequest)
{
    SetUiStatus(nUiStatus);
    const int nState = PeekEngineState();
    if (nState != nEngineState) {
        slot_promptPrinterBusy(nState, false);
        return;
    }
    // Shown disabled before the engine's answer, which takes at least two seconds.
    m_pUi->q_btnStartPrint->setEnabled(false);
    m_pUi->q_btnStopPrint->setEnabled(false);
    m_pUi->q_btnStartPrint->repaint();
    m_pUi->q_btnStopPrint->repaint();
    m_pUi->q_lbPrinterStatus->setText(strWaiting);
    SendSimpleRequest(nRequest);
}

void QQuickPrint::slot_StopPrint()
{
    m_bFirstJobOfRun = true;
    // The board abandons the print at once, whatever state the engine is in, so that the
    // engine's print thread can end.
    Printer_Abort();
    // Idle first: the terminating state then has idle as its previous state.
    SetUiStatus(WB_STATUS_IDLE);
    const int nState = PeekEngineState();
    // An engine that went idle while our job was still running has its end answers on the
    // way: the stop goes ahead, and its refusal is then expected.
    const bool bEndingJob = nState == EngineProtocol::eState_Idle && m_nPrintingRow >= 0;
    if (nState != EngineProtocol::eState_Printing && nState != EngineProtocol::eState_Paused
        && nState != EngineProtocol::eState_UrgentPaused && !bEndingJob) {
        slot_promptPrinterBusy(nState, false);
        return;
    }
    updatePrinterStatus(WB_STATUS_TERMINATING);
    m_bStopAsked = m_nPrintingRow >= 0;
    SendSimpleRequest(EngineProtocol::ePrint_Stop);
}

void QQuickPrint::SendSimpleRequest(int nRequest)
{
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_printRequest(nRequest, pParam);
}

void QQuickPrint::FillJobInfo(_JOB_INFO* pJobInfo, const _PRNFILE_INFO& prnFile)
{
    if (!pJobInfo)
        return;
    pJobInfo->FilePathName = prnFile.PrnFileInfo.absoluteFilePath();
    pJobInfo->ConcatenatedList.clear();
    pJobInfo->Margin = prnFile.Margin;
    pJobInfo->fYOrigin = m_pCfgParam ? m_pCfgParam->get_fYOrigin() : 0.0;
    pJobInfo->PrintMode = prnFile.PrintMode;
    pJobInfo->YCycleTimes = prnFile.YCycleTimes;
    pJobInfo->YCycleLength = prnFile.YCycleByCopy ? 0.0 : prnFile.YCycleLength;
    pJobInfo->YCycleSpace = prnFile.YCycleSpace;
    pJobInfo->nJobType = _JOB_INFO::JobTypeFilePrint;
    pJobInfo->IsCopyPrt = prnFile.IsCopyPrt;
    pJobInfo->XCopyNum = prnFile.XCopyNum;
    pJobInfo->YCopyNum = prnFile.YCopyNum;
    pJobInfo->XCopyGap = prnFile.XCopyGap;
    pJobInfo->YCopyGap = prnFile.YCopyGap;
}

int QQuickPrint::FindConcatenateFileList(int nRow, QList<_JOB_INFO>& listJobs, QString& strName)
{
    int nCode = 0;
    if (IsPendingRow(nRow)) {
        const _PRNFILE_INFO reference = m_listPrinting.at(nRow);
        for (int i = nRow + 1; i < PendingCount(); ++i) {
            const _PRNFILE_INFO& job = m_listPrinting.at(i);
            if (!IsRowChecked(i) || !QFileInfo::exists(job.PrnFileInfo.absoluteFilePath()))
                continue;
            if (job.PrtHeader.nXDPI != reference.PrtHeader.nXDPI)
                nCode = 5;
            else if (job.PrtHeader.nYDPI != reference.PrtHeader.nYDPI)
                nCode = 6;
            else if (job.PrtHeader.nWidth != reference.PrtHeader.nWidth)
                nCode = 4;
            else if (job.PrintMode != reference.PrintMode)
                nCode = 7;
            if (nCode != 0) {
                strName = job.PrnFileInfo.baseName();
                break;
            }
            _JOB_INFO jobInfo;
            FillJobInfo(&jobInfo, job);
            listJobs.append(jobInfo);
        }
    }
    LOG4CPLUS_INFO_FMT(g_logger, "[UI]Concatenated job count: %d, return code: %d", int(listJobs.size()), nCode);
    return nCode;
}

// ---------------------------------------------------------------------------------------------
// Engine answers

void QQuickPrint::ShowAnswerState(int nStatus)
{
    if (UiStatus() == WB_STATUS_OFFLINE) {
        // The board went off line: the job ends here, unfinished (or stopped, when Stop came
        // first), and the display changes back when the board's link comes up again.
        if (nStatus == WB_STATUS_IDLE && m_nPrintingRow >= 0) {
            const bool bStopped = PreviousUiStatus() == WB_STATUS_TERMINATING;
            FinishPrintingJob(bStopped ? WB_STATUS_TERMINATING : WB_STATUS_OFFLINE);
        }
        return;
    }
    updatePrinterStatus(nStatus);
}

bool QQuickPrint::TakeExpectedAnswer(int nRequest, int nResult)
{
    if (m_bLateEndDue && (nRequest == EngineProtocol::ePrint_Completion
                          || (nRequest == EngineProtocol::ePrint_Print && nResult != 0))) {
        // The completion is the job's last answer.
        if (nRequest == EngineProtocol::ePrint_Completion)
            m_bLateEndDue = false;
        LOG4CPLUS_INFO(g_logger, "[UI]Late answer of a job that ended off line");
        return true;
    }
    if (m_bStopAsked && nRequest == EngineProtocol::ePrint_Print && nResult == EngineProtocol::eErr_SendData) {
        LOG4CPLUS_INFO(g_logger, "[UI]Transfer of the stopped job was cut");
        // Ends the stopped job when its transfer answer comes before the stop's own answer.
        ShowAnswerState(WB_STATUS_IDLE);
        return true;
    }
    const int nShown = UiStatus();
    if (nRequest == EngineProtocol::ePrint_Stop && nResult == EngineProtocol::eErr_NotAllowed
        && (nShown == WB_STATUS_IDLE || nShown == WB_STATUS_OFFLINE)) {
        // The engine went idle (or off line) before the stop reached it; its job has ended
        // already.
        LOG4CPLUS_INFO(g_logger, "[UI]Stop reached an engine that had ended the print");
        return true;
    }
    return false;
}

void QQuickPrint::slot_printResponse(int nRequest, _stuTransParam* pParam)
{
    int nResult = pParam ? pParam->GetResult(0) : 0;
    LOG4CPLUS_INFO_FMT(g_logger, "[UI]Print request: %d, response: %d", nRequest, nResult);
    if (TakeExpectedAnswer(nRequest, nResult)) {
        delete pParam;
        return;
    }

    // A job the board lost while off line ends as off line, whatever cut its transfer.
    if (m_bJobWentOffline && nRequest == EngineProtocol::ePrint_Print && nResult != 0)
        nResult = EngineProtocol::eErr_Offline;
    QString strText;
    if (nResult != 0) {
        slot_translateErrorCode(nResult, strText);
        emit signal_ErrorMessage(2, strText, QString());
        if (nRequest == EngineProtocol::ePrint_Print && nResult == EngineProtocol::eErr_Offline)
            m_bOfflineNamed = true;
    }

    switch (nRequest) {
    case EngineProtocol::ePrint_Print:
    case EngineProtocol::ePrint_Calibration:
        if (nResult != 0) {
            // A calibration the engine refused leaves the job that runs as it is.
            if (nRequest == EngineProtocol::ePrint_Print || m_nPrintingRow < 0)
                ShowAnswerState(WB_STATUS_IDLE);
            strText = tr("Print start failed.");
            emit signal_ErrorMessage(2, strText, QString());
            emit signal_calibrationResponse(5);
        }
        break;
    case EngineProtocol::ePrint_Pause:
        ShowAnswerState(WB_STATUS_PAUSED);
        break;
    case EngineProtocol::ePrint_Resume:
        ShowAnswerState(nResult == 0 ? WB_STATUS_RESUMED : WB_STATUS_PAUSED);
        break;
    case EngineProtocol::ePrint_Stop:
        if (nResult == EngineProtocol::eErr_NotAllowed) {
            ShowAnswerState(WB_STATUS_PAUSED);
        } else {
            ShowAnswerState(WB_STATUS_IDLE);
            emit signal_calibrationResponse(4);
        }
        break;
    case EngineProtocol::ePrint_Completion: {
        // A print the operator stopped ends when the board has abandoned it: still a stop.
        const bool bStopped = UiStatus() == WB_STATUS_TERMINATING;
        ShowAnswerState(WB_STATUS_IDLE);
        emit signal_calibrationResponse(bStopped ? 4 : 3);
        break;
    }
    default:
        break;
    }

    // The final receiver of every print answer; a job record it named is the engine's.
    delete pParam;

    if (nResult == EngineProtocol::eErr_CarCollision)
        slot_requestForClearAlarm(strText, kAlarmCarCollision);
}

void QQuickPrint::slot_printCompleting()
{
    // A completion after Stop was pressed does not make the stopped job a completed one, and
    // an off-line display waits for the board's link.
    const int nStatus = UiStatus();
    if (nStatus == WB_STATUS_TERMINATING || nStatus == WB_STATUS_OFFLINE)
        return;
    updatePrinterStatus(WB_STATUS_COMPLETING);
}

void QQuickPrint::slot_SetFileProgressBarValue(QString strName, double dPrinted, double dRemaining,
                                               int nElapsed)
{
    Q_UNUSED(nElapsed);
    LOG4CPLUS_TRACE_FMT(g_logger, "[UI]%s: Printed: %.2f, remaining: %.2f", qUtf8Printable(strName),
                        dPrinted, dRemaining);
    if (m_nPrintingRow < 0)
        return;
    m_dPrinted = dPrinted;
    m_dRemaining = dRemaining;
    if (!IsPendingRow(m_nPrintingRow))
        return;
    const QString strText = QStringLiteral("%1%").arg(dPrinted);
    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    if (QTableWidgetItem* pItem = pTable->item(m_nPrintingRow, ColProgress))
        pItem->setText(strText);
    else
        pTable->setItem(m_nPrintingRow, ColProgress, new QTableWidgetItem(strText));
}

// ---------------------------------------------------------------------------------------------
// Finished jobs

void QQuickPrint::FinishPrintingJob(int nPrevious)
{
    if (m_nPrintingRow >= 0) {
        RecordFinishedJob(nPrevious);
        // A job removed by auto delete has moved the printing row up by one, so the search
        // goes on at the job that took its place.
        const int nRow = m_nPrintingRow;
        m_nPrintingRow = -1;
        // A run does not go on past a job the board may have lost.
        if (nPrevious == WB_STATUS_COMPLETING && !m_bJobWentOffline)
            StartPrint(nRow);
        return;
    }
    if (nPrevious == WB_STATUS_TERMINATING)
        emit signal_ErrorMessage(0, tr("Printing was terminated."), QStringLiteral("updatePrinterStatus"));
    else if (nPrevious == WB_STATUS_COMPLETING)
        emit signal_ErrorMessage(0, tr("Printing was completed."), QStringLiteral("updatePrinterStatus"));
    m_nPrintingRow = -1;
}

void QQuickPrint::RecordFinishedJob()
{
    RecordFinishedJob(PreviousUiStatus());
}

void QQuickPrint::RecordFinishedJob(int nPrevious)
{
    const int nRow = m_nPrintingRow;
    if (!IsPendingRow(nRow))
        return;

    // One save of the job list file for the whole recording.
    BeginJobListChange();
    _PRNFILE_INFO job = m_listPrinting.at(nRow);
    job.TotalPrinted += m_dPrinted;
    job.LatestPrinted = m_dPrinted;
    m_listPrinting.replace(nRow, job);
    if (m_pPrnFileParser)
        m_pPrnFileParser->UpdatePrintingJob(job, nRow);

    const QDateTime now = QDateTime::currentDateTime();
    job.PrintDate = now.toString(QStringLiteral("yyyy-MM-dd "));
    job.PrintTime = now.toString(QStringLiteral("hh:mm:ss"));
    m_listFinished.append(job);
    if (m_pPrnFileParser)
        m_pPrnFileParser->AddJob(job, QPrnFileXMLParser::FinishedList);

    if (nRow == m_nCurrentRow) {
        EnableProgressOutput(false);
        EnableEditInputs(true, job.YCycleByCopy);
    }

    if (m_bJobWentOffline && !m_bOfflineNamed) {
        // The board may have lost the job while it was off line, even when it reported ready
        // again afterwards.
        QString strText;
        slot_translateErrorCode(EngineProtocol::eErr_Offline, strText);
        emit signal_ErrorMessage(2, strText, QString());
        m_bOfflineNamed = true;
    }
    if (nPrevious == WB_STATUS_TERMINATING) {
        emit signal_ErrorMessage(0, tr("Printing was terminated."), QStringLiteral("updatePrinterStatus"));
    } else if (nPrevious == WB_STATUS_COMPLETING && !m_bJobWentOffline && m_dRemaining < kProgressEpsilon
               && m_dPrinted > kProgressEpsilon) {
        // Only a print the engine reported complete counts; a failed or cut-off one keeps its
        // row checked.
        emit signal_ErrorMessage(0, tr("Printing was completed."), QStringLiteral("updatePrinterStatus"));
        if (m_pCfgParam && m_pCfgParam->get_autodeleteprn() != 0) {
            RemovePrnRow(nRow);
        } else {
            QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
            if (QTableWidgetItem* pItem = pTable->takeItem(nRow, ColCheck)) {
                pItem->setCheckState(Qt::Unchecked);
                pTable->setItem(nRow, ColCheck, pItem);
            }
            emit signal_HeaderCheckState(false);
        }
    }
    EndJobListChange();

    emit signal_UpdateTotalPrintedLength(m_dPrinted);
    m_dPrinted = 0.0;
    m_dRemaining = 0.0;
}

void QQuickPrint::FindAndUpdateRowInPrint(QString& strPath)
{
    RecordFinishedJob();
    m_nPrintingRow = -1;
    for (int i = 0; i < PendingCount(); ++i) {
        if (m_listPrinting.at(i).PrnFileInfo.absoluteFilePath() != strPath)
            continue;
        m_nPrintingRow = i;
        LOG4CPLUS_INFO_FMT(g_logger, "[UI]Start to print %s", qUtf8Printable(strPath));
        emit signal_ErrorMessage(0, tr("Start to print: %1").arg(strPath), QString());
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// History

void QQuickPrint::slot_PrintHistory()
{
    delete m_pHistoryDlg;
    m_pHistoryDlg = new QHistory();
    m_pHistoryDlg->Init(&m_listFinished);
    connect(m_pHistoryDlg, &QHistory::signal_ActivateFinishedPrnFile, this,
            &QQuickPrint::slot_ActivateFinishedPrnFile);
    connect(m_pHistoryDlg, &QHistory::signal_DeleteFinishedPrnFile, this,
            &QQuickPrint::slot_DeleteFinishedPrnFile);
    connect(m_pHistoryDlg, &QHistory::signal_ClearFinishedPrnFiles, this,
            &QQuickPrint::slot_ClearFinishedPrnFiles);
    connect(m_pHistoryDlg, &QHistory::signal_ErrorMessage, this, &QQuickPrint::signal_ErrorMessage);
    m_pHistoryDlg->exec();
    // The dialog gives back its settings reference when it goes.
    delete m_pHistoryDlg;
    m_pHistoryDlg = nullptr;
}

void QQuickPrint::slot_ActivateFinishedPrnFile(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_listFinished.size())
        return;
    QList<QFileInfo> listFiles;
    listFiles.append(m_listFinished.at(nIndex).PrnFileInfo);
    AppendPrnFiles(listFiles);
}

void QQuickPrint::slot_DeleteFinishedPrnFile(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_listFinished.size())
        return;
    m_listFinished.removeAt(nIndex);
    BeginJobListChange();
    if (m_pPrnFileParser)
        m_pPrnFileParser->RemoveJob(nIndex, QPrnFileXMLParser::FinishedList);
    EndJobListChange();
}

void QQuickPrint::slot_ClearFinishedPrnFiles()
{
    BeginJobListChange();
    while (!m_listFinished.isEmpty()) {
        m_listFinished.removeFirst();
        if (m_pPrnFileParser)
            m_pPrnFileParser->RemoveJob(0, QPrnFileXMLParser::FinishedList);
    }
    EndJobListChange();
}

// ---------------------------------------------------------------------------------------------
// Media, colour channels and ink barrels

void QQuickPrint::slot_ResetPassMode(int nIndex)
{
    Q_UNUSED(nIndex);
}

void QQuickPrint::slot_ResetMediaType(int nIndex)
{
    if (nIndex < 0)
        return;
    emit singal_CurrentMediaChanged(nIndex);
    slot_FreshOutputInfo(true);
}

void QQuickPrint::slot_CurrentMediaChanged()
{
    slot_FreshOutputInfo(true);
}

void QQuickPrint::slot_CurColorChannel(QString* pStrColors)
{
    if (!pStrColors)
        return;
    for (int i = 0; i < 8; ++i)
        m_strChannelColor[i] = pStrColors[i];
    m_nChannelCount = 8;
}

void QQuickPrint::ShowInkBarrel(int nChannel, bool bReady)
{
    QLabel* pLabel = m_labInkStatus[nChannel];
    if (!pLabel)
        return;
    for (int j = 0; j < kColorNameCount; ++j) {
        if (m_strChannelColor[nChannel] != QLatin1String(g_strColorName[j]))
            continue;
        const QPixmap picture(QLatin1String(g_strColorBmp[3 * j + (bReady ? 0 : 2)]));
        pLabel->setPixmap(picture.scaled(pLabel->width(), pLabel->height(), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
        return;
    }
}

void QQuickPrint::slot_InkBarrelOfflineStatus()
{
    for (int i = 0; i < m_nChannelCount && i < 8; ++i)
        ShowInkBarrel(i, false);
}

void QQuickPrint::slot_InkBarrelOnlineStatus()
{
    for (int i = 0; i < m_nChannelCount && i < 8; ++i)
        ShowInkBarrel(i, (m_nInkBarrelState[i] & 1) != 0);
}

// ---------------------------------------------------------------------------------------------
// Printer status display

void QQuickPrint::SetStartButton(const QString& strIcon, const QString& strText)
{
    QIcon icon;
    icon.addPixmap(QPixmap(strIcon), QIcon::Normal);
    m_pUi->q_btnStartPrint->setIcon(icon);
    m_pUi->q_btnStartPrint->setText(strText);
    m_pUi->q_btnStartPrint->setEnabled(true);
}

void QQuickPrint::updatePrinterStatus(int nStatus)
{
    QPrinterStatus* pStatus = m_pPrinterStatus;
    QPrinterStatus* pOwnRef = nullptr;
    if (!pStatus) {
        // Called before Initialize: use the status for this call only.
        pOwnRef = pStatus = QPrinterStatus::GetInstance();
        if (!pStatus)
            return;
    }

    const int nPrevious = pStatus->GetStatus();
    if (nPrevious == WB_STATUS_IDLE && nStatus == WB_STATUS_COMPLETING) {
        if (pOwnRef)
            pOwnRef->Release();
        return;
    }
    pStatus->SetStatus(nStatus);

    Ui_WBParvexClass& ui = *m_pUi;
    switch (nStatus) {
    case WB_STATUS_OFFLINE:
        // A job the operator is stopping ends as stopped whatever the link does.
        if (m_nPrintingRow >= 0 && !m_bStopAsked)
            m_bJobWentOffline = true;
        // Print stays available: pressing it tells the operator that the printer is off line.
        SetStartButton(QStringLiteral(":/icon/print.png"), tr("  Print"));
        ui.q_btnStopPrint->setEnabled(false);
        ui.q_lbPrinterStatus->setText(tr("Connecting..."));
        ui.q_lbStatusOnOff->setText(tr("Off line"));
        ui.q_lbStatusPixmap->setPixmap(QPixmap(QStringLiteral(":/background/Offline.png")));
        slot_InkBarrelOfflineStatus();
        EnableProgressOutput(false);
        break;
    case WB_STATUS_IDLE:
        SetStartButton(QStringLiteral(":/icon/print.png"), tr("  Print"));
        ui.q_btnStopPrint->setEnabled(false);
        ui.q_lbPrinterStatus->setText(tr("Idle"));
        ui.q_lbStatusOnOff->setText(tr("On line"));
        ui.q_lbStatusPixmap->setPixmap(QPixmap(QStringLiteral(":/background/Online.png")));
        EnableProgressOutput(false);
        // Back on line before the job's own answers came: they close nothing more.
        if (nPrevious == WB_STATUS_OFFLINE && m_nPrintingRow >= 0)
            m_bLateEndDue = true;
        FinishPrintingJob(nPrevious);
        break;
    case WB_STATUS_PRINTING:
        ui.q_btnStopPrint->setEnabled(true);
        SetStartButton(QStringLiteral(":/icon/pause.png"), tr("  Pause"));
        ui.q_lbPrinterStatus->setText(tr("Printing..."));
        m_dPrinted = 0.0;
        m_dRemaining = 0.0;
        if (m_nPrintingRow == m_nCurrentRow) {
            EnableEditInputs(false, false);
            EnableProgressOutput(true);
        }
        if (IsPendingRow(m_nPrintingRow))
            emit signal_ErrorMessage(0, tr("Start to print: %1")
                                            .arg(m_listPrinting.at(m_nPrintingRow).PrnFileInfo.absoluteFilePath()),
                                     QString());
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
        ui.q_btnStartPrint->repaint();
        ui.q_btnStopPrint->repaint();
        ui.q_lbPrinterStatus->setText(nStatus == WB_STATUS_TERMINATING ? tr("Terminating...")
                                                                       : tr("Completing..."));
        break;
    case WB_STATUS_CALIBRATING:
        m_bLateEndDue = false;
        ui.q_btnStopPrint->setEnabled(true);
        ui.q_btnStartPrint->setEnabled(false);
        ui.q_lbPrinterStatus->setText(tr("Calibrating..."));
        m_dPrinted = 0.0;
        m_dRemaining = 0.0;
        break;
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
