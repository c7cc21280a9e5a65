// The Control Settings tab driven as an operator would, against the engine and the simulated
// board: moves, lifts and stop with their texts, the jog settings in printer.ini, the
// ink-supply overtime switch in the board's user-set record, and the board upgrade.

#include "EngineProtocol.h"
#include "IniText.h"
#include "MachineRig.h"
#include "QPrinterControl_Kenica.h"
#include "QUpgradeBiosDlg.h"
#include "Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Offline notice; a move that fails while the link is down reports its failure text, a line break,
// then this, as the rows of buttons_data build them.
const QString kOffline = QStringLiteral("The printer is in OFFLINE mode.");
// Busy notice; it follows a failure text when a move or lift is refused because another is still
// pending, as in secondMoveWhilePending and the displaced lift row.
const QString kBusy = QStringLiteral("The printer is in motion, please retry later.");

// Reads the simulated board's user-set record as it stands now, so a test can compare it with what
// the page wrote or left alone.
_USER_SET_INFO BoardUserSet()
{
    _USER_SET_INFO info;
    jpsim::record(info);
    return info;
}

// Copies the record's raw bytes, reserved fields included, so a comparison catches any byte that
// changed and not only the fields a test names.
std::vector<unsigned char> Bytes(const _USER_SET_INFO& info)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&info);
    return std::vector<unsigned char>(b, b + sizeof info);
}

} // namespace

class TestMachineControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formBeforeAndAfterInitialize();
    void initializeWithBoardOffline();

    void buttons_data();
    void buttons();
    void secondMoveWhilePending();

    void moveLength_data();
    void moveLength();
    void unchangedFieldsStoreNothing();
    void speedLevels();
    void settingsTheFileDidNotTake_data();
    void settingsTheFileDidNotTake();

    void inkSupplyOvertime();
    void inkSupplyOvertimeReadFails();
    void inkSupplyOvertimeOffReadFails();
    void inkSupplyOvertimeWriteRefused();

    void upgrade_data();
    void upgrade();

private:
    // A rig with the page attached and initialised.
    void start(const jpsim::Config& board = jpsim::Config());
    // The page on the rig as it stands, attached, initialised (result in m_nInit) and shown.
    void openPage();
    // Empty when the page has said nothing yet, so a comparison after a click fails plainly
    // instead of indexing an empty list.
    QString lastPageText() const { return m_texts.isEmpty() ? QString() : m_texts.last().second; }
    // Searches every notice so far, since later notices may follow the one a test waits for.
    bool pageSaid(const QString& text) const
    {
        for (const auto& t : m_texts)
            if (t.second == text)
                return true;
        return false;
    }
    template <typename T>
    T* child(const char* name) const
    {
        // Finds the widget by object name anywhere under the page; the result is null for a name
        // the page lacks.
        return m_page->findChild<T*>(QLatin1String(name));
    }

    // Owns the simulated engine and board for one test function; reset in cleanup only after the
    // page is gone.
    std::unique_ptr<MachineRig> m_rig;
    // Created per test with the rig's window as parent; deleted in cleanup.
    QPrinterControl_Kenica* m_page = nullptr;
    // What Initialize returned: the tests expect 1 when the board's settings were read and 0 when
    // not; -1 until a page is opened.
    int m_nInit = -1;
    // Filled by the signal_ErrorMessage connection made when a page opens; cleared in init and
    // again before the steps a test counts.
    QVector<QPair<int, QString>> m_texts; // notices of the page: level, text
};

void TestMachineControl::init()
{
    // Notices from the previous test must not reach lastPageText or pageSaid.
    m_texts.clear();
}

void TestMachineControl::cleanup()
{
    // The page goes first, while the rig and its window still exist; nulling it keeps a test that
    // never opens a page from deleting a stale pointer.
    delete m_page;
    m_page = nullptr;
    // Dropping the rig ends the simulated engine and board of this test.
    m_rig.reset();
}

void TestMachineControl::start(const jpsim::Config& board)
{
    // A fresh rig per call, with the board configured as given; QVERIFY only returns from start,
    // so a failed rig skips openPage and the test is marked failed.
    m_rig.reset(new MachineRig(board));
    QVERIFY(m_rig->ok());
    openPage();
}

void TestMachineControl::openPage()
{
    // The page is made without Initialize so the connection below is in place before it sends any
    // notice.
    m_page = new QPrinterControl_Kenica(m_rig->window());
    connect(m_page, &QPrinterControl_Kenica::signal_ErrorMessage, this,
            [this](int level, QString text, QString) { m_texts << qMakePair(level, text); });
    // Only carriage-left up to media-measure and the board update pass the predicate given to
    // attach. Attaching comes before Initialize, so whatever Initialize sends goes through the
    // rig.
    m_rig->attach(m_page, [](int id) { return (id >= WB_CMD_CAR_MOVE_LEFT && id <= WB_CMD_MEASURE_MEDIA) || id == WB_CMD_UPDATE_BOARD; });
    m_nInit = m_page->Initialize();
    // Shown so mouse clicks and key presses reach its widgets.
    m_page->show();
}

