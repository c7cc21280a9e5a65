/*
 * Reads Printerlist.xml from a folder (the application folder when none is given) into a DOM
 * document kept by the reader. The printer in use is taken from the first node of SetupList; on
 * request, every PRT entry of each AllPrinterList is read as well. The printer in use is copied to
 * g_nPrinterId and g_strPrinterName. SetupPrinter and ClearSetupPrinter edit only the kept
 * document, and SavePrinterList writes it back after a check. InitPrinterList must run first,
 * since it sets the path, the mode and the document that the other methods use.
 */
#include "QPrinterListReader.h"

#include "PrinterGlobals.h"
#include "SaveWholeFile.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

namespace {
const QString kFileName = QStringLiteral("Printerlist.xml");
const QString kLocation = QStringLiteral("QAbout::InitPrinterList");

bool IsElement(const QDomNode& node, const char* tag)
{
    return node.isElement() && node.toElement().tagName() == QLatin1String(tag);
}

// The first direct child element with the tag. Returns a null element when there is none, which
// callers test with isNull.
QDomElement FirstChildNamed(const QDomNode& root, const char* tag)
{
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (IsElement(node, tag))
            return node.toElement();
    }
    return QDomElement();
}

// Takes the seven attributes of a PRT element in their order. Each value is stored as soon as
// it has passed; a missing attribute or a number that does not convert stops the reading.
bool ReadPrinterEntry(const QDomElement& prt, _PRINTER_INFO* pInfo)
{
    // The order counts: values read before a failure stay in pInfo. For example, HeadCount "x"
    // returns false after PrinterID, PrinterName, Type and PrintHead are already set.
    const char* const names[] = {"PrinterID", "PrinterName", "Type", "PrintHead",
                                 "HeadCount", "ColorCount", "Remark"};
    for (const char* name : names) {
        const QString attribute = QLatin1String(name);
        if (!prt.hasAttribute(attribute))
            return false;
        const QString value = prt.attribute(attribute, QString());
        bool ok = true;
        if (attribute == QLatin1String("PrinterID")) {
            // In base 10, "-1" converts but "0x10" does not.
            const int id = value.toInt(&ok, 10);
            if (!ok)
                return false;
            pInfo->PrinterID = id;
        } else if (attribute == QLatin1String("PrinterName")) {
            pInfo->PrinterName = value;
        } else if (attribute == QLatin1String("Type")) {
            pInfo->Type = value;
        } else if (attribute == QLatin1String("PrintHead")) {
            pInfo->PrintHead = value;
        } else if (attribute == QLatin1String("HeadCount")) {
            // An unsigned conversion, so a HeadCount of "-1" stops the reading.
            const uint count = value.toUInt(&ok, 10);
            if (!ok)
                return false;
            pInfo->HeadCount = count;
        } else if (attribute == QLatin1String("ColorCount")) {
            pInfo->ColorCount = value;
        } else {
            pInfo->Remark = value;
        }
    }
    return true;
}

// The printer in use: the first node of the SetupList among the root's children. False when
// there is no SetupList or its first entry cannot be taken; any first node other than an entry
// leaves *pInfo as it is.
bool ReadSetupPrinter(const QDomNode& root, _PRINTER_INFO* pInfo)
{
    if (!root.hasChildNodes())
        return false;
    const QDomElement setupList = FirstChildNamed(root, "SetupList");
    if (setupList.isNull())
        return false;
    const QDomNode first = setupList.firstChild();
    // An empty SetupList means no printer: the ID becomes -1 and the name a translated text, while
    // the other fields keep their values.
    if (first.isNull()) {
        pInfo->PrinterID = -1;
        pInfo->PrinterName = QCoreApplication::translate("WBParvex", "No Printer");
    } else if (IsElement(first, "PRT") && !ReadPrinterEntry(first.toElement(), pInfo)) {
        return false;
    }
    return true;
}

