/*
 * Maintenance page for the print heads, with one column per head in each table. The temperature
 * table has row 0 as read and row 1 as set; the voltage table has k adjust rows followed by k base
 * rows. Initialize acquires the settings store through m_setup, fills both tables from the head
 * records and then has the edit and button slots connected. An edited cell is checked against the
 * store's limits and written to the store by CheckEditedCell. Buttons emit signal_maintainRequest
 * with a parameter block, and maintainResponse later writes the engine's answer into the tables
 * and the status labels using the texts from Texts().
 */
#include "QHeadparameter_Konica.h"

#include "CommandTexts.h"
#include "EngineProtocol.h"
#include "HeadRecords.h"
#include "NumberFields.h"
#include "QErrorString.h"
#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <JobPrint.h>
#include <JobPrintRecords.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

using namespace HeadLayout;

constexpr int kMaxColors = 8;
constexpr int kColumnWidth = 65;
constexpr int kHeadsPerBoard = 8;
constexpr int kAllHeads = 255;

QString OneDecimal(double dValue)
{
    return QStringLiteral("%1").arg(dValue, 0, 'f', 1);
}

// A board value that is not a number is no value: it is shown as one out of its limits.
QString BoardValueText(double dValue)
{
    return std::isfinite(dValue) ? OneDecimal(dValue) : QStringLiteral("--");
}

bool OutOfLimits(double dValue, double dMin, double dMax)
{
    // NaN and infinity count as outside the limits, so the answers show them as "--" rather than
    // as numbers.
    return !std::isfinite(dValue) || dValue > dMax || dValue < dMin;
}

// "2(KM1024)": the column and the head's name, which need not end within its 16 bytes.
QString ColumnHeader(int nColumn, const _REALTIME_INFO& head)
{
    const char* name = head.szHeadName;
    // The terminator is looked for only inside the array, so a name filling every byte ends at the
    // array's end instead of being read past it.
    const auto length = std::find(name, name + sizeof(head.szHeadName), '\0') - name;
    return QStringLiteral("%1(%2)").arg(nColumn).arg(QString::fromUtf8(name, int(length)));
}

QTableWidgetItem* NewCell(const QString& strText, bool bEditable = true)
{
    auto* pItem = new QTableWidgetItem(strText);
    // A read-only cell loses only the editable flag and can still be selected.
    if (!bEditable)
        pItem->setFlags(pItem->flags() & ~Qt::ItemIsEditable);
    return pItem;
}

// Puts a text into a cell without counting it as the operator's edit.
void SetCellText(QTableWidget* pTable, int nRow, int nColumn, const QString& strText)
{
    // A missing item is created, so the call also works on a freshly cleared table.
    const QSignalBlocker blocker(pTable);
    QTableWidgetItem* pItem = pTable->item(nRow, nColumn);
    if (pItem)
        pItem->setText(strText);
    else
        pTable->setItem(nRow, nColumn, new QTableWidgetItem(strText));
}

} // namespace

QHeadparameter_Konica::QHeadparameter_Konica(QWidget* parent) : QWidget(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
}

QHeadparameter_Konica::~QHeadparameter_Konica()
{
    // DeInitialize nulls the service pointer after releasing it, so a later call skips that
    // release.
    DeInitialize();
}

