// Print runs of the whole program on the simulated board: the Print, Pause, Resume and Stop
// buttons, the engine's answers and the board's progress, the finished jobs in the table, in
// PRNfile.xml and in the user log, and the jobs the page refuses before asking the engine.

#include "PrintRig.h"

#include <QCheckBox>

namespace {

// The user log's texts about starting and ending prints, in order.
QStringList PrintEvents(const QStringList& log)
{
    // Keeps, in their original order, only the texts that open or close a print or report a
    // refusal or an offline. For example, "Printing is paused." passes through the "Printing "
    // prefix, "Print start failed." through "failed", and "The printer is offline, please retry
    // later." through "please retry". A text such as "Idle" is dropped. A test can therefore
    // compare whole event lists without the log's other chatter.
    QStringList events;
    for (const QString& text : log) {
        if (text.startsWith(QLatin1String("Start to print: ")) || text.startsWith(QLatin1String("Printing "))
            || text.contains(QLatin1String("failed")) || text.contains(QLatin1String("Failed"))
            || text.contains(QLatin1String("OFFLINE")) || text.contains(QLatin1String("please retry"))
            || text.startsWith(QLatin1String("Image is too")) || text.startsWith(QLatin1String("Pass number")))
            events << text;
    }
    return events;
}

// Two megabytes of raster: more than one send, so that a small board buffer holds the
// transfer back.
riptool::RipLayout LongLayout()
{
    // Starts from the ordinary printable layout and changes only the width and line count, so the
    // resolution and every other field stay as PrintableLayout sets them.
    riptool::RipLayout layout = PrintableLayout();
    layout.width = 2880;
    layout.lines = 720;
    return layout;
}

double Percent(const QString& progressText)
{
    // Turns "42.5%" into 42.5. Any text without a trailing percent sign, such as an empty progress
    // cell, gives -1.0, so a wait like ">= 30.0" stays false until the row shows a percentage.
    return progressText.endsWith(QLatin1Char('%')) ? progressText.chopped(1).toDouble() : -1.0;
}

// Anchored at both ends: four digits, two, two, separated by dashes and followed by exactly one
// trailing space. A date stored without that space fails the match.
const QRegularExpression kDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d $"));
// Checks only the hh:mm:ss digit shape, not whether the hours or minutes are in range.
const QRegularExpression kTime(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the rows that the slot of
// the same name then runs once each. Every test builds its own PrintRig, so no state carries over
// from one test to the next.
class TestPrintRun : public QObject
{
    Q_OBJECT

private slots:
    void threeJobsInOrder_data();
    void threeJobsInOrder();
    void fileVanishedBeforeItsTurn();
    void nothingToPrintAndHeightCancelled();
    void pauseAndResume();
    void stopMidJob();
    void pauseResumeAndStopInOneRun();
    void offlineDuringPrintAndBack();
    void stopEndsCalmly_data();
    void stopEndsCalmly();
    void printPressedWhileOffline();
    void jobThatWentOfflineIsNeverCompleted_data();
    void jobThatWentOfflineIsNeverCompleted();
    void copyPrintWithCountsLeftAtZero();
    void refusedBeforeTheEngine_data();
    void refusedBeforeTheEngine();
};

void TestPrintRun::threeJobsInOrder_data()
{
    // The single column tells the run whether finished rows are removed from the table or kept.
    QTest::addColumn<bool>("autoDelete");
    QTest::newRow("auto delete") << true;
    QTest::newRow("rows kept") << false;
}

void TestPrintRun::threeJobsInOrder()
{
    // Each row starts a fresh rig with three printable files checked. The row then sets the
    // auto-delete box and checks where the finished jobs end up.
    QFETCH(bool, autoDelete);
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QStringList files{rig.folder().rip("a.prn", PrintableLayout()), rig.folder().rip("b.prn", PrintableLayout()),
                            rig.folder().rip("c.prn", PrintableLayout())};
    rig.AddChecked(files);
    // The box is found by its object name. click() is used rather than setChecked, so the page
    // sees the same signals a user's click sends. It is clicked only when its state differs, so
    // the row's value holds whatever the default is.
    auto* autoDeleteBox = rig.widget<QCheckBox>("q_chkAutoDelete");
    if (autoDeleteBox->isChecked() != autoDelete)
        autoDeleteBox->click();
    // The journal is cleared here, so the Printer_Open count further down covers only this run.
    jpsim::clearJournal();

    // Pressing Print asks the height question and switches the display at once, before any engine
    // answer arrives. That is why the status, the button text and Stop can be checked straight
    // away.
    rig.printButton()->click();
    QCOMPARE(rig.heightQuestions, 1);
    QCOMPARE(rig.statusText(), QStringLiteral("Printing..."));
    QCOMPARE(rig.printButton()->text(), QStringLiteral("  Pause"));
    QVERIFY(rig.stopButton()->isEnabled());

    // The run is over only when the engine has answered "5 0" once per job and the display is back
    // to idle.
    QVERIFY(rig.Drive([&] { return rig.Answers().count(QStringLiteral("5 0")) == 3 && UiStatusNow() == WB_STATUS_IDLE; }));

    // One height question for the run; each job ran its own print on the board, in order.
    QCOMPARE(rig.heightQuestions, 1);
    // Each job opens the board on its own, so three jobs give three opens, not one for the whole
    // run.
    QCOMPARE(rig.CountCalls("Printer_Open"), 3);
    QCOMPARE(PrintEvents(rig.UserLog()),
             QStringList({"Start to print: " + files[0], "Printing was completed.", "Start to print: " + files[1],
                          "Printing was completed.", "Start to print: " + files[2], "Printing was completed."}));
    // The exact list shows the answers never interleave across jobs: each job's "1 0", "1 0", "5
    // 0" ends before the next job's begin.
    QCOMPARE(rig.Answers(), QStringList({"1 0", "1 0", "5 0", "1 0", "1 0", "5 0", "1 0", "1 0", "5 0"}));

    const QList<_PRNFILE_INFO>& finished = rig.probe().finished();
    QCOMPARE(finished.size(), 3);
    // The stored job list is read back from disk, so the file's contents are checked as well as
    // the page's in-memory records.
    const StoredFile stored = ReadStored(rig.folder().jobListPath());
    QVERIFY(stored.wellFormed);
    QCOMPARE(stored.finished.count, QStringLiteral("3"));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(finished[i].PrnFileInfo.absoluteFilePath(), files[i]);
        QCOMPARE(finished[i].LatestPrinted, 100.0);
        QCOMPARE(finished[i].TotalPrinted, 100.0);
        QVERIFY2(kDate.match(finished[i].PrintDate).hasMatch(), qPrintable(finished[i].PrintDate));
        QVERIFY2(kTime.match(finished[i].PrintTime).hasMatch(), qPrintable(finished[i].PrintTime));
        // The stored record for each job must carry the same path, percentage, date and time as
        // the in-memory record of the same index.
        const QMap<QString, QString>& job = stored.finished.jobs.value(i);
        QCOMPARE(job.value("FilePathName"), files[i]);
        QCOMPARE(job.value("LatestPrinted").toDouble(), 100.0);
        QCOMPARE(job.value("PrintDate"), finished[i].PrintDate);
        QCOMPARE(job.value("PrintTime"), finished[i].PrintTime);
    }

    // With auto delete, finished rows leave both the page's list and the stored file, so the table
    // has no check item at row 0.
    if (autoDelete) {
        QVERIFY(rig.probe().printing().isEmpty());
        QCOMPARE(stored.printing.count, QStringLiteral("0"));
        QVERIFY(!rig.table()->item(0, QQuickPrint::ColCheck));
    } else {
        // Without auto delete, all three rows stay, unchecked, each showing 100%.
        QCOMPARE(rig.probe().printing().size(), 3);
        QCOMPARE(stored.printing.count, QStringLiteral("3"));
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!rig.IsChecked(row));
            QCOMPARE(rig.Progress(row), QStringLiteral("100%"));
            QCOMPARE(rig.probe().printing()[row].TotalPrinted, 100.0);
            QCOMPARE(stored.printing.jobs.value(row).value("TotalPrinted").toDouble(), 100.0);
        }
        // With every row unchecked, the header's check-all box is unchecked too.
        QVERIFY(!rig.window()->findChild<HeaderView*>()->isChecked());
    }
    // No row is marked as printing once the run is over.
    QCOMPARE(rig.probe().printingRow(), -1);
    QCOMPARE(rig.statusText(), QStringLiteral("Idle"));
    QCOMPARE(rig.printButton()->text(), QStringLiteral("  Print"));
    QVERIFY(rig.printButton()->isEnabled());
    QVERIFY(!rig.stopButton()->isEnabled());
}

