// Firmware update and waveform download through the engine: what reaches the board, the
// packets, and files that are missing, empty or too large.

#include "EventWait.h"
#include "EngineHarness.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

namespace {

// 64 MiB. A file of exactly this size is accepted, and one byte more is refused with 4004.
constexpr qint64 kLimit = 64 * 1024 * 1024;

// The standard reflected CRC-32 (polynomial 0xEDB88320, start value and final XOR 0xFFFFFFFF), as
// in zlib. The 256-entry table is built once, on the first call.
quint32 Crc32(const QByteArray& data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Byte i is (7i + 3) mod 256. For example, i = 0 gives 3, i = 1 gives 10 and i = 37 gives 262 −
// 256 = 6. The varying bytes make a moved or lost byte change the CRC.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}

// Counts the journal entries recorded under one function name.
int CountCalls(const char* fn)
{
    return int(Calls(fn).size());
}

} // namespace

// Each test writes its input files into a fresh temporary directory. It sets them as the firmware
// or waveform file in the store, runs the command through the engine and checks the answer code
// and what the simulated board received.
class TestFirmware : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firmwareUpdate_data();
    void firmwareUpdate();
    void firmwareFileRefused_data();
    void firmwareFileRefused();
    void firmwareRefusedByBoard();
    void firmwareFailsMidway();
    void firmwareBoardOffline_data();
    void firmwareBoardOffline();
    void closeDuringFirmwareUpdate();

    void waveformPackets_data();
    void waveformPackets();
    void waveformFileRefused_data();
    void waveformFileRefused();
    void waveformRefusedByBoard_data();
    void waveformRefusedByBoard();

private:
    // Writes the bytes and returns the path even when writing fails. The warning is logged, and
    // the test then sees the wrong file.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Gives a file its size with resize() rather than by writing data. QFile fills the new bytes
    // with zeros.
    QString sparseFile(const QString& name, qint64 size);
    // "missing", "empty path", "directory", "too large"; else a file of that many bytes.
    QString fileFor(const QString& kind);

    // Replaced by init() before every test function, so no file is left over from another test.
    std::unique_ptr<QTemporaryDir> m_files;
};

// QtTest calls init() before each test function, and before each data row.
void TestFirmware::init()
{
    m_files.reset(new QTemporaryDir);
    QVERIFY(m_files->isValid());
}

QString TestFirmware::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QString TestFirmware::sparseFile(const QString& name, qint64 size)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qWarning("cannot size %s", qPrintable(path));
    return path;
}

// "missing" names a file that is never created, "directory" returns the temporary directory
// itself, and "0" writes an empty file.
QString TestFirmware::fileFor(const QString& kind)
{
    if (kind == "missing")
        return m_files->filePath("missing.bin");
    if (kind == "empty path")
        return QString();
    if (kind == "directory")
        return m_files->path();
    if (kind == "too large")
        return sparseFile("large.bin", kLimit + 1);
    return writeFile("file.bin", Pattern(kind.toInt()));
}

void TestFirmware::firmwareUpdate_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("2048 bytes") << qint64(2048);
    QTest::newRow("2049 bytes") << qint64(2049);
    QTest::newRow("1 byte") << qint64(1);
    QTest::newRow("the size limit") << kLimit;
}

void TestFirmware::firmwareUpdate()
{
    QFETCH(qint64, size);

    // At the limit, a sparse file avoids building 64 MiB in memory. Either way the CRC is computed
    // from the file as it reads back.
    const QString path = size == kLimit ? sparseFile("fw.dat", size)
                                        : writeFile("fw.dat", Pattern(int(size)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const quint32 crc = Crc32(file.readAll());

    ProgramFolder folder;
    EngineHarness engine;
    // The firmware file is set in the store before open().
    engine.store()->setFirmwareFile(path);
    engine.open();

    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("BeginUpdating"), 1, kEventWaitMs);
    // The update holds the command until the board is ready again.
    QCOMPARE(engine.peek(), int(Spooler::eState_Maintain));
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].id, int(WB_CMD_UPDATE_BOARD));
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));

    // Only the file's bytes reach the board.
    QCOMPARE(Calls("BeginUpdating")[0].ints, (std::vector<long long>{size, (long long)crc}));
    const jpsim::View v = jpsim::view();
    QCOMPARE(v.firmwareUpdates, 1);
    QCOMPARE(qint64(v.firmwareSize), size);
}

