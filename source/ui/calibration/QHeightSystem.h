#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QPrinterCfgParam;
class _stuTransParam;

// The height-measuring dialog the main window shows before the first job of a print run and
// before a calibration print: the operator may let the board measure the head height, then
// lets the print go ahead ("Print", accepted) or abandons it ("Cancel", rejected).
//
// This is the dialog's frame: measuring, cancelling and the result line work; the boxes of the
// six height settings are not here yet.
class QHeightSystem : public QDialog
{
    Q_OBJECT

public:
    explicit QHeightSystem(QWidget* parent);
    ~QHeightSystem() override;

    // Takes the settings store and connects the buttons.
    void Initialize();
    void DeInitialize();

    // Shows the outcome of command 63 in the dialog's result line. Neither keeps nor deletes
    // the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);

signals:
    // 63 measure the height, 61 cancel the measuring.
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);

public slots:
    void slot_Measure();
    void slot_CancelPrint();

private:
    void SendCommand(int nCommandID);

    QPrinterCfgParam* m_pCfgParam = nullptr;
    QLabel* m_pInfo = nullptr;           // LB_Info
    QPushButton* m_pMeasure = nullptr;   // Btn_Measure
    QPushButton* m_pPrint = nullptr;     // Btn_StartPrint
    QPushButton* m_pCancel = nullptr;    // Btn_CancelPrint
    bool m_bConnected = false;
};
