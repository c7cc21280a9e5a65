/*
 * Drives printing and maintenance for one printer. Requests from the pages and traps from the
 * hardware side become events, a table-driven state machine picks the new state and an action, and
 * the action is passed to a RealDo object on its own QThread. Print events go to RealDo over a
 * blocking queued connection, so their result is in the _stuTransParam when the emit returns.
 * Commands, traps, completions and job answers come back as queued calls. Until slot_open has run,
 * print events and maintenance commands are answered with eErr_Offline.
 */
#include "Spooler.h"

#include "ProgramLog.h"
#include "PrtFile.h"
#include "QPrinterCfgParam.h"
#include "RealDo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>
#include <QMutexLocker>
#include <QThread>

namespace {

// The engine's logger; bound to "log.spooler" when the engine is opened.
log4cplus::Logger g_spoolerLogger;

// One row of the state table: in state, event leads to newState, and the caller is to carry out
// action.
struct Transition
{
    int state;
    int event;
    int newState; // -1: back to the previous state
    int action;
};

// Used as newState so that leaving maintenance returns to the state it was entered from.
constexpr int kPreviousState = -1;

// Every pair not listed leaves the state as it is and asks for nothing.
constexpr Transition kTransitions[] = {
    {Spooler::eState_Offline, Spooler::eEvent_Connected, Spooler::eState_Idle, Spooler::eAction_None},

    {Spooler::eState_Idle, Spooler::eEvent_MaintainRequest, Spooler::eState_Maintain, Spooler::eAction_Maintain},
    {Spooler::eState_Idle, Spooler::eEvent_PrintRequest, Spooler::eState_Printing, Spooler::eAction_StartPrint},
    {Spooler::eState_Idle, Spooler::eEvent_Disconnected, Spooler::eState_Offline, Spooler::eAction_None},

    {Spooler::eState_Printing, Spooler::eEvent_PauseRequest, Spooler::eState_Paused, Spooler::eAction_PausePrint},
    {Spooler::eState_Printing, Spooler::eEvent_AlarmOccured, Spooler::eState_Paused, Spooler::eAction_PausePrint},
    {Spooler::eState_Printing, Spooler::eEvent_TerminateRequest, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_Printing, Spooler::eEvent_PrintCompleted, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_Printing, Spooler::eEvent_PrintStartFailed, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_Printing, Spooler::eEvent_PrintError, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_Printing, Spooler::eEvent_UrgentStopped, Spooler::eState_UrgentPaused, Spooler::eAction_UrgentStop},
    {Spooler::eState_Printing, Spooler::eEvent_Disconnected, Spooler::eState_Offline, Spooler::eAction_None},

    {Spooler::eState_Paused, Spooler::eEvent_ResumeRequest, Spooler::eState_Printing, Spooler::eAction_ResumePrint},
    {Spooler::eState_Paused, Spooler::eEvent_MaintainRequest, Spooler::eState_Maintain, Spooler::eAction_Maintain},
    {Spooler::eState_Paused, Spooler::eEvent_TerminateRequest, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_Paused, Spooler::eEvent_PrintCompleted, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_Paused, Spooler::eEvent_Disconnected, Spooler::eState_Offline, Spooler::eAction_None},

    {Spooler::eState_UrgentPaused, Spooler::eEvent_TerminateRequest, Spooler::eState_Idle, Spooler::eAction_StopPrint},
    {Spooler::eState_UrgentPaused, Spooler::eEvent_UrgentStoppedResume, Spooler::eState_Printing, Spooler::eAction_UrgentResume},
    {Spooler::eState_UrgentPaused, Spooler::eEvent_MaintainRequest, Spooler::eState_UrgentPaused, Spooler::eAction_MaintainUrgentPaused},
    {Spooler::eState_UrgentPaused, Spooler::eEvent_Disconnected, Spooler::eState_Offline, Spooler::eAction_None},

    {Spooler::eState_Maintain, Spooler::eEvent_MaintainRequest, Spooler::eState_Maintain, Spooler::eAction_Maintain},
    {Spooler::eState_Maintain, Spooler::eEvent_MaintainFinished, kPreviousState, Spooler::eAction_None},
    {Spooler::eState_Maintain, Spooler::eEvent_Disconnected, Spooler::eState_Offline, Spooler::eAction_None},
};

// Log names indexed by the state value, so their order must follow the enum's; stateName() guards
// the index.
const char* const kStateNames[Spooler::eState_Count] = {
    "Offline", "Idle", "Printing", "Paused", "Urgent_Paused", "Maintain", "Syserror",
};

// Log names indexed by the event value, so their order must follow the enum's; eventName() guards
// the index.
const char* const kEventNames[Spooler::eEvent_Count] = {
    "MaintainRequest",  "MaintainFinished", "PrintRequest",  "PrintStartFailed",
    "PauseRequest",     "ResumeRequest",    "TerminateRequest", "PrintCompleted",
    "AlarmOccured",     "UrgentStopped",    "UrgentStoppedResume", "Connected",
    "Disconnected",     "Print error",
};

// The engine is the last reader of a job record: it is freed before the answer goes out,
// and the answer names no job.
void releaseJob(_stuTransParam* p)
{
    _JOB_INFO* pJob = jobOf(p);
    if (!pJob)
        return;
    delete pJob;
    p->SetPointer(nullptr, 0);
}

} // namespace

