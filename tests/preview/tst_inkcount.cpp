// The word and vector kernels against the byte-table reference, bit for bit. A kernel the
// processor lacks is left out, never run.

#include "InkDropCount.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using inkcount::Kernel;

namespace {

// Lists only the kernels this processor offers, so that a test never calls one it cannot run.
QList<Kernel> FastKernels()
{
    QList<Kernel> kernels;
    for (Kernel k : {Kernel::Swar, Kernel::Popcnt, Kernel::Avx2, Kernel::Avx512}) {
        if (inkcount::KernelAvailable(k))
            kernels << k;
    }
    return kernels;
}

// The same seed always gives the same bytes. Bits 8 and up of each draw decide whether the byte is
// replaced, which happens three times in four: with zero at density 0 and with 0xFF at density 2.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed, int density)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) {
        // density 0: sparse (mostly zero bytes), 1: uniform, 2: mostly full
        const uint32_t v = rng();
        b = uint8_t(v);
        if (density == 0 && (v >> 8) % 4 != 0)
            b = 0;
        if (density == 2 && (v >> 8) % 4 != 0)
            b = 0xFF;
    }
    return bytes;
}

} // namespace

class TestInkCount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kernelsFollowTheProcessor();
    void tables();
    void kernelsMatchReference_data();
    void kernelsMatchReference();
    void wrapsAsUnsignedSums();
    void sampleSumsMatchReference_data();
    void sampleSumsMatchReference();
    void bandPassMatchesReference_data();
    void bandPassMatchesReference();
    void discardedBandLeavesNoTrace();
};

void TestInkCount::initTestCase()
{
    // Only the kernels that depend on the processor are reported as skipped.
    for (Kernel k : {Kernel::Popcnt, Kernel::Avx2, Kernel::Avx512}) {
        if (!inkcount::KernelAvailable(k))
            qInfo("%s kernel skipped: the processor lacks it", inkcount::KernelName(k));
    }
}

// A kernel is offered only where the processor has its instructions, and only an offered one
// can be chosen for the calls that name none.
void TestInkCount::kernelsFollowTheProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    const bool popcnt = __builtin_cpu_supports("popcnt");
    // AVX2 and AVX-512 are counted as present only together with POPCNT, and AVX-512 needs four
    // extensions, matching what KernelAvailable is expected to require.
    const bool avx2 = popcnt && __builtin_cpu_supports("avx2");
    const bool avx512 = popcnt && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                        && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512bitalg");
#else
    // On other processors only the word kernels can run.
    const bool popcnt = false, avx2 = false, avx512 = false;
#endif
    QCOMPARE(inkcount::KernelAvailable(Kernel::Popcnt), popcnt);
    QCOMPARE(inkcount::KernelAvailable(Kernel::Avx2), avx2);
    QCOMPARE(inkcount::KernelAvailable(Kernel::Avx512), avx512);
    const Kernel best = avx512 ? Kernel::Avx512 : avx2 ? Kernel::Avx2 : popcnt ? Kernel::Popcnt : Kernel::Swar;
    QCOMPARE(inkcount::BestKernel(), best);
    // Without any UseKernel call the active kernel is the best one; this runs before the loop
    // below changes the choice.
    QCOMPARE(inkcount::ActiveKernel(), best);

    for (Kernel k : {Kernel::Reference, Kernel::Swar, Kernel::Popcnt, Kernel::Avx2, Kernel::Avx512}) {
        const bool available = inkcount::KernelAvailable(k);
        QCOMPARE(inkcount::UseKernel(k), available);
        // A refused kernel leaves the previous choice in place, which is Swar because each round
        // resets to it.
        QCOMPARE(inkcount::ActiveKernel(), available ? k : Kernel::Swar);
        inkcount::UseKernel(Kernel::Swar);
    }
    // Puts the best kernel back so later tests' default calls use it.
    QVERIFY(inkcount::UseKernel(best));
}

