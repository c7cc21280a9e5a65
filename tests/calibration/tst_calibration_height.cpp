// The height-measuring dialog on its own with the real settings store: what its boxes show in
// each unit, what leaving or editing a box stores (and what happens when printer.ini takes
// nothing), the measuring commands and their answer texts, and how each way of closing it treats
// a measurement still running.

#include "CalibrationTestSupport.h"
#include "FileRead.h"
#include "ProgramFixture.h"
#include "QHeightSystem.h"
#include "EngineProtocol.h"
#include "RewriteCounter.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The dialog as the main window sets it up, with the store's height values known.
struct HeightRig
{
    // readOnly: printer.ini is marked read-only before the dialog is set up.
    explicit HeightRig(int unit, int printerType = 0, bool readOnly = false)
    {
        // The store holds inches for lengths and steps for speed; the values are set before the
        // dialog exists, so Initialize shows them.
        QPrinterCfgParam* store = fixture.store();
        store->set_systemofunit(unit);
        store->set_PrinterType(printerType);
        store->set_fHeadToPaper(0.1);
        store->set_fMesureHeight(0.05);
        store->set_fPaperThick(0.0394);
        store->set_fMesureXCoor(5.0);
        store->set_fMesureCoor(2.0);
        store->set_fMeasureSpeedZ(2.7);
        // The snapshot is taken after the store writes and before any read-only marking;
        // iniUnchanged compares against it.
        before = ReadBytes(PrinterIni(fixture.path()));
        if (readOnly)
            MakeIniReadOnly();
        dialog = std::make_unique<QHeightSystem>(nullptr);
        // The log is connected before Initialize, so any command sent during set-up is recorded as
        // well.
        commands = std::make_unique<CommandLog>(dialog.get());
        // Stays -1 unless Initialize returns.
        result = dialog->Initialize();
    }
    // Hidden while it is whole: a box that had the focus finishes its editing on a live dialog.
    ~HeightRig()
    {
        if (dialog)
            dialog->hide();
    }
    HeightRig(const HeightRig&) = delete;
    HeightRig& operator=(const HeightRig&) = delete;
    // findChild matches by object name and gives null when nothing matches; callers dereference
    // the result directly.
    template <typename T> T* widget(const char* name) const { return dialog->findChild<T*>(QLatin1String(name)); }
    QDoubleSpinBox* box(const char* name) const { return widget<QDoubleSpinBox>(name); }
    QString info() const { return widget<QLabel>("LB_Info")->text(); }
    // Owner-read only, so every later write of printer.ini fails.
    void MakeIniReadOnly() { QVERIFY(QFile::setPermissions(PrinterIni(fixture.path()), QFileDevice::ReadOwner)); }
    bool iniUnchanged() const { return ReadBytes(PrinterIni(fixture.path())) == before; }
    // endedBy: the engine's second result word, which names the operator's stop.
    void answer(int command, int code, int endedBy = 0)
    {
        // The parameter lives on the stack and goes straight to maintainResponse rather than
        // through signal_maintainRequest, so CommandLog never deletes it.
        _stuTransParam param;
        param.Init(0, _stuTransParam::TypeInt);
        param.SetResult(0, code);
        param.SetResult(1, endedBy);
        dialog->maintainResponse(command, &param);
    }

    ProgramFixture fixture;
    std::unique_ptr<QHeightSystem> dialog;
    std::unique_ptr<CommandLog> commands;
    QByteArray before;
    int result = -1;
};

// The info label must show exactly this text whenever a store into printer.ini fails.
const QString kNotSaved = QStringLiteral("Failed to save the setting to printer.ini!");

// What the store holds behind each box, in inches or steps.
double Stored(QPrinterCfgParam* store, const QString& box)
{
    // Maps a box name to the store getter behind it; the values come back in the store's units,
    // not the box's.
    const QMap<QString, std::function<double()>> getters{
        {"SB_HeadtoPaper", [store] { return store->get_fHeadToPaper(); }},
        {"SB_DetectorHeight", [store] { return store->get_fMesureHeight(); }},
        {"SB_PaperThick", [store] { return store->get_fPaperThick(); }},
        {"SB_XPosition", [store] { return store->get_fMesureXCoor(); }},
        {"SB_YPosition", [store] { return store->get_fMesureCoor(); }},
        {"SB_ZSpeed", [store] { return store->get_fMeasureSpeedZ(); }},
    };
    // Names that are not in the map give -1, which matches no expected value, so a mistyped box
    // name fails the comparison.
    return getters.contains(box) ? getters[box]() : -1.0;
}

} // namespace

