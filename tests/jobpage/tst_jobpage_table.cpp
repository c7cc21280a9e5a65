// The job table: adding files, moving (context menu, drag and drop), deleting, check boxes,
// restart, a job list with elements that do not load, unusable job list files and failed
// saves. After every change the table, the pending list and PRNfile.xml must agree.

#include "JobPageRig.h"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

#include <memory>

// Qt Test case for the job table page. Each slot builds its own JobPageRig over the ProgramFolder
// made in init. It drives the page through public slots, direct calls or synthetic events. Then it
// checks the shown names, the probe's pending list and the job list file, usually through
// CheckInvariant. Each data-driven slot gets its rows from the matching _data function, by
// QtTest's naming rule.
class TestJobTable : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so every case starts with a
    // new ProgramFolder.
    void init();
    // Runs after every test function, failed or not, so the folder of one case never reaches the
    // next.
    void cleanup();

    void addFiles_data();
    void addFiles();
    void duplicateNamesAreRefused();
    void newJobsTakeTheFirstJobsSettings();
    void moveRows_data();
    void moveRows();
    void contextMenuMoves_data();
    void contextMenuMoves();
    void dropMovesRows_data();
    void dropMovesRows();
    void deleteCheckedRows_data();
    void deleteCheckedRows();
    void deleteWhilePrintingIsRefused();
    void checkBoxesAndHeaderBox();
    void restartFindsTheSameList();
    void jobsThatDoNotLoadStayInTheFile();
    void unusableJobListIsReportedAndKept_data();
    void unusableJobListIsReportedAndKept();
    void failedSaveIsReportedAndCaughtUp();

private:
    // Rips one ".prn" file per name and adds all of them in a single rig.add call. The paths come
    // back in the same order, so callers can find the files again; deleteCheckedRows uses them to
    // prove the RIP files survive.
    QStringList AddJobs(JobPageRig& rig, const QStringList& names);

    // Non-null only between init and cleanup; every test reaches the job list path and the store
    // through it.
    std::unique_ptr<ProgramFolder> m_program;
};

void TestJobTable::init()
{
    m_program.reset(new ProgramFolder);
    QVERIFY(m_program->ok());
    // The 0.5 stored here is the Margin that addFiles expects a new job to start with.
    QVERIFY(m_program->store()->set_fXOrigin(0.5));
}

void TestJobTable::cleanup()
{
    m_program.reset();
}

QStringList TestJobTable::AddJobs(JobPageRig& rig, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << m_program->rip(name + QStringLiteral(".prn"));
    rig.add(paths);
    return paths;
}

void TestJobTable::addFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("state");
    QTest::addColumn<uint>("ripSoft");
    QTest::addColumn<QStringList>("cells"); // columns 2 to 5; empty: the row shows its name only

    // The expected cells for rows whose columns 2 to 5 hold no items, so that only the name is
    // shown.
    const QStringList none;
    // The same small layout is expected as "0.25*0.05" with unit 0 and as "0.83*0.17" in the feet
    // row, so only the dimension column depends on the unit.
    QTest::newRow("good") << "good" << 0 << int(PrnStateNew) << 0u << QStringList{"0.25*0.05", "72*36", "4", ""};
    QTest::newRow("good, feet") << "good" << 1 << int(PrnStateNew) << 0u << QStringList{"0.83*0.17", "72*36", "4", ""};
    // The "missing" and "cannot be opened" rows expect the all-ones RIPSoft value, which makes
    // addFiles also check a zero header width. A short header stays at RIPSoft 0 but is still
    // marked unreadable.
    QTest::newRow("missing") << "missing" << 0 << int(PrnStateMissing) << 0xFFFFFFFFu << none;
    QTest::newRow("cannot be opened") << "folder" << 0 << int(PrnStateUnreadable) << 0xFFFFFFFFu << none;
    QTest::newRow("short header") << "short" << 0 << int(PrnStateUnreadable) << 0u << none;
    // A header that fails the header check is listed by name; the preview decides its state.
    QTest::newRow("zero resolution") << "zero dpi" << 0 << int(PrnStateNew) << 0u << none;
    QTest::newRow("no planes") << "no planes" << 0 << int(PrnStateNew) << 0u << none;
}

