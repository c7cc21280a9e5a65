// The whole main window: start-up and shutdown with the engine and the simulated board, start-up
// failures, board messages, routing of maintenance answers and the height dialog.
//
// Everything the program keeps "beside the program" is found through the program's own folder,
// so the test runs as a copy of itself placed in a temporary copy of the program folder: main()
// lays that folder out, starts the copy and passes its result on. A record that an answer fails
// to free shows up as a leak when the copy exits.

#include "BoardMessageEvent.h"
#include "EngineProtocol.h"
#include "FileRead.h"
#include "HeaderView.h"
#include "JobPrintSim.h"
#include "PrinterGlobals.h"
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
#include "Spooler.h"
#include "TransParam.h"
#include "WBParvex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "EventWait.h"

#include <memory>

namespace {

// Name of the environment variable that main() sets for the copy it starts; when the variable is
// set, main() runs the tests instead of laying out a folder and starting a copy.
const char* const kChildMarker = "PARVEX_TEST_PROGRAM_COPY";
// One time limit shared by every QTRY wait in this file and by SettleBoardMessages, taken from
// EventWait.h.
const int kWaitMs = kEventWaitMs;

// In the running copy this is the temporary folder that main() laid out, because the copy's
// executable sits there. Every log, ini and plb path in these tests is built from it.
QString ProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

// The build's own program folder, fixed at compile time. LayOutProgramFolder takes only its
// language folder; the printer model comes from PARVEX_DATA_DIR instead.
QString SourceProgramDir()
{
    return QStringLiteral(PARVEX_PROGRAM_DIR);
}

// Copies a folder recursively, hidden entries included, and stops with false at the first entry
// that cannot be copied. QFile::copy refuses to overwrite an existing file, so the target must not
// already hold these files.
bool CopyTree(const QString& from, const QString& to)
{
    QDir source(from);
    // mkpath also succeeds when the folder already exists, so copying into an existing empty
    // folder works.
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    // NoDotAndDotDot keeps the recursion from entering "." or ".." and looping forever.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!CopyTree(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// The printer model as shipped, and the build's translations: not what a run of the build's
// program folder left in its files.
bool LayOutProgramFolder(const QString& to)
{
    // The shipped data folder supplies Printerlist.xml, ini and colormode. The build folder
    // supplies only the translations, because a run of the program may have rewritten its model
    // files.
    const QString shipped = QStringLiteral(PARVEX_DATA_DIR);
    const QString built = SourceProgramDir();
    // Old copies are removed first because QFile::copy will not overwrite. Without this step a
    // file left by an earlier test would stay in place and the copy would report failure.
    QFile::remove(to + "/Printerlist.xml");
    for (const char* folder : {"ini", "colormode", "language"})
        QDir(to + '/' + folder).removeRecursively();
    // Each later step is chained with && so it is skipped after the first failure, and the
    // function still returns false.
    bool ok = QFile::copy(shipped + "/Printerlist.xml", to + "/Printerlist.xml");
    for (const char* folder : {"ini", "colormode"})
        ok = ok && CopyTree(shipped + '/' + folder, to + '/' + folder);
    // A build without a language folder is allowed: ok stays as it was and no translations are
    // copied.
    if (QDir(built + "/language").exists())
        ok = ok && CopyTree(built + "/language", to + "/language");
    return ok;
}

// Reads the user-facing log from disk on every call, so a QTRY loop that calls it sees lines
// appended while it waits.
QString UserLog()
{
    return ReadText(ProgramDir() + "/loguser.txt");
}

// Reads the program's internal log. startupAndShutdown expects each line to carry a date, a time
// and one of the UI, SPR or HAL tags.
QString ProgramLog()
{
    return ReadText(ProgramDir() + "/logrd.txt");
}

// Warnings of failed connections or dropped queued calls fail the test that caused them.
QStringList g_connectionWarnings;
// The handler that was installed before ours. Non-debug messages are passed on to it so they still
// reach the test output.
QtMessageHandler g_previousHandler = nullptr;

// Records a non-debug message when it mentions QObject::connect or "Cannot queue", and cleanup()
// then fails the current test. Debug messages are neither recorded nor passed on, so they never
// reach the output.
void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg
        && (text.contains(QLatin1String("QObject::connect")) || text.contains(QLatin1String("Cannot queue"))))
        g_connectionWarnings << text;
    if (type != QtDebugMsg && g_previousHandler)
        g_previousHandler(type, context, text);
}

// Entries of the message panel: each starts with the time of day.
int PanelEntries(const QString& text)
{
    // MultilineOption lets ^ match at the start of every line, so one panel entry counts once even
    // when it spans several lines. Example: "10:02 Belt motion is failed.\nFailed to step
    // belt.\n10:03 x" gives 2.
    static const QRegularExpression entry(QStringLiteral("^\\d\\d:\\d\\d "), QRegularExpression::MultilineOption);
    int count = 0;
    auto it = entry.globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// Hands every board message the library has sent so far to the window.
void SettleBoardMessages(QObject* window)
{
    // Waits until the simulator has delivered every message it posted. Then it hands any
    // BoardMessageEvents still queued for the window to the window at once, so a test that checks
    // afterwards sees only the effects of its own message.
    jpsim::waitFor([](const jpsim::View& view) { return view.messagesDelivered == view.messagesPosted; }, kWaitMs);
    QCoreApplication::sendPostedEvents(window, BoardMessageEvent::eventType());
}

// Reads the shared status object. The Release balances this GetInstance, so the reference count is
// the same after the call as before it.
int CurrentUiStatus()
{
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    const int value = status->GetStatus();
    status->Release();
    return value;
}

} // namespace

// A Qt Test object. Each private slot is one test or a _data table. init() and cleanup() run
// around every test, and each test builds its own window with Start() and closes it by resetting
// the pointer or by leaving scope.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole run: installs the handler that records connection warnings.
    void initTestCase();
    // Runs before each test: rebuilds the program folder, resets the printer globals and the
    // status object, and configures a fresh simulated board.
    void init();
    // Runs after each test. The window has already been destroyed when its unique_ptr went out of
    // scope, so these checks cover the shutdown path.
    void cleanup();

    void startupAndShutdown();
    void firstStartKeepsShippedModel();
    void startupFailures_data();
    void startupFailures();
    void progressWithoutSettingsStore();
    void boardMessages_data();
    void boardMessages();
    void boardLibraryDelivery();
    void maintenanceAnswers_data();
    void maintenanceAnswers();
    void maintenanceRoundTrips();
    void heightDialog_data();
    void heightDialog();
    void headerCheckBoxWithEmptyJobList();
    void startAndCloseTenTimes();

