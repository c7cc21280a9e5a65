// riptool: writes a RIP print file (84-byte header and raster planes) for tests, benchmarks
// and manual runs. See --help.

#include "RipWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <limits>

namespace {

// A fresh stream per message: it is flushed at once, before the exit code is seen.
void complain(const QString& text)
{
    QTextStream(stderr) << "riptool: " << text << '\n';
}

// Parses text as a C-style integer and accepts it only when it fits in int32_t. On any failure it
// names the option in the message, leaves *out untouched and returns false.
bool ToInt32(const QString& text, const QString& name, int32_t* out)
{
    bool ok = false;
    // Base 0 lets the prefix choose the base: "0x100" reads as 256 and "010" reads as 8. A value
    // too large even for qlonglong clears ok, just as non-numeric text does.
    const qlonglong v = text.toLongLong(&ok, 0);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        complain(QStringLiteral("--%1 needs a 32-bit integer, got '%2'").arg(name, text));
        return false;
    }
    *out = int32_t(v);
    return true;
}

// Same as ToInt32 but with no range check beyond qlonglong itself, because the 64-bit fields take
// any value that parses.
bool ToInt64(const QString& text, const QString& name, int64_t* out)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 0);
    if (!ok) {
        complain(QStringLiteral("--%1 needs an integer, got '%2'").arg(name, text));
        return false;
    }
    *out = v;
    return true;
}

} // namespace

