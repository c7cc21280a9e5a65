// The print thread against the simulated board: what reaches the board, in which sends, and
// how every print ends (answer, then completion) on success and on each failure.

#include "EventWait.h"
#include "EngineTestSupport.h"

#include "PrintThread.h"


#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <mutex>

using namespace enginetest;

// Each test gets its own PrintThread on its own QThread, built in init and torn down in cleanup,
// while the simulated board and the settings live for the whole run.
class tst_PrintThread : public QObject
{
    Q_OBJECT

signals:
    // The test's only way into the worker: since the worker lives on m_thread, this signal is
    // queued and the print slot runs on the print thread, not on the test thread.
    void print(_stuTransParam* p);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void transfer_data();
    void transfer();
    void ripToolFileReachesTheBoard_data();
    void ripToolFileReachesTheBoard();
    void copyLayout();
    void failures_data();
    void failures();
    void waitsForBoardToFinish();
    void boardOfflineDuringWait_data();
    void boardOfflineDuringWait();
    void abortDuringBlockedSend_data();
    void abortDuringBlockedSend();
    void shutdownEndsWaitAtOnce();
    void recordWithoutJobIsDropped();

private:
    // Runs one print on the print thread and waits for its completion.
    bool runPrint(_stuTransParam* p, int timeoutMs = 20000);
    QString path(const QString& name) const { return m_files.filePath(name); }

    // Program data installed for the engine; m_files holds the job files each test writes.
    QTemporaryDir m_program;
    QTemporaryDir m_files;
    QPrinterCfgParam* m_cfg = nullptr;
    QThread* m_thread = nullptr;
    PrintThread* m_worker = nullptr;
    Recorder* m_recorder = nullptr;
    // Id of the print thread, used to keep only the journal entries the print thread made, so
    // calls from the test thread (Printer_Open, Printer_Abort) are not counted.
    std::thread::id m_ptId;
};

// Program data and settings must exist before the board starts; a failing install stops the whole
// run with its error text.
void tst_PrintThread::initTestCase()
{
    QVERIFY(m_program.isValid());
    QVERIFY(m_files.isValid());
    QString error;
    QVERIFY2(installProgramData(m_program.path(), &error), qPrintable(error));
    m_cfg = openSettings(&error);
    QVERIFY2(m_cfg, qPrintable(error));
    startBoard();
}

void tst_PrintThread::cleanupTestCase()
{
    // The settings object is released, not deleted.
    if (m_cfg)
        m_cfg->Release();
}

void tst_PrintThread::init()
{
    // Reverse print is switched off for each test because several tests turn it on through the
    // shared settings.
    resetBoard();
    m_cfg->set_bReversePrint(false);
    m_thread = new QThread;
    m_worker = new PrintThread;
    // The worker is moved before the thread starts and the connections are made afterwards, so the
    // worker's slots and signals run on the print thread.
    m_worker->moveToThread(m_thread);
    m_thread->start();
    m_recorder = new Recorder;
    connect(this, &tst_PrintThread::print, m_worker, &PrintThread::slot_PrintThread_printEvent);
    connect(m_worker, &PrintThread::signal_printResponseEx, m_recorder, &Recorder::onResponse);
    connect(m_worker, &PrintThread::signal_printCompleted, m_recorder, &Recorder::onCompleted);
    m_ptId = threadIdOf(m_worker);
}

void tst_PrintThread::cleanup()
{
    // Shutdown and abort come before quit, so that a print still blocked in a send or in the wait
    // for the board returns, and the event loop can end within the 10 s wait.
    m_worker->requestShutdown();
    Printer_Abort();
    m_thread->quit();
    QVERIFY(m_thread->wait(10000));
    delete m_worker;
    delete m_thread;
    // Delivers signals still queued from the worker before the recorder that receives them is
    // deleted.
    QCoreApplication::processEvents();
    delete m_recorder;
    // Faults and forced status would otherwise carry into the next test.
    jpsim::clearFaults();
    jpsim::clearForcedStatus();
}

