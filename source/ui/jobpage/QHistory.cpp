#include "QHistory.h"

#include "DialogFolder.h"
#include "ParvexMessage.h"
#include "PrnFileInfo.h"
#include "QPrinterCfgParam.h"
#include "SaveWholeFile.h"

#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidgetItem>
#include <QTextCodec>

#include "ProgramLog.h"

namespace {

enum HistoryColumn { ColCheck = 0, ColFileName = 1, ColPrintDate = 2, ColPrintTime = 3 };

const int kColumnWidths[] = {30, 400, 100, 100};

const char kExportCodec[] = "GB2312";

// The export is text, so it gets the extension that spreadsheet programs open text tables
// under: the chosen name's extension is replaced, a name without one gets it added. A dot in
// a folder name or at the start of the name is no extension.
QString TextExportPath(const QString& strChosen)
{
    const int nSlash = strChosen.lastIndexOf(QLatin1Char('/'));
    const int nDot = strChosen.lastIndexOf(QLatin1Char('.'));
    if (nDot > nSlash + 1)
        return strChosen.left(nDot) + QStringLiteral(".xls");
    return strChosen + QStringLiteral(".xls");
}

} // namespace

QHistory::QHistory(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
}

QHistory::~QHistory()
{
    DeInit();
}

void QHistory::Init(QList<_PRNFILE_INFO>* pFinishedList)
{
    // The dialog keeps the store alive while it is open, like every other page of the program.
    if (!m_pCfgParam) {
        int nErr = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    }

    ui.q_tbWgtHistoryList->setFont(QFont(QStringLiteral("Helvetica")));
    for (int c = 0; c < int(sizeof kColumnWidths / sizeof kColumnWidths[0]); ++c)
        ui.q_tbWgtHistoryList->setColumnWidth(c, kColumnWidths[c]);
    ui.q_tbWgtHistoryList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui.q_tbWgtHistoryList->setSelectionMode(QAbstractItemView::SingleSelection);

    ui.q_btnDelete->setEnabled(false);
    ui.q_btnDelete->hide();

    FillHistoryTable(pFinishedList ? *pFinishedList : QList<_PRNFILE_INFO>());

    connect(ui.q_btnExport, &QPushButton::clicked, this, &QHistory::slot_Export);
    connect(ui.q_btnActivate, &QPushButton::clicked, this, &QHistory::slot_Activate);
    connect(ui.q_btnDelete, &QPushButton::clicked, this, &QHistory::slot_Delete);
    connect(ui.q_btnClear, &QPushButton::clicked, this, &QHistory::slot_Clear);

    ui.q_btnActivate->hide();
}

