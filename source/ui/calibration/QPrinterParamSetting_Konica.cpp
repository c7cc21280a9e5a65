#include "QPrinterParamSetting_Konica.h"

#include "EngineProtocol.h"
#include "JobInfo.h"
#include "QPrinterCfgParam.h"
#include "QPrinterStatus.h"
#include "TransParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>

#include <limits>

namespace {

// Short names of the colour codes (offset table and colour list).
const char* const kColourNames[] = {"C", "M", "Y", "K", "W1", "W2", "V1", "V2", "B", "Lk", "G", "Fr", "W"};
// Short names of the channel slots (vertical and overlap tables).
const char* const kChannelNames[] = {"Y", "M", "C", "K", "W1", "W2", "V1", "V2", "B", "Lk", "G", "Fr", "W"};
// Both name arrays hold 13 entries, so an index below this count is valid in either.
constexpr int kNameCount = int(sizeof(kColourNames) / sizeof(kColourNames[0]));
// Slots of W1 and V1 in kChannelNames: ChannelHeader starts whites at slot 4 and varnishes at slot
// 6, whatever the colour count.
constexpr int kFirstWhiteSlot = 4;
constexpr int kFirstVarnishSlot = 6;

// The most channels the vertical and overlap tables and the offset setup accept; beyond it the
// table is left empty.
constexpr int kMaxChannels = 8;
constexpr int kStoreEntries = 64; // offset and vertical arrays
// Passes run from 1 to 108; the pass combo's index is the pass minus one.
constexpr int kPassCount = 108;
constexpr int kColumnWidth = 50;

// The stored calibration type doubles as the type combo's index in both directions: ShowStored
// selects it and slot_CaliTypeChange stores the index.
enum CalibrateType { AllCali = 0, ColorCali = 1, FastCali = 2 };

// What the board's records can hold: offsets are bytes, vertical corrections 16 bits.
constexpr int kOffsetLow = -128;
// -128 to 255 admits the values of a signed or an unsigned byte; CheckCell narrows this further by
// the store's Min and Max.
constexpr int kOffsetHigh = 255;
constexpr int kVerticalLow = std::numeric_limits<qint16>::min();
constexpr int kVerticalHigh = std::numeric_limits<qint16>::max();

// The stop path sleeps this long on the calling thread before aborting.
constexpr int kStopDelayMs = 500;

QString ColourName(int nCode)
{
    // A code outside the names, such as -1 or 13, shows as "?".
    return nCode >= 0 && nCode < kNameCount ? QString::fromLatin1(kColourNames[nCode]) : QStringLiteral("?");
}

// Resolution group and speed of a resolution-and-speed index; any unknown index is the first.
void DpiSpeedPair(int nIndex, int* pGroup, int* pSpeed)
{
    // Six indexes make two groups of three speeds: index 4 gives group 1, speed 1; index 7 is
    // taken as 0 and gives group 0, speed 0.
    if (nIndex < 0 || nIndex > 5)
        nIndex = 0;
    *pGroup = nIndex / 3;
    *pSpeed = nIndex % 3;
}

// A whole number in plain decimal form; false for anything else, an overflow included.
bool ParseInt(const QString& text, int* pValue)
{
    // On failure *pValue is left untouched, so callers keep their 0; text such as "12.5" or "abc"
    // fails.
    bool bOk = false;
    const int nValue = text.toInt(&bOk, 10);
    if (bOk)
        *pValue = nValue;
    return bOk;
}

void SetCellText(QTableWidget* pTable, int nRow, int nColumn, const QString& text)
{
    // An existing item is reused; otherwise the table takes ownership of the new one.
    if (QTableWidgetItem* pItem = pTable->item(nRow, nColumn))
        pItem->setText(text);
    else
        pTable->setItem(nRow, nColumn, new QTableWidgetItem(text));
}

// Fixed 50-pixel columns, rows stretched over the table's height.
void ShapeTable(QTableWidget* pTable, int nColumns)
{
    // The count is set first so that every column gets the fixed width below.
    pTable->setColumnCount(nColumns);
    pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int i = 0; i < nColumns; ++i)
        pTable->setColumnWidth(i, kColumnWidth);
}


// The UI shows a job print under way (printing, paused, or on its way to an end).
bool JobAtEngine()
{
    // One read of the shown status; any other status, calibrating included, counts as no job.
    switch (QPrinterStatus::ReadOnce()) {
    case WB_STATUS_PRINTING:
    case WB_STATUS_PAUSED:
    case WB_STATUS_RESUMED:
    case WB_STATUS_TERMINATING:
    case WB_STATUS_COMPLETING:
    case WB_STATUS_MACHINEPAUSED:
        return true;
    default:
        return false;
    }
}

} // namespace

QPrinterParamSetting_Konica::QPrinterParamSetting_Konica(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
}

