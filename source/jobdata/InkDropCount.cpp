/*
 * Counts ink drops in a band raster and, optionally, sums pixel levels per preview sample. The
 * raster holds lines one after another, each made of `planes` plane rows of lineBytes, at 1 or 2
 * bits per pixel; each level is weighted by a drop size and added into one 64-bit counter per
 * plane. Five kernels reach these counts by different means: byte tables, 64-bit word bit counts,
 * hardware popcnt, AVX2 nibble look-ups and AVX-512 vector bit counts. The public functions check
 * their arguments, fall back to the word kernel when the one asked for is not supported, and
 * dispatch. The AVX paths gather the drawn planes' column sums in a 16-bit workspace, so
 * FoldSamples must run before the sums are read.
 */
#include "InkDropCount.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// Left undefined elsewhere, so every `#if INKCOUNT_X86` reads it as 0 and only the reference and
// word kernels are built.
#define INKCOUNT_X86 1
#include <immintrin.h>
#endif

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the word kernels assume a little-endian processor"
#endif

namespace inkcount {

namespace {

constexpr uint64_t kLow = 0x5555555555555555ULL;  // low bit of every 2-bit level
constexpr uint64_t kHigh = 0xAAAAAAAAAAAAAAAAULL; // high bit of every 2-bit level

// Fills, for every byte value, its set bits (1 bit per pixel), the sum of its four 2-bit levels,
// and how many of those levels are 1, 2 and 3. For example 0xE4 has levels 0, 1, 2, 3 from the low
// end: 4 set bits, sum 6, one of each level.
ByteTables MakeTables()
{
    ByteTables t{};
    for (int v = 0; v < 256; ++v) {
        int bits = 0;
        for (int i = 0; i < 8; ++i)
            bits += (v >> i) & 1;
        t.levelSum1[v] = uint8_t(bits);
        int sum = 0;
        int n[4] = {0, 0, 0, 0};
        for (int f = 0; f < 4; ++f) {
            const int level = (v >> (2 * f)) & 3;
            sum += level;
            ++n[level];
        }
        t.levelSum2[v] = uint8_t(sum);
        t.drops1[v] = uint8_t(n[1]);
        t.drops2[v] = uint8_t(n[2]);
        t.drops3[v] = uint8_t(n[3]);
    }
    return t;
}

// Built once during static initialisation; the reference kernel and Tables() read it.
const ByteTables g_tables = MakeTables();

// memcpy gives an unaligned 8-byte read without breaking aliasing rules; the caller must have 8
// readable bytes at p.
inline uint64_t Load64(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Copies n (0 to 8) bytes into the low end of a zeroed word; on a little-endian processor the
// missing high bytes stay zero and count nothing.
inline uint64_t LoadPartial(const uint8_t* p, size_t n)
{
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

// The last t (1..7) bytes of an 8-byte window ending at end, the others zero.
inline uint64_t LoadTail(const uint8_t* end, size_t t)
{
    // Needs 8 readable bytes before end. For t = 3 the shift is 40 bits, leaving the bytes end - 3
    // to end - 1 in bits 0 to 23.
    return Load64(end - 8) >> (8 * (8 - t));
}

// Per-plane sums of a range: bits set in the low and high halves of the levels and levels 3.
struct Acc
{
    // With 1 bit per pixel this holds all set bits.
    uint64_t low = 0;
    uint64_t high = 0;
    // Stays 0 unless levels 3 are counted on their own.
    uint64_t both = 0;
};

// Levels 3 need counting of their own only when their drop size is not the sum of the other two:
// otherwise (as for every printer so far) each set low bit weighs the first size and each set high
// bit the second, and the levels-3 terms cancel, modulo 2^64 as well.
inline bool ThreesNeeded(const int dropSizes[3])
{
    // For sizes 2, 5, 7 this is false; for 3, 5, 9 it is true, since 9 differs from 3 + 5.
    return uint64_t(int64_t(dropSizes[2])) != uint64_t(int64_t(dropSizes[0])) + uint64_t(int64_t(dropSizes[1]));
}

// With 2 bits, levels 1 are low bits less levels 3, levels 2 are high bits less levels 3, and
// levels 3 are `both`. For levels 1, 2, 3, 3: low 3, high 3, both 2, giving 1·d1 + 1·d2 + 2·d3.
// When `both` was not counted it is 0, and each level 3 weighs d1 + d2, which equals d3.
inline void AddCounts(uint64_t counters[8], int plane, const Acc& a, int bits, const int dropSizes[3])
{
    // Sign-extended sizes make the products wrap exactly as the per-byte sums do.
    const uint64_t d1 = uint64_t(int64_t(dropSizes[0]));
    if (bits == 1) {
        counters[plane] += a.low * d1;
        return;
    }
    const uint64_t d2 = uint64_t(int64_t(dropSizes[1]));
    const uint64_t d3 = uint64_t(int64_t(dropSizes[2]));
    counters[plane] += (a.low - a.both) * d1 + (a.high - a.both) * d2 + a.both * d3;
}

// ---- reference: byte tables ----

void CountReference(const uint8_t* data, size_t lineBytes, size_t lines, int planes, const int dropSizes[3],
                    int bits, uint64_t counters[8])
{
    const uint64_t d1 = uint64_t(int64_t(dropSizes[0]));
    const uint64_t d2 = uint64_t(int64_t(dropSizes[1]));
    const uint64_t d3 = uint64_t(int64_t(dropSizes[2]));
    // The raster is walked in storage order: for each line, every plane's lineBytes in turn.
    const uint8_t* p = data;
    for (size_t l = 0; l < lines; ++l) {
        for (int j = 0; j < planes; ++j) {
            for (size_t i = 0; i < lineBytes; ++i, ++p) {
                const uint8_t b = *p;
                // With 1 bit per pixel every set bit is one drop of the first size.
                if (bits == 1)
                    counters[j] += g_tables.levelSum1[b] * d1;
                else
                    counters[j] += g_tables.drops1[b] * d1 + g_tables.drops2[b] * d2 + g_tables.drops3[b] * d3;
            }
        }
    }
}

// Sample n covers bytes n·bps to n·bps + bps − 1 of the line; its level sum is added to sums[n],
// which is never reset here.
void SampleSumsReference(const uint8_t* line, size_t samples, size_t bps, int bits, int64_t* sums)
{
    const uint8_t* table = bits == 1 ? g_tables.levelSum1 : g_tables.levelSum2;
    for (size_t n = 0; n < samples; ++n) {
        int64_t s = 0;
        for (size_t j = 0; j < bps; ++j)
            s += table[line[n * bps + j]];
        sums[n] += s;
    }
}

// ---- 64-bit word kernels, one body for both bit counts ----

struct SwarCount
{
    // Counts bits in pairs, then nibbles, then bytes; the multiplication adds all eight byte
    // counts into the top byte, which the shift returns. For example 0xFF yields 8.
    static inline __attribute__((always_inline)) uint64_t Pop(uint64_t x)
    {
        x = x - ((x >> 1) & kLow);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return (x * 0x0101010101010101ULL) >> 56;
    }
};

// Relies on being inlined into functions built with target("popcnt"), so the builtin becomes one
// instruction.
struct HardwareCount
{
    // Only ever inlined into functions compiled for popcnt.
    static inline __attribute__((always_inline)) uint64_t Pop(uint64_t x) { return uint64_t(__builtin_popcountll(x)); }
};

template <class P, bool Threes>
inline __attribute__((always_inline)) void AccWord2(uint64_t w, Acc& a)
{
    // Shifting first brings each level's high bit to its low position, so lo & hi marks the levels
    // 3. A field 11 sets both, a field 10 sets only hi.
    const uint64_t lo = w & kLow;
    const uint64_t hi = (w >> 1) & kLow;
    a.low += P::Pop(lo);
    a.high += P::Pop(hi);
    if (Threes)
        a.both += P::Pop(lo & hi);
}

template <class P, int Bits, bool Threes>
inline __attribute__((always_inline)) void AccRange(const uint8_t* p, size_t n, Acc& a)
{
    size_t i = 0;
    // Whole 8-byte words first; the remaining 0 to 7 bytes are read as one word below.
    for (; i + 8 <= n; i += 8) {
        if (Bits == 1)
            a.low += P::Pop(Load64(p + i));
        else
            AccWord2<P, Threes>(Load64(p + i), a);
    }
    const size_t t = n - i;
    if (t == 0)
        return;
    // A range of 8 or more bytes rereads its last 8 and shifts away the bytes already counted. A
    // shorter one copies just t bytes. Neither reads past the range. For n = 13: i = 8, t = 5, the
    // bytes p + 5 to p + 12 are loaded and p + 8 to p + 12 kept.
    const uint64_t w = n >= 8 ? LoadTail(p + n, t) : LoadPartial(p + i, t);
    if (Bits == 1)
        a.low += P::Pop(w);
    else
        AccWord2<P, Threes>(w, a);
}

template <class P, int Bits, bool Threes>
inline __attribute__((always_inline)) void CountWordsT(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                                       const int dropSizes[3], uint64_t counters[8])
{
    // The weighting is linear, so bit counts are summed per plane over all lines and weighted once
    // at the end.
    Acc acc[8];
    const uint8_t* p = data;
    for (size_t l = 0; l < lines; ++l) {
        for (int j = 0; j < planes; ++j, p += lineBytes)
            AccRange<P, Bits, Threes>(p, lineBytes, acc[j]);
    }
    for (int j = 0; j < planes; ++j)
        AddCounts(counters, j, acc[j], Bits, dropSizes);
}


template <class P, int Bits>
inline __attribute__((always_inline)) void SampleSumsT(const uint8_t* line, size_t samples, size_t bps,
                                                       const uint8_t* limit, int64_t* sums)
{
    // For bps = 3 the mask is 0xFFFFFF, dropping the bytes of the following samples from an 8-byte
    // load.
    const uint64_t mask = bps < 8 ? (uint64_t(1) << (8 * bps)) - 1 : ~uint64_t(0);
    for (size_t n = 0; n < samples; ++n) {
        const uint8_t* p = line + n * bps;
        uint64_t s = 0;
        if (bps < 8) {
            // The full 8-byte load is used only while all 8 bytes lie below limit; otherwise just
            // bps bytes are copied.
            const uint64_t w = p + 8 <= limit ? (Load64(p) & mask) : LoadPartial(p, bps);
            // A 2-bit level equals its low bit plus twice its high bit, which is all its set bits
            // plus its high bit. Level 3 gives 2 + 1 = 3.
            s = Bits == 1 ? P::Pop(w) : P::Pop(w) + P::Pop(w & kHigh);
        } else {
            size_t i = 0;
            for (; i + 8 <= bps; i += 8) {
                const uint64_t w = Load64(p + i);
                s += Bits == 1 ? P::Pop(w) : P::Pop(w) + P::Pop(w & kHigh);
            }
            if (i < bps) {
                // Here bps is at least 8, so the window ending at the sample's end stays inside
                // the sample.
                const uint64_t w = LoadTail(p + bps, bps - i);
                s += Bits == 1 ? P::Pop(w) : P::Pop(w) + P::Pop(w & kHigh);
            }
        }
        sums[n] += int64_t(s);
    }
}

// 16-bit column sums hold up to 5461 lines of level 12.
constexpr size_t kLinesPerFold = 5000;

// The workspace holds four blocks of covered = samples·bps 16-bit columns, one block per drawn
// colour c. Each sample's bps columns are added into sums[c][n] and zeroed. With samples 100 and
// bps 2, colour 2 starts at workspace + 400, and its sample 5 takes columns 10 and 11.
void FoldWorkspace(BandSamples* draw)
{
    const size_t bps = draw->bytesPerSample;
    const size_t covered = draw->samples * bps;
    for (int c = 0; c < 4; ++c) {
        uint16_t* cs = draw->workspace + size_t(c) * covered;
        int64_t* sums = draw->sums[c];
        for (size_t n = 0; n < draw->samples; ++n) {
            int64_t s = 0;
            for (size_t b = 0; b < bps; ++b) {
                s += cs[n * bps + b];
                cs[n * bps + b] = 0;
            }
            sums[n] += s;
        }
    }
    // The columns are empty again, so up to kLinesPerFold more lines fit.
    draw->pendingLines = 0;
}

void CountSwar(const uint8_t* data, size_t lineBytes, size_t lines, int planes, const int dropSizes[3], int bits,
               uint64_t counters[8])
{
    // Each case picks a specialised instance, so the inner loops test neither the bit count nor
    // the levels-3 choice.
    if (bits == 1)
        CountWordsT<SwarCount, 1, false>(data, lineBytes, lines, planes, dropSizes, counters);
    else if (ThreesNeeded(dropSizes))
        CountWordsT<SwarCount, 2, true>(data, lineBytes, lines, planes, dropSizes, counters);
    else
        CountWordsT<SwarCount, 2, false>(data, lineBytes, lines, planes, dropSizes, counters);
}

void SampleSumsSwar(const uint8_t* line, size_t samples, size_t bps, int bits, const uint8_t* limit, int64_t* sums)
{
    if (bits == 1)
        SampleSumsT<SwarCount, 1>(line, samples, bps, limit, sums);
    else
        SampleSumsT<SwarCount, 2>(line, samples, bps, limit, sums);
}

#if INKCOUNT_X86

// Called only when Supported().popcnt holds; the target attribute lets HardwareCount use the
// instruction.
__attribute__((target("popcnt"))) void CountPopcnt(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                                   const int dropSizes[3], int bits, uint64_t counters[8])
{
    if (bits == 1)
        CountWordsT<HardwareCount, 1, false>(data, lineBytes, lines, planes, dropSizes, counters);
    else if (ThreesNeeded(dropSizes))
        CountWordsT<HardwareCount, 2, true>(data, lineBytes, lines, planes, dropSizes, counters);
    else
        CountWordsT<HardwareCount, 2, false>(data, lineBytes, lines, planes, dropSizes, counters);
}

__attribute__((target("popcnt"))) void SampleSumsPopcnt(const uint8_t* line, size_t samples, size_t bps, int bits,
                                                        const uint8_t* limit, int64_t* sums)
{
    if (bits == 1)
        SampleSumsT<HardwareCount, 1>(line, samples, bps, limit, sums);
    else
        SampleSumsT<HardwareCount, 2>(line, samples, bps, limit, sums);
}

// Detect requires exactly these features before the AVX-512 kernel may be chosen.
#define INKCOUNT_AVX512 __attribute__((target("popcnt,avx512f,avx512bw,avx512vpopcntdq,avx512bitalg")))

// Adds the eight 64-bit lane sums through an aligned store.
INKCOUNT_AVX512 inline __attribute__((always_inline)) uint64_t SumLanes(__m512i v)
{
    alignas(64) uint64_t lanes[8];
    _mm512_store_si512(lanes, v);
    uint64_t sum = 0;
    for (uint64_t lane : lanes)
        sum += lane;
    return sum;
}

template <int Bits, bool Threes>
INKCOUNT_AVX512 inline __attribute__((always_inline)) void AccVectorAvx512(__m512i v, __m512i& low, __m512i& high,
                                                                          __m512i& both)
{
    if (Bits == 1) {
        low = _mm512_add_epi64(low, _mm512_popcnt_epi64(v));
        return;
    }
    const __m512i m = _mm512_set1_epi64(int64_t(kLow));
    const __m512i lo = _mm512_and_si512(v, m);
    // The shift moves each level's high bit onto the kLow positions before masking.
    const __m512i hi = _mm512_and_si512(_mm512_maskz_srli_epi64(__mmask8(0xFF), v, 1), m);
    low = _mm512_add_epi64(low, _mm512_popcnt_epi64(lo));
    high = _mm512_add_epi64(high, _mm512_popcnt_epi64(hi));
    if (Threes)
        both = _mm512_add_epi64(both, _mm512_popcnt_epi64(_mm512_and_si512(lo, hi)));
}

// Sums of one range of n bytes: 64 bytes per step, the last step with a byte mask (no read
// past the range).
template <int Bits, bool Threes>
INKCOUNT_AVX512 inline __attribute__((always_inline)) void AccRangeAvx512(const uint8_t* p, size_t n, __m512i& low,
                                                                         __m512i& high, __m512i& both)
{
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m512i v = _mm512_loadu_si512(p + i);
        // One load: left alone, the compiler reads the vector again for every operation on it.
        asm("" : "+v"(v));
        AccVectorAvx512<Bits, Threes>(v, low, high, both);
    }
    if (i < n) {
        // For 10 bytes left the mask keeps the low 10 bits. Masked-off bytes load as zero and are
        // not read. The shift is 1 to 63 bits.
        const __mmask64 k = _cvtu64_mask64(~uint64_t(0) >> (64 - (n - i)));
        AccVectorAvx512<Bits, Threes>(_mm512_maskz_loadu_epi8(k, p + i), low, high, both);
    }
}

template <int Bits, bool Threes>
INKCOUNT_AVX512 void CountAvx512T(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                  const int dropSizes[3], uint64_t counters[8])
{
    // One set of 64-bit lane accumulators per plane, summed across lanes only once at the end.
    __m512i low[8], high[8], both[8];
    for (int j = 0; j < 8; ++j)
        low[j] = high[j] = both[j] = _mm512_setzero_si512();
    const uint8_t* p = data;
    for (size_t l = 0; l < lines; ++l) {
        for (int j = 0; j < planes; ++j, p += lineBytes)
            AccRangeAvx512<Bits, Threes>(p, lineBytes, low[j], high[j], both[j]);
    }
    for (int j = 0; j < planes; ++j) {
        Acc a;
        a.low = SumLanes(low[j]);
        a.high = SumLanes(high[j]);
        a.both = SumLanes(both[j]);
        AddCounts(counters, j, a, Bits, dropSizes);
    }
}

INKCOUNT_AVX512 void CountAvx512(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                 const int dropSizes[3], int bits, uint64_t counters[8])
{
    if (bits == 1)
        CountAvx512T<1, false>(data, lineBytes, lines, planes, dropSizes, counters);
    else if (ThreesNeeded(dropSizes))
        CountAvx512T<2, true>(data, lineBytes, lines, planes, dropSizes, counters);
    else
        CountAvx512T<2, false>(data, lineBytes, lines, planes, dropSizes, counters);
}

// Lines summed per column block: 8-bit sums of the set bits of a byte hold 31 lines.
constexpr size_t kLinesPerBlock = 31;

// Adds the 8-bit column sums a and b (64 bytes, the first n of them kept) to 16-bit columns.
INKCOUNT_AVX512 inline __attribute__((always_inline)) void AddToColumns(uint16_t* cs, size_t n, __m512i a, __m512i b)
{
    // The zero-masked extractions: the plain ones (and the cast) start from an undefined vector,
    // which GCC warns about.
    const __mmask8 all = 0xFF;
    // The first and second 32 bytes of a and b are widened to 16 bits before adding. Their byte
    // sums can reach 248 each, so adding them as bytes could overflow.
    const __m512i low = _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(all, a, 0)),
                                         _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(all, b, 0)));
    const __m512i high = _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(all, a, 1)),
                                          _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(all, b, 1)));
    // 64 columns: plain loads and stores.
    if (n == 64) {
        _mm512_storeu_si512(cs, _mm512_add_epi16(_mm512_loadu_si512(cs), low));
        _mm512_storeu_si512(cs + 32, _mm512_add_epi16(_mm512_loadu_si512(cs + 32), high));
        return;
    }
    // For n = 20 the first mask keeps 20 columns. For n = 40 it keeps all 32, and the second mask
    // below keeps 8.
    const __mmask32 k0 = _cvtu32_mask32(n >= 32 ? ~0u : (1u << n) - 1);
    _mm512_mask_storeu_epi16(cs, k0, _mm512_add_epi16(_mm512_maskz_loadu_epi16(k0, cs), low));
    if (n > 32) {
        const __mmask32 k1 = _cvtu32_mask32((1u << (n - 32)) - 1);
        _mm512_mask_storeu_epi16(cs + 32, k1, _mm512_add_epi16(_mm512_maskz_loadu_epi16(k1, cs + 32), high));
    }
}

