// The job page's print parameters: the printer-wide settings of the Quick Print tab, stored in
// printer.ini at once, and the copy print of the selected job, stored in its record and in the
// job list file at once.

#include "QQuickPrint.h"

#include "ProgramLog.h"
#include "QPrinterCfgParam.h"
#include "QPrnFileXMLParser.h"
#include "WBParvexForm.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

constexpr int kLastSpeed = 2;
constexpr int kLastDirection = 3;

// The number before the first occurrence of the unit (case ignored), or the whole text.
bool ReadNumberBeforeUnit(const QString& strText, const QString& strUnit, double* pValue)
{
    const int nPos = strText.indexOf(strUnit, 0, Qt::CaseInsensitive);
    bool bOk = false;
    const double dValue = (nPos >= 0 ? strText.left(nPos) : strText).toDouble(&bOk);
    if (bOk)
        *pValue = dValue;
    return bOk;
}

// The number of a length edit, which is always in millimetres whatever unit the page shows,
// written back with two decimals and the unit.
bool ReadMillimetreEdit(QLineEdit* pEdit, double* pValue)
{
    const QString strUnit = QQuickPrint::tr("mm");
    if (!ReadNumberBeforeUnit(pEdit->text(), strUnit, pValue))
        return false;
    pEdit->setText(QStringLiteral("%1%2").arg(QString::number(*pValue, 'f', 2), strUnit));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Printer-wide settings

void QQuickPrint::slot_ComBoxPassChange(int nIndex)
{
    // An emptied combo has no pass to store.
    if (!m_pCfgParam || nIndex < 0)
        return;
    m_pUi->q_editStep->setText(QStringLiteral("%1").arg(m_pCfgParam->get_nPassStepArray(nIndex)));
    m_pCfgParam->set_nPass(nIndex + 1);
    emit signal_CurrentPassChange(nIndex);
}

void QQuickPrint::slot_updateCurrentPass(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_pUi->q_comBoxPass->count())
        return;
    // A different item runs the pass change above; the same one changes nothing.
    m_pUi->q_comBoxPass->setCurrentIndex(nIndex);
    if (m_pCfgParam)
        m_pUi->q_editStep->setText(QStringLiteral("%1").arg(m_pCfgParam->get_nPassStepArray(nIndex)));
}

void QQuickPrint::slot_StepChange()
{
    if (!m_pCfgParam)
        return;
    const int nIndex = m_pCfgParam->get_nPass() - 1;
    bool bOk = false;
    const int nStep = m_pUi->q_editStep->text().toInt(&bOk, 10);
    if (!bOk) {
        m_pUi->q_editStep->setText(QStringLiteral("%1").arg(m_pCfgParam->get_nPassStepArray(nIndex)));
        return;
    }
    m_pCfgParam->set_nPassStepArray(nIndex, nStep);
    emit signal_CurrentPassChange(nIndex);
}

void QQuickPrint::slot_CarSpeedChange(int nIndex)
{
    if (!m_pCfgParam || nIndex < 0 || nIndex > kLastSpeed || nIndex == m_pCfgParam->get_nSpeed())
        return;
    m_pCfgParam->set_nSpeed(nIndex);
}

void QQuickPrint::slot_PrintDirectionChange(int nIdenx)
{
    if (!m_pCfgParam || nIdenx < 0 || nIdenx > kLastDirection || nIdenx == m_pCfgParam->get_nBidirection())
        return;
    m_pCfgParam->set_nBidirection(nIdenx);
}

void QQuickPrint::slot_MarginChange()
{
    double dValue = 0.0;
    if (!m_pCfgParam || !ReadMillimetreEdit(m_pUi->q_editMargin_Konica, &dValue))
        return;
    m_pCfgParam->set_fXOrigin(dValue / kMmPerInch);
}

void QQuickPrint::slot_PageHeaderChange()
{
    double dValue = 0.0;
    if (!m_pCfgParam || !ReadMillimetreEdit(m_pUi->q_editPagerHeader, &dValue))
        return;
    m_pCfgParam->set_fYOrigin(dValue / kMmPerInch);
}

void QQuickPrint::slot_IsCentered(bool bChecked)
{
    if (m_pCfgParam)
        m_pCfgParam->set_IsCenteredPrint(bChecked);
    m_pUi->q_editMargin_Konica->setEnabled(!bChecked);
}

