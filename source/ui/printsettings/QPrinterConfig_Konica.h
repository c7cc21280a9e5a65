#pragma once

#include "NumberFields.h"
#include "PageSetup.h"
#include "ui_PrinterConfig.h"

#include <JobPrintRecords.h>

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QListWidgetItem;
class _stuTransParam;

// The Print Settings tab: feathering, white and varnish layers, UV lamps, cleaning spray,
// white-ink cycling, colour bar, medium, double Y axis and service settings.
//
// Every change is written through the settings store at once; the print preparation reads the
// store at each print. The white-ink cycle record, the UV lamp power, the double-Y fields of the
// board-data record and the service record go to the board at once; the idle-spray flag goes
// through the engine (WB_CMD_IDLE_SPRAY). The UV lamp power, the double-Y ratio and the correction bias
// live only on the board.
//
// Lengths are kept in inches; systemofunit 0 shows them in millimetres, any other value in
// inches. A field left without a change stores nothing. A change printer.ini does not take is
// reported at level 2 and the page shows the stored values again; nothing of it goes to the board
// once the file refused it.
class QPrinterConfig_Konica : public QWidget
{
    Q_OBJECT

public:
    explicit QPrinterConfig_Konica(QWidget* parent);
    ~QPrinterConfig_Konica() override;

    // Fills every widget from the store and the board, sends command 15 once and connects the
    // widgets. 0 on success; without a settings store the store's error code, and the page
    // stays disabled, unconnected and silent.
    int Initialize();
    void DeInitialize();

    // Shows the white and varnish panel of the layer chosen in the store.
    void UpdateWhiteVarnishUI();
    // Sends the stored white-ink cycle values to the board.
    void SendWhiteInkCycleParam();

