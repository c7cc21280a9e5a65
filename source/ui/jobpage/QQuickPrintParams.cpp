// The job page's print parameters: the printer-wide settings of the Quick Print tab, stored in
// printer.ini at once, and the copy print of the selected job, stored in its record and in the
// job list file at once.

#include "QQuickPrint.h"

#include "ProgramLog.h"
#include "QPrinterCfgParam.h"
#include "QPrnFileXMLParser.h"
#include "WBParvexForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Highest car speed index that slot_CarSpeedChange stores; any larger combo index is ignored.
constexpr int kLastSpeed = 2;
// Highest print direction index that slot_PrintDirectionChange stores; any larger index is
// ignored.
constexpr int kLastDirection = 3;
// Lengths are shown with two decimals.
constexpr int kLengthDecimals = 2;

// The number before the first occurrence of the unit (case ignored), or the whole text.
bool ReadNumberBeforeUnit(const QString& strText, const QString& strUnit, double* pValue)
{
    // The unit is searched case-insensitively, so with unit "mm" the text "12.50MM" is cut at
    // position 5 and "12.50" is parsed to 12.5. Text without the unit, such as "12.5", is parsed
    // whole.
    const int nPos = strText.indexOf(strUnit, 0, Qt::CaseInsensitive);
    bool bOk = false;
    const double dValue = (nPos >= 0 ? strText.left(nPos) : strText).toDouble(&bOk);
    // *pValue is written only on success, so callers keep their default when the text is not a
    // number.
    if (bOk)
        *pValue = dValue;
    return bOk;
}

