// Maintenance commands through the engine: what each one asks of the board, how it is
// answered, the one pending command and the commands it displaces.

#include "EventWait.h"
#include "EngineHarness.h"

#include <QtTest>

#include <cstring>

namespace {

// Returns the integer arguments stored in a journal entry, so a call's arguments can be compared
// as one vector.
std::vector<long long> Ints(const jpsim::JournalEntry& e)
{
    return e.ints;
}

// Counts the journal entries recorded under one function name.
int CountCalls(const char* fn)
{
    return int(Calls(fn).size());
}

} // namespace

// Each slot builds its own ProgramFolder and EngineHarness, opens the engine and issues
// maintenance commands through maintain(). It checks the answers collected in maintainAnswers, the
// engine state given by peek(), and the calls the simulated board recorded.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void movePulsesAndSpeeds_data();
    void movePulsesAndSpeeds();
    void refusedMoveAnsweredAtOnce_data();
    void refusedMoveAnsweredAtOnce();
    void moveWhilePendingRefused();
    void newerCommandDisplacesPending();
    void stopAnswersPending_data();
    void stopAnswersPending();
    void moveEndingOffline_data();
    void moveEndingOffline();
    void answeredAtOnceUnchanged_data();
    void answeredAtOnceUnchanged();

    void readTemperatures_data();
    void readTemperatures();
    void headBoardRefuses_data();
    void headBoardRefuses();
    void writeTemperatures();
    void writeAndReadVoltages();
    void voltagesFollowPiecesPerHead_data();
    void voltagesFollowPiecesPerHead();

    void idleSpray();
    void idleSprayRefused();
    void measureHeightWaitsForReady();
    void measureHeightRefused();
    void cancelMeasure();
};

// Pulses are the length in millimetres times the pulses per millimetre, with that factor cut to a
// whole number first. Speed is the stored speed for the axis, and the sent speed is compared
// separately.
void TestCommands::movePulsesAndSpeeds_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("printerType");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("pulsesPerInch");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pulses");
    QTest::addColumn<int>("sentSpeed");

    // 1270 / 25.4 = 50 pulses per millimetre, times 10 mm gives 500. The stored speed 3 is
    // expected to go out as 5 on both carriage rows.
    QTest::newRow("carriage left, 1270 per inch, 10 mm") << 0 << 0 << 10.0 << 1270.0 << 3 << 1 << 500 << 5;
    // 1000 / 25.4 is cut to 39 before it is multiplied: 409, not 413.
    QTest::newRow("carriage right, 1000 per inch, 10.5 mm") << 1 << 0 << 10.5 << 1000.0 << 3 << 2 << 409 << 5;
    // The belt's direction code depends on the printer type. With type 0, back is 4 and forward is
    // 3; with type 1 the two swap.
    QTest::newRow("belt back") << 2 << 0 << 10.0 << 1270.0 << 4 << 4 << 500 << 4;
    QTest::newRow("belt back, beam machine") << 2 << 1 << 10.0 << 1270.0 << 4 << 3 << 500 << 4;
    QTest::newRow("belt forward") << 3 << 0 << 10.0 << 1270.0 << 4 << 3 << 500 << 4;
    QTest::newRow("belt forward, beam machine") << 3 << 1 << 10.0 << 1270.0 << 4 << 4 << 500 << 4;
    // 2540 / 25.4 = 100 pulses per millimetre, times 2.5 mm gives 250. Lift and lower send the
    // stored speed unchanged.
    QTest::newRow("lift") << 5 << 0 << 2.5 << 2540.0 << 2 << 5 << 250 << 2;
    QTest::newRow("lower") << 6 << 0 << 2.5 << 2540.0 << 2 << 6 << 250 << 2;
}