private:
    // A unique_ptr lets a test close the window at a point of its choosing with reset(), and then
    // check the state after shutdown.
    std::unique_ptr<WBParvex> Start();
    // Returns the plain text of the window's message panel. Tests take the part after an earlier
    // snapshot to find new entries.
    QString PanelText(WBParvex* w) const;
    // Sends a maintenance answer through the same queued path the engine uses. An nIntValue of -1
    // means the answer carries no integer payload.
    void PostAnswer(int nCommandID, int nResult, int nIntValue);
};

void TestMainWindow::initTestCase()
{
    // Keeps the previous handler so that messages the handler does not consume are still printed.
    g_previousHandler = qInstallMessageHandler(MessageHandler);
}

void TestMainWindow::init()
{
    // A fresh program folder, a fresh board and the process-wide values of a new process.
    for (const char* file : {"loguser.txt", "loguser.txt.1", "logrd.txt", "test.plb", "PRNfile.xml"})
        QFile::remove(ProgramDir() + '/' + file);
    // The folder is laid out again before every test. Some tests delete files, and the program
    // writes to others, such as test.plb and the logs.
    QVERIFY(LayOutProgramFolder(ProgramDir()));
    // Puts the process-wide printer id and name back to the values they have before any window has
    // run.
    g_nPrinterId = -2;
    g_strPrinterName.clear();
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    // Calls Release until no references remain, including the one GetInstance just took. The next
    // window then does not inherit a status left by an earlier test.
    while (status->Release() > 0) {
    }

    // ":memory:" keeps the simulator's state out of files, so nothing carries from one test to the
    // next. The 100 ms move, lift and measure times keep board round trips well inside kWaitMs.
    jpsim::reset();
    jpsim::Config config;
    config.statePath = ":memory:";
    config.moveMs = 100;
    config.liftMs = 100;
    config.measureMs = 100;
    QVERIFY(jpsim::configure(config));
    // Cleared so that each test is judged only on warnings raised while it ran.
    g_connectionWarnings.clear();
}

void TestMainWindow::cleanup()
{
    // Lists every recorded warning in the failure message, so the offending connect or queued call
    // is visible.
    QVERIFY2(g_connectionWarnings.isEmpty(), qPrintable(g_connectionWarnings.join('\n')));
    // A window that shut down fully has cleared both the engine object and its thread.
    QVERIFY(!g_pSpooler);
    QVERIFY(!g_pSpoolerThread);
}

std::unique_ptr<WBParvex> TestMainWindow::Start()
{
    // Builds the main window. Its constructor performs the whole start-up, so the start-up log
    // lines exist as soon as this returns.
    return std::make_unique<WBParvex>();
}

QString TestMainWindow::PanelText(WBParvex* w) const
{
    // The panel is looked up by its object name.
    return w->findChild<QTextEdit*>(QStringLiteral("q_textMessage"))->toPlainText();
}

// An answer as the engine sends it: emitted on the engine thread, queued to the window.
void TestMainWindow::PostAnswer(int nCommandID, int nResult, int nIntValue)
{
    // The record is allocated here and not freed. It travels with the signal, and the side that
    // handles the answer is left to free it, so a handler that does not would show up as a leak
    // when the copy exits.
    auto* param = new _stuTransParam;
    // With a payload the record holds one int slot; without one it holds none. Example: nIntValue
    // 102 gives one slot set to 102, while -1 gives an empty record.
    param->Init(nIntValue >= 0 ? 1 : 0, _stuTransParam::TypeInt);
    if (nIntValue >= 0)
        param->SetInt(nIntValue, 0);
    // The command's result code is stored in slot 0.
    param->SetResult(0, nResult);
    // The pointer is captured at post time, so the lambda uses the engine object that existed when
    // the answer was posted.
    Spooler* spooler = g_pSpooler;
    // With the spooler as context and a queued connection, the lambda runs in the spooler's
    // thread. The emit then happens there and reaches the window across threads, as a real engine
    // answer does.
    QMetaObject::invokeMethod(spooler, [spooler, nCommandID, param] {
        emit spooler->signal_maintainResponse(nCommandID, param);
    }, Qt::QueuedConnection);
}