void TestJobTable::addFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, unit);
    QFETCH(int, state);
    QFETCH(uint, ripSoft);
    QFETCH(QStringList, cells);

    QVERIFY(m_program->store()->set_systemofunit(unit));
    // Only the path is taken here; the kind checks below decide whether a file, a directory or
    // nothing ends up at it.
    const QString path = m_program->missing(QStringLiteral("job.final.prn"));
    riptool::RipLayout layout = ProgramFolder::smallLayout();
    // A directory at the job's path gives an entry that exists but cannot be read as a file.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    if (kind == QLatin1String("short"))
        layout.headerBytes = 40;
    if (kind == QLatin1String("zero dpi"))
        layout.xdpi = 0;
    if (kind == QLatin1String("no planes"))
        layout.planes = 0;
    // "missing" leaves nothing at the path, and "folder" already has its directory, so only the
    // other kinds rip a file with the layout they changed.
    if (kind != QLatin1String("missing") && kind != QLatin1String("folder"))
        m_program->rip(QStringLiteral("job.final.prn"), layout);

    JobPageRig rig;
    QCOMPARE(rig.initResult(), 0);
    // The header text follows the unit stored before the rig was built, so the unit has to be set
    // first.
    QCOMPARE(rig.table()->horizontalHeaderItem(2)->text(),
             unit == 1 ? QStringLiteral("Dimensions(ft)") : QStringLiteral("Dimensions(m)"));
    rig.add({path});

    // A single add gives exactly one pending job whatever state the file is in. The fields below
    // are the defaults a job gets when no earlier job exists to copy them from.
    QCOMPARE(rig.probe().printing().size(), 1);
    const _PRNFILE_INFO job = rig.probe().printing().at(0);
    QCOMPARE(job.nFileState, state);
    QCOMPARE(job.RIPSoft, quint32(ripSoft));
    QCOMPARE(job.PrnFileInfo.absoluteFilePath(), path);
    QCOMPARE(job.YCycleByCopy, true);
    QCOMPARE(job.YCycleLength, 100.0);
    QCOMPARE(job.YCycleTimes, 1);
    QCOMPARE(job.XCycleByCopy, true);
    QCOMPARE(job.XCycleTimes, 1);
    QCOMPARE(job.Margin, 0.5);
    QCOMPARE(job.PrintMode, m_program->store()->get_nPass());
    QCOMPARE(job.IsCopyPrt, false);
    // Only the rows with a nonzero RIPSoft check the header width.
    if (ripSoft != 0)
        QCOMPARE(job.PrtHeader.nWidth, 0);

    QTableWidget* table = rig.table();
    // One job still leaves 50 table rows; restartFindsTheSameList shows the table growing past 50
    // once there are more jobs.
    QCOMPARE(table->rowCount(), 50);
    // The shown name is the file's base name up to the first dot, so "job.final.prn" shows as
    // "job".
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("job"));
    QTableWidgetItem* check = table->item(0, 0);
    QCOMPARE(check->checkState(), Qt::Unchecked);
    QCOMPARE(check->flags(), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    QStringList shown;
    for (int column = 2; column <= 5; ++column) {
        if (QTableWidgetItem* item = table->item(0, column))
            shown << item->text();
    }
    QCOMPARE(shown, cells);

    // The first job added is the one shown.
    QCOMPARE(rig.probe().currentRow(), 0);
    QCOMPARE(rig.probe().shownPath(), path);
    QCOMPARE(rig.ui().q_lbPrnInfo->text(), path);
    // CheckInvariant compares the table, the pending list and the job list file; an empty result
    // means it found no disagreement.
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
    QCOMPARE(rig.errors().count(), 0);
}

