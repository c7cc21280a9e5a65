// The job page set-up and its services: controls filled from the settings, the registry
// folder and the Open Files dialog, preview requests and answers, the ink estimate window, the
// output information, the auto-delete box and the number and header helpers.

#include "EventWait.h"
#include "FileDialogAnswer.h"
#include "JobPageRig.h"
#include "NoFocusDelegate.h"
#include "ParvexResources.h"
#include "QFolderView.h"
#include "TransParam.h"

#include <QFileDialog>
#include <QGraphicsScene>
#include <QSettings>
#include <QtTest>

#include <cerrno>
#include <memory>

namespace {

// Native settings in the user scope, under the organisation name the page uses; init removes
// "prnfolder" here before each test.
QSettings Registry()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
}

// Returns the first item in ascending stacking order from the folder view's scene, cast to
// QFolderItem, or null when there is no scene or it has no items.
const QFolderItem* Thumbnail(JobPageRig& rig)
{
    QGraphicsScene* scene = rig.ui().q_FolderView->scene();
    if (!scene || scene->items().isEmpty())
        return nullptr;
    return static_cast<const QFolderItem*>(scene->items(Qt::AscendingOrder).first());
}

// 720 x 720 dpi is in the shipped printer's resolution list, so the preview is made.
riptool::RipLayout PreviewLayout()
{
    riptool::RipLayout layout;
    // A small image (256 by 64, four planes at 2 bits per pixel). shutdownWithPreviewsOutstanding
    // enlarges it to make preview work last longer.
    layout.width = 256;
    layout.lines = 64;
    layout.planes = 4;
    layout.bitsPerPixel = 2;
    layout.xdpi = 720;
    layout.ydpi = 720;
    return layout;
}

} // namespace

class TestJobPageSetUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setUpFromSettings();
    void printerKindZero_data();
    void printerKindZero();
    void loadedJobIsShown();
    void registryFolder();
    void openFilesDialog();
    void previewAnswersReachTheJobs();
    void previewOfTooLargeFilesAskedAgain();
    void shutdownWithPreviewsOutstanding();
    void estimatedInkWindow();
    void outputInformation_data();
    void outputInformation();
    void autoDeleteBox();
    void formatThousands_data();
    void formatThousands();
    void readHeaderOfShownJob_data();
    void readHeaderOfShownJob();

private:
    // Replaced in each init and destroyed in cleanup, so every test has its own folder and
    // settings store.
    std::unique_ptr<ProgramFolder> m_program;
};

void TestJobPageSetUp::initTestCase()
{
    // The embedded resources are registered once for all tests; the tab icon check depends on
    // them.
    ParvexInitResources();
}

void TestJobPageSetUp::init()
{
    // Removing the folder key makes each test start as if the page had never saved a folder.
    Registry().remove(QStringLiteral("prnfolder"));
    m_program.reset(new ProgramFolder);
    QVERIFY(m_program->ok());
}

void TestJobPageSetUp::cleanup()
{
    m_program.reset();
}

