/*
 * Reads the board's setting record and board-data record, shows their fields, edits copies of them
 * held in m_boardSetting and m_boardData as fields change, and writes both back to the board only
 * when Save is clicked. Fire frequency, colour depth with its gray map, and colour mode go out at
 * once through their own Set buttons, and the platform Y distance, encoder choice and colour mode
 * also go to the settings store. The copies are held only when both records could be read and the
 * print resolution is above 0, and every record slot checks for them first. Distances are shown in
 * the page's unit, inches times ShownPerInch(), but kept as dots of the record's print resolution.
 * Initialize must run before any slot can write, and DeInitialize drops the copies again.
 */
#include "QFactoryConfiguration_Konica.h"

#include "BoardRecord.h"
#include "JobPrint.h"
#include "JobPrintRecords.h"
#include "NumberFields.h"
#include "QPrinterCfgParam.h"

#include <QSignalBlocker>

#include <cmath>
#include <limits>

namespace {

// Largest platform distance and largest buffer distance, in inches.
const double kMaxPlatformInches = 78.74;
const double kMaxBufferInches = 40.0;
// Upper bound of the width box in shown units; the record keeps width as one byte in steps of 100
// millimetres.
const double kMaxWidthShown = 6000.0;
const double kMaxPrintResolution = 1200.0;
const double kMaxYResolution = 500000.0;
const double kMaxFireFreq = 25000.0;
// Upper bounds for byte fields (width, head board number), so the cast to std::uint8_t after
// FieldValue never cuts off bits.
const double kMaxUInt8 = std::numeric_limits<std::uint8_t>::max();
// Upper bound for 32-bit record fields: resolutions and distances in dots.
const double kMaxUInt32 = std::numeric_limits<std::uint32_t>::max();

// Grating resolutions in the order of the combo's items.
const unsigned int kGratingResolutions[] = {300, 600, 360, 720, 25400};

// Depth codes in byte 0 of the board's gray map: 1 means one level (small) follows, 2 means three
// levels (small, middle, large) follow.
const int kDepth1Bit = 1;
const int kDepth2Bit = 2;
const int kMaxGrayLevel = 3;

// The board's gray levels are 0 to 3; anything else shows as 0, so it can never go back as -1.
int GrayLevelIndex(unsigned char ucLevel)
{
    // Example: a stored level of 5 shows as item 0; levels 0 to 3 show as their own index.
    return ucLevel <= kMaxGrayLevel ? ucLevel : 0;
}

// Turns a combo's current index back into a gray level; no selection (-1) or an index above 3
// gives level 0.
unsigned char GrayLevelOf(const QComboBox* pBox)
{
    const int nIndex = pBox->currentIndex();
    return static_cast<unsigned char>(nIndex >= 0 && nIndex <= kMaxGrayLevel ? nIndex : 0);
}

// Bytes 64 to 67 and 97 to 100 are the page's to set before the record is shown or saved.
void ApplyFixedBytes(_BOARD_SETTING& setting)
{
    // Every record shown or saved carries the valid mark, whether the board gave one or not.
    setting.nValidMark = JP_BOARD_SETTING_VALID_MARK;
    // Byte 97 follows the head board count: 1 gives 1, 2 gives 3; any other count leaves the byte
    // as read.
    if (setting.nHeadBoardNum == 1)
        setting.ucFixed97 = 1;
    else if (setting.nHeadBoardNum == 2)
        setting.ucFixed97 = 3;
    setting.ucFixed98 = 0;
    setting.ucFixed99 = 3;
    setting.ucFixed100 = 1;
}

// The record fields and Save, connected once both board records could be read.
constexpr int kRecordFieldsStep = 1;

} // namespace

// Only builds the widgets; nothing is read from the board or the store until Initialize runs.
QFactoryConfiguration_Konica::QFactoryConfiguration_Konica(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
}

QFactoryConfiguration_Konica::~QFactoryConfiguration_Konica()
{
    // Releases the settings store and drops any held records, so a destroyed page writes nothing.
    DeInitialize();
}

