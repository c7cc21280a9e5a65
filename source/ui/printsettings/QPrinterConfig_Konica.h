#pragma once

#include <QString>
#include <QWidget>

class QPrinterCfgParam;
class _stuTransParam;

// The Print Settings tab: feathering, white and varnish layers, UV lamps, cleaning spray,
// colour bar, medium and related settings, each stored at once.
//
// This is the page's frame: it takes the settings store, tells the board the stored
// spray-while-idle setting and reports the answer. Its form is not here yet.
class QPrinterConfig_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QPrinterConfig_Konica(QWidget* parent);
    ~QPrinterConfig_Konica() override;

    // Always 0. Sends command 15 with the stored spray-while-idle setting.
    int Initialize();
    void DeInitialize();

    // Shows the outcome of command 15 through signal_ErrorMessage. Neither keeps nor deletes
    // the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);

public slots:
    // Stores the spray-while-idle check state and sends it to the board (command 15).
    void slot_IsIdleCleanChecked(int nState);

private:
    void SendSprayCommand();

    QPrinterCfgParam* m_pCfgParam = nullptr;
};
