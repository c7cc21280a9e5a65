// The job page's side of traps, machine alarms and the busy prompt, and the printer status
// display, on the page as the main window sets it up (no engine).

#include "../jobpage/JobPageRig.h"

#include "QPrinterStatus.h"
#include "QUpgradeBiosDlg.h"
#include "TransParam.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Each GetInstance here is paired with a Release, so reading the status leaves the singleton's
// reference count as it found it.
int UiStatus()
{
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    const int value = status->GetStatus();
    status->Release();
    return value;
}

// "level text" of every message the page sent since the spy was made.
QStringList Messages(const QSignalSpy& spy)
{
    // One entry per emission, built from the level in argument 0 and the text in argument 1, so a
    // whole run of messages compares in order with one QCOMPARE.
    QStringList list;
    for (const QList<QVariant>& args : spy)
        list << QStringLiteral("%1 %2").arg(args.at(0).toInt()).arg(args.at(1).toString());
    return list;
}

// Keeps only argument 0 of each emission, for example the calibration response codes, in the order
// they were emitted.
QList<int> Ints(const QSignalSpy& spy)
{
    QList<int> list;
    for (const QList<QVariant>& args : spy)
        list << args.at(0).toInt();
    return list;
}

// A trap record: kind 1 ints or 0 doubles, the values, and a result code.
_stuTransParam* TrapRecord(int kind, const QList<double>& values, int result)
{
    // The record is allocated with new and handed to slot_trap, which owns it from then on. Init
    // sizes it for values.size() entries of the given kind. An empty list gives a record that
    // carries only the result code set at index 0.
    auto* param = new _stuTransParam;
    param->Init(values.size(), kind);
    for (int i = 0; i < values.size(); ++i) {
        if (kind == _stuTransParam::TypeInt)
            param->SetInt(int(values[i]), i);
        else
            param->SetDouble(values[i], i);
    }
    param->SetResult(0, result);
    return param;
}

} // namespace

// Each test function gets a fresh program folder and job page rig from init(), and they are torn
// down again in cleanup(), so no trap, alarm or status left by one row reaches the next.
class TestPrintTraps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void traps_data();
    void traps();
    void inkTankAlarm();
    void firmwareUpgradeTraps();
    void alarmTexts_data();
    void alarmTexts();
    void busyPrompt_data();
    void busyPrompt();
    void statusDisplay_data();
    void statusDisplay();

private:
    // This is made before the rig and deleted after it, so the rig always runs with the folder in
    // place.
    ProgramFolder* m_folder = nullptr;
    JobPageRig* m_rig = nullptr;
};

// Release is called until it reports no references left. References to the shared status object
// that were taken before the tests therefore do not count, and UiStatus reads a single, clean
// instance.
void TestPrintTraps::initTestCase()
{
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    while (status->Release() > 0) {
    }
}

// Every row starts from the printing status. That is why a status of -1 in traps_data means
// WB_STATUS_PRINTING. Clearing the errors drops whatever set-up logged, so each row sees only its
// own messages.
void TestPrintTraps::init()
{
    m_folder = new ProgramFolder;
    QVERIFY(m_folder->ok());
    m_rig = new JobPageRig;
    QCOMPARE(m_rig->initResult(), 0);
    m_rig->page()->updatePrinterStatus(WB_STATUS_PRINTING);
    m_rig->errors().clear();
}

