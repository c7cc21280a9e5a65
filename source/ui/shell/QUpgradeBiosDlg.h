#pragma once

#include "ui_BiosUpgradeDialog.h"

#include <QDialog>
#include <QString>

class QTimer;

// The modal window shown while the board's firmware is upgraded. The board reports only the
// start and the end of an upgrade, so the bar estimates the time: 10 more every 4 seconds, held
// at 99 until the end is reported. The end shows its result for a few seconds, then the window
// closes itself. One window serves every upgrade of the run; GUI thread only.
class QUpgradeBiosDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QUpgradeBiosDlg(QWidget* parent = nullptr);
    // Runs DeInitialize.
    ~QUpgradeBiosDlg() override;

    // Creates the progress timer and connects it (again at each call, so a second call makes
    // every tick count twice), makes the window modal and takes away its title-bar buttons.
    // Always 0.
    int Initialize();
    // Deletes the progress timer. Safe to call more than once.
    void DeInitialize();

    // An upgrade began: shows the window and starts the 4-second ticks. The bar and the text
    // are left as the previous upgrade left them.
    void Start();
    // Sets the information text and paints it at once: the waits below block the GUI thread,
    // so a later paint would come too late.
    void SetInfoText(QString text);
    void SetProgressFull();

    // The upgrade succeeded with the given version text (two decimals): shows it and a full bar
    // for 3 seconds, blocking, then closes the window. Always 0.
    int UpgradeCompleted(QString version);
    // The same with a text of the caller's, for an upgrade whose version is not known.
    int UpgradeFinished(QString text);
    // The upgrade failed: shows text for 5 seconds, blocking, with the bar where it stood, then
    // closes the window. Always 0.
    int UpgradeFailed(QString text);

public slots:
    // One tick of the estimate.
    void slot_SetUpgradeBiosProcessBarValue();

private:
    Ui_BiosUpgradeDialog ui;
    QTimer* m_pTimer = nullptr;
};
