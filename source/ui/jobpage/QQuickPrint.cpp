/*
 * Drives the Quick Print tab: it keeps the pending and finished job lists, shows the pending jobs
 * row for row in the job table, and writes adds, removes and moves through the XML job list parser
 * inside Begin/EndJobListChange batches. Preview pictures come from a QPreviewPaintThread worker
 * running on its own thread. Each request is a heap copy of a job, tracked in m_setPreviewRequests
 * until slot_FlushFolderItemPixmap takes the answer back, updates the matching jobs and refreshes
 * the folder view. m_nCurrentRow picks the job whose path, preview, copy-print fields and output
 * info are shown. m_nPrintingRow is shifted whenever rows move or are removed, so it keeps
 * pointing at the same job. Initialize must run before the table and field slots are used;
 * DeInitialize, also run by the destructor, stops the worker, frees unanswered requests, stores a
 * changed file folder and releases the settings store.
 */
#include "QQuickPrint.h"

#include "EngineProtocol.h"
#include "NoFocusDelegate.h"
#include "ParvexMessage.h"
#include "PrinterGlobals.h"
#include "PrnFileInfo.h"
#include "ProgramLog.h"
#include "PrtHeader.h"
#include "QFolderView.h"
#include "QHistory.h"
#include "QPreviewPaintThread.h"
#include "QPrinterCfgParam.h"
#include "QPrinterStatus.h"
#include "QPrnFileXMLParser.h"
#include "QUpgradeBiosDlg.h"
#include "ShowEstimatedInk.h"
#include "TransParam.h"
#include "WBParvexForm.h"

#include <QAction>
#include <QByteArray>
#include <QCursor>
#include <QDataStream>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <QSettings>
#include <QTableWidget>
#include <QThread>
#include <QVariant>

#include <cerrno>
#include <cstring>

namespace {

// This value holds the folder the open-file dialog last used.
const char* const kRegistryValuePrnFolder = "prnfolder";
// This default tells a missing registry value apart from any stored folder.
const char* const kNotSet = "NOT_SET";
// This is the format Qt item views use for cells dragged inside a view; eventFilter decodes it to
// find the dragged row.
const char* const kItemListMimeType = "application/x-qabstractitemmodeldatalist";

// LoadPrnList sets the table's row count only when more pending jobs than this are loaded.
constexpr int kInitialTableRows = 50;
// The pass box gets the items "1pass" to "108pass", so item index 0 means one pass.
constexpr int kPassItems = 108;
// A job's RIPSoft keeps this value unless ReadRipFile reports that its file was opened, which sets
// it to 0.
constexpr quint32 kRipSoftNotOpened = 0xFFFFFFFFu;

// New-job values when no pending job can serve as the template.
constexpr double kNewJobYCycleLength = 100.0;

} // namespace

QQuickPrint::QQuickPrint(Ui_WBParvexClass* pUi, QObject* parent)
    : QObject(parent), m_pUi(pUi), m_strPrnFolder(QStringLiteral("D:/"))
{
    const QPixmap tabIcon(QStringLiteral(":/background/taskprinting.png"));
    QIcon icon;
    icon.addPixmap(tabIcon, QIcon::Normal, QIcon::Off);
    m_pUi->q_MainTabWidget->setTabIcon(0, icon);
    m_pUi->q_MainTabWidget->setIconSize(tabIcon.size());

    // The preview worker makes its preview folders below the current folder.
    QDir::setCurrent(GetProgramDir());

    // The program's per-user key (the user's config folder on this platform).
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
    // A missing value comes back as kNotSet and leaves the default folder.
    const QString strFolder =
        registry.value(QLatin1String(kRegistryValuePrnFolder), QLatin1String(kNotSet)).toString();
    if (strFolder != QLatin1String(kNotSet))
        m_strPrnFolder = strFolder;
    // DeInitialize compares against this, so the registry is written only when the folder changed.
    m_strPrnFolderAtStart = m_strPrnFolder;

    // The eight ink labels are copied into an array so they can be reached by index 0 to 7.
    QLabel* const inkLabels[8] = {m_pUi->q_labInkStatus,  m_pUi->q_labInkStatus2, m_pUi->q_labInkStatus3,
                                  m_pUi->q_labInkStatus4, m_pUi->q_labInkStatus5, m_pUi->q_labInkStatus6,
                                  m_pUi->q_labInkStatus7, m_pUi->q_labInkStatus8};
    for (int i = 0; i < 8; ++i)
        m_labInkStatus[i] = inkLabels[i];

    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    // The menu and actions are children of the table and are deleted with it; they are added to
    // the menu when a context menu is requested.
    m_pTableMenu = new QMenu(pTable);
    m_actMoveToTop = new QAction(tr("Move to top"), pTable);
    m_actMoveToBottom = new QAction(tr("Move to bottom"), pTable);
    m_actMoveToPrevious = new QAction(tr("Move to previous"), pTable);
    m_actMoveToNext = new QAction(tr("Move to next"), pTable);
    m_actEstimatedInk = new QAction(tr("Estimated ink"), pTable);

    // Drops in a table arrive at its viewport, so eventFilter sees them there before the table can
    // move its own rows.
    pTable->viewport()->installEventFilter(this);

    // m_unsaved gets two callbacks: one shows the stored settings again, the other reports a text
    // as a level-2 error message.
    m_unsaved.OnUnsaved([this] { ShowStoredSettings(); },
                        [this](const QString& strText) { emit signal_ErrorMessage(2, strText, QString()); });
}

QQuickPrint::~QQuickPrint()
{
    DeInitialize();
}

