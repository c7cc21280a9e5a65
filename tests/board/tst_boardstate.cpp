// The board's records across runs, its configuration, environment settings and the control file.
#include "EventWait.h"
#include <QtTest>

#include <cstdlib>
#include <thread>

#include "BoardTestSupport.h"

using namespace boardtest;

namespace {

// A file that cannot be opened and an empty file both come back as an empty array, so callers
// cannot tell them apart; the reader thread in stateFileReplacedWhole skips empty results for that
// reason.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Append mode adds the bytes after whatever is already there and never truncates, which is how a
// running program would feed the control file. The result is true only when every byte of the line
// was written.
bool appendLine(const QString& path, const QByteArray& line)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(line) == line.size();
}

// Sets an environment variable for one scope and puts the old value back.
class EnvGuard {
public:
    // had_ is recorded separately from old_ because qgetenv gives an empty array both for an unset
    // variable and for one set to empty. Only the pointer to name is kept, so the name must
    // outlive the guard; the tests pass string literals.
    EnvGuard(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvGuard()
    {
        // A variable that was unset before is removed again rather than left set to an empty
        // value.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

class BoardStateTest : public QObject {
    Q_OBJECT

private:
    // Shared by every test, so init clears it; counts such as the four messages in controlFile
    // then cover only the current test.
    Recorder rec;

private slots:
    void init() { rec.clear(); }
    // Runs after each test, even one that stopped at a failed check, so the next test starts with
    // a closed library and a reset simulation.
    void cleanup()
    {
        SystemClose();
        jpsim::reset();
    }

    // What the pages and commands write is there again after the library restarts.
    void recordsSurviveRestart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The state file sits inside the temporary directory, which is deleted when the test ends.
        const QString path = dir.filePath("board.state");
        jpsim::Config cfg;
        cfg.statePath = path.toStdString();
        startBoard(rec, &cfg);

        _BOARD_SETTING bs;
        QCOMPARE(GetBoardSetting(&bs), 1);
        bs.nPrintResolution = 600;
        // A reserved byte is changed as well, so the later whole-struct memcmp shows that every
        // byte is kept, not just the named fields.
        bs.reserved6[3] = 0x99;
        QCOMPARE(SetBoardSetting(&bs), 1);
        _BOARD_DATA bd;
        QCOMPARE(GetBoardData(0, &bd, 48), 1);
        bd.fDoubleYRatio = 1.05f;
        bd.ucCorrectionBias = 1;
        QCOMPARE(SetBoardData(0, &bd, 48), 1);
        _USER_SET_INFO us;
        QCOMPARE(GetUserSetInfo(&us), 1);
        us.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
        QCOMPARE(SetUserSetInfo(&us), 1);
        unsigned char map[4] = {1, 3, 0, 0};
        int out = 0;
        QCOMPARE(SetGetBoardGrayMap(map, &out, JP_GRAYMAP_WRITE), 1);
        QCOMPARE(SetUVStatus(JP_UV_LEFT_ON | 0x5), 1);
        QCOMPARE(WriteSpeed(12000), 1);
        _PRINTER_SETTING ps;
        // The struct is zeroed first, so the only non-zero bytes are the resolution that jp_put
        // writes at its field offset.
        std::memset(&ps, 0, sizeof ps);
        jp_put<std::int32_t>(ps, jp_ps::nResolutionX, 720);
        QCOMPARE(SetPrinterSetting_API(&ps), 1);
        _REALTIME_INFO heads[JP_MAX_HEADS];
        int count = 0;
        QCOMPARE(GetRealTimeInfo2(heads, &count, 12), 1);
        heads[1].fSetTemperature = 45.5f;
        heads[1].fBaseVoltage[2] = 21.5f;
        // The mask names the two fields changed above; both are compared after the restart.
        QCOMPARE(SetRealTimeInfo2(heads, count, JP_RT_SET_TEMPERATURE | JP_RT_BASE_VOLTAGE), 1);
        // JP_WAVE_HEADER_SIZE bytes of header are followed by 5 payload bytes, all 7. Those 5
        // bytes are what waveSize[3] must report after the restart.
        std::vector<unsigned char> packet(JP_WAVE_HEADER_SIZE + 5, 7);
        packet[0] = JP_WAVE_MAGIC;
        packet[2] = 3;
        packet[19] = 1;
        QCOMPARE(Down382WaveForm(packet.data(), int(packet.size()), 0), 1);
        const unsigned char image[10] = {1, 2, 3};
        QCOMPARE(BeginUpdating(image, 10), 1);
        // On the manual clock nothing moves until advance; after 5000 ms the view reports all 10
        // bytes of the update image.
        jpsim::advance(5000);
        const auto before = jpsim::view();
        QCOMPARE(before.firmwareSize, std::uint64_t(10));

        QCOMPARE(SystemClose(), 1);
        const QByteArray text = readAll(path);
        // The leading newline means the key must begin a line that is not the first line of the
        // file.
        QVERIFY(text.contains("\nboardSetting="));
        // Only board.state is left in the directory: a save leaves no temporary files behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"board.state"});

        // A fresh library instance in memory, then the same file again.
        jpsim::reset();
        QVERIFY(jpsim::configure(cfg));
        // The manual clock is chosen before SystemInit, as startBoard would do.
        jpsim::useManualClock(true);
        QCOMPARE(SystemInit(), 1);
        _BOARD_SETTING bs2;
        QCOMPARE(GetBoardSetting(&bs2), 1);
        // The whole struct, reserved byte included, must come back byte for byte from the file.
        QCOMPARE(std::memcmp(&bs2, &bs, sizeof bs), 0);
        _BOARD_DATA bd2;
        QCOMPARE(GetBoardData(0, &bd2, 48), 1);
        QCOMPARE(std::memcmp(&bd2, &bd, sizeof bd), 0);
        _USER_SET_INFO us2;
        QCOMPARE(GetUserSetInfo(&us2), 1);
        QCOMPARE(us2.nInkSupplyOvertime, JP_USER_SET_INK_SUPPLY_ON);
        unsigned char map2[4] = {};
        QCOMPARE(SetGetBoardGrayMap(map2, &out, JP_GRAYMAP_READ), 1);
        QCOMPARE(std::memcmp(map2, map, 4), 0);
        unsigned uv = 0;
        QCOMPARE(GetUVStatus(&uv), 1);
        QCOMPARE(uv, JP_UV_LEFT_ON | 0x5);
        // The speed written with WriteSpeed(12000) shows up again as the fire rate.
        QCOMPARE(jpsim::values().fireHz, 12000);
        _PRINTER_SETTING ps2;
        QCOMPARE(GetPrinterSetting_API(&ps2), 1);
        QCOMPARE(jp_get<std::int32_t>(ps2, jp_ps::nResolutionX), 720);
        QCOMPARE(GetRealTimeInfo2(heads, &count, 12), 1);
        QCOMPARE(heads[1].fSetTemperature, 45.5f);
        QCOMPARE(heads[1].fBaseVoltage[2], 21.5f);
        const auto after = jpsim::view();
        QCOMPARE(after.waveSize[3], std::uint64_t(5));
        // Matching checksums show that the content came back, not just the sizes.
        QCOMPARE(after.waveCrc[3], before.waveCrc[3]);
        QCOMPARE(after.firmwareCrc, before.firmwareCrc);
        SystemClose();

        // Another file is another board: first-run records.
        jpsim::reset();
        cfg.statePath = dir.filePath("other.state").toStdString();
        QVERIFY(jpsim::configure(cfg));
        QCOMPARE(SystemInit(), 1);
        QCOMPARE(GetBoardSetting(&bs2), 1);
        // 720 is the first-run value, not the 600 stored in board.state, so the records belong to
        // the file path and a new path starts fresh.
        QCOMPARE(bs2.nPrintResolution, 720u);
    }

    // The board's thread writes changes while it runs; a reader never sees a partial file.
    void stateFileReplacedWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("board.state");
        jpsim::Config cfg;
        cfg.statePath = path.toStdString();
        // Nothing in this test calls jpsim::advance; the saves have to come from the board running
        // on its own while the loop below sleeps.
        startBoard(rec, &cfg, false);

        std::atomic<bool> stop{false};
        std::atomic<int> partial{0}, reads{0};
        // The reader polls the file without pause. A whole file ends in a newline and contains the
        // heads line; any non-empty read that lacks either one counts as partial.
        std::thread reader([&] {
            while (!stop) {
                const QByteArray t = readAll(path);
                if (!t.isEmpty()) {
                    ++reads;
                    if (!t.endsWith('\n') || !t.contains("\nheads=")) ++partial;
                }
            }
        });
        // Fifty changes, 3 ms apart, so saves keep overlapping with the reader's reads.
        for (unsigned i = 1; i <= 50; ++i) {
            QCOMPARE(SetUVStatus(i), 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        // Written without SystemClose.
        QVERIFY(QTest::qWaitFor([&] { return readAll(path).contains("\nuvStatus=32000000\n"); }, kEventWaitMs));
        // The reader is stopped and joined before its counters are checked, because it still
        // updates them until then.
        stop = true;
        reader.join();
        // Without at least one non-empty read, a partial count of zero would prove nothing.
        QVERIFY(reads > 0);
        QCOMPARE(partial.load(), 0);
    }

    // Files of writes that a stopped process never renamed go at the next start; a writer that
    // still runs keeps its file.
    void leftoversOfInterruptedWritesRemoved()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess gone;
        // Starting `true` and waiting for it to finish gives a process id whose process has ended.
        gone.start(QStringLiteral("true"), QStringList());
        QVERIFY(gone.waitForStarted(60000));
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished(60000));
        const QString dead = QStringLiteral("board.state.tmp%1").arg(deadPid);
        const QString live = QStringLiteral("board.state.tmp%1").arg(QCoreApplication::applicationPid());
        // Names that must survive: this process's own id, pid 1, a suffix that is not a number,
        // and a leftover of another state file. Only the dead process's file may be removed.
        const QStringList kept {live, "board.state.tmp1", "board.state.tmpx", "other.state.tmp999999"};
        for (const QString& name : kept + QStringList {dead})
            QVERIFY(writeFile(dir.filePath(name), "printerSetting=00\n"));

        jpsim::Config cfg;
        cfg.statePath = dir.filePath("board.state").toStdString();
        startBoard(rec, &cfg);
        QStringList expected = kept;
        expected.sort();
        // board.state is not in the list either, so start-up by itself wrote no state file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    void damagedStateFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("board.state");
        _BOARD_SETTING defaults;
        {
            // First run: the file is saved with a known UV word, which later shows that undamaged
            // keys are still read.
            jpsim::reset();
            jpsim::Config cfg;
            cfg.statePath = path.toStdString();
            jpsim::configure(cfg);
            SystemInit();
            QCOMPARE(SetUVStatus(0x11223344), 1);
            GetBoardSetting(&defaults);
            SystemClose();
        }
        QByteArray text = readAll(path);
        // Wrong length, bad hex and a stray line: those keys keep their first-run values.
        text.replace("boardSetting=", "boardSetting=00");
        // 10 is the length of "boardData=", so this is the first hex digit of the value, and 'z'
        // makes it invalid hex.
        const int at = text.indexOf("boardData=") + 10;
        text[at] = 'z';
        // Lines with no '=', with an empty key and with an unknown key; none of them may stop the
        // rest of the file from loading.
        text += "nonsense\n=\nfutureKey=00ff\n";
        QVERIFY(writeFile(path, text));

        jpsim::reset();
        jpsim::Config cfg;
        cfg.statePath = path.toStdString();
        // The rejected boardSetting falls back to the first-run value, which now follows this
        // configured 360 rather than the stored one.
        cfg.printResolution = 360;
        jpsim::configure(cfg);
        QCOMPARE(SystemInit(), 1);
        unsigned uv = 0;
        QCOMPARE(GetUVStatus(&uv), 1);
        // The UV line was left alone, so its stored value is loaded despite the damage elsewhere.
        QCOMPARE(uv, 0x11223344u);
        _BOARD_SETTING bs;
        QCOMPARE(GetBoardSetting(&bs), 1);
        QCOMPARE(bs.nPrintResolution, 360u);
        _BOARD_DATA bd;
        QCOMPARE(GetBoardData(0, &bd, 48), 1);
        QCOMPARE(bd.nYResolution, 1200u);
    }

    void unwritableStateFile()
    {
        QTemporaryDir dir;
        jpsim::Config cfg;
        // The parent directory does not exist.
        cfg.statePath = dir.filePath("missing/board.state").toStdString();
        startBoard(rec, &cfg);
        QCOMPARE(SetUVStatus(5), 1);
        jpsim::advance(100);
        QCOMPARE(SystemClose(), 1);
        // The library creates no missing directory, and setting values and closing still return 1.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }

    void configFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // A comment line, spaces around '=', and a hex rowColor wider than 32 bits (0xF0000000F),
        // which configFile checks as a 64-bit value.
        QTest::newRow("values") << "# demo\nmoveMs = 100\ntimeScale=0.5\nthroughput=true\nrowColor=0xF0000000F\n" << true;
        QTest::newRow("gray map") << "grayMap=1,2,0,0\n" << true;
        // One unknown key fails the whole parse, even after a valid line.
        QTest::newRow("unknown key") << "moveMs=100\nspeed=3\n" << false;
        QTest::newRow("bad number") << "moveMs=fast\n" << false;
        QTest::newRow("trailing junk") << "moveMs=10x\n" << false;
        QTest::newRow("no equals") << "moveMs\n" << false;
        QTest::newRow("gray map of three") << "grayMap=1,2,0\n" << false;
        // Only a point is taken as the decimal mark.
        QTest::newRow("comma decimal") << "timeScale=0,5\n" << false;
    }

    void configFile()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        jpsim::Config cfg;
        std::string error;
        QCOMPARE(jpsim::parseConfig(text.toStdString(), cfg, &error), ok);
        // The error text is filled in exactly when parsing fails.
        QCOMPARE(error.empty(), ok);
        if (QTest::currentDataTag() == QByteArray("values")) {
            QCOMPARE(cfg.moveMs, 100);
            QCOMPARE(cfg.timeScale, 0.5);
            QVERIFY(cfg.throughput);
            QCOMPARE(cfg.rowColor, std::uint64_t(0xF0000000F));
        }
    }