// Each test builds its own HeightRig, and with it its own fixture and printer.ini.
class TestHeightDialog : public QObject
{
    Q_OBJECT

private slots:
    void rangesAndDecimals_data();
    void rangesAndDecimals();
    void leavingABoxUnchangedStoresNothing_data();
    void leavingABoxUnchangedStoresNothing();
    void editedLengthsAreStoredInInches_data();
    void editedLengthsAreStoredInInches();
    void speedIsStoredAsAWholeStep();
    void printerWithoutYPosition();
    void settingTheFileDidNotTake_data();
    void settingTheFileDidNotTake();
    void yPositionTheFileDidNotTakeAtSetUp();
    void measureAndAnswerTexts_data();
    void measureAndAnswerTexts();
    void closingCancelsARunningMeasurement_data();
    void closingCancelsARunningMeasurement();
    void showsValuesChangedElsewhere();
    void withoutStoreStaysDisabled();
};

// Shown values are the store's inches times 25.4: 0.1 gives 2.54, shown as 2.5 with one decimal;
// 0.05 gives 1.27, shown as 1.3.
void TestHeightDialog::rangesAndDecimals_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("shown");

    // Millimetres: one decimal, limits as they are.
    QTest::newRow("mm head to paper") << 0 << "SB_HeadtoPaper" << 1 << 5.0 << 2.5;
    QTest::newRow("mm detector height") << 0 << "SB_DetectorHeight" << 1 << 3.0 << 1.3;
    QTest::newRow("mm paper thickness") << 0 << "SB_PaperThick" << 1 << 90.0 << 1.0;
    QTest::newRow("mm X position") << 0 << "SB_XPosition" << 1 << 500.0 << 127.0;
    QTest::newRow("mm Y position") << 0 << "SB_YPosition" << 1 << 500.0 << 50.8;
    // Inches: three decimals, limits divided by 25.4.
    QTest::newRow("inch head to paper") << 1 << "SB_HeadtoPaper" << 3 << 0.197 << 0.1;
    QTest::newRow("inch detector height") << 1 << "SB_DetectorHeight" << 3 << 0.118 << 0.05;
    QTest::newRow("inch paper thickness") << 1 << "SB_PaperThick" << 3 << 3.543 << 0.039;
    QTest::newRow("inch X position") << 1 << "SB_XPosition" << 3 << 19.685 << 5.0;
    QTest::newRow("inch Y position") << 1 << "SB_YPosition" << 3 << 19.685 << 2.0;
}

void TestHeightDialog::rangesAndDecimals()
{
    QFETCH(int, unit);
    QFETCH(QString, box);
    QFETCH(int, decimals);
    QFETCH(double, maximum);
    QFETCH(double, shown);

    HeightRig rig(unit);
    QVERIFY(rig.fixture.ok());
    QCOMPARE(rig.result, 0);
    QDoubleSpinBox* spin = rig.box(qPrintable(box));
    QCOMPARE(spin->decimals(), decimals);
    QCOMPARE(spin->minimum(), 0.0);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->value(), shown);
    // The speed box takes whole steps from 1 to 8 in either unit.
    QCOMPARE(rig.widget<QSpinBox>("SB_ZSpeed")->minimum(), 1);
    QCOMPARE(rig.widget<QSpinBox>("SB_ZSpeed")->maximum(), 8);
}

void TestHeightDialog::leavingABoxUnchangedStoresNothing_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("millimetres") << 0;
    QTest::newRow("inches") << 1;
}

void TestHeightDialog::leavingABoxUnchangedStoresNothing()
{
    QFETCH(int, unit);

    HeightRig rig(unit);
    RewriteCounter rewrites(QFileInfo(PrinterIni(rig.fixture.path())).absolutePath(), QStringLiteral("printer.ini"));
    QVERIFY(rewrites.ok());
    // The count from set-up is taken and dropped, so the later take() counts only rewrites caused
    // by the key presses.
    rewrites.take();
    // 0.1 inch shows as 2.5 mm, which is not 0.1 inch: Enter without typing must keep 0.1.
    for (const char* name : {"SB_HeadtoPaper", "SB_DetectorHeight", "SB_PaperThick", "SB_XPosition", "SB_YPosition"})
        QTest::keyClick(rig.box(name), Qt::Key_Return);
    QTest::keyClick(rig.widget<QSpinBox>("SB_ZSpeed"), Qt::Key_Return);

    QCOMPARE(rewrites.take(), 0);
    // Storing what the boxes show would have turned 0.1 into 2.5/25.4 = 0.0984 and 0.0394 into
    // 1.0/25.4 = 0.03937; the exact values must remain.
    QCOMPARE(rig.fixture.store()->get_fHeadToPaper(), 0.1);
    QCOMPARE(rig.fixture.store()->get_fPaperThick(), 0.0394);
}

