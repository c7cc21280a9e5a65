// The job print parameters of the Quick Print tab: printer-wide settings written to
// printer.ini at once, the pass exchange with the calibration page, the copy print of the
// selected job written to its record and PRNfile.xml at once, number fields left without a
// change, and copying settings to all jobs.

#include "../jobpage/JobPageRig.h"

#include "IniText.h"
#include "RewriteCounter.h"
#include "Typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <iterator>

namespace {

// A number field of the tab: what is stored before the page fills it, and two values typed in
// each unit (millimetres, inches) with what they store. Lengths of printer.ini are kept in
// inches, the job's gaps in millimetres; the margin and page header show millimetres in either
// unit.
struct NumberField
{
    // Matched as text against the literals in StoredValue and numberFieldLeft to choose the edit
    // and where its value is read; any name other than the six listed there falls through to
    // YCopyGap.
    const char* name;
    // Also selects which file the RewriteCounter in numberFieldLeft watches, and whether
    // PRNfile.xml is read back after the field is left.
    bool inJobList; // the job's record and PRNfile.xml, else printer.ini
    // Written to the store or the job before the page fills the field; numberFieldLeft first
    // checks StoredValue against it, and it stays the expected value when the field is left
    // without typing.
    double seeded;
    // A new value, for a length with more decimals than the field shows.
    const char* typedFine[2];
    // Indexed by unit like the typed texts, 0 for millimetres and 1 for inches. For the margin in
    // inches, "12.345mm" stores 12.345 / 25.4 ≈ 0.48602, because printer.ini keeps inches whatever
    // the unit shown.
    double storedFine[2];
    // A value one shown step away from the filled text.
    const char* typedStep[2];
    // For the X gap in inches, "0.34" stores 0.34 * 25.4 = 8.636, because the job's gaps are kept
    // in millimetres.
    double storedStep[2];
};

// Millimetres per inch, used to turn typed values into what each store keeps.
const double kInch = 25.4;
// Stored values the fields cannot show exactly: 0.3333 in is 8.46582 mm, shown 8.47mm;
// 8.4582 mm is 0.333 in, shown 8.46mm or 0.33inch.
const double kOrigin = 0.3333;
// A job gap in millimetres that is exactly 0.333 in, so the inch display must round it.
const double kGap = 8.4582;

// Seven fields; numberFieldLeft_data makes eight rows from each, one per unit and leave mode.
// Counts and the step are whole numbers the field shows exactly, so their "fine" value is just
// another value.
const NumberField kNumberFields[] = {
    {"margin", false, kOrigin, {"12.345", "12.345mm"}, {12.345 / kInch, 12.345 / kInch}, {"8.46", "8.46mm"},
     {8.46 / kInch, 8.46 / kInch}},
    {"header", false, kOrigin, {"12.345", "12.345mm"}, {12.345 / kInch, 12.345 / kInch}, {"8.46", "8.46mm"},
     {8.46 / kInch, 8.46 / kInch}},
    {"step", false, 1234, {"1300", "1300"}, {1300, 1300}, {"1235", "1235"}, {1235, 1235}},
    {"XCopyNum", true, 3, {"4", "4"}, {4, 4}, {"2", "2"}, {2, 2}},
    {"YCopyNum", true, 3, {"4", "4"}, {4, 4}, {"2", "2"}, {2, 2}},
    {"XCopyGap", true, kGap, {"12.345", "0.4567in"}, {12.345, 0.4567 * kInch}, {"8.45", "0.34"},
     {8.45, 0.34 * kInch}},
    {"YCopyGap", true, kGap, {"12.345mm", "0.4567"}, {12.345, 0.4567 * kInch}, {"8.47mm", "0.32inch"},
     {8.47, 0.32 * kInch}},
};

// What the operator does with the filled field.
enum LeaveMode { LeftAsFilled, LeftAfterUnitSwitch, TypedFineAndLeftAgain, TypedOneStep };

} // namespace

// Each test builds its page with StartPage after init has seeded the folder's store, so m_rig
// stays null until then; cleanup deletes the rig before the folder it was built over.
class TestPrintParams : public QObject
{
    Q_OBJECT

private slots:
    // The store is seeded here, before any page exists, so every page built later starts from
    // these settings.
    void init();
    void cleanup();

