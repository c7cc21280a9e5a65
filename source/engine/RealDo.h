#pragma once

// The engine's hardware layer: the one object through which the spooler reaches the boards.
// Lives on the hardware thread; runs print events and maintenance commands, watches the board
// with timers and owns the print thread that streams RIP files.

#include "BoardPolling.h"
#include "EngineProtocol.h"
#include "TransParam.h"

#include <QObject>
#include <QSet>

#include <log4cplus/logger.h>

#include <JobPrintRecords.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

class QPrinterCfgParam;
class QThread;
class QTimer;
class PrintThread;

class RealDo : public QObject
{
    Q_OBJECT

public:
    // Hardware states.
    enum { eHal_Idle = 0, eHal_Printing = 1, eHal_AsyncCommand = 2, eHal_Constructed = 3 };

    static constexpr int kConnectIntervalMs = 3000;
    static constexpr int kActMonitorIntervalMs = 1000;
    static constexpr int kBoardStatusIntervalMs = 800;
    static constexpr int kDelayOffMs = 2000;
    static constexpr int kPauseResumeWaitMs = 2000;
    static constexpr int kRefusedExtraWaitMs = 1000;
    static constexpr int kOfflinePolls = boardpoll::kOfflinePolls;

    RealDo(int nPrinterId, int nParam);
    ~RealDo() override;

    // --- print preparation ---
    // Pushes language, printer setting, job setting, service setting and UV offsets to the
    // board; 0, or 4028 at the first call the board refuses (the rest are not sent).
    int do_setBoardParams();
    // Writes every field the settings give into ps; every other byte keeps its content.
    void fillPrinterSetting(_PRINTER_SETTING* ps);
    // SetUVOffsetDistToFw with the eight offsets and the print sense; false when refused.
    bool do_setUVOffsetDist();

    // --- calibration print (holds this thread until the board has finished) ---
    bool do_calibrationPrint(int* pnError = nullptr);

    // --- maintenance commands: true = goes on on the board, finished by the action monitor ---
    bool dispatchCommand(int nCmdId, _stuTransParam* p);
    bool cmd_setSprayWhileIdle(_stuTransParam* p);
    bool cmd_getTemperature(_stuTransParam* p);
    bool cmd_setTemperature(_stuTransParam* p);
    bool cmd_getVoltage(_stuTransParam* p);
    bool cmd_setVoltage(_stuTransParam* p);
    bool cmd_stopMove(_stuTransParam* p);
    bool cmd_cancelMeasureHeight(_stuTransParam* p);
    bool cmd_measureHeight(_stuTransParam* p);
    // --- firmware update and waveform download (answered when they return) ---
    bool cmd_updateFirmware(_stuTransParam* p);
    bool cmd_downloadWaveform(_stuTransParam* p);

    // --- operations of the layer that nothing in the program calls yet; kept for its callers ---
    // Board head-row census into the settings store.
    bool do_updateHeadRows();
    // Opens the job's file and reads its header: 4003 / 4004 and false on failure.
    bool do_checkPrnHeader(_stuTransParam* p);
    // Clears the paused flag.
    void do_resetPrintState();
    // Stores 4014 in p.
    void do_setPrintPassError(_stuTransParam* p);

    // What the action monitor makes of one board status for a pending command.
    enum PendingOutcome { ePending_NotWatched, ePending_Wait, ePending_Done, ePending_Offline };
    // offlinePolls counts the polls of status 0 in a row and wasOffline records that one was
    // seen at all; the caller keeps both between ticks.
    static PendingOutcome pendingOutcome(int nCmdId, int boardStatus, int& offlinePolls,
                                         bool& wasOffline);

    // Thread-safe; for the engine's close. Ends every wait of this layer and of the print thread
    // on the board at once (the waits then report 4002) and stops a running transfer at its next
    // send; a send the board holds back is abandoned by the destructor.
    void requestShutdown();
    bool isShuttingDown() const { return m_bShutdown.load(); }
    // Sleeps ms milliseconds on the calling thread; false when a shutdown cut the sleep short.
    bool sleepUnlessShutdown(int ms);

    // Inspection, on the layer's own thread.
    int hardwareState() const { return m_nHalState; }
    int pendingCommand() const { return m_nPendingCmd; }
    bool isPaused() const { return m_bPaused; }
    bool isConnectTimerActive() const;
    bool isActMonitorActive() const;
    bool isDelayOffTimerActive() const;
    // The layer's printer setting block; null before slot_initRealDo.
    _PRINTER_SETTING* printerSettingBlock() { return m_printerSetting ? &*m_printerSetting : nullptr; }

signals:
    void signal_printResponseEx(_stuTransParam* pTransParam);
    void signal_PrintThread_printEvent(_stuTransParam* pTransParam);
    void signal_commandResponse(int nCmdId, _stuTransParam* pTransParam, int nPendingCmd);
    void signal_printCompleted();
    void signal_writeData(unsigned char** ppData, int nLength, int* pResult);
    void signal_waitWrite();
    void signal_waitForUserConfirm(int nType, int* pResult);
    void signal_trap(int nTrapId, _stuTransParam* pTransParam);

public slots:
    void slot_printCompleted();
    void slot_initRealDo();
    void slot_deInitRealDo();
    void slot_command(int nCmdId, _stuTransParam* pTransParam);
    void slot_actMonitor();
    void slot_connectTimerProc();
    void slot_printEvent(int nEventType, _stuTransParam* pTransParam);
    void slot_delayOffTimerAfterPrint();
    void slot_delayOffTimerOnPaused();
    void slot_boardStsTimerProc();
    void slot_printResponseEx(_stuTransParam* pTransParam);

private:
    void setPending(int nCmdId, _stuTransParam* p);
    void clearPending();
    void answerDisplaced(_stuTransParam* displaced, int displacedId, int nPendingCmd);
    void startJobPrint(_stuTransParam* p);
    void shutDownPrintThread();

    int m_nPrinterId;
    int m_nParam;
    log4cplus::Logger m_logger;
    QPrinterCfgParam* m_pCfgParam = nullptr;
    int m_nHalState = eHal_Constructed;

    QTimer* m_pConnectTimer = nullptr;
    QTimer* m_pActMonitor = nullptr;
    QTimer* m_pBoardStsTimer = nullptr;
    QTimer* m_pDelayOffTimer = nullptr;

    int m_nPendingCmd = -1;
    _stuTransParam* m_pPendingParam = nullptr;
    int m_nPendingOfflinePolls = 0;
    bool m_bPendingWasOffline = false;
    bool m_bPaused = false;

    std::optional<_PRINTER_SETTING> m_printerSetting;

    QThread* m_pPrintThread = nullptr;
    PrintThread* m_pPrintWorker = nullptr;
    // Requests handed to the print thread and not yet passed on; freed with the layer when
    // their answer can no longer be delivered.
    QSet<_stuTransParam*> m_printRequests;

    std::atomic<bool> m_bShutdown{false};
    std::mutex m_shutdownMutex; // guards the sleep below and m_pPrintWorker against requestShutdown
    std::condition_variable m_shutdownCond;
};
