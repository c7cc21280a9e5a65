// Preview of a RIP file of more than 1 GiB (4 planes, 2 bits, 720 dpi) against a plain
// sequential read of the same file in the same band size, and the ink counting kernels against
// the byte-table reference. Prints the ratios and the preview's peak memory at the end.

#include "InkDropCount.h"
#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "QPreviewPaintThread.h"
#include "QPrinterCfgParam.h"
#include "RipWriter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// 64 x 32.4 inches at 720 dpi: 46080-byte raster lines, 23302 lines, just over 1 GiB.
constexpr int kWidth = 46080;
constexpr int kLines = 23302;

struct Setup
{
    QTemporaryDir dir;
    QString ripPath;
    QPrinterCfgParam* store = nullptr;
    PreviewGeometry geometry;
    int64_t bandBytes = 0;
    int64_t imageBytes = 0;
    bool ok = false;
    std::string error;

    Setup()
    {
        if (!dir.isValid()) {
            error = "no temporary folder";
            return;
        }
        // The program folder with the shipped printer model; the preview folder below "run".
        QDirIterator it(QStringLiteral(PARVEX_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = dir.path() + QLatin1Char('/') + QDir(PARVEX_DATA_DIR).relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(source, target);
        }
        SetProgramDirOverride(dir.path());
        InitLogger(dir.path());
        g_nPrinterId = 6;
        int err = 0;
        store = QPrinterCfgParam::GetInstance(&err, 0);
        if (!store) {
            error = "settings store not loaded";
            return;
        }
        store->set_previewautooff(0);
        QDir(dir.path()).mkpath(QStringLiteral("run"));
        QDir::setCurrent(dir.path() + QStringLiteral("/run"));

        riptool::RipLayout layout;
        layout.width = kWidth;
        layout.lines = kLines;
        layout.planes = 4;
        layout.bitsPerPixel = 2;
        layout.xdpi = 720;
        layout.ydpi = 720;
        layout.pattern = riptool::Pattern::Random;
        ripPath = dir.path() + QStringLiteral("/big.prn");
        if (!riptool::WriteRipFile(ripPath.toStdString(), layout, &error))
            return;
        geometry = ComputePreviewGeometry(kWidth, kLines, 2, 720, 720);
        bandBytes = int64_t(kWidth / 4) * 4 * geometry.rows;
        imageBytes = ((geometry.imageWidth * 3 + 3) / 4 * 4) * geometry.imageHeight;
        ok = true;
    }
    ~Setup()
    {
        QFile::remove(ripPath);
        if (store)
            store->Release();
        log4cplus::Logger::getRoot().removeAllAppenders();
        QDir::setCurrent(QDir::tempPath());
    }
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

int64_t StatusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::atoll(line.c_str() + key.size());
    }
    return -1;
}

// Starts a new high-water mark of the resident memory (VmHWM).
bool ResetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

void PlainRead(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::vector<char> band(size_t(s.bandBytes));
    int64_t total = 0;
    for (auto _ : state) {
        QFile file(s.ripPath);
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        qint64 got = 0;
        while ((got = file.read(band.data(), s.bandBytes)) > 0)
            total += got;
        benchmark::DoNotOptimize(band.data());
    }
    state.SetBytesProcessed(total);
}

void WholePreview(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    QPreviewPaintThread worker;
    const QFileInfo rip(s.ripPath);
    int64_t peakOverStart = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(QDir::currentPath() + QStringLiteral("/preview")).removeRecursively(); // no picture to reuse
        if (!ResetPeakRss())
            state.SkipWithError("cannot reset the peak memory");
        const int64_t before = StatusKiB("VmRSS:");
        state.ResumeTiming();

        _PRNFILE_INFO rec;
        rec.PrnFileInfo = rip;
        rec.PrtHeader.nXDPI = 720;
        rec.PrtHeader.nYDPI = 720;
        rec.nFileState = 1;
        worker.slot_updatePreviewInfo(&rec);

        state.PauseTiming();
        peakOverStart = std::max(peakOverStart, StatusKiB("VmHWM:") - before);
        if (rec.nFileState != 2 || !rec.PreviewFileInfo.fileName().endsWith(QLatin1String(".png")))
            state.SkipWithError("no preview made");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * rip.size());
    state.counters["peak_MiB"] = double(peakOverStart) / 1024.0;
    state.counters["band_plus_image_MiB"] = double(s.bandBytes + s.imageBytes) / (1024.0 * 1024.0);
}

