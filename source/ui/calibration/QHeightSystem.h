#pragma once

#include "NumberFields.h"
#include "PageSetup.h"
#include "ui_HeightSystem.h"

#include <QDialog>

class QDoubleSpinBox;
class QShowEvent;
class _stuTransParam;

// The height-measuring dialog the main window shows before the first job of a print run and
// before a calibration print: the operator checks the six height settings, may let the board
// measure the head height, then lets the print go ahead ("Print", accepted) or abandons it
// ("Cancel", rejected). Lengths are stored in inches and shown in millimetres or inches after
// the store's unit setting; every box stores its value when its editing finishes. A value
// printer.ini does not take is shown as stored again with the refusal in the result line, and
// a Measure or Print press that left the box that way goes no further.
class QHeightSystem : public QDialog
{
    Q_OBJECT

public:
    explicit QHeightSystem(QWidget* parent);
    ~QHeightSystem() override;

    // Takes the settings store, fills and connects the boxes: 0, or the store's error code
    // (the dialog then stays disabled and sends nothing).
    int Initialize();
    void DeInitialize();

    // Without a settings store the dialog refuses at once.
    int exec() override;

    // Shows the outcome of WB_CMD_MEASURE_HEIGHT in the dialog's result line. Neither keeps nor deletes
    // the record.
    void maintainResponse(int nCommandID, _stuTransParam* pParam);

signals:
    // 63 measure the height, 61 cancel the measuring.
    void signal_maintainRequest(int nCommandID, _stuTransParam* pParam);

public slots:
    void slot_Measure();
    void slot_StartPrint();
    void slot_CancelPrint();
    void slot_HeadtoPaperChanged();
    void slot_ZSpeedChanged();
    void slot_DetectorHeightChanged();
    void slot_PaperThickChanged();
    void slot_XPositionChanged();
    void slot_YPositionChanged();

    // Escape and the window frame end here too: a measurement still running is cancelled.
    void reject() override;

protected:
    // Another page may have changed a value since the last showing.
    void showEvent(QShowEvent* event) override;

private:
    enum Length { HeadToPaper, DetectorHeight, PaperThick, XPosition, YPosition, LengthCount };

    void SendCommand(int nCommandID);
    // WB_CMD_CANCEL_MEASURE for the measurements still running.
    void CancelMeasuring();
    // Ranges, decimals and values from the store.
    void LoadValues();
    QDoubleSpinBox* LengthBox(Length length) const;
    double StoredLength(Length length) const;
    // Whether printer.ini took the length.
    bool StoreLength(Length length, double dInches);
    void LengthChanged(Length length);
    // Whether a Measure or Print click comes with a refused setting of the same action: it is
    // dropped then.
    bool HoldClick();

    Ui_HeightSystem ui;
    PageSetup m_setup{this};
    // What each box held after it was filled: leaving a box unchanged stores nothing.
    NumberFields m_fields;
    // Measurements sent and not answered yet, and those cancelled before their answer.
    int m_nMeasuring = 0;
    int m_nCancelled = 0;
    // The press of the button being clicked came with a refused setting.
    bool m_bHoldClick = false;
};