void QQuickPrint::slot_IsYContinuePrintChecked(bool bChecked)
{
    if (m_pCfgParam)
        m_pCfgParam->set_bYPrintContinue(bChecked);
}

void QQuickPrint::slot_IsUseFileSetChecked(bool bChecked)
{
    // The key says the opposite of the box: the printer's settings rather than the file's.
    if (m_pCfgParam)
        m_pCfgParam->set_bUsePrinterSetting(!bChecked);
}

void QQuickPrint::slot_IsReturnToYOrigin(bool bChecked)
{
    if (m_pCfgParam)
        m_pCfgParam->set_Yorg(bChecked ? 1 : 2);
}

// ---------------------------------------------------------------------------------------------
// Copy print of the selected job

void QQuickPrint::StoreCurrentJob(const _PRNFILE_INFO& prnFile)
{
    m_listPrinting.replace(m_nCurrentRow, prnFile);
    BeginJobListChange();
    if (m_pPrnFileParser)
        m_pPrnFileParser->UpdatePrintingJob(prnFile, m_nCurrentRow);
    EndJobListChange();
}

void QQuickPrint::slot_IsCopyPrint(bool bChecked)
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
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
    qint32& nStored = bX ? job.XCopyNum : job.YCopyNum;
    const QString strText = pEdit->text();
    if (!strText.isEmpty()) {
        bool bOk = false;
        const int nValue = strText.toInt(&bOk, 10);
        if (bOk && nValue >= 1 && nValue != nStored) {
            nStored = nValue;
            StoreCurrentJob(job);
        }
    }
    pEdit->setText(QStringLiteral("%1").arg(nStored));
}

QString QQuickPrint::GapText(double dGapMm) const
{
    if (m_nSystemOfUnit == 1)
        return QStringLiteral("%1%2").arg(QString::number(dGapMm / kMmPerInch, 'f', 2), tr("inch"));
    return QStringLiteral("%1%2").arg(QString::number(dGapMm, 'f', 2), tr("mm"));
}

void QQuickPrint::CopyGapChange(bool bX)
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
    QLineEdit* pEdit = bX ? m_pUi->q_editXCopyGap : m_pUi->q_editYCopyGap;
    _PRNFILE_INFO job = m_listPrinting.at(m_nCurrentRow);
    double& dStored = bX ? job.XCopyGap : job.YCopyGap;
    const QString strText = pEdit->text();
    if (!strText.isEmpty() && m_pCfgParam) {
        const bool bInch = m_nSystemOfUnit == 1;
        double dValue = 0.0;
        if (ReadNumberBeforeUnit(strText, bInch ? tr("in") : tr("mm"), &dValue)) {
            if (bInch)
                dValue *= kMmPerInch;
            const double dLimit = bX ? m_pCfgParam->get_maxmargin() : m_pCfgParam->get_maxheader();
            if (dValue >= 0.0 && dValue <= dLimit && dValue != dStored) {
                dStored = dValue;
                StoreCurrentJob(job);
            }
        }
    }
    pEdit->setText(GapText(dStored));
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
    if (m_pCfgParam)
        m_pCfgParam->set_copytoalljobs(bChecked ? 1 : 0);
    if (bChecked)
        CopySettingsToAllJobs();
}

void QQuickPrint::CopySettingsToAllJobs()
{
    if (!IsPendingRow(m_nCurrentRow))
        return;
    const _PRNFILE_INFO source = m_listPrinting.at(m_nCurrentRow);
    const int nCount = PendingCount();
    BeginJobListChange();
    for (int i = 0; i < nCount; ++i) {
        if (i == m_nCurrentRow || i == m_nPrintingRow)
            continue;
        _PRNFILE_INFO job = m_listPrinting.at(i);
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
    if (m_pCfgParam)
        m_pCfgParam->set_nFeatherType(nIndex);
    emit signal_CurrentEclosionTypeChange(nIndex);
}

void QQuickPrint::slot_EclosionIntensityChange(int nIndex)
{
    static const int kPercent[4] = {0, 33, 50, 100};
    if (m_pCfgParam)
        m_pCfgParam->set_nAdvanceFeatherPercent(nIndex >= 0 && nIndex < 4 ? kPercent[nIndex] : 0);
    emit signal_CurrentEclosionIntensityChange(nIndex);
}

void QQuickPrint::slot_IgnoreNegativeAlarmChecked(bool bChecked)
{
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
