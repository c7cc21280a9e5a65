// A board record changed through BoardRecord: only the caller's bytes change, an unread record is
// never written, a refused write leaves the caller with the board's record, and two writers on two
// threads keep each other's bytes.
#include <QtTest>

#include "BoardRecord.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

template <typename Record>
std::vector<unsigned char> Bytes(const Record& rec)
{
    return Bytes(&rec, sizeof rec);
}

// Every byte of the record set to its own value, so a byte that moves or changes shows.
template <typename Record>
Record Patterned()
{
    Record rec{};
    auto* p = reinterpret_cast<unsigned char*>(&rec);
    for (std::size_t i = 0; i < sizeof rec; ++i)
        p[i] = static_cast<unsigned char>(0x30 + i);
    return rec;
}

_BOARD_DATA BoardDataOnBoard()
{
    _BOARD_DATA rec{};
    jpsim::record(rec);
    return rec;
}

_USER_SET_INFO UserSetOnBoard()
{
    _USER_SET_INFO rec{};
    jpsim::record(rec);
    return rec;
}

unsigned UVStatusOnBoard()
{
    return jpsim::values().uvStatus;
}

// One fault case for one record kind. The board holds seed; the caller's edit would make it edited.
template <typename Calls, typename OnBoard>
void CheckFault(bool readFails, const char* getCall, const char* setCall, typename Calls::Record seed,
                typename Calls::Record edited, OnBoard onBoard)
{
    using Record = typename Calls::Record;
    QVERIFY(Calls::Set(seed));
    jpsim::clearJournal();
    QVERIFY(jpsim::injectFault(readFails ? getCall : setCall, 0));

    bool editCalled = false;
    Record out = edited;
    const BoardRecordResult result = BoardRecord<Calls>::ReadModifyWrite(
        [&](Record& rec) {
            editCalled = true;
            rec = edited;
        },
        &out);

    QCOMPARE(result, readFails ? BoardRecordResult::ReadFailed : BoardRecordResult::WriteFailed);
    QCOMPARE(editCalled, !readFails);
    // An unread record is never written; a refused one was offered once.
    QCOMPARE(int(jpsim::journal(setCall).size()), readFails ? 0 : 1);
    QCOMPARE(Bytes(onBoard()), Bytes(seed));
    // After a refusal the caller holds the board's record; after a failed read, what it had.
    QCOMPARE(Bytes(out), Bytes(readFails ? edited : seed));
}

} // namespace

class TestBoardRecordReadModifyWrite : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        jpsim::reset();
        jpsim::useManualClock(true);
        SystemInit();
    }
    void cleanup()
    {
        SystemClose();
        jpsim::reset();
    }

    void changesOnlyTheCallersBytes();
    void faults_data();
    void faults();
    void twoWritersKeepEachOthersBytes();
};

void TestBoardRecordReadModifyWrite::changesOnlyTheCallersBytes()
{
    _BOARD_DATA seed = Patterned<_BOARD_DATA>();
    QVERIFY(SetBoardData(0, &seed, int(sizeof seed)) != 0);
    jpsim::clearJournal();

    _BOARD_DATA out{};
    QCOMPARE(BoardDataRecord::ReadModifyWrite([](_BOARD_DATA& rec) { rec.fDoubleYRatio = 1.25f; }, &out),
             BoardRecordResult::Ok);

    _BOARD_DATA expected = seed;
    expected.fDoubleYRatio = 1.25f;
    const auto sent = jpsim::journal("SetBoardData");
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent.front().blob, Bytes(expected));
    QCOMPARE(Bytes(BoardDataOnBoard()), Bytes(expected));
    QCOMPARE(Bytes(out), Bytes(expected));
}

void TestBoardRecordReadModifyWrite::faults_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("readFails");
    for (const char* record : {"board data", "UV word", "user set"}) {
        QTest::addRow("%s unreadable", record) << QString::fromLatin1(record) << true;
        QTest::addRow("%s refused", record) << QString::fromLatin1(record) << false;
    }
}

void TestBoardRecordReadModifyWrite::faults()
{
    QFETCH(QString, record);
    QFETCH(bool, readFails);
    if (record == QLatin1String("board data")) {
        _BOARD_DATA edited = Patterned<_BOARD_DATA>();
        edited.nYResolution = 1200;
        CheckFault<BoardDataCalls>(readFails, "GetBoardData", "SetBoardData", Patterned<_BOARD_DATA>(), edited,
                                   BoardDataOnBoard);
    } else if (record == QLatin1String("UV word")) {
        CheckFault<UVStatusCalls>(readFails, "GetUVStatus", "SetUVStatus", 0x00500005u, 0x00F00005u,
                                  UVStatusOnBoard);
    } else {
        _USER_SET_INFO seed = Patterned<_USER_SET_INFO>();
        seed.nValidMark = JP_USER_SET_VALID_MARK;
        _USER_SET_INFO edited = seed;
        edited.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
        CheckFault<UserSetCalls>(readFails, "GetUserSetInfo", "SetUserSetInfo", seed, edited, UserSetOnBoard);
    }
}

void TestBoardRecordReadModifyWrite::twoWritersKeepEachOthersBytes()
{
    _BOARD_DATA seed = Patterned<_BOARD_DATA>();
    seed.nYResolution = 0;
    seed.fDoubleYRatio = 0.0f;
    QVERIFY(SetBoardData(0, &seed, int(sizeof seed)) != 0);
    // Every read of the record takes a while, so a writer that did not hold the lock from its read
    // to its write would put back the other's bytes as it read them.
    QVERIFY(jpsim::injectFault("GetBoardData", jpsim::kPassThrough, -1, 1));

    constexpr int kRounds = 40;
    std::vector<BoardRecordResult> results;
    std::mutex resultsLock;
    const auto writer = [&](auto edit) {
        for (int i = 0; i < kRounds; ++i) {
            const BoardRecordResult r = BoardDataRecord::ReadModifyWrite(edit);
            std::lock_guard<std::mutex> lock(resultsLock);
            results.push_back(r);
        }
    };
    std::thread resolution(writer, [](_BOARD_DATA& rec) { ++rec.nYResolution; });
    std::thread ratio(writer, [](_BOARD_DATA& rec) { rec.fDoubleYRatio += 1.0f; });
    resolution.join();
    ratio.join();
    jpsim::clearFaults();

    QCOMPARE(int(results.size()), 2 * kRounds);
    QVERIFY(std::all_of(results.begin(), results.end(), [](BoardRecordResult r) { return r == BoardRecordResult::Ok; }));
    _BOARD_DATA expected = seed;
    expected.nYResolution = kRounds;
    expected.fDoubleYRatio = float(kRounds);
    QCOMPARE(Bytes(BoardDataOnBoard()), Bytes(expected));
}

QTEST_GUILESS_MAIN(TestBoardRecordReadModifyWrite)
#include "tst_boardrecord_readmodifywrite.moc"
