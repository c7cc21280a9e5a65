#pragma once

#include "PageSetup.h"
#include "QPrinterListReader.h"
#include "ui_tab_about.h"

#include <QFile>
#include <QModelIndex>
#include <QString>
#include <QTextStream>
#include <QWidget>


// The information page: the printer in use (picture, name, characteristics), the printers of
// Printerlist.xml with a button that makes the chosen one the printer in use at the next
// start, the software and peripheral versions, the total printed length, and the alarm log
// alarmlog.txt with its table, Clear and export, and the export of the program's log files.
//
// Two-step construction: the constructor only builds the form; Initialize reads the printer
// list, takes the settings store and wires the buttons; the owner calls DeInitialize before it
// destroys the page (the destructor does it too when the owner did not).
class QAbout : public QWidget {
    Q_OBJECT

public:
    explicit QAbout(QWidget* parent);
    ~QAbout() override;

    // 0 when ready. A printer list that cannot be read (204, 205) leaves the page as
    // constructed; a settings store that cannot be had leaves it disabled and returns the
    // store's code. May run again: it refills the page and keeps its connections.
    int Initialize();
    // Gives the settings reference back; always 0.
    int DeInitialize();

    // Reads Printerlist.xml (the printer in use and the printers offered); 0, 204 or 205.
    int InitPrinterList();
    // Takes the printer in use out of the printer list in memory and blanks the panel; the
    // file is not written.
    bool ClearSetupPrinter();
    // Fills the printer panel from the printer in use; bSetup false shows the driver notice in
    // place of the characteristics.
    void UpdatePrinterPanel(bool bSetup);
    // Runs the page's message dialog with the first button captioned "OK"; its result.
    int ShowMessage(QString title, QString text, int mode);
    // Copies sourceFolder/name over targetFolder/name, replacing a file of that name whole
    // or not at all.
    bool CopyLogFile(const QString& name, const QString& sourceFolder, const QString& targetFolder);

    // The alarm log: alarmlog.txt beside the program, UTF-8, a header line and then one line
    // per record, "number TAB date TAB time TAB TAB contents", the contents' line feeds
    // written as TABs.
    bool CreateAlarmLog();
    bool LoadAlarmLog();
    static void ParseAlarmLogLine(const QString& line, QString& no, QString& date, QString& time,
                                  QString& contents);
    // Asks whether to open a file that was exported, or says that the export failed.
    void ShowExportResult(QString fileName, bool succeeded);

signals:
    // Never emitted: a switch of printers takes effect at the next start.
    void signal_ChangePrinter(QString strName);
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation);
    void signal_ErrorMessage(int nErrID, QString strObject);

public slots:
    void slot_ChoicePrinter(QModelIndex index);
    void slot_SetupPrinter();
    void slot_LogExport();
    void slot_FreshPrinterCharact(bool bSetup);
    void slot_UpdateTotalPrintedLength(double);
    void slot_ShowPeripheralsInfo(QString strVersion);
    void slot_InchAndMMChanged();
    // Appends one record; text comes back with its line feeds turned into TABs.
    void slot_AlarmInfo(QString& text);
    // False when the operator cancelled; a failed export is reported and still gives true.
    bool slot_ErrLogsExport();
    void slot_ClearErrLogs();

private:
    QString LengthText(double metres, int decimals) const;
    // The stored total, in whole metres or feet.
    void ShowTotalPrintedLength();
    void AppendAlarmRow(const QString& no, const QString& date, const QString& time, const QString& contents);
    void CloseAlarmLog();
    void BindAlarmStream();
    bool WriteAlarmExport(const QString& strPath, QString* pError);
    void ReportFailure(const QString& strText);

    Ui_tab_about ui;
    PageSetup m_setup{this};
    QPrinterListReader m_printerList;
    int m_nChoiceRow = -1;
    int m_nSystemOfUnit = 0;
    int m_nAlarmCount = 0;
    // The file outlives the stream that writes into it.
    QFile m_fileAlarmLog;
    QTextStream m_streamAlarmLog;
};
