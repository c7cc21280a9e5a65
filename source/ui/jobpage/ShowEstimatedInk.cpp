/*
 * Fills the estimated-ink window. Initialize takes the shared settings store and makes the job
 * table stretched and read-only. ClearJobList empties the table and relabels the length column for
 * the current unit. AddJobRow adds one job's base name and printed length, and SetInkAmount writes
 * one colour's label. Lengths come from the print header and repeat settings through
 * JobLengthText, in the unit read from the store at each call.
 */
#include "ShowEstimatedInk.h"

#include "NoFocusDelegate.h"
#include "QPrinterCfgParam.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidgetItem>

#include <cmath>

ShowEstimatedInk::ShowEstimatedInk(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
}

ShowEstimatedInk::~ShowEstimatedInk()
{
    if (m_pCfgParam)
        m_pCfgParam->Release();
    m_pCfgParam = nullptr;
}

int ShowEstimatedInk::Initialize()
{
    // The store is looked up only while none is held, and the error code from GetInstance is not
    // checked. If it returns null, SystemOfUnit falls back to metres.
    if (!m_pCfgParam) {
        int err = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&err, 0);
    }
    QTableWidget* table = m_ui.q_tabWidtFilesList;
    QHeaderView* header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Stretch);
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is the delegate's parent, so Qt deletes the delegate with the table.
    table->setItemDelegate(new NoFocusDelegate(table));
    return 0;
}

int ShowEstimatedInk::SystemOfUnit() const
{
    // Without a store the lengths are shown in metres.
    return m_pCfgParam ? m_pCfgParam->get_systemofunit() : 0;
}

QString ShowEstimatedInk::JobLengthText(const _PRNFILE_INFO& prnFile, int systemOfUnit)
{
    const double lines = prnFile.PrtHeader.nHeight;
    const double ydpi = prnFile.PrtHeader.nYDPI;
    // A header without lines or resolution has no image height; it prints nothing.
    const double d = (lines > 0 && ydpi > 0) ? lines / ydpi * kMmPerInch : 0.0;
    double length = 0.0;
    // d is the image height in millimetres, since dividing by 1000 gives metres and by 304.8 gives
    // feet. By copy, the length is copies times d. Otherwise n is (YCycleLength+YCycleSpace)/d
    // rounded up. For d=100, YCycleLength=1000, YCycleSpace=20: n=trunc(1119/100)=11 and
    // length=1000-20*10=800, shown as 0.80 m or 2.62 ft.
    if (d > 0.0) {
        if (prnFile.YCycleByCopy) {
            length = prnFile.YCycleTimes * d;
        } else {
            const double n = std::trunc((prnFile.YCycleLength + prnFile.YCycleSpace + d - 1) / d);
            length = prnFile.YCycleLength - prnFile.YCycleSpace * (n - 1);
        }
    }
    const double value = systemOfUnit == 1 ? length / 304.8 : length / 1000.0;
    QString text;
    text.setNum(value, 'f', 2);
    return text;
}

void ShowEstimatedInk::AddJobRow(_PRNFILE_INFO prnFile, int row)
{
    QTableWidget* table = m_ui.q_tabWidtFilesList;
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(prnFile.PrnFileInfo.baseName()));
    table->setItem(row, 1, new QTableWidgetItem(JobLengthText(prnFile, SystemOfUnit())));
}

void ShowEstimatedInk::ClearJobList()
{
    QTableWidget* table = m_ui.q_tabWidtFilesList;
    // clearContents leaves empty rows behind; setting the count to 0 removes them so the next
    // AddJobRow can insert at row 0.
    table->clearContents();
    table->setRowCount(0);
    const QString title = SystemOfUnit() == 1 ? tr("Actual Image Len(ft)") : tr("Actual Image Len(m)");
    // The form's header item of column 1 is reused if it exists, otherwise one is created.
    if (QTableWidgetItem* item = table->horizontalHeaderItem(1))
        item->setText(title);
    else
        table->setHorizontalHeaderItem(1, new QTableWidgetItem(title));
}

void ShowEstimatedInk::SetInkAmount(int colour, QString text)
{
    QLabel* const labels[8] = {
        m_ui.q_lbestimatedInkCost_0, m_ui.q_lbestimatedInkCost_1, m_ui.q_lbestimatedInkCost_2,
        m_ui.q_lbestimatedInkCost_3, m_ui.q_lbestimatedInkCost_4, m_ui.q_lbestimatedInkCost_5,
        m_ui.q_lbestimatedInkCost_6, m_ui.q_lbestimatedInkCost_7,
    };
    // An index outside 0..7 is ignored instead of reading past the array.
    if (colour < 0 || colour > 7)
        return;
    labels[colour]->setText(text);
}
