// Calibration prints through the engine: the pattern and parameter sent for each calibration
// setting, the board's refusal, and a board that goes off line during the print.

#include "EventWait.h"
#include "EngineHarness.h"

#include <QtTest>

namespace {

// Patterns end soon after they start, so each row waits only briefly for the completion answer.
jpsim::Config QuickCalibrationBoard()
{
    jpsim::Config cfg = FastBoard();
    cfg.calibrationMs = 1000; // 100 ms at the time scale
    return cfg;
}

// Counts the journal's calls of fn since it was last cleared.
int CountCalls(const char* fn)
{
    return int(Calls(fn).size());
}

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT

private slots:
    void patternAndParameter_data();
    void patternAndParameter();
    void refusedByBoard_data();
    void refusedByBoard();
    void nothingSentWithoutPattern_data();
    void nothingSentWithoutPattern();
    void boardOfflineDuringCalibration_data();
    void boardOfflineDuringCalibration();
};

// Each row stores type, calibrateType and subType in the settings store and expects
// SendCalibrateCmd to receive code and param. For types 3 and 4 with calibrateType 1, param
// changes with subType, as the colour rows show.
void TestCalibration::patternAndParameter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("calibrateType");
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("param");

    QTest::newRow("nozzle check") << 0 << 0 << 0 << 1 << 0;
    QTest::newRow("mechanical angle check") << 1 << 0 << 0 << 2 << 0;
    QTest::newRow("mechanical vertical check") << 2 << 0 << 0 << 3 << 0;
    QTest::newRow("left horizontal, colour 0") << 3 << 1 << 0 << 4 << 513;
    QTest::newRow("left horizontal, colour 3") << 3 << 1 << 3 << 4 << 769;
    QTest::newRow("left horizontal, type 2") << 3 << 2 << 1 << 4 << 2;
    QTest::newRow("right horizontal, colour 1") << 4 << 1 << 1 << 5 << 257;
    QTest::newRow("right horizontal, colour 2") << 4 << 1 << 2 << 5 << 1;
    QTest::newRow("bidirection horizontal") << 5 << 1 << 0 << 6 << 0;
    QTest::newRow("vertical") << 6 << 0 << 0 << 9 << 0;
    QTest::newRow("nozzle all check") << 7 << 0 << 0 << 13 << 4;
    QTest::newRow("check overlap vertical") << 8 << 0 << 0 << 22 << 0;
    QTest::newRow("step") << 9 << 0 << 0 << 15 << 0;
    QTest::newRow("mechanical cross head check") << 10 << 0 << 0 << 16 << 0;
    QTest::newRow("type 11") << 11 << 0 << 0 << 18 << 0;
}

void TestCalibration::patternAndParameter()
{
    QFETCH(int, type);
    QFETCH(int, calibrateType);
    QFETCH(int, subType);
    QFETCH(int, code);
    QFETCH(int, param);

    ProgramFolder folder;
    EngineHarness engine(QuickCalibrationBoard());
    QVERIFY(engine.storeOk());
    engine.store()->setCurCalibrationType(type);
    engine.store()->setCalibrationSubType(subType);
    engine.store()->set_CalibrateType(calibrateType);
    engine.open();
    // Cleared after open, so the checks below see only the calls the calibration request made.
    jpsim::clearJournal();

    engine.calibrate();
    // The request is answered when the board has finished the pattern.
    QTRY_COMPARE_WITH_TIMEOUT(engine.printAnswers.size(), 2, kEventWaitMs);
    // The answers arrive in this order: request 6 with code 0, the completing signal, then a type
    // 5 answer with code 0.
    QCOMPARE(engine.trace, (QStringList{"print 6 0", "completing", "print 5 0"}));
    QVERIFY(!engine.printAnswers[0].namesJob);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));

    const std::vector<jpsim::JournalEntry> sent = Calls("SendCalibrateCmd");
    QCOMPARE(int(sent.size()), 1);
    // For the row "left horizontal, colour 3", the single call carries the ints 4 and 769.
    QCOMPARE(sent[0].ints, (std::vector<long long>{code, param}));
    // Prepared like a job print, then the pattern.
    QCOMPARE(CallNames().mid(0, 6),
             (QStringList{"SetLanguage", "SetPrinterSetting_API", "SetSJobSetting", "SetSeviceSetting",
                          "SetUVOffsetDistToFw", "SendCalibrateCmd"}));
}