QPrinterParamSetting_Konica::~QPrinterParamSetting_Konica()
{
    DeInitialize();
}

int QPrinterParamSetting_Konica::Initialize()
{
    // A nonzero code from Acquire is returned unchanged, with nothing filled or connected.
    if (const int nErr = m_setup.Acquire())
        return nErr;
    const PageSetup::Refill refill(m_setup);

    // 1 to 255 matches the Whole check in slot_LineWidthChange and the unsigned char the store
    // takes.
    ui.q_sbLineWidth->setRange(1, 255);

    ui.q_comboCaliColor->clear();
    // qBound keeps the combo within the 13 names; a negative count leaves it empty, and the qMax
    // below then feeds colour 0.
    const int nColours = qBound(0, m_setup.Store()->get_m_nColorNum(), kNameCount);
    for (int i = 0; i < nColours; ++i)
        ui.q_comboCaliColor->addItem(QString::fromLatin1(kColourNames[i]));
    ui.q_comboCaliColor->setCurrentIndex(m_setup.Store()->getCalibrationSubType());

    ui.q_comboCurrentPass->clear();
    QStringList passes;
    // Items "1pass" to "108pass", so the index of pass n is n - 1.
    for (int i = 1; i <= kPassCount; ++i)
        passes << tr("%1pass").arg(i);
    ui.q_comboCurrentPass->addItems(passes);
    ui.q_sbStepFineTune->setRange(-1000.0, 1000.0);

    // The cells of the offset table belong to the colour the combo shows.
    InitOffsetTable(m_setup.Store()->get_CalibrateType(), qMax(0, ui.q_comboCaliColor->currentIndex()));
    // The tables are built before ShowStored, which fills their cells again together with the
    // other controls.
    InitVerticalTable();
    InitOverlapTable();
    ShowStored();

    // The widgets are wired only after they are filled, so the filling above does not pass through
    // the edit handlers the first time.
    m_setup.ConnectOnce([this] { ConnectWidgets(); });
    return 0;
}

void QPrinterParamSetting_Konica::ShowStored()
{
    QPrinterCfgParam* pStore = m_setup.Store();
    const int nDpiSpeed = pStore->get_CurrentDpiAndSpeed();
    // An index the combo lacks shows the first entry, as DpiSpeedPair also falls back to index 0.
    ui.q_comboCaliDpiSpeed->setCurrentIndex(nDpiSpeed >= 0 && nDpiSpeed < ui.q_comboCaliDpiSpeed->count() ? nDpiSpeed : 0);
    int nGroup = 0;
    int nSpeed = 0;
    DpiSpeedPair(nDpiSpeed, &nGroup, &nSpeed);
    // The two-way box shows the correction of the current resolution group and speed.
    ui.q_lnTwoWay->setText(QString::number(pStore->get_SpdRevise(nGroup, nSpeed)));
    m_fields.Fill(ui.q_sbLineWidth, pStore->get_LineWidth());
    ui.q_lnStandardStep->setText(QString::number(pStore->get_nStepPerHead()));

    ui.q_comboCaliType->setCurrentIndex(pStore->get_CalibrateType());
    // The colour combo and its label are shown only for the colour calibration type.
    const bool bColourCali = pStore->get_CalibrateType() == ColorCali;
    ui.q_lbColor->setVisible(bColourCali);
    ui.q_comboCaliColor->setVisible(bColourCali);

    const int nPass = pStore->get_nPass();
    // A stored pass outside 1..108 leaves the combo where it was, and the step box then shows that
    // pass's step.
    if (nPass >= 1 && nPass <= kPassCount)
        ui.q_comboCurrentPass->setCurrentIndex(nPass - 1);
    ui.q_lnStepLength->setText(QString::number(pStore->get_nPassStepArray(ui.q_comboCurrentPass->currentIndex())));

    // These fills are not signal-blocked: each cell set reaches the edit slot, which finds the
    // stored value unchanged and stores nothing.
    FillOffsetCells();
    FillVerticalCells();
    FillOverlapCells();
}

