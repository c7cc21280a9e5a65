// The Calibration tab when printer.ini takes no setting (the file marked read-only after set-up):
// whatever the operator edits, the file and the store keep their values, the widget shows the
// stored value again, one alarm is raised for the action, and nothing that follows in the same
// action acts on the value that was not kept.

#include "CalibrationTestSupport.h"
#include "FileRead.h"
#include "JobPrintSim.h"
#include "ProgramFixture.h"
#include "QPrinterParamSetting_Konica.h"

#include <JobPrintRecords.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString kNotSaved = QStringLiteral("Failed to save the setting to printer.ini!");

// Values that tell the entries apart, stored before the page is set up; then printer.ini is
// made read-only.
struct UnsavedRig
{
    UnsavedRig()
    {
        jpsim::reset();
        QPrinterCfgParam* store = fixture.store();
        if (!store)
            return;
        bool ok = store->set_HeadRows(2) && store->set_CalibrateType(0) && store->set_CurrentDpiAndSpeed(0)
            && store->set_SpdRevise(0, 0, 1) && store->set_SpdRevise(0, 1, 2) && store->set_LineWidth(7)
            && store->set_nStepPerHead(5120) && store->set_nPass(4) && store->set_XLeftArray(3, 3)
            && store->set_XRightArray(3, -3);
        for (int i = 0; ok && i < 8; ++i)
            ok = store->set_nPassStepArray(i, 1000 + i) && store->set_nVerticalArray(i, 100 + i);
        if (!ok)
            return;
        page = std::make_unique<QPrinterParamSetting_Konica>(nullptr);
        page->show();
        if (page->Initialize() != 0)
            return;
        messages = std::make_unique<QSignalSpy>(page.get(), &QPrinterParamSetting_Konica::signal_ErrorMessage);
        passes = std::make_unique<QSignalSpy>(page.get(), &QPrinterParamSetting_Konica::signal_CurrentPassChange);
        before = ReadBytes(ini());
        ready = !before.isEmpty() && QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    // Hidden while it is whole: a field that had the focus finishes its editing on a live page.
    ~UnsavedRig()
    {
        if (page)
            page->hide();
    }
    UnsavedRig(const UnsavedRig&) = delete;
    UnsavedRig& operator=(const UnsavedRig&) = delete;
    template <typename T> T* widget(const QString& name) const { return page->findChild<T*>(name); }
    QString ini() const { return PrinterIni(fixture.path()); }
    // Level and text of every message the page raised.
    QStringList raised() const
    {
        QStringList texts;
        for (const QList<QVariant>& message : *messages)
            texts << QStringLiteral("%1 %2").arg(message.at(0).toInt()).arg(message.at(1).toString());
        return texts;
    }

    ProgramFixture fixture;
    std::unique_ptr<QPrinterParamSetting_Konica> page;
    std::unique_ptr<QSignalSpy> messages;
    std::unique_ptr<QSignalSpy> passes;
    QByteArray before;
    bool ready = false;
};

// The text a widget shows: a line edit's or cell's text, a box's value, a combo's index.
QString Shown(UnsavedRig& rig, const QString& widget, int row, int column)
{
    if (auto* table = rig.widget<QTableWidget>(widget))
        return table->item(row, column) ? table->item(row, column)->text() : QString();
    if (auto* edit = rig.widget<QLineEdit>(widget))
        return edit->text();
    if (auto* box = rig.widget<QDoubleSpinBox>(widget))
        return QString::number(box->value());
    if (auto* combo = rig.widget<QComboBox>(widget))
        return QString::number(combo->currentIndex());
    return QStringLiteral("no such widget");
}

// What the store holds behind each setting.
int Stored(QPrinterCfgParam* store, const QString& key)
{
    const QMap<QString, std::function<int()>> getters{
        {"SpdRevise0", [store] { return store->get_SpdRevise(0, 0); }},
        {"LineWidth", [store] { return int(store->get_LineWidth()); }},
        {"nStepPerHead", [store] { return store->get_nStepPerHead(); }},
        {"nPassStepArray3", [store] { return store->get_nPassStepArray(3); }},
        {"CurrentDpiAndSpeed", [store] { return store->get_CurrentDpiAndSpeed(); }},
        {"CalibrateType", [store] { return store->get_CalibrateType(); }},
        {"nPass", [store] { return store->get_nPass(); }},
        {"XLeftArray3", [store] { return store->get_XLeftArray(3); }},
        {"nVerticalArray2", [store] { return store->get_nVerticalArray(2); }},
        {"nVerticalArray7", [store] { return store->get_nVerticalArray(7); }},
    };
    return getters.contains(key) ? getters[key]() : -99999;
}

// Types into a field and leaves it with Tab, as the operator moves on to the next field.
bool TypeAndLeave(QWidget* field, const QString& text)
{
    QWidget* window = field->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    field->setFocus(Qt::TabFocusReason);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        box->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    return !field->hasFocus();
}

template <typename T> T At(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

class TestCalibrationUnsaved : public QObject
{
    Q_OBJECT

private slots:
    void settingTheFileDidNotTake_data();
    void settingTheFileDidNotTake();
    void oneActionTwoSettingsOneAlarm();
};

void TestCalibrationUnsaved::settingTheFileDidNotTake_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("how"); // "type", "leave", "cell", "next item" or "step"
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");

    QTest::newRow("bidirection") << "q_lnTwoWay" << "type" << "-17" << 0 << 0 << "1" << "SpdRevise0" << 1;
    QTest::newRow("standard step") << "q_lnStandardStep" << "type" << "4000" << 0 << 0 << "5120" << "nStepPerHead"
                                   << 5120;
    QTest::newRow("pass step") << "q_lnStepLength" << "type" << "2000" << 0 << 0 << "1003" << "nPassStepArray3" << 1003;
    QTest::newRow("line width") << "q_sbLineWidth" << "leave" << "200" << 0 << 0 << "7" << "LineWidth" << 7;
    QTest::newRow("left offset") << "q_tableOffset" << "cell" << "12" << 0 << 3 << "3" << "XLeftArray3" << 3;
    QTest::newRow("vertical") << "q_tableVertical" << "cell" << "9" << 0 << 2 << "102" << "nVerticalArray2" << 102;
    // Six channels: overlap row 0, column 1 is entry 6 x 1 + 1.
    QTest::newRow("overlap") << "q_tableOverlap" << "cell" << "-11" << 0 << 1 << "107" << "nVerticalArray7" << 107;
    QTest::newRow("resolution and speed") << "q_comboCaliDpiSpeed" << "next item" << "" << 0 << 0 << "0"
                                          << "CurrentDpiAndSpeed" << 0;
    QTest::newRow("calibration type") << "q_comboCaliType" << "next item" << "" << 0 << 0 << "0" << "CalibrateType" << 0;
    QTest::newRow("pass") << "q_comboCurrentPass" << "next item" << "" << 0 << 0 << "3" << "nPass" << 4;
    // The board works out the step of pass 4 (1003 + 2); the file does not take it.
    QTest::newRow("step from the fine-tune") << "q_lnStepLength" << "step" << "2" << 0 << 0 << "1003"
                                             << "nPassStepArray3" << 1003;
}

void TestCalibrationUnsaved::settingTheFileDidNotTake()
{
    QFETCH(QString, widget);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QFETCH(int, stored);

    UnsavedRig rig;
    QVERIFY(rig.fixture.ok());
    QVERIFY(rig.ready);
    const int offsetColumns = rig.widget<QTableWidget>("q_tableOffset")->columnCount();
    jpsim::clearJournal();

    if (how == QLatin1String("cell")) {
        QVERIFY(TypeInCell(rig.widget<QTableWidget>(widget), row, column, input));
    } else if (how == QLatin1String("next item")) {
        QComboBox* combo = rig.widget<QComboBox>(widget);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    } else if (how == QLatin1String("leave")) {
        QVERIFY(TypeAndLeave(rig.widget<QWidget>(widget), input));
    } else if (how == QLatin1String("step")) {
        TypeInto(rig.widget<QDoubleSpinBox>("q_sbStepFineTune"), input);
        QTest::mouseClick(rig.widget<QPushButton>("q_btnCaliStep"), Qt::LeftButton);
        QCOMPARE(jpsim::journal("GetStepReviseValue").size(), std::size_t(1));
    } else {
        TypeInto(rig.widget<QWidget>(widget), input);
    }

    QCOMPARE(rig.raised(), QStringList{QStringLiteral("2 ") + kNotSaved});
    QCOMPARE(ReadBytes(rig.ini()), rig.before);
    QCOMPARE(Stored(rig.fixture.store(), key), stored);
    QCOMPARE(Shown(rig, widget, row, column), shown);
    // What follows from the setting keeps to the stored one: the bidirection value and step
    // shown, the offset table's columns, the pass the job page knows, the fine-tune not spent.
    QCOMPARE(rig.widget<QLineEdit>("q_lnTwoWay")->text(), QStringLiteral("1"));
    QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), QStringLiteral("1003"));
    QCOMPARE(rig.widget<QTableWidget>("q_tableOffset")->columnCount(), offsetColumns);
    QVERIFY(rig.widget<QComboBox>("q_comboCaliColor")->isHidden());
    QCOMPARE(rig.passes->count(), 0);
    if (how == QLatin1String("step"))
        QCOMPARE(rig.widget<QDoubleSpinBox>("q_sbStepFineTune")->value(), 2.0);
}