// A drawn plane line of a block of lines, 64 columns at a time: per column the set bits (sv),
// the set high bits of the levels (sh) and, when counted on their own, the levels 3 (sb) of all
// lines are summed in bytes; then the level sums (sv + sh) go into the 16-bit columns and the
// byte sums into the counts.
template <int Bits, bool Counting, bool Threes>
INKCOUNT_AVX512 inline __attribute__((always_inline)) void SumPlaneBlock(const uint8_t* plane, size_t stride,
                                                                        size_t lines, size_t covered, uint16_t* cs,
                                                                        __m512i& low, __m512i& high, __m512i& both)
{
    // covered never exceeds lineBytes (checked by CountAndSumLines), so the loads stay inside each
    // plane line. At most 31 lines keep every byte sum at or below 248.
    const __m512i zero = _mm512_setzero_si512();
    const __m512i h = _mm512_set1_epi64(int64_t(kHigh));
    const __m512i l1 = _mm512_set1_epi64(int64_t(kLow));
    for (size_t i = 0; i < covered; i += 64) {
        const size_t n = std::min<size_t>(64, covered - i);
        // Masked loads only for the last, partial vector: they are slower.
        const __mmask64 k = _cvtu64_mask64(n == 64 ? ~uint64_t(0) : ~uint64_t(0) >> (64 - n));
        __m512i sv = zero, sh = zero, sb = zero;
        const uint8_t* p = plane + i;
        for (size_t l = 0; l < lines; ++l, p += stride) {
            __m512i v = n == 64 ? _mm512_loadu_si512(p) : _mm512_maskz_loadu_epi8(k, p);
            asm("" : "+v"(v)); // one load, as in AccRangeAvx512
            // sv holds all set bits per byte; with 2 bits it is later completed to the level sum
            // by adding sh.
            sv = _mm512_add_epi8(sv, _mm512_popcnt_epi8(v));
            if (Bits == 2) {
                sh = _mm512_add_epi8(sh, _mm512_popcnt_epi8(_mm512_and_si512(v, h)));
                if (Counting && Threes) {
                    // (v >> 1) & v & low bits: both bits of the level set
                    const __m512i b3 =
                        _mm512_ternarylogic_epi64(_mm512_maskz_srli_epi64(__mmask8(0xFF), v, 1), v, l1, 0x80);
                    sb = _mm512_add_epi8(sb, _mm512_popcnt_epi8(b3));
                }
            }
        }
        // The level sum is sv + sh, 12 per byte per line with 2 bits. That is why the two are
        // added only after widening to 16 bits.
        AddToColumns(cs + i, n, sv, sh);
        if (Counting) {
            // Summing against zero adds each group of 8 byte sums into a 64-bit lane; low here
            // receives all set bits, not only low ones.
            low = _mm512_add_epi64(low, _mm512_sad_epu8(sv, zero));
            if (Bits == 2) {
                high = _mm512_add_epi64(high, _mm512_sad_epu8(sh, zero));
                if (Threes)
                    both = _mm512_add_epi64(both, _mm512_sad_epu8(sb, zero));
            }
        }
    }
}