// A file is refused when its shown name is already in the table, whatever its folder or suffix.
// Example: "other/a.prt" shows as "a" and is refused, and "job.prt" clashes with the "job" from
// "job.final.prn".
void TestJobTable::duplicateNamesAreRefused()
{
    JobPageRig rig;
    AddJobs(rig, {"a"});
    const QString aPrt = m_program->rip(QStringLiteral("other/a.prt"));
    const QString b = m_program->rip(QStringLiteral("b.prn"));
    const QString final = m_program->rip(QStringLiteral("job.final.prn"));
    const QString c1 = m_program->rip(QStringLiteral("c.prn"));
    const QString c2 = m_program->rip(QStringLiteral("c.prt"));
    const QString jobPrt = m_program->rip(QStringLiteral("job.prt"));

    {
        // Each message box raised while this object lives is answered with 1, and its text is kept
        // for the checks below.
        MessageAnswerer answerer(1);
        // Five files go in. Only aPrt clashes with an earlier job, so four stay, and "c.prn" and
        // "c.prt" are both kept even though they show the same name.
        QList<QFileInfo> files{QFileInfo(aPrt), QFileInfo(b), QFileInfo(final), QFileInfo(c1), QFileInfo(c2)};
        rig.page()->AppendPrnFiles(files);
        // Refused files leave the caller's list; files of one selection are not compared.
        QCOMPARE(files.size(), 4);
        QCOMPARE(answerer.texts(), QStringList{"A file with same name is already opened:\n\na"});
    }
    QCOMPARE(rig.names(), (QStringList{"a", "b", "job", "c", "c"}));

    {
        MessageAnswerer answerer(1);
        // Both files clash with listed jobs. Each gets its own message, in list order, and the
        // caller's list ends up empty.
        QList<QFileInfo> files{QFileInfo(jobPrt), QFileInfo(aPrt)};
        rig.page()->AppendPrnFiles(files);
        QVERIFY(files.isEmpty());
        QCOMPARE(answerer.texts(), (QStringList{"A file with same name is already opened:\n\njob",
                                                 "A file with same name is already opened:\n\na"}));
    }
    QCOMPARE(rig.names(), (QStringList{"a", "b", "job", "c", "c"}));
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
}

// New jobs copy their print settings from job 0, not from the selected job. TotalPrinted is the
// exception and starts again at 0.
void TestJobTable::newJobsTakeTheFirstJobsSettings()
{
    JobPageRig rig;
    AddJobs(rig, {"a", "b"});
    QCOMPARE(rig.probe().currentRow(), 1);

    // Job 0 gets settings of its own; job 1 stays selected.
    _PRNFILE_INFO first = rig.probe().printing().at(0);
    first.IsCopyPrt = true;
    first.XCopyNum = 3;
    first.YCopyNum = 2;
    first.XCopyGap = 1.5;
    first.YCycleByCopy = false;
    first.YCycleLength = 250.0;
    first.YCycleTimes = 7;
    first.XCycleSpace = 4.0;
    first.Margin = 0.75;
    first.PrintMode = 8;
    first.TotalPrinted = 100.0;
    // The change goes both into the probe's list and through the parser's UpdatePrintingJob; with
    // only one of them, table, list and file would disagree at the final CheckInvariant.
    rig.probe().printing().replace(0, first);
    QCOMPARE(rig.probe().parser()->UpdatePrintingJob(first, 0), 0);

    AddJobs(rig, {"c"});
    // Adding "c" keeps row 1 ("b") selected.
    QCOMPARE(rig.probe().currentRow(), 1);
    QCOMPARE(QFileInfo(rig.probe().shownPath()).baseName(), QStringLiteral("b"));
    const _PRNFILE_INFO added = rig.probe().printing().at(2);
    QCOMPARE(added.IsCopyPrt, true);
    QCOMPARE(added.XCopyNum, 3);
    QCOMPARE(added.YCopyNum, 2);
    QCOMPARE(added.XCopyGap, 1.5);
    QCOMPARE(added.YCycleByCopy, false);
    QCOMPARE(added.YCycleLength, 250.0);
    QCOMPARE(added.YCycleTimes, 7);
    QCOMPARE(added.XCycleSpace, 4.0);
    QCOMPARE(added.Margin, 0.75);
    QCOMPARE(added.PrintMode, 8);
    // Job 0 had printed 100, but the copy starts at 0.0.
    QCOMPARE(added.TotalPrinted, 0.0);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
}

