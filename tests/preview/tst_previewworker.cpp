// The preview worker: classification, geometry, colours, counting, reuse, folders, shutdown.

#include "EventWait.h"
#include "InkDropCount.h"
#include "PreviewTestSupport.h"
#include "PrnFileInfo.h"
#include "QPreviewPaintThread.h"

#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The caller owns the record and deletes it; the header copy is what the worker compares against
// the file.
_PRNFILE_INFO* NewRequest(const QString& path, const _PRT_HEADER& headerCopy)
{
    auto* rec = new _PRNFILE_INFO;
    rec->PrnFileInfo = QFileInfo(path);
    rec->PrtHeader = headerCopy;
    rec->nFileState = PrnStateNew;
    return rec;
}

// Only the resolution is set; the state tests show that this copy's resolution, not the file's,
// decides whether the job counts as listed.
_PRT_HEADER ResolutionOnly(int x, int y)
{
    _PRT_HEADER h{};
    h.nXDPI = x;
    h.nYDPI = y;
    return h;
}

std::vector<uint8_t> RandomRaster(const RipGeometry& g, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Sized with the same layout as MakeRaster, so the bytes fill every plane line including
    // padding bits.
    std::vector<uint8_t> raster(size_t(PrtPlaneLineBytes(g.width, g.bits) * g.planes * g.lines));
    for (auto& b : raster)
        b = uint8_t(rng());
    return raster;
}

// Pixel levels of the colour cases: plane, x, raster line.
int Levels(int pattern, int p, int x, int line)
{
    // Each pattern matches one exactColours row; the row's expected pixels follow from these
    // levels.
    switch (pattern) {
    case 0: // four planes, one pixel per sample: Y 0, M 1, C 2, K 3
        if (line == 0)
            return p == 2 ? x % 4 : 0;
        if (line == 1)
            return p == 3 ? x % 4 : 0;
        if (line == 2)
            return p == 2 ? 2 : p == 3 ? 1 : 0;
        return p == 1 ? 3 : p == 0 ? 1 : 0;
    case 1: // one bit: cyan on odd pixels of line 0, yellow from pixel 4 on line 1
        if (line == 0)
            return p == 2 ? x % 2 : 0;
        return p == 0 && x >= 4 ? 1 : 0;
    case 2: // 8 x 8 samples: cyan full on the left half, magenta level 1 on the right top
        if (p == 2 && x < 400)
            return 3;
        if (p == 1 && x >= 400 && line < 48)
            return 1;
        return 0;
    case 3: // one bit, 8 x 8 samples: black on even pixels
        return p == 3 && x % 2 == 0 ? 1 : 0;
    case 4: // eight planes: extra colours 0 (left) and 4 (right), cyan plane 6 below
        if (p == 0 && x < 400)
            return 3;
        if (p == 4 && x >= 400)
            return 3;
        if (p == 6 && x < 400 && line >= 48)
            return 3;
        return 0;
    case 5: // five planes: the fifth is full but not drawn; cyan at pixel 0
        if (p == 4)
            return 3;
        return p == 2 && x == 0 ? 3 : 0;
    case 6: // eight planes, one pixel per sample: the extra colours take no part
        if (p == 0)
            return 3;
        return p == 6 && x == 0 ? 3 : 0;
    case 7: // a quarter line per sample: only the first image row has data
        return p == 2 && x == 0 ? 1 : 0;
    case 8: // eight planes, bands of 512 lines (2 MiB) read in pieces; ink on the left half only
        if (x >= 1024)
            return 0;
        if (p == 0 && line == 0)
            return 3;
        if (p == 4 && (line == 300 || line == 812))
            return 3;
        return p == 6 && line == 511 ? 2 : 0;
    default:
        return 0;
    }
}

} // namespace

// Stands in for the job page on the GUI thread.
class FakePage : public QObject
{
    Q_OBJECT

public:
    // Records arrive in the order the worker emits them; the test deletes them, FakePage never
    // does.
    QList<_PRNFILE_INFO*> results;

signals:
    void signal_updatePreviewInfo(_PRNFILE_INFO* pPrnFile);

public slots:
    void slot_FlushFolderItemPixmap(_PRNFILE_INFO* pPrnFile) { results << pPrnFile; }
};

class TestPreviewWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void geometry_data();
    void geometry();
    void dropSizes_data();
    void dropSizes();
    void calcuInkCost_data();
    void calcuInkCost();
    void stateCodes_data();
    void stateCodes();
    void readOnlyFileCannotBeOpened();
    void exactColours_data();
    void exactColours();
    void countsMatchReference_data();
    void countsMatchReference();
    void inkCostBlockLeavesFileAlone();
    void truncatedRasterLeavesRowsWhite_data();
    void truncatedRasterLeavesRowsWhite();
    void printerWithoutDropSizes_data();
    void printerWithoutDropSizes();
    void reusesExistingPicture_data();
    void reusesExistingPicture();
    void newerPictureWins_data();
    void newerPictureWins();
    void picturesFoundAfterListing();
    void threshold_data();
    void threshold();
    void previewFolderMirrorsPath();
    void previewFolderCannotBeMade();
    void queuedThroughPreviewThread();
    void stopsAtShutdown();

private:
    // Runs one request on this thread; the state it came back with, or -1 when the result was
    // not emitted exactly once with the same record.
    int Run(QPreviewPaintThread& worker, _PRNFILE_INFO* rec);
    QString JobPath(const QString& name) const { return m_work->path() + QStringLiteral("/jobs/") + name; }
    // The worker is expected to mirror the job's cleaned absolute folder under "preview" in the
    // current folder: /tmp/x/jobs becomes <current>/preview/tmp/x/jobs.
    QString PreviewFolder() const
    {
        return QDir::currentPath() + QStringLiteral("/preview") + QDir::cleanPath(m_work->path() + "/jobs");
    }

    ProgramFixture* m_program = nullptr;
    QTemporaryDir* m_work = nullptr;
    QString m_oldCurrent;
};