    // An empty section means the test expects printer.ini to stay byte for byte as it was; shown
    // is compared only for the margin and header edits.
    void printerWideSettings_data();
    void printerWideSettings();
    void stepEdit();
    void passFromCalibrationPage();
    void copyPrint_data();
    void copyPrint();
    void copyPrintWithoutJobs();
    void numberFieldLeft_data();
    void numberFieldLeft();
    void copySettingsToAllJobs();
    void featheringAndPressureAlarm();

private:
    // Starts the page over the folder, with the unit system given.
    void StartPage(int systemOfUnit = 0);
    // Reads one key of the printer.ini inside the test folder, as text.
    QString Ini(const char* section, const char* key) const
    {
        return IniValue(m_folder->path() + QStringLiteral("/ini/Model06/printer.ini"), QLatin1String(section),
                        QLatin1String(key));
    }

    // The stored value behind a number field.
    double StoredValue(const NumberField& field) const;

    // Created fresh in init and deleted in cleanup, so each test starts from its own files.
    ProgramFolder* m_folder = nullptr;
    JobPageRig* m_rig = nullptr;
};

void TestPrintParams::init()
{
    m_folder = new ProgramFolder;
    QVERIFY(m_folder->ok());
    // A printer kind that shows every control of the tab, not continuing in Y and returning to
    // the Y origin (the shipped printer's kind forces the opposite).
    m_folder->store()->set_PrinterType(0);
    m_folder->store()->set_bYPrintContinue(false);
    m_folder->store()->set_Yorg(1);
}

void TestPrintParams::cleanup()
{
    delete m_rig;
    m_rig = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void TestPrintParams::StartPage(int systemOfUnit)
{
    m_folder->store()->set_systemofunit(systemOfUnit);
    m_rig = new JobPageRig;
    QCOMPARE(m_rig->initResult(), 0);
}

void TestPrintParams::printerWideSettings_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("section"); // empty: printer.ini unchanged
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown"); // the edit afterwards, for the edits

    // Each row gives an action, what is typed or the index chosen, the key expected to change, its
    // value, and the edit's text afterwards.
    QTest::newRow("car speed") << "speed" << "2" << "SFrequencySetting" << "nSpeed" << 2.0 << "";
    QTest::newRow("car speed as stored") << "speed" << "0" << "" << "" << 0.0 << "";
    // Index 3 is past the combo's items, so the test calls the page's slot directly; the slot must
    // leave the file unchanged.
    QTest::newRow("car speed past the last item") << "speed" << "3" << "" << "" << 0.0 << "";
    QTest::newRow("direction") << "direction" << "3" << "SFrequencySetting" << "nBidirection" << 3.0 << "";
    QTest::newRow("direction past the last item") << "direction" << "4" << "" << "" << 0.0 << "";
    // 12.5 / 25.4 ≈ 0.49213 in is stored, and the edit is rewritten with two decimals and the
    // lower-case unit.
    QTest::newRow("margin with the unit in capitals") << "margin" << "12.5MM" << "SFrequencySetting" << "fXOrigin"
                                                      << 12.5 / 25.4 << "12.50mm";
    QTest::newRow("margin without a unit") << "margin" << "20" << "SFrequencySetting" << "fXOrigin" << 20 / 25.4
                                           << "20.00mm";
    // A comma or letters are not accepted: printer.ini stays unchanged and the edit keeps the text
    // as typed.
    QTest::newRow("margin with a decimal comma") << "margin" << "12,5" << "" << "" << 0.0 << "12,5";
    QTest::newRow("margin in letters") << "margin" << "wide" << "" << "" << 0.0 << "wide";
    QTest::newRow("page header") << "header" << "3mm" << "SBaseSetting" << "fYOrigin" << 3 / 25.4 << "3.00mm";
    QTest::newRow("Y continue") << "ycontinue" << "" << "SBaseSetting" << "bYPrintContinue" << 1.0 << "";
    // The box starts checked; clicking it clears the check yet stores 1.
    QTest::newRow("use file settings: the key says the opposite")
        << "usefile" << "" << "SFrequencySetting" << "bUsePrinterSetting" << 1.0 << "";
    // The box starts checked from Yorg 1 seeded in init; clearing it stores 2.
    QTest::newRow("return to Y origin off") << "yorigin" << "" << "SJobSetting" << "Yorg" << 2.0 << "";
    QTest::newRow("centred") << "centre" << "" << "NQ" << "IsCenteredPrint" << 1.0 << "";
}

