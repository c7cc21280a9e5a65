/*
 * Shared set-up for the engine tests. installProgramData copies the shipped program data into a
 * temporary folder, points the program there and sets the printer in use. openSettings opens the
 * settings store, and startBoard and resetBoard bring up and reset the simulated board. writeRip,
 * writeBytes and ripBytes make input files, while newPrintRequest and deleteRequest build and free
 * print requests. calls and callOrder filter the simulator's journal by function and thread.
 * Recorder keeps the engine's answers in arrival order and frees the requests it kept.
 */
#include "EngineTestSupport.h"

#include "PrinterGlobals.h"
#include "RipWriter.h"


#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QXmlStreamReader>

#include <cstring>

namespace enginetest {

namespace {

// Walks every file, hidden ones included, through all subfolders and recreates each relative path
// under to. It stops at the first folder or copy failure, which can leave a partial copy.
bool copyTree(const QString& from, const QString& to, QString* error)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target)) {
            *error = QStringLiteral("cannot copy %1").arg(source);
            return false;
        }
        // Owner read and write on each copy lets the tests edit files that were read-only at the
        // source.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Returns the PrinterID of the first PRT element met after a SetupList start. It returns -1 if the
// file cannot be opened or no such element appears. A non-numeric attribute gives 0 through toInt,
// not -1.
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

} // namespace

bool installProgramData(const QString& dir, QString* error)
{
    if (!copyTree(QStringLiteral(PARVEX_DATA_DIR), dir, error))
        return false;
    const int id = printerInUse(dir + QStringLiteral("/Printerlist.xml"));
    if (id < 0) {
        *error = QStringLiteral("no printer in use in the shipped printer list");
        return false;
    }
    // The program folder override and the global printer id are set only after the copy and the
    // lookup both succeed.
    SetProgramDirOverride(dir);
    g_nPrinterId = id;
    return true;
}

QPrinterCfgParam* openSettings(QString* error)
{
    int err = 0;
    QPrinterCfgParam* cfg = QPrinterCfgParam::GetInstance(&err, 0);
    if (!cfg)
        *error = QStringLiteral("settings store refused with %1").arg(err);
    return cfg;
}

void startBoard()
{
    // The static flag makes later calls return at once, so SystemInit runs only once per process.
    static bool started = false;
    if (started)
        return;
    started = true;
    // Set before SystemInit so that the simulator's state is already in memory-only mode when the
    // library starts.
    qputenv("JOBPRINT_SIM_STATE", ":memory:");
    SystemInit();
}

void resetBoard(double timeScale)
{
    jpsim::reset();
    // Starts from the current configuration so that fields not set here keep their values across
    // the reset. The capture limit is 64 × 1024 × 1024 = 67,108,864 bytes.
    jpsim::Config cfg = jpsim::configuration();
    cfg.statePath = ":memory:";
    cfg.timeScale = timeScale;
    cfg.captureLimitBytes = 64 * 1024 * 1024;
    jpsim::configure(cfg);
    jpsim::clearJournal();
}

bool writeRip(const QString& path, int width, int lines, int planes, int bitsPerPixel, int dpi,
              int bytesPerLineDelta)
{
    riptool::RipLayout layout;
    layout.width = width;
    layout.lines = lines;
    layout.planes = planes;
    layout.bitsPerPixel = bitsPerPixel;
    layout.xdpi = dpi;
    layout.ydpi = dpi;
    layout.pattern = riptool::Pattern::Random;
    layout.seed = 7;
    // A zero delta leaves bytes per line to the writer. Any other delta stores the computed
    // plane-line size plus the delta, so the header disagrees with the geometry.
    if (bytesPerLineDelta != 0)
        layout.bytesPerLine = int32_t(PrtPlaneLineBytes(width, bitsPerPixel) + bytesPerLineDelta);
    std::string error;
    return riptool::WriteRipFile(path.toStdString(), layout, &error);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure, just like a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QByteArray ripBytes(int width, int lines, int planes, int bitsPerPixel, int bytesPerLine,
                    int dataBytes)
{
    // Value-initialised, so every header field not set below is zero.
    _PRT_HEADER h{};
    h.nWidth = width;
    h.nHeight = lines;
    h.nColors = planes;
    h.nBitsPerPixel = bitsPerPixel;
    h.nXDPI = 300;
    h.nYDPI = 300;
    h.nBytesPerLine = bytesPerLine;
    QByteArray bytes(kPrtHeaderSize, '\0');
    PrtHeaderToBytes(h, bytes.data());
    for (int i = 0; i < dataBytes; ++i)
        bytes.append(char(i & 0xFF));
    return bytes;
}

// Both the job and the request are allocated here. The caller owns them and frees both with
// deleteRequest.
_stuTransParam* newPrintRequest(const QString& path, int jobType)
{
    auto* job = new _JOB_INFO;
    job->FilePathName = path;
    job->nJobType = jobType;
    auto* p = new _stuTransParam;
    p->Init(1, _stuTransParam::TypePointer);
    p->SetPointer(job, 0);
    return p;
}

void deleteRequest(_stuTransParam* p)
{
    // The job goes first, while p still holds the pointer that leads to it.
    delete jobOf(p);
    delete p;
}

std::vector<jpsim::JournalEntry> calls(const std::string& fn, std::thread::id thread)
{
    std::vector<jpsim::JournalEntry> out;
    // A default-constructed thread id matches entries from every thread.
    for (const jpsim::JournalEntry& e : jpsim::journal(fn))
        if (thread == std::thread::id() || e.threadId == thread)
            out.push_back(e);
    return out;
}

QStringList callOrder(const QStringList& names, std::thread::id thread)
{
    QStringList out;
    // Walks the whole journal, so names keep their call order and repeated calls stay in the list.
    for (const jpsim::JournalEntry& e : jpsim::journal()) {
        const QString fn = QString::fromStdString(e.fn);
        if (names.contains(fn) && (thread == std::thread::id() || e.threadId == thread))
            out << fn;
    }
    return out;
}

std::thread::id threadIdOf(QObject* object)
{
    std::thread::id id;
    // A blocking queued call to the object's own thread would wait on itself, so the current
    // thread answers directly.
    if (object->thread() == QThread::currentThread())
        return std::this_thread::get_id();
    QMetaObject::invokeMethod(
        object, [&id] { id = std::this_thread::get_id(); }, Qt::BlockingQueuedConnection);
    return id;
}

Recorder::~Recorder()
{
    // Every kept response is freed together with its job.
    for (_stuTransParam* p : qAsConst(responses))
        deleteRequest(p);
}

void Recorder::onResponse(_stuTransParam* p)
{
    events << QStringLiteral("response");
    // A null response is logged with code -1 and is not stored, so codes can have more entries
    // than responses.
    codes << (p ? p->GetResult(0) : -1);
    if (p)
        responses << p;
}

void Recorder::onCompleted()
{
    events << QStringLiteral("completed");
}

} // namespace enginetest
