/*
 * Runs on the hardware thread and drives the boards for the spooler. slot_initRealDo must run
 * first: it creates the timers and starts the print thread, whose worker gets file prints through
 * signal_PrintThread_printEvent and answers through slot_printResponseEx. slot_command dispatches
 * maintenance commands and keeps at most one asynchronous command pending, which slot_actMonitor
 * watches until the board status ends it. m_nHalState, shared by commands, print events and the
 * action monitor, decides whether the connect timer polls. requestShutdown may come from any
 * thread; the destructor then stops the print thread before freeing the timers.
 */
#include "RealDo.h"

#include "EngineProtocol.h"
#include "JobInfo.h"
#include "PrintThread.h"
#include "ProgramLog.h"
#include "PrtHeader.h"
#include "QPrinterCfgParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QFile>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace {

// Only this many rows are read by do_updateHeadRows, whatever GetRowNum reports.
constexpr int kMaxHeadRows = 8;
// A head total above this leaves the stored head count as it was.
constexpr int kMaxHeadCount = 16;

void restartTimer(QTimer* timer, int ms)
{
    if (timer)
        timer->start(ms);
}

void haltTimer(QTimer* timer)
{
    if (timer)
        timer->stop();
}

// Counts the set bits from first to last inclusive: mask 0b1011 with bits 0..3 gives 3.
int countBits(quint64 mask, int first, int last)
{
    int n = 0;
    for (int bit = first; bit <= last; ++bit)
        n += int((mask >> bit) & 1u);
    return n;
}

} // namespace

// Registering the pointer type lets queued connections carry the records across threads. Timers
// and the print thread only come with slot_initRealDo.
RealDo::RealDo(int nPrinterId, int nParam)
    : QObject(nullptr)
    , m_nPrinterId(nPrinterId)
    , m_nParam(nParam)
    , m_logger(log4cplus::Logger::getInstance(kLoggerNameRealDo))
{
    qRegisterMetaType<_stuTransParam*>("_stuTransParam*");
}

// The print thread goes first, so no answer can reach this object while it is being taken down.
// Both calls null what they free, so a repeat does nothing.
RealDo::~RealDo()
{
    shutDownPrintThread();
    slot_deInitRealDo();
}

void RealDo::slot_initRealDo()
{
    // Both pointers are set only below, so a second call returns here.
    if (m_pBoardStsTimer || m_pPrintThread)
        return; // initialised already

    m_logger = log4cplus::Logger::getInstance(kLoggerNameRealDo);
    int err = 0;
    m_pCfgParam = QPrinterCfgParam::GetInstance(&err, 0);

    // The timers have no parent and are deleted in slot_deInitRealDo. The board status timer runs
    // from the start. The action monitor runs only while a command is pending, and the delay-off
    // timer only after a pause.
    m_pConnectTimer = new QTimer;
    m_pConnectTimer->setInterval(kConnectIntervalMs);
    connect(m_pConnectTimer, &QTimer::timeout, this, &RealDo::slot_connectTimerProc);
    m_pActMonitor = new QTimer;
    m_pActMonitor->setInterval(kActMonitorIntervalMs);
    connect(m_pActMonitor, &QTimer::timeout, this, &RealDo::slot_actMonitor);
    m_pBoardStsTimer = new QTimer;
    connect(m_pBoardStsTimer, &QTimer::timeout, this, &RealDo::slot_boardStsTimerProc);
    m_pBoardStsTimer->start(kBoardStatusIntervalMs);
    m_pDelayOffTimer = new QTimer;
    m_pDelayOffTimer->setSingleShot(true);
    connect(m_pDelayOffTimer, &QTimer::timeout, this, &RealDo::slot_delayOffTimerOnPaused);

    if (!m_printerSetting)
        m_printerSetting.emplace();

    m_pConnectTimer->start(kConnectIntervalMs);

    m_pPrintThread = new QThread;
    {
        // Creating the worker under the lock means a requestShutdown from another thread either
        // finds the worker and forwards the shutdown, or has set the flag that the next line
        // checks.
        std::lock_guard<std::mutex> lock(m_shutdownMutex);
        m_pPrintWorker = new PrintThread;
        if (m_bShutdown.load())
            m_pPrintWorker->requestShutdown();
    }
    // The worker moves before the thread starts. Because it lives on the print thread, the
    // connections below are queued and its slot runs there.
    m_pPrintWorker->moveToThread(m_pPrintThread);
    m_pPrintThread->start(QThread::InheritPriority);
    connect(this, &RealDo::signal_PrintThread_printEvent, m_pPrintWorker,
            &PrintThread::slot_PrintThread_printEvent);
    connect(m_pPrintWorker, &PrintThread::signal_printCompleted, this, &RealDo::slot_printCompleted);
    connect(m_pPrintWorker, &PrintThread::signal_printResponseEx, this,
            &RealDo::slot_printResponseEx);

    // The timers belong to this thread: take them down on it when it ends.
    connect(QThread::currentThread(), &QThread::finished, this, &RealDo::slot_deInitRealDo,
            Qt::DirectConnection);
}

