// The hardware layer: print events and their timers, the hand-over of a job print to the print
// thread, the pending-command rule, and its life on the hardware thread up to a prompt shutdown.

#include "EventWait.h"
#include "EngineTestSupport.h"

#include "PrintThread.h"
#include "ProgramLog.h"
#include "PrinterGlobals.h"
#include "RealDo.h"


#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace enginetest;

namespace {

// One answer of signal_commandResponse: command, result, pending command, sequence number.
struct Answer
{
    int id;
    int code;
    int pending;
    int seq;
    // Defaults to 0, so an Answer written with four values expects result word 1 to be 0.
    int endedBy = 0; // result word 1: the operator's stop that ended a pending command
    // Used by QCOMPARE on QList<Answer>; all five fields must match.
    bool operator==(const Answer& o) const
    {
        return id == o.id && code == o.code && pending == o.pending && seq == o.seq && endedBy == o.endedBy;
    }
};

} // namespace

namespace QTest {
// Lets QCOMPARE print a mismatched Answer in readable form.
template <>
char* toString(const Answer& a)
{
    return QTest::toString(QStringLiteral("(id %1, code %2, pending %3, seq %4)")
                               .arg(a.id)
                               .arg(a.code)
                               .arg(a.pending)
                               .arg(a.seq));
}
} // namespace QTest

// Here the layer lives on the test thread, so its slots run at once when called; only the last
// test moves it onto a thread of its own.
class tst_RealDo : public QObject
{
    Q_OBJECT

signals:
    // Used only in the hardware-thread test, connected there as a blocking queued connection.
    void printEvent(int nEventType, _stuTransParam* p);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printEventsDriveStateAndTimers();
    void pauseAndResume_data();
    void pauseAndResume();
    void jobPrintIsHandedToThePrintThread();
    void refusedPreparationDoesNotStartThePrint_data();
    void refusedPreparationDoesNotStartThePrint();
    void startWithoutJobDoesNothing();
    void moveRefusedWhileACommandIsPending();
    void newerAsynchronousCommandDisplacesThePending();
    void asynchronousCommandOutsideIdleLeavesTheConnectTimer();
    void commandWithoutHandlerIsAnsweredAtOnce();
    void moveTakesItsAxisSettings_data();
    void moveTakesItsAxisSettings();
    void pendingOutcome_data();
    void pendingOutcome();
    void actionMonitorAnswersTheEndOfAMove_data();
    void actionMonitorAnswersTheEndOfAMove();
    void onTheHardwareThreadShutdownIsPrompt();

private:
    void createRealDo();
    void send(int id, int seq);
    QString path(const QString& name) const { return m_files.filePath(name); }

    QTemporaryDir m_program;
    QTemporaryDir m_files;
    QPrinterCfgParam* m_cfg = nullptr;
    RealDo* m_rd = nullptr;
    Recorder* m_recorder = nullptr;
    // Answers to commands, copied out of each result in arrival order.
    QList<Answer> m_answers;
};

void tst_RealDo::initTestCase()
{
    // Lets _stuTransParam* travel through the queued connections between threads.
    qRegisterMetaType<_stuTransParam*>("_stuTransParam*");
    QVERIFY(m_program.isValid());
    QVERIFY(m_files.isValid());
    QString error;
    QVERIFY2(installProgramData(m_program.path(), &error), qPrintable(error));
    // The layer's log goes to logrd.txt in the program directory, which
    // moveRefusedWhileACommandIsPending reads.
    InitLogger(m_program.path());
    m_cfg = openSettings(&error);
    QVERIFY2(m_cfg, qPrintable(error));
    m_cfg->set_bReversePrint(false);
    startBoard();
}

void tst_RealDo::cleanupTestCase()
{
    if (m_cfg)
        m_cfg->Release();
}