    void configLimits()
    {
        jpsim::Config bad;
        bad.heads = 17;
        std::string error;
        QVERIFY(!jpsim::configure(bad, &error));
        QVERIFY(!error.empty());
        bad = jpsim::Config{};
        bad.timeScale = -1;
        QVERIFY(!jpsim::configure(bad));
        bad = jpsim::Config{};
        bad.progressStepPercent = 0;
        // Each refused call leaves the active configuration as it was; it still has its 4 heads.
        QVERIFY(!jpsim::configure(bad));
        QCOMPARE(jpsim::configuration().heads, 4);
    }

    // A manual run sets the board up through the environment, which the program never touches.
    void environmentSettings()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath("env.state");
        const QString config = dir.filePath("sim.conf");
        QVERIFY(writeFile(config, "moveMs=100\nprintResolution=360\nheads=6\ntimeScale=3\n"));
        jpsim::reset();
        jpsim::configure(jpsim::Config{});   // paths from the environment
        // The guards are created after configure and before SystemInit, so the variables are read
        // at start-up. They stay set until the function returns.
        EnvGuard s("JOBPRINT_SIM_STATE", state.toLocal8Bit());
        EnvGuard c("JOBPRINT_SIM_CONFIG", config.toLocal8Bit());
        EnvGuard t("JOBPRINT_SIM_TIMESCALE", "0.5");
        EnvGuard p("JOBPRINT_SIM_THROUGHPUT", "1");
        jpsim::useManualClock(true);
        QCOMPARE(SystemInit(), 1);
        const auto cfg = jpsim::configuration();
        QCOMPARE(cfg.moveMs, 100);
        // The file says 3 and the variable says 0.5; the variable is used.
        QCOMPARE(cfg.timeScale, 0.5);   // the variable beats the file
        QVERIFY(cfg.throughput);
        QCOMPARE(jpsim::view().heads, 6);
        _BOARD_SETTING bs;
        QCOMPARE(GetBoardSetting(&bs), 1);
        QCOMPARE(bs.nPrintResolution, 360u);
        QCOMPARE(MoveCmd(1, 1, 1), 1);
        // moveMs 100 from the file times timeScale 0.5 from the environment gives 50 ms of
        // activity.
        QCOMPARE(jpsim::view().activityRemainingMs, 50.0);
        QCOMPARE(SetUVStatus(9), 1);
        QCOMPARE(SystemClose(), 1);
        QVERIFY(readAll(state).contains("\nuvStatus=09000000\n"));

