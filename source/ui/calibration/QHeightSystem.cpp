#include "QHeightSystem.h"

#include "EngineProtocol.h"
#include "NumberFields.h"
#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <QPushButton>
#include <QShowEvent>

#include <cmath>
#include <utility>

namespace {

// Upper limits of the boxes in millimetres; the X and Y limits come from the store.
constexpr double kMaxHeadToPaperMm = 5.0;
constexpr double kMaxDetectorHeightMm = 3.0;
constexpr double kMaxPaperThickMm = 90.0;

constexpr int kMinZSpeed = 1;
constexpr int kMaxZSpeed = 8;

} // namespace

QHeightSystem::QHeightSystem(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
}

QHeightSystem::~QHeightSystem()
{
    DeInitialize();
}

int QHeightSystem::Initialize()
{
    if (const int nErr = m_setup.Acquire())
        return nErr;
    const PageSetup::Refill refill(m_setup);
    ui.LB_Info->clear();
    // The dialog has no message panel of its own: a refusal is shown in its result line.
    m_setup.OnUnsaved([this] { LoadValues(); }, [this](const QString& strText) { ui.LB_Info->setText(strText); });

    // A printer without a Y measuring position measures at 0.
    if (m_setup.Store()->get_PrinterType() == 1) {
        ui.label_YPos->hide();
        ui.SB_YPosition->hide();
        if (m_setup.Store()->get_fMesureCoor() != 0.0)
            m_setup.Saved(m_setup.Store()->set_fMesureCoor(0.0));
    }
    LoadValues();

    m_setup.ConnectOnce([this] {
        using H = QHeightSystem;
        PageSetup& w = m_setup;
        w.Clicked(ui.Btn_Measure, this, &H::slot_Measure);
        w.Clicked(ui.Btn_CancelPrint, this, &H::slot_CancelPrint);
        w.Clicked(ui.Btn_StartPrint, this, &H::slot_StartPrint);
        // After the cancel slot, so that the cancel goes out before the dialog closes.
        w.Clicked(ui.Btn_CancelPrint, this, &H::reject);
        // A press that leaves a box stores the box's value before the button hears of it.
        for (QAbstractButton* pButton : {ui.Btn_Measure, ui.Btn_StartPrint})
            w.Connect(pButton, &QAbstractButton::pressed, this, [this] { m_bHoldClick = m_setup.RefusedNow(); });
        const auto left = &QAbstractSpinBox::editingFinished;
        w.Connect(ui.SB_HeadtoPaper, left, this, &H::slot_HeadtoPaperChanged);
        w.Connect(ui.SB_ZSpeed, left, this, &H::slot_ZSpeedChanged);
        w.Connect(ui.SB_DetectorHeight, left, this, &H::slot_DetectorHeightChanged);
        w.Connect(ui.SB_PaperThick, left, this, &H::slot_PaperThickChanged);
        w.Connect(ui.SB_XPosition, left, this, &H::slot_XPositionChanged);
        w.Connect(ui.SB_YPosition, left, this, &H::slot_YPositionChanged);
    });
    return 0;
}

bool QHeightSystem::HoldClick()
{
    // A value the operator changed on the way to this button was not stored: the button waits
    // until the operator has seen the stored value and the refusal again.
    return std::exchange(m_bHoldClick, false);
}

void QHeightSystem::DeInitialize()
{
    m_setup.Release();
}

int QHeightSystem::exec()
{
    if (!m_setup.IsSetUp())
        return Rejected;
    return QDialog::exec();
}

void QHeightSystem::showEvent(QShowEvent* event)
{
    if (m_setup.IsSetUp() && !event->spontaneous())
        LoadValues();
    QDialog::showEvent(event);
}

QDoubleSpinBox* QHeightSystem::LengthBox(Length length) const
{
    switch (length) {
    case HeadToPaper: return ui.SB_HeadtoPaper;
    case DetectorHeight: return ui.SB_DetectorHeight;
    case PaperThick: return ui.SB_PaperThick;
    case XPosition: return ui.SB_XPosition;
    case YPosition: return ui.SB_YPosition;
    case LengthCount: break;
    }
    return nullptr;
}

double QHeightSystem::StoredLength(Length length) const
{
    switch (length) {
    case HeadToPaper: return m_setup.Store()->get_fHeadToPaper();
    case DetectorHeight: return m_setup.Store()->get_fMesureHeight();
    case PaperThick: return m_setup.Store()->get_fPaperThick();
    case XPosition: return m_setup.Store()->get_fMesureXCoor();
    case YPosition: return m_setup.Store()->get_fMesureCoor();
    case LengthCount: break;
    }
    return 0.0;
}