// A layer on this thread, initialised, its answers recorded.
void tst_RealDo::createRealDo()
{
    // Without moveToThread the layer runs on this thread, so timers and command answers are
    // handled here.
    m_rd = new RealDo(g_nPrinterId, 0);
    m_recorder = new Recorder;
    connect(m_rd, &RealDo::signal_printResponseEx, m_recorder, &Recorder::onResponse);
    connect(m_rd, &RealDo::signal_printCompleted, m_recorder, &Recorder::onCompleted);
    connect(m_rd, &RealDo::signal_commandResponse, this,
            [this](int id, _stuTransParam* p, int pending) {
                // The lambda takes the answer over: it copies result words 0 and 1 and the
                // sequence number, then deletes the parameter.
                m_answers << Answer{id, p->GetResult(0), pending, p->GetSeqNo(), p->GetResult(1)};
                delete p;
            });
    // Called directly; after this the connect timer is running, as printEventsDriveStateAndTimers
    // checks.
    m_rd->slot_initRealDo();
}

void tst_RealDo::init()
{
    resetBoard();
    m_answers.clear();
    // A new layer for each test, so state, pending command and timers always start from
    // construction.
    createRealDo();
}

void tst_RealDo::cleanup()
{
    delete m_rd;
    m_rd = nullptr;
    // Delivers signals still queued to the recorder before it is deleted.
    QCoreApplication::processEvents();
    delete m_recorder;
    m_recorder = nullptr;
    // Ends any board job a test left behind, such as the one pauseAndResume opens.
    Printer_Abort();
    jpsim::clearFaults();
    jpsim::clearForcedStatus();
}

void tst_RealDo::send(int id, int seq)
{
    // One int result slot; the sequence number shows which request an answer belongs to.
    auto* p = new _stuTransParam;
    p->Init(0, _stuTransParam::TypeInt);
    p->SetSeqNo(seq);
    // Direct call: a command answered at once is already in m_answers when send returns.
    m_rd->slot_command(id, p);
}

void tst_RealDo::printEventsDriveStateAndTimers()
{
    // A new layer is in the constructed state with its connect timer running.
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Constructed));
    QVERIFY(m_rd->isConnectTimerActive());

    _stuTransParam p;
    p.Init(0, _stuTransParam::TypeInt);
    // Prepare stops the connect timer and touches no board function.
    m_rd->slot_printEvent(ePipeline_printPrepare, &p);
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Printing));
    QVERIFY(!m_rd->isConnectTimerActive());
    QVERIFY(jpsim::journal().empty());   // no board call

    // Completion makes the layer idle and restarts the connect timer, with the delay-off timer
    // stopped.
    m_rd->slot_printEvent(ePipeline_printCompleted, &p);
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Idle));
    QVERIFY(m_rd->isConnectTimerActive());
    QVERIFY(!m_rd->isDelayOffTimerActive());
    QCOMPARE(p.GetResult(0), 0);

    // Urgent resume works with a null parameter and clears the pause flag.
    m_rd->slot_printEvent(ePipeline_UrgentResume, nullptr);
    QVERIFY(!m_rd->isPaused());
    // An unknown event leaves the result at 0.
    m_rd->slot_printEvent(99, &p);
    QCOMPARE(p.GetResult(0), 0);
}

void tst_RealDo::pauseAndResume_data()
{
    // minMs is the shortest time the blocking call may take: 2 s when the board accepts, 3 s when
    // it refuses with 4006 or 4007.
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("boardHasJob");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("code");

    QTest::newRow("pause") << int(ePipeline_printPause) << true << 2000 << 0;
    QTest::newRow("pause refused") << int(ePipeline_printPause) << false << 3000 << 4006;
    QTest::newRow("resume") << int(ePipeline_printResume) << true << 2000 << 0;
    QTest::newRow("resume refused") << int(ePipeline_printResume) << false << 3000 << 4007;
}

