/*
 * Tests the 84-byte PRT header and the checks run on PRT files. PrtHeaderFromBytes and
 * PrtHeaderToBytes convert the little-endian byte image to the _PRT_HEADER struct and back.
 * CheckPrtFile reads a file's header, validates it the same way CheckPrtHeader does, and compares
 * the file's size with PrtExpectedFileSize. It returns a PrtFileStatus and optionally fills in the
 * header and a PrtHeaderError. The files under test are written by riptool::WriteRipFile from a
 * RipLayout, which can also cut the header short, give a raster size, truncate or append bytes.
 * ReadPrtHeader reads a header from a device and zero-fills whatever did not arrive.
 */
#include "PrtFile.h"
#include "PrtHeader.h"
#include "RipWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

// Registering the enums lets the data table hold them in columns and lets QFETCH read them back.
Q_DECLARE_METATYPE(PrtFileStatus)
Q_DECLARE_METATYPE(PrtHeaderError)

namespace {
// INT_MIN marks "not set". This frees 0 and negative values to serve as real bytes-per-line cases
// in the table.
constexpr int kDefault = INT_MIN; // "leave the RIP tool's default"
}

class PrtHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutIsReadAtItsOffsets();
    void fileCheck_data();
    void fileCheck();
    void missingOrNonFileCannotBeOpened();
    void shortReadKeepsWhatArrived();

private:
    // One temporary folder serves every data row. Each row writes its own file, named after the
    // row's tag.
    QTemporaryDir m_dir;
};

// Little-endian fields at 8..36; the bytes the program does not interpret pass through.
void PrtHeaderTest::layoutIsReadAtItsOffsets()
{
    // Every byte starts with its own value (0xA0 + i, up to 0xF3). A byte the round trip dropped
    // or moved would then show up in the comparison.
    unsigned char bytes[84];
    for (int i = 0; i < 84; ++i)
        bytes[i] = uint8_t(0xA0 + i);
    // Writes v low byte first. For example, 7200 = 0x1C20 goes in as 20 1C 00 00.
    auto put = [&bytes](int off, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes[off + k] = uint8_t(v >> (8 * k));
    };
    put(8, 7200);
    put(12, 10000);
    put(16, 4);
    put(20, 2);
    put(24, 720);
    put(28, 360);
    put(36, 1800);
    // 0xFFFFFFFE is -2 in 32-bit two's complement; the word at offset 32 must read back signed.
    put(32, 0xFFFFFFFEu); // -2 in the uninterpreted word

    const _PRT_HEADER h = PrtHeaderFromBytes(bytes);
    QCOMPARE(h.nWidth, 7200);
    QCOMPARE(h.nHeight, 10000);
    QCOMPARE(h.nColors, 4);
    QCOMPARE(h.nBitsPerPixel, 2);
    QCOMPARE(h.nXDPI, 720);
    QCOMPARE(h.nYDPI, 360);
    QCOMPARE(h.nBytesPerLine, 1800);
    QCOMPARE(h.nReserved32, -2);

    // back starts zeroed, so each of the 84 bytes must come from h. This includes offsets 0..7 and
    // 40..83, which no field checked above covers.
    unsigned char back[84] = {};
    PrtHeaderToBytes(h, back);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(back), 84),
             QByteArray(reinterpret_cast<char*>(bytes), 84));

    // On this (little-endian) host the struct is the file's byte image.
    _PRT_HEADER raw;
    // This copies all 84 bytes straight into the struct, so it relies on the struct's layout
    // matching the file's.
    std::memcpy(&raw, bytes, 84);
    QCOMPARE(raw.nWidth, 7200);
    QCOMPARE(raw.nBytesPerLine, 1800);
}

