// The history over the job list file: the finished jobs it shows come from PRNfile.xml, and
// clearing it empties the file's finished list with a single rewrite, pending jobs untouched.

#include "HistoryTestSupport.h"
#include "RewriteCounter.h"
#include "ParvexResources.h"
#include "QHistory.h"
#include "QPrnFileXMLParser.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Builds a job for the printing list; the pass count goes into PrintMode so that the later checks
// can tell the two pending jobs apart after the file has been rewritten.
_PRNFILE_INFO PendingJob(const QString& path, int pass)
{
    _PRNFILE_INFO job;
    job.PrnFileInfo = QFileInfo(path);
    job.nFileState = 1;
    job.YCycleByCopy = true;
    job.YCycleLength = 100.0;
    job.YCycleTimes = 1;
    job.XCycleByCopy = true;
    job.XCycleTimes = 1;
    job.Margin = 0.5;
    job.PrintMode = pass;
    return job;
}

} // namespace

// Because init and cleanup wrap every test function and every data row, each one gets a fresh
// program folder. WriteJobList relies on this: it checks that the job lists start empty.
class TestHistoryJobList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsFromTheFile_data();
    void rowsFromTheFile();
    void clearKeepsPendingJobsWithOneRewrite();

private:
    // Writes PRNfile.xml with two pending jobs and the given number of finished ones.
    void WriteJobList(int finished);

    // Created in init and deleted in cleanup, so it never outlives a single test function or data
    // row.
    ProgramFixture* m_program = nullptr;
};

void TestHistoryJobList::initTestCase()
{
    ParvexInitResources();
}

void TestHistoryJobList::init()
{
    m_program = new ProgramFixture;
    QVERIFY(m_program->ok());
}

void TestHistoryJobList::cleanup()
{
    delete m_program;
    m_program = nullptr;
}

void TestHistoryJobList::WriteJobList(int finished)
{
    QPrnFileXMLParser writer;
    QCOMPARE(writer.Initialize(), 0);
    QList<_PRNFILE_INFO> pending, done;
    QCOMPARE(writer.LoadJobLists(&pending, &done), 0);
    // Precondition: the fresh folder holds no jobs, otherwise the counts compared later would
    // include leftovers.
    QVERIFY(pending.isEmpty() && done.isEmpty());
    QCOMPARE(writer.AddJob(PendingJob(QStringLiteral("/jobs/next.prn"), 4), QPrnFileXMLParser::PrintingList), 0);
    // The second pending path is not ASCII, so the checks after the clear also show that such a
    // name survives the rewrite.
    QCOMPARE(writer.AddJob(PendingJob(QStringLiteral("/jobs/横幅.prn"), 8), QPrnFileXMLParser::PrintingList), 0);
    for (const _PRNFILE_INFO& job : FinishedJobs(finished))
        QCOMPARE(writer.AddJob(job, QPrnFileXMLParser::FinishedList), 0);
}

void TestHistoryJobList::rowsFromTheFile_data()
{
    QTest::addColumn<int>("finished");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 12;
}

void TestHistoryJobList::rowsFromTheFile()
{
    QFETCH(int, finished);
    WriteJobList(finished);

    QPrnFileXMLParser parser;
    QCOMPARE(parser.Initialize(), 0);
    QList<_PRNFILE_INFO> pending, done;
    QCOMPARE(parser.LoadJobLists(&pending, &done), 0);
    // The history is fed from the file as loaded, so its row count must equal the number of
    // finished jobs written.
    QCOMPARE(done.size(), finished);

    QHistory dlg;
    dlg.Init(&done);
    QTableWidget* table = dlg.findChild<QTableWidget*>(QStringLiteral("q_tbWgtHistoryList"));
    QCOMPARE(table->rowCount(), finished);
    for (int r = 0; r < finished; ++r) {
        // The table lists the newest job first, so row r shows finished job finished-1-r. With 12
        // jobs, row 0 shows job11.prn at 10:00:11 and row 11 shows job0.prn at 10:00:00.
        const int i = finished - 1 - r;
        // The table's cells are QLabel widgets placed in it, not table items, so the text is read
        // through cellWidget.
        auto text = [&](int c) { return qobject_cast<QLabel*>(table->cellWidget(r, c))->text(); };
        QCOMPARE(text(1), QStringLiteral("/jobs/job%1.prn").arg(i));
        // The stored date keeps its trailing blank.
        QCOMPARE(text(2), QStringLiteral("2015-06-01 "));
        // The seconds are padded to two digits, so i = 3 gives "10:00:03".
        QCOMPARE(text(3), QStringLiteral("10:00:%1").arg(i, 2, 10, QLatin1Char('0')));
    }
}

