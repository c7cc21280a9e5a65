#pragma once

// The engine's data pump: lives alone on the print thread and, for each file print, streams
// the RIP file to the board (front to back, or header first and then the raster lines from
// the last), or hands the board a layout of copies of the file.

#include "BoardPolling.h"
#include "PrtHeader.h"
#include "TransParam.h"

#include <QObject>

#include <JobPrint.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QPrinterCfgParam;

class PrintThread : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeaderSize = 84;
    static constexpr int kChunkSize = 65536;       // unit of a forward transfer
    static constexpr int kPollIntervalMs = boardpoll::kPollIntervalMs;
    static constexpr int kSettleMs = boardpoll::kSettleMs;
    static constexpr int kOfflinePolls = boardpoll::kOfflinePolls;
    static constexpr int kMaxPathBytes = 263;      // path room in a placement record

    PrintThread();
    ~PrintThread() override;

    // The copy print of the job in element 0 of p: -1 without doing anything when the header
    // or the record is missing, else 0 (the answer and the completion have been sent).
    int do_multiImagePrint(const _PRT_HEADER* header, _stuTransParam* p);

    // Thread-safe. Ends the wait for the board at once (4002), stops a running transfer
    // between two sends, and makes every later print end without touching the board.
    void requestShutdown();
    bool isShuttingDown() const { return m_bShutdown.load(); }
    // True from just before the first send of a transfer until the last send has returned;
    // a send that the board holds back can then only be woken by Printer_Abort.
    bool isTransferring() const { return m_bTransferring.load(); }

signals:
    void signal_printCompleted();
    void signal_printResponseEx(_stuTransParam* pTransParam);

public slots:
    void slot_PrintThread_printEvent(_stuTransParam* pTransParam);

private:
    int sendForward(int fd, JP_HANDLE handle, qint64 fileSize, char* buffer);
    int sendReverse(int fd, JP_HANDLE handle, qint64 fileSize, qint64 line, char* buffer,
                    qint64 bufferSize);
    int waitForBoard();
    // The code of a send the board did not take whole: 4002 off line, else 4010.
    int sendFailure();
    // Sleeps ms milliseconds; false when a shutdown cut the sleep short.
    bool sleepUnlessShutdown(int ms);
    void finish(_stuTransParam* p);

    QPrinterCfgParam* m_pCfgParam = nullptr;
    std::atomic<bool> m_bShutdown{false};
    std::atomic<bool> m_bTransferring{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepCond;
};
