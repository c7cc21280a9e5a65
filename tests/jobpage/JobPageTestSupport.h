#pragma once

// Test helpers of the job page: a temporary program folder with the shipped printer model,
// RIP files made with the RIP tool library, an independent reading of PRNfile.xml, and drivers
// for the modal dialogs and menus the page opens.

#include "FileRead.h"
#include "PrinterGlobals.h"
#include "PrnFileInfo.h"
#include "ProgramLog.h"
#include "QPrinterCfgParam.h"
#include "RipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>

constexpr int kTestPrinterId = 6;

// A copy of the shipped program files made the program's folder, with the printer in use.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        m_ok = m_dir.isValid();
        const QDir source(QStringLiteral(PARVEX_DATA_DIR));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (m_ok && it.hasNext()) {
            const QString file = it.next();
            const QString target = m_dir.path() + QLatin1Char('/') + source.relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            m_ok = QFile::copy(file, target);
        }
        SetProgramDirOverride(m_dir.path());
        InitLogger(m_dir.path());
        g_nPrinterId = kTestPrinterId;
        int err = 0;
        m_store = QPrinterCfgParam::GetInstance(&err, 0);
        m_ok = m_ok && m_store && err == 0;
    }
    ~ProgramFolder()
    {
        if (m_store)
            m_store->Release();
        log4cplus::Logger::getRoot().removeAllAppenders();
        SetProgramDirOverride(QString());
        g_nPrinterId = -2;
        // Leave the folder before it goes.
        QDir::setCurrent(QDir::tempPath());
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString jobListPath() const { return m_dir.path() + QStringLiteral("/PRNfile.xml"); }
    QPrinterCfgParam* store() const { return m_store; }

    // A RIP file below jobs/ made by the RIP tool library; its absolute path.
    QString rip(const QString& name, const riptool::RipLayout& layout = smallLayout()) const
    {
        const QString path = m_dir.path() + QStringLiteral("/jobs/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        std::string error;
        if (!riptool::WriteRipFile(path.toStdString(), layout, &error))
            qWarning("cannot write %s: %s", qPrintable(path), error.c_str());
        return path;
    }
    QString missing(const QString& name) const { return m_dir.path() + QStringLiteral("/jobs/") + name; }

    // 720 x 72 pixels at 72 x 36 dpi: 10 by 2 inches, four planes.
    static riptool::RipLayout smallLayout()
    {
        riptool::RipLayout layout;
        layout.width = 720;
        layout.lines = 72;
        layout.planes = 4;
        layout.bitsPerPixel = 2;
        layout.xdpi = 72;
        layout.ydpi = 36;
        return layout;
    }

private:
    QTemporaryDir m_dir;
    QPrinterCfgParam* m_store = nullptr;
    bool m_ok = false;
};

inline bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// PRNfile.xml read with QDom alone, without the parser under test.
struct StoredList
{
    bool present = false;
    QString count;
    QList<QMap<QString, QString>> jobs; // attributes of every Job child element, in order
    QStringList childNames;             // node name of every child node, in order
};

struct StoredFile
{
    bool wellFormed = false;
    StoredList printing;
    StoredList finished;
};

inline StoredFile ReadStored(const QString& path)
{
    StoredFile stored;
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return stored;
    stored.wellFormed = true;
    for (QDomElement list = doc.documentElement().firstChildElement(); !list.isNull();
         list = list.nextSiblingElement()) {
        StoredList* pList = list.tagName() == QLatin1String("PrintingList") ? &stored.printing
                            : list.tagName() == QLatin1String("FinishedList") ? &stored.finished
                                                                               : nullptr;
        if (!pList || pList->present)
            continue;
        pList->present = true;
        pList->count = list.attribute(QStringLiteral("Count"));
        for (QDomNode n = list.firstChild(); !n.isNull(); n = n.nextSibling()) {
            pList->childNames << n.nodeName();
            if (!n.isElement() || n.nodeName() != QLatin1String("Job"))
                continue;
            QMap<QString, QString> attrs;
            const QDomNamedNodeMap map = n.attributes();
            for (int i = 0; i < map.count(); ++i)
                attrs.insert(map.item(i).nodeName(), map.item(i).nodeValue());
            pList->jobs << attrs;
        }
    }
    return stored;
}

// First difference between a job record and the attributes of a stored pending Job element,
// compared by value; empty when they agree.
inline QString CompareStoredPending(const _PRNFILE_INFO& job, const QMap<QString, QString>& a)
{
    auto num = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    auto integer = [&](const char* name) { return a.value(QLatin1String(name)).toLongLong(); };
    if (a.size() != 18)
        return QStringLiteral("%1 attributes").arg(a.size());
    if (a.value(QStringLiteral("FilePathName")) != job.PrnFileInfo.absoluteFilePath())
        return QStringLiteral("FilePathName %1, expected %2")
            .arg(a.value(QStringLiteral("FilePathName")), job.PrnFileInfo.absoluteFilePath());
    const struct { const char* name; double stored; double expected; } values[] = {
        {"RIPSoft", double(integer("RIPSoft")), double(job.RIPSoft)},
        {"IsCopyPrt", double(integer("IsCopyPrt") != 0), double(job.IsCopyPrt)},
        {"XCopyNum", double(integer("XCopyNum")), double(job.XCopyNum)},
        {"YCopyNum", double(integer("YCopyNum")), double(job.YCopyNum)},
        {"XCopyGap", num("XCopyGap"), job.XCopyGap},
        {"YCopyGap", num("YCopyGap"), job.YCopyGap},
        {"YCycleByCopy", double(integer("YCycleByCopy") != 0), double(job.YCycleByCopy)},
        {"YCycleLength", num("YCycleLength"), job.YCycleLength},
        {"YCycleTimes", double(integer("YCycleTimes")), double(job.YCycleTimes)},
        {"YCycleSpace", num("YCycleSpace"), job.YCycleSpace},
        {"XCycleByCopy", double(integer("XCycleByCopy") != 0), double(job.XCycleByCopy)},
        {"XCycleLength", num("XCycleLength"), job.XCycleLength},
        {"XCycleTimes", double(integer("XCycleTimes")), double(job.XCycleTimes)},
        {"XCycleSpace", num("XCycleSpace"), job.XCycleSpace},
        {"Margin", num("Margin"), job.Margin},
        {"PrintMode", double(integer("PrintMode")), double(job.PrintMode)},
        {"TotalPrinted", num("TotalPrinted"), job.TotalPrinted},
    };
    for (const auto& v : values) {
        if (v.stored != v.expected)
            return QStringLiteral("%1 %2, expected %3").arg(QLatin1String(v.name)).arg(v.stored).arg(v.expected);
    }
    return QString();
}

// Limits the size of any file this process writes, for the lifetime of the object.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};
