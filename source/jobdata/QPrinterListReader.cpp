#include "QPrinterListReader.h"

#include "PrinterGlobals.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>

namespace {
const QString kFileName = QStringLiteral("Printerlist.xml");
const QString kLocation = QStringLiteral("QAbout::InitPrinterList");
} // namespace

QPrinterListReader::QPrinterListReader(QObject* parent) : QObject(parent)
{
}

QPrinterListReader::~QPrinterListReader() = default;

int QPrinterListReader::InitPrinterList(const QString& folder)
{
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    QFile file(dir + QLatin1Char('/') + kFileName);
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
    if (root.tagName() != QLatin1String("PrinterList") || !ParseSetupList(root)) {
        emit signal_ErrorMessage(205, kFileName, kLocation);
        return 205;
    }
    return 0;
}

bool QPrinterListReader::ParseSetupList(const QDomNode& root)
{
    if (!root.hasChildNodes())
        return false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.toElement().tagName() != QLatin1String("SetupList"))
            continue;
        const QDomNode first = node.firstChild();
        if (first.isNull()) {
            m_printerInfo.PrinterID = -1;
            m_printerInfo.PrinterName = QCoreApplication::translate("WBParvex", "No Printer");
        } else if (first.isElement() && first.toElement().tagName() == QLatin1String("PRT")) {
            const QDomElement prt = first.toElement();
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
                    m_printerInfo.PrinterID = id;
                } else if (attribute == QLatin1String("PrinterName")) {
                    m_printerInfo.PrinterName = value;
                } else if (attribute == QLatin1String("Type")) {
                    m_printerInfo.Type = value;
                } else if (attribute == QLatin1String("PrintHead")) {
                    m_printerInfo.PrintHead = value;
                } else if (attribute == QLatin1String("HeadCount")) {
                    const uint count = value.toUInt(&ok, 10);
                    if (!ok)
                        return false;
                    m_printerInfo.HeadCount = count;
                } else if (attribute == QLatin1String("ColorCount")) {
                    m_printerInfo.ColorCount = value;
                } else {
                    m_printerInfo.Remark = value;
                }
            }
        }
        // Any other first node leaves the entry as it is.
        g_nPrinterId = m_printerInfo.PrinterID;
        g_strPrinterName = m_printerInfo.PrinterName;
        return true;
    }
    return false;
}
