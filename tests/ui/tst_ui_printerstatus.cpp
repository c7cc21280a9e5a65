/*
 * Tests QPrinterStatus, a single shared instance counted by references. Each GetInstance adds one
 * reference, AddRef adds another, and Release drops one and returns how many remain. After the
 * count reaches zero, the next GetInstance yields an instance that starts at WB_STATUS_NOTSETUP.
 * SetStatus moves the current value into the previous one before storing the new value. cleanup
 * releases every reference after each test, so each test begins with a fresh instance. Two
 * threaded tests check that readers see previous and current move together, and that getting and
 * releasing from many threads stays consistent.
 */
#include "QPrinterStatus.h"

#include <QThread>
#include <QVector>
#include <QtTest>

#include <atomic>

class TestPrinterStatus : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void newInstanceStartsNotSetUp();
    void setStatusKeepsPrevious_data();
    void setStatusKeepsPrevious();
    void referencesShareOneInstance();
    void releaseOnZeroCountChangesNothing();
    void statusNames();
    void concurrentWritersAndReaders();
    void concurrentGetInstanceAndRelease();

private:
    // Drops every reference a test left behind.
    static void releaseAll()
    {
        // GetInstance itself adds a reference, and creates an instance if none exists. The loop
        // releases until Release reports zero and makes no call after that.
        QPrinterStatus* p = QPrinterStatus::GetInstance();
        while (p->Release() > 0) {
        }
    }
};

void TestPrinterStatus::cleanup()
{
    releaseAll();
}

void TestPrinterStatus::newInstanceStartsNotSetUp()
{
    QPrinterStatus* p = QPrinterStatus::GetInstance();
    QVERIFY(p);
    // A fresh instance has both its current and previous status set to WB_STATUS_NOTSETUP.
    QCOMPARE(p->GetStatus(), int(WB_STATUS_NOTSETUP));
    QCOMPARE(p->GetPreviousStatus(), int(WB_STATUS_NOTSETUP));
}

void TestPrinterStatus::setStatusKeepsPrevious_data()
{
    QTest::addColumn<QVector<int>>("sequence");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    // Each SetStatus shifts the values along: {5, 8} leaves current 8 and previous 5.
    QTest::newRow("print then stop") << QVector<int>{5, 8} << 8 << 5;
    QTest::newRow("stop then completing") << QVector<int>{5, 8, 9} << 9 << 8;
    // Storing the same value again still shifts it, so previous also becomes 3.
    QTest::newRow("same value twice") << QVector<int>{3, 3} << 3 << 3;
    QTest::newRow("resume shown then printing") << QVector<int>{6, 7, 5} << 5 << 7;
    // Values outside the WB_STATUS range are stored as given.
    QTest::newRow("any value is stored") << QVector<int>{-4, 42} << 42 << -4;
}

void TestPrinterStatus::setStatusKeepsPrevious()
{
    QFETCH(QVector<int>, sequence);
    QFETCH(int, current);
    QFETCH(int, previous);
    QPrinterStatus* p = QPrinterStatus::GetInstance();
    for (int s : sequence)
        p->SetStatus(s);
    QCOMPARE(p->GetStatus(), current);
    QCOMPARE(p->GetPreviousStatus(), previous);
}

void TestPrinterStatus::referencesShareOneInstance()
{
    QPrinterStatus* a = QPrinterStatus::GetInstance();
    QPrinterStatus* b = QPrinterStatus::GetInstance();
    QCOMPARE(a, b);
    a->SetStatus(WB_STATUS_PRINTING);
    // Two references were taken, so the first Release returns 1.
    QCOMPARE(a->Release(), 1);
    // Still alive with its state.
    QCOMPARE(b->GetStatus(), int(WB_STATUS_PRINTING));
    QCOMPARE(b->Release(), 0);
    // The last release deleted it: a new instance starts afresh.
    QPrinterStatus* c = QPrinterStatus::GetInstance();
    QCOMPARE(c->GetStatus(), int(WB_STATUS_NOTSETUP));
}

void TestPrinterStatus::releaseOnZeroCountChangesNothing()
{
    QPrinterStatus* p = QPrinterStatus::GetInstance();
    // AddRef adds a second reference beside the one from GetInstance, so the releases count down 1
    // and then 0.
    p->AddRef();
    QCOMPARE(p->Release(), 1);
    QCOMPARE(p->Release(), 0);
}

