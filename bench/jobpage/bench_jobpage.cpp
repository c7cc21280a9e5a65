// Job page with a long job list: 1,000 pending and 10,000 finished jobs in PRNfile.xml.
// Start-up load (the job list file alone, and the whole page set-up with the table), and one
// operator action each: adding a file, moving a job, deleting a job, each with its save.
// Start-up with the previews of 100 and of 1,000 jobs in one folder, until the last preview
// has come back: the second should take about ten times the first.

#include "HeaderView.h"
#include "ParvexResources.h"
#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "QPrinterCfgParam.h"
#include "QPrnFileXMLParser.h"
#include "QQuickPrint.h"
#include "RipWriter.h"
#include "WBParvexForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

// Reaches the page's outstanding preview requests.
class JobPageProbe
{
public:
    explicit JobPageProbe(QQuickPrint* page) : q(page) {}
    int previewsOut() const { return q->m_setPreviewRequests.size(); }

private:
    QQuickPrint* q;
};

namespace {

constexpr int kPendingJobs = 1000;
constexpr int kFinishedJobs = 10000;

QTemporaryDir* g_programDir = nullptr;
QPrinterCfgParam* g_store = nullptr;
int g_extraFiles = 0;

QString JobPath(int i)
{
    return g_programDir->path() + QStringLiteral("/jobs/job%1.prn").arg(i, 5, 10, QLatin1Char('0'));
}

bool WriteRip(const QString& path)
{
    riptool::RipLayout layout;
    layout.width = 256;
    layout.lines = 16;
    layout.planes = 4;
    layout.bitsPerPixel = 2;
    layout.xdpi = 720;
    layout.ydpi = 720;
    std::string error;
    return riptool::WriteRipFile(path.toStdString(), layout, &error);
}

// A program folder with the shipped printer model, the RIP files and the job list file.
bool SetUpProgramFolder()
{
    g_programDir = new QTemporaryDir;
    if (!g_programDir->isValid())
        return false;
    const QDir source(QStringLiteral(PARVEX_DATA_DIR));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = g_programDir->path() + QLatin1Char('/') + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    SetProgramDirOverride(g_programDir->path());
    InitLogger(g_programDir->path());
    g_nPrinterId = 6;
    int err = 0;
    g_store = QPrinterCfgParam::GetInstance(&err, 0);
    if (!g_store || err != 0)
        return false;

    QDir().mkpath(g_programDir->path() + QStringLiteral("/jobs"));
    for (int i = 0; i < kPendingJobs; ++i) {
        if (!WriteRip(JobPath(i)))
            return false;
    }

    QPrnFileXMLParser parser;
    QList<_PRNFILE_INFO> printing, finished;
    if (parser.Initialize() != 0 || parser.LoadJobLists(&printing, &finished) != 0)
        return false;
    parser.BeginBatch();
    for (int i = 0; i < kPendingJobs; ++i) {
        _PRNFILE_INFO job;
        job.PrnFileInfo = QFileInfo(JobPath(i));
        job.YCycleByCopy = true;
        job.YCycleLength = 100.0;
        job.YCycleTimes = 1;
        job.XCycleByCopy = true;
        job.XCycleTimes = 1;
        job.Margin = 0.5;
        job.PrintMode = 4;
        job.TotalPrinted = 100.0 * (i % 3);
        parser.AddJob(job, QPrnFileXMLParser::PrintingList);
    }
    // Every file printed ten times.
    for (int i = 0; i < kFinishedJobs; ++i) {
        _PRNFILE_INFO job;
        job.PrnFileInfo = QFileInfo(JobPath(i % kPendingJobs));
        job.LatestPrinted = 100.0;
        job.PrintDate = QStringLiteral("2024-05-06 ");
        job.PrintTime = QStringLiteral("07:08:09");
        parser.AddJob(job, QPrnFileXMLParser::FinishedList);
    }
    return parser.EndBatch() == 0;
}

// The job page as the main window builds it.
class Page
{
public:
    Page()
    {
        m_ui.setupUi(&m_window);
        auto* header = new HeaderView(Qt::Horizontal, m_ui.q_tabWidtPrtFilesList);
        m_ui.q_tabWidtPrtFilesList->setHorizontalHeader(header);
        m_page = new QQuickPrint(&m_ui, &m_window);
        QObject::connect(m_page, &QQuickPrint::signal_HeaderCheckState, header, &HeaderView::slot_HeaderCheckState);
        m_result = m_page->Initialize();
    }
    ~Page() { delete m_page; }
    int result() const { return m_result; }
    QQuickPrint* page() const { return m_page; }
    QTableWidget* table() const { return m_ui.q_tabWidtPrtFilesList; }

private:
    QMainWindow m_window;
    Ui_WBParvexClass m_ui;
    QQuickPrint* m_page = nullptr;
    int m_result = -1;
};

void LoadJobListFile(benchmark::State& state)
{
    for (auto _ : state) {
        QPrnFileXMLParser parser;
        QList<_PRNFILE_INFO> printing, finished;
        if (parser.Initialize() != 0 || parser.LoadJobLists(&printing, &finished) != 0
            || printing.size() != kPendingJobs || finished.size() != kFinishedJobs) {
            state.SkipWithError("job list did not load");
            break;
        }
        benchmark::DoNotOptimize(printing.first().Margin);
    }
}

void SaveJobListFile(benchmark::State& state)
{
    QPrnFileXMLParser parser;
    QList<_PRNFILE_INFO> printing, finished;
    parser.Initialize();
    parser.LoadJobLists(&printing, &finished);
    for (auto _ : state)
        parser.Save();
    state.counters["bytes"] = double(QFileInfo(QPrnFileXMLParser::DefaultPath()).size());
}

void StartUpPage(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto page = std::make_unique<Page>();
        const double seconds = timer.nsecsElapsed() * 1e-9;
        if (page->result() != 0 || page->table()->rowCount() != kPendingJobs) {
            state.SkipWithError("page did not start");
            break;
        }
        state.SetIterationTime(seconds);
        QCoreApplication::processEvents();
    }
}