void TestPreviewWorker::initTestCase()
{
    m_program = new ProgramFixture;
    QVERIFY(m_program->ok());
    // init moves the current folder into each test's temporary folder, so the original is kept for
    // cleanup.
    m_oldCurrent = QDir::currentPath();
}

void TestPreviewWorker::cleanupTestCase()
{
    delete m_program;
    m_program = nullptr;
}

void TestPreviewWorker::init()
{
    m_work = new QTemporaryDir;
    QVERIFY(m_work->isValid());
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("run")));
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("jobs")));
    // With run as the current folder, pictures land under run/preview, apart from the jobs folder.
    QVERIFY(QDir::setCurrent(m_work->path() + QStringLiteral("/run")));
    // A limit of 2 GiB with switching-off on lets the small test files be drawn; tests that need
    // refusals lower it.
    QVERIFY(m_program->store()->set_previewthreshold(2.0));
    QVERIFY(m_program->store()->set_previewautooff(1));
    // printerWithoutDropSizes changes the printer id, so every test starts from the fixture's.
    g_nPrinterId = kTestPrinterId;
}

void TestPreviewWorker::cleanup()
{
    QDir::setCurrent(m_oldCurrent);
    delete m_work;
    m_work = nullptr;
    g_nPrinterId = kTestPrinterId;
}

int TestPreviewWorker::Run(QPreviewPaintThread& worker, _PRNFILE_INFO* rec)
{
    // The spy is attached before the direct call so that an emit made during the slot is caught on
    // this thread.
    QSignalSpy spy(&worker, &QPreviewPaintThread::signal_PreviewUpdateResult);
    worker.slot_updatePreviewInfo(rec);
    // -1 cannot be a state, so a missing, repeated or foreign result never looks like a state.
    if (spy.count() != 1 || spy.at(0).at(0).value<_PRNFILE_INFO*>() != rec)
        return -1;
    return rec->nFileState;
}

void TestPreviewWorker::geometry_data()
{
    QTest::addColumn<QList<int>>("input");    // width, lines, bits, X, Y
    QTest::addColumn<QList<qint64>>("expect"); // horizontal, elongated, sample width, rows, bytes per sample, image w, h, T, remainder
    QTest::newRow("worked example") << QList<int>{7200, 10000, 2, 720, 720}
                                    << QList<qint64>{0, 0, 32, 32, 8, 225, 312, 3072, 16};
    QTest::newRow("sample width 1") << QList<int>{300, 200, 2, 720, 720}
                                    << QList<qint64>{1, 0, 1, 1, 0, 300, 200, 3, 0};
    QTest::newRow("elongated, 100 x 5 inches") << QList<int>{72000, 3600, 2, 720, 720}
                                               << QList<qint64>{0, 1, 16, 16, 4, 4500, 225, 768, 0};
    QTest::newRow("one bit, width governs") << QList<int>{2000, 1000, 1, 720, 720}
                                            << QList<qint64>{1, 0, 8, 8, 1, 250, 125, 64, 0};
    QTest::newRow("720 x 1080") << QList<int>{2000, 1500, 2, 720, 1080}
                                << QList<qint64>{1, 0, 8, 12, 2, 250, 125, 192, 0};
    QTest::newRow("half lines per sample, remainder over a band") << QList<int>{300, 100, 2, 720, 1080}
                                                                  << QList<qint64>{1, 1, 1, 1, 0, 300, 66, 2, 34};
    QTest::newRow("full scale 0, bands outrun the file") << QList<int>{100, 10, 2, 720, 180}
                                                         << QList<qint64>{1, 0, 1, 1, 0, 100, 40, 0, -30};
}

void TestPreviewWorker::geometry()
{
    QFETCH(QList<int>, input);
    QFETCH(QList<qint64>, expect);
    const PreviewGeometry g = ComputePreviewGeometry(input[0], input[1], input[2], input[3], input[4]);
    QCOMPARE(qint64(g.horizontal), expect[0]);
    QCOMPARE(qint64(g.elongated), expect[1]);
    QCOMPARE(qint64(g.sampleWidth), expect[2]);
    QCOMPARE(qint64(g.rows), expect[3]);
    QCOMPARE(qint64(g.bytesPerSample), expect[4]);
    QCOMPARE(qint64(g.imageWidth), expect[5]);
    QCOMPARE(qint64(g.imageHeight), expect[6]);
    QCOMPARE(qint64(g.fullScale), expect[7]);
    QCOMPARE(qint64(g.remainder), expect[8]);
    // The step is checked only for the worked example.
    if (QByteArray(QTest::currentDataTag()) == "worked example")
        QCOMPARE(qint64(g.step), qint64(28));
}

void TestPreviewWorker::dropSizes_data()
{
    QTest::addColumn<int>("printerId");
    QTest::addColumn<QList<int>>("sizes");
    const QList<int> none{-1, -1, -1};
    const QList<int> large{7, 14, 21};
    const QList<int> small{5, 7, 12};
    // Ids that are listed give 7, 14, 21 or 5, 7, 12; unlisted and out-of-range ids give -1 for
    // all three.
    QTest::newRow("0 (kind 0)") << 0 << none;
    QTest::newRow("3") << 3 << large;
    QTest::newRow("13") << 13 << large;
    QTest::newRow("14 (kind -6)") << 14 << none;
    QTest::newRow("55 (kind 2)") << 55 << none;
    QTest::newRow("58") << 58 << large;
    QTest::newRow("100") << 100 << small;
    QTest::newRow("105") << 105 << small;
    QTest::newRow("101") << 101 << large;
    QTest::newRow("250") << 250 << large;
    QTest::newRow("8 (unlisted)") << 8 << none;
    QTest::newRow("-1") << -1 << none;
    QTest::newRow("251") << 251 << none;
}