void TestFirmware::firmwareFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    // Missing paths, an empty path and a directory give 4003. A file over the limit gives 4004. An
    // empty file gives 4011.
    QTest::newRow("missing file") << "missing" << 4003;
    QTest::newRow("no file chosen") << "empty path" << 4003;
    QTest::newRow("a directory") << "directory" << 4003;
    QTest::newRow("one byte over the limit") << "too large" << 4004;
    QTest::newRow("empty file") << "0" << 4011;
}

void TestFirmware::firmwareFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);

    ProgramFolder folder;
    EngineHarness engine;
    engine.store()->setFirmwareFile(fileFor(kind));
    engine.open();
    jpsim::clearJournal();

    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, code);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
    // No update reaches the board in any row. An empty file still calls BeginUpdating once.
    QCOMPARE(jpsim::view().firmwareUpdates, 0);
    // An empty file is refused by the board itself; everything else never reaches it.
    QCOMPARE(CallNames(), code == 4011 ? QStringList{"BeginUpdating"} : QStringList());
}

void TestFirmware::firmwareRefusedByBoard()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.store()->setFirmwareFile(writeFile("fw.dat", Pattern(100)));
    engine.open();
    // The board refuses BeginUpdating, and the command ends with 4011 and Idle.
    jpsim::injectFault("BeginUpdating", 0);
    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4011);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestFirmware::firmwareFailsMidway()
{
    ProgramFolder folder;
    EngineHarness engine;
    engine.store()->setFirmwareFile(writeFile("fw.dat", Pattern(100)));
    engine.open();
    jpsim::setBoardError(83); // left over from an earlier refused move
    // The first update fails partway through and is answered 4011. The board error set above is
    // still present for the second update.
    jpsim::failFirmwareMidway(true);
    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4011);

    // The next update succeeds although the failed one left its error behind.
    jpsim::failFirmwareMidway(false);
    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 2, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[1].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

// The link goes and stays away, or comes back after one poll saw the board off line: the
// board cannot vouch for the update either way.
void TestFirmware::firmwareBoardOffline_data()
{
    QTest::addColumn<bool>("comesBack");
    QTest::newRow("stays off line") << false;
    QTest::newRow("back after one off line poll") << true;
}

void TestFirmware::firmwareBoardOffline()
{
    QFETCH(bool, comesBack);
    ProgramFolder folder;
    jpsim::Config board = FastBoard();
    // Ten minutes, so the update cannot finish before the link is cut.
    board.firmwareMs = 600000;
    EngineHarness engine(board);
    engine.store()->setFirmwareFile(writeFile("fw.dat", Pattern(100)));
    engine.open();
    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("BeginUpdating"), 1, kEventWaitMs);
    jpsim::clearJournal();
    jpsim::setLink(false);
    if (comesBack) {
        // Waits until a poll has seen the board off line before the link is restored.
        QTRY_VERIFY_WITH_TIMEOUT(BoardStatusSeen(JP_STATUS_OFFLINE), kEventWaitMs);
        jpsim::setLink(true);
    }

    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    // Both rows end with 4002 and Idle.
    QCOMPARE(engine.maintainAnswers[0].code, 4002);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));
}

void TestFirmware::closeDuringFirmwareUpdate()
{
    ProgramFolder folder;
    jpsim::Config board = FastBoard();
    // The update would take ten minutes on its own.
    board.firmwareMs = 600000;
    EngineHarness engine(board);
    engine.store()->setFirmwareFile(writeFile("fw.dat", Pattern(100)));
    engine.open();
    engine.maintain(WB_CMD_UPDATE_BOARD);
    QTRY_COMPARE_WITH_TIMEOUT(CountCalls("BeginUpdating"), 1, kEventWaitMs);

    QElapsedTimer timer;
    timer.start();
    engine.close();
    // close() must return within three seconds, long before the update would end. The pending
    // command is still answered, with 4002.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // The requester still gets its answer.
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4002);
}