Spooler::Spooler()
    : QObject(nullptr)
{
    registerMetaTypes();
    // The open binds it again; bound here too so that no event can reach an unbound logger.
    g_spoolerLogger = log4cplus::Logger::getInstance(kLoggerNameSpooler);
}

Spooler::~Spooler()
{
    // A Spooler deleted without a close still ends its hardware side.
    closeHardware();
    // Gives back the one reference that slot_open took with GetInstance().
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void Spooler::registerMetaTypes()
{
    // Queued connections drop calls whose argument types are unknown; register the pointer
    // types under the names the signals use.
    qRegisterMetaType<_stuTransParam*>("_stuTransParam*");
    qRegisterMetaType<_JOB_INFO*>("_JOB_INFO*");
}

const char* Spooler::stateName(int state)
{
    return state >= 0 && state < eState_Count ? kStateNames[state] : "Unknown";
}

const char* Spooler::eventName(int event)
{
    return event >= 0 && event < eEvent_Count ? kEventNames[event] : "Unknown";
}

// Takes the first row matching the current state and event. With no row, or in Syserror where the
// table is not consulted, the state stays and the action is eAction_None. The log line is written
// before the state changes, so it shows both the old and the new state.
Spooler::fsm_action Spooler::finiteStateMachine(int event)
{
    int newState = m_nState;
    int action = eAction_None;
    if (m_nState != eState_Syserror) {
        for (const Transition& t : kTransitions) {
            if (t.state == m_nState && t.event == event) {
                newState = t.newState == kPreviousState ? m_nPrevState : t.newState;
                action = t.action;
                break;
            }
        }
    }

    LOG4CPLUS_INFO_FMT(g_spoolerLogger, "[SPR]Event: %s, old state: %s, new state: %s, action: %d",
                       eventName(event), stateName(m_nState), stateName(newState), action);

    // The previous state moves only on a real change, so repeated requests inside Maintain keep
    // it. Paused with MaintainRequest gives Maintain, previous Paused; a second MaintainRequest
    // keeps both; MaintainFinished returns to Paused.
    if (newState != m_nState) {
        m_nPrevState = m_nState;
        m_nState = newState;
    }
    return fsm_action(action);
}

// ---------------------------------------------------------------------------------------------
// Open and close

void Spooler::slot_open(int nPrinterId, _stuTransParam* pTransParam)
{
    // Acts only on the first open or for another printer ID; an open for the printer already
    // opened changes nothing but still deletes its parameter.
    if (!m_bHasPrinterId || nPrinterId != m_nPrinterId) {
        // Opening for another printer replaces the hardware side instead of adding a second.
        if (m_pRealDo || m_pHalThread)
            closeHardware();
        // The old reference is given back before a new one is taken, so the Spooler holds at most
        // one.
        if (m_pCfgParam) {
            m_pCfgParam->Release();
            m_pCfgParam = nullptr;
        }

        m_nPrinterId = nPrinterId;
        m_bHasPrinterId = true;

        int nErr = 0;
        // Index 0 selects printer.ini. The pointer is null on failure, and every user in this file
        // tests it first.
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);

        g_spoolerLogger = log4cplus::Logger::getInstance(kLoggerNameSpooler);

        openHardware(nPrinterId);
        // Emitted only after openHardware() has connected it to RealDo; emitted earlier, it would
        // have no receiver.
        emit signal_init();
    }
    delete pTransParam;
}