void TestCommands::movePulsesAndSpeeds()
{
    QFETCH(int, cmd);
    QFETCH(int, printerType);
    QFETCH(double, length);
    QFETCH(double, pulsesPerInch);
    QFETCH(int, speed);
    QFETCH(int, code);
    QFETCH(int, pulses);
    QFETCH(int, sentSpeed);

    ProgramFolder folder;
    EngineHarness engine;
    QVERIFY(engine.storeOk());
    QPrinterCfgParam* s = engine.store();
    // All three axes get the same length, pulses per inch and speed, so the row's numbers apply
    // whichever axis the command drives. The store is filled before open().
    s->set_PrinterType(printerType);
    s->set_MoveLength(length);
    s->set_ZMoveLength(length);
    s->set_fPulsePerInchX(pulsesPerInch);
    s->set_fPulsePerInchY(pulsesPerInch);
    s->set_fPulsePerInchZ(pulsesPerInch);
    s->set_nXMoveSpeed(speed);
    s->set_nYMoveSpeed(speed);
    s->set_nZMoveSpeed(speed);
    engine.open();

    engine.maintain(cmd);
    // The move is sent asynchronously, so the test waits for the board to record it before
    // checking the state.
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("MoveCmd"), 1, kEventWaitMs);
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));
    // The arguments are compared in order: direction code, pulses, speed.
    QCOMPARE(Ints(Calls("MoveCmd")[0]), (std::vector<long long>{code, pulses, sentSpeed}));

    // Answered by the action monitor once the board has finished the move.
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, cmd);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    // The answer comes with code 0, and Maintain ends only with it.
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// Each axis has its own refusal code: carriage 4019, belt 4026, lift 4023.
void TestCommands::refusedMoveAnsweredAtOnce_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("code");
    QTest::newRow("carriage") << 0 << 4019;
    QTest::newRow("belt") << 3 << 4026;
    QTest::newRow("lift") << 6 << 4023;
}

void TestCommands::refusedMoveAnsweredAtOnce()
{
    QFETCH(int, cmd);
    QFETCH(int, code);

    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    // Makes the simulated board refuse the next MoveCmd. The command is then answered at once with
    // the axis code instead of staying pending.
    jpsim::injectFault("MoveCmd", 0);
    engine.maintain(cmd);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, code);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));

    // Nothing was left pending: the next move is accepted.
    engine.maintain(WB_CMD_CAR_MOVE_LEFT);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[1].code, 0);
}

// A pending lift (the board is held at moving) blocks a second move. The carriage move is answered
// at once with 4001, and MoveCmd is still recorded only once. That answer carries sequence number
// 2, the second command issued.
void TestCommands::moveWhilePendingRefused()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::forceStatus(JP_STATUS_MOVING);
    engine.maintain(WB_CMD_CAR_LIFT);
    engine.maintain(WB_CMD_CAR_MOVE_RIGHT);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, int(WB_CMD_CAR_MOVE_RIGHT));
    QCOMPARE(engine.maintainAnswers[0].code, 4001);
    QCOMPARE(engine.maintainAnswers[0].seqNo, 2);
    QCOMPARE(CountCalls("MoveCmd"), 1);
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));

    jpsim::clearForcedStatus();
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[1].id, int(WB_CMD_CAR_LIFT));
    QCOMPARE(engine.maintainAnswers[1].code, 0);
    // The lift answers later with the latest sequence number, 2, not its own 1.
    QCOMPARE(engine.maintainAnswers[1].seqNo, 2);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// Here the pending command is a carriage move and the newer one a lower. The newer command is sent
// and takes over the pending place, whereas a move arriving behind a pending lift is refused.
void TestCommands::newerCommandDisplacesPending()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::forceStatus(JP_STATUS_MOVING);
    engine.maintain(WB_CMD_CAR_MOVE_LEFT);
    engine.maintain(WB_CMD_CAR_LOWER);
    // The carriage move is answered at once instead of never.
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, int(WB_CMD_CAR_MOVE_LEFT));
    QCOMPARE(engine.maintainAnswers[0].code, 4001);
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));

    jpsim::clearForcedStatus();
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[1].id, int(WB_CMD_CAR_LOWER));
    QCOMPARE(engine.maintainAnswers[1].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// The row names describe id 37 as a command without an end condition. Only a stop answers it.
void TestCommands::stopAnswersPending_data()
{
    QTest::addColumn<int>("pending");
    QTest::newRow("lift") << int(WB_CMD_CAR_LIFT);
    QTest::newRow("command without an end condition") << 37;
}

void TestCommands::stopAnswersPending()
{
    QFETCH(int, pending);

    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::forceStatus(JP_STATUS_MOVING);
    engine.maintain(pending);
    QTest::qWait(1500); // a monitor tick or more: still pending
    QCOMPARE(engine.maintainAnswers.size(), 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));

    // The stop first answers the pending command with 4001 and then answers itself with 0. The
    // first SendJetCommand it makes is JP_JET_STOP_MOTION with argument 0.
    engine.maintain(WB_CMD_STOP_MOVE);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, pending);
    QCOMPARE(engine.maintainAnswers[0].code, 4001);
    QCOMPARE(engine.maintainAnswers[1].id, int(WB_CMD_STOP_MOVE));
    QCOMPARE(engine.maintainAnswers[1].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    QCOMPARE(Ints(Calls("SendJetCommand").at(0)), (std::vector<long long>{JP_JET_STOP_MOTION, 0}));
    // Lifts the moving status forced above.
    jpsim::clearForcedStatus();
}