void TestPreviewWorker::dropSizes()
{
    QFETCH(int, printerId);
    QFETCH(QList<int>, sizes);
    // Starts at zeros so that the -1 results are known to be written by the call.
    int d[3] = {0, 0, 0};
    PreviewDropSizes(printerId, d);
    QCOMPARE((QList<int>{d[0], d[1], d[2]}), sizes);
}

void TestPreviewWorker::calcuInkCost_data()
{
    QTest::addColumn<int>("firstDrop");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("two bits") << 7 << 2 << true << QString();
    QTest::newRow("one bit") << 5 << 1 << true << QString();
    QTest::newRow("no drop sizes") << -1 << 2 << false << "[UI]Error: drop size is undefined.";
    QTest::newRow("three bits") << 7 << 3 << false << "[UI]Error: grey level is invalid, 3";
}

void TestPreviewWorker::calcuInkCost()
{
    QFETCH(int, firstDrop);
    QFETCH(int, bits);
    QFETCH(bool, result);
    QFETCH(QString, message);
    RipGeometry g;
    g.width = 37;
    g.lines = 3;
    g.planes = 5;
    // Three bits are refused before the data is read, so a 2-bit raster is enough for that row.
    g.bits = bits == 1 ? 1 : 2;
    std::vector<uint8_t> raster = RandomRaster(g, 11);
    int drops[3] = {firstDrop, 14, 21};
    const int lineBytes = int(PrtPlaneLineBytes(g.width, g.bits));
    QPreviewPaintThread worker;
    LogCapture log;
    QCOMPARE(worker.calcuInkCost(raster.data(), lineBytes, g.lines, g.planes, drops, bits), result);
    QCOMPARE(log.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    uint64_t expected[8] = {};
    // On refusal the reference stays zero, which checks that a refused call leaves the counters
    // untouched.
    if (result)
        inkcount::CountDrops(inkcount::Kernel::Reference, raster.data(), size_t(lineBytes), size_t(g.lines), g.planes,
                             drops, bits, expected);
    for (int j = 0; j < 8; ++j)
        QCOMPARE(worker.InkCounters()[j], expected[j]);
}

void TestPreviewWorker::stateCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("copyX");
    QTest::addColumn<int>("copyY");
    QTest::addColumn<int>("state");
    // kind: 0 missing, 1 a folder in place of the file, 2 good file, 3 short header,
    // 4 zero width, 5 three bits, 6 zero Y resolution, 7 three planes, 8 nine planes, 9 zero planes
    QTest::newRow("missing") << 0 << 720 << 720 << 3;
    // A resolution that is not listed gives 5 even when the file is missing or cannot be opened,
    // so that check runs first.
    QTest::newRow("missing, resolution not listed") << 0 << 720 << 360 << 5;
    QTest::newRow("missing, never read (zero header copy)") << 0 << 0 << 0 << 5;
    QTest::newRow("cannot be opened") << 1 << 720 << 1080 << 4;
    QTest::newRow("cannot be opened, resolution not listed") << 1 << 1080 << 720 << 5;
    QTest::newRow("resolution not listed") << 2 << 1440 << 1440 << 5;
    // The record's 360 x 720 is accepted while the file says 720 x 720: only the copy's resolution
    // is checked here.
    QTest::newRow("listed resolution 360 x 720") << 2 << 360 << 720 << 2;
    QTest::newRow("header shorter than 84 bytes") << 3 << 720 << 720 << 4;
    QTest::newRow("zero width") << 4 << 720 << 720 << 4;
    QTest::newRow("three bits per pixel") << 5 << 720 << 720 << 4;
    QTest::newRow("zero Y resolution in the file") << 6 << 720 << 720 << 4;
    QTest::newRow("three planes") << 7 << 720 << 720 << 6;
    QTest::newRow("nine planes") << 8 << 720 << 720 << 6;
    QTest::newRow("zero planes") << 9 << 720 << 720 << 6;
}

void TestPreviewWorker::stateCodes()
{
    QFETCH(int, kind);
    QFETCH(int, copyX);
    QFETCH(int, copyY);
    QFETCH(int, state);
    const QString path = JobPath(QStringLiteral("job.prn"));
    RipGeometry g;
    switch (kind) {
    // A folder at the file's path exists but cannot be read as a file.
    case 1: QVERIFY(QDir().mkpath(path)); break;
    case 4: g.width = 0; break;
    case 5: g.bits = 3; break;
    case 6: g.ydpi = 0; break;
    case 7: g.planes = 3; break;
    case 8: g.planes = 9; break;
    case 9: g.planes = 0; break;
    default: break;
    }
    if (kind >= 2) {
        const _PRT_HEADER h = MakeTestHeader(g);
        std::vector<uint8_t> raster(4096, 0x55);
        // Kind 3 writes only 40 header bytes, and the resize below drops the raster so the file is
        // 40 bytes long.
        QVERIFY(WriteRip(path, h, raster, kind == 3 ? 40 : kPrtHeaderSize));
        if (kind == 3)
            QVERIFY(QFile::resize(path, 40));
    }
    QPreviewPaintThread worker;
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(copyX, copyY));
    QCOMPARE(Run(worker, rec), state);
    // No picture may be left after a failure; a success names the picture after the job's base
    // name.
    if (state != 2)
        QVERIFY(!QFileInfo::exists(PreviewFolder() + QStringLiteral("/job.png")));
    else
        QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), PreviewFolder() + QStringLiteral("/job.png"));
    delete rec;
}

