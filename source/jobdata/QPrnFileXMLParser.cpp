/*
 * Keeps PRNfile.xml as one in-memory DOM tree and ties each job row of the caller's lists to the
 * Job element behind it. Initialize creates the file when it is absent and Load parses it.
 * LoadJobLists then binds each list element once, and LoadList reads that list's jobs, reorders
 * them and rewrites Count, which fixes the row-to-element mapping held in m_jobElements. AddJob,
 * UpdatePrintingJob and RemoveJob edit those elements and then call Changed, which saves through
 * WriteDocument or, inside a batch, leaves the save to the outermost EndBatch.
 */
#include "QPrnFileXMLParser.h"

#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "PrtFile.h"
#include "PrtHeader.h"
#include "SaveWholeFile.h"

#include <QFile>
#include <QTextStream>

namespace {

// Reading and writing share these names, so both sides spell the file, the elements and Count the
// same way.
const char* const kFileName = "/PRNfile.xml";
const char* const kTagRoot = "PrnList";
const char* const kTagPrinting = "PrintingList";
const char* const kTagFinished = "FinishedList";
const char* const kTagJob = "Job";
const char* const kAttrCount = "Count";

// Turns the Latin-1 constants into the QString the DOM calls take.
QString Attr(const char* name)
{
    return QString::fromLatin1(name);
}

// The whole document, written beside the file and renamed over it, so that a write that
// fails half way leaves the old file whole.
bool WriteDocument(const QDomDocument& doc, const QString& strPath, QString* pError)
{
    // Serialised in memory first: written through the stream, the document goes out in many
    // small writes. Always UTF-8 under a declaration of our own: the one read from the file
    // may not survive being written back.
    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        stream.setCodec("UTF-8");
        // The stream is flushed when it goes out of scope at the closing brace, so bytes is
        // complete before it is parsed again below.
        doc.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    // A file that the next start would refuse must never replace one it can read.
    {
        QDomDocument again;
        QString strMessage;
        int nLine = 0;
        int nColumn = 0;
        // Parsed without namespace processing, as Load reads the file, so a document rejected here
        // would also be rejected at the next start.
        if (!again.setContent(bytes, false, &strMessage, &nLine, &nColumn)) {
            *pError = QStringLiteral("it would not load again: %1 (line %2, column %3)")
                          .arg(strMessage).arg(nLine).arg(nColumn);
            return false;
        }
    }
    // SaveWholeFile writes beside the file and renames; its result and message pass straight to
    // the caller.
    return SaveWholeFile(strPath, bytes, pError);
}

// A missing attribute reads as empty text and fails; *pOut is written only on success, so a failed
// read leaves the caller's value as it was.
bool ReadInt(const QDomElement& e, const char* name, qint32* pOut)
{
    bool ok = false;
    const int value = e.attribute(Attr(name)).toInt(&ok, 10);
    if (ok)
        *pOut = value;
    return ok;
}

// Any nonzero integer counts as set, e.g. "2" gives true; text such as "true" is not a number and
// fails.
bool ReadFlag(const QDomElement& e, const char* name, bool* pOut)
{
    qint32 value = 0;
    if (!ReadInt(e, name, &value))
        return false;
    *pOut = value != 0;
    return true;
}

// Same contract as ReadInt, for floating-point attributes.
bool ReadDouble(const QDomElement& e, const char* name, double* pOut)
{
    bool ok = false;
    const double value = e.attribute(Attr(name)).toDouble(&ok);
    if (ok)
        *pOut = value;
    return ok;
}

// Stored as 1 or 0, which ReadFlag reads back.
void SetFlag(QDomElement& e, const char* name, bool value)
{
    e.setAttribute(Attr(name), value ? 1 : 0);
}

// The 16 settings attributes of a pending job, in the order a new job gets them.
void SetPrintingAttributes(QDomElement& e, const _PRNFILE_INFO& job)
{
    SetFlag(e, "IsCopyPrt", job.IsCopyPrt);
    e.setAttribute(Attr("XCopyNum"), int(job.XCopyNum));
    e.setAttribute(Attr("YCopyNum"), int(job.YCopyNum));
    e.setAttribute(Attr("XCopyGap"), job.XCopyGap);
    e.setAttribute(Attr("YCopyGap"), job.YCopyGap);
    SetFlag(e, "YCycleByCopy", job.YCycleByCopy);
    e.setAttribute(Attr("YCycleLength"), job.YCycleLength);
    e.setAttribute(Attr("YCycleTimes"), int(job.YCycleTimes));
    e.setAttribute(Attr("YCycleSpace"), job.YCycleSpace);
    SetFlag(e, "XCycleByCopy", job.XCycleByCopy);
    e.setAttribute(Attr("XCycleLength"), job.XCycleLength);
    e.setAttribute(Attr("XCycleTimes"), int(job.XCycleTimes));
    e.setAttribute(Attr("XCycleSpace"), job.XCycleSpace);
    e.setAttribute(Attr("Margin"), job.Margin);
    e.setAttribute(Attr("PrintMode"), int(job.PrintMode));
    e.setAttribute(Attr("TotalPrinted"), job.TotalPrinted);
}

// Used for both lists; the path goes out absolute, so a relative one is stored resolved against
// the current directory.
void SetIdentity(QDomElement& e, const _PRNFILE_INFO& job)
{
    e.setAttribute(Attr("RIPSoft"), uint(job.RIPSoft));
    e.setAttribute(Attr("FilePathName"), job.PrnFileInfo.absoluteFilePath());
}

} // namespace

