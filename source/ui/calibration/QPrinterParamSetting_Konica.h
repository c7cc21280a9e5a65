#pragma once

#include "NumberFields.h"
#include "PageSetup.h"
#include "ui_ParamSetting.h"

#include <QString>
#include <QWidget>

#include <functional>

class QTableWidget;
class _stuTransParam;

// The Calibration tab: prints the board's calibration patterns through the engine and edits the
// calibration values the board applies to every print (head offsets, vertical and overlap
// corrections, bidirection, line width and step lengths). Every value is stored in the settings
// store the moment a valid changed value is entered; the next print's preparation takes it to
// the board. A value printer.ini does not take is raised as an alarm and the page shows the
// stored values again.
class QPrinterParamSetting_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QPrinterParamSetting_Konica(QWidget* parent);
    ~QPrinterParamSetting_Konica() override;

    // 0 when ready; the settings store's error code when it is not available (the page then
    // stays disabled and sends nothing).
    int Initialize();
    void DeInitialize();

    // Rebuild the tables from the head and colour configuration: 0, or 202 when the
    // configuration does not fit them (the table is then left empty).
    int InitOffsetTable(int nType, int nColorIndex);
    int InitVerticalTable();
    int InitOverlapTable();

signals:
    // Before a calibration print: the main window runs the height dialog (direct connection).
    void signal_ShowMeasureHeightDlg(bool& bPrint);
    // A UI printer status for the job page (10 while calibrating).
    void signal_updatePrinterStatus(int nStatus);
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    // The pass index (passes minus 1) for the job page.
    void signal_CurrentPassChange(int nIndex);
    // The calibration print request (6); its answers go to the job page.
    void signal_calibrationRequest(int nRequest, _stuTransParam* pParam);

public slots:
    void slot_OverlapAdjustChanged(int nRow, int nColumn);
    void slot_VerticalAdjustChanged(int nRow, int nColumn);
    void slot_OffsetAdjustChanged(int nRow, int nColumn);
    void slot_StepLengthChanged();
    void slot_MarginChange();
    void slot_TwoWayChange();
    void slot_LineWidthChange();
    void slot_StandardChange();
    void slot_CaliSpeedChange(int nValue);
    void slot_CaliTypeChange(int nIndex);
    void slot_CaliColorChange(int nIndex);
    void slot_DpiSpeedChange(int nValue);
    void slot_ComBoxPassChange(int nValue);
    void slot_updateCurrentPass(int nValue);
    void slot_SetStepLength();
    void slot_StartCalibrationPrint();
    // 1 started, 3 finished, 4 terminated, 5 failed, 6 printer unavailable; others do nothing.
    void slot_updateCalibrationStatus(int nResult);
    void slot_UpdateCalibrationPrintPercent(int nPercent);

private:
    // Offset entry (index into XLeftArray / XRightArray) of an offset-table column; -1 when the
    // configuration gives none.
    int OffsetEntry(int nType, int nColorIndex, int nColumn) const;
    int OffsetColumnCount(int nType) const;
    void ConnectWidgets();
    // Every widget that shows a stored value shows the store's value, the tables' cells
    // included (their columns stay as built).
    void ShowStored();
    void FillOffsetCells();
    void FillVerticalCells();
    void FillOverlapCells();
    // Colour channels, whites and varnishes together.
    int ChannelCount() const;
    // Header of a vertical or overlap column, by the channel it shows.
    QString ChannelHeader(int nColumn) const;
    // The stored value of a table cell goes back into the cell; text is the cell's text.
    // Valid text in range is stored (when changed) and shown in plain form; store() says
    // whether the file took it.
    void CheckCell(QTableWidget* pTable, int nRow, int nColumn, int nStored, int nLow, int nHigh,
                   const std::function<bool(int)>& store);

    bool m_bCalibrating = false;
    PageSetup m_setup{this};
    Ui_tab_ParamSetting_Konica ui;
    int m_nOffsetColumns = 0;
    // The calibration type and colour the offset table was built for.
    int m_nOffsetType = 0;
    int m_nOffsetColour = 0;
    // What the line width box showed after it was filled.
    NumberFields m_fields;
    // The operator stopped the running calibration print.
    bool m_bStopRequested = false;
};