void TestPreviewWorker::readOnlyFileCannotBeOpened()
{
    const QString path = JobPath(QStringLiteral("ro.prn"));
    RipGeometry g;
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(8, 0)));
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, readable));
    // Root may write any file: as root the worker runs as an unprivileged user for this job,
    // which can read the file and its folders but not write it.
    const bool root = ::geteuid() == 0;
    if (root) {
        const QFileDevice::Permissions folder = readable | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(m_work->path(), folder));
        QVERIFY(QFile::setPermissions(m_work->path() + QStringLiteral("/jobs"), folder));
    }
    QPreviewPaintThread worker;
    _PRNFILE_INFO* rec = NewRequest(path, MakeTestHeader(g));
    const uid_t nobody = 65534;
    // setresuid keeps a saved id of 0, which lets the call below return to root; the state is
    // checked only after that, so a failing check cannot leave the process unprivileged.
    if (root)
        QVERIFY(::setresuid(nobody, nobody, 0) == 0);
    const int state = Run(worker, rec);
    if (root)
        QVERIFY(::setresuid(0, 0, 0) == 0);
    // A file that can be read but not written gives 4, the same as one that cannot be opened.
    QCOMPARE(state, 4);
    delete rec;
}

void TestPreviewWorker::exactColours_data()
{
    QTest::addColumn<QList<int>>("file");   // width, lines, planes, bits, X, Y
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("pixels"); // x, y, red, green, blue ...
    QTest::newRow("4 planes, 2 bits, one pixel per sample")
        << QList<int>{8, 4, 4, 2, 720, 720} << 0 << QSize(8, 4)
        << QList<int>{0, 0, 255, 255, 255, 1, 0, 170, 255, 255, 2, 0, 85, 255, 255, 3, 0, 0, 255, 255,
                      0, 1, 255, 255, 255, 1, 1, 170, 170, 170, 2, 1, 85, 85, 85, 3, 1, 0, 0, 0,
                      5, 2, 56, 170, 170, 6, 3, 255, 0, 170};
    QTest::newRow("4 planes, 1 bit, one pixel per sample")
        << QList<int>{8, 2, 4, 1, 720, 720} << 1 << QSize(8, 2)
        << QList<int>{0, 0, 255, 255, 255, 1, 0, 0, 255, 255, 3, 1, 255, 255, 255, 4, 1, 255, 255, 0};
    QTest::newRow("4 planes, 2 bits, elongated, 8 x 8 samples")
        << QList<int>{800, 100, 4, 2, 720, 720} << 2 << QSize(100, 12)
        << QList<int>{0, 0, 0, 255, 255, 49, 11, 0, 255, 255, 50, 0, 255, 170, 255, 99, 5, 255, 170, 255,
                      60, 6, 255, 255, 255};
    QTest::newRow("4 planes, 1 bit, 8 x 8 samples")
        << QList<int>{1600, 100, 4, 1, 720, 720} << 3 << QSize(200, 12)
        << QList<int>{0, 0, 127, 127, 127, 199, 11, 127, 127, 127};
    QTest::newRow("8 planes, extra colours mixed in")
        << QList<int>{800, 100, 8, 2, 720, 720} << 4 << QSize(100, 12)
        << QList<int>{0, 0, 255, 85, 42, 49, 5, 255, 85, 42, 0, 6, 0, 85, 42, 50, 0, 127, 127, 127};
    QTest::newRow("5 planes, the fifth not drawn")
        << QList<int>{8, 1, 5, 2, 720, 720} << 5 << QSize(8, 1)
        << QList<int>{0, 0, 0, 255, 255, 1, 0, 255, 255, 255};
    QTest::newRow("8 planes, one pixel per sample")
        << QList<int>{8, 1, 8, 2, 720, 720} << 6 << QSize(8, 1)
        << QList<int>{0, 0, 0, 255, 255, 1, 0, 255, 255, 255};
    // 45 x 2880 dpi: samples of 8 pixels and 512 lines, T 192. Extra colour 0 on the first line
    // of the band, extra colour 4 and cyan in later pieces; the second band has colour 4 only.
    QTest::newRow("8 planes, a band in several pieces")
        << QList<int>{2048, 1024, 8, 2, 45, 2880} << 8 << QSize(256, 2)
        << QList<int>{0, 0, 219, 219, 214, 127, 0, 219, 219, 214, 128, 0, 255, 255, 255, 0, 1, 239, 239, 239,
                      200, 1, 255, 255, 255};
    // The record's copy says 720 x 720; the file was replaced by one at 720 x 180.
    QTest::newRow("full scale at least 1, rows past the file white")
        << QList<int>{4, 1, 4, 2, 720, 180} << 7 << QSize(4, 4)
        << QList<int>{0, 0, 0, 255, 255, 1, 0, 255, 255, 255, 0, 1, 255, 255, 255, 0, 3, 255, 255, 255};
}

void TestPreviewWorker::exactColours()
{
    QFETCH(QList<int>, file);
    QFETCH(int, pattern);
    QFETCH(QSize, size);
    QFETCH(QList<int>, pixels);
    RipGeometry g;
    g.width = file[0];
    g.lines = file[1];
    g.planes = file[2];
    g.bits = file[3];
    g.xdpi = file[4];
    g.ydpi = file[5];
    const QString path = JobPath(QStringLiteral("colours.prn"));
    const auto level = [pattern](int p, int x, int line) { return Levels(pattern, p, x, line); };
    // The padding bits are set to 0xFF so that the picture shows they are not drawn.
    QVERIFY(WriteRip(path, MakeTestHeader(g), MakeRaster(g, level, 0xFF)));

    QPreviewPaintThread worker;
    // The copy says 720 x 720 in every row; the banding follows the file's own header.
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    const QString png = PreviewFolder() + QStringLiteral("/colours.png");
    QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), png);
    delete rec;

    QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    // Reads the expected pixels five numbers at a time: x, y, red, green, blue.
    for (int i = 0; i + 4 < pixels.size(); i += 5) {
        const QRgb rgb = image.pixel(pixels[i], pixels[i + 1]);
        const QList<int> got{qRed(rgb), qGreen(rgb), qBlue(rgb)};
        const QList<int> want{pixels[i + 2], pixels[i + 3], pixels[i + 4]};
        QVERIFY2(got == want, qPrintable(QStringLiteral("pixel (%1, %2): %3 %4 %5")
                                             .arg(pixels[i])
                                             .arg(pixels[i + 1])
                                             .arg(got[0])
                                             .arg(got[1])
                                             .arg(got[2])));
    }
}

