// The simulated board's print path as the print thread, the job page and the calibration page use it.
#include "EventWait.h"
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include "BoardTestSupport.h"

using namespace boardtest;

namespace {

// Advances the manual clock in ticks until cond holds; false after maxMs.
bool advanceUntil(const std::function<bool()>& cond, int maxMs)
{
    // Checks cond before each 10 ms tick of the simulated clock. With maxMs 10000 that is at most
    // 1001 ticks, or 10,010 ms of board time, and no wall-clock waiting.
    for (int t = 0; t <= maxMs; t += 10) {
        if (cond()) return true;
        jpsim::advance(10);
    }
    // One last check, so a condition that becomes true on the final tick still counts.
    return cond();
}

// Cuts the file into 65,536-byte pieces with a shorter tail. For example, 100,000 bytes gives
// 65,536 and 34,464, an 84-byte header gives one piece and an empty file gives none.
std::vector<QByteArray> forwardChunks(const QByteArray& file)
{
    std::vector<QByteArray> out;
    for (int pos = 0; pos < file.size(); pos += 65536) out.push_back(file.mid(pos, 65536));
    return out;
}

// Header, then raster lines last first, as a reverse transfer sends them.
std::vector<QByteArray> reverseChunks(const QByteArray& file, int lineBytes)
{
    // The first piece is always the 84-byte header, even when nothing follows it.
    std::vector<QByteArray> out{file.left(84)};
    // Walks back from the end one line at a time until only the header is left. For 114 bytes and
    // lineBytes 10 it takes 104..113, then 94..103, then 84..93, giving four pieces. The pieces
    // match raster lines only when the part after the header is a whole number of lineBytes.
    for (int end = file.size(); end - 84 > 0; end -= lineBytes) out.push_back(file.mid(end - lineBytes, lineBytes));
    return out;
}

}  // namespace

// Each slot starts a fresh simulated board through startBoard and drives it through the exported
// Printer_*, calibration and status calls. The results are checked against the board's journal,
// captured bytes and the messages the Recorder collected.
class BoardPrintingTest : public QObject {
    Q_OBJECT

private:
    // Collects the messages the board posts. init clears it so each test sees only its own
    // progress values.
    Recorder rec;

private slots:
    void init() { rec.clear(); }
    void cleanup()
    {
        // Closes the board before the simulator is reset, so no job or blocked sender carries into
        // the next test.
        SystemClose();
        jpsim::reset();
    }

    void streamReachesBoardByteForByte_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("sends");

