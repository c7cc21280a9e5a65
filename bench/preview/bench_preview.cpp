// Preview of a RIP file of more than 1 GiB (4 planes, 2 bits, 720 dpi) against a plain
// sequential read of the same file in the same band size, with each counting kernel this
// processor has, and the ink counting kernels against the byte-table reference. Prints the
// ratios and the preview's peak memory at the end.
//
// On a machine that other work loads at the same time, the plain read and the preview take
// turns in PreviewOverRead, so that each ratio comes from reads and previews of the same
// moments; run with --benchmark_repetitions=N for medians.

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
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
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

// The whole file, a band at a time; the bytes read.
int64_t ReadFile(const Setup& s, std::vector<char>& band)
{
    QFile file(s.ripPath);
    file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    int64_t total = 0;
    qint64 got = 0;
    while ((got = file.read(band.data(), s.bandBytes)) > 0)
        total += got;
    benchmark::DoNotOptimize(band.data());
    return total;
}

// One preview as the job page asks for it, with no picture to reuse; false when none was made.
bool Preview(QPreviewPaintThread& worker, const QFileInfo& rip)
{
    _PRNFILE_INFO rec;
    rec.PrnFileInfo = rip;
    rec.PrtHeader.nXDPI = 720;
    rec.PrtHeader.nYDPI = 720;
    rec.nFileState = 1;
    worker.slot_updatePreviewInfo(&rec);
    return rec.nFileState == 2 && rec.PreviewFileInfo.fileName().endsWith(QLatin1String(".png"));
}

void RemovePreviews()
{
    QDir(QDir::currentPath() + QStringLiteral("/preview")).removeRecursively();
}

// Chooses the kernel for the benchmark's lifetime; the best one again afterwards.
class KernelChoice
{
public:
    explicit KernelChoice(inkcount::Kernel kernel) : m_ok(inkcount::UseKernel(kernel)) {}
    ~KernelChoice() { inkcount::UseKernel(inkcount::BestKernel()); }
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

// The set-up, or null (the benchmark skipped) when it failed or the kernel is not available.
Setup* Prepare(benchmark::State& state, bool kernelAvailable)
{
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError(s.error.c_str());
        return nullptr;
    }
    if (!kernelAvailable) {
        state.SkipWithError("kernel not available on this processor");
        return nullptr;
    }
    return &s;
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
    for (auto _ : state)
        total += ReadFile(s, band);
    state.SetBytesProcessed(total);
}

// A plain read and a preview of the file in turn; the time is the preview's, the counter
// "over_read" the median of the ratios of each pair, "peak_MiB" the most the resident memory
// grew during a preview.
void PreviewOverRead(benchmark::State& state, inkcount::Kernel kernel)
{
    const KernelChoice choice(kernel);
    Setup* const ready = Prepare(state, choice.ok());
    if (!ready)
        return;
    const Setup& s = *ready;
    QPreviewPaintThread worker;
    const QFileInfo rip(s.ripPath);
    std::vector<char> band(size_t(s.bandBytes));
    std::vector<double> ratios;
    double readSeconds = 0.0;
    int64_t peakOverStart = 0;
    for (auto _ : state) {
        RemovePreviews();
        QElapsedTimer timer;
        timer.start();
        ReadFile(s, band);
        const double read = double(timer.nsecsElapsed()) * 1e-9;
        if (!ResetPeakRss())
            state.SkipWithError("cannot reset the peak memory");
        const int64_t before = StatusKiB("VmRSS:");
        timer.restart();
        if (!Preview(worker, rip))
            state.SkipWithError("no preview made");
        const double preview = double(timer.nsecsElapsed()) * 1e-9;
        peakOverStart = std::max(peakOverStart, StatusKiB("VmHWM:") - before);
        state.SetIterationTime(preview);
        readSeconds += read;
        ratios.push_back(preview / read);
    }
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty())
        state.counters["over_read"] = ratios[ratios.size() / 2];
    state.counters["read_ms"] = state.iterations() ? readSeconds * 1e3 / double(state.iterations()) : 0.0;
    state.SetBytesProcessed(state.iterations() * rip.size());
    state.counters["peak_MiB"] = double(peakOverStart) / 1024.0;
    state.counters["band_plus_image_MiB"] = double(s.bandBytes + s.imageBytes) / (1024.0 * 1024.0);
}