void TestPrintTraps::cleanup()
{
    // The rig is deleted before the folder it was set up in.
    delete m_rig;
    m_rig = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void TestPrintTraps::traps_data()
{
    QTest::addColumn<int>("trap");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("status"); // -1: unchanged (printing)
    QTest::addColumn<QList<int>>("calibration");
    QTest::addColumn<QString>("dialog"); // the alarm dialog's text; empty: none

    // These are the two payload kinds TrapRecord accepts: ints are stored with SetInt, doubles
    // with SetDouble.
    const int ints = _stuTransParam::TypeInt, doubles = _stuTransParam::TypeDouble;
    // When an alarm dialog is shown, request follows its first line. Once the answerer presses OK,
    // the cleared message is logged.
    const QString request = "\n\nPlease clear the alarm and then press OK to continue...  ";
    const QString cleared = "0 The alarm was cleared by user.";

    // Trap 1 logs success, moves the status to idle and sends calibration response 3.
    QTest::newRow("1 connected") << 1 << ints << QList<double>() << 0
                                 << QStringList({"0 Connected to printer successfully."}) << int(WB_STATUS_IDLE)
                                 << QList<int>({3}) << "";
    QTest::newRow("2 off line with a cause") << 2 << ints << QList<double>() << 4030
                                             << QStringList({"2 Failed to communicate with the head board.the "
                                                             "printer turns into OFFLINE mode."})
                                             << int(WB_STATUS_OFFLINE) << QList<int>({6}) << "";
    QTest::newRow("2 off line") << 2 << ints << QList<double>() << 0
                                << QStringList({"2 the printer turns into OFFLINE mode."}) << int(WB_STATUS_OFFLINE)
                                << QList<int>({6}) << "";
    // The collision dialog is answered, and signal_clearAlarm carries code 1000, the code
    // alarmTexts maps to "Car collision detected!".
    QTest::newRow("7 collision") << 7 << ints << QList<double>() << 4015
                                 << QStringList({"2 Car collision detected. Printing was terminated.", cleared})
                                 << int(WB_STATUS_IDLE) << QList<int>({5}) << "Car collision detected." + request;
    QTest::newRow("9 aborted") << 9 << ints << QList<double>() << 4010
                               << QStringList({"2 Failed to send data. Printing was terminated."}) << int(WB_STATUS_IDLE)
                               << QList<int>({5}) << "";
    // Alarm code 12 names channel 2, following the mapping in alarmTexts where codes 11 to 18 name
    // channels 1 to 8.
    QTest::newRow("10 alarm 12") << 10 << ints << QList<double>({12}) << 0
                                 << QStringList({"2 Alarm: Channel 2 ink supplying time out!", "0 Printing is paused.",
                                                 cleared})
                                 << int(WB_STATUS_PAUSED) << QList<int>() << "Alarm: Channel 2 ink supplying time out!" + request;
    QTest::newRow("10 alarm 28") << 10 << ints << QList<double>({28}) << 0
                                 << QStringList({"2 Alarm: Unknown alarm type: 28", "0 Printing is paused.", cleared})
                                 << int(WB_STATUS_PAUSED) << QList<int>() << "Alarm: Unknown alarm type: 28" + request;
    // With no values, the alarm code is read as 0. The cleared signal also expects 0, because
    // values.value(0) returns 0 on an empty list.
    QTest::newRow("10 without its code") << 10 << ints << QList<double>() << 0
                                         << QStringList({"2 Alarm: Unknown alarm type: 0", "0 Printing is paused.",
                                                         cleared})
                                         << int(WB_STATUS_PAUSED) << QList<int>() << "Alarm: Unknown alarm type: 0" + request;
    QTest::newRow("11 machine pause pressed") << 11 << ints << QList<double>() << 0
                                              << QStringList({"2 Pause button on machine was pressed.",
                                                              "0 Printing is paused."})
                                              << int(WB_STATUS_MACHINEPAUSED) << QList<int>() << "";
    QTest::newRow("12 machine pause released") << 12 << ints << QList<double>() << 0
                                               << QStringList({"0 Pause button on machine was released.",
                                                               "0 Printing is Resumed."})
                                               << int(WB_STATUS_PRINTING) << QList<int>() << "";
    // 2550 is expected to come out as -25.5 in signal_NegPressureChanged, with no message logged
    // and no status change.
    QTest::newRow("13 negative pressure") << 13 << ints << QList<double>({2550}) << 0 << QStringList() << -1
                                          << QList<int>() << "";
    // A version of 1.5 is expected to be shown with two decimals, as "1.50".
    QTest::newRow("15 peripheral version") << 15 << doubles << QList<double>({1.5}) << 0 << QStringList() << -1
                                           << QList<int>() << "";
    // A trap number with no handler logs nothing, leaves the status alone and emits none of the
    // spied signals, even when it carries a result code.
    QTest::newRow("16 unknown, with a result") << 16 << ints << QList<double>() << 4002 << QStringList() << -1
                                               << QList<int>() << "";
}

void TestPrintTraps::traps()
{
    QFETCH(int, trap);
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    QFETCH(int, status);
    QFETCH(QList<int>, calibration);
    QFETCH(QString, dialog);

    QQuickPrint* page = m_rig->page();
    // The spies are made before slot_trap, so they catch what the page emits while it handles the
    // trap.
    QSignalSpy calibrationSpy(page, &QQuickPrint::signal_calibrationResponse);
    QSignalSpy pressure(page, &QQuickPrint::signal_NegPressureChanged);
    QSignalSpy peripherals(page, &QQuickPrint::signal_ShowPeripheralsInfo);
    QSignalSpy cleared(page, &QQuickPrint::signal_clearAlarm);
    // This answers the next message box with 1 and records its text. A row with an empty dialog
    // expects that no box was shown at all.
    MessageAnswerer answerer(1);

    // The page deletes the record (a leak or a double delete fails the test).
    page->slot_trap(trap, TrapRecord(kind, values, result));

    QCOMPARE(Messages(m_rig->errors()), messages);
    QCOMPARE(UiStatus(), status < 0 ? int(WB_STATUS_PRINTING) : status);
    QCOMPARE(Ints(calibrationSpy), calibration);
    QCOMPARE(answerer.texts(), dialog.isEmpty() ? QStringList() : QStringList({dialog}));
    QCOMPARE(cleared.count(), dialog.isEmpty() ? 0 : 1);
    if (!dialog.isEmpty())
        QCOMPARE(cleared.at(0).at(0).toInt(), trap == 10 ? int(values.value(0)) : 1000);
    if (trap == 13) {
        QCOMPARE(pressure.count(), 1);
        // The first argument is always expected to be 1. The second is the converted pressure.
        QCOMPARE(pressure.at(0).at(0).toInt(), 1);
        QCOMPARE(pressure.at(0).at(1).toDouble(), -25.5);
    } else {
        QCOMPARE(pressure.count(), 0);
    }
    QCOMPARE(peripherals.count(), trap == 15 ? 1 : 0);
    if (trap == 15)
        QCOMPARE(peripherals.at(0).at(0).toString(), QStringLiteral("1.50"));

    // Without a record: handled with the start values.
    if (trap == 13) {
        // The second emission should report 0.0, showing that a missing record leaves the pressure
        // at its start value.
        page->slot_trap(13, nullptr);
        QCOMPARE(pressure.count(), 2);
        QCOMPARE(pressure.at(1).at(1).toDouble(), 0.0);
    }
}

void TestPrintTraps::inkTankAlarm()
{
    // Alarm code 6 is worded from the tank report that trap 14 last delivered. With no report, the
    // number list is empty, which leaves two spaces after "Alarm:".
    QQuickPrint* page = m_rig->page();
    QString text;
    // Before any report no tank is known to be empty.
    page->TranslateAlarmCode(6, text);
    QCOMPARE(text, QStringLiteral("Alarm:  ink tank outage!"));

    // Barrels 2 and 5 reported not ready (bits 1 and 4 clear).
    page->slot_trap(14, TrapRecord(_stuTransParam::TypeInt, {0, 0xED}, 0));
    page->TranslateAlarmCode(6, text);
    QCOMPARE(text, QStringLiteral("Alarm: No. 2, 5 ink tank outage!"));

    // A report without its bits counts every barrel as ready.
    page->slot_trap(14, TrapRecord(_stuTransParam::TypeInt, {0}, 0));
    page->TranslateAlarmCode(6, text);
    QCOMPARE(text, QStringLiteral("Alarm:  ink tank outage!"));
    // Tank reports only update state; none of the three steps logs a message.
    QVERIFY(m_rig->errors().isEmpty());
}

void TestPrintTraps::firmwareUpgradeTraps()
{
    // Trap 3 shows the upgrade window. Trap 5 hides it with a success text and a full bar, and its
    // double payload is the new version. Trap 4 hides it with the failure text.
    QQuickPrint* page = m_rig->page();
    // The page's own upgrade window: top-level, without a parent.
    QUpgradeBiosDlg* dialog = nullptr;
    // If several upgrade windows are top-level, the last one found is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QUpgradeBiosDlg*>(w))
            dialog = d;
    QVERIFY(dialog);
    // Both widgets are looked up by object name inside the dialog.
    auto* info = dialog->findChild<QLabel*>(QStringLiteral("q_lbBiosUpgradeInfo"));
    auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("q_UpProcessBar"));

    page->slot_trap(3, nullptr);
    QVERIFY(dialog->isVisible());
    // Version 2.5 is expected as "2.50" in both the label and the log.
    page->slot_trap(5, TrapRecord(_stuTransParam::TypeDouble, {2.5}, 0));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(info->text(), QStringLiteral("BIOS Upgrade completed, current version: 2.50."));
    QCOMPARE(bar->value(), 100);

    page->slot_trap(3, nullptr);
    QVERIFY(dialog->isVisible());
    page->slot_trap(4, nullptr);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(info->text(), QStringLiteral("Firmware updating failed, please contact technical support."));

    const QString starting = "0 Updating the printer firmware, it will take about 1 minute, please wait...";
    // Both runs log the same starting line, followed by the outcome: level 0 for success and 2 for
    // failure.
    QCOMPARE(Messages(m_rig->errors()),
             QStringList({starting, "0 Firmware updating completed, current version: 2.50.", starting,
                          "2 Firmware updating failed, please contact technical support."}));
    // Neither changes the printer status.
    QCOMPARE(UiStatus(), int(WB_STATUS_PRINTING));
}

