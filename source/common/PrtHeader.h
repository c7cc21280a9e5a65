#pragma once

// Header of a RIP print file (*.prn, *.prt) and the one check every reader applies to it.
// Plain C++ on purpose: the RIP file tool and the board simulation use it without Qt.

#include <cstddef>
#include <cstdint>
#include <cstring>

// The first 84 bytes of a RIP file, as they lie in the file (32-bit little-endian integers).
// Bytes the program does not interpret are kept as read.
struct _PRT_HEADER
{
    uint8_t byReserved0[8];
    int32_t nWidth;        // pixels per raster line
    int32_t nHeight;       // raster lines
    int32_t nColors;       // colour planes per raster line
    int32_t nBitsPerPixel; // 1 or 2
    int32_t nXDPI;
    int32_t nYDPI;
    int32_t nReserved32;
    int32_t nBytesPerLine; // bytes of one plane line, as the RIP wrote it
    uint8_t byReserved40[44];
};

static_assert(sizeof(_PRT_HEADER) == 84, "_PRT_HEADER must be 84 bytes");
static_assert(offsetof(_PRT_HEADER, nWidth) == 8, "_PRT_HEADER layout");
static_assert(offsetof(_PRT_HEADER, nHeight) == 12, "_PRT_HEADER layout");
static_assert(offsetof(_PRT_HEADER, nColors) == 16, "_PRT_HEADER layout");
static_assert(offsetof(_PRT_HEADER, nBitsPerPixel) == 20, "_PRT_HEADER layout");
static_assert(offsetof(_PRT_HEADER, nXDPI) == 24, "_PRT_HEADER layout");
static_assert(offsetof(_PRT_HEADER, nYDPI) == 28, "_PRT_HEADER layout");
static_assert(offsetof(_PRT_HEADER, nBytesPerLine) == 36, "_PRT_HEADER layout");

constexpr int kPrtHeaderSize = 84;

// Why a header was refused, first failing field first.
enum class PrtHeaderError
{
    None = 0,
    Width,        // nWidth <= 0
    Height,       // nHeight <= 0
    Colors,       // nColors <= 0
    BitsPerPixel, // not 1 or 2
    XDpi,         // nXDPI <= 0
    YDpi,         // nYDPI <= 0
    TooLarge,     // the file size it describes does not fit in 64 bits
};

// Bytes of one plane line: (nWidth * nBitsPerPixel + 7) / 8, in 64-bit arithmetic.
// -1 when width or bits per pixel are not positive.
inline int64_t PrtPlaneLineBytes(int32_t width, int32_t bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0)
        return -1;
    return (int64_t(width) * bitsPerPixel + 7) / 8;
}

inline int64_t PrtPlaneLineBytes(const _PRT_HEADER& h)
{
    return PrtPlaneLineBytes(h.nWidth, h.nBitsPerPixel);
}

// Raster bytes after the header for the given fields: plane line * planes * lines.
// -1 when a field is not positive or the product overflows 64 bits.
inline int64_t PrtRasterBytes(int32_t width, int32_t lines, int32_t planes, int32_t bitsPerPixel)
{
    const int64_t planeLine = PrtPlaneLineBytes(width, bitsPerPixel);
    if (planeLine < 0 || lines <= 0 || planes <= 0)
        return -1;
    int64_t rasterLine = 0;
    int64_t total = 0;
    if (__builtin_mul_overflow(planeLine, int64_t(planes), &rasterLine)
        || __builtin_mul_overflow(rasterLine, int64_t(lines), &total)
        || total > INT64_MAX - kPrtHeaderSize)
        return -1;
    return total;
}

// The one header check: positive width, lines, planes and resolutions, 1 or 2 bits per
// pixel, and a file size that 64-bit arithmetic can hold.
inline PrtHeaderError CheckPrtHeader(const _PRT_HEADER& h)
{
    if (h.nWidth <= 0)
        return PrtHeaderError::Width;
    if (h.nHeight <= 0)
        return PrtHeaderError::Height;
    if (h.nColors <= 0)
        return PrtHeaderError::Colors;
    if (h.nBitsPerPixel != 1 && h.nBitsPerPixel != 2)
        return PrtHeaderError::BitsPerPixel;
    if (h.nXDPI <= 0)
        return PrtHeaderError::XDpi;
    if (h.nYDPI <= 0)
        return PrtHeaderError::YDpi;
    if (PrtRasterBytes(h.nWidth, h.nHeight, h.nColors, h.nBitsPerPixel) < 0)
        return PrtHeaderError::TooLarge;
    return PrtHeaderError::None;
}