// Order matters: the records are read and the fixed bytes applied before any field is filled, and
// the record copies are kept only after every check below passes.
int QFactoryConfiguration_Konica::Initialize()
{
    // Records of an earlier set-up are never written: this one reads them again or holds none.
    m_boardSetting.reset();
    m_boardData.reset();

    // 0 is this page's failure.
    if (m_setup.Acquire() != 0)
        return 0;
    const PageSetup::Refill refill(m_setup);
    // When a store write fails, the page shows the stored values again and reports the text as
    // error 2.
    m_setup.OnUnsaved([this] { ShowStoredSettings(); },
                      [this](const QString& text) { emit signal_ErrorMessage(2, text, QString()); });

    // A record that could not be read is never written back (see below).
    _BOARD_DATA boardData{};
    const bool bDataRead = BoardDataRecord::Read(boardData);
    if (!bDataRead)
        emit signal_ErrorMessage(2, tr("Failed to read board data!"), QString());
    _BOARD_SETTING boardSetting{};
    // GetBoardSetting returns nonzero when it succeeds.
    const bool bSettingRead = GetBoardSetting(&boardSetting) != 0;
    if (!bSettingRead)
        emit signal_ErrorMessage(2, tr("Failed to read board setting!"), QString());

    // Applied even to a zeroed record after a failed read, so the fields show the same fixed bytes
    // either way.
    ApplyFixedBytes(boardSetting);

    // Shown units per inch; the inch limits below are multiplied by it, so with 25.4 per inch the
    // 78.74-inch platform limit comes to about 2000.
    const double dUnit = m_setup.ShownPerInch();
    m_ui.q_sbWidth->setRange(0, kMaxWidthShown);
    // Whole dots per inch.
    m_ui.q_sbPrintResolution->setDecimals(0);
    m_ui.q_sbPrintResolution->setRange(0, kMaxPrintResolution);
    ShowFactorySettings(boardSetting);

    // Printer type 1 has no platform Y distance: its fields are hidden and the store is set to 0.
    if (m_setup.Store()->get_PrinterType() == 1) {
        m_ui.q_lbPlatformYDis->hide();
        m_ui.q_sbPlatformDistanceY->hide();
        // A file that already holds 0 needs no write, nor an alarm when it cannot be written.
        if (m_setup.Store()->get_FlatSpaceY() != 0)
            m_setup.Saved(m_setup.Store()->set_FlatSpaceY(0), tr("Failed to save the platform distance Y!"));
    }

    m_ui.q_sbFireFreq->setRange(0, kMaxFireFreq);
    m_ui.q_comBoxColorMode->clear();
    // One combo item per colour mode in the store, shown in upper case, and the stored current
    // mode selected.
    const int nModes = m_setup.Store()->get_cntofcolormode();
    for (int i = 0; i < nModes; ++i)
        m_ui.q_comBoxColorMode->addItem(m_setup.Store()->get_colorModeName(i).toUpper());
    m_ui.q_comBoxColorMode->setCurrentIndex(m_setup.Store()->get_CurrentColorMode());

    // These widgets work without the board records, so they are connected even when the records
    // could not be read.
    m_setup.ConnectOnce([this] {
        using Page = QFactoryConfiguration_Konica;
        PageSetup& w = m_setup;
        const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
        w.Connect(m_ui.q_comBoxWhiteNumber, indexChanged, this, &Page::slot_SaveWhiteNumber);
        w.Clicked(m_ui.pushBtn_FireFreq_Set, this, &Page::Slot_SetFireFreq);
        w.Clicked(m_ui.pushBtn_ColorDeep_Set, this, &Page::Slot_SetColorDeep);
        w.Connect(m_ui.q_comBoxColorDeep, indexChanged, this, &Page::slot_CurColorDeepChange);
        w.Clicked(m_ui.pushBtn_ColorMode_Set, this, &Page::Slot_SetColorMode);
    });

    unsigned char grayMap[4] = {0, 0, 0, 0};
    int nUnused = 0;
    // The gray map comes back as depth code in byte 0 and levels in bytes 1 to 3; a result of 0
    // means the read failed and the combos stay as they were.
    const int nResult = SetGetBoardGrayMap(grayMap, &nUnused, JP_GRAYMAP_READ);
    if (nResult == 0) {
        emit signal_ErrorMessage(2, tr("Failed to read Board gray map!"), QString());
    } else if (grayMap[0] == kDepth1Bit) {
        m_ui.q_comBoxColorDeep->setCurrentIndex(0);
        m_ui.q_comBoxSmall->setCurrentIndex(GrayLevelIndex(grayMap[1]));
        m_ui.q_comBoxMiddle->hide();
        m_ui.q_comBoxLarge->hide();
    } else if (grayMap[0] == kDepth2Bit) {
        m_ui.q_comBoxColorDeep->setCurrentIndex(1);
        m_ui.q_comBoxSmall->setCurrentIndex(GrayLevelIndex(grayMap[1]));
        m_ui.q_comBoxMiddle->show();
        m_ui.q_comBoxMiddle->setCurrentIndex(GrayLevelIndex(grayMap[2]));
        m_ui.q_comBoxLarge->show();
        m_ui.q_comBoxLarge->setCurrentIndex(GrayLevelIndex(grayMap[3]));
    }

    // Without both records, or without a print resolution to turn dots into lengths, the page
    // holds no record, so the record fields and Save write nothing; a first set-up leaves them
    // unconnected as well. What an earlier set-up showed of the records goes.
    if (!bDataRead || !bSettingRead || boardSetting.nPrintResolution == 0) {
        ClearRecordFields();
        return 0;
    }
    // From here on the record slots edit these copies; nothing reaches the board until
    // Slot_SaveParam.
    m_boardSetting = boardSetting;
    m_boardData = boardData;

    // Distance ranges are set in shown units, so the same inch limit allows a larger number when
    // millimetres are shown.
    m_ui.q_sbPlatformDistanceX->setRange(0, kMaxPlatformInches * dUnit);
    m_ui.q_sbPlatformDistanceY->setRange(0, kMaxPlatformInches * dUnit);
    // Platform Y comes from the settings store in inches, not from the board record.
    m_fields.Fill(m_ui.q_sbPlatformDistanceY, m_setup.Store()->get_FlatSpaceY() * dUnit);
    m_ui.q_sbYResolution->setRange(0, kMaxYResolution);
    m_ui.q_sbOriginEndBufferDistance->setRange(0, kMaxBufferInches * dUnit);
    m_ui.q_sbEndBufferDistance->setRange(0, kMaxBufferInches * dUnit);
    ShowExtendedSettings(*m_boardSetting);
    ShowBoardData(*m_boardData);

    // The record fields are connected in their own step, on the first set-up that holds both
    // records.
    m_setup.ConnectOnce([this] { ConnectRecordFields(); }, kRecordFieldsStep);

    // The Z default and maximum deviation fields are never shown on this page.
    m_ui.q_lbZDefaultPos->hide();
    m_ui.q_sbZDefaultLocation->hide();
    m_ui.q_lbMaxDevPos->hide();
    m_ui.q_sbMaximumDeviatonPosition->hide();
    // The gray-map read's result: nonzero when it succeeded, 0 when it failed.
    return nResult;
}