void RealDo::slot_deInitRealDo()
{
    // A command still pending when the engine closes has nobody left to answer.
    delete m_pPendingParam;
    m_pPendingParam = nullptr;
    m_nPendingCmd = -1;

    // Deleted on this thread, which owns the timers. Nulling them makes the isXActive queries
    // return false.
    delete m_pConnectTimer;
    m_pConnectTimer = nullptr;
    delete m_pActMonitor;
    m_pActMonitor = nullptr;
    delete m_pBoardStsTimer;
    m_pBoardStsTimer = nullptr;
    delete m_pDelayOffTimer;
    m_pDelayOffTimer = nullptr;

    // Matches the GetInstance taken in slot_initRealDo.
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void RealDo::requestShutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_shutdownMutex);
        // The flag is set under the sleep mutex, so a sleeper cannot test the flag and then miss
        // the notify. The same lock keeps m_pPrintWorker from being deleted while it is used here.
        m_bShutdown.store(true);
        if (m_pPrintWorker)
            m_pPrintWorker->requestShutdown();
    }
    m_shutdownCond.notify_all();
}

bool RealDo::sleepUnlessShutdown(int ms)
{
    std::unique_lock<std::mutex> lock(m_shutdownMutex);
    // wait_for returns the predicate's value: if the flag is already set, it returns at once and
    // this returns false without sleeping.
    return !m_shutdownCond.wait_for(lock, std::chrono::milliseconds(ms),
                                    [this] { return m_bShutdown.load(); });
}

void RealDo::shutDownPrintThread()
{
    if (m_pPrintThread) {
        // First the shutdown, so the send loops stop at their next send and waitForBoard ends.
        // Then quit and wait, so the worker's slot has returned before the worker is deleted.
        requestShutdown();
        // A send the board holds back (paused, slow) only returns when the job is abandoned.
        if (m_pPrintWorker->isTransferring())
            Printer_Abort();
        m_pPrintThread->quit();
        m_pPrintThread->wait();
        {
            std::lock_guard<std::mutex> lock(m_shutdownMutex);
            delete m_pPrintWorker;
            m_pPrintWorker = nullptr;
        }
        delete m_pPrintThread;
        m_pPrintThread = nullptr;
    }
    // Answers the print thread sent that were never passed on die with their records.
    for (_stuTransParam* p : qAsConst(m_printRequests)) {
        // Each request owns the _JOB_INFO copy made in startJobPrint, so both are freed.
        delete jobOf(p);
        delete p;
    }
    m_printRequests.clear();
}

bool RealDo::isConnectTimerActive() const
{
    return m_pConnectTimer && m_pConnectTimer->isActive();
}

bool RealDo::isActMonitorActive() const
{
    return m_pActMonitor && m_pActMonitor->isActive();
}

bool RealDo::isDelayOffTimerActive() const
{
    return m_pDelayOffTimer && m_pDelayOffTimer->isActive();
}

void RealDo::slot_printCompleted()
{
    emit signal_printCompleted();
}

void RealDo::slot_printResponseEx(_stuTransParam* pTransParam)
{
    // Leaving the set marks the handover: the receiver now owns the record, and
    // shutDownPrintThread will not free it.
    m_printRequests.remove(pTransParam);
    emit signal_printResponseEx(pTransParam);
}

// --- commands ---

void RealDo::answerDisplaced(_stuTransParam* displaced, int displacedId, int nPendingCmd)
{
    if (!displaced)
        return;
    // Result 0 becomes eErr_Moving in both cases. The id of the command that replaces it goes with
    // the answer, or -1 for a stop.
    displaced->SetResult(0, EngineProtocol::eErr_Moving);
    // The page tells its operator's stop apart from a command that was pushed aside.
    if (nPendingCmd == -1)
        displaced->SetResult(EngineProtocol::kEndedByWord, WB_CMD_STOP_MOVE);
    emit signal_commandResponse(displacedId, displaced, nPendingCmd);
}

