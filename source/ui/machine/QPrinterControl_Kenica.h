#pragma once

#include <QString>
#include <QWidget>

class QPrinterCfgParam;
class _stuTransParam;

// The Control Settings tab: moves of the carriage, the belt or beam and the lift, stop, and
// the board firmware upgrade, all as maintenance commands to the engine.
//
// This is the page's frame: it takes the settings store, reads the board's user-set record,
// sends its commands and reports their answers. Its form and widget wiring are not here yet.
class QPrinterControl_Kenica : public QWidget
{
    Q_OBJECT

public:
    explicit QPrinterControl_Kenica(QWidget* parent);
    ~QPrinterControl_Kenica() override;

    // 1 when ready; 0 when the board's user-set record cannot be read (after its own alarm).
    int Initialize();
    void DeInitialize();

    // Shows the outcome of one machine command through signal_ErrorMessage. Neither keeps nor
    // deletes the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    // Asks the job page for the text of a result code (direct connection).
    void signal_translateErrorCode(int nCode, QString& strText);
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);

public slots:
    void slot_CarMoveLeft();
    void slot_CarMoveRight();
    void slot_BeamOrBeltMoveBack();
    void slot_BeamOrBeltMoveForward();
    void slot_CarLift();
    void slot_CarLower();
    void slot_StopMove();
    void Slot_UpdateBoard();

private:
    void SendCommand(int nCommandID);

    QPrinterCfgParam* m_pCfgParam = nullptr;
};