// A file deleted after Print was pressed is only noticed when its turn comes. This shows the
// existence check runs per job, not once at the press.
void TestPrintRun::fileVanishedBeforeItsTurn()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QStringList files{rig.folder().rip("a.prn", PrintableLayout()), rig.folder().rip("b.prn", PrintableLayout()),
                            rig.folder().rip("c.prn", PrintableLayout())};
    rig.AddChecked(files);

    rig.printButton()->click();
    // File b is removed while job a is still running.
    QVERIFY(QFile::remove(files[1]));
    // Only two "5 0" answers can come, one for each job that still has its file.
    QVERIFY(rig.Drive([&] { return rig.Answers().count(QStringLiteral("5 0")) == 2 && UiStatusNow() == WB_STATUS_IDLE; }));

    // The missing file is passed over without a word and keeps its check box.
    QCOMPARE(PrintEvents(rig.UserLog()),
             QStringList({"Start to print: " + files[0], "Printing was completed.", "Start to print: " + files[2],
                          "Printing was completed."}));
    QCOMPARE(rig.heightQuestions, 1);
    QCOMPARE(rig.probe().finished().size(), 2);
    QCOMPARE(rig.probe().finished()[1].PrnFileInfo.absoluteFilePath(), files[2]);
    QVERIFY(!rig.IsChecked(0));
    QVERIFY(rig.IsChecked(1));
    QVERIFY(!rig.IsChecked(2));
    // The skipped row never got a progress value, so its cell stays empty and its stored
    // TotalPrinted stays 0.
    QCOMPARE(rig.Progress(1), QString());
    const StoredFile stored = ReadStored(rig.folder().jobListPath());
    QCOMPARE(stored.finished.count, QStringLiteral("2"));
    QCOMPARE(stored.printing.jobs.value(1).value("TotalPrinted").toDouble(), 0.0);
}