void QPrinterParamSetting_Konica::ConnectWidgets()
{
    using P = QPrinterParamSetting_Konica;
    PageSetup& w = m_setup;
    // currentIndexChanged is overloaded; this picks the int version for all four combos.
    const auto combo = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // editingFinished stores on Enter or on leaving the box, not on every keystroke.
    w.Connect(ui.q_lnTwoWay, &QLineEdit::editingFinished, this, &P::slot_TwoWayChange);
    w.Connect(ui.q_sbLineWidth, &QAbstractSpinBox::editingFinished, this, &P::slot_LineWidthChange);
    w.Connect(ui.q_lnStandardStep, &QLineEdit::editingFinished, this, &P::slot_StandardChange);
    w.Connect(ui.q_comboCaliDpiSpeed, combo, this, &P::slot_DpiSpeedChange);
    w.Connect(ui.q_comboCaliType, combo, this, &P::slot_CaliTypeChange);
    w.Connect(ui.q_comboCaliColor, combo, this, &P::slot_CaliColorChange);
    w.Connect(ui.q_comboCurrentPass, combo, this, &P::slot_ComBoxPassChange);
    w.Connect(ui.q_lnStepLength, &QLineEdit::editingFinished, this, &P::slot_StepLengthChanged);
    w.Clicked(ui.q_btnCaliStep, this, &P::slot_SetStepLength);
    w.Clicked(ui.q_btnCaliPrint, this, &P::slot_StartCalibrationPrint);
    // cellChanged also fires for text set by code, so every rebuild of a table blocks its signals.
    w.Connect(ui.q_tableOffset, &QTableWidget::cellChanged, this, &P::slot_OffsetAdjustChanged);
    w.Connect(ui.q_tableVertical, &QTableWidget::cellChanged, this, &P::slot_VerticalAdjustChanged);
    w.Connect(ui.q_tableOverlap, &QTableWidget::cellChanged, this, &P::slot_OverlapAdjustChanged);
    // On a refused value all controls are filled from the store again and the refusal goes out as
    // message kind 2.
    w.OnUnsaved([this] { ShowStored(); },
                [this](const QString& strText) { emit signal_ErrorMessage(2, strText, QString()); });
}

void QPrinterParamSetting_Konica::DeInitialize()
{
    m_setup.Release();
}

// ---------------------------------------------------------------------------------------------
// Tables

int QPrinterParamSetting_Konica::ChannelCount() const
{
    // Any negative count gives -1, which every caller rejects; otherwise the sum, for example 4
    // colours + 2 whites + 2 varnishes = 8, the most the tables take.
    const int nColours = m_setup.Store()->get_m_nColorNum();
    const int nWhites = m_setup.Store()->get_WhiteNum();
    const int nVarnishes = m_setup.Store()->get_VarnishNum();
    if (nColours < 0 || nWhites < 0 || nVarnishes < 0)
        return -1;
    return nColours + nWhites + nVarnishes;
}

int QPrinterParamSetting_Konica::OffsetColumnCount(int nType) const
{
    // With 4 heads of 2 pieces: all-heads type 8 columns, colour type 4 minus whites and
    // varnishes, fast type 4; an unknown type gives -1.
    const int nHeads = m_setup.Store()->get_HeadCount();
    switch (nType) {
    case AllCali: return nHeads * m_setup.Store()->get_PieceOfHead();
    case ColorCali: return nHeads - m_setup.Store()->get_WhiteNum() - m_setup.Store()->get_VarnishNum();
    case FastCali: return nHeads;
    default: return -1;
    }
}

int QPrinterParamSetting_Konica::OffsetEntry(int nType, int nColorIndex, int nColumn) const
{
    const int nPieces = m_setup.Store()->get_PieceOfHead();
    // The pieces check also keeps the divisions below from dividing by zero.
    if (nPieces < 1 || nColumn < 0 || nColumn >= OffsetColumnCount(nType))
        return -1;
    int nEntry = -1;
    switch (nType) {
    case AllCali:
        // Each piece of each head has its own entry, so the column is the entry.
        nEntry = nColumn;
        break;
    case ColorCali:
        // 2 pieces, 4 colours, column 3, colour 1: (3/2)*(4*2) + 3%2 + 1*2 = 8 + 1 + 2 = entry 11.
        nEntry = (nColumn / nPieces) * (m_setup.Store()->get_m_nColorNum() * nPieces) + nColumn % nPieces
            + nColorIndex * nPieces;
        break;
    case FastCali:
        // The last piece of each head: 2 pieces, column 2 gives (2+1)*2 - 1 = entry 5.
        nEntry = (nColumn + 1) * nPieces - 1;
        break;
    default:
        break;
    }
    // Entries outside 0..63 give -1, which callers skip.
    return nEntry >= 0 && nEntry < kStoreEntries ? nEntry : -1;
}