void tst_RealDo::pauseAndResume()
{
    QFETCH(int, event);
    QFETCH(bool, boardHasJob);
    QFETCH(int, minMs);
    QFETCH(int, code);

    // Opening the channel gives the board a job to pause; without it, the board refuses.
    if (boardHasJob)
        QVERIFY(Printer_Open() != nullptr);   // a job the board can pause
    _stuTransParam p;
    p.Init(0, _stuTransParam::TypeInt);
    m_rd->slot_printEvent(ePipeline_printPrepare, &p);
    // A resume needs a pause first; the parameter and journal are reset, so only the resume's call
    // is counted.
    if (event == ePipeline_printResume) {
        m_rd->slot_printEvent(ePipeline_printPause, &p);
        QCOMPARE(p.GetResult(0), boardHasJob ? 0 : 4006);
        p.Init(0, _stuTransParam::TypeInt);
        jpsim::clearJournal();
    }

    QElapsedTimer timer;
    timer.start();
    m_rd->slot_printEvent(event, &p);
    // The slot blocks for the whole time, so the elapsed time is measured around the call itself.
    QVERIFY2(timer.elapsed() >= minMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(p.GetResult(0), code);
    QCOMPARE(calls("Printer_PauseOrResume").size(), size_t(1));
    QVERIFY(m_rd->isPaused());   // only the urgent resume clears it

    // After a pause the delay-off timer runs; after a resume neither it nor the connect timer
    // runs.
    if (event == ePipeline_printPause) {
        // The delay-off timer runs from the pause on.
        QVERIFY(m_rd->isDelayOffTimerActive());
    } else {
        QVERIFY(!m_rd->isDelayOffTimerActive());
        QVERIFY(!m_rd->isConnectTimerActive());
    }
    m_rd->slot_printEvent(ePipeline_UrgentResume, nullptr);
    QVERIFY(!m_rd->isPaused());
}

void tst_RealDo::jobPrintIsHandedToThePrintThread()
{
    QVERIFY(writeRip(path("job.prn"), 256, 40, 4));
    _stuTransParam* p = newPrintRequest(path("job.prn"));
    _JOB_INFO* job = jobOf(p);
    // Unusual values, to show that the request the print thread gets carries the job's fields.
    job->PrintMode = 4;
    job->XCopyNum = 3;

    m_rd->slot_printEvent(ePipeline_printPrepare, p);
    m_rd->slot_printEvent(ePipeline_pPrintStart, p);
    // Answered at once; the transfer's answer comes later.
    QCOMPARE(p->GetResult(0), 0);
    QVERIFY(m_recorder->events.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->completed(), kEventWaitMs);
    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{0});
    // The answer is a separate request with one data item, whose job is a copy of the original and
    // not the same object.
    _stuTransParam* answer = m_recorder->responses.first();
    QVERIFY(answer != p);
    QCOMPARE(answer->nDataCount, 1);
    _JOB_INFO* copy = jobOf(answer);
    QVERIFY(copy && copy != job);
    QCOMPARE(copy->FilePathName, job->FilePathName);
    QCOMPARE(copy->PrintMode, 4);
    QCOMPARE(copy->XCopyNum, 3);

    // The board is prepared before the printer is opened.
    const QStringList order = callOrder({"SetLanguage", "SetPrinterSetting_API", "SetSJobSetting",
                                         "SetSeviceSetting", "SetUVOffsetDistToFw", "Printer_Open",
                                         "Printer_Close"});
    QCOMPARE(order, (QStringList{"SetLanguage", "SetPrinterSetting_API", "SetSJobSetting",
                                 "SetSeviceSetting", "SetUVOffsetDistToFw", "Printer_Open",
                                 "Printer_Close"}));
    // The test owns p and deletes it.
    deleteRequest(p);
}

void tst_RealDo::refusedPreparationDoesNotStartThePrint_data()
{
    QTest::addColumn<QString>("refused");
    // One row per preparation call, in the order the layer makes them.
    for (const char* fn : {"SetLanguage", "SetPrinterSetting_API", "SetSJobSetting",
                           "SetSeviceSetting", "SetUVOffsetDistToFw"})
        QTest::newRow(fn) << QString::fromLatin1(fn);
}