void TestMachineControl::formBeforeAndAfterInitialize()
{
    // No openPage here: the form is checked as constructed, before any setting is loaded.
    m_rig.reset(new MachineRig);
    m_page = new QPrinterControl_Kenica(m_rig->window());
    // Before Initialize the form's own ranges hold: level 1 of at most 10, an empty move length,
    // and a measure group that is visible but disabled.
    QCOMPARE(child<QSpinBox>("q_sbMoveSpeedLevel")->value(), 1);
    QCOMPARE(child<QSpinBox>("q_sbMoveSpeedLevel")->maximum(), 10);
    QVERIFY(child<QLineEdit>("q_lnMoveLength")->text().isEmpty());
    QVERIFY(!child<QGroupBox>("groupBox_MeasureWidth")->isEnabled());
    QVERIFY(!child<QGroupBox>("groupBox_MeasureWidth")->isHidden());

    // Values beyond the ranges Initialize sets: speed 7 against a maximum of 5, lift length 150
    // against the 99.99 the spin box shows.
    m_rig->store()->set_nXMoveSpeed(7);
    m_rig->store()->set_ZMoveLength(150);
    // Snapshot of printer.ini, to prove below that clamping stores nothing.
    const QByteArray before = ReadBytes(m_rig->iniPath());
    // Initialize returns 1 here even though no engine was attached to the page.
    QCOMPARE(m_page->Initialize(), 1);
    QVERIFY(child<QGroupBox>("groupBox_MeasureWidth")->isHidden());
    // Initialize narrows the ranges: move level at most 5, lift level at most 3.
    QCOMPARE(child<QSpinBox>("q_sbMoveSpeedLevel")->maximum(), 5);
    QCOMPARE(child<QSpinBox>("q_sbCarHeightSpeed")->maximum(), 3);
    // Out-of-range values are shown clamped and not written back.
    QCOMPARE(child<QSpinBox>("q_sbMoveSpeedLevel")->value(), 5);
    // The stored 150 is shown as the spin box's maximum, 99.99.
    QCOMPARE(child<QDoubleSpinBox>("q_sbMoveLen")->value(), 99.99);
    // Move length 10 and thickness 1 from the rig's printer.ini, each shown with two decimals and
    // the unit.
    QCOMPARE(child<QLineEdit>("q_lnMoveLength")->text(), QStringLiteral("10.00mm"));
    QCOMPARE(child<QLineEdit>("q_editMediumThickness")->text(), QStringLiteral("1.00mm"));
    QCOMPARE(ReadBytes(m_rig->iniPath()), before);
}

void TestMachineControl::initializeWithBoardOffline()
{
    m_rig.reset(new MachineRig);
    // The link drops before the page exists, so the board-settings read inside Initialize fails.
    jpsim::setLink(false);
    m_page = new QPrinterControl_Kenica(m_rig->window());
    connect(m_page, &QPrinterControl_Kenica::signal_ErrorMessage, this,
            [this](int level, QString text, QString) { m_texts << qMakePair(level, text); });
    // Every command id passes the predicate here.
    m_rig->attach(m_page, [](int) { return true; });
    // 0 marks the failed board read; exactly one level-2 notice says so, and the same text reaches
    // the log.
    QCOMPARE(m_page->Initialize(), 0);
    QCOMPARE(m_texts.size(), 1);
    QCOMPARE(m_texts[0], qMakePair(2, QStringLiteral("Failed to read board setting info!")));
    QVERIFY(m_rig->logged(QStringLiteral("Failed to read board setting info!")));
    // The jog settings are there all the same.
    QCOMPARE(child<QLineEdit>("q_lnMoveLength")->text(), QStringLiteral("10.00mm"));
    // With no record read, the ink-supply box stays unchecked.
    QVERIFY(!child<QCheckBox>("checkBox_InkSupplyOvertime")->isChecked());
}