// Check boxes react to clicks and spin boxes to editingFinished, so a value is checked once typing
// ends rather than on every keystroke.
void QFactoryConfiguration_Konica::ConnectRecordFields()
{
    using Page = QFactoryConfiguration_Konica;
    PageSetup& w = m_setup;
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);

    w.Clicked(m_ui.q_ckUseGrateEncoder, this, &Page::slot_UseGrateEncoderChecked);
    w.Clicked(m_ui.q_ckUseServoEncoder, this, &Page::slot_UseServoEncoderChecked);
    w.Clicked(m_ui.q_ckCarOnTheRight, this, &Page::slot_CarOnTheRightChecked);
    w.Clicked(m_ui.q_ckSupportZaxisMeasure, this, &Page::slot_SupportZaxisMeasureChecked);
    w.Connect(m_ui.q_comBoxColor, indexChanged, this, &Page::slot_CurColorChange);
    w.Connect(m_ui.q_comBoxGroup, indexChanged, this, &Page::slot_CurGroupChange);
    w.Connect(m_ui.q_comBoxHeadType, indexChanged, this, &Page::slot_CurHeadType);
    w.Connect(m_ui.q_sbWidth, &QAbstractSpinBox::editingFinished, this, &Page::slot_SaveWidth);
    w.Connect(m_ui.q_sbPrintResolution, &QAbstractSpinBox::editingFinished, this, &Page::slot_SavePrintResolution);
    w.Connect(m_ui.q_sbPlatformDistanceX, &QAbstractSpinBox::editingFinished, this, &Page::slot_SavePlatformDistanceX);
    w.Connect(m_ui.q_sbPlatformDistanceY, &QAbstractSpinBox::editingFinished, this, &Page::slot_SavePlatformDistanceY);
    w.Connect(m_ui.q_sbYResolution, &QAbstractSpinBox::editingFinished, this, &Page::slot_SaveYResolution);
    w.Connect(m_ui.q_sbOriginEndBufferDistance, &QAbstractSpinBox::editingFinished, this,
              &Page::slot_SaveOriginEndBufferDistance);
    w.Connect(m_ui.q_sbEndBufferDistance, &QAbstractSpinBox::editingFinished, this, &Page::slot_SaveEndBufferDistance);
    w.Connect(m_ui.q_sbHeadBoardNumber, &QAbstractSpinBox::editingFinished, this, &Page::slot_SaveHeadBoardNumber);
    w.Clicked(m_ui.q_ckPort1, this, &Page::slot_Port1Checked);
    w.Clicked(m_ui.q_ckPort2, this, &Page::slot_Port2Checked);
    w.Clicked(m_ui.q_ckPort3, this, &Page::slot_Port3Checked);
    w.Clicked(m_ui.q_ckPort4, this, &Page::slot_Port4Checked);
    w.Clicked(m_ui.q_ckPort2_1, this, &Page::slot_Port2_1Checked);
    w.Clicked(m_ui.q_ckPort2_2, this, &Page::slot_Port2_2Checked);
    w.Clicked(m_ui.q_ckPort2_3, this, &Page::slot_Port2_3Checked);
    w.Clicked(m_ui.q_ckPort2_4, this, &Page::slot_Port2_4Checked);
    w.Connect(m_ui.q_comBoxGratingResolution, indexChanged, this, &Page::slot_CurGratingResolutionChange);
    w.Connect(m_ui.q_comBoxTopologicalMode, indexChanged, this, &Page::slot_CurTopologicalModeChange);
    w.Clicked(m_ui.Btn_SaveParam, this, &Page::Slot_SaveParam);
}