// Returns false on timeout instead of failing, so each caller decides with its own QVERIFY.
bool tst_PrintThread::runPrint(_stuTransParam* p, int timeoutMs)
{
    emit print(p);
    QElapsedTimer timer;
    timer.start();
    // qWait spins the event loop, which delivers the worker's queued answer and completion to the
    // recorder.
    while (!m_recorder->completed() && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_recorder->completed();
}

void tst_PrintThread::transfer_data()
{
    // Per row: the file as written, the reverse flag, the size the board accepted in each
    // Printer_Send, the bytes the board must end up with, and whether the channel is already open.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QList<int>>("sends");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("channelOpenBefore");

    // 84 + 4 planes of 24,979 bytes: one raster line of 199,832 pixels at 1 bit.
    const QByteArray big = ripBytes(199832, 1, 4, 1, 24979, 100000 - 84);
    // Forward sends go in pieces of at most 65,536 bytes: 100,000 = 65,536 + 34,464, so two sends.
    QTest::newRow("forward, 100,000 bytes") << big << false << QList<int>{65536, 34464} << big
                                            << false;
    // Only the 84-byte header and no raster: a single send of 84 bytes, forward or reverse.
    const QByteArray headerOnly = ripBytes(8, 1, 1, 1, 1, 0);
    QTest::newRow("forward, header only") << headerOnly << false << QList<int>{84} << headerOnly
                                          << false;

    // Three raster lines of two 5-byte planes: the lines arrive last first, each whole.
    const QByteArray lines = ripBytes(40, 3, 2, 1, 5, 30);
    QByteArray reversed = lines.left(84);
    reversed += lines.mid(104, 10);
    reversed += lines.mid(94, 10);
    reversed += lines.mid(84, 10);
    QTest::newRow("reverse, three lines") << lines << true << QList<int>{84, 10, 10, 10}
                                          << reversed << false;
    QTest::newRow("reverse, header only") << headerOnly << true << QList<int>{84} << headerOnly
                                          << false;
    // With the channel already open, the print thread opens nothing, yet still closes the channel
    // once.
    QTest::newRow("forward into a channel already open")
        << big << false << QList<int>{65536, 34464} << big << true;
}

void tst_PrintThread::transfer()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, reverse);
    QFETCH(QList<int>, sends);
    QFETCH(QByteArray, stream);
    QFETCH(bool, channelOpenBefore);

    QVERIFY(writeBytes(path("job.prn"), file));
    m_cfg->set_bReversePrint(reverse);
    if (channelOpenBefore)
        QVERIFY(Printer_Open() != nullptr);

    // Every successful print gives exactly one answer with code 0, then the completion.
    QVERIFY(runPrint(newPrintRequest(path("job.prn"))));
    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{0});

    QList<int> sent;
    // Each send's result is the number of bytes the board took.
    for (const jpsim::JournalEntry& e : calls("Printer_Send", m_ptId))
        sent << int(e.result);
    QCOMPARE(sent, sends);
    QCOMPARE(calls("Printer_Open", m_ptId).size(), size_t(channelOpenBefore ? 0 : 1));
    QCOMPARE(calls("Printer_Close", m_ptId).size(), size_t(1));

    // What the board received for the last job, which must equal the expected stream byte for
    // byte.
    const std::vector<unsigned char> got = jpsim::lastJobBytes();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(got.data()), int(got.size())), stream);
}

namespace {

// Progress messages as the board library delivers them (from its own thread).
struct ProgressLog
{
    // The callback runs on the board library's thread, so the test thread reads and clears the
    // list only under this mutex.
    std::mutex mutex;
    QList<int> percents;
};
ProgressLog g_progress;

void onBoardMessage(void*, JP_HWND, unsigned, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Only progress messages count; lParam carries the percent.
    if (wParam != JP_MSG_PROGRESS)
        return;
    std::lock_guard<std::mutex> lock(g_progress.mutex);
    g_progress.percents << int(lParam);
}

// Returns a copy taken under the lock, so the caller reads it without holding the mutex.
QList<int> progress()
{
    std::lock_guard<std::mutex> lock(g_progress.mutex);
    return g_progress.percents;
}

} // namespace

