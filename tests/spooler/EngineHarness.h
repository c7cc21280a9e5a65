#pragma once

// The print engine running on its own threads against a fresh simulated board, driven the way
// the main window and the pages drive it: requests through queued signals, the open, close and
// state peek through blocking ones, and every answer taken (and its record deleted) on the
// test's thread.

#include "EngineThread.h"
#include "JobInfo.h"
#include "QPrinterCfgParam.h"
#include "RealDo.h"
#include "SettingsFixture.h"
#include "Spooler.h"
#include "TransParam.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>

// One answer as the test saw it; the record itself is deleted on arrival.
struct EngineAnswer
{
    int id = 0;           // request type or command id
    int code = 0;         // result word 0
    int seqNo = 0;
    bool namesJob = false; // pointer element 0 still names a job
    QVector<double> doubles;
    qint64 atMs = 0;      // since the harness started
};

// True once a board-status query in the journal has returned status.
inline bool BoardStatusSeen(int status)
{
    for (const jpsim::JournalEntry& e : jpsim::journal("GetBoardStatus"))
        if (e.result == status)
            return true;
    return false;
}

// Board timings shortened tenfold, so that moves, lifts and prints take a fraction of a second.
inline jpsim::Config FastBoard()
{
    jpsim::Config cfg;
    cfg.timeScale = 0.1;
    cfg.statePath = ":memory:";
    return cfg;
}

class EngineHarness : public QObject
{
    Q_OBJECT

public:
    explicit EngineHarness(const jpsim::Config& board = FastBoard())
    {
        jpsim::reset();
        jpsim::configure(board);
        SystemInit();

        int err = 0;
        m_store = QPrinterCfgParam::GetInstance(&err, 0);

        m_clock.start();
        m_engine.reset(new EngineThread);
        Spooler* spooler = m_engine->spooler();

        connect(this, &EngineHarness::signal_printRequest, spooler, &Spooler::slot_printProc);
        connect(this, &EngineHarness::signal_maintainRequest, spooler, &Spooler::slot_maintain);
        connect(spooler, &Spooler::signal_printResponse, this, &EngineHarness::onPrintResponse);
        connect(spooler, &Spooler::signal_maintainResponse, this,
                &EngineHarness::onMaintainResponse);
        connect(spooler, &Spooler::signal_printCompleting, this, &EngineHarness::onCompleting);
        connect(spooler, &Spooler::signal_trap, this, &EngineHarness::onTrap);
    }

    ~EngineHarness() override
    {
        close();
        // Answers still on their way are taken, so that their records are freed.
        m_engine->finish(this);
        if (m_store)
            m_store->Release();
        SystemClose();
    }

    bool storeOk() const { return m_store != nullptr; }
    QPrinterCfgParam* store() const { return m_store; }
    Spooler* spooler() const { return m_engine->spooler(); }

    void open(int nPrinterId = kShippedPrinterId)
    {
        m_engine->open(nPrinterId);
        m_open = true;
    }

    void close()
    {
        if (!m_open)
            return;
        m_engine->close();
        m_open = false;
    }

    int peek() { return m_engine->peek(); }

    // Sends request 1 for the file, or request 6 for a calibration job.
    void print(const QString& file)
    {
        auto* job = new _JOB_INFO;
        job->FilePathName = file;
        job->nJobType = _JOB_INFO::JobTypeFilePrint;
        request(Spooler::ePrint_Print, job);
    }

    void calibrate()
    {
        request(Spooler::ePrint_Calibration, new _JOB_INFO);
    }

    void request(int type, _JOB_INFO* job)
    {
        auto* p = new _stuTransParam;
        p->Init(1, _stuTransParam::TypePointer);
        p->SetPointer(job, 0);
        emit signal_printRequest(type, p);
    }

    // Requests 2, 3, 4 and the others without a payload.
    void simple(int type)
    {
        auto* p = new _stuTransParam;
        p->Init(0, _stuTransParam::TypeInt);
        emit signal_printRequest(type, p);
    }

    void maintain(int nCmdId, int doubles = 0)
    {
        auto* p = new _stuTransParam;
        p->Init(doubles, doubles > 0 ? _stuTransParam::TypeDouble : _stuTransParam::TypeInt);
        emit signal_maintainRequest(nCmdId, p);
    }

    void maintainInt(int nCmdId, int value)
    {
        auto* p = new _stuTransParam;
        p->Init(1, _stuTransParam::TypeInt);
        p->SetInt(value, 0);
        emit signal_maintainRequest(nCmdId, p);
    }

    // A trap as the hardware layer would raise it, with the alarm code in element 0.
    void trap(int nTrapId, int nCode = 0)
    {
        auto* p = new _stuTransParam;
        p->Init(1, _stuTransParam::TypeInt);
        p->SetInt(nCode, 0);
        QMetaObject::invokeMethod(m_engine->spooler(), "slot_trap", Qt::QueuedConnection,
                                  Q_ARG(int, nTrapId), Q_ARG(_stuTransParam*, p));
    }

    // Ordered trace of everything the engine answered: "print 1 0", "completing", "cmd 5 4001",
    // "trap 3".
    QStringList trace;
    QVector<EngineAnswer> printAnswers;
    QVector<EngineAnswer> maintainAnswers;

    qint64 elapsedMs() const { return m_clock.elapsed(); }

signals:
    void signal_printRequest(int type, _stuTransParam* p);
    void signal_maintainRequest(int nCmdId, _stuTransParam* p);

private:
    static EngineAnswer take(int id, _stuTransParam* p, qint64 atMs)
    {
        EngineAnswer a;
        a.id = id;
        a.atMs = atMs;
        if (p) {
            a.code = p->GetResult(0);
            a.seqNo = p->GetSeqNo();
            void* job = nullptr;
            a.namesJob = p->GetPointer(&job, 0) && job;
            for (int i = 0; i < p->nDataCount; ++i) {
                double v = 0;
                if (p->GetDouble(&v, i))
                    a.doubles << v;
            }
        }
        delete p;
        return a;
    }

    void onPrintResponse(int type, _stuTransParam* p)
    {
        printAnswers << take(type, p, elapsedMs());
        trace << QStringLiteral("print %1 %2").arg(type).arg(printAnswers.last().code);
    }

    void onMaintainResponse(int nCmd, _stuTransParam* p)
    {
        maintainAnswers << take(nCmd, p, elapsedMs());
        trace << QStringLiteral("cmd %1 %2").arg(nCmd).arg(maintainAnswers.last().code);
    }

    void onCompleting() { trace << QStringLiteral("completing"); }

    void onTrap(int nTrapId, _stuTransParam* p)
    {
        trace << QStringLiteral("trap %1").arg(nTrapId);
        delete p;
    }

    std::unique_ptr<EngineThread> m_engine;
    QPrinterCfgParam* m_store = nullptr;
    QElapsedTimer m_clock;
    bool m_open = false;
};

// Board calls of one function from the journal, in call order.
inline std::vector<jpsim::JournalEntry> Calls(const std::string& fn)
{
    return jpsim::journal(fn);
}

// Names of the board calls after the journal was last cleared, in order, without the
// status queries the timers make.
inline QStringList CallNames(const QStringList& skip = {QStringLiteral("GetBoardStatus"),
                                                        QStringLiteral("GetBoardError")})
{
    QStringList names;
    for (const jpsim::JournalEntry& e : jpsim::journal()) {
        const QString fn = QString::fromStdString(e.fn);
        if (!skip.contains(fn))
            names << fn;
    }
    return names;
}