void TestMachineControl::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("moveCode");
    QTest::addColumn<int>("pulses");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("ending"); // finish, offline, displaced, stop
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("result");

    // Length 2.5 mm at 1000 pulses per mm; lift 1.2 mm; speed level 3 (carriage code 8 - 3),
    // lift level 3. The shipped printer is a beam machine: back and forward codes are swapped.
    const QString carMoving = QStringLiteral("Carriage is moving");
    const QString beltMoving = QStringLiteral("Belt or beam is moving");
    const QString lifting = QStringLiteral("carriage height is adjusting...");
    // Carriage rows: codes 1 and 2, 2.5 mm × 1000 = 2500 pulses, speed 8 − 3 = 5.
    QTest::newRow("left, finished") << "q_btLeft" << int(WB_CMD_CAR_MOVE_LEFT) << 1 << 2500 << 5 << "finish" << carMoving
                                    << "Carriage motion is finished.";
    QTest::newRow("right, off line") << "q_btRight" << int(WB_CMD_CAR_MOVE_RIGHT) << 2 << 2500 << 5 << "offline" << carMoving
                                     << "Carriage motion is failed.\n" + kOffline;
    QTest::newRow("right, stopped") << "q_btRight" << int(WB_CMD_CAR_MOVE_RIGHT) << 2 << 2500 << 5 << "stop" << carMoving
                                    << "Carriage motion is stopped.";
    // Belt rows: back sends code 3 and forward code 4, at speed 3, the level itself, with the same
    // 2500 pulses.
    QTest::newRow("back, finished") << "q_btBack" << int(WB_CMD_BELT_MOVE_BACK) << 3 << 2500 << 3 << "finish" << beltMoving
                                    << "Belt motion is finished.";
    QTest::newRow("forward, off line") << "q_btForward" << int(WB_CMD_BELT_MOVE_FORWARD) << 4 << 2500 << 3 << "offline" << beltMoving
                                       << "Belt motion is failed.\n" + kOffline;
    QTest::newRow("forward, stopped") << "q_btForward" << int(WB_CMD_BELT_MOVE_FORWARD) << 4 << 2500 << 3 << "stop" << beltMoving
                                      << "Belt motion is stopped.";
    // Lift rows: codes 5 and 6, 1.2 mm × 1000 = 1200 pulses, speed 3 from the lift level.
    QTest::newRow("up, finished") << "q_btMoveup" << int(WB_CMD_CAR_LIFT) << 5 << 1200 << 3 << "finish" << lifting
                                  << "Carriage is Lifted upmost.";
    // A lower pressed while the lift is still pending makes the lift fail with the busy notice.
    QTest::newRow("up, displaced by down") << "q_btMoveup" << int(WB_CMD_CAR_LIFT) << 5 << 1200 << 3 << "displaced" << lifting
                                           << "Carriage lifting is failed.\n" + kBusy;
    QTest::newRow("down, finished") << "q_btMovedown" << int(WB_CMD_CAR_LOWER) << 6 << 1200 << 3 << "finish" << lifting
                                    << "Carriage is lifted downmost.";
    QTest::newRow("up, stopped") << "q_btMoveup" << int(WB_CMD_CAR_LIFT) << 5 << 1200 << 3 << "stop" << lifting
                                 << "Carriage lifting is stopped.";
    QTest::newRow("down, off line") << "q_btMovedown" << int(WB_CMD_CAR_LOWER) << 6 << 1200 << 3 << "offline" << lifting
                                    << "Carriage lifting is failed.\n" + kOffline;
}

