#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPrinterCfgParam;
class _stuTransParam;

// The Calibration tab: calibration pattern prints and the calibration tables.
//
// This is the page's frame: it takes the settings store and shows the status and percentage
// of a calibration print. The pattern list, the tables and the print button are not here yet.
class QPrinterParamSetting_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QPrinterParamSetting_Konica(QWidget* parent);
    ~QPrinterParamSetting_Konica() override;

    // 0 when ready; the settings store's error code when the store is not available.
    int Initialize();
    void DeInitialize();

signals:
    // Before a calibration print: the main window runs the height dialog (direct connection).
    void signal_ShowMeasureHeightDlg(bool& bPrint);
    // A UI printer status for the job page (10 while calibrating).
    void signal_updatePrinterStatus(int nStatus);
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    void signal_CurrentPassChange(int nIndex);
    // The calibration print request (6); its answers go to the job page.
    void signal_calibrationRequest(int nRequest, _stuTransParam* pParam);

public slots:
    void slot_CaliColorChange(int index);
    void slot_updateCurrentPass(int nValue);
    void slot_StartCalibrationPrint();
    // 1 started, 3 finished, 4 terminated, 5 failed, 6 printer unavailable.
    void slot_updateCalibrationStatus(int nResult);
    void slot_UpdateCalibrationPrintPercent(int nPercent);

private:
    QPrinterCfgParam* m_pCfgParam = nullptr;
    QLabel* m_pStatusLabel = nullptr;  // q_lbCaliPrint
    QLabel* m_pPercentLabel = nullptr; // q_lbCaliPercent
    bool m_bCalibrating = false;
};