void TestPreviewWorker::countsMatchReference_data()
{
    QTest::addColumn<QList<int>>("file"); // width, lines, planes, bits, X, Y[, X, Y of the record's copy]
    QTest::newRow("bands and a remainder") << QList<int>{800, 100, 4, 2, 720, 720};
    QTest::newRow("remainder larger than a band") << QList<int>{300, 100, 4, 2, 720, 1080};
    QTest::newRow("one bit, padded lines") << QList<int>{1603, 90, 4, 1, 720, 720};
    QTest::newRow("two bits, padded lines") << QList<int>{801, 70, 5, 2, 360, 720};
    QTest::newRow("eight planes") << QList<int>{1000, 130, 8, 2, 720, 1080};
    QTest::newRow("worked example") << QList<int>{7200, 10000, 4, 2, 720, 720};
    // Bands of 512 lines of 4 KiB, read in several pieces each.
    QTest::newRow("bands in pieces, four planes") << QList<int>{4096, 1024, 4, 2, 45, 2880, 720, 720};
    QTest::newRow("bands in pieces, eight planes") << QList<int>{2048, 1100, 8, 2, 45, 2880, 720, 720};
}

// Whatever the banding, the counters hold the reference count of the whole raster.
void TestPreviewWorker::countsMatchReference()
{
    QFETCH(QList<int>, file);
    RipGeometry g;
    g.width = file[0];
    g.lines = file[1];
    g.planes = file[2];
    g.bits = file[3];
    g.xdpi = file[4];
    g.ydpi = file[5];
    // The seed depends on the row's sizes, so each row counts different data.
    const std::vector<uint8_t> raster = RandomRaster(g, uint32_t(g.width * 31 + g.lines));
    const QString path = JobPath(QStringLiteral("random.prn"));
    QVERIFY(WriteRip(path, MakeTestHeader(g), raster));

    uint64_t expected[8] = {};
    // 7, 14, 21 are the drop sizes the worker is expected to use for the fixture's printer id.
    const int drops[3] = {7, 14, 21};
    inkcount::CountDrops(inkcount::Kernel::Reference, raster.data(), size_t(PrtPlaneLineBytes(g.width, g.bits)),
                         size_t(g.lines), g.planes, drops, g.bits, expected);

    QPreviewPaintThread worker;
    const bool copyDiffers = file.size() >= 8;
    // For the 45 x 2880 rows the copy carries a listed resolution, so the request is accepted
    // while the file's resolution sets the 512-line bands.
    const _PRT_HEADER copy = copyDiffers ? ResolutionOnly(file[6], file[7]) : ResolutionOnly(g.xdpi, g.ydpi);
    _PRNFILE_INFO* rec = NewRequest(path, copy);
    QCOMPARE(Run(worker, rec), 2);
    delete rec;
    PreviewInkCost cost;
    QVERIFY(worker.LastInkCost(&cost));
    QCOMPARE(cost.planes, g.planes);
    for (int j = 0; j < 8; ++j)
        QCOMPARE(cost.counters[j], expected[j]);
}

void TestPreviewWorker::inkCostBlockLeavesFileAlone()
{
    RipGeometry g;
    g.width = 1000;
    g.lines = 100;
    const QString path = JobPath(QStringLiteral("full.prn"));
    QVERIFY(WriteRip(path, MakeTestHeader(g), MakeRaster(g, [](int, int, int) { return 3; })));
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    const QDateTime modified = QFileInfo(path).lastModified();

    QPreviewPaintThread worker;
    // Before any request there is no cost to report, even with a null output.
    QVERIFY(!worker.LastInkCost(nullptr));
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    delete rec;

    // 100000 pixels at level 3, 21 each: 2,100,000 per plane.
    PreviewInkCost cost;
    QVERIFY(worker.LastInkCost(&cost));
    QCOMPARE(cost.filePath, QFileInfo(path).absoluteFilePath());
    // 1000 pixels by 100 lines, each at level 3 with size 21, give 2,100,000; counter 4 stays zero
    // because the file has four planes.
    QCOMPARE(cost.counters[0], quint64(2100000));
    QCOMPARE(cost.counters[4], quint64(0));
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The expected block is little-endian: the label twice, then the value 2 once for each of the
    // four planes.
    out << quint32(QPreviewPaintThread::kInkCostLabel) << quint32(QPreviewPaintThread::kInkCostLabel);
    for (int j = 0; j < 4; ++j)
        out << quint32(2);
    QCOMPARE(cost.block, block);

    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    // Counting must neither change the bytes nor touch the modification time.
    QCOMPARE(QFileInfo(path).lastModified(), modified);
}

void TestPreviewWorker::truncatedRasterLeavesRowsWhite_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("linesWritten");
    QTest::newRow("ends inside the seventh band") << 800 << 100 << 50;
    // Files large enough to be drawn by two threads.
    QTest::newRow("large file, lines after the bands") << 7200 << 10000 << 5000;
    // 9984 lines are exactly 312 bands of 32, so there are no remainder lines and no second read
    // error.
    QTest::newRow("large file, no lines after the bands") << 7200 << 9984 << 5000;
}