int QQuickPrint::Initialize()
{
    // Return codes: 2 when the settings store fails, 201 when there is no printer status, 3 when
    // the folder view fails, 8 when the ink window fails; otherwise the upgrade dialog's result.
    int nErr = 0;
    if (!m_pCfgParam) {
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
        if (nErr != 0 || !m_pCfgParam) {
            // A store handed out despite an error is given back at once.
            if (m_pCfgParam)
                m_pCfgParam->Release();
            m_pCfgParam = nullptr;
            // The null pointer lets a later call try to get the store again.
            return 2;
        }
    }
    if (!m_pPrinterStatus) {
        m_pPrinterStatus = QPrinterStatus::GetInstance();
        if (!m_pPrinterStatus)
            return 201;
    }
    // The unit is read once here; slot_InchAndMMChanged reads it again when it changes.
    m_nSystemOfUnit = m_pCfgParam->get_systemofunit();

    Ui_WBParvexClass& ui = *m_pUi;
    // If the scene fails, it is emptied and Initialize stops before any control is wired.
    if (ui.q_FolderView->Initialize() != 0) {
        ui.q_FolderView->Clear();
        return 3;
    }

    // The controls are filled before they are connected, so filling them writes nothing.
    ui.q_comBoxPass->clear();
    for (int nPass = 1; nPass <= kPassItems; ++nPass)
        ui.q_comBoxPass->addItem(QStringLiteral("%1pass").arg(nPass));
    ShowStoredSettings();

    // Each fixed value written for printer type 1 passes through m_unsaved.Saved with the setter's
    // result.
    if (m_pCfgParam->get_PrinterType() == 1) {
        // This printer kind has no page header, always continues in Y and never returns.
        ui.q_lbPageHeader->setText(QString());
        ui.q_editPagerHeader->hide();
        ui.q_ckYContinuePrint->hide();
        ui.q_chkIsReturnToYOrigin->hide();
        m_unsaved.Saved(m_pCfgParam->set_fYOrigin(0.0));
        m_unsaved.Saved(m_pCfgParam->set_bYPrintContinue(true));
        m_unsaved.Saved(m_pCfgParam->set_Yorg(2));
    }
    ui.q_chkCentered->hide();

    // Until this exists, ShowMessage returns 0 without showing anything.
    if (!m_pMessageDlg)
        m_pMessageDlg = std::make_unique<ParvexMessage>();

    if (!m_pEstimatedInk) {
        // The window has no parent and DeInitialize deletes it. If its Initialize fails, the
        // object is kept and a later call skips this block.
        m_pEstimatedInk = new ShowEstimatedInk;
        if (m_pEstimatedInk->Initialize() != 0)
            return 8;
        QPalette palette = m_pEstimatedInk->palette();
        palette.setColor(QPalette::Window, QColor(44, 44, 44));
        m_pEstimatedInk->setPalette(palette);
        m_pEstimatedInk->setAutoFillBackground(true);
        m_pEstimatedInk->setWindowTitle(tr("Edtimated Ink"));
    }

    if (!m_pPreviewThread) {
        // The worker runs on another thread, so signals to and from it are queued and their
        // argument type must be registered first.
        RegisterPrnFileInfoMetaType();
        m_pPreviewThread = new QThread(this);
        // The worker has no parent so it can be moved to the thread; DeInitialize deletes it after
        // the thread has ended.
        m_pPreviewWorker = new QPreviewPaintThread;
        m_pPreviewWorker->moveToThread(m_pPreviewThread);
        // Idle priority lets preview painting run only when other threads leave time free.
        m_pPreviewThread->start(QThread::IdlePriority);
        // Requests go to the worker's thread as pointers; the answers come back on the GUI thread
        // to slot_FlushFolderItemPixmap.
        connect(this, &QQuickPrint::signal_updatePreviewInfo, m_pPreviewWorker,
                &QPreviewPaintThread::slot_updatePreviewInfo);
        connect(m_pPreviewWorker, &QPreviewPaintThread::signal_PreviewUpdateResult, this,
                &QQuickPrint::slot_FlushFolderItemPixmap);
    }

    // Fills the table rows and sends preview requests for the stored pending jobs before the
    // controls below are connected.
    LoadPrnList();
    // Only the size header is set here; FillPrnRow already wrote the cells in the current unit.
    UpdateDimensionUnits(false);

    connect(ui.q_ckYContinuePrint, &QCheckBox::clicked, this, &QQuickPrint::slot_IsYContinuePrintChecked);
    connect(ui.q_comBoxPass, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QQuickPrint::slot_ComBoxPassChange);
    connect(ui.q_comBoxCarSpeed, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QQuickPrint::slot_CarSpeedChange);
    connect(ui.q_comBoxPrintDirection, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QQuickPrint::slot_PrintDirectionChange);
    connect(ui.q_chkIsUseFileSet, &QCheckBox::clicked, this, &QQuickPrint::slot_IsUseFileSetChecked);
    connect(ui.q_chkIsReturnToYOrigin, &QCheckBox::clicked, this, &QQuickPrint::slot_IsReturnToYOrigin);
    connect(ui.q_editPagerHeader, &QLineEdit::editingFinished, this, &QQuickPrint::slot_PageHeaderChange);
    connect(ui.q_chkCentered, &QCheckBox::clicked, this, &QQuickPrint::slot_IsCentered);
    connect(ui.q_editMargin_Konica, &QLineEdit::editingFinished, this, &QQuickPrint::slot_MarginChange);
    connect(ui.q_editStep, &QLineEdit::editingFinished, this, &QQuickPrint::slot_StepChange);
    connect(ui.groupBox_CopyPrint, &QGroupBox::clicked, this, &QQuickPrint::slot_IsCopyPrint);
    connect(ui.q_editXCopyNum, &QLineEdit::editingFinished, this, &QQuickPrint::slot_XCopyNumChange);
    connect(ui.q_editYCopyNum, &QLineEdit::editingFinished, this, &QQuickPrint::slot_YCopyNumChange);
    connect(ui.q_editXCopyGap, &QLineEdit::editingFinished, this, &QQuickPrint::slot_XCopyGapChange);
    connect(ui.q_editYCopyGap, &QLineEdit::editingFinished, this, &QQuickPrint::slot_YCopyGapChange);

    QTableWidget* pTable = ui.q_tabWidtPrtFilesList;
    connect(pTable, &QTableWidget::customContextMenuRequested, this,
            &QQuickPrint::slot_customContextMenuRequested);
    connect(m_actMoveToTop, &QAction::triggered, this, &QQuickPrint::slot_MovetoTop);
    connect(m_actMoveToBottom, &QAction::triggered, this, &QQuickPrint::slot_MovetoBottom);
    connect(m_actMoveToPrevious, &QAction::triggered, this, &QQuickPrint::slot_MovetoPrevious);
    connect(m_actMoveToNext, &QAction::triggered, this, &QQuickPrint::slot_MovetoNext);
    connect(m_actEstimatedInk, &QAction::triggered, this, &QQuickPrint::slot_showEstimatedInk);
    connect(ui.q_btnAddFile, &QPushButton::clicked, this, &QQuickPrint::slot_AddPrnFiles);
    connect(ui.q_btnDeleteFile, &QPushButton::clicked, this, &QQuickPrint::slot_DeletePrnFiles);
    connect(ui.q_chkAutoDelete, &QCheckBox::clicked, this, &QQuickPrint::slot_AutoDeletePrnFiles_Checked);
    connect(ui.q_btnStartPrint, &QPushButton::clicked, this, &QQuickPrint::slot_StartOrPausePrint);
    connect(ui.q_btnStopPrint, &QPushButton::clicked, this, &QQuickPrint::slot_StopPrint);
    connect(ui.q_btnPrintHistory, &QPushButton::clicked, this, &QQuickPrint::slot_PrintHistory);

    QFont font(QStringLiteral("Miriam Fixed"), 10);
    font.setItalic(false);
    pTable->setFont(font);
    const int columnWidths[5] = {20, 360, 120, 100, 60};
    // The header's default minimum would hold the check box column wider than asked.
    if (pTable->horizontalHeader()->minimumSectionSize() > columnWidths[0])
        pTable->horizontalHeader()->setMinimumSectionSize(columnWidths[0]);
    for (int nColumn = 0; nColumn < 5; ++nColumn)
        pTable->setColumnWidth(nColumn, columnWidths[nColumn]);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table does not own its delegate: it goes with the table.
    pTable->setItemDelegate(new NoFocusDelegate(pTable));
    // A click selects the job; a double-click also toggles its check box.
    connect(pTable, &QTableWidget::cellClicked, this, &QQuickPrint::slot_PrnTableRowClicked);
    connect(pTable, &QTableWidget::cellDoubleClicked, this, &QQuickPrint::slot_PrnTableRowDoubleClicked);

    int nResult = 0;
    if (!m_pUpgradeBiosDlg) {
        // No parent: a top-level window of its own.
        m_pUpgradeBiosDlg = std::make_unique<QUpgradeBiosDlg>();
        // A failure is reported as error 210 and becomes Initialize's return value, but the steps
        // after it still run.
        nResult = m_pUpgradeBiosDlg->Initialize();
        if (nResult != 0)
            emit signal_ErrorMessage(210, QStringLiteral("QUpgradedialog::Initialize"), QString());
    }

    // No job is shown until the branch below picks row 0.
    ClearLabelPrnInfo(PrnStateNoFile, false);

    QWidget* const hiddenForGood[] = {ui.q_lbCarSpeed, ui.q_lbMediaType, ui.q_lbPassNum, ui.q_lbPrintHeight,
                                      ui.q_lbProductivity, ui.label_10, ui.label_6, ui.label_8,
                                      ui.label_9, ui.label_12, ui.q_lbStep, ui.q_editStep};
    for (QWidget* pWidget : hiddenForGood)
        pWidget->hide();

    // With no pending jobs, the copy-print group is disabled and shows the values a first new job
    // gets.
    if (m_listPrinting.isEmpty()) {
        ui.groupBox_CopyPrint->setEnabled(false);
        ui.groupBox_CopyPrint->setChecked(false);
        // The copy print values of a first new job.
        FillCopyNum(ui.q_editXCopyNum, 0);
        FillCopyNum(ui.q_editYCopyNum, 0);
        m_fields.Fill(ui.q_editXCopyGap, QStringLiteral("0.0mm"), 0.0, 2);
        m_fields.Fill(ui.q_editYCopyGap, QStringLiteral("0.0mm"), 0.0, 2);
    } else {
        // The current row is set first, because slot_ResetLabelPrnInfo calls slot_FreshOutputInfo,
        // which does nothing without a valid current row.
        m_nCurrentRow = 0;
        slot_ResetLabelPrnInfo(m_listPrinting[0]);
        ui.groupBox_CopyPrint->setCheckable(true);
        ShowCopyPrintFields(m_listPrinting.at(0));
    }
    return nResult;
}

