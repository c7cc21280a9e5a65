// Every page set up as the main window does, then set up again or without its settings store:
// a second set-up stores nothing, keeps one connection per widget (one operator action makes
// one call) and takes no second reference to the store; a page whose store cannot be had or
// reloaded stays disabled and makes no call.

#include "FileRead.h"
#include "PageSetup.h"
#include "PrinterGlobals.h"
#include "ProgramFixture.h"
#include "QAbout.h"
#include "QFactoryConfiguration_Konica.h"
#include "QHeadparameter_Konica.h"
#include "QHeightSystem.h"
#include "QPrinterCfgParam.h"
#include "QPrinterConfig_Konica.h"
#include "QPrinterControl_Kenica.h"
#include "QPrinterParamSetting_Konica.h"
#include "RewriteCounter.h"
#include "TransParam.h"
#include "Typing.h"
#include "WindowDriver.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What one operator action leaves behind, counted the way the page's call shows.
enum class Call { Request, BoardWrite, KeyWrite, Dialog };

// A page under test: how it is set up, whether its result means ready, and one action.
struct Page
{
    // Owns the page; resetting it destroys the page, which is how the last test checks that every
    // store reference was given back.
    std::unique_ptr<QWidget> widget;
    std::function<int()> initialize;
    // Pages disagree on what Initialize returns, so each page carries its own rule for reading the
    // result.
    std::function<bool(int)> ready;
    std::function<void()> act;
};

// Used by the pages whose Initialize returns 0 when ready; machine control and factory use
// NonZeroIsReady instead.
bool ZeroIsReady(int result) { return result == 0; }
bool NonZeroIsReady(int result) { return result != 0; }

template <typename T>
T* Child(QWidget* page, const char* name)
{
    // Looks the widget up by object name; qFatal ends the whole test run rather than failing one
    // row, so a renamed widget cannot pass silently.
    T* w = page->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

void Click(QWidget* page, const char* name)
{
    // click() emits its signals synchronously, so the action's effect can be counted right after
    // it returns.
    Child<QAbstractButton>(page, name)->click();
}

} // namespace

class TestPagesSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void secondSetupStoresNothingAndCallsOnce_data();
    void secondSetupStoresNothingAndCallsOnce();
    void withoutStoreStaysDisabled_data();
    void withoutStoreStaysDisabled();
    void unsavedSettingReportedOncePerAction();

private:
    void StartBoard();
    Page MakePage(const QString& name);
    template <typename P>
    void CountRequests(P* page);
    int Calls(Call call);

    std::unique_ptr<ProgramFixture> m_program;
    // Counts rewrites of printer.ini, watched from the folder that holds it.
    std::unique_ptr<RewriteCounter> m_iniWrites;
    std::unique_ptr<WindowDriver> m_dialogs;
    // Number of signal_maintainRequest emissions seen since it was last zeroed.
    int m_requests = 0;
};

void TestPagesSetup::initTestCase()
{
    // With the C locale, numbers typed into or shown by widgets use '.' whatever the machine's
    // locale is, so typed text and spin box values parse the same everywhere.
    QLocale::setDefault(QLocale::c());
}

void TestPagesSetup::cleanup()
{
    // The dialog driver and the printer.ini watcher go first, since the watcher looks at a folder
    // inside the fixture's path; the fixture itself is dropped last.
    m_dialogs.reset();
    m_iniWrites.reset();
    SystemClose();
    jpsim::reset();
    m_program.reset();
    // Zeroed here so the next data row starts its request count from nothing.
    m_requests = 0;
}

void TestPagesSetup::StartBoard()
{
    // The simulator starts empty with a manual clock; SystemInit returns nonzero on success.
    jpsim::reset();
    jpsim::useManualClock(true);
    QVERIFY(SystemInit() != 0);
    // The factory page fills its record fields only from records it could read.
    _BOARD_SETTING setting{};
    // One readable setting record and one data record give the factory page something to fill its
    // fields from.
    setting.nPrintResolution = 720;
    QVERIFY(SetBoardSetting(&setting) != 0);
    _BOARD_DATA data{};
    QVERIFY(SetBoardData(0, &data, int(sizeof data)) != 0);
    // Board calls made while setting up are cleared, so the journal holds only what the page
    // itself does.
    jpsim::clearJournal();
}

template <typename P>
void TestPagesSetup::CountRequests(P* page)
{
    // Each request carries a heap-allocated parameter; the slot counts the request and deletes it.
    connect(page, &P::signal_maintainRequest, this, [this](int, _stuTransParam* p) {
        ++m_requests;
        delete p;
    });
}