// The raster is taken in blocks of lines; each drawn plane line is summed column by column down
// the block, so the column sums stay in registers and go to memory once per block.
template <int Bits, bool Counting, bool Threes>
INKCOUNT_AVX512 void CountAndSumAvx512T(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                        const int dropSizes[3], uint64_t* counters, BandSamples* draw)
{
    __m512i low[8], high[8], both[8];
    for (int j = 0; j < 8; ++j)
        low[j] = high[j] = both[j] = _mm512_setzero_si512();
    // Maps a plane index to its drawn colour slot, or −1. Every draw->planes[c] must be 0 to 7; a
    // plane named by two slots keeps the later one.
    int drawnAs[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    size_t covered = 0;
    if (draw) {
        covered = draw->samples * draw->bytesPerSample;
        for (int c = 0; c < 4; ++c)
            drawnAs[draw->planes[c]] = c;
    }
    // Bytes from one plane line to the same plane in the next line.
    const size_t stride = size_t(planes) * lineBytes;
    for (size_t first = 0; first < lines; first += kLinesPerBlock) {
        const size_t n = std::min(kLinesPerBlock, lines - first);
        // For example 4990 pending lines plus 31 would exceed 5000, so the columns are folded
        // first and the 16-bit sums cannot overflow.
        if (draw && draw->pendingLines + n > kLinesPerFold)
            FoldWorkspace(draw);
        const uint8_t* block = data + first * stride;
        for (int j = 0; j < planes; ++j) {
            const uint8_t* plane = block + size_t(j) * lineBytes;
            const int c = drawnAs[j];
            // Planes that are not drawn are only counted, line by line.
            if (c < 0) {
                if (Counting) {
                    for (size_t l = 0; l < n; ++l)
                        AccRangeAvx512<Bits, Threes>(plane + l * stride, lineBytes, low[j], high[j], both[j]);
                }
                continue;
            }
            SumPlaneBlock<Bits, Counting, Threes>(plane, stride, n, covered, draw->workspace + size_t(c) * covered,
                                                  low[j], high[j], both[j]);
            // The part past the drawn columns is counted with separate accumulators, because
            // low[j] of the drawn part already mixes low and high bits.
            if (Counting && covered < lineBytes) {
                // The rest of the line counts set bits per field kind; keep them apart.
                __m512i restLow = _mm512_setzero_si512(), restHigh = restLow, restBoth = restLow;
                for (size_t l = 0; l < n; ++l)
                    AccRangeAvx512<Bits, Threes>(plane + l * stride + covered, lineBytes - covered, restLow, restHigh,
                                         restBoth);
                // Here low holds all set bits (sv) of the drawn part: add low and high bits alike.
                low[j] = _mm512_add_epi64(low[j], _mm512_add_epi64(restLow, restHigh));
                high[j] = _mm512_add_epi64(high[j], restHigh);
                both[j] = _mm512_add_epi64(both[j], restBoth);
            }
        }
        // Lines now held in the columns but not yet in sums; a later fold moves them.
        if (draw)
            draw->pendingLines += n;
    }
    // Without counting, only the workspace changes; its lines stay pending until folded.
    if (!Counting)
        return;
    for (int j = 0; j < planes; ++j) {
        Acc a;
        a.low = SumLanes(low[j]);
        a.high = SumLanes(high[j]);
        a.both = SumLanes(both[j]);
        if (drawnAs[j] >= 0)
            a.low -= a.high; // all set bits less the high ones
        AddCounts(counters, j, a, Bits, dropSizes);
    }
}

INKCOUNT_AVX512 void CountAndSumAvx512(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                       const int dropSizes[3], int bits, uint64_t* counters, BandSamples* draw)
{
    // A null counters pointer selects sum-only instances; levels 3 are counted only when counting
    // at all.
    if (bits == 1 && counters)
        CountAndSumAvx512T<1, true, false>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (bits == 1)
        CountAndSumAvx512T<1, false, false>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (!counters)
        CountAndSumAvx512T<2, false, false>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (ThreesNeeded(dropSizes))
        CountAndSumAvx512T<2, true, true>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else
        CountAndSumAvx512T<2, true, false>(data, lineBytes, lines, planes, dropSizes, counters, draw);
}


// ---- 256-bit vectors without a vector population count: 4-bit table look-ups ----

#define INKCOUNT_AVX2 __attribute__((target("popcnt,avx2")))

// Per 4-bit half of a byte: set bits, set low and high bits of the 2-bit levels, levels 3, level sum.
struct NibbleTables
{
    // Each table has an entry for each of the 16 values of one 4-bit half of a byte.
    uint8_t bits[16];
    uint8_t low[16];
    uint8_t high[16];
    uint8_t threes[16];
    uint8_t levels[16];
};

constexpr NibbleTables MakeNibbleTables()
{
    // For 13 (binary 1101): 3 bits, 2 low bits, 1 high bit, one level 3 (the upper pair), level
    // sum 1 + 3 = 4.
    NibbleTables t{};
    for (int n = 0; n < 16; ++n) {
        t.bits[n] = uint8_t((n & 1) + ((n >> 1) & 1) + ((n >> 2) & 1) + ((n >> 3) & 1));
        t.low[n] = uint8_t((n & 1) + ((n >> 2) & 1));
        t.high[n] = uint8_t(((n >> 1) & 1) + ((n >> 3) & 1));
        t.threes[n] = uint8_t(((n & 3) == 3) + ((n >> 2) == 3));
        t.levels[n] = uint8_t((n & 3) + (n >> 2));
    }
    return t;
}

constexpr NibbleTables kNibbles = MakeNibbleTables();

INKCOUNT_AVX2 inline __attribute__((always_inline)) __m256i NibbleTable(const uint8_t (&t)[16])
{
    // The byte shuffle looks up within each 128-bit half, so the 16 entries are copied into both
    // halves.
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

// The table's value of both halves of every byte, added per byte.
INKCOUNT_AVX2 inline __attribute__((always_inline)) __m256i LookUp(__m256i table, __m256i lo, __m256i hi)
{
    // Indexes are masked to 0 to 15, so no entry is zeroed by a set top bit.
    return _mm256_add_epi8(_mm256_shuffle_epi8(table, lo), _mm256_shuffle_epi8(table, hi));
}

INKCOUNT_AVX2 inline __attribute__((always_inline)) uint64_t SumLanes(__m256i v)
{
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

// The 32 bytes at p, or the first n (< 32) of them followed by zeros, which count nothing.
INKCOUNT_AVX2 inline __attribute__((always_inline)) __m256i LoadAvx2(const uint8_t* p, size_t n)
{
    // A shorter tail is copied into a zeroed buffer, so nothing past p + n is read.
    if (n >= 32)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    alignas(32) uint8_t tail[32] = {};
    std::memcpy(tail, p, n);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(tail));
}

// Byte sums of at most 31 vectors hold (a byte has at most 8 set bits).
constexpr size_t kVectorsPerByteSum = 31;

// Adds the set bits (1 bit per pixel) or the set low and high bits and levels 3 (2 bits) of the
// n bytes at p to 64-bit lane sums.
template <int Bits, bool Threes>
INKCOUNT_AVX2 inline __attribute__((always_inline)) void AccRangeAvx2(const uint8_t* p, size_t n, __m256i& low,
                                                                     __m256i& high, __m256i& both)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i tLow = NibbleTable(Bits == 1 ? kNibbles.bits : kNibbles.low);
    const __m256i tHigh = NibbleTable(kNibbles.high);
    const __m256i tThrees = NibbleTable(kNibbles.threes);
    size_t i = 0;
    // Each round sums at most 31 vectors in bytes, at most 248, before moving them into 64-bit
    // lanes.
    while (i < n) {
        __m256i l8 = zero, h8 = zero, b8 = zero;
        for (size_t k = 0; k < kVectorsPerByteSum && i < n; ++k, i += 32) {
            const __m256i v = LoadAvx2(p + i, n - i);
            const __m256i lo = _mm256_and_si256(v, nibble);
            // The 16-bit shift brings the neighbouring byte's bits into bits 4 to 7; the mask
            // removes them.
            const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
            l8 = _mm256_add_epi8(l8, LookUp(tLow, lo, hi));
            if (Bits == 2) {
                h8 = _mm256_add_epi8(h8, LookUp(tHigh, lo, hi));
                if (Threes)
                    b8 = _mm256_add_epi8(b8, LookUp(tThrees, lo, hi));
            }
        }
        low = _mm256_add_epi64(low, _mm256_sad_epu8(l8, zero));
        if (Bits == 2) {
            high = _mm256_add_epi64(high, _mm256_sad_epu8(h8, zero));
            if (Threes)
                both = _mm256_add_epi64(both, _mm256_sad_epu8(b8, zero));
        }
    }
}

template <int Bits, bool Threes>
INKCOUNT_AVX2 void CountAvx2T(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                              const int dropSizes[3], uint64_t counters[8])
{
    // Same layout and walk as CountAvx512T, with 4 lanes per accumulator.
    __m256i low[8], high[8], both[8];
    for (int j = 0; j < 8; ++j)
        low[j] = high[j] = both[j] = _mm256_setzero_si256();
    const uint8_t* p = data;
    for (size_t l = 0; l < lines; ++l) {
        for (int j = 0; j < planes; ++j, p += lineBytes)
            AccRangeAvx2<Bits, Threes>(p, lineBytes, low[j], high[j], both[j]);
    }
    for (int j = 0; j < planes; ++j) {
        Acc a;
        a.low = SumLanes(low[j]);
        a.high = SumLanes(high[j]);
        a.both = SumLanes(both[j]);
        AddCounts(counters, j, a, Bits, dropSizes);
    }
}

INKCOUNT_AVX2 void CountAvx2(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                             const int dropSizes[3], int bits, uint64_t counters[8])
{
    if (bits == 1)
        CountAvx2T<1, false>(data, lineBytes, lines, planes, dropSizes, counters);
    else if (ThreesNeeded(dropSizes))
        CountAvx2T<2, true>(data, lineBytes, lines, planes, dropSizes, counters);
    else
        CountAvx2T<2, false>(data, lineBytes, lines, planes, dropSizes, counters);
}

// Adds the first n (at most 32) byte sums of s to 16-bit columns.
INKCOUNT_AVX2 inline __attribute__((always_inline)) void AddToColumnsAvx2(uint16_t* cs, size_t n, __m256i s)
{
    // Only a full 32 gets vector stores; shorter tails go column by column so no column past n is
    // touched.
    if (n == 32) {
        __m256i* lo = reinterpret_cast<__m256i*>(cs);
        __m256i* hi = reinterpret_cast<__m256i*>(cs + 16);
        _mm256_storeu_si256(lo, _mm256_add_epi16(_mm256_loadu_si256(lo),
                                                 _mm256_cvtepu8_epi16(_mm256_castsi256_si128(s))));
        _mm256_storeu_si256(hi, _mm256_add_epi16(_mm256_loadu_si256(hi),
                                                 _mm256_cvtepu8_epi16(_mm256_extracti128_si256(s, 1))));
        return;
    }
    alignas(32) uint8_t bytes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), s);
    for (size_t i = 0; i < n; ++i)
        cs[i] = uint16_t(cs[i] + bytes[i]);
}

