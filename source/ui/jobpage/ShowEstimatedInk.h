#pragma once

// Window that lists the checked jobs with the image length each prints and shows an ink amount
// per colour. The job page creates it once (no parent), calls Initialize(), and refills it with
// ClearJobList(), AddJobRow() and SetInkAmount() each time the operator asks for it.

#include "PrnFileInfo.h"
#include "ui_EstimatedInk.h"

#include <QString>
#include <QWidget>

class QPrinterCfgParam;

class ShowEstimatedInk : public QWidget
{
    Q_OBJECT

public:
    explicit ShowEstimatedInk(QWidget* parent = nullptr);
    ~ShowEstimatedInk() override;

    // Takes the settings store and sets the table up. Always 0.
    int Initialize();
    // Inserts a row at `row`: the file's base name and the length of image the job prints.
    void AddJobRow(_PRNFILE_INFO prnFile, int row);
    // Removes every row; the length header follows the unit setting.
    void ClearJobList();
    // Text of the amount label of colour index 0..7 (C, M, Y, K, Or, R, B, Lk).
    void SetInkAmount(int colour, QString text);

    // Length text of one job as AddJobRow shows it; unit 1 is feet, any other metres.
    static QString JobLengthText(const _PRNFILE_INFO& prnFile, int systemOfUnit);

private:
    int SystemOfUnit() const;

    Ui_tab_EstimatedInk m_ui;
    QPrinterCfgParam* m_pCfgParam = nullptr;
};