bool ReadAllPrinters(const QDomNode& root, int* pCount, QList<_PRINTER_INFO>* pPrinters)
{
    if (!root.hasChildNodes())
        return false;
    bool bFound = false;
    // Every AllPrinterList child of the root is read. Their entries go into the same list, and the
    // Count of the last list wins. Nodes other than PRT are skipped. A failing entry returns
    // false, but entries read before it stay appended.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!IsElement(node, "AllPrinterList"))
            continue;
        const QDomElement list = node.toElement();
        bool ok = false;
        const int count = list.attribute(QStringLiteral("Count")).toInt(&ok, 10);
        if (!list.hasAttribute(QStringLiteral("Count")) || !ok)
            return false;
        *pCount = count;
        for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!IsElement(child, "PRT"))
                continue;
            _PRINTER_INFO info;
            if (!ReadPrinterEntry(child.toElement(), &info))
                return false;
            pPrinters->append(info);
        }
        bFound = true;
    }
    return bFound;
}

bool SamePrinter(const _PRINTER_INFO& a, const _PRINTER_INFO& b)
{
    return a.PrinterID == b.PrinterID && a.PrinterName == b.PrinterName && a.Type == b.Type
        && a.PrintHead == b.PrintHead && a.HeadCount == b.HeadCount && a.ColorCount == b.ColorCount
        && a.Remark == b.Remark;
}

// What a reading takes from the document, as far as the reading checks it.
struct ListContent {
    bool ok = false;
    _PRINTER_INFO printer;
    int count = 0;
    QList<_PRINTER_INFO> printers;
};

ListContent ReadContent(const QDomDocument& document, bool bAllPrinters)
{
    ListContent content;
    const QDomElement root = document.documentElement();
    // Short-circuit evaluation means ReadAllPrinters runs only in the all-printers mode, so count
    // and printers stay empty otherwise.
    content.ok = root.tagName() == QLatin1String("PrinterList") && ReadSetupPrinter(root, &content.printer)
        && (!bAllPrinters || ReadAllPrinters(root, &content.count, &content.printers));
    return content;
}

bool SameContent(const ListContent& a, const ListContent& b)
{
    // Entries are compared in order, so two lists holding the same printers in a different order
    // count as different.
    if (a.ok != b.ok || !SamePrinter(a.printer, b.printer) || a.count != b.count
        || a.printers.size() != b.printers.size())
        return false;
    for (int i = 0; i < a.printers.size(); ++i) {
        if (!SamePrinter(a.printers.at(i), b.printers.at(i)))
            return false;
    }
    return true;
}

} // namespace

QPrinterListReader::QPrinterListReader(QObject* parent) : QObject(parent)
{
}

QPrinterListReader::~QPrinterListReader() = default;

int QPrinterListReader::InitPrinterList(const QString& folder, bool bAllPrinters)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    m_strPath = dir + QLatin1Char('/') + kFileName;
    m_bAllPrinters = bAllPrinters;
    RemoveSaveLeftovers(m_strPath);
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // 204 means the file could not be opened and 205 that it could not be parsed or its
        // content was refused. Each code is both emitted and returned; 0 means success.
        emit signal_ErrorMessage(204, kFileName, kLocation);
        return 204;
    }
    QDomDocument document;
    if (!document.setContent(&file)) {
        file.close();
        emit signal_ErrorMessage(205, kFileName, kLocation);
        return 205;
    }
    file.close();
    // The document is kept even when the checks below refuse its content.
    m_document = document;
    const QDomElement root = m_document.documentElement();
    bool ok = root.tagName() == QLatin1String("PrinterList") && ParseSetupList(root);
    if (ok && bAllPrinters) {
        // The list is cleared only in the all-printers mode; otherwise the entries of an earlier
        // reading stay.
        m_allPrinters.clear();
        ok = ParseAllPrinterList(root);
    }
    if (!ok) {
        emit signal_ErrorMessage(205, kFileName, kLocation);
        return 205;
    }
    return 0;
}

bool QPrinterListReader::ParseSetupList(const QDomNode& root)
{
    if (!ReadSetupPrinter(root, &m_printerInfo))
        return false;
    // The globals change only when the setup entry was taken.
    g_nPrinterId = m_printerInfo.PrinterID;
    g_strPrinterName = m_printerInfo.PrinterName;
    return true;
}

bool QPrinterListReader::ParseAllPrinterList(const QDomNode& root)
{
    return ReadAllPrinters(root, &m_nPrinterCount, &m_allPrinters);
}

