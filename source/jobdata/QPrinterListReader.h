#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QObject>
#include <QString>

// One printer entry of the printer list file.
class _PRINTER_INFO {
public:
    int PrinterID = -1;          // -1: the list names no printer
    QString PrinterName;
    QString Type;
    QString PrintHead;
    unsigned int HeadCount = 0;
    QString ColorCount;          // kept as text
    QString Remark;
};

// Reads Printerlist.xml to learn the printer in use: the first PRT element of the SetupList.
// Sets g_nPrinterId and g_strPrinterName (PrinterGlobals.h) when the entry could be taken and
// leaves them as they were on any failure. The file is only read, never written.
class QPrinterListReader : public QObject {
    Q_OBJECT

public:
    explicit QPrinterListReader(QObject* parent = nullptr);
    ~QPrinterListReader() override;

    // Reads folder + "/Printerlist.xml" (the program's folder when folder is empty).
    // 0 when the printer in use was taken from the file, 204 when the file cannot be opened,
    // 205 when its content is wrong; each failure is reported through signal_ErrorMessage.
    int InitPrinterList(const QString& folder = QString());

    // Takes the printer in use from the children of the root element; true when a SetupList
    // was found and its first entry could be taken.
    bool ParseSetupList(const QDomNode& root);

    const _PRINTER_INFO& PrinterInfo() const { return m_printerInfo; }
    const QDomDocument& Document() const { return m_document; }

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation);

private:
    QDomDocument m_document;
    _PRINTER_INFO m_printerInfo;
};