void TestMainWindow::startupAndShutdown()
{
    // The longest path through start-up and shutdown: checks the log, the tabs, the globals, the
    // board call order, test.plb, one request round trip and the clean close.
    auto w = Start();

    const QStringList userLines = UserLog().split('\n', Qt::SkipEmptyParts);
    QVERIFY(!userLines.isEmpty());
    // The first user log line must be only the start notice, with a date and a time to the minute.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d the software started\\.$"))
                 .match(userLines.first()).hasMatch(),
             qPrintable(userLines.first()));

    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("q_MainTabWidget"));
    QVERIFY(tabs);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // The titles are compared in order, so reordering the tabs fails here.
    QCOMPARE(titles, QStringList({"Quick Print", "Control Settings", "Calibration", "Print Settings",
                                  "Print Heads", "Factory Config"}));
    // Tab 0 is checked only by its title. Tabs 1 to 5 must hold these page types.
    QVERIFY(qobject_cast<QPrinterControl_Kenica*>(tabs->widget(1)));
    QVERIFY(qobject_cast<QPrinterParamSetting_Konica*>(tabs->widget(2)));
    QVERIFY(qobject_cast<QPrinterConfig_Konica*>(tabs->widget(3)));
    QVERIFY(qobject_cast<QHeadparameter_Konica*>(tabs->widget(4)));
    QVERIFY(qobject_cast<QFactoryConfiguration_Konica*>(tabs->widget(5)));
    // Every tab from index 1 on must have an icon. The icon size is then expected to equal the
    // size of about.png.
    for (int i = 1; i < tabs->count(); ++i)
        QVERIFY(!tabs->tabIcon(i).isNull());
    QCOMPARE(tabs->iconSize(), QPixmap(":/background/about.png").size());

    QCOMPARE(w->windowTitle(), QStringLiteral("Parvex V1.2.T3"));
    QCOMPARE(w->findChild<QLabel*>("q_lbPrinterNameShow")->text(), QStringLiteral("Parvex UV 720"));
    // These two frames start hidden.
    QVERIFY(w->findChild<QWidget*>("frame_8")->isHidden());
    QVERIFY(w->findChild<QWidget*>("frame")->isHidden());
    auto* table = w->findChild<QTableWidget*>("q_tabWidtPrtFilesList");
    // The job list's header must be the custom HeaderView, which headerCheckBoxWithEmptyJobList
    // depends on.
    QVERIFY(qobject_cast<HeaderView*>(table->horizontalHeader()));

    // The board is ready at start-up: on line and idle.
    QCOMPARE(CurrentUiStatus(), int(WB_STATUS_IDLE));
    QCOMPARE(w->findChild<QLabel*>("q_lbStatusOnOff")->text(), QStringLiteral("On line"));
    QCOMPARE(w->findChild<QLabel*>("q_lbPrinterStatus")->text(), QStringLiteral("Idle"));

    // The board library is started first, with the message delivery set up before the window.
    const std::vector<jpsim::JournalEntry> calls = jpsim::journal();
    // At least four calls are needed before the fixed indexes below can be read.
    QVERIFY(calls.size() >= 4);
    QCOMPARE(QString::fromStdString(calls[0].fn), QStringLiteral("SystemInit"));
    QCOMPARE(QString::fromStdString(calls[1].fn), QStringLiteral("SetMessageCallback"));
    QCOMPARE(QString::fromStdString(calls[2].fn), QStringLiteral("SetMessageWindow"));
    // Checks the second integer argument that the window passes to SetMessageWindow.
    QCOMPARE(calls[2].ints.at(1), 0x464ll);
    QCOMPARE(QString::fromStdString(calls[3].fn), QStringLiteral("Printer_Abort"));

    // The engine must live in its own running thread, not the GUI thread.
    QVERIFY(g_pSpooler);
    QVERIFY(g_pSpoolerThread && g_pSpoolerThread->isRunning());
    QCOMPARE(g_pSpooler->thread(), g_pSpoolerThread);

    // test.plb is a copy of the current colour mode's file.
    {
        int err = 0;
        // GetInstance is paired with Release, as in CurrentUiStatus. The colour mode name picks
        // which plb file test.plb must match byte for byte.
        QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
        QVERIFY(store);
        const QString mode = store->get_colorModeName(store->get_CurrentColorMode());
        store->Release();
        // An empty mode name would point at a file that does not exist, so it fails here first.
        QVERIFY(!mode.isEmpty());
        QFile plb(ProgramDir() + "/test.plb"), source(ProgramDir() + "/colormode/" + mode + ".plb");
        QVERIFY(plb.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        QCOMPARE(plb.readAll(), source.readAll());
    }

    // The print-settings page sent its spray command from Initialize; the answer comes back
    // through the engine and the window.
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is disabled.")), kWaitMs);

    // A pause request while nothing prints: refused by the engine, answered to the job page.
    // (The Pause button itself asks the engine's state first and sends nothing when idle.)
    auto* quickPrint = w->findChild<QQuickPrint*>();
    QVERIFY(quickPrint);
    // A request record with no int slots. Request id 2 is the pause request, per the comment
    // above, and the engine's refusal is expected in the program log with response 501.
    auto* pauseParam = new _stuTransParam;
    pauseParam->Init(0, _stuTransParam::TypeInt);
    emit quickPrint->signal_printRequest(2, pauseParam);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramLog().contains(QLatin1String("[UI]Print request: 2, response: 501")), kWaitMs);

    // The peek goes to the engine and comes back filled in (blocking).
    int state = -1;
    // The state is passed by reference, and the existing comment says the call blocks. The engine
    // has filled the value when the emit returns, so it is compared at once, with no wait.
    emit w->signal_peekPrinterStatus(state);
    QCOMPARE(state, int(Spooler::eState_Idle));

    // Closing the window must clear both engine globals. It must keep test.plb on disk.
    w.reset();
    QVERIFY(!g_pSpooler);
    QVERIFY(!g_pSpoolerThread);
    QVERIFY(QFile::exists(ProgramDir() + "/test.plb"));
    // The board library is closed last, after the engine's threads have ended.
    QCOMPARE(QString::fromStdString(jpsim::journal().back().fn), QStringLiteral("SystemClose"));

    const QString userLog = UserLog();
    // Checked in both cases because QString::contains is case sensitive by default.
    QVERIFY2(!userLog.contains(QLatin1String("failed")), qPrintable(userLog));
    QVERIFY2(!userLog.contains(QLatin1String("Failed")), qPrintable(userLog));

    const QStringList programLines = ProgramLog().split('\n', Qt::SkipEmptyParts);
    // Every non-empty line must match this pattern, and all three tags must appear at least once.
    const QRegularExpression line(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d: \\[(UI|SPR|HAL)\\]"));
    QSet<QString> tags;
    for (const QString& text : programLines) {
        const QRegularExpressionMatch match = line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        tags.insert(match.captured(1));
    }
    QCOMPARE(tags, QSet<QString>({"UI", "SPR", "HAL"}));
}

// The shipped printer.ini already holds what every start stores (the colour mode's keys and what
// the pages force for this printer type), so starting and closing leaves it byte for byte.
void TestMainWindow::firstStartKeepsShippedModel()
{
    const QString ini = QStringLiteral("/ini/Model06/printer.ini");
    const QByteArray shipped = ReadBytes(QStringLiteral(PARVEX_DATA_DIR) + ini);
    QVERIFY(!shipped.isEmpty());
    QCOMPARE(ReadBytes(ProgramDir() + ini), shipped);

    auto w = Start();
    // The print-settings page's spray answer is the last of the start-up's round trips.
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is disabled.")), kWaitMs);
    w.reset();

    // On a difference the failure lists each changed line as "before -> now". value(i) gives an
    // empty array past the end, so added or removed lines show with one empty side.
    const QByteArray after = ReadBytes(ProgramDir() + ini);
    if (after != shipped) {
        QStringList changed;
        const QList<QByteArray> before = shipped.split('\n');
        const QList<QByteArray> now = after.split('\n');
        for (int i = 0; i < qMax(before.size(), now.size()); ++i) {
            if (before.value(i) != now.value(i))
                changed << QString::fromUtf8(before.value(i) + " -> " + now.value(i));
        }
        QFAIL(qPrintable(QStringLiteral("printer.ini changed at start:\n") + changed.join('\n')));
    }
}