Page TestPagesSetup::MakePage(const QString& name)
{
    Page page;
    // Each branch makes the page with no parent, pairs its Initialize with its readiness rule, and
    // gives it the one action that the matching row of AddPages counts.
    if (name == QLatin1String("print settings")) {
        auto* p = new QPrinterConfig_Konica(nullptr);
        CountRequests(p);
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, ZeroIsReady,
                [p] { Click(p, "q_ckIdleCleanSpray"); }};
    } else if (name == QLatin1String("calibration")) {
        auto* p = new QPrinterParamSetting_Konica(nullptr);
        // No CountRequests here: this page's action shows up as a write to printer.ini, not as a
        // request.
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, ZeroIsReady, [p] {
                    auto* edit = Child<QLineEdit>(p, "q_lnTwoWay");
                    // Typing the current value plus 3 ensures the field changes, e.g. "10" becomes
                    // "13", so the page has something new to store.
                    TypeInto(edit, QString::number(edit->text().toInt() + 3));
                }};
    } else if (name == QLatin1String("height")) {
        auto* p = new QHeightSystem(nullptr);
        CountRequests(p);
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, ZeroIsReady,
                [p] { Click(p, "Btn_Measure"); }};
    } else if (name == QLatin1String("machine control")) {
        auto* p = new QPrinterControl_Kenica(nullptr);
        CountRequests(p);
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, NonZeroIsReady,
                [p] { Click(p, "q_btLeft"); }};
    } else if (name == QLatin1String("print heads")) {
        auto* p = new QHeadparameter_Konica(nullptr);
        CountRequests(p);
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, ZeroIsReady,
                [p] { Click(p, "q_btnReadTemp"); }};
    } else if (name == QLatin1String("factory")) {
        auto* p = new QFactoryConfiguration_Konica(nullptr);
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, NonZeroIsReady, [p] {
                    // The frequency is set first, then the Set button sends it; the result is
                    // counted as a WriteSpeed entry in the simulator journal.
                    Child<QDoubleSpinBox>(p, "q_sbFireFreq")->setValue(1000);
                    Click(p, "pushBtn_FireFreq_Set");
                }};
    } else if (name == QLatin1String("information")) {
        auto* p = new QAbout(nullptr);
        page = {std::unique_ptr<QWidget>(p), [p] { return p->Initialize(); }, ZeroIsReady,
                [p] { Click(p, "q_btnOperlogogExport"); }};
    } else {
        qFatal("no page %s", qPrintable(name));
    }
    return page;
}

int TestPagesSetup::Calls(Call call)
{
    switch (call) {
    case Call::Request:
        return m_requests;
    case Call::BoardWrite:
        return int(jpsim::journal("WriteSpeed").size());
    case Call::KeyWrite:
        return m_iniWrites->take();
    case Call::Dialog:
        return m_dialogs->handled();
    }
    // Only reached for a value outside the enum; -1 then fails the comparison with 1.
    return -1;
}

namespace {

void AddPages()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("call");
    // Each row is named after its page, and that same name is passed to MakePage. The call is
    // stored as int because QTest columns need a type known to Qt's metatype system.
    const auto row = [](const char* page, Call call) { QTest::newRow(page) << QString::fromLatin1(page) << int(call); };
    row("print settings", Call::Request);
    row("calibration", Call::KeyWrite);
    row("height", Call::Request);
    row("machine control", Call::Request);
    row("print heads", Call::Request);
    row("factory", Call::BoardWrite);
    row("information", Call::Dialog);
}

} // namespace

void TestPagesSetup::secondSetupStoresNothingAndCallsOnce_data()
{
    AddPages();
}

void TestPagesSetup::secondSetupStoresNothingAndCallsOnce()
{
    QFETCH(QString, name);
    QFETCH(int, call);

    // A fresh program folder and store for every row.
    m_program.reset(new ProgramFixture);
    QVERIFY(m_program->ok());
    // Values a refill would put back to its first entry: a pass and a calibration colour other
    // than the first.
    QPrinterCfgParam* store = m_program->store();
    // A pass of 3 and calibration subtype 2; after the second set-up, the subtype must still read
    // 2.
    QVERIFY(store->set_nPass(3));
    QVERIFY(store->setCalibrationSubType(2));
    StartBoard();

    Page page = MakePage(name);
    // The first set-up may write printer.ini, so the snapshot is taken only after it; the
    // comparison then covers the second set-up alone.
    QVERIFY(page.ready(page.initialize()));
    const QString ini = PrinterIni(m_program->path());
    const QByteArray before = ReadBytes(ini);
    QVERIFY(!before.isEmpty());

    QVERIFY(page.ready(page.initialize()));
    QVERIFY(page.widget->isEnabled());
    QCOMPARE(ReadBytes(ini), before);
    QCOMPARE(store->getCalibrationSubType(), 2);

    // Counters are zeroed after both set-ups, so only the operator action is counted.
    m_requests = 0;
    jpsim::clearJournal();
    m_iniWrites.reset(new RewriteCounter(QFileInfo(ini).absolutePath(), QStringLiteral("printer.ini")));
    QVERIFY(m_iniWrites->ok());
    // Rejects any file dialog so that the information page's export does not block; other windows
    // are left alone and do not count as handled.
    m_dialogs.reset(new WindowDriver([](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return false;
        dialog->reject();
        return true;
    }));
    page.act();
    // Exactly one: a widget connected twice by the second set-up would give 2.
    QCOMPARE(Calls(Call(call)), 1);

    // The page gives back every reference it took, however often it was set up.
    page.widget.reset();
    // After the page is destroyed the reference count is back to one, however many times
    // Initialize ran.
    QCOMPARE(m_program->storeReferences(), 1);
}

