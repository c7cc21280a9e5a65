/*
 * Builds a test print-raster file from a RipLayout. FileSize checks the layout and works out the
 * final length: a header prefix, a raster only when the header is complete, minus truncated bytes,
 * plus zero bytes. WriteRipFile writes the header from MakeHeader, then streams the raster from
 * RasterSource in chunks, then the zeros, and deletes the file if any step fails. RasterSource
 * emits plane lines in order (line, then plane, then byte). It either repeats a precomputed period
 * of lines or computes each byte, with Rng supplying random data.
 */
#include "RipWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace riptool {

namespace {

// Upper bound on the write buffer; WriteRipFile allocates less when the body and the extra bytes
// are smaller.
constexpr size_t kChunkBytes = 4u << 20;
// A pattern period (a few raster lines) larger than this is computed byte by byte instead.
constexpr int64_t kMaxPeriodBytes = 16ll << 20;

// Patterns built from per-pixel levels through byteAt; Zero and Random never pack pixels.
bool PixelPattern(Pattern p)
{
    return p == Pattern::Ones || p == Pattern::Stripes || p == Pattern::Ramp;
}

// Depths that divide 8, so byteAt packs whole pixels into each byte; FileSize refuses other depths
// for pixel patterns.
bool PackableBits(int32_t bpp)
{
    return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8;
}

// splitmix64; the byte stream does not depend on how it is cut into chunks.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}

    // Leftover bytes of the last word are kept in m_word/m_left, so fill(3) then fill(10) gives
    // the same 13 bytes as fill(13): word one's 8 bytes, then 5 bytes of word two.
    void fill(uint8_t* dst, size_t n)
    {
        while (n > 0) {
            if (m_left == 0) {
                // Whole words straight into the buffer while they fit.
                for (; n >= 8; n -= 8, dst += 8) {
                    const uint64_t w = next();
                    std::memcpy(dst, &w, 8);
                }
                if (n == 0)
                    return;
                m_word = next();
                m_left = 8;
            }
            const size_t take = std::min<size_t>(n, m_left);
            // Offset 8 - m_left is the first unused byte of the current word.
            std::memcpy(dst, reinterpret_cast<const uint8_t*>(&m_word) + (8 - m_left), take);
            dst += take;
            n -= take;
            m_left -= take;
        }
    }

private:
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    uint64_t m_state;
    uint64_t m_word = 0;
    size_t m_left = 0;
};

// The raster byte stream after the header, produced in order.
class RasterSource
{
public:
    explicit RasterSource(const RipLayout& layout)
        : m_layout(layout), m_rng(layout.seed)
    {
        // A non-positive plane line or no planes means there is no geometry to follow, so every
        // byte comes from the flat branch of fill.
        m_planeLine = PrtPlaneLineBytes(layout.width, layout.bitsPerPixel);
        if (m_planeLine <= 0 || layout.planes <= 0) {
            // Raster bytes forced onto a header without a geometry: a flat stream.
            m_flat = true;
            return;
        }
        // Bits used in the last byte of a plane line; for example, width 10 at 1 bpp leaves 2,
        // giving mask 0xC0 to clear the 6 padding bits.
        const int64_t validBits = (int64_t(layout.width) * layout.bitsPerPixel) % 8;
        m_padMask = validBits ? uint8_t(0xFF << (8 - validBits)) : 0xFF;

        if (layout.pattern == Pattern::Random)
            return;
        // A 1-bit ramp varies with line % 8 through the dither table, so it repeats every 8 lines;
        // the other patterns ignore the line, so one line is a full period.
        const int periodLines = layout.pattern == Pattern::Ramp && layout.bitsPerPixel == 1 ? 8 : 1;
        const int64_t lines = std::min<int64_t>(periodLines, std::max(layout.lines, 1));
        // If the period overflows or exceeds kMaxPeriodBytes, m_period stays empty and fill
        // computes bytes one at a time.
        const bool fits = !__builtin_mul_overflow(lines * layout.planes, m_planeLine, &m_periodBytes);
        if (fits && m_periodBytes <= kMaxPeriodBytes) {
            m_period.resize(size_t(m_periodBytes));
            size_t at = 0;
            for (int64_t y = 0; y < lines; ++y)
                for (int32_t p = 0; p < layout.planes; ++p)
                    for (int64_t b = 0; b < m_planeLine; ++b)
                        m_period[at++] = byteAt(y, p, b);
        }
    }