void TestMainWindow::startupFailures_data()
{
    // One row per start-up fault. The columns hold what to delete, the board's condition, the
    // texts that must and must not be in the user log, the labels and status after start-up, and
    // how many plb failures the log holds after closing.
    QTest::addColumn<QString>("removePath");
    QTest::addColumn<int>("board"); // 0 ready, 1 off line, 2 moving, 3 gray map unreadable
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("unexpected");
    QTest::addColumn<QString>("printerName");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("onOff");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<int>("plbFailuresAtClose");

    // The module text has a %1 for the module's name, filled with arg() in each row.
    const QString opened = "File can't be opened.\n--File: Printerlist.xml";
    const QString module = "the software startup was failed!\n--Module: %1";
    const QString name = "Parvex UV 720";

    // Without Printerlist.xml the printer name label stays empty and every page reports a failed
    // start-up, yet the plb step does not fail.
    QTest::newRow("missing Printerlist.xml")
        << "Printerlist.xml" << 0
        << QStringList({opened, module.arg("printer.ini"), module.arg("Preview"), module.arg("Printer Control"),
                        module.arg("parameter setting"), module.arg("Head parameter"), module.arg("Factory Config")})
        << QStringList({"Failed to config plb file!"})
        << "" << int(WB_STATUS_IDLE) << "On line" << "Idle" << 0;
    QTest::newRow("missing printer.ini")
        << "ini/Model06/printer.ini" << 0
        << QStringList({module.arg("printer.ini"), module.arg("Preview"), module.arg("Printer Control"),
                        module.arg("parameter setting"), module.arg("Head parameter"), module.arg("Factory Config")})
        << QStringList({opened})
        << name << int(WB_STATUS_IDLE) << "On line" << "Idle" << 0;
    // With the colour-mode folder gone, the plb failure must appear twice in the log by the time
    // the window is closed, and test.plb must be gone.
    QTest::newRow("missing colour-mode files")
        << "colormode" << 0 << QStringList({"Failed to config plb file!"})
        << QStringList({"startup was failed"}) << name << int(WB_STATUS_IDLE) << "On line" << "Idle" << 2;
    // A board still booting leaves the UI off line and shows "Connecting...". Only the pages that
    // need board data report a failure.
    QTest::newRow("board off line")
        << "" << 1
        << QStringList({"Failed to read board setting info!", module.arg("Printer Control"),
                        module.arg("Factory Config")})
        << QStringList({module.arg("printer.ini"), module.arg("Preview")})
        << name << int(WB_STATUS_OFFLINE) << "Off line" << "Connecting..." << 0;
    // The factory page's own alarm from its Initialize reaches the user log.
    QTest::newRow("gray map unreadable")
        << "" << 3 << QStringList({"Failed to read Board gray map!", module.arg("Factory Config")})
        << QStringList({module.arg("Printer Control"), module.arg("printer.ini")}) << name << int(WB_STATUS_IDLE)
        << "On line" << "Idle" << 0;
    // A board status other than ready or off line leaves the UI status as it was.
    QTest::newRow("board moving")
        << "" << 2 << QStringList() << QStringList({"startup was failed"}) << name << int(WB_STATUS_NOTSETUP)
        << "Off line" << "Connecting..." << 0;
}

// Applies the row's fault, starts the window, checks the log and the labels, then closes it and
// counts the plb failures.
void TestMainWindow::startupFailures()
{
    QFETCH(QString, removePath);
    QFETCH(int, board);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, unexpected);
    QFETCH(QString, printerName);
    QFETCH(int, status);
    QFETCH(QString, onOff);
    QFETCH(QString, statusText);
    QFETCH(int, plbFailuresAtClose);

    if (!removePath.isEmpty()) {
        const QString path = ProgramDir() + '/' + removePath;
        // Removes the path as a folder or a file, whichever it is, so a missing path fails the
        // test instead of being silently skipped.
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    }
    // An older copy that the start-up replaces or removes.
    {
        // Writes an old test.plb first, so the result shows whether start-up replaced it or
        // removed it.
        QFile old(ProgramDir() + "/test.plb");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    if (board == 1) {
        // Starts from the current simulator settings so the short times set in init() are kept,
        // and changes only the boot time.
        jpsim::Config config = jpsim::configuration();
        config.bootMs = 600000; // still booting: off line for the whole test
        QVERIFY(jpsim::configure(config));
    } else if (board == 2) {
        jpsim::forceStatus(JP_STATUS_MOVING);
    } else if (board == 3) {
        // Injects a fault into the simulated gray-map call.
        QVERIFY(jpsim::injectFault("SetGetBoardGrayMap", 0, -1));
    }

    auto w = Start();
    // The log is read once, right after construction, so only start-up lines are checked against
    // the row.
    const QString startLog = UserLog();
    for (const QString& text : expected)
        QVERIFY2(startLog.contains(text), qPrintable(text + "\n--- in ---\n" + startLog));
    for (const QString& text : unexpected)
        QVERIFY2(!startLog.contains(text), qPrintable(text + "\n--- in ---\n" + startLog));

    QCOMPARE(w->findChild<QTabWidget*>("q_MainTabWidget")->count(), 6);
    QCOMPARE(w->findChild<QLabel*>("q_lbPrinterNameShow")->text(), printerName);
    QCOMPARE(CurrentUiStatus(), status);
    QCOMPARE(w->findChild<QLabel*>("q_lbStatusOnOff")->text(), onOff);
    QCOMPARE(w->findChild<QLabel*>("q_lbPrinterStatus")->text(), statusText);
    QCOMPARE(w->windowTitle(), QStringLiteral("Parvex V1.2.T3"));

    // The program runs on, then closes cleanly.
    QTest::qWait(300);
    w.reset();
    // Undone only after the window has closed, so shutdown also ran against the faulty board.
    jpsim::clearForcedStatus();
    jpsim::clearFaults();
    // The count covers the whole run, close included.
    QCOMPARE(UserLog().count(QLatin1String("Failed to config plb file!")), plbFailuresAtClose);
    if (plbFailuresAtClose > 0)
        QVERIFY(!QFile::exists(ProgramDir() + "/test.plb"));
}

// With printer.ini gone, the window cannot tell whether a job or a calibration print is running,
// so a progress message must reach neither receiver.
void TestMainWindow::progressWithoutSettingsStore()
{
    QVERIFY(QFile::remove(ProgramDir() + "/ini/Model06/printer.ini"));
    auto w = Start();
    QSignalSpy jobProgress(w.get(), SIGNAL(signal_printProgressUpdate(QString,double,double,int)));
    QSignalSpy calibrationProgress(w.get(), SIGNAL(signal_UpdateCalibrationPrintPercent(int)));
    // wParam 16 is the progress message used in the boardMessages rows. Sending the posted events
    // handles it synchronously, before the spies are read.
    QCoreApplication::postEvent(w.get(), new BoardMessageEvent(BoardMessageEvent::kBoardMessage, 16, 45));
    QCoreApplication::sendPostedEvents(w.get(), BoardMessageEvent::eventType());
    // Which print runs is unknown without the settings: the value goes nowhere.
    QCOMPARE(jobProgress.count(), 0);
    QCOMPARE(calibrationProgress.count(), 0);
}