// Per the row names, a carriage move ends at the first off-line status and a lift only after five
// off-line polls. Both paths end with the same answer.
void TestCommands::moveEndingOffline_data()
{
    QTest::addColumn<int>("cmd");
    QTest::newRow("carriage: at the first off-line status") << int(WB_CMD_CAR_MOVE_LEFT);
    QTest::newRow("lift: after five off-line polls") << int(WB_CMD_CAR_LIFT);
}

void TestCommands::moveEndingOffline()
{
    QFETCH(int, cmd);

    ProgramFolder folder;
    jpsim::Config board = FastBoard();
    // Moves and lifts are set to take a minute, so the move cannot end on its own. The answer must
    // come from the lost link.
    board.moveMs = board.liftMs = 60000;
    EngineHarness engine(board);
    engine.open();
    engine.maintain(cmd);
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("MoveCmd"), 1, kEventWaitMs);
    jpsim::setLink(false);

    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, cmd);
    // 4002 is the answer for a board that went off line during the command.
    QCOMPARE(engine.maintainAnswers[0].code, 4002);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// These ids, including 70 beyond the table and a negative id, are answered at once with code 0.
// They carry their values back unchanged and make no board call.
void TestCommands::answeredAtOnceUnchanged_data()
{
    QTest::addColumn<int>("cmd");
    QTest::newRow("4") << 4;
    QTest::newRow("keep wet") << 44;
    QTest::newRow("66") << 66;
    QTest::newRow("outside the table") << 70;
    QTest::newRow("negative id") << -1;
}

void TestCommands::answeredAtOnceUnchanged()
{
    QFETCH(int, cmd);

    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    // Clears the calls made during open(), so CallNames() sees only what the command itself did.
    jpsim::clearJournal();
    // The second argument sets how many values the command carries. Two zeros go out and two zeros
    // are expected back.
    engine.maintain(cmd, 2);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, cmd);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(engine.maintainAnswers[0].doubles, (QVector<double>{0, 0}));
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    QCOMPARE(CallNames(), QStringList());
}

// The answer has as many values as the command sent. The first min(heads, elements) of them are
// the head temperatures and the rest stay 0. For example, 6 heads with room for 2 gives {30, 31}.
void TestCommands::readTemperatures_data()
{
    QTest::addColumn<int>("heads");
    QTest::addColumn<int>("elements");
    QTest::addColumn<QVector<double>>("expected");

    QTest::newRow("4 heads, room for 6") << 4 << 6 << QVector<double>{30, 31, 32, 33, 0, 0};
    QTest::newRow("2 heads, room for 4") << 2 << 4 << QVector<double>{30, 31, 0, 0};
    QTest::newRow("6 heads, room for 2") << 6 << 2 << QVector<double>{30, 31};
}

void TestCommands::readTemperatures()
{
    QFETCH(int, heads);
    QFETCH(int, elements);
    QFETCH(QVector<double>, expected);

    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::setHeads(heads);
    // Head i reports 30 + i degrees.
    for (int i = 0; i < heads; ++i)
        jpsim::setHeadCurrentTemp(i, float(30 + i));

    engine.maintain(WB_CMD_READ_TEMPERATURE, elements);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(engine.maintainAnswers[0].doubles, expected);
    QCOMPARE(Calls("GetRealTimeInfo2").at(0).ints.front(), 160LL);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// Writing temperatures reads the heads before writing, so a refusal of either the read or the
// write gives 4030.
void TestCommands::headBoardRefuses_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QString>("fn");
    QTest::newRow("read temperatures") << int(WB_CMD_READ_TEMPERATURE) << "GetRealTimeInfo2";
    QTest::newRow("write temperatures, read") << int(WB_CMD_WRITE_TEMPERATURE) << "GetRealTimeInfo2";
    QTest::newRow("write temperatures, write") << int(WB_CMD_WRITE_TEMPERATURE) << "SetRealTimeInfo2";
    QTest::newRow("read voltages") << int(WB_CMD_READ_BASE_VOLTAGE) << "GetRealTimeInfo2";
    QTest::newRow("write voltages, write") << int(WB_CMD_WRITE_ADJUST_VOLTAGE) << "SetRealTimeInfo2";
}