// The stored value is compared within 1e-4 because printer.ini holds it as text.
void TestPrintParams::printerWideSettings()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(double, value);
    QFETCH(QString, shown);

    StartPage();
    Ui_WBParvexClass& ui = m_rig->ui();
    const QString iniPath = m_folder->path() + QStringLiteral("/ini/Model06/printer.ini");
    const QByteArray before = ReadBytes(iniPath);
    QLineEdit* edit = nullptr;

    // A combo cannot select an index it has no item for, so rows past the last item go through the
    // slot instead.
    if (action == "speed" || action == "direction") {
        // Through the combo where it has the item, else as a call with that index.
        QComboBox* combo = action == "speed" ? ui.q_comBoxCarSpeed : ui.q_comBoxPrintDirection;
        const int index = typed.toInt();
        if (index < combo->count())
            combo->setCurrentIndex(index);
        else if (action == "speed")
            m_rig->page()->slot_CarSpeedChange(index);
        else
            m_rig->page()->slot_PrintDirectionChange(index);
    } else if (action == "margin" || action == "header") {
        edit = action == "margin" ? ui.q_editMargin_Konica : ui.q_editPagerHeader;
        edit->setText(typed);
        emit edit->editingFinished();
    } else if (action == "ycontinue") {
        // Confirms the starting state seeded in init, so the click below is known to turn the
        // option on.
        QVERIFY(!ui.q_ckYContinuePrint->isChecked());
        ui.q_ckYContinuePrint->click();
    } else if (action == "usefile") {
        QVERIFY(ui.q_chkIsUseFileSet->isChecked());
        ui.q_chkIsUseFileSet->click();
    } else if (action == "yorigin") {
        QVERIFY(ui.q_chkIsReturnToYOrigin->isChecked());
        ui.q_chkIsReturnToYOrigin->click();
    } else if (action == "centre") {
        // Centred printing also disables the margin edit.
        ui.q_chkCentered->click();
        QVERIFY(!ui.q_editMargin_Konica->isEnabled());
    }

    if (section.isEmpty()) {
        QCOMPARE(ReadBytes(iniPath), before);
    } else {
        const QString stored = Ini(section.toLatin1().constData(), key.toLatin1().constData());
        QVERIFY2(std::fabs(stored.toDouble() - value) < 1e-4, qPrintable(key + '=' + stored));
    }
    if (edit)
        QCOMPARE(edit->text(), shown);
}

// The pass count shown at start is 4, so edits go to pass index 3.
void TestPrintParams::stepEdit()
{
    StartPage();
    QSignalSpy passes(m_rig->page(), &QQuickPrint::signal_CurrentPassChange);
    QLineEdit* step = m_rig->ui().q_editStep;
    // The shipped pass count is 4: its step is entry 3.
    QCOMPARE(step->text(), Ini("SCalibrationSetting", "nPassStepArray3"));

    for (const char* typed : {"1300", "-5"}) {
        step->setText(QLatin1String(typed));
        emit step->editingFinished();
        QCOMPARE(Ini("SCalibrationSetting", "nPassStepArray3"), QLatin1String(typed));
        QCOMPARE(step->text(), QLatin1String(typed));
    }
    // 12.5 is refused: the field goes back to the last accepted step, -5, and no pass signal
    // follows.
    step->setText(QStringLiteral("12.5"));
    emit step->editingFinished();
    QCOMPARE(step->text(), QStringLiteral("-5"));
    // One signal for each accepted step, carrying the pass index.
    QCOMPARE(passes.count(), 2);
    QCOMPARE(passes.at(0).at(0).toInt(), 3);
}

// The calibration page reports pass indices from 0; nPass is stored as index + 1, so index 7
// stores 8.
void TestPrintParams::passFromCalibrationPage()
{
    StartPage();
    QSignalSpy passes(m_rig->page(), &QQuickPrint::signal_CurrentPassChange);
    m_rig->page()->slot_updateCurrentPass(7);
    QCOMPARE(m_rig->ui().q_comBoxPass->currentIndex(), 7);
    QCOMPARE(Ini("SFrequencySetting", "nPass"), QStringLiteral("8"));
    QCOMPARE(m_rig->ui().q_editStep->text(), Ini("SCalibrationSetting", "nPassStepArray7"));
    // The change goes back to the calibration page once; the same index ends the exchange.
    QCOMPARE(passes.count(), 1);
    QCOMPARE(passes.at(0).at(0).toInt(), 7);
    // Repeating the current index emits nothing, which keeps the two pages from answering each
    // other.
    m_rig->page()->slot_updateCurrentPass(7);
    QCOMPARE(passes.count(), 1);

    // The operator's choice on this page.
    m_rig->ui().q_comBoxPass->setCurrentIndex(0);
    // Index 0 stores a pass count of 1.
    QCOMPARE(Ini("SFrequencySetting", "nPass"), QStringLiteral("1"));
    QCOMPARE(m_rig->ui().q_comBoxPass->itemText(0), QStringLiteral("1pass"));
    QCOMPARE(passes.count(), 2);
    QCOMPARE(passes.at(1).at(0).toInt(), 0);
}