// How the band pass counts a drawn plane from its level sums S, summed per column anyway: with
// 1 bit per pixel, or drop sizes d, 2d, 3d (every printer's so far), the count is d times S;
// otherwise the high bits H are summed too (low bits = S - 2H), and levels 3 when their size
// is not the sum of the other two.
enum class DrawnCount
{
    None,
    Levels,
    Highs,
    HighsAndThrees,
};

// For sizes 4, 8, 12 this holds, and a plane's count is 4 times its level sum.
inline bool SizesProportional(const int dropSizes[3])
{
    const uint64_t d1 = uint64_t(int64_t(dropSizes[0]));
    return uint64_t(int64_t(dropSizes[1])) == 2 * d1 && uint64_t(int64_t(dropSizes[2])) == 3 * d1;
}

// A drawn plane line of a block of lines, 32 columns at a time: per column the level sums of
// all lines are summed in bytes (and the high bits and levels 3 when counted), then go into the
// 16-bit columns and, for the counts, into 64-bit lane sums.
template <int Bits, DrawnCount Mode>
INKCOUNT_AVX2 inline __attribute__((always_inline)) void SumPlaneBlockAvx2(const uint8_t* plane, size_t stride,
                                                                          size_t lines, size_t covered, uint16_t* cs,
                                                                          __m256i& levels, __m256i& highs,
                                                                          __m256i& threes)
{
    // With Levels or None, high bits are not summed for the drawn part.
    constexpr bool kHighs = Mode == DrawnCount::Highs || Mode == DrawnCount::HighsAndThrees;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i tLevels = NibbleTable(Bits == 1 ? kNibbles.bits : kNibbles.levels);
    const __m256i tHigh = NibbleTable(kNibbles.high);
    const __m256i tThrees = NibbleTable(kNibbles.threes);
    for (size_t i = 0; i < covered; i += 32) {
        const size_t n = std::min<size_t>(32, covered - i);
        __m256i s8 = zero, h8 = zero, b8 = zero;
        const uint8_t* p = plane + i;
        for (size_t l = 0; l < lines; ++l, p += stride) {
            // The last group of columns may be under 32 bytes; LoadAvx2 zero-fills it.
            const __m256i v = LoadAvx2(p, n);
            const __m256i lo = _mm256_and_si256(v, nibble);
            const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
            // Here the level sum goes straight into bytes: 12 per line with 2 bits, times at most
            // 21 lines, is 252.
            s8 = _mm256_add_epi8(s8, LookUp(tLevels, lo, hi));
            if (Bits == 2 && kHighs) {
                h8 = _mm256_add_epi8(h8, LookUp(tHigh, lo, hi));
                if (Mode == DrawnCount::HighsAndThrees)
                    b8 = _mm256_add_epi8(b8, LookUp(tThrees, lo, hi));
            }
        }
        AddToColumnsAvx2(cs + i, n, s8);
        if (Mode != DrawnCount::None) {
            // Summing against zero moves the byte sums into 64-bit lanes; only the count totals
            // use them.
            levels = _mm256_add_epi64(levels, _mm256_sad_epu8(s8, zero));
            if (Bits == 2 && kHighs) {
                highs = _mm256_add_epi64(highs, _mm256_sad_epu8(h8, zero));
                if (Mode == DrawnCount::HighsAndThrees)
                    threes = _mm256_add_epi64(threes, _mm256_sad_epu8(b8, zero));
            }
        }
    }
}

