// The spooler with its hardware layer and print thread running against the simulated board:
// the answers of a whole print, the file check, refused requests, pause and resume, stop, a
// board that goes off line, maintenance sequence numbers, and closing while a print runs.

#include "EventWait.h"
#include "EngineHarness.h"
#include "LogCapture.h"
#include "RipWriter.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Long enough that a stream at the slow rate below is still being sent seconds later.
jpsim::Config SlowStreamBoard()
{
    // At this rate the 1 MiB raster of largeRip takes about 13 seconds to stream. The 64 KiB
    // buffer fills early, so the print thread ends up waiting on the board.
    jpsim::Config cfg = FastBoard();
    cfg.printBytesPerSec = 8 * 1024; // 80 KiB/s at the time scale
    cfg.bufferBytes = 64 * 1024;
    return cfg;
}

// Counts the journal entries recorded under one function name.
int CountCalls(const char* fn)
{
    return int(Calls(fn).size());
}

} // namespace

// Each test builds a ProgramFolder and an EngineHarness, sometimes with a slower board
// configuration, and opens the engine. It then sends print, pause, resume, stop, calibration, trap
// or maintenance requests and checks the answers, the trace of answers, the state given by peek()
// and the calls the simulated board recorded.
class TestSpoolerEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void idleBeforeOpenAndAfter();
    void openForAnotherPrinter();
    void wholePrint();
    void fileCheckRefuses_data();
    void fileCheckRefuses();
    void refusedInState_data();
    void refusedInState();
    void otherRequestTypesAnsweredUnchanged_data();
    void otherRequestTypesAnsweredUnchanged();
    void pauseAndResume();
    void failedPauseStaysPaused();
    void failedResumePausesAgain();
    void stopDuringTransfer();
    void boardOfflineDuringPrint();
    void followsTheBoardsLink_data();
    void followsTheBoardsLink();
    void traps_data();
    void traps();
    void maintenanceNumberedAndFinishedByLatest();
    void maintenanceWhilePrintingKeepsPrinting();
    void closeWhilePrinting();
    void closeDuringCalibration();

private:
    // Writes a raster file with riptool and returns the path even on failure, after logging a
    // warning.
    QString writeRip(const QString& name, const riptool::RipLayout& layout);
    QString smallRip() { return writeRip(QStringLiteral("small.prn"), riptool::RipLayout()); }
    // 1024 lines make the file large enough that, on the slow board, a print is still running
    // while the test acts.
    QString largeRip()
    {
        riptool::RipLayout layout;
        layout.lines = 1024; // 1 MiB of raster
        return writeRip(QStringLiteral("large.prn"), layout);
    }

    // Replaced by init() before every test function.
    std::unique_ptr<QTemporaryDir> m_files;
};

void TestSpoolerEngine::init()
{
    m_files.reset(new QTemporaryDir);
    QVERIFY(m_files->isValid());
}

QString TestSpoolerEngine::writeRip(const QString& name, const riptool::RipLayout& layout)
{
    const QString path = m_files->filePath(name);
    std::string error;
    if (!riptool::WriteRipFile(path.toStdString(), layout, &error))
        qWarning("cannot write %s: %s", qPrintable(path), error.c_str());
    return path;
}

void TestSpoolerEngine::idleBeforeOpenAndAfter()
{
    ProgramFolder folder;
    EngineHarness engine;
    // peek() works before open() and reports Idle.
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    engine.open();
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    // A second open for the same printer adds no second hardware side.
    engine.open();
    engine.maintain(WB_CMD_KEEP_WET);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestSpoolerEngine::openForAnotherPrinter()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    // Replaces the hardware side instead of running a second one beside it.
    engine.open(kShippedPrinterId + 1);
    engine.maintain(WB_CMD_KEEP_WET);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestSpoolerEngine::wholePrint()
{
    ProgramFolder folder;
    EngineHarness engine;
    QVERIFY(engine.storeOk());
    engine.open();
    const QString file = smallRip();

    engine.print(file);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    // The trace records each print answer as "print <type> <code>". The first answer accepts the
    // print.
    QCOMPARE(engine.trace, QStringList{"print 1 0"});
    QCOMPARE(engine.peek(), int(Spooler::eState_Printing));

    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 3, kEventWaitMs);
    // The print thread answers type 1 again. "completing" is followed by the completion answer,
    // type 5.
    QCOMPARE(engine.trace, (QStringList{"print 1 0", "print 1 0", "completing", "print 5 0"}));
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    // The engine freed both job records: no answer names one.
    for (const EngineAnswer& a : engine.printAnswers)
        QVERIFY(!a.namesJob);

    // The board was prepared, then received the file byte for byte.
    QCOMPARE(CountCalls("SetPrinterSetting_API"), 1);
    QCOMPARE(CountCalls("Printer_Open"), 1);
    QCOMPARE(CountCalls("Printer_Close"), 1);
    qint64 sent = 0;
    // Each Printer_Send result is added up, and the sum must equal the file size.
    for (const jpsim::JournalEntry& e : Calls("Printer_Send"))
        sent += e.result;
    QCOMPARE(sent, QFileInfo(file).size());
}