int QPrinterParamSetting_Konica::InitOffsetTable(int nType, int nColorIndex)
{
    QTableWidget* pTable = ui.q_tableOffset;
    // Blocks cellChanged so that clearing and filling do not reach slot_OffsetAdjustChanged.
    const QSignalBlocker blocker(pTable);
    pTable->clear();
    // Reset before any check, so a failed build leaves no columns for the slot and for
    // FillOffsetCells.
    m_nOffsetColumns = 0;
    if (!m_setup.IsSetUp())
        return QPrinterCfgParam::kErrSettings;

    const int nChannels = ChannelCount();
    const int nPieces = m_setup.Store()->get_PieceOfHead();
    const int nHeads = m_setup.Store()->get_HeadCount();
    const int nColumns = OffsetColumnCount(nType);
    // The product is taken in 64 bits so that large counts cannot overflow before the comparison.
    bool bFits = nChannels >= 0 && nChannels <= kMaxChannels && nPieces >= 1 && nHeads >= 0
        && qint64(nHeads) * nPieces <= kStoreEntries && nColumns >= 0;
    // Every column must name an entry of the stored arrays.
    for (int i = 0; bFits && i < nColumns; ++i)
        bFits = OffsetEntry(nType, nColorIndex, i) >= 0;
    // A failed check leaves an empty table; the type and colour of the last good build are kept.
    if (!bFits) {
        pTable->setColumnCount(0);
        return QPrinterCfgParam::kErrSettings;
    }

    ShapeTable(pTable, nColumns);
    // Remembered so that FillOffsetCells reads the same entries when the store is shown again.
    m_nOffsetColumns = nColumns;
    m_nOffsetType = nType;
    m_nOffsetColour = nColorIndex;
    pTable->setVerticalHeaderLabels({tr("Left Offset"), tr("Right Offset")});
    for (int i = 0; i < nColumns; ++i) {
        const int nEntry = OffsetEntry(nType, nColorIndex, i);
        int nChannel = 0;
        switch (nType) {
        // Header channel: all-heads type with 2 pieces, column 5 is channel 2; colour type names
        // the chosen colour in every column; fast type uses the column.
        case AllCali: nChannel = i / nPieces; break;
        case ColorCali: nChannel = nColorIndex; break;
        default: nChannel = i; break;
        }
        const QString strName = ColourName(m_setup.Store()->get_ColorOfChannel(nChannel));
        // Headers count entries from 1, so entry 11 shows as "12(" and the colour name ")".
        pTable->setHorizontalHeaderItem(i, new QTableWidgetItem(QStringLiteral("%1(%2)").arg(nEntry + 1).arg(strName)));
    }
    FillOffsetCells();
    return 0;
}

void QPrinterParamSetting_Konica::FillOffsetCells()
{
    // With a failed build the count is 0 and nothing is filled.
    for (int i = 0; i < m_nOffsetColumns; ++i) {
        const int nEntry = OffsetEntry(m_nOffsetType, m_nOffsetColour, i);
        if (nEntry < 0)
            continue;
        // Row 0 holds the left array, row 1 the right array, of the same entry.
        SetCellText(ui.q_tableOffset, 0, i, QString::number(m_setup.Store()->get_XLeftArray(nEntry)));
        SetCellText(ui.q_tableOffset, 1, i, QString::number(m_setup.Store()->get_XRightArray(nEntry)));
    }
}

QString QPrinterParamSetting_Konica::ChannelHeader(int nColumn) const
{
    // Colours first, then whites, then varnishes: each group takes its own names, so a varnish
    // is never shown under a white's name.
    const int nColours = m_setup.Store()->get_m_nColorNum();
    const int nWhites = m_setup.Store()->get_WhiteNum();
    int nSlot = nColumn;
    // With 4 colours and 2 whites, column 5 is slot 4 + 5 - 4 = 5 (W2) and column 6 is slot 6 + 6
    // - 4 - 2 = 6 (V1); columns below the colour count keep their own number.
    if (nColumn >= nColours + nWhites)
        nSlot = kFirstVarnishSlot + nColumn - nColours - nWhites;
    else if (nColumn >= nColours)
        nSlot = kFirstWhiteSlot + nColumn - nColours;
    // A slot past the names, such as a fourth varnish, shows "?".
    const QString strName = nSlot < kNameCount ? QString::fromLatin1(kChannelNames[nSlot]) : QStringLiteral("?");
    return QStringLiteral("%1(%2)").arg(nSlot).arg(strName);
}

int QPrinterParamSetting_Konica::InitVerticalTable()
{
    QTableWidget* pTable = ui.q_tableVertical;
    const QSignalBlocker blocker(pTable);
    pTable->clear();
    // Without a store the count is -1 and the table is left empty.
    const int nChannels = m_setup.IsSetUp() ? ChannelCount() : -1;
    if (nChannels < 0 || nChannels > kMaxChannels) {
        pTable->setColumnCount(0);
        return QPrinterCfgParam::kErrSettings;
    }
    pTable->setRowCount(1);
    pTable->setVerticalHeaderLabels({tr("Vertical")});
    ShapeTable(pTable, nChannels);
    for (int k = 0; k < nChannels; ++k)
        pTable->setHorizontalHeaderItem(k, new QTableWidgetItem(ChannelHeader(k)));
    FillVerticalCells();
    return 0;
}

void QPrinterParamSetting_Konica::FillVerticalCells()
{
    QTableWidget* pTable = ui.q_tableVertical;
    if (pTable->rowCount() < 1)
        return;
    // Column k shows entry k, so the vertical table takes entries 0 to channels - 1.
    for (int k = 0; k < pTable->columnCount() && k < kStoreEntries; ++k)
        SetCellText(pTable, 0, k, QString::number(m_setup.Store()->get_nVerticalArray(k)));
}