void TestMainWindow::boardMessages_data()
{
    // One row per board message: the message values, the job flag and UI status set beforehand,
    // and what must follow. That means the panel notice, the alarm count, which progress receiver
    // is used, the head refreshes, and the status afterwards.
    QTest::addColumn<qulonglong>("wParam");
    QTest::addColumn<qlonglong>("lParam");
    QTest::addColumn<bool>("jobPrinting");
    QTest::addColumn<int>("statusBefore");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("alarms");
    QTest::addColumn<double>("jobPercent"); // -1: no job progress
    QTest::addColumn<QString>("calibrationPercent");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("statusAfter");
    QTest::addColumn<QString>("onOff");

    // Status values used in the rows below.
    const int idle = WB_STATUS_IDLE, offline = WB_STATUS_OFFLINE, printing = WB_STATUS_PRINTING;
    QTest::newRow("job print progress") << 16ull << 45ll << true << idle << "" << 0 << 45.0 << "" << 0 << idle << "On line";
    QTest::newRow("calibration progress") << 16ull << 45ll << false << idle << "" << 0 << -1.0 << "45%" << 0 << idle << "On line";
    // Only the low 32 bits count. Example: 0x500000010 becomes 0x10, which is 16, and (5<<32)|60
    // becomes 60, so the row must act like calibration progress and show "60%".
    QTest::newRow("only the low 32 bits count")
        << 0x500000010ull << ((5ll << 32) | 60) << false << idle << "" << 0 << -1.0 << "60%" << 0 << idle << "On line";
    QTest::newRow("upgrading") << 20ull << 0x02020800ll << false << idle << "Upgrading..." << 0 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("upgrade done") << 20ull << 0x02020801ll << false << idle
                                  << "Success to upgrade board, please restart printer!" << 0 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("initialising DSP") << 20ull << 0x08020003ll << false << idle << "Initializing DSP,please wait!"
                                      << 0 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("initialising head board") << 20ull << 0x08020004ll << false << idle
                                             << "Initializing Head board,please wait!" << 0 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("ink supply overtime") << 20ull << 0x20020017ll << false << idle << "Ink supply is overtime!"
                                         << 1 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("unknown event 5") << 20ull << 5ll << false << idle << "ErrorCode:[5]" << 1 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("unknown event 0x1A2B") << 20ull << 0x1A2Bll << false << idle << "ErrorCode:[1A2B]" << 1 << -1.0 << ""
                                          << 0 << idle << "On line";
    // qint32(0x80000001u) is negative and is sign-extended into lParam. The notice must still show
    // the 32-bit value as the hex "80000001".
    QTest::newRow("event with the top bit set") << 20ull << qlonglong(qint32(0x80000001u)) << false << idle
                                                << "ErrorCode:[80000001]" << 1 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("link down") << 22ull << 0ll << false << idle << "" << 0 << -1.0 << "" << 0 << offline << "Off line";
    QTest::newRow("link up") << 22ull << 1ll << false << offline << "" << 0 << -1.0 << "" << 1 << idle << "On line";
    // Any non-zero lParam on message 22 counts as link up. Example: -7 gives On line and one head
    // refresh.
    QTest::newRow("link up, any non-zero value") << 22ull << -7ll << false << offline << "" << 0 << -1.0 << "" << 1 << idle
                                                 << "On line";
    // Link up during a print refreshes the heads but leaves the printing status as it was.
    QTest::newRow("link up during a print") << 22ull << 1ll << true << printing << "" << 0 << -1.0 << "" << 1 << printing
                                            << "On line";
    // Messages 19 and 58 must change nothing that is checked here.
    QTest::newRow("message 19") << 19ull << 3ll << false << idle << "" << 0 << -1.0 << "" << 0 << idle << "On line";
    QTest::newRow("message 58") << 58ull << 3ll << false << idle << "" << 0 << -1.0 << "" << 0 << idle << "On line";
}

// Starts a window, lets start-up traffic settle, sets the job flag and status, then delivers
// exactly one board message synchronously and compares its effects with the row.
void TestMainWindow::boardMessages()
{
    QFETCH(qulonglong, wParam);
    QFETCH(qlonglong, lParam);
    QFETCH(bool, jobPrinting);
    QFETCH(int, statusBefore);
    QFETCH(QString, notice);
    QFETCH(int, alarms);
    QFETCH(double, jobPercent);
    QFETCH(QString, calibrationPercent);
    QFETCH(int, refreshes);
    QFETCH(int, statusAfter);
    QFETCH(QString, onOff);

    auto w = Start();
    // Let the start-up's own messages and answers pass first.
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is")), kWaitMs);
    SettleBoardMessages(w.get());

    int err = 0;
    QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
    QVERIFY(store);
    // The job-printing flag in the shared settings decides whether progress message 16 goes to the
    // job page or to the calibration label.
    store->setIsJobPrinting(jobPrinting);
    store->Release();
    auto* quickPrint = w->findChild<QQuickPrint*>();
    // Sets the status through the job page, so "before" states such as off line or printing are in
    // place before the message arrives.
    quickPrint->updatePrinterStatus(statusBefore);

    auto* calibration = w->findChild<QPrinterParamSetting_Konica*>();
    auto* percentLabel = calibration->findChild<QLabel*>("q_lbCaliPercent");
    QVERIFY(percentLabel);
    auto* userLog = w->findChild<QStatusMessage*>();
    QVERIFY(userLog);
    int alarmCount = 0; // QSignalSpy cannot record a QString& argument
    const QMetaObject::Connection alarmCounter =
        connect(userLog, &QStatusMessage::signal_AlarmInfo, this, [&alarmCount](QString&) { ++alarmCount; });
    QSignalSpy jobSpy(w.get(), SIGNAL(signal_printProgressUpdate(QString,double,double,int)));
    QSignalSpy refreshSpy(w.get(), SIGNAL(signal_RefreshHeadUI()));
    // The panel only grows, so the text past this length is exactly what the message added.
    const QString panelBefore = PanelText(w.get());

    // Posted and then delivered with sendPostedEvents: the event is handled here, synchronously,
    // and only events of this type for the window are processed.
    QCoreApplication::postEvent(w.get(), new BoardMessageEvent(BoardMessageEvent::kBoardMessage,
                                                               quintptr(wParam), qintptr(lParam)));
    QCoreApplication::sendPostedEvents(w.get(), BoardMessageEvent::eventType());

    const QString added = PanelText(w.get()).mid(panelBefore.length());
    if (notice.isEmpty()) {
        // No notice must also mean no new time-stamped entry at all.
        QCOMPARE(PanelEntries(added), 0);
    } else {
        QCOMPARE(PanelEntries(added), 1);
        QVERIFY2(added.contains(notice), qPrintable(added));
        QVERIFY(UserLog().contains(notice));
    }
    disconnect(alarmCounter);
    QCOMPARE(alarmCount, alarms);

    if (jobPercent < 0) {
        QCOMPARE(jobSpy.count(), 0);
    } else {
        QCOMPARE(jobSpy.count(), 1);
        // Job progress carries an empty name, the percent, then 0.0 and 0 in the last two
        // arguments.
        QCOMPARE(jobSpy.at(0).at(0).toString(), QString());
        QCOMPARE(jobSpy.at(0).at(1).toDouble(), jobPercent);
        QCOMPARE(jobSpy.at(0).at(2).toDouble(), 0.0);
        QCOMPARE(jobSpy.at(0).at(3).toInt(), 0);
    }
    QCOMPARE(percentLabel->text(), calibrationPercent);
    QCOMPARE(refreshSpy.count(), refreshes);
    QCOMPARE(CurrentUiStatus(), statusAfter);
    QCOMPARE(w->findChild<QLabel*>("q_lbStatusOnOff")->text(), onOff);
}