void TestSpoolerEngine::fileCheckRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");

    // A missing file gives 4003, a header cut to 83 bytes gives 4004, and a wrong size or bad
    // header values give 4005.
    QTest::newRow("missing file") << "missing" << 4003;
    QTest::newRow("83 bytes") << "short" << 4004;
    QTest::newRow("one byte too long") << "long" << 4005;
    QTest::newRow("one byte too short") << "truncated" << 4005;
    QTest::newRow("3 bits per pixel") << "badheader" << 4005;
    QTest::newRow("zero resolution") << "nodpi" << 4005;
}

void TestSpoolerEngine::fileCheckRefuses()
{
    QFETCH(QString, kind);
    QFETCH(int, code);

    riptool::RipLayout layout;
    // Four lines of zeros keep the file small. Each row then changes one thing about it.
    layout.lines = 4;
    layout.pattern = riptool::Pattern::Zero;
    if (kind == "short")
        layout.headerBytes = 83;
    else if (kind == "long")
        layout.extraBytes = 1;
    else if (kind == "truncated")
        layout.truncateBytes = 1;
    else if (kind == "badheader")
        layout.bitsPerPixel = 3;
    else if (kind == "nodpi")
        layout.ydpi = 0;
    const QString file = kind == "missing" ? m_files->filePath("none.prn")
                                           : writeRip(QStringLiteral("bad.prn"), layout);

    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::clearJournal();
    engine.print(file);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.printAnswers[0].code, code);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    // Nothing reached the board, and no print thread answer or completion follows.
    QCOMPARE(CountCalls("SetPrinterSetting_API"), 0);
    QCOMPARE(CountCalls("Printer_Open"), 0);
    // Leaves time for a late answer to reach the trace, where none may appear.
    QTest::qWait(300);
    QCOMPARE(engine.trace, QStringList{QStringLiteral("print 1 %1").arg(code)});
}

// Type 1 is print, 2 pause, 3 resume, 4 stop and 6 calibration. Each is refused with 501 in the
// state named by the row, and the state does not change.
void TestSpoolerEngine::refusedInState_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expectedState");

    QTest::newRow("pause while idle") << "idle" << 2 << int(Spooler::eState_Idle);
    QTest::newRow("resume while idle") << "idle" << 3 << int(Spooler::eState_Idle);
    QTest::newRow("stop while idle") << "idle" << 4 << int(Spooler::eState_Idle);
    QTest::newRow("resume while printing") << "printing" << 3 << int(Spooler::eState_Printing);
    QTest::newRow("print while printing") << "printing" << 1 << int(Spooler::eState_Printing);
    QTest::newRow("calibration while printing")
        << "printing" << 6 << int(Spooler::eState_Printing);
    QTest::newRow("print while a lift is pending") << "maintain" << 1 << int(Spooler::eState_Maintain);
    QTest::newRow("stop while a lift is pending") << "maintain" << 4 << int(Spooler::eState_Maintain);
}

void TestSpoolerEngine::refusedInState()
{
    QFETCH(QString, setup);
    QFETCH(int, type);
    QFETCH(int, expectedState);

    ProgramFolder folder;
    // The slow board keeps the large print running while the refused request is made.
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    if (setup == "printing") {
        engine.print(largeRip());
        QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
        QCOMPARE(engine.printAnswers[0].code, 0);
    } else if (setup == "maintain") {
        // A lift that never ends while the board reports moving.
        jpsim::forceStatus(JP_STATUS_MOVING);
        engine.maintain(WB_CMD_CAR_LIFT);
        // Waits until the board has the lift, so the engine is in Maintain with the lift pending.
        QTRY_COMPARE_WITH_TIMEOUT(jpsim::view().moveCode, int(JP_MOVE_LIFT_UP), kEventWaitMs);
    }
    // Counts the answers already in, so only the refused request's answer is checked.
    const int before = engine.printAnswers.size();
    jpsim::clearJournal();

    if (type == 1)
        engine.print(smallRip());
    else if (type == 6)
        engine.calibrate();
    else
        engine.simple(type);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), before + 1, kEventWaitMs);
    QCOMPARE(engine.printAnswers.last().id, type);
    QCOMPARE(engine.printAnswers.last().code, 501);
    QCOMPARE(engine.peek(), expectedState);
    // Nothing was sent to the hardware layer.
    QCOMPARE(CountCalls("Printer_PauseOrResume"), 0);
    QCOMPARE(CountCalls("SetLanguage"), 0);

    // Ends the pending lift and aborts a running print, so nothing carries into the next test.
    jpsim::clearForcedStatus();
    if (setup == "printing")
        Printer_Abort();
}