void TestJobPageSetUp::setUpFromSettings()
{
    QPrinterCfgParam* store = m_program->store();
    // The settings are stored before the page is built, so what the page shows comes from them.
    QVERIFY(store->set_fXOrigin(0.5));
    QVERIFY(store->set_fYOrigin(0.25));
    QVERIFY(store->set_nSpeed(2));
    QVERIFY(store->set_nBidirection(3));
    QVERIFY(store->set_nPass(4));
    QVERIFY(store->set_nPassStepArray(3, 1234));
    QVERIFY(store->set_bYPrintContinue(false));
    QVERIFY(store->set_Yorg(1));
    QCOMPARE(store->get_PrinterType(), 1);

    JobPageRig rig;
    QCOMPARE(rig.initResult(), 0);
    Ui_WBParvexClass& ui = rig.ui();
    // Setting up the page makes the program folder the current directory; the canonical path is
    // compared so that links in the path do not matter.
    QCOMPARE(QDir::currentPath(), QDir(m_program->path()).canonicalPath());
    QVERIFY(!ui.q_MainTabWidget->tabIcon(0).isNull());

    // The list holds 108 entries, "1pass" to "108pass", and the shown index is the pass count
    // minus one: nPass 4 gives index 3.
    QCOMPARE(ui.q_comBoxPass->count(), 108);
    QCOMPARE(ui.q_comBoxPass->itemText(0), QStringLiteral("1pass"));
    QCOMPARE(ui.q_comBoxPass->itemText(107), QStringLiteral("108pass"));
    QCOMPARE(ui.q_comBoxPass->currentIndex(), 3);
    // The step shown is the array entry for that index; set_nPassStepArray(3, 1234) gives "1234".
    QCOMPARE(ui.q_editStep->text(), QStringLiteral("1234"));
    QCOMPARE(ui.q_comBoxCarSpeed->currentIndex(), 2);
    QCOMPARE(ui.q_comBoxPrintDirection->currentIndex(), 3);
    QCOMPARE(ui.q_editMargin_Konica->text(), QStringLiteral("12.70mm"));
    QCOMPARE(ui.q_editPagerHeader->text(), QStringLiteral("6.35mm"));
    // The box is checked exactly when the printer settings are not in use.
    QCOMPARE(ui.q_chkIsUseFileSet->isChecked(), !store->get_bUsePrinterSetting());

    // This printer kind has no page header, always continues in Y and never returns.
    QVERIFY(ui.q_lbPageHeader->text().isEmpty());
    QVERIFY(ui.q_editPagerHeader->isHidden());
    QVERIFY(ui.q_ckYContinuePrint->isHidden());
    QVERIFY(ui.q_chkIsReturnToYOrigin->isHidden());
    // Setting up this printer kind also rewrites the store: the Y origin 0.25 becomes 0, Y
    // continue false becomes true, and Yorg 1 becomes 2.
    QCOMPARE(store->get_fYOrigin(), 0.0);
    QCOMPARE(store->get_bYPrintContinue(), true);
    QCOMPARE(store->get_Yorg(), 2);

    QVERIFY(ui.q_chkCentered->isHidden());
    QVERIFY(ui.q_editMargin_Konica->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{ui.q_lbCarSpeed, ui.q_lbMediaType, ui.q_lbPassNum,
                                                      ui.q_lbPrintHeight, ui.q_lbProductivity, ui.label_10,
                                                      ui.label_6, ui.label_8, ui.label_9, ui.label_12,
                                                      ui.q_lbStep, ui.q_editStep})
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

    QTableWidget* table = rig.table();
    QCOMPARE(table->font().family(), QStringLiteral("Miriam Fixed"));
    QCOMPARE(table->font().pointSize(), 10);
    // The five column widths in pixels, from the first column to the last.
    const int widths[5] = {20, 360, 120, 100, 60};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(table->columnWidth(column), widths[column]);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(qobject_cast<NoFocusDelegate*>(table->itemDelegate()));
    // The table has 50 rows even though no job is loaded.
    QCOMPARE(table->rowCount(), 50);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Dimensions(m)"));

    // No job: nothing shown, copy print off.
    QVERIFY(ui.q_lbPrnInfo->text().isEmpty());
    // A thumbnail item exists in state 0 even with no job.
    QVERIFY(Thumbnail(rig));
    QCOMPARE(Thumbnail(rig)->State(), 0);
    QVERIFY(!ui.groupBox_CopyPrint->isEnabled());
    QVERIFY(!ui.groupBox_CopyPrint->isChecked());
    QCOMPARE(ui.q_editXCopyNum->text(), QStringLiteral("0"));
    QCOMPARE(ui.q_editYCopyNum->text(), QStringLiteral("0"));
    // With no job, the gaps show one decimal place; with a job shown, loadedJobIsShown expects two
    // decimals.
    QCOMPARE(ui.q_editXCopyGap->text(), QStringLiteral("0.0mm"));
    QCOMPARE(ui.q_editYCopyGap->text(), QStringLiteral("0.0mm"));

    // Setting up the page created the job list file with both counts at zero.
    const StoredFile stored = ReadStored(m_program->jobListPath());
    QCOMPARE(stored.printing.count, QStringLiteral("0"));
    QCOMPARE(stored.finished.count, QStringLiteral("0"));
    QCOMPARE(rig.errors().count(), 0);
    // The ink estimate window is created during setup even with no job; only its title and
    // background are checked here.
    QVERIFY(rig.probe().estimatedInk());
    QCOMPARE(rig.probe().estimatedInk()->windowTitle(), QStringLiteral("Edtimated Ink"));
    QCOMPARE(rig.probe().estimatedInk()->palette().color(QPalette::Window), QColor(44, 44, 44));
}