// Unlike boardMessages, the message travels through the simulator's own thread and the message
// callback, so every check waits with QTRY.
void TestMainWindow::boardLibraryDelivery()
{
    auto w = Start();
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is")), kWaitMs);

    // Through the board library's own thread and the message callback.
    jpsim::postMessage(20, 0x1A2B);
    // A hex error code must appear in the panel once the callback has delivered the message.
    QTRY_VERIFY_WITH_TIMEOUT(PanelText(w.get()).contains(QLatin1String("ErrorCode:[1A2B]")), kWaitMs);

    QSignalSpy refreshSpy(w.get(), SIGNAL(signal_RefreshHeadUI()));
    jpsim::setLink(false);
    // Link down must turn the UI off line and show "Connecting...". Link up must restore idle and
    // On line.
    QTRY_COMPARE_WITH_TIMEOUT(CurrentUiStatus(), int(WB_STATUS_OFFLINE), kWaitMs);
    QCOMPARE(w->findChild<QLabel*>("q_lbStatusOnOff")->text(), QStringLiteral("Off line"));
    QCOMPARE(w->findChild<QLabel*>("q_lbPrinterStatus")->text(), QStringLiteral("Connecting..."));
    jpsim::setLink(true);
    QTRY_COMPARE_WITH_TIMEOUT(CurrentUiStatus(), int(WB_STATUS_IDLE), kWaitMs);
    QCOMPARE(w->findChild<QLabel*>("q_lbStatusOnOff")->text(), QStringLiteral("On line"));
    // At least one refresh, since the link change may trigger more than one.
    QVERIFY(refreshSpy.count() >= 1);
}

void TestMainWindow::maintenanceAnswers_data()
{
    // One row per command answer. entries is the number of new panel entries, not counting the
    // marker, and label and labelText name a label and its expected text.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("intValue"); // -1: no payload
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("labelText");

    QTest::newRow("carriage move") << int(WB_CMD_CAR_MOVE_LEFT) << 0 << -1
                                   << QStringList({"Carriage motion is finished."}) << 1 << "" << "";
    QTest::newRow("belt move failed: text from the job page")
        << int(WB_CMD_BELT_MOVE_FORWARD) << 4026 << -1 << QStringList({"Belt motion is failed.\nFailed to step belt."})
        << 1 << "" << "";
    // A collision adds a second entry on top of the failed-lift notice, so the count is 2.
    QTest::newRow("lift failed by a collision")
        << int(WB_CMD_CAR_LIFT) << 4015 << -1
        << QStringList({"Carriage lifting is failed.\nCar collision detected.", "Car collision detected."}) << 2 << ""
        << "";
    QTest::newRow("routed id without a text") << int(WB_CMD_RESERVED_16) << 0 << -1 << QStringList() << 1 << "" << "";
    QTest::newRow("board upgrade failed") << int(WB_CMD_UPDATE_BOARD) << 4011 << -1
                                          << QStringList({"Upgrade board is failed."}) << 1 << "" << "";
    QTest::newRow("spray while idle") << int(WB_CMD_IDLE_SPRAY) << 0 << -1
                                      << QStringList({"Cleaning spray is disabled."}) << 1 << "" << "";
    QTest::newRow("spray while idle failed")
        << int(WB_CMD_IDLE_SPRAY) << 4028 << -1 << QStringList({"Cleaning spray command is failed.\nunknown error code"})
        << 1 << "" << "";
    QTest::newRow("spray while idle, collision")
        << int(WB_CMD_IDLE_SPRAY) << 4015 << -1 << QStringList({"Cleaning spray command is failed.\nunknown error code"})
        << 2 << "" << "";
    // The waveform answer carries an int payload of 0. Its text goes to the head page's label, not
    // to the panel.
    QTest::newRow("waveform written") << int(WB_CMD_WRITE_WAVE) << 0 << 0 << QStringList() << 0 << "label_Notice"
                                      << "Upgrade Wave is finished.";
    QTest::newRow("waveform failed") << int(WB_CMD_WRITE_WAVE) << 4003 << 0 << QStringList() << 0 << "label_Notice"
                                     << "Upgrade Wave is failed.";
    QTest::newRow("height measured") << int(WB_CMD_MEASURE_HEIGHT) << 0 << -1 << QStringList() << 0 << "LB_Info"
                                     << "measuring height is finished.";
    QTest::newRow("height measuring failed") << int(WB_CMD_MEASURE_HEIGHT) << 4002 << -1 << QStringList() << 0
                                             << "LB_Info" << "measuring height is failed.";
    QTest::newRow("kept wet") << int(WB_CMD_KEEP_WET) << 0 << int(EngineProtocol::eKeepWet_Done)
                              << QStringList({"Print heads have been kept wet."}) << 1 << "" << "";
    QTest::newRow("left tray") << int(WB_CMD_KEEP_WET) << 0 << int(EngineProtocol::eKeepWet_LeftTray)
                               << QStringList({"Print heads has left tray."}) << 1 << "" << "";
    // A keep-wet answer whose payload matches neither named value, or that has no payload, adds
    // nothing to the panel.
    QTest::newRow("keep wet, other value") << int(WB_CMD_KEEP_WET) << 0 << 102 << QStringList() << 0 << "" << "";
    QTest::newRow("keep wet, no payload") << int(WB_CMD_KEEP_WET) << 0 << -1 << QStringList() << 0 << "" << "";
    QTest::newRow("keep wet failed") << int(WB_CMD_KEEP_WET) << 4039 << int(EngineProtocol::eKeepWet_Done)
                                     << QStringList({"keep wet operation failed."}) << 1 << "" << "";
    // These ids reach no page, so nothing is shown.
    QTest::newRow("stop carriage: no receiver") << int(WB_CMD_STOP_MOVE) << 0 << -1 << QStringList() << 0 << "" << "";
    QTest::newRow("cancel measuring: no receiver")
        << int(WB_CMD_CANCEL_MEASURE) << 0 << -1 << QStringList() << 0 << "" << "";
    // Ids outside the routed range are dropped without an entry.
    QTest::newRow("negative id") << -3 << 0 << -1 << QStringList() << 0 << "" << "";
    QTest::newRow("id above 65") << 70 << 0 << -1 << QStringList() << 0 << "" << "";

    // Every machine-control command with texts: one notice, its own text, the reason after it.
    const struct
    {
        const char* name;
        WB_CMD id;
        const char* done;
        const char* failed;
    } control[] = {
        {"carriage right", WB_CMD_CAR_MOVE_RIGHT, "Carriage motion is finished.", "Carriage motion is failed."},
        {"belt back", WB_CMD_BELT_MOVE_BACK, "Belt motion is finished.", "Belt motion is failed."},
        {"lift", WB_CMD_CAR_LIFT, "Carriage is Lifted upmost.", "Carriage lifting is failed."},
        {"lower", WB_CMD_CAR_LOWER, "Carriage is lifted downmost.", "Carriage lifting is failed."},
        {"measure media", WB_CMD_MEASURE_MEDIA, "measuring media is finished.", "measuring media is failed."},
        {"auto clean", WB_CMD_AUTO_CLEAN, "Heads auto clean is finished.", "Heads auto clean is failed."},
        {"press ink", WB_CMD_PRESS_INK, "Ink pressing is finished.", "Ink pressing is failed."},
        {"press ink, second id", WB_CMD_PRESS_INK_2, "Ink pressing is finished.", "Ink pressing is failed."},
        {"wipe heads", WB_CMD_WIPE_HEADS, "", "Heads wiping is failed."}, // its text is the marker
        {"load ink", WB_CMD_LOAD_INK, "Loading ink successfully.", "Loading ink is failed."},
        {"step speed", WB_CMD_SET_STEP_SPEED, "Set step speed finished.", "Set step speed failed."},
    };
    // Two rows per command. A command whose done text is empty gets only a failed row, because its
    // finished text is the marker that the test itself waits for.
    for (const auto& c : control) {
        if (*c.done)
            QTest::addRow("%s finished", c.name) << int(c.id) << 0 << -1 << QStringList({c.done}) << 1 << "" << "";
        // With result 4002 the reason text follows the command's own failure text on the next
        // line.
        QTest::addRow("%s failed", c.name) << int(c.id) << 4002 << -1
                                           << QStringList({QString::fromLatin1(c.failed) + "\nThe printer is in OFFLINE mode."})
                                           << 1 << "" << "";
    }
    // These ids are routed and add one entry, but carry no text of their own to check.
    for (const WB_CMD id : {WB_CMD_BELT_SLOW_SPEED, WB_CMD_CAR_ADJUST_HEIGHT, WB_CMD_WET_HEADS})
        QTest::addRow("control id %d without a text", int(id)) << int(id) << 4002 << -1 << QStringList() << 1 << "" << "";

    // Head commands: the text in the group's label.
    QTest::newRow("head information") << int(WB_CMD_READ_HEAD_INFO) << 0 << -1 << QStringList() << 0 << "label_Notice"
                                      << "Upgrade Wave is finished.";
    QTest::newRow("set temperatures failed") << int(WB_CMD_WRITE_TEMPERATURE) << 4002 << -1 << QStringList() << 0
                                             << "q_lbTemperature" << "Temperature writing is failed!--unknown error code";
    QTest::newRow("set temperatures") << int(WB_CMD_WRITE_TEMPERATURE) << 0 << -1 << QStringList() << 0
                                      << "q_lbTemperature" << "Temperature writing is successfully.";
    QTest::newRow("read base voltages failed") << int(WB_CMD_READ_BASE_VOLTAGE) << 4002 << -1 << QStringList() << 0
                                               << "q_lbVoltage" << "Voltage reading is failed!--unknown error code";
    QTest::newRow("set voltages") << int(WB_CMD_WRITE_ADJUST_VOLTAGE) << 0 << -1 << QStringList() << 0
                                  << "q_lbVoltage" << "Voltage writing is successfully.";
}

