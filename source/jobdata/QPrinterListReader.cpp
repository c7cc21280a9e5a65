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
    const char* const names[] = {"PrinterID", "PrinterName", "Type", "PrintHead",
                                 "HeadCount", "ColorCount", "Remark"};
    for (const char* name : names) {
        const QString attribute = QLatin1String(name);
        if (!prt.hasAttribute(attribute))
            return false;
        const QString value = prt.attribute(attribute, QString());
        bool ok = true;
        if (attribute == QLatin1String("PrinterID")) {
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
} // namespace

QPrinterListReader::QPrinterListReader(QObject* parent) : QObject(parent)
{
}

QPrinterListReader::~QPrinterListReader() = default;

int QPrinterListReader::InitPrinterList(const QString& folder, bool bAllPrinters)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    m_strPath = dir + QLatin1Char('/') + kFileName;
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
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
    m_document = document;
    const QDomElement root = m_document.documentElement();
    bool ok = root.tagName() == QLatin1String("PrinterList") && ParseSetupList(root);
    if (ok && bAllPrinters) {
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
    if (!root.hasChildNodes())
        return false;
    const QDomElement setupList = FirstChildNamed(root, "SetupList");
    if (setupList.isNull())
        return false;
    const QDomNode first = setupList.firstChild();
    if (first.isNull()) {
        m_printerInfo.PrinterID = -1;
        m_printerInfo.PrinterName = QCoreApplication::translate("WBParvex", "No Printer");
    } else if (IsElement(first, "PRT") && !ReadPrinterEntry(first.toElement(), &m_printerInfo)) {
        return false;
    }
    // Any other first node leaves the entry as it is.
    g_nPrinterId = m_printerInfo.PrinterID;
    g_strPrinterName = m_printerInfo.PrinterName;
    return true;
}

bool QPrinterListReader::ParseAllPrinterList(const QDomNode& root)
{
    if (!root.hasChildNodes())
        return false;
    bool bFound = false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!IsElement(node, "AllPrinterList"))
            continue;
        const QDomElement list = node.toElement();
        bool ok = false;
        const int count = list.attribute(QStringLiteral("Count")).toInt(&ok, 10);
        if (!list.hasAttribute(QStringLiteral("Count")) || !ok)
            return false;
        m_nPrinterCount = count;
        for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!IsElement(child, "PRT"))
                continue;
            _PRINTER_INFO info;
            if (!ReadPrinterEntry(child.toElement(), &info))
                return false;
            m_allPrinters.append(info);
        }
        bFound = true;
    }
    return bFound;
}

QStringList QPrinterListReader::ListedPrinterNames() const
{
    QStringList names;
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
    if (id == m_printerInfo.PrinterID)
        return true;

    QDomElement setupList = FirstChildNamed(root, "SetupList");
    if (setupList.isNull())
        return false;
    // The chosen entry takes the first place, the one every reader takes the printer in use
    // from.
    const QDomNode copy = chosen.cloneNode(true);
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
        setupList.removeChild(setupList.firstChild());
        m_printerInfo.PrinterID = -1;
    }
    return true;
}

bool QPrinterListReader::SavePrinterList(QString* pError)
{
    if (m_strPath.isEmpty()) {
        if (pError)
            *pError = tr("no printer list was read");
        return false;
    }
    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        m_document.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    return SaveWholeFile(m_strPath, bytes, pError);
}