template <int Bits, DrawnCount Mode>
INKCOUNT_AVX2 void CountAndSumAvx2T(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                    const int dropSizes[3], uint64_t* counters, BandSamples* draw)
{
    // In None mode, the workspace alone is filled.
    constexpr bool kCounting = Mode != DrawnCount::None;
    constexpr bool kThrees = Mode == DrawnCount::HighsAndThrees;
    // Byte sums of the level sums: at most 8 (1 bit) or 12 (2 bits) per line.
    constexpr size_t kLines = Bits == 1 ? 31 : 21;
    const __m256i zero = _mm256_setzero_si256();
    // Drawn parts: level sums, high bits, levels 3; the rest of every plane: as CountDrops.
    __m256i levels[8], highs[8], threes[8], low[8], high[8], both[8];
    for (int j = 0; j < 8; ++j)
        levels[j] = highs[j] = threes[j] = low[j] = high[j] = both[j] = zero;
    // Same plane-to-slot map as in the AVX-512 path.
    int drawnAs[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    size_t covered = 0;
    if (draw) {
        covered = draw->samples * draw->bytesPerSample;
        for (int c = 0; c < 4; ++c)
            drawnAs[draw->planes[c]] = c;
    }
    const size_t stride = size_t(planes) * lineBytes;
    for (size_t first = 0; first < lines; first += kLines) {
        const size_t n = std::min(kLines, lines - first);
        if (draw && draw->pendingLines + n > kLinesPerFold)
            FoldWorkspace(draw);
        const uint8_t* block = data + first * stride;
        for (int j = 0; j < planes; ++j) {
            const uint8_t* plane = block + size_t(j) * lineBytes;
            const int c = drawnAs[j];
            // Drawn planes count only the bytes after their drawn columns here; other planes count
            // the whole line.
            const size_t from = c < 0 ? 0 : covered;
            if (c >= 0)
                SumPlaneBlockAvx2<Bits, Mode>(plane, stride, n, covered, draw->workspace + size_t(c) * covered,
                                              levels[j], highs[j], threes[j]);
            if (kCounting && from < lineBytes) {
                for (size_t l = 0; l < n; ++l)
                    AccRangeAvx2<Bits, kThrees>(plane + l * stride + from, lineBytes - from, low[j], high[j],
                                                both[j]);
            }
        }
        if (draw)
            draw->pendingLines += n;
    }
    if (!kCounting)
        return;
    for (int j = 0; j < planes; ++j) {
        const uint64_t h = SumLanes(highs[j]);
        Acc a;
        // A level sum S equals low bits plus twice the high bits H, so the drawn part's low bits
        // are S − 2H. In Levels mode H is 0, and d1 times S is the count directly.
        a.low = SumLanes(levels[j]) - 2 * h + SumLanes(low[j]);
        a.high = h + SumLanes(high[j]);
        a.both = SumLanes(threes[j]) + SumLanes(both[j]);
        AddCounts(counters, j, a, Bits, dropSizes);
    }
}

INKCOUNT_AVX2 void CountAndSumAvx2(const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                                   const int dropSizes[3], int bits, uint64_t* counters, BandSamples* draw)
{
    // Proportional sizes are tested before the levels-3 check: they imply d3 = d1 + d2, so only
    // level sums are needed.
    if (bits == 1 && counters)
        CountAndSumAvx2T<1, DrawnCount::Levels>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (bits == 1)
        CountAndSumAvx2T<1, DrawnCount::None>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (!counters)
        CountAndSumAvx2T<2, DrawnCount::None>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (SizesProportional(dropSizes))
        CountAndSumAvx2T<2, DrawnCount::Levels>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else if (ThreesNeeded(dropSizes))
        CountAndSumAvx2T<2, DrawnCount::HighsAndThrees>(data, lineBytes, lines, planes, dropSizes, counters, draw);
    else
        CountAndSumAvx2T<2, DrawnCount::Highs>(data, lineBytes, lines, planes, dropSizes, counters, draw);
}

#endif // INKCOUNT_X86

// What this processor runs, found once.
struct Support
{
    bool popcnt = false;
    bool avx2 = false;
    bool avx512 = false;
};

Support Detect()
{
    // All false off x86, which leaves the reference and word kernels.
    Support s;
#if INKCOUNT_X86
    // Readies the feature data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    s.popcnt = __builtin_cpu_supports("popcnt");
    // Both vector levels also need popcnt, since their functions are built for it.
    s.avx2 = s.popcnt && __builtin_cpu_supports("avx2");
    s.avx512 = s.popcnt && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
               && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512bitalg");
#endif
    return s;
}

const Support& Supported()
{
    // Detection runs once, on first use; a function-local static is initialised once even with
    // several threads.
    static const Support support = Detect();
    return support;
}

Kernel Best()
{
    const Support& s = Supported();
    // The widest supported kernel wins, with the word kernel last.
    return s.avx512 ? Kernel::Avx512 : s.avx2 ? Kernel::Avx2 : s.popcnt ? Kernel::Popcnt : Kernel::Swar;
}

// The kernel of the calls that name none; any thread may change it.
std::atomic<Kernel>& Active()
{
    // Starts at the best kernel on first use; UseKernel replaces it atomically.
    static std::atomic<Kernel> active{Best()};
    return active;
}

} // namespace

