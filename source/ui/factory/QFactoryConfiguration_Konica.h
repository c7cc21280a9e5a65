#pragma once

#include <QString>
#include <QWidget>

class QPrinterCfgParam;

// The Factory Config tab: the board's build settings and board data, colour mode, fire
// frequency, colour depth and gray levels.
//
// This is the page's frame: it takes the settings store and reads the board-setting record and
// the gray map. Its form, the colour-mode list and saving are not here yet.
class QFactoryConfiguration_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QFactoryConfiguration_Konica(QWidget* parent);
    ~QFactoryConfiguration_Konica() override;

    // Non-zero when ready (the result of reading the gray map); 0 when the board-setting record
    // holds no print resolution or the gray map cannot be read (after its own alarm).
    int Initialize();
    void DeInitialize();

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());

public slots:
    void Slot_SetColorMode();

private:
    QPrinterCfgParam* m_pCfgParam = nullptr;
};