// Types 5, 9 and 7 are answered with code 0 at once, and the engine stays Idle.
void TestSpoolerEngine::otherRequestTypesAnsweredUnchanged_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("completion sent as a request") << 5;
    QTest::newRow("unknown type") << 9;
    QTest::newRow("concatenated list") << 7;
}

void TestSpoolerEngine::otherRequestTypesAnsweredUnchanged()
{
    QFETCH(int, type);
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    engine.simple(type);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.printAnswers[0].id, type);
    QCOMPARE(engine.printAnswers[0].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestSpoolerEngine::pauseAndResume()
{
    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    engine.print(largeRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);

    engine.simple(Spooler::ePrint_Pause);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.printAnswers[1].id, 2);
    QCOMPARE(engine.printAnswers[1].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Paused));
    // The board's own paused flag follows the engine's state.
    QVERIFY(jpsim::view().paused);

    engine.simple(Spooler::ePrint_Resume);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 3, kEventWaitMs);
    QCOMPARE(engine.printAnswers[2].id, 3);
    QCOMPARE(engine.printAnswers[2].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Printing));
    QVERIFY(!jpsim::view().paused);

    // Waits for the print thread to complete before the harness is destroyed.
    Printer_Abort();
    QTRY_COMPARE_WITH_TIMEOUT(engine.trace.contains("completing"), true, kEventWaitMs);
}

void TestSpoolerEngine::failedPauseStaysPaused()
{
    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    engine.print(largeRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);

    // The board refuses the pause, and the answer is 4006. The engine still ends up Paused.
    jpsim::injectFault("Printer_PauseOrResume", 0);
    engine.simple(Spooler::ePrint_Pause);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.printAnswers[1].code, 4006);
    QCOMPARE(engine.peek(), int(Spooler::eState_Paused));
    Printer_Abort();
}

void TestSpoolerEngine::failedResumePausesAgain()
{
    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    engine.print(largeRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    engine.simple(Spooler::ePrint_Pause);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.printAnswers[1].code, 0);

    jpsim::clearJournal();
    // The board refuses the resume. The answer carries 4007, and the engine pauses the board
    // again.
    jpsim::injectFault("Printer_PauseOrResume", 0);
    engine.simple(Spooler::ePrint_Resume);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 3, kEventWaitMs);
    // The answer carries the resume's failure, not the later pause's result.
    QCOMPARE(engine.printAnswers[2].id, 3);
    QCOMPARE(engine.printAnswers[2].code, 4007);
    QCOMPARE(engine.peek(), int(Spooler::eState_Paused));
    // The refused resume, then the pause event that follows it.
    QCOMPARE(CountCalls("Printer_PauseOrResume"), 2);
    Printer_Abort();
}