void TestInkCount::tables()
{
    const inkcount::ByteTables& t = inkcount::Tables();
    // levelSum1 counts set bits: 0x81 has 2, 0xFF has 8.
    QCOMPARE(int(t.levelSum1[0x00]), 0);
    QCOMPARE(int(t.levelSum1[0xFF]), 8);
    QCOMPARE(int(t.levelSum1[0x81]), 2);
    // At 2 bits a byte holds four levels, so 0xFF sums to 4 x 3 = 12.
    QCOMPARE(int(t.levelSum2[0xFF]), 12);
    // 11 10 01 00: one level of each value
    QCOMPARE(int(t.levelSum2[0xE4]), 6);
    // drops1, drops2 and drops3 count the levels equal to 1, 2 and 3 in a 2-bit byte.
    QCOMPARE(int(t.drops1[0xE4]), 1);
    QCOMPARE(int(t.drops2[0xE4]), 1);
    QCOMPARE(int(t.drops3[0xE4]), 1);
    // 10 10 10 01
    QCOMPARE(int(t.drops1[0xA9]), 1);
    // 0xA9 has three levels of 2 and one of 1, so its level sum is 1 + 2 x 3 = 7.
    QCOMPARE(int(t.drops2[0xA9]), 3);
    QCOMPARE(int(t.drops3[0xA9]), 0);
    // Checks for all 256 bytes that the level sum equals the drop counts weighted by their level.
    for (int v = 0; v < 256; ++v)
        QCOMPARE(t.levelSum2[v], uint8_t(t.drops1[v] + 2 * t.drops2[v] + 3 * t.drops3[v]));
}

void TestInkCount::kernelsMatchReference_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("density");
    // 2 x 4 x 3 = 24 rows: both bit depths, plane counts from 1 to 8 and all three densities.
    for (int bits : {1, 2})
        for (int planes : {1, 4, 5, 8})
            for (int density : {0, 1, 2})
                QTest::addRow("bits %d planes %d density %d", bits, planes, density) << bits << planes << density;
}

// Plane lines of every length modulo 8 (and past 64 for the vector kernel), with the padding
// byte at the end of each line counted like any other; drop sizes whose third is the sum of the
// other two (levels 3 need no count of their own) and sizes where it is not.
void TestInkCount::kernelsMatchReference()
{
    QFETCH(int, bits);
    QFETCH(int, planes);
    QFETCH(int, density);
    // In 7, 14, 21 the third size is the sum of the first two, as the comment above describes; 5,
    // 9, 11 is not (5 + 9 = 14).
    const int dropSets[2][3] = {{7, 14, 21}, {5, 9, 11}};
    uint32_t seed = 1;
    for (const auto& drops : dropSets) {
        // Every length from 1 to 24 bytes, then steps of 7 from 31 up to 150.
        for (size_t lineBytes = 1; lineBytes <= 150; lineBytes += (lineBytes < 24 ? 1 : 7)) {
            for (size_t lines : {size_t(1), size_t(3)}) {
                // The seed grows with each buffer, so every buffer differs yet each run repeats
                // the same data.
                const std::vector<uint8_t> data = RandomBytes(lineBytes * lines * size_t(planes), seed++, density);
                // Eight counters start at zero; counters for planes beyond the file's stay zero in
                // both results.
                uint64_t expected[8] = {};
                inkcount::CountDrops(Kernel::Reference, data.data(), lineBytes, lines, planes, drops, bits, expected);
                for (Kernel k : FastKernels()) {
                    uint64_t got[8] = {};
                    inkcount::CountDrops(k, data.data(), lineBytes, lines, planes, drops, bits, got);
                    for (int j = 0; j < 8; ++j) {
                        // The message names the kernel, the third size, the sizes and the plane,
                        // so a failure can be found without rerunning.
                        if (got[j] != expected[j])
                            QFAIL(qPrintable(
                                QStringLiteral("%1, third size %2: line bytes %3, lines %4, plane %5: %6 instead of %7")
                                    .arg(inkcount::KernelName(k))
                                    .arg(drops[2])
                                    .arg(lineBytes)
                                    .arg(lines)
                                    .arg(j)
                                    .arg(got[j])
                                    .arg(expected[j])));
                    }
                }
            }
        }
    }
}

// Counters add up modulo 2^64 and drop sizes may be any int: the sums still agree. The second
// set sums up only in 32 bits, the third only modulo 2^64.
void TestInkCount::wrapsAsUnsignedSums()
{
    // 740 bytes: 37-byte plane lines, 5 lines, 4 planes, matching the call below.
    const std::vector<uint8_t> data = RandomBytes(4 * 37 * 5, 99, 1);
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const int dropSets[3][3] = {{-3, 1000000007, -2147483647 - 1}, {2147483647, 1, -2147483647 - 1}, {-3, -4, -7}};
    for (const auto& drops : dropSets) {
        for (int bits : {1, 2}) {
            uint64_t expected[8];
            for (uint64_t& c : expected)
                c = ~uint64_t(0) - 5;
            inkcount::CountDrops(Kernel::Reference, data.data(), 37, 5, 4, drops, bits, expected);
            for (Kernel k : FastKernels()) {
                uint64_t got[8];
                for (uint64_t& c : got)
                    c = ~uint64_t(0) - 5;
                inkcount::CountDrops(k, data.data(), 37, 5, 4, drops, bits, got);
                for (int j = 0; j < 8; ++j)
                    QCOMPARE(got[j], expected[j]);
            }
        }
    }
}

