// Calibration prints and height measuring through the whole program on the simulated board:
// the Calibration tab's Print and Stop button, the percentage the board reports, the status
// texts, a stop from either page, a start refused while a job prints, a job's Print pressed while
// a pattern prints, the board going off line, and a measurement that takes the dialog's lengths
// to the board.

#include "../jobprint/PrintRig.h"

#include "CalibrationTestSupport.h"
#include "EngineThread.h"
#include "EngineProtocol.h"
#include "QHeightSystem.h"
#include "QPrinterParamSetting_Konica.h"

#include <JobPrintRecords.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// The Calibration tab of a started program.
struct CalibrationTab
{
    explicit CalibrationTab(PrintRig& printRig) : rig(printRig) {}
    QPushButton* button() const { return rig.widget<QPushButton>("q_btnCaliPrint"); }
    QString status() const { return rig.widget<QLabel>("q_lbCaliPrint")->text(); }
    QString percent() const { return rig.widget<QLabel>("q_lbCaliPercent")->text(); }
    // A percentage between the first and the last.
    bool showsProgress() const
    {
        const QString text = percent();
        if (!text.endsWith(QLatin1Char('%')))
            return false;
        const int value = text.chopped(1).toInt();
        return value > 0 && value < 100;
    }
    PrintRig& rig;
};

const QString kStarted = QStringLiteral("Start Calibration printing...");
const QString kFinished = QStringLiteral("Calibration printing is finished successfully.");
const QString kTerminated = QStringLiteral("Calibration printing was terminated.");
const QString kFailed = QStringLiteral("Calibration printing is failed.");

} // namespace

class TestCalibrationPrint : public QObject
{
    Q_OBJECT

private slots:
    void patternPrintedWithItsPercentage();
    void stopMidPrint_data();
    void stopMidPrint();
    void heightDialogCancelled();
    void refusedWhileAJobPrints();
    void jobPrintPressedWhileCalibrating();
    void boardOfflineMidPrint();
    void measureTakesTheLengthsToTheBoard();
};

void TestCalibrationPrint::patternPrintedWithItsPercentage()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    CalibrationTab tab(rig);
    rig.widget<QComboBox>("q_comboCalibration")->setCurrentIndex(7);
    jpsim::clearJournal();

    tab.button()->click();
    QCOMPARE(rig.heightQuestions, 1);
    QCOMPARE(tab.button()->text(), QStringLiteral("Stop"));
    QCOMPARE(tab.status(), kStarted);
    QCOMPARE(UiStatusNow(), int(WB_STATUS_CALIBRATING));

    QVERIFY(rig.Drive([&] { return tab.showsProgress(); }));
    QVERIFY(rig.Drive([&] { return tab.status() == kFinished; }));
    QCOMPARE(tab.percent(), QString());
    QCOMPARE(tab.button()->text(), QStringLiteral("Print"));
    QVERIFY(tab.button()->isEnabled());

    const std::vector<jpsim::JournalEntry> sent = jpsim::journal("SendCalibrateCmd");
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent[0].ints, (std::vector<long long>{13, 4})); // nozzle all check
    QVERIFY(rig.UserLog().contains(QStringLiteral("Start to print calibration image: Nozzle All Check")));
    QCOMPARE(rig.Answers(), (QStringList{"6 0", "5 0"}));
    QVERIFY(!rig.folder().store()->getIsJobPrinting());
    QCOMPARE(rig.folder().store()->getCurCalibrationType(), 7);
}

void TestCalibrationPrint::stopMidPrint_data()
{
    QTest::addColumn<bool>("fromJobPage");
    QTest::newRow("calibration tab's Stop") << false;
    QTest::newRow("job page's Stop") << true;
}