void QHistory::DeInit()
{
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QHistory::FillHistoryTable(const QList<_PRNFILE_INFO>& finishedList)
{
    const int n = finishedList.size();
    m_nRowCount = n;
    ui.q_tbWgtHistoryList->setRowCount(n);
    // The list is oldest first; the newest job goes on top.
    for (int r = 0; r < n; ++r)
        AddHistoryRow(finishedList.at(n - 1 - r), r);
}

void QHistory::AddHistoryRow(const _PRNFILE_INFO& prnFile, int nRow)
{
    QTableWidget* pTable = ui.q_tbWgtHistoryList;

    auto* pCheck = new QTableWidgetItem();
    pCheck->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    pCheck->setCheckState(Qt::Unchecked);
    pTable->setItem(nRow, ColCheck, pCheck);

    const QString texts[] = {prnFile.PrnFileInfo.absoluteFilePath(), prnFile.PrintDate, prnFile.PrintTime};
    for (int i = 0; i < 3; ++i) {
        auto* pLabel = new QLabel(texts[i], pTable);
        // Paths and stored texts are shown as they are, never read as markup.
        pLabel->setTextFormat(Qt::PlainText);
        pTable->setCellWidget(nRow, ColFileName + i, pLabel);
    }
}

QString QHistory::CellText(int nRow, int nColumn) const
{
    const auto* pLabel = qobject_cast<const QLabel*>(ui.q_tbWgtHistoryList->cellWidget(nRow, nColumn));
    return pLabel ? pLabel->text() : QString();
}

void QHistory::slot_Clear()
{
    // The rows stay, empty; the owner empties its list and the job list file.
    ui.q_tbWgtHistoryList->clearContents();
    emit signal_ClearFinishedPrnFiles();
}

void QHistory::slot_Activate()
{
    for (int r = 0; r < m_nRowCount; ++r) {
        const QTableWidgetItem* pCheck = ui.q_tbWgtHistoryList->item(r, ColCheck);
        if (pCheck && pCheck->checkState() == Qt::Checked)
            emit signal_ActivateFinishedPrnFile(m_nRowCount - 1 - r);
    }
}

void QHistory::slot_Delete()
{
    int r = 0;
    while (r < m_nRowCount) {
        const QTableWidgetItem* pCheck = ui.q_tbWgtHistoryList->item(r, ColCheck);
        if (!pCheck || pCheck->checkState() != Qt::Checked) {
            ++r;
            continue;
        }
        const int nIndex = m_nRowCount - 1 - r;
        --m_nRowCount;
        ui.q_tbWgtHistoryList->removeRow(r);
        // The row below has moved up into r and is looked at next.
        emit signal_DeleteFinishedPrnFile(nIndex);
    }
}

void QHistory::slot_Export()
{
    const QString strChosen = QFileDialog::getSaveFileName(
        ui.q_tbWgtHistoryList, tr("Save as"), DialogStartFolder(QStandardPaths::DocumentsLocation),
        QStringLiteral("Excel文件(*.xlsx)"));
    if (strChosen.isEmpty())
        return;

    // No spreadsheet program can be driven here, so the history goes out as a text table.
    const QString strPath = TextExportPath(strChosen);
    ParvexMessage tips;
    tips.SetMessage(tr("Export Tips"), tr("Excel is not detected, the export file will be saved as text-based format."),
                    ParvexMessage::OneButton);
    tips.SetYesButtonText(tr("OK"));
    tips.exec();

    WriteTextExport(strPath);
}

bool QHistory::WriteTextExport(const QString& strPath)
{
    const QTableWidget* pTable = ui.q_tbWgtHistoryList;
    const int nRows = pTable->rowCount();
    const int nColumns = pTable->columnCount();

    QStringList lines;
    QString strLine = tr("No.") + QLatin1Char('\t');
    for (int c = 1; c < nColumns; ++c) {
        const QTableWidgetItem* pHeader = pTable->horizontalHeaderItem(c);
        strLine += (pHeader ? pHeader->text() : QString()) + QLatin1Char('\t');
    }
    lines << strLine;

    // A row emptied by Clear ends the table.
    for (int r = 0; r < nRows; ++r) {
        strLine = QString::number(r + 1) + QLatin1Char('\t');
        bool bComplete = true;
        for (int c = 1; c < nColumns && bComplete; ++c) {
            if (!pTable->cellWidget(r, c))
                bComplete = false;
            else
                strLine += CellText(r, c) + QLatin1Char('\t');
        }
        if (!bComplete)
            break;
        lines << strLine;
    }

    QString strError;
    QTextCodec* pCodec = QTextCodec::codecForName(kExportCodec);
    if (!pCodec)
        strError = tr("the code page %1 is not available").arg(QLatin1String(kExportCodec));
    else if (SaveWholeFile(strPath, pCodec->fromUnicode(lines.join(QStringLiteral("\r\n"))), &strError))
        return true;

    const QString strText =
        tr("Failed to export the print history to %1: %2").arg(QDir::toNativeSeparators(strPath), strError);
    LOG4CPLUS_ERROR_FMT(g_logger, "[UI]%s", qUtf8Printable(strText));
    emit signal_ErrorMessage(2, strText, QString());
    return false;
}
