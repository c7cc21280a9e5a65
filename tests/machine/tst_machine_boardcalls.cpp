// The board calls the pages make themselves, on the GUI thread: each answers with its records on
// a board that is there, each can be made to fail from the simulation, and they can be made while
// the engine's hardware thread uses the board for its head commands.

#include "MachineRig.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

struct PageCall
{
    const char* fn;
    std::function<int()> call;
};

std::vector<PageCall> PageCalls()
{
    static _REALTIME_INFO heads[JP_MAX_HEADS];
    static _USER_SET_INFO userSet;
    static _BOARD_SETTING boardSetting;
    static unsigned char boardData[JP_BOARD_DATA_SIZE];
    static _CALIBRATION_SETTING calibration;
    static unsigned char grayMap[4];
    static int count = 0;
    static int out = 0;
    return {
        {"Printer_Abort", [] { return Printer_Abort(); }},
        {"GetStepReviseValue", [] { return GetStepReviseValue(0.5f, 4, &calibration, true); }},
        {"GetRealTimeInfo2", [] { return GetRealTimeInfo2(heads, &count, 32); }},
        {"GetUserSetInfo", [] { return GetUserSetInfo(&userSet); }},
        {"SetUserSetInfo", [] { return GetUserSetInfo(&userSet) ? SetUserSetInfo(&userSet) : 0; }},
        {"SendJetCommand", [] { return SendJetCommand(JP_JET_ACK_EVENT, int(JP_EVENT_INK_SUPPLY_OVERTIME)); }},
        {"GetBoardData", [] { return GetBoardData(0, boardData, JP_BOARD_DATA_SIZE); }},
        {"SetBoardData", [] { return GetBoardData(0, boardData, JP_BOARD_DATA_SIZE) ? SetBoardData(0, boardData, JP_BOARD_DATA_SIZE) : 0; }},
        {"GetBoardSetting", [] { return GetBoardSetting(&boardSetting); }},
        {"SetBoardSetting", [] { return GetBoardSetting(&boardSetting) ? SetBoardSetting(&boardSetting) : 0; }},
        {"SetGetBoardGrayMap", [] { return SetGetBoardGrayMap(grayMap, &out, JP_GRAYMAP_READ); }},
        {"SetOutputColorDeep", [] { return SetOutputColorDeep(2); }},
        {"WriteSpeed", [] { return WriteSpeed(20000); }},
    };
}

} // namespace

class TestMachineBoardCalls : public QObject
{
    Q_OBJECT

private slots:
    void pageCalls_data();
    void pageCalls();
    void callsBesideTheEngine();
};

void TestMachineBoardCalls::pageCalls_data()
{
    QTest::addColumn<int>("index");
    const auto calls = PageCalls();
    for (int i = 0; i < int(calls.size()); ++i)
        QTest::newRow(calls[size_t(i)].fn) << i;
}

void TestMachineBoardCalls::pageCalls()
{
    QFETCH(int, index);
    const PageCall c = PageCalls()[size_t(index)];

    MachineRig rig;
    QVERIFY(rig.ok());
    QVERIFY(c.call() != 0);

    // Refused once from the control API, then answered again.
    QVERIFY(jpsim::injectFault(c.fn, 0));
    jpsim::clearJournal();
    QCOMPARE(c.call(), 0);
    QVERIFY(!jpsim::journal(c.fn).empty());
    QCOMPARE(jpsim::journal(c.fn).back().result, 0LL);
    QVERIFY(c.call() != 0);

    // Every record call fails while the board is off line.
    if (std::strncmp(c.fn, "Get", 3) == 0 || std::strncmp(c.fn, "Set", 3) == 0) {
        if (std::strcmp(c.fn, "GetStepReviseValue") != 0) {
            jpsim::setLink(false);
            QCOMPARE(c.call(), 0);
        }
    }
}

void TestMachineBoardCalls::callsBesideTheEngine()
{
    MachineRig rig;
    QVERIFY(rig.ok());

    // Head commands on the hardware thread, page calls here, all at once.
    const int kRounds = 40;
    for (int i = 0; i < kRounds; ++i) {
        rig.maintain(WB_CMD_READ_TEMPERATURE, JP_MAX_HEADS);
        rig.maintain(WB_CMD_WRITE_TEMPERATURE, JP_MAX_HEADS);
        rig.maintain(WB_CMD_READ_BASE_VOLTAGE, 4 * JP_MAX_HEADS);
        rig.maintain(WB_CMD_WRITE_ADJUST_VOLTAGE, JP_MAX_HEADS);
    }
    int failures = 0;
    const auto calls = PageCalls();
    QElapsedTimer clock;
    clock.start();
    while (rig.answers.size() < 4 * kRounds && clock.elapsed() < kEventWaitMs) {
        for (const PageCall& c : calls)
            if (c.call() == 0)
                ++failures;
        QCoreApplication::processEvents();
    }
    QCOMPARE(rig.answers.size(), 4 * kRounds);
    QCOMPARE(failures, 0);
    for (const auto& a : rig.answers)
        QCOMPARE(a.second, 0);

    // The last writes of both sides are what the board holds.
    _USER_SET_INFO mine;
    QCOMPARE(GetUserSetInfo(&mine), 1);
    mine.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
    QCOMPARE(SetUserSetInfo(&mine), 1);
    _USER_SET_INFO board;
    jpsim::record(board);
    QCOMPARE(std::memcmp(&board, &mine, sizeof board), 0);
}

QTEST_MAIN(TestMachineBoardCalls)
#include "tst_machine_boardcalls.moc"