void TestJobTable::moveRows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // printingBefore and printingAfter are the printing row, with -1 meaning no job is printing.
    QTest::addColumn<int>("printingBefore");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("printingAfter");

    // Removing "a" from in front of the printing "d" moves "d" from row 3 to row 2.
    QTest::newRow("top to bottom") << 0 << 4 << 3 << QStringList{"b", "c", "d", "e", "a"} << 2;
    // "e" is inserted at row 1, which pushes the printing "b" down to row 2.
    QTest::newRow("onto the printing job") << 4 << 1 << 1 << QStringList{"a", "e", "b", "c", "d"} << 2;
    QTest::newRow("down one") << 1 << 2 << -1 << QStringList{"a", "c", "b", "d", "e"} << -1;
    // The printing row follows its own job when that job moves.
    QTest::newRow("the printing job") << 2 << 0 << 2 << QStringList{"c", "a", "b", "d", "e"} << 0;
    QTest::newRow("up past the printing job") << 3 << 0 << 1 << QStringList{"d", "a", "b", "c", "e"} << 2;
    QTest::newRow("below the printing job") << 3 << 4 << 1 << QStringList{"a", "b", "c", "e", "d"} << 1;
    QTest::newRow("same row") << 2 << 2 << -1 << QStringList{"a", "b", "c", "d", "e"} << -1;
    // With five jobs, row 5 lies beyond the jobs, so this row is a no-op just like the same-row
    // and negative cases.
    QTest::newRow("past the jobs") << 0 << 5 << -1 << QStringList{"a", "b", "c", "d", "e"} << -1;
    QTest::newRow("negative") << -1 << 0 << -1 << QStringList{"a", "b", "c", "d", "e"} << -1;
}

void TestJobTable::moveRows()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, printingBefore);
    QFETCH(QStringList, order);
    QFETCH(int, printingAfter);

    JobPageRig rig;
    AddJobs(rig, {"a", "b", "c", "d", "e"});
    rig.probe().setPrintingRow(printingBefore);
    const int currentBefore = rig.probe().currentRow();
    // The file's bytes are kept so the no-op rows can show the file was not rewritten.
    const QByteArray before = ReadBytes(m_program->jobListPath());

    rig.page()->MovePrnRow(rig.table(), from, to);

    QCOMPARE(rig.names(), order);
    QCOMPARE(rig.probe().printingRow(), printingAfter);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
    // The same rule the page uses to skip a move: both rows must lie inside the five jobs and must
    // differ.
    const bool moved = from != to && from >= 0 && from < 5 && to >= 0 && to < 5;
    if (!moved) {
        QCOMPARE(rig.probe().currentRow(), currentBefore);
        QCOMPARE(ReadBytes(m_program->jobListPath()), before);
        return;
    }
    // The moved job is selected, and the fields show it.
    QCOMPARE(rig.probe().currentRow(), to);
    // The selection model has to agree with the page's current row, not just the probe.
    QCOMPARE(rig.table()->selectionModel()->selectedRows().value(0).row(), to);
    QCOMPARE(QFileInfo(rig.probe().shownPath()).baseName(), order.at(to));
    // A move never changes the number of table rows.
    QCOMPARE(rig.table()->rowCount(), 50);
}

void TestJobTable::contextMenuMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("to top") << 2 << "Move to top" << QStringList{"c", "a", "b", "d"};
    QTest::newRow("to bottom") << 1 << "Move to bottom" << QStringList{"a", "c", "d", "b"};
    QTest::newRow("to previous") << 2 << "Move to previous" << QStringList{"a", "c", "b", "d"};
    QTest::newRow("to next") << 2 << "Move to next" << QStringList{"a", "b", "d", "c"};
    QTest::newRow("previous of the first") << 0 << "Move to previous" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("next of the last") << 3 << "Move to next" << QStringList{"a", "b", "c", "d"};
    // Below the jobs no menu opens.
    QTest::newRow("empty row") << 6 << "" << QStringList{"a", "b", "c", "d"};
}

void TestJobTable::contextMenuMoves()
{
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(QStringList, order);

    JobPageRig rig;
    rig.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window()));
    AddJobs(rig, {"a", "b", "c", "d"});

    QStringList offered;
    // Runs on the widgets that appear. It ignores anything that is not a QMenu. For a menu it
    // records every action, triggers the one named by the row, closes the menu and reports it as
    // handled.
    WindowDriver driver([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu)
            return false;
        for (QAction* a : menu->actions()) {
            offered << a->text();
            if (a->text() == action)
                a->trigger();
        }
        menu->close();
        return true;
    });
    // The signal is emitted directly at the centre of the row's name cell, so no real right click
    // is needed to reach the menu.
    const QPoint pos = rig.table()->visualRect(rig.table()->model()->index(row, 1)).center();
    emit rig.table()->customContextMenuRequested(pos);

    QCOMPARE(driver.handled(), action.isEmpty() ? 0 : 1);
    if (!action.isEmpty())
        QCOMPARE(offered, (QStringList{"Move to top", "Move to bottom", "Move to previous", "Move to next",
                                       "Estimated ink"}));
    QCOMPARE(rig.names(), order);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
}