void TestJobPageSetUp::printerKindZero_data()
{
    // Each row sets Yorg, Y continue and centred print for printer kind 0, then checks the boxes
    // and the store.
    QTest::addColumn<int>("yorg");
    QTest::addColumn<bool>("yContinue");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<int>("returnBox"); // 1 checked, 0 unchecked, -1 as the form left it

    // Yorg 1 checks the return box and Yorg 2 clears it; any other value, such as 5, leaves the
    // box as the designer form set it.
    QTest::newRow("return, continue") << 1 << true << false << 1;
    QTest::newRow("no return") << 2 << false << false << 0;
    QTest::newRow("other origin value, centred") << 5 << false << true << -1;
}

void TestJobPageSetUp::printerKindZero()
{
    QFETCH(int, yorg);
    QFETCH(bool, yContinue);
    QFETCH(bool, centred);
    QFETCH(int, returnBox);

    QPrinterCfgParam* store = m_program->store();
    QVERIFY(store->set_PrinterType(0));
    QVERIFY(store->set_fYOrigin(0.5));
    QVERIFY(store->set_Yorg(yorg));
    QVERIFY(store->set_bYPrintContinue(yContinue));
    QVERIFY(store->set_IsCenteredPrint(centred));

    // A separate, untouched form gives the box's designer state for rows that expect the page to
    // leave it alone.
    QMainWindow window;
    Ui_WBParvexClass form;
    form.setupUi(&window);
    const bool formReturnBox = form.q_chkIsReturnToYOrigin->isChecked();

    JobPageRig rig;
    QCOMPARE(rig.initResult(), 0);
    Ui_WBParvexClass& ui = rig.ui();
    QVERIFY(!ui.q_editPagerHeader->isHidden());
    // Printer kind 0 shows the page header field, unlike the kind used in setUpFromSettings.
    QCOMPARE(ui.q_editPagerHeader->text(), QStringLiteral("12.70mm"));
    QVERIFY(!ui.q_ckYContinuePrint->isHidden());
    QCOMPARE(ui.q_ckYContinuePrint->isChecked(), yContinue);
    QCOMPARE(ui.q_chkIsReturnToYOrigin->isChecked(), returnBox < 0 ? formReturnBox : returnBox == 1);
    // Unlike kind 1, kind 0 leaves Yorg and the Y origin in the store as they were set.
    QCOMPARE(store->get_Yorg(), yorg);
    QCOMPARE(store->get_fYOrigin(), 0.5);
    // The centred box is hidden in any case; a stored centred print still locks the margin.
    QVERIFY(ui.q_chkCentered->isHidden());
    QCOMPARE(ui.q_chkCentered->isChecked(), centred);
    QCOMPARE(ui.q_editMargin_Konica->isEnabled(), !centred);
}

void TestJobPageSetUp::loadedJobIsShown()
{
    const QString a = m_program->rip(QStringLiteral("a.prn"));
    const QString b = m_program->rip(QStringLiteral("b.prn"));
    {
        JobPageRig rig;
        rig.add({a, b});
        _PRNFILE_INFO first = rig.probe().printing().at(0);
        first.IsCopyPrt = true;
        first.XCopyNum = 3;
        first.YCopyNum = 2;
        first.XCopyGap = 1.5;
        QCOMPARE(rig.probe().parser()->UpdatePrintingJob(first, 0), 0);
    }
    JobPageRig rig;
    Ui_WBParvexClass& ui = rig.ui();
    // The first row is shown right after setup.
    QCOMPARE(rig.probe().currentRow(), 0);
    QCOMPARE(rig.probe().shownPath(), a);
    QCOMPARE(ui.q_lbPrnInfo->text(), a);
    QVERIFY(ui.groupBox_CopyPrint->isCheckable());
    QVERIFY(ui.groupBox_CopyPrint->isChecked());
    QCOMPARE(ui.q_editXCopyNum->text(), QStringLiteral("3"));
    QCOMPARE(ui.q_editYCopyNum->text(), QStringLiteral("2"));
    QCOMPARE(ui.q_editXCopyGap->text(), QStringLiteral("1.50mm"));
    QCOMPARE(ui.q_editYCopyGap->text(), QStringLiteral("0.00mm"));

    // A click shows the other job with its own copy print fields.
    rig.page()->slot_PrnTableRowClicked(1, 2);
    QCOMPARE(rig.probe().shownPath(), b);
    QVERIFY(ui.groupBox_CopyPrint->isEnabled());
    QVERIFY(!ui.groupBox_CopyPrint->isChecked());
    QCOMPARE(ui.q_editXCopyNum->text(), QStringLiteral("0"));
    QCOMPARE(ui.q_editXCopyGap->text(), QStringLiteral("0.00mm"));

    // A job whose file went away shows its name and the missing-file thumbnail.
    QVERIFY(QFile::remove(a));
    rig.page()->slot_PrnTableRowClicked(0, 1);
    QCOMPARE(ui.q_lbPrnInfo->text(), a);
    QCOMPARE(Thumbnail(rig)->State(), int(PrnStateMissing));
}