// The file ends inside a band: the rows drawn before it stay, the others are white, and no ink
// cost is kept, whether lines follow the bands or not.
void TestPreviewWorker::truncatedRasterLeavesRowsWhite()
{
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(int, linesWritten);
    RipGeometry g;
    g.width = width;
    g.lines = lines;
    // Cyan on the left half of every line written.
    const size_t planeLine = size_t(PrtPlaneLineBytes(g.width, g.bits));
    std::vector<uint8_t> raster(planeLine * size_t(g.planes) * size_t(linesWritten), 0);
    for (size_t line = 0; line < size_t(linesWritten); ++line)
        std::fill_n(raster.begin() + std::ptrdiff_t((line * size_t(g.planes) + 2) * planeLine), planeLine / 2, 0xFF);
    const QString path = JobPath(QStringLiteral("short.prn"));
    QVERIFY(WriteRip(path, MakeTestHeader(g), raster));
    const PreviewGeometry geometry = ComputePreviewGeometry(g.width, g.lines, g.bits, g.xdpi, g.ydpi);
    // Rows in the bands before the one the file ends in are expected to be drawn; the others are
    // not.
    const int firstWhite = int(linesWritten / geometry.rows);
    QVERIFY(firstWhite > 0 && firstWhite < geometry.imageHeight);

    QPreviewPaintThread worker;
    LogCapture log;
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    delete rec;
    QCOMPARE(log.count(QStringLiteral("[UI]Error: failed to read from prn file.")), 1);
    // The remainder is read and fails only when lines follow the bands.
    QCOMPARE(log.count(QStringLiteral("[UI]Error: failed to read last lines from prn file.")),
             geometry.remainder > 0 ? 1 : 0);
    QVERIFY(!worker.LastInkCost(nullptr));
    const QImage image(PreviewFolder() + QStringLiteral("/short.png"));
    QCOMPARE(image.size(), QSize(int(geometry.imageWidth), int(geometry.imageHeight)));
    for (int row = 0; row < image.height(); ++row)
        QCOMPARE(image.pixel(0, row), row < firstWhite ? qRgb(0, 255, 255) : qRgb(255, 255, 255));
}

void TestPreviewWorker::printerWithoutDropSizes_data()
{
    QTest::addColumn<QList<int>>("file"); // width, lines, planes, bits, X, Y, lines present
    QTest::addColumn<int>("refusals");
    // 100 lines in bands of 8 give 12 bands and a 4-line remainder: 12 + 1 = 13 refusals.
    QTest::newRow("12 bands and a remainder") << QList<int>{800, 100, 4, 2, 720, 720, 100} << 13;
    // With 50 lines, bands 0 to 5 are read and refused, band 6 fails to read, and nothing after it
    // is reached: 6.
    QTest::newRow("file ends inside the seventh band") << QList<int>{800, 100, 4, 2, 720, 720, 50} << 6;
    // Bands of 512 lines (2 MiB), a remainder of 300 lines read in three pieces.
    QTest::newRow("remainder in several pieces") << QList<int>{4096, 1324, 4, 2, 45, 2880, 1324} << 3;
}

// One refusal per band read, and one per band's worth of remainder.
void TestPreviewWorker::printerWithoutDropSizes()
{
    QFETCH(QList<int>, file);
    QFETCH(int, refusals);
    RipGeometry g;
    g.width = file[0];
    g.lines = file[1];
    g.planes = file[2];
    g.bits = file[3];
    g.xdpi = file[4];
    g.ydpi = file[5];
    std::vector<uint8_t> raster = RandomRaster(g, 5);
    // Keeps only the first file[6] lines of the raster, while the header still gives the full
    // count.
    raster.resize(raster.size() / size_t(g.lines) * size_t(file[6]));
    const QString path = JobPath(QStringLiteral("nodrops.prn"));
    QVERIFY(WriteRip(path, MakeTestHeader(g), raster));
    QPreviewPaintThread worker;
    // This test's printer id has no drop sizes, so each counting call is refused while the picture
    // is still drawn.
    g_nPrinterId = 30;
    LogCapture log;
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), PreviewFolder() + QStringLiteral("/nodrops.png"));
    delete rec;
    QCOMPARE(log.count(QStringLiteral("[UI]Error: drop size is undefined.")), refusals);
    QVERIFY(!worker.LastInkCost(nullptr));
}

void TestPreviewWorker::reusesExistingPicture_data()
{
    QTest::addColumn<QString>("rip");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("taken");
    QTest::newRow("png") << "a.prn" << "a.png" << true;
    QTest::newRow("bmp") << "a.prn" << "a.bmp" << true;
    QTest::newRow("other extension, same base name") << "a.prt" << "a.png" << true;
    QTest::newRow("complete base name") << "a.b.prn" << "a.b.png" << true;
    // The base name is compared case-sensitively, and only png and bmp are taken.
    QTest::newRow("base name differs in case") << "a.prn" << "A.png" << false;
    QTest::newRow("not a picture type") << "a.prn" << "a.jpg" << false;
}

// An existing picture is taken without reading the raster, even over the threshold.
void TestPreviewWorker::reusesExistingPicture()
{
    QFETCH(QString, rip);
    QFETCH(QString, picture);
    QFETCH(bool, taken);
    // With the limit at 0 a request whose picture is not found comes back 7 instead of being
    // drawn, which shows whether the picture was taken.
    QVERIFY(m_program->store()->set_previewthreshold(0.0));
    const QString path = JobPath(rip);
    RipGeometry g;
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    QVERIFY(QDir().mkpath(PreviewFolder()));
    const QString existing = PreviewFolder() + QLatin1Char('/') + picture;
    if (picture.endsWith(QLatin1String("jpg"))) {
        QFile other(existing);
        QVERIFY(other.open(QIODevice::WriteOnly));
        // A jpg holding bytes that are not an image must never be taken.
        other.write("not looked at");
    } else {
        QVERIFY(QImage(3, 3, QImage::Format_RGB888).save(existing, picture.endsWith(QLatin1String("bmp")) ? "BMP" : "PNG"));
    }

    QPreviewPaintThread worker;
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    const int state = Run(worker, rec);
    if (taken) {
        QCOMPARE(state, 2);
        QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), existing);
    } else {
        QCOMPARE(state, 7);
    }
    delete rec;
}

void TestPreviewWorker::newerPictureWins_data()
{
    QTest::addColumn<bool>("pngNewer");
    QTest::newRow("png newer") << true;
    QTest::newRow("bmp newer") << false;
}