void TestJobTable::dropMovesRows_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("order");

    // Dropping "a" on row 2 gives b, c, a, d; row 8 lies past the four jobs, so nothing moves.
    QTest::newRow("down") << 0 << 2 << QStringList{"b", "c", "a", "d"};
    QTest::newRow("up") << 3 << 1 << QStringList{"a", "d", "b", "c"};
    QTest::newRow("onto itself") << 1 << 1 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("onto an empty row") << 1 << 8 << QStringList{"a", "b", "c", "d"};
}

void TestJobTable::dropMovesRows()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QStringList, order);

    JobPageRig rig;
    rig.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window()));
    AddJobs(rig, {"a", "b", "c", "d"});

    QTableWidget* table = rig.table();
    QAbstractItemModel* model = table->model();
    // The model's own mime data for two cells of the source row, the data a drag out of the table
    // would carry. unique_ptr owns the object that mimeData returns.
    std::unique_ptr<QMimeData> mime(model->mimeData({model->index(source, 1), model->index(source, 2)}));
    QVERIFY(mime);
    const QPoint pos = table->visualRect(model->index(target, 1)).center();
    // Delivered as a drag would: entering makes the viewport the drop's target.
    QDragEnterEvent enter(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &drop);

    // Consumed without an action, so neither the table nor the drag's source moves anything.
    QCOMPARE(drop.dropAction(), Qt::IgnoreAction);
    QCOMPARE(rig.names(), order);
    QCOMPARE(table->rowCount(), 50);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());

    // A drop without table rows is left to the table.
    QMimeData text;
    text.setText(QStringLiteral("a.prn"));
    QDropEvent other(pos, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!rig.page()->eventFilter(table->viewport(), &other));
}

void TestJobTable::deleteCheckedRows_data()
{
    // answer is the reply given to the confirmation; current is the row selected before deleting.
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("currentAfter");

    const QStringList all{"a", "b", "c", "d", "e", "f"};
    // Rows 1, 2 and 4 go and the selected "f" moves from row 5 to row 2. Answers 2 and 0 below
    // keep every job.
    QTest::newRow("several") << QList<int>{1, 2, 4} << 1 << 5 << QStringList{"a", "d", "f"} << 2;
    QTest::newRow("refused") << QList<int>{1, 2, 4} << 2 << 5 << all << 5;
    QTest::newRow("dialog closed") << QList<int>{0} << 0 << 5 << all << 5;
    // When the selected last job goes, the selection moves up to the new last job, row 4.
    QTest::newRow("the selected last job") << QList<int>{5} << 1 << 5 << QStringList{"a", "b", "c", "d", "e"} << 4;
    QTest::newRow("the selected job") << QList<int>{2} << 1 << 2 << QStringList{"a", "b", "d", "e", "f"} << 2;
    QTest::newRow("every job") << QList<int>{0, 1, 2, 3, 4, 5} << 1 << 3 << QStringList() << -1;
    // With nothing checked, no question is asked and nothing changes.
    QTest::newRow("none checked") << QList<int>() << 1 << 5 << all << 5;
}