        // 84 + 1 x 4 x 24979 = 100,000 bytes: two sends of 65,536 and 34,464.
        QTest::newRow("forward 100000") << ripStream(8, 24979, 4, 1) << false << 2;
        // Plane line 5 bytes, 2 planes, 3 lines: header then three 10-byte lines.
        QTest::newRow("reverse 114") << ripStream(40, 3, 2, 1) << true << 4;
        // A header with no raster lines goes out as a single 84-byte send.
        QTest::newRow("header only 84") << ripHeader(8, 0, 4, 1) << false << 1;
    }

    void streamReachesBoardByteForByte()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, reverse);
        QFETCH(int, sends);

        jpsim::Config cfg;
        // 1,048,576 bytes, so even the 100,000-byte row is captured whole for the byte comparison
        // below.
        cfg.captureLimitBytes = 1 << 20;
        startBoard(rec, &cfg);

        // lineBytes 10 matches the reverse row's 5-byte plane line times 2 planes.
        const auto chunks = reverse ? reverseChunks(file, 10) : forwardChunks(file);
        // Checks the chunking itself before the board is involved, so a miscount points here and
        // not at the board.
        QCOMPARE(int(chunks.size()), sends);
        QCOMPARE(Printer_IsOpen(), 0);
        JP_HANDLE h = Printer_Open();
        QVERIFY(h != nullptr);
        QCOMPARE(Printer_IsOpen(), 1);
        QByteArray sent;
        for (const auto& c : chunks) {
            // The send helper must report every byte of each piece as accepted.
            QCOMPARE(send(c, h), c.size());
            sent += c;
        }
        QCOMPARE(Printer_Close(h), 1);
        QCOMPARE(Printer_IsOpen(), 0);

        const auto captured = jpsim::lastJobBytes();
        // Compares the capture with the pieces in sending order, so a reverse transfer must reach
        // the board in that order, not re-sorted.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(captured.data()), int(captured.size())), sent);

        // Up to 10 s of board time for the job to print and return to ready. Only then is the
        // final progress value known.
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_READY; }, 10000));
        const auto progress = rec.values(JP_MSG_PROGRESS);
        QVERIFY(!progress.empty());
        QCOMPARE(progress.back(), std::intptr_t(100));

        // One journal entry per Printer_Send shows that the helper issued exactly one call per
        // piece, with the piece's length as its first integer.
        const auto journal = jpsim::journal("Printer_Send");
        QCOMPARE(int(journal.size()), sends);
        for (std::size_t i = 0; i < chunks.size(); ++i) QCOMPARE(journal[i].ints.at(0), (long long)chunks[i].size());
    }

    // The job page counts a print as completed only if 100 % reached it before the engine saw the
    // board finished: every percentage comes in rising order and 100 is delivered before status 5.
    void progressInOrderAndCompleteBeforeFinished_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("throughput");
        QTest::addColumn<bool>("realClock");
        QTest::newRow("1 % steps") << 1 << false << false;
        QTest::newRow("5 % steps") << 5 << false << false;
        QTest::newRow("throughput mode") << 1 << true << false;
        // Runs on the real clock with coarse 10 % steps and a delaying recorder, so ordering is
        // tested against real thread timing.
        QTest::newRow("real clock, slow receiver") << 10 << false << true;
    }

    void progressInOrderAndCompleteBeforeFinished()
    {
        QFETCH(int, step);
        QFETCH(bool, throughput);
        QFETCH(bool, realClock);
        jpsim::Config cfg;
        cfg.progressStepPercent = step;
        cfg.throughput = throughput;
        if (realClock) {
            cfg.timeScale = 0.05;        // 3 s of printing in 150 ms
            cfg.finishHoldMs = 4000;     // 200 ms of "finished"
            // The slow receiver named by this row: the recorder's delayMs is set to 20.
            rec.delayMs = 20;
        }
        // The third argument is false only for the real-clock row. Its polling loop below sleeps
        // instead of calling jpsim::advance.
        startBoard(rec, &cfg, !realClock);

        const QByteArray file = ripStream(64, 500, 4, 2);   // 64,084 bytes
        JP_HANDLE h = Printer_Open();
        // Opening the channel alone already puts the board in PRINTING, before any byte arrives.
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PRINTING));
        QCOMPARE(send(file, h), file.size());
        QCOMPARE(Printer_Close(h), 1);

        int finishedSeen = 0;
        std::vector<std::intptr_t> atFinish;
        QElapsedTimer timer;
        timer.start();
        // Polls until ready, with a 20 s wall-clock cap so a stuck board fails the test instead of
        // hanging it.
        while (GetBoardStatus() != JP_STATUS_READY && timer.elapsed() < 20000) {
            const int s = GetBoardStatus();
            // finishedSeen++ == 0 holds only on the first FINISHED sighting. That takes the
            // progress snapshot exactly once, when the engine would first see the board finished.
            if (s == JP_STATUS_FINISHED && finishedSeen++ == 0) atFinish = rec.values(JP_MSG_PROGRESS);
            // Any other status during the run, such as paused or offline, fails with its number in
            // the message.
            QVERIFY2(s == JP_STATUS_PRINTING || s == JP_STATUS_FINISHED || s == JP_STATUS_READY,
                     qPrintable(QString::number(s)));
            if (realClock)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                jpsim::advance(10);
        }
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        QVERIFY(finishedSeen > 0);
        QVERIFY(!atFinish.empty());
        // 100 must already be delivered at the first FINISHED, not afterwards.
        QCOMPARE(atFinish.back(), std::intptr_t(100));

        const auto progress = rec.values(JP_MSG_PROGRESS);
        // No progress message may arrive after FINISHED was first seen.
        QCOMPARE(progress, atFinish);
        // Strictly rising, so a repeated percentage fails as well.
        for (std::size_t i = 1; i < progress.size(); ++i) QVERIFY(progress[i] > progress[i - 1]);
        // Only the manual-clock, non-throughput rows must report at least half their steps. That
        // is 50 messages at 1 % and 10 at 5 %.
        if (!throughput && !realClock) QVERIFY(progress.size() >= std::size_t(100 / step / 2));
        // Every message, not only progress, must go to the test window with the board message id.
        for (const auto& m : rec.all()) {
            QCOMPARE(m.hwnd, kWindow);
            QCOMPARE(m.msg, kBoardMsg);
        }
    }

    // Stop from the GUI while the print thread is blocked in a full buffer: the send returns short,
    // the board reports ready at once, and the channel stays dead until the print thread closes it.
    void stopWakesBlockedSend_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Printer_Abort") << "abort";
        QTest::newRow("link down") << "link";
        QTest::newRow("SystemClose") << "close";
    }

    void stopWakesBlockedSend()
    {
        QFETCH(QString, how);
        jpsim::Config cfg;
        // The first 4,096-byte send fills the buffer, so the second has to wait for the slow 1,000
        // bytes/s drain.
        cfg.bufferBytes = 4096;
        cfg.printBytesPerSec = 1000;
        startBoard(rec, &cfg);

        const QByteArray file = ripStream(1024, 100, 4, 1);
        JP_HANDLE h = Printer_Open();
        // -1 means the send has not returned yet.
        std::atomic<int> firstResult{-1}, blockedResult{-1};
        std::thread printThread([&] {
            firstResult = Printer_Send(h, file.constData(), 4096);
            blockedResult = Printer_Send(h, file.constData() + 4096, 4096);
        });
        // Waits in real time until the simulator reports the second send blocked, so the stop
        // below meets a sender that is already waiting.
        QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.blockedSenders == 1; }, kEventWaitMs));
        // Still -1, which shows the second send is really blocked and not finished early.
        QCOMPARE(blockedResult.load(), -1);

        if (how == "abort") {
            QCOMPARE(Printer_Abort(), 1);
        } else if (how == "link") {
            jpsim::setLink(false);
        } else {
            QCOMPARE(SystemClose(), 1);
        }
        // A blocked send that no stop path woke would hang this join.
        printThread.join();
        QCOMPARE(firstResult.load(), 4096);
        // The woken send returns 0, so none of the second block counts as taken.
        QCOMPARE(blockedResult.load(), 0);

        if (how == "abort") {
            // After an abort the board is ready at once. The channel stays open but dead: sends
            // give 0 and a new Open is refused until the old handle is closed.
            QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
            QCOMPARE(Printer_Send(h, file.constData(), 10), 0);
            QCOMPARE(Printer_IsOpen(), 1);
            QVERIFY(Printer_Open() == nullptr);
            QCOMPARE(Printer_Close(h), 1);
            QCOMPARE(Printer_IsOpen(), 0);
            QVERIFY(Printer_Open() != nullptr);
        } else if (how == "link") {
            // With the link down the board is offline, the channel is already gone and closing the
            // old handle fails.
            QCOMPARE(GetBoardStatus(), int(JP_STATUS_OFFLINE));
            QCOMPARE(Printer_IsOpen(), 0);
            QCOMPARE(Printer_Close(h), 0);
        } else {
            // After SystemClose the board reports status 0.
            QCOMPARE(GetBoardStatus(), 0);
        }
    }

    void abortIsAcceptedWhenNothingRuns()
    {
        startBoard(rec);
        // Abort with no job is still accepted and leaves the board ready.
        QCOMPARE(Printer_Abort(), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
    }

    // Pause holds printing, progress and a blocked sender; resume lets all three go on.
    void pauseHoldsProgress()
    {
        jpsim::Config cfg;
        // 20,000 bytes, so the first 20,000-byte send is accepted whole without blocking.
        cfg.bufferBytes = 20000;
        startBoard(rec, &cfg);
        QCOMPARE(Printer_PauseOrResume(), 0);   // nothing to pause

        const QByteArray file = ripStream(400, 200, 4, 1);   // 40,084 bytes, 3 s at least
        JP_HANDLE h = Printer_Open();
        QCOMPARE(Printer_Send(h, file.constData(), 20000), 20000);
        // 600 ms of board time, so some progress exists before the pause.
        jpsim::advance(600);
        const auto before = rec.values(JP_MSG_PROGRESS);
        QVERIFY(!before.empty());

        QCOMPARE(Printer_PauseOrResume(), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PAUSED));
        // Printed count of the first job, kept to prove nothing moves while paused.
        const std::int64_t printedAtPause = jpsim::view().jobs.at(0).printed;

        std::atomic<int> tail{-1};
        // The remaining 20,084 bytes do not fit the full buffer, so this send blocks.
        std::thread printThread([&] { tail = Printer_Send(h, file.constData() + 20000, file.size() - 20000); });
        QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.blockedSenders == 1; }, kEventWaitMs));
        // Five seconds of board time while paused: the printed count, the progress list, the
        // sender and the status must all stay where they were.
        jpsim::advance(5000);
        QCOMPARE(jpsim::view().jobs.at(0).printed, printedAtPause);
        QCOMPARE(rec.values(JP_MSG_PROGRESS), before);
        QCOMPARE(tail.load(), -1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PAUSED));

        QCOMPARE(Printer_PauseOrResume(), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PRINTING));
        // Enough board time to drain the buffer; then real time for the woken sender to run.
        jpsim::advance(2000);
        // The condition ignores the view and only watches the sender's result in real time.
        QVERIFY(jpsim::waitFor([&](const jpsim::View&) { return tail.load() != -1; }, kEventWaitMs));
        printThread.join();
        QCOMPARE(tail.load(), file.size() - 20000);
        QCOMPARE(Printer_Close(h), 1);
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_READY; }, 10000));
        // The resumed job still ends with 100 once the board is ready.
        QCOMPARE(rec.values(JP_MSG_PROGRESS).back(), std::intptr_t(100));
        QCOMPARE(Printer_PauseOrResume(), 0);   // the board has finished
    }

    // The print thread sends with a null handle when a channel was already open.
    void channelAndHandles()
    {
        jpsim::Config cfg;
        // Only 1,000 bytes are captured.
        cfg.captureLimitBytes = 1000;
        startBoard(rec, &cfg);
        const QByteArray file = ripStream(8, 4, 4, 1);

        // With no channel open, neither a null-handle send nor a null-handle close has anything to
        // act on.
        QCOMPARE(Printer_Send(nullptr, file.constData(), 10), 0);   // nothing open
        QCOMPARE(Printer_Close(nullptr), 0);
        JP_HANDLE h = Printer_Open();
        QVERIFY(h != nullptr);
        // Only one channel may be open, so a second Open is refused while h is open.
        QVERIFY(Printer_Open() == nullptr);
        // h plus one is a handle never issued. Both send and close must refuse it.
        JP_HANDLE stale = reinterpret_cast<JP_HANDLE>(reinterpret_cast<std::uintptr_t>(h) + 1);
        QCOMPARE(Printer_Send(stale, file.constData(), 10), 0);
        QCOMPARE(Printer_Close(stale), 0);
        // A null handle means the channel already open, so the whole file goes through it.
        QCOMPARE(Printer_Send(nullptr, file.constData(), file.size()), file.size());
        // A negative length and a null data pointer are refused with 0, even on the open channel.
        QCOMPARE(Printer_Send(h, file.constData(), -1), 0);
        QCOMPARE(Printer_Send(h, nullptr, 5), 0);
        // Closing by null closes h's channel. After that h itself no longer closes or sends.
        QCOMPARE(Printer_Close(nullptr), 1);
        QCOMPARE(Printer_Close(h), 0);
        QCOMPARE(Printer_Send(h, file.constData(), 10), 0);

        // A second job queues behind the first, which goes on printing what it holds.
        JP_HANDLE h2 = Printer_Open();
        // The new channel gets a different handle, and the first job is still on the board beside
        // it.
        QVERIFY(h2 != nullptr && h2 != h);
        QCOMPARE(jpsim::view().jobs.size(), std::size_t(2));
        QCOMPARE(send(file, h2), file.size());
        QCOMPARE(Printer_Close(h2), 1);
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_READY; }, 20000));
        const auto progress = rec.values(JP_MSG_PROGRESS);
        QCOMPARE(progress.back(), std::intptr_t(100));
        // Both jobs reach 100 on their own, so 100 appears exactly twice.
        QCOMPARE(std::count(progress.begin(), progress.end(), 100), 2);
    }

    // A stream shorter than its header promised never reports 100 %.
    void truncatedStreamEndsShort()
    {
        startBoard(rec);
        const QByteArray file = ripStream(100, 100, 4, 1);
        JP_HANDLE h = Printer_Open();
        // Sends only half the stream, then closes.
        QCOMPARE(Printer_Send(h, file.constData(), file.size() / 2), file.size() / 2);
        QCOMPARE(Printer_Close(h), 1);
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_READY; }, 10000));
        const auto progress = rec.values(JP_MSG_PROGRESS);
        QVERIFY(!progress.empty());
        // Half the data ends progress between 49 and 99, never at 100.
        QVERIFY(progress.back() < 100);
        QVERIFY(progress.back() >= 49);
    }

    void copyPrint_data()
    {
        QTest::addColumn<QString>("fileKind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // Six records are accepted as one copy job, so the call returns 1.
        QTest::newRow("six copies") << "good" << 6 << 1;
        QTest::newRow("no copies") << "good" << 0 << 0;
        QTest::newRow("null records") << "null" << 1 << 0;
        QTest::newRow("missing file") << "missing" << 1 << 0;
        QTest::newRow("short file") << "short" << 1 << 0;
        QTest::newRow("unterminated path") << "unterminated" << 1 << 0;
    }

    void copyPrint()
    {
        QFETCH(QString, fileKind);
        QFETCH(int, count);
        QFETCH(int, expected);
        startBoard(rec);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("copy.prn");
        QVERIFY(writeFile(path, fileKind == "short" ? ripHeader(8, 1, 4, 1).left(60) : ripStream(8, 1, 4, 1)));

        // At least one record, so the zero-count row still has a valid array to pass.
        std::vector<_MULTI_IMAGE_INFO> records(std::max(count, 1));
        // Zeroing first leaves the byte after the copied path as a terminator, because strncpy
        // copies at most size minus one bytes.
        std::memset(records.data(), 0, records.size() * sizeof(_MULTI_IMAGE_INFO));
        // The missing row names a file that was never written.
        const QByteArray local = (fileKind == "missing" ? dir.filePath("none.prn") : path).toLocal8Bit();
        for (auto& r : records) {
            std::strncpy(r.szFilePath, local.constData(), sizeof r.szFilePath - 1);
            // Fills the whole path field with 'a', so it has no terminator.
            if (fileKind == "unterminated") std::memset(r.szFilePath, 'a', sizeof r.szFilePath);
            r.dWidth = 2;
            r.dHeight = 3;
        }
        const std::vector<char> zero(JP_MULTI_IMAGE_ZERO_BLOCK_SIZE, 0);
        const int result = OpenMulitImagePrinter2(fileKind == "null" ? nullptr : records.data(), count, 9.0, 5.0,
                                                  false, zero.data());
        QCOMPARE(result, expected);
        // Every refused row must leave the board ready, with no job started.
        if (!expected) {
            QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
            return;
        }
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PRINTING));
        // The board's job holds one image per record.
        QCOMPARE(jpsim::view().jobs.at(0).images, count);
        // No channel is involved: a stream job can queue behind the copy job.
        QCOMPARE(Printer_IsOpen(), 0);
        // 6 * 2000 + 1000 = 13,000 ms of board time for the six-copy job to finish.
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_FINISHED; }, 6 * 2000 + 1000));
        QCOMPARE(rec.values(JP_MSG_PROGRESS).back(), std::intptr_t(100));
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_READY; }, 1000));
    }

    void calibrationCommand_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("expected");
        // Each listed pattern number is accepted with result 1 when the board is idle.
        for (int p : {1, 2, 3, 4, 5, 6, 9, 13, 15, 16, 18, 22})
            QTest::newRow(qPrintable(QString("pattern %1").arg(p))) << p << false << 1;
        // Patterns 7 and 0 are refused with 0.
        QTest::newRow("pattern 7") << 7 << false << 0;
        QTest::newRow("pattern 0") << 0 << false << 0;
        // The busy row opens a channel first, and the command then returns 2.
        QTest::newRow("busy") << 13 << true << 2;
    }

    void calibrationCommand()
    {
        QFETCH(int, pattern);
        QFETCH(bool, busy);
        QFETCH(int, expected);
        startBoard(rec);
        _PRINTER_SETTING ps;
        std::memset(&ps, 0, sizeof ps);
        jp_put<std::uint8_t>(ps, jp_ps::bSprayWhileIdle, 1);
        ps.calibration.nStepPerHead = 1234;
        // An open print channel makes the board busy for a calibration command.
        if (busy) QVERIFY(Printer_Open() != nullptr);

        QCOMPARE(SendCalibrateCmd(pattern, 0, &ps), expected);
        if (expected != 1) return;
        // The engine's wait must not end early: the job is on the board at once.
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PRINTING));
        _PRINTER_SETTING stored;
        // Reads the printer setting the board stored. It must equal the block passed, byte for
        // byte.
        jpsim::record(stored);
        QCOMPARE(std::memcmp(&stored, &ps, sizeof ps), 0);
        // A second command while the first calibration still prints is refused as busy.
        QCOMPARE(SendCalibrateCmd(pattern, 0, &ps), int(JP_CALIBRATE_BUSY));
        // Up to 9 s of board time for the calibration print to finish, with 100 as its last
        // progress value.
        QVERIFY(advanceUntil([] { return GetBoardStatus() == JP_STATUS_FINISHED; }, 9000));
        QCOMPARE(rec.values(JP_MSG_PROGRESS).back(), std::intptr_t(100));
    }

    // The calibration page stops a calibration print with Printer_Abort; the engine's poll then
    // sees ready.
    void abortEndsCalibration()
    {
        startBoard(rec);
        _PRINTER_SETTING ps;
        std::memset(&ps, 0, sizeof ps);
        QCOMPARE(SendCalibrateCmd(1, 0, &ps), 1);
        // One second in, the calibration is still printing when the abort comes.
        jpsim::advance(1000);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PRINTING));
        QCOMPARE(Printer_Abort(), 1);
        // The board is ready immediately after the abort, without advancing the clock.
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        const auto progress = rec.values(JP_MSG_PROGRESS);
        // Ten more seconds of board time add no progress message, so the aborted job does not
        // report on.
        jpsim::advance(10000);
        QCOMPARE(rec.values(JP_MSG_PROGRESS), progress);
    }
};

// Runs the tests without a GUI event loop.
QTEST_GUILESS_MAIN(BoardPrintingTest)
#include "tst_boardprinting.moc"