int QPrinterParamSetting_Konica::InitOverlapTable()
{
    QTableWidget* pTable = ui.q_tableOverlap;
    const QSignalBlocker blocker(pTable);
    pTable->clear();
    const int nChannels = m_setup.IsSetUp() ? ChannelCount() : -1;
    // A store that is not set up counts as no head rows, which hides the group and fails below.
    const int nHeadRows = m_setup.IsSetUp() ? m_setup.Store()->get_HeadRows() : 0;
    // A single row of heads has no neighbouring rows to overlap: no empty table under headers.
    ui.q_gbOverlap->setVisible(nHeadRows > 1);
    // The entries used end below channels × rows: 8 channels allow 8 head rows, a ninth would pass
    // entry 63.
    if (nChannels < 0 || nChannels > kMaxChannels || nHeadRows < 1 || nChannels * nHeadRows > kStoreEntries) {
        pTable->setRowCount(0);
        pTable->setColumnCount(0);
        return QPrinterCfgParam::kErrSettings;
    }
    // One row per pair of neighbouring head rows; only the first two rows get header labels.
    pTable->setRowCount(nHeadRows - 1);
    if (nHeadRows > 1)
        pTable->setVerticalHeaderItem(0, new QTableWidgetItem(tr("Group1-2  ")));
    if (nHeadRows > 2)
        pTable->setVerticalHeaderItem(1, new QTableWidgetItem(tr("Group2-3")));
    ShapeTable(pTable, nChannels);
    for (int k = 0; k < nChannels; ++k)
        pTable->setHorizontalHeaderItem(k, new QTableWidgetItem(ChannelHeader(k)));
    FillOverlapCells();
    return 0;
}

void QPrinterParamSetting_Konica::FillOverlapCells()
{
    // Row r, column k: entry channels x (r + 1) + k, as the cell's edits store it.
    QTableWidget* pTable = ui.q_tableOverlap;
    const int nChannels = ChannelCount();
    for (int r = 0; r < pTable->rowCount(); ++r) {
        for (int k = 0; k < pTable->columnCount(); ++k) {
            // With 6 channels, row 1 column 2 is entry 6 × 2 + 2 = 14; row 0 starts at 6, just
            // after the vertical table's entries.
            const int nEntry = nChannels * (r + 1) + k;
            // A zero channel count would make every row point into the vertical table's entries,
            // so nothing is filled then.
            if (nChannels > 0 && nEntry < kStoreEntries)
                SetCellText(pTable, r, k, QString::number(m_setup.Store()->get_nVerticalArray(nEntry)));
        }
    }
}

void QPrinterParamSetting_Konica::CheckCell(QTableWidget* pTable, int nRow, int nColumn, int nStored, int nLow,
                                            int nHigh, const std::function<bool(int)>& store)
{
    // A cell with no item has no text to check.
    QTableWidgetItem* pItem = pTable->item(nRow, nColumn);
    if (!pItem)
        return;
    // Offset limits -128..255 with a store range of -50..500 give -50..255.
    const int nMin = qMax(nLow, m_setup.Store()->get_Min());
    const int nMax = qMin(nHigh, m_setup.Store()->get_Max());
    int nValue = 0;
    // Rewriting the cell below would otherwise re-enter this slot through cellChanged.
    const QSignalBlocker blocker(pTable);
    // A valid value is written back in plain number form; text that fails to parse or leaves the
    // range is replaced by the stored value.
    if (ParseInt(pItem->text(), &nValue) && nValue >= nMin && nValue <= nMax) {
        pItem->setText(QString::number(nValue));
        // An unchanged value stores nothing.
        if (nValue != nStored)
            m_setup.Saved(store(nValue));
    } else {
        pItem->setText(QString::number(nStored));
    }
}

void QPrinterParamSetting_Konica::slot_OffsetAdjustChanged(int nRow, int nColumn)
{
    // Columns past the built table are ignored.
    if (!m_setup.IsSetUp() || nColumn >= m_nOffsetColumns)
        return;
    // The entry comes from the type and colour the combos show now, the colour index raised to 0
    // when the combo is empty.
    const int nEntry = OffsetEntry(ui.q_comboCaliType->currentIndex(),
                                   qMax(0, ui.q_comboCaliColor->currentIndex()), nColumn);
    // Only the left and right rows exist.
    if (nEntry < 0 || nRow < 0 || nRow > 1)
        return;
    QPrinterCfgParam* pStore = m_setup.Store();
    const int nStored = nRow == 0 ? pStore->get_XLeftArray(nEntry) : pStore->get_XRightArray(nEntry);
    // The lambda copies the store pointer, row and entry, and the row picks the array written.
    CheckCell(ui.q_tableOffset, nRow, nColumn, nStored, kOffsetLow, kOffsetHigh, [=](int nValue) {
        return nRow == 0 ? pStore->set_XLeftArray(nEntry, nValue) : pStore->set_XRightArray(nEntry, nValue);
    });
}

