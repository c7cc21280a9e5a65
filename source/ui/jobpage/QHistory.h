#pragma once

#include "ui_History.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPrinterCfgParam;
struct _PRNFILE_INFO;

// The print history: the finished jobs of the job page as a table, the most recently finished
// on top, with Clear and Export. The dialog never changes the finished list itself; it asks its
// owner through the three list signals, which the owner connects on the GUI thread, so the list
// has changed when an emission returns.
//
// Export writes a tab-separated text file in the GB2312 code page (a spreadsheet program opens
// it with its columns), always with the extension .xls: a header line "No.", "File Name",
// "Print Date", "Print Time", then one line per row, every field followed by a tab, lines
// separated by CR LF with none after the last. The file is replaced whole or not at all.
class QHistory : public QDialog
{
    Q_OBJECT

public:
    explicit QHistory(QWidget* parent = nullptr);
    // Gives back the settings reference (DeInit).
    ~QHistory() override;

signals:
    // Take one finished job back into the job list; nIndex is its position in the finished list.
    void signal_ActivateFinishedPrnFile(int nIndex);
    // Drop one finished job; same argument.
    void signal_DeleteFinishedPrnFile(int nIndex);
    // Drop all finished jobs.
    void signal_ClearFinishedPrnFiles();
    // A failed export, at level 2, for the user log.
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation);

public slots:
    void slot_Activate();
    void slot_Export();
    void slot_Delete();
    void slot_Clear();
    // Reads the finished list (oldest first) once, fills the table and wires the buttons. Only
    // Clear and Export are offered to the operator. Call once.
    void Init(QList<_PRNFILE_INFO>* pFinishedList);
    // Gives back the settings-store reference taken by Init. Safe to call more than once.
    void DeInit();

private:
    void FillHistoryTable(const QList<_PRNFILE_INFO>& finishedList);
    void AddHistoryRow(const _PRNFILE_INFO& prnFile, int nRow);
    QString CellText(int nRow, int nColumn) const;
    bool WriteTextExport(const QString& strPath);

    Ui_History ui;
    int m_nRowCount = 0;
    QPrinterCfgParam* m_pCfgParam = nullptr;
};
