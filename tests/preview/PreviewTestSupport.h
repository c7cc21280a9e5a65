/*
 * Builds small RIP files for the preview tests and records what the program logs while a test
 * runs. A RipGeometry describes a raster. MakeTestHeader turns it into a header whose plane-line
 * size comes from PrtPlaneLineBytes. MakeRaster packs one level per pixel into bytes, line by line
 * and plane by plane. WriteRip writes the header and then the raster, making any missing folders
 * first. For as long as a LogCapture lives, it keeps a LogCollector attached to g_logger, and the
 * collector stores each message under a mutex so that appending on one thread and reading on
 * another go through the same lock.
 */
#pragma once

// Test helpers: a program folder with the shipped printer model and the store loaded from it,
// RIP files written from known pixel levels, and a capture of the program log.

#include "ProgramFixture.h"
#include "ProgramLog.h"
#include "PrtHeader.h"
#include "QPrinterCfgParam.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <cstdint>
#include <functional>
#include <vector>

// The defaults describe a tiny four-plane, 2-bit file of 8 pixels by 4 lines at 720 dpi both ways;
// tests change only the fields they need.
struct RipGeometry
{
    int width = 8;
    int lines = 4;
    int planes = 4;
    int bits = 2;
    int xdpi = 720;
    int ydpi = 720;
};

inline _PRT_HEADER MakeTestHeader(const RipGeometry& g)
{
    _PRT_HEADER h{};
    h.nWidth = g.width;
    h.nHeight = g.lines;
    h.nColors = g.planes;
    h.nBitsPerPixel = g.bits;
    h.nXDPI = g.xdpi;
    h.nYDPI = g.ydpi;
    const int64_t planeLine = PrtPlaneLineBytes(g.width, g.bits);
    // A negative size from PrtPlaneLineBytes is stored as 0, so the header never carries a
    // negative line length.
    h.nBytesPerLine = int32_t(planeLine < 0 ? 0 : planeLine);
    return h;
}

// Raster bytes of a file whose pixel (x, line) of plane p has level(p, x, line); padding bits
// at the end of a plane line come from pad (0 by default).
inline std::vector<uint8_t> MakeRaster(const RipGeometry& g, const std::function<int(int, int, int)>& level,
                                       uint8_t pad = 0)
{
    const int64_t planeLine = PrtPlaneLineBytes(g.width, g.bits);
    std::vector<uint8_t> raster(size_t(planeLine * g.planes * g.lines), 0);
    // Pixels per byte: 4 at 2 bits, 8 at 1 bit; the packing assumes bits divides 8 so that pixels
    // fill whole bytes.
    const int perByte = 8 / g.bits;
    for (int line = 0; line < g.lines; ++line) {
        for (int p = 0; p < g.planes; ++p) {
            uint8_t* bytes = &raster[size_t((int64_t(line) * g.planes + p) * planeLine)];
            for (int x = 0; x < g.width; ++x) {
                // The first pixel of a byte takes the high bits: at 2 bits x = 0 shifts by 6 and x
                // = 3 by 0, and x = 5 lands in byte 1 with shift 4.
                const int shift = (perByte - 1 - x % perByte) * g.bits;
                // Levels are masked to the bit depth, so at 2 bits a level of 5 is written as 1.
                bytes[x / perByte] |= uint8_t((level(p, x, line) & ((1 << g.bits) - 1)) << shift);
            }
            // When the width does not fill the last byte, pad goes into its unused low bits: width
            // 5 at 2 bits leaves used = 1, so the mask is (1 << 6) - 1 = 0x3F and a pad of 0xFF
            // sets those six bits.
            const int used = g.width % perByte;
            if (used != 0)
                bytes[planeLine - 1] |= uint8_t(pad & ((1 << ((perByte - used) * g.bits)) - 1));
        }
    }
    return raster;
}

inline bool WriteRip(const QString& path, const _PRT_HEADER& header, const std::vector<uint8_t>& raster,
                     int headerBytes = kPrtHeaderSize)
{
    // Makes the parent folders (for example jobs/a/b) so callers can write a file anywhere under
    // the temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    uint8_t bytes[kPrtHeaderSize];
    PrtHeaderToBytes(header, bytes);
    // headerBytes below kPrtHeaderSize writes a truncated header; tests use 40 bytes for a
    // short-header file.
    if (file.write(reinterpret_cast<const char*>(bytes), headerBytes) != headerBytes)
        return false;
    const qint64 n = qint64(raster.size());
    // Any short write reports false, so a QVERIFY around WriteRip catches a partly written file.
    return file.write(reinterpret_cast<const char*>(raster.data()), n) == n;
}

class LogCollector : public log4cplus::Appender
{
public:
    // log4cplus appenders call destructorImpl from their own destructor so that the appender is
    // closed before its members go.
    ~LogCollector() override { destructorImpl(); }
    // Nothing is held open, so closing has nothing to release.
    void close() override {}
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        QMutexLocker lock(&m_mutex);
        m_messages << QString::fromStdString(event.getMessage());
    }

private:
    mutable QMutex m_mutex;
    QStringList m_messages;
};

// Collects the messages of the user-interface logger while it lives.
class LogCapture
{
public:
    // The shared pointer keeps the collector alive while g_logger holds it; removing it in the
    // destructor stops capture when the LogCapture leaves scope.
    LogCapture() : m_collector(new LogCollector) { g_logger.addAppender(m_collector); }
    ~LogCapture() { g_logger.removeAppender(m_collector); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The cast holds because m_collector only ever points to the LogCollector made in the
    // constructor.
    QStringList messages() const { return static_cast<LogCollector*>(m_collector.get())->messages(); }
    // Counts messages equal to text in full, not messages that contain it.
    int count(const QString& text) const { return messages().count(text); }

private:
    log4cplus::SharedAppenderPtr m_collector;
};