// written says whether PRNfile.xml is rewritten once; refused entries leave the record at 0, show
// "0" or a zero gap, and write nothing.
void TestPrintParams::copyPrint_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("written");

    QTest::newRow("X copies") << 0 << "XCopyNum" << "3" << 3.0 << "3" << true;
    QTest::newRow("Y copies") << 0 << "YCopyNum" << "2" << 2.0 << "2" << true;
    QTest::newRow("no copies is not a count") << 0 << "XCopyNum" << "0" << 0.0 << "0" << false;
    QTest::newRow("copies in words") << 0 << "YCopyNum" << "two" << 0.0 << "0" << false;
    QTest::newRow("copies cleared") << 0 << "XCopyNum" << "" << 0.0 << "0" << false;
    QTest::newRow("X gap") << 0 << "XCopyGap" << "12.5mm" << 12.5 << "12.50mm" << true;
    QTest::newRow("X gap at its limit") << 0 << "XCopyGap" << "500" << 500.0 << "500.00mm" << true;
    // 500 is accepted as the gap limit; anything above it, such as 500.01, is refused.
    QTest::newRow("X gap past its limit") << 0 << "XCopyGap" << "500.01" << 0.0 << "0.00mm" << false;
    QTest::newRow("Y gap below zero") << 0 << "YCopyGap" << "-1mm" << 0.0 << "0.00mm" << false;
    QTest::newRow("Y gap at its limit") << 0 << "YCopyGap" << "500MM" << 500.0 << "500.00mm" << true;
    // In inches, 0.5 with or without a unit stores 12.7 mm and shows "0.50inch".
    QTest::newRow("inch: X gap") << 1 << "XCopyGap" << "0.5in" << 12.7 << "0.50inch" << true;
    QTest::newRow("inch: X gap without a unit") << 1 << "XCopyGap" << "0.5" << 12.7 << "0.50inch" << true;
    QTest::newRow("inch: Y gap cleared") << 1 << "YCopyGap" << "" << 0.0 << "0.00inch" << false;
}

// A single added job becomes the current row, so the copy fields edit its record.
void TestPrintParams::copyPrint()
{
    QFETCH(int, unit);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(bool, written);

    StartPage(unit);
    m_rig->add({m_folder->rip("a.prn")});
    QCOMPARE(m_rig->probe().currentRow(), 0);
    Ui_WBParvexClass& ui = m_rig->ui();
    QLineEdit* field = edit == "XCopyNum"   ? ui.q_editXCopyNum
                       : edit == "YCopyNum" ? ui.q_editYCopyNum
                       : edit == "XCopyGap" ? ui.q_editXCopyGap
                                            : ui.q_editYCopyGap;
    // Counts rewrites of PRNfile.xml under the folder; each take() below is checked against the
    // rewrites made since the previous one.
    RewriteCounter rewrites(m_folder->path(), QStringLiteral("PRNfile.xml"));
    QVERIFY(rewrites.ok());

    field->setText(typed);
    emit field->editingFinished();

    QCOMPARE(field->text(), shown);
    const _PRNFILE_INFO& job = m_rig->probe().printing()[0];
    const double inRecord = edit == "XCopyNum"   ? job.XCopyNum
                            : edit == "YCopyNum" ? job.YCopyNum
                            : edit == "XCopyGap" ? job.XCopyGap
                                                 : job.YCopyGap;
    // The record and the file must both hold the value, the record within 1e-9.
    QVERIFY2(std::fabs(inRecord - stored) < 1e-9, qPrintable(QString::number(inRecord)));
    const StoredFile file = ReadStored(m_folder->jobListPath());
    QVERIFY2(std::fabs(file.printing.jobs.value(0).value(edit).toDouble() - stored) < 1e-9,
             qPrintable(file.printing.jobs.value(0).value(edit)));
    QCOMPARE(rewrites.take(), written ? 1 : 0);

    // Finishing the edit again with the same value rewrites the text, not the file.
    emit field->editingFinished();
    QCOMPARE(field->text(), shown);
    QCOMPARE(rewrites.take(), 0);

    // The copy print switch of the job, stored once per change.
    m_rig->page()->slot_IsCopyPrint(true);
    m_rig->page()->slot_IsCopyPrint(true);
    QVERIFY(m_rig->probe().printing()[0].IsCopyPrt);
    QCOMPARE(ReadStored(m_folder->jobListPath()).printing.jobs.value(0).value("IsCopyPrt"), QStringLiteral("1"));
    QCOMPARE(rewrites.take(), 1);
}