void QQuickPrint::DeInitialize()
{
    // The pointers are set to null as they are freed, so a second DeInitialize frees nothing
    // twice.
    delete m_pHistoryDlg;
    m_pHistoryDlg = nullptr;
    m_pMessageDlg.reset();
    delete m_pEstimatedInk;
    m_pEstimatedInk = nullptr;
    m_pUpgradeBiosDlg.reset();

    // After the write the start value is updated, so a second call writes nothing.
    if (m_strPrnFolder != m_strPrnFolderAtStart) {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("WBParvex"));
        registry.setValue(QLatin1String(kRegistryValuePrnFolder), m_strPrnFolder);
        m_strPrnFolderAtStart = m_strPrnFolder;
    }

    if (m_pPreviewThread) {
        // A preview in progress stops within one band of its file.
        m_pPreviewThread->requestInterruption();
        // quit ends the worker's event loop and wait blocks until the thread has finished, so the
        // worker is idle when it is deleted.
        m_pPreviewThread->quit();
        m_pPreviewThread->wait();
        delete m_pPreviewThread;
        m_pPreviewThread = nullptr;
    }
    delete m_pPreviewWorker;
    m_pPreviewWorker = nullptr;
    // Requests the worker never answered, or whose answers were not delivered, are ours again.
    DeletePreviewRequests();

    // This gives back the reference that Initialize took.
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
    // The UI printer status keeps this reference for the rest of the run.
}

// ---------------------------------------------------------------------------------------------
// Utilities

int QQuickPrint::ShowMessage(QString strTitle, QString strText, int nMode)
{
    // Without a dialog the result is 0, which slot_DeletePrnFiles takes as a refusal.
    if (!m_pMessageDlg)
        return 0;
    m_pMessageDlg->SetMessage(strTitle, strText, nMode);
    m_pMessageDlg->SetYesButtonText(tr("OK"));
    // Modal; the dialog's exec result is returned, and slot_DeletePrnFiles takes 1 as yes.
    return m_pMessageDlg->exec();
}

QString QQuickPrint::FormatThousands(const QString& strText)
{
    // Texts below 1000, and texts that are not numbers (read as 0), come back unchanged.
    if (strText.toDouble() < 1000.0)
        return strText;
    // The texts given are fixed with two decimals: the first group ends six characters from
    // the right, after the decimals and the point.
    QString strResult = strText;
    // Commas are inserted from right to left, so earlier positions stay valid: "1234567.89"
    // becomes "1234,567.89", then "1,234,567.89".
    for (int nPos = strResult.size() - 6; nPos > 0; nPos -= 3)
        strResult.insert(nPos, QLatin1Char(','));
    return strResult;
}

// ---------------------------------------------------------------------------------------------
// Job table

bool QQuickPrint::IsRowChecked(int nRow) const
{
    // A row with no check item, such as an empty spare row, counts as unchecked.
    const QTableWidgetItem* pItem = m_pUi->q_tabWidtPrtFilesList->item(nRow, ColCheck);
    return pItem && pItem->checkState() == Qt::Checked;
}