// A file made by the RIP tool arrives whole, forward as it is and reverse line by line from
// the last, with the board's progress up to 100 % before the answer.
void tst_PrintThread::ripToolFileReachesTheBoard_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::newRow("forward") << false;
    QTest::newRow("reverse") << true;
}

void tst_PrintThread::ripToolFileReachesTheBoard()
{
    QFETCH(bool, reverse);
    const int lines = 300;
    // 1024 pixels at 2 bits are 256 bytes per plane, times 4 planes.
    const int lineBytes = 4 * 256;   // 4 planes of 1024 pixels at 2 bits
    QVERIFY(writeRip(path("tool.prn"), 1024, lines, 4, 2));
    QFile file(path("tool.prn"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 84 + 300 × 1024 = 307,284 bytes.
    QCOMPARE(bytes.size(), 84 + lines * lineBytes);
    QByteArray expected = bytes;
    if (reverse) {
        expected = bytes.left(84);
        for (int i = lines - 1; i >= 0; --i)
            expected += bytes.mid(84 + i * lineBytes, lineBytes);
    }

    // The callback is registered and the message window set before the print, and the list
    // cleared, so only this print's progress is seen.
    SetMessageCallback(&onBoardMessage, nullptr);
    SetMessageWindow(JP_HWND(1), 0x464);
    {
        std::lock_guard<std::mutex> lock(g_progress.mutex);
        g_progress.percents.clear();
    }
    m_cfg->set_bReversePrint(reverse);
    QVERIFY(runPrint(newPrintRequest(path("tool.prn"))));
    const QList<int> seen = progress();
    // Unregistered right after reading, so later tests send no messages into g_progress.
    SetMessageCallback(nullptr, nullptr);

    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{0});
    const std::vector<unsigned char> got = jpsim::lastJobBytes();
    QVERIFY(QByteArray(reinterpret_cast<const char*>(got.data()), int(got.size())) == expected);
    // Reverse sends the header plus one send per line, 1 + 300 = 301; forward sends 307,284 bytes
    // in 65,536-byte pieces: four full pieces and 45,140 bytes, so 5.
    QCOMPARE(calls("Printer_Send", m_ptId).size(), size_t(reverse ? 1 + lines : 5));
    QVERIFY(seen.size() >= 2);
    // Progress must never go back, and must reach 100 before the answer is handled.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.last(), 100);
}

void tst_PrintThread::copyLayout()
{
    // The checks below take the image to be 600 × 900 pixels at 300 dpi, that is 2 × 3 inch.
    QVERIFY(writeRip(path("copy.prn"), 600, 900, 4, 1, 300));
    _stuTransParam* p = newPrintRequest(path("copy.prn"));
    _JOB_INFO* job = jobOf(p);
    job->IsCopyPrt = true;
    job->XCopyNum = 2;
    job->YCopyNum = 3;
    // A gap of 25.4 comes out as 1 inch, so each column starts 2 + 1 = 3 inch after the one
    // before.
    job->XCopyGap = 25.4;
    job->YCopyGap = 0;

    QVERIFY(runPrint(p));
    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{0});

    const auto layouts = calls("OpenMulitImagePrinter2", m_ptId);
    QCOMPARE(layouts.size(), size_t(1));
    const jpsim::JournalEntry& e = layouts.front();
    // 2 × 3 = 6 copies; height 3 × 3 = 9 inch with no gap; width 2 + 1 + 2 = 5 inch.
    QCOMPARE(e.ints.at(0), 6LL);              // count
    QCOMPARE(e.doubles.at(0), 9.0);           // total height, inch
    QCOMPARE(e.doubles.at(1), 5.0);           // total width, inch
    QCOMPARE(e.blob.size(), size_t(6 * sizeof(_MULTI_IMAGE_INFO)));

    // Record order runs along x first: both columns of row 0, then row 1 at y = 3, then row 2 at y
    // = 6.
    const double positions[6][2] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}, {0, 6}, {3, 6}};
    const QByteArray localPath = path("copy.prn").toLocal8Bit();
    for (int i = 0; i < 6; ++i) {
        _MULTI_IMAGE_INFO rec;
        std::memcpy(&rec, e.blob.data() + i * sizeof rec, sizeof rec);
        QCOMPARE(rec.dXPos, positions[i][0]);
        QCOMPARE(rec.dYPos, positions[i][1]);
        QCOMPARE(rec.dReserved16, 0.0);
        QCOMPARE(rec.dReserved24, 0.0);
        QCOMPARE(rec.dWidth, 2.0);
        QCOMPARE(rec.dHeight, 3.0);
        // The path is written in the local 8-bit encoding, and every byte after it in the field is
        // zero.
        QCOMPARE(QByteArray(rec.szFilePath), localPath);
        for (size_t k = size_t(localPath.size()); k < sizeof rec.szFilePath; ++k)
            QCOMPARE(int(rec.szFilePath[k]), 0);
    }
    // A copy print neither opens the channel nor waits for the board.
    QVERIFY(calls("Printer_Open", m_ptId).empty());
    // Copy prints skip the status wait too.
    QVERIFY(calls("GetBoardStatus", m_ptId).empty());
}