// Head index 255 downloads to all 16 heads, 0 to 15, one after another. Any other index downloads
// to that head alone. An empty file is downloaded too.
void TestFirmware::waveformPackets_data()
{
    QTest::addColumn<int>("headIndex");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVector<int>>("heads");

    QVector<int> all;
    for (int i = 0; i < 16; ++i)
        all << i;
    QTest::newRow("all heads") << 255 << 1000 << all;
    QTest::newRow("head 11") << 11 << 1000 << QVector<int>{11};
    QTest::newRow("empty file") << 0 << 0 << QVector<int>{0};
}

void TestFirmware::waveformPackets()
{
    QFETCH(int, headIndex);
    QFETCH(int, size);
    QFETCH(QVector<int>, heads);

    const QByteArray bytes = Pattern(size);
    ProgramFolder folder;
    EngineHarness engine;
    engine.store()->setWaveformFile(writeFile("wave.bin", bytes));
    engine.open();
    jpsim::clearJournal();

    // The head index goes with the command as an integer.
    engine.maintainInt(WB_CMD_WRITE_WAVE, headIndex);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 0);
    QCOMPARE(engine.peek(), int(Spooler::eState_Idle));

    const std::vector<jpsim::JournalEntry> calls = Calls("Down382WaveForm");
    QCOMPARE(int(calls.size()), heads.size());
    const jpsim::View v = jpsim::view();
    for (int i = 0; i < heads.size(); ++i) {
        const jpsim::JournalEntry& e = calls[size_t(i)];
        // The length is the 21-byte header plus the file. For example, 1000 bytes gives 1021.
        QCOMPARE(e.ints, (std::vector<long long>{21 + size, 0}));
        std::vector<unsigned char> header(21, 0);
        header[0] = 0x46;
        // The blob holds only the header. Its byte 2 is the head index.
        header[2] = static_cast<unsigned char>(heads[i]);
        header[19] = 1;
        QCOMPARE(e.blob, header);
        QCOMPARE(int(v.waveSize[heads[i]]), size);
        // An empty file leaves the head with size 0 and CRC 0.
        QCOMPARE(v.waveCrc[heads[i]], size > 0 ? Crc32(bytes) : 0u);
    }
    // One download after another, 100 ms apart.
    if (calls.size() > 1)
        QVERIFY(calls.back().tMs - calls.front().tMs >= 100.0 * double(calls.size() - 1) - 1);
}

// No empty-file or empty-path row here, since waveformPackets accepts an empty waveform file.
void TestFirmware::waveformFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("missing file") << "missing" << 4003;
    QTest::newRow("a directory") << "directory" << 4003;
    QTest::newRow("one byte over the limit") << "too large" << 4004;
}

void TestFirmware::waveformFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);

    ProgramFolder folder;
    EngineHarness engine;
    engine.store()->setWaveformFile(fileFor(kind));
    engine.open();
    jpsim::clearJournal();
    // With every head chosen, a bad file is still refused before any download.
    engine.maintainInt(WB_CMD_WRITE_WAVE, 255);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, code);
    QCOMPARE(CallNames(), QStringList());
}

// Both rows are answered 4012 after one download. Head 16 lies beyond 0 to 15; it is attempted
// once and refused by the board without an injected fault.
void TestFirmware::waveformRefusedByBoard_data()
{
    QTest::addColumn<int>("headIndex");
    QTest::addColumn<bool>("fault");
    QTest::addColumn<int>("downloads");
    QTest::newRow("board refuses the download") << 3 << true << 1;
    QTest::newRow("head the board does not have") << 16 << false << 1;
}

void TestFirmware::waveformRefusedByBoard()
{
    QFETCH(int, headIndex);
    QFETCH(bool, fault);
    QFETCH(int, downloads);

    ProgramFolder folder;
    EngineHarness engine;
    engine.store()->setWaveformFile(writeFile("wave.bin", Pattern(64)));
    engine.open();
    if (fault)
        jpsim::injectFault("Down382WaveForm", 0);
    engine.maintainInt(WB_CMD_WRITE_WAVE, headIndex);
    QTRY_COMPARE_WITH_TIMEOUT(engine.maintainAnswers.size(), 1, kEventWaitMs);
    QCOMPARE(engine.maintainAnswers[0].code, 4012);
    QCOMPARE(CountCalls("Down382WaveForm"), downloads);
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFirmware)
#include "tst_firmware.moc"