        // A bad configuration is reported and ignored as a whole.
        QVERIFY(writeFile(config, "heads=99\n"));
        jpsim::reset();
        jpsim::configure(jpsim::Config{});
        QCOMPARE(SystemInit(), 1);
        QCOMPARE(jpsim::view().heads, 4);
    }

    // Lines appended to the control file drive the board while the program runs.
    void controlFile()
    {
        QTemporaryDir dir;
        const QString control = dir.filePath("board.ctl");
        // This line is already in the file at start-up, so the board stays ready after 200 ms:
        // existing content is skipped.
        QVERIFY(writeFile(control, "link down\n"));   // before start-up: not replayed
        jpsim::Config cfg;
        cfg.controlPath = control.toStdString();
        startBoard(rec, &cfg);
        jpsim::advance(200);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        // Messages from start-up are cleared so that the four messages counted below come only
        // from the appended lines.
        rec.clear();

        QVERIFY(appendLine(control, "link down\n"));
        jpsim::advance(200);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_OFFLINE));
        // The comment and the empty line are skipped. In the recorder, the third message carries
        // the event line's value and the fourth carries msg's two numbers, 16 and 45.
        QVERIFY(appendLine(control, "link up\nevent 0x20020017\nmsg 16 45\n# comment\n\nerror 83\n"));
        jpsim::advance(200);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_READY));
        QCOMPARE(GetBoardError(), 83);
        const auto all = rec.all();
        QCOMPARE(int(all.size()), 4);
        QCOMPARE(all[1].lParam, std::intptr_t(1));
        QCOMPARE(all[2].lParam, std::intptr_t(JP_EVENT_INK_SUPPLY_OVERTIME));
        QCOMPARE(all[3].wParam, std::uintptr_t(16));
        QCOMPARE(all[3].lParam, std::intptr_t(45));

        // Of these four lines, `jump` (an unknown command) and `fail NoSuch` (an unknown call) are
        // refused, which gives the two journal entries with result 0.
        QVERIFY(appendLine(control, "fail MoveCmd 0 1\nstatus 7 3000\njump\nfail NoSuch 0\n"));
        jpsim::advance(200);
        QCOMPARE(MoveCmd(1, 1, 1), 0);
        QCOMPARE(GetBoardStatus(), int(JP_STATUS_MOVING));
        // The status line holds for 3000 ms; once it has passed, MoveCmd succeeds again.
        jpsim::advance(3000);
        QCOMPARE(MoveCmd(1, 1, 1), 1);
        const auto lines = jpsim::journal("control");
        int refused = 0;
        for (const auto& e : lines) refused += e.result == 0;
        QCOMPARE(refused, 2);

        // A line counts only once it is complete.
        QVERIFY(appendLine(control, "link do"));
        jpsim::advance(200);
        QCOMPARE(jpsim::view().link, jpsim::Link::Up);
        QVERIFY(appendLine(control, "wn\n"));
        jpsim::advance(200);
        QCOMPARE(jpsim::view().link, jpsim::Link::Down);
    }

    // The demo script checks a line before it appends it.
    void controlScript_data()
    {
        QTest::addColumn<QStringList>("args");
        // The line the script should append; an empty line means the script must refuse and write
        // nothing.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("link down") << QStringList{"link", "down"} << QByteArray("link down\n");
        QTest::newRow("fail") << QStringList{"fail", "MoveCmd", "0", "1"} << QByteArray("fail MoveCmd 0 1\n");
        QTest::newRow("event") << QStringList{"event", "0x20020017"} << QByteArray("event 0x20020017\n");
        QTest::newRow("status") << QStringList{"status", "7", "3000"} << QByteArray("status 7 3000\n");
        QTest::newRow("unknown command") << QStringList{"jump"} << QByteArray();
        QTest::newRow("link sideways") << QStringList{"link", "sideways"} << QByteArray();
        QTest::newRow("word for number") << QStringList{"msg", "16", "many"} << QByteArray();
        // A shell separator inside an argument must be refused, not written.
        QTest::newRow("injected text") << QStringList{"fail", "MoveCmd;rm", "0"} << QByteArray();
    }

    void controlScript()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString control = dir.filePath("board.ctl");
        QProcess p;
        // The script is run through bash with -f naming the control file, followed by the row's
        // arguments.
        p.start("bash", QStringList{QStringLiteral(PARVEX_SOURCE_DIR "/tools/boardctl/boardctl"), "-f", control} + args);
        QVERIFY(p.waitForFinished(10000));
        // Standard error is printed only when a run that should have worked failed, to help find
        // the cause.
        if (p.exitCode() != 0 && !line.isEmpty()) qWarning() << p.readAllStandardError();
        QCOMPARE(p.exitCode() == 0, !line.isEmpty());
        // On refusal the file is either absent or empty; readAll gives an empty array either way.
        QCOMPARE(readAll(control), line);
        if (line.isEmpty()) return;

        // The board takes the line as the script wrote it.
        jpsim::Config cfg;
        cfg.controlPath = control.toStdString();
        // The file is emptied before start-up, because content present at start is not replayed;
        // the line has to be appended afterwards to be acted on.
        QVERIFY(writeFile(control, QByteArray()));
        startBoard(rec, &cfg);
        QVERIFY(appendLine(control, line));
        jpsim::advance(200);
        const auto entries = jpsim::journal("control");
        QCOMPARE(int(entries.size()), 1);
        // Exactly one control entry, with result 1: the board accepted the line as the script
        // wrote it.
        QCOMPARE(entries[0].result, 1LL);
    }
};

QTEST_GUILESS_MAIN(BoardStateTest)
#include "tst_boardstate.moc"
