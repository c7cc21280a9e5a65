// The ink estimate window: form, set-up, job lengths in both units, amounts.

#include "NoFocusDelegate.h"
#include "ParvexResources.h"
#include "PreviewTestSupport.h"
#include "ShowEstimatedInk.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace {

// Sets only the name, the two header fields and the copy fields that the length text reads; every
// other field keeps its default, and no file is made at the path.
_PRNFILE_INFO Job(const QString& name, int lines, int ydpi, bool byCopy, int times, double length, double space)
{
    _PRNFILE_INFO job;
    job.PrnFileInfo = QFileInfo(QStringLiteral("/jobs/") + name);
    job.PrtHeader.nHeight = lines;
    job.PrtHeader.nYDPI = ydpi;
    job.YCycleByCopy = byCopy;
    job.YCycleTimes = times;
    job.YCycleLength = length;
    job.YCycleSpace = space;
    return job;
}

} // namespace

class TestEstimatedInk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void form();
    void initializeSetsTableUp();
    void lengths_data();
    void lengths();
    void rowsAndHeader_data();
    void rowsAndHeader();
    void amounts();

private:
    // Owned from initTestCase to cleanupTestCase, so every test shares one store.
    ProgramFixture* m_program = nullptr;
};

void TestEstimatedInk::initTestCase()
{
    // Resources are registered before any view is built.
    ParvexInitResources();
    m_program = new ProgramFixture;
    QVERIFY(m_program->ok());
}

void TestEstimatedInk::cleanupTestCase()
{
    delete m_program;
}

void TestEstimatedInk::init()
{
    // Each test starts in unit 0 (metres, judging by the headers checked below), because
    // rowsAndHeader changes the unit.
    QVERIFY(m_program->store()->set_systemofunit(0));
}

void TestEstimatedInk::form()
{
    ShowEstimatedInk view;
    // Checks the form as built, before Initialize changes the table.
    QCOMPARE(view.size(), QSize(726, 372));
    QCOMPARE(view.windowTitle(), QStringLiteral("Form"));
    auto* table = view.findChild<QTableWidget*>(QStringLiteral("q_tabWidtFilesList"));
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("File Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Actual Job Len(m)"));
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("q_lbInkConsume_2"))->text(), QStringLiteral("Job List"));
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("q_lbInkConsume"))->text(),
             QStringLiteral("Estimated Ink Amount(ml)"));
    // Each entry pairs a label's object name with its caption in the order of index i; the numbers
    // in the names do not follow i.
    const char* captions[8][2] = {{"q_lbInkCost_11", "C:"}, {"q_lbInkCost_9", "M:"},  {"q_lbInkCost_8", "Y:"},
                                  {"q_lbInkCost_10", "K:"}, {"q_lbInkCost_14", "Or:"}, {"q_lbInkCost_13", "R:"},
                                  {"q_lbInkCost_15", "B:"}, {"q_lbInkCost_12", "Lk:"}};
    auto* grid = view.findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
    QVERIFY(grid);
    for (int i = 0; i < 8; ++i) {
        // Items 0 to 3 fill rows 0 to 3 from column 0, and items 4 to 7 fill the same rows from
        // column 3; each entry is an icon, a caption and an amount, side by side.
        const int row = i % 4;
        const int column = i < 4 ? 0 : 3;
        auto* icon = qobject_cast<QLabel*>(grid->itemAtPosition(row, column)->widget());
        auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(row, column + 1)->widget());
        auto* amount = qobject_cast<QLabel*>(grid->itemAtPosition(row, column + 2)->widget());
        QVERIFY(icon && caption && amount);
        QCOMPARE(icon->objectName(), QStringLiteral("q_lbInkIcon_%1").arg(i));
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
        QCOMPARE(caption->objectName(), QString::fromLatin1(captions[i][0]));
        QCOMPARE(caption->text(), QString::fromLatin1(captions[i][1]));
        QCOMPARE(amount->objectName(), QStringLiteral("q_lbestimatedInkCost_%1").arg(i));
        // Amounts stay empty until SetInkAmount fills them.
        QVERIFY(amount->text().isEmpty());
    }
}

void TestEstimatedInk::initializeSetsTableUp()
{
    // Made on the heap so that it can be deleted partway through and the store checked afterwards.
    auto* view = new ShowEstimatedInk;
    QCOMPARE(view->Initialize(), 0);
    auto* table = view->findChild<QTableWidget*>(QStringLiteral("q_tabWidtFilesList"));
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(qobject_cast<NoFocusDelegate*>(table->itemDelegate()));
    QCOMPARE(table->frameShape(), QFrame::NoFrame);
    QVERIFY(!table->horizontalHeader()->highlightSections());
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    delete view; // gives its store reference back; the fixture's own still holds the store
    QVERIFY(m_program->store()->get_cntofres() > 0);
}