void TestPagesSetup::withoutStoreStaysDisabled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reload");
    // Every page is run twice: once with no store, once with a reload that fails.
    const char* const pages[] = {"print settings", "calibration", "height",     "machine control",
                                 "print heads",    "factory",     "information"};
    for (const char* page : pages) {
        QTest::addRow("%s, no store", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s, reload fails", page) << QString::fromLatin1(page) << true;
    }
}

void TestPagesSetup::withoutStoreStaysDisabled()
{
    QFETCH(QString, name);
    QFETCH(bool, reload);

    if (reload) {
        m_program.reset(new ProgramFixture);
        QVERIFY(m_program->ok());
    } else {
        // No printer.ini: the store cannot be had at all.
        m_program.reset(new ProgramFixture([](const QString& folder) { QFile::remove(PrinterIni(folder)); }));
        QVERIFY(!m_program->store());
    }
    StartBoard();

    Page page = MakePage(name);
    if (reload) {
        QVERIFY(page.ready(page.initialize()));
        // A printer whose folder holds no settings file, as the printer in use.
        g_nPrinterId = 250;
        const QString list = m_program->path() + QStringLiteral("/Printerlist.xml");
        QByteArray text = ReadBytes(list);
        text.replace("PrinterID=\"6\"", "PrinterID=\"250\"");
        QFile file(list);
        // The list is rewritten in full; a short write fails the row here instead of leaving a
        // half-written list.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size());
    }
    // Any window that appears is closed and counted; the expected count is zero.
    m_dialogs.reset(new WindowDriver([](QWidget* w) {
        w->close();
        return true;
    }));
    m_requests = 0;
    jpsim::clearJournal();

    // In the reload row this is the second set-up; in the no-store row it is the first. Either way
    // it must report not ready.
    QVERIFY(!page.ready(page.initialize()));
    QVERIFY(!page.widget->isEnabled());
    QCOMPARE(m_requests, 0);
    // journal() with no name covers every board call, not only WriteSpeed.
    QVERIFY(jpsim::journal().empty());
    QCOMPARE(m_dialogs->handled(), 0);

    if (!reload) {
        // Nothing is connected either: even an enabled page does nothing.
        page.widget->setEnabled(true);
        page.act();
        QCOMPARE(m_requests, 0);
        QVERIFY(jpsim::journal("WriteSpeed").empty());
        QCOMPARE(m_dialogs->handled(), 0);
    }
}

// Every refused setting shows the stored values again; the report comes once for everything one
// operator action stored, and again for the next action.
void TestPagesSetup::unsavedSettingReportedOncePerAction()
{
    QWidget page;
    PageSetup setup(&page);
    int shown = 0;
    QStringList reports;
    // The first callback runs on every refused setting; the second receives the report text.
    setup.OnUnsaved([&shown] { ++shown; }, [&reports](const QString& text) { reports << text; });

    // A successful save returns true and neither shows values again nor reports anything.
    QVERIFY(setup.Saved(true));
    QVERIFY(!setup.Saved(false));
    // Refused again in the same action: the values are shown again (shown reaches 2), but the
    // second report is swallowed, so the default message given for the first refusal stays the
    // only report.
    QVERIFY(!setup.Saved(false, QStringLiteral("second")));
    QCOMPARE(shown, 2);
    QCOMPARE(reports, QStringList{QStringLiteral("Failed to save the setting to printer.ini!")});

    // Processing events ends the operator action, so the next refusal is reported again, this time
    // with its own text.
    QCoreApplication::processEvents();
    QVERIFY(!setup.Saved(false, QStringLiteral("next action")));
    QCOMPARE(shown, 3);
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.last(), QStringLiteral("next action"));
}

// QTEST_MAIN makes the application object that the widgets need; the .moc include is required
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestPagesSetup)
#include "tst_pages_setup.moc"