void QPrinterParamSetting_Konica::slot_VerticalAdjustChanged(int nRow, int nColumn)
{
    // Column k is entry k, bounded by both the table and the stored array.
    if (!m_setup.IsSetUp() || nColumn < 0 || nColumn >= ui.q_tableVertical->columnCount() || nColumn >= kStoreEntries)
        return;
    QPrinterCfgParam* pStore = m_setup.Store();
    CheckCell(ui.q_tableVertical, nRow, nColumn, pStore->get_nVerticalArray(nColumn), kVerticalLow, kVerticalHigh,
              [=](int nValue) { return pStore->set_nVerticalArray(nColumn, nValue); });
}

void QPrinterParamSetting_Konica::slot_OverlapAdjustChanged(int nRow, int nColumn)
{
    if (!m_setup.IsSetUp() || nRow < 0 || nColumn < 0 || nColumn >= ui.q_tableOverlap->columnCount())
        return;
    const int nChannels = ChannelCount();
    // The same entry formula FillOverlapCells uses, so an edit stores where the cell was read
    // from.
    const int nEntry = nChannels * (nRow + 1) + nColumn;
    if (nChannels <= 0 || nEntry >= kStoreEntries)
        return;
    QPrinterCfgParam* pStore = m_setup.Store();
    CheckCell(ui.q_tableOverlap, nRow, nColumn, pStore->get_nVerticalArray(nEntry), kVerticalLow, kVerticalHigh,
              [=](int nValue) { return pStore->set_nVerticalArray(nEntry, nValue); });
}

void QPrinterParamSetting_Konica::slot_CaliTypeChange(int nIndex)
{
    // A type printer.ini did not take keeps the table of the stored type.
    if (!m_setup.IsSetUp() || !m_setup.Saved(m_setup.Store()->set_CalibrateType(nIndex)))
        return;
    // The colour combo is shown only after the store took the type.
    ui.q_lbColor->setVisible(nIndex == ColorCali);
    ui.q_comboCaliColor->setVisible(nIndex == ColorCali);
    // The offset table is rebuilt for the new type with the current colour.
    InitOffsetTable(nIndex, qMax(0, ui.q_comboCaliColor->currentIndex()));
}

void QPrinterParamSetting_Konica::slot_CaliColorChange(int nIndex)
{
    // The -1 a cleared combo reports is ignored.
    if (!m_setup.IsSetUp() || nIndex < 0)
        return;
    m_setup.Store()->setCalibrationSubType(nIndex);
    InitOffsetTable(m_setup.Store()->get_CalibrateType(), nIndex);
}

// ---------------------------------------------------------------------------------------------
// Bidirection, line width and steps

void QPrinterParamSetting_Konica::slot_TwoWayChange()
{
    int nValue = 0;
    // Text that does not parse stores nothing.
    if (!m_setup.IsSetUp() || !ParseInt(ui.q_lnTwoWay->text(), &nValue))
        return;
    int nGroup = 0;
    int nSpeed = 0;
    // The correction belongs to the stored resolution-and-speed pair, as in ShowStored.
    DpiSpeedPair(m_setup.Store()->get_CurrentDpiAndSpeed(), &nGroup, &nSpeed);
    if (nValue != m_setup.Store()->get_SpdRevise(nGroup, nSpeed))
        m_setup.Saved(m_setup.Store()->set_SpdRevise(nGroup, nSpeed, nValue));
}

void QPrinterParamSetting_Konica::slot_LineWidthChange()
{
    if (!m_setup.IsSetUp())
        return;
    // A stored 0 shows as 1: leaving the box unchanged must not store that 1.
    double dWidth = 0;
    // An unchanged box returns before the whole-number check, so the shown 1 of a stored 0 is
    // never written.
    if (!m_fields.Changed(ui.q_sbLineWidth))
        return;
    // A value outside 1..255 or not whole is refused through m_fields and stores nothing.
    if (!NumberFields::Whole(ui.q_sbLineWidth->value(), 1, 255, &dWidth)) {
        m_fields.Refuse(ui.q_sbLineWidth);
        return;
    }
    const int nValue = int(dWidth);
    // A width the file did not take is shown as stored again, not accepted.
    if (nValue != m_setup.Store()->get_LineWidth()
        && !m_setup.Saved(m_setup.Store()->set_LineWidth(static_cast<unsigned char>(nValue))))
        return;
    m_fields.Accept(ui.q_sbLineWidth);
}

void QPrinterParamSetting_Konica::slot_StandardChange()
{
    int nValue = 0;
    // A step of no length would stop the feed.
    if (!m_setup.IsSetUp() || !ParseInt(ui.q_lnStandardStep->text(), &nValue) || nValue <= 0)
        return;
    // Only a changed step is written.
    if (nValue != m_setup.Store()->get_nStepPerHead())
        m_setup.Saved(m_setup.Store()->set_nStepPerHead(nValue));
}