QString MillimetreText(double dValue)
{
    // Two decimals, then the translated unit: 25.4 gives "25.40mm".
    return QStringLiteral("%1%2").arg(QString::number(dValue, 'f', kLengthDecimals), QQuickPrint::tr("mm"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Printer-wide settings

void QQuickPrint::ShowStoredSettings()
{
    // Without a config object the widgets keep whatever they show.
    if (!m_pCfgParam)
        return;
    Ui_WBParvexClass& ui = *m_pUi;
    QWidget* const widgets[] = {ui.q_comBoxCarSpeed,   ui.q_comBoxPrintDirection, ui.q_comBoxPass,
                                ui.q_chkIsUseFileSet,  ui.q_ckYContinuePrint,     ui.q_chkIsReturnToYOrigin,
                                ui.q_chkCentered,      ui.q_chkAutoDelete};
    // The blockers silence these eight widgets until the function returns. Filling them here
    // therefore does not run their change slots, which would otherwise write the same values back
    // to the config.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(std::size(widgets));
    for (QWidget* pWidget : widgets)
        blockers.emplace_back(pWidget);

    ui.q_comBoxCarSpeed->setCurrentIndex(m_pCfgParam->get_nSpeed());
    ui.q_comBoxPrintDirection->setCurrentIndex(m_pCfgParam->get_nBidirection());
    // The combo lists passes from one, so a stored pass of 4 selects index 3. FillStep then shows
    // the step for that same pass.
    ui.q_comBoxPass->setCurrentIndex(m_pCfgParam->get_nPass() - 1);
    FillStep();
    // Origins are stored in inches and shown in millimetres by FillOrigin.
    FillOrigin(ui.q_editPagerHeader, m_pCfgParam->get_fYOrigin());
    FillOrigin(ui.q_editMargin_Konica, m_pCfgParam->get_fXOrigin());
    // The box means "use the file's settings", so it shows the opposite of the stored key.
    ui.q_chkIsUseFileSet->setChecked(!m_pCfgParam->get_bUsePrinterSetting());
    ui.q_ckYContinuePrint->setChecked(m_pCfgParam->get_bYPrintContinue());
    // Another stored value has no state of the box.
    const int nYorg = m_pCfgParam->get_Yorg();
    // Only 1 (return to the Y origin, checked) and 2 (unchecked) set the box, matching what
    // slot_IsReturnToYOrigin stores.
    if (nYorg == 1 || nYorg == 2)
        ui.q_chkIsReturnToYOrigin->setChecked(nYorg == 1);
    const bool bCentered = m_pCfgParam->get_IsCenteredPrint();
    ui.q_chkCentered->setChecked(bCentered);
    // A centred print has no X margin to edit, the same rule that slot_IsCentered keeps.
    ui.q_editMargin_Konica->setEnabled(!bCentered);
    InitAutoDeleteCheck();
}

void QQuickPrint::FillStep()
{
    // The step array is indexed by pass minus one, so the step shown always belongs to the stored
    // pass.
    const int nStep = m_pCfgParam->get_nPassStepArray(m_pCfgParam->get_nPass() - 1);
    // The number goes to m_fields with 0 decimals, the same precision slot_StepChange later uses
    // when it asks m_fields.Changed.
    m_fields.Fill(m_pUi->q_editStep, QString::number(nStep), nStep, 0);
}

void QQuickPrint::FillOrigin(QLineEdit* pEdit, double dInch)
{
    // An origin of 0.5 inch becomes 12.7 mm, shown as "12.70mm" and handed to m_fields with two
    // decimals.
    const double dMm = dInch * kMmPerInch;
    m_fields.Fill(pEdit, MillimetreText(dMm), dMm, kLengthDecimals);
}

void QQuickPrint::slot_ComBoxPassChange(int nIndex)
{
    // An emptied combo has no pass to store.
    if (!m_pCfgParam || nIndex < 0 || !m_unsaved.Saved(m_pCfgParam->set_nPass(nIndex + 1)))
        return;
    FillStep();
    emit signal_CurrentPassChange(nIndex);
}

void QQuickPrint::slot_updateCurrentPass(int nIndex)
{
    // Indices outside the combo's items are ignored.
    if (nIndex < 0 || nIndex >= m_pUi->q_comBoxPass->count())
        return;
    // A different item runs the pass change above; the same one changes nothing.
    m_pUi->q_comBoxPass->setCurrentIndex(nIndex);
    // FillStep reads the config, so it needs one.
    if (m_pCfgParam)
        FillStep();
}

void QQuickPrint::slot_StepChange()
{
    if (!m_pCfgParam)
        return;
    // The new step is stored for the pass that is currently stored.
    const int nIndex = m_pCfgParam->get_nPass() - 1;
    bool bOk = false;
    const int nStep = m_pUi->q_editStep->text().toInt(&bOk, 10);
    // Text that is not a whole number, or that m_fields finds unchanged, is replaced by the stored
    // step. For example, "12a" reverts to the stored value.
    if (!bOk || !m_fields.Changed(m_pUi->q_editStep, nStep, 0)) {
        FillStep();
        return;
    }
    // If the save fails, the edit keeps the typed text.
    if (!m_unsaved.Saved(m_pCfgParam->set_nPassStepArray(nIndex, nStep)))
        return;
    FillStep();
    // The zero-based pass index is emitted, the same index slot_ComBoxPassChange emits.
    emit signal_CurrentPassChange(nIndex);
}

void QQuickPrint::slot_CarSpeedChange(int nIndex)
{
    // Re-selecting the stored speed writes nothing.
    if (!m_pCfgParam || nIndex < 0 || nIndex > kLastSpeed || nIndex == m_pCfgParam->get_nSpeed())
        return;
    m_unsaved.Saved(m_pCfgParam->set_nSpeed(nIndex));
}

void QQuickPrint::slot_PrintDirectionChange(int nIdenx)
{
    if (!m_pCfgParam || nIdenx < 0 || nIdenx > kLastDirection || nIdenx == m_pCfgParam->get_nBidirection())
        return;
    m_unsaved.Saved(m_pCfgParam->set_nBidirection(nIdenx));
}

// One handler serves both origin edits. The getter and setter member pointers pick whether the X
// or the Y origin is read and stored.
void QQuickPrint::OriginChange(QLineEdit* pEdit, double (QPrinterCfgParam::*pGet)() const,
                               bool (QPrinterCfgParam::*pSet)(double))
{
    // Text that is no number stays as typed and changes nothing.
    double dMm = 0.0;
    // Text such as "inf" parses but is not finite, so it is rejected like any other non-number.
    if (!m_pCfgParam || !ReadNumberBeforeUnit(pEdit->text(), tr("mm"), &dMm) || !std::isfinite(dMm))
        return;
    // Changed is asked with two decimals, the same precision FillOrigin gave to Fill.
    if (m_fields.Changed(pEdit, dMm, kLengthDecimals)) {
        // Entering 50.8 mm stores 2 inches, which is then shown again as "50.80mm".
        const double dInch = dMm / kMmPerInch;
        if (m_unsaved.Saved((m_pCfgParam->*pSet)(dInch)))
            FillOrigin(pEdit, dInch);
        return;
    }
    // Unchanged: the stored value shown again, in the field's own form.
    FillOrigin(pEdit, (m_pCfgParam->*pGet)());
}

void QQuickPrint::slot_MarginChange()
{
    OriginChange(m_pUi->q_editMargin_Konica, &QPrinterCfgParam::get_fXOrigin, &QPrinterCfgParam::set_fXOrigin);
}

void QQuickPrint::slot_PageHeaderChange()
{
    OriginChange(m_pUi->q_editPagerHeader, &QPrinterCfgParam::get_fYOrigin, &QPrinterCfgParam::set_fYOrigin);
}

void QQuickPrint::slot_IsCentered(bool bChecked)
{
    // Without a config object the margin edit still follows the box. With one, a failed save
    // leaves the edit's enabled state as it was.
    if (m_pCfgParam && !m_unsaved.Saved(m_pCfgParam->set_IsCenteredPrint(bChecked)))
        return;
    m_pUi->q_editMargin_Konica->setEnabled(!bChecked);
}

void QQuickPrint::slot_IsYContinuePrintChecked(bool bChecked)
{
    if (m_pCfgParam)
        m_unsaved.Saved(m_pCfgParam->set_bYPrintContinue(bChecked));
}

void QQuickPrint::slot_IsUseFileSetChecked(bool bChecked)
{
    // The key says the opposite of the box: the printer's settings rather than the file's.
    if (m_pCfgParam)
        m_unsaved.Saved(m_pCfgParam->set_bUsePrinterSetting(!bChecked));
}

void QQuickPrint::slot_IsReturnToYOrigin(bool bChecked)
{
    // Stores 1 for checked and 2 for unchecked, the only two values ShowStoredSettings turns into
    // a box state.
    if (m_pCfgParam)
        m_unsaved.Saved(m_pCfgParam->set_Yorg(bChecked ? 1 : 2));
}

// ---------------------------------------------------------------------------------------------
// Copy print of the selected job

void QQuickPrint::StoreCurrentJob(const _PRNFILE_INFO& prnFile)
{
    // Callers have already checked that m_nCurrentRow is a pending row. The in-memory list is
    // replaced first, and then the same record goes to the job list file.
    m_listPrinting.replace(m_nCurrentRow, prnFile);
    // The parser update is bracketed by BeginJobListChange and EndJobListChange.
    BeginJobListChange();
    if (m_pPrnFileParser)
        m_pPrnFileParser->UpdatePrintingJob(prnFile, m_nCurrentRow);
    EndJobListChange();
}

void QQuickPrint::slot_IsCopyPrint(bool bChecked)
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
    // This works on a copy; an unchanged flag returns before anything is written.
    _PRNFILE_INFO job = m_listPrinting.at(m_nCurrentRow);
    if (job.IsCopyPrt == bChecked)
        return;
    job.IsCopyPrt = bChecked;
    StoreCurrentJob(job);
}

void QQuickPrint::CopyNumChange(bool bX)
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
    QLineEdit* pEdit = bX ? m_pUi->q_editXCopyNum : m_pUi->q_editYCopyNum;
    _PRNFILE_INFO job = m_listPrinting.at(m_nCurrentRow);
    // nStored refers into the local copy, so assigning to it changes the job that StoreCurrentJob
    // then stores.
    qint32& nStored = bX ? job.XCopyNum : job.YCopyNum;
    bool bOk = false;
    const int nValue = pEdit->text().toInt(&bOk, 10);
    // Only whole numbers of at least 1 that differ from the stored count are stored. "0", "-2" or
    // "x" just bring back the stored count.
    if (bOk && nValue >= 1 && nValue != nStored && m_fields.Changed(pEdit, nValue, 0)) {
        nStored = nValue;
        StoreCurrentJob(job);
    }
    // The stored count is always shown again, so "007" is displayed as "7".
    FillCopyNum(pEdit, nStored);
}

void QQuickPrint::FillCopyNum(QLineEdit* pEdit, int nCount)
{
    m_fields.Fill(pEdit, QString::number(nCount), nCount, 0);
}

double QQuickPrint::GapShown(double dGapMm) const
{
    // Gaps are kept in millimetres. When m_nSystemOfUnit is 1 they are shown in inches, so 25.4 mm
    // shows as 1.
    return m_nSystemOfUnit == 1 ? dGapMm / kMmPerInch : dGapMm;
}

QString QQuickPrint::GapText(double dGapMm) const
{
    // With m_nSystemOfUnit set to 1, a gap of 12.7 mm reads "0.50inch".
    return QStringLiteral("%1%2").arg(QString::number(GapShown(dGapMm), 'f', kLengthDecimals),
                                      m_nSystemOfUnit == 1 ? tr("inch") : tr("mm"));
}

void QQuickPrint::FillGap(QLineEdit* pEdit, double dGapMm)
{
    m_fields.Fill(pEdit, GapText(dGapMm), GapShown(dGapMm), kLengthDecimals);
}

void QQuickPrint::CopyGapChange(bool bX)
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
    QLineEdit* pEdit = bX ? m_pUi->q_editXCopyGap : m_pUi->q_editYCopyGap;
    _PRNFILE_INFO job = m_listPrinting.at(m_nCurrentRow);
    double& dStored = bX ? job.XCopyGap : job.YCopyGap;
    const bool bInch = m_nSystemOfUnit == 1;
    double dShown = 0.0;
    // In inch mode the text is cut at "in", which also matches the start of the "inch" suffix that
    // GapText writes.
    if (m_pCfgParam && ReadNumberBeforeUnit(pEdit->text(), bInch ? tr("in") : tr("mm"), &dShown)
        && m_fields.Changed(pEdit, dShown, kLengthDecimals)) {
        // The shown value is turned back into millimetres: "0.5inch" becomes 12.7.
        const double dValue = bInch ? dShown * kMmPerInch : dShown;
        // The X gap is bounded by get_maxmargin and the Y gap by get_maxheader, each compared
        // directly with the millimetre value.
        const double dLimit = bX ? m_pCfgParam->get_maxmargin() : m_pCfgParam->get_maxheader();
        // A negative value, a value over the limit, or the stored value writes nothing.
        if (dValue >= 0.0 && dValue <= dLimit && dValue != dStored) {
            dStored = dValue;
            StoreCurrentJob(job);
        }
    }
    // The stored gap is always shown again in the current unit, whether or not anything was
    // stored.
    FillGap(pEdit, dStored);
}