void TestInkCount::sampleSumsMatchReference_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("1 bit") << 1;
    QTest::newRow("2 bits") << 2;
}

void TestInkCount::sampleSumsMatchReference()
{
    QFETCH(int, bits);
    uint32_t seed = 7;
    // Sample widths just below, at and past 8, 16 and 64 bytes, plus odd sizes, reach every tail
    // path of the word and vector kernels.
    for (size_t bps : {1, 2, 3, 5, 7, 8, 9, 15, 16, 29, 63, 64, 65, 130}) {
        for (size_t samples : {1, 2, 13}) {
            // The samples end exactly at the end of the buffer: no kernel may read past it.
            const size_t n = samples * bps;
            // The buffer has exactly n bytes, so a read past the last sample leaves the
            // allocation.
            std::vector<uint8_t> heap = RandomBytes(n, seed++, 1);
            const uint8_t* line = heap.data();
            // The sums start at 5 to show that the kernels add to them rather than overwrite them.
            std::vector<int64_t> expected(samples, 5);
            // line + n is the end of readable data that each kernel is given.
            inkcount::AddSampleLevelSums(Kernel::Reference, line, samples, bps, bits, line + n, expected.data());
            for (Kernel k : FastKernels()) {
                std::vector<int64_t> got(samples, 5);
                inkcount::AddSampleLevelSums(k, line, samples, bps, bits, line + n, got.data());
                QVERIFY2(got == expected, qPrintable(QStringLiteral("%1: %2 bytes per sample, %3 samples")
                                                         .arg(inkcount::KernelName(k))
                                                         .arg(bps)
                                                         .arg(samples)));
            }
        }
    }
}

void TestInkCount::bandPassMatchesReference_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("bytesPerSample");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("piece"); // lines per call
    QTest::newRow("samples cover the line") << 2 << 4 << 64 << 8 << 8 << 3 << 3;
    QTest::newRow("uncovered tail, odd sizes") << 2 << 4 << 203 << 7 << 29 << 9 << 4;
    QTest::newRow("one bit, 1 byte per sample") << 1 << 4 << 77 << 70 << 1 << 40 << 7;
    QTest::newRow("wide samples") << 2 << 5 << 700 << 5 << 130 << 6 << 1;
    // 50 lines go in one piece, so the sums outgrow what 8-bit lanes can hold within a single
    // call.
    QTest::newRow("more lines than 8-bit sums hold") << 2 << 4 << 129 << 16 << 8 << 50 << 50;
    QTest::newRow("one bit, more lines than 8-bit sums hold") << 1 << 4 << 40 << 40 << 1 << 70 << 9;
    // 5600 lines in pieces of 700 push the workspace sums past 16 bits.
    QTest::newRow("more lines than 16-bit sums hold") << 2 << 4 << 12 << 3 << 4 << 5600 << 700;
    QTest::newRow("eight planes") << 2 << 8 << 96 << 12 << 8 << 5 << 2;
}