void TestPrintRun::nothingToPrintAndHeightCancelled()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QString file = rig.folder().rip("a.prn", PrintableLayout());
    // The second entry names a file that does not exist. AppendPrnFiles adds both rows unchecked,
    // unlike AddChecked.
    QList<QFileInfo> files{QFileInfo(file), QFileInfo(rig.folder().missing("gone.prn"))};
    rig.page()->AppendPrnFiles(files);
    jpsim::clearJournal();

    // Nothing checked, then only a job whose file is missing: nothing is asked or sent.
    rig.printButton()->click();
    rig.table()->item(1, QQuickPrint::ColCheck)->setCheckState(Qt::Checked);
    rig.printButton()->click();
    QCOMPARE(rig.heightQuestions, 0);
    QVERIFY(PrintEvents(rig.UserLog()).isEmpty());

    // Cancelling the height question sends nothing; the next press asks again.
    rig.table()->item(0, QQuickPrint::ColCheck)->setCheckState(Qt::Checked);
    rig.cancelHeight = true;
    // The MaintainFinished count is taken before the press, so the wait below looks for a new
    // event rather than an old one.
    const int maintained = rig.ProgramLog().count(QLatin1String("Event: MaintainFinished"));
    rig.printButton()->click();
    QCOMPARE(rig.heightQuestions, 1);
    // After the cancel, the engine status stays idle and no row is marked as printing.
    QCOMPARE(UiStatusNow(), int(WB_STATUS_IDLE));
    QCOMPARE(rig.probe().printingRow(), -1);
    // The flag is reset so the next height question is answered instead of cancelled.
    rig.cancelHeight = false;
    // Cancel also stopped the height measuring; the engine is idle again once that is done.
    QVERIFY(rig.Wait([&] { return rig.ProgramLog().count(QLatin1String("Event: MaintainFinished")) > maintained; }));
    // The press comes only after the measuring has finished. The second height question shows the
    // cancelled press left nothing cached.
    rig.printButton()->click();
    QCOMPARE(rig.heightQuestions, 2);
    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")) && UiStatusNow() == WB_STATUS_IDLE; }));

    // The first answer in the list is the print's "1 0", so the cancelled press produced no engine
    // answer ahead of it.
    QVERIFY(rig.Answers().startsWith(QStringLiteral("1 0")));
    // The journal was cleared before either press, so this one open belongs to the second press.
    QCOMPARE(rig.CountCalls("Printer_Open"), 1);
    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"Start to print: " + file, "Printing was completed."}));
}

void TestPrintRun::pauseAndResume()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QString file = rig.folder().rip("a.prn", PrintableLayout());
    rig.AddChecked({file});
    rig.printButton()->click();
    // The job is paused partway through, once its row shows at least 30%.
    QVERIFY(rig.Drive([&] { return Percent(rig.Progress(0)) >= 30.0; }));

    // In the paused state, the Print button acts as Pause. The engine status flips to paused at
    // once, while both buttons stay disabled until the engine's "2 0" answer arrives.
    rig.printButton()->click();
    QCOMPARE(UiStatusNow(), int(WB_STATUS_PAUSED));
    QCOMPARE(rig.statusText(), QStringLiteral("Pausing..."));
    QVERIFY(!rig.printButton()->isEnabled());
    QVERIFY(!rig.stopButton()->isEnabled());
    // Only after "2 0" does the page show "Paused", turn Print into Resume, and enable both
    // buttons again.
    QVERIFY(rig.Wait([&] { return rig.Answers().contains(QStringLiteral("2 0")); }));
    QCOMPARE(rig.statusText(), QStringLiteral("Paused"));
    QCOMPARE(rig.printButton()->text(), QStringLiteral("  Resume"));
    QVERIFY(rig.printButton()->isEnabled());
    QVERIFY(rig.stopButton()->isEnabled());
    QVERIFY(jpsim::view().paused);
    QCOMPARE(rig.UserLog().last(), QStringLiteral("Printing is paused."));

    // Paused on the board: time passes, the job does not move on.
    const QString pausedAt = rig.Progress(0);
    // Fifty board steps are simulated, each followed by a short real wait so queued events reach
    // the page. A job that was still moving would change its percentage during this loop.
    for (int i = 0; i < 50; ++i) {
        jpsim::advance(kBoardStepMs);
        QTest::qWait(2);
    }
    QCOMPARE(rig.Progress(0), pausedAt);
    // The pause must have landed before the end of the job, otherwise the unchanged progress would
    // prove nothing.
    QVERIFY(Percent(pausedAt) < 100.0);

    // Resume shows "Resuming..." and disables Print until the engine's "3 0" answer restores
    // "Printing..." and the Pause text.
    rig.printButton()->click();
    QCOMPARE(rig.statusText(), QStringLiteral("Resuming..."));
    QVERIFY(!rig.printButton()->isEnabled());
    QVERIFY(rig.Wait([&] { return rig.Answers().contains(QStringLiteral("3 0")); }));
    QCOMPARE(rig.statusText(), QStringLiteral("Printing..."));
    QCOMPARE(rig.printButton()->text(), QStringLiteral("  Pause"));
    QCOMPARE(UiStatusNow(), int(WB_STATUS_PRINTING));
    QVERIFY(!jpsim::view().paused);
    QCOMPARE(rig.UserLog().last(), QStringLiteral("Printing is Resumed."));

    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")) && UiStatusNow() == WB_STATUS_IDLE; }));
    QCOMPARE(rig.probe().finished().size(), 1);
    QCOMPARE(rig.probe().finished()[0].LatestPrinted, 100.0);
    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"Start to print: " + file, "Printing is paused.",
                                                      "Printing is Resumed.", "Printing was completed."}));
    // The completed row is unchecked, like rows completed without a pause.
    QVERIFY(!rig.IsChecked(0));
    QCOMPARE(ReadStored(rig.folder().jobListPath()).finished.count, QStringLiteral("1"));
}

