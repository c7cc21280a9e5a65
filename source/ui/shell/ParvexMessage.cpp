/*
 * Fills the generated Message form and wires its two buttons so the dialog ends through done().
 * Callers set the title, the text, which buttons show and the first button's caption before
 * running exec(). Nothing else in the dialog decides the result.
 */
#include "ParvexMessage.h"

ParvexMessage::ParvexMessage(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    connect(ui.q_btnYes, &QPushButton::clicked, this, &ParvexMessage::slot_Yes);
    connect(ui.q_btnNo, &QPushButton::clicked, this, &ParvexMessage::slot_No);
}

ParvexMessage::~ParvexMessage() = default;

void ParvexMessage::SetMessage(QString title, QString text, int mode)
{
    setWindowTitle(title);
    ui.q_lbmessage->setText(text);
    switch (mode) {
    case NoButton:
        ui.q_btnYes->hide();
        ui.q_btnNo->hide();
        break;
    case OneButton:
        ui.q_btnYes->show();
        ui.q_btnNo->hide();
        break;
    case TwoButtons:
        ui.q_btnYes->show();
        ui.q_btnNo->show();
        break;
    default:
        break;
    }
}

void ParvexMessage::SetYesButtonText(QString text)
{
    ui.q_btnYes->setText(text);
}

void ParvexMessage::slot_Yes()
{
    done(1);
}

void ParvexMessage::slot_No()
{
    done(2);
}
