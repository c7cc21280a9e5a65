#include "QPrinterStatus.h"

#include <new>

QPrinterStatus* QPrinterStatus::s_pInstance = nullptr;
QMutex QPrinterStatus::s_instanceMutex;

namespace {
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

QPrinterStatus* QPrinterStatus::GetInstance()
{
    QMutexLocker locker(&s_instanceMutex);
    if (!s_pInstance) {
        s_pInstance = new (std::nothrow) QPrinterStatus();
        if (!s_pInstance)
            return nullptr;
    }
    s_pInstance->AddRef();
    return s_pInstance;
}

int QPrinterStatus::Release()
{
    // The creation mutex is held too, so GetInstance() on another thread can never hand out
    // the instance that is being deleted here.
    QMutexLocker locker(&s_instanceMutex);
    int nCount = 0;
    {
        QWriteLocker writeLocker(&m_lock);
        if (m_nRefCount == 0)
            return 0;
        nCount = --m_nRefCount;
    }
    if (nCount == 0) {
        if (s_pInstance == this)
            s_pInstance = nullptr;
        delete this;
    }
    return nCount;
}

void QPrinterStatus::AddRef()
{
    QWriteLocker locker(&m_lock);
    ++m_nRefCount;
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
    m_nPreviousStatus = m_nStatus;
    m_nStatus = nStatus;
}

QString QPrinterStatus::StatusName(int nStatus)
{
    if (nStatus < 0 || nStatus >= 10)
        return QString();
    return kStatusNames[nStatus];
}