QPrnFileXMLParser::QPrnFileXMLParser(QObject* parent) : QObject(parent) {}

QPrnFileXMLParser::~QPrnFileXMLParser() = default;

QString QPrnFileXMLParser::DefaultPath()
{
    return GetProgramDir() + QLatin1String(kFileName);
}

// Leftovers are cleared before anything is read or written; when a missing file cannot be created,
// 204 is returned without trying Load.
int QPrnFileXMLParser::Initialize()
{
    const QString strPath = DefaultPath();
    RemoveSaveLeftovers(strPath);
    if (!QFile::exists(strPath) && !CreateDefaultFile(strPath))
        return 204;
    return Load(strPath);
}

bool QPrnFileXMLParser::CreateDefaultFile(const QString& strPath)
{
    // Both lists start with Count 0, which LoadList reads as no jobs; the new file passes the same
    // parse-again check as every save.
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(Attr(kTagRoot));
    doc.appendChild(root);
    QDomElement printing = doc.createElement(Attr(kTagPrinting));
    printing.setAttribute(Attr(kAttrCount), QStringLiteral("0"));
    root.appendChild(printing);
    QDomElement finished = doc.createElement(Attr(kTagFinished));
    finished.setAttribute(Attr(kAttrCount), QStringLiteral("0"));
    root.appendChild(finished);

    QString strError;
    if (!WriteDocument(doc, strPath, &strError)) {
        LOG4CPLUS_ERROR_FMT(g_logger, "[UI]Failed to create %s: %s", qUtf8Printable(strPath),
                            qUtf8Printable(strError));
        return false;
    }
    return true;
}

int QPrnFileXMLParser::Load(const QString& strPath)
{
    // Everything from an earlier load is dropped first, so a failed load keeps no stale element
    // and leaves the path empty, which makes Save refuse to write.
    m_doc = QDomDocument();
    for (int n = 0; n < 2; ++n) {
        m_listElement[n] = QDomElement();
        m_jobElements[n].clear();
    }
    m_strXmlPath.clear();

    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LOG4CPLUS_ERROR_FMT(g_logger, "[UI]Failed to open %s: %s", qUtf8Printable(strPath),
                            qUtf8Printable(file.errorString()));
        return 204;
    }
    QString strMessage;
    int nLine = 0;
    int nColumn = 0;
    // The partly filled document is replaced with an empty one, so LoadJobLists then finds no root
    // and returns 205.
    if (!m_doc.setContent(&file, false, &strMessage, &nLine, &nColumn)) {
        m_doc = QDomDocument();
        LOG4CPLUS_ERROR_FMT(g_logger, "[UI]%s is not well-formed: %s (line %d, column %d)",
                            qUtf8Printable(strPath), qUtf8Printable(strMessage), nLine, nColumn);
        return 205;
    }
    m_strXmlPath = strPath;
    return 0;
}

