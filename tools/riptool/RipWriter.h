#pragma once

// Writes RIP print files for tests, benchmarks and manual runs: a chosen geometry, a fill
// pattern, and optionally a deliberately broken file. Plain C++; memory use does not grow with
// the file size (one chunk buffer and one precomputed pattern period).

#include "PrtHeader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace riptool {

enum class Pattern
{
    Zero,    // every byte 0
    Ones,    // every pixel at its highest level
    Stripes, // vertical stripes of stripeWidth pixels, shifted by one stripe per plane
    Ramp,    // level rising from left to right (1 bit per pixel: ordered dither)
    Random,  // pseudo-random pixels from seed, the same file for the same seed
};

struct RipLayout
{
    // Header fields; any value may be given, zero and negative ones included.
    int32_t width = 1024;
    int32_t lines = 64;
    int32_t planes = 4;
    int32_t bitsPerPixel = 2;
    int32_t xdpi = 720;
    int32_t ydpi = 720;
    std::optional<int32_t> bytesPerLine; // default: the real plane-line bytes

    Pattern pattern = Pattern::Stripes;
    int32_t stripeWidth = 16; // pixels
    uint64_t seed = 1;

    // Broken variants.
    int headerBytes = kPrtHeaderSize; // below 84: the file is only this much of the header
    std::optional<int64_t> rasterBytes; // raster bytes written instead of what the header says
    int64_t truncateBytes = 0;        // bytes cut from the end of the file
    int64_t extraBytes = 0;           // zero bytes appended after the file
};

// The header these settings produce. nBytesPerLine is the plane-line size unless set (0 when the
// geometry has none).
_PRT_HEADER MakeHeader(const RipLayout& layout);

// Raster bytes after the header: rasterBytes when set, else plane line * planes * lines, or 0
// when width, lines, planes or bits per pixel are not positive. -1 when that size does not fit
// in 64 bits.
int64_t RasterBytes(const RipLayout& layout);

// Size of the file WriteRipFile() makes; -1 when such a file cannot be written (error says why).
int64_t FileSize(const RipLayout& layout, std::string* error = nullptr);

// Writes the file (replacing an existing one). On failure returns false with a message and
// removes the partial file.
bool WriteRipFile(const std::string& path, const RipLayout& layout, std::string* error = nullptr);

bool ParsePattern(const std::string& name, Pattern* out);
const char* PatternName(Pattern pattern);

} // namespace riptool
