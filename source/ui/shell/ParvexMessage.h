#pragma once

#include "ui_Message.h"

#include <QDialog>

// The program's modal message dialog: title, text and up to two buttons in the dark button
// style. exec() gives 1 for the first button, 2 for the second and 0 when the dialog was
// closed another way (close button, Escape).
class ParvexMessage : public QDialog {
    Q_OBJECT

public:
    enum ButtonMode { NoButton = 0, OneButton = 1, TwoButtons = 2 };

    explicit ParvexMessage(QWidget* parent = nullptr);
    ~ParvexMessage() override;

    // Sets title and text and shows the buttons by mode (0 none, 1 the first, 2 both); any
    // other mode leaves the buttons as they were.
    void SetMessage(QString title, QString text, int mode);
    // Caption of the first button.
    void SetYesButtonText(QString text);

public slots:
    void slot_Yes();
    void slot_No();

private:
    Ui_Message ui;
};