void TestPrintRun::stopMidJob()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QStringList files{rig.folder().rip("a.prn", PrintableLayout()), rig.folder().rip("b.prn", PrintableLayout())};
    rig.AddChecked(files);
    rig.printButton()->click();
    // The stop is pressed once job a shows at least 40%. Its progress text is kept so the
    // assertions below can compare against it.
    QVERIFY(rig.Drive([&] { return Percent(rig.Progress(0)) >= 40.0; }));
    const QString stoppedAt = rig.Progress(0);
    // The journal is cleared after job a opened the board. A Printer_Open count of 0 below
    // therefore shows job b never started.
    jpsim::clearJournal();

    // Stop calls Printer_Abort synchronously, before the engine answers. Both buttons then stay
    // disabled while "Terminating..." is shown.
    rig.stopButton()->click();
    // The board is told first, on the spot; the engine's answer follows.
    QCOMPARE(rig.CountCalls("Printer_Abort"), 1);
    QCOMPARE(rig.statusText(), QStringLiteral("Terminating..."));
    QVERIFY(!rig.printButton()->isEnabled());
    QVERIFY(!rig.stopButton()->isEnabled());
    // The stop's answer, then the print thread's own end, which changes nothing more.
    QVERIFY(rig.Drive([&] {
        // The two "1 0" answers are job a's own start answers. No third one may appear, because
        // job b must not begin.
        return rig.Answers().contains(QStringLiteral("4 0")) && rig.Answers().count(QStringLiteral("1 0")) == 2
            && rig.ProgramLog().contains(QLatin1String("Event: PrintCompleted"));
    }));
    // The short wait lets late events reach the page, so the assertions below would catch any
    // change they made.
    QTest::qWait(50);

    QCOMPARE(UiStatusNow(), int(WB_STATUS_IDLE));
    QCOMPARE(rig.statusText(), QStringLiteral("Idle"));
    QCOMPARE(rig.probe().printingRow(), -1);
    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"Start to print: " + files[0], "Printing was terminated."}));
    // The progress stays where the stop found it, and both the finished record and the row's
    // TotalPrinted take that same percentage. A stopped job still gets a finished record.
    QCOMPARE(rig.Progress(0), stoppedAt);
    QCOMPARE(rig.probe().finished().size(), 1);
    QCOMPARE(rig.probe().finished()[0].LatestPrinted, Percent(stoppedAt));
    QCOMPARE(rig.probe().printing()[0].TotalPrinted, Percent(stoppedAt));
    // Neither row is unchecked: the stopped job did not complete and job b never ran.
    QVERIFY(rig.IsChecked(0));
    QVERIFY(rig.IsChecked(1));
    QCOMPARE(rig.CountCalls("Printer_Open"), 0);

    const StoredFile stored = ReadStored(rig.folder().jobListPath());
    QCOMPARE(stored.finished.count, QStringLiteral("1"));
    QCOMPARE(stored.finished.jobs.value(0).value("LatestPrinted").toDouble(), Percent(stoppedAt));
    // Both rows remain in the stored printing list, and the first stores the stopped percentage.
    QCOMPARE(stored.printing.count, QStringLiteral("2"));
    QCOMPARE(stored.printing.jobs.value(0).value("TotalPrinted").toDouble(), Percent(stoppedAt));
}