// Files made by the RIP tool, good and broken, through the one header check and the size check.
void PrtHeaderTest::fileCheck_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("xdpi");
    QTest::addColumn<int>("ydpi");
    QTest::addColumn<int>("bytesPerLine");
    QTest::addColumn<int>("headerBytes");
    QTest::addColumn<qint64>("rasterBytes"); // -1: what the header says
    QTest::addColumn<qint64>("truncate");
    QTest::addColumn<qint64>("extra");
    QTest::addColumn<PrtFileStatus>("status");
    QTest::addColumn<PrtHeaderError>("headerError");
    QTest::addColumn<qint64>("expectedSize"); // -1: the header has none
    QTest::addColumn<bool>("linesMatch");     // nBytesPerLine fits a line-by-line transfer

    using S = PrtFileStatus;
    using E = PrtHeaderError;
    const int d = kDefault;
    // clang-format off
    QTest::newRow("8x2, 1 bit, 4 planes: 92 bytes")
        << 8 << 2 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 92LL << true;
    // 10 pixels at 1 bit are 10 bits, which round up to 2 bytes: 2 * 1 * 3 = 6.
    QTest::newRow("width 10, 1 bit: 2-byte plane lines")
        << 10 << 3 << 1 << 1 << 360 << 360 << d << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 84LL + 6 << true;
    // 10 pixels at 2 bits are 20 bits, which round up to 3 bytes: 3 * 3 lines = 9.
    QTest::newRow("width 10, 2 bits: 3-byte plane lines")
        << 10 << 3 << 1 << 2 << 360 << 360 << d << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 84LL + 9 << true;
    // 1001 * 2 = 2002 bits, which round up to 251 bytes, times 8 planes and 7 lines. The
    // resolutions play no part in the size.
    QTest::newRow("8 planes, unequal resolutions")
        << 1001 << 7 << 8 << 2 << 720 << 1440 << d << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 84LL + 251 * 8 * 7 << true;
    QTest::newRow("one byte too long")
        << 8 << 2 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 1LL << S::WrongSize << E::None << 92LL << true;
    QTest::newRow("one byte short")
        << 8 << 2 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 1LL << 0LL << S::WrongSize << E::None << 92LL << true;
    // Plane line = 100 * 2 / 8 = 25 bytes, so the header promises 25 * 4 * 10 = 1000 raster bytes
    // that the file lacks.
    QTest::newRow("header only, raster missing")
        << 100 << 10 << 4 << 2 << 720 << 720 << d << 84 << 0LL << 0LL << 0LL << S::WrongSize << E::None << 84LL + 25 * 4 * 10 << true;
    // Short files end in ShortHeader with no header error. The test body stops before reading any
    // fields.
    QTest::newRow("83 bytes")
        << 8 << 2 << 4 << 1 << 720 << 720 << d << 83 << -1LL << 0LL << 0LL << S::ShortHeader << E::None << -1LL << false;
    QTest::newRow("empty file")
        << 8 << 2 << 4 << 1 << 720 << 720 << d << 0 << -1LL << 0LL << 0LL << S::ShortHeader << E::None << -1LL << false;
    // The size check uses the line length computed from width and bits: 2 * 2 * 3 = 12.
    // nBytesPerLine does not count toward the size, and a wrong value fails only linesMatch.
    QTest::newRow("bytes per line disagrees, size right")
        << 10 << 3 << 2 << 1 << 720 << 720 << 5 << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 84LL + 12 << false;
    QTest::newRow("bytes per line 0")
        << 10 << 3 << 2 << 1 << 720 << 720 << 0 << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 84LL + 12 << false;
    QTest::newRow("bytes per line negative")
        << 10 << 3 << 2 << 1 << 720 << 720 << -3 << 84 << -1LL << 0LL << 0LL << S::Ok << E::None << 84LL + 12 << false;
    QTest::newRow("width 0")
        << 0 << 2 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::Width << -1LL << false;
    QTest::newRow("width negative")
        << -8 << 2 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::Width << -1LL << false;
    QTest::newRow("lines 0: a bare header")
        << 8 << 0 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::Height << -1LL << false;
    QTest::newRow("lines negative")
        << 8 << -2 << 4 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::Height << -1LL << false;
    QTest::newRow("planes 0")
        << 8 << 2 << 0 << 1 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::Colors << -1LL << false;
    // The file carries raster bytes, yet a bad header still wins over the size check, and no
    // expected size is given.
    QTest::newRow("planes negative, raster present")
        << 8 << 2 << -4 << 1 << 720 << 720 << d << 84 << 8LL << 0LL << 0LL << S::BadHeader << E::Colors << -1LL << false;
    QTest::newRow("bits 0")
        << 8 << 2 << 4 << 0 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::BitsPerPixel << -1LL << false;
    // Only 1 and 2 bits per pixel pass in these rows. Widths and sizes that agree with 4 or 8 bits
    // do not save the header.
    QTest::newRow("bits 4, size consistent")
        << 8 << 2 << 4 << 4 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::BitsPerPixel << -1LL << false;
    QTest::newRow("bits 8, size consistent")
        << 8 << 2 << 4 << 8 << 720 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::BitsPerPixel << -1LL << false;
    QTest::newRow("bits negative")
        << 8 << 2 << 4 << -1 << 720 << 720 << d << 84 << 0LL << 0LL << 0LL << S::BadHeader << E::BitsPerPixel << -1LL << false;
    QTest::newRow("X resolution 0")
        << 8 << 2 << 4 << 1 << 0 << 720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::XDpi << -1LL << false;
    QTest::newRow("Y resolution negative")
        << 8 << 2 << 4 << 1 << 720 << -720 << d << 84 << -1LL << 0LL << 0LL << S::BadHeader << E::YDpi << -1LL << false;
    // Plane line * planes * lines overflows 32 bits: the size is still right in 64 bits.
    QTest::newRow("more than 4 GiB described, 32-bit overflow")
        << 65536 << 65536 << 8 << 2 << 720 << 720 << d << 84 << 0LL << 0LL << 0LL << S::WrongSize << E::None << 84LL + 16384LL * 8 * 65536 << true;
    // Wraps to exactly 84 in 32 bits (2^32 raster bytes): must not pass as an empty raster.
    QTest::newRow("raster of 2^32 bytes, header only")
        << 8 * 65536 << 65536 << 1 << 1 << 720 << 720 << d << 84 << 0LL << 0LL << 0LL << S::WrongSize << E::None << 84LL + (1LL << 32) << true;
    // The plane line is about 2^29 bytes; times INT_MAX planes and INT_MAX lines that is near
    // 2^91, past any 64-bit size, so the header is refused as TooLarge.
    QTest::newRow("size beyond 64 bits")
        << INT_MAX << INT_MAX << INT_MAX << 2 << 720 << 720 << d << 84 << 0LL << 0LL << 0LL << S::BadHeader << E::TooLarge << -1LL << false;
    // clang-format on
}