void QFactoryConfiguration_Konica::DeInitialize()
{
    m_setup.Release();
    m_boardSetting.reset();
    m_boardData.reset();
}

// Signals are blocked while the page fills these widgets, so filling them never runs the slots
// that write the store (ChooseEncoder) or edit the record copies.
void QFactoryConfiguration_Konica::ShowFactorySettings(const _BOARD_SETTING& setting)
{
    const bool bGrating = setting.nEncoder != 0;
    {
        const QSignalBlocker b1(m_ui.q_ckUseGrateEncoder), b2(m_ui.q_ckUseServoEncoder);
        m_ui.q_ckUseGrateEncoder->setChecked(bGrating);
        m_ui.q_ckUseServoEncoder->setChecked(!bGrating);
    }
    {
        const QSignalBlocker b1(m_ui.q_ckCarOnTheRight), b2(m_ui.q_ckSupportZaxisMeasure);
        m_ui.q_ckCarOnTheRight->setChecked((setting.unFlags & JP_BOARD_FLAG_CARRIAGE_RIGHT) != 0);
        m_ui.q_ckSupportZaxisMeasure->setChecked((setting.unFlags & JP_BOARD_FLAG_Z_MEASURING) != 0);
    }
    {
        const QSignalBlocker b1(m_ui.q_comBoxColor), b2(m_ui.q_comBoxGroup), b3(m_ui.q_comBoxHeadType),
            b4(m_ui.q_comBoxTopologicalMode), b5(m_ui.q_comBoxWhiteNumber);
        // Counts start at 1 and combo indexes at 0: a colour count of 4 selects item 3.
        m_ui.q_comBoxColor->setCurrentIndex(setting.nColorNum - 1);
        m_ui.q_comBoxGroup->setCurrentIndex(setting.nGroupNum - 1);
        m_ui.q_comBoxHeadType->setCurrentIndex(0);
        m_ui.q_comBoxTopologicalMode->setCurrentIndex(setting.nTopologicalMode);
        m_ui.q_comBoxWhiteNumber->setCurrentIndex(setting.nWhiteInkNum);
    }
    // Width is stored in hundreds of millimetres; a stored 3 shows as 300 mm, or about 11.81 in
    // inches.
    const double dWidth = setting.nWidth * 100.0;
    m_fields.Fill(m_ui.q_sbWidth, m_setup.InMillimetres() ? dWidth : dWidth / kMmPerInch);

    // The second board's ports are shown for topological mode 2 and above.
    const bool bBoard2 = setting.nTopologicalMode >= 2;
    m_ui.q_lbBoard2->setVisible(bBoard2);
    for (QCheckBox* pBox : {m_ui.q_ckPort2_1, m_ui.q_ckPort2_2, m_ui.q_ckPort2_3, m_ui.q_ckPort2_4})
        pBox->setVisible(bBoard2);

    m_fields.Fill(m_ui.q_sbPrintResolution, setting.nPrintResolution);
}

// Dot distances turn into shown units through the print resolution: 7200 dots at 720 dpi are 10
// inches, shown as 10 or as 254 in millimetres.
void QFactoryConfiguration_Konica::ShowExtendedSettings(const _BOARD_SETTING& setting)
{
    const double dResolution = setting.nPrintResolution;
    const double dUnit = m_setup.ShownPerInch();
    // A resolution of 0 leaves these boxes as they are instead of dividing by zero;
    // ClearRecordFields relies on that and fills them with 0 itself.
    if (dResolution > 0) {
        m_fields.Fill(m_ui.q_sbPlatformDistanceX, setting.nPlatformDisX / dResolution * dUnit);
        m_fields.Fill(m_ui.q_sbOriginEndBufferDistance, setting.nOriginEndBufferDis / dResolution * dUnit);
        m_fields.Fill(m_ui.q_sbEndBufferDistance, setting.nEndBufferDis / dResolution * dUnit);
    }

    // A grating resolution not in the table shows as item 0.
    int nGrating = 0;
    for (int i = 0; i < int(sizeof kGratingResolutions / sizeof kGratingResolutions[0]); ++i) {
        if (kGratingResolutions[i] == setting.nGratingResolution) {
            nGrating = i;
            break;
        }
    }
    {
        const QSignalBlocker blocker(m_ui.q_comBoxGratingResolution);
        m_ui.q_comBoxGratingResolution->setCurrentIndex(nGrating);
    }

    m_fields.Fill(m_ui.q_sbHeadBoardNumber, setting.nHeadBoardNum);

    // Bits 0 to 3 of the adapter-port byte are the first board's ports, bits 4 to 7 the second's:
    // 0x15 checks port 1, port 3 and port 2_1.
    QCheckBox* const ports[8] = {m_ui.q_ckPort1,   m_ui.q_ckPort2,   m_ui.q_ckPort3,   m_ui.q_ckPort4,
                                 m_ui.q_ckPort2_1, m_ui.q_ckPort2_2, m_ui.q_ckPort2_3, m_ui.q_ckPort2_4};
    for (int nBit = 0; nBit < 8; ++nBit) {
        QCheckBox* pBox = ports[nBit];
        const QSignalBlocker blocker(pBox);
        pBox->setChecked((setting.nAdapterPorts >> nBit) & 1u);
    }
}

