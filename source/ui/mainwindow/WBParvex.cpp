/*
 * Brings the program's main window up and down and relays the printer board's messages. The
 * constructor registers pointer types and builds the form and program log; ReInitialize then
 * connects the user log, reads the printer list and settings store, refreshes test.plb and calls
 * InitMainTabWidget, which starts the board library, puts a Spooler on its own thread and creates
 * and wires the pages. Board messages posted from the library's thread are decoded on the GUI
 * thread in OnBoardMessage and fanned out as signals; maintenance answers from the Spooler come
 * back to slot_maintainResponse, which routes and deletes them. ReleaseResources undoes all this
 * in a fixed order.
 */
#include "WBParvex.h"

#include "BoardMessageEvent.h"
#include "HeaderView.h"
#include "JobInfo.h"
#include "JobPrint.h"
#include "ParvexResources.h"
#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "QFactoryConfiguration_Konica.h"
#include "QHeadparameter_Konica.h"
#include "QHeightSystem.h"
#include "QPrinterCfgParam.h"
#include "QPrinterConfig_Konica.h"
#include "QPrinterControl_Kenica.h"
#include "QPrinterParamSetting_Konica.h"
#include "QPrinterStatus.h"
#include "QQuickPrint.h"
#include "QStatusMessage.h"
#include "EngineProtocol.h"
#include "Spooler.h"
#include "TransParam.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QMetaType>
#include <QPixmap>
#include <QThread>

QThread* g_pSpoolerThread = nullptr;
Spooler* g_pSpooler = nullptr;