// PRNfile.xml with the first `jobs` files as pending jobs and no history.
bool WriteJobList(int jobs)
{
    QFile::remove(QPrnFileXMLParser::DefaultPath());
    QPrnFileXMLParser parser;
    QList<_PRNFILE_INFO> printing, finished;
    if (parser.Initialize() != 0 || parser.LoadJobLists(&printing, &finished) != 0)
        return false;
    parser.BeginBatch();
    for (int i = 0; i < jobs; ++i) {
        _PRNFILE_INFO job;
        job.PrnFileInfo = QFileInfo(JobPath(i));
        job.YCycleLength = 100.0;
        job.YCycleTimes = 1;
        job.XCycleTimes = 1;
        parser.AddJob(job, QPrnFileXMLParser::PrintingList);
    }
    return parser.EndBatch() == 0;
}

// Processor time of all the program's threads.
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Starts the page and waits until every job's preview has come back; the processor time this
// took in all threads, or a negative value when the page did not start or a preview did not
// come back. The preview thread runs at the lowest priority, so on a machine that other work
// keeps busy the time until the last preview mostly tells how busy it is.
double StartAndWaitForPreviews(int jobs, double* wallSeconds)
{
    QElapsedTimer timer;
    timer.start();
    const double start = ProcessSeconds();
    auto page = std::make_unique<Page>();
    const JobPageProbe probe(page->page());
    QTimer wake; // the loop looks again at least this often
    wake.start(100);
    while (probe.previewsOut() > 0 && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = ProcessSeconds() - start;
    *wallSeconds += timer.nsecsElapsed() * 1e-9;
    const bool ok = page->result() == 0 && page->table()->rowCount() == jobs && probe.previewsOut() == 0;
    page.reset();
    QCoreApplication::processEvents();
    return ok ? seconds : -1.0;
}

// Page set-up until every job's preview has come back, for state.range(0) jobs in one folder;
// with state.range(1) the pictures are there already (made by the round before), else each
// round makes them all. The time is processor time (above); "wall_s" the time until the last
// preview.
void StartUpWithPreviews(benchmark::State& state)
{
    const int jobs = int(state.range(0));
    const bool reuse = state.range(1) != 0;
    QFile list(QPrnFileXMLParser::DefaultPath());
    if (!list.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no job list file");
        return;
    }
    const QByteArray saved = list.readAll();
    list.close();
    const QString previews = g_programDir->path() + QStringLiteral("/preview");
    QDir(previews).removeRecursively();
    // The other benchmarks find the long job list again.
    struct Restore
    {
        QFile& list;
        const QByteArray& saved;
        const QString& previews;
        ~Restore()
        {
            QDir(previews).removeRecursively();
            if (list.open(QIODevice::WriteOnly | QIODevice::Truncate))
                list.write(saved);
            list.close();
        }
    } restore{list, saved, previews};
    if (!WriteJobList(jobs)) {
        state.SkipWithError("job list not written");
        return;
    }
    double wall = 0.0;
    if (reuse && StartAndWaitForPreviews(jobs, &wall) < 0) {
        state.SkipWithError("pictures not made");
        return;
    }
    wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!reuse)
            QDir(previews).removeRecursively();
        state.ResumeTiming();
        const double seconds = StartAndWaitForPreviews(jobs, &wall);
        if (seconds < 0) {
            state.SkipWithError("page did not start or previews did not come back");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["wall_s"] = state.iterations() ? wall / double(state.iterations()) : 0.0;
}

void AddOneFile(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = g_programDir->path() + QStringLiteral("/jobs/extra%1.prn").arg(g_extraFiles++);
        WriteRip(path);
        QList<QFileInfo> files{QFileInfo(path)};
        state.ResumeTiming();

        page.page()->AppendPrnFiles(files);

        state.PauseTiming();
        page.page()->RemovePrnRow(kPendingJobs);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void MoveOneJob(benchmark::State& state)
{
    const int distance = int(state.range(0));
    Page page;
    bool down = true;
    for (auto _ : state) {
        if (down)
            page.page()->MovePrnRow(page.table(), 0, distance);
        else
            page.page()->MovePrnRow(page.table(), distance, 0);
        down = !down;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void DeleteOneJob(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        page.page()->RemovePrnRow(kPendingJobs / 2);

        state.PauseTiming();
        // Put a job back at the end, so that every round deletes from 1,000 jobs.
        QList<QFileInfo> files{QFileInfo(g_programDir->path() + QStringLiteral("/jobs/back%1.prn").arg(g_extraFiles))};
        WriteRip(files.first().absoluteFilePath());
        ++g_extraFiles;
        page.page()->AppendPrnFiles(files);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(LoadJobListFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SaveJobListFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartUpPage)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(StartUpWithPreviews)
    ->ArgNames({"jobs", "reuse"})
    ->ArgsProduct({{100, kPendingJobs}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(AddOneFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MoveOneJob)->Arg(1)->Arg(kPendingJobs - 1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DeleteOneJob)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ParvexInitResources();
    if (!SetUpProgramFolder()) {
        std::fprintf(stderr, "cannot set up the program folder\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_store->Release();
    log4cplus::Logger::getRoot().removeAllAppenders();
    SetProgramDirOverride(QString());
    QDir::setCurrent(QDir::tempPath());
    delete g_programDir;
    return 0;
}
