// The print history dialog: its rows from the finished list, the list requests it sends, and the
// export to a GB2312 text table.

#include "FileRead.h"
#include "HistoryTestSupport.h"
#include "ParvexResources.h"
#include "QHistory.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

namespace {

// Helpers reach the dialog's widgets by their object names, so these names are part of what the
// tests pin down.
QTableWidget* Table(QHistory& dlg)
{
    return dlg.findChild<QTableWidget*>(QStringLiteral("q_tbWgtHistoryList"));
}

QString Cell(QHistory& dlg, int row, int column)
{
    const auto* label = qobject_cast<QLabel*>(Table(dlg)->cellWidget(row, column));
    return label ? label->text() : QStringLiteral("<none>");
}

// Lists everything in the folder, hidden and system entries included, sorted by name, so a
// temporary or backup file left by an export shows up in the comparisons.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Rows are table rows, and the table runs newest first, so row 0 is the last job of the list.
void Tick(QHistory& dlg, const QList<int>& rows)
{
    for (int r : rows)
        Table(dlg)->item(r, 0)->setCheckState(Qt::Checked);
}

// The export's header line: tab-separated column titles, each followed by a tab, with no line end.
// The tests append "\r\n" only when job rows follow.
const QByteArray kHeaderLine("No.\tFile Name\tPrint Date\tPrint Time\t");

} // namespace

// Each test function gets a fresh program folder and settings store from init, freed again in
// cleanup.
class TestHistoryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void rowsNewestFirst_data();
    void rowsNewestFirst();
    void settingsReferenceGivenBack();
    void listRequestsKeepRowsAndListInStep_data();
    void listRequestsKeepRowsAndListInStep();
    void clearEmptiesRowsAndAsksOnce();

    void exportBytes();
    void exportPath_data();
    void exportPath();
    void exportReplacesOldFile();
    void exportCancelled();
    void exportStartsInAFolderThatExists_data();
    void exportStartsInAFolderThatExists();
    void exportAfterClearHasHeaderOnly();
    void exportFailureReported_data();
    void exportFailureReported();

private:
    // Owned by the test: made in init and deleted in cleanup, so no store state carries from one
    // test function to the next.
    ProgramFixture* m_program = nullptr;
};

void TestHistoryDialog::initTestCase()
{
    // Registers the resources once for the whole run, before any dialog is built.
    ParvexInitResources();
}

void TestHistoryDialog::init()
{
    // A test stops here if the program folder could not be set up.
    m_program = new ProgramFixture;
    QVERIFY(m_program->ok());
}

void TestHistoryDialog::cleanup()
{
    delete m_program;
    m_program = nullptr;
}

void TestHistoryDialog::form()
{
    QHistory dlg;
    QList<_PRNFILE_INFO> finished = FinishedJobs(2);
    dlg.Init(&finished);

    QCOMPARE(dlg.objectName(), QStringLiteral("History"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Print History"));
    // The dialog is bounded between 800x600 and 1200x800, and it has no parent, so it opens as a
    // window of its own.
    QCOMPARE(dlg.minimumSize(), QSize(800, 600));
    QCOMPARE(dlg.maximumSize(), QSize(1200, 800));
    QVERIFY(!dlg.parentWidget());

    QTableWidget* table = Table(dlg);
    QVERIFY(table);
    // Four columns: an untitled check column, then name, date and time.
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QString());
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("File Name"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Print Date"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Print Time"));
    // The header's smallest section may be wider than the check column's 30 pixels.
    QCOMPARE(table->columnWidth(0), qMax(30, table->horizontalHeader()->minimumSectionSize()));
    // Only the first three columns have fixed widths; the time column takes up the rest of the
    // space.
    QCOMPARE(table->columnWidth(1), 400);
    QCOMPARE(table->columnWidth(2), 100);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->font().family(), QStringLiteral("Helvetica"));

    // Only Clear and Export are offered.
    auto button = [&](const char* name) { return dlg.findChild<QPushButton*>(QLatin1String(name)); };
    // Activate and Delete exist but are hidden, and Delete is also disabled.
    QVERIFY(button("q_btnActivate")->isHidden());
    QVERIFY(button("q_btnDelete")->isHidden());
    QVERIFY(!button("q_btnDelete")->isEnabled());
    QVERIFY(!button("q_btnClear")->isHidden());
    QVERIFY(!button("q_btnExport")->isHidden());
    QCOMPARE(button("q_btnClear")->text(), QStringLiteral("Clear"));
    QCOMPARE(button("q_btnExport")->text(), QStringLiteral("Export"));
}

