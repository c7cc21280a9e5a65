#pragma once

#include <QString>
#include <QWidget>

class QErrorString;
class QLabel;
class QPrinterCfgParam;
class _stuTransParam;

// The Print Heads tab: head temperatures and voltages, waveform download.
//
// This is the page's frame: it takes the settings store and the board error texts, sends the
// head commands and shows the waveform result. The head tables and the rest of its form are
// not here yet.
class QHeadparameter_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QHeadparameter_Konica(QWidget* parent);
    ~QHeadparameter_Konica() override;

    // 0 when ready; the settings store's error code when the store is not available; 201 when
    // the board error texts cannot be obtained.
    int Initialize();
    void DeInitialize();

    // Shows the outcome of a head command on the page. Neither keeps nor deletes the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);

public slots:
    void slot_ReadTemperature();
    void slot_WriteTemperature();
    void slot_ReadBaseVoltage();
    void slot_WriteAdjustVoltage();
    void slot_WriteWave();
    void slot_WriteWaveAll();
    // Reads the heads from the board again (the board's link came up).
    void slot_RefreshHeadUI();

private:
    void SendDoubles(int nCommandID, int nCount);

    QPrinterCfgParam* m_pCfgParam = nullptr;
    QErrorString* m_pErrorString = nullptr;
    QLabel* m_pNoticeLabel = nullptr; // label_Notice
};