int QHeadparameter_Konica::Initialize()
{
    // A failed acquire returns its own code and leaves the page untouched.
    if (const int nErr = m_setup.Acquire())
        return nErr;
    if (!m_pErrorString) {
        m_pErrorString = QErrorString::GetInstance();
        // Without the error-string service the page is disabled and Initialize returns 201.
        if (!m_pErrorString) {
            emit signal_ErrorMessage(210, QStringLiteral("QErrorString"),
                                     QStringLiteral("QHeadparameter_Konica::Initialize"));
            setEnabled(false);
            return 201;
        }
    }

    // When a value is not saved, the set temperatures are shown again from the store, and the
    // callback's text is emitted as an error message.
    m_setup.OnUnsaved([this] { ShowSetTemperatures(); },
                      [this](const QString& strText) { emit signal_ErrorMessage(2, strText, QString()); });
    // refill lives until Initialize returns, so it spans both table fills.
    const PageSetup::Refill refill(m_setup);
    InitTemperatureTable();
    InitVoltageTable();

    m_setup.ConnectOnce([this] {
        using P = QHeadparameter_Konica;
        PageSetup& w = m_setup;
        w.Connect(ui.q_tableTemperature, &QTableWidget::cellChanged, this, &P::slot_HeadTemperatureChanged);
        w.Connect(ui.q_tableVoltage, &QTableWidget::cellChanged, this, &P::slot_HeadVoltageChanged);
        w.Clicked(ui.q_btnReadTemp, this, &P::slot_ReadTemperature);
        w.Clicked(ui.q_btnWriteTemp, this, &P::slot_WriteTemperature);
        w.Clicked(ui.q_btnReadVoltage, this, &P::slot_ReadBaseVoltage);
        w.Clicked(ui.q_btnWriteVoltage, this, &P::slot_WriteAdjustVoltage);
        w.Clicked(ui.pushBtn_OpenWave, this, &P::slot_LoadWaveFile);
        w.Clicked(ui.pushBtn_WriteWave, this, &P::slot_WriteWave);
        w.Clicked(ui.pushBtn_WriteAllWave, this, &P::slot_WriteWaveAll);
    });
    return 0;
}

void QHeadparameter_Konica::DeInitialize()
{
    m_setup.Release();
    if (m_pErrorString) {
        m_pErrorString->Release();
        m_pErrorString = nullptr;
    }
}

int QHeadparameter_Konica::StoredHeadCount() const
{
    // Without a store the count is 0, so the read and write commands ask for no values; a stored
    // count is clamped to 0..JP_MAX_HEADS.
    return m_setup.IsSetUp() ? std::clamp(m_setup.Store()->get_HeadCount(), 0, JP_MAX_HEADS) : 0;
}

int QHeadparameter_Konica::PiecesPerHead() const
{
    // One piece per head is assumed while no store is set up.
    return m_setup.IsSetUp() ? HeadLayout::PiecesPerHead(m_setup.Store()->get_PieceOfHead()) : 1;
}

// ---------------------------------------------------------------------------------------------
// Tables

int QHeadparameter_Konica::InitTemperatureTable()
{
    QTableWidget* pTable = ui.q_tableTemperature;
    // Placing the cells is no edit of the operator's: nothing is stored.
    const QSignalBlocker blocker(pTable);
    // The row count of this table comes from the form and is not set here.
    pTable->clear(); // items and header texts; the counts stay
    HeadRecords heads;
    // A failed read leaves the table cleared and returns 200. A colour count above kMaxColors also
    // leaves it empty and returns the store's settings error.
    if (!ReadHeads(heads, m_nHeadNum, kMaskTemperatures))
        return 200;
    if (!m_setup.IsSetUp() || m_setup.Store()->get_m_nColorNum() > kMaxColors)
        return QPrinterCfgParam::kErrSettings;

    pTable->setVerticalHeaderLabels({tr("Read"), tr("Set")});
    pTable->setColumnCount(m_nHeadNum);
    pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pTable->verticalHeader()->setMinimumWidth(98);
    QStringList headers;
    for (int c = 0; c < m_nHeadNum; ++c) {
        pTable->setColumnWidth(c, kColumnWidth);
        headers << ColumnHeader(c, heads[size_t(c)]);
        // Row 0 holds the read temperature and is read-only; it shows "--" when the value is not
        // finite.
        pTable->setItem(0, c, NewCell(BoardValueText(double(heads[size_t(c)].fCurTemperature)), false));
    }
    pTable->setHorizontalHeaderLabels(headers);
    // Row 1 is filled from the store and is the only temperature row the edit slot keeps.
    ShowSetTemperatures();
    return 0;
}