void QPrinterParamSetting_Konica::slot_StepLengthChanged()
{
    int nValue = 0;
    if (!m_setup.IsSetUp() || !ParseInt(ui.q_lnStepLength->text(), &nValue) || nValue <= 0)
        return;
    // The pass comes from the store, not the combo; the two agree once slot_ComBoxPassChange has
    // stored the pass.
    const int nPass = m_setup.Store()->get_nPass();
    if (nPass < 1 || nPass > kPassCount)
        return;
    if (nValue != m_setup.Store()->get_nPassStepArray(nPass - 1))
        m_setup.Saved(m_setup.Store()->set_nPassStepArray(nPass - 1, nValue));
}

void QPrinterParamSetting_Konica::slot_DpiSpeedChange(int nValue)
{
    // The index is stored first; a refused index leaves the two-way box as it was.
    if (!m_setup.IsSetUp() || nValue < 0 || !m_setup.Saved(m_setup.Store()->set_CurrentDpiAndSpeed(nValue)))
        return;
    int nGroup = 0;
    int nSpeed = 0;
    // Index 5 gives group 1, speed 2, whose correction the box then shows.
    DpiSpeedPair(nValue, &nGroup, &nSpeed);
    ui.q_lnTwoWay->setText(QString::number(m_setup.Store()->get_SpdRevise(nGroup, nSpeed)));
}

void QPrinterParamSetting_Konica::slot_ComBoxPassChange(int nValue)
{
    if (!m_setup.IsSetUp() || nValue < 0 || nValue >= kPassCount)
        return;
    // A pass the file did not take is not passed on to the job page.
    if (!m_setup.Saved(m_setup.Store()->set_nPass(nValue + 1)))
        return;
    // The step box follows the newly stored pass: index 0 is pass 1.
    ui.q_lnStepLength->setText(QString::number(m_setup.Store()->get_nPassStepArray(nValue)));
    emit signal_CurrentPassChange(nValue);
}

void QPrinterParamSetting_Konica::slot_updateCurrentPass(int nValue)
{
    if (!m_setup.IsSetUp() || nValue < 0 || nValue >= kPassCount)
        return;
    // A changed index reaches slot_ComBoxPassChange, which stores the pass and emits
    // signal_CurrentPassChange.
    ui.q_comboCurrentPass->setCurrentIndex(nValue);
    // The pass shown: the stored one again when the file did not take this one.
    ui.q_lnStepLength->setText(
        QString::number(m_setup.Store()->get_nPassStepArray(ui.q_comboCurrentPass->currentIndex())));
}

void QPrinterParamSetting_Konica::slot_SetStepLength()
{
    if (!m_setup.IsSetUp())
        return;
    // value(), not the text: the text has a decimal comma in some locales.
    const float fFineTune = float(ui.q_sbStepFineTune->value());
    // The combo index plus one is the pass; an empty combo gives 0 and returns below.
    const int nPass = ui.q_comboCurrentPass->currentIndex() + 1;
    if (nPass < 1 || nPass > kPassCount)
        return;
    const bool bFirstPass = nPass == 1;

    // Only the standard step, this pass's step, the vertical array and the current pair's
    // correction are copied; every other field stays zero.
    _CALIBRATION_SETTING block{};
    block.nStepPerHead = m_setup.Store()->get_nStepPerHead();
    block.nPassStepArray[nPass - 1] = m_setup.Store()->get_nPassStepArray(nPass - 1);
    for (int k = 0; k < kStoreEntries; ++k)
        block.nVerticalArray[k] = static_cast<qint16>(m_setup.Store()->get_nVerticalArray(k));
    int nGroup = 0;
    int nSpeed = 0;
    DpiSpeedPair(m_setup.Store()->get_CurrentDpiAndSpeed(), &nGroup, &nSpeed);
    block.cells[nGroup][nSpeed].SpdRevise = m_setup.Store()->get_SpdRevise(nGroup, nSpeed);

    // Pass 1 adjusts the standard step, any later pass its own entry of the pass array.
    const int nStep = GetStepReviseValue(fFineTune, nPass, &block, bFirstPass);
    // A step of no length is refused like text that does not parse.
    if (nStep <= 0)
        return;
    // A step the file did not take keeps the fine-tune, so the operator can try again.
    if (bFirstPass) {
        if (!m_setup.Saved(m_setup.Store()->set_nStepPerHead(nStep)))
            return;
        ui.q_lnStandardStep->setText(QString::number(nStep));
    } else {
        if (!m_setup.Saved(m_setup.Store()->set_nPassStepArray(nPass - 1, nStep)))
            return;
        ui.q_lnStepLength->setText(QString::number(nStep));
    }
    // The fine-tune is cleared only after the store took the new step.
    ui.q_sbStepFineTune->setValue(0.0);
}