void TestHeightDialog::editedLengthsAreStoredInInches_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("group");
    QTest::addColumn<double>("inches");

    // Millimetres are divided by 25.4 before storing: 4.0 gives 0.15748, 12.7 gives 0.5, 25.4
    // gives 1.0. Inch rows are stored as typed.
    QTest::newRow("mm head to paper") << 0 << "SB_HeadtoPaper" << "4.0" << "fHeadToPaper" << "SZSetting" << 4.0 / 25.4;
    QTest::newRow("mm paper thickness") << 0 << "SB_PaperThick" << "12.7" << "fPaperThick" << "SBaseSetting" << 0.5;
    QTest::newRow("mm Y position") << 0 << "SB_YPosition" << "25.4" << "fMesureCoor" << "SZSetting" << 1.0;
    QTest::newRow("inch X position") << 1 << "SB_XPosition" << "7.25" << "fMesureXCoor" << "SZSetting" << 7.25;
    QTest::newRow("inch detector height") << 1 << "SB_DetectorHeight" << "0.1" << "fMesureHeight" << "SZSetting" << 0.1;
    // Beyond the box's limit the box holds its maximum.
    QTest::newRow("mm head to paper above 5 is not taken") << 0 << "SB_HeadtoPaper" << "9" << "fHeadToPaper" << "SZSetting" << 0.1;
}

void TestHeightDialog::editedLengthsAreStoredInInches()
{
    QFETCH(int, unit);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, group);
    QFETCH(double, inches);

    HeightRig rig(unit);
    TypeInto(rig.box(qPrintable(box)), typed);
    // Read from printer.ini itself, not from the store, with a tolerance for how the number is
    // written.
    const double stored = IniValue(PrinterIni(rig.fixture.path()), group, key).toDouble();
    QVERIFY2(qAbs(stored - inches) < 0.0001, qPrintable(QString::number(stored)));
}

void TestHeightDialog::speedIsStoredAsAWholeStep()
{
    HeightRig rig(0);
    QSpinBox* speed = rig.widget<QSpinBox>("SB_ZSpeed");
    // 2.7 in the store shows its whole step and stays 2.7 until another speed is picked.
    QCOMPARE(speed->value(), 2);
    QTest::keyClick(speed, Qt::Key_Return);
    QCOMPARE(rig.fixture.store()->get_fMeasureSpeedZ(), 2.7);
    TypeInto(speed, QStringLiteral("5"));
    // A newly picked speed is written as a whole step, 5.0.
    QCOMPARE(IniValue(PrinterIni(rig.fixture.path()), QStringLiteral("SZSetting"), QStringLiteral("fMeasureSpeedZ")).toDouble(), 5.0);
}

void TestHeightDialog::printerWithoutYPosition()
{
    HeightRig rig(0, 1);
    QVERIFY(rig.widget<QLabel>("label_YPos")->isHidden());
    QVERIFY(rig.box("SB_YPosition")->isHidden());
    // The rig stored 2.0, but the file holds 0 after set-up for this printer type.
    QCOMPARE(IniValue(PrinterIni(rig.fixture.path()), QStringLiteral("SZSetting"), QStringLiteral("fMesureCoor")).toDouble(), 0.0);
}

void TestHeightDialog::settingTheFileDidNotTake_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leftFor"); // Return, or the button whose press leaves the box
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("stored");

    QTest::newRow("head to paper") << "SB_HeadtoPaper" << "4.0" << "" << 2.5 << 0.1;
    QTest::newRow("detector height") << "SB_DetectorHeight" << "2.0" << "" << 1.3 << 0.05;
    QTest::newRow("Y position") << "SB_YPosition" << "25.4" << "" << 50.8 << 2.0;
    QTest::newRow("Z speed") << "SB_ZSpeed" << "5" << "" << 2.0 << 2.7;
    // Print would take the media under the heads at the thickness the file still holds.
    QTest::newRow("paper thickness, left for Print") << "SB_PaperThick" << "12.7" << "Btn_StartPrint" << 1.0 << 0.0394;
    QTest::newRow("X position, left for Measure") << "SB_XPosition" << "100" << "Btn_Measure" << 127.0 << 5.0;
}