void TestMachineControl::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(int, moveCode);
    QFETCH(int, pulses);
    QFETCH(int, speed);
    QFETCH(QString, ending);
    QFETCH(QString, started);
    QFETCH(QString, result);

    start();
    // The board was read at start, so every row begins from a page with its settings loaded.
    QCOMPARE(m_nInit, 1);
    // The settings the engine reads, set on the page first.
    child<QSpinBox>("q_sbMoveSpeedLevel")->setValue(3);
    child<QSpinBox>("q_sbCarHeightSpeed")->setValue(3);
    TypeInto(child<QLineEdit>("q_lnMoveLength"), QStringLiteral("2.5"));
    auto* lift = child<QDoubleSpinBox>("q_sbMoveLen");
    // Focus, a value and Return commit 1.2 mm the way an operator does; Return is what stores the
    // spin box's value.
    lift->setFocus();
    lift->setValue(1.2);
    QTest::keyClick(lift, Qt::Key_Return);
    // Empties the journal so the move's own calls are the only ones counted.
    jpsim::clearJournal();

    QTest::mouseClick(child<QPushButton>(qPrintable(button)), Qt::LeftButton);
    // One command per click, carrying no parameters; the move's code, pulses and speed reach the
    // board from the stored settings, as MoveCmd shows.
    QCOMPARE(m_rig->sent.size(), 1);
    QCOMPARE(m_rig->sent[0].id, command);
    QCOMPARE(m_rig->sent[0].count, 0);
    QCOMPARE(m_rig->sent[0].type, int(_stuTransParam::TypeInt));
    // The start notice comes at once, before any answer.
    QCOMPARE(lastPageText(), started);
    // The engine's move call comes later, hence the wait; its three integers are code, pulses and
    // speed.
    QTRY_COMPARE_WITH_TIMEOUT(int(Calls("MoveCmd").size()), 1, kEventWaitMs);
    QCOMPARE(Calls("MoveCmd")[0].ints, (std::vector<long long>{moveCode, pulses, speed}));

    if (ending == "finish") {
        // finish: 3000 ms of simulated time lets the board complete the move.
        jpsim::advance(3000);
    } else if (ending == "offline") {
        // offline: the link drops while the move is pending.
        jpsim::setLink(false);
    } else if (ending == "stop") {
        QTest::mouseClick(child<QPushButton>("q_btMoveStop"), Qt::LeftButton);
        // Stop has no start notice.
        QCOMPARE(lastPageText(), started);
        // Stop reaches the board as a jet stop-motion command with argument 0, not as a move.
        QTRY_COMPARE_WITH_TIMEOUT(int(Calls("SendJetCommand").size()), 1, kEventWaitMs);
        QCOMPARE(Calls("SendJetCommand")[0].ints, (std::vector<long long>{JP_JET_STOP_MOTION, 0}));
    } else if (ending == "displaced") {
        // displaced: lowering while the lift is still pending.
        QTest::mouseClick(child<QPushButton>("q_btMovedown"), Qt::LeftButton);
    }

    // Waits for the result text anywhere in the notices, since it need not be the last.
    QTRY_VERIFY_WITH_TIMEOUT(pageSaid(result), kEventWaitMs);
    // The operator's own stop is information, as a finished move is.
    QCOMPARE(m_texts.last().first, ending == "finish" || ending == "stop" ? 0 : 2);
    QVERIFY(m_rig->logged(started));
    // Both the start and the result reach the log; for a two-line failure only the text before the
    // line break is looked for.
    QVERIFY(m_rig->logged(result.section(QLatin1Char('\n'), 0, 0)));

    if (ending == "displaced") {
        // The newer lift is the pending one, and ends when the board is ready.
        jpsim::advance(3000);
        // The displacing lower then finishes on its own once time advances.
        QTRY_VERIFY_WITH_TIMEOUT(pageSaid(QStringLiteral("Carriage is lifted downmost.")), kEventWaitMs);
    }
    // After the link drops no further move is tried; the engine is left as it stands.
    if (ending != "offline") {
        // Nothing is left pending: a new move is taken.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->peek(), int(Spooler::eState_Idle), kEventWaitMs);
        if (ending == "stop") {
            // Told once: the start notice and the stop, nothing else.
            QCOMPARE(m_texts.size(), 2);
            // The log holds no failure text for a stop.
            QVERIFY(!m_rig->logged(QStringLiteral("failed")));
        }
        // A left move after the ending must be taken: two MoveCmd calls in all, three when the
        // displaced row added the lower.
        QTest::mouseClick(child<QPushButton>("q_btLeft"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(Calls("MoveCmd").size()), ending == "displaced" ? 3 : 2, kEventWaitMs);
    }
}

void TestMachineControl::secondMoveWhilePending()
{
    start();
    auto* left = child<QPushButton>("q_btLeft");
    // Two clicks with no simulated time between them, so the first move is still pending when the
    // second arrives.
    QTest::mouseClick(left, Qt::LeftButton);
    QTest::mouseClick(left, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pageSaid("Carriage motion is failed.\n" + kBusy), kEventWaitMs);
    // The refused move never reaches the board: only one MoveCmd.
    QCOMPARE(int(Calls("MoveCmd").size()), 1);
    // The first move still finishes normally once time advances.
    jpsim::advance(3000);
    QTRY_VERIFY_WITH_TIMEOUT(pageSaid(QStringLiteral("Carriage motion is finished.")), kEventWaitMs);
}

void TestMachineControl::moveLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // empty: printer.ini unchanged

    // Accepted text is shown with two decimals and "mm" and stored with four decimals.
    QTest::newRow("a number") << "7.5" << "7.50mm" << "7.5000";
    QTest::newRow("with the unit in capitals") << "12.5MM" << "12.50mm" << "12.5000";
    // Whatever follows the unit is dropped: "5mm3" stores 5.
    QTest::newRow("digits after the unit") << "5mm3" << "5.00mm" << "5.0000";
    // Negative lengths are accepted and stored.
    QTest::newRow("negative") << "-3" << "-3.00mm" << "-3.0000";
    // Rejected text stays in the field as typed and printer.ini is not touched.
    QTest::newRow("decimal comma") << "7,5mm" << "7,5mm" << "";
    QTest::newRow("letters") << "abcmm" << "abcmm" << "";
    QTest::newRow("unit first") << "mm5" << "mm5" << "";
    QTest::newRow("infinite") << "inf" << "inf" << "";
    QTest::newRow("not a number") << "nan" << "nan" << "";
    // 1000 pulses per millimetre: the pulse count of a move must fit an int.
    QTest::newRow("too many pulses") << "2147484" << "2147484" << "";
    // 2147483 × 1000 = 2147483000, not above 2147483647, so it is accepted; one millimetre more
    // gives 2147484000, which is above, so the row before is rejected.
    QTest::newRow("largest pulse count") << "2147483" << "2147483.00mm" << "2147483.0000";
}