void tst_PrintThread::failures_data()
{
    // Per row: the setup that breaks the print, the expected answer code, and whether the print
    // thread closes the channel.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("closes");

    QTest::newRow("missing file") << "missing" << 4003 << false;
    QTest::newRow("short header") << "short" << 4004 << false;
    QTest::newRow("reverse, wrong bytes per line") << "badline" << 4005 << false;
    QTest::newRow("copy layout refused") << "copyrefused" << 4008 << false;
    QTest::newRow("copy count of 0") << "copyzero" << 4008 << false;
    QTest::newRow("copy path too long") << "copylongpath" << 4008 << false;
    QTest::newRow("printer does not open") << "noopen" << 4009 << false;
    QTest::newRow("board takes fewer bytes") << "shortsend" << 4010 << true;
}

void tst_PrintThread::failures()
{
    QFETCH(QString, setup);
    QFETCH(int, code);
    QFETCH(bool, closes);

    QString file = path("job.prn");
    // A valid file first; each setup then breaks exactly one thing.
    QVERIFY(writeRip(file, 64, 20, 4));
    _stuTransParam* p = newPrintRequest(file);
    _JOB_INFO* job = jobOf(p);

    if (setup == "missing") {
        // The job points at a file that was never written.
        job->FilePathName = path("nothing-here.prn");
    } else if (setup == "short") {
        // 50 bytes, fewer than the 84-byte header.
        QVERIFY(writeBytes(file, QByteArray(50, 'x')));
    } else if (setup == "badline") {
        QVERIFY(writeRip(file, 64, 20, 4, 1, 300, 1));
        // Reverse is on for this row, so the file is read line by line.
        m_cfg->set_bReversePrint(true);
    } else if (setup == "copyrefused") {
        job->IsCopyPrt = true;
        job->XCopyNum = job->YCopyNum = 1;
        // The fault makes the layout call answer 0.
        QVERIFY(jpsim::injectFault("OpenMulitImagePrinter2", 0));
    } else if (setup == "copyzero") {
        job->IsCopyPrt = true;
        // A count of 0 in one direction, with 2 in the other, is refused as well.
        job->XCopyNum = 0;
        job->YCopyNum = 2;
    } else if (setup == "copylongpath") {
        QDir dir(m_files.path());
        const QString deep = QString(200, QLatin1Char('d'));
        QVERIFY(dir.mkpath(deep));
        // A directory of 200 characters plus a name of 100 gives a path of more than 300
        // characters.
        file = m_files.filePath(deep + QLatin1Char('/') + QString(100, QLatin1Char('f')));
        QVERIFY(writeRip(file, 64, 20, 4));
        job->FilePathName = file;
        job->IsCopyPrt = true;
        job->XCopyNum = job->YCopyNum = 1;
    } else if (setup == "noopen") {
        // Printer_Open answers 0, so there is no channel, no send and nothing to close.
        QVERIFY(jpsim::injectFault("Printer_Open", 0));
    } else if (setup == "shortsend") {
        // Printer_Send answers 0, so the board took fewer bytes than it was given.
        QVERIFY(jpsim::injectFault("Printer_Send", 0));
    }

    QVERIFY(runPrint(p));
    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{code});
    // No wait for the board after a failure (a short send asks once whether the link went),
    // and only a channel this thread opened is closed.
    QCOMPARE(calls("GetBoardStatus", m_ptId).size(), size_t(setup == "shortsend" ? 1 : 0));
    QCOMPARE(calls("Printer_Close", m_ptId).size(), size_t(closes ? 1 : 0));
    // A failed open must send nothing at all.
    if (code == 4009)
        QVERIFY(calls("Printer_Send", m_ptId).empty());
}