    void fill(uint8_t* dst, size_t n)
    {
        if (m_flat) {
            if (m_layout.pattern == Pattern::Random)
                m_rng.fill(dst, n);
            else
                std::memset(dst, m_layout.pattern == Pattern::Zero ? 0 : 0xFF, n);
            return;
        }
        if (!m_period.empty()) {
            while (n > 0) {
                const size_t take = std::min<size_t>(n, size_t(m_periodBytes - m_periodPos));
                std::memcpy(dst, m_period.data() + m_periodPos, take);
                dst += take;
                n -= take;
                // The position wraps, so the next call continues mid-period and chunk boundaries
                // do not change the output.
                m_periodPos = (m_periodPos + int64_t(take)) % m_periodBytes;
            }
            return;
        }
        // Random data, or a period too large to keep: walk plane line by plane line.
        while (n > 0) {
            // Each step stops at the end of the current plane line, so after the advance below, a
            // full line leaves dst[take - 1] as that line's last byte.
            const size_t take = std::min<size_t>(n, size_t(m_planeLine - m_byte));
            if (m_layout.pattern == Pattern::Random) {
                m_rng.fill(dst, take);
            } else {
                for (size_t i = 0; i < take; ++i)
                    dst[i] = byteAt(m_line, m_plane, m_byte + int64_t(i));
            }
            m_byte += int64_t(take);
            if (m_byte == m_planeLine) {
                if (m_layout.pattern == Pattern::Random)
                    dst[take - 1] &= m_padMask;
                m_byte = 0;
                if (++m_plane == m_layout.planes) {
                    m_plane = 0;
                    ++m_line;
                }
            }
            dst += take;
            n -= take;
        }
    }

private:
    // One byte of plane line `plane` of raster line `line`; pixels packed from the top bit,
    // padding bits zero.
    uint8_t byteAt(int64_t line, int32_t plane, int64_t index) const
    {
        if (m_layout.pattern == Pattern::Zero)
            return 0;
        const int bpp = m_layout.bitsPerPixel;
        const int perByte = 8 / bpp;
        uint8_t out = 0;
        // Pixel k sits at shift 8 - bpp*(k+1); at 2 bpp, k=0 lands in bits 7-6 and k=3 in bits
        // 1-0.
        for (int k = 0; k < perByte; ++k) {
            const int64_t x = index * perByte + k;
            // Pixels past the width are left as zero bits.
            if (x >= m_layout.width)
                break;
            out |= uint8_t(level(line, plane, x) << (8 - bpp * (k + 1)));
        }
        return out;
    }

    unsigned level(int64_t line, int32_t plane, int64_t x) const
    {
        static const uint8_t bayer8[8][8] = {
            {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
            {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
            {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
            {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
        const unsigned top = (1u << m_layout.bitsPerPixel) - 1;
        switch (m_layout.pattern) {
        case Pattern::Ones:
            return top;
        case Pattern::Stripes:
            // Stripes alternate every stripeWidth pixels and shift by one stripe per plane; with
            // width 4, plane 0 is set for x 0-3, and plane 1 for x 4-7.
            return (x / m_layout.stripeWidth + plane) % 2 == 0 ? top : 0;
        case Pattern::Ramp:
            if (m_layout.bitsPerPixel == 1)
                return bayer8[line % 8][x % 8] < (x * 65) / m_layout.width ? 1 : 0;
            // Maps x onto 0..top; at width 256 and 2 bpp, x=200 gives 800/256 = 3.
            return unsigned((x * (top + 1)) / m_layout.width);
        default:
            return 0;
        }
    }

    // Held by reference: the layout must outlive the source.
    const RipLayout& m_layout;
    Rng m_rng;
    bool m_flat = false;
    int64_t m_planeLine = 0;
    uint8_t m_padMask = 0xFF;
    std::vector<uint8_t> m_period;
    int64_t m_periodBytes = 0;
    int64_t m_periodPos = 0;
    // Position for the computed-byte path: raster line, plane within it, byte within the plane
    // line.
    int64_t m_line = 0;
    int32_t m_plane = 0;
    int64_t m_byte = 0;
};

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t n, std::string* error)
{
    // Short writes are continued and EINTR is retried, so either all n bytes are written or an
    // error is set.
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return Fail(error, std::string("write failed: ") + std::strerror(errno));
        }
        data += done;
        n -= size_t(done);
    }
    return true;
}

} // namespace

_PRT_HEADER MakeHeader(const RipLayout& layout)
{
    _PRT_HEADER h{};
    h.nWidth = layout.width;
    h.nHeight = layout.lines;
    h.nColors = layout.planes;
    h.nBitsPerPixel = layout.bitsPerPixel;
    h.nXDPI = layout.xdpi;
    h.nYDPI = layout.ydpi;
    // An explicit bytesPerLine is written as given; otherwise a plane-line size that is not
    // positive or exceeds INT32_MAX becomes 0.
    if (layout.bytesPerLine) {
        h.nBytesPerLine = *layout.bytesPerLine;
    } else {
        const int64_t planeLine = PrtPlaneLineBytes(layout.width, layout.bitsPerPixel);
        h.nBytesPerLine = planeLine > 0 && planeLine <= INT32_MAX ? int32_t(planeLine) : 0;
    }
    return h;
}

int64_t RasterBytes(const RipLayout& layout)
{
    // An explicit size overrides the geometry; any negative value becomes -1.
    if (layout.rasterBytes)
        return *layout.rasterBytes < 0 ? -1 : *layout.rasterBytes;
    if (layout.width <= 0 || layout.lines <= 0 || layout.planes <= 0 || layout.bitsPerPixel <= 0)
        return 0;
    // FileSize reads a negative result from here as overflow.
    return PrtRasterBytes(layout.width, layout.lines, layout.planes, layout.bitsPerPixel);
}

int64_t FileSize(const RipLayout& layout, std::string* error)
{
    auto refuse = [error](const char* why) -> int64_t {
        Fail(error, why);
        return -1;
    };
    if (layout.headerBytes < 0 || layout.headerBytes > kPrtHeaderSize)
        return refuse("header bytes must be 0 to 84");
    if (layout.truncateBytes < 0 || layout.extraBytes < 0)
        return refuse("truncate and extra bytes must not be negative");
    if (layout.pattern == Pattern::Stripes && layout.stripeWidth <= 0)
        return refuse("stripe width must be positive");
    int64_t size = layout.headerBytes;
    // The raster is counted only after a complete header. With a 40-byte header prefix, truncate
    // 10 and extra 5, the size is 40 - 10 + 5 = 35.
    if (layout.headerBytes == kPrtHeaderSize) {
        const int64_t raster = RasterBytes(layout);
        if (raster < 0)
            return refuse(layout.rasterBytes ? "raster bytes must not be negative"
                                           : "the raster size does not fit in 64 bits");
        const bool geometry = layout.planes > 0 && PrtPlaneLineBytes(layout.width, layout.bitsPerPixel) > 0;
        // The depth check is skipped when no pixel bytes are produced, because the raster is empty
        // or the flat stream is used.
        if (raster > 0 && geometry && PixelPattern(layout.pattern) && !PackableBits(layout.bitsPerPixel))
            return refuse("this pattern needs 1, 2, 4 or 8 bits per pixel");
        size += raster;
    }
    if (layout.truncateBytes > size)
        return refuse("cannot truncate more bytes than the file has");
    size -= layout.truncateBytes;
    if (layout.extraBytes > INT64_MAX - size)
        return refuse("the file size does not fit in 64 bits");
    return size + layout.extraBytes;
}

bool WriteRipFile(const std::string& path, const RipLayout& layout, std::string* error)
{
    const int64_t total = FileSize(layout, error);
    if (total < 0)
        return false;
    int64_t body = total - layout.extraBytes; // header part and raster part, after truncation

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, "cannot open " + path + ": " + std::strerror(errno));