void PrtHeaderTest::fileCheck()
{
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(int, planes);
    QFETCH(int, bits);
    QFETCH(int, xdpi);
    QFETCH(int, ydpi);
    QFETCH(int, bytesPerLine);
    QFETCH(int, headerBytes);
    QFETCH(qint64, rasterBytes);
    QFETCH(qint64, truncate);
    QFETCH(qint64, extra);
    QFETCH(PrtFileStatus, status);
    QFETCH(PrtHeaderError, headerError);
    QFETCH(qint64, expectedSize);
    QFETCH(bool, linesMatch);

    QVERIFY(m_dir.isValid());
    riptool::RipLayout layout;
    layout.width = width;
    layout.lines = lines;
    layout.planes = planes;
    layout.bitsPerPixel = bits;
    layout.xdpi = xdpi;
    layout.ydpi = ydpi;
    if (bytesPerLine != kDefault)
        layout.bytesPerLine = bytesPerLine;
    layout.headerBytes = headerBytes;
    if (rasterBytes >= 0)
        layout.rasterBytes = rasterBytes;
    layout.truncateBytes = truncate;
    layout.extraBytes = extra;
    layout.pattern = riptool::Pattern::Random;
    layout.seed = 7;

    // Spaces in the data tag become underscores, giving each row its own file name.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".prn");
    std::string error;
    QVERIFY2(riptool::WriteRipFile(QFile::encodeName(path).toStdString(), layout, &error), error.c_str());
    // The file must be exactly as long as the layout describes. A failing status then points to
    // the header or size rule, not to the writer.
    QCOMPARE(QFileInfo(path).size(), riptool::FileSize(layout));

    _PRT_HEADER h;
    // 0x5A bytes make any field that CheckPrtFile fails to write show up as stale data.
    std::memset(&h, 0x5A, sizeof h);
    // why starts at a value no row expects together with None. A call that left it untouched would
    // therefore fail the comparison.
    PrtHeaderError why = PrtHeaderError::TooLarge;
    QCOMPARE(CheckPrtFile(path, &h, &why), status);
    QCOMPARE(why, headerError);

    // With fewer than 84 bytes read, the header fields are not meaningful to compare.
    if (status == PrtFileStatus::ShortHeader)
        return;
    QCOMPARE(h.nWidth, width);
    QCOMPARE(h.nHeight, lines);
    // Re-checking the decoded header must give the same verdict that CheckPrtFile reported.
    QCOMPARE(CheckPrtHeader(h), headerError);
    QCOMPARE(IsPrtHeaderValid(h), headerError == PrtHeaderError::None);
    QCOMPARE(PrtExpectedFileSize(h), expectedSize);
    QCOMPARE(PrtBytesPerLineMatches(h), linesMatch);
    // When nBytesPerLine agrees, a raster line is one plane line per plane. Otherwise
    // PrtRasterLineBytes reports -1.
    if (linesMatch)
        QCOMPARE(PrtRasterLineBytes(h), PrtPlaneLineBytes(h) * planes);
    else
        QCOMPARE(PrtRasterLineBytes(h), -1LL);
}