void RealDo::setPending(int nCmdId, _stuTransParam* p)
{
    m_nPendingCmd = nCmdId;
    m_pPendingParam = p;
    // A new pending command starts with clean off-line counters and does not inherit an earlier
    // command's polls.
    m_nPendingOfflinePolls = 0;
    m_bPendingWasOffline = false;
}

void RealDo::clearPending()
{
    m_nPendingCmd = -1;
    m_pPendingParam = nullptr;
    m_nPendingOfflinePolls = 0;
    m_bPendingWasOffline = false;
}

void RealDo::slot_command(int nCmdId, _stuTransParam* p)
{
    LOG4CPLUS_INFO_FMT(m_logger, "[HAL]Received command: %d", nCmdId);
    if (!p)
        return;

    // Relies on the move commands lying between CAR_MOVE_LEFT and BELT_MOVE_FORWARD. A move is
    // refused while any command is pending, and the pending record takes over the refused
    // request's sequence number.
    const bool isMove = nCmdId >= WB_CMD_CAR_MOVE_LEFT && nCmdId <= WB_CMD_BELT_MOVE_FORWARD;
    if (isMove && m_nPendingCmd != -1) {
        p->SetResult(0, EngineProtocol::eErr_Moving);
        if (m_pPendingParam)
            m_pPendingParam->SetSeqNo(p->GetSeqNo());
        emit signal_commandResponse(nCmdId, p, m_nPendingCmd);
        LOG4CPLUS_INFO_FMT(m_logger, "[HAL]Reject command: %d, pending command: %d", nCmdId,
                           m_nPendingCmd);
        return;
    }

    const bool async = dispatchCommand(nCmdId, p);

    // dispatchCommand has already run the stop. Only then is the pending command dropped and
    // answered.
    if (nCmdId == WB_CMD_STOP_MOVE && m_nPendingCmd != -1) {
        haltTimer(m_pActMonitor);
        const int droppedId = m_nPendingCmd;
        _stuTransParam* dropped = m_pPendingParam;
        clearPending();
        // The stopped command is answered at once: its page must not wait for ever.
        answerDisplaced(dropped, droppedId, -1);
    } else if (m_nPendingCmd != -1 && m_pPendingParam) {
        // Any other command while one is pending passes its sequence number on to the pending
        // record.
        m_pPendingParam->SetSeqNo(p->GetSeqNo());
    }

    if (!async) {
        LOG4CPLUS_INFO_FMT(m_logger, "[HAL]Finished command: %d, return code: %d", nCmdId,
                           p->GetResult(0));
        // The third argument tells the page what is still pending.
        emit signal_commandResponse(nCmdId, p, m_nPendingCmd);
    } else {
        LOG4CPLUS_INFO_FMT(m_logger, "[HAL]Asynchronous command: %d, return code: %d", nCmdId,
                           p->GetResult(0));
        const int displacedId = m_nPendingCmd;
        _stuTransParam* displaced = m_pPendingParam;
        setPending(nCmdId, p);
        // Only one command can be pending: the one it replaces is answered now.
        if (displacedId != -1)
            answerDisplaced(displaced, displacedId, nCmdId);
        restartTimer(m_pActMonitor, kActMonitorIntervalMs);
    }

    // While a command is pending, the connect timer is halted; back at idle, it restarts at 3000
    // ms. A command during printing leaves eHal_Printing as it is.
    if (m_nPendingCmd != -1 && m_nHalState == eHal_Idle) {
        m_nHalState = eHal_AsyncCommand;
        haltTimer(m_pConnectTimer);
    } else if (m_nPendingCmd == -1 && m_nHalState == eHal_AsyncCommand) {
        m_nHalState = eHal_Idle;
        restartTimer(m_pConnectTimer, kConnectIntervalMs);
    }
}