    bool ok = true;
    uint8_t header[kPrtHeaderSize];
    PrtHeaderToBytes(MakeHeader(layout), header);
    // Truncation reaching into the header shortens the header as well.
    const int64_t headerPart = std::min<int64_t>(body, layout.headerBytes);
    ok = WriteAll(fd, header, size_t(headerPart), error);
    body -= headerPart;

    if (ok && (body > 0 || layout.extraBytes > 0)) {
        // Sized for whichever part is larger, up to kChunkBytes, so small files do not allocate
        // the full 4 MiB.
        std::vector<uint8_t> chunk(
            size_t(std::min<int64_t>(kChunkBytes, std::max(body, layout.extraBytes))));
        if (body > 0) {
            // Created only when raster bytes remain. It produces bytes in order, so truncation
            // removes the end of the raster stream.
            RasterSource source(layout);
            while (ok && body > 0) {
                const size_t n = size_t(std::min<int64_t>(body, int64_t(chunk.size())));
                source.fill(chunk.data(), n);
                ok = WriteAll(fd, chunk.data(), n, error);
                body -= int64_t(n);
            }
        }
        // The buffer still holds raster data, so it is cleared before being reused for the extra
        // bytes.
        std::fill(chunk.begin(), chunk.end(), 0);
        for (int64_t left = layout.extraBytes; ok && left > 0;) {
            const size_t n = size_t(std::min<int64_t>(left, int64_t(chunk.size())));
            ok = WriteAll(fd, chunk.data(), n, error);
            left -= int64_t(n);
        }
    }

    // A close error is reported only when nothing failed earlier, so the first error text is kept.
    if (::close(fd) != 0 && ok)
        ok = Fail(error, std::string("close failed: ") + std::strerror(errno));
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

bool ParsePattern(const std::string& name, Pattern* out)
{
    static const struct { const char* name; Pattern pattern; } names[] = {
        {"zero", Pattern::Zero}, {"ones", Pattern::Ones}, {"stripes", Pattern::Stripes},
        {"ramp", Pattern::Ramp}, {"random", Pattern::Random}};
    for (const auto& n : names) {
        // The comparison is case-sensitive; *out is left unchanged when nothing matches.
        if (name == n.name) {
            *out = n.pattern;
            return true;
        }
    }
    return false;
}

const char* PatternName(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Zero: return "zero";
    case Pattern::Ones: return "ones";
    case Pattern::Stripes: return "stripes";
    case Pattern::Ramp: return "ramp";
    case Pattern::Random: return "random";
    }
    // Reached only for values outside the enumerators.
    return "?";
}

} // namespace riptool