// With no jobs there is no record to write: the job list keeps its bytes, and the fields keep
// their text without being reformatted, "5mm" rather than "5.00mm".
void TestPrintParams::copyPrintWithoutJobs()
{
    StartPage();
    const QByteArray before = ReadBytes(m_folder->jobListPath());
    Ui_WBParvexClass& ui = m_rig->ui();
    ui.q_editXCopyNum->setText(QStringLiteral("5"));
    emit ui.q_editXCopyNum->editingFinished();
    ui.q_editYCopyGap->setText(QStringLiteral("5mm"));
    emit ui.q_editYCopyGap->editingFinished();
    m_rig->page()->slot_IsCopyPrint(true);
    QCOMPARE(ui.q_editXCopyNum->text(), QStringLiteral("5"));
    QCOMPARE(ui.q_editYCopyGap->text(), QStringLiteral("5mm"));
    QCOMPARE(ReadBytes(m_folder->jobListPath()), before);
}

// Margin and header come from the store in inches, the step from the pass array at the current
// pass index (nPass - 1), and the copy fields from the first job's record.
double TestPrintParams::StoredValue(const NumberField& field) const
{
    const QByteArray name(field.name);
    QPrinterCfgParam* store = m_folder->store();
    if (name == "margin")
        return store->get_fXOrigin();
    if (name == "header")
        return store->get_fYOrigin();
    if (name == "step")
        return store->get_nPassStepArray(store->get_nPass() - 1);
    const _PRNFILE_INFO& job = m_rig->probe().printing().at(0);
    return name == "XCopyNum"   ? job.XCopyNum
           : name == "YCopyNum" ? job.YCopyNum
           : name == "XCopyGap" ? job.XCopyGap
                                : job.YCopyGap;
}

// 7 fields × 2 units × 4 modes gives 56 rows, each named by field, unit and mode.
void TestPrintParams::numberFieldLeft_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mode");

    const char* const units[] = {"mm", "inch"};
    const char* const modes[] = {"left as filled", "left after a unit switch", "typed and left again",
                                 "typed one step away"};
    for (int field = 0; field < int(std::size(kNumberFields)); ++field) {
        for (int unit = 0; unit < 2; ++unit) {
            for (int mode = LeftAsFilled; mode <= TypedOneStep; ++mode)
                QTest::addRow("%s, %s, %s", kNumberFields[field].name, units[unit], modes[mode])
                    << field << unit << mode;
        }
    }
}