void QQuickPrint::slot_XCopyNumChange()
{
    CopyNumChange(true);
}

void QQuickPrint::slot_YCopyNumChange()
{
    CopyNumChange(false);
}

void QQuickPrint::slot_XCopyGapChange()
{
    CopyGapChange(true);
}

void QQuickPrint::slot_YCopyGapChange()
{
    CopyGapChange(false);
}

// ---------------------------------------------------------------------------------------------
// Copying settings to all jobs

void QQuickPrint::slot_CopyToAllJobsChecked(bool bChecked)
{
    // Not copied when the choice could not be kept.
    if (m_pCfgParam && !m_unsaved.Saved(m_pCfgParam->set_copytoalljobs(bChecked ? 1 : 0)))
        return;
    // Unchecking only stores the choice; the jobs keep their settings.
    if (bChecked)
        CopySettingsToAllJobs();
}

void QQuickPrint::CopySettingsToAllJobs()
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
    // The selected job is the source of the copied settings.
    const _PRNFILE_INFO source = m_listPrinting.at(m_nCurrentRow);
    const int nCount = PendingCount();
    // A single bracket covers the updates of every row.
    BeginJobListChange();
    for (int i = 0; i < nCount; ++i) {
        // The selected job and the job being printed are left as they are.
        if (i == m_nCurrentRow || i == m_nPrintingRow)
            continue;
        _PRNFILE_INFO job = m_listPrinting.at(i);
        // Only the margin, the Y cycle settings and the print mode are copied; the copy-print
        // fields stay per job.
        job.Margin = source.Margin;
        job.YCycleByCopy = source.YCycleByCopy;
        job.YCycleLength = source.YCycleLength;
        job.YCycleTimes = source.YCycleTimes;
        job.YCycleSpace = source.YCycleSpace;
        job.PrintMode = source.PrintMode;
        ResetRowProgress(i, job, true);
        m_listPrinting.replace(i, job);
        if (m_pPrnFileParser)
            m_pPrnFileParser->UpdatePrintingJob(job, i);
    }
    EndJobListChange();
}