// Counting one band of random data, in memory. The printers' drop sizes (7, 14, 21) let the
// kernels skip counting levels 3 on their own; other sizes (5, 9, 11) do not.
void Count(benchmark::State& state, inkcount::Kernel kernel, bool printerSizes)
{
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    if (!inkcount::KernelAvailable(kernel)) {
        state.SkipWithError("kernel not available on this processor");
        return;
    }
    std::vector<uint8_t> band(size_t(s.bandBytes));
    std::mt19937_64 rng(1);
    for (size_t i = 0; i + 8 <= band.size(); i += 8) {
        const uint64_t v = rng();
        std::memcpy(&band[i], &v, 8);
    }
    const int printer[3] = {7, 14, 21};
    const int other[3] = {5, 9, 11};
    const int* drops = printerSizes ? printer : other;
    uint64_t counters[8] = {};
    for (auto _ : state) {
        inkcount::CountDrops(kernel, band.data(), size_t(kWidth / 4), size_t(s.geometry.rows), 4, drops, 2, counters);
        benchmark::DoNotOptimize(counters);
    }
    state.SetBytesProcessed(state.iterations() * s.bandBytes);
}

// Counting and the sample sums of one band in one pass, in memory: the band at once, or as the
// preview reads it, in pieces of 11 lines (512 KiB) each passed on while in the processor's cache.
void CountAndSum(benchmark::State& state, inkcount::Kernel kernel, int lines)
{
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    if (!inkcount::KernelAvailable(kernel)) {
        state.SkipWithError("kernel not available on this processor");
        return;
    }
    const size_t lineBytes = size_t(kWidth / 4);
    std::vector<uint8_t> piece(lineBytes * 4 * size_t(lines));
    std::mt19937_64 rng(2);
    for (auto& b : piece)
        b = uint8_t(rng());
    const size_t samples = size_t(s.geometry.imageWidth);
    const size_t bps = size_t(s.geometry.bytesPerSample);
    std::vector<int64_t> sums(4 * samples);
    std::vector<uint16_t> workspace(inkcount::BandWorkspaceSize(samples, bps));
    inkcount::BandSamples draw;
    for (int c = 0; c < 4; ++c) {
        draw.planes[c] = c;
        draw.sums[c] = &sums[size_t(c) * samples];
    }
    draw.samples = samples;
    draw.bytesPerSample = bps;
    draw.workspace = workspace.data();
    const int drops[3] = {7, 14, 21};
    uint64_t counters[8] = {};
    const int rows = int(s.geometry.rows);
    for (auto _ : state) {
        for (int first = 0; first < rows; first += lines) {
            const size_t n = size_t(std::min(lines, rows - first));
            inkcount::CountAndSumLines(kernel, piece.data(), lineBytes, n, 4, drops, 2, counters, &draw);
        }
        inkcount::FoldSamples(&draw);
        benchmark::DoNotOptimize(counters);
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(lineBytes * 4) * rows);
}

// Keeps the mean real time of each benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations > 0 && !run.error_occurred)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The time of the benchmark named `base` (before any "/min_time..." or "/real_time").
double Find(const std::map<std::string, double>& m, const std::string& base)
{
    for (const auto& [name, value] : m)
        if (name == base || name.rfind(base + "/", 0) == 0)
            return value;
    return 0.0;
}

} // namespace

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(WholePreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(Count, reference, inkcount::Kernel::Reference, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Count, swar, inkcount::Kernel::Swar, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Count, popcnt, inkcount::Kernel::Popcnt, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Count, avx512, inkcount::Kernel::Avx512, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Count, reference_other_sizes, inkcount::Kernel::Reference, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Count, avx512_other_sizes, inkcount::Kernel::Avx512, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CountAndSum, avx512_band, inkcount::Kernel::Avx512, 116)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(CountAndSum, avx512_piece, inkcount::Kernel::Avx512, 11)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(CountAndSum, popcnt_band, inkcount::Kernel::Popcnt, 116)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Large blocks always come from and go back to the system, so each preview's memory shows
    // in the resident size again instead of being reused from earlier runs.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double read = Find(reporter.seconds, "PlainRead");
    const double preview = Find(reporter.seconds, "WholePreview");
    const double reference = Find(reporter.seconds, "Count/reference");
    const std::string best = std::string("Count/") + inkcount::KernelName(inkcount::BestKernel());
    const double fast = Find(reporter.seconds, best);
    std::printf("\nproduction kernel: %s\n", inkcount::KernelName(inkcount::BestKernel()));
    if (read > 0 && preview > 0)
        std::printf("whole preview / plain read: %.2f (target <= 1.5)\n", preview / read);
    if (reference > 0 && fast > 0)
        std::printf("byte-table reference / production counting: %.1f (target >= 4)\n", reference / fast);
    for (const char* k : {"swar", "popcnt", "avx512"}) {
        const double t = Find(reporter.seconds, std::string("Count/") + k);
        if (reference > 0 && t > 0)
            std::printf("  reference / %s: %.1f\n", k, reference / t);
    }
    const double otherReference = Find(reporter.seconds, "Count/reference_other_sizes");
    const double otherFast = Find(reporter.seconds, "Count/avx512_other_sizes");
    if (otherReference > 0 && otherFast > 0)
        std::printf("  with levels 3 counted on their own, reference / avx512: %.1f\n", otherReference / otherFast);
    benchmark::Shutdown();
    return 0;
}