// Covers an empty list, a single job and several jobs, each under both values of the unit setting.
void TestHistoryDialog::rowsNewestFirst_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("unitSystem");
    for (int jobs : {0, 1, 7})
        for (int unit : {0, 1})
            QTest::addRow("%d jobs, %s", jobs, unit == 1 ? "inches" : "millimetres") << jobs << unit;
}

void TestHistoryDialog::rowsNewestFirst()
{
    QFETCH(int, jobs);
    QFETCH(int, unitSystem);
    // The history shows texts only; the unit setting must not change them.
    m_program->store()->set_systemofunit(unitSystem);

    QList<_PRNFILE_INFO> finished = FinishedJobs(jobs);
    const QList<_PRNFILE_INFO> before = finished;
    QHistory dlg;
    dlg.Init(&finished);

    QTableWidget* table = Table(dlg);
    QCOMPARE(table->rowCount(), jobs);
    for (int r = 0; r < jobs; ++r) {
        // Row r shows job jobs-1-r: with 7 jobs, row 0 shows job6 and row 6 shows job0.
        const int i = jobs - 1 - r;
        QCOMPARE(Cell(dlg, r, 1), QStringLiteral("/jobs/job%1.prn").arg(i));
        QCOMPARE(Cell(dlg, r, 2), QStringLiteral("2015-06-01 "));
        QCOMPARE(Cell(dlg, r, 3), QStringLiteral("10:00:%1").arg(i, 2, 10, QLatin1Char('0')));
        // Column 0 holds a checkable item with no text that starts unchecked.
        const QTableWidgetItem* check = table->item(r, 0);
        QVERIFY(check);
        QCOMPARE(check->text(), QString());
        QCOMPARE(check->checkState(), Qt::Unchecked);
        QVERIFY(check->flags() & Qt::ItemIsUserCheckable);
    }
    // The dialog only reads the list.
    QCOMPARE(finished.size(), before.size());
    // Only the paths are compared, in list order.
    for (int i = 0; i < jobs; ++i)
        QCOMPARE(finished.at(i).PrnFileInfo.absoluteFilePath(), before.at(i).PrnFileInfo.absoluteFilePath());
}

// Init takes one reference on the settings store. DeInit gives it back, and a second DeInit must
// not give back another one. Deleting a dialog after a fresh Init gives its reference back as
// well.
void TestHistoryDialog::settingsReferenceGivenBack()
{
    const int held = m_program->storeReferences();
    auto* dlg = new QHistory;
    QList<_PRNFILE_INFO> finished = FinishedJobs(1);
    dlg->Init(&finished);
    QCOMPARE(m_program->storeReferences(), held + 1);
    dlg->DeInit();
    dlg->DeInit();
    QCOMPARE(m_program->storeReferences(), held);

    dlg->Init(&finished);
    QCOMPARE(m_program->storeReferences(), held + 1);
    delete dlg;
    QCOMPARE(m_program->storeReferences(), held);
}

// The hidden Activate and Delete buttons ask for the ticked jobs by their place in the finished
// list; an owner that removes each as asked must end with the rows and the list alike.
void TestHistoryDialog::listRequestsKeepRowsAndListInStep_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("expectedIndexes");

    QTest::newRow("none") << QList<int>{} << QList<int>{};
    QTest::newRow("top") << QList<int>{0} << QList<int>{4};
    QTest::newRow("bottom") << QList<int>{4} << QList<int>{0};
    // With 5 jobs, table row r is list index 4-r. Signals come in row order, top first, which is
    // the order of falling index, so rows 1, 2 and 4 give 3, 2 and 0. Because the highest index
    // comes first, removing each index as it is signalled never shifts one still to come.
    QTest::newRow("adjacent and apart") << QList<int>{1, 2, 4} << QList<int>{3, 2, 0};
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4} << QList<int>{4, 3, 2, 1, 0};
}