void QFactoryConfiguration_Konica::ShowBoardData(const _BOARD_DATA& record)
{
    m_fields.Fill(m_ui.q_sbYResolution, record.nYResolution);
}

// Shows a zeroed record in every record field, so nothing of an earlier set-up's records remains
// on screen.
void QFactoryConfiguration_Konica::ClearRecordFields()
{
    ShowExtendedSettings(_BOARD_SETTING{});
    ShowBoardData(_BOARD_DATA{});
    for (QDoubleSpinBox* pBox : {m_ui.q_sbPlatformDistanceX, m_ui.q_sbPlatformDistanceY,
                                 m_ui.q_sbOriginEndBufferDistance, m_ui.q_sbEndBufferDistance})
        m_fields.Fill(pBox, 0);
}

// Runs when a store write fails: the encoder radios, the record's encoder and platform Y are
// brought back to what the store holds, so the board later gets the same encoder choice as the
// file.
void QFactoryConfiguration_Konica::ShowStoredSettings()
{
    QPrinterCfgParam* pStore = m_setup.Store();
    if (m_boardSetting) {
        // Save sends the encoder the radio buttons show.
        const bool bGrating = pStore->get_m_nEncoder() != 0;
        if ((m_boardSetting->nEncoder != 0) != bGrating)
            m_boardSetting->nEncoder = bGrating ? 1 : 0;
        m_ui.q_ckUseGrateEncoder->setChecked(bGrating);
        m_ui.q_ckUseServoEncoder->setChecked(!bGrating);
        m_fields.Fill(m_ui.q_sbPlatformDistanceY, pStore->get_FlatSpaceY() * m_setup.ShownPerInch());
    }
    m_ui.q_comBoxColorMode->setCurrentIndex(pStore->get_CurrentColorMode());
}

// Turns a box's value into a record field: false when no records are held, when the box has not
// changed since it was filled, or when value times dScale is not a whole number in [dMin, dMax],
// which NumberFields::Whole decides. Refuse and Accept report the outcome to m_fields.
bool QFactoryConfiguration_Konica::FieldValue(QDoubleSpinBox* pBox, double dScale, double dMin, double dMax,
                                              unsigned int* pField)
{
    if (!m_boardSetting || !m_boardData || !m_fields.Changed(pBox))
        return false;
    double dWhole = 0;
    if (!NumberFields::Whole(pBox->value() * dScale, dMin, dMax, &dWhole)) {
        m_fields.Refuse(pBox);
        return false;
    }
    m_fields.Accept(pBox);
    *pField = static_cast<unsigned int>(dWhole);
    return true;
}

// The scale is dots per shown unit: at 720 dpi with inches shown, 10 gives 7200 dots.
bool QFactoryConfiguration_Konica::DotsOf(QDoubleSpinBox* pBox, unsigned int* pDots)
{
    // Dots of the print resolution the record holds now; a later change of the resolution leaves
    // them as they are.
    return m_boardSetting
        && FieldValue(pBox, m_boardSetting->nPrintResolution / m_setup.ShownPerInch(), 0, kMaxUInt32, pDots);
}

// Sets or clears one port bit in the byte-wide port field; bit 5 uses mask 0x20.
void QFactoryConfiguration_Konica::SetPortBit(int nBit, bool bChecked)
{
    if (!m_boardSetting)
        return;
    const unsigned int unMask = 1u << nBit;
    const unsigned int unPorts = m_boardSetting->nAdapterPorts;
    m_boardSetting->nAdapterPorts = static_cast<std::uint8_t>(bChecked ? (unPorts | unMask) : (unPorts & ~unMask));
}

// Only the given flag bit changes; the record's other flags stay as read.
void QFactoryConfiguration_Konica::SetFlag(unsigned int unFlag, bool bChecked)
{
    if (!m_boardSetting)
        return;
    if (bChecked)
        m_boardSetting->unFlags |= unFlag;
    else
        m_boardSetting->unFlags &= ~unFlag;
}

void QFactoryConfiguration_Konica::ChooseEncoder(std::uint8_t ucEncoder)
{
    if (!m_boardSetting)
        return;
    // The board gets the choice only once printer.ini holds it, so the two agree.
    if (m_setup.Saved(m_setup.Store()->set_m_nEncoder(ucEncoder), tr("Failed to save the encoder choice!")))
        m_boardSetting->nEncoder = ucEncoder;
}

void QFactoryConfiguration_Konica::slot_UseGrateEncoderChecked(bool)
{
    ChooseEncoder(1);
}

void QFactoryConfiguration_Konica::slot_UseServoEncoderChecked(bool)
{
    ChooseEncoder(0);
}

