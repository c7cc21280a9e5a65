#pragma once

// What a maintenance page lives in, as the main window sets it up: a temporary program folder
// with its settings store, a fresh simulated board, the main window's form with the user log over
// it, and the engine on its own thread. Every answer to a maintenance command is noted, handed to
// the route a rig sets and then deleted, as the main window does.

#include "EngineThread.h"
#include "EventWait.h"
#include "FileRead.h"
#include "ProgramFixture.h"
#include "QStatusMessage.h"
#include "Spooler.h"
#include "TransParam.h"
#include "WBParvexForm.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <QFileInfo>
#include <QMainWindow>
#include <QPair>
#include <QVector>

#include <functional>
#include <memory>

class PageRig : public QObject
{
public:
    // The board keeps its records in memory unless board names a state file to start from;
    // editIni runs on the copied printer.ini before the settings store loads it.
    explicit PageRig(const jpsim::Config& board = jpsim::Config(), bool manualClock = false,
                     const std::function<QByteArray(const QByteArray&)>& editIni = nullptr)
        : m_program(editIni)
    {
        Spooler::registerMetaTypes();
        jpsim::reset();
        jpsim::Config cfg = board;
        if (cfg.statePath.empty())
            cfg.statePath = ":memory:";
        jpsim::configure(cfg);
        if (manualClock)
            jpsim::useManualClock(true);
        SystemInit();

        m_ui.setupUi(&m_window);
        QStatusMessage::SetUserLogFolder(m_program.path());
        m_log = QStatusMessage::GetInstance(&m_ui, &m_window);

        m_engine.reset(new EngineThread);
        connect(m_engine->spooler(), &Spooler::signal_maintainResponse, this, &PageRig::onAnswer);
        m_engine->open(kTestPrinterId);
    }
    // A rig deletes its page first: answers still on their way are then only freed.
    ~PageRig() override
    {
        m_route = nullptr;
        m_engine->close();
        m_engine->finish(this);
        if (m_log)
            while (m_log->Release() > 0) {
            }
        QStatusMessage::SetUserLogFolder(QString());
        jpsim::clearFaults();
        SystemClose();
    }
    PageRig(const PageRig&) = delete;
    PageRig& operator=(const PageRig&) = delete;

    bool ok() const { return m_program.ok() && m_log; }
    QPrinterCfgParam* store() const { return m_program.store(); }
    QString iniPath() const { return PrinterIni(m_program.path()); }
    QString iniFolder() const { return QFileInfo(iniPath()).path(); }
    QMainWindow* window() { return &m_window; }
    int peek() { return m_engine->peek(); }
    // The user log file's text.
    QString UserLog() const { return ReadText(m_program.path() + QStringLiteral("/loguser.txt")); }

    QVector<QPair<int, int>> answers; // command id, result code

protected:
    ProgramFixture m_program;
    QMainWindow m_window;
    Ui_WBParvexClass m_ui;
    QStatusMessage* m_log = nullptr;
    std::unique_ptr<EngineThread> m_engine;
    // Where the main window would hand an answer; the rig deletes it afterwards.
    std::function<void(int, _stuTransParam*)> m_route;

private:
    void onAnswer(int id, _stuTransParam* p)
    {
        answers << qMakePair(id, p ? p->GetResult(0) : 0);
        if (m_route)
            m_route(id, p);
        delete p;
    }
};