void QPrinterParamSetting_Konica::slot_CaliSpeedChange(int nValue)
{
    // The store's answer goes to Saved like every other edit.
    if (m_setup.IsSetUp())
        m_setup.Saved(m_setup.Store()->set_nSpeed(nValue));
}

void QPrinterParamSetting_Konica::slot_MarginChange()
{
}

// ---------------------------------------------------------------------------------------------
// Calibration printing

void QPrinterParamSetting_Konica::slot_StartCalibrationPrint()
{
    if (!m_setup.IsSetUp())
        return;
    if (m_bCalibrating) {
        // The board abandons the pattern; the engine's answer then ends the running state.
        QThread::msleep(kStopDelayMs);
        Printer_Abort();
        // Makes the next end result read as terminated, whatever its code.
        m_bStopRequested = true;
        ui.q_btnCaliPrint->setText(tr("Print"));
        // The engine sees the board's end as a completed print: the display tells the job page
        // it is the operator's stop.
        if (QPrinterStatus::ReadOnce() == WB_STATUS_CALIBRATING)
            emit signal_updatePrinterStatus(WB_STATUS_TERMINATING);
        return;
    }

    // The button reads Stop while the height dialog is open and goes back to Print if the print is
    // not started.
    ui.q_btnCaliPrint->setText(tr("Stop"));
    bool bPrint = false;
    // The height dialog's answer comes back in bPrint; false sends no request.
    emit signal_ShowMeasureHeightDlg(bPrint);
    if (!bPrint) {
        ui.q_btnCaliPrint->setText(tr("Print"));
        return;
    }

    // The engine routes the board's percentages here once it has taken the request.
    m_setup.Store()->setCurCalibrationType(ui.q_comboCalibration->currentIndex());
    emit signal_ErrorMessage(0, tr("Start to print calibration image: %1").arg(ui.q_comboCalibration->currentText()),
                             QString());
    // Enters the running state before the request, so a second press takes the stop path.
    slot_updateCalibrationStatus(1);
    // A job at the engine keeps its own state on show; the engine refuses this request then.
    if (!JobAtEngine())
        emit signal_updatePrinterStatus(WB_STATUS_CALIBRATING);

    // The engine frees the job record before it answers; the job page frees the request.
    auto* pJob = new _JOB_INFO;
    // The request carries a job record of type 0.
    pJob->nJobType = 0;
    auto* pParam = new _stuTransParam;
    // One pointer slot, index 0, holding the job record.
    pParam->Init(1, _stuTransParam::TypePointer);
    pParam->SetPointer(pJob, 0);
    emit signal_calibrationRequest(EngineProtocol::ePrint_Calibration, pParam);
}

void QPrinterParamSetting_Konica::slot_updateCalibrationStatus(int nResult)
{
    // 1 starts the running state; 3, 4 and 5 end it; 6 disables the button; other codes change
    // nothing.
    switch (nResult) {
    case 1:
        m_bCalibrating = true;
        m_bStopRequested = false;
        // Repaints at once so the new state shows before the request is sent.
        ui.q_btnCaliPrint->repaint();
        ui.q_lbCaliPrint->setText(tr("Start Calibration printing..."));
        ui.q_lbCaliPrint->repaint();
        break;
    case 3:
    case 4:
    case 5:
        // Only the first end result of a running print changes the label; later ones just reset
        // the button.
        if (m_bCalibrating) {
            m_bCalibrating = false;
            // A stop pressed before a result 3 still reads as terminated.
            if (m_bStopRequested || nResult == 4) {
                // A stopped print ends as stopped, whatever the engine made of the board's end.
                ui.q_lbCaliPrint->setText(tr("Calibration printing was terminated."));
                ui.q_lbCaliPercent->clear();
            } else if (nResult == 3) {
                ui.q_lbCaliPrint->setText(tr("Calibration printing is finished successfully."));
                ui.q_lbCaliPercent->clear();
            } else {
                // A failure keeps the last percentage on show.
                ui.q_lbCaliPrint->setText(tr("Calibration printing is failed."));
            }
        }
        // Every end code re-enables the button and sets it back to Print.
        m_bStopRequested = false;
        ui.q_btnCaliPrint->setEnabled(true);
        ui.q_btnCaliPrint->setText(tr("Print"));
        break;
    case 6:
        // Only codes 3 to 5 enable the button again after this.
        m_bCalibrating = false;
        m_bStopRequested = false;
        ui.q_btnCaliPrint->setEnabled(false);
        break;
    default:
        break;
    }
}

void QPrinterParamSetting_Konica::slot_UpdateCalibrationPrintPercent(int nPercent)
{
    // A value of 42 shows as "42%".
    ui.q_lbCaliPercent->setText(QStringLiteral("%1%").arg(nPercent));
}