// Lift example: five off-line polls in a row end the command with ePending_Offline at the fifth.
// Two off-line polls and then ready also give ePending_Offline, because wasOffline stays set. For
// a move, any status but moving ends the command.
RealDo::PendingOutcome RealDo::pendingOutcome(int nCmdId, int boardStatus, int& offlinePolls,
                                               bool& wasOffline)
{
    switch (nCmdId) {
    case WB_CMD_CAR_MOVE_LEFT:
    case WB_CMD_CAR_MOVE_RIGHT:
    case WB_CMD_BELT_MOVE_BACK:
    case WB_CMD_BELT_MOVE_FORWARD:
        // A move ends when the board stops moving; stopping because the link went is a failure.
        offlinePolls = 0;
        if (boardStatus == JP_STATUS_MOVING)
            return ePending_Wait;
        return boardStatus == JP_STATUS_OFFLINE ? ePending_Offline : ePending_Done;
    case WB_CMD_CAR_LIFT:
    case WB_CMD_CAR_LOWER:
    case WB_CMD_MEASURE_HEIGHT:
        if (boardStatus == JP_STATUS_READY) {
            offlinePolls = 0;
            // Ready again after the link went: the board cannot vouch for the lift or the
            // measurement.
            return wasOffline ? ePending_Offline : ePending_Done;
        }
        if (boardStatus != JP_STATUS_OFFLINE) {
            offlinePolls = 0;
            return ePending_Wait;
        }
        wasOffline = true;
        return ++offlinePolls >= kOfflinePolls ? ePending_Offline : ePending_Wait;
    default:
        return ePending_NotWatched;
    }
}

void RealDo::slot_actMonitor()
{
    if (m_nPendingCmd == -1)
        return;
    int probe = 0;
    bool probeOffline = false;
    // Throwaway counters ask only whether the command is watched, without touching the real ones.
    // Every watched command answers ePending_Wait to JP_STATUS_MOVING.
    if (pendingOutcome(m_nPendingCmd, JP_STATUS_MOVING, probe, probeOffline) == ePending_NotWatched)
        return;

    const int status = GetBoardStatus();
    GetBoardError();
    const PendingOutcome outcome = pendingOutcome(m_nPendingCmd, status, m_nPendingOfflinePolls,
                                                   m_bPendingWasOffline);
    if (outcome == ePending_Wait)
        return;

    // On ePending_Done the result that the dispatch stored stays as it was. The answer carries -1
    // because nothing is pending after clearPending.
    haltTimer(m_pActMonitor);
    const int finishedId = m_nPendingCmd;
    _stuTransParam* finished = m_pPendingParam;
    clearPending();
    if (outcome == ePending_Offline && finished)
        finished->SetResult(0, EngineProtocol::eErr_Offline);
    emit signal_commandResponse(finishedId, finished, -1);
    if (m_nHalState == eHal_AsyncCommand) {
        m_nHalState = eHal_Idle;
        restartTimer(m_pConnectTimer, kConnectIntervalMs);
    }
}

// --- timers ---

void RealDo::slot_connectTimerProc()
{
    GetBoardStatus();
}

void RealDo::slot_boardStsTimerProc()
{
    GetBoardStatus();
}

void RealDo::slot_delayOffTimerAfterPrint()
{
    if (m_nHalState == eHal_Printing)
        LOG4CPLUS_INFO(m_logger, "[HAL]Ignore delay off timer in printing.");
}

void RealDo::slot_delayOffTimerOnPaused()
{
    // Nothing to switch off yet; the flag is all it looks at.
    (void)m_bPaused;
}

// --- print events ---

void RealDo::startJobPrint(_stuTransParam* p)
{
    // If a board parameter is refused, its code goes into p and nothing reaches the print thread.
    // Otherwise a fresh one-element record holds a copy of the job, so the worker never touches p.
    // The record is tracked in m_printRequests until it is answered.
    _JOB_INFO* job = jobOf(p);
    const int code = do_setBoardParams();
    if (code != 0) {
        p->SetResult(0, code);
        return;
    }
    auto* request = new _stuTransParam;
    request->Init(1, _stuTransParam::TypePointer);
    request->SetPointer(new _JOB_INFO(*job), 0);
    m_printRequests.insert(request);
    emit signal_PrintThread_printEvent(request);
}

