// Settings store: what a setter costs (one whole-file atomic rewrite of printer.ini) and how many
// getter calls the engine threads get through, alone and while another thread runs setters.

#include "PrinterGlobals.h"
#include "QPrinterCfgParam.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kPrinterId = 6;

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// A program folder of its own with the shipped model, and one store held for the whole run.
struct Environment
{
    QTemporaryDir dir;
    QPrinterCfgParam* store = nullptr;

    bool Start()
    {
        if (!dir.isValid() || !CopyTree(QStringLiteral(PARVEX_DATA_DIR), dir.path()))
            return false;
        SetProgramDirOverride(dir.path());
        g_nPrinterId = kPrinterId;
        int err = 0;
        store = QPrinterCfgParam::GetInstance(&err, 0);
        return store != nullptr;
    }
    void Stop()
    {
        if (store)
            store->Release();
        store = nullptr;
    }
};

Environment* g_env = nullptr;

// A setter stores the value and rewrites printer.ini once.
void BM_SetterReal(benchmark::State& state)
{
    QPrinterCfgParam* store = g_env->store;
    double value = 0.0;
    for (auto _ : state) {
        value = value > 1.0 ? 0.0 : value + 0.001;
        benchmark::DoNotOptimize(store->set_fLeftMargin(value));
    }
}
BENCHMARK(BM_SetterReal)->Unit(benchmark::kMicrosecond);

// A key near the end of a long section of numbered keys.
void BM_SetterIndexedInt(benchmark::State& state)
{
    QPrinterCfgParam* store = g_env->store;
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->set_nPassStepArray(107, ++value % 100));
}
BENCHMARK(BM_SetterIndexedInt)->Unit(benchmark::kMicrosecond);

// The getters the print preparation calls, one after another.
void ReadSome(QPrinterCfgParam* store, benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->get_nPass());
        benchmark::DoNotOptimize(store->get_fLeftMargin());
        benchmark::DoNotOptimize(store->get_nPassStepArray(3));
        benchmark::DoNotOptimize(store->get_LayerSetting(1));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_Getters(benchmark::State& state)
{
    ReadSome(g_env->store, state);
}
BENCHMARK(BM_Getters)->Threads(1)->Threads(4)->UseRealTime();

// The same while another thread runs setters without pause.
void BM_GettersWhileSetting(benchmark::State& state)
{
    QPrinterCfgParam* store = g_env->store;
    static std::atomic<bool> stop {false};
    static std::atomic<long> writes {0};
    static std::thread writer;
    if (state.thread_index() == 0) {
        stop = false;
        writes = 0;
        writer = std::thread([store] {
            double value = 0.0;
            while (!stop.load()) {
                value = value > 1.0 ? 0.0 : value + 0.001;
                store->set_fLeftMargin(value);
                ++writes;
            }
        });
    }
    ReadSome(store, state);
    if (state.thread_index() == 0) {
        stop = true;
        writer.join();
        state.counters["setter_calls"] = benchmark::Counter(double(writes.load()));
        state.counters["setters_per_s"] = benchmark::Counter(double(writes.load()), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_GettersWhileSetting)->Threads(1)->Threads(4)->UseRealTime();

// Opening the store: parse, load every key, colour-mode step (23 rewrites).
void BM_OpenStore(benchmark::State& state)
{
    // Hold no reference across the loop so every iteration opens anew.
    g_env->Stop();
    for (auto _ : state) {
        int err = 0;
        QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
        if (!store) {
            state.SkipWithError("store did not open");
            break;
        }
        store->Release();
    }
    int err = 0;
    g_env->store = QPrinterCfgParam::GetInstance(&err, 0);
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Environment env;
    if (!env.Start()) {
        std::fprintf(stderr, "bench_settings: the shipped printer model did not load\n");
        return 1;
    }
    g_env = &env;
    benchmark::RunSpecifiedBenchmarks();
    env.Stop();
    SetProgramDirOverride(QString());
    return 0;
}