void TestEstimatedInk::lengths_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("ydpi");
    QTest::addColumn<bool>("byCopy");
    QTest::addColumn<int>("times");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("space");
    QTest::addColumn<QString>("metres");
    QTest::addColumn<QString>("feet");
    // 1000 lines at 300 dpi are 3.333 in, and 3 copies make 10 in = 0.254 m, shown as 0.25, or
    // 0.254 / 0.3048 = 0.83 ft; the 5.0 space leaves no trace in the result.
    QTest::newRow("3 copies of 1000 lines at 300 dpi") << 1000 << 300 << true << 3 << 0.0 << 5.0 << "0.25" << "0.83";
    QTest::newRow("by length: 1000 mm, 10 mm spaces, 300 mm image")
        << 3000 << 254 << false << 1 << 1000.0 << 10.0 << "0.97" << "3.18";
    // 100000 lines at 100 dpi are 1000 in = 25.4 m, and 100 copies make 2540 m, or 8333.33 ft.
    QTest::newRow("long job, no grouping") << 100000 << 100 << true << 100 << 0.0 << 0.0 << "2540.00" << "8333.33";
    // A zero line count or a zero resolution gives 0.00 in both units instead of dividing by zero.
    QTest::newRow("no lines") << 0 << 720 << true << 3 << 0.0 << 0.0 << "0.00" << "0.00";
    QTest::newRow("no resolution") << 1000 << 0 << false << 1 << 100.0 << 0.0 << "0.00" << "0.00";
}

void TestEstimatedInk::lengths()
{
    QFETCH(int, lines);
    QFETCH(int, ydpi);
    QFETCH(bool, byCopy);
    QFETCH(int, times);
    QFETCH(double, length);
    QFETCH(double, space);
    QFETCH(QString, metres);
    QFETCH(QString, feet);
    const _PRNFILE_INFO job = Job(QStringLiteral("a.prn"), lines, ydpi, byCopy, times, length, space);
    QCOMPARE(ShowEstimatedInk::JobLengthText(job, 0), metres);
    // Unit 2 is shown in metres like unit 0; only unit 1 gives feet.
    QCOMPARE(ShowEstimatedInk::JobLengthText(job, 2), metres);
    QCOMPARE(ShowEstimatedInk::JobLengthText(job, 1), feet);
}

void TestEstimatedInk::rowsAndHeader_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("length");
    // Initialize replaces the form's "Job Len" caption with "Image Len", and the unit it shows
    // follows the store's unit.
    QTest::newRow("metres") << 0 << "Actual Image Len(m)" << "0.25";
    QTest::newRow("feet") << 1 << "Actual Image Len(ft)" << "0.83";
    QTest::newRow("any other unit is metres") << 3 << "Actual Image Len(m)" << "0.25";
}

void TestEstimatedInk::rowsAndHeader()
{
    QFETCH(int, unit);
    QFETCH(QString, header);
    QFETCH(QString, length);
    QVERIFY(m_program->store()->set_systemofunit(unit));
    ShowEstimatedInk view;
    QCOMPARE(view.Initialize(), 0);
    auto* table = view.findChild<QTableWidget*>(QStringLiteral("q_tabWidtFilesList"));
    // Clearing keeps the header that Initialize set.
    view.ClearJobList();
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), header);
    // The second argument is the row to insert at: a goes to row 0, second to row 1, then first to
    // row 0, which gives first, a, second.
    view.AddJobRow(Job(QStringLiteral("a.b.prn"), 1000, 300, true, 3, 0, 0), 0);
    view.AddJobRow(Job(QStringLiteral("second.prn"), 3000, 254, false, 1, 1000, 10), 1);
    view.AddJobRow(Job(QStringLiteral("first.prt"), 1000, 300, true, 3, 0, 0), 0);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("first"));
    // The name cell keeps only the part before the first dot, so a.b.prn shows as a.
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("a"));
    // The length cell follows the store's unit: 0.25 m or 0.83 ft for 3 copies of 10/3 in.
    QCOMPARE(table->item(1, 1)->text(), length);
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("second"));
    view.ClearJobList();
    QCOMPARE(table->rowCount(), 0);
}

void TestEstimatedInk::amounts()
{
    ShowEstimatedInk view;
    QCOMPARE(view.Initialize(), 0);
    for (int i = 0; i < 8; ++i)
        view.SetInkAmount(i, QStringLiteral("%1").arg(double(i) + 0.5, 0, 'f', 2));
    // Indices outside 0 to 7 must be ignored; the loop below checks that no label lost its value.
    view.SetInkAmount(8, QStringLiteral("ignored"));
    view.SetInkAmount(-1, QStringLiteral("ignored"));
    for (int i = 0; i < 8; ++i) {
        auto* label = view.findChild<QLabel*>(QStringLiteral("q_lbestimatedInkCost_%1").arg(i));
        QCOMPARE(label->text(), QStringLiteral("%1").arg(double(i) + 0.5, 0, 'f', 2));
    }
}

QTEST_MAIN(TestEstimatedInk)
#include "tst_estimatedink.moc"