void tst_RealDo::refusedPreparationDoesNotStartThePrint()
{
    QFETCH(QString, refused);
    QVERIFY(writeRip(path("job.prn"), 64, 10, 4));
    // The fault makes the named call answer 0, so preparation fails at that step.
    QVERIFY(jpsim::injectFault(refused.toStdString(), 0));
    _stuTransParam* p = newPrintRequest(path("job.prn"));

    m_rd->slot_printEvent(ePipeline_printPrepare, p);
    m_rd->slot_printEvent(ePipeline_pPrintStart, p);
    // Start answers 4028 right away, without any print-thread answer.
    QCOMPARE(p->GetResult(0), 4028);

    // The preparation stops at the refusal and nothing reaches the print thread.
    const QStringList all = {"SetLanguage", "SetPrinterSetting_API", "SetSJobSetting",
                             "SetSeviceSetting", "SetUVOffsetDistToFw"};
    // The calls stop at the refused one: if SetSJobSetting refuses, only the first three appear.
    QCOMPARE(callOrder(all), all.mid(0, all.indexOf(refused) + 1));
    // Leaves time for a print thread, had one wrongly been started, to reach Printer_Open.
    QTest::qWait(300);
    QVERIFY(calls("Printer_Open").empty());
    QVERIFY(m_recorder->events.isEmpty());
    deleteRequest(p);
}

void tst_RealDo::startWithoutJobDoesNothing()
{
    _stuTransParam p;
    // One int item and no job: start answers 0 and neither calls the board nor emits anything.
    p.Init(1, _stuTransParam::TypeInt);
    m_rd->slot_printEvent(ePipeline_pPrintStart, &p);
    QCOMPARE(p.GetResult(0), 0);
    QTest::qWait(100);
    QVERIFY(jpsim::journal().empty());
    QVERIFY(m_recorder->events.isEmpty());
}

// A reserved command has no end the monitor knows: it stays pending until a stop or a newer command.
void tst_RealDo::moveRefusedWhileACommandIsPending()
{
    _stuTransParam p;
    p.Init(0, _stuTransParam::TypeInt);
    // The completion event makes the layer idle, the state in which a pending command stops the
    // connect timer.
    m_rd->slot_printEvent(ePipeline_printCompleted, &p);   // idle
    QVERIFY(m_rd->isConnectTimerActive());

    // Reserved 37 gets no answer yet: it stays pending, the state turns to async command, and the
    // action monitor starts.
    send(WB_CMD_RESERVED_37, 1);
    QVERIFY(m_answers.isEmpty());
    QCOMPARE(m_rd->pendingCommand(), int(WB_CMD_RESERVED_37));
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_AsyncCommand));
    QVERIFY(!m_rd->isConnectTimerActive());
    QVERIFY(m_rd->isActMonitorActive());

    // While 37 is pending, the two moves are refused with 4001 and the pending command named;
    // keep-wet is still answered 0, and 37 stays pending.
    send(WB_CMD_CAR_MOVE_LEFT, 2);
    send(WB_CMD_BELT_MOVE_FORWARD, 3);
    send(WB_CMD_KEEP_WET, 4);
    QCOMPARE(m_answers, (QList<Answer>{{WB_CMD_CAR_MOVE_LEFT, 4001, WB_CMD_RESERVED_37, 2},
                                       {WB_CMD_BELT_MOVE_FORWARD, 4001, WB_CMD_RESERVED_37, 3},
                                       {WB_CMD_KEEP_WET, 0, WB_CMD_RESERVED_37, 4}}));
    QCOMPARE(m_rd->pendingCommand(), int(WB_CMD_RESERVED_37));

    // The stop drops the pending command, which is answered at once, then answers itself.
    m_answers.clear();
    send(WB_CMD_STOP_MOVE, 5);
    QCOMPARE(m_answers.size(), 2);
    // The dropped command is answered 4001 with no pending command, and word 1 names the stop that
    // ended it.
    QCOMPARE(m_answers.at(0), (Answer{WB_CMD_RESERVED_37, 4001, -1, 4, WB_CMD_STOP_MOVE}));
    QCOMPARE(m_answers.at(1).id, int(WB_CMD_STOP_MOVE));
    QCOMPARE(m_answers.at(1).pending, -1);
    QCOMPARE(m_answers.at(1).seq, 5);
    QCOMPARE(m_rd->pendingCommand(), -1);
    // With nothing pending the layer is idle again: connect timer back, monitor stopped.
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Idle));
    QVERIFY(m_rd->isConnectTimerActive());
    QVERIFY(!m_rd->isActMonitorActive());

    // Each step also leaves its line in the layer's log.
    QFile log(m_program.filePath(QStringLiteral("logrd.txt")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char* line : {"[HAL]Received print event 4", "[HAL]Received command: 37",
                             "[HAL]Asynchronous command: 37, return code: 0",
                             "[HAL]Reject command: 0, pending command: 37",
                             "[HAL]Finished command: 44, return code: 0"})
        QVERIFY2(text.contains(QLatin1String(line)), line);
}