// Each call stores the single value it is given, so each checkbox slot below writes its own bit
// value alone, or 0 when unchecked.
void QFactoryConfiguration_Konica::SetBitFlag(int nValue)
{
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_m_nBitFlag(nValue));
}

void QFactoryConfiguration_Konica::slot_WhiteInkOnTheRrightChecked(bool) {}
void QFactoryConfiguration_Konica::slot_DielectricSensorChecked(bool) {}
void QFactoryConfiguration_Konica::slot_SupportZEndPointSensorChecked(bool) {}
void QFactoryConfiguration_Konica::slot_Xaar382PxielModeChecked(bool) {}

void QFactoryConfiguration_Konica::slot_NozzleStaggeredChecked(bool bChecked)
{
    SetBitFlag(bChecked ? 1 : 0);
}

void QFactoryConfiguration_Konica::slot_VerticalAlignmentChecked(bool bChecked)
{
    SetBitFlag(bChecked ? 2 : 0);
}

void QFactoryConfiguration_Konica::slot_ColorDislocationChecked(bool bChecked)
{
    SetBitFlag(bChecked ? 4 : 0);
}

void QFactoryConfiguration_Konica::slot_MirrorArrangementChecked(bool bChecked)
{
    SetBitFlag(bChecked ? 8 : 0);
}

void QFactoryConfiguration_Konica::slot_CarOnTheRightChecked(bool bChecked)
{
    SetFlag(JP_BOARD_FLAG_CARRIAGE_RIGHT, bChecked);
}

void QFactoryConfiguration_Konica::slot_SupportZaxisMeasureChecked(bool bChecked)
{
    SetFlag(JP_BOARD_FLAG_Z_MEASURING, bChecked);
}

void QFactoryConfiguration_Konica::slot_Port1Checked(bool bChecked) { SetPortBit(0, bChecked); }
void QFactoryConfiguration_Konica::slot_Port2Checked(bool bChecked) { SetPortBit(1, bChecked); }
void QFactoryConfiguration_Konica::slot_Port3Checked(bool bChecked) { SetPortBit(2, bChecked); }
void QFactoryConfiguration_Konica::slot_Port4Checked(bool bChecked) { SetPortBit(3, bChecked); }
void QFactoryConfiguration_Konica::slot_Port2_1Checked(bool bChecked) { SetPortBit(4, bChecked); }
void QFactoryConfiguration_Konica::slot_Port2_2Checked(bool bChecked) { SetPortBit(5, bChecked); }
void QFactoryConfiguration_Konica::slot_Port2_3Checked(bool bChecked) { SetPortBit(6, bChecked); }
void QFactoryConfiguration_Konica::slot_Port2_4Checked(bool bChecked) { SetPortBit(7, bChecked); }

// The combo index is the colour count minus 1, so item 0 stores a count of 1.
void QFactoryConfiguration_Konica::slot_CurColorChange(int nIndex)
{
    if (m_boardSetting)
        m_boardSetting->nColorNum = static_cast<std::uint8_t>(nIndex + 1);
}

void QFactoryConfiguration_Konica::slot_CurGroupChange(int nIndex)
{
    if (m_boardSetting)
        m_boardSetting->nGroupNum = static_cast<std::int8_t>(nIndex + 1);
}

void QFactoryConfiguration_Konica::slot_CurHeadType(int) {}
void QFactoryConfiguration_Konica::slot_PrintColorSerialNumber1(int) {}
void QFactoryConfiguration_Konica::slot_PrintColorSerialNumber2(int) {}
void QFactoryConfiguration_Konica::slot_PrintColorSerialNumber3(int) {}
void QFactoryConfiguration_Konica::slot_PrintColorSerialNumber4(int) {}

// An index outside the table, such as -1 on a cleared combo, leaves the field as it was.
void QFactoryConfiguration_Konica::slot_CurGratingResolutionChange(int nIndex)
{
    if (m_boardSetting && nIndex >= 0 && nIndex < int(sizeof kGratingResolutions / sizeof kGratingResolutions[0]))
        m_boardSetting->nGratingResolution = kGratingResolutions[nIndex];
}

// Only mode 2 shows the second board's ports here.
void QFactoryConfiguration_Konica::slot_CurTopologicalModeChange(int nIndex)
{
    if (!m_boardSetting)
        return;
    m_boardSetting->nTopologicalMode = static_cast<std::uint8_t>(nIndex);
    const bool bBoard2 = nIndex == 2;
    m_ui.q_lbBoard2->setVisible(bBoard2);
    for (QCheckBox* pBox : {m_ui.q_ckPort2_1, m_ui.q_ckPort2_2, m_ui.q_ckPort2_3, m_ui.q_ckPort2_4})
        pBox->setVisible(bBoard2);
}

void QFactoryConfiguration_Konica::slot_CurAxisChange(int) {}
void QFactoryConfiguration_Konica::slot_CurDirectionChange(int) {}
void QFactoryConfiguration_Konica::slot_CurModeChange(int) {}