int QPrnFileXMLParser::LoadJobLists(QList<_PRNFILE_INFO>* pPrinting, QList<_PRNFILE_INFO>* pFinished)
{
    const QDomElement root = m_doc.documentElement();
    // A root without any child is wrong content; a root whose children hold neither list still
    // gives 0, and edits to a missing list then give 205.
    if (root.isNull() || root.firstChild().isNull())
        return 205;

    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement list = node.toElement();
        int nList = -1;
        if (list.tagName() == QLatin1String(kTagPrinting))
            nList = PrintingList;
        else if (list.tagName() == QLatin1String(kTagFinished))
            nList = FinishedList;
        // Only the first list of each kind holds jobs; a second one is never written either.
        if (nList < 0 || !m_listElement[nList].isNull())
            continue;
        m_listElement[nList] = list;
        // pPrinting or pFinished may be null; LoadList then only binds the elements.
        LoadList(list, nList, nList == PrintingList ? pPrinting : pFinished);
    }
    return 0;
}

void QPrnFileXMLParser::LoadList(QDomElement list, int nList, QList<_PRNFILE_INFO>* pOut)
{
    QList<QDomElement>& loaded = m_jobElements[nList];
    loaded.clear();

    // The first Count child nodes are the list's jobs; a node that is not a Job ends them.
    bool bCountRead = false;
    // A negative, missing or non-numeric Count loads nothing and is rewritten as 0 below. Example:
    // Count 5 over Job, Job, comment stops at the comment after two jobs.
    const int nCount = list.attribute(Attr(kAttrCount)).toInt(&bCountRead, 10);
    if (bCountRead) {
        QDomNode child = list.firstChild();
        for (int i = 0; i < nCount; ++i, child = child.nextSibling()) {
            if (child.isNull() || !child.isElement() || child.toElement().tagName() != QLatin1String(kTagJob))
                break;
            _PRNFILE_INFO job;
            // A Job that fails to read is skipped, but the loop goes on, so it still uses up one
            // of the Count places.
            if (ReadJob(child.toElement(), nList, &job)) {
                if (pOut)
                    pOut->append(job);
                loaded.append(child.toElement());
            }
        }
    }

    // The loaded jobs go first and only they are counted, so that index i of the caller's
    // list names the i-th element from here on and the next start loads the same jobs. The
    // elements that did not load keep their order after them.
    QDomNode expected = list.firstChild();
    // Example: children A, B, C where A and C loaded and B did not. expected starts at A, matches
    // and moves to B; C is not B, so it is inserted before B, giving A, C, B with Count 2.
    for (const QDomElement& job : qAsConst(loaded)) {
        if (job == expected)
            expected = expected.nextSibling();
        else
            list.insertBefore(job, expected);
    }
    (nList == PrintingList ? m_nPrintingCount : m_nFinishedCount) = loaded.size();
    // This changes the document only; the new order and Count reach the file with the next save.
    WriteCount(nList);
}