void TestHistoryJobList::clearKeepsPendingJobsWithOneRewrite()
{
    WriteJobList(5);

    QPrnFileXMLParser parser;
    QCOMPARE(parser.Initialize(), 0);
    QList<_PRNFILE_INFO> pending, finished;
    QCOMPARE(parser.LoadJobLists(&pending, &finished), 0);
    QCOMPARE(pending.size(), 2);
    QCOMPARE(finished.size(), 5);

    // The job page's handling of the request: the finished list and the file's finished part
    // emptied job by job, the file written once at the end.
    int requests = 0;
    QHistory dlg;
    dlg.Init(&finished);
    // Each removal takes index 0, so the file's remaining finished entries shift down and stay in
    // step with the in-memory list. BeginBatch and EndBatch hold back the write, so five removals
    // must cost one rewrite.
    connect(&dlg, &QHistory::signal_ClearFinishedPrnFiles, this, [&] {
        ++requests;
        parser.BeginBatch();
        while (!finished.isEmpty()) {
            finished.removeFirst();
            parser.RemoveJob(0, QPrnFileXMLParser::FinishedList);
        }
        QCOMPARE(parser.EndBatch(), 0);
    });

    // The counter starts after the setup writes, so it counts only what the clear does to
    // PRNfile.xml.
    RewriteCounter rewrites(m_program->path(), QStringLiteral("PRNfile.xml"));
    QVERIFY(rewrites.ok());
    dlg.findChild<QPushButton*>(QStringLiteral("q_btnClear"))->click();
    // A single click must emit signal_ClearFinishedPrnFiles exactly once.
    QCOMPARE(requests, 1);
    QVERIFY(finished.isEmpty());
    QCOMPARE(rewrites.take(), 1);

    // A new parser reads the file again, so these checks see the stored content rather than the
    // state of the parser that made the changes.
    QPrnFileXMLParser reader;
    QCOMPARE(reader.Initialize(), 0);
    QList<_PRNFILE_INFO> pendingAfter, finishedAfter;
    QCOMPARE(reader.LoadJobLists(&pendingAfter, &finishedAfter), 0);
    QVERIFY(finishedAfter.isEmpty());
    QCOMPARE(pendingAfter.size(), 2);
    QCOMPARE(pendingAfter.at(0).PrnFileInfo.absoluteFilePath(), QStringLiteral("/jobs/next.prn"));
    QCOMPARE(pendingAfter.at(0).PrintMode, 4);
    QCOMPARE(pendingAfter.at(1).PrnFileInfo.absoluteFilePath(), QStringLiteral("/jobs/横幅.prn"));
    QCOMPARE(pendingAfter.at(1).PrintMode, 8);
    QCOMPARE(pendingAfter.at(1).Margin, 0.5);
    // The parser's own counts must agree with the lists it loaded.
    QCOMPARE(reader.JobCount(QPrnFileXMLParser::FinishedList), 0);
    QCOMPARE(reader.JobCount(QPrnFileXMLParser::PrintingList), 2);
}

QTEST_MAIN(TestHistoryJobList)
#include "tst_history_joblist.moc"