// What an operator does with three files: the first is paused and resumed and prints to the
// end, the second is stopped halfway, the third is not started. With PARVEX_SHOW_USER_LOG set
// the run's user log is printed.
void TestPrintRun::pauseResumeAndStopInOneRun()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QStringList files{rig.folder().rip("poster.prn", PrintableLayout()), rig.folder().rip("banner.prn", PrintableLayout()),
                            rig.folder().rip("label.prn", PrintableLayout())};
    rig.AddChecked(files);

    rig.printButton()->click();
    QVERIFY(rig.Drive([&] { return Percent(rig.Progress(0)) >= 30.0; }));
    rig.printButton()->click();
    QVERIFY(rig.Wait([&] { return rig.statusText() == QLatin1String("Paused"); }));
    rig.printButton()->click();
    QVERIFY(rig.Wait([&] { return rig.statusText() == QLatin1String("Printing..."); }));
    // The stop waits until the run has moved on to row 1 and that row has reached 40%.
    QVERIFY(rig.Drive([&] { return rig.probe().printingRow() == 1 && Percent(rig.Progress(1)) >= 40.0; }));
    rig.stopButton()->click();
    QVERIFY(rig.Drive([&] {
        // Each started job ends with a PrintCompleted event in the engine, so two are expected:
        // one for the completed poster and one for the stopped banner.
        return rig.Answers().contains(QStringLiteral("4 0"))
            && rig.ProgramLog().count(QLatin1String("Event: PrintCompleted")) == 2;
    }));
    QTest::qWait(50);

    const QStringList log = rig.UserLog();
    // The full user log is read from loguser.txt in the rig's folder and written line by line,
    // unquoted, through qInfo.
    if (qEnvironmentVariableIsSet("PARVEX_SHOW_USER_LOG")) {
        for (const QString& line : ReadText(rig.folder().path() + QStringLiteral("/loguser.txt")).split('\n'))
            qInfo().noquote() << line;
    }
    QCOMPARE(PrintEvents(log), QStringList({"Start to print: " + files[0], "Printing is paused.", "Printing is Resumed.",
                                            "Printing was completed.", "Start to print: " + files[1],
                                            "Printing was terminated."}));
    QCOMPARE(rig.probe().finished().size(), 2);
    // Only the first row completed, so only it is unchecked. The stopped second row and the
    // unstarted third stay checked.
    QVERIFY(!rig.IsChecked(0));
    QVERIFY(rig.IsChecked(1));
    QVERIFY(rig.IsChecked(2));
    QCOMPARE(rig.statusText(), QStringLiteral("Idle"));
}

void TestPrintRun::offlineDuringPrintAndBack()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QStringList files{rig.folder().rip("a.prn", PrintableLayout()), rig.folder().rip("b.prn", PrintableLayout())};
    rig.AddChecked(files);
    rig.printButton()->click();
    QVERIFY(rig.Drive([&] { return Percent(rig.Progress(0)) >= 30.0; }));
    // The percentage reached before the link drops is kept to check both finished records later.
    const double reached = Percent(rig.Progress(0));

    // When the board's link drops mid-print, the engine status becomes offline while the page
    // keeps trying to reconnect.
    jpsim::setLink(false);
    QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_OFFLINE; }));
    QCOMPARE(rig.onOffText(), QStringLiteral("Off line"));
    QCOMPARE(rig.statusText(), QStringLiteral("Connecting..."));

    // The print thread gives up on a board that stays off line; the job ends, unfinished.
    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")); }));
    QTest::qWait(50);
    // The "1 4002" answer is among the engine's answers for the job that lost the board.
    QVERIFY(rig.Answers().contains(QStringLiteral("1 4002")));
    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"Start to print: " + files[0], "The printer is in OFFLINE mode.",
                                                      "Print start failed."}));
    QCOMPARE(rig.probe().finished().size(), 1);
    // The unfinished job is still recorded as finished at the percentage it reached, and its row
    // stays checked.
    QCOMPARE(rig.probe().finished()[0].LatestPrinted, reached);
    QVERIFY(rig.IsChecked(0));
    QCOMPARE(rig.probe().printingRow(), -1);
    // Still shown off line until the board says otherwise; Print stays there to be told why.
    QCOMPARE(UiStatusNow(), int(WB_STATUS_OFFLINE));
    QCOMPARE(rig.onOffText(), QStringLiteral("Off line"));
    // Print stays enabled while offline, so pressing it reports the offline state, as
    // printPressedWhileOffline checks.
    QVERIFY(rig.printButton()->isEnabled());
    QCOMPARE(rig.printButton()->text(), QStringLiteral("  Print"));
    QVERIFY(!rig.stopButton()->isEnabled());
    QCOMPARE(ReadStored(rig.folder().jobListPath()).finished.count, QStringLiteral("1"));

    jpsim::setLink(true);
    QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_IDLE; }));
    QCOMPARE(rig.onOffText(), QStringLiteral("On line"));
    QCOMPARE(rig.statusText(), QStringLiteral("Idle"));
    QVERIFY(rig.printButton()->isEnabled());

    // A new run prints the job again from the start, then the next one.
    rig.printButton()->click();
    QCOMPARE(rig.heightQuestions, 2);
    // Three "5 0" answers in total: one from the run that went offline and one for each job of
    // this run.
    QVERIFY(rig.Drive([&] { return rig.Answers().count(QStringLiteral("5 0")) == 3 && UiStatusNow() == WB_STATUS_IDLE; }));
    const QList<_PRNFILE_INFO>& finished = rig.probe().finished();
    QCOMPARE(finished.size(), 3);
    QCOMPARE(finished[1].PrnFileInfo.absoluteFilePath(), files[0]);
    QCOMPARE(finished[1].LatestPrinted, 100.0);
    // TotalPrinted adds up over runs: with 35 reached before the drop, it becomes 135.
    // LatestPrinted is only this run's 100.
    QCOMPARE(finished[1].TotalPrinted, reached + 100.0);
    QCOMPARE(finished[2].PrnFileInfo.absoluteFilePath(), files[1]);
    QCOMPARE(finished[2].LatestPrinted, 100.0);
    // The first three events belong to the run that went offline and are skipped.
    QCOMPARE(PrintEvents(rig.UserLog()).mid(3), QStringList({"Start to print: " + files[0], "Printing was completed.",
                                                             "Start to print: " + files[1], "Printing was completed."}));
}