void TestJobPageSetUp::registryFolder()
{
    {
        JobPageRig rig;
        // With no folder stored, the page falls back to "D:/".
        QCOMPARE(rig.probe().prnFolder(), QStringLiteral("D:/"));
    }
    // An unchanged folder is not written.
    QVERIFY(!Registry().contains(QStringLiteral("prnfolder")));

    // The "NOT_SET" value also falls back to "D:/" and is left in the registry unchanged.
    Registry().setValue(QStringLiteral("prnfolder"), QStringLiteral("NOT_SET"));
    {
        JobPageRig rig;
        QCOMPARE(rig.probe().prnFolder(), QStringLiteral("D:/"));
    }
    QCOMPARE(Registry().value(QStringLiteral("prnfolder")).toString(), QStringLiteral("NOT_SET"));

    // An existing stored folder is used as it is.
    Registry().setValue(QStringLiteral("prnfolder"), m_program->path());
    JobPageRig rig;
    QCOMPARE(rig.probe().prnFolder(), m_program->path());
}

void TestJobPageSetUp::openFilesDialog()
{
    const QString path = m_program->rip(QStringLiteral("chosen.prn"));
    const QString folder = QFileInfo(path).absolutePath();
    {
        JobPageRig rig;
        QString caption;
        QStringList filters;
        // The driver passes each new window to this function. It answers any file dialog with the
        // chosen path and records its caption and filters; for any other window it returns false.
        auto driver = std::make_unique<WindowDriver>([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                return false;
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            return AnswerFileDialog(dialog, path);
        });
        // Cleared so that only the header state signals caused by this add are counted below.
        rig.headerStates().clear();
        rig.page()->slot_AddPrnFiles();
        QCOMPARE(driver->handled(), 1);
        driver.reset();
        QCOMPARE(caption, QStringLiteral("Open Files"));
        QCOMPARE(filters, QStringList{"Rip File (*.prn *.prt)"});
        QCOMPARE(rig.names(), QStringList{"chosen"});
        // The folder of the chosen file becomes the page's folder and is written to the registry
        // when the page goes away, which the check after the block confirms.
        QCOMPARE(rig.probe().prnFolder(), folder);
        QCOMPARE(rig.headerStates().count(), 1);
        QCOMPARE(rig.headerStates().at(0).at(0).toBool(), false);

        // A cancelled dialog adds nothing.
        WindowDriver cancel([](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (dialog)
                dialog->reject();
            return dialog != nullptr;
        });
        rig.page()->slot_AddPrnFiles();
        QCOMPARE(rig.names(), QStringList{"chosen"});
    }
    QCOMPARE(Registry().value(QStringLiteral("prnfolder")).toString(), folder);
}