void PrtHeaderTest::missingOrNonFileCannotBeOpened()
{
    QVERIFY(m_dir.isValid());
    _PRT_HEADER h;
    std::memset(&h, 0x5A, sizeof h);
    QCOMPARE(CheckPrtFile(m_dir.filePath("missing.prn"), &h), PrtFileStatus::CannotOpen);
    QCOMPARE(h.nWidth, 0); // nothing read: an all-zero header, not stale bytes
    // A folder exists but is not a file, and an empty path names nothing; both count as
    // CannotOpen.
    QCOMPARE(CheckPrtFile(m_dir.path()), PrtFileStatus::CannotOpen);
    QCOMPARE(CheckPrtFile(QString()), PrtFileStatus::CannotOpen);
}

// A header shorter than 84 bytes keeps the bytes that arrived; the rest reads as zero.
void PrtHeaderTest::shortReadKeepsWhatArrived()
{
    riptool::RipLayout layout;
    layout.width = 300;
    layout.lines = 5;
    unsigned char full[84];
    // MakeHeader builds the header the tool would write for this layout. The rest of the layout
    // keeps its defaults.
    PrtHeaderToBytes(riptool::MakeHeader(layout), full);

    // Bytes 0..13 cover width at 8..11 and the two low bytes of lines at 12..13.
    QByteArray data(reinterpret_cast<char*>(full), 14); // width and half of the lines field
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    _PRT_HEADER h;
    std::memset(&h, 0x5A, sizeof h);
    // The return value is the count of bytes that arrived, not 84.
    QCOMPARE(ReadPrtHeader(buffer, &h), 14LL);
    QCOMPARE(h.nWidth, 300);
    QCOMPARE(h.nHeight, 5); // the low bytes arrived, the high ones are zero
    QCOMPARE(h.nColors, 0);
    QCOMPARE(h.nBytesPerLine, 0);

    // This buffer was never opened. Reading from it returns -1 and leaves an all-zero header.
    QBuffer closed;
    QCOMPARE(ReadPrtHeader(closed, &h), -1LL);
    QCOMPARE(h.nWidth, 0);
}

QTEST_GUILESS_MAIN(PrtHeaderTest)
#include "tst_prtheader.moc"