void TestMachineControl::moveLength()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    start();
    const QByteArray before = ReadBytes(m_rig->iniPath());
    auto* edit = child<QLineEdit>("q_lnMoveLength");
    // TypeInto commits the text as an operator would; the field then shows it reformatted or as
    // typed.
    TypeInto(edit, typed);
    QCOMPARE(edit->text(), shown);
    const QByteArray after = ReadBytes(m_rig->iniPath());
    if (stored.isEmpty()) {
        // Rejected input: the file is byte for byte as before.
        QCOMPARE(after, before);
    } else {
        // Stored with four decimals under NQ / MoveLength.
        QCOMPARE(IniValue(after, "NQ", "MoveLength"), stored);
        // The next move uses it.
        jpsim::clearJournal();
        QTest::mouseClick(child<QPushButton>("q_btLeft"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(Calls("MoveCmd").size()), 1, kEventWaitMs);
        // Pulses are millimetres × 1000: 7.5 gives 7500 and 2147483 gives 2147483000.
        QCOMPARE(Calls("MoveCmd")[0].ints[1], static_cast<long long>(stored.toDouble() * 1000));
    }
}

void TestMachineControl::unchangedFieldsStoreNothing()
{
    m_rig.reset(new MachineRig);
    // Values the fields show differently from the store: 150 shows as 99.99 and 10.004 as 10.00mm.
    m_rig->store()->set_ZMoveLength(150);
    m_rig->store()->set_MoveLength(10.004);
    // Opened after the store is changed, so Initialize reads these values.
    openPage();
    QCOMPARE(m_nInit, 1);
    const QByteArray before = ReadBytes(m_rig->iniPath());

    // Leaving each field as it was filled.
    TypeInto(child<QLineEdit>("q_lnMoveLength"), QStringLiteral("10.00mm"));
    auto* lift = child<QDoubleSpinBox>("q_sbMoveLen");
    lift->setFocus();
    // Return on the untouched spin box leaves 150 in the file despite the 99.99 it shows.
    QTest::keyClick(lift, Qt::Key_Return);
    QCOMPARE(ReadBytes(m_rig->iniPath()), before);

    // A changed lift length is stored once.
    lift->setValue(2.4);
    QTest::keyClick(lift, Qt::Key_Return);
    QCOMPARE(IniValue(ReadBytes(m_rig->iniPath()), "NQ", "ZMoveLength"), QStringLiteral("2.4000"));
}

void TestMachineControl::speedLevels()
{
    start();
    auto* level = child<QSpinBox>("q_sbMoveSpeedLevel");
    // From 1, three steps up reach 4.
    level->setValue(1);
    for (int i = 0; i < 3; ++i)
        level->stepUp();
    const QByteArray ini = ReadBytes(m_rig->iniPath());
    // The one move level is written to both the X and the Y key.
    QCOMPARE(IniValue(ini, "SMoveSetting", "nXMoveSpeed"), QStringLiteral("4"));
    QCOMPARE(IniValue(ini, "SMoveSetting", "nYMoveSpeed"), QStringLiteral("4"));
    // The lift level goes to nZMoveSpeed alone.
    child<QSpinBox>("q_sbCarHeightSpeed")->setValue(1);
    QCOMPARE(IniValue(ReadBytes(m_rig->iniPath()), "SMoveSetting", "nZMoveSpeed"), QStringLiteral("1"));
}

void TestMachineControl::settingsTheFileDidNotTake_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("move");     // the button of a move that uses the value

    // Carriage and belt share one level, kept in two keys.
    QTest::newRow("move speed level, two keys") << "q_sbMoveSpeedLevel" << "2" << "q_btBack";
    QTest::newRow("lift speed level") << "q_sbCarHeightSpeed" << "2" << "q_btMoveup";
    QTest::newRow("lift length, spin box") << "q_sbMoveLen" << "2.4" << "q_btMovedown";
    QTest::newRow("move length, line edit") << "q_lnMoveLength" << "7.5" << "q_btLeft";
    // In a group the page hides and keeps disabled: set through its public slot.
    QTest::newRow("medium thickness, line edit") << "q_editMediumThickness" << "3" << "";
}

