// The print path's throughput: a RIP file of at least 1 GiB streamed by the print thread to the
// simulated board in its throughput mode (no pacing), forward in 64 KiB chunks and reverse line
// by line (16 KiB raster lines), against reading the same file sequentially in 64 KiB pieces.
//
// A transfer is timed on the board's clock from just before the print starts to its
// Printer_Close, so the print thread's fixed waits for the board afterwards are left out.
// BM_Ratios runs rounds of the three back to back, so that each ratio compares runs made under
// the same load, and reports the medians of the two ratios of the targets (forward / plain read
// >= 0.9, reverse / forward >= 0.5); they are also printed at the end.
//
// Memory: the resident set's high-water mark is reset before each transfer (Linux clear_refs)
// and its growth over the transfer reported; it stays within about one chunk whatever the file
// size.
//
// The file lives in $PARVEX_BENCH_DIR (default /tmp) and is deleted at the end;
// $PARVEX_BENCH_FILE_MIB sets its raster size (default 1024). The file is read from the page
// cache (it was just written).

#include "JobInfo.h"
#include "PrintThread.h"
#include "PrinterGlobals.h"
#include "QPrinterCfgParam.h"
#include "RipWriter.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLineWidth = 32768;   // pixels at 1 bit: 4 KiB per plane
constexpr int kPlanes = 4;          // 16 KiB per raster line
constexpr int64_t kLineBytes = int64_t(kLineWidth) / 8 * kPlanes;

struct Fixture
{
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> files;
    QString ripPath;
    int64_t fileBytes = 0;
    QPrinterCfgParam* cfg = nullptr;
    bool ok = false;
    std::string error;
};

Fixture* g_fixture = nullptr;
double g_forwardVsPlain = 0;
double g_reverseVsForward = 0;

QString benchDir()
{
    const QByteArray dir = qgetenv("PARVEX_BENCH_DIR");
    return dir.isEmpty() ? QStringLiteral("/tmp") : QString::fromLocal8Bit(dir);
}

int64_t rasterMiB()
{
    const QByteArray mib = qgetenv("PARVEX_BENCH_FILE_MIB");
    bool ok = false;
    const int64_t v = mib.toLongLong(&ok);
    return ok && v > 0 ? v : 1024;
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

int printerInUse(const QString& listFile)
{
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(&file);
    bool inSetupList = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("SetupList"))
            inSetupList = true;
        else if (inSetupList && xml.isStartElement() && xml.name() == QLatin1String("PRT"))
            return xml.attributes().value(QLatin1String("PrinterID")).toInt();
    }
    return -1;
}

void setUp(Fixture& f)
{
    f.program = std::make_unique<QTemporaryDir>(benchDir() + QStringLiteral("/bench_printpath-prog-XXXXXX"));
    f.files = std::make_unique<QTemporaryDir>(benchDir() + QStringLiteral("/bench_printpath-XXXXXX"));
    if (!f.program->isValid() || !f.files->isValid()) {
        f.error = "cannot make a folder in " + benchDir().toStdString();
        return;
    }
    if (!copyTree(QStringLiteral(PARVEX_DATA_DIR), f.program->path())) {
        f.error = "cannot copy the program data";
        return;
    }
    SetProgramDirOverride(f.program->path());
    g_nPrinterId = printerInUse(f.program->path() + QStringLiteral("/Printerlist.xml"));
    int err = 0;
    f.cfg = QPrinterCfgParam::GetInstance(&err, 0);
    if (!f.cfg) {
        f.error = "settings store refused with " + std::to_string(err);
        return;
    }

    riptool::RipLayout layout;
    layout.width = kLineWidth;
    layout.planes = kPlanes;
    layout.bitsPerPixel = 1;
    layout.lines = int32_t(rasterMiB() * 1024 * 1024 / kLineBytes);
    layout.pattern = riptool::Pattern::Stripes;
    f.ripPath = f.files->filePath(QStringLiteral("bench.prn"));
    if (!riptool::WriteRipFile(f.ripPath.toStdString(), layout, &f.error))
        return;
    f.fileBytes = QFileInfo(f.ripPath).size();

    qputenv("JOBPRINT_SIM_STATE", ":memory:");
    SystemInit();
    jpsim::Config cfg = jpsim::configuration();
    cfg.statePath = ":memory:";
    cfg.throughput = true;
    cfg.captureLimitBytes = 0;
    cfg.finishHoldMs = 0;
    // A short journal: its entries are the simulator's memory and cost, not the print path's.
    cfg.journalLimit = 64;
    if (!jpsim::configure(cfg, &f.error))
        return;
    f.ok = true;
}

void tearDown(Fixture& f)
{
    if (f.cfg)
        f.cfg->Release();
    SystemClose();
    if (!f.ripPath.isEmpty())
        QFile::remove(f.ripPath);
    f.files.reset();
    f.program.reset();
}

long readStatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

bool resetPeakRss()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return bool(clearRefs);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Reads the whole file in 64 KiB pieces; seconds, or -1 on a short read.
double plainRead(const Fixture& f)
{
    std::vector<char> buffer(PrintThread::kChunkSize);
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::open(f.ripPath.toLocal8Bit().constData(), O_RDONLY);
    int64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        total += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    ::close(fd);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return total == f.fileBytes ? s : -1;
}

// One print of the file on this thread. Returns the transfer's seconds on the board's clock,
// from just before the print starts to its Printer_Close, or -1 with the reason in *error.
// *peakGrowthKiB receives how far the resident set grew over the print (-1 when it cannot be
// told).
double transfer(const Fixture& f, bool reverse, long* peakGrowthKiB, std::string* error)
{
    f.cfg->set_bReversePrint(reverse);
    jpsim::clearJournal();
    PrintThread worker;
    auto* job = new _JOB_INFO;
    job->FilePathName = f.ripPath;
    job->nJobType = 1;
    _stuTransParam p;
    p.Init(1, _stuTransParam::TypePointer);
    p.SetPointer(job, 0);

    const bool peakReset = resetPeakRss();
    const long rssBefore = readStatusKiB("VmRSS");
    const double startMs = jpsim::view().nowMs;
    worker.slot_PrintThread_printEvent(&p);
    *peakGrowthKiB = peakReset ? readStatusKiB("VmHWM") - rssBefore : -1;
    const int code = p.GetResult(0);
    delete job;
    if (code != 0) {
        *error = "print ended with " + std::to_string(code);
        return -1;
    }
    const auto closes = jpsim::journal("Printer_Close");
    if (closes.empty()) {
        *error = "no Printer_Close in the journal";
        return -1;
    }
    return (closes.back().tMs - startMs) / 1000.0;
}

void BM_PlainRead64KiB(benchmark::State& state)
{
    Fixture& f = *g_fixture;
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    for (auto _ : state) {
        const double s = plainRead(f);
        if (s < 0) {
            state.SkipWithError("short read");
            return;
        }
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes);
}

void runTransfer(benchmark::State& state, bool reverse)
{
    Fixture& f = *g_fixture;
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    long worst = 0;
    for (auto _ : state) {
        long growth = 0;
        std::string error;
        const double s = transfer(f, reverse, &growth, &error);
        if (s < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        worst = std::max(worst, growth);
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes);
    state.counters["peak_rss_growth_KiB"] = double(worst);
}

void BM_ForwardTransfer(benchmark::State& state)
{
    runTransfer(state, false);
}

void BM_ReverseTransfer16KiBLines(benchmark::State& state)
{
    runTransfer(state, true);
}

// The targets: rounds of plain read, forward and reverse transfer back to back, so that each
// ratio compares runs made under the same load; the medians over the rounds.
void BM_Ratios(benchmark::State& state)
{
    Fixture& f = *g_fixture;
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    std::vector<double> forwardVsPlain;
    std::vector<double> reverseVsForward;
    for (auto _ : state) {
        long growth = 0;
        std::string error;
        const double plain = plainRead(f);
        const double forward = transfer(f, false, &growth, &error);
        const double reverse = forward < 0 ? -1 : transfer(f, true, &growth, &error);
        if (plain < 0 || forward < 0 || reverse < 0) {
            state.SkipWithError(error.empty() ? "short read" : error.c_str());
            return;
        }
        state.SetIterationTime(plain + forward + reverse);
        forwardVsPlain.push_back(plain / forward);
        reverseVsForward.push_back(forward / reverse);
    }
    g_forwardVsPlain = median(forwardVsPlain);
    g_reverseVsForward = median(reverseVsForward);
    state.counters["forward_vs_plain"] = g_forwardVsPlain;
    state.counters["reverse_vs_forward"] = g_reverseVsForward;
}

BENCHMARK(BM_PlainRead64KiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ForwardTransfer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReverseTransfer16KiBLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ratios)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    Fixture fixture;
    g_fixture = &fixture;
    setUp(fixture);
    if (!fixture.ok)
        std::fprintf(stderr, "bench_printpath: %s\n", fixture.error.c_str());
    else
        std::printf("RIP file: %lld bytes, raster lines of %lld bytes\n",
                    (long long)fixture.fileBytes, (long long)kLineBytes);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_forwardVsPlain > 0)
        std::printf("forward transfer / plain 64 KiB read: %.3f (target >= 0.9)\n"
                    "reverse transfer / forward transfer:  %.3f (target >= 0.5)\n",
                    g_forwardVsPlain, g_reverseVsForward);
    tearDown(fixture);
    return fixture.ok ? 0 : 1;
}
