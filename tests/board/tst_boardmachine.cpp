// Motion, measuring, heads, firmware, waveforms, link, messages, faults and the journal.
#include "EventWait.h"
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "BoardTestSupport.h"

using namespace boardtest;

namespace {

// Moves the simulated clock ahead by ms and reads the status then. A check at durationMs - 10 and
// another 10 ms later bracket the end of an operation.
int statusAfter(int ms)
{
    jpsim::advance(ms);
    return GetBoardStatus();
}

// Builds a header of JP_WAVE_HEADER_SIZE bytes followed by fileSize payload bytes. The waveform
// rows show a packet is refused when byte 0 or byte 19 differs from the values set here. The
// payload is i * 13 mod 256, so it is not all zero.
std::vector<unsigned char> wavePacket(int head, int fileSize)
{
    std::vector<unsigned char> p(JP_WAVE_HEADER_SIZE + fileSize, 0);
    p[0] = JP_WAVE_MAGIC;
    p[2] = static_cast<unsigned char>(head);
    p[19] = 1;
    for (int i = 0; i < fileSize; ++i) p[JP_WAVE_HEADER_SIZE + i] = static_cast<unsigned char>(i * 13);
    return p;
}

}  // namespace

class BoardMachineTest : public QObject {
    Q_OBJECT

private:
    Recorder rec;

private slots:
    void init()
    {
        rec.clear();
        startBoard(rec);
        jpsim::advance(0);   // hand on the link message of SetMessageWindow
        // Cleared again so the link message from start-up is not counted. For example,
        // linkDownAndUp expects exactly {0, 1}.
        rec.clear();
    }
    void cleanup()
    {
        SystemClose();
        jpsim::reset();
    }