// ---------------------------------------------------------------------------------------------
// Feathering and the pressure alarm

void QQuickPrint::slot_EclosionTypeChange(int nIndex)
{
    // The feather type is stored as the combo index itself.
    if (m_pCfgParam && !m_unsaved.Saved(m_pCfgParam->set_nFeatherType(nIndex)))
        return;
    emit signal_CurrentEclosionTypeChange(nIndex);
}

void QQuickPrint::slot_EclosionIntensityChange(int nIndex)
{
    // Maps the combo index to a percentage: index 2 stores 50, and any index outside 0 to 3 stores
    // 0.
    static const int kPercent[4] = {0, 33, 50, 100};
    if (m_pCfgParam
        && !m_unsaved.Saved(m_pCfgParam->set_nAdvanceFeatherPercent(nIndex >= 0 && nIndex < 4 ? kPercent[nIndex] : 0)))
        return;
    emit signal_CurrentEclosionIntensityChange(nIndex);
}

void QQuickPrint::slot_IgnoreNegativeAlarmChecked(bool bChecked)
{
    // Only a level-0 message and a log line are produced here; the choice is not stored in the
    // config.
    emit signal_ErrorMessage(0,
                             bChecked ? tr("Ignore negative pressure alarm when pressing.")
                                      : tr("Enable negative pressure alarm when pressing."),
                             QString());
    LOG4CPLUS_INFO_FMT(g_logger, "[UI]Ignore pressure alarm when pressing: %d.", bChecked ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Hooks without an effect

void QQuickPrint::slot_HCenterChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QQuickPrint::slot_MarginChanged() {}

void QQuickPrint::ConnectEditInputs() {}

void QQuickPrint::DisconnectEditInputs() {}

void QQuickPrint::EnableEditInputs(bool bEnalbed, bool bYCircleByCopy)
{
    Q_UNUSED(bEnalbed);
    Q_UNUSED(bYCircleByCopy);
}

void QQuickPrint::EnableEditInputs(bool bEnalbed)
{
    Q_UNUSED(bEnalbed);
}

void QQuickPrint::EnableProgressOutput(bool bEnabled)
{
    Q_UNUSED(bEnabled);
}

void QQuickPrint::slot_VCenterChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QQuickPrint::slot_EndbyRepeatCopysChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QQuickPrint::slot_EndbyRepeatLengthChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QQuickPrint::slot_RepeatCopysChanged() {}

void QQuickPrint::slot_RepeatLengthChanged() {}

void QQuickPrint::slot_RepeatSpaceChanged() {}

void QQuickPrint::slot_EclosionSwitchSetChecked(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void QQuickPrint::slot_FreshParamControl(QPointF& pF)
{
    Q_UNUSED(pF);
}

void QQuickPrint::slot_InitPreviewSlider(int nRange)
{
    Q_UNUSED(nRange);
}

void QQuickPrint::slot_updateCurrentEclosionType(int nIndex)
{
    Q_UNUSED(nIndex);
}