// The seeded values cannot be shown exactly, so leaving a field untouched must not store its
// rounded text back.
void TestPrintParams::numberFieldLeft()
{
    QFETCH(int, field);
    QFETCH(int, unit);
    QFETCH(int, mode);
    const NumberField& f = kNumberFields[field];

    // Centred printing is cleared so the margin edit is enabled and can be left.
    QPrinterCfgParam* store = m_folder->store();
    QVERIFY(store->set_IsCenteredPrint(false));
    QVERIFY(store->set_fXOrigin(kOrigin));
    QVERIFY(store->set_fYOrigin(kOrigin));
    QVERIFY(store->set_nPassStepArray(store->get_nPass() - 1, 1234));
    StartPage(unit);
    m_rig->add({m_folder->rip("a.prn")});
    // The job is changed as a copy, put back in the list and written through the parser, so the
    // record and PRNfile.xml both hold the seeded copy settings.
    _PRNFILE_INFO job = m_rig->probe().printing().at(0);
    job.IsCopyPrt = true;
    job.XCopyNum = job.YCopyNum = 3;
    job.XCopyGap = job.YCopyGap = kGap;
    m_rig->probe().printing()[0] = job;
    QCOMPARE(m_rig->probe().parser()->UpdatePrintingJob(job, 0), 0);
    // Selecting the job fills its fields.
    m_rig->page()->slot_PrnTableRowClicked(0, QQuickPrint::ColName);

    Ui_WBParvexClass& ui = m_rig->ui();
    const QByteArray name(f.name);
    QLineEdit* edit = name == "margin"     ? ui.q_editMargin_Konica
                      : name == "header"   ? ui.q_editPagerHeader
                      : name == "step"     ? ui.q_editStep
                      : name == "XCopyNum" ? ui.q_editXCopyNum
                      : name == "YCopyNum" ? ui.q_editYCopyNum
                      : name == "XCopyGap" ? ui.q_editXCopyGap
                                           : ui.q_editYCopyGap;
    // The form hides the step for good; shown here so it can be left like the others.
    ui.q_editStep->show();
    // Proves the seeding took effect before any leave mode runs.
    QCOMPARE(StoredValue(f), f.seeded);

    // The store's unit flips and the page redraws its fields in the other unit; leaving the field
    // afterwards must still store nothing.
    if (mode == LeftAfterUnitSwitch) {
        QVERIFY(store->set_systemofunit(1 - unit));
        m_rig->page()->slot_InchAndMMChanged();
    }
    // Created after the seeding and any unit switch, so only writes caused by typing and leaving
    // are counted.
    RewriteCounter rewrites(f.inJobList ? m_folder->path() : m_folder->path() + QStringLiteral("/ini/Model06"),
                            f.inJobList ? QStringLiteral("PRNfile.xml") : QStringLiteral("printer.ini"));
    QVERIFY(rewrites.ok());
    QSignalSpy finished(edit, &QLineEdit::editingFinished);

    double expected = f.seeded;
    // Typing must store the typed value in one write. The fine value shows with fewer decimals, so
    // that mode goes on to check that leaving the field again keeps the full value.
    if (mode == TypedFineAndLeftAgain || mode == TypedOneStep) {
        TypeInto(edit, QLatin1String(mode == TypedOneStep ? f.typedStep[unit] : f.typedFine[unit]));
        expected = mode == TypedOneStep ? f.storedStep[unit] : f.storedFine[unit];
        QCOMPARE(rewrites.take(), 1);
        QVERIFY2(std::fabs(StoredValue(f) - expected) < 1e-9, qPrintable(QString::number(StoredValue(f), 'g', 12)));
        if (mode == TypedOneStep)
            return;
    }

    // Tabbed through without typing: the field keeps its text and nothing is stored.
    const int finishedBefore = finished.count();
    const QString shown = edit->text();
    QVERIFY(TabThrough(edit));
    QCOMPARE(finished.count(), finishedBefore + 1);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(rewrites.take(), 0);
    QVERIFY2(std::fabs(StoredValue(f) - expected) < 1e-9, qPrintable(QString::number(StoredValue(f), 'g', 12)));
    // PRNfile.xml holds the value as text, hence the looser 1e-4 tolerance.
    if (f.inJobList) {
        const QString inFile = ReadStored(m_folder->jobListPath()).printing.jobs.value(0).value(name);
        QVERIFY2(std::fabs(inFile.toDouble() - expected) < 1e-4, qPrintable(inFile));
    }
}

