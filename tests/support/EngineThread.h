#pragma once

// The print engine on a thread of its own, as the main window runs it: the open, the state peek
// and the close are blocking calls on the engine's thread.

#include "EventWait.h"
#include "Spooler.h"
#include "TransParam.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

class EngineThread
{
public:
    EngineThread()
        : m_spooler(new Spooler)
    {
        m_spooler->moveToThread(&m_thread);
        m_thread.start();
    }
    ~EngineThread() { finish(nullptr); }

    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    Spooler* spooler() const { return m_spooler; }

    void open(int nPrinterId)
    {
        auto* p = new _stuTransParam;
        p->Init(0, _stuTransParam::TypeInt);
        Spooler* spooler = m_spooler;
        QMetaObject::invokeMethod(
            spooler, [spooler, nPrinterId, p] { spooler->slot_open(nPrinterId, p); },
            Qt::BlockingQueuedConnection);
    }

    int peek()
    {
        int state = -1;
        Spooler* spooler = m_spooler;
        QMetaObject::invokeMethod(
            spooler, [spooler, &state] { spooler->slot_peekPrinterStatus(state); },
            Qt::BlockingQueuedConnection);
        return state;
    }

    // The shutdown request first, so that a close queued behind a long board wait is taken at once.
    void close()
    {
        m_spooler->requestShutdown();
        Spooler* spooler = m_spooler;
        QMetaObject::invokeMethod(spooler, [spooler] { spooler->slot_close(); }, Qt::BlockingQueuedConnection);
    }

    // Ends the thread and deletes the engine; answers it posted to receiver are then taken, so
    // that their records are freed. Safe to call again: the destructor calls it too.
    void finish(QObject* receiver)
    {
        m_thread.quit();
        m_thread.wait();
        delete m_spooler;
        m_spooler = nullptr;
        if (receiver)
            QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
    }

private:
    QThread m_thread;
    Spooler* m_spooler = nullptr;
};

// Waits until the engine has handled everything queued to it before, and takes the answers it
// posted meanwhile: a request that went out before has then been answered, so its absence shows.
// False when the engine did not get there within the ceiling.
inline bool SettleEngine(QObject* engine)
{
    const auto reached = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(engine, [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!QTest::qWaitFor([&reached] { return reached->load(); }, kEventWaitMs))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}