QStringList QPrinterListReader::ListedPrinterNames() const
{
    QStringList names;
    // The Count attribute and the number of PRT entries may differ. Count 5 with 3 entries gives 3
    // names, and Count 2 with 3 entries gives 2.
    const int count = qMin(m_nPrinterCount, m_allPrinters.size());
    for (int i = 0; i < count; ++i)
        names << m_allPrinters.at(i).PrinterName;
    return names;
}

bool QPrinterListReader::SetupPrinter(int row)
{
    const QDomElement root = m_document.documentElement();
    if (root.tagName() != QLatin1String("PrinterList") || !root.hasChildNodes() || row < 0)
        return false;
    // Rows are the PRT elements in reading order; comments and other nodes between them are
    // no rows.
    QDomElement chosen;
    int position = 0;
    // Positions run on across every AllPrinterList in document order. With lists of 2 and 3
    // entries, row 3 is the second entry of the second list.
    for (QDomNode list = root.firstChild(); !list.isNull() && chosen.isNull(); list = list.nextSibling()) {
        if (!IsElement(list, "AllPrinterList"))
            continue;
        for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (IsElement(node, "PRT") && position++ == row) {
                chosen = node.toElement();
                break;
            }
        }
    }
    if (chosen.isNull())
        return false;
    bool ok = false;
    const int id = chosen.attribute(QStringLiteral("PrinterID")).toInt(&ok, 10);
    if (!chosen.hasAttribute(QStringLiteral("PrinterID")) || !ok)
        return false;
    // Choosing the printer already in use changes nothing. Otherwise only the document changes,
    // not m_printerInfo or the globals.
    if (id == m_printerInfo.PrinterID)
        return true;

    QDomElement setupList = FirstChildNamed(root, "SetupList");
    if (setupList.isNull())
        return false;
    // The chosen entry takes the first place, the one every reader takes the printer in use
    // from.
    const QDomNode copy = chosen.cloneNode(true);
    // The first node is replaced whatever kind it is; an empty SetupList receives the copy as its
    // only child.
    const QDomNode first = setupList.firstChild();
    if (first.isNull())
        setupList.appendChild(copy);
    else
        setupList.replaceChild(copy, first);
    return true;
}

bool QPrinterListReader::ClearSetupPrinter()
{
    const QDomElement root = m_document.documentElement();
    if (root.tagName() != QLatin1String("PrinterList") || !root.hasChildNodes())
        return false;
    QDomElement setupList = FirstChildNamed(root, "SetupList");
    if (!setupList.isNull() && setupList.hasChildNodes()) {
        // Removes the first node, whatever kind it is. Only the ID is reset; the name stays. The
        // method also returns true when there is no SetupList.
        setupList.removeChild(setupList.firstChild());
        m_printerInfo.PrinterID = -1;
    }
    return true;
}

bool QPrinterListReader::SavePrinterList(QString* pError)
{
    // The path is set only by InitPrinterList.
    if (m_strPath.isEmpty()) {
        if (pError)
            *pError = tr("no printer list was read");
        return false;
    }
    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        // The document is written with an indent of 4, and its encoding declaration follows the
        // UTF-8 codec of the stream.
        m_document.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    // A file that the next start or this page would refuse, or read otherwise, must never
    // replace one they can read.
    QDomDocument again;
    QString strMessage;
    int nLine = 0;
    int nColumn = 0;
    if (!again.setContent(bytes, &strMessage, &nLine, &nColumn)) {
        if (pError)
            *pError = tr("it would not load again: %1 (line %2, column %3)").arg(strMessage).arg(nLine).arg(nColumn);
        return false;
    }
    // Both sides are read in the mode of the last InitPrinterList, so AllPrinterList is compared
    // only when it was read.
    const ListContent saved = ReadContent(again, m_bAllPrinters);
    if (!saved.ok || !SameContent(saved, ReadContent(m_document, m_bAllPrinters))) {
        if (pError)
            *pError = tr("it would not load again with the same printers");
        return false;
    }
    // The file is written only after the bytes parse again and give the same content as the kept
    // document.
    return SaveWholeFile(m_strPath, bytes, pError);
}