// Exit codes: 2 for bad arguments, 1 when writing fails, 0 on success.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("riptool"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a RIP print file: an 84-byte header (width, lines, planes, bits per pixel,\n"
        "X and Y resolution, bytes per plane line) and the raster after it, line by line,\n"
        "each line one plane line per plane of (width * bits + 7) / 8 bytes, pixels packed\n"
        "from the top bit. A well-formed file is 84 + plane line * planes * lines bytes.\n"
        "Large files are written in 4 MiB pieces with constant memory.\n"
        "\n"
        "Broken files for tests: any header field may be zero or negative (then no raster\n"
        "is written), --bytes-per-line may disagree with the geometry, --header-bytes cuts\n"
        "the header short, --raster-bytes, --truncate and --extra make the size wrong.\n"
        "\n"
        "Example, a 4 GiB file: riptool -w 32768 -l 65536 -p 8 -b 2 --pattern random big.prn"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("File to write (replaced)."));

    const QCommandLineOption width({"w", "width"}, "Pixels per line (default 1024).", "n", "1024");
    const QCommandLineOption lines({"l", "lines"}, "Raster lines (default 64).", "n", "64");
    const QCommandLineOption planes({"p", "planes"}, "Colour planes (default 4).", "n", "4");
    const QCommandLineOption bits({"b", "bits"}, "Bits per pixel (default 2).", "n", "2");
    const QCommandLineOption xdpi({"x", "xdpi"}, "X resolution in dpi (default 720).", "n", "720");
    const QCommandLineOption ydpi({"y", "ydpi"}, "Y resolution in dpi (default 720).", "n", "720");
    const QCommandLineOption bytesPerLine("bytes-per-line",
        "Header's bytes per plane line (default: the real plane-line size).", "n");
    const QCommandLineOption pattern("pattern",
        "zero, ones, stripes, ramp or random (default stripes). ones, stripes and ramp need "
        "1, 2, 4 or 8 bits per pixel.", "name", "stripes");
    const QCommandLineOption stripe("stripe-width", "Stripe width in pixels (default 16).", "n", "16");
    const QCommandLineOption seed("seed", "Seed of the random pattern (default 1).", "n", "1");
    const QCommandLineOption headerBytes("header-bytes",
        "Write only the first n (0 to 83) bytes of the header and nothing else.", "n");
    const QCommandLineOption rasterBytes("raster-bytes",
        "Write n raster bytes after the header, whatever the header says.", "n");
    const QCommandLineOption truncate("truncate", "Cut n bytes from the end of the file.", "n", "0");
    const QCommandLineOption extra("extra", "Append n zero bytes to the file.", "n", "0");
    const QCommandLineOption quiet({"q", "quiet"}, "Print nothing on success.");
    parser.addOptions({width, lines, planes, bits, xdpi, ydpi, bytesPerLine, pattern, stripe, seed,
                       headerBytes, rasterBytes, truncate, extra, quiet});
    // Handles --help and unknown options itself, ending the process before the code below runs.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        complain(QStringLiteral("give exactly one output file (see --help)"));
        return 2;
    }

    riptool::RipLayout layout;
    int64_t seedValue = 0;
    // The && chain stops at the first bad value, so only that option is reported. Each of these
    // options has a default, so value() always has text to parse.
    bool ok = ToInt32(parser.value(width), "width", &layout.width)
        && ToInt32(parser.value(lines), "lines", &layout.lines)
        && ToInt32(parser.value(planes), "planes", &layout.planes)
        && ToInt32(parser.value(bits), "bits", &layout.bitsPerPixel)
        && ToInt32(parser.value(xdpi), "xdpi", &layout.xdpi)
        && ToInt32(parser.value(ydpi), "ydpi", &layout.ydpi)
        && ToInt32(parser.value(stripe), "stripe-width", &layout.stripeWidth)
        && ToInt64(parser.value(seed), "seed", &seedValue)
        && ToInt64(parser.value(truncate), "truncate", &layout.truncateBytes)
        && ToInt64(parser.value(extra), "extra", &layout.extraBytes);
    // A negative seed wraps around to a large unsigned value, so -1 becomes 2^64-1 and still gives
    // a repeatable file.
    layout.seed = uint64_t(seedValue);
    // Without --bytes-per-line the optional stays empty, so the header gets the real plane-line
    // size.
    if (ok && parser.isSet(bytesPerLine)) {
        int32_t v = 0;
        ok = ToInt32(parser.value(bytesPerLine), "bytes-per-line", &v);
        layout.bytesPerLine = v;
    }
    if (ok && parser.isSet(rasterBytes)) {
        int64_t v = 0;
        ok = ToInt64(parser.value(rasterBytes), "raster-bytes", &v);
        layout.rasterBytes = v;
    }
    if (ok && parser.isSet(headerBytes)) {
        ok = ToInt32(parser.value(headerBytes), "header-bytes", &layout.headerBytes);
        // 84, the full header, is what the layout holds by default and is not accepted here. Only
        // 0 to 83 gives a short header with nothing after it.
        if (ok && (layout.headerBytes < 0 || layout.headerBytes >= kPrtHeaderSize)) {
            complain(QStringLiteral("--header-bytes must be 0 to 83"));
            ok = false;
        }
    }
    if (ok && !riptool::ParsePattern(parser.value(pattern).toStdString(), &layout.pattern)) {
        complain(QStringLiteral("unknown pattern '%1'").arg(parser.value(pattern)));
        ok = false;
    }
    if (!ok)
        return 2;

    const QString out = args.first();
    std::string error;
    QElapsedTimer timer;
    timer.start();
    // encodeName turns the path into the local file-system encoding, so non-ASCII names reach the
    // std::string writer in the form the file system expects.
    if (!riptool::WriteRipFile(QFile::encodeName(out).toStdString(), layout, &error)) {
        complain(QString::fromStdString(error));
        return 1;
    }
    if (!parser.isSet(quiet)) {
        // The size is computed again from the layout, not read from the written file. It matches
        // what WriteRipFile produced, including truncation and the extra bytes.
        const int64_t size = riptool::FileSize(layout);
        QTextStream line(stdout);
        line << out << ": " << size << " bytes";
        // The rate is shown only for files of 64 MiB or more, where the timing means something.
        // For example, a 4 GiB file written in 8000 ms shows 4096 / 8 = 512 MiB/s.
        if (size >= (64 << 20)) {
            // The elapsed time is at least 1 ms so the rate never divides by zero. The timer
            // started just before WriteRipFile, so parsing is not counted.
            const double secs = qMax<qint64>(timer.elapsed(), 1) / 1000.0;
            line << " (" << QString::number(size / secs / (1 << 20), 'f', 0) << " MiB/s)";
        }
        line << '\n';
    }
    return 0;
}