void QQuickPrint::UpdateHeaderCheckState()
{
    // This emits false at the first unchecked row and stops; each checked row before it emits
    // true, so an all-checked list ends on true and an empty list emits nothing.
    for (int nRow = 0; nRow < PendingCount(); ++nRow) {
        if (!IsRowChecked(nRow)) {
            emit signal_HeaderCheckState(false);
            return;
        }
        emit signal_HeaderCheckState(true);
    }
}

void QQuickPrint::BeginJobListChange()
{
    // Pairs with EndJobListChange; the parser's save result is checked there.
    if (m_pPrnFileParser)
        m_pPrnFileParser->BeginBatch();
}

void QQuickPrint::EndJobListChange()
{
    if (!m_pPrnFileParser)
        return;
    // A failed save is reported as error 205 with the job list file's path.
    if (m_pPrnFileParser->EndBatch() != 0)
        emit signal_ErrorMessage(205, m_pPrnFileParser->XmlPath(), QStringLiteral("QPrnFileXMLParser::Save"));
}

void QQuickPrint::RequestPreview(const _PRNFILE_INFO& prnFile)
{
    // Without a worker nothing is requested, so no copy is left unfreed.
    if (!m_pPreviewWorker)
        return;
    // The copy stays in m_setPreviewRequests until its answer is handled or DeInitialize frees it.
    auto* pRequest = new _PRNFILE_INFO(prnFile);
    m_setPreviewRequests.insert(pRequest);
    emit signal_updatePreviewInfo(pRequest);
}

void QQuickPrint::DeletePreviewRequests()
{
    // This runs after the worker thread has ended, so nothing can still use these copies.
    qDeleteAll(m_setPreviewRequests);
    m_setPreviewRequests.clear();
}

QString QQuickPrint::SizeText(const _PRNFILE_INFO& prnFile) const
{
    const _PRT_HEADER& h = prnFile.PrtHeader;
    double dWidth = 0.0;
    double dHeight = 0.0;
    // Unit 1 gives feet: 7200 pixels at 720 dpi are 10 inches, or 0.83 ft. Any other unit turns
    // the inches into millimetres and divides by 1000 to get metres.
    if (m_nSystemOfUnit == 1) {
        dWidth = double(h.nWidth) / h.nXDPI / 12.0;
        dHeight = double(h.nHeight) / h.nYDPI / 12.0;
    } else {
        dWidth = double(h.nWidth) / h.nXDPI * kMmPerInch / 1000.0;
        dHeight = double(h.nHeight) / h.nYDPI * kMmPerInch / 1000.0;
    }
    // Two decimals each, as in "0.83*0.42".
    return QStringLiteral("%1*%2").arg(dWidth, 0, 'f', 2).arg(dHeight, 0, 'f', 2);
}

namespace {

// Sizes, resolution and colours are shown only for a file whose header was read whole and
// passes the header check.
bool ShowsImageColumns(const _PRNFILE_INFO& prnFile)
{
    // A missing or unreadable file, or a header that fails IsPrtHeaderValid, shows no size,
    // resolution or colour cells.
    return prnFile.nFileState != PrnStateMissing && prnFile.nFileState != PrnStateUnreadable
           && IsPrtHeaderValid(prnFile.PrtHeader);
}

} // namespace

void QQuickPrint::FillPrnRow(const _PRNFILE_INFO& prnFile, int nRow)
{
    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;

    auto* pCheck = new QTableWidgetItem;
    pCheck->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    pCheck->setCheckState(Qt::Unchecked);
    pTable->setItem(nRow, ColCheck, pCheck);
    // The name cell shows only the base name: "/jobs/poster.v2.prt" shows "poster".
    pTable->setItem(nRow, ColName, new QTableWidgetItem(prnFile.PrnFileInfo.baseName()));

    // Such rows get only the check box and the name.
    if (!ShowsImageColumns(prnFile))
        return;
    const _PRT_HEADER& h = prnFile.PrtHeader;
    pTable->setItem(nRow, ColSize, new QTableWidgetItem(SizeText(prnFile)));
    pTable->setItem(nRow, ColResolution,
                    new QTableWidgetItem(QStringLiteral("%1*%2").arg(h.nXDPI).arg(h.nYDPI)));
    pTable->setItem(nRow, ColColors, new QTableWidgetItem(tr("%1").arg(h.nColors)));
    // An empty progress cell that ResetRowProgress can clear later.
    pTable->setItem(nRow, ColProgress, new QTableWidgetItem(QString()));
}

void QQuickPrint::slot_AddPrnFiles()
{
    const QStringList listPaths =
        QFileDialog::getOpenFileNames(m_pUi->q_MainTabWidget, tr("Open Files"), m_strPrnFolder,
                                      tr("Rip File (*.prn *.prt)"));
    if (listPaths.isEmpty())
        return;
    QList<QFileInfo> listFiles;
    for (const QString& strPath : listPaths)
        listFiles.append(QFileInfo(strPath));
    // The folder of the first chosen file is used for the next dialog and stored in the registry
    // by DeInitialize.
    m_strPrnFolder = listFiles.first().absolutePath();

    AppendPrnFiles(listFiles);
    // The new rows are unchecked, so the header check box is cleared.
    emit signal_HeaderCheckState(false);
}