void TestPrintTraps::alarmTexts_data()
{
    // Each row compares TranslateAlarmCode's text once "Alarm: " is stripped from the front.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "Negatvie pressure too low!";
    QTest::newRow("10") << 10 << "Uneven media detected!";
    QTest::newRow("11") << 11 << "Channel 1 ink supplying time out!";
    // Code 18 is the last channel code; the next code, 19, falls through to the unknown text.
    QTest::newRow("18") << 18 << "Channel 8 ink supplying time out!";
    QTest::newRow("19") << 19 << "Unknown alarm type: 19";
    QTest::newRow("21") << 21 << "The winder tension rail halted on the up position, no paper or limitation switch error!";
    QTest::newRow("29") << 29 << "Step driver error detected, please restart the printer!";
    QTest::newRow("30") << 30 << "The winder sensor detects the media is running out, please check the media and then "
                                 "reboot the printer!";
    // Codes 31 and 19 are expected to give the unknown text with the number appended.
    QTest::newRow("31") << 31 << "Unknown alarm type: 31";
    QTest::newRow("1000") << 1000 << "Car collision detected!";
}

void TestPrintTraps::alarmTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QString result;
    m_rig->page()->TranslateAlarmCode(code, result);
    QCOMPARE(result, "Alarm: " + text);
}