void TestHistoryDialog::listRequestsKeepRowsAndListInStep()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, expectedIndexes);

    QList<_PRNFILE_INFO> finished = FinishedJobs(5);
    {
        QHistory dlg;
        dlg.Init(&finished);
        Tick(dlg, ticked);
        // Activate only signals; the table keeps all 5 rows.
        QSignalSpy activate(&dlg, &QHistory::signal_ActivateFinishedPrnFile);
        dlg.slot_Activate();
        QList<int> activated;
        for (const QList<QVariant>& args : activate)
            activated << args.at(0).toInt();
        QCOMPARE(activated, expectedIndexes);
        QCOMPARE(Table(dlg)->rowCount(), 5);
    }

    QHistory dlg;
    dlg.Init(&finished);
    Tick(dlg, ticked);
    QList<int> deleted;
    // The lambda acts as the owner and removes each index as it arrives. The range check fails for
    // an index that still counts the list as it was before earlier removals.
    connect(&dlg, &QHistory::signal_DeleteFinishedPrnFile, this, [&](int index) {
        deleted << index;
        QVERIFY(index >= 0 && index < finished.size());
        finished.removeAt(index);
    });
    dlg.slot_Delete();
    QCOMPARE(deleted, expectedIndexes);
    // After Delete the table must match the shrunk list, still newest first, and no tick may be
    // left.
    QCOMPARE(Table(dlg)->rowCount(), finished.size());
    for (int r = 0; r < finished.size(); ++r) {
        QCOMPARE(Cell(dlg, r, 1), finished.at(finished.size() - 1 - r).PrnFileInfo.absoluteFilePath());
        QCOMPARE(Table(dlg)->item(r, 0)->checkState(), Qt::Unchecked);
    }
    // Activate afterwards still names the right job.
    if (!finished.isEmpty()) {
        // Ticking the top row must name index size-1, the newest job left, which shows the
        // row-to-index mapping was rebuilt after the removals.
        Tick(dlg, {0});
        QSignalSpy activate(&dlg, &QHistory::signal_ActivateFinishedPrnFile);
        dlg.slot_Activate();
        QCOMPARE(activate.count(), 1);
        QCOMPARE(activate.at(0).at(0).toInt(), finished.size() - 1);
    }
}

// Clear sends a single request and empties the rows without removing them; the finished list
// itself is left to the owner.
void TestHistoryDialog::clearEmptiesRowsAndAsksOnce()
{
    QList<_PRNFILE_INFO> finished = FinishedJobs(3);
    QHistory dlg;
    dlg.Init(&finished);
    Tick(dlg, {1});
    QSignalSpy clear(&dlg, &QHistory::signal_ClearFinishedPrnFiles);
    QSignalSpy activate(&dlg, &QHistory::signal_ActivateFinishedPrnFile);
    QSignalSpy remove(&dlg, &QHistory::signal_DeleteFinishedPrnFile);

    // Clicked through the button, so its connection is tested and not only the slot.
    dlg.findChild<QPushButton*>(QStringLiteral("q_btnClear"))->click();
    QCOMPARE(clear.count(), 1);
    QCOMPARE(Table(dlg)->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QVERIFY(!Table(dlg)->item(r, 0));
        for (int c = 1; c < 4; ++c)
            QVERIFY(!Table(dlg)->cellWidget(r, c));
    }
    // Emptied rows are ticked no more.
    dlg.slot_Activate();
    dlg.slot_Delete();
    // Neither request is sent, even though row 1 was ticked before Clear.
    QCOMPARE(activate.count(), 0);
    QCOMPARE(remove.count(), 0);
}

void TestHistoryDialog::exportBytes()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QList<_PRNFILE_INFO> finished;
    // A file name outside ASCII exercises the text encoding of the export; its expected bytes
    // appear as escapes below.
    finished << FinishedJob(QStringLiteral("/jobs/poster.prn"), QStringLiteral("2015-06-01 "), QStringLiteral("09:15:00"))
             << FinishedJob(QStringLiteral("/jobs/打印测试.prn"), QStringLiteral("2015-06-02 "), QStringLiteral("17:30:05"));
    QHistory dlg;
    dlg.Init(&finished);
    QSignalSpy errors(&dlg, &QHistory::signal_ErrorMessage);

    // The file dialog is answered with history.xlsx and the tip message with its first button. The
    // file written is history.xls all the same.
    ModalDriver driver(out.path() + QStringLiteral("/history.xlsx"));
    dlg.findChild<QPushButton*>(QStringLiteral("q_btnExport"))->click();

    // One file dialog, one tip, no error signal, and exactly one file in the folder.
    QCOMPARE(driver.fileOpenings.size(), 1);
    QCOMPARE(driver.messageTitles, QStringList{QStringLiteral("Export Tips")});
    QCOMPARE(driver.messageTexts,
             QStringList{QStringLiteral("Excel is not detected, the export file will be saved as text-based format.")});
    QCOMPARE(errors.count(), 0);
    QCOMPARE(FilesIn(out.path()), QStringList{QStringLiteral("history.xls")});

    // Rows run newest first and are numbered from 1. Each field is followed by a tab, lines are
    // joined by "\r\n", and the last line has no line end. The trailing space of the date is kept.
    const QByteArray expected = kHeaderLine + "\r\n"
                                + "1\t/jobs/\xb4\xf2\xd3\xa1\xb2\xe2\xca\xd4.prn\t2015-06-02 \t17:30:05\t\r\n"
                                + "2\t/jobs/poster.prn\t2015-06-01 \t09:15:00\t";
    QCOMPARE(ReadBytes(out.path() + QStringLiteral("/history.xls")), expected);
    // An export changes nothing in the table.
    QCOMPARE(Table(dlg)->rowCount(), 2);
    QCOMPARE(Cell(dlg, 0, 1), QStringLiteral("/jobs/打印测试.prn"));
}

