// The engine's answers as the running program receives them, queued from the engine thread:
// result codes in words in the user log, refusals (501) of pause, resume and stop, the
// collision alarm; and the page's own refusals when the engine is not in the state a button
// needs.

#include "PrintRig.h"

#include "QPrinterParamSetting_Konica.h"

// One PrintRig serves every test: initTestCase builds it, and init resets the displayed status and
// both counters, so each test judges only what its own answers add.
class TestPrintAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void resultCodesInWords_data();
    void resultCodesInWords();
    void answersMoveTheDisplay_data();
    void answersMoveTheDisplay();
    void carCollision();
    void buttonsCheckTheEngineFirst();

private:
    // User-log texts written since the last call.
    QStringList NewLogTexts();
    // Posts the answer and a marker after it; answers arrive in order.
    void Answer(int request, int result);

    // Owned here; it is created in initTestCase and deleted in cleanupTestCase.
    PrintRig* m_rig = nullptr;
    // How many user-log lines NewLogTexts has already handed out.
    int m_logSeen = 0;
    // How many answer lines in the program log have already been accounted for; Answer waits for
    // exactly one more.
    int m_answersSeen = 0;
};

void TestPrintAnswers::initTestCase()
{
    m_rig = new PrintRig;
    m_rig->Start();
    QVERIFY(m_rig->ok());
    // The print-settings page's start-up command has been answered.
    QVERIFY(m_rig->Wait([&] { return m_rig->UserLog().join('\n').contains(QLatin1String("Cleaning spray is")); }));
}

void TestPrintAnswers::cleanupTestCase()
{
    delete m_rig;
}

void TestPrintAnswers::init()
{
    m_rig->page()->updatePrinterStatus(WB_STATUS_IDLE);
    m_rig->messages.clear();
    // Called only for its side effect of marking every line so far as seen.
    NewLogTexts();
    m_answersSeen = m_rig->Answers().size();
}

QStringList TestPrintAnswers::NewLogTexts()
{
    const QStringList log = m_rig->UserLog();
    // For example, with 5 lines seen and 7 in the log, the last 2 are returned and the count
    // becomes 7; this assumes the log only grows.
    const QStringList added = log.mid(m_logSeen);
    m_logSeen = log.size();
    return added;
}

void TestPrintAnswers::Answer(int request, int result)
{
    m_rig->PostPrintAnswer(request, result);
    // The answer is posted in a queue from the engine thread, so the wait counts answer lines
    // until there is exactly one more than before.
    const int expected = m_answersSeen + 1;
    QVERIFY(m_rig->Wait([&] { return m_rig->Answers().size() == expected; }));
    m_answersSeen = expected;
    // The newest line must be this answer, e.g. request 4 with result 4015 reads "4 4015".
    QCOMPARE(m_rig->Answers().last(), QStringLiteral("%1 %2").arg(request).arg(result));
}

void TestPrintAnswers::resultCodesInWords_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // The codes the engine stores in print answers, and a few more of each family.
    QTest::newRow("501") << 501 << "The printer is not ready, please retry later.";
    QTest::newRow("505") << 505 << "Failed to initialize print task.";
    QTest::newRow("1005") << 1005 << "Failed to open the RIP file.";
    QTest::newRow("4001") << 4001 << "The printer is in motion, please retry later.";
    QTest::newRow("4002") << 4002 << "The printer is in OFFLINE mode.";
    QTest::newRow("4003") << 4003 << "Failed to open prt file.";
    QTest::newRow("4004") << 4004 << "Failed to read prt file.";
    QTest::newRow("4005") << 4005 << "The size of prt file is not correct.";
    QTest::newRow("4006") << 4006 << "Failed to pause.";
    QTest::newRow("4007") << 4007 << "Failed to resume.";
    QTest::newRow("4008") << 4008 << "Failed to copy print.";
    QTest::newRow("4009") << 4009 << "Failed to open printer.";
    QTest::newRow("4010") << 4010 << "Failed to send data.";
    QTest::newRow("4011") << 4011 << "Failed to upgrade board.";
    QTest::newRow("4012") << 4012 << "Failed to write head wave.";
    QTest::newRow("4019") << 4019 << "Failed to move car.";
    QTest::newRow("4023") << 4023 << "Failed to set car height.";
    QTest::newRow("4026") << 4026 << "Failed to step belt.";
    QTest::newRow("4028") << 4028 << "Failed to set the print parameter for the head board";
    QTest::newRow("4030") << 4030 << "Failed to communicate with the head board.";
    // The expected text keeps its trailing comma and space exactly as the page writes it.
    QTest::newRow("4032 ends in a comma") << 4032 << "Failed to connect to the peripheral board, ";
    QTest::newRow("4049 as 4021") << 4049 << "Failed to read the car height.";
    QTest::newRow("4053") << 4053 << "The print travel is out of scope, please check the margin or image width.";
    QTest::newRow("4056") << 4056 << "The press roller is not ready.";
    // Codes without a text fall back to "Unknown error:" followed by the number, as the negative
    // row shows too.
    QTest::newRow("4054 has no text") << 4054 << "Unknown error: 4054";
    QTest::newRow("concatenation") << 7 << "can't be concatenated due to different print mode";
    QTest::newRow("negative") << -3 << "Unknown error: -3";
}

