/*
 * Runs the firmware-upgrade window: Initialize makes the tick timer, Start shows the window and
 * starts the ticks, and each tick moves the bar on. UpgradeCompleted, UpgradeFinished or
 * UpgradeFailed stops the timer, shows the result, blocks the thread and then closes through
 * reject(). Start without Initialize shows the window but never ticks, because the timer pointer
 * is still null.
 */
#include "QUpgradeBiosDlg.h"

#include <QThread>
#include <QTimer>

namespace {

constexpr int kTickMs = 4000;
constexpr int kStep = 10;
// The bar never claims the end before the board reports it.
constexpr int kHeldValue = 99;
constexpr unsigned long kSuccessShowMs = 3000;
constexpr unsigned long kFailureShowMs = 5000;

} // namespace

QUpgradeBiosDlg::QUpgradeBiosDlg(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    setStyleSheet(QStringLiteral("background-image: url(:/background/dialog.png)"));
}

QUpgradeBiosDlg::~QUpgradeBiosDlg()
{
    DeInitialize();
}

int QUpgradeBiosDlg::Initialize()
{
    if (!m_pTimer)
        m_pTimer = new QTimer();
    connect(m_pTimer, &QTimer::timeout, this, &QUpgradeBiosDlg::slot_SetUpgradeBiosProcessBarValue);
    setModal(true);
    // No title-bar buttons: the window closes itself when the upgrade ends.
    setWindowFlags(Qt::CustomizeWindowHint);
    return 0;
}

void QUpgradeBiosDlg::DeInitialize()
{
    delete m_pTimer;
    m_pTimer = nullptr;
}

void QUpgradeBiosDlg::Start()
{
    show();
    if (m_pTimer)
        m_pTimer->start(kTickMs);
}

void QUpgradeBiosDlg::slot_SetUpgradeBiosProcessBarValue()
{
    const int nValue = ui.q_UpProcessBar->value() + kStep;
    // From 0 the bar reads 10, 20 and so on up to 90 after 36 seconds. The next tick's 100 is
    // clamped to 99, and every later tick stays at 99.
    ui.q_UpProcessBar->setValue(nValue >= kHeldValue ? kHeldValue : nValue);
}

void QUpgradeBiosDlg::SetInfoText(QString text)
{
    ui.q_lbBiosUpgradeInfo->setText(text);
    ui.q_lbBiosUpgradeInfo->repaint();
}

void QUpgradeBiosDlg::SetProgressFull()
{
    ui.q_UpProcessBar->setValue(100);
}

int QUpgradeBiosDlg::UpgradeCompleted(QString version)
{
    return UpgradeFinished(tr("BIOS Upgrade completed, current version: %1.").arg(version));
}

int QUpgradeBiosDlg::UpgradeFinished(QString text)
{
    SetInfoText(text);
    if (m_pTimer)
        m_pTimer->stop();
    SetProgressFull();
    // The sleep blocks the GUI thread, so the dialog shows only what was painted before it.
    QThread::msleep(kSuccessShowMs);
    reject();
    return 0;
}

int QUpgradeBiosDlg::UpgradeFailed(QString text)
{
    if (m_pTimer)
        m_pTimer->stop();
    SetInfoText(text);
    QThread::msleep(kFailureShowMs);
    reject();
    return 0;
}