// printer.ini made read-only after set-up: a value typed into a field is kept nowhere, the field
// shows the file's value again, one alarm says so, and the next move runs as before.
void TestMachineControl::settingsTheFileDidNotTake()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, move);

    start();
    QCOMPARE(m_nInit, 1);
    // Found as a plain widget; shown reads its text whether it is a line edit or a spin box.
    auto* widget = child<QWidget>(qPrintable(field));
    const auto shown = [widget] {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit->text();
        // Spin boxes are read through the text they display, prefix and suffix included.
        return qobject_cast<QAbstractSpinBox*>(widget)->text();
    };
    const QString before = shown();

    // The move as it runs with what the file holds.
    std::vector<long long> moved;
    // The move runs before the file is locked, recording its code, pulses and speed to compare
    // with the move at the end.
    if (!move.isEmpty()) {
        jpsim::clearJournal();
        QTest::mouseClick(child<QPushButton>(qPrintable(move)), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(Calls("MoveCmd").size()), 1, kEventWaitMs);
        moved = Calls("MoveCmd")[0].ints;
        jpsim::advance(3000);
        // Waiting for idle and for the single answer keeps this move from overlapping the one at
        // the end.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->peek(), int(Spooler::eState_Idle), kEventWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->answers.size(), 1, kEventWaitMs);
    }

    const QString ini = m_rig->iniPath();
    const QByteArray file = ReadBytes(ini);
    // Store values captured before the lock; each one must survive the failed save, whichever
    // field is typed into.
    const double thickness = m_rig->store()->get_fPaperThick();
    const double liftLength = m_rig->store()->get_ZMoveLength();
    const double moveLength = m_rig->store()->get_MoveLength();
    const int speeds[] = {m_rig->store()->get_nXMoveSpeed(), m_rig->store()->get_nYMoveSpeed(),
                          m_rig->store()->get_nZMoveSpeed()};
    // Read-only for owner and group, so saves to printer.ini now fail.
    QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Only notices after the lock are counted: exactly one alarm is expected.
    m_texts.clear();

    // The thickness field is disabled, so it is filled directly and the page's change slot called
    // in its place.
    const bool reachable = widget->isEnabled();
    if (reachable) {
        TypeInto(widget, typed);
    } else {
        qobject_cast<QLineEdit*>(widget)->setText(typed);
        m_page->slot_PaperThickChanged();
    }

    // One level-2 alarm and nothing else.
    QCOMPARE(m_texts, (QVector<QPair<int, QString>>{qMakePair(2, QStringLiteral("Failed to save the setting to printer.ini!"))}));
    // Nothing reached the file, the field or the store, for this field or any other.
    QCOMPARE(ReadBytes(ini), file);
    QCOMPARE(shown(), before);
    QCOMPARE(m_rig->store()->get_fPaperThick(), thickness);
    QCOMPARE(m_rig->store()->get_ZMoveLength(), liftLength);
    QCOMPARE(m_rig->store()->get_MoveLength(), moveLength);
    QCOMPARE(m_rig->store()->get_nXMoveSpeed(), speeds[0]);
    QCOMPARE(m_rig->store()->get_nYMoveSpeed(), speeds[1]);
    QCOMPARE(m_rig->store()->get_nZMoveSpeed(), speeds[2]);
    // Leaving the field again after the alarm changes nothing and says nothing more.
    if (reachable) {
        // Leaving the field a second time raises no second alarm and restores nothing new.
        QVERIFY(TabThrough(widget));
        QCOMPARE(m_texts.size(), 1);
        QCOMPARE(shown(), before);
    }

    if (!move.isEmpty()) {
        jpsim::clearJournal();
        QTest::mouseClick(child<QPushButton>(qPrintable(move)), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(Calls("MoveCmd").size()), 1, kEventWaitMs);
        // Same code, pulses and speed as the move made before the lock.
        QCOMPARE(Calls("MoveCmd")[0].ints, moved);
    }
}

void TestMachineControl::inkSupplyOvertime()
{
    m_rig.reset(new MachineRig);
    // The board has the function on: the box shows it.
    _USER_SET_INFO board = BoardUserSet();
    board.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
    board.reserved4[3] = 0x77; // a byte the program does not interpret
    // Written straight to the simulated board, before the page reads it.
    QCOMPARE(SetUserSetInfo(&board), 1);
    openPage();
    QCOMPARE(m_nInit, 1);
    auto* box = child<QCheckBox>("checkBox_InkSupplyOvertime");
    QVERIFY(box->isChecked());
    // Empties the journal so only the switch-off's calls are looked at.
    jpsim::clearJournal();

    // Off: the board's alarm is acknowledged first, then the record is written.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    // Only these two calls are kept from the journal, in the order they were made.
    QStringList names;
    for (const jpsim::JournalEntry& e : jpsim::journal())
        if (e.fn == "SendJetCommand" || e.fn == "SetUserSetInfo")
            names << QString::fromStdString(e.fn);
    QCOMPARE(names, (QStringList{"SendJetCommand", "SetUserSetInfo"}));
    // The acknowledge names the ink-supply-overtime event.
    QCOMPARE(Calls("SendJetCommand")[0].ints,
             (std::vector<long long>{JP_JET_ACK_EVENT, (long long)int(JP_EVENT_INK_SUPPLY_OVERTIME)}));
    // The same record with only the switch cleared: the uninterpreted 0x77 and every other field
    // go back as they were read.
    _USER_SET_INFO expected = board;
    expected.nInkSupplyOvertime = 0;
    QCOMPARE(Calls("SetUserSetInfo")[0].blob, Bytes(expected));
    // The board now holds exactly that record.
    QCOMPARE(Bytes(BoardUserSet()), Bytes(expected));

    // On: no jet command.
    jpsim::clearJournal();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // Switching on sends no acknowledge.
    QCOMPARE(int(Calls("SendJetCommand").size()), 0);
    // The board's record is back to the original bytes, the on flag and 0x77 included.
    QCOMPARE(Bytes(BoardUserSet()), Bytes(board));
}