bool KernelAvailable(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Reference:
    case Kernel::Swar:
        return true;
    case Kernel::Popcnt:
        return Supported().popcnt;
    case Kernel::Avx2:
        return Supported().avx2;
    case Kernel::Avx512:
        return Supported().avx512;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

Kernel BestKernel()
{
    return Best();
}

bool UseKernel(Kernel kernel)
{
    // An unsupported kernel leaves the active one unchanged.
    if (!KernelAvailable(kernel))
        return false;
    Active().store(kernel);
    return true;
}

Kernel ActiveKernel()
{
    return Active().load();
}

const char* KernelName(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Reference: return "reference";
    case Kernel::Swar: return "swar";
    case Kernel::Popcnt: return "popcnt";
    case Kernel::Avx2: return "avx2";
    case Kernel::Avx512: return "avx512";
    }
    return "unknown";
}

const ByteTables& Tables()
{
    return g_tables;
}

void CountDrops(Kernel kernel, const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                const int dropSizes[3], int bits, uint64_t counters[8])
{
    // Invalid arguments return without touching counters; planes above 8 would exceed the eight
    // counters.
    if (planes < 1 || planes > 8 || (bits != 1 && bits != 2) || lineBytes == 0 || lines == 0)
        return;
    // The word kernel runs everywhere.
    if (!KernelAvailable(kernel))
        kernel = Kernel::Swar;
    switch (kernel) {
    case Kernel::Reference:
        CountReference(data, lineBytes, lines, planes, dropSizes, bits, counters);
        return;
#if INKCOUNT_X86
    case Kernel::Popcnt:
        CountPopcnt(data, lineBytes, lines, planes, dropSizes, bits, counters);
        return;
    case Kernel::Avx2:
        CountAvx2(data, lineBytes, lines, planes, dropSizes, bits, counters);
        return;
    case Kernel::Avx512:
        CountAvx512(data, lineBytes, lines, planes, dropSizes, bits, counters);
        return;
#endif
    default:
        CountSwar(data, lineBytes, lines, planes, dropSizes, bits, counters);
        return;
    }
}

