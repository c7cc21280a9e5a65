/*
 * Keeps the shared printer status behind a read-write lock: readers share the lock, and SetStatus
 * updates both current and previous under one write lock. ReadOnce takes a reference, reads
 * through the member pointer it is given and releases the reference again. StatusName maps codes
 * to padded names for log lines.
 */
#include "QPrinterStatus.h"

#include <new>

namespace {
// Each name is padded to 21 characters; the CONNECTING name has a tab as its last character. Only
// codes 0 to 9 have an entry.
const QString kStatusNames[10] = {
    QStringLiteral("WB_STATUS_NOTSETUP   "),
    QStringLiteral("WB_STATUS_OFFLINE    "),
    QStringLiteral("WB_STATUS_CONNECTING\t"),
    QStringLiteral("WB_STATUS_IDLE       "),
    QStringLiteral("WB_STATUS_MANUALMOVE "),
    QStringLiteral("WB_STATUS_PRINTING   "),
    QStringLiteral("WB_STATUS_PAUSED     "),
    QStringLiteral("WB_STATUS_RESUMED    "),
    QStringLiteral("WB_STATUS_TERMINATING"),
    QStringLiteral("WB_STATUS_EXCEPTION  "),
};
} // namespace

QPrinterStatus::QPrinterStatus() = default;

QPrinterStatus::~QPrinterStatus() = default;

int QPrinterStatus::ReadOnce(int (QPrinterStatus::*read)())
{
    QPrinterStatus* pStatus = GetInstance();
    // A failed creation reads as not set up; there is then nothing to release.
    if (!pStatus)
        return WB_STATUS_NOTSETUP;
    const int nStatus = (pStatus->*read)();
    pStatus->Release();
    return nStatus;
}

QPrinterStatus* QPrinterStatus::GetInstance()
{
    QMutexLocker locker(&CreationMutex());
    return AcquireLocked(0, [] { return new (std::nothrow) QPrinterStatus(); });
}

int QPrinterStatus::GetStatus()
{
    QReadLocker locker(&m_lock);
    return m_nStatus;
}

int QPrinterStatus::GetPreviousStatus()
{
    QReadLocker locker(&m_lock);
    return m_nPreviousStatus;
}

void QPrinterStatus::SetStatus(int nStatus)
{
    QWriteLocker locker(&m_lock);
    // The old current value becomes previous even when the same status is set again. Setting IDLE
    // twice therefore leaves both current and previous at IDLE.
    m_nPreviousStatus = m_nStatus;
    m_nStatus = nStatus;
}

QString QPrinterStatus::StatusName(int nStatus)
{
    // Codes 10 and 11 exist in the status enum but lie outside the table, so they give an empty
    // name.
    if (nStatus < 0 || nStatus >= 10)
        return QString();
    return kStatusNames[nStatus];
}
