/*
 * Tests the RIP file writer, both through riptool::WriteRipFile and through the riptool program.
 * Each case fills a RipLayout, writes it into the temporary folder through the write helper, and
 * checks the 84-byte header and the raster after it byte by byte. Table-driven rows pin the raster
 * of each pattern at small widths. Other cases cover the seeded random stream over a
 * multi-megabyte file, plane lines wider than the kept period, truncation with extra bytes,
 * refused layouts that must leave no file, and the program's exit codes and output.
 */
#include "PrtFile.h"
#include "RipWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using riptool::Pattern;
using riptool::RipLayout;

class RipToolTest : public QObject
{
    Q_OBJECT

private slots:
    void patternBytes_data();
    void patternBytes();
    void rampRisesLeftToRight();
    void randomIsSeededAndPadded();
    void widePlaneLinesComputedInPlace();
    void truncationCutsIntoHeader();
    void refusesWithoutLeavingFile_data();
    void refusesWithoutLeavingFile();
    void commandLine();

private:
    // Writes the layout under name in the temporary folder and returns the whole file. An empty
    // array means the writer refused, with its message sent to the warning log, or the file could
    // not be read back; the callers' size checks then fail.
    QByteArray write(const RipLayout& layout, const QString& name);
    // One folder serves the whole run, so every case writes its files into it.
    QTemporaryDir m_dir;
};

QByteArray RipToolTest::write(const RipLayout& layout, const QString& name)
{
    const QString path = m_dir.filePath(name);
    std::string error;
    // encodeName gives the path in the local file-system encoding, which the std::string interface
    // expects.
    if (!riptool::WriteRipFile(QFile::encodeName(path).toStdString(), layout, &error)) {
        qWarning("%s", error.c_str());
        return QByteArray();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The raster of small files, byte for byte: pixels from the top bit, padding bits zero.
void RipToolTest::patternBytes_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("stripe");
    QTest::addColumn<QByteArray>("raster"); // of one raster line; the file repeats it

    // Each raster holds one line of every plane in turn. For example, "ones" at 10 pixels and 1
    // bit needs 10 bits per plane: ff, then c0 (its top two bits), with the 6 padding bits zero.
    // That gives ffc0 for each of the 2 planes.
    QTest::newRow("zero") << int(Pattern::Zero) << 10 << 2 << 2 << 1 << QByteArray::fromHex("000000000000");
    QTest::newRow("ones 1 bit, padded") << int(Pattern::Ones) << 10 << 1 << 2 << 1 << QByteArray::fromHex("ffc0ffc0");
    QTest::newRow("ones 2 bits, padded") << int(Pattern::Ones) << 10 << 2 << 1 << 1 << QByteArray::fromHex("fffff0");
    // Stripe 2 at 2 bits and width 8 gives 16 bits per plane. Plane 0 is f0f0 and plane 1 is
    // shifted by one stripe to 0f0f.
    QTest::newRow("stripes shift per plane") << int(Pattern::Stripes) << 8 << 2 << 2 << 2
                                             << QByteArray::fromHex("f0f00f0f");
    QTest::newRow("stripes 1 bit, padded") << int(Pattern::Stripes) << 12 << 1 << 2 << 4
                                           << QByteArray::fromHex("f0f00f00");
    // Eight 2-bit pixels: 05 is 00 00 01 01 and af is 10 10 11 11, so the values rise
    // 0,0,1,1,2,2,3,3.
    QTest::newRow("ramp 2 bits") << int(Pattern::Ramp) << 8 << 2 << 1 << 1 << QByteArray::fromHex("05af");
}

void RipToolTest::patternBytes()
{
    QFETCH(int, pattern);
    QFETCH(int, width);
    QFETCH(int, bits);
    QFETCH(int, planes);
    QFETCH(int, stripe);
    QFETCH(QByteArray, raster);

    RipLayout layout;
    layout.pattern = Pattern(pattern);
    layout.width = width;
    layout.bitsPerPixel = bits;
    layout.planes = planes;
    layout.stripeWidth = stripe;
    layout.lines = 3;
    const QByteArray file = write(layout, QStringLiteral("pattern.prn"));
    // 84 header bytes are followed by the 3 lines, each a copy of the row's raster.
    QCOMPARE(file.size(), 84 + 3 * raster.size());
    QCOMPARE(file.mid(84), raster + raster + raster);

    const _PRT_HEADER h = PrtHeaderFromBytes(file.constData());
    // nBytesPerLine counts one plane's line, while the row's raster spans every plane. For "ones 1
    // bit", 4 bytes / 2 planes = 2.
    QCOMPARE(h.nBytesPerLine, raster.size() / planes);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(h.byReserved0), 8), QByteArray(8, 0));
}