// Uses whichever kernel is active when called.
void CountDrops(const uint8_t* data, size_t lineBytes, size_t lines, int planes, const int dropSizes[3], int bits,
                uint64_t counters[8])
{
    CountDrops(ActiveKernel(), data, lineBytes, lines, planes, dropSizes, bits, counters);
}

// limit is the end of readable memory; the kernels may read up to it, but never past it.
void AddSampleLevelSums(Kernel kernel, const uint8_t* line, size_t samples, size_t bytesPerSample, int bits,
                        const uint8_t* limit, int64_t* sums)
{
    if ((bits != 1 && bits != 2) || samples == 0 || bytesPerSample == 0)
        return;
    if (!KernelAvailable(kernel))
        kernel = Kernel::Swar;
    switch (kernel) {
    case Kernel::Reference:
        SampleSumsReference(line, samples, bytesPerSample, bits, sums);
        return;
#if INKCOUNT_X86
    case Kernel::Popcnt:
    case Kernel::Avx2: // samples are narrower than vectors in every preview
    case Kernel::Avx512:
        SampleSumsPopcnt(line, samples, bytesPerSample, bits, limit, sums);
        return;
#endif
    default:
        SampleSumsSwar(line, samples, bytesPerSample, bits, limit, sums);
        return;
    }
}