void tst_RealDo::newerAsynchronousCommandDisplacesThePending()
{
    send(WB_CMD_RESERVED_37, 1);
    // The newer asynchronous command takes the pending place, and the displaced one is answered
    // 4001 with the newer one as pending.
    send(WB_CMD_RESERVED_40, 2);
    QCOMPARE(m_answers, (QList<Answer>{{WB_CMD_RESERVED_37, 4001, WB_CMD_RESERVED_40, 2}}));
    QCOMPARE(m_rd->pendingCommand(), int(WB_CMD_RESERVED_40));
    QVERIFY(m_rd->isActMonitorActive());
}

void tst_RealDo::asynchronousCommandOutsideIdleLeavesTheConnectTimer()
{
    // Constructed, no print yet: the connect timer keeps running.
    send(WB_CMD_RESERVED_37, 1);
    // From the constructed state the connect timer is left running.
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Constructed));
    QVERIFY(m_rd->isConnectTimerActive());

    // Printing: it stays stopped, also when the command ends.
    _stuTransParam p;
    p.Init(0, _stuTransParam::TypeInt);
    m_rd->slot_printEvent(ePipeline_printPrepare, &p);
    send(WB_CMD_RESERVED_40, 2);
    send(WB_CMD_STOP_MOVE, 3);
    // The command neither changes the printing state nor restarts the timer.
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Printing));
    QVERIFY(!m_rd->isConnectTimerActive());
}

void tst_RealDo::commandWithoutHandlerIsAnsweredAtOnce()
{
    // Commands with no handler, unknown ids included, are answered 0 at once and leave nothing
    // pending.
    send(99, 1);
    send(-1, 2);
    send(WB_CMD_KEEP_WET, 3);
    QCOMPARE(m_answers, (QList<Answer>{{99, 0, -1, 1}, {-1, 0, -1, 2}, {WB_CMD_KEEP_WET, 0, -1, 3}}));
    QCOMPARE(m_rd->pendingCommand(), -1);
}