void TestPreviewWorker::newerPictureWins()
{
    QFETCH(bool, pngNewer);
    const QString path = JobPath(QStringLiteral("both.prn"));
    RipGeometry g;
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    QVERIFY(QDir().mkpath(PreviewFolder()));
    const QString png = PreviewFolder() + QStringLiteral("/both.png");
    const QString bmp = PreviewFolder() + QStringLiteral("/both.bmp");
    QVERIFY(QImage(2, 2, QImage::Format_RGB888).save(png, "PNG"));
    QVERIFY(QImage(2, 2, QImage::Format_RGB888).save(bmp, "BMP"));
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    // Both times lie in the past and differ by a day, so the modification time decides, not the
    // order the files were saved in.
    const QDateTime recent = QDateTime::currentDateTime().addDays(-1);
    QFile pngFile(png);
    QFile bmpFile(bmp);
    QVERIFY(pngFile.open(QIODevice::ReadWrite) && bmpFile.open(QIODevice::ReadWrite));
    QVERIFY(pngFile.setFileTime(pngNewer ? recent : old, QFileDevice::FileModificationTime));
    QVERIFY(bmpFile.setFileTime(pngNewer ? old : recent, QFileDevice::FileModificationTime));
    pngFile.close();
    bmpFile.close();

    QPreviewPaintThread worker;
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), pngNewer ? png : bmp);
    delete rec;
}

// The worker remembers a preview folder's listing; a picture added, changed or removed since is
// still seen. The folder is aged before each look, so that the listing is one the worker keeps.
void TestPreviewWorker::picturesFoundAfterListing()
{
    const QString a = JobPath(QStringLiteral("a.prn"));
    const QString b = JobPath(QStringLiteral("b.prn"));
    RipGeometry g;
    QVERIFY(WriteRip(a, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    QVERIFY(WriteRip(b, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    const QString folder = PreviewFolder();
    const QString png = folder + QStringLiteral("/a.png");
    const QString bmp = folder + QStringLiteral("/a.bmp");
    auto ageFolder = [&folder]() {
        // Access and modification times are both set an hour back.
        const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        return utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
    };
    auto setTime = [](const QString& path, int hoursAgo) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite)
               && file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursAgo),
                                   QFileDevice::FileModificationTime);
    };

    QPreviewPaintThread worker;
    auto request = [this, &worker](const QString& path, QString* picture) {
        _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
        const int state = Run(worker, rec);
        *picture = rec->PreviewFileInfo.absoluteFilePath();
        delete rec;
        return state;
    };
    QString picture;

    // Made once, then found in the listing the save went into.
    QCOMPARE(request(a, &picture), 2);
    QCOMPARE(picture, png);
    // The png is set 3 hours back so that pictures made later are newer than it.
    QVERIFY(setTime(png, 3));
    QVERIFY(ageFolder());
    QCOMPARE(request(a, &picture), 2);
    QCOMPARE(picture, png);

    // From here on a picture that is not found gives 7 instead of being made.
    QVERIFY(m_program->store()->set_previewthreshold(0.0));
    // b.png appears after the folder was listed, yet it is still found.
    QVERIFY(QImage(3, 3, QImage::Format_RGB888).save(folder + QStringLiteral("/b.png"), "PNG"));
    QCOMPARE(request(b, &picture), 2);
    QCOMPARE(picture, folder + QStringLiteral("/b.png"));

    QVERIFY(QImage(3, 3, QImage::Format_RGB888).save(bmp, "BMP"));
    // At 2 hours back the bmp is newer than the 3-hour-old png, so it is taken.
    QVERIFY(setTime(bmp, 2));
    QVERIFY(ageFolder());
    QCOMPARE(request(a, &picture), 2);
    QCOMPARE(picture, bmp);

    // Changed in place: the folder's time stays, the newer picture is still taken.
    QVERIFY(ageFolder());
    QCOMPARE(request(a, &picture), 2);
    // After the png moves to 1 hour back it is newer than the bmp again and wins.
    QVERIFY(setTime(png, 1));
    QCOMPARE(request(a, &picture), 2);
    QCOMPARE(picture, png);

    QVERIFY(QFile::remove(png) && QFile::remove(bmp));
    // With both pictures gone and the limit at 0, the request comes back 7.
    QCOMPARE(request(a, &picture), 7);
}

void TestPreviewWorker::threshold_data()
{
    QTest::addColumn<double>("gib");
    QTest::addColumn<int>("autoOff");
    QTest::addColumn<qint64>("size"); // 0: the file as written
    QTest::addColumn<int>("state");
    const qint64 gib = qint64(1) << 30;
    // A limit of 1.9 is treated as 1 GiB, so a file of exactly 2^30 bytes passes and one byte more
    // is refused.
    QTest::newRow("1.9 acts as 1 GiB: exactly the limit") << 1.9 << 1 << gib << 2;
    QTest::newRow("1.9 acts as 1 GiB: one byte over") << 1.9 << 1 << gib + 1 << 7;
    // A size of 0 keeps the written file of a few dozen bytes, which a limit of 0.5 still refuses.
    QTest::newRow("below 1 turns off every non-empty file") << 0.5 << 1 << qint64(0) << 7;
    // With switching-off not set, no size is refused.
    QTest::newRow("switching-off not set") << 0.5 << 0 << gib + 1 << 2;
    QTest::newRow("2 GiB, small file") << 2.0 << 1 << qint64(0) << 2;
}

void TestPreviewWorker::threshold()
{
    QFETCH(double, gib);
    QFETCH(int, autoOff);
    QFETCH(qint64, size);
    QFETCH(int, state);
    QVERIFY(m_program->store()->set_previewthreshold(gib));
    QVERIFY(m_program->store()->set_previewautooff(autoOff));
    const QString path = JobPath(QStringLiteral("big.prn"));
    RipGeometry g;
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    if (size > 0)
        QVERIFY(QFile::resize(path, size)); // sparse: only the header's raster is read
    QPreviewPaintThread worker;
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), state);
    delete rec;
    QFile::remove(path);
}