void TestJobTable::deleteCheckedRows()
{
    QFETCH(QList<int>, checked);
    QFETCH(int, answer);
    QFETCH(int, current);
    QFETCH(QStringList, remaining);
    QFETCH(int, currentAfter);

    JobPageRig rig;
    const QStringList paths = AddJobs(rig, {"a", "b", "c", "d", "e", "f"});
    // A click on column 1 selects the row and shows its job before the boxes are checked.
    rig.page()->slot_PrnTableRowClicked(current, 1);
    for (int row : checked)
        rig.check(row);
    // Cleared so that the header states taken later come only from the delete.
    rig.headerStates().clear();

    MessageAnswerer answerer(answer);
    rig.page()->slot_DeletePrnFiles();

    QCOMPARE(answerer.texts(), checked.isEmpty() ? QStringList()
                                                 : QStringList{"Are you sure to delete the selected files?"});
    QCOMPARE(rig.names(), remaining);
    QCOMPARE(rig.probe().currentRow(), currentAfter);
    QCOMPARE(rig.probe().shownPath(), currentAfter < 0 ? QString() : rig.probe().printing().at(currentAfter)
                                                                         .PrnFileInfo.absoluteFilePath());
    QCOMPARE(rig.ui().q_lbPrnInfo->text(), rig.probe().shownPath());
    // Each deleted job takes a table row with it. Example: "several" deletes 3 of 6 and leaves 47
    // rows.
    QCOMPARE(rig.table()->rowCount(), 50 - (6 - remaining.size()));
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
    if (remaining.isEmpty())
        QCOMPARE(rig.headerStates().takeLast().at(0).toBool(), false);
    // The RIP files stay.
    for (const QString& path : paths)
        QVERIFY(QFile::exists(path));
}

// A delete from the slot is refused while a job prints, even when every row is checked;
// RemovePrnRow called directly is not refused.
void TestJobTable::deleteWhilePrintingIsRefused()
{
    JobPageRig rig;
    AddJobs(rig, {"a", "b"});
    rig.check(0);
    rig.check(1);
    rig.probe().setPrintingRow(1);
    MessageAnswerer answerer(1);
    rig.page()->slot_DeletePrnFiles();
    QCOMPARE(answerer.texts(), QStringList{"Files can not be deleted when printing."});
    QCOMPARE(rig.names(), (QStringList{"a", "b"}));

    // A job removed before the printing one keeps the printing row on its job.
    rig.page()->RemovePrnRow(0);
    // Removing row 0 shifts the printing "b" from row 1 to row 0.
    QCOMPARE(rig.probe().printingRow(), 0);
    QCOMPARE(rig.names(), QStringList{"b"});
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
}