// Stop on a later job of a run: while its data still streams (the board holds the sends back)
// or while the board prints what it holds. The cut transfer and a stop that reaches an engine
// already idle are the expected end of the stop: one calm line, the display idle.
void TestPrintRun::stopEndsCalmly_data()
{
    QTest::addColumn<bool>("duringTransfer");
    QTest::newRow("during the transfer") << true;
    QTest::newRow("while the board prints") << false;
}

void TestPrintRun::stopEndsCalmly()
{
    QFETCH(bool, duringTransfer);
    // A copy of the default board is taken. In the transfer case, a 4096-byte buffer makes the
    // long layout's sends block partway through.
    jpsim::Config board = PrintRig::DefaultBoard();
    if (duringTransfer)
        board.bufferBytes = 4096;
    PrintRig rig(board);
    rig.Start();
    QVERIFY(rig.ok());
    const riptool::RipLayout layout = duringTransfer ? LongLayout() : PrintableLayout();
    const QStringList files{rig.folder().rip("a.prn", layout), rig.folder().rip("b.prn", layout),
                            rig.folder().rip("c.prn", layout)};
    rig.AddChecked(files);
    rig.printButton()->click();
    // Job a must already be done and job b at least 10% along, so the stop hits a later job of the
    // run.
    QVERIFY(rig.Drive([&] { return rig.probe().printingRow() == 1 && Percent(rig.Progress(1)) >= 10.0; }));
    if (duringTransfer)
        QVERIFY(rig.Wait([] { return jpsim::view().blockedSenders > 0; }));

    rig.stopButton()->click();
    // The stop's answer and the second job's end in the engine, in whichever order they came.
    QVERIFY(rig.Drive([&] {
        // The stop's answer is matched on its "4 " prefix alone, so any result code counts.
        return !rig.Answers().filter(QRegularExpression(QStringLiteral("^4 "))).isEmpty()
            && rig.ProgramLog().count(QLatin1String("Event: PrintCompleted")) == 2 && UiStatusNow() == WB_STATUS_IDLE;
    }));
    QTest::qWait(50);
    // Cutting the transfer shows up as the "1 4010" answer.
    if (duringTransfer)
        QVERIFY(rig.Answers().contains(QStringLiteral("1 4010")));
    // The engine's refusal of a stop that came after it had gone idle.
    rig.PostPrintAnswer(EngineProtocol::ePrint_Stop, EngineProtocol::eErr_NotAllowed);
    QVERIFY(rig.Wait([&] { return rig.Answers().contains(QStringLiteral("4 501")); }));

    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"Start to print: " + files[0], "Printing was completed.",
                                                      "Start to print: " + files[1], "Printing was terminated."}));
    QCOMPARE(UiStatusNow(), int(WB_STATUS_IDLE));
    QCOMPARE(rig.statusText(), QStringLiteral("Idle"));
    QVERIFY(rig.printButton()->isEnabled());
    // Only jobs a and b got finished records. Row 1 was stopped and row 2 never ran, so both stay
    // checked.
    QCOMPARE(rig.probe().finished().size(), 2);
    QVERIFY(rig.IsChecked(1));
    QVERIFY(rig.IsChecked(2));
}

void TestPrintRun::printPressedWhileOffline()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QString file = rig.folder().rip("a.prn", PrintableLayout());
    rig.AddChecked({file});
    jpsim::setLink(false);
    QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_OFFLINE; }));
    // The journal is cleared so the SetPrinterSetting_API count covers only the offline press.
    jpsim::clearJournal();

    rig.printButton()->click();
    // An offline press is refused before the height question: no answer and no printer setting are
    // sent, and the status stays offline.
    QCOMPARE(rig.UserLog().last(), QStringLiteral("The printer is offline, please retry later."));
    QCOMPARE(rig.heightQuestions, 0);
    QVERIFY(rig.Answers().isEmpty());
    QCOMPARE(rig.CountCalls("SetPrinterSetting_API"), 0);
    QCOMPARE(UiStatusNow(), int(WB_STATUS_OFFLINE));

    // Back on line, the same press prints.
    jpsim::setLink(true);
    QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_IDLE; }));
    rig.printButton()->click();
    QCOMPARE(rig.heightQuestions, 1);
    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")) && UiStatusNow() == WB_STATUS_IDLE; }));
    // The refusal line is one of the kept events, so it opens the list ahead of the later run.
    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"The printer is offline, please retry later.",
                                                      "Start to print: " + file, "Printing was completed."}));
}