void TestCalibration::refusedByBoard_data()
{
    QTest::addColumn<int>("result");
    QTest::newRow("refused") << 0;
    QTest::newRow("busy") << 2;
}

void TestCalibration::refusedByBoard()
{
    QFETCH(int, result);

    ProgramFolder folder;
    EngineHarness engine(QuickCalibrationBoard());
    engine.open();
    // A board that reports moving for ever: any wait for it would never end.
    jpsim::forceStatus(JP_STATUS_MOVING);
    // SendCalibrateCmd returns result instead of succeeding: 0 in one row and 2 in the other.
    jpsim::injectFault("SendCalibrateCmd", result);

    engine.calibrate();
    // Both results end in 4002 and completing while the forced status stays moving, so the engine
    // does not wait on the board after a refusal.
    QTRY_COMPARE_WITH_TIMEOUT(engine.trace, (QStringList{"print 6 4002", "completing"}), kEventWaitMs);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    // 300 ms is three times the scaled pattern time, long enough for a stray completion answer to
    // show up.
    QTest::qWait(300);
    QCOMPARE(engine.printAnswers.size(), 1); // no completion answer
    jpsim::clearForcedStatus();
}

void TestCalibration::nothingSentWithoutPattern_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<QString>("answer");

    // Type 12, a negative type, and sub type 4 with calibrateType 1 lie outside the rows above and
    // end in 4002. A board that refuses the printer settings ends in 4028.
    QTest::newRow("type 12") << 12 << 0 << "" << "print 6 4002";
    QTest::newRow("negative type") << -1 << 0 << "" << "print 6 4002";
    QTest::newRow("horizontal, colour 4") << 3 << 4 << "" << "print 6 4002";
    QTest::newRow("settings refused by the board") << 0 << 0 << "SetPrinterSetting_API" << "print 6 4028";
}

void TestCalibration::nothingSentWithoutPattern()
{
    QFETCH(int, type);
    QFETCH(int, subType);
    QFETCH(QString, refuse);
    QFETCH(QString, answer);

    ProgramFolder folder;
    EngineHarness engine(QuickCalibrationBoard());
    engine.store()->setCurCalibrationType(type);
    engine.store()->setCalibrationSubType(subType);
    engine.store()->set_CalibrateType(1);
    engine.open();
    // An empty refuse column leaves every board call succeeding.
    if (!refuse.isEmpty())
        jpsim::injectFault(refuse.toStdString(), 0);

    engine.calibrate();
    QTRY_COMPARE_WITH_TIMEOUT(engine.trace, (QStringList{answer, "completing"}), kEventWaitMs);
    // The journal is not cleared here, so this counts every call since the harness reset the
    // board. Zero means no pattern was sent at any point.
    QCOMPARE(CountCalls("SendCalibrateCmd"), 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// The link goes and stays away, or comes back after one poll saw the board off line: the
// board lost the pattern either way.
void TestCalibration::boardOfflineDuringCalibration_data()
{
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("stays off line") << false;
    QTest::newRow("back after one off line poll") << true;
}

void TestCalibration::boardOfflineDuringCalibration()
{
    QFETCH(bool, comesBack);
    ProgramFolder folder;
    jpsim::Config board = FastBoard();
    // 600000 board ms scale to a minute, so the pattern is still running when the link drops.
    board.calibrationMs = 600000;
    EngineHarness engine(board);
    engine.open();
    engine.calibrate();
    // The link is dropped only after the pattern has gone to the board.
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("SendCalibrateCmd"), 1, kEventWaitMs);
    // Cleared so that BoardStatusSeen looks only at polls made after the link was dropped.
    jpsim::clearJournal();
    jpsim::setLink(false);
    if (comesBack) {
        // The link is restored only after a poll has returned off line, so the engine has seen the
        // board off line once.
        QTRY_VERIFY_WITH_TIMEOUT(BoardStatusSeen(JP_STATUS_OFFLINE), kEventWaitMs);
        jpsim::setLink(true);
    }

    // Both cases answer request 6 with 4002 and signal completing, as a refused pattern does.
    QTRY_COMPARE_WITH_TIMEOUT(engine.trace, (QStringList{"print 6 4002", "completing"}), kEventWaitMs);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, whose event loop delivers the queued requests and
// answers.
QTEST_GUILESS_MAIN(TestCalibration)
#include "tst_calibration.moc"