namespace {

// Shown in the window title by SetPrinterTitle, after the word Parvex.
const char* const kProgramVersion = "V1.2.T3";

// Called by the board library on its own thread: hand the message to the GUI thread.
void PostBoardMessage(void* ctx, JP_HWND hWnd, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    Q_UNUSED(hWnd);
    // postEvent may be called from any thread: it queues the event for ctx's thread and takes
    // ownership of it, and Qt deletes it after customEvent has run. wParam and lParam travel
    // unchanged; OnBoardMessage narrows them to 32 bits. The native window handle is not needed
    // because the target is the object passed as ctx.
    QCoreApplication::postEvent(static_cast<QObject*>(ctx),
                                new BoardMessageEvent(msg, quintptr(wParam), qintptr(lParam)));
}

// A colour-mode name becomes part of a path beside the program: it must name a plain file.
bool IsPlainFileName(const QString& name)
{
    // For example CMYK passes, while an empty name, a/b, a\b and ../x fail; any two dots in a row,
    // even inside a name such as a..b, are refused, and ConfigPlbFile then reports the failure
    // without copying.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

// The user log's three-argument slot (it also has a two-argument one).
constexpr bool (QStatusMessage::*kShowMessage)(int, QString, QString) = &QStatusMessage::slot_ErrorMessage;

// None means no page takes the answer; slot_maintainResponse still checks it for the keep-wet
// result and then deletes the record.
enum class Receiver { None, PrinterControl, PrinterConfig, HeadParameter, HeightSystem };

// Which page owns a maintenance command's answer.
Receiver ReceiverOf(int nCommandID)
{
    // Commands missing from every list, WB_CMD_KEEP_WET among them, fall to default and give
    // Receiver::None, so a command a page sends must also be listed here or its answer never
    // reaches that page.
    switch (nCommandID) {
    case WB_CMD_CAR_MOVE_LEFT: case WB_CMD_CAR_MOVE_RIGHT: case WB_CMD_BELT_MOVE_BACK:
    case WB_CMD_BELT_MOVE_FORWARD: case WB_CMD_BELT_SLOW_SPEED: case WB_CMD_CAR_LIFT: case WB_CMD_CAR_LOWER:
    case WB_CMD_CAR_ADJUST_HEIGHT: case WB_CMD_MEASURE_MEDIA: case WB_CMD_AUTO_CLEAN: case WB_CMD_PRESS_INK:
    case WB_CMD_WIPE_HEADS: case WB_CMD_PRESS_INK_2: case WB_CMD_WET_HEADS:
    case WB_CMD_RESERVED_16: case WB_CMD_RESERVED_17: case WB_CMD_RESERVED_18: case WB_CMD_RESERVED_19:
    case WB_CMD_RESERVED_20: case WB_CMD_RESERVED_21:
    case WB_CMD_LOAD_INK: case WB_CMD_RESERVED_30: case WB_CMD_SET_STEP_SPEED: case WB_CMD_RESERVED_62:
    case WB_CMD_UPDATE_BOARD:
        return Receiver::PrinterControl;
    case WB_CMD_IDLE_SPRAY:
        return Receiver::PrinterConfig;
    case WB_CMD_READ_TEMPERATURE: case WB_CMD_WRITE_TEMPERATURE: case WB_CMD_HEAD_VOLTAGE:
    case WB_CMD_READ_BASE_VOLTAGE: case WB_CMD_WRITE_ADJUST_VOLTAGE: case WB_CMD_READ_WAVEFORM:
    case WB_CMD_WRITE_WAVEFORM: case WB_CMD_RESERVED_38: case WB_CMD_READ_HEAD_INFO:
    case WB_CMD_WRITE_WAVE:
        return Receiver::HeadParameter;
    case WB_CMD_MEASURE_HEIGHT:
        return Receiver::HeightSystem;
    default:
        return Receiver::None;
    }
}

} // namespace

// Pointer types are registered before ReInitialize makes the first cross-thread connection, and
// the form is set up before the user log and the pages, which are given &m_ui.
WBParvex::WBParvex(QWidget* parent) : QMainWindow(parent)
{
    // Queued connections drop calls whose pointer types are not registered.
    Spooler::registerMetaTypes();
    qRegisterMetaType<_stuTransParam*>("_stuTransParam*");
    qRegisterMetaType<_JOB_INFO*>("_JOB_INFO*");
    ParvexInitResources();

    m_ui.setupUi(this);
    InitLogger(GetProgramDir());
    ReInitialize();
}

WBParvex::~WBParvex()
{
    ReleaseResources();
}

void WBParvex::ReInitialize()
{
    // A null instance is tolerated: every use of m_pStatusMessage below is guarded, and reports
    // then reach signal_ErrorMessage with no receiver.
    m_pStatusMessage = QStatusMessage::GetInstance(&m_ui, this);
    if (m_pStatusMessage) {
        // Before the printer list is read, so that its failures reach the user log.
        connect(this, &WBParvex::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    }

    m_pPrinterStatus = QPrinterStatus::GetInstance();

    InitPrinterList();

    int nErr = 0;
    // nErr receives the store's error code; a non-zero code or a null store is reported as code
    // 210, a module failed to start, naming printer.ini. A null m_pCfgParam is then tolerated:
    // ConfigPlbFile does nothing and OnBoardMessage drops progress values.
    m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    if ((nErr != 0 || !m_pCfgParam) && m_pStatusMessage)
        m_pStatusMessage->slot_ErrorMessage(210, QStringLiteral("printer.ini"),
                                            QStringLiteral("QPrintingProcessor::ReInitialize"));

    // The header view is parented to the file table, which owns it; it must exist before
    // InitMainTabWidget connects its check-state signals with the job page.
    m_pHeaderView = new HeaderView(Qt::Horizontal, m_ui.q_tabWidtPrtFilesList);
    m_ui.q_tabWidtPrtFilesList->setHorizontalHeader(m_pHeaderView);

    ConfigPlbFile();
    InitMainTabWidget();

    // Read only after InitMainTabWidget, so the emitted status reaches the job page and the link
    // state reaches the engine, both connected there. Any status other than ready or offline emits
    // nothing here.
    const int nBoardStatus = GetBoardStatus();
    if (nBoardStatus == JP_STATUS_READY) {
        emit signal_updatePrinterStatus(WB_STATUS_IDLE);
    } else if (nBoardStatus == JP_STATUS_OFFLINE) {
        emit signal_boardLink(false);
        emit signal_updatePrinterStatus(WB_STATUS_OFFLINE);
    }
}

void WBParvex::StartBoardLibrary()
{
    SystemInit();
    // The library calls back on its own thread; the message is posted to this window and
    // handled on the GUI thread like the window message it stands for.
    SetMessageCallback(&PostBoardMessage, static_cast<QObject*>(this));
    // winId() makes the window native if it is not yet, so the library gets a real handle;
    // customEvent acts only on events carrying kBoardMessage, the number registered here.
    SetMessageWindow(JP_HWND(winId()), BoardMessageEvent::kBoardMessage);
    Printer_Abort();
}

void WBParvex::InitMainTabWidget()
{
    // The board library is up before any page's Initialize runs, since the Print Settings page
    // reads the UV lamp and board-data records from the board during its set-up.
    StartBoardLibrary();

    // The engine: its thread has this window as parent, the Spooler none.
    g_pSpoolerThread = new QThread(this);
    // The Spooler has no parent because Qt cannot move an object with a parent to another thread;
    // ReleaseResources deletes it by hand after its thread has stopped.
    g_pSpooler = new Spooler;
    g_pSpooler->moveToThread(g_pSpoolerThread);
    g_pSpoolerThread->start(QThread::InheritPriority);

    // Blocking: the GUI thread waits until the Spooler's slot has returned on the engine thread,
    // so signal_open below returns only once the engine has handled the open. Emitting these from
    // the engine thread itself would deadlock.
    connect(this, &WBParvex::signal_open, g_pSpooler, &Spooler::slot_open, Qt::BlockingQueuedConnection);
    connect(this, &WBParvex::signal_close, g_pSpooler, &Spooler::slot_close, Qt::BlockingQueuedConnection);
    // Before any page exists, so that answers to commands sent from a page's Initialize arrive.
    connect(g_pSpooler, &Spooler::signal_maintainResponse, this, &WBParvex::slot_maintainResponse);
    connect(this, &WBParvex::signal_boardLink, g_pSpooler, &Spooler::slot_boardLink);

    // The record belongs to the engine from here on.
    auto* pOpen = new _stuTransParam;
    pOpen->Init(0, _stuTransParam::TypeInt);
    emit signal_open(g_nPrinterId, pOpen);

    QTabWidget* pTabs = m_ui.q_MainTabWidget;

    // Job page controller
    m_pQuickPrint = new QQuickPrint(&m_ui, this);
    if (m_pStatusMessage)
        connect(m_pQuickPrint, &QQuickPrint::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    connect(this, &WBParvex::signal_printProgressUpdate, m_pQuickPrint, &QQuickPrint::slot_SetFileProgressBarValue);
    connect(this, &WBParvex::signal_updatePrinterStatus, m_pQuickPrint, &QQuickPrint::updatePrinterStatus);
    // A non-zero result from the job page's set-up is reported as code 210 naming Preview;
    // start-up goes on either way.
    if (m_pQuickPrint->Initialize() != 0)
        emit signal_ErrorMessage(210, QStringLiteral("Preview"), QString());

    // Control Settings
    m_pPrinterControl = new QPrinterControl_Kenica(pTabs);
    if (m_pStatusMessage)
        connect(m_pPrinterControl, &QPrinterControl_Kenica::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    connect(m_pPrinterControl, &QPrinterControl_Kenica::signal_translateErrorCode, m_pQuickPrint, &QQuickPrint::slot_translateErrorCode);
    AddPageTab(m_pPrinterControl, tr("Control Settings"), QStringLiteral(":/background/printcontrol.png"));
    if (m_pPrinterControl->Initialize() == 0)
        emit signal_ErrorMessage(210, tr("Printer Control"), QString());

    // Calibration
    m_pParamSetting = new QPrinterParamSetting_Konica(pTabs);
    connect(m_pQuickPrint, &QQuickPrint::signal_calibrationResponse, m_pParamSetting, &QPrinterParamSetting_Konica::slot_updateCalibrationStatus);
    connect(this, &WBParvex::signal_UpdateCalibrationPrintPercent, m_pParamSetting, &QPrinterParamSetting_Konica::slot_UpdateCalibrationPrintPercent);
    if (m_pStatusMessage)
        connect(m_pParamSetting, &QPrinterParamSetting_Konica::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    AddPageTab(m_pParamSetting, tr("Calibration"), QStringLiteral(":/background/Calibrate.png"));
    if (m_pParamSetting->Initialize() != 0)
        emit signal_ErrorMessage(210, QStringLiteral("parameter setting"), QString());

    // Print Settings
    m_pPrinterConfig = new QPrinterConfig_Konica(pTabs);
    if (m_pStatusMessage)
        connect(m_pPrinterConfig, &QPrinterConfig_Konica::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    AddPageTab(m_pPrinterConfig, tr("Print Settings"), QStringLiteral(":/background/config.png"));
    // Connected before Initialize, which sends the idle-spray command at once; the answer comes
    // back through signal_maintainResponse to slot_maintainResponse, which routes
    // WB_CMD_IDLE_SPRAY to this page.
    connect(m_pPrinterConfig, &QPrinterConfig_Konica::signal_maintainRequest, g_pSpooler, &Spooler::slot_maintain);
    if (m_pPrinterConfig->Initialize() != 0)
        emit signal_ErrorMessage(210, QStringLiteral("printer config"), QString());

    // Print Heads
    m_pHeadParameter = new QHeadparameter_Konica(pTabs);
    // Its set-up failure reaches the user log like every other page's.
    if (m_pStatusMessage)
        connect(m_pHeadParameter, &QHeadparameter_Konica::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    AddPageTab(m_pHeadParameter, tr("Print Heads"), QStringLiteral(":/background/headparam.png"));
    if (m_pHeadParameter->Initialize() != 0)
        emit signal_ErrorMessage(210, QStringLiteral("Head parameter"), QString());
    // Emitted by OnBoardMessage each time the link comes up.
    connect(this, &WBParvex::signal_RefreshHeadUI, m_pHeadParameter, &QHeadparameter_Konica::slot_RefreshHeadUI);
    connect(m_pHeadParameter, &QHeadparameter_Konica::signal_maintainRequest, g_pSpooler, &Spooler::slot_maintain);

    // Factory Config
    m_pFactoryConfig = new QFactoryConfiguration_Konica(pTabs);
    AddPageTab(m_pFactoryConfig, tr("Factory Config"), QStringLiteral(":/background/about.png"));
    if (m_pStatusMessage)
        connect(m_pFactoryConfig, &QFactoryConfiguration_Konica::signal_ErrorMessage, m_pStatusMessage, kShowMessage);
    if (m_pFactoryConfig->Initialize() == 0)
        emit signal_ErrorMessage(210, tr("Factory Config"), QString());

    // Status panel
    m_ui.q_lbPrinterNameShow->setText(g_strPrinterName);
    // Shown until the board's link state is known; ReInitialize may change the status right after
    // this through signal_updatePrinterStatus.
    m_ui.q_lbStatusOnOff->setText(tr("Off line"));
    m_ui.q_lbPrinterStatus->setText(tr("Connecting..."));
    m_ui.frame_8->hide();
    m_ui.frame->hide();

    // Pass changes flow both ways between the calibration page and the job page, and the table
    // header's check state is kept in step with the job page both ways.
    connect(m_pParamSetting, &QPrinterParamSetting_Konica::signal_CurrentPassChange, m_pQuickPrint, &QQuickPrint::slot_updateCurrentPass);
    connect(m_pQuickPrint, &QQuickPrint::signal_CurrentPassChange, m_pParamSetting, &QPrinterParamSetting_Konica::slot_updateCurrentPass);
    connect(m_pParamSetting, &QPrinterParamSetting_Konica::signal_updatePrinterStatus, m_pQuickPrint, &QQuickPrint::updatePrinterStatus);
    connect(m_pQuickPrint, &QQuickPrint::signal_HeaderCheckState, m_pHeaderView, &HeaderView::slot_HeaderCheckState);
    connect(m_pHeaderView, &HeaderView::checkStausChange, m_pQuickPrint, &QQuickPrint::slot_HeaderCheckStatusChange);

    // The id is ignored: the title is always Parvex followed by kProgramVersion.
    SetPrinterTitle(g_nPrinterId);

    // Height-measuring dialog
    m_pHeightSystem = new QHeightSystem(this);
    if (m_pHeightSystem->Initialize() != 0)
        emit signal_ErrorMessage(210, QStringLiteral("height system"), QString());
    // The dialog is parented to the window and run modally by slot_ShowMeasureHeightDlg; its
    // maintenance requests go to the engine and the answers return through slot_maintainResponse.
    connect(m_pHeightSystem, &QHeightSystem::signal_maintainRequest, g_pSpooler, &Spooler::slot_maintain);

    // The slot writes its result through a bool reference, which needs a direct call: both
    // emitters and the window live on the GUI thread, so the automatic connection is direct and
    // the emitter reads bPrint as soon as the emit returns.
    connect(m_pQuickPrint, &QQuickPrint::signal_ShowMeasureHeightDlg, this, &WBParvex::slot_ShowMeasureHeightDlg);
    connect(m_pParamSetting, &QPrinterParamSetting_Konica::signal_ShowMeasureHeightDlg, this, &WBParvex::slot_ShowMeasureHeightDlg);
    connect(m_pPrinterControl, &QPrinterControl_Kenica::signal_maintainRequest, g_pSpooler, &Spooler::slot_maintain);
    // Blocking so that the engine thread fills the int reference before the emit returns; a queued
    // call could not hand a value back.
    connect(this, &WBParvex::signal_peekPrinterStatus, g_pSpooler, &Spooler::slot_peekPrinterStatus,
            Qt::BlockingQueuedConnection);
    // Job prints and calibration prints go to the same engine slot; print answers, traps and
    // completion come back to the job page only.
    connect(m_pQuickPrint, &QQuickPrint::signal_printRequest, g_pSpooler, &Spooler::slot_printProc);
    connect(m_pQuickPrint, &QQuickPrint::signal_peekPrinterStatus, g_pSpooler, &Spooler::slot_peekPrinterStatus, Qt::BlockingQueuedConnection);
    connect(m_pParamSetting, &QPrinterParamSetting_Konica::signal_calibrationRequest, g_pSpooler, &Spooler::slot_printProc);
    connect(g_pSpooler, &Spooler::signal_printResponse, m_pQuickPrint, &QQuickPrint::slot_printResponse);
    connect(g_pSpooler, &Spooler::signal_trap, m_pQuickPrint, &QQuickPrint::slot_trap);
    connect(g_pSpooler, &Spooler::signal_printCompleting, m_pQuickPrint, &QQuickPrint::slot_printCompleting);
}

// The tab is added untitled, then given its picture and title. setIconSize applies to the whole
// tab widget, so the picture of the last page added sets the icon size for every tab.
void WBParvex::AddPageTab(QWidget* pPage, const QString& strTitle, const QString& strPicture)
{
    QTabWidget* pTabs = m_ui.q_MainTabWidget;
    const int nIndex = pTabs->addTab(pPage, QString());
    const QPixmap picture(strPicture);
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal, QIcon::Off);
    pTabs->setIconSize(picture.size());
    pTabs->setTabIcon(nIndex, icon);
    pTabs->setTabText(nIndex, strTitle);
}

// Without a settings store nothing is touched. Otherwise the old test.plb is removed first,
// because QFile::copy does not overwrite an existing file. For example a stored colour mode named
// CMYK copies colormode/CMYK.plb beside the program to test.plb; a bad name or a missing source
// leaves no test.plb and is reported as code 2. ReleaseResources runs this again at shutdown.
void WBParvex::ConfigPlbFile()
{
    if (!m_pCfgParam)
        return;
    const QString strName = m_pCfgParam->get_colorModeName(m_pCfgParam->get_CurrentColorMode());
    const QString strFolder = GetProgramDir();
    const QString strTarget = strFolder + QStringLiteral("/test.plb");
    if (QFile::exists(strTarget))
        QFile::remove(strTarget);
    const bool bCopied = IsPlainFileName(strName)
        && QFile::copy(strFolder + QStringLiteral("/colormode/") + strName + QStringLiteral(".plb"), strTarget);
    if (!bCopied)
        emit signal_ErrorMessage(2, tr("Failed to config plb file!"), QString());
}

void WBParvex::SetPrinterTitle(int nPrinterId)
{
    Q_UNUSED(nPrinterId);
    setWindowTitle(QStringLiteral("Parvex ") + QLatin1String(kProgramVersion));
}

// The reader's signal is forwarded to this window's signal_ErrorMessage, and from there to the
// user log, only while the list is read; later messages of the reader go nowhere.
int WBParvex::InitPrinterList()
{
    // The reader's messages are the window's own.
    const QMetaObject::Connection forward =
        connect(&m_printerList, &QPrinterListReader::signal_ErrorMessage, this, &WBParvex::signal_ErrorMessage);
    const int nResult = m_printerList.InitPrinterList(GetProgramDir());
    disconnect(forward);
    return nResult;
}

bool WBParvex::ParseSetupList(const QDomNode& root)
{
    return m_printerList.ParseSetupList(root);
}

// ConfigPlbFile runs first, while the user log still listens, so its failure is still logged. The
// shared instances are released next and their pointers cleared, after which queued answers and
// board messages see null and take their fallback paths. The engine is closed before its thread
// stops, the thread stops before the Spooler is deleted, and the board library closes last.
void WBParvex::ReleaseResources()
{
    ConfigPlbFile();

    // Release drops this window's reference; on the user log the last release also runs
    // DeInitialize.
    if (m_pStatusMessage) {
        m_pStatusMessage->Release();
        m_pStatusMessage = nullptr;
    }
    if (m_pPrinterStatus) {
        m_pPrinterStatus->Release();
        m_pPrinterStatus = nullptr;
    }
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }

    if (g_pSpooler) {
        // Waits of the hardware side on the board end at once, so the close is not held up.
        g_pSpooler->requestShutdown();
        // signal_close is blocking, so it must be sent while the engine thread still runs its
        // event loop; the quit below comes after it.
        emit signal_close();
    }
    if (g_pSpoolerThread) {
        // quit ends the thread's event loop and wait blocks until the thread has finished, so the
        // Spooler runs no slot any more when it is deleted below.
        g_pSpoolerThread->quit();
        g_pSpoolerThread->wait();
        delete g_pSpoolerThread;
        g_pSpoolerThread = nullptr;
    }
    if (g_pSpooler) {
        delete g_pSpooler;
        g_pSpooler = nullptr;
    }

    // Answers the engine queued before it stopped still carry their records: hand them to their
    // receivers, which free them.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Both flushes run after the engine is gone, so nothing new can be queued; the pages still
    // exist because the window's children are destroyed after this destructor, so each record
    // reaches its receiver. With the user log already released, keep-wet results are no longer
    // shown.
    if (m_pQuickPrint)
        QCoreApplication::sendPostedEvents(m_pQuickPrint, QEvent::MetaCall);

    // Pairs with SystemInit in StartBoardLibrary and comes after the engine has been closed and
    // deleted.
    SystemClose();
}

bool WBParvex::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // On this platform the board library's messages arrive as posted events (customEvent).
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(result);
    // Returning false leaves every native event to Qt's normal handling.
    return false;
}

void WBParvex::customEvent(QEvent* event)
{
    // Events of this type with another message number are consumed without action; every other
    // event goes to the base class.
    if (event->type() == BoardMessageEvent::eventType()) {
        const auto* pMessage = static_cast<BoardMessageEvent*>(event);
        if (pMessage->msg == BoardMessageEvent::kBoardMessage)
            OnBoardMessage(pMessage->wParam, pMessage->lParam);
        return;
    }
    QMainWindow::customEvent(event);
}

void WBParvex::OnBoardMessage(quintptr wParam, qintptr lParam)
{
    // Only the low 32 bits of each parameter count, read as signed. For example a wParam of
    // 0x100000010 gives code 16, and an lParam with all bits set gives -1.
    const qint32 nCode = qint32(quint32(wParam & 0xFFFFFFFFu));
    const qint32 nValue = qint32(quint32(quintptr(lParam) & 0xFFFFFFFFu));
    qDebug().noquote() << tr("Message: %1").arg(nCode);

    switch (nCode) {
    case JP_MSG_PROGRESS:
        // Without a settings store it is unknown which kind of print runs: the value is dropped.
        if (!m_pCfgParam)
            break;
        // getIsJobPrinting chooses the receiver: a job print updates the job page with the
        // percentage and no name or remaining amount, otherwise the calibration page gets it.
        if (m_pCfgParam->getIsJobPrinting())
            emit signal_printProgressUpdate(QString(), double(nValue), 0.0, 0);
        else
            emit signal_UpdateCalibrationPrintPercent(nValue);
        break;
    case JP_MSG_EVENT:
        switch (quint32(nValue)) {
        case JP_EVENT_UPGRADING:
            emit signal_ErrorMessage(0, tr("Upgrading..."), QString());
            break;
        case JP_EVENT_UPGRADE_DONE:
            emit signal_ErrorMessage(0, tr("Success to upgrade board, please restart printer!"), QString());
            break;
        case JP_EVENT_INIT_DSP:
            emit signal_ErrorMessage(0, tr("Initializing DSP,please wait!"), QString());
            break;
        case JP_EVENT_INIT_HEAD_BOARD:
            emit signal_ErrorMessage(0, tr("Initializing Head board,please wait!"), QString());
            break;
        case JP_EVENT_INK_SUPPLY_OVERTIME:
            emit signal_ErrorMessage(2, tr("Ink supply is overtime!"), QString());
            break;
        default:
            // Any other event is shown as an alarm with its hex code, so a value of 0x2A appears
            // as ErrorCode:[2A].
            emit signal_ErrorMessage(2, QString::asprintf("ErrorCode:[%X]", quint32(nValue)), QString());
            break;
        }
        break;
    case JP_MSG_LINK:
        // The engine first, so that a Print pressed after the display changed finds it in step.
        emit signal_boardLink(nValue != 0);
        if (nValue != 0) {
            emit signal_RefreshHeadUI();
            // The link coming up never ends a running print: the shown state changes only
            // when the printer was off line or not set up yet.
            const int nShown = m_pPrinterStatus ? m_pPrinterStatus->GetStatus() : WB_STATUS_NOTSETUP;
            if (nShown == WB_STATUS_NOTSETUP || nShown == WB_STATUS_OFFLINE)
                emit signal_updatePrinterStatus(WB_STATUS_IDLE);
        } else {
            emit signal_updatePrinterStatus(WB_STATUS_OFFLINE);
        }
        break;
    default:
        break;
    }
}

// The record is only lent to the page for the duration of maintainResponse; a page must not keep
// or delete it, because it is deleted at the end here. A null record is passed on as it is, and
// the keep-wet check skips it.
void WBParvex::slot_maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    switch (ReceiverOf(nCommandID)) {
    case Receiver::PrinterControl:
        if (m_pPrinterControl)
            m_pPrinterControl->maintainResponse(nCommandID, pParam);
        break;
    case Receiver::PrinterConfig:
        if (m_pPrinterConfig)
            m_pPrinterConfig->maintainResponse(nCommandID, pParam);
        break;
    case Receiver::HeadParameter:
        if (m_pHeadParameter)
            m_pHeadParameter->maintainResponse(nCommandID, pParam);
        break;
    case Receiver::HeightSystem:
        if (m_pHeightSystem)
            m_pHeightSystem->maintainResponse(nCommandID, pParam);
        break;
    case Receiver::None:
        break;
    }

    if (nCommandID == WB_CMD_KEEP_WET && m_pStatusMessage && pParam) {
        if (pParam->GetResult(0) != 0) {
            m_pStatusMessage->slot_ErrorMessage(2, tr("keep wet operation failed."), QString());
        } else {
            int nValue = 0;
            pParam->GetInt(&nValue, 0);
            // Other keep-wet values show nothing.
            if (nValue == EngineProtocol::eKeepWet_Done)
                m_pStatusMessage->slot_ErrorMessage(0, tr("Print heads have been kept wet."), QString());
            else if (nValue == EngineProtocol::eKeepWet_LeftTray)
                m_pStatusMessage->slot_ErrorMessage(0, tr("Print heads has left tray."), QString());
        }
    }

    // The window is the final receiver of every maintenance answer.
    delete pParam;
}

void WBParvex::slot_ShowNegPressure(int nModuleIndex, double dNegValue)
{
    // Only modules 0 and 1 have a display; other indexes are ignored.
    if (nModuleIndex == 0)
        m_ui.q_lcdCurNegPressure_MWhite->display(dNegValue);
    else if (nModuleIndex == 1)
        m_ui.q_lcdCurNegPressure_MColor->display(dNegValue);
}

void WBParvex::slot_ShowMeasureHeightDlg(bool& bPrint)
{
    // Without the dialog the answer is false; exec returns 0 when the dialog is rejected, so any
    // other result counts as accepted.
    bPrint = m_pHeightSystem && m_pHeightSystem->exec() != 0;
}

void WBParvex::slot_ChangePrinter(QString strName)
{
    Q_UNUSED(strName);
    // Running the start-up again on a live window would start a second engine and add the
    // pages twice; the new printer takes effect at the next start.
    QMessageBox::information(this, QStringLiteral("NQParvex"), tr("Please restart the software before use."),
                             QMessageBox::Ok);
}

void WBParvex::slot_openResponse(_stuTransParam* pTransParam)
{
    Q_UNUSED(pTransParam);
}

void WBParvex::slot_closeResponse(_stuTransParam* pTransParam)
{
    Q_UNUSED(pTransParam);
}