void QHeadparameter_Konica::ShowSetTemperatures()
{
    // Columns beyond the stored entries or beyond the table are left unchanged.
    const int nCount = std::min({m_nHeadNum, ui.q_tableTemperature->columnCount(), int(kSetTemperatureEntries)});
    for (int c = 0; c < nCount; ++c)
        SetCellText(ui.q_tableTemperature, 1, c, OneDecimal(m_setup.Store()->get_cTemperatureSet(c)));
}

int QHeadparameter_Konica::InitVoltageTable()
{
    QTableWidget* pTable = ui.q_tableVoltage;
    const QSignalBlocker blocker(pTable);
    pTable->clear();
    HeadRecords heads;
    if (!ReadHeads(heads, m_nHeadNum, kMaskVoltages))
        return 200;
    if (!m_setup.IsSetUp() || m_setup.Store()->get_m_nColorNum() > kMaxColors)
        return QPrinterCfgParam::kErrSettings;
    // With k = 2 the rows are adjust 0, adjust 1, base 0 and base 1, labelled "Adjust Voltage",
    // empty, "Base Voltage", empty.
    const int k = PiecesPerHead();

    // The head's k adjust voltages, then its k base voltages; each group named on its first row.
    QStringList rowLabels;
    for (int r = 0; r < 2 * k; ++r)
        rowLabels << (r == 0 ? tr("Adjust Voltage") : r == k ? tr("Base Voltage") : QString());
    pTable->setColumnCount(m_nHeadNum);
    pTable->setRowCount(2 * k);
    pTable->setVerticalHeaderLabels(rowLabels);
    pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pTable->verticalHeader()->setMinimumWidth(60);
    QStringList headers;
    for (int r = 0; r < 2 * k; ++r) {
        for (int c = 0; c < m_nHeadNum; ++c) {
            const _REALTIME_INFO& head = heads[size_t(c)];
            if (r == 0) {
                // Column widths and header texts are set once per column, during the first row's
                // pass.
                pTable->setColumnWidth(c, kColumnWidth);
                headers << ColumnHeader(c, head);
            }
            const float value = r < k ? head.fAdjustVoltage[r] : head.fBaseVoltage[r - k];
            // Every cell is editable, but slot_HeadVoltageChanged stores only the adjust rows.
            pTable->setItem(r, c, NewCell(BoardValueText(double(value))));
        }
    }
    pTable->setHorizontalHeaderLabels(headers);
    return 0;
}

void QHeadparameter_Konica::slot_RefreshHeadUI()
{
    InitTemperatureTable();
    InitVoltageTable();
}

void QHeadparameter_Konica::CheckEditedCell(QTableWidget* pTable, int nRow, int nColumn, double dOld, double dMin,
                                            double dMax, const std::function<bool(double)>& store)
{
    QTableWidgetItem* pItem = pTable->item(nRow, nColumn);
    const QString strText = pItem ? pItem->text() : QString();
    bool bOk = false;
    const double dValue = strText.toDouble(&bOk);
    // Empty, non-numeric, infinite or NaN text, and values outside dMin..dMax, restore the old
    // value. With limits 20..60 and old value 35, typing 70 shows 35.0 again.
    if (strText.isEmpty() || !bOk || !std::isfinite(dValue) || dValue < dMin || dValue > dMax) {
        SetCellText(pTable, nRow, nColumn, OneDecimal(dOld));
        return;
    }
    // A valid value is rewritten with one decimal, so 36.27 shows as 36.3.
    SetCellText(pTable, nRow, nColumn, OneDecimal(dValue));
    // A value typed as it was shown is no change.
    if (NumberFields::Rounded(dValue, 1) == NumberFields::Rounded(dOld, 1))
        return;
    // A value printer.ini did not take is shown no longer: the store kept dOld.
    if (!m_setup.Saved(store(dValue)))
        SetCellText(pTable, nRow, nColumn, OneDecimal(dOld));
}