void Spooler::openHardware(int nPrinterId)
{
    m_pHalThread = new QThread;
    // RealDo is moved to the new thread, so its slots reached through the connections below run
    // there.
    RealDo* pRealDo = new RealDo(nPrinterId, m_nRealDoParam);
    pRealDo->moveToThread(m_pHalThread);
    m_pHalThread->start(QThread::InheritPriority);
    {
        // Published under m_realDoMutex, which requestShutdown() also takes.
        QMutexLocker lock(&m_realDoMutex);
        m_pRealDo = pRealDo;
    }

    connect(this, &Spooler::signal_init, m_pRealDo, &RealDo::slot_initRealDo);
    connect(this, &Spooler::signal_command, m_pRealDo, &RealDo::slot_command);
    // Blocking: the emit returns only after RealDo's slot has finished, which is what lets callers
    // read the result from the parameter right after sendPrintEvent(). Emitting it from the
    // hardware thread itself would deadlock.
    connect(this, &Spooler::signal_RealDo_printEvent, m_pRealDo, &RealDo::slot_printEvent,
            Qt::BlockingQueuedConnection);
    connect(m_pRealDo, &RealDo::signal_commandResponse, this, &Spooler::slot_commandResponse);
    connect(m_pRealDo, &RealDo::signal_trap, this, &Spooler::slot_trap);
    connect(m_pRealDo, &RealDo::signal_printCompleted, this, &Spooler::slot_printCompleted);
    connect(m_pRealDo, &RealDo::signal_printResponseEx, this, &Spooler::slot_printResponseEx);
}