// Row 1 is the source and row 2 the printing job; rows 0 and 3 receive the settings, all in one
// rewrite of PRNfile.xml.
void TestPrintParams::copySettingsToAllJobs()
{
    StartPage();
    m_rig->add({m_folder->rip("a.prn"), m_folder->rip("b.prn"), m_folder->rip("c.prn"), m_folder->rip("d.prn")});
    QList<_PRNFILE_INFO>& jobs = m_rig->probe().printing();
    // The source: row 1 selected, with its own settings; row 2 printing.
    m_rig->page()->slot_PrnTableRowClicked(1, 1);
    jobs[1].Margin = 0.75;
    jobs[1].PrintMode = 8;
    jobs[1].YCycleByCopy = false;
    jobs[1].YCycleLength = 250.0;
    jobs[1].YCycleTimes = 3;
    jobs[1].YCycleSpace = 5.0;
    jobs[1].IsCopyPrt = true;
    jobs[1].XCopyNum = 4;
    // Marks row 2 as printing so the copy skips it; it is set back to -1, no printing job, before
    // the option is turned off.
    m_rig->probe().setPrintingRow(2);
    for (int row = 0; row < 4; ++row)
        m_rig->table()->item(row, QQuickPrint::ColProgress)->setText(QStringLiteral("40%"));
    RewriteCounter rewrites(m_folder->path(), QStringLiteral("PRNfile.xml"));

    m_rig->page()->slot_CopyToAllJobsChecked(true);

    QCOMPARE(Ini("NQ", "copytoalljobs"), QStringLiteral("1"));
    QCOMPARE(rewrites.take(), 1);
    const StoredFile stored = ReadStored(m_folder->jobListPath());
    // Each receiving row must match the source's settings and its stored entry, and its progress
    // text is cleared.
    for (int row : {0, 3}) {
        QCOMPARE(jobs[row].Margin, 0.75);
        QCOMPARE(jobs[row].PrintMode, 8);
        QCOMPARE(jobs[row].YCycleByCopy, false);
        QCOMPARE(jobs[row].YCycleLength, 250.0);
        QCOMPARE(jobs[row].YCycleTimes, 3);
        QCOMPARE(jobs[row].YCycleSpace, 5.0);
        // Copy print stays the job's own.
        QCOMPARE(jobs[row].IsCopyPrt, false);
        QCOMPARE(jobs[row].XCopyNum, 0);
        QCOMPARE(m_rig->table()->item(row, QQuickPrint::ColProgress)->text(), QString());
        QCOMPARE(CompareStoredPending(jobs[row], stored.printing.jobs.value(row)), QString());
    }
    // The printing job and the source keep theirs.
    QVERIFY(jobs[2].PrintMode != 8);
    QCOMPARE(m_rig->table()->item(2, QQuickPrint::ColProgress)->text(), QStringLiteral("40%"));
    QCOMPARE(m_rig->table()->item(1, QQuickPrint::ColProgress)->text(), QStringLiteral("40%"));
    m_rig->probe().setPrintingRow(-1);

    // Turning the option off stores 0 in printer.ini and copies nothing, so PRNfile.xml is not
    // rewritten.
    m_rig->page()->slot_CopyToAllJobsChecked(false);
    QCOMPARE(Ini("NQ", "copytoalljobs"), QStringLiteral("0"));
    QCOMPARE(rewrites.take(), 0);
}

void TestPrintParams::featheringAndPressureAlarm()
{
    StartPage();
    QQuickPrint* page = m_rig->page();
    QSignalSpy intensity(page, &QQuickPrint::signal_CurrentEclosionIntensityChange);
    QSignalSpy type(page, &QQuickPrint::signal_CurrentEclosionTypeChange);
    // Index to stored percent: 0→0, 1→33, 2→50, 3→100, and index 4 stores 0 again.
    const int percents[] = {0, 33, 50, 100, 0};
    for (int index = 0; index < 5; ++index) {
        page->slot_EclosionIntensityChange(index);
        QCOMPARE(Ini("SBaseSetting", "nAdvanceFeatherPercent").toInt(), percents[index]);
    }
    // One intensity signal for each call, including the repeated zero.
    QCOMPARE(intensity.count(), 5);
    page->slot_EclosionTypeChange(2);
    QCOMPARE(Ini("SBaseSetting", "nFeatherType"), QStringLiteral("2"));
    QCOMPARE(type.count(), 1);

    // Each switch sends a message at level 0 with its own text and writes a log line carrying the
    // new flag value.
    page->slot_IgnoreNegativeAlarmChecked(true);
    page->slot_IgnoreNegativeAlarmChecked(false);
    QCOMPARE(m_rig->errors().count(), 2);
    QCOMPARE(m_rig->errors().at(0).at(0).toInt(), 0);
    QCOMPARE(m_rig->errors().at(0).at(1).toString(), QStringLiteral("Ignore negative pressure alarm when pressing."));
    QCOMPARE(m_rig->errors().at(1).at(1).toString(), QStringLiteral("Enable negative pressure alarm when pressing."));
    const QString log = QString::fromUtf8(ReadBytes(m_folder->path() + QStringLiteral("/logrd.txt")));
    QVERIFY(log.contains(QLatin1String("[UI]Ignore pressure alarm when pressing: 1.")));
    QVERIFY(log.contains(QLatin1String("[UI]Ignore pressure alarm when pressing: 0.")));
}

QTEST_MAIN(TestPrintParams)
#include "tst_jobprint_params.moc"