void TestPreviewWorker::previewFolderMirrorsPath()
{
    // The . and .. in the path must be cleaned, so the folder is jobs/a and not jobs/a/b.
    const QString path = m_work->path() + QStringLiteral("/jobs/a/./b/../x.prn");
    RipGeometry g;
    QVERIFY(QDir().mkpath(m_work->path() + QStringLiteral("/jobs/a/b")));
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    QPreviewPaintThread worker;
    _PRNFILE_INFO probe;
    probe.PrnFileInfo = QFileInfo(path);
    // The preview folder is made relative to the current folder and stored in PreviewFileInfo.
    QVERIFY(worker.CreatePreviewFolder(&probe));
    const QString expected = QStringLiteral("preview") + QDir::cleanPath(m_work->path() + QStringLiteral("/jobs/a"));
    QCOMPARE(probe.PreviewFileInfo.filePath(), expected);
    QVERIFY(QFileInfo(expected).isDir());

    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), QDir::currentPath() + QLatin1Char('/') + expected + "/x.png");
    delete rec;
}

// A file in the way of the preview folder: the picture goes to the current folder.
void TestPreviewWorker::previewFolderCannotBeMade()
{
    // A plain file named preview in the current folder stops the folder from being made.
    QFile blocker(QStringLiteral("preview"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = JobPath(QStringLiteral("x.prn"));
    RipGeometry g;
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    QPreviewPaintThread worker;
    _PRNFILE_INFO probe;
    probe.PrnFileInfo = QFileInfo(path);
    QVERIFY(!worker.CreatePreviewFolder(&probe));
    QVERIFY(probe.PreviewFileInfo.filePath().isEmpty());

    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    QCOMPARE(Run(worker, rec), 2);
    // On that failure the picture goes to the current folder.
    QCOMPARE(rec->PreviewFileInfo.absoluteFilePath(), QDir::currentPath() + QStringLiteral("/x.png"));
    QVERIFY(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/x.png")));
    delete rec;
}

void TestPreviewWorker::queuedThroughPreviewThread()
{
    const QString path = JobPath(QStringLiteral("queued.prn"));
    RipGeometry g;
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(32, 0)));
    FakePage page;
    QThread thread;
    auto* worker = new QPreviewPaintThread(&page);
    // The worker must have no parent, because a QObject with a parent cannot be moved to another
    // thread.
    QVERIFY(!worker->parent());
    worker->moveToThread(&thread);
    thread.start(QThread::IdlePriority);
    // The page and the worker live on different threads, so both connections are queued.
    connect(&page, &FakePage::signal_updatePreviewInfo, worker, &QPreviewPaintThread::slot_updatePreviewInfo);
    connect(worker, &QPreviewPaintThread::signal_PreviewUpdateResult, &page, &FakePage::slot_FlushFolderItemPixmap);
    _PRNFILE_INFO* missing = NewRequest(JobPath(QStringLiteral("none.prn")), ResolutionOnly(720, 720));
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    emit page.signal_updatePreviewInfo(missing);
    emit page.signal_updatePreviewInfo(rec);
    // Results come back in the order the requests were sent.
    QTRY_COMPARE_WITH_TIMEOUT(page.results.size(), 2, kEventWaitMs);
    QCOMPARE(page.results.at(0), missing);
    QCOMPARE(page.results.at(1), rec);
    // The missing file gives 3 and the good file gives 2.
    QCOMPARE(missing->nFileState, 3);
    QCOMPARE(rec->nFileState, 2);
    thread.quit();
    QVERIFY(thread.wait());
    // The thread is stopped before the worker that lives on it is deleted.
    delete worker;
    // FakePage does not own the records, so the test deletes them.
    qDeleteAll(page.results);
}

// Interruption requested while a request waits: it stops before its first band, comes back
// once in the state it came with, and leaves no picture behind.
void TestPreviewWorker::stopsAtShutdown()
{
    RipGeometry g;
    g.width = 7200;
    g.lines = 10000; // 36 MB, 312 bands
    const QString path = JobPath(QStringLiteral("large.prn"));
    // Each line is 1800 bytes per plane for 4 planes, so the file has 312 bands of 32 lines.
    QVERIFY(WriteRip(path, MakeTestHeader(g), std::vector<uint8_t>(size_t(1800) * 4 * 10000, 0x1B)));

    FakePage page;
    QThread thread;
    auto* worker = new QPreviewPaintThread;
    worker->moveToThread(&thread);
    connect(&page, &FakePage::signal_updatePreviewInfo, worker, &QPreviewPaintThread::slot_updatePreviewInfo);
    connect(worker, &QPreviewPaintThread::signal_PreviewUpdateResult, &page, &FakePage::slot_FlushFolderItemPixmap);
    thread.start(QThread::IdlePriority);
    QSemaphore hold;
    QSemaphore held;
    // Blocks the worker's event loop so that the request queues behind this call.
    QMetaObject::invokeMethod(worker, [&] {
        held.release();
        hold.acquire();
    });
    // Emitting waits until the worker is known to be blocked.
    QVERIFY(held.tryAcquire(1, 10000));
    _PRNFILE_INFO* rec = NewRequest(path, ResolutionOnly(720, 720));
    emit page.signal_updatePreviewInfo(rec);
    // Interruption is requested before the queued request can start.
    thread.requestInterruption();
    hold.release();
    QTRY_COMPARE_WITH_TIMEOUT(page.results.size(), 1, kEventWaitMs);
    thread.quit();
    // The long wait allows for a worker that has to finish a band before it stops.
    QVERIFY(thread.wait(30000));
    delete worker;

    QCOMPARE(page.results.at(0), rec);
    QCOMPARE(rec->nFileState, 1);
    QVERIFY(!QFileInfo::exists(PreviewFolder() + QStringLiteral("/large.png")));
    delete rec;
}

QTEST_MAIN(TestPreviewWorker)
#include "tst_previewworker.moc"
