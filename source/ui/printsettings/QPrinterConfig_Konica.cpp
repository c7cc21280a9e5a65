#include "QPrinterConfig_Konica.h"

#include "QPrinterCfgParam.h"
#include "TransParam.h"

namespace {
const int kCmdSprayWhileIdle = 15;
const int kCarCollision = 4015;
} // namespace

QPrinterConfig_Konica::QPrinterConfig_Konica(QWidget* parent) : QWidget(parent)
{
}

QPrinterConfig_Konica::~QPrinterConfig_Konica()
{
    DeInitialize();
}

int QPrinterConfig_Konica::Initialize()
{
    if (!m_pCfgParam) {
        int nErr = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    }
    SendSprayCommand();
    return 0;
}

void QPrinterConfig_Konica::DeInitialize()
{
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QPrinterConfig_Konica::SendSprayCommand()
{
    // The engine copies the stored setting into the board's printer setting record.
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(kCmdSprayWhileIdle, pParam);
}

void QPrinterConfig_Konica::slot_IsIdleCleanChecked(int nState)
{
    if (m_pCfgParam)
        m_pCfgParam->set_bSprayWhileIdle(nState != Qt::Unchecked);
    SendSprayCommand();
}

void QPrinterConfig_Konica::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    if (nCommandID != kCmdSprayWhileIdle)
        return;
    const int nCode = pParam ? pParam->GetResult(0) : 0;
    const QString strUnknown = tr("unknown error code");
    if (nCode == 0) {
        const bool bOn = m_pCfgParam && m_pCfgParam->get_bSprayWhileIdle();
        emit signal_ErrorMessage(0, bOn ? tr("Cleaning spray is enabled.") : tr("Cleaning spray is disabled."),
                                 QString());
        return;
    }
    emit signal_ErrorMessage(2, tr("Cleaning spray command is failed.\n%1").arg(strUnknown), QString());
    if (nCode == kCarCollision)
        emit signal_ErrorMessage(2, strUnknown, QString());
}
