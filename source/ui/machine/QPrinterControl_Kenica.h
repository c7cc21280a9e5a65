#pragma once

#include "NumberFields.h"
#include "PageSetup.h"
#include "ui_tab_printerControl_Konica.h"

#include <QString>
#include <QWidget>

#include <memory>

class CommandTextTable;
class QPushButton;
class QUpgradeBiosDlg;
class _stuTransParam;

// The Control Settings tab: jogs of the carriage, the belt or beam and the lift, stop, the jog
// speeds and lengths, the board's ink-supply overtime switch and the board firmware upgrade.
//
// Moves and the upgrade are maintenance commands to the engine, which reads the lengths, speeds
// and the firmware path from the settings store when it runs them; the page therefore stores a
// changed value before anything uses it. Every notice goes to the user log through
// signal_ErrorMessage. GUI thread only.
class QPrinterControl_Kenica : public QWidget
{
    Q_OBJECT

public:
    explicit QPrinterControl_Kenica(QWidget* parent);
    ~QPrinterControl_Kenica() override;

    // 1 when ready; 0 when the board's user-set record cannot be read (after its own alarm; the
    // page is usable all the same) or when the settings store cannot be had or reloaded (the
    // page stays disabled and sends nothing). May run again: it refills and keeps its connections.
    int Initialize();
    // Safe to call more than once.
    void DeInitialize();

    // Shows the outcome of one machine command through signal_ErrorMessage. Neither keeps nor
    // deletes the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);
    // The start notice of a command, when it has one.
    void ShowMaintainTip(int nCommandID);
    void SetButtonOnOffStyle(QPushButton* pButton, bool bOn);

signals:
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    // Asks the job page for the text of a result code (direct connection).
    void signal_translateErrorCode(int nCode, QString& strText);

public slots:
    void slot_SaveZMoveLen();
    void slot_PaperThickChanged();
    void slot_MoveLengthChange();
    void slot_SaveMoveSpeedIndex(int nValue);
    void slot_SaveCarHeightSpeedIndex(int nValue);
    void slot_PumpInkStopAutomaticallyAfterOvertimeChecked(bool nIs);
    void slot_InkSupplyOvertime(bool bOn);
    void slot_BeamOrBeltMoveBack();
    void slot_BeamOrBeltMoveForward();
    void slot_CarMoveLeft();
    void slot_CarMoveRight();
    void slot_StopMove();
    void slot_CarLift();
    void slot_CarLower();
    void Slot_AutoClean();
    void Slot_ReturnXOrigin();
    void Slot_ReturnYOrigin();
    void Slot_ReturnZOrigin();
    void Slot_MeasureMedium();
    void Slot_UpdateBoard();
    void slot_LoadUpgradeBoardFile();

private:
    void ConnectWidgets();
    // Fills the speed and length fields from the settings store; stores nothing.
    void ShowStoredSettings();
    static const CommandTextTable& Texts();
    void SendCommand(int nCommandID);
    // Puts the ink-supply box back without running its slot.
    void ShowInkSupplyOvertime(bool bOn);
    // Shows a length as "12.50mm".
    QString LengthText(double dMm) const;
    // The number of a length field's text (before "mm"), when it is one the board can take.
    bool ReadLength(const QString& strText, double* pMm) const;
    // Whether the engine can turn the length into a pulse count of the carriage and belt, or
    // of the lift.
    bool FitsMovePulses(double dMm, bool bLift) const;

    Ui_tab_printerControl_Konica ui;
    PageSetup m_setup{this};
    QString m_strFirmwareFile;
    std::unique_ptr<QUpgradeBiosDlg> m_pUpgradeDlg;
    // What each length field showed when it was filled or last stored: leaving a field
    // unchanged stores nothing.
    NumberFields m_fields;
};