// The board drops its link while the first of two jobs is at it, and reports ready again
// later: the job is never counted as completed, the off line is named once, and the run ends.
void TestPrintRun::jobThatWentOfflineIsNeverCompleted_data()
{
    // The moment the link drops: mid-transfer with a small buffer, after 30% with a long drop, or
    // a drop and return the board's status polls cannot see.
    QTest::addColumn<QString>("moment");
    QTest::newRow("during the transfer") << "transfer";
    QTest::newRow("during the wait, long") << "wait";
    QTest::newRow("during the wait, shorter than a poll") << "blip";
}

void TestPrintRun::jobThatWentOfflineIsNeverCompleted()
{
    QFETCH(QString, moment);
    jpsim::Config board = PrintRig::DefaultBoard();
    // Only the transfer case shrinks the buffer and uses the long layout, so a send is blocked
    // when the link drops.
    if (moment == QLatin1String("transfer"))
        board.bufferBytes = 4096;
    PrintRig rig(board);
    rig.Start();
    QVERIFY(rig.ok());
    const riptool::RipLayout layout = moment == QLatin1String("transfer") ? LongLayout() : PrintableLayout();
    const QStringList files{rig.folder().rip("a.prn", layout), rig.folder().rip("b.prn", layout)};
    rig.AddChecked(files);
    rig.printButton()->click();

    if (moment == QLatin1String("transfer")) {
        QVERIFY(rig.Wait([] { return jpsim::view().blockedSenders > 0; }));
        jpsim::setLink(false);
        QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")); }));
        // In the transfer case, the engine answers "1 4002" for the job whose sends were cut.
        QVERIFY(rig.Answers().contains(QStringLiteral("1 4002")));
        jpsim::setLink(true);
    } else if (moment == QLatin1String("wait")) {
        QVERIFY(rig.Drive([&] { return Percent(rig.Progress(0)) >= 30.0; }));
        jpsim::setLink(false);
        QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")); }));
        jpsim::setLink(true);
    } else {
        // The board holds its status while the link drops and comes back, so that the print
        // thread's polls cannot see it: only the board's two link messages tell.
        QVERIFY(rig.Drive([&] { return Percent(rig.Progress(0)) >= 30.0; }));
        // The board's status is pinned before the drop, and the link goes down and up straight
        // away. The print thread's polls then see no change, and only the board's two link
        // messages report the blip.
        jpsim::forceStatus(JP_STATUS_MOVING, -1);
        jpsim::setLink(false);
        jpsim::setLink(true);
        // The run has to end even though the polls never saw the board go offline. Only then is
        // the pin released so the board reports freely again.
        QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_IDLE && rig.probe().printingRow() == -1; }));
        jpsim::clearForcedStatus();
        QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")); }));
        // In this case the engine still answers "1 0" for the job.
        QVERIFY(rig.Answers().contains(QStringLiteral("1 0")));
    }
    // All three cases end the same way: the engine is idle and no row is marked as printing.
    QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_IDLE && rig.probe().printingRow() == -1; }));
    QTest::qWait(50);

    const QStringList events = PrintEvents(rig.UserLog());
    QCOMPARE(events.first(), "Start to print: " + files[0]);
    // The offline is named exactly once, whether the loss was noticed by a send, a poll or the
    // link messages.
    QCOMPARE(events.count(QStringLiteral("The printer is in OFFLINE mode.")), 1);
    QVERIFY2(!events.contains(QStringLiteral("Printing was completed.")), qPrintable(events.join('|')));
    QVERIFY2(!events.contains(QStringLiteral("Failed to send data.")), qPrintable(events.join('|')));
    // The run ends with job a. Job b never starts, keeps its check, and no second finished record
    // is made.
    QVERIFY(!events.contains("Start to print: " + files[1]));
    QCOMPARE(rig.probe().finished().size(), 1);
    QVERIFY(rig.IsChecked(0));
    QVERIFY(rig.IsChecked(1));
    QCOMPARE(rig.statusText(), QStringLiteral("Idle"));
    QVERIFY(rig.printButton()->isEnabled());
}

void TestPrintRun::copyPrintWithCountsLeftAtZero()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    const QString file = rig.folder().rip("a.prn", PrintableLayout());
    rig.AddChecked({file});
    // Row 0 is clicked first, so the copy-print switch that follows applies to it, as the
    // IsCopyPrt check confirms.
    rig.page()->slot_PrnTableRowClicked(0, 1);
    rig.page()->slot_IsCopyPrint(true);
    QVERIFY(rig.probe().printing()[0].IsCopyPrt);
    // The copy count is left at 0, which the page lets through but the engine answers with "1
    // 4008".
    QCOMPARE(rig.probe().printing()[0].XCopyNum, 0);

    // One copy fits on the medium, so the page lets it go; the engine refuses the empty grid.
    rig.printButton()->click();
    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")) && UiStatusNow() == WB_STATUS_IDLE; }));
    QVERIFY(rig.Answers().contains(QStringLiteral("1 4008")));
    QCOMPARE(PrintEvents(rig.UserLog()),
             QStringList({"Start to print: " + file, "Failed to copy print.", "Print start failed."}));
    QCOMPARE(rig.probe().finished().size(), 1);
    // The refused copy print still gets a finished record, at 0%, and its row stays checked.
    QCOMPARE(rig.probe().finished()[0].LatestPrinted, 0.0);
    QVERIFY(rig.IsChecked(0));
    QCOMPARE(ReadStored(rig.folder().jobListPath()).finished.count, QStringLiteral("1"));
}