void RipToolTest::rampRisesLeftToRight()
{
    RipLayout layout;
    layout.pattern = Pattern::Ramp;
    layout.width = 64;
    layout.bitsPerPixel = 1;
    layout.planes = 1;
    layout.lines = 8;
    // 64 pixels at 1 bit make 8 bytes per line; 8 lines give the 64 raster bytes.
    const QByteArray raster = write(layout, QStringLiteral("ramp.prn")).mid(84);
    QCOMPARE(raster.size(), 64);
    // Set bits per byte column (8 pixels wide) over the 8 lines.
    int previous = -1;
    for (int col = 0; col < 8; ++col) {
        int set = 0;
        for (int line = 0; line < 8; ++line)
            set += qPopulationCount(quint8(raster[line * 8 + col]));
        // Counts must rise strictly from left to right. previous starts at -1, so the first
        // 8-pixel column may be all white.
        QVERIFY2(set > previous, qPrintable(QStringLiteral("column %1: %2").arg(col).arg(set)));
        previous = set;
    }
    QCOMPARE(quint8(raster[0]) & 0x80, 0); // leftmost pixel of the first line is white
}

// Several 4 MiB pieces: the stream and its padding continue across them; a seed gives one file.
void RipToolTest::randomIsSeededAndPadded()
{
    RipLayout layout;
    layout.pattern = Pattern::Random;
    layout.width = 13; // 2 bytes per plane line, 3 padding bits
    layout.bitsPerPixel = 1;
    layout.planes = 3;
    layout.lines = 1000000; // 6 MB
    layout.seed = 42;
    const QByteArray a = write(layout, QStringLiteral("a.prn"));
    const QByteArray b = write(layout, QStringLiteral("b.prn"));
    layout.seed = 43;
    const QByteArray c = write(layout, QStringLiteral("c.prn"));
    // 1,000,000 lines × 3 planes × 2 bytes = 6,000,000 raster bytes.
    QCOMPARE(a.size(), 84 + 6000000);
    QVERIFY(a == b);
    // A different seed must already differ within the first 64 raster bytes.
    QVERIFY(a.mid(84, 64) != c.mid(84, 64));

    const char* raster = a.constData() + 84;
    int padViolations = 0;
    QSet<int> firstBytes;
    // 3,000,000 plane lines of 2 bytes each. 13 pixels use 8 + 5 bits, so the low 3 bits of each
    // second byte are padding. Seeing all 256 first-byte values shows the stream varies across the
    // file.
    for (int i = 0; i < 3000000; ++i) {
        padViolations += (raster[2 * i + 1] & 0x07) != 0;
        firstBytes.insert(quint8(raster[2 * i]));
    }
    QCOMPARE(padViolations, 0);
    QCOMPARE(firstBytes.size(), 256);
}

// A pattern period above the kept-period limit is computed byte by byte; same rules apply.
void RipToolTest::widePlaneLinesComputedInPlace()
{
    RipLayout layout;
    layout.pattern = Pattern::Stripes;
    layout.stripeWidth = 8;
    layout.width = 40000003; // 5,000,001 bytes per plane line, 3 valid bits in the last
    layout.bitsPerPixel = 1;
    layout.planes = 4;
    layout.lines = 1;
    const QByteArray file = write(layout, QStringLiteral("wide.prn"));
    const qint64 planeLine = 5000001;
    QCOMPARE(qint64(file.size()), 84 + 4 * planeLine);
    for (int p = 0; p < 4; ++p) {
        const char* line = file.constData() + 84 + p * planeLine;
        // A stripe of 8 pixels at 1 bit is exactly one byte. Even planes start on and odd planes
        // start off, and the bytes alternate from there.
        const char on = p % 2 == 0 ? char(0xFF) : 0;
        const char off = p % 2 == 0 ? 0 : char(0xFF);
        QCOMPARE(line[0], on);
        QCOMPARE(line[1], off);
        QCOMPARE(line[4999999], off);
        // Byte 5,000,000 has an even index, so it is "on" for even planes. Only its top 3 bits are
        // pixels, which gives 0xE0; odd planes give 0.
        QCOMPARE(quint8(line[5000000]), p % 2 == 0 ? 0xE0 : 0x00);
    }
}

