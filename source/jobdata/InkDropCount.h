#pragma once

// Ink-drop counting of RIP raster data and the pixel-level sums the preview draws from.
//
// The reference counts through 256-entry byte tables, one byte at a time. The production
// kernels count 64-bit words or vectors and give exactly the same results, padding bits at the
// end of a plane line included; the best kernel the processor supports is chosen at run time, so
// the program still runs on a processor without the popcnt instruction or the vector extensions.

#include <cstddef>
#include <cstdint>

namespace inkcount {

enum class Kernel
{
    Reference, // byte tables
    Swar,      // 64-bit words, portable bit count
    Popcnt,    // 64-bit words, the processor's popcnt instruction
    Avx2,      // 256-bit vectors, 4-bit table look-ups
    Avx512,    // 512-bit vectors with the vector population count
};

bool KernelAvailable(Kernel kernel);
// The fastest kernel this processor runs.
Kernel BestKernel();
// The kernel of the calls below that name none: the best one, unless another was chosen (to
// compare them). Choosing a kernel this processor lacks changes nothing and returns false.
bool UseKernel(Kernel kernel);
Kernel ActiveKernel();
const char* KernelName(Kernel kernel);

struct ByteTables
{
    uint8_t levelSum1[256]; // 1 bit per pixel: set bits of the byte
    uint8_t levelSum2[256]; // 2 bits per pixel: sum of the four 2-bit levels
    uint8_t drops1[256];    // 2 bits per pixel: levels equal to 1
    uint8_t drops2[256];    // levels equal to 2
    uint8_t drops3[256];    // levels equal to 3
};
const ByteTables& Tables();

// Adds to counters[j] the weighted drop count of plane j over `lines` raster lines of `planes`
// plane lines of lineBytes bytes each (raster line after raster line, planes in file order):
// 1 bit per pixel: set bits x dropSizes[0]; 2 bits per pixel: levels 1, 2 and 3 times
// dropSizes[0], [1] and [2]. Arithmetic is modulo 2^64, as unsigned 64-bit sums are.
// Requires bits 1 or 2 and planes 1..8; the caller checks.
void CountDrops(Kernel kernel, const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                const int dropSizes[3], int bits, uint64_t counters[8]);

// The same with the active kernel.
void CountDrops(const uint8_t* data, size_t lineBytes, size_t lines, int planes, const int dropSizes[3],
                int bits, uint64_t counters[8]);

// For n = 0 .. samples-1 adds to sums[n] the level sum (table levelSum1 or levelSum2 of every
// byte) of the bytesPerSample bytes at line + n * bytesPerSample. Words may be read up to
// `limit` (exclusive), which must not lie before the end of the last sample.
void AddSampleLevelSums(Kernel kernel, const uint8_t* line, size_t samples, size_t bytesPerSample, int bits,
                        const uint8_t* limit, int64_t* sums);

// Counting and the sample sums in one pass. For each drawn plane c, the level sum of sample n
// over the lines passed in is added to sums[c][n]. The word kernels add straight into the sums;
// the vector kernels first gather column sums in workspace (BandWorkspaceSize() values, zeroed)
// and moves them into the sums in FoldSamples(), which a band must end with.
struct BandSamples
{
    int planes[4];           // drawn planes
    size_t samples = 0;      // samples per line
    size_t bytesPerSample = 0;
    int64_t* sums[4] = {};   // samples values each
    uint16_t* workspace = nullptr;
    size_t pendingLines = 0; // lines gathered in the 16-bit column sums, not yet in the sums
};

// 16-bit values of workspace a BandSamples needs.
size_t BandWorkspaceSize(size_t samples, size_t bytesPerSample);

// Counts the lines as CountDrops() does (when counters is not null) and gathers the sample
// sums (when draw is not null).
void CountAndSumLines(Kernel kernel, const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                      const int dropSizes[3], int bits, uint64_t* counters, BandSamples* draw);
void CountAndSumLines(const uint8_t* data, size_t lineBytes, size_t lines, int planes, const int dropSizes[3],
                      int bits, uint64_t* counters, BandSamples* draw);
// Moves what the workspace holds into the sums and zeroes it.
void FoldSamples(BandSamples* draw);
// Forgets what the workspace holds.
void DiscardSamples(BandSamples* draw);

} // namespace inkcount