// Each axis gets settings of its own, so a move that read another axis's length, pulses per inch
// or speed, or the wrong failure code, shows. The board refuses, so the answer comes at once.
void tst_RealDo::moveTakesItsAxisSettings_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("printerType");
    // The values the board's MoveCmd received: move code, pulse count, speed.
    QTest::addColumn<QList<long long>>("moveCmd"); // code, pulses, speed
    QTest::addColumn<int>("failCode");

    // Carriage 10 mm at 50 pulses/mm, level 3 sent as 8 - 3; belt 10 mm at 100/mm, speed 4;
    // lift 2.5 mm at 20/mm, speed 2. A beam machine (type 1) swaps the belt's two codes.
    const QList<long long> left{JP_MOVE_CAR_LEFT, 500, 5}, right{JP_MOVE_CAR_RIGHT, 500, 5};
    const QList<long long> belt3{JP_MOVE_BELT_3, 1000, 4}, belt4{JP_MOVE_BELT_4, 1000, 4};
    const QList<long long> up{JP_MOVE_LIFT_UP, 50, 2}, down{JP_MOVE_LIFT_DOWN, 50, 2};
    const int car = EngineProtocol::eErr_MoveCar, step = EngineProtocol::eErr_StepBelt,
              height = EngineProtocol::eErr_CarHeight;
    QTest::newRow("left") << int(WB_CMD_CAR_MOVE_LEFT) << 0 << left << car;
    QTest::newRow("right") << int(WB_CMD_CAR_MOVE_RIGHT) << 0 << right << car;
    QTest::newRow("back, belt") << int(WB_CMD_BELT_MOVE_BACK) << 0 << belt4 << step;
    QTest::newRow("back, beam") << int(WB_CMD_BELT_MOVE_BACK) << 1 << belt3 << step;
    QTest::newRow("forward, belt") << int(WB_CMD_BELT_MOVE_FORWARD) << 0 << belt3 << step;
    QTest::newRow("forward, beam") << int(WB_CMD_BELT_MOVE_FORWARD) << 1 << belt4 << step;
    QTest::newRow("lift") << int(WB_CMD_CAR_LIFT) << 0 << up << height;
    QTest::newRow("lower") << int(WB_CMD_CAR_LOWER) << 1 << down << height;
}

void tst_RealDo::moveTakesItsAxisSettings()
{
    QFETCH(int, command);
    QFETCH(int, printerType);
    QFETCH(QList<long long>, moveCmd);
    QFETCH(int, failCode);

    // The other tests run with the settings as installed.
    struct Restore
    {
        // c is declared first, so it is set before the other members read the installed values
        // from it.
        QPrinterCfgParam* c;
        int type = c->get_PrinterType();
        double length = c->get_MoveLength(), zLength = c->get_ZMoveLength();
        double x = c->get_fPulsePerInchX(), y = c->get_fPulsePerInchY(), z = c->get_fPulsePerInchZ();
        int xSpeed = c->get_nXMoveSpeed(), ySpeed = c->get_nYMoveSpeed(), zSpeed = c->get_nZMoveSpeed();
        // Runs whenever the test leaves, also when a QVERIFY returns early, so the settings go
        // back before the next row.
        ~Restore()
        {
            c->set_PrinterType(type);
            c->set_MoveLength(length);
            c->set_ZMoveLength(zLength);
            c->set_fPulsePerInchX(x);
            c->set_fPulsePerInchY(y);
            c->set_fPulsePerInchZ(z);
            c->set_nXMoveSpeed(xSpeed);
            c->set_nYMoveSpeed(ySpeed);
            c->set_nZMoveSpeed(zSpeed);
        }
    } restore{m_cfg};
    QVERIFY(m_cfg->set_PrinterType(printerType));
    QVERIFY(m_cfg->set_MoveLength(10.0));
    QVERIFY(m_cfg->set_ZMoveLength(2.5));
    // Pulses per inch over 25.4: 1270 → 50 per mm, 2540 → 100 per mm, 508 → 20 per mm.
    QVERIFY(m_cfg->set_fPulsePerInchX(1270.0));
    QVERIFY(m_cfg->set_fPulsePerInchY(2540.0));
    QVERIFY(m_cfg->set_fPulsePerInchZ(508.0));
    QVERIFY(m_cfg->set_nXMoveSpeed(3));
    QVERIFY(m_cfg->set_nYMoveSpeed(4));
    QVERIFY(m_cfg->set_nZMoveSpeed(2));

    // MoveCmd answers 0, so the move fails at once with its axis's code and nothing is left
    // pending.
    QVERIFY(jpsim::injectFault("MoveCmd", 0));
    send(command, 1);
    const std::vector<jpsim::JournalEntry> calls = jpsim::journal("MoveCmd");
    QCOMPARE(int(calls.size()), 1);
    // Exactly one MoveCmd call, whose ints must be this axis's code, pulses and speed.
    QCOMPARE(QList<long long>(calls[0].ints.begin(), calls[0].ints.end()), moveCmd);
    QCOMPARE(m_answers, (QList<Answer>{{command, failCode, -1, 1}}));
    QCOMPARE(m_rd->pendingCommand(), -1);
}

