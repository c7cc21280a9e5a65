// The library called from the GUI, hardware and print threads at once, as the program does.
#include "EventWait.h"
#include <QtTest>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "BoardTestSupport.h"

using namespace boardtest;
using namespace std::chrono_literals;

class BoardConcurrencyTest : public QObject {
    Q_OBJECT

private:
    Recorder rec;

private slots:
    // Runs after each test function: closing the library and resetting the simulator keeps one
    // test's threads, jobs and settings out of the next.
    void cleanup()
    {
        SystemClose();
        jpsim::reset();
    }

    void threeThreads()
    {
        jpsim::Config cfg;
        cfg.timeScale = 0.02;          // a 3 s print lasts 60 ms
        cfg.bufferBytes = 96 * 1024;   // the print thread blocks now and then
        cfg.moveMs = 500;
        // The third argument is the manual-clock switch used elsewhere with startBoard; false lets
        // the board run on its own clock, so the three threads race against real time.
        startBoard(rec, &cfg, false);

        const QByteArray file = ripStream(2000, 200, 4, 1);   // about 200 KB
        std::atomic<bool> stop{false};
        // shortSends counts every send that returned less than asked; badSends counts only those
        // that returned neither the full length nor 0. torn counts head reads whose heads
        // disagree.
        std::atomic<int> prints{0}, shortSends{0}, badSends{0}, torn{0}, pausedSeen{0}, aborts{0};

        // Print thread: open, stream in 64 KiB chunks, close, wait for 1 or 5.
        std::thread pt([&] {
            while (!stop) {
                JP_HANDLE h = nullptr;
                // opened is true when no job was open and this thread opens one. Otherwise h stays
                // null and the chunks go into the job that is already open.
                const bool opened = Printer_IsOpen() == 0;
                if (opened) {
                    h = Printer_Open();
                    if (!h) {
                        // A null handle means no job was opened, so retry after 1 ms instead of
                        // sending on nothing.
                        std::this_thread::sleep_for(1ms);
                        continue;
                    }
                }
                bool ok = true;
                // About 200 KB in 64 KiB steps is four chunks, the last one shorter. The loop
                // stops at the first short send.
                for (int pos = 0; pos < file.size() && ok; pos += 65536) {
                    const int len = std::min(65536, file.size() - pos);
                    const int r = Printer_Send(h, file.constData() + pos, len);
                    if (r != len) {
                        ok = false;
                        // A return of 0 means the chunk was refused whole, which is allowed. Any
                        // other short count means a partial send, and the final check requires
                        // there to be none.
                        if (r != 0) ++badSends;
                        ++shortSends;
                    }
                }
                // Close after a full send, or when this thread opened the job itself. A job it did
                // not open is not closed after a failed send.
                if (ok || opened) Printer_Close(h);
                if (!ok) continue;
                // Waits at most 2000 polls of 1 ms, about 2 s, for READY or FINISHED before the
                // next open. stop ends the wait early.
                for (int i = 0; i < 2000 && !stop; ++i) {
                    const int s = GetBoardStatus();
                    if (s == JP_STATUS_READY || s == JP_STATUS_FINISHED) break;
                    std::this_thread::sleep_for(1ms);
                }
                ++prints;
            }
        });

        // Hardware thread: status timers, preparation records, head commands, pause and resume.
        std::thread hw([&] {
            // A fixed seed makes this thread's sequence of pause and move choices repeatable; how
            // it interleaves with the other threads still varies.
            std::mt19937 rnd(1);
            _PRINTER_SETTING ps;
            std::memset(&ps, 0, sizeof ps);
            _REALTIME_INFO heads[JP_MAX_HEADS];
            for (int k = 0; !stop; ++k) {
                GetBoardStatus();
                GetBoardError();
                jp_put<std::int32_t>(ps, jp_ps::nResolutionX, k);
                SetLanguage(0);
                SetPrinterSetting_API(&ps);
                _JOB_SETTING js{};
                SetSJobSetting(&js);
                std::memset(heads, 0, sizeof heads);
                int count = 0;
                // All heads get the same target, 30 + k % 20 (30 to 49), in one call. A GUI read
                // that mixes two such writes shows up as torn.
                if (GetRealTimeInfo2(heads, &count, 32)) {
                    for (int i = 0; i < count; ++i) heads[i].fSetTemperature = float(30 + k % 20);
                    SetRealTimeInfo2(heads, count, JP_RT_SET_TEMPERATURE);
                }
                // Roughly one pass in 8 pauses. Only when the pause is accepted does it toggle
                // back after 2 ms.
                if (rnd() % 8 == 0 && Printer_PauseOrResume()) {
                    if (GetBoardStatus() == JP_STATUS_PAUSED) ++pausedSeen;
                    std::this_thread::sleep_for(2ms);
                    Printer_PauseOrResume();
                }
                // Roughly one pass in 16 issues a move with a code from 1 to 6. It may be refused
                // while a print runs.
                if (rnd() % 16 == 0) MoveCmd(1 + int(rnd() % 6), 100, 1);
                std::this_thread::sleep_for(1ms);
            }
        });

        // GUI thread: head tables, record read-modify-writes, the job page's stop.
        std::thread gui([&] {
            std::mt19937 rnd(2);
            _REALTIME_INFO heads[JP_MAX_HEADS];
            for (int k = 0; !stop; ++k) {
                std::memset(heads, 0, sizeof heads);
                int count = 0;
                // The hardware thread writes one value to every head at once, so any head that
                // differs from head 0 means the read was not a whole snapshot.
                if (GetRealTimeInfo2(heads, &count, 12)) {
                    for (int i = 1; i < count; ++i) {
                        if (heads[i].fSetTemperature != heads[0].fSetTemperature) ++torn;
                    }
                }
                _BOARD_DATA bd;
                // Read-modify-write of board record 0, racing the hardware thread's setting
                // writes.
                if (GetBoardData(0, &bd, 48)) {
                    bd.fDoubleYRatio = 1.0f + float(k % 10) / 100.0f;
                    SetBoardData(0, &bd, 48);
                }
                unsigned word = 0;
                if (GetUVStatus(&word)) SetUVStatus(word ^ JP_UV_LEFT_ON);
                // Roughly one pass in 40 aborts the job. The test needs at least one abort in the
                // 1.5 s run.
                if (rnd() % 40 == 0) {
                    Printer_Abort();
                    ++aborts;
                }
                GetBoardStatus();
                std::this_thread::sleep_for(1ms);
            }
        });

        std::this_thread::sleep_for(1500ms);
        stop = true;
        // The hardware and GUI loops end as soon as they see stop. The print thread may be blocked
        // or paused, so it is joined only after the abort below.
        hw.join();
        gui.join();
        // A late resume may have paused the next print; the job page's stop releases the sender.
        Printer_Abort();
        pt.join();

        QVERIFY(prints.load() > 0);
        QCOMPARE(badSends.load(), 0);   // a send takes all bytes or none
        QCOMPARE(torn.load(), 0);       // head reads are whole snapshots
        QVERIFY(aborts.load() > 0);
        // Waits until no send is blocked and the board shows a settled or running state, before
        // the final abort.
        QVERIFY(jpsim::waitFor(
            [](const jpsim::View& v) {
                return v.blockedSenders == 0 && (v.status == JP_STATUS_READY || v.status == JP_STATUS_FINISHED ||
                                                 v.status == JP_STATUS_MOVING || v.status == JP_STATUS_PRINTING);
            }, kEventWaitMs));
        // Whatever ran, the board can still take a clean print to the end.
        QCOMPARE(Printer_Abort(), 1);
        // If a job is still open after the abort, close it with a null handle, then wait for Idle
        // so the clean print below starts from rest.
        if (Printer_IsOpen()) Printer_Close(nullptr);
        QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.activity == jpsim::Activity::Idle; }, kEventWaitMs));
        // Clearing here means the progress values checked below come only from the final print.
        rec.clear();
        JP_HANDLE h = Printer_Open();
        QVERIFY(h != nullptr);
        QCOMPARE(send(file, h), file.size());
        QCOMPARE(Printer_Close(h), 1);
        QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.status == JP_STATUS_READY; }, kEventWaitMs));
        QCOMPARE(rec.values(JP_MSG_PROGRESS).back(), std::intptr_t(100));
        // These counts depend on scheduling and are only logged, not checked.
        qInfo("prints %d, short sends %d, pauses seen %d, aborts %d", prints.load(), shortSends.load(),
              pausedSeen.load(), aborts.load());
    }

    // Stop while the print thread is blocked, with every other thread polling.
    void stopDuringBlockedSendWhilePolling()
    {
        jpsim::Config cfg;
        // A 1000-byte buffer drained at 100 bytes/s: the first 1000-byte send fills it, and the
        // second would wait about 10 s.
        cfg.bufferBytes = 1000;
        cfg.printBytesPerSec = 100;
        startBoard(rec, &cfg, false);
        std::atomic<bool> stop{false};
        // Keeps GetBoardStatus busy on another thread the whole time, so pause and abort must get
        // through while it polls.
        std::thread poller([&] {
            while (!stop) GetBoardStatus();
        });
        JP_HANDLE h = Printer_Open();
        const QByteArray data(1000, 'd');
        QCOMPARE(send(data, h), 1000);
        std::atomic<int> result{-1};
        std::thread pt([&] { result = send(data, h); });
        // Continue only once the simulator reports exactly one blocked sender, so the pause below
        // meets a send that is really waiting.
        QVERIFY(jpsim::waitFor([](const jpsim::View& v) { return v.blockedSenders == 1; }, kEventWaitMs));
        // Pause from the hardware thread does not wait for the blocked sender.
        std::atomic<int> paused{-1};
        // Joining right away would hang if the pause waited on the blocked send.
        std::thread hwThread([&] { paused = Printer_PauseOrResume(); });
        hwThread.join();
        QCOMPARE(paused.load(), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_PAUSED));
        // The abort releases the blocked send, which returns 0 (nothing taken), and the board goes
        // back to READY.
        QCOMPARE(Printer_Abort(), 1);
        pt.join();
        QCOMPARE(result.load(), 0);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        // The poller stops last, so it polls through the whole pause and abort sequence.
        stop = true;
        poller.join();
    }
};

QTEST_GUILESS_MAIN(BoardConcurrencyTest)
#include "tst_boardconcurrency.moc"
