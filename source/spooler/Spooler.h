#pragma once

// The print engine's front: lives alone on the engine thread, takes every print request,
// maintenance command and state query of the user interface, decides through its state
// machine whether a request is allowed now, and drives the hardware layer (RealDo), which it
// creates on a thread of its own when it is opened.

#include "EngineProtocol.h"
#include "JobInfo.h"
#include "TransParam.h"

#include <QMutex>
#include <QObject>
#include <QString>

class QPrinterCfgParam;
class QThread;
class RealDo;
struct _PRNFILE_INFO;

class Spooler : public QObject, public EngineProtocol
{
    Q_OBJECT

public:
    // Events of the state machine.
    enum eFsmEvent
    {
        eEvent_MaintainRequest = 0,
        eEvent_MaintainFinished = 1,
        eEvent_PrintRequest = 2,
        eEvent_PrintStartFailed = 3,
        eEvent_PauseRequest = 4,
        eEvent_ResumeRequest = 5,
        eEvent_TerminateRequest = 6,
        eEvent_PrintCompleted = 7,
        eEvent_AlarmOccured = 8,
        eEvent_UrgentStopped = 9,
        eEvent_UrgentStoppedResume = 10,
        eEvent_Connected = 11,
        eEvent_Disconnected = 12,
        eEvent_PrintError = 13,
        eEvent_Count
    };

    // What the caller of the state machine has to do.
    enum fsm_action
    {
        eAction_None = 0,
        eAction_StartPrint = 1,
        eAction_PausePrint = 2,
        eAction_StopPrint = 3,
        eAction_ResumePrint = 4,
        eAction_Maintain = 5,
        eAction_MaintainUrgentPaused = 6,
        eAction_UrgentStop = 7,
        eAction_UrgentResume = 8
    };

    Spooler();
    ~Spooler() override;

    // Applies an event to the state machine, logs it and returns the action to carry out.
    fsm_action finiteStateMachine(int event);

    // Names used in the engine log.
    static const char* stateName(int state);
    static const char* eventName(int event);

    // Thread-safe. Makes every wait of the hardware side on the board end at once, so that a
    // close request queued behind a running calibration print or firmware update is taken
    // promptly. Call it right before the close request.
    void requestShutdown();

    // Registers the pointer types that travel through queued connections of the engine.
    static void registerMetaTypes();

signals:
    void signal_statusUpdate(int, _stuTransParam* pTransParam);
    void signal_printResponse(int, _stuTransParam*);
    void signal_maintainResponse(int nCmd, _stuTransParam*);
    void signal_openResponse(_stuTransParam*);
    void signal_closeResponse(_stuTransParam*);
    void signal_printCompleting();
    void signal_RealDo_printEvent(int nEventType, _stuTransParam* pTransParam);
    void signal_RealDo_printPauseOrResume(int nEventType, _stuTransParam* pTransParam);
    void signal_pipeline_PrintEvent(int nEventType, _stuTransParam* pTransParam);
    void signal_init();
    void signal_deInit();
    void signal_updateConcatenatedList(_JOB_INFO* pJobInfo);
    void signal_command(int, _stuTransParam*);
    void signal_trap(int, _stuTransParam*);
    void signal_printProgressUpdate(QString, double dPrintedLen, double dRemainingLen,
                                    int nElapsedTime);
    void signal_clearAlarm(int);
    void signal_waitForUserConfirm(int, int*);

public slots:
    void slot_printProc(int, _stuTransParam*);
    void slot_printPause(int, _stuTransParam*);
    void slot_printResume(int, _stuTransParam*);
    void slot_open(int nPrinterId, _stuTransParam* pTransParam);
    void slot_close();
    void slot_configure(void*);
    void slot_maintain(int nCmdId, _stuTransParam*);
    void slot_calcOutputInfo(_PRNFILE_INFO* pPrnFile, _stuTransParam*);
    void slot_peekPrinterStatus(int&);
    void slot_printResponseEx(_stuTransParam* pTransParam);
    void slot_trap(int nTrapId, _stuTransParam* pTransParam);
    void slot_printProgressUpdate(QString, double dPrintedLen, double dRemainingLen,
                                  int nElapsedTime);
    void slot_printCompleted();
    void slot_commandResponse(int nCmd, _stuTransParam*, int nPendingCmd);
    // The board's link went down (false) or came up (true): the engine is off line in between,
    // so that a print request is refused instead of being sent to a board that cannot take it.
    void slot_boardLink(bool bUp);

private:
    friend class SpoolerTestAccess;

    void do_startPrint(bool check, _stuTransParam* p);
    void do_stopPrint(_stuTransParam* p);
    void do_checkPrnFile(_JOB_INFO* pJob, _stuTransParam* p);
    // Blocking print event to the hardware layer; afterwards p holds its result.
    void sendPrintEvent(int nEventType, _stuTransParam* p);
    void openHardware(int nPrinterId);
    void closeHardware();

    QPrinterCfgParam* m_pCfgParam = nullptr;
    int m_nPrinterId = 0;
    bool m_bHasPrinterId = false; // none at construction, so the first open always proceeds
    int m_nRealDoParam = 0;
    int m_nState = eState_Idle;
    int m_nPrevState = eState_Offline;
    int m_nSeqNo = 0;
    bool m_bLinkUp = true;
    // A started print whose completion has not come back yet: the engine leaves Offline only
    // after it, so that a late completion can never end a newer print.
    bool m_bPrintOut = false;

    QThread* m_pHalThread = nullptr;
    RealDo* m_pRealDo = nullptr;
    // Guards m_pRealDo against requestShutdown() from another thread.
    QMutex m_realDoMutex;
};