void QQuickPrint::AppendPrnFiles(QList<QFileInfo>& listFiles)
{
    // Every refusal is shown before any job is added; files of one selection are not compared
    // with each other.
    for (int i = 0; i < listFiles.size();) {
        // Jobs are compared by base name only, so "a.prn" and "a.prt", or the same name in two
        // folders, count as duplicates.
        const QString strBaseName = listFiles.at(i).baseName();
        bool bDuplicate = false;
        for (const _PRNFILE_INFO& job : qAsConst(m_listPrinting)) {
            if (job.PrnFileInfo.baseName() == strBaseName) {
                bDuplicate = true;
                break;
            }
        }
        if (!bDuplicate) {
            ++i;
            continue;
        }
        // The next file moves into index i, so i stays put; one message is shown for each refused
        // file.
        listFiles.removeAt(i);
        ShowMessage(tr("Parvex"), tr("A file with same name is already opened:\n\n%1").arg(strBaseName), 1);
    }
    if (listFiles.isEmpty())
        return;

    const int nOldCount = PendingCount();
    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    // Rows are added only when the table is short: 50 rows, 48 pending jobs and 3 new files give
    // 51 rows.
    if (pTable->rowCount() < nOldCount + listFiles.size())
        pTable->setRowCount(nOldCount + listFiles.size());

    // New jobs take their settings from the first pending job, else the new-job values.
    _PRNFILE_INFO templateJob;
    if (nOldCount > 0) {
        // Only the cycle, margin, copy-print and print-mode fields below are taken from this job.
        templateJob = m_listPrinting.at(0);
    } else {
        templateJob.YCycleByCopy = true;
        templateJob.YCycleLength = kNewJobYCycleLength;
        templateJob.YCycleTimes = 1;
        templateJob.YCycleSpace = 0.0;
        templateJob.XCycleByCopy = true;
        templateJob.XCycleLength = 0.0;
        templateJob.XCycleTimes = 1;
        templateJob.XCycleSpace = 0.0;
        // Without a settings store, the margin and print mode fall back to 0.
        templateJob.Margin = m_pCfgParam ? m_pCfgParam->get_fXOrigin() : 0.0;
        templateJob.IsCopyPrt = false;
        templateJob.XCopyNum = 0;
        templateJob.YCopyNum = 0;
        templateJob.XCopyGap = 0.0;
        templateJob.YCopyGap = 0.0;
        templateJob.PrintMode = m_pCfgParam ? m_pCfgParam->get_nPass() : 0;
    }

    BeginJobListChange();
    for (int j = 0; j < listFiles.size(); ++j) {
        _PRNFILE_INFO job;
        job.PrnFileInfo = listFiles.at(j);
        job.RIPSoft = kRipSoftNotOpened;
        bool bOpened = false;
        // The file is read here to get its header and state; bOpened tells whether the file could
        // be opened at all.
        job.nFileState = QPrnFileXMLParser::ReadRipFile(job.PrnFileInfo, &job.PrtHeader, &bOpened);
        if (bOpened)
            job.RIPSoft = 0;

        job.YCycleByCopy = templateJob.YCycleByCopy;
        job.YCycleLength = templateJob.YCycleLength;
        job.YCycleTimes = templateJob.YCycleTimes;
        job.YCycleSpace = templateJob.YCycleSpace;
        job.XCycleByCopy = templateJob.XCycleByCopy;
        job.XCycleLength = templateJob.XCycleLength;
        job.XCycleTimes = templateJob.XCycleTimes;
        job.XCycleSpace = templateJob.XCycleSpace;
        job.Margin = templateJob.Margin;
        job.IsCopyPrt = templateJob.IsCopyPrt;
        job.XCopyNum = templateJob.XCopyNum;
        job.YCopyNum = templateJob.YCopyNum;
        job.XCopyGap = templateJob.XCopyGap;
        job.YCopyGap = templateJob.YCopyGap;
        job.PrintMode = templateJob.PrintMode;
        // The new jobs start with nothing printed.
        job.TotalPrinted = 0.0;
        job.LatestPrinted = 0.0;

        // The parser, the table row and the list get the job at the same index, nOldCount + j, so
        // the three stay aligned.
        if (m_pPrnFileParser)
            m_pPrnFileParser->AddJob(job, QPrnFileXMLParser::PrintingList);
        FillPrnRow(job, nOldCount + j);
        m_listPrinting.append(job);
        // Each new job gets its own preview request, which is answered later on the GUI thread.
        RequestPreview(job);
    }
    EndJobListChange();

    // When the list was empty, the last new job is shown; otherwise the job already shown stays.
    if (nOldCount == 0) {
        m_nCurrentRow = PendingCount() - 1;
        slot_ResetLabelPrnInfo(m_listPrinting[m_nCurrentRow]);
    }
}

int QQuickPrint::LoadPrnList()
{
    // The parser is created once, as a child of this object.
    if (!m_pPrnFileParser)
        m_pPrnFileParser = new QPrnFileXMLParser(this);
    int nResult = m_pPrnFileParser->Initialize();
    if (nResult == 0)
        nResult = m_pPrnFileParser->LoadJobLists(&m_listPrinting, &m_listFinished);
    if (nResult != 0) {
        // The file is left as it is: nothing is written to a list that was not read.
        emit signal_ErrorMessage(205, QPrnFileXMLParser::DefaultPath(), QStringLiteral("QPrnFileXMLParser::Load"));
        // The table stays empty when the lists could not be read.
        return nResult;
    }

    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    // Fewer jobs than kInitialTableRows leave the row count as it is.
    if (PendingCount() > kInitialTableRows)
        pTable->setRowCount(PendingCount());
    for (int i = 0; i < PendingCount(); ++i) {
        FillPrnRow(m_listPrinting.at(i), i);
        RequestPreview(m_listPrinting.at(i));
    }
    return 0;
}

void QQuickPrint::slot_DeletePrnFiles()
{
    // Nothing is deleted while a job is printing, which m_nPrintingRow of 0 or more marks.
    if (m_nPrintingRow >= 0) {
        ShowMessage(tr("NQParvex"), tr("Files can not be deleted when printing."), 1);
        return;
    }

    // The user is asked once, at the first checked row; any answer but yes keeps every row.
    bool bAsked = false;
    BeginJobListChange();
    // After a removal the next row moves into nRow, so nRow is not advanced: with rows 1 and 2
    // checked out of 0 to 3, row 1 is removed twice, then the loop moves on to row 2.
    for (int nRow = 0; nRow < PendingCount();) {
        if (!IsRowChecked(nRow)) {
            ++nRow;
            continue;
        }
        if (!bAsked) {
            bAsked = true;
            if (ShowMessage(tr("Parvex"), tr("Are you sure to delete the selected files?"), 2) != 1)
                break;
        }
        RemovePrnRow(nRow);
    }
    EndJobListChange();

    // Once no jobs are left, the header check box is cleared.
    if (PendingCount() == 0)
        emit signal_HeaderCheckState(false);
}

void QQuickPrint::RemovePrnRow(int nRow)
{
    if (!IsPendingRow(nRow))
        return;

    // The table row, the list entry and the stored job are removed at the same index, so they stay
    // aligned.
    m_pUi->q_tabWidtPrtFilesList->removeRow(nRow);
    m_listPrinting.removeAt(nRow);
    // The removal is wrapped in its own batch, so a call made outside slot_DeletePrnFiles is still
    // saved.
    BeginJobListChange();
    if (m_pPrnFileParser)
        m_pPrnFileParser->RemoveJob(nRow, QPrnFileXMLParser::PrintingList);
    EndJobListChange();

    // The printing job is followed; the caller that removes the printing job itself resets it.
    if (m_nPrintingRow >= nRow)
        --m_nPrintingRow;

    // Current row 4 with row 2 removed becomes 3. Removing the current last row moves it to the
    // new last row, and removing the only row gives -1.
    const bool bRemovedCurrent = m_nCurrentRow == nRow;
    if (m_nCurrentRow > nRow)
        --m_nCurrentRow;
    else if (bRemovedCurrent && m_nCurrentRow >= PendingCount())
        m_nCurrentRow = PendingCount() - 1;

    // With no jobs left, the tab shows "No File Selected".
    if (m_nCurrentRow == -1)
        ClearLabelPrnInfo(PrnStateNoFile, false);
    else if (bRemovedCurrent)
        slot_ResetLabelPrnInfo(m_listPrinting[m_nCurrentRow]);
}