void TestJobPageSetUp::previewAnswersReachTheJobs()
{
    const QString a = m_program->rip(QStringLiteral("a.prn"), PreviewLayout());
    const QString b = m_program->rip(QStringLiteral("b.prn"), PreviewLayout());
    const QString c = m_program->rip(QStringLiteral("c.prn"), PreviewLayout());
    {
        JobPageRig rig;
        rig.add({a, b});
        // Removed before its answer came: the answer changes nothing.
        rig.page()->RemovePrnRow(1);
        // Polls until the state of a becomes preview-ready or the timeout runs out.
        QTRY_COMPARE_WITH_TIMEOUT(rig.probe().printing().at(0).nFileState, int(PrnStatePreviewReady), kEventWaitMs);
        const QFileInfo preview = rig.probe().printing().at(0).PreviewFileInfo;
        QVERIFY(preview.exists());
        QCOMPARE(preview.suffix(), QStringLiteral("png"));
        QTRY_COMPARE_WITH_TIMEOUT(Thumbnail(rig)->State(), int(PrnStatePreviewReady), kEventWaitMs);
        QCOMPARE(Thumbnail(rig)->FilePath(), preview.absoluteFilePath());
        // The extra wait gives the answer for b time to arrive; it must not bring the removed row
        // back.
        QTest::qWait(100);
        QCOMPARE(rig.names(), QStringList{"a"});
        // CheckInvariant returns an empty string when the page and the file agree.
        QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
    }

    // Two pending jobs of one file both take the answer of each request.
    StoredFile stored = ReadStored(m_program->jobListPath());
    // Rebuilds a's element from the stored attributes, which come out in sorted key order.
    QString job = QStringLiteral("<Job");
    for (auto it = stored.printing.jobs.at(0).cbegin(); it != stored.printing.jobs.at(0).cend(); ++it)
        job += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
    job += QStringLiteral("/>");
    // cJob is the same element as a's with a's path replaced by c's.
    const QString cJob = QString(job).replace(a, c);
    // Three pending jobs, c, a and c, with the two c rows naming the same file.
    QVERIFY(WriteText(m_program->jobListPath(),
                      ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PrnList><PrintingList Count=\"3\">" + cJob + job
                       + cJob + "</PrintingList><FinishedList Count=\"0\"/></PrnList>")
                          .toUtf8()));
    JobPageRig rig;
    QCOMPARE(rig.names(), (QStringList{"c", "a", "c"}));
    for (int i = 0; i < 3; ++i)
        QTRY_COMPARE_WITH_TIMEOUT(rig.probe().printing().at(i).nFileState, int(PrnStatePreviewReady), kEventWaitMs);
    // Both c rows end up with the same preview file.
    QCOMPARE(rig.probe().printing().at(0).PreviewFileInfo, rig.probe().printing().at(2).PreviewFileInfo);
}

void TestJobPageSetUp::previewOfTooLargeFilesAskedAgain()
{
    // A threshold of 0 with auto-off on makes every file too large for a preview, so the job stays
    // in the preview-off state.
    QVERIFY(m_program->store()->set_previewthreshold(0.0));
    QVERIFY(m_program->store()->set_previewautooff(1));
    const QString a = m_program->rip(QStringLiteral("big.prn"), PreviewLayout());
    JobPageRig rig;
    rig.add({a});
    QTRY_COMPARE_WITH_TIMEOUT(rig.probe().printing().at(0).nFileState, int(PrnStatePreviewOff), kEventWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(Thumbnail(rig)->State(), int(PrnStatePreviewOff), kEventWaitMs);

    QVERIFY(m_program->store()->set_previewthreshold(2.0));
    // After the threshold is raised, the slot sets the job and its thumbnail back to new at once,
    // and a preview is then made.
    rig.page()->slot_PreviewThresholdChanged();
    QCOMPARE(rig.probe().printing().at(0).nFileState, int(PrnStateNew));
    QCOMPARE(Thumbnail(rig)->State(), int(PrnStateNew));
    QTRY_COMPARE_WITH_TIMEOUT(rig.probe().printing().at(0).nFileState, int(PrnStatePreviewReady), kEventWaitMs);
}

void TestJobPageSetUp::shutdownWithPreviewsOutstanding()
{
    // Requests still queued when the page goes are freed with it.
    riptool::RipLayout layout = PreviewLayout();
    // 4096 by 2048 makes each preview take longer, so requests are still queued when the page is
    // destroyed at the end of the test.
    layout.width = 4096;
    layout.lines = 2048;
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << m_program->rip(QStringLiteral("slow%1.prn").arg(i), layout);
    JobPageRig rig;
    rig.add(paths);
    QCOMPARE(rig.names().size(), 12);
}

void TestJobPageSetUp::estimatedInkWindow()
{
    JobPageRig rig;
    rig.add({m_program->rip(QStringLiteral("a.prn")), m_program->rip(QStringLiteral("b.prn")),
             m_program->rip(QStringLiteral("c.prn"))});
    // Checks rows 0 and 2, so the window lists a and c and skips b.
    rig.check(0);
    rig.check(2);
    rig.page()->slot_showEstimatedInk();

    ShowEstimatedInk* window = rig.probe().estimatedInk();
    QVERIFY(window->isVisible());
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("q_tabWidtFilesList"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("a"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("c"));
    // All eight cost labels show "0.00".
    for (int i = 0; i < 8; ++i)
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("q_lbestimatedInkCost_%1").arg(i))->text(),
                 QStringLiteral("0.00"));

    // Asked again, the window lists the jobs checked now.
    rig.check(0, false);
    rig.page()->slot_showEstimatedInk();
    // The same window and table are refilled, now with only c.
    QCOMPARE(table->rowCount(), 1);
}