void TestSpoolerEngine::stopDuringTransfer()
{
    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    engine.print(largeRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    // The print thread is held back by the board's full buffer.
    QTRY_VERIFY_WITH_TIMEOUT(jpsim::view().blockedSenders > 0, kEventWaitMs);

    // The job page aborts the board's print itself, then asks the engine to stop.
    Printer_Abort();
    // Printer_Abort() and the stop race each other. Either way the transfer ends with "print 1
    // 4010" and the engine returns to Idle.
    engine.simple(Spooler::ePrint_Stop);
    QTRY_COMPARE_WITH_TIMEOUT(engine.trace.contains("completing"), true, kEventWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!engine.trace.filter(QRegularExpression(QStringLiteral("^print 4 "))).isEmpty(),
                             kEventWaitMs);
    QVERIFY(engine.trace.contains("print 1 4010"));
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    QTest::qWait(300);
    // Which comes first is up to the threads: the stop ends the print (no completion answer),
    // or the cut transfer ended it and the stop finds the engine idle.
    if (engine.trace.contains("print 4 0"))
        QVERIFY(!engine.trace.contains("print 5 0"));
    else
        QVERIFY(engine.trace.contains("print 4 501") && engine.trace.contains("print 5 0"));
}

void TestSpoolerEngine::boardOfflineDuringPrint()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    engine.print(smallRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    // Once the whole file is on the board, the link goes.
    QVERIFY(jpsim::waitFor(
        [](const jpsim::View& v) { return !v.jobs.empty() && v.jobs.front().closed; }, kEventWaitMs));
    jpsim::setLink(false);

    QTRY_COMPARE_WITH_TIMEOUT(engine.trace.contains("completing"), true, kEventWaitMs);
    // The print thread's answer reports the lost link as 4002. The completion answer, type 5,
    // follows it.
    QCOMPARE(engine.printAnswers[1].id, 1);
    QCOMPARE(engine.printAnswers[1].code, 4002);
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 3, kEventWaitMs);
    QCOMPARE(engine.printAnswers[2].id, 5);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// The main window passes the board's link messages on. Off line the engine refuses a print;
// a print that was out when the link went is answered and completed, and the engine leaves
// Offline only once that print has ended and the link is up.
void TestSpoolerEngine::followsTheBoardsLink_data()
{
    QTest::addColumn<bool>("printing");
    QTest::addColumn<bool>("upBeforeTheEnd");
    QTest::newRow("idle") << false << false;
    QTest::newRow("printing, link back after the print ended") << true << false;
    QTest::newRow("printing, link back before the print ended") << true << true;
}

void TestSpoolerEngine::followsTheBoardsLink()
{
    QFETCH(bool, printing);
    QFETCH(bool, upBeforeTheEnd);
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    auto link = [&engine](bool up) {
        // Runs the slot on the spooler's thread and waits for it to return, so the peek() that
        // follows sees the new state.
        QMetaObject::invokeMethod(engine.spooler(), "slot_boardLink", Qt::BlockingQueuedConnection, Q_ARG(bool, up));
    };
    if (!printing) {
        link(false);
        QCOMPARE(engine.peek(), int(Spooler::eState_Offline));
        engine.print(smallRip());
        QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
        // Off line, a print is refused with 501 and nothing reaches the board.
        QCOMPARE(engine.printAnswers[0].code, 501);
        QVERIFY(jpsim::journal("SetPrinterSetting_API").empty());
        link(true);
        QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
        return;
    }

    // The board holds the print thread's wait until the test lets it go.
    jpsim::forceStatus(JP_STATUS_MOVING, -1);
    engine.print(smallRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    link(false);
    QCOMPARE(engine.peek(), int(Spooler::eState_Offline));
    if (upBeforeTheEnd) {
        link(true);
        // The link is back, but the print has not ended, so the engine stays Offline.
        QCOMPARE(engine.peek(), int(Spooler::eState_Offline));
    }
    jpsim::clearForcedStatus();
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 3, kEventWaitMs);
    QCOMPARE(engine.printAnswers[2].id, 5);
    // After the print ends, the engine is Idle only if the link came back in the meantime.
    QCOMPARE(engine.peek(), int(upBeforeTheEnd ? Spooler::eState_Idle : Spooler::eState_Offline));
    if (!upBeforeTheEnd) {
        link(true);
        QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    }
}

// Trap 3 changes nothing. Trap 2 makes the engine Offline, and trap 1 brings it back. Trap 12
// alone during a print is not passed on, but after 11 both are. Trap 10 pauses and trap 7 stops.
void TestSpoolerEngine::traps_data()
{
    QTest::addColumn<bool>("printing");
    QTest::addColumn<QVector<int>>("traps");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("forwarded");

    QTest::newRow("3: no state change")
        << false << QVector<int>{3} << int(Spooler::eState_Idle) << QStringList{"trap 3"};
    QTest::newRow("2 then 1: off line and back")
        << false << QVector<int>{2} << int(Spooler::eState_Offline) << QStringList{"trap 2"};
    QTest::newRow("12 while printing: dropped")
        << true << QVector<int>{12} << int(Spooler::eState_Printing) << QStringList{};
    QTest::newRow("11 then 12: urgent stop and release")
        << true << QVector<int>{11, 12} << int(Spooler::eState_Printing)
        << QStringList{"trap 11", "trap 12"};
    QTest::newRow("10 while printing: paused")
        << true << QVector<int>{10} << int(Spooler::eState_Paused) << QStringList{"trap 10"};
    QTest::newRow("7 while printing: stopped")
        << true << QVector<int>{7} << int(Spooler::eState_Idle) << QStringList{"trap 7"};
}

void TestSpoolerEngine::traps()
{
    QFETCH(bool, printing);
    QFETCH(QVector<int>, traps);
    QFETCH(int, state);
    QFETCH(QStringList, forwarded);

    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    if (printing) {
        engine.print(largeRip());
        QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    }
    jpsim::clearJournal();
    for (int id : traps)
        engine.trap(id, 77);
    // The peek waits behind the traps (and any pause they caused) on the engine thread.
    QCOMPARE(engine.peek(), state);
    const auto forwardedTraps = [&engine] {
        return engine.trace.filter(QRegularExpression("^trap "));
    };
    // Passed-on traps reach the trace asynchronously, so the comparison is retried.
    QTRY_COMPARE_WITH_TIMEOUT(forwardedTraps(), forwarded, kEventWaitMs);
    // Only an alarm pauses the board.
    QCOMPARE(CountCalls("Printer_PauseOrResume"), traps == QVector<int>{10} ? 1 : 0);

    if (state == Spooler::eState_Offline) {
        // Trap 1 after trap 2 returns the engine to Idle.
        engine.trap(1);
        QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    }
    if (printing)
        Printer_Abort();
}

void TestSpoolerEngine::maintenanceNumberedAndFinishedByLatest()
{
    ProgramFolder folder;
    // Captures the "log.spooler" messages so the sequence numbers in them can be checked.
    LogCapture log("log.spooler");
    EngineHarness engine;
    engine.open();
    // A lift that stays pending while the board reports moving, then a quick command.
    jpsim::forceStatus(JP_STATUS_MOVING);
    engine.maintain(WB_CMD_CAR_LIFT);
    engine.maintain(WB_CMD_KEEP_WET);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    const QStringList lines = log.take();
    // The lift is numbered 1 and the keep-wet command 2.
    QVERIFY(lines.contains("[SPR]Issue maintain command 5, seqno: 1"));
    QVERIFY(lines.contains("[SPR]Issue maintain command 44, seqno: 2"));
    QCOMPARE(engine.maintainAnswers[0].id, int(WB_CMD_KEEP_WET));
    QCOMPARE(engine.maintainAnswers[0].seqNo, 2);
    // Answered while the lift is pending: the engine stays in Maintain.
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));

    jpsim::clearForcedStatus();
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[1].id, int(WB_CMD_CAR_LIFT));
    QCOMPARE(engine.maintainAnswers[1].code, 0);
    // The pending lift answers for the latest command and ends Maintain.
    QCOMPARE(engine.maintainAnswers[1].seqNo, 2);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestSpoolerEngine::maintenanceWhilePrintingKeepsPrinting()
{
    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    engine.print(largeRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    engine.maintain(WB_CMD_KEEP_WET);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    // Maintenance during a print is numbered from 1 and is answered without leaving Printing.
    QCOMPARE(engine.maintainAnswers[0].seqNo, 1);
    QCOMPARE(engine.peek(), int(Spooler::eState_Printing));
    Printer_Abort();
}

void TestSpoolerEngine::closeWhilePrinting()
{
    ProgramFolder folder;
    EngineHarness engine(SlowStreamBoard());
    engine.open();
    engine.print(largeRip());
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    // The print thread is held by the full board buffer when close() is called.
    QTRY_VERIFY_WITH_TIMEOUT(jpsim::view().blockedSenders > 0, kEventWaitMs);

    QElapsedTimer timer;
    timer.start();
    engine.close();
    // Within a few poll intervals, not after the rest of the file.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
}

void TestSpoolerEngine::closeDuringCalibration()
{
    ProgramFolder folder;
    jpsim::Config board = FastBoard();
    // jobs is non-empty once the calibration has reached the board.
    board.calibrationMs = 600000; // never ends on its own during the test
    EngineHarness engine(board);
    engine.open();
    engine.calibrate();
    QTRY_VERIFY_WITH_TIMEOUT(!jpsim::view().jobs.empty(), kEventWaitMs);

    QElapsedTimer timer;
    timer.start();
    engine.close();
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // The calibration request was answered before the close.
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.printAnswers[0].id, 6);
    // Calibration is type 6. Closing the engine answers it with 4002.
    QCOMPARE(engine.printAnswers[0].code, 4002);
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSpoolerEngine)
#include "tst_spooler_engine.moc"