void QQuickPrint::MovePrnRow(QTableWidget* pTable, int nFrom, int nTo)
{
    // The table gets focus even when the move is refused.
    pTable->setFocus();
    // Moves to or from rows outside the pending jobs are ignored, such as "Move to previous" on
    // row 0, which asks for row -1.
    if (nFrom == nTo || !IsPendingRow(nFrom) || !IsPendingRow(nTo))
        return;

    m_listPrinting.move(nFrom, nTo);

    // The printing job keeps its place in the list: moving 1 to 4 shifts printing row 3 to 2, and
    // moving 4 to 1 shifts printing row 2 to 3.
    if (m_nPrintingRow == nFrom)
        m_nPrintingRow = nTo;
    else if (nFrom < nTo && m_nPrintingRow > nFrom && m_nPrintingRow <= nTo)
        --m_nPrintingRow;
    else if (nFrom > nTo && m_nPrintingRow >= nTo && m_nPrintingRow < nFrom)
        ++m_nPrintingRow;

    // The elements keep their places and take the contents now at their index; saved once.
    BeginJobListChange();
    if (m_pPrnFileParser) {
        // Only the rows from nFrom to nTo changed contents, so only these are rewritten.
        for (int i = qMin(nFrom, nTo); i <= qMax(nFrom, nTo); ++i)
            m_pPrnFileParser->UpdatePrintingJob(m_listPrinting.at(i), i);
    }
    EndJobListChange();

    // Moving 1 to 4 inserts at 5 and takes from row 1; moving 4 to 1 inserts at 1 and takes from
    // row 5, where the old row 4 now sits. Removing the source row leaves the moved row at nTo.
    const int nInsert = nFrom > nTo ? nTo : nTo + 1;
    const int nSource = nFrom > nTo ? nFrom + 1 : nFrom;
    pTable->insertRow(nInsert);
    for (int nColumn = 0; nColumn < pTable->columnCount(); ++nColumn)
        pTable->setItem(nInsert, nColumn, pTable->takeItem(nSource, nColumn));
    pTable->removeRow(nSource);
    pTable->selectRow(nTo);

    // The fields follow the selected row, so that what they show is what their edits change.
    SelectJob(nTo);
}

void QQuickPrint::slot_customContextMenuRequested(QPoint pos)
{
    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    // Adding an action the menu already holds does not add it a second time, so repeated requests
    // keep five entries.
    m_pTableMenu->addAction(m_actMoveToTop);
    m_pTableMenu->addAction(m_actMoveToBottom);
    m_pTableMenu->addAction(m_actMoveToPrevious);
    m_pTableMenu->addAction(m_actMoveToNext);
    m_pTableMenu->addAction(m_actEstimatedInk);

    const QTableWidgetItem* pItem = pTable->itemAt(pos);
    // A click on empty table space shows no menu and leaves m_nMenuRow as it was.
    if (!pItem)
        return;
    // The move slots run after exec and read this row.
    m_nMenuRow = pItem->row();
    m_pTableMenu->exec(QCursor::pos());
}

void QQuickPrint::slot_MovetoTop()
{
    MovePrnRow(m_pUi->q_tabWidtPrtFilesList, m_nMenuRow, 0);
}

void QQuickPrint::slot_MovetoBottom()
{
    MovePrnRow(m_pUi->q_tabWidtPrtFilesList, m_nMenuRow, PendingCount() - 1);
}

void QQuickPrint::slot_MovetoPrevious()
{
    MovePrnRow(m_pUi->q_tabWidtPrtFilesList, m_nMenuRow, m_nMenuRow - 1);
}

void QQuickPrint::slot_MovetoNext()
{
    MovePrnRow(m_pUi->q_tabWidtPrtFilesList, m_nMenuRow, m_nMenuRow + 1);
}

bool QQuickPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Any event other than a drop goes to the base filter.
    if (event->type() != QEvent::Drop)
        return QObject::eventFilter(watched, event);

    auto* pDrop = static_cast<QDropEvent*>(event);
    const QMimeData* pMime = pDrop->mimeData();
    const QString strFormat = QLatin1String(kItemListMimeType);
    if (!pMime || !pMime->hasFormat(strFormat))
        return QObject::eventFilter(watched, event);
    QByteArray data = pMime->data(strFormat);
    QDataStream stream(&data, QIODevice::ReadOnly);
    // An empty drag gives no row to move, so the table handles it.
    if (data.isEmpty() || stream.atEnd())
        return QObject::eventFilter(watched, event);

    // Per dragged cell: row, column and role map; the first cell's row is the source.
    int nSourceRow = -1;
    int nSourceColumn = -1;
    QMap<int, QVariant> roles;
    // Only the first cell is read, because every cell of a dragged row carries the same row
    // number.
    stream >> nSourceRow >> nSourceColumn >> roles;

    // Consumed in every case: the table's own move would take the rows out of step with the
    // job list. The drag ends without an action, so its source removes nothing either.
    pDrop->setDropAction(Qt::IgnoreAction);
    pDrop->ignore();

    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    const QTableWidgetItem* pTarget = pTable->itemAt(pDrop->pos());
    // A drop on empty space or on its own row moves nothing but is still consumed.
    if (!pTarget || pTarget->row() == nSourceRow)
        return true;
    MovePrnRow(pTable, nSourceRow, pTarget->row());
    return true;
}

void QQuickPrint::SelectJob(int nRow)
{
    // Clicks on spare rows below the jobs change nothing.
    if (!IsPendingRow(nRow))
        return;
    m_nCurrentRow = nRow;
    slot_ResetLabelPrnInfo(m_listPrinting[nRow]);
    // The copy-print group is enabled from the first selection on.
    m_pUi->groupBox_CopyPrint->setEnabled(true);
    ShowCopyPrintFields(m_listPrinting.at(nRow));
}

