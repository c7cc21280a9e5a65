#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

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

// Printerlist.xml: the printer in use (the first PRT element of the SetupList) and the printers
// that can be chosen (the PRT elements of the AllPrinterList, of which its Count attribute says
// how many are offered).
//
// Reading the SetupList sets g_nPrinterId and g_strPrinterName (PrinterGlobals.h) when the entry
// could be taken and leaves them as they were on any failure. The start-up reads only the
// SetupList; the information page reads the printers too and may make another one the printer
// in use, which changes the document and is written back whole.
class QPrinterListReader : public QObject {
    Q_OBJECT

public:
    explicit QPrinterListReader(QObject* parent = nullptr);
    ~QPrinterListReader() override;

    // Reads folder + "/Printerlist.xml" (the program's folder when folder is empty), after
    // removing what interrupted saves left beside it; with
    // bAllPrinters the AllPrinterList as well, which the file must then hold.
    // 0 when the file could be taken, 204 when it cannot be opened, 205 when its content is
    // wrong; each failure is reported through signal_ErrorMessage.
    int InitPrinterList(const QString& folder = QString(), bool bAllPrinters = false);

    // Takes the printer in use from the children of the root element; true when a SetupList
    // was found and its first entry could be taken.
    bool ParseSetupList(const QDomNode& root);

    // Takes Count and the entries of every AllPrinterList among the root's children, appending
    // to the entries held; false when there is none, or on the first Count or entry that
    // cannot be read (the entries taken before it stay).
    bool ParseAllPrinterList(const QDomNode& root);

    const _PRINTER_INFO& PrinterInfo() const { return m_printerInfo; }
    const QDomDocument& Document() const { return m_document; }
    const QList<_PRINTER_INFO>& AllPrinters() const { return m_allPrinters; }
    // The Count attribute of the AllPrinterList last read.
    int PrinterCount() const { return m_nPrinterCount; }
    // The names offered for choice: the first Count entries, never more than there are.
    QStringList ListedPrinterNames() const;

    // Makes entry row of AllPrinters() the printer in use in the document: it takes the place
    // of the first node of the SetupList. Nothing changes when it already is the printer in use
    // (same ID). False, with the document unchanged, when there is no such entry or its ID
    // cannot be read. The printer read from the file stays PrinterInfo().
    bool SetupPrinter(int row);

    // Takes the printer in use out of the document (PrinterInfo() then names no printer).
    // False when the document holds no printer list.
    bool ClearSetupPrinter();

    // Writes the document back whole to the file last read, in UTF-8 with a fresh XML
    // declaration, indented by 4 spaces. False, with the file as it was, when it cannot be
    // written or what it would hold does not read again as the document does; *pError (when
    // given) then says why.
    bool SavePrinterList(QString* pError = nullptr);

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation);

private:
    QDomDocument m_document;
    QString m_strPath;
    _PRINTER_INFO m_printerInfo;
    QList<_PRINTER_INFO> m_allPrinters;
    int m_nPrinterCount = 0;
    // Whether the file last read was read with its printers.
    bool m_bAllPrinters = false;
};