void CountAndSumLines(Kernel kernel, const uint8_t* data, size_t lineBytes, size_t lines, int planes,
                      const int dropSizes[3], int bits, uint64_t* counters, BandSamples* draw)
{
    if (planes < 1 || planes > 8 || (bits != 1 && bits != 2) || lineBytes == 0 || lines == 0)
        return;
    // With no samples, or drawn columns wider than a line, the call only counts. For example 300
    // samples of 2 bytes need lineBytes of at least 600.
    if (draw && (draw->samples == 0 || draw->bytesPerSample == 0 || draw->samples * draw->bytesPerSample > lineBytes))
        draw = nullptr;
    if (!KernelAvailable(kernel))
        kernel = Kernel::Swar;
#if INKCOUNT_X86
    // Both vector paths write into draw->workspace, so it must point to BandWorkspaceSize
    // elements.
    if (kernel == Kernel::Avx512) {
        CountAndSumAvx512(data, lineBytes, lines, planes, dropSizes, bits, counters, draw);
        return;
    }
    if (kernel == Kernel::Avx2) {
        CountAndSumAvx2(data, lineBytes, lines, planes, dropSizes, bits, counters, draw);
        return;
    }
#endif
    // This path adds straight into sums, so columns left by an earlier vector call are folded
    // first.
    if (draw && draw->workspace && draw->pendingLines > 0)
        FoldWorkspace(draw);
    if (counters)
        CountDrops(kernel, data, lineBytes, lines, planes, dropSizes, bits, counters);
    if (!draw)
        return;
    // The end of the whole raster: a sample near the end of a plane line may load bytes of the
    // next plane, but none past the raster.
    const uint8_t* limit = data + lines * size_t(planes) * lineBytes;
    for (size_t l = 0; l < lines; ++l) {
        const uint8_t* raster = data + l * size_t(planes) * lineBytes;
        for (int c = 0; c < 4; ++c)
            AddSampleLevelSums(kernel, raster + size_t(draw->planes[c]) * lineBytes, draw->samples,
                               draw->bytesPerSample, bits, limit, draw->sums[c]);
    }
}

void CountAndSumLines(const uint8_t* data, size_t lineBytes, size_t lines, int planes, const int dropSizes[3],
                      int bits, uint64_t* counters, BandSamples* draw)
{
    CountAndSumLines(ActiveKernel(), data, lineBytes, lines, planes, dropSizes, bits, counters, draw);
}

// Must run after the last vector call and before the sums are read; it does nothing when no lines
// are pending.
void FoldSamples(BandSamples* draw)
{
    if (draw && draw->workspace && draw->pendingLines > 0)
        FoldWorkspace(draw);
}

// The pending column sums are dropped without reaching sums, which stay as they were.
void DiscardSamples(BandSamples* draw)
{
    if (!draw || !draw->workspace)
        return;
    std::memset(draw->workspace, 0, BandWorkspaceSize(draw->samples, draw->bytesPerSample) * sizeof(uint16_t));
    draw->pendingLines = 0;
}

// Counted in 16-bit elements, one block per drawn colour: 100 samples of 2 bytes need 800
// elements, or 1600 bytes.
size_t BandWorkspaceSize(size_t samples, size_t bytesPerSample)
{
    return 4 * samples * bytesPerSample;
}

} // namespace inkcount