// Leaving the bidirection field by a click on Step stores two settings in one action: one alarm,
// and the board works with the stored bidirection value.
void TestCalibrationUnsaved::oneActionTwoSettingsOneAlarm()
{
    UnsavedRig rig;
    QVERIFY(rig.fixture.ok());
    QVERIFY(rig.ready);
    QWidget* window = rig.page->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    TypeInto(rig.widget<QDoubleSpinBox>("q_sbStepFineTune"), QStringLiteral("2"));
    QLineEdit* twoWay = rig.widget<QLineEdit>("q_lnTwoWay");
    twoWay->setFocus();
    twoWay->selectAll();
    QTest::keyClicks(twoWay, QStringLiteral("-17"));
    jpsim::clearJournal();

    QTest::mouseClick(rig.widget<QPushButton>("q_btnCaliStep"), Qt::LeftButton);

    QVERIFY(!twoWay->hasFocus());
    QCOMPARE(rig.raised(), QStringList{QStringLiteral("2 ") + kNotSaved});
    QCOMPARE(ReadBytes(rig.ini()), rig.before);
    QCOMPARE(twoWay->text(), QStringLiteral("1"));
    QCOMPARE(rig.fixture.store()->get_SpdRevise(0, 0), 1);
    QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), QStringLiteral("1003"));
    QCOMPARE(rig.fixture.store()->get_nPassStepArray(3), 1003);
    const std::vector<jpsim::JournalEntry> calls = jpsim::journal("GetStepReviseValue");
    QCOMPARE(int(calls.size()), 1);
    // Resolution group 0, speed 0: the bidirection value of the block.
    QCOMPARE(At<qint32>(calls[0].blob, 700 + 128), 1);

    // The next action that the file does not take is reported again.
    QCoreApplication::processEvents();
    TypeInto(rig.widget<QLineEdit>("q_lnStandardStep"), QStringLiteral("4000"));
    QCOMPARE(rig.messages->count(), 2);
}

QTEST_MAIN(TestCalibrationUnsaved)
#include "tst_calibration_unsaved.moc"