void TestCalibrationPrint::stopMidPrint()
{
    QFETCH(bool, fromJobPage);
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    CalibrationTab tab(rig);
    tab.button()->click();
    QVERIFY(rig.Drive([&] { return tab.showsProgress(); }));
    jpsim::clearJournal();

    if (fromJobPage) {
        rig.stopButton()->click();
    } else {
        tab.button()->click();
        QCOMPARE(tab.button()->text(), QStringLiteral("Print"));
    }
    QCOMPARE(rig.CountCalls("Printer_Abort"), 1);
    // Waiting for the engine's end: the status line still tells the print runs.
    QCOMPARE(tab.status(), kStarted);

    QVERIFY(rig.Drive([&] { return tab.status() != kStarted; }));
    QCOMPARE(tab.status(), kTerminated);
    QCOMPARE(tab.percent(), QString());
    QVERIFY(tab.button()->isEnabled());
    QCOMPARE(tab.button()->text(), QStringLiteral("Print"));
    // The engine's last answer: the board's end as a completed print after the tab's stop, the
    // stop's own answer after the job page's.
    const QRegularExpression last(fromJobPage ? QStringLiteral("^4 ") : QStringLiteral("^5 0$"));
    QVERIFY(rig.Drive([&] { return UiStatusNow() == WB_STATUS_IDLE && !rig.Answers().filter(last).isEmpty(); }));
    // The operator's stop, told once, never as a completed print.
    const QStringList log = rig.UserLog();
    QVERIFY(!log.join('\n').contains(QLatin1String("failed")));
    QVERIFY(!log.contains(QStringLiteral("Printing was completed.")));
    QCOMPARE(log.count(QStringLiteral("Printing was terminated.")), 1);
}

void TestCalibrationPrint::heightDialogCancelled()
{
    PrintRig rig;
    rig.cancelHeight = true;
    rig.Start();
    QVERIFY(rig.ok());
    CalibrationTab tab(rig);
    jpsim::clearJournal();

    tab.button()->click();
    QCOMPARE(rig.heightQuestions, 1);
    QCOMPARE(tab.button()->text(), QStringLiteral("Print"));
    QCOMPARE(tab.status(), QString());
    QVERIFY(SettleEngine(g_pSpooler));
    QVERIFY(rig.Answers().isEmpty());
    QCOMPARE(rig.CountCalls("SendCalibrateCmd"), 0);
}

void TestCalibrationPrint::refusedWhileAJobPrints()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    CalibrationTab tab(rig);
    rig.AddChecked({rig.folder().rip("a.prn", PrintableLayout())});
    rig.printButton()->click();
    QVERIFY(rig.Drive([&] { return rig.Progress(0).endsWith(QLatin1Char('%')); }));

    tab.button()->click();
    QCOMPARE(rig.heightQuestions, 2);
    QVERIFY(rig.Wait([&] { return tab.status() != kStarted; }));
    QCOMPARE(tab.status(), kFailed);
    QCOMPARE(tab.button()->text(), QStringLiteral("Print"));
    QVERIFY(rig.Answers().contains(QStringLiteral("6 501")));
    QVERIFY(rig.UserLog().contains(QStringLiteral("Print start failed.")));

    // The job goes on as it was, its percentages with it, and ends completed.
    QCOMPARE(rig.statusText(), QStringLiteral("Printing..."));
    QVERIFY(rig.folder().store()->getIsJobPrinting());
    const QString before = rig.Progress(0);
    QVERIFY(rig.Drive([&] { return rig.Progress(0) != before; }));
    QVERIFY(rig.Drive([&] { return rig.Answers().contains(QStringLiteral("5 0")) && UiStatusNow() == WB_STATUS_IDLE; }));
    QVERIFY(rig.UserLog().contains(QStringLiteral("Printing was completed.")));
    QCOMPARE(tab.percent(), QString());
    QCOMPARE(tab.status(), kFailed);
    QCOMPARE(rig.CountCalls("SendCalibrateCmd"), 0);
}