void QHeadparameter_Konica::slot_HeadTemperatureChanged(int nRow, int nColumn)
{
    // Only row 1 is handled; row 0 is read-only and refilled from answers. The old value and the
    // limits are read from the store at each edit.
    if (!m_setup.IsSetUp() || nRow != 1 || nColumn < 0 || nColumn >= kSetTemperatureEntries)
        return;
    CheckEditedCell(ui.q_tableTemperature, nRow, nColumn, m_setup.Store()->get_cTemperatureSet(nColumn),
                    m_setup.Store()->get_MinTemperature(), m_setup.Store()->get_MaxTemperature(),
                    [this, nColumn](double dValue) { return m_setup.Store()->set_cTemperatureSet(nColumn, dValue); });
}

void QHeadparameter_Konica::slot_HeadVoltageChanged(int nRow, int nColumn)
{
    // Only the adjust voltages of the head's own channels are kept; other rows stay as typed.
    const int k = PiecesPerHead();
    if (!m_setup.IsSetUp() || nRow < 0 || nRow >= k || nColumn < 0)
        return;
    // The store index is VoltageEntry(nColumn, nRow, k); an index at or above kVoltageEntries is
    // dropped.
    const int nIndex = VoltageEntry(nColumn, nRow, k);
    if (nIndex >= kVoltageEntries)
        return;
    CheckEditedCell(ui.q_tableVoltage, nRow, nColumn, m_setup.Store()->get_cVoltage(nIndex),
                    m_setup.Store()->get_MinVoltage(), m_setup.Store()->get_MaxVoltage(),
                    [this, nIndex](double dValue) { return m_setup.Store()->set_cVoltage(nIndex, dValue); });
}

// ---------------------------------------------------------------------------------------------
// Commands

void QHeadparameter_Konica::SendDoubles(int nCommandID, int nCount)
{
    if (!m_setup.IsSetUp())
        return;
    // The block holds nCount doubles for the answer and is not deleted here; it travels with the
    // signal. Without a store nothing is sent, yet the calling slots still show their busy text.
    auto* pParam = new _stuTransParam;
    pParam->Init(nCount, _stuTransParam::TypeDouble);
    emit signal_maintainRequest(nCommandID, pParam);
}

void QHeadparameter_Konica::slot_ReadTemperature()
{
    SendDoubles(WB_CMD_READ_TEMPERATURE, StoredHeadCount());
    ShowCommandBusyText(WB_CMD_READ_TEMPERATURE, ui.q_lbTemperature);
}

void QHeadparameter_Konica::slot_WriteTemperature()
{
    SendDoubles(WB_CMD_WRITE_TEMPERATURE, StoredHeadCount());
    ShowCommandBusyText(WB_CMD_WRITE_TEMPERATURE, ui.q_lbTemperature);
}

void QHeadparameter_Konica::slot_ReadBaseVoltage()
{
    // The engine answers four base voltages per head.
    SendDoubles(WB_CMD_READ_BASE_VOLTAGE, StoredHeadCount() * kBaseVoltagesPerHead);
    ShowCommandBusyText(WB_CMD_READ_BASE_VOLTAGE, ui.q_lbVoltage);
}

void QHeadparameter_Konica::slot_WriteAdjustVoltage()
{
    SendDoubles(WB_CMD_WRITE_ADJUST_VOLTAGE, StoredHeadCount());
    ShowCommandBusyText(WB_CMD_WRITE_ADJUST_VOLTAGE, ui.q_lbVoltage);
}

void QHeadparameter_Konica::slot_LoadWaveFile()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Open Wave Files"), m_strWaveFile, tr("Upgrade File (*.bin)"));
    // Cancel keeps the previous file. When several files are chosen only the first is kept, and
    // the dialog opens at the last path.
    if (files.isEmpty())
        return;
    m_strWaveFile = QFileInfo(files.first()).absoluteFilePath();
    ui.lineEdit_WavePath->setText(m_strWaveFile);
}