void Spooler::slot_close()
{
    emit signal_deInit();
    closeHardware();
    // Closed: a later open starts the hardware side again, whatever printer it names.
    m_bHasPrinterId = false;
    // Answers the hardware side sent before it ended still reach their requesters.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Spooler::closeHardware()
{
    // The order matters. RealDo is asked to stop its work, then the thread's event loop is ended
    // and waited for, and only then is RealDo deleted, so none of its slots can run during
    // deletion.
    if (m_pRealDo)
        m_pRealDo->requestShutdown();
    if (m_pHalThread) {
        m_pHalThread->quit();
        m_pHalThread->wait();
        delete m_pHalThread;
        m_pHalThread = nullptr;
    }
    RealDo* pRealDo = nullptr;
    {
        // Cleared under the mutex before the delete, so requestShutdown() cannot reach the freed
        // object.
        QMutexLocker lock(&m_realDoMutex);
        pRealDo = m_pRealDo;
        m_pRealDo = nullptr;
    }
    // Its destructor ends the print thread.
    delete pRealDo;
}

void Spooler::requestShutdown()
{
    // The mutex keeps closeHardware() from freeing RealDo between the test and the call.
    QMutexLocker lock(&m_realDoMutex);
    if (m_pRealDo)
        m_pRealDo->requestShutdown();
}

// ---------------------------------------------------------------------------------------------
// Print requests

void Spooler::sendPrintEvent(int nEventType, _stuTransParam* p)
{
    if (!m_pRealDo) {
        // Not opened: nobody could carry the event out.
        if (p)
            p->SetResult(0, eErr_Offline);
        return;
    }
    emit signal_RealDo_printEvent(nEventType, p);
}

void Spooler::slot_printProc(int type, _stuTransParam* p)
{
    // Each request feeds its event to the state machine and acts only when the expected action
    // comes back; otherwise p gets eErr_NotAllowed. Every call ends with signal_printResponse for
    // the type, whatever the outcome.
    switch (type) {
    case ePrint_Print:
    case ePrint_Calibration:
        // Only Idle answers PrintRequest with StartPrint. A calibration takes the same path,
        // without the file check and with IsJobPrinting false.
        if (finiteStateMachine(eEvent_PrintRequest) != eAction_StartPrint) {
            if (p)
                p->SetResult(0, eErr_NotAllowed);
        } else {
            // Only a print the engine has taken may have the board's percentages: a refused
            // one leaves them with the print that runs.
            if (m_pCfgParam)
                m_pCfgParam->setIsJobPrinting(type == ePrint_Print);
            do_startPrint(type == ePrint_Print, p);
            // A started print always ends with the hardware layer's completion.
            m_bPrintOut = p && p->GetResult(0) == 0;
            // On a failed start the state returns to Idle, and the hardware is stopped with a
            // parameter of its own, so p keeps the start's error. A missing job puts eErr_FileOpen
            // in p, the state is Idle again, and the response carries that code.
            if (!p || p->GetResult(0) != 0) {
                finiteStateMachine(eEvent_PrintStartFailed);
                _stuTransParam own;
                own.Init(0, _stuTransParam::TypeInt);
                do_stopPrint(&own);
            }
        }
        // The hardware layer has made its own copy for the print thread, if it needed one.
        releaseJob(p);
        break;

    case ePrint_Pause:
        if (finiteStateMachine(eEvent_PauseRequest) == eAction_PausePrint)
            sendPrintEvent(ePipeline_printPause, p);
        else if (p)
            p->SetResult(0, eErr_NotAllowed);
        break;

    case ePrint_Resume:
        if (finiteStateMachine(eEvent_ResumeRequest) == eAction_ResumePrint) {
            sendPrintEvent(ePipeline_printResume, p);
            // Only a non-zero resume result rolls back: PauseRequest moves Printing back to Paused
            // before the pause event goes out.
            if (p && p->GetResult(0) != 0) {
                // The board did not resume: keep the print paused on both sides.
                finiteStateMachine(eEvent_PauseRequest);
                sendPrintEvent(ePipeline_printPause, p);
            }
        } else if (p) {
            p->SetResult(0, eErr_NotAllowed);
        }
        break;

    case ePrint_Stop:
        // Printing, Paused and UrgentPaused all accept the stop. do_stopPrint needs a parameter,
        // so a null p is replaced by a local one.
        if (finiteStateMachine(eEvent_TerminateRequest) == eAction_StopPrint) {
            if (p) {
                do_stopPrint(p);
            } else {
                _stuTransParam own;
                own.Init(0, _stuTransParam::TypeInt);
                do_stopPrint(&own);
            }
        } else if (p) {
            p->SetResult(0, eErr_NotAllowed);
        }
        break;

    case ePrint_ConcatenatedList:
        // No state change: only the job list is passed on.
        emit signal_updateConcatenatedList(jobOf(p));
        break;

    default:
        break;
    }

    emit signal_printResponse(type, p);
}

void Spooler::do_startPrint(bool check, _stuTransParam* p)
{
    // The steps run in turn while result 0 stays zero: file check (prints only), prepare, then
    // start. The first error stays in p, and the later steps are skipped.
    if (!p)
        return;
    _JOB_INFO* pJob = jobOf(p);
    if (!pJob) {
        // Nothing to print: without this the hardware layer would do nothing and the engine
        // would stay Printing for ever.
        p->SetResult(0, eErr_FileOpen);
        return;
    }
    if (check)
        do_checkPrnFile(pJob, p);
    if (p->GetResult(0) != 0)
        return;

    sendPrintEvent(ePipeline_printPrepare, p);
    if (p->GetResult(0) != 0)
        return;

    sendPrintEvent(ePipeline_pPrintStart, p);
}

void Spooler::do_checkPrnFile(_JOB_INFO* pJob, _stuTransParam* p)
{
    // PrtFileStatus::Ok leaves result 0 as it was.
    switch (CheckPrtFile(pJob->FilePathName)) {
    case PrtFileStatus::Ok:
        break;
    case PrtFileStatus::CannotOpen:
        p->SetResult(0, eErr_FileOpen);
        break;
    case PrtFileStatus::ShortHeader:
        p->SetResult(0, eErr_FileRead);
        break;
    case PrtFileStatus::BadHeader:
    case PrtFileStatus::WrongSize:
        p->SetResult(0, eErr_FileSize);
        break;
    }
}

void Spooler::do_stopPrint(_stuTransParam* p)
{
    // p must not be null. The completion goes both to the pipeline listeners and to RealDo; only
    // RealDo's result is checked, and a non-zero one is logged and left in p.
    emit signal_pipeline_PrintEvent(ePipeline_printCompleted, p);
    sendPrintEvent(ePipeline_printCompleted, p);
    if (p->GetResult(0) != 0)
        LOG4CPLUS_ERROR_FMT(g_spoolerLogger, "[SPR]Error occured when stoping hal: %d",
                            p->GetResult(0));
}

void Spooler::slot_printPause(int, _stuTransParam*) {}

void Spooler::slot_printResume(int, _stuTransParam*) {}

void Spooler::slot_configure(void*) {}

void Spooler::slot_calcOutputInfo(_PRNFILE_INFO*, _stuTransParam*) {}

void Spooler::slot_peekPrinterStatus(int& nStatus)
{
    // Reports the raw state value, the same numbers stateName() takes.
    nStatus = m_nState;
}

// ---------------------------------------------------------------------------------------------
// Maintenance commands

void Spooler::slot_maintain(int nCmdId, _stuTransParam* p)
{
    // The command is sent whatever the state machine answers. The event moves only Idle or Paused
    // into Maintain, keeps UrgentPaused and Maintain, and changes nothing in other states.
    finiteStateMachine(eEvent_MaintainRequest);

    // Each command gets the next sequence number, so only the answer to the latest one can end
    // maintenance.
    ++m_nSeqNo;
    if (p)
        p->SetSeqNo(m_nSeqNo);
    LOG4CPLUS_INFO_FMT(g_spoolerLogger, "[SPR]Issue maintain command %d, seqno: %d", nCmdId,
                       m_nSeqNo);

    if (!m_pRealDo) {
        // Not opened: answer at once instead of leaving the page waiting.
        if (p)
            p->SetResult(0, eErr_Offline);
        // -1 as the pending command, together with p's current sequence number, ends Maintain at
        // once.
        slot_commandResponse(nCmdId, p, -1);
        return;
    }
    emit signal_command(nCmdId, p);
}

void Spooler::slot_commandResponse(int nCmd, _stuTransParam* p, int nPendingCmd)
{
    // Maintenance ends only when nothing is pending and the answer belongs to the latest command.
    // After commands 5 and 6, a final answer for 5 leaves the state in Maintain, while the one for
    // 6 returns to the state before.
    if (nPendingCmd == -1 && p && p->GetSeqNo() == m_nSeqNo)
        finiteStateMachine(eEvent_MaintainFinished);
    emit signal_maintainResponse(nCmd, p);
}

// ---------------------------------------------------------------------------------------------
// Answers from the hardware side

void Spooler::slot_printResponseEx(_stuTransParam* pTransParam)
{
    // The print thread's copy of the job has had its last use.
    releaseJob(pTransParam);
    emit signal_printResponse(ePrint_Print, pTransParam);
}

void Spooler::slot_printCompleted()
{
    // Cleared first, so a later link-up may again move the engine to Idle.
    m_bPrintOut = false;
    emit signal_printCompleting();
    // A print that ended while the board was off line still stops its hardware side and is
    // answered; the engine stays off line until the link is up again.
    const bool bOffline = m_nState == eState_Offline;
    // The state is read before the state machine runs. Offline has no PrintCompleted row, so the
    // test on bOffline is what stops an off-line print.
    if (finiteStateMachine(eEvent_PrintCompleted) == eAction_StopPrint || bOffline) {
        auto* p = new _stuTransParam;
        p->Init(0, _stuTransParam::TypeInt);
        do_stopPrint(p);
        emit signal_printResponse(ePrint_Completion, p);
    }
    // Connected was held back by slot_boardLink while the print was out, and is sent now. Trace:
    // Printing, link lost gives Offline; the link returns during the print and the state stays
    // Offline; the completion stops the print, and Connected brings Idle.
    if (bOffline && m_bLinkUp)
        finiteStateMachine(eEvent_Connected);
}

void Spooler::slot_boardLink(bool bUp)
{
    // A lost link takes every state with a Disconnected row to Offline. A link-up only leaves
    // Offline, and not while a started print is out.
    m_bLinkUp = bUp;
    if (!bUp)
        finiteStateMachine(eEvent_Disconnected);
    else if (!m_bPrintOut)
        finiteStateMachine(eEvent_Connected);
}

void Spooler::slot_trap(int nTrapId, _stuTransParam* p)
{
    // Traps with no event here change no state but are still forwarded.
    int event = -1;
    switch (nTrapId) {
    case eTrap_Connected: event = eEvent_Connected; break;
    case eTrap_Disconnected: event = eEvent_Disconnected; break;
    case eTrap_PrintAborted1:
    case eTrap_PrintAborted2:
    case eTrap_PrintAborted3:
    case eTrap_PrintAborted4: event = eEvent_PrintError; break;
    case eTrap_Alarm: event = eEvent_AlarmOccured; break;
    case eTrap_PauseButtonPressed: event = eEvent_UrgentStopped; break;
    case eTrap_PauseButtonReleased: event = eEvent_UrgentStoppedResume; break;
    default: break;
    }

    int action = eAction_None;
    if (event >= 0)
        action = finiteStateMachine(event);

    // A released pause button that does not resume an urgent pause is dropped: its parameter is
    // freed and the trap is not forwarded.
    if (nTrapId == eTrap_PauseButtonReleased && action != eAction_UrgentResume)
        delete p;
    else
        emit signal_trap(nTrapId, p);

    // The action runs after the trap has been forwarded. An alarm while printing pauses the print,
    // an abort stops it with a local parameter whose error is only logged, and a button release
    // resumes with no parameter.
    switch (action) {
    case eAction_PausePrint: {
        _stuTransParam own;
        own.Init(0, _stuTransParam::TypeInt);
        sendPrintEvent(ePipeline_printPause, &own);
        if (own.GetResult(0) != 0)
            LOG4CPLUS_ERROR_FMT(g_spoolerLogger,
                                "[SPR]An error occured when doing alarm-caused pause: %d",
                                own.GetResult(0));
        break;
    }
    case eAction_StopPrint: {
        _stuTransParam own;
        own.Init(0, _stuTransParam::TypeInt);
        do_stopPrint(&own);
        if (own.GetResult(0) != 0)
            LOG4CPLUS_ERROR_FMT(g_spoolerLogger, "[SPR]error occued when stopping error print: %d",
                                own.GetResult(0));
        break;
    }
    case eAction_UrgentResume:
        sendPrintEvent(ePipeline_UrgentResume, nullptr);
        break;
    default:
        break;
    }
}

void Spooler::slot_printProgressUpdate(QString strName, double dPrintedLen, double dRemainingLen,
                                       int nElapsedTime)
{
    emit signal_printProgressUpdate(strName, dPrintedLen, dRemainingLen, nElapsedTime);
}