void TestPrintTraps::busyPrompt_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QString>("word"); // empty: no message

    // States 0 to 6 each map to a word inside the busy text.
    QTest::newRow("0") << 0 << false << "offline";
    QTest::newRow("1") << 1 << false << "idle";
    QTest::newRow("2") << 2 << false << "printing";
    QTest::newRow("3") << 3 << false << "paused";
    QTest::newRow("4") << 4 << false << "immediately paused";
    QTest::newRow("5") << 5 << false << "maintaining";
    QTest::newRow("6 with the dialog") << 6 << true << "out of order";
    // State 7 and state -1 have no word, so nothing is logged and no box is shown, even when a
    // popup is asked for.
    QTest::newRow("7") << 7 << true << "";
    QTest::newRow("-1") << -1 << false << "";
}

void TestPrintTraps::busyPrompt()
{
    QFETCH(int, state);
    QFETCH(bool, popup);
    QFETCH(QString, word);

    // The text is logged at level 0 whenever the state has a word. A message box is shown only
    // when popup is true as well.
    MessageAnswerer answerer(1);
    m_rig->page()->slot_promptPrinterBusy(state, popup);
    const QString text = QStringLiteral("The printer is %1, please retry later.").arg(word);
    QCOMPARE(Messages(m_rig->errors()), word.isEmpty() ? QStringList() : QStringList({"0 " + text}));
    QCOMPARE(answerer.texts(), popup && !word.isEmpty() ? QStringList({text}) : QStringList());
}