void TestCommands::headBoardRefuses()
{
    QFETCH(int, cmd);
    QFETCH(QString, fn);

    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::injectFault(fn.toStdString(), 0);
    // Eight zero values are sent with the command.
    engine.maintain(cmd, 8);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4030);
    // A failed read leaves the values as they were sent.
    QCOMPARE(engine.maintainAnswers[0].doubles, QVector<double>(8, 0.0));
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// The store holds 20 set temperatures, 41.5 + i. With three heads on the board and a command for
// three, only entries 0 to 2 are written, one per head.
void TestCommands::writeTemperatures()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::setHeads(3);
    for (int i = 0; i < 20; ++i)
        engine.store()->set_cTemperatureSet(i, 41.5 + i);

    engine.maintain(WB_CMD_WRITE_TEMPERATURE, 3);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    const std::vector<_REALTIME_INFO> heads = jpsim::heads();
    QCOMPARE(int(heads.size()), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(double(heads[size_t(i)].fSetTemperature), 41.5 + i);
    QCOMPARE(Calls("GetRealTimeInfo2").at(0).ints.front(), 32LL);
    // The write passes 3 and 64 as its integer arguments.
    QCOMPARE(Ints(Calls("SetRealTimeInfo2").at(0)), (std::vector<long long>{3, 64}));
}

void TestCommands::writeAndReadVoltages()
{
    ProgramFolder folder;
    // Sets PieceOfHead in the NQ section of the printer ini to 4 before the engine is built, so
    // the engine reads it at start.
    QVERIFY(WriteBytes(folder.printerIni(), WithValue(ReadBytes(folder.printerIni()), "NQ", "PieceOfHead", "4")));
    EngineHarness engine;
    engine.open();
    // Two heads, and four voltages per head in the row's own terms.
    jpsim::setHeads(2, 4);
    for (int i = 0; i < 64; ++i) {
        // Entry i holds adjust voltage 1 + i and base voltage 10 + i. For example, head 1 channel
        // 2 is entry 6, so it gets adjust 7 and base 16.
        engine.store()->set_cVoltage(i, 1.0 + i);
        engine.store()->set_cVoltageBase(i, 10.0 + i);
    }

    // Two heads of four voltages take entries 0 to 7.
    engine.maintain(WB_CMD_WRITE_ADJUST_VOLTAGE, 2);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    const std::vector<_REALTIME_INFO> heads = jpsim::heads();
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(double(heads[size_t(i)].fAdjustVoltage[j]), 1.0 + 4 * i + j);
            QCOMPARE(double(heads[size_t(i)].fBaseVoltage[j]), 10.0 + 4 * i + j);
        }
    }
    QCOMPARE(Ints(Calls("SetRealTimeInfo2").at(0)), (std::vector<long long>{2, 12}));

    // Reading ten base voltages returns the eight written ones, 10 to 17, followed by two zeros
    // for the slots with no channel.
    engine.maintain(WB_CMD_READ_BASE_VOLTAGE, 10);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[1].code, 0);
    QCOMPARE(engine.maintainAnswers[1].doubles,
             (QVector<double>{10, 11, 12, 13, 14, 15, 16, 17, 0, 0}));
    // back() takes the read made by this command, not the one made for the earlier write.
    QCOMPARE(Calls("GetRealTimeInfo2").back().ints.front(), 8LL);
}

// PieceOfHead sets how many channels per head are written. 9 is held to 4 and 0 is raised to 1.
void TestCommands::voltagesFollowPiecesPerHead_data()
{
    QTest::addColumn<QByteArray>("pieces");
    QTest::addColumn<int>("stride");
    QTest::newRow("one channel per head") << QByteArray("1") << 1;
    QTest::newRow("four channels per head") << QByteArray("4") << 4;
    QTest::newRow("more than four") << QByteArray("9") << 4;
    QTest::newRow("none") << QByteArray("0") << 1;
}