void QHeadparameter_Konica::SendWave(int nHeadIndex)
{
    if (!m_setup.IsSetUp())
        return;
    // The engine reads the file from the store; the text field only shows it.
    m_setup.Store()->setWaveformFile(m_strWaveFile);
    auto* pParam = new _stuTransParam;
    pParam->Init(1, _stuTransParam::TypeInt);
    // A single int, the head index, at position 0.
    pParam->SetInt(nHeadIndex, 0);
    emit signal_maintainRequest(WB_CMD_WRITE_WAVE, pParam);
    ShowCommandBusyText(WB_CMD_WRITE_WAVE, ui.label_Notice);
}

void QHeadparameter_Konica::slot_WriteWave()
{
    // No selection (-1) counts as index 0, and board 1 with head 3 gives 1 * 8 + 3 = 11.
    const int nBoard = std::max(ui.comboBox_HeadBoardSeq->currentIndex(), 0);
    const int nHead = std::max(ui.comboBox_HeadSeq->currentIndex(), 0);
    SendWave(nBoard * kHeadsPerBoard + nHead);
}

void QHeadparameter_Konica::slot_WriteWaveAll()
{
    // kAllHeads is sent in place of a single head index.
    SendWave(kAllHeads);
}

// Busy, success and failure texts of the head commands.
const CommandTextTable& QHeadparameter_Konica::Texts()
{
    // Each row is keyed by command ID and gives busy, success and failure texts. QT_TR_NOOP only
    // marks them for translation, and some rows carry no success or failure text.
    static const CommandTexts rows[] = {
        {WB_CMD_READ_TEMPERATURE, QT_TR_NOOP("Reading temperature..."),
         QT_TR_NOOP("Temperature reading is successfully."), QT_TR_NOOP("Temperature reading is failed!--%1"), nullptr},
        {WB_CMD_WRITE_TEMPERATURE, QT_TR_NOOP("Writing temperature..."),
         QT_TR_NOOP("Temperature writing is successfully."), QT_TR_NOOP("Temperature writing is failed!--%1"), nullptr},
        {WB_CMD_READ_BASE_VOLTAGE, QT_TR_NOOP("Reading Voltage offset..."),
         QT_TR_NOOP("Voltage reading is successfully."), QT_TR_NOOP("Voltage reading is failed!--%1"), nullptr},
        {WB_CMD_WRITE_ADJUST_VOLTAGE, QT_TR_NOOP("Writing Voltage adjust value..."),
         QT_TR_NOOP("Voltage writing is successfully."), QT_TR_NOOP("Voltage writing is failed!--%1"), nullptr},
        {WB_CMD_READ_WAVEFORM, QT_TR_NOOP("Reading waveform..."), nullptr, nullptr, nullptr},
        {WB_CMD_WRITE_WAVEFORM, QT_TR_NOOP("Writing waveform..."), nullptr, nullptr, nullptr},
        {WB_CMD_READ_HEAD_INFO, QT_TR_NOOP("Read head information..."), QT_TR_NOOP("Upgrade Wave is finished."),
         QT_TR_NOOP("Upgrade Wave is failed."), nullptr},
        {WB_CMD_WRITE_WAVE, QT_TR_NOOP("Upgrading Wave..."), QT_TR_NOOP("Upgrade Wave is finished."),
         QT_TR_NOOP("Upgrade Wave is failed."), nullptr},
    };
    // Built on the first call and shared afterwards; the class name is passed together with the
    // rows.
    static const CommandTextTable table(staticMetaObject.className(), rows);
    return table;
}

void QHeadparameter_Konica::ShowCommandBusyText(int nCommandID, QLabel* pLabel)
{
    // A null label is skipped.
    if (pLabel)
        pLabel->setText(Texts().Busy(nCommandID));
}

// ---------------------------------------------------------------------------------------------
// Answers