bool QHeightSystem::StoreLength(Length length, double dInches)
{
    switch (length) {
    case HeadToPaper: return m_setup.Store()->set_fHeadToPaper(dInches);
    case DetectorHeight: return m_setup.Store()->set_fMesureHeight(dInches);
    case PaperThick: return m_setup.Store()->set_fPaperThick(dInches);
    case XPosition: return m_setup.Store()->set_fMesureXCoor(dInches);
    case YPosition: return m_setup.Store()->set_fMesureCoor(dInches);
    case LengthCount: break;
    }
    return false;
}

void QHeightSystem::LoadValues()
{
    const double limitsMm[LengthCount] = {kMaxHeadToPaperMm, kMaxDetectorHeightMm, kMaxPaperThickMm,
                                          m_setup.Store()->get_maxmargin(), m_setup.Store()->get_maxheader()};
    const bool bMillimetres = m_setup.InMillimetres();
    for (int i = 0; i < LengthCount; ++i) {
        const auto length = Length(i);
        QDoubleSpinBox* pBox = LengthBox(length);
        const double dStored = StoredLength(length);
        // Decimals before the range, so the inch limits keep three decimals.
        pBox->setDecimals(bMillimetres ? 1 : 3);
        pBox->setRange(0.0, bMillimetres ? limitsMm[i] : limitsMm[i] / kMmPerInch);
        m_fields.Fill(pBox, dStored * m_setup.ShownPerInch());
    }
    ui.SB_ZSpeed->setRange(kMinZSpeed, kMaxZSpeed);
    m_fields.Fill(ui.SB_ZSpeed, int(m_setup.Store()->get_fMeasureSpeedZ()));
}

void QHeightSystem::LengthChanged(Length length)
{
    if (!m_setup.IsSetUp())
        return;
    QDoubleSpinBox* pBox = LengthBox(length);
    if (!m_fields.Changed(pBox))
        return;
    const double dInches = pBox->value() / m_setup.ShownPerInch();
    const double dStored = StoredLength(length);
    // A refused length puts every box back, this one's memory of its filling included.
    if ((dInches != dStored || std::isnan(dInches) || std::isnan(dStored)) && !m_setup.Saved(StoreLength(length, dInches)))
        return;
    m_fields.Accept(pBox);
}

void QHeightSystem::slot_HeadtoPaperChanged()
{
    LengthChanged(HeadToPaper);
}

void QHeightSystem::slot_DetectorHeightChanged()
{
    LengthChanged(DetectorHeight);
}

void QHeightSystem::slot_PaperThickChanged()
{
    LengthChanged(PaperThick);
}

void QHeightSystem::slot_XPositionChanged()
{
    LengthChanged(XPosition);
}

void QHeightSystem::slot_YPositionChanged()
{
    LengthChanged(YPosition);
}

void QHeightSystem::slot_ZSpeedChanged()
{
    if (!m_setup.IsSetUp())
        return;
    if (!m_fields.Changed(ui.SB_ZSpeed))
        return;
    const int nShown = ui.SB_ZSpeed->value();
    if (nShown != int(m_setup.Store()->get_fMeasureSpeedZ())
        && !m_setup.Saved(m_setup.Store()->set_fMeasureSpeedZ(double(nShown))))
        return;
    m_fields.Accept(ui.SB_ZSpeed);
}

void QHeightSystem::SendCommand(int nCommandID)
{
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(nCommandID, pParam);
}

void QHeightSystem::slot_Measure()
{
    if (!m_setup.IsSetUp() || HoldClick())
        return;
    ++m_nMeasuring;
    SendCommand(WB_CMD_MEASURE_HEIGHT);
    ui.LB_Info->setText(tr("Measure height..."));
}

void QHeightSystem::slot_StartPrint()
{
    if (!HoldClick())
        accept();
}

void QHeightSystem::slot_CancelPrint()
{
    if (!m_setup.IsSetUp())
        return;
    CancelMeasuring();
}

void QHeightSystem::CancelMeasuring()
{
    m_nCancelled += m_nMeasuring;
    m_nMeasuring = 0;
    SendCommand(WB_CMD_CANCEL_MEASURE);
}

void QHeightSystem::reject()
{
    // Cancel has sent its command already; Escape and the frame have not.
    if (m_nMeasuring > 0)
        CancelMeasuring();
    QDialog::reject();
}

void QHeightSystem::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    QString strText;
    if (nCommandID == WB_CMD_MEASURE_HEIGHT) {
        const bool bMeasured = !pParam || pParam->GetResult(0) == 0;
        // A measurement the operator cancelled or stopped is no failure; the board reports
        // ready after a cancel too, which is no measured height either.
        bool bStopped = EngineProtocol::EndedByStop(pParam);
        if (m_nMeasuring > 0) {
            --m_nMeasuring;
        } else if (m_nCancelled > 0) {
            --m_nCancelled;
            bStopped = true;
        }
        if (bStopped)
            strText = tr("measuring height is stopped.");
        else
            strText = bMeasured ? tr("measuring height is finished.") : tr("measuring height is failed.");
    }
    ui.LB_Info->setText(strText);
}