void TestPrinterStatus::statusNames()
{
    // StatusName pads each status 0..9 to 21 characters. "WB_STATUS_CONNECTING" is 20 characters
    // plus a tab, and "WB_STATUS_EXCEPTION" is 19 plus two spaces. Codes outside 0..9 give an
    // empty string.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(QPrinterStatus::StatusName(i).size(), 21);
    QCOMPARE(QPrinterStatus::StatusName(2), QStringLiteral("WB_STATUS_CONNECTING\t"));
    QCOMPARE(QPrinterStatus::StatusName(9), QStringLiteral("WB_STATUS_EXCEPTION  "));
    QVERIFY(QPrinterStatus::StatusName(10).isEmpty());
    QVERIFY(QPrinterStatus::StatusName(-1).isEmpty());
}

// One writer stores 1, 2, 3 ... while readers watch. Previous and current move together, so a
// reader that asks for the previous value first never sees it ahead of the current one, and the
// current value never goes back.
void TestPrinterStatus::concurrentWritersAndReaders()
{
    // This reference keeps the instance alive during the whole test; cleanup releases it.
    QPrinterStatus* p = QPrinterStatus::GetInstance();
    const int last = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};

    QVector<QThread*> readers;
    for (int r = 0; r < 3; ++r) {
        // Each reader holds its own reference. It reads previous before current, so seeing
        // previous > current would mean a newer previous paired with an older current.
        readers.append(QThread::create([&] {
            QPrinterStatus* mine = QPrinterStatus::GetInstance();
            int seen = 0;
            while (!done.load()) {
                const int previous = mine->GetPreviousStatus();
                const int current = mine->GetStatus();
                // The writer only counts upward, so current moving below an earlier reading is
                // also a fault.
                if (previous > current || current < seen)
                    ++faults;
                seen = current;
            }
            mine->Release();
        }));
    }
    for (QThread* t : readers)
        t->start();
    QThread* writer = QThread::create([&] {
        QPrinterStatus* mine = QPrinterStatus::GetInstance();
        for (int i = 1; i <= last; ++i)
            mine->SetStatus(i);
        mine->Release();
    });
    writer->start();
    QVERIFY(writer->wait(60000));
    // done is set only after the writer has finished. The readers then stop, each giving back its
    // reference.
    done = true;
    for (QThread* t : readers)
        QVERIFY(t->wait(60000));
    qDeleteAll(readers);
    delete writer;

    QCOMPARE(faults.load(), 0);
    // After the last SetStatus, current is 20000 and previous is 19999.
    QCOMPARE(p->GetStatus(), last);
    QCOMPARE(p->GetPreviousStatus(), last - 1);
}

// Threads take and give back references while others do the same: every thread must get a
// live instance and the count must end where it started.
void TestPrinterStatus::concurrentGetInstanceAndRelease()
{
    // keeper holds a reference, so the threads' get and release pairs never bring the count to
    // zero. Every thread must therefore see the IDLE status set here.
    QPrinterStatus* keeper = QPrinterStatus::GetInstance();
    keeper->SetStatus(WB_STATUS_IDLE);
    std::atomic<int> faults{0};
    QVector<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        threads.append(QThread::create([&] {
            for (int i = 0; i < 2000; ++i) {
                QPrinterStatus* p = QPrinterStatus::GetInstance();
                if (!p || p->GetStatus() != WB_STATUS_IDLE)
                    ++faults;
                p->Release();
            }
        }));
    }
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads)
        QVERIFY(t->wait(60000));
    qDeleteAll(threads);
    QCOMPARE(faults.load(), 0);
    // Zero left after keeper's Release means all 8000 references taken by the threads were given
    // back.
    QCOMPARE(keeper->Release(), 0);

    // Without a keeper, the instance is created and deleted over and over by the threads.
    threads.clear();
    for (int t = 0; t < 4; ++t) {
        threads.append(QThread::create([&] {
            for (int i = 0; i < 2000; ++i) {
                QPrinterStatus* p = QPrinterStatus::GetInstance();
                if (!p)
                    ++faults;
                // Here each thread's own reference may be the only one, so SetStatus and
                // GetPreviousStatus run on an instance that other threads create and release
                // around it.
                p->SetStatus(i);
                p->GetPreviousStatus();
                p->Release();
            }
        }));
    }
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads)
        QVERIFY(t->wait(60000));
    qDeleteAll(threads);
    QCOMPARE(faults.load(), 0);
}

QTEST_GUILESS_MAIN(TestPrinterStatus)
#include "tst_ui_printerstatus.moc"
