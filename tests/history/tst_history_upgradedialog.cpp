// The firmware upgrade window, driven through the calls the job page makes when the board
// reports an upgrade: Start, then UpgradeCompleted or UpgradeFailed.

#include "EventWait.h"
#include "ParvexResources.h"
#include "QUpgradeBiosDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {

// The interval the tests assume between estimate ticks: four seconds pass before the first one.
constexpr int kTickMs = 4000;

// Found by object name; formAndWindow checks that the lookup succeeds, which the other tests rely
// on.
QProgressBar* Bar(QUpgradeBiosDlg& dlg)
{
    return dlg.findChild<QProgressBar*>(QStringLiteral("q_UpProcessBar"));
}

QLabel* Info(QUpgradeBiosDlg& dlg)
{
    return dlg.findChild<QLabel*>(QStringLiteral("q_lbBiosUpgradeInfo"));
}

} // namespace

class TestUpgradeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formAndWindow();
    void estimateSteps();
    void firstTickAfterStart();
    void upgradeEnds_data();
    void upgradeEnds();
    void secondUpgradeStartsWhereTheLastEnded();
    void initializeTwiceCountsEveryTickTwice();
};

void TestUpgradeDialog::initTestCase()
{
    ParvexInitResources();
}

void TestUpgradeDialog::formAndWindow()
{
    QUpgradeBiosDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("BiosUpgradeDialog"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("BiosUpgrade"));
    QCOMPARE(dlg.size(), QSize(438, 191));
    QVERIFY(Bar(dlg));
    QVERIFY(Info(dlg));
    QCOMPARE(Bar(dlg)->value(), 0);
    QVERIFY(Info(dlg)->text().contains(QStringLiteral("Upgrading the printer BIOS, it will take about 1 minute, please wait..")));
    QCOMPARE(Info(dlg)->geometry(), QRect(10, 40, 420, 71));
    QCOMPARE(Bar(dlg)->geometry(), QRect(10, 130, 421, 23));

    // Initialize succeeds but does not show the dialog; only Start makes it visible.
    QCOMPARE(dlg.Initialize(), 0);
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.isModal());
    // No title-bar buttons: nothing to close it with but the end of the upgrade.
    QCOMPARE(dlg.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(Qt::CustomizeWindowHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(dlg.isWindow());
}

void TestUpgradeDialog::estimateSteps()
{
    QUpgradeBiosDlg dlg;
    dlg.Initialize();
    // Each tick adds 10 up to 90. The tenth tick gives 99, and the bar then stays at 99 whatever
    // the number of further ticks.
    const int expected[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 99, 99, 99};
    for (int value : expected) {
        dlg.slot_SetUpgradeBiosProcessBarValue();
        QCOMPARE(Bar(dlg)->value(), value);
    }
}

void TestUpgradeDialog::firstTickAfterStart()
{
    QUpgradeBiosDlg dlg;
    dlg.Initialize();
    QElapsedTimer clock;
    clock.start();
    dlg.Start();
    QVERIFY(dlg.isVisible());
    QCOMPARE(Bar(dlg)->value(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Bar(dlg)->value(), 10, kEventWaitMs);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= kTickMs * 95 / 100 - 50, qPrintable(QString::number(clock.elapsed())));
}

void TestUpgradeDialog::upgradeEnds_data()
{
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("shownValue");
    QTest::addColumn<int>("minShownMs");

    QTest::newRow("completed") << true << QStringLiteral("2.50")
                               << QStringLiteral("BIOS Upgrade completed, current version: 2.50.") << 100 << 3000;
    const QString failed = QStringLiteral("Firmware updating failed, please contact technical support.");
    // On failure the given text is shown as it stands, the bar stays where the ticks left it (30),
    // and the call takes at least 5 s.
    QTest::newRow("failed") << false << failed << failed << 30 << 5000;
}

void TestUpgradeDialog::upgradeEnds()
{
    QFETCH(bool, succeeded);
    QFETCH(QString, argument);
    QFETCH(QString, shownText);
    QFETCH(int, shownValue);
    QFETCH(int, minShownMs);

    QUpgradeBiosDlg dlg;
    dlg.Initialize();
    dlg.Start();
    for (int i = 0; i < 3; ++i)
        dlg.slot_SetUpgradeBiosProcessBarValue();
    QCOMPARE(Bar(dlg)->value(), 30);

    QElapsedTimer clock;
    clock.start();
    // Both calls block: they show the outcome for a while, then hide the dialog and return.
    const int result = succeeded ? dlg.UpgradeCompleted(argument) : dlg.UpgradeFailed(argument);
    const qint64 shownMs = clock.elapsed();
    QCOMPARE(result, 0);
    QVERIFY2(shownMs >= minShownMs, qPrintable(QString::number(shownMs)));
    QVERIFY(!dlg.isVisible());
    // The dialog is closed with the Rejected result, whichever way the upgrade ended.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(Info(dlg)->text(), shownText);
    QCOMPARE(Bar(dlg)->value(), shownValue);

    // The estimate has stopped: no tick moves the bar any more.
    QTest::qWait(kTickMs + 500);
    QCOMPARE(Bar(dlg)->value(), shownValue);
}

void TestUpgradeDialog::secondUpgradeStartsWhereTheLastEnded()
{
    QUpgradeBiosDlg dlg;
    dlg.Initialize();
    dlg.Start();
    dlg.UpgradeCompleted(QStringLiteral("1.00"));
    QCOMPARE(Bar(dlg)->value(), 100);

    // Start resets neither the bar nor the text. The next tick takes the bar from 100 down to the
    // held value 99.
    dlg.Start();
    QVERIFY(dlg.isVisible());
    QCOMPARE(Info(dlg)->text(), QStringLiteral("BIOS Upgrade completed, current version: 1.00."));
    QTRY_COMPARE_WITH_TIMEOUT(Bar(dlg)->value(), 99, kEventWaitMs);
    dlg.UpgradeFailed(QStringLiteral("failed"));
    // A failure leaves the bar at the value it had reached, here 99.
    QCOMPARE(Bar(dlg)->value(), 99);
    QVERIFY(!dlg.isVisible());
}

void TestUpgradeDialog::initializeTwiceCountsEveryTickTwice()
{
    QUpgradeBiosDlg dlg;
    dlg.Initialize();
    // A second Initialize makes every tick count twice, so the first visible change jumps the bar
    // from 0 straight to 20.
    dlg.Initialize();
    dlg.Start();
    QTRY_VERIFY_WITH_TIMEOUT(Bar(dlg)->value() != 0, kEventWaitMs);
    QCOMPARE(Bar(dlg)->value(), 20);
    dlg.DeInitialize();
    // After DeInitialize no tick moves the bar, so it stays at 20 through Start and the failure.
    dlg.DeInitialize();
    // Without its timer the window still shows the end it is given.
    dlg.Start();
    dlg.UpgradeFailed(QStringLiteral("failed"));
    QCOMPARE(Bar(dlg)->value(), 20);
}

QTEST_MAIN(TestUpgradeDialog)
#include "tst_history_upgradedialog.moc"