// Posts one answer and then the marker answer, waits for the marker, then counts and checks what
// the panel and the named label received.
void TestMainWindow::maintenanceAnswers()
{
    QFETCH(int, command);
    QFETCH(int, result);
    QFETCH(int, intValue);
    QFETCH(QStringList, notices);
    QFETCH(int, entries);
    QFETCH(QString, label);
    QFETCH(QString, labelText);

    auto w = Start();
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is")), kWaitMs);
    // Start-up answers and board messages are settled first, so they cannot land in the slice read
    // after the marker.
    SettleBoardMessages(w.get());
    const QString before = PanelText(w.get());

    // The answer under test, then a marker answer: answers arrive in order, so once the marker
    // is shown the first has been handled.
    PostAnswer(command, result, intValue);
    PostAnswer(WB_CMD_WIPE_HEADS, 0, -1);
    QTRY_VERIFY_WITH_TIMEOUT(PanelText(w.get()).contains(QLatin1String("Heads wiping is finished.")), kWaitMs);

    const QString added = PanelText(w.get()).mid(before.length());
    // One more entry than the row states, for the marker's own entry.
    QCOMPARE(PanelEntries(added), entries + 1);
    for (const QString& text : notices)
        QVERIFY2(added.contains(text), qPrintable(added));
    if (!label.isEmpty())
        QCOMPARE(w->findChild<QLabel*>(label)->text(), labelText);
}

// Real commands this time, from the pages through the engine to the simulated board and back,
// instead of answers injected with PostAnswer.
void TestMainWindow::maintenanceRoundTrips()
{
    auto w = Start();
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is disabled.")), kWaitMs);

    // Machine-control page: a carriage move runs on the board and is finished by the engine.
    w->findChild<QPrinterControl_Kenica*>()->slot_CarMoveLeft();
    QTRY_VERIFY_WITH_TIMEOUT(PanelText(w.get()).contains(QLatin1String("Carriage motion is finished.")), kWaitMs);

    // Height dialog: the board measures and reports ready.
    auto* height = w->findChild<QHeightSystem*>();
    height->slot_Measure();
    auto* info = height->findChild<QLabel*>("LB_Info");
    // The dialog shows its "measuring" text as soon as the request is sent, before the board
    // answers.
    QCOMPARE(info->text(), QStringLiteral("Measure height..."));
    QTRY_COMPARE_WITH_TIMEOUT(info->text(), QStringLiteral("measuring height is finished."), kWaitMs);

    // Print-heads page: a waveform download without a waveform file fails.
    auto* heads = w->findChild<QHeadparameter_Konica*>();
    // A record with one int slot set to 0, the same payload the waveform rows of
    // maintenanceAnswers use.
    auto* param = new _stuTransParam;
    param->Init(1, _stuTransParam::TypeInt);
    param->SetInt(0, 0);
    emit heads->signal_maintainRequest(WB_CMD_WRITE_WAVE, param);
    QTRY_COMPARE_WITH_TIMEOUT(heads->findChild<QLabel*>("label_Notice")->text(),
                              QStringLiteral("Upgrade Wave is failed."), kWaitMs);
}