void TestCalibrationPrint::jobPrintPressedWhileCalibrating()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    CalibrationTab tab(rig);
    rig.AddChecked({rig.folder().rip("a.prn", PrintableLayout())});
    tab.button()->click();
    QVERIFY(rig.Drive([&] { return tab.showsProgress(); }));

    // The display shows the printer idle, as after the link came back: Print can be pressed.
    rig.page()->updatePrinterStatus(WB_STATUS_OFFLINE);
    rig.page()->updatePrinterStatus(WB_STATUS_IDLE);
    QVERIFY(rig.printButton()->isEnabled());
    QSignalSpy toTab(rig.window(), &WBParvex::signal_UpdateCalibrationPrintPercent);
    QSignalSpy toJobs(rig.window(), &WBParvex::signal_printProgressUpdate);
    {
        // The engine is busy with the pattern until the board has printed it, and the press
        // waits for the engine's state meanwhile: the board's clock runs on without us.
        std::atomic<bool> pressed(false);
        std::thread board([&pressed] {
            while (!pressed) {
                jpsim::advance(kBoardStepMs);
                std::this_thread::yield();
            }
        });
        rig.printButton()->click();
        pressed = true;
        board.join();
    }
    QVERIFY(rig.UserLog().contains(QStringLiteral("The printer is printing, please retry later.")));

    // The pattern's percentages, held back while the press waited, still go to the tab.
    QVERIFY(rig.Wait([&] { return tab.status() != kStarted; }));
    QCOMPARE(tab.status(), kFinished);
    QVERIFY(!toTab.isEmpty());
    QCOMPARE(toJobs.count(), 0);
    QVERIFY(!rig.folder().store()->getIsJobPrinting());
    QCOMPARE(rig.Progress(0), QString());
    QVERIFY(rig.IsChecked(0));
    QCOMPARE(rig.Answers(), (QStringList{"6 0", "5 0"}));
}

void TestCalibrationPrint::boardOfflineMidPrint()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    CalibrationTab tab(rig);
    tab.button()->click();
    QVERIFY(rig.Drive([&] { return tab.showsProgress(); }));

    jpsim::setLink(false);
    QVERIFY(rig.Drive([&] { return tab.status() != kStarted; }));
    QCOMPARE(tab.status(), kFailed);
    QVERIFY(rig.Answers().contains(QStringLiteral("6 4002")));
    QCOMPARE(tab.button()->text(), QStringLiteral("Print"));
    QVERIFY(tab.button()->isEnabled());
    jpsim::setLink(true);
}

void TestCalibrationPrint::measureTakesTheLengthsToTheBoard()
{
    PrintRig rig;
    rig.Start();
    QVERIFY(rig.ok());
    auto* dialog = rig.window()->findChild<QHeightSystem*>();
    QVERIFY(dialog);
    // Millimetres on the shipped printer.
    TypeInto(dialog->findChild<QDoubleSpinBox*>(QStringLiteral("SB_HeadtoPaper")), QStringLiteral("3.5"));
    TypeInto(dialog->findChild<QDoubleSpinBox*>(QStringLiteral("SB_PaperThick")), QStringLiteral("25.4"));
    TypeInto(dialog->findChild<QDoubleSpinBox*>(QStringLiteral("SB_XPosition")), QStringLiteral("50.8"));
    TypeInto(dialog->findChild<QSpinBox*>(QStringLiteral("SB_ZSpeed")), QStringLiteral("6"));
    jpsim::clearJournal();

    dialog->findChild<QPushButton*>(QStringLiteral("Btn_Measure"))->click();
    auto* info = dialog->findChild<QLabel*>(QStringLiteral("LB_Info"));
    QCOMPARE(info->text(), QStringLiteral("Measure height..."));
    QVERIFY(rig.Drive([&] { return info->text() == QLatin1String("measuring height is finished."); }));

    const std::vector<jpsim::JournalEntry> settings = jpsim::journal("SetPrinterSetting_API");
    QVERIFY(!settings.empty());
    const std::vector<unsigned char>& block = settings.back().blob;
    QCOMPARE(int(block.size()), int(sizeof(_PRINTER_SETTING)));
    auto f32 = [&](std::size_t offset) {
        float v = 0;
        std::memcpy(&v, block.data() + offset, 4);
        return v;
    };
    qint16 speed = 0;
    std::memcpy(&speed, block.data() + jp_ps::fMeasureSpeedZ, 2);
    QCOMPARE(f32(jp_ps::fHeadToPaper), float(3.5 / 25.4));
    QCOMPARE(f32(jp_ps::fPaperThick), 1.0f);
    QCOMPARE(f32(jp_ps::fMesureXCoor), 2.0f);
    QCOMPARE(speed, qint16(6));
    // The shipped printer has no Y measuring position.
    QCOMPARE(f32(jp_ps::fMesureCoor), 0.0f);
}

QTEST_MAIN(TestCalibrationPrint)
#include "tst_calibration_print.moc"