// The scale reverses the display: with millimetres shown, 300 becomes 3 hundreds of millimetres.
void QFactoryConfiguration_Konica::slot_SaveWidth()
{
    unsigned int unWidth = 0;
    if (FieldValue(m_ui.q_sbWidth, kMmPerInch / m_setup.ShownPerInch() / 100.0, 0, kMaxUInt8, &unWidth))
        m_boardSetting->nWidth = static_cast<std::uint8_t>(unWidth);
}

void QFactoryConfiguration_Konica::slot_SaveColorSpace() {}
void QFactoryConfiguration_Konica::slot_SaveGroupSpace() {}
void QFactoryConfiguration_Konica::slot_SaveYSpace() {}
void QFactoryConfiguration_Konica::slot_SaveAngle() {}

void QFactoryConfiguration_Konica::slot_SaveWhiteNumber()
{
    if (m_boardSetting)
        m_boardSetting->nWhiteInkNum = static_cast<std::uint8_t>(m_ui.q_comBoxWhiteNumber->currentIndex());
}

void QFactoryConfiguration_Konica::slot_SaveColorNumOfCoat() {}

// The resolution is whole dots per inch taken as entered, from 1 up to the 32-bit limit.
void QFactoryConfiguration_Konica::slot_SavePrintResolution()
{
    QDoubleSpinBox* pBox = m_ui.q_sbPrintResolution;
    // Every distance is kept in dots of this resolution: without one the page could not start.
    if (m_boardSetting && m_fields.Changed(pBox) && pBox->value() == 0) {
        m_fields.Refuse(pBox);
        emit signal_ErrorMessage(2, tr("Please enter a print resolution above 0 dpi!"), QString());
        return;
    }
    unsigned int unResolution = 0;
    if (FieldValue(pBox, 1.0, 1, kMaxUInt32, &unResolution))
        m_boardSetting->nPrintResolution = unResolution;
}

void QFactoryConfiguration_Konica::slot_SavePlatformDistanceX()
{
    unsigned int unDots = 0;
    if (DotsOf(m_ui.q_sbPlatformDistanceX, &unDots))
        m_boardSetting->nPlatformDisX = unDots;
}

// Platform Y goes only to the settings store, in inches; the box is accepted once the file already
// holds the value or took the new one.
void QFactoryConfiguration_Konica::slot_SavePlatformDistanceY()
{
    QDoubleSpinBox* pBox = m_ui.q_sbPlatformDistanceY;
    if (!m_boardSetting || !m_fields.Changed(pBox))
        return;
    const double dInches = pBox->value() / m_setup.ShownPerInch();
    if (dInches != m_setup.Store()->get_FlatSpaceY()
        && !m_setup.Saved(m_setup.Store()->set_FlatSpaceY(dInches), tr("Failed to save the platform distance Y!")))
        return;
    m_fields.Accept(pBox);
}

// The Y resolution is the only field of the board-data record this page edits.
void QFactoryConfiguration_Konica::slot_SaveYResolution()
{
    unsigned int unResolution = 0;
    if (FieldValue(m_ui.q_sbYResolution, 1.0, 0, kMaxUInt32, &unResolution))
        m_boardData->nYResolution = unResolution;
}

void QFactoryConfiguration_Konica::slot_SaveZDefaultLocation() {}
void QFactoryConfiguration_Konica::slot_SaveMaximumDeviatonPosition() {}

void QFactoryConfiguration_Konica::slot_SaveOriginEndBufferDistance()
{
    unsigned int unDots = 0;
    if (DotsOf(m_ui.q_sbOriginEndBufferDistance, &unDots))
        m_boardSetting->nOriginEndBufferDis = unDots;
}

void QFactoryConfiguration_Konica::slot_SaveEndBufferDistance()
{
    unsigned int unDots = 0;
    if (DotsOf(m_ui.q_sbEndBufferDistance, &unDots))
        m_boardSetting->nEndBufferDis = unDots;
}

// The head board count also decides byte 97 when the record is next read and has its fixed bytes
// applied.
void QFactoryConfiguration_Konica::slot_SaveHeadBoardNumber()
{
    unsigned int unNumber = 0;
    if (FieldValue(m_ui.q_sbHeadBoardNumber, 1.0, 0, kMaxUInt8, &unNumber))
        m_boardSetting->nHeadBoardNum = static_cast<std::uint8_t>(unNumber);
}

void QFactoryConfiguration_Konica::slot_SaveDoubleYLength() {}