void TestCommands::voltagesFollowPiecesPerHead()
{
    QFETCH(QByteArray, pieces);
    QFETCH(int, stride);

    ProgramFolder folder;
    // The PieceOfHead value is written to the ini before the engine is created.
    QVERIFY(WriteBytes(folder.printerIni(), WithValue(ReadBytes(folder.printerIni()), "NQ", "PieceOfHead", pieces)));
    EngineHarness engine;
    engine.open();
    // 16 heads of 16 voltages: entry i x stride + j is channel j of head i, as the page stores it.
    jpsim::setHeads(16, 16);
    // Channels at or beyond the stride are not written. They are compared with these earlier
    // values.
    const std::vector<_REALTIME_INFO> before = jpsim::heads();
    for (int i = 0; i < 64; ++i) {
        // For example, with stride 4, head 3 channel 2 is entry 14, so it gets adjust 0.5 × 15 =
        // 7.5 and base 34. The largest entry, 15 × 4 + 3 = 63, stays inside the 64 entries set
        // here.
        engine.store()->set_cVoltage(i, 0.5 * (i + 1));
        engine.store()->set_cVoltageBase(i, 20.0 + i);
    }

    engine.maintain(WB_CMD_WRITE_ADJUST_VOLTAGE, 16);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    // Sixteen heads are written in one SetRealTimeInfo2 call whatever the stride.
    QCOMPARE(Ints(Calls("SetRealTimeInfo2").at(0)), (std::vector<long long>{16, 12}));
    const std::vector<_REALTIME_INFO> heads = jpsim::heads();
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            const bool written = j < stride;
            QCOMPARE(double(heads[size_t(i)].fAdjustVoltage[j]),
                     written ? 0.5 * (i * stride + j + 1) : double(before[size_t(i)].fAdjustVoltage[j]));
            QCOMPARE(double(heads[size_t(i)].fBaseVoltage[j]),
                     written ? 20.0 + i * stride + j : double(before[size_t(i)].fBaseVoltage[j]));
        }
    }
}

// Idle spray reads the board's printer setting record, sets its bSprayWhileIdle byte from the
// store and writes the record back. These are the only two board calls.
void TestCommands::idleSpray()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    engine.store()->set_bSprayWhileIdle(true);
    jpsim::clearJournal();

    engine.maintain(WB_CMD_IDLE_SPRAY);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(CallNames(), (QStringList{"GetPrinterSetting_API", "SetPrinterSetting_API"}));
    _PRINTER_SETTING board;
    // Copies the record the simulated board now holds, so the byte written can be checked.
    jpsim::record(board);
    QCOMPARE(int(jp_get<std::uint8_t>(&board, jp_ps::bSprayWhileIdle)), 1);
}

void TestCommands::idleSprayRefused()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::clearJournal();
    // The record read fails, so the command is answered with 4028.
    jpsim::injectFault("GetPrinterSetting_API", 0);
    engine.maintain(WB_CMD_IDLE_SPRAY);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4028);
    // A record that could not be read is not written back.
    QCOMPARE(CountCalls("SetPrinterSetting_API"), 0);
}

// Measuring writes the printer settings, sends JP_JET_MEASURE with 1, and then reads the settings
// back. It stays pending until the board reports ready.
void TestCommands::measureHeightWaitsForReady()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    jpsim::clearJournal();
    jpsim::forceStatus(JP_STATUS_FINISHED);
    engine.maintain(WB_CMD_MEASURE_HEIGHT);
    // The read is the last of the three calls, so waiting for it means the whole sequence was
    // sent.
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("GetPrinterSetting_API"), 1, kEventWaitMs);
    QCOMPARE(CallNames(), (QStringList{"SetPrinterSetting_API", "SendJetCommand", "GetPrinterSetting_API"}));
    QCOMPARE(Ints(Calls("SendJetCommand").at(0)), (std::vector<long long>{JP_JET_MEASURE, 1}));

    // Finished (5) is not ready: the measuring stays pending.
    QTest::qWait(2500);
    QCOMPARE(engine.maintainAnswers.size(), 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));

    // Once the forced finished status is lifted, the board reports ready and the measuring is
    // answered with 0.
    jpsim::clearForcedStatus();
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, int(WB_CMD_MEASURE_HEIGHT));
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestCommands::measureHeightRefused()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    // With the settings write refused, the command is answered 4028 before any jet command is
    // sent. The engine returns to Idle.
    jpsim::injectFault("SetPrinterSetting_API", 0);
    engine.maintain(WB_CMD_MEASURE_HEIGHT);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4028);
    QCOMPARE(CountCalls("SendJetCommand"), 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// Cancelling is answered with 0 and sends JP_JET_CANCEL_MEASURE with 1.
void TestCommands::cancelMeasure()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.open();
    engine.maintain(WB_CMD_CANCEL_MEASURE);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(Ints(Calls("SendJetCommand").at(0)), (std::vector<long long>{JP_JET_CANCEL_MEASURE, 1}));
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
