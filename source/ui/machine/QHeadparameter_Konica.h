#pragma once

#include "PageSetup.h"
#include "ui_tab_headParameter_Konica.h"

#include <QString>
#include <QWidget>

#include <functional>

class CommandTextTable;
class QErrorString;
class QLabel;
class _stuTransParam;

// The Print Heads tab: the heads' current and set temperatures and their adjust and base
// voltages in two tables built from the board's real-time records, the set temperatures and
// adjust voltages kept in the settings store, and the head commands and waveform download
// through the engine, whose results the page shows in its own labels. A cell printer.ini did not
// take is an alarm through signal_ErrorMessage, as the page's other alarms. GUI thread only.
//
// With k = PieceOfHead, a head's column holds its k adjust voltages, then its k base voltages.
// Adjust voltages are kept at cVoltage[head x k + channel], the layout the engine writes to the
// board. A board value that is no number shows as "--" and is neither stored nor sent back.
class QHeadparameter_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QHeadparameter_Konica(QWidget* parent);
    ~QHeadparameter_Konica() override;

    // 0 when ready; the settings store's error code when the store is not available (the page
    // then stays disabled); 201 when the board error texts cannot be obtained.
    int Initialize();
    // Safe to call more than once.
    void DeInitialize();

    // 0; 200 when the board cannot be read; 202 when the colour count is above 8. Rebuilding a
    // table never stores anything.
    int InitTemperatureTable();
    int InitVoltageTable();

    void ShowCommandBusyText(int nCommandID, QLabel* pLabel);
    // Shows the outcome of a head command in its group's label, and read values in the tables.
    // Neither keeps nor deletes the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);

public slots:
    // Reads the heads from the board again (the board's link came up).
    void slot_RefreshHeadUI();
    void slot_ReadTemperature();
    void slot_WriteTemperature();
    void slot_ReadBaseVoltage();
    void slot_WriteAdjustVoltage();
    void slot_HeadTemperatureChanged(int nRow, int nColumn);
    void slot_HeadVoltageChanged(int nRow, int nColumn);
    void slot_LoadWaveFile();
    void slot_WriteWave();
    void slot_WriteWaveAll();

private:
    static const CommandTextTable& Texts();
    void SendDoubles(int nCommandID, int nCount);
    void SendWave(int nHeadIndex);
    // Heads the store describes, at most the records a board call carries.
    int StoredHeadCount() const;
    // Channels per head, 1 to 4.
    int PiecesPerHead() const;
    // Checks an edited cell against [dMin, dMax]; stores it through store() when it changed. A
    // value out of range, or one store() could not keep, puts dOld back.
    void CheckEditedCell(QTableWidget* pTable, int nRow, int nColumn, double dOld, double dMin, double dMax,
                         const std::function<bool(double)>& store);
    // Puts the stored set temperatures into the temperature table's cells of the heads it shows.
    void ShowSetTemperatures();

    PageSetup m_setup{this};
    QErrorString* m_pErrorString = nullptr;
    Ui_tab_headParameter_Konica ui;
    int m_nHeadNum = 0;
    QString m_strWaveFile;
};