void TestHistoryDialog::exportPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // Whatever is chosen, the last extension is replaced by .xls, or .xls is added when there is
    // none. A dot in a folder name is left alone, and with two dots only the last suffix is
    // changed.
    QTest::newRow("spreadsheet name") << "history.xlsx" << "history.xls";
    QTest::newRow("no extension") << "history" << "history.xls";
    QTest::newRow("other extension") << "history.txt" << "history.xls";
    QTest::newRow("dotted folder") << "old.jobs/history.xlsx" << "old.jobs/history.xls";
    QTest::newRow("dotted folder, no extension") << "old.jobs/history" << "old.jobs/history.xls";
    QTest::newRow("two dots") << "history.2015.xlsx" << "history.2015.xls";
}

void TestHistoryDialog::exportPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    QTemporaryDir out;
    QVERIFY(out.isValid());
    // The dotted folder must exist for the rows that write into it.
    QVERIFY(QDir(out.path()).mkpath(QStringLiteral("old.jobs")));
    QList<_PRNFILE_INFO> finished = FinishedJobs(1);
    QHistory dlg;
    dlg.Init(&finished);

    ModalDriver driver(out.path() + QLatin1Char('/') + chosen);
    dlg.slot_Export();
    QCOMPARE(driver.fileOpenings.size(), 1);
    const QString path = out.path() + QLatin1Char('/') + written;
    // If the check fails, the message lists what the target folder does hold.
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(FilesIn(QFileInfo(path).absolutePath()).join(QLatin1Char(' '))));
    QVERIFY(ReadBytes(path).startsWith(kHeaderLine + "\r\n1\t/jobs/job0.prn\t"));
    // The chosen name itself must not be written as well, unless it already is the .xls name.
    QVERIFY(!QFileInfo::exists(out.path() + QLatin1Char('/') + chosen) || chosen == written);
}

// An existing 4096-byte history.xls must end up with exactly the new bytes, none of the old ones
// left at its end. No backup or temporary file may remain beside it.
void TestHistoryDialog::exportReplacesOldFile()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString path = out.path() + QStringLiteral("/history.xls");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
    old.close();

    QList<_PRNFILE_INFO> finished = FinishedJobs(1);
    QHistory dlg;
    dlg.Init(&finished);
    ModalDriver driver(out.path() + QStringLiteral("/history.xlsx"));
    dlg.slot_Export();
    QCOMPARE(ReadBytes(path), kHeaderLine + "\r\n1\t/jobs/job0.prn\t2015-06-01 \t10:00:00\t");
    QCOMPARE(FilesIn(out.path()), QStringList{QStringLiteral("history.xls")});
}

// An empty answer cancels the file dialog; then no message appears, no error is signalled and no
// file is written.
void TestHistoryDialog::exportCancelled()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QList<_PRNFILE_INFO> finished = FinishedJobs(2);
    QHistory dlg;
    dlg.Init(&finished);
    QSignalSpy errors(&dlg, &QHistory::signal_ErrorMessage);

    ModalDriver driver{QString()};
    dlg.slot_Export();
    QCOMPARE(driver.fileOpenings.size(), 1);
    QVERIFY(driver.messageTitles.isEmpty());
    QCOMPARE(errors.count(), 0);
    QVERIFY(FilesIn(out.path()).isEmpty());
}

void TestHistoryDialog::exportStartsInAFolderThatExists_data()
{
    QTest::addColumn<bool>("documentsFolder");
    QTest::newRow("documents folder") << true;
    // The dialog would read a folder that does not exist as a folder and a file name, and
    // propose that name.
    QTest::newRow("no documents folder") << false;
}