bool QPrnFileXMLParser::ReadJob(const QDomElement& job, int nList, _PRNFILE_INFO* pOut) const
{
    // rec starts as a new job with RIPSoft 0 and is copied to *pOut only when every attribute
    // read.
    _PRNFILE_INFO rec;
    rec.nFileState = PrnStateNew;
    rec.RIPSoft = 0;

    // Read as a signed number: a job stored with all bits set (its file did not open when it
    // was added) does not load.
    qint32 nRipSoft = 0;
    // Example: all bits set is written as 4294967295, which toInt rejects as out of int range, so
    // bRipSoft is false.
    const bool bRipSoft = ReadInt(job, "RIPSoft", &nRipSoft);
    if (bRipSoft)
        rec.RIPSoft = quint32(nRipSoft);
    // A missing FilePathName gives an empty path, which ReadRipFile reports as missing rather than
    // failing the read.
    rec.PrnFileInfo = QFileInfo(job.attribute(QStringLiteral("FilePathName")));

    bool ok = bRipSoft;
    if (nList == PrintingList) {
        // The non-short-circuit & runs every read even after one failed; once any read fails, ok
        // stays false.
        ok = ReadFlag(job, "IsCopyPrt", &rec.IsCopyPrt) & ok;
        ok = ReadInt(job, "XCopyNum", &rec.XCopyNum) & ok;
        ok = ReadInt(job, "YCopyNum", &rec.YCopyNum) & ok;
        ok = ReadDouble(job, "XCopyGap", &rec.XCopyGap) & ok;
        ok = ReadDouble(job, "YCopyGap", &rec.YCopyGap) & ok;
        ok = ReadDouble(job, "TotalPrinted", &rec.TotalPrinted) & ok;
        ok = ReadFlag(job, "YCycleByCopy", &rec.YCycleByCopy) & ok;
        ok = ReadDouble(job, "YCycleLength", &rec.YCycleLength) & ok;
        ok = ReadInt(job, "YCycleTimes", &rec.YCycleTimes) & ok;
        ok = ReadDouble(job, "YCycleSpace", &rec.YCycleSpace) & ok;
        ok = ReadFlag(job, "XCycleByCopy", &rec.XCycleByCopy) & ok;
        ok = ReadDouble(job, "XCycleLength", &rec.XCycleLength) & ok;
        ok = ReadInt(job, "XCycleTimes", &rec.XCycleTimes) & ok;
        ok = ReadDouble(job, "XCycleSpace", &rec.XCycleSpace) & ok;
        ok = ReadDouble(job, "Margin", &rec.Margin) & ok;
        ok = ReadInt(job, "PrintMode", &rec.PrintMode) & ok;
    } else {
        ok = ReadDouble(job, "LatestPrinted", &rec.LatestPrinted) & ok;
        // Date and time are kept as text and cannot fail.
        rec.PrintDate = job.attribute(QStringLiteral("PrintDate"));
        rec.PrintTime = job.attribute(QStringLiteral("PrintTime"));
    }
    if (!ok)
        return false;

    // Whether the RIP file exists or opens only sets nFileState; it never keeps a job from
    // loading.
    rec.nFileState = ReadRipFile(rec.PrnFileInfo, &rec.PrtHeader);
    *pOut = rec;
    return true;
}