// Counts and sample sums of a band passed in pieces equal the reference's, and the workspace
// comes back zeroed.
void TestInkCount::bandPassMatchesReference()
{
    QFETCH(int, bits);
    QFETCH(int, planes);
    QFETCH(int, lineBytes);
    QFETCH(int, samples);
    QFETCH(int, bytesPerSample);
    QFETCH(int, lines);
    QFETCH(int, piece);
    // Four planes are drawn, chosen out of order so that the plane mapping is tested: 2, 1, 0, 3
    // for four or five planes, 6, 1, 3, 7 for eight.
    const int drawn[4] = {planes == 8 ? 6 : 2, 1, planes == 8 ? 3 : 0, planes == 8 ? 7 : 3};
    // Density 2 makes most bytes full, which drives the sums toward their limits; the seed depends
    // on the row's sizes.
    const std::vector<uint8_t> data = RandomBytes(size_t(lineBytes) * planes * lines, uint32_t(lineBytes * lines), 2);
    // Sizes d, 2d, 3d (levels summed, as every printer's so far, also where the products wrap),
    // other sizes (high bits counted too), levels 3 counted on their own.
    const int dropSets[4][3] = {{7, 14, 21}, {-715827882, -1431655764, -2147483646}, {5, 7, 12}, {5, 7, 9}};
    uint64_t expected[4][8] = {};
    for (int s = 0; s < 4; ++s)
        inkcount::CountDrops(Kernel::Reference, data.data(), size_t(lineBytes), size_t(lines), planes, dropSets[s],
                             bits, expected[s]);
    // The reference adds, line by line, the sample sums of each drawn plane c into the slice at c
    // x samples; nullptr means no end bound.
    std::vector<int64_t> expectedSums(4 * size_t(samples), 0);
    for (int l = 0; l < lines; ++l)
        for (int c = 0; c < 4; ++c)
            inkcount::AddSampleLevelSums(Kernel::Reference, &data[(size_t(l) * planes + drawn[c]) * lineBytes],
                                         size_t(samples), size_t(bytesPerSample), bits, nullptr,
                                         &expectedSums[size_t(c) * samples]);

    // Without counters (a printer without drop sizes) the sums come out the same.
    for (Kernel k : FastKernels()) {
        // Modes 0 to 3 count with drop set 0 to 3; mode 4 passes no counters and uses set 0's
        // sizes only as an argument.
        for (int mode = 0; mode <= 4; ++mode) {
            const bool counting = mode < 4;
            const int* sizes = dropSets[counting ? mode : 0];
            uint64_t got[8] = {};
            std::vector<int64_t> sums(4 * size_t(samples), 0);
            // The workspace is sized by BandWorkspaceSize and must start at zero, because the
            // vector kernels gather into it between folds.
            std::vector<uint16_t> workspace(inkcount::BandWorkspaceSize(size_t(samples), size_t(bytesPerSample)), 0);
            inkcount::BandSamples draw;
            for (int c = 0; c < 4; ++c) {
                draw.planes[c] = drawn[c];
                draw.sums[c] = &sums[size_t(c) * samples];
            }
            draw.samples = size_t(samples);
            draw.bytesPerSample = size_t(bytesPerSample);
            draw.workspace = workspace.data();
            // The band goes in pieces of `piece` lines with a shorter last one: 9 lines in pieces
            // of 4 go as 4, 4, 1.
            for (int first = 0; first < lines; first += piece) {
                const int n = std::min(piece, lines - first);
                inkcount::CountAndSumLines(k, &data[size_t(first) * planes * lineBytes], size_t(lineBytes), size_t(n),
                                           planes, sizes, bits, counting ? got : nullptr, &draw);
            }
            // Folding moves what the workspace holds into draw.sums; only after that are the sums
            // complete.
            inkcount::FoldSamples(&draw);
            const QString kernel = QString::fromLatin1(inkcount::KernelName(k))
                                   + (counting ? QStringLiteral(", sizes %1 %2 %3").arg(sizes[0]).arg(sizes[1]).arg(sizes[2])
                                               : QStringLiteral(" without counters"));
            for (int j = 0; j < 8 && counting; ++j)
                QVERIFY2(got[j] == expected[mode][j], qPrintable(kernel + QStringLiteral(" plane %1").arg(j)));
            QVERIFY2(sums == expectedSums, qPrintable(kernel));
            const bool cleared = std::all_of(workspace.begin(), workspace.end(), [](uint16_t v) { return v == 0; });
            QVERIFY2(cleared, qPrintable(kernel));
        }
    }
}

void TestInkCount::discardedBandLeavesNoTrace()
{
    // 12000 bytes: 100-byte plane lines, 30 lines, 4 planes.
    const std::vector<uint8_t> data = RandomBytes(4 * 100 * 30, 3, 1);
    const int drops[3] = {7, 14, 21};
    for (Kernel k : FastKernels()) {
        std::vector<int64_t> sums(4 * 10, 0);
        std::vector<uint16_t> workspace(inkcount::BandWorkspaceSize(10, 10), 0);
        inkcount::BandSamples draw;
        for (int c = 0; c < 4; ++c) {
            draw.planes[c] = c;
            draw.sums[c] = &sums[size_t(c) * 10];
        }
        draw.samples = 10;
        draw.bytesPerSample = 10;
        draw.workspace = workspace.data();
        // No counters are given, so only the sample path runs.
        inkcount::CountAndSumLines(k, data.data(), 100, 30, 4, drops, 2, nullptr, &draw);
        // Discarding drops what is held back, so the following fold has nothing left to add.
        inkcount::DiscardSamples(&draw);
        inkcount::FoldSamples(&draw);
        QVERIFY(std::all_of(workspace.begin(), workspace.end(), [](uint16_t v) { return v == 0; }));
        // Discarding also resets the count of held lines.
        QCOMPARE(draw.pendingLines, size_t(0));
        // The word kernels add straight into the sums; only the vector kernels' are held back.
        if (k == Kernel::Avx2 || k == Kernel::Avx512)
            QVERIFY(std::all_of(sums.begin(), sums.end(), [](int64_t v) { return v == 0; }));
    }
}

QTEST_APPLESS_MAIN(TestInkCount)
#include "tst_inkcount.moc"