void QQuickPrint::ShowCopyPrintFields(const _PRNFILE_INFO& prnFile)
{
    Ui_WBParvexClass& ui = *m_pUi;
    ui.groupBox_CopyPrint->setChecked(prnFile.IsCopyPrt);
    FillCopyNum(ui.q_editXCopyNum, prnFile.XCopyNum);
    FillCopyNum(ui.q_editYCopyNum, prnFile.YCopyNum);
    FillGap(ui.q_editXCopyGap, prnFile.XCopyGap);
    FillGap(ui.q_editYCopyGap, prnFile.YCopyGap);
}

void QQuickPrint::slot_PrnTableRowClicked(int nRow, int nColumn)
{
    Q_UNUSED(nColumn);
    // The check box may have been clicked, so the header state is worked out again.
    SelectJob(nRow);
    UpdateHeaderCheckState();
}

void QQuickPrint::slot_PrnTableRowDoubleClicked(int nRow, int nColumn)
{
    Q_UNUSED(nColumn);
    // This toggles the check box and shows the job, but unlike a single click it does not refill
    // the copy-print fields.
    if (IsPendingRow(nRow)) {
        m_nCurrentRow = nRow;
        slot_ResetLabelPrnInfo(m_listPrinting[nRow]);
        if (QTableWidgetItem* pItem = m_pUi->q_tabWidtPrtFilesList->item(nRow, ColCheck))
            pItem->setCheckState(pItem->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateHeaderCheckState();
}

int QQuickPrint::slot_HeaderCheckStatusChange(bool bChecked)
{
    // With no jobs, the header check box is forced back to unchecked.
    if (PendingCount() == 0) {
        emit signal_HeaderCheckState(false);
        return 0;
    }
    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    for (int nRow = 0; nRow < PendingCount(); ++nRow) {
        if (QTableWidgetItem* pItem = pTable->item(nRow, ColCheck))
            pItem->setCheckState(bChecked ? Qt::Checked : Qt::Unchecked);
    }
    return 0;
}

void QQuickPrint::slot_FlushFolderItemPixmap(_PRNFILE_INFO* pPrnFile)
{
    // Only answers to our own requests; after shutdown they are freed already.
    if (!m_setPreviewRequests.remove(pPrnFile))
        return;

    const QString strPath = pPrnFile->PrnFileInfo.absoluteFilePath();
    // Jobs are matched by absolute path, and every pending job with that path is updated.
    for (int i = 0; i < PendingCount(); ++i) {
        if (m_listPrinting.at(i).PrnFileInfo.absoluteFilePath() != strPath)
            continue;
        // at gives a const reference, so the job is copied, changed and put back.
        _PRNFILE_INFO job = m_listPrinting.at(i);
        job.PreviewFileInfo = pPrnFile->PreviewFileInfo;
        job.nFileState = pPrnFile->nFileState;
        m_listPrinting.replace(i, job);
        // The folder view changes only when the answer belongs to the job being shown.
        if (m_strShownPrnPath == strPath) {
            // The first answer for the shown job also refreshes the output info, without clearing
            // progress.
            if (m_bFirstPreviewResult) {
                m_bFirstPreviewResult = false;
                slot_FreshOutputInfo(false);
            }
            m_pUi->q_FolderView->FlushFolderItem(job.PreviewFileInfo.absoluteFilePath(), job.nFileState);
        }
    }
    // The pointer has already been taken out of the set, so DeletePreviewRequests will not free it
    // a second time.
    delete pPrnFile;
}

void QQuickPrint::slot_PreviewThresholdChanged()
{
    for (int i = 0; i < PendingCount(); ++i) {
        // Only jobs whose preview was switched off are requested again.
        if (m_listPrinting.at(i).nFileState != PrnStatePreviewOff)
            continue;
        _PRNFILE_INFO job = m_listPrinting.at(i);
        // PrnStateNew makes the folder view show "Loading..." until the answer arrives.
        job.nFileState = PrnStateNew;
        m_listPrinting.replace(i, job);
        if (i == m_nCurrentRow)
            m_pUi->q_FolderView->FlushFolderItem(job.PreviewFileInfo.absoluteFilePath(), job.nFileState);
        // The request carries only the file and its header; every other field keeps its default.
        _PRNFILE_INFO request;
        request.PrnFileInfo = job.PrnFileInfo;
        request.PrtHeader = job.PrtHeader;
        RequestPreview(request);
    }
}

void QQuickPrint::slot_FreshOutputInfo(bool bFlushProgress)
{
    // Without a current pending job, the labels stay as they are.
    if (!IsPendingRow(m_nCurrentRow))
        return;

    _stuTransParam param;
    // Sixteen int slots: the result is at 0, the pass count at 6, the speed at 7 and the area at
    // 9.
    param.Init(16, _stuTransParam::TypeInt);
    _PRNFILE_INFO job = m_listPrinting.at(m_nCurrentRow);
    emit signal_getOutputInfo(&job, &param);

    // param is read as soon as the emit returns.
    const int nResult = param.GetResult(0);
    if (nResult != 0) {
        // Engine errors are shown as a colour-count error, a resolution error or an unreadable
        // file; the file name stays.
        ClearLabelPrnInfo(nResult == EngineProtocol::eErr_ColorCount   ? PrnStateColorCount
                          : nResult == EngineProtocol::eErr_Resolution ? PrnStateResolution
                                                                       : PrnStateUnreadable,
                          true);
        return;
    }
    int nPass = 0;
    int nSpeed = 0;
    int nArea = 0;
    param.GetInt(&nPass, 6);
    param.GetInt(&nSpeed, 7);
    param.GetInt(&nArea, 9);
    Ui_WBParvexClass& ui = *m_pUi;
    ui.q_lbPrintHeight->setText(QString());
    ui.q_lbPassNum->setNum(nPass);
    // Speed is given in thousandths: 1250 shows "1.25m/s"; an area of 2500000 shows "2.50m²/h".
    ui.q_lbCarSpeed->setText(tr("%1m/s").arg(nSpeed / 1000.0, 0, 'f', 2));
    ui.q_lbProductivity->setText(tr("%1m²/h").arg(nArea / 1000000.0, 0, 'f', 2));
    // The progress cell is cleared only when bFlushProgress is set.
    ResetRowProgress(m_nCurrentRow, job, bFlushProgress);
}

void QQuickPrint::slot_FreshOutputInfo()
{
    slot_FreshOutputInfo(true);
}

void QQuickPrint::slot_PassModeChanged()
{
    slot_FreshOutputInfo(true);
}

void QQuickPrint::slot_showEstimatedInk()
{
    if (!m_pEstimatedInk)
        return;
    // The list is rebuilt from the checked rows, numbered from 0.
    m_pEstimatedInk->ClearJobList();
    int n = 0;
    for (int nRow = 0; nRow < PendingCount(); ++nRow) {
        if (IsRowChecked(nRow))
            m_pEstimatedInk->AddJobRow(m_listPrinting.at(nRow), n++);
    }
    // Nothing in the program computes ink amounts.
    const double inkTotals[8] = {};
    // With all totals 0, all eight labels show "0.00".
    for (int i = 0; i < 8; ++i)
        m_pEstimatedInk->SetInkAmount(i, FormatThousands(QStringLiteral("%1").arg(inkTotals[i], 0, 'f', 2)));
    m_pEstimatedInk->show();
}

void QQuickPrint::InitAutoDeleteCheck()
{
    // Without a settings store, the box is shown unchecked.
    m_pUi->q_chkAutoDelete->setChecked(m_pCfgParam && m_pCfgParam->get_autodeleteprn() != 0);
}

void QQuickPrint::slot_AutoDeletePrnFiles_Checked(bool bCheck)
{
    if (m_pCfgParam)
        m_unsaved.Saved(m_pCfgParam->set_autodeleteprn(bCheck ? 1 : 0));
}

void QQuickPrint::UpdateDimensionUnits(bool bUpdateCells)
{
    QTableWidget* pTable = m_pUi->q_tabWidtPrtFilesList;
    const QString strHeader = m_nSystemOfUnit == 1 ? tr("Dimensions(ft)") : tr("Dimensions(m)");
    // A missing header item is created here instead of being edited.
    if (QTableWidgetItem* pHeader = pTable->horizontalHeaderItem(ColSize))
        pHeader->setText(strHeader);
    else
        pTable->setHorizontalHeaderItem(ColSize, new QTableWidgetItem(strHeader));
    if (!bUpdateCells)
        return;
    for (int nRow = 0; nRow < PendingCount(); ++nRow) {
        // Rows that fail the image check keep an empty size cell.
        if (ShowsImageColumns(m_listPrinting.at(nRow)))
            pTable->setItem(nRow, ColSize, new QTableWidgetItem(SizeText(m_listPrinting.at(nRow))));
    }
}

void QQuickPrint::slot_InchAndMMChanged()
{
    if (m_pCfgParam)
        m_nSystemOfUnit = m_pCfgParam->get_systemofunit();
    if (IsPendingRow(m_nCurrentRow)) {
        // Shows the current job again so its labels use the new unit.
        slot_ResetLabelPrnInfo(m_listPrinting[m_nCurrentRow]);
        // Filled again in the new unit, so that leaving them unchanged stores nothing.
        FillGap(m_pUi->q_editXCopyGap, m_listPrinting.at(m_nCurrentRow).XCopyGap);
        FillGap(m_pUi->q_editYCopyGap, m_listPrinting.at(m_nCurrentRow).YCopyGap);
    }
    // The size header and all shown size cells are rewritten in the new unit.
    UpdateDimensionUnits(true);
}

void QQuickPrint::slot_FreshPrnFileName(QString strInfo)
{
    m_pUi->q_lbPrnInfo->setText(strInfo);
}

void QQuickPrint::slot_AdjacentToLastPrintChecked(bool bCheck)
{
    Q_UNUSED(bCheck);
}

void QQuickPrint::slot_AdjacentSpaceChanged() {}

int QQuickPrint::ReadPrtHeader(char* pBuffer)
{
    // The buffer must hold kPrtHeaderSize bytes; it is zeroed first, so after any failure it holds
    // only zeros.
    std::memset(pBuffer, 0, kPrtHeaderSize);
    // Code 206 means no job is shown.
    if (m_strShownPrnPath.isEmpty())
        return 206;
    QFile file(m_strShownPrnPath);
    // errno is cleared before each step, so the number reported comes from that step, or is 0 if
    // nothing set it.
    errno = 0;
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        emit signal_ErrorMessage(2, tr("Failed to open prt file! error code: %1").arg(errno), QString());
        // Code 204 means the file is missing or will not open; 205 means fewer than kPrtHeaderSize
        // bytes were read.
        return 204;
    }
    errno = 0;
    if (file.read(pBuffer, kPrtHeaderSize) != kPrtHeaderSize) {
        emit signal_ErrorMessage(2, tr("Failed to read prt header info! error code: %1").arg(errno), QString());
        return 205;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Shown job

void QQuickPrint::slot_ResetLabelPrnInfo(_PRNFILE_INFO& prnFile)
{
    // The path is shown even when the file turns out to be missing.
    m_strShownPrnPath = prnFile.PrnFileInfo.absoluteFilePath();
    m_pUi->q_lbPrnInfo->setText(m_strShownPrnPath);

    QFile file(m_strShownPrnPath);
    // The file is opened only to test that it can be read, and is closed at once.
    if (!m_strShownPrnPath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        file.close();
        m_pUi->q_FolderView->FlushFolderItem(prnFile.PreviewFileInfo.absoluteFilePath(), prnFile.nFileState);
        slot_FreshOutputInfo(false);
    } else {
        // A missing or unreadable file keeps its name on show and makes the preview say "File Not
        // Exist".
        ClearLabelPrnInfo(PrnStateMissing, true);
    }
}

void QQuickPrint::ClearLabelPrnInfo(int nPreviewType, bool bKeepName)
{
    Ui_WBParvexClass& ui = *m_pUi;
    // When the name is cleared, m_strShownPrnPath is emptied too, so preview answers no longer
    // match it.
    if (!bKeepName) {
        m_strShownPrnPath.clear();
        ui.q_lbPrnInfo->clear();
    }
    ui.q_lbPrintHeight->clear();
    ui.q_lbPassNum->clear();
    ui.q_lbCarSpeed->clear();
    ui.q_lbMediaType->clear();
    ui.q_lbProductivity->clear();
    // An empty path with a state makes the folder view show that state's text.
    ui.q_FolderView->FlushFolderItem(QString(), nPreviewType);
}

void QQuickPrint::ResetRowProgress(int nRow, const _PRNFILE_INFO& prnFile, bool bReset)
{
    Q_UNUSED(prnFile);
    // Nothing happens unless bReset is set; the job itself is not used.
    if (!bReset)
        return;
    if (QTableWidgetItem* pItem = m_pUi->q_tabWidtPrtFilesList->item(nRow, ColProgress))
        pItem->setText(QString());
}