// The board holds "moving" for a while after the last byte: the answer waits for ready or
// finished, then 200 ms more, and no poll follows that last one.
void tst_PrintThread::waitsForBoardToFinish()
{
    QVERIFY(writeRip(path("job.prn"), 64, 20, 4));
    // Holds the board at moving until the forced status is cleared below.
    jpsim::forceStatus(JP_STATUS_MOVING, -1);
    emit print(newPrintRequest(path("job.prn")));
    // Three polls prove the transfer has finished and the thread is waiting; no answer may come
    // while the board is moving.
    QTRY_VERIFY_WITH_TIMEOUT(calls("GetBoardStatus", m_ptId).size() >= 3, kEventWaitMs);
    QVERIFY(!m_recorder->completed());

    QElapsedTimer sinceReady;
    jpsim::clearForcedStatus();
    sinceReady.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->completed(), kEventWaitMs);
    // The settle time runs from the first ready or finished status, so the answer comes no sooner
    // than kSettleMs after the clear.
    QVERIFY(sinceReady.elapsed() >= PrintThread::kSettleMs);
    QCOMPARE(m_recorder->codes, QList<int>{0});

    const auto polls = calls("GetBoardStatus", m_ptId);
    // Every poll before the last saw the board still busy: polling stops at the first ready or
    // finished status.
    for (size_t i = 0; i + 1 < polls.size(); ++i)
        QVERIFY(polls[i].result != JP_STATUS_READY && polls[i].result != JP_STATUS_FINISHED);
    const long long last = polls.back().result;
    QVERIFY(last == JP_STATUS_READY || last == JP_STATUS_FINISHED);
}

// A board that stays off line ends the wait after five polls; one that was off line for a
// single poll and then reports ready has lost the job all the same: 4002 either way.
void tst_PrintThread::boardOfflineDuringWait_data()
{
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("stays off line") << false;
    QTest::newRow("off line for one poll, then ready") << true;
}

void tst_PrintThread::boardOfflineDuringWait()
{
    QFETCH(bool, comesBack);
    QVERIFY(writeRip(path("job.prn"), 64, 20, 4));
    jpsim::forceStatus(JP_STATUS_MOVING, -1);
    emit print(newPrintRequest(path("job.prn")));
    // The first poll shows the transfer is done and the wait has begun.
    QTRY_VERIFY_WITH_TIMEOUT(!calls("GetBoardStatus", m_ptId).empty(), kEventWaitMs);
    auto offlinePolls = [this] {
        const auto polls = calls("GetBoardStatus", m_ptId);
        return std::count_if(polls.begin(), polls.end(),
                             [](const jpsim::JournalEntry& e) { return e.result == JP_STATUS_OFFLINE; });
    };
    if (comesBack) {
        // Off line is held only until one poll has seen it; after the clear the board reports
        // ready, yet the answer is still 4002.
        jpsim::forceStatus(JP_STATUS_OFFLINE, -1);
        QTRY_VERIFY_WITH_TIMEOUT(offlinePolls() >= 1, kEventWaitMs);
        jpsim::clearForcedStatus();
    } else {
        jpsim::clearForcedStatus();
        // With the link gone the board stays off line for the rest of the wait.
        jpsim::setLink(false);
    }

    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->completed(), kEventWaitMs);
    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{4002});
    const auto polls = calls("GetBoardStatus", m_ptId);
    if (comesBack) {
        // Fewer than kOfflinePolls off-line polls, so it was the single earlier off-line poll, not
        // the count, that gave 4002; the last poll was ready.
        QVERIFY(offlinePolls() < PrintThread::kOfflinePolls);
        QCOMPARE(polls.back().result, (long long)JP_STATUS_READY);
    } else {
        QVERIFY(polls.size() >= size_t(PrintThread::kOfflinePolls));
        // The wait ends on a run of kOfflinePolls off-line polls in a row.
        for (size_t i = polls.size() - PrintThread::kOfflinePolls; i < polls.size(); ++i)
            QCOMPARE(polls[i].result, (long long)JP_STATUS_OFFLINE);
    }
    // The link is set back for the tests that follow.
    jpsim::setLink(true);
}