// HOME and XDG_CONFIG_HOME are pointed at a temporary folder so that the documents location falls
// inside it; the comparison below confirms this before anything depends on it.
void TestHistoryDialog::exportStartsInAFolderThatExists()
{
    QFETCH(bool, documentsFolder);

    // A home folder of this case's own: the documents folder is made or left out here, never
    // in the home of whoever runs the test.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    // The guard restores both variables when the function returns, which includes an early return
    // from a failed QVERIFY or QCOMPARE.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(documents, home.path() + QStringLiteral("/Documents"));
    if (documentsFolder)
        QVERIFY(QDir().mkpath(documents));

    QList<_PRNFILE_INFO> finished = FinishedJobs(1);
    QHistory dlg;
    dlg.Init(&finished);
    ModalDriver driver{QString()};
    dlg.slot_Export();
    QCOMPARE(driver.fileOpenings.size(), 1);
    // The dialog starts in Documents when that folder exists and in the home folder otherwise, and
    // proposes no file name in either case.
    QCOMPARE(driver.fileOpenings.at(0).folder, documentsFolder ? documents : QDir::homePath());
    QCOMPARE(driver.fileOpenings.at(0).proposedName, QString());
}

void TestHistoryDialog::exportAfterClearHasHeaderOnly()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Covers a list that was empty from the start and three jobs cleared; each pass writes its own
    // file, h0.xls or h3.xls.
    for (int jobs : {0, 3}) {
        QList<_PRNFILE_INFO> finished = FinishedJobs(jobs);
        QHistory dlg;
        dlg.Init(&finished);
        // Nobody removes jobs from the list on the clear signal, so the list still holds three.
        // The export therefore follows the emptied table rather than the list.
        if (jobs > 0)
            dlg.slot_Clear();
        ModalDriver driver(out.path() + QStringLiteral("/h%1.xlsx").arg(jobs));
        dlg.slot_Export();
        // Only the header line is written, with no line end.
        QCOMPARE(ReadBytes(out.path() + QStringLiteral("/h%1.xls").arg(jobs)), kHeaderLine);
    }
}

void TestHistoryDialog::exportFailureReported_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("readOnly");

    // Root may write anywhere, so the folder is made impossible rather than forbidden.
    QTest::newRow("folder is a file") << "plain" << "plain/history.xlsx" << "plain/history.xls" << false;
    // The trailing slash tells the test to make a folder named history.xls where the target file
    // would go, rather than a file.
    QTest::newRow("target is a folder") << "history.xls/" << "history.xlsx" << "history.xls" << false;
    // Someone marked the file to be kept; the dialog asked only about the name chosen.
    QTest::newRow("target marked read-only") << "history.xls" << "history.xlsx" << "history.xls" << true;
}

void TestHistoryDialog::exportFailureReported()
{
    QFETCH(QString, blocker);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, readOnly);

    QTemporaryDir out;
    QVERIFY(out.isValid());
    if (blocker.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir(out.path()).mkpath(blocker));
    } else {
        QFile file(out.path() + QLatin1Char('/') + blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        // The kept file becomes readable only, with no write permission for anyone.
        if (readOnly)
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    // The folder as it was before the export, for checking that nothing was added or removed.
    const QStringList before = FilesIn(out.path());

    QList<_PRNFILE_INFO> finished = FinishedJobs(3);
    QHistory dlg;
    dlg.Init(&finished);
    QSignalSpy errors(&dlg, &QHistory::signal_ErrorMessage);
    ModalDriver driver(out.path() + QLatin1Char('/') + chosen);
    dlg.slot_Export();

    QCOMPARE(driver.fileOpenings.size(), 1);
    // Exactly one error is signalled. Its first argument is 2, its second a message naming the
    // .xls path with native separators, and its third empty.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 2);
    const QString text = errors.at(0).at(1).toString();
    QVERIFY2(text.startsWith(QStringLiteral("Failed to export the print history to ")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(out.path() + QLatin1Char('/') + written)), qPrintable(text));
    QCOMPARE(errors.at(0).at(2).toString(), QString());
    // Nothing half-written, nothing left over, the blocker as it was.
    QCOMPARE(FilesIn(out.path()), before);
    if (!blocker.endsWith(QLatin1Char('/')))
        QCOMPARE(ReadBytes(out.path() + QLatin1Char('/') + blocker), QByteArray("keep"));
    else
        QVERIFY(FilesIn(out.path() + QLatin1Char('/') + blocker).isEmpty());
    // A failed export leaves every row in the table.
    QCOMPARE(Table(dlg)->rowCount(), 3);
}

// Supplies main(), which runs each private slot as a test with init and cleanup around it.
QTEST_MAIN(TestHistoryDialog)
#include "tst_history_dialog.moc"
