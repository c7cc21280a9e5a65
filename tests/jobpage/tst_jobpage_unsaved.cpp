// Settings of the Quick Print tab that printer.ini does not take: the tab shows the stored values
// again, reports the refusal once per action, and nothing that follows the setting runs.

#include "FileRead.h"
#include "JobPageRig.h"
#include "RewriteCounter.h"
#include "Typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// The refusal text both tests expect as the second argument of the single error report, for an
// action and for set-up alike.
const QString kGeneralText = QStringLiteral("Failed to save the setting to printer.ini!");

// What the widgets showing printer.ini's settings show, one line each.
QStringList Shown(Ui_WBParvexClass& ui)
{
    // One line per widget, each starting with its object name, so a failed comparison names the
    // widget that moved; combos give their index, check boxes their state, and line edits their
    // text plus whether they are enabled.
    QStringList lines;
    for (QComboBox* combo : {ui.q_comBoxCarSpeed, ui.q_comBoxPrintDirection, ui.q_comBoxPass})
        lines << QStringLiteral("%1 %2").arg(combo->objectName()).arg(combo->currentIndex());
    for (QCheckBox* box : {ui.q_chkIsUseFileSet, ui.q_ckYContinuePrint, ui.q_chkIsReturnToYOrigin, ui.q_chkCentered,
                           ui.q_chkAutoDelete})
        lines << QStringLiteral("%1 %2").arg(box->objectName()).arg(box->isChecked());
    for (QLineEdit* edit : {ui.q_editMargin_Konica, ui.q_editPagerHeader, ui.q_editStep})
        lines << QStringLiteral("%1 %2 %3").arg(edit->objectName(), edit->text()).arg(edit->isEnabled());
    return lines;
}

// The stored values those widgets stand for, and the other keys the tab stores.
QStringList Stored(const QPrinterCfgParam* store)
{
    // Fourteen values in a fixed order, so two snapshots compare item by item; the step is read
    // for the current pass only, at index pass minus one, and both origins use 17 significant
    // digits so even a tiny change to a double shows.
    QStringList values;
    values << QString::number(store->get_nSpeed()) << QString::number(store->get_nBidirection())
           << QString::number(store->get_nPass()) << QString::number(store->get_nPassStepArray(store->get_nPass() - 1))
           << QString::number(store->get_fXOrigin(), 'g', 17) << QString::number(store->get_fYOrigin(), 'g', 17)
           << QString::number(store->get_bUsePrinterSetting()) << QString::number(store->get_bYPrintContinue())
           << QString::number(store->get_Yorg()) << QString::number(store->get_IsCenteredPrint())
           << QString::number(store->get_autodeleteprn()) << QString::number(store->get_copytoalljobs())
           << QString::number(store->get_nFeatherType()) << QString::number(store->get_nAdvanceFeatherPercent());
    return values;
}

// A combo moved to the item after the current one, as the operator picks it.
void ChooseNext(QComboBox* combo)
{
    // The modulo wraps the last item back to the first, e.g. index 2 of 3 items becomes 0; with a
    // single item the index stays 0 and nothing changes.
    combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
}

} // namespace

// Each test gets a fresh program folder in init and drops it in cleanup, so the read-only
// printer.ini left by one test never reaches the next.
class TestJobPageUnsaved : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedSetting_data();
    void refusedSetting();
    void refusedSetUpWritesReportOnce();

private:
    // The printer.ini inside the temporary program folder whose bytes are compared before and
    // after each action.
    QString IniPath() const { return m_program->path() + QStringLiteral("/ini/Model06/printer.ini"); }
    bool MakeIniReadOnly() const
    {
        // Only read bits for owner and group are set, so any later write to the file is refused; a
        // false result stops the test at its QVERIFY.
        return QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }

    std::unique_ptr<ProgramFolder> m_program;
};

void TestJobPageUnsaved::init()
{
    m_program.reset(new ProgramFolder);
    QVERIFY(m_program->ok());
}

void TestJobPageUnsaved::cleanup()
{
    m_program.reset();
}