// Writes both held records to the board and reports the result in the tips label and, on failure,
// as error 2.
void QFactoryConfiguration_Konica::Slot_SaveParam()
{
    if (!m_boardSetting || !m_boardData)
        return;

    // The board-data record is read afresh and only its Y resolution changed, so what the print
    // settings page wrote since set-up stays. The board setting is written first, and only once
    // that record could be read, so a board that cannot be read gets neither record; it stays out
    // of the record's edit, which must not call the board.
    const std::uint32_t unYResolution = m_boardData->nYResolution;
    bool bSettingSaved = false;
    _BOARD_DATA boardData{};
    BoardRecordResult dataResult = BoardRecordResult::ReadFailed;
    if (BoardDataRecord::Read(boardData)) {
        // SetBoardSetting returns nonzero when the board took the record.
        bSettingSaved = SetBoardSetting(&*m_boardSetting) != 0;
        dataResult = BoardDataRecord::ReadModifyWrite(
            [unYResolution](_BOARD_DATA& rec) { rec.nYResolution = unYResolution; }, &boardData);
    }

    // A failed read, before or inside ReadModifyWrite, leaves the held copies and fields as they
    // were.
    if (dataResult == BoardRecordResult::ReadFailed) {
        emit signal_ErrorMessage(2, tr("Failed to read board data!"), QString());
        m_ui.q_lbTips->setText(tr("Failed to save parameter!"));
        return;
    }

    // Whether written or refused, the page now shows the record the board holds.
    *m_boardData = boardData;
    ShowBoardData(*m_boardData);

    // When the board did not take the setting record, the page reads back what the board holds; if
    // that read also fails, the page keeps showing the edits.
    if (!bSettingSaved) {
        _BOARD_SETTING setting{};
        if (GetBoardSetting(&setting) != 0) {
            ApplyFixedBytes(setting);
            *m_boardSetting = setting;
            ShowFactorySettings(*m_boardSetting);
            ShowExtendedSettings(*m_boardSetting);
        }
    }

    // Success needs both records written; any other outcome shows and reports a failure.
    if (bSettingSaved && dataResult == BoardRecordResult::Ok) {
        m_ui.q_lbTips->setText(tr("Success to save parameter,please restart machine!"));
    } else {
        m_ui.q_lbTips->setText(tr("Failed to save parameter!"));
        emit signal_ErrorMessage(2, tr("Failed to save parameter!"), QString());
    }
}

void QFactoryConfiguration_Konica::Slot_SetFireFreq()
{
    // The box's value is cut to a whole number of hertz before it is sent.
    const int nFrequency = static_cast<int>(m_ui.q_sbFireFreq->value());
    // The page never reads the board's frequency, so 0 only means nothing was entered.
    if (nFrequency == 0) {
        emit signal_ErrorMessage(2, tr("Please enter a fire frequency above 0 Hz!"), QString());
        return;
    }
    // WriteSpeed returns 0 when it fails.
    if (WriteSpeed(nFrequency) == 0)
        emit signal_ErrorMessage(2, tr("Failed to set Fire frequency!"), QString());
}

// The depth goes out first, and the gray map only once the board took the depth, so a refused
// depth sends no levels.
void QFactoryConfiguration_Konica::Slot_SetColorDeep()
{
    const int nIndex = m_ui.q_comBoxColorDeep->currentIndex();
    unsigned char grayMap[4] = {0, 0, 0, 0};
    unsigned char ucDepth = 0;
    if (nIndex == 0) {
        ucDepth = kDepth1Bit;
        grayMap[0] = kDepth1Bit;
        grayMap[1] = GrayLevelOf(m_ui.q_comBoxSmall);
    } else if (nIndex == 1) {
        ucDepth = kDepth2Bit;
        grayMap[0] = kDepth2Bit;
        grayMap[1] = GrayLevelOf(m_ui.q_comBoxSmall);
        grayMap[2] = GrayLevelOf(m_ui.q_comBoxMiddle);
        grayMap[3] = GrayLevelOf(m_ui.q_comBoxLarge);
    }

    if (SetOutputColorDeep(ucDepth) == 0) {
        emit signal_ErrorMessage(2, tr("Failed to set Color Deep!"), QString());
        return;
    }
    int nUnused = 0;
    if (SetGetBoardGrayMap(grayMap, &nUnused, JP_GRAYMAP_WRITE) == 0)
        emit signal_ErrorMessage(2, tr("Failed to set Board gray map!"), QString());
}

// Only shows or hides the level boxes; nothing is sent until the Set button is clicked.
void QFactoryConfiguration_Konica::slot_CurColorDeepChange(int nIndex)
{
    if (nIndex == 0) {
        m_ui.q_comBoxMiddle->hide();
        m_ui.q_comBoxLarge->hide();
    } else if (nIndex == 1) {
        m_ui.q_comBoxMiddle->show();
        m_ui.q_comBoxLarge->show();
    }
}

// The chosen mode is stored in the settings store and takes effect after a restart, so the label
// asks for one; a failed write clears the label.
void QFactoryConfiguration_Konica::Slot_SetColorMode()
{
    const int nMode = m_ui.q_comBoxColorMode->currentIndex();
    // An empty list has no mode to choose.
    if (!m_setup.IsSetUp() || nMode < 0)
        return;
    if (!m_setup.Saved(m_setup.Store()->set_CurrentColorMode(nMode), tr("Failed to save the colour mode!"))) {
        m_ui.q_lbColorMode->clear();
        return;
    }
    m_ui.q_lbColorMode->setText(tr("Restart software,please!"));
}