// What one board status means for a pending command, tick by tick: W wait, D done,
// O ended off line, N not watched.
void tst_RealDo::pendingOutcome_data()
{
    // statuses are the board statuses fed in tick by tick; outcomes has one letter per tick.
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("outcomes");

    QTest::newRow("carriage until it stops") << 0 << QList<int>{7, 7, 1} << "WWD";
    QTest::newRow("carriage stops on finished") << 1 << QList<int>{5} << "D";
    QTest::newRow("belt stops off line") << 3 << QList<int>{7, 0} << "WO";
    QTest::newRow("lift waits for ready") << 5 << QList<int>{7, 5, 2, 1} << "WWWD";
    QTest::newRow("lower, five off line polls") << 6 << QList<int>{0, 0, 0, 0, 0} << "WWWWO";
    QTest::newRow("measure, ready again after off line polls not in a row")
        << 63 << QList<int>{0, 0, 0, 0, 7, 0, 0, 0, 0, 1} << "WWWWWWWWWO";
    QTest::newRow("lift, ready after one off line poll") << 5 << QList<int>{7, 0, 1} << "WWO";
    QTest::newRow("command without an end") << 37 << QList<int>{1, 0} << "NN";
}

void tst_RealDo::pendingOutcome()
{
    QFETCH(int, command);
    QFETCH(QList<int>, statuses);
    QFETCH(QString, outcomes);

    // These two carry state from tick to tick, as the monitor's do; pendingOutcome updates them,
    // so off-line polls add up over a row.
    int offlinePolls = 0;
    bool wasOffline = false;
    QString got;
    for (int status : statuses) {
        switch (RealDo::pendingOutcome(command, status, offlinePolls, wasOffline)) {
        case RealDo::ePending_Wait: got += 'W'; break;
        case RealDo::ePending_Done: got += 'D'; break;
        case RealDo::ePending_Offline: got += 'O'; break;
        case RealDo::ePending_NotWatched: got += 'N'; break;
        }
    }
    QCOMPARE(got, outcomes);
}

// The monitor's tick answers a pending move when the board is done with it; a lift on a board
// gone off line ends after five off line polls instead of waiting for ever.
void tst_RealDo::actionMonitorAnswersTheEndOfAMove_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("linkDrops");
    QTest::addColumn<int>("code");
    QTest::newRow("carriage move") << int(WB_CMD_CAR_MOVE_LEFT) << false << 0;
    QTest::newRow("lift") << int(WB_CMD_CAR_LIFT) << false << 0;
    QTest::newRow("lift, board off line") << int(WB_CMD_CAR_LIFT) << true << 4002;
}

void tst_RealDo::actionMonitorAnswersTheEndOfAMove()
{
    QFETCH(int, command);
    QFETCH(bool, linkDrops);
    QFETCH(int, code);

    _stuTransParam p;
    p.Init(0, _stuTransParam::TypeInt);
    // Idle first, so the command becomes pending and the action monitor's tick can answer it.
    m_rd->slot_printEvent(ePipeline_printCompleted, &p);   // idle
    send(command, 1);
    QCOMPARE(m_rd->pendingCommand(), command);
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_AsyncCommand));
    if (linkDrops)
        jpsim::setLink(false);

    // The monitor's tick, not a direct call, produces the answer, so the test waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_answers.isEmpty(), kEventWaitMs);
    QCOMPARE(m_answers, (QList<Answer>{{command, code, -1, 1}}));
    QCOMPARE(m_rd->pendingCommand(), -1);
    QCOMPARE(m_rd->hardwareState(), int(RealDo::eHal_Idle));
    // The end of the pending command restores idle, restarts the connect timer and stops the
    // monitor.
    QVERIFY(m_rd->isConnectTimerActive());
    QVERIFY(!m_rd->isActMonitorActive());
    jpsim::setLink(true);
}