void TestPrintTraps::statusDisplay_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("onOff");
    QTest::addColumn<QString>("printText");
    QTest::addColumn<bool>("printEnabled");
    QTest::addColumn<bool>("stopEnabled");
    QTest::addColumn<QStringList>("messages");

    // The status column uses raw numbers, while before uses the named constants. Stored is the
    // value read back from the status singleton afterwards.
    const int idle = WB_STATUS_IDLE, printing = WB_STATUS_PRINTING;
    // Print stays available off line: pressing it tells why nothing prints.
    QTest::newRow("off line") << idle << 1 << 1 << "Connecting..." << "Off line" << "  Print" << true << false
                              << QStringList();
    QTest::newRow("idle") << int(WB_STATUS_OFFLINE) << 3 << 3 << "Idle" << "On line" << "  Print" << true << false
                          << QStringList();
    QTest::newRow("printing") << idle << 5 << 5 << "Printing..." << "On line" << "  Pause" << true << true
                              << QStringList();
    QTest::newRow("paused") << printing << 6 << 6 << "Paused" << "On line" << "  Resume" << true << true
                            << QStringList({"0 Printing is paused."});
    // A pause that arrives while idle is not stored: the status stays 3, and no message is logged.
    QTest::newRow("paused after idle: stays idle") << idle << 6 << 3 << "Idle" << "On line" << "  Print" << true
                                                   << false << QStringList();
    // Status 7 is stored as 5, printing, and logs the resume message.
    QTest::newRow("resumed: stored as printing") << int(WB_STATUS_PAUSED) << 7 << 5 << "Printing..." << "On line"
                                                 << "  Pause" << true << true << QStringList({"0 Printing is Resumed."});
    QTest::newRow("terminating") << printing << 8 << 8 << "Terminating..." << "On line" << "  Pause" << false << false
                                 << QStringList();
    QTest::newRow("completing") << printing << 9 << 9 << "Completing..." << "On line" << "  Pause" << false << false
                                << QStringList();
    // Status 9 is ignored when the page is idle, just as pause is.
    QTest::newRow("completing after idle: ignored") << idle << 9 << 3 << "Idle" << "On line" << "  Print" << true
                                                    << false << QStringList();
    QTest::newRow("calibrating") << idle << 10 << 10 << "Calibrating..." << "On line" << "  Print" << false << true
                                 << QStringList();
    QTest::newRow("machine pause") << printing << 11 << 11 << "Paused" << "On line" << "  Pause" << false << true
                                   << QStringList({"0 Printing is paused."});
    // Statuses 2 and 12 are stored, but the labels and buttons keep showing the status the page
    // had before.
    QTest::newRow("2: stored only") << printing << 2 << 2 << "Printing..." << "On line" << "  Pause" << true << true
                                    << QStringList();
    QTest::newRow("12: stored only") << idle << 12 << 12 << "Idle" << "On line" << "  Print" << true << false
                                     << QStringList();
}

void TestPrintTraps::statusDisplay()
{
    QFETCH(int, before);
    QFETCH(int, status);
    QFETCH(int, stored);
    QFETCH(QString, statusText);
    QFETCH(QString, onOff);
    QFETCH(QString, printText);
    QFETCH(bool, printEnabled);
    QFETCH(bool, stopEnabled);
    QFETCH(QStringList, messages);

    QQuickPrint* page = m_rig->page();
    // Going to idle first and then to before gives every row the same path into its starting
    // status, whatever init left. The errors are cleared after that, so only the messages from the
    // final update are compared.
    page->updatePrinterStatus(WB_STATUS_IDLE);
    page->updatePrinterStatus(before);
    m_rig->errors().clear();
    page->updatePrinterStatus(status);

    Ui_WBParvexClass& ui = m_rig->ui();
    QCOMPARE(UiStatus(), stored);
    QCOMPARE(ui.q_lbPrinterStatus->text(), statusText);
    QCOMPARE(ui.q_lbStatusOnOff->text(), onOff);
    QCOMPARE(ui.q_btnStartPrint->text(), printText);
    QCOMPARE(ui.q_btnStartPrint->isEnabled(), printEnabled);
    QCOMPARE(ui.q_btnStopPrint->isEnabled(), stopEnabled);
    QCOMPARE(Messages(m_rig->errors()), messages);
    // The pixmaps are compared through QImage, so it is the pixel content that must match the
    // expected resource, online or offline as picked by the on/off label.
    const QPixmap picture = ui.q_lbStatusPixmap->pixmap(Qt::ReturnByValue);
    QVERIFY(!picture.isNull());
    const QString expectedPicture =
        onOff == QLatin1String("On line") ? ":/background/Online.png" : ":/background/Offline.png";
    QCOMPARE(picture.toImage(), QPixmap(expectedPicture).toImage());
}

QTEST_MAIN(TestPrintTraps)
#include "tst_jobprint_traps.moc"