void TestJobTable::checkBoxesAndHeaderBox()
{
    JobPageRig rig;
    rig.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window()));

    // With no job the header box goes back to unchecked.
    QTest::mouseClick(rig.header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!rig.header()->isChecked());

    AddJobs(rig, {"a", "b", "c"});
    QTest::mouseClick(rig.header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(rig.header()->isChecked());
    for (int row = 0; row < 3; ++row)
        QCOMPARE(rig.table()->item(row, 0)->checkState(), Qt::Checked);

    // A double click toggles the row and shows the job; the header box follows the rows.
    rig.page()->slot_PrnTableRowDoubleClicked(1, 1);
    QCOMPARE(rig.table()->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(rig.probe().currentRow(), 1);
    QVERIFY(!rig.header()->isChecked());
    rig.page()->slot_PrnTableRowDoubleClicked(1, 1);
    QCOMPARE(rig.table()->item(1, 0)->checkState(), Qt::Checked);
    QVERIFY(rig.header()->isChecked());

    // A partly checked row counts as checked when toggled, so a double click leaves it unchecked.
    rig.table()->item(2, 0)->setCheckState(Qt::PartiallyChecked);
    rig.page()->slot_PrnTableRowDoubleClicked(2, 1);
    QCOMPARE(rig.table()->item(2, 0)->checkState(), Qt::Unchecked);

    // A click on an empty row selects nothing and only updates the header box.
    rig.page()->slot_PrnTableRowClicked(10, 1);
    QCOMPARE(rig.probe().currentRow(), 2);
    QVERIFY(!rig.header()->isChecked());

    QTest::mouseClick(rig.header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(rig.header()->isChecked());
    // A second header click clears every row.
    QTest::mouseClick(rig.header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(rig.table()->item(row, 0)->checkState(), Qt::Unchecked);
}

void TestJobTable::restartFindsTheSameList()
{
    QStringList names;
    // job00 to job52, 53 jobs, enough to grow the table past its 50 rows.
    for (int i = 0; i < 53; ++i)
        names << QStringLiteral("job%1").arg(i, 2, 10, QLatin1Char('0'));
    QStringList expected;
    {
        JobPageRig rig;
        AddJobs(rig, names);
        QCOMPARE(rig.table()->rowCount(), 53);
        // "job52" moves to the top; the deletion of rows 1 and 10 then leaves 51 jobs with "job52"
        // first.
        rig.page()->MovePrnRow(rig.table(), 52, 0);
        rig.check(1);
        rig.check(10);
        MessageAnswerer answerer(1);
        rig.page()->slot_DeletePrnFiles();
        expected = rig.names();
        QCOMPARE(expected.size(), 51);
        QCOMPARE(expected.first(), QStringLiteral("job52"));
    }
    {
        // A new rig reads only the stored file, so the same names here prove the move and the
        // delete were saved.
        JobPageRig rig;
        QCOMPARE(rig.initResult(), 0);
        QCOMPARE(rig.names(), expected);
        QCOMPARE(rig.table()->rowCount(), 51);
        QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
        // Check boxes are not kept; the first job is shown.
        QCOMPARE(rig.table()->item(0, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(rig.probe().currentRow(), 0);
        QCOMPARE(QFileInfo(rig.probe().shownPath()).baseName(), QStringLiteral("job52"));
        // The dimensions come from reading the RIP file again, not from the table's earlier cells.
        QCOMPARE(rig.table()->item(0, 2)->text(), QStringLiteral("0.25*0.05"));
        rig.check(0);
        rig.check(1);
        MessageAnswerer answerer(1);
        rig.page()->slot_DeletePrnFiles();
        expected = rig.names();
    }
    JobPageRig rig;
    QCOMPARE(rig.names(), expected);
    // Fewer than 50 jobs keep the 50 rows.
    QCOMPARE(rig.table()->rowCount(), 50);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
}

void TestJobTable::jobsThatDoNotLoadStayInTheFile()
{
    QStringList paths;
    for (const char* name : {"a.prn", "s1.prn", "b.prn", "s2.prn", "c.prn", "e.prn", "f.prn"})
        paths << m_program->rip(QLatin1String(name));
    // Builds one Job element for paths[i] with fixed settings. extra is added as further
    // attributes; only the margin is passed.
    auto job = [&](int i, const QString& extra = QString()) {
        QString text = QStringLiteral("<Job RIPSoft=\"0\" FilePathName=\"%1\" IsCopyPrt=\"0\" XCopyNum=\"1\" "
                                      "YCopyNum=\"1\" XCopyGap=\"0\" YCopyGap=\"0\" YCycleByCopy=\"1\" "
                                      "YCycleLength=\"100\" YCycleTimes=\"1\" YCycleSpace=\"0\" XCycleByCopy=\"1\" "
                                      "XCycleLength=\"0\" XCycleTimes=\"1\" XCycleSpace=\"0\" PrintMode=\"4\" "
                                      "TotalPrinted=\"0\"%2/>")
                           .arg(paths.at(i), extra);
        return text;
    };
    // s1 is given the all-ones RIPSoft; s2 leaves out the margin; Count="5" covers six elements,
    // so "e" at index 5 lies beyond it. "f" goes only into FinishedList.
    const QString margin = QStringLiteral(" Margin=\"0.25\"");
    // a, b and c load; s1 did not open when added, s2 has no margin, e lies beyond the count.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrnList>\n<PrintingList Count=\"5\">")
                        + job(0, margin) + job(1, margin).replace("RIPSoft=\"0\"", "RIPSoft=\"4294967295\"") + job(2, margin)
                        + job(3) + job(4, margin) + job(5, margin)
                        + QStringLiteral("</PrintingList>\n<FinishedList Count=\"1\"><Job RIPSoft=\"0\" FilePathName=\"%1\" "
                                         "LatestPrinted=\"100\" PrintDate=\"2024-01-01 \" PrintTime=\"10:00:00\"/>"
                                         "</FinishedList>\n</PrnList>\n")
                              .arg(paths.at(6));
    QVERIFY(WriteText(m_program->jobListPath(), xml.toUtf8()));
    // The file is parsed before the page starts, so its entries can be compared with those written
    // later.
    const StoredFile original = ReadStored(m_program->jobListPath());

    JobPageRig rig;
    // Only a, b and c load, and a's margin of 0.25 is read from the file rather than from the
    // store's default.
    QCOMPARE(rig.names(), (QStringList{"a", "b", "c"}));
    QCOMPARE(rig.probe().finished().size(), 1);
    QCOMPARE(rig.probe().printing().at(0).Margin, 0.25);

    // Moving, removing and adding each rewrite the file, and the invariant must hold after each
    // one.
    rig.page()->MovePrnRow(rig.table(), 2, 0);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
    rig.page()->RemovePrnRow(1);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
    AddJobs(rig, {"d"});
    QCOMPARE(rig.names(), (QStringList{"c", "b", "d"}));
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());

    const StoredFile stored = ReadStored(m_program->jobListPath());
    // The three shown jobs come first, followed by the entries that did not load: s1, s2 and "e",
    // unchanged and in their original order.
    QCOMPARE(stored.printing.jobs.size(), 6);
    QCOMPARE(stored.printing.jobs.mid(3), (QList<QMap<QString, QString>>{original.printing.jobs.at(1),
                                                                         original.printing.jobs.at(3),
                                                                         original.printing.jobs.at(5)}));
    // The finished list is written back exactly as it was read.
    QCOMPARE(stored.finished.jobs, original.finished.jobs);

    JobPageRig again;
    QCOMPARE(again.names(), (QStringList{"c", "b", "d"}));
}

void TestJobTable::unusableJobListIsReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("content");

    // Content that can't be parsed, a directory (the empty row), and a root with no lists.
    QTest::newRow("not well-formed") << QByteArray("<?xml version=\"1.0\"?>\n<PrnList><PrintingList Count=\"1\">");
    QTest::newRow("cannot be opened") << QByteArray();
    QTest::newRow("root without content") << QByteArray("<?xml version=\"1.0\"?>\n<PrnList/>\n");
}

void TestJobTable::unusableJobListIsReportedAndKept()
{
    QFETCH(QByteArray, content);
    // Empty content means a directory is made at the path, so the file cannot be opened.
    if (content.isEmpty())
        QVERIFY(QDir().mkpath(m_program->jobListPath()));
    else
        QVERIFY(WriteText(m_program->jobListPath(), content));

    JobPageRig rig;
    // Start-up still returns 0; the unusable list is reported once, with code 205 and the path,
    // and the table starts empty.
    QCOMPARE(rig.initResult(), 0);
    QCOMPARE(rig.errors().count(), 1);
    const QList<QVariant> report = rig.errors().at(0);
    QCOMPARE(report.at(0).toInt(), 205);
    QCOMPARE(report.at(1).toString(), m_program->jobListPath());
    QVERIFY(rig.names().isEmpty());

    // The page still works; the file is left as it was.
    AddJobs(rig, {"a"});
    QCOMPARE(rig.names(), QStringList{"a"});
    QCOMPARE(rig.table()->item(0, 1)->text(), QStringLiteral("a"));
    // After a job is added, the directory is still a directory and the bytes are unchanged, so the
    // page did not overwrite the unusable file.
    if (content.isEmpty())
        QVERIFY(QFileInfo(m_program->jobListPath()).isDir());
    else
        QCOMPARE(ReadBytes(m_program->jobListPath()), content);
}

void TestJobTable::failedSaveIsReportedAndCaughtUp()
{
    JobPageRig rig;
    AddJobs(rig, {"a", "b"});
    const QString c = m_program->rip(QStringLiteral("c.prn"));
    const QByteArray before = ReadBytes(m_program->jobListPath());
    rig.errors().clear();

    {
        // A resource limit set to the current file's size and held only inside this block, so
        // saving the longer list with "c" cannot succeed.
        FileSizeLimit limit(rlim_t(before.size()));
        QVERIFY(limit.ok());
        rig.add({c});
    }
    // One report for the one action; the previous file is whole.
    QCOMPARE(rig.errors().count(), 1);
    QCOMPARE(rig.errors().at(0).at(0).toInt(), 205);
    QCOMPARE(rig.errors().at(0).at(1).toString(), m_program->jobListPath());
    QCOMPARE(ReadBytes(m_program->jobListPath()), before);
    // The table keeps "c" even though its save failed.
    QCOMPARE(rig.names(), (QStringList{"a", "b", "c"}));

    // With the limit gone, the next change writes the whole list, "c" included, without a new
    // report, so the file catches up with the table.
    rig.page()->MovePrnRow(rig.table(), 2, 0);
    QCOMPARE(rig.errors().count(), 1);
    QCOMPARE(CheckInvariant(rig, m_program->jobListPath()), QString());
}

// Creates the application and runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestJobTable)
#include "tst_jobpage_table.moc"