void QHeadparameter_Konica::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    // A missing parameter block counts as success with code 0; otherwise the first result is the
    // engine's code.
    const int nCode = pParam ? pParam->GetResult(0) : 0;
    const bool bOk = nCode == 0;
    QString strError = UnknownErrorCode();
    // Only codes below QErrorString::MainCount are looked up; any other code keeps
    // UnknownErrorCode().
    if (!bOk && nCode < QErrorString::MainCount && m_pErrorString)
        strError = m_pErrorString->GetErrorString(nCode);

    // The table's outcome text is the default, and the read cases below may replace it with a more
    // specific message.
    QString strText = Texts().Outcome(nCommandID, bOk, strError);
    QLabel* pLabel = nullptr;
    switch (nCommandID) {
    case WB_CMD_READ_TEMPERATURE: {
        pLabel = ui.q_lbTemperature;
        if (!bOk || !m_setup.IsSetUp() || !pParam)
            break;
        const double dMin = m_setup.Store()->get_MinTemperature();
        const double dMax = m_setup.Store()->get_MaxTemperature();
        // Reads one value per head, and a missing value ends the loop with a failure text. Values
        // past the table's columns are read but not shown, and an out-of-limit value shows "--". A
        // later good value does not clear an earlier warning.
        for (int i = 0; i < m_nHeadNum; ++i) {
            double dValue = 0.0;
            if (!pParam->GetDouble(&dValue, i)) {
                strText = tr("Temperature reading is failed! --return Value is abnormal!");
                break;
            }
            if (i >= ui.q_tableTemperature->columnCount())
                continue;
            if (OutOfLimits(dValue, dMin, dMax)) {
                strText = tr("some heads temperature is abnormal!");
                SetCellText(ui.q_tableTemperature, 0, i, QStringLiteral("--"));
            } else {
                SetCellText(ui.q_tableTemperature, 0, i, OneDecimal(dValue));
            }
        }
        break;
    }
    case WB_CMD_WRITE_TEMPERATURE:
        pLabel = ui.q_lbTemperature;
        break;
    case WB_CMD_HEAD_VOLTAGE:
        pLabel = ui.q_lbVoltage;
        break;
    case WB_CMD_READ_BASE_VOLTAGE: {
        pLabel = ui.q_lbVoltage;
        if (!bOk || !m_setup.IsSetUp() || !pParam)
            break;
        const double dMin = m_setup.Store()->get_MinVoltageBase();
        const double dMax = m_setup.Store()->get_MaxVoltageBase();
        const int k = PiecesPerHead();
        QTableWidget* pTable = ui.q_tableVoltage;
        bool bStop = false;
        // Four values per head in the answer; the table shows the head's own k channels, base
        // voltage j in row k + j.
        for (int head = 0; head < m_nHeadNum && !bStop; ++head) {
            for (int j = 0; j < k; ++j) {
                double dValue = 0.0;
                if (!pParam->GetDouble(&dValue, BaseVoltageIndex(head, j))) {
                    strText = tr("Voltage reading is failed, --return Value is abnormal!");
                    bStop = true;
                    break;
                }
                const int nRow = k + j;
                // Values with no cell are still range-checked, so they can still set the warning
                // text.
                const bool bHasCell = nRow < pTable->rowCount() && head < pTable->columnCount();
                if (OutOfLimits(dValue, dMin, dMax)) {
                    strText = tr("Some heads voltage can't be read! --return Value is abnormal!");
                    if (bHasCell)
                        SetCellText(pTable, nRow, head, QStringLiteral("--"));
                } else if (bHasCell) {
                    SetCellText(pTable, nRow, head, OneDecimal(dValue));
                }
            }
        }
        break;
    }
    case WB_CMD_WRITE_ADJUST_VOLTAGE:
        pLabel = ui.q_lbVoltage;
        break;
    case WB_CMD_READ_HEAD_INFO:
    case WB_CMD_WRITE_WAVE:
        pLabel = ui.label_Notice;
        break;
    // Command IDs not listed here leave every label unchanged.
    default:
        return;
    }
    if (pLabel)
        pLabel->setText(strText);
}