void TestPrintRun::refusedBeforeTheEngine_data()
{
    // xdpi is the file's horizontal resolution, passes and printerXdpi go into the printer
    // settings, and the paper sizes override the shipped ones only when greater than 0.
    QTest::addColumn<int>("xdpi");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("printerXdpi");
    QTest::addColumn<bool>("copyPrint");
    QTest::addColumn<double>("paperWidth"); // inch; 0: as shipped
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<QString>("refusal");   // empty: it prints

    // A 1440 dpi file on a 720 dpi printer: one pass is refused as too small, three as not right,
    // and four prints.
    QTest::newRow("two passes needed, one set") << 1440 << 1 << 720 << false << 0.0 << 0.0 << "Pass number is too small!";
    QTest::newRow("two passes needed, three set") << 1440 << 3 << 720 << false << 0.0 << 0.0 << "Pass number is not right!";
    QTest::newRow("two passes needed, four set") << 1440 << 4 << 720 << false << 0.0 << 0.0 << "";
    QTest::newRow("printer resolution zero") << 720 << 4 << 0 << false << 0.0 << 0.0 << "Pass number is not right!";
    QTest::newRow("file coarser than the printer") << 360 << 4 << 720 << false << 0.0 << 0.0
                                                   << "Pass number is not right!";
    // The image width is set to half of xdpi, so at 720 dpi it is 0.5 inch wide, which exceeds a
    // 0.4 inch medium.
    QTest::newRow("wider than the medium") << 720 << 4 << 720 << false << 0.4 << 0.0 << "Image is too width!";
    // Copy print with no copies does not bypass the width check.
    QTest::newRow("copy print, no copies, wider than the medium") << 720 << 4 << 720 << true << 0.4 << 0.0
                                                                  << "Image is too width!";
    QTest::newRow("longer than the medium") << 720 << 4 << 720 << false << 0.0 << 0.05 << "Image is too Height!";
}

void TestPrintRun::refusedBeforeTheEngine()
{
    QFETCH(int, xdpi);
    QFETCH(int, passes);
    QFETCH(int, printerXdpi);
    QFETCH(bool, copyPrint);
    QFETCH(double, paperWidth);
    QFETCH(double, paperHeight);
    QFETCH(QString, refusal);

    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    // The settings are changed in the rig's store before the file is added and Print is pressed.
    QPrinterCfgParam* store = rig.folder().store();
    store->set_nPass(passes);
    store->set_nResolutionX(printerXdpi);
    if (paperWidth > 0)
        store->set_fPaperWidth(paperWidth);
    if (paperHeight > 0) {
        // The length is checked only on printers of kind 0.
        store->set_PrinterType(0);
        store->set_fPaperHeight(paperHeight);
    }
    riptool::RipLayout layout = PrintableLayout();
    layout.xdpi = xdpi;
    // The width tracks xdpi, so every row's image is half an inch wide and only the medium row's
    // 0.4 inch paper is narrower.
    layout.width = xdpi / 2;
    const QString file = rig.folder().rip("a.prn", layout);
    rig.AddChecked({file});
    if (copyPrint) {
        rig.page()->slot_PrnTableRowClicked(0, 1);
        rig.page()->slot_IsCopyPrint(true);
    }
    jpsim::clearJournal();

    rig.printButton()->click();
    if (!refusal.isEmpty()) {
        // A second press is refused the same way; nothing reaches the engine or the board.
        rig.printButton()->click();
        // The engine is given time to settle, so an answer sent late would still be caught by the
        // checks below.
        QVERIFY(SettleEngine(g_pSpooler));
        // Both presses log the same refusal, and each refusal leaves nothing behind: no height
        // question, no answer, no settings call, no finished record, and the row stays checked.
        QCOMPARE(PrintEvents(rig.UserLog()), QStringList({refusal, refusal}));
        QCOMPARE(rig.heightQuestions, 0);
        QVERIFY(rig.Answers().isEmpty());
        QCOMPARE(rig.CountCalls("SetPrinterSetting_API"), 0);
        QCOMPARE(UiStatusNow(), int(WB_STATUS_IDLE));
        QCOMPARE(rig.probe().printingRow(), -1);
        QVERIFY(rig.probe().finished().isEmpty());
        QVERIFY(rig.IsChecked(0));
        QCOMPARE(ReadStored(rig.folder().jobListPath()).finished.count, QStringLiteral("0"));
        return;
    }
    // Rows with no refusal text must print to the end like an ordinary job.
    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")) && UiStatusNow() == WB_STATUS_IDLE; }));
    QCOMPARE(PrintEvents(rig.UserLog()), QStringList({"Start to print: " + file, "Printing was completed."}));
}

// QTEST_MAIN supplies main, creating the application and running every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPrintRun)
#include "tst_jobprint_run.moc"