void TestJobPageSetUp::outputInformation_data()
{
    // Columns: the result the handler gives, the thumbnail state expected afterwards, and the
    // label texts. Only result 0 fills the labels; every other result empties them and sets the
    // thumbnail state listed in that row.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("thumbnail");
    QTest::addColumn<QStringList>("labels"); // passes, speed, productivity

    QTest::newRow("answered") << 0 << int(PrnStateNew) << QStringList{"4", "1.50m/s", "3.00m²/h"};
    QTest::newRow("resolution not supported") << 502 << 5 << QStringList{"", "", ""};
    QTest::newRow("colour count") << 503 << 6 << QStringList{"", "", ""};
    QTest::newRow("other failure") << 505 << 4 << QStringList{"", "", ""};
}

void TestJobPageSetUp::outputInformation()
{
    QFETCH(int, result);
    QFETCH(int, thumbnail);
    QFETCH(QStringList, labels);

    const QString a = m_program->rip(QStringLiteral("a.prn"));
    JobPageRig rig;
    rig.add({a});
    Ui_WBParvexClass& ui = rig.ui();
    // Nothing answers in the program: the labels read zero.
    QCOMPARE(ui.q_lbPassNum->text(), QStringLiteral("0"));
    QCOMPARE(ui.q_lbCarSpeed->text(), QStringLiteral("0.00m/s"));
    QCOMPARE(ui.q_lbProductivity->text(), QStringLiteral("0.00m²/h"));

    QString asked;
    // A direct connection runs the handler inside slot_FreshOutputInfo, so the results are in
    // place before the slot reads them.
    QObject::connect(rig.page(), &QQuickPrint::signal_getOutputInfo, rig.page(),
                     [&](_PRNFILE_INFO* job, _stuTransParam* param) {
                         asked = job->PrnFileInfo.absoluteFilePath();
                         int* values = static_cast<int*>(param->pData);
                         // Entries 6, 7 and 9 of the int array are the values shown: 4 passes;
                         // 1500 shown as "1.50m/s" (divided by 1000); and 3000000 shown as
                         // "3.00m²/h" (divided by one million).
                         values[6] = 4;
                         values[7] = 1500;
                         values[9] = 3000000;
                         param->SetResult(0, result);
                     },
                     Qt::DirectConnection);
    // The progress cell is filled so the test can see whether the slot empties it.
    rig.table()->item(0, QQuickPrint::ColProgress)->setText(QStringLiteral("37.00%"));
    rig.page()->slot_FreshOutputInfo();

    QCOMPARE(asked, a);
    QCOMPARE((QStringList{ui.q_lbPassNum->text(), ui.q_lbCarSpeed->text(), ui.q_lbProductivity->text()}), labels);
    QCOMPARE(Thumbnail(rig)->State(), thumbnail);
    // The name stays in every case; the progress cell is emptied only with an answer.
    QCOMPARE(ui.q_lbPrnInfo->text(), a);
    QCOMPARE(rig.table()->item(0, QQuickPrint::ColProgress)->text(),
             result == 0 ? QString() : QStringLiteral("37.00%"));
}

