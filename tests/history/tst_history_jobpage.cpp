// The history opened from the job page's History button: Clear empties the page's finished
// jobs and the finished part of PRNfile.xml with a single rewrite, the pending jobs stay, and the
// dialog goes when it closes, giving back its settings reference.

#include "EventWait.h"
#include "../jobpage/JobPageRig.h"
#include "RewriteCounter.h"

#include "QHistory.h"
#include "QPrnFileXMLParser.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Adds a reference and then drops it, returning the count that Release reports. The store's
// reference count ends where it started, so this reads the count without changing it.
int StoreReferences(QPrinterCfgParam* store)
{
    store->AddRef();
    return store->Release();
}

} // namespace

class TestHistoryJobPage : public QObject
{
    Q_OBJECT

private slots:
    void clearThroughTheJobPage();
};

void TestHistoryJobPage::clearThroughTheJobPage()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    const QStringList pendingFiles{folder.rip("next.prn"), folder.rip("横幅.prn")};
    {
        QPrnFileXMLParser writer;
        QCOMPARE(writer.Initialize(), 0);
        QList<_PRNFILE_INFO> pending, finished;
        QCOMPARE(writer.LoadJobLists(&pending, &finished), 0);
        for (int i = 0; i < 2; ++i) {
            _PRNFILE_INFO job;
            job.PrnFileInfo = QFileInfo(pendingFiles[i]);
            job.YCycleByCopy = true;
            job.YCycleTimes = 1;
            job.XCycleTimes = 1;
            job.Margin = 0.5;
            // Gives 4 for the first pending job and 8 for the second.
            job.PrintMode = 4 + 4 * i;
            job.TotalPrinted = 37.5;
            QCOMPARE(writer.AddJob(job, QPrnFileXMLParser::PrintingList), 0);
        }
        for (int i = 0; i < 5; ++i) {
            _PRNFILE_INFO job;
            job.PrnFileInfo = QFileInfo(QStringLiteral("/jobs/job%1.prn").arg(i));
            job.LatestPrinted = 100.0;
            job.PrintDate = QStringLiteral("2015-06-01 ");
            // A single digit after "0" is enough, because i only runs from 0 to 4.
            job.PrintTime = QStringLiteral("10:00:0%1").arg(i);
            QCOMPARE(writer.AddJob(job, QPrnFileXMLParser::FinishedList), 0);
        }
    }

    JobPageRig rig;
    QCOMPARE(rig.initResult(), 0);
    QCOMPARE(rig.probe().finished().size(), 5);
    const QList<_PRNFILE_INFO> pendingBefore = rig.probe().printing();
    QCOMPARE(pendingBefore.size(), 2);
    // The baseline is taken before the dialog exists, so the comparison at the end shows that the
    // dialog returned every reference it took.
    const int references = StoreReferences(folder.store());
    // Starts counting after the setup, so only the rewrite caused by Clear counts.
    RewriteCounter rewrites(folder.path(), QStringLiteral("PRNfile.xml"));
    QVERIFY(rewrites.ok());

    int rowsShown = -1;
    // Returns false for any window that is not the history, leaving it alone. For the history it
    // records the rows, clicks Clear and then rejects the dialog, so the modal dialog closes and
    // the click that opened it can return.
    WindowDriver driver([&rowsShown](QWidget* w) {
        auto* history = qobject_cast<QHistory*>(w);
        if (!history)
            return false;
        rowsShown = history->findChild<QTableWidget*>(QStringLiteral("q_tbWgtHistoryList"))->rowCount();
        history->findChild<QPushButton*>(QStringLiteral("q_btnClear"))->click();
        history->reject();
        return true;
    });
    rig.ui().q_btnPrintHistory->click();

    // Exactly one history window must have opened and been handled.
    QCOMPARE(driver.handled(), 1);
    QCOMPARE(rowsShown, 5);
    QVERIFY(rig.probe().finished().isEmpty());
    QCOMPARE(rewrites.take(), 1);
    const StoredFile stored = ReadStored(folder.jobListPath());
    QCOMPARE(stored.finished.count, QStringLiteral("0"));
    QVERIFY(stored.finished.jobs.isEmpty());
    QCOMPARE(stored.printing.count, QStringLiteral("2"));
    QCOMPARE(rig.probe().printing().size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(rig.probe().printing()[i].PrnFileInfo.absoluteFilePath(), pendingFiles[i]);
        // An empty string means that the stored pending job matches the one that was on the page
        // before the clear.
        QCOMPARE(CompareStoredPending(pendingBefore[i], stored.printing.jobs.value(i)), QString());
    }

    // The dialog is gone and has given its settings reference back.
    QTRY_VERIFY_WITH_TIMEOUT([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QHistory*>(w))
                return false;
        return true;
    }(), kEventWaitMs);
    QCOMPARE(StoreReferences(folder.store()), references);
}

QTEST_MAIN(TestHistoryJobPage)
#include "tst_history_jobpage.moc"
