#pragma once

#include "NumberFields.h"
#include "PageSetup.h"
#include "ui_FactoryConfiguration.h"

#include <QString>
#include <QWidget>

#include <JobPrintRecords.h>

#include <cstdint>
#include <optional>

class QDoubleSpinBox;

// The Factory Config tab: the board's build settings (board-setting record and the Y resolution of
// the board-data record), edited on the page's own copies and written to the board by Save; and the
// colour mode, fire frequency, colour depth and gray levels, each set at once with its own button.
class QFactoryConfiguration_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QFactoryConfiguration_Konica(QWidget* parent);
    ~QFactoryConfiguration_Konica() override;

    // Non-zero when ready (the result of reading the gray map). 0 when the settings store cannot be
    // had (the page stays disabled), when either board record cannot be read or holds no print
    // resolution (the page then holds no record, also none of an earlier set-up, so Save and the
    // record fields write nothing), or when the gray map cannot be read; each failure but a zero
    // print resolution says so at level 2.
    int Initialize();
    // Gives the store back and frees the records; safe to call twice.
    void DeInitialize();

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());

public slots:
    void slot_UseGrateEncoderChecked(bool bChecked);
    void slot_UseServoEncoderChecked(bool bChecked);
    void slot_WhiteInkOnTheRrightChecked(bool bChecked);
    void slot_DielectricSensorChecked(bool bChecked);
    void slot_NozzleStaggeredChecked(bool bChecked);
    void slot_SupportZEndPointSensorChecked(bool bChecked);
    void slot_CarOnTheRightChecked(bool bChecked);
    void slot_SupportZaxisMeasureChecked(bool bChecked);
    void slot_Xaar382PxielModeChecked(bool bChecked);
    void slot_VerticalAlignmentChecked(bool bChecked);
    void slot_ColorDislocationChecked(bool bChecked);
    void slot_MirrorArrangementChecked(bool bChecked);
    void slot_Port1Checked(bool bChecked);
    void slot_Port2Checked(bool bChecked);
    void slot_Port3Checked(bool bChecked);
    void slot_Port4Checked(bool bChecked);
    void slot_Port2_1Checked(bool bChecked);
    void slot_Port2_2Checked(bool bChecked);
    void slot_Port2_3Checked(bool bChecked);
    void slot_Port2_4Checked(bool bChecked);
    void slot_CurColorChange(int nIndex);
    void slot_CurGroupChange(int nIndex);
    void slot_CurHeadType(int nIndex);
    void slot_PrintColorSerialNumber1(int nIndex);
    void slot_PrintColorSerialNumber2(int nIndex);
    void slot_PrintColorSerialNumber3(int nIndex);
    void slot_PrintColorSerialNumber4(int nIndex);
    void slot_CurGratingResolutionChange(int nIndex);
    void slot_CurTopologicalModeChange(int nIndex);
    void slot_CurAxisChange(int nIndex);
    void slot_CurDirectionChange(int nIndex);
    void slot_CurModeChange(int nIndex);
    void slot_SaveWidth();
    void slot_SaveColorSpace();
    void slot_SaveGroupSpace();
    void slot_SaveYSpace();
    void slot_SaveAngle();
    void slot_SaveWhiteNumber();
    void slot_SaveColorNumOfCoat();
    void slot_SavePrintResolution();
    void slot_SavePlatformDistanceX();
    void slot_SavePlatformDistanceY();
    void slot_SaveYResolution();
    void slot_SaveZDefaultLocation();
    void slot_SaveMaximumDeviatonPosition();
    void slot_SaveOriginEndBufferDistance();
    void slot_SaveEndBufferDistance();
    void slot_SaveHeadBoardNumber();
    void slot_SaveDoubleYLength();
    void Slot_SaveParam();
    void Slot_SetFireFreq();
    void Slot_SetColorDeep();
    void slot_CurColorDeepChange(int nIndex);
    void Slot_SetColorMode();

private:
    void SetPortBit(int nBit, bool bChecked);
    void SetFlag(unsigned int unFlag, bool bChecked);
    void SetBitFlag(int nValue);

    // The two halves of the board-setting display (before and after the print-resolution check),
    // and the board-data field; each fills its widgets with their signals blocked.
    void ShowFactorySettings(const _BOARD_SETTING& setting);
    void ShowExtendedSettings(const _BOARD_SETTING& setting);
    void ShowBoardData(const _BOARD_DATA& record);
    // The fields shown only with both records, as the form has them before any record was read.
    void ClearRecordFields();
    // The encoder, the platform distance Y and the colour mode as printer.ini holds them.
    void ShowStoredSettings();
    void ChooseEncoder(std::uint8_t ucEncoder);

    // A changed box value times dScale, rounded, into *pField; false when unchanged, or when the
    // field cannot hold it (dMin..dMax), which puts the box's last value back.
    bool FieldValue(QDoubleSpinBox* pBox, double dScale, double dMin, double dMax, unsigned int* pField);
    // The same for a distance, in dots of the record's print resolution.
    bool DotsOf(QDoubleSpinBox* pBox, unsigned int* pDots);
    void ReadGrayMap();
    void ConnectRecordFields();

    Ui_tab_factoryConfiguration_Konica m_ui;
    PageSetup m_setup{this};
    // Held only while the last set-up read both with a print resolution: the record fields and
    // Save write nothing without them.
    std::optional<_BOARD_SETTING> m_boardSetting;
    std::optional<_BOARD_DATA> m_boardData;
    NumberFields m_fields;
};