// Stop from the user interface, or the link going, while the board holds a send back: the
// send returns short, and the answer tells the two apart.
void tst_PrintThread::abortDuringBlockedSend_data()
{
    QTest::addColumn<bool>("linkDrops");
    QTest::addColumn<int>("code");
    QTest::newRow("stop") << false << 4010;
    QTest::newRow("link down") << true << 4002;
}

void tst_PrintThread::abortDuringBlockedSend()
{
    QFETCH(bool, linkDrops);
    QFETCH(int, code);
    jpsim::Config cfg = jpsim::configuration();
    // In real time, a 64 KiB buffer drained at 32 KiB/s cannot take the 524,288-byte file (2048 /
    // 8 × 4 planes × 512 lines), so a send blocks.
    cfg.timeScale = 1.0;
    cfg.bufferBytes = 64 * 1024;
    cfg.printBytesPerSec = 32 * 1024;
    QVERIFY(jpsim::configure(cfg));
    QVERIFY(writeRip(path("big.prn"), 2048, 512, 4, 1));   // 512 KiB of raster

    emit print(newPrintRequest(path("big.prn")));
    // Acts only once the print thread is actually blocked inside a send.
    QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.blockedSenders > 0; }, kEventWaitMs));
    QVERIFY(!m_recorder->completed());
    // A lost link answers 4002; Printer_Abort from the test thread, like a stop from the user
    // interface, answers 4010.
    if (linkDrops)
        jpsim::setLink(false);
    else
        Printer_Abort();

    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->completed(), kEventWaitMs);
    QCOMPARE(m_recorder->events, (QStringList{"response", "completed"}));
    QCOMPARE(m_recorder->codes, QList<int>{code});
    // The thread still closes the channel it opened.
    QCOMPARE(calls("Printer_Close", m_ptId).size(), size_t(1));
    // One status query after the short send, no wait for the board.
    QCOMPARE(calls("GetBoardStatus", m_ptId).size(), size_t(1));
    jpsim::setLink(true);
}

void tst_PrintThread::shutdownEndsWaitAtOnce()
{
    QVERIFY(writeRip(path("job.prn"), 64, 20, 4));
    // Holds the board at moving, so the print stays in its wait until the shutdown request.
    jpsim::forceStatus(JP_STATUS_MOVING, -1);
    emit print(newPrintRequest(path("job.prn")));
    QTRY_VERIFY_WITH_TIMEOUT(!calls("GetBoardStatus", m_ptId).empty(), kEventWaitMs);

    QElapsedTimer timer;
    timer.start();
    m_worker->requestShutdown();
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->completed(), kEventWaitMs);
    // The shutdown must end the wait within a second and answer 4002, not keep polling until the
    // board is ready.
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(m_recorder->codes, QList<int>{4002});
}

void tst_PrintThread::recordWithoutJobIsDropped()
{
    // One int item and no job, so there is nothing to print.
    auto* p = new _stuTransParam;
    p->Init(1, _stuTransParam::TypeInt);
    emit print(p);
    // After 200 ms there is no answer, no completion and no board call at all.
    QTest::qWait(200);
    QVERIFY(m_recorder->events.isEmpty());
    QVERIFY(jpsim::journal().empty());
}

// Runs the tests under a QCoreApplication; the .moc include is needed because Q_OBJECT classes are
// declared in this .cpp.
QTEST_GUILESS_MAIN(tst_PrintThread)
#include "tst_printthread.moc"