// As the spooler runs it: the layer on its own thread, print events as blocking calls; a
// complete print, then the engine closing while the board holds a transfer back.
void tst_RealDo::onTheHardwareThreadShutdownIsPrompt()
{
    // The layer from init lives on this thread and is replaced here by one on a thread of its own.
    delete m_rd;
    m_rd = nullptr;
    delete m_recorder;

    jpsim::Config cfg = jpsim::configuration();
    cfg.timeScale = 1.0;
    // Real time, with no minimum print time and no finish hold: 8 KiB goes through the 64 KiB
    // buffer at once, while 4 MiB blocks a send.
    cfg.minPrintMs = 0;
    cfg.finishHoldMs = 0;
    cfg.bufferBytes = 64 * 1024;
    cfg.printBytesPerSec = 1024 * 1024;
    QVERIFY(jpsim::configure(cfg));
    // 256 / 8 bytes × 4 planes × 64 lines = 8192 bytes; the big file is 8192 / 8 × 4 × 1024 = 4
    // MiB.
    QVERIFY(writeRip(path("small.prn"), 256, 64, 4));            // 8 KiB of raster
    QVERIFY(writeRip(path("big.prn"), 8192, 1024, 4));           // 4 MiB of raster

    auto* hwThread = new QThread;
    m_rd = new RealDo(g_nPrinterId, 0);
    m_recorder = new Recorder;
    m_rd->moveToThread(hwThread);
    hwThread->start();
    // Blocking queued: each emit returns only after the slot has run on the hardware thread, so
    // the result can be read straight after.
    connect(this, &tst_RealDo::printEvent, m_rd, &RealDo::slot_printEvent,
            Qt::BlockingQueuedConnection);
    connect(m_rd, &RealDo::signal_printResponseEx, m_recorder, &Recorder::onResponse);
    connect(m_rd, &RealDo::signal_printCompleted, m_recorder, &Recorder::onCompleted);
    // Initialised on its own thread, so the layer's timers belong to that thread.
    QMetaObject::invokeMethod(m_rd, "slot_initRealDo", Qt::BlockingQueuedConnection);

    _stuTransParam* p = newPrintRequest(path("small.prn"));
    emit printEvent(ePipeline_printPrepare, p);
    emit printEvent(ePipeline_pPrintStart, p);
    QCOMPARE(p->GetResult(0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->completed(), kEventWaitMs);
    QCOMPARE(m_recorder->codes, QList<int>{0});
    // The completion event brings the layer back to idle before the second print.
    emit printEvent(ePipeline_printCompleted, p);
    deleteRequest(p);

    p = newPrintRequest(path("big.prn"));
    emit printEvent(ePipeline_printPrepare, p);
    emit printEvent(ePipeline_pPrintStart, p);
    QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.blockedSenders > 0; }, kEventWaitMs));
    // Pauses the board unless it is already paused, so the blocked send can never finish on its
    // own.
    QVERIFY(jpsim::view().paused || Printer_PauseOrResume());   // nothing moves any more

    // The engine's close: quit the hardware thread, then delete the layer.
    QElapsedTimer timer;
    timer.start();
    // Shutdown is asked before quit so the blocked transfer gives up; the thread must end, and the
    // layer be deleted, within 3 s.
    m_rd->requestShutdown();
    hwThread->quit();
    QVERIFY(hwThread->wait(5000));
    delete hwThread;
    delete m_rd;
    m_rd = nullptr;
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // One abort, and two closes, one for each of the two prints.
    QCOMPARE(calls("Printer_Abort").size(), size_t(1));
    QCOMPARE(calls("Printer_Close").size(), size_t(2));
    deleteRequest(p);
}

// Runs the tests under a QCoreApplication; the .moc include is needed for the Q_OBJECT class in
// this .cpp.
QTEST_GUILESS_MAIN(tst_RealDo)
#include "tst_realdo.moc"