inline bool IsPrtHeaderValid(const _PRT_HEADER& h)
{
    return CheckPrtHeader(h) == PrtHeaderError::None;
}

// Exact size of a well-formed file with this header: 84 + plane line * planes * lines.
// -1 when the header fails the check.
inline int64_t PrtExpectedFileSize(const _PRT_HEADER& h)
{
    if (!IsPrtHeaderValid(h))
        return -1;
    return kPrtHeaderSize + PrtRasterBytes(h.nWidth, h.nHeight, h.nColors, h.nBitsPerPixel);
}

// Sending raster lines one by one (last line first) sizes a line as nBytesPerLine * nColors:
// only safe when the header is valid and nBytesPerLine is the real plane-line size.
inline bool PrtBytesPerLineMatches(const _PRT_HEADER& h)
{
    return IsPrtHeaderValid(h) && int64_t(h.nBytesPerLine) == PrtPlaneLineBytes(h);
}

// Bytes of one raster line (all planes) for a header that passes PrtBytesPerLineMatches().
inline int64_t PrtRasterLineBytes(const _PRT_HEADER& h)
{
    return PrtBytesPerLineMatches(h) ? int64_t(h.nBytesPerLine) * h.nColors : -1;
}

inline const char* PrtHeaderErrorText(PrtHeaderError e)
{
    switch (e) {
    case PrtHeaderError::None: return "valid";
    case PrtHeaderError::Width: return "width is not positive";
    case PrtHeaderError::Height: return "line count is not positive";
    case PrtHeaderError::Colors: return "plane count is not positive";
    case PrtHeaderError::BitsPerPixel: return "bits per pixel is not 1 or 2";
    case PrtHeaderError::XDpi: return "X resolution is not positive";
    case PrtHeaderError::YDpi: return "Y resolution is not positive";
    case PrtHeaderError::TooLarge: return "described size is too large";
    }
    return "unknown";
}

// Decoding and encoding the 84 file bytes; independent of the host's byte order.
inline _PRT_HEADER PrtHeaderFromBytes(const void* bytes84)
{
    const auto* b = static_cast<const uint8_t*>(bytes84);
    auto le32 = [b](int off) {
        return int32_t(uint32_t(b[off]) | uint32_t(b[off + 1]) << 8 | uint32_t(b[off + 2]) << 16
                       | uint32_t(b[off + 3]) << 24);
    };
    _PRT_HEADER h;
    std::memcpy(h.byReserved0, b, sizeof h.byReserved0);
    h.nWidth = le32(8);
    h.nHeight = le32(12);
    h.nColors = le32(16);
    h.nBitsPerPixel = le32(20);
    h.nXDPI = le32(24);
    h.nYDPI = le32(28);
    h.nReserved32 = le32(32);
    h.nBytesPerLine = le32(36);
    std::memcpy(h.byReserved40, b + 40, sizeof h.byReserved40);
    return h;
}

inline void PrtHeaderToBytes(const _PRT_HEADER& h, void* out84)
{
    auto* b = static_cast<uint8_t*>(out84);
    auto put32 = [b](int off, int32_t v) {
        const uint32_t u = uint32_t(v);
        b[off] = uint8_t(u);
        b[off + 1] = uint8_t(u >> 8);
        b[off + 2] = uint8_t(u >> 16);
        b[off + 3] = uint8_t(u >> 24);
    };
    std::memcpy(b, h.byReserved0, sizeof h.byReserved0);
    put32(8, h.nWidth);
    put32(12, h.nHeight);
    put32(16, h.nColors);
    put32(20, h.nBitsPerPixel);
    put32(24, h.nXDPI);
    put32(28, h.nYDPI);
    put32(32, h.nReserved32);
    put32(36, h.nBytesPerLine);
    std::memcpy(b + 40, h.byReserved40, sizeof h.byReserved40);
}