void TestHeightDialog::settingTheFileDidNotTake()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, leftFor);
    QFETCH(double, shown);
    QFETCH(double, stored);

    HeightRig rig(0);
    rig.dialog->show();
    // The window must be active for the boxes to take keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(rig.dialog.get()));
    // Marked read-only only after set-up, so that the dialog's own start-up stores succeed.
    rig.MakeIniReadOnly();
    auto* spin = rig.widget<QAbstractSpinBox>(qPrintable(box));
    if (leftFor.isEmpty()) {
        // Return in a box also presses the dialog's default button.
        TypeInto(spin, typed);
    } else {
        spin->setFocus();
        // Selecting everything first makes the typed text replace the old value.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        // The event loop runs between press and release, as under the operator's finger.
        QPushButton* button = rig.widget<QPushButton>(qPrintable(leftFor));
        QTest::mousePress(button, Qt::LeftButton);
        // The press has already moved focus off the box, and that is what ends the edit.
        QVERIFY(!spin->hasFocus());
        QCoreApplication::processEvents();
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    QVERIFY(rig.iniUnchanged());
    // The store keeps its old value, and the box goes back to showing it: typing 4.0 leaves 2.5 on
    // screen.
    QCOMPARE(Stored(rig.fixture.store(), box), stored);
    auto* lengthBox = qobject_cast<QDoubleSpinBox*>(spin);
    QCOMPARE(lengthBox ? lengthBox->value() : double(rig.widget<QSpinBox>("SB_ZSpeed")->value()), shown);
    QCOMPARE(rig.info(), kNotSaved);
    // Nothing went ahead on the value that was not kept.
    QVERIFY(rig.dialog->isVisible());
    // Neither an accept from Print nor a Measure command went ahead on the value that was not
    // kept.
    QVERIFY(rig.commands->ids.isEmpty());

    // The operator's next press is a new action and goes ahead.
    QCoreApplication::processEvents();
    // Rows without a button, and the Measure row, press Measure; the Print row presses Print
    // again.
    QTest::mouseClick(rig.widget<QPushButton>(leftFor == "Btn_StartPrint" ? "Btn_StartPrint" : "Btn_Measure"),
                      Qt::LeftButton);
    if (leftFor == QLatin1String("Btn_StartPrint")) {
        QVERIFY(!rig.dialog->isVisible());
        QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(rig.commands->ids, QList<int>{WB_CMD_MEASURE_HEIGHT});
    }
}

// The dialog's own store of Y 0 for a printer without a Y position, refused at set-up.
void TestHeightDialog::yPositionTheFileDidNotTakeAtSetUp()
{
    HeightRig rig(0, 1, true);
    // Set-up still returns 0 although the store of Y 0 failed; the store keeps 2.0.
    QCOMPARE(rig.result, 0);
    QVERIFY(rig.iniUnchanged());
    QCOMPARE(rig.fixture.store()->get_fMesureCoor(), 2.0);
    QCOMPARE(rig.info(), kNotSaved);
}

void TestHeightDialog::measureAndAnswerTexts_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("endedBy");
    QTest::addColumn<QString>("text");

    const int m = WB_CMD_MEASURE_HEIGHT;
    const int moving = EngineProtocol::eErr_Moving;
    QTest::newRow("measured") << m << 0 << 0 << "measuring height is finished.";
    QTest::newRow("off line") << m << int(EngineProtocol::eErr_Offline) << 0 << "measuring height is failed.";
    QTest::newRow("refused setting") << m << int(EngineProtocol::eErr_PrintParameter) << 0
                                     << "measuring height is failed.";
    // eErr_Moving alone reads as failed; it reads as stopped only when the second result word is
    // WB_CMD_STOP_MOVE.
    QTest::newRow("pushed aside by a newer command") << m << moving << 0 << "measuring height is failed.";
    QTest::newRow("ended by the operator's stop") << m << moving << int(WB_CMD_STOP_MOVE)
                                                  << "measuring height is stopped.";
    // An answer to a different command clears the label instead of leaving "Measure height...".
    QTest::newRow("another command") << int(WB_CMD_CANCEL_MEASURE) << 0 << 0 << "";
}

void TestHeightDialog::measureAndAnswerTexts()
{
    QFETCH(int, command);
    QFETCH(int, code);
    QFETCH(int, endedBy);
    QFETCH(QString, text);

    HeightRig rig(0);
    QCOMPARE(rig.info(), QString());
    rig.widget<QPushButton>("Btn_Measure")->click();
    QCOMPARE(rig.commands->ids, QList<int>{WB_CMD_MEASURE_HEIGHT});
    // The label changes as soon as the command is sent, before any answer arrives.
    QCOMPARE(rig.info(), QStringLiteral("Measure height..."));
    rig.answer(command, code, endedBy);
    QCOMPARE(rig.info(), text);
}

