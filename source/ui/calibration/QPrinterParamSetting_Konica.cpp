#include "QPrinterParamSetting_Konica.h"

#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QPrinterParamSetting_Konica::QPrinterParamSetting_Konica(QWidget* parent) : QWidget(parent)
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pRow = new QHBoxLayout;
    m_pStatusLabel = new QLabel(this);
    m_pStatusLabel->setObjectName(QStringLiteral("q_lbCaliPrint"));
    m_pPercentLabel = new QLabel(this);
    m_pPercentLabel->setObjectName(QStringLiteral("q_lbCaliPercent"));
    pRow->addWidget(m_pStatusLabel, 1);
    pRow->addWidget(m_pPercentLabel);
    pLayout->addLayout(pRow);
    pLayout->addStretch(1);
}

QPrinterParamSetting_Konica::~QPrinterParamSetting_Konica()
{
    DeInitialize();
}

int QPrinterParamSetting_Konica::Initialize()
{
    if (m_pCfgParam)
        return 0;
    int nErr = 0;
    m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    if (nErr != 0 && m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
    if (!m_pCfgParam && nErr == 0)
        nErr = QPrinterCfgParam::kErrSettings;
    return nErr;
}

void QPrinterParamSetting_Konica::DeInitialize()
{
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QPrinterParamSetting_Konica::slot_CaliColorChange(int index)
{
    if (m_pCfgParam)
        m_pCfgParam->setCalibrationSubType(index);
}

void QPrinterParamSetting_Konica::slot_updateCurrentPass(int nValue)
{
    // The page's pass list is not here yet.
    Q_UNUSED(nValue);
}

void QPrinterParamSetting_Konica::slot_StartCalibrationPrint()
{
    // Needs the page's pattern list, which is not here yet.
}

void QPrinterParamSetting_Konica::slot_updateCalibrationStatus(int nResult)
{
    switch (nResult) {
    case 1:
        m_bCalibrating = true;
        m_pStatusLabel->setText(tr("Start Calibration printing..."));
        m_pStatusLabel->repaint();
        break;
    case 3:
        if (m_bCalibrating) {
            m_bCalibrating = false;
            m_pStatusLabel->setText(tr("Calibration printing is finished successfully."));
            m_pPercentLabel->clear();
        }
        break;
    case 4:
        if (m_bCalibrating) {
            m_bCalibrating = false;
            m_pStatusLabel->setText(tr("Calibration printing was terminated."));
        }
        break;
    case 5:
        if (m_bCalibrating) {
            m_bCalibrating = false;
            m_pStatusLabel->setText(tr("Calibration printing is failed."));
        }
        break;
    case 6:
        m_bCalibrating = false;
        break;
    default:
        break;
    }
}

void QPrinterParamSetting_Konica::slot_UpdateCalibrationPrintPercent(int nPercent)
{
    m_pPercentLabel->setText(QStringLiteral("%1%").arg(nPercent));
}
