#include "QHeadparameter_Konica.h"

#include "QErrorString.h"
#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
enum {
    eCmdReadTemperature = 25,
    eCmdWriteTemperature = 26,
    eCmdReadBaseVoltage = 33,
    eCmdWriteAdjustVoltage = 34,
    eCmdWriteWave = 65
};
} // namespace

QHeadparameter_Konica::QHeadparameter_Konica(QWidget* parent) : QWidget(parent)
{
    auto* pLayout = new QVBoxLayout(this);
    m_pNoticeLabel = new QLabel(this);
    m_pNoticeLabel->setObjectName(QStringLiteral("label_Notice"));
    pLayout->addWidget(m_pNoticeLabel);
    pLayout->addStretch(1);
}

QHeadparameter_Konica::~QHeadparameter_Konica()
{
    DeInitialize();
}

int QHeadparameter_Konica::Initialize()
{
    if (!m_pCfgParam) {
        int nErr = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
        if (nErr != 0 || !m_pCfgParam) {
            if (m_pCfgParam)
                m_pCfgParam->Release();
            m_pCfgParam = nullptr;
            return nErr != 0 ? nErr : QPrinterCfgParam::kErrSettings;
        }
    }
    if (!m_pErrorString) {
        m_pErrorString = QErrorString::GetInstance();
        if (!m_pErrorString) {
            emit signal_ErrorMessage(210, QStringLiteral("QErrorString"),
                                     QStringLiteral("QHeadparameter_Konica::Initialize"));
            return 201;
        }
    }
    return 0;
}

void QHeadparameter_Konica::DeInitialize()
{
    if (m_pErrorString) {
        m_pErrorString->Release();
        m_pErrorString = nullptr;
    }
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QHeadparameter_Konica::SendDoubles(int nCommandID, int nCount)
{
    auto* pParam = new _stuTransParam;
    pParam->Init(nCount, _stuTransParam::TypeDouble);
    emit signal_maintainRequest(nCommandID, pParam);
}

void QHeadparameter_Konica::slot_ReadTemperature()
{
    SendDoubles(eCmdReadTemperature, m_pCfgParam ? m_pCfgParam->get_HeadCount() : 0);
}

void QHeadparameter_Konica::slot_WriteTemperature()
{
    SendDoubles(eCmdWriteTemperature, m_pCfgParam ? m_pCfgParam->get_HeadCount() : 0);
}

void QHeadparameter_Konica::slot_ReadBaseVoltage()
{
    SendDoubles(eCmdReadBaseVoltage,
                m_pCfgParam ? m_pCfgParam->get_HeadCount() * m_pCfgParam->get_PieceOfHead() : 0);
}

void QHeadparameter_Konica::slot_WriteAdjustVoltage()
{
    SendDoubles(eCmdWriteAdjustVoltage, m_pCfgParam ? m_pCfgParam->get_HeadCount() : 0);
}

void QHeadparameter_Konica::slot_WriteWave()
{
    // Needs the waveform file and head chosen on the page's form, which is not here yet.
}

void QHeadparameter_Konica::slot_WriteWaveAll()
{
    // Needs the waveform file chosen on the page's form, which is not here yet.
}

void QHeadparameter_Konica::slot_RefreshHeadUI()
{
    // The head tables are not here yet.
}

void QHeadparameter_Konica::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    const int nCode = pParam ? pParam->GetResult(0) : 0;
    if (nCommandID == eCmdWriteWave)
        m_pNoticeLabel->setText(nCode == 0 ? tr("Upgrade Wave is finished.") : tr("Upgrade Wave is failed."));
}