void TestHeightDialog::closingCancelsARunningMeasurement_data()
{
    QTest::addColumn<bool>("measure");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("close"); // a button, "escape" or "frame"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("sent");

    const int m = WB_CMD_MEASURE_HEIGHT;
    const int c = WB_CMD_CANCEL_MEASURE;
    // Cancel sends a cancel even when nothing is being measured; Escape and the frame send one
    // only while a measurement is unanswered; Print never sends one.
    QTest::newRow("Cancel, nothing measured") << false << false << "Btn_CancelPrint" << false << QList<int>{c};
    QTest::newRow("Cancel while measuring") << true << false << "Btn_CancelPrint" << false << QList<int>{m, c};
    QTest::newRow("Escape while measuring") << true << false << "escape" << false << QList<int>{m, c};
    QTest::newRow("frame while measuring") << true << false << "frame" << false << QList<int>{m, c};
    QTest::newRow("Escape, nothing measured") << false << false << "escape" << false << QList<int>{};
    QTest::newRow("Escape after the answer") << true << true << "escape" << false << QList<int>{m};
    QTest::newRow("Print while measuring") << true << false << "Btn_StartPrint" << true << QList<int>{m};
}

void TestHeightDialog::closingCancelsARunningMeasurement()
{
    QFETCH(bool, measure);
    QFETCH(bool, answered);
    QFETCH(QString, close);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, sent);

    HeightRig rig(0);
    rig.dialog->show();
    // The dialog must be on screen for the clicks and the Escape key to reach it.
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    if (measure)
        QTest::mouseClick(rig.widget<QPushButton>("Btn_Measure"), Qt::LeftButton);
    if (answered)
        rig.answer(WB_CMD_MEASURE_HEIGHT, 0);
    if (close == QLatin1String("escape"))
        QTest::keyClick(rig.dialog.get(), Qt::Key_Escape);
    else if (close == QLatin1String("frame"))
        rig.dialog->close();
    else
        QTest::mouseClick(rig.widget<QPushButton>(qPrintable(close)), Qt::LeftButton);

    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.dialog->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(rig.commands->ids, sent);

    // The board reports ready once a cancelled measurement has stopped: no height was measured,
    // and nothing failed either.
    if (measure && !answered) {
        rig.answer(WB_CMD_MEASURE_HEIGHT, 0);
        QCOMPARE(rig.info(), sent.contains(WB_CMD_CANCEL_MEASURE) ? QStringLiteral("measuring height is stopped.")
                                                                  : QStringLiteral("measuring height is finished."));
    }
}

void TestHeightDialog::showsValuesChangedElsewhere()
{
    HeightRig rig(0);
    rig.dialog->show();
    // 0.0394 inch shows as 1.0 mm.
    QCOMPARE(rig.box("SB_PaperThick")->value(), 1.0);
    rig.dialog->reject();
    // Another page stores a new thickness while the dialog is hidden.
    rig.fixture.store()->set_fPaperThick(0.5);
    rig.fixture.store()->set_fMeasureSpeedZ(6.0);
    rig.dialog->show();
    // Showing the dialog again reloads from the store: 0.5 inch becomes 12.7 mm and the 6.0 speed
    // becomes 6.
    QCOMPARE(rig.box("SB_PaperThick")->value(), 12.7);
    QCOMPARE(rig.widget<QSpinBox>("SB_ZSpeed")->value(), 6);
    // And leaving the box now keeps it.
    QTest::keyClick(rig.box("SB_PaperThick"), Qt::Key_Return);
    // Return keeps the exact 0.5 rather than 12.7/25.4 recomputed from the box.
    QCOMPARE(rig.fixture.store()->get_fPaperThick(), 0.5);
    rig.dialog->reject();
}

void TestHeightDialog::withoutStoreStaysDisabled()
{
    ProgramFixture fixture;
    // With this id Initialize returns kErrSettings; the test id is restored right after so that
    // later tests use the test printer.
    g_nPrinterId = 999;
    QHeightSystem dialog(nullptr);
    CommandLog commands(&dialog);
    QCOMPARE(dialog.Initialize(), int(QPrinterCfgParam::kErrSettings));
    g_nPrinterId = kTestPrinterId;
    QVERIFY(!dialog.isEnabled());
    // Shown without a store it refuses at once instead of waiting for buttons that do nothing.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    dialog.findChild<QPushButton*>(QStringLiteral("Btn_Measure"))->click();
    QVERIFY(commands.ids.isEmpty());
}

// QTEST_MAIN provides a full QApplication, which the widgets need; the board test manages with the
// GUI-less main.
QTEST_MAIN(TestHeightDialog)
#include "tst_calibration_height.moc"