void TestPrintAnswers::resultCodesInWords()
{
    QFETCH(int, code);
    QFETCH(QString, text);

    QSignalSpy calibration(m_rig->page(), &QQuickPrint::signal_calibrationResponse);
    // Request 1 is a print start: the code's text comes first, then the start failure, with one
    // calibration signal carrying 5, and the status stays Idle.
    Answer(1, code);
    QCOMPARE(NewLogTexts(), QStringList({text, "Print start failed."}));
    QCOMPARE(calibration.count(), 1);
    QCOMPARE(calibration.at(0).at(0).toInt(), 5);
    QCOMPARE(m_rig->statusText(), QStringLiteral("Idle"));

    // The machine-control page asks for the same texts.
    QString asked;
    // The same translation is filled into an output string, and it must match the user-log text
    // exactly.
    m_rig->page()->slot_translateErrorCode(code, asked);
    QCOMPARE(asked, text);
}

void TestPrintAnswers::answersMoveTheDisplay_data()
{
    // Status set before the answer, request number, result code, expected status after, status
    // label, print button text, new user-log lines, and the first arguments of calibration signals
    // in order.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("printText");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("calibration");

    const QString notReady = "The printer is not ready, please retry later.";
    QTest::newRow("stop refused: back to paused")
        << int(WB_STATUS_TERMINATING) << 4 << 501 << int(WB_STATUS_PAUSED) << "Paused" << "  Resume"
        << QStringList({notReady, "Printing is paused."}) << QList<int>();
    QTest::newRow("pause refused: shown paused")
        << int(WB_STATUS_PRINTING) << 2 << 501 << int(WB_STATUS_PAUSED) << "Paused" << "  Resume"
        << QStringList({notReady, "Printing is paused."}) << QList<int>();
    // A pause answered with 0 after the job went idle changes nothing and logs nothing.
    QTest::newRow("pause answered after the job went idle")
        << int(WB_STATUS_IDLE) << 2 << 0 << int(WB_STATUS_IDLE) << "Idle" << "  Print" << QStringList() << QList<int>();
    QTest::newRow("resume refused: stays paused")
        << int(WB_STATUS_PAUSED) << 3 << 501 << int(WB_STATUS_PAUSED) << "Paused" << "  Resume"
        << QStringList({notReady, "Printing is paused."}) << QList<int>();
    QTest::newRow("resume failed on the board")
        << int(WB_STATUS_PAUSED) << 3 << 4007 << int(WB_STATUS_PAUSED) << "Paused" << "  Resume"
        << QStringList({"Failed to resume.", "Printing is paused."}) << QList<int>();
    QTest::newRow("resumed") << int(WB_STATUS_PAUSED) << 3 << 0 << int(WB_STATUS_PRINTING) << "Printing..."
                             << "  Pause" << QStringList({"Printing is Resumed."}) << QList<int>();
    QTest::newRow("stopped") << int(WB_STATUS_TERMINATING) << 4 << 0 << int(WB_STATUS_IDLE) << "Idle" << "  Print"
                             << QStringList({"Printing was terminated."}) << QList<int>({4});
    QTest::newRow("completed") << int(WB_STATUS_COMPLETING) << 5 << 0 << int(WB_STATUS_IDLE) << "Idle" << "  Print"
                               << QStringList({"Printing was completed."}) << QList<int>({3});
    QTest::newRow("first answer to a print") << int(WB_STATUS_PRINTING) << 1 << 0 << int(WB_STATUS_PRINTING)
                                             << "Printing..." << "  Pause" << QStringList() << QList<int>();
    // A request number that no other row uses still logs its code's text, and the status stays as
    // it was.
    QTest::newRow("unknown request") << int(WB_STATUS_PRINTING) << 9 << 4010 << int(WB_STATUS_PRINTING)
                                     << "Printing..." << "  Pause" << QStringList({"Failed to send data."})
                                     << QList<int>();
}