void TestMainWindow::heightDialog_data()
{
    // One row per way the dialog can be asked for and closed: which page asks, which button closes
    // it, and what the page and the board must see.
    QTest::addColumn<QString>("asker");  // the page that asks for the dialog
    QTest::addColumn<QString>("button"); // pressed in the dialog; empty: closed by Escape
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("cancelSent");

    QTest::newRow("job page, Print") << "job" << "Btn_StartPrint" << true << false;
    QTest::newRow("job page, Cancel") << "job" << "Btn_CancelPrint" << false << true;
    QTest::newRow("calibration page, Print") << "calibration" << "Btn_StartPrint" << true << false;
    QTest::newRow("calibration page, Escape") << "calibration" << "" << false << false;
}

// The signal is emitted with a bool passed by reference, and it returns only after the dialog has
// closed. The zero-time timer queued beforehand therefore runs inside the dialog's own event loop
// and closes it.
void TestMainWindow::heightDialog()
{
    QFETCH(QString, asker);
    QFETCH(QString, button);
    QFETCH(bool, print);
    QFETCH(bool, cancelSent);

    auto w = Start();
    QTRY_VERIFY_WITH_TIMEOUT(UserLog().contains(QLatin1String("Cleaning spray is")), kWaitMs);
    auto* dialog = w->findChild<QHeightSystem*>();
    QVERIFY(dialog);
    // The journal is cleared here, so the cancel check only sees commands sent after the dialog
    // opened.
    jpsim::clearJournal();

    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        // The close is done inside the timer because the emit below does not return while the
        // dialog is open.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), kWaitMs);
        if (button.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        answered = true;
    });

    // The flag starts as the opposite of the expected result, so the comparison proves the dialog
    // wrote it.
    bool printRequested = !print;
    if (asker == QLatin1String("job"))
        emit w->findChild<QQuickPrint*>()->signal_ShowMeasureHeightDlg(printRequested);
    else
        emit w->findChild<QPrinterParamSetting_Konica*>()->signal_ShowMeasureHeightDlg(printRequested);
    // The timer must have run before the emit returned.
    QVERIFY(answered);
    QCOMPARE(printRequested, print);
    QVERIFY(!dialog->isVisible());

    // Cancel sends the cancel-measuring command (61), which reaches the board.
    const auto cancelled = [] {
        for (const jpsim::JournalEntry& entry : jpsim::journal("SendJetCommand"))
            if (entry.ints.size() >= 2 && entry.ints[0] == JP_JET_CANCEL_MEASURE)
                return true;
        return false;
    };
    if (cancelSent) {
        QTRY_VERIFY_WITH_TIMEOUT(cancelled(), kWaitMs);
    } else {
        // A short wait gives a cancel that was sent anyway time to reach the board before its
        // absence is checked.
        QTest::qWait(200);
        QVERIFY(!cancelled());
    }
}

// Clicks the header's check box while the job list is empty.
void TestMainWindow::headerCheckBoxWithEmptyJobList()
{
    auto w = Start();
    auto* header = qobject_cast<HeaderView*>(w->findChild<QTableWidget*>("q_tabWidtPrtFilesList")->horizontalHeader());
    QVERIFY(header);
    QSignalSpy pressed(header, SIGNAL(checkStausChange(bool)));
    // A press inside the header viewport near its top-left corner.
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    // The header reports one change to checked, and the job page then unchecks it.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toBool(), true);
    // No job to check: the job page sets the box back.
    QVERIFY(!header->isChecked());
}

// Ten starts and closes in one process, to check that each close releases everything the next
// start needs.
void TestMainWindow::startAndCloseTenTimes()
{
    for (int i = 0; i < 10; ++i) {
        auto w = Start();
        QVERIFY(g_pSpooler);
        // The user log is not cleared between rounds, so round i expects i+1 spray notices.
        // Waiting for the notice ensures each round finished start-up before it is closed.
        QTRY_COMPARE_WITH_TIMEOUT(UserLog().count(QLatin1String("Cleaning spray is disabled.")), i + 1, kWaitMs);
        w.reset();
        QVERIFY(!g_pSpooler);
        QVERIFY(!g_pSpoolerThread);
    }
    // Exactly ten start notices, and no failure from any of the ten rounds.
    const QString log = UserLog();
    QCOMPARE(log.count(QLatin1String("the software started.")), 10);
    QVERIFY2(!log.contains(QLatin1String("failed")), qPrintable(log));
}

// Runs the tests as a copy of this program placed in a temporary copy of the program folder.
int main(int argc, char** argv)
{
    // This branch runs only in the original process. It lays out a temporary folder, copies this
    // executable into it and runs the copy.
    if (qEnvironmentVariableIsEmpty(kChildMarker)) {
        QCoreApplication app(argc, argv);
        // The temporary folder is deleted when this object goes out of scope, which happens only
        // after the child has finished.
        QTemporaryDir folder;
        if (!folder.isValid() || !LayOutProgramFolder(folder.path())) {
            fprintf(stderr, "cannot lay out a program folder in %s\n", qPrintable(folder.path()));
            return 1;
        }
        // The copy keeps the executable's file name, so applicationDirPath() in the child is the
        // temporary folder.
        const QString copy = folder.path() + '/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (!QFile::copy(QCoreApplication::applicationFilePath(), copy)) {
            fprintf(stderr, "cannot copy the test program to %s\n", qPrintable(copy));
            return 1;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kChildMarker), QStringLiteral("1"));
        // Environment for the simulator in the child.
        env.insert(QStringLiteral("JOBPRINT_SIM_STATE"), QStringLiteral(":memory:"));
        child.setProcessEnvironment(env);
        // The child's output and errors appear directly in this process's output.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.setWorkingDirectory(folder.path());
        // Every argument except the program name is passed on, so Qt Test options such as test
        // function names reach the copy.
        child.start(copy, app.arguments().mid(1));
        // Both waits have no time limit, and either failure makes the run fail.
        if (!child.waitForStarted(-1) || !child.waitForFinished(-1))
            return 1;
        // A crash counts as failure. Otherwise the child's exit code, the number of failed tests,
        // is returned as is.
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    }

    // The copy needs a QApplication, not a QCoreApplication, because the tests create widgets.
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_mainwindow.moc"