void TestJobPageSetUp::autoDeleteBox()
{
    QVERIFY(m_program->store()->set_autodeleteprn(1));
    JobPageRig rig;
    // The window must be shown and exposed, and tab 0 selected, so that the mouse clicks reach the
    // box.
    rig.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window()));
    QCheckBox* box = rig.ui().q_chkAutoDelete;
    QVERIFY(box->isChecked());
    rig.ui().q_MainTabWidget->setCurrentIndex(0);
    // Each click writes the store at once: 1 becomes 0, and the second click makes it 1 again.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(m_program->store()->get_autodeleteprn(), 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(m_program->store()->get_autodeleteprn(), 1);
}

void TestJobPageSetUp::formatThousands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatted");

    // Commas are added every three digits of the whole-number part for values from 1000 up; values
    // below 1000, negative values and text that is not a number come back unchanged.
    QTest::newRow("below a thousand") << "999.99" << "999.99";
    QTest::newRow("a thousand") << "1000.00" << "1,000.00";
    QTest::newRow("thousands") << "1234.56" << "1,234.56";
    QTest::newRow("hundred thousand") << "100000.00" << "100,000.00";
    QTest::newRow("millions") << "1234567.89" << "1,234,567.89";
    QTest::newRow("negative") << "-5000.00" << "-5000.00";
    QTest::newRow("not a number") << "abc" << "abc";
    QTest::newRow("zero") << "0.00" << "0.00";
}

void TestJobPageSetUp::formatThousands()
{
    QFETCH(QString, text);
    QFETCH(QString, formatted);
    QCOMPARE(QQuickPrint::FormatThousands(text), formatted);
}

void TestJobPageSetUp::readHeaderOfShownJob_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    // Columns: the job setup, the ReadPrtHeader result, and the single error message expected
    // (empty when none).
    QTest::newRow("no job shown") << "none" << 206 << "";
    QTest::newRow("whole header") << "good" << 0 << "";
    QTest::newRow("short header") << "short" << 205 << "Failed to read prt header info! error code: 0";
    // The message carries the ENOENT number, because the file was removed after it was added.
    QTest::newRow("file gone") << "gone" << 204
                               << QStringLiteral("Failed to open prt file! error code: %1").arg(ENOENT);
}

void TestJobPageSetUp::readHeaderOfShownJob()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    QFETCH(QString, message);

    riptool::RipLayout layout = ProgramFolder::smallLayout();
    if (kind == QLatin1String("short"))
        layout.headerBytes = 30;
    const QString path = m_program->rip(QStringLiteral("a.prn"), layout);
    JobPageRig rig;
    if (kind != QLatin1String("none"))
        rig.add({path});
    if (kind == QLatin1String("gone"))
        QVERIFY(QFile::remove(path));
    // Errors from setup are cleared, so only those from ReadPrtHeader are counted.
    rig.errors().clear();

    char buffer[84];
    // The buffer is filled with 0x5A first, so every byte ReadPrtHeader writes or clears can be
    // seen.
    std::memset(buffer, 0x5A, sizeof buffer);
    QCOMPARE(rig.page()->ReadPrtHeader(buffer), result);
    const QByteArray file = ReadBytes(path);
    // On success the buffer holds the first 84 bytes of the file. On 205, a file of n bytes gives
    // those n bytes followed by 84 − n zeros. On any other result, all 84 bytes are zeroed.
    if (result == 0)
        QCOMPARE(QByteArray(buffer, 84), file.left(84));
    else if (result == 205)
        QCOMPARE(QByteArray(buffer, 84), file + QByteArray(84 - file.size(), '\0'));
    else
        QCOMPARE(QByteArray(buffer, 84), QByteArray(84, '\0'));
    if (message.isEmpty()) {
        QCOMPARE(rig.errors().count(), 0);
    } else {
        QCOMPARE(rig.errors().count(), 1);
        // The first argument of the error entry must be 2 and the second the message text.
        QCOMPARE(rig.errors().at(0).at(0).toInt(), 2);
        QCOMPARE(rig.errors().at(0).at(1).toString(), message);
    }
}

QTEST_MAIN(TestJobPageSetUp)
#include "tst_jobpage_setup.moc"