// Counting one band of random data, in memory. The printers' drop sizes (7, 14, 21) let the
// kernels skip counting levels 3 on their own; other sizes (5, 9, 11) do not.
void Count(benchmark::State& state, inkcount::Kernel kernel, bool printerSizes)
{
    Setup* const ready = Prepare(state, inkcount::KernelAvailable(kernel));
    if (!ready)
        return;
    const Setup& s = *ready;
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
    Setup* const ready = Prepare(state, inkcount::KernelAvailable(kernel));
    if (!ready)
        return;
    const Setup& s = *ready;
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

// Keeps the real time and the "over_read" counter of each benchmark for the ratios printed at
// the end: the median of the repetitions when there are several, else the one run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;
    std::map<std::string, double> overRead;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations <= 0 || run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            if (!median && m_hasMedian.count(name))
                continue;
            if (median)
                m_hasMedian.insert(name);
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            const auto it = run.counters.find("over_read");
            if (it != run.counters.end())
                overRead[name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> m_hasMedian;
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
#define PARVEX_KERNEL_BENCHMARKS(name, kernel)                                                                        \
    BENCHMARK_CAPTURE(PreviewOverRead, name, kernel)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);   \
    BENCHMARK_CAPTURE(Count, name, kernel, true)->Unit(benchmark::kMillisecond)->UseRealTime();                       \
    BENCHMARK_CAPTURE(CountAndSum, name##_band, kernel, 116)->Unit(benchmark::kMicrosecond)->UseRealTime();           \
    BENCHMARK_CAPTURE(CountAndSum, name##_piece, kernel, 11)->Unit(benchmark::kMicrosecond)->UseRealTime();
PARVEX_KERNEL_BENCHMARKS(avx512, inkcount::Kernel::Avx512)
PARVEX_KERNEL_BENCHMARKS(avx2, inkcount::Kernel::Avx2)
PARVEX_KERNEL_BENCHMARKS(popcnt, inkcount::Kernel::Popcnt)
PARVEX_KERNEL_BENCHMARKS(swar, inkcount::Kernel::Swar)
BENCHMARK_CAPTURE(Count, reference, inkcount::Kernel::Reference, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Count, reference_other_sizes, inkcount::Kernel::Reference, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Count, avx512_other_sizes, inkcount::Kernel::Avx512, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Count, avx2_other_sizes, inkcount::Kernel::Avx2, false)->Unit(benchmark::kMillisecond)->UseRealTime();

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

    const double reference = Find(reporter.seconds, "Count/reference");
    const char* best = inkcount::KernelName(inkcount::BestKernel());
    std::printf("\nproduction kernel: %s\n", best);
    std::printf("whole preview / plain read, in turn (target <= 1.3 with the best kernel, <= 1.5 with avx2):\n");
    for (const char* k : {"avx512", "avx2", "popcnt", "swar"}) {
        const double ratio = Find(reporter.overRead, std::string("PreviewOverRead/") + k);
        if (ratio > 0)
            std::printf("  %s%s: %.2f\n", k, std::strcmp(k, best) == 0 ? " (best)" : "", ratio);
    }
    std::printf("byte-table reference / counting (target >= 4):\n");
    for (const char* k : {"avx512", "avx2", "popcnt", "swar"}) {
        const double t = Find(reporter.seconds, std::string("Count/") + k);
        if (reference > 0 && t > 0)
            std::printf("  %s: %.1f\n", k, reference / t);
    }
    const double otherReference = Find(reporter.seconds, "Count/reference_other_sizes");
    for (const char* k : {"avx512", "avx2"}) {
        const double t = Find(reporter.seconds, std::string("Count/") + k + "_other_sizes");
        if (otherReference > 0 && t > 0)
            std::printf("  with levels 3 counted on their own, %s: %.1f\n", k, otherReference / t);
    }
    benchmark::Shutdown();
    return 0;
}
