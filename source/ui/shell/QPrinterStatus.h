#pragma once

#include "CountedInstance.h"

#include <QReadWriteLock>
#include <QString>

// Printer state as the user interface shows it.
enum {
    WB_STATUS_NOTSETUP = 0,
    WB_STATUS_OFFLINE = 1,
    WB_STATUS_CONNECTING = 2,
    WB_STATUS_IDLE = 3,
    WB_STATUS_MANUALMOVE = 4,
    WB_STATUS_PRINTING = 5,
    WB_STATUS_PAUSED = 6,
    WB_STATUS_RESUMED = 7,
    WB_STATUS_TERMINATING = 8,
    WB_STATUS_COMPLETING = 9,
    WB_STATUS_CALIBRATING = 10,
    WB_STATUS_MACHINEPAUSED = 11
};

// The UI printer state, current and previous, for every thread. One process-wide instance,
// reference counted: GetInstance() takes a reference, Release() gives it back, the last
// Release() deletes it.
class QPrinterStatus : public CountedInstance<QPrinterStatus>
{
    friend class CountedInstance<QPrinterStatus>;

public:
    static QPrinterStatus* GetInstance();

    int GetStatus();
    int GetPreviousStatus();
    // One reading (read is GetStatus or GetPreviousStatus) for code that holds no reference:
    // WB_STATUS_NOTSETUP when there is no status.
    static int ReadOnce(int (QPrinterStatus::*read)() = &QPrinterStatus::GetStatus);
    // The current status becomes the previous one, in the same locked step.
    void SetStatus(int nStatus);

    // Fixed-width name of a status for log lines: 21 characters for 0 to 9, empty otherwise.
    static QString StatusName(int nStatus);

    virtual ~QPrinterStatus();

private:
    QPrinterStatus();

    QReadWriteLock m_lock;
    int m_nStatus = WB_STATUS_NOTSETUP;
    int m_nPreviousStatus = WB_STATUS_NOTSETUP;

};