void TestMachineControl::inkSupplyOvertimeReadFails()
{
    m_rig.reset(new MachineRig);
    // The test expects this to make the next two reads of the record fail: the one in Initialize
    // and the one on the first click.
    QVERIFY(jpsim::injectFault("GetUserSetInfo", 0, 2));
    openPage();
    // 0: the board's settings could not be read.
    QCOMPARE(m_nInit, 0);
    auto* box = child<QCheckBox>("checkBox_InkSupplyOvertime");

    // The record is read again on the first click; that read fails too.
    QTest::mouseClick(box, Qt::LeftButton);
    // The box stays unchecked and nothing is written to the board.
    QVERIFY(!box->isChecked());
    QCOMPARE(m_texts.last(), qMakePair(2, QStringLiteral("Failed to read user set info!")));
    QVERIFY(m_rig->logged(QStringLiteral("Failed to read user set info!")));
    QCOMPARE(int(Calls("SetUserSetInfo").size()), 0);

    // Once the board answers, the switch works from the record it read.
    QTest::mouseClick(box, Qt::LeftButton);
    // The third read succeeds; the record written carries the on flag and the valid mark.
    QVERIFY(box->isChecked());
    QCOMPARE(BoardUserSet().nInkSupplyOvertime, JP_USER_SET_INK_SUPPLY_ON);
    QCOMPARE(BoardUserSet().nValidMark, JP_USER_SET_VALID_MARK);
}

// Switching off acknowledges the board's alarm only once the record could be read.
void TestMachineControl::inkSupplyOvertimeOffReadFails()
{
    m_rig.reset(new MachineRig);
    _USER_SET_INFO board = BoardUserSet();
    board.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
    // The board starts with the function on, so the page shows the box checked.
    QCOMPARE(SetUserSetInfo(&board), 1);
    openPage();
    QCOMPARE(m_nInit, 1);
    auto* box = child<QCheckBox>("checkBox_InkSupplyOvertime");
    QVERIFY(box->isChecked());

    jpsim::clearJournal();
    // Only the read made on the click fails.
    QVERIFY(jpsim::injectFault("GetUserSetInfo", 0));
    QTest::mouseClick(box, Qt::LeftButton);
    // Without a record there is no acknowledge and no write, and the box stays checked.
    QVERIFY(box->isChecked());
    QCOMPARE(m_texts.last(), qMakePair(2, QStringLiteral("Failed to read user set info!")));
    QCOMPARE(int(Calls("SendJetCommand").size()), 0);
    QCOMPARE(int(Calls("SetUserSetInfo").size()), 0);
    // The board's record is unchanged.
    QCOMPARE(Bytes(BoardUserSet()), Bytes(board));
}

void TestMachineControl::inkSupplyOvertimeWriteRefused()
{
    // Default board: the function is off.
    start();
    auto* box = child<QCheckBox>("checkBox_InkSupplyOvertime");
    QVERIFY(!box->isChecked());
    // The board's record before the refused write.
    const _USER_SET_INFO board = BoardUserSet();
    // The next SetUserSetInfo fails.
    QVERIFY(jpsim::injectFault("SetUserSetInfo", 0));
    QTest::mouseClick(box, Qt::LeftButton);
    // The box shows the board's state again.
    QVERIFY(!box->isChecked());
    QCOMPARE(m_texts.last(), qMakePair(2, QStringLiteral("Failed to set Ink supply overtime function!")));
    // The refused write left the board's record as it was.
    QCOMPARE(Bytes(BoardUserSet()), Bytes(board));

    // The page's copy went back too: switching it on again writes it on, from the same record.
    jpsim::clearJournal();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // The record read before, with only the switch set on.
    _USER_SET_INFO expected = board;
    expected.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
    // Exactly one write on this click, built from the record as it stood before the refused
    // attempt.
    QCOMPARE(int(Calls("SetUserSetInfo").size()), 1);
    QCOMPARE(Calls("SetUserSetInfo")[0].blob, Bytes(expected));
    // Switching it off after a refused switch-on still acknowledges the alarm first.
    QVERIFY(jpsim::injectFault("SetUserSetInfo", 0));
    // The refused switch-off leaves the box checked and the board's record on.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QCOMPARE(BoardUserSet().nInkSupplyOvertime, JP_USER_SET_INK_SUPPLY_ON);
}