void RipToolTest::truncationCutsIntoHeader()
{
    RipLayout layout;
    layout.width = 8;
    layout.lines = 2;
    layout.planes = 1;
    layout.bitsPerPixel = 1;
    layout.pattern = Pattern::Ones;
    layout.truncateBytes = 12; // the 2 raster bytes and 10 header bytes
    layout.extraBytes = 5;
    const QByteArray file = write(layout, QStringLiteral("cut.prn"));
    unsigned char header[84];
    // The expected header comes from the same MakeHeader the writer uses, so only the cut and the
    // appended bytes are under test.
    PrtHeaderToBytes(riptool::MakeHeader(layout), header);
    // 84 + 2 raster bytes = 86; cutting 12 leaves 74 header bytes. The 5 extra bytes follow as
    // zeros.
    QCOMPARE(file.size(), 74 + 5);
    QCOMPARE(file.left(74), QByteArray(reinterpret_cast<char*>(header), 74));
    QCOMPARE(file.mid(74), QByteArray(5, 0));
}

void RipToolTest::refusesWithoutLeavingFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("truncate past the start") << "truncate";
    QTest::newRow("header bytes above 84") << "header";
    QTest::newRow("negative extra") << "extra";
    QTest::newRow("stripes with 3 bits per pixel") << "bits";
    QTest::newRow("stripe width 0") << "stripe";
    QTest::newRow("negative raster bytes") << "raster";
    QTest::newRow("folder missing") << "folder";
}

void RipToolTest::refusesWithoutLeavingFile()
{
    QFETCH(QString, what);
    RipLayout layout;
    layout.width = 8;
    layout.lines = 2;
    layout.planes = 1;
    layout.bitsPerPixel = 1;
    QString path = m_dir.filePath(QStringLiteral("refused.prn"));
    // Each row breaks one field of an otherwise valid layout: 8 pixels, 2 lines, 1 plane. For
    // example, truncating 87 bytes exceeds the 86-byte file.
    if (what == "truncate")
        layout.truncateBytes = 87;
    else if (what == "header")
        layout.headerBytes = 85;
    else if (what == "extra")
        layout.extraBytes = -1;
    else if (what == "bits")
        layout.bitsPerPixel = 3;
    else if (what == "stripe")
        layout.stripeWidth = 0;
    else if (what == "raster")
        layout.rasterBytes = -5;
    else if (what == "folder")
        path = m_dir.filePath(QStringLiteral("no/such/folder/refused.prn"));

    std::string error;
    QVERIFY(!riptool::WriteRipFile(QFile::encodeName(path).toStdString(), layout, &error));
    QVERIFY(!error.empty());
    // A refused write must not leave a partial file behind.
    QVERIFY(!QFile::exists(path));
    // FileSize reports -1 for a refused layout. The folder row's layout is valid, so it is
    // skipped.
    if (what != "folder")
        QCOMPARE(riptool::FileSize(layout), -1LL);
}

void RipToolTest::commandLine()
{
    const QString out = m_dir.filePath(QStringLiteral("cli.prn"));
    QProcess p;
    // 10 pixels, 3 lines, 2 planes at 1 bit, pattern "ones": the same raster as the "ones 1 bit"
    // table row, repeated 3 times.
    p.start(QStringLiteral(RIPTOOL_PATH),
            {"-w", "10", "-l", "3", "-p", "2", "-b", "1", "-x", "360", "-y", "720", "--pattern", "ones",
             "-q", out});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    _PRT_HEADER h;
    QCOMPARE(CheckPrtFile(out, &h), PrtFileStatus::Ok);
    QCOMPARE(h.nXDPI, 360);
    QCOMPARE(h.nYDPI, 720);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().mid(84), QByteArray::fromHex("ffc0ffc0").repeated(3));
    f.close();

    // Negative fields are written as given.
    p.start(QStringLiteral(RIPTOOL_PATH), {"--lines", "-5", "--bytes-per-line=-1", "-q", out});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The program writes negative height and bytes per line unchanged. The checker then calls the
    // header bad, and with no lines only the 84 header bytes exist.
    QCOMPARE(CheckPrtFile(out, &h), PrtFileStatus::BadHeader);
    QCOMPARE(h.nHeight, -5);
    QCOMPARE(h.nBytesPerLine, -1);
    QCOMPARE(QFileInfo(out).size(), 84LL);

    // Bad arguments: exit code 2, a message, no file.
    const QString bad = m_dir.filePath(QStringLiteral("bad.prn"));
    // An unknown pattern name must stop the program with exit code 2, a message naming the value,
    // and no output file.
    p.start(QStringLiteral(RIPTOOL_PATH), {"--pattern", "plaid", bad});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("plaid"));
    QVERIFY(!QFile::exists(bad));
}

QTEST_GUILESS_MAIN(RipToolTest)
#include "tst_riptool.moc"