int QPrnFileXMLParser::ReadRipFile(const QFileInfo& file, _PRT_HEADER* pHeader, bool* pOpened)
{
    *pHeader = _PRT_HEADER{};
    if (pOpened)
        *pOpened = false;
    // An empty path counts as missing without looking at the disk.
    if (file.filePath().isEmpty())
        return PrnStateMissing;
    const QString strPath = file.absoluteFilePath();
    if (!QFile::exists(strPath))
        return PrnStateMissing;
    // Unbuffered: only the header is read, not a buffer's worth of raster.
    QFile rip(strPath);
    if (!rip.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return PrnStateUnreadable;
    if (pOpened)
        *pOpened = true;
    // Only a read of exactly kPrtHeaderSize bytes counts; a shorter file opens but is reported
    // unreadable.
    return ReadPrtHeader(rip, pHeader) == kPrtHeaderSize ? PrnStateNew : PrnStateUnreadable;
}

bool QPrnFileXMLParser::ListLoaded(int nList) const
{
    // Checking nList first keeps any other value from indexing the two-element arrays.
    return (nList == PrintingList || nList == FinishedList) && !m_listElement[nList].isNull();
}

int QPrnFileXMLParser::JobCount(int nList) const
{
    if (nList == PrintingList)
        return m_nPrintingCount;
    if (nList == FinishedList)
        return m_nFinishedCount;
    return 0;
}

void QPrnFileXMLParser::WriteCount(int nList)
{
    // Count comes from the counter, not from the children, so elements that never load stay
    // outside it.
    m_listElement[nList].setAttribute(Attr(kAttrCount), JobCount(nList));
}

int QPrnFileXMLParser::AddJob(const _PRNFILE_INFO& prnFile, int nList)
{
    if (!ListLoaded(nList))
        return 205;
    // DOM nodes are shared handles, so changes through list and job change m_doc itself.
    QDomElement list = m_listElement[nList];
    QDomElement job = m_doc.createElement(Attr(kTagJob));
    SetIdentity(job, prnFile);
    if (nList == FinishedList) {
        job.setAttribute(QStringLiteral("LatestPrinted"), prnFile.LatestPrinted);
        job.setAttribute(QStringLiteral("PrintDate"), prnFile.PrintDate);
        job.setAttribute(QStringLiteral("PrintTime"), prnFile.PrintTime);
    } else {
        SetPrintingAttributes(job, prnFile);
    }

    // Right after the last counted job, ahead of elements that never load.
    QList<QDomElement>& jobs = m_jobElements[nList];
    // Example: loaded A, C followed by unloaded B; a new D goes after C, giving A, C, D, B. With
    // no loaded job it goes first, and into an empty list a null reference appends it.
    const QDomNode added = jobs.isEmpty() ? list.insertBefore(job, list.firstChild())
                                          : list.insertAfter(job, jobs.last());
    // On failure the counter and m_jobElements stay as they were.
    if (added.isNull())
        return 205;
    jobs.append(job);
    ++(nList == PrintingList ? m_nPrintingCount : m_nFinishedCount);
    WriteCount(nList);
    // When the save fails, the job stays in the document and 204 is returned.
    return Changed();
}

int QPrnFileXMLParser::UpdatePrintingJob(const _PRNFILE_INFO& prnFile, int nIndex)
{
    if (!ListLoaded(PrintingList))
        return 205;
    if (nIndex < 0)
        return 202;
    // Only loaded or added jobs have elements; a larger index writes nothing.
    if (nIndex >= m_jobElements[PrintingList].size())
        return 0;
    QDomElement job = m_jobElements[PrintingList].at(nIndex);
    SetIdentity(job, prnFile);
    // The 2 identity and 16 settings attributes are set in place; the element keeps its position
    // and any other attributes.
    SetPrintingAttributes(job, prnFile);
    return Changed();
}

int QPrnFileXMLParser::RemoveJob(int nIndex, int nList)
{
    if (nIndex < 0)
        return 202;
    if (!ListLoaded(nList))
        return 205;
    QList<QDomElement>& jobs = m_jobElements[nList];
    // An index equal to the count gives 205, a larger one 0; neither touches the document.
    if (nIndex == jobs.size())
        return 205;
    if (nIndex > jobs.size())
        return 0;
    // The element leaves the document before the mapping changes, so a failed removal leaves both
    // in step.
    if (m_listElement[nList].removeChild(jobs.at(nIndex)).isNull())
        return 205;
    jobs.removeAt(nIndex);
    --(nList == PrintingList ? m_nPrintingCount : m_nFinishedCount);
    WriteCount(nList);
    return Changed();
}

bool QPrnFileXMLParser::Save()
{
    // Empty after a failed or missing Load, so nothing is written over a file that was never read.
    if (m_strXmlPath.isEmpty())
        return false;
    QString strError;
    if (!WriteDocument(m_doc, m_strXmlPath, &strError)) {
        LOG4CPLUS_ERROR_FMT(g_logger, "[UI]Failed to save %s: %s", qUtf8Printable(m_strXmlPath),
                            qUtf8Printable(strError));
        return false;
    }
    return true;
}

void QPrnFileXMLParser::BeginBatch()
{
    ++m_nBatchDepth;
}

int QPrnFileXMLParser::EndBatch()
{
    // Returns 0 without saving when no batch is open, when an inner batch closes, or when nothing
    // changed. Example: two BeginBatch calls and an edit; the first EndBatch drops the depth to 1,
    // and the second saves.
    if (m_nBatchDepth == 0 || --m_nBatchDepth > 0 || !m_bBatchChanged)
        return 0;
    // Cleared before saving, so a later EndBatch does not retry a failed save.
    m_bBatchChanged = false;
    return Save() ? 0 : 204;
}

int QPrnFileXMLParser::Changed()
{
    // Inside a batch an edit always gives 0; a write failure shows only at EndBatch.
    if (m_nBatchDepth > 0) {
        m_bBatchChanged = true;
        return 0;
    }
    return Save() ? 0 : 204;
}