void TestMachineControl::upgrade_data()
{
    QTest::addColumn<QString>("file");   // "ok", "missing", "none", "too large"
    QTest::addColumn<QString>("ending"); // "finish", "fail", "offline", ""
    QTest::addColumn<int>("code");

    // Code 0 means finished; each failing case is paired with its own nonzero code, read back from
    // the rig's answers.
    QTest::newRow("finished") << "ok" << "finish" << 0;
    QTest::newRow("failed on the board") << "ok" << "fail" << 4011;
    QTest::newRow("board off line") << "ok" << "offline" << 4002;
    QTest::newRow("file gone") << "missing" << "" << 4003;
    QTest::newRow("no file chosen") << "none" << "" << 4003;
    // A file one byte over 64 MiB.
    QTest::newRow("file too large") << "too large" << "" << 4004;
}

void TestMachineControl::upgrade()
{
    QFETCH(QString, file);
    QFETCH(QString, ending);
    QFETCH(int, code);

    start();
    // A temporary folder, removed when the test ends.
    QTemporaryDir files;
    QString path = files.filePath(QStringLiteral("board.dat"));
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // 64 × 1024 × 1024 + 1 = 67108865 bytes; every other case writes 3000 bytes, the size
        // BeginUpdating is expected to carry.
        if (file == "too large")
            QVERIFY(out.resize(64 * 1024 * 1024 + 1));
        else
            QVERIFY(out.write(QByteArray(3000, 'f')) == 3000);
    }
    if (file != "none") {
        // While in scope the chooser answers the file dialog the load button opens, with this
        // path.
        FileChooser chooser(path);
        QTest::mouseClick(child<QPushButton>("q_btLoadFile"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>("lineEdit_upgradeFilePath")->text(), path);
    }
    // The file vanishes after it was chosen and before the upgrade.
    if (file == "missing")
        QVERIFY(QFile::remove(path));
    // A chooser cancelled changes nothing.
    {
        // An empty answer acts as a cancel; the path chosen above must stay in the field.
        FileChooser cancel{QString()};
        QTest::mouseClick(child<QPushButton>("q_btLoadFile"), Qt::LeftButton);
    }
    jpsim::clearJournal();

    QTest::mouseClick(child<QPushButton>("q_btUpdateBoard"), Qt::LeftButton);
    // The click puts the chosen path into the store; with no file chosen it stays empty.
    QCOMPARE(m_rig->store()->getFirmwareFile(), file == "none" ? QString() : path);
    QCOMPARE(m_rig->sent.last().id, int(WB_CMD_UPDATE_BOARD));
    QCOMPARE(lastPageText(), QStringLiteral("Upgrading board..."));
    // The progress dialog is looked for among the top-level widgets, not under the page.
    auto* progress = qobject_cast<QUpgradeBiosDlg*>(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QUpgradeBiosDlg"))
                    return w;
            return static_cast<QWidget*>(nullptr);
        }());
    QVERIFY(progress);
    QVERIFY(progress->isVisible());

    // Only cases that reach the board have an ending; the others fail before any transfer.
    if (!ending.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(int(Calls("BeginUpdating").size()), 1, kEventWaitMs);
        // 3000 is the size of the file written above.
        QCOMPARE(Calls("BeginUpdating")[0].ints[0], 3000LL);
        if (ending == "fail")
            jpsim::failFirmwareMidway(true);
        if (ending == "offline")
            jpsim::setLink(false);
        else
            jpsim::advance(6000);
    }
    const QString result = code == 0 ? QStringLiteral("Upgrade board is finished.")
                                     : QStringLiteral("Upgrade board is failed.");
    QTRY_VERIFY_WITH_TIMEOUT(pageSaid(result), kEventWaitMs);
    // The engine's last answer is for the upgrade and carries the row's code.
    QCOMPARE(m_rig->answers.last(), qMakePair(int(WB_CMD_UPDATE_BOARD), code));
    QVERIFY(m_rig->logged(result));
    // The progress window has shown the end and closed.
    QVERIFY(!progress->isVisible());
    // The upgrade is not left pending: the engine is idle again.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->peek(), int(Spooler::eState_Idle), kEventWaitMs);
}

QTEST_MAIN(TestMachineControl)
#include "tst_machine_control.moc"