void RealDo::slot_printEvent(int nEventType, _stuTransParam* p)
{
    LOG4CPLUS_INFO_FMT(m_logger, "[HAL]Received print event %d", nEventType);

    switch (nEventType) {
    case ePipeline_printPrepare:
        // Printing halts the connect timer's polling until ePipeline_printCompleted.
        m_nHalState = eHal_Printing;
        haltTimer(m_pConnectTimer);
        break;

    case ePipeline_pPrintStart: {
        _JOB_INFO* job = jobOf(p);
        if (!job)
            break;
        // Any other job type goes to the calibration print, which holds this thread. If it fails
        // without setting a code, the result is eErr_Offline.
        if (job->nJobType == _JOB_INFO::JobTypeFilePrint)
            startJobPrint(p);
        else {
            int error = EngineProtocol::eErr_Offline;
            if (!do_calibrationPrint(&error))
                p->SetResult(0, error);
        }
        break;
    }

    case ePipeline_printPause:
        // Pause and resume call the same Printer_PauseOrResume. A refusal costs a further 1000 ms
        // on top of the 2000 ms wait, then gives eErr_Pause or eErr_Resume.
        m_bPaused = true;
        restartTimer(m_pDelayOffTimer, kDelayOffMs);
        QThread::msleep(kPauseResumeWaitMs);
        if (Printer_PauseOrResume() == 0) {
            QThread::msleep(kRefusedExtraWaitMs);
            if (p)
                p->SetResult(0, EngineProtocol::eErr_Pause);
        }
        break;

    case ePipeline_printResume:
        QThread::msleep(kPauseResumeWaitMs);
        if (Printer_PauseOrResume() == 0) {
            QThread::msleep(kRefusedExtraWaitMs);
            if (p)
                p->SetResult(0, EngineProtocol::eErr_Resume);
        }
        // Resume leaves m_bPaused set; only ePipeline_UrgentResume and do_resetPrintState clear
        // it.
        haltTimer(m_pConnectTimer);
        haltTimer(m_pDelayOffTimer);
        break;

    case ePipeline_printCompleted: {
        haltTimer(m_pDelayOffTimer);
        // The operator's stop reached the board through Printer_Abort already; the board
        // side has nothing more to do here.
        m_nHalState = eHal_Idle;
        restartTimer(m_pConnectTimer, kConnectIntervalMs);
        break;
    }

    case ePipeline_UrgentResume:
        m_bPaused = false;
        break;

    default:
        break;
    }
}

// --- further operations ---

bool RealDo::do_updateHeadRows()
{
    // If set_HeadRows is refused, it returns false and writes nothing else. Per row, bits 0–11
    // count as colour, 28–35 as white and 36–43 as varnish. The maxima are stored per kind, and
    // the sum over all rows becomes the head count. Example: two rows of 4 colour and 1 white give
    // a total of 10, which is stored; a total of 20 is not.
    if (!m_pCfgParam)
        return false;
    const int rows = GetRowNum();
    if (rows <= 0)
        return false;
    if (!m_pCfgParam->set_HeadRows(rows))
        return false;

    int maxColor = 0;
    int maxWhite = 0;
    int maxVarnish = 0;
    int total = 0;
    for (int row = 0; row < qMin(rows, kMaxHeadRows); ++row) {
        const quint64 mask = GetRowColor(row);
        const int color = countBits(mask, 0, 11);
        const int white = countBits(mask, 28, 35);
        const int varnish = countBits(mask, 36, 43);
        maxColor = qMax(maxColor, color);
        maxWhite = qMax(maxWhite, white);
        maxVarnish = qMax(maxVarnish, varnish);
        total += color + white + varnish;
    }
    m_pCfgParam->set_m_nColorNum(maxColor);
    m_pCfgParam->set_WhiteNum(maxWhite);
    m_pCfgParam->set_VarnishNum(maxVarnish);
    if (total <= kMaxHeadCount)
        m_pCfgParam->set_HeadCount(total);
    return true;
}

bool RealDo::do_checkPrnHeader(_stuTransParam* p)
{
    _JOB_INFO* job = jobOf(p);
    if (!job)
        return false;
    // On success it emits signal_printCompleted and returns true; the file closes when the QFile
    // goes out of scope.
    QFile file(job->FilePathName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        p->SetResult(0, EngineProtocol::eErr_FileOpen);
        return false;
    }
    char header[kPrtHeaderSize];
    if (file.read(header, kPrtHeaderSize) != kPrtHeaderSize) {
        file.close();
        p->SetResult(0, EngineProtocol::eErr_FileRead);
        return false;
    }
    file.seek(0);
    emit signal_printCompleted();
    return true;
}

void RealDo::do_resetPrintState()
{
    m_bPaused = false;
}

void RealDo::do_setPrintPassError(_stuTransParam* p)
{
    if (p)
        p->SetResult(0, EngineProtocol::eErr_PrintPass);
}