void TestJobPageUnsaved::refusedSetting_data()
{
    QTest::addColumn<QString>("action");

    // Each row name is also the key into the action map in refusedSetting, so a name here without
    // a matching entry there fails the count check.
    for (const char* action : {"line edit: margin", "line edit: page header", "line edit: step",
                               "check box: use the file's settings", "check box: continue in Y",
                               "check box: return to the Y origin", "check box: centred",
                               "check box: delete after printing", "combo: car speed", "combo: print direction",
                               "combo: pass", "pass from the calibration page", "feathering type",
                               "feathering intensity", "copy to all jobs"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

void TestJobPageUnsaved::refusedSetting()
{
    QFETCH(QString, action);

    // A printer kind that shows every control of the tab.
    QPrinterCfgParam* store = m_program->store();
    QVERIFY(store->set_PrinterType(0));
    // These keys are written while the ini can still be written, so every row starts from the same
    // values; with centred and copy-to-all off, clicking or checking them asks for a change.
    QVERIFY(store->set_Yorg(1));
    QVERIFY(store->set_IsCenteredPrint(false));
    QVERIFY(store->set_copytoalljobs(0));
    JobPageRig rig;
    QCOMPARE(rig.initResult(), 0);
    QQuickPrint* page = rig.page();
    Ui_WBParvexClass& ui = rig.ui();
    // The form hides the step for good; shown here so it can be typed into like the others.
    ui.q_editStep->show();

    // Two jobs that differ in what copying to all jobs would carry over.
    rig.add({m_program->rip(QStringLiteral("a.prn")), m_program->rip(QStringLiteral("b.prn"))});
    // Giving the first job print mode 8 and selecting its row means copying to all jobs would
    // change the second job; its copy taken here is what the last comparison checks against.
    rig.probe().printing()[0].PrintMode = 8;
    page->slot_PrnTableRowClicked(0, QQuickPrint::ColName);
    const _PRNFILE_INFO second = rig.probe().printing().at(1);

    // Each entry changes one setting as the operator or another page would; the feathering type
    // picks a value other than the stored one, e.g. stored 2 gives 1 and anything else gives 2.
    const std::map<QString, std::function<void()>> actions = {
        {"line edit: margin", [&] { TypeInto(ui.q_editMargin_Konica, QStringLiteral("20mm")); }},
        {"line edit: page header", [&] { TypeInto(ui.q_editPagerHeader, QStringLiteral("3mm")); }},
        {"line edit: step", [&] { TypeInto(ui.q_editStep, QStringLiteral("1300")); }},
        {"check box: use the file's settings", [&] { ui.q_chkIsUseFileSet->click(); }},
        {"check box: continue in Y", [&] { ui.q_ckYContinuePrint->click(); }},
        {"check box: return to the Y origin", [&] { ui.q_chkIsReturnToYOrigin->click(); }},
        {"check box: centred", [&] { ui.q_chkCentered->click(); }},
        {"check box: delete after printing", [&] { ui.q_chkAutoDelete->click(); }},
        {"combo: car speed", [&] { ChooseNext(ui.q_comBoxCarSpeed); }},
        {"combo: print direction", [&] { ChooseNext(ui.q_comBoxPrintDirection); }},
        {"combo: pass", [&] { ChooseNext(ui.q_comBoxPass); }},
        {"pass from the calibration page", [&] { page->slot_updateCurrentPass(7); }},
        {"feathering type", [&] { page->slot_EclosionTypeChange(store->get_nFeatherType() == 2 ? 1 : 2); }},
        {"feathering intensity",
         [&] { page->slot_EclosionIntensityChange(store->get_nAdvanceFeatherPercent() == 50 ? 1 : 2); }},
        {"copy to all jobs", [&] { page->slot_CopyToAllJobsChecked(true); }},
    };
    // The row's name must match exactly one entry; otherwise at() below would throw.
    QVERIFY(actions.count(action) == 1);

    // Every snapshot is taken before the ini is made read-only; clearing the errors leaves room
    // only for reports from the action itself.
    const QByteArray iniBefore = ReadBytes(IniPath());
    const QStringList storedBefore = Stored(store);
    const QStringList shownBefore = Shown(ui);
    QSignalSpy passes(page, &QQuickPrint::signal_CurrentPassChange);
    QSignalSpy featherTypes(page, &QQuickPrint::signal_CurrentEclosionTypeChange);
    QSignalSpy featherIntensities(page, &QQuickPrint::signal_CurrentEclosionIntensityChange);
    RewriteCounter jobListRewrites(m_program->path(), QStringLiteral("PRNfile.xml"));
    QVERIFY(jobListRewrites.ok());
    rig.errors().clear();
    // Made read-only last, so the set-up writes above and the job additions still succeed.
    QVERIFY(MakeIniReadOnly());

    actions.at(action)();

    // The file is byte-for-byte the same, the store and the widgets show what they showed before,
    // and exactly one refusal was reported, with first argument 2.
    QCOMPARE(ReadBytes(IniPath()), iniBefore);
    QCOMPARE(Stored(store), storedBefore);
    QCOMPARE(Shown(ui), shownBefore);
    QCOMPARE(rig.errors().count(), 1);
    QCOMPARE(rig.errors().at(0).at(0).toInt(), 2);
    QCOMPARE(rig.errors().at(0).at(1).toString(), kGeneralText);
    // Nothing goes on as if the value had been kept: no peer told, no job changed.
    QCOMPARE(passes.count(), 0);
    QCOMPARE(featherTypes.count(), 0);
    QCOMPARE(featherIntensities.count(), 0);
    QCOMPARE(jobListRewrites.take(), 0);
    // Only PrintMode is compared, because it is the field the first job was given a different
    // value for.
    QCOMPARE(rig.probe().printing().at(1).PrintMode, second.PrintMode);
}

void TestJobPageUnsaved::refusedSetUpWritesReportOnce()
{
    // The shipped printer kind stores three keys at set-up; none of them is taken.
    QPrinterCfgParam* store = m_program->store();
    // Unlike refusedSetting, this test keeps the shipped printer kind, 1, and the three keys are
    // given known values while the file can still be written.
    QCOMPARE(store->get_PrinterType(), 1);
    QVERIFY(store->set_fYOrigin(0.5));
    QVERIFY(store->set_bYPrintContinue(false));
    QVERIFY(store->set_Yorg(1));
    const QByteArray iniBefore = ReadBytes(IniPath());
    QVERIFY(MakeIniReadOnly());

    // The rig is built only after the ini is read-only, so the writes made during set-up are the
    // ones refused.
    JobPageRig rig;
    QCOMPARE(rig.initResult(), 0);

    QCOMPARE(ReadBytes(IniPath()), iniBefore);
    QCOMPARE(store->get_fYOrigin(), 0.5);
    QCOMPARE(store->get_bYPrintContinue(), false);
    QCOMPARE(store->get_Yorg(), 1);
    // The page header still shows its text even though the set-up writes failed, and the refusals
    // of all three keys produce a single report.
    QCOMPARE(rig.ui().q_editPagerHeader->text(), QStringLiteral("12.70mm"));
    QCOMPARE(rig.errors().count(), 1);
    QCOMPARE(rig.errors().at(0).at(0).toInt(), 2);
    QCOMPARE(rig.errors().at(0).at(1).toString(), kGeneralText);
}

QTEST_MAIN(TestJobPageUnsaved)
#include "tst_jobpage_unsaved.moc"