void TestPrintAnswers::answersMoveTheDisplay()
{
    QFETCH(int, before);
    QFETCH(int, request);
    QFETCH(int, result);
    QFETCH(int, after);
    QFETCH(QString, statusText);
    QFETCH(QString, printText);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, calibration);

    // Through printing, as a print would get there.
    m_rig->page()->updatePrinterStatus(WB_STATUS_PRINTING);
    // For example, the stopped row goes Printing and then Terminating; NewLogTexts then discards
    // the lines those changes wrote.
    m_rig->page()->updatePrinterStatus(before);
    NewLogTexts();
    QSignalSpy calibrationSpy(m_rig->page(), &QQuickPrint::signal_calibrationResponse);
    Answer(request, result);

    // This reads the shared status object, not just the label, so the stored state and the display
    // are checked separately.
    QCOMPARE(UiStatusNow(), after);
    QCOMPARE(m_rig->statusText(), statusText);
    QCOMPARE(m_rig->printButton()->text(), printText);
    QCOMPARE(NewLogTexts(), texts);
    QList<int> told;
    // Collects each emitted signal's first argument; rows that expect no signal compare with an
    // empty list.
    for (const QList<QVariant>& args : calibrationSpy)
        told << args.at(0).toInt();
    QCOMPARE(told, calibration);
    // Nothing was printing: no job is recorded.
    QVERIFY(m_rig->probe().finished().isEmpty());
}

void TestPrintAnswers::carCollision()
{
    m_rig->page()->updatePrinterStatus(WB_STATUS_PRINTING);
    NewLogTexts();
    QSignalSpy cleared(m_rig->page(), &QQuickPrint::signal_clearAlarm);
    // A stop answer with 4015 while printing: the status goes to Idle, the rig answers one message
    // dialog with its first button, and the clear-alarm signal is sent once with 1000.
    Answer(4, 4015);

    // The answer is handled first, then the operator is asked to clear the alarm.
    QCOMPARE(UiStatusNow(), int(WB_STATUS_IDLE));
    QCOMPARE(m_rig->messages,
             QStringList({"Car collision detected.\n\nPlease clear the alarm and then press OK to continue...  "}));
    QCOMPARE(NewLogTexts(), QStringList({"Car collision detected.", "The alarm was cleared by user."}));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(cleared.at(0).at(0).toInt(), 1000);
}

void TestPrintAnswers::buttonsCheckTheEngineFirst()
{
    // Clearing the journal lets CountCalls count only the calls this test makes.
    jpsim::clearJournal();
    // Stop while the engine is idle: the board is still told, nothing is asked of the engine.
    m_rig->page()->updatePrinterStatus(WB_STATUS_PRINTING);
    NewLogTexts();
    // The display says printing but the engine is idle: the board is aborted once, the status
    // drops to Idle, and one line is logged.
    m_rig->stopButton()->click();
    QCOMPARE(m_rig->CountCalls("Printer_Abort"), 1);
    QCOMPARE(UiStatusNow(), int(WB_STATUS_IDLE));
    QCOMPARE(NewLogTexts(), QStringList({"The printer is idle, please retry later."}));

    // Pause shown while the engine is idle: refused, the stored state stays paused, so the next
    // press resumes and is refused the same way.
    m_rig->page()->updatePrinterStatus(WB_STATUS_PRINTING);
    NewLogTexts();
    // The first press pauses and the second resumes the stored state, and each is refused with the
    // same idle text.
    m_rig->printButton()->click();
    QCOMPARE(UiStatusNow(), int(WB_STATUS_PAUSED));
    m_rig->printButton()->click();
    QCOMPARE(UiStatusNow(), int(WB_STATUS_PRINTING));
    QCOMPARE(NewLogTexts(), QStringList({"The printer is idle, please retry later.",
                                         "The printer is idle, please retry later."}));
    QVERIFY(SettleEngine(g_pSpooler));
    // Once the engine settles, the answer count still equals the one taken in init, so neither
    // refused press led to an answer.
    QCOMPARE(m_rig->Answers().size(), m_answersSeen);
}

QTEST_MAIN(TestPrintAnswers)
#include "tst_jobprint_answers.moc"