    // Carriage and belt moves end when the status leaves 7, lifts when it is 1.
    void moves_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<qint64>("z");
        // Each row moves 500 along one axis, with the sign giving the direction: codes 1 and 2 on
        // x, 3 and 4 on y, 5 and 6 on z.
        QTest::newRow("carriage left") << 1 << 1500 << qint64(-500) << qint64(0) << qint64(0);
        QTest::newRow("carriage right") << 2 << 1500 << qint64(500) << qint64(0) << qint64(0);
        QTest::newRow("belt 3") << 3 << 1500 << qint64(0) << qint64(500) << qint64(0);
        QTest::newRow("belt 4") << 4 << 1500 << qint64(0) << qint64(-500) << qint64(0);
        QTest::newRow("lift") << 5 << 2000 << qint64(0) << qint64(0) << qint64(500);
        QTest::newRow("lower") << 6 << 2000 << qint64(0) << qint64(0) << qint64(-500);
    }

    void moves()
    {
        QFETCH(int, code);
        QFETCH(int, durationMs);
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QFETCH(qint64, z);
        // The status reads MOVING right after the call, still 10 ms before the row's duration, and
        // READY exactly at it.
        QCOMPARE(MoveCmd(code, 500, 3), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        QCOMPARE(statusAfter(durationMs - 10), int(JP_STATUS_MOVING));
        QCOMPARE(statusAfter(10), int(JP_STATUS_READY));
        const auto v = jpsim::view();
        QCOMPARE(qint64(v.x), x);
        QCOMPARE(qint64(v.y), y);
        QCOMPARE(qint64(v.z), z);
    }

    void movesRefused_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("code");
        QTest::newRow("code 0") << "idle" << 0;
        QTest::newRow("code 7") << "idle" << 7;
        QTest::newRow("printing") << "printing" << 5;
        QTest::newRow("paused") << "paused" << 1;
        QTest::newRow("updating firmware") << "updating" << 2;
    }

    // Each situation is set up first; the move must then be refused with error 83 and leave the
    // status untouched.
    void movesRefused()
    {
        QFETCH(QString, situation);
        QFETCH(int, code);
        if (situation == "printing" || situation == "paused") {
            QVERIFY(Printer_Open() != nullptr);
            if (situation == "paused") QCOMPARE(Printer_PauseOrResume(), 1);
        } else if (situation == "updating") {
            // Any non-empty image puts the board into an update, which is enough to block moves.
            const unsigned char image[16] = {1};
            QCOMPARE(BeginUpdating(image, sizeof image), 1);
        }
        const int before = GetBoardStatus();
        QCOMPARE(MoveCmd(code, 100, 1), 0);
        QCOMPARE(GetBoardError(), 83);
        QCOMPARE(GetBoardStatus(), before);
    }

    // A second lift must be accepted: it replaces the running one.
    void newMoveReplacesRunningOne()
    {
        // The first lift runs for 1000 ms before a second one is issued.
        QCOMPARE(MoveCmd(5, 1000, 1), 1);
        jpsim::advance(1000);
        QCOMPARE(MoveCmd(5, 1000, 1), 1);
        // The second lift runs a full 2000 ms from its own start (1500 + 500). z ends at 1500,
        // more than the second lift's 1000 alone, so the distance already covered is kept.
        QCOMPARE(statusAfter(1500), int(JP_STATUS_MOVING));
        QCOMPARE(statusAfter(500), int(JP_STATUS_READY));
        QCOMPARE(qint64(jpsim::view().z), qint64(1500));
    }

    void stopAndMeasure()
    {
        QCOMPARE(MoveCmd(2, 1000, 1), 1);
        // The carriage is stopped 750 ms into a 1000 move. x stays where it had got to, 500, and
        // the board is READY at once.
        jpsim::advance(750);
        QCOMPARE(SendJetCommand(JP_JET_STOP_MOTION, 0), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        QCOMPARE(qint64(jpsim::view().x), qint64(500));

        QCOMPARE(SendJetCommand(JP_JET_MEASURE, 1), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        // A measurement shows as MOVING for 4000 ms (3990 + 10).
        QCOMPARE(statusAfter(3990), int(JP_STATUS_MOVING));
        QCOMPARE(statusAfter(10), int(JP_STATUS_READY));

        QCOMPARE(SendJetCommand(JP_JET_MEASURE, 1), 1);
        jpsim::advance(1000);
        // Cancelling 1000 ms into a measurement returns the board to READY at once.
        QCOMPARE(SendJetCommand(JP_JET_CANCEL_MEASURE, 1), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));

        QCOMPARE(SendJetCommand(JP_JET_MEASURE, 1), 1);
        // The motion stop also ends a measurement.
        QCOMPARE(SendJetCommand(JP_JET_STOP_MOTION, 0), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));

        // Cancelling a measurement leaves a move alone; unknown commands are accepted.
        QCOMPARE(MoveCmd(1, 10, 1), 1);
        QCOMPARE(SendJetCommand(JP_JET_CANCEL_MEASURE, 1), 1);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        QCOMPARE(SendJetCommand(99, 5), 1);

        QVERIFY(Printer_Open() != nullptr);
        // With a print job open, a measurement is refused.
        QCOMPARE(SendJetCommand(JP_JET_MEASURE, 1), 0);
    }

    void firmwareUpdate_data()
    {
        QTest::addColumn<bool>("failMidway");
        QTest::newRow("succeeds") << false;
        QTest::newRow("fails midway") << true;
    }

    void firmwareUpdate()
    {
        QFETCH(bool, failMidway);
        jpsim::failFirmwareMidway(failMidway);
        // Only 2048 of the 3072 bytes are passed, so the stored size must come from the length
        // argument, not the buffer.
        std::vector<unsigned char> buffer(3072, 0);
        for (int i = 0; i < 2048; ++i) buffer[i] = static_cast<unsigned char>(i);
        QCOMPARE(BeginUpdating(buffer.data(), 2048), 1);
        // An update shows as MOVING, and a second BeginUpdating is refused while it runs.
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        QCOMPARE(BeginUpdating(buffer.data(), 2048), 0);   // one update at a time
        QVERIFY(Printer_Open() != nullptr);                  // a print waits its turn
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        QCOMPARE(Printer_Abort(), 1);

        int polls = 0;
        // Polls in 100 ms steps, giving up after 100 (10 s). polls ends at 25 (2.5 s) for a
        // failing update and 50 (5 s) for a good one.
        while (GetBoardStatus() != JP_STATUS_READY && polls < 100) {
            jpsim::advance(100);
            ++polls;
        }
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        const auto events = rec.values(JP_MSG_EVENT);
        const auto v = jpsim::view();
        if (failMidway) {
            QCOMPARE(polls, 25);
            // A failed update raises only UPGRADING, sets error 1, and leaves no firmware stored.
            QCOMPARE(events, (std::vector<std::intptr_t>{std::intptr_t(JP_EVENT_UPGRADING)}));
            QCOMPARE(GetBoardError(), 1);
            QCOMPARE(v.firmwareSize, std::uint64_t(0));
        } else {
            QCOMPARE(polls, 50);
            QCOMPARE(events, (std::vector<std::intptr_t>{std::intptr_t(JP_EVENT_UPGRADING),
                                                         std::intptr_t(JP_EVENT_UPGRADE_DONE)}));
            QCOMPARE(v.firmwareSize, std::uint64_t(2048));
            QCOMPARE(v.firmwareUpdates, 1);
            // The second integer journaled for the BeginUpdating call equals the CRC the simulator
            // stored with the firmware.
            QCOMPARE(jpsim::journal("BeginUpdating").at(0).ints.at(1), (long long)v.firmwareCrc);
        }
    }

    void firmwareRefused()
    {
        const unsigned char image[4] = {1, 2, 3, 4};
        // Zero length, null image, an open print and a down link are each refused. The print is
        // aborted first so the link is the only cause in the last case.
        QCOMPARE(BeginUpdating(image, 0), 0);
        QCOMPARE(BeginUpdating(nullptr, 4), 0);
        QVERIFY(Printer_Open() != nullptr);
        QCOMPARE(BeginUpdating(image, 4), 0);
        QCOMPARE(Printer_Abort(), 1);
        jpsim::setLink(false);
        QCOMPARE(BeginUpdating(image, 4), 0);
        // No refused update raises any event.
        QVERIFY(rec.values(JP_MSG_EVENT).empty());
    }

    void waveform_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("breakByte");
        QTest::addColumn<int>("expected");
        // Heads 0 to 15 are accepted and 16 is refused. breakByte names a header byte to corrupt,
        // and fileSize -1 means a packet one byte shorter than the header.
        QTest::newRow("head 11") << 11 << 300 << -1 << 1;
        QTest::newRow("head 0, empty file") << 0 << 0 << -1 << 1;
        QTest::newRow("head 15") << 15 << 10 << -1 << 1;
        QTest::newRow("head 16") << 16 << 10 << -1 << 0;
        QTest::newRow("wrong magic") << 1 << 10 << 0 << 0;
        QTest::newRow("byte 19 not 1") << 1 << 10 << 19 << 0;
        QTest::newRow("short packet") << 1 << -1 << -1 << 0;
    }

    void waveform()
    {
        QFETCH(int, head);
        QFETCH(int, fileSize);
        QFETCH(int, breakByte);
        QFETCH(int, expected);
        auto packet = wavePacket(head, std::max(fileSize, 0));
        // XOR with 0xFF always changes the byte, whatever it held.
        if (breakByte >= 0) packet[breakByte] ^= 0xFF;
        const int length = fileSize < 0 ? JP_WAVE_HEADER_SIZE - 1 : int(packet.size());
        QCOMPARE(Down382WaveForm(packet.data(), length, 0), expected);
        const auto v = jpsim::view();
        if (expected) {
            // The stored size for the head is the payload length; the header is not counted.
            QCOMPARE(v.waveSize[head], std::uint64_t(fileSize));
            const auto entry = jpsim::journal("Down382WaveForm").back();
            // The journal keeps only the header bytes of the packet, with the head index at byte
            // 2.
            QCOMPARE(int(entry.blob.size()), JP_WAVE_HEADER_SIZE);
            QCOMPARE(int(entry.blob[2]), head);
        } else {
            // A refused packet leaves every head's stored size at zero.
            for (auto s : v.waveSize) QCOMPARE(s, std::uint64_t(0));
        }
    }

    // The current temperature follows the set one; a GUI read during a HW write sees whole heads.
    void headTemperaturesAndVoltages()
    {
        _REALTIME_INFO heads[JP_MAX_HEADS];
        int count = 0;
        // Zeroing the buffer and count before each read means stale values cannot pass a check.
        auto read = [&] {
            std::memset(heads, 0, sizeof heads);
            count = 0;
            return GetRealTimeInfo2(heads, &count, 160);
        };
        QCOMPARE(read(), 1);
        QCOMPARE(heads[0].fCurTemperature, 25.0f);
        jpsim::advance(2500);
        QCOMPARE(read(), 1);
        QCOMPARE(heads[1].fCurTemperature, 32.5f);
        jpsim::advance(2500);
        QCOMPARE(read(), 1);
        QCOMPARE(heads[1].fCurTemperature, 40.0f);

        heads[0].fSetTemperature = 60.0f;
        heads[0].fAdjustVoltage[0] = 9.0f;   // not in the mask: ignored
        // The mask selects which fields are applied: the set temperature is written, and the
        // voltage reads back as 0.
        QCOMPARE(SetRealTimeInfo2(heads, count, JP_RT_SET_TEMPERATURE), 1);
        jpsim::advance(2500);
        QCOMPARE(read(), 1);
        QCOMPARE(heads[0].fSetTemperature, 60.0f);
        QCOMPARE(heads[0].fCurTemperature, 50.0f);
        QCOMPARE(heads[0].fAdjustVoltage[0], 0.0f);

        // After the pin, head 2 still reads 35.26 ten seconds later instead of moving toward its
        // set temperature.
        QVERIFY(jpsim::setHeadCurrentTemp(2, 35.26f));
        jpsim::advance(10000);
        QCOMPARE(read(), 1);
        QCOMPARE(heads[2].fCurTemperature, 35.26f);

        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < 4; ++j) {
                // Gives each head distinct values: head 3 slot 2 gets 3 * 4 + 2 = 14, and the base
                // voltage for slot 3 is 20 + 3 = 23.
                heads[i].fAdjustVoltage[j] = float(i * 4 + j);
                heads[i].fBaseVoltage[j] = 20.0f + float(j);
            }
        }
        // Both mask bits in one call write both voltage arrays at once.
        QCOMPARE(SetRealTimeInfo2(heads, count, JP_RT_ADJUST_VOLTAGE | JP_RT_BASE_VOLTAGE), 1);
        QCOMPARE(read(), 1);
        QCOMPARE(heads[3].fAdjustVoltage[2], 14.0f);
        QCOMPARE(heads[3].fBaseVoltage[3], 23.0f);

        // A value the board cannot take refuses the whole write.
        heads[0].fBaseVoltage[0] = 99.0f;
        heads[3].fBaseVoltage[1] = std::numeric_limits<float>::infinity();
        QCOMPARE(SetRealTimeInfo2(heads, count, JP_RT_BASE_VOLTAGE), 0);
        QCOMPARE(read(), 1);
        // Head 0's base voltage stays 20 because the whole write was refused, not only head 3's
        // value.
        QCOMPARE(heads[0].fBaseVoltage[0], 20.0f);

        // A zero count is an empty write and succeeds. A null array, a negative count, and a null
        // count pointer on read are refused.
        QCOMPARE(SetRealTimeInfo2(heads, 0, JP_RT_BASE_VOLTAGE), 1);
        QCOMPARE(SetRealTimeInfo2(nullptr, 2, JP_RT_BASE_VOLTAGE), 0);
        QCOMPARE(SetRealTimeInfo2(heads, -1, JP_RT_BASE_VOLTAGE), 0);
        QCOMPARE(GetRealTimeInfo2(heads, nullptr, 12), 0);
    }

    void headCount()
    {
        _REALTIME_INFO heads[JP_MAX_HEADS];
        int count = 0;
        // With 6 heads, index 5 is named Head6, so names count from 1.
        QVERIFY(jpsim::setHeads(6));
        QCOMPARE(GetRealTimeInfo2(heads, &count, 12), 1);
        QCOMPARE(count, 6);
        QCOMPARE(QString(heads[5].szHeadName), QString("Head6"));
        // The second argument sets the voltage count per head; the last of 16 heads reports 16.
        QVERIFY(jpsim::setHeads(16, 16));
        QCOMPARE(GetRealTimeInfo2(heads, &count, 12), 1);
        QCOMPARE(count, 16);
        QCOMPARE(heads[15].nVoltageNum, 16);
        // 17 heads are refused.
        QVERIFY(!jpsim::setHeads(17));
        QVERIFY(jpsim::setHeads(0));
        // -1 is a marker: a read with zero heads must still succeed and overwrite it with 0.
        count = -1;
        QCOMPARE(GetRealTimeInfo2(heads, &count, 12), 1);
        QCOMPARE(count, 0);
    }

    // Off line every board call fails; the window learns the link state from message 22.
    void linkDownAndUp()
    {
        // A lift is running when the link drops. Going offline leaves the board Idle, so the lift
        // is not resumed.
        QCOMPARE(MoveCmd(5, 100, 1), 1);
        jpsim::setLink(false);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_OFFLINE));
        QCOMPARE(jpsim::view().activity, jpsim::Activity::Idle);

        _PRINTER_SETTING ps{};
        _BOARD_SETTING bs{};
        _REALTIME_INFO heads[JP_MAX_HEADS];
        const auto packet = wavePacket(1, 4);
        const unsigned char image[4] = {1};
        _MULTI_IMAGE_INFO img{};
        QVERIFY(Printer_Open() == nullptr);
        QCOMPARE(Printer_IsOpen(), 0);
        QCOMPARE(Printer_Abort(), 0);
        QCOMPARE(Printer_PauseOrResume(), 0);
        QCOMPARE(OpenMulitImagePrinter2(&img, 1, 1, 1, false, nullptr), 0);
        QCOMPARE(MoveCmd(5, 100, 1), 0);
        QCOMPARE(SendJetCommand(JP_JET_MEASURE, 1), 0);
        QCOMPARE(SendCalibrateCmd(1, 0, &ps), 0);
        QCOMPARE(SetPrinterSetting_API(&ps), 0);
        QCOMPARE(SetBoardSetting(&bs), 0);
        QCOMPARE(SetRealTimeInfo2(heads, 1, JP_RT_SET_TEMPERATURE), 0);
        QCOMPARE(Down382WaveForm(packet.data(), int(packet.size()), 0), 0);
        QCOMPARE(BeginUpdating(image, 4), 0);
        QCOMPARE(SetWhiteInkCycleParam(_WHITE_INK_CYCLE_PARAM{}), 0);

        jpsim::setLink(true);
        // Restoring the link brings READY at once. advance(0) then delivers both link messages,
        // down (0) then up (1).
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        jpsim::advance(0);
        QCOMPARE(rec.values(JP_MSG_LINK), (std::vector<std::intptr_t>{0, 1}));
    }

    void bootSequence()
    {
        SystemClose();
        rec.clear();
        jpsim::Config cfg;
        cfg.bootMs = 3000;
        // Restarts with a 3000 ms boot. The status stays OFFLINE and moves are refused until the
        // boot time has passed.
        startBoard(rec, &cfg);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_OFFLINE));
        QCOMPARE(MoveCmd(1, 1, 1), 0);
        QCOMPARE(statusAfter(2990), int(JP_STATUS_OFFLINE));
        QCOMPARE(statusAfter(10), int(JP_STATUS_READY));
        const auto all = rec.all();
        // Boot sends exactly three messages in order: the DSP event, the head-board event, then
        // link up (1).
        QCOMPARE(int(all.size()), 3);
        QCOMPARE(all[0].wParam, std::uintptr_t(JP_MSG_EVENT));
        QCOMPARE(all[0].lParam, std::intptr_t(JP_EVENT_INIT_DSP));
        QCOMPARE(all[1].lParam, std::intptr_t(JP_EVENT_INIT_HEAD_BOARD));
        QCOMPARE(all[2].wParam, std::uintptr_t(JP_MSG_LINK));
        QCOMPARE(all[2].lParam, std::intptr_t(1));
        QCOMPARE(SystemInit(), 1);   // a second start changes nothing
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
    }

    // Messages before the window is registered are dropped; registering tells the link state.
    void windowRegistration()
    {
        SystemClose();
        rec.clear();
        jpsim::reset();
        // With a manual clock, messages go out only when the test advances time.
        jpsim::useManualClock(true);
        // Registering a window before SystemInit is refused.
        QCOMPARE(SetMessageWindow(kWindow, kBoardMsg), 0);   // not started
        QCOMPARE(SystemInit(), 1);
        SetMessageCallback(&Recorder::callback, &rec);
        // A callback is set but no window is registered yet, so this event is dropped even after
        // 100 ms.
        jpsim::raiseEvent(0x1234);
        jpsim::advance(100);
        QVERIFY(rec.all().empty());
        // Registering the window first reports the link state, then delivers the message posted
        // after it.
        QCOMPARE(SetMessageWindow(kWindow, kBoardMsg), 1);
        jpsim::postMessage(19, 7);
        jpsim::advance(10);
        const auto all = rec.all();
        QCOMPARE(int(all.size()), 2);
        QCOMPARE(all[0].wParam, std::uintptr_t(JP_MSG_LINK));
        QCOMPARE(all[1].wParam, std::uintptr_t(19));
        QCOMPARE(all[1].lParam, std::intptr_t(7));
    }

    // After SystemClose has returned no callback runs, whoever was delivering.
    void noMessageAfterSystemClose_data()
    {
        QTest::addColumn<bool>("manualClock");
        QTest::newRow("board thread") << false;
        QTest::newRow("manual clock on another thread") << true;
    }

    void noMessageAfterSystemClose()
    {
        QFETCH(bool, manualClock);
        SystemClose();
        rec.clear();
        std::atomic<bool> closed{false};
        // The recorder gets the flag so it can count any callback that runs once closed is set.
        rec.watchClose(&closed);
        // At 2 ms per callback, 200 messages need at least 400 ms, so the close lands while many
        // are still queued.
        rec.delayMs = 2;
        startBoard(rec, nullptr, manualClock);
        for (int i = 0; i < 200; ++i) jpsim::postMessage(58, i);
        std::atomic<bool> stop{false};
        std::thread advancer;
        // With a manual clock, this thread advances time, so delivery happens on the advancer
        // thread rather than the board thread.
        if (manualClock) {
            advancer = std::thread([&] {
                while (!stop) jpsim::advance(10);
            });
        }
        // Waiting for at least 5 deliveries makes sure the close happens mid-stream.
        QVERIFY(jpsim::waitFor([&](const jpsim::View&) { return rec.values(58).size() >= 5; }, kEventWaitMs));
        QCOMPARE(SystemClose(), 1);
        // Set only after SystemClose has returned, so any callback counted after this point broke
        // the rule.
        closed = true;
        const auto delivered = rec.all().size();
        // 100 ms gives any late delivery time to show up before the counts are compared.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
        if (advancer.joinable()) advancer.join();
        rec.watchClose(nullptr);
        QCOMPARE(rec.afterClose(), 0);
        QCOMPARE(rec.all().size(), delivered);
        // Fewer than 200 delivered shows the close cut off the rest of the queue.
        QVERIFY(delivered < 200);
        // Later messages of a new run go nowhere until the callback is registered again.
        QCOMPARE(SystemInit(), 1);
        jpsim::postMessage(58, 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (manualClock) jpsim::advance(10);
        QCOMPARE(rec.all().size(), delivered);
    }

    // A callback may call back into the library, even SystemClose, without a deadlock.
    void callbackCallsLibrary_data()
    {
        QTest::addColumn<bool>("manualClock");
        QTest::newRow("board thread") << false;
        QTest::newRow("manual clock") << true;
    }

    void callbackCallsLibrary()
    {
        QFETCH(bool, manualClock);
        SystemClose();
        // The context lives on the stack and reaches the callback as its void pointer.
        struct Ctx {
            std::atomic<int> calls{0};
            std::atomic<int> statusSeen{-1};
        } ctx;
        jpsim::reset();
        jpsim::useManualClock(manualClock);
        SystemInit();
        SetMessageCallback(
            [](void* c, JP_HWND, unsigned, std::uintptr_t w, std::intptr_t) {
                auto* self = static_cast<Ctx*>(c);
                self->calls++;
                // The callback calls back into the library while a message is being delivered.
                self->statusSeen = GetBoardStatus();
                // Message 58 makes the callback close the library from inside itself, so the third
                // posted message must never arrive.
                if (w == 58) SystemClose();
            },
            &ctx);
        SetMessageWindow(kWindow, kBoardMsg);
        jpsim::postMessage(19, 0);
        jpsim::postMessage(58, 0);
        jpsim::postMessage(19, 1);
        if (manualClock) jpsim::advance(10);
        QVERIFY(jpsim::waitFor([&](const jpsim::View& v) { return !v.initialized; }, kEventWaitMs));
        // 50 ms gives a stray delivery of the last posted message time to appear.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QCOMPARE(ctx.calls.load(), 3);   // link up, 19, 58; nothing after the close
        QCOMPARE(ctx.statusSeen.load(), int(JP_STATUS_READY));
        // After the close, the status call returns 0.
        QCOMPARE(GetBoardStatus(), 0);
    }

    void inkSupplyAlarm()
    {
        // The timeout has no effect until the user setting turns ink-supply overtime on.
        QVERIFY(!jpsim::simulateInkSupplyTimeout());
        _USER_SET_INFO us;
        QCOMPARE(GetUserSetInfo(&us), 1);
        us.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
        QCOMPARE(SetUserSetInfo(&us), 1);
        QVERIFY(jpsim::simulateInkSupplyTimeout());
        QVERIFY(jpsim::view().inkSupplyAlarm);
        // The alarm is raised at once, but its event message goes out only when the clock
        // advances.
        jpsim::advance(10);
        QCOMPARE(rec.values(JP_MSG_EVENT), (std::vector<std::intptr_t>{std::intptr_t(JP_EVENT_INK_SUPPLY_OVERTIME)}));
        // Acknowledging with the event's own code clears the alarm.
        QCOMPARE(SendJetCommand(JP_JET_ACK_EVENT, int(JP_EVENT_INK_SUPPLY_OVERTIME)), 1);
        QVERIFY(!jpsim::view().inkSupplyAlarm);
    }

    void forcedStatusAndError()
    {
        // A forced 7 reads as MOVING for 3000 ms, then the board's own status returns.
        jpsim::forceStatus(7, 3000);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        QCOMPARE(statusAfter(2990), int(JP_STATUS_MOVING));
        QCOMPARE(statusAfter(10), int(JP_STATUS_READY));
        // Forced without a duration, the value holds even after 60 s until clearForcedStatus.
        jpsim::forceStatus(0);
        QCOMPARE(statusAfter(60000), 0);
        jpsim::clearForcedStatus();
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        jpsim::setBoardError(91);
        QCOMPARE(GetBoardError(), 91);
    }

    // Injected faults reproduce every failure code the engine and the pages handle.
    void faultInjection_data()
    {
        QTest::addColumn<QString>("fn");
        QTest::addColumn<qlonglong>("result");
        QTest::addColumn<int>("count");
        // result is the value the faulty call returns, and count is how many calls fail; -1 means
        // until clearFaults.
        QTest::newRow("Printer_Open null once") << "Printer_Open" << 0LL << 1;
        QTest::newRow("Printer_Send short twice") << "Printer_Send" << 10LL << 2;
        QTest::newRow("MoveCmd refused") << "MoveCmd" << 0LL << 1;
        QTest::newRow("GetRealTimeInfo2 until cleared") << "GetRealTimeInfo2" << 0LL << -1;
        QTest::newRow("SendCalibrateCmd busy") << "SendCalibrateCmd" << 2LL << 1;
        QTest::newRow("GetBoardStatus moving") << "GetBoardStatus" << 7LL << 3;
        QTest::newRow("SetSeviceSetting refused") << "SetSeviceSetting" << 0LL << 1;
    }

    void faultInjection()
    {
        QFETCH(QString, fn);
        QFETCH(qlonglong, result);
        QFETCH(int, count);
        QVERIFY(jpsim::injectFault(fn.toStdString(), result, count));

        const QByteArray data(100, 'x');
        _REALTIME_INFO heads[JP_MAX_HEADS];
        _PRINTER_SETTING ps{};
        _SEVICE_SETTING ss{};
        int n = 0;
        std::function<long long()> callOnce;
        if (fn == "Printer_Open") {
            // Reports 1 or 0 for whether a handle came back, and closes any handle so the next
            // call can open again.
            callOnce = [] {
                JP_HANDLE h = Printer_Open();
                if (h) Printer_Close(h);
                return static_cast<long long>(h != nullptr);
            };
        } else if (fn == "Printer_Send") {
            // A job must be open before sending. Each faulty send of the 100 bytes returns 10.
            QVERIFY(Printer_Open() != nullptr);
            callOnce = [&] { return static_cast<long long>(send(data)); };
        } else if (fn == "MoveCmd") {
            callOnce = [] { return static_cast<long long>(MoveCmd(1, 10, 1)); };
        } else if (fn == "GetRealTimeInfo2") {
            callOnce = [&] { return static_cast<long long>(GetRealTimeInfo2(heads, &n, 32)); };
        } else if (fn == "SendCalibrateCmd") {
            // Each calibration is aborted so the next call starts from the same state.
            callOnce = [&] {
                const int r = SendCalibrateCmd(1, 0, &ps);
                Printer_Abort();
                return static_cast<long long>(r);
            };
        } else if (fn == "GetBoardStatus") {
            callOnce = [] { return static_cast<long long>(GetBoardStatus()); };
        } else {
            callOnce = [&] { return static_cast<long long>(SetSeviceSetting(&ss)); };
        }
        // A fault that lasts until cleared is checked over 5 calls.
        const int faulty = count < 0 ? 5 : count;
        for (int i = 0; i < faulty; ++i) QCOMPARE(callOnce(), (long long)result);
        if (count < 0) jpsim::clearFaults();
        // Once the fault is used up or cleared, the real result must differ from the injected one.
        const long long normal = callOnce();
        QVERIFY(normal != result);
    }

    // A slow call sleeps outside the lock: other threads go on meanwhile.
    void slowCallDoesNotBlockOthers()
    {
        // kPassThrough keeps the real result but delays one call by 300 ms.
        QVERIFY(jpsim::injectFault("GetRealTimeInfo2", jpsim::kPassThrough, 1, 300));
        std::atomic<int> slowResult{-1};
        std::thread gui([&] {
            _REALTIME_INFO heads[JP_MAX_HEADS];
            int n = 0;
            slowResult = GetRealTimeInfo2(heads, &n, 32);
        });
        QElapsedTimer t;
        t.start();
        // The 20 ms head start lets the GUI thread get inside the slow call first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < 50; ++i) QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        // 50 status reads finishing within 250 ms shows they did not wait for the 300 ms call.
        QVERIFY(t.elapsed() < 250);
        gui.join();
        QCOMPARE(slowResult.load(), 1);
        // 280 rather than 300, because the timer starts after the thread has already begun.
        QVERIFY(t.elapsed() >= 280);
    }

    void faultNames()
    {
        // Unknown names, SystemInit and SystemClose cannot be faulted. A count of 0 and a negative
        // delay are refused.
        QVERIFY(!jpsim::injectFault("NoSuchCall", 0));
        QVERIFY(!jpsim::injectFault("SystemInit", 0));
        QVERIFY(!jpsim::injectFault("SystemClose", 0));
        QVERIFY(!jpsim::injectFault("MoveCmd", 0, 0));
        QVERIFY(!jpsim::injectFault("MoveCmd", 0, 1, -5));
    }

    void journalOfCalls()
    {
        jpsim::clearJournal();
        _BOARD_SETTING bs;
        QCOMPARE(GetBoardSetting(&bs), 1);
        bs.nPrintResolution = 360;
        QCOMPARE(SetBoardSetting(&bs), 1);
        jpsim::advance(250);
        QCOMPARE(MoveCmd(3, 42, 6), 1);
        // Run on a separate thread so the fourth entry records a different thread id.
        std::thread([] { GetBoardStatus(); }).join();

        const auto all = jpsim::journal();
        QCOMPARE(int(all.size()), 4);
        QCOMPARE(QString::fromStdString(all[0].fn), QString("GetBoardSetting"));
        QCOMPARE(QString::fromStdString(all[1].fn), QString("SetBoardSetting"));
        // The setting call's blob is a byte-for-byte copy of the record that was passed.
        QCOMPARE(int(all[1].blob.size()), int(sizeof bs));
        QCOMPARE(std::memcmp(all[1].blob.data(), &bs, sizeof bs), 0);
        QCOMPARE(QString::fromStdString(all[2].fn), QString("MoveCmd"));
        QCOMPARE(all[2].ints, (std::vector<long long>{3, 42, 6}));
        QCOMPARE(all[2].result, 1LL);
        // The 250 ms advance shows up in the entries' times, so they follow the simulated clock.
        QVERIFY(all[2].tMs - all[1].tMs >= 250.0);
        QVERIFY(all[3].threadId != std::this_thread::get_id());
        QVERIFY(all[2].threadId == std::this_thread::get_id());
        // Sequence numbers rise strictly across threads.
        for (std::size_t i = 1; i < all.size(); ++i) QVERIFY(all[i].seq > all[i - 1].seq);

        // Calls before SystemInit are journaled and fail.
        SystemClose();
        jpsim::clearJournal();
        QCOMPARE(MoveCmd(1, 1, 1), 0);
        QCOMPARE(int(jpsim::journal("MoveCmd").size()), 1);

        jpsim::Config cfg;
        cfg.journalLimit = 3;
        // A limit of 3 caps the journal: after ten more calls only three entries remain.
        QVERIFY(jpsim::configure(cfg));
        for (int i = 0; i < 10; ++i) GetBoardError();
        QCOMPARE(int(jpsim::journal().size()), 3);
    }
};

QTEST_GUILESS_MAIN(BoardMachineTest)
#include "tst_boardmachine.moc"