    // Shows the answer to WB_CMD_IDLE_SPRAY in the user log. Neither keeps nor deletes the record.
    void maintainResponse(int nCmd, _stuTransParam* pParam);

signals:
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    void signal_maintainRequest(int nCmd, _stuTransParam* pParam);
    // Declared for callers that follow the feathering choice; nothing emits them.
    void signal_CurrentEclosionTypeChange(int nIndex);
    void signal_CurrentEclosionIntensityChange(int nIndex);

public slots:
    void slot_SaveCycleTime();
    void slot_SaveCycleInterval();
    void slot_SaveStirTime();
    void slot_SaveStirInterval();
    void slot_SaveLeftDirLLampOn();
    void slot_SaveLeftDirRLampOn();
    void slot_SaveLeftDirLLampOff();
    void slot_SaveLeftDirRLampOff();
    void slot_SaveRightDirLLampOn();
    void slot_SaveRightDirRLampOn();
    void slot_SaveRightDirLLampOff();
    void slot_SaveRightDirRLampOff();
    void slot_IsWhiteChecked(bool);
    void slot_IsVarnishChecked(bool);
    void slot_IsFullGraphChecked(bool);
    void slot_IsRipChecked(bool);
    void slot_IsPictureChecked(bool);
    void slot_IsInverseChecked(bool);
    void slot_IsIntersectionChecked(bool);
    void slot_CleanPassIntervalChange();
    void slot_SaveCleanSprayIntervals();
    void slot_SaveCleanTimeBeforePrint();
    void slot_SaveCleanFrequecy();
    void slot_SaveCleanCycle();
    void slot_SaveRToNozzleDistance();
    void slot_SaveLToNozzleDistance();
    void slot_SaveShutterAheadOnDistance();
    void slot_SaveFilterWhiteTime();
    void slot_SavePictureSpace();
    void slot_SaveMaximumTolerancePosition();
    void slot_SaveDoubleYRatio();
    void slot_SaveMediumX();
    void slot_SaveMediumY();
    void slot_SaveMediumWidth();
    void slot_SaveMediumLength();
    void slot_SaveBarDistance();
    void slot_SaveBarWidth();
    void slot_IsIdleCleanChecked(bool bChecked);
    void slot_IsIdleStrongCleanChecked(bool bChecked);
    void slot_IsCleanBeforePrintChecked(bool bChecked);
    void slot_IsKeepWetPositionCleanChecked(bool bChecked);
    void slot_IsFilterWhiteChecked(bool bChecked);
    void slot_IsFineEclosionChecked(bool bChecked);
    void slot_IsEclosionBetweenNozzleChecked(bool bChecked);
    void slot_IsConstantEclosionChecked(bool bChecked);
    void slot_IsStepWhiteChecked(bool bChecked);
    void slot_IsRightDirLChecked(bool bChecked);
    void slot_IsRightDirRChecked(bool bChecked);
    void slot_IsLeftDirLChecked(bool bChecked);
    void slot_IsLeftDirRChecked(bool bChecked);
    void slot_IsCurrectionBiasChecked(bool bChecked);
    void slot_IsMirrorPrintChecked(bool bChecked);
    void slot_IsDirectionPrintChecked(bool bChecked);
    void slot_IsPrintOnlyOneLayerAtATimeChecked(bool bChecked);
    void slot_IsBarOrdinaryChecked(bool bChecked);
    void slot_IsColorOverChecked(bool bChecked);
    void slot_IsEquivalentToImageChecked(bool bChecked);
    void slot_InkLevelChecked(int nIndex);
    void slot_XDivChange(int nIndex);
    void slot_MultipleInkChange(int);
    void slot_EclosionTypeChange(int nIndex);
    void slot_EclosionIntensityChange(int nIndex);
    void slot_UVLmapIntensityLChange(int nIndex);
    void slot_UVLmapIntensityRChange(int nIndex);
    void slot_BarPositionChange(int nIndex);
    void slot_updateCurrentEclosionType(int nIndex);
    void slot_SaveAdvanceFeatherPercent();
    void slot_SaveFeatherPercent();
    void slot_EnableColorListSelection(QListWidgetItem* pLisItem);
    void slot_WhiteOrVarnishOnColorListSelection(QListWidgetItem*);
    void slot_BaseColorChanged(int);
    void slot_DotSizeChanged(int);
    void slot_LayerNumberChange(int);

private:
    void SetLengthBox(QDoubleSpinBox* box, double minInch, double maxInch, double valueInch);
    void ShowStored();
    // Each stores the box's value when the operator changed it: divided by perStoredUnit, as a
    // length in inches, or as a whole number (put back when it is none an int can hold).
    void SaveValue(QDoubleSpinBox* box, double perStoredUnit, const std::function<bool(double)>& store);
    void SaveLength(QDoubleSpinBox* box, const std::function<bool(double)>& store);
    void SaveInt(QDoubleSpinBox* box, const std::function<bool(int)>& store);
    void SaveOffset(QDoubleSpinBox* box, int index);
    void SaveWhiteInk(QDoubleSpinBox* box, const std::function<bool(double)>& store);
    void SetLampSwitch(int bit, bool bChecked);
    void SetStripeBit(int bit, bool bChecked);

    void ChangeLampPower(unsigned onBit, unsigned fullBit, int nIndex);
    void ShowLampPower(unsigned word);
    void ShowDoubleY(const _BOARD_DATA& rec);
    bool ChangeBoardData(const std::function<void(_BOARD_DATA&)>& edit);

    // Sends the service record, then stores the changed setting once the board took it.
    void ChangeServiceSetting(unsigned mask, int headIndex, int colorDepth, const std::function<bool()>& store);
    void ShowServiceSettings();

    int SelectedMask() const;
    bool StoreSelectedMask(int mask);
    void ForceLayer();
    void ShowWhiteVarnish();
    void ClearChannels(bool enableList);
    void SetSource(int mask, bool enableList);

    void ShowSprayPassInterval(int n);
    void ShowAdvanceFeather();
    void SendSprayCommand();
    void ConnectWidgets();

    Ui_tab_printConfig_Konica m_ui;
    PageSetup m_setup{this};
    NumberFields m_fields;
    // The double-Y fields as last shown: the board's record, read at set-up and after each write.
    _BOARD_DATA m_shownBoardData{};
    unsigned m_shownUVStatus = 0;
};
