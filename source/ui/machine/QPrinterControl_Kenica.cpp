#include "QPrinterControl_Kenica.h"

#include "JobPrint.h"
#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <cstring>

namespace {

// Machine command ids of the engine's command table.
enum {
    eCmdCarLeft = 0,
    eCmdCarRight = 1,
    eCmdBeltBack = 2,
    eCmdBeltForward = 3,
    eCmdCarLift = 5,
    eCmdCarLower = 6,
    eCmdStopMove = 41,
    eCmdUpdateBoard = 64
};

} // namespace

QPrinterControl_Kenica::QPrinterControl_Kenica(QWidget* parent) : QWidget(parent)
{
}

QPrinterControl_Kenica::~QPrinterControl_Kenica()
{
    DeInitialize();
}

int QPrinterControl_Kenica::Initialize()
{
    if (!m_pCfgParam) {
        int nErr = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    }

    _USER_SET_INFO info;
    std::memset(&info, 0, sizeof(info));
    if (GetUserSetInfo(&info) == 0) {
        emit signal_ErrorMessage(2, tr("Failed to read board setting info!"), QString());
        return 0;
    }
    return 1;
}

void QPrinterControl_Kenica::DeInitialize()
{
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QPrinterControl_Kenica::SendCommand(int nCommandID)
{
    // Lengths and speeds come from the settings store on the engine's side.
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(nCommandID, pParam);
}

void QPrinterControl_Kenica::slot_CarMoveLeft() { SendCommand(eCmdCarLeft); }
void QPrinterControl_Kenica::slot_CarMoveRight() { SendCommand(eCmdCarRight); }
void QPrinterControl_Kenica::slot_BeamOrBeltMoveBack() { SendCommand(eCmdBeltBack); }
void QPrinterControl_Kenica::slot_BeamOrBeltMoveForward() { SendCommand(eCmdBeltForward); }
void QPrinterControl_Kenica::slot_CarLift() { SendCommand(eCmdCarLift); }
void QPrinterControl_Kenica::slot_CarLower() { SendCommand(eCmdCarLower); }
void QPrinterControl_Kenica::slot_StopMove() { SendCommand(eCmdStopMove); }

void QPrinterControl_Kenica::Slot_UpdateBoard()
{
    // Needs the firmware file chosen on the page's form, which is not here yet.
}

void QPrinterControl_Kenica::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    QString strError = QStringLiteral("unknown error code");
    const int nCode = pParam ? pParam->GetResult(0) : 0;
    const int nLevel = nCode == 0 ? 0 : 2;
    if (nCode != 0)
        emit signal_translateErrorCode(nCode, strError);

    const bool bOk = nCode == 0;
    QString strText;
    switch (nCommandID) {
    case 0:
    case 1:
        strText = bOk ? tr("Carriage motion is finished.") : tr("Carriage motion is failed.\n%1").arg(strError);
        break;
    case 2:
    case 3:
        strText = bOk ? tr("Belt motion is finished.") : tr("Belt motion is failed.\n%1").arg(strError);
        break;
    case 5:
        strText = bOk ? tr("Carriage is Lifted upmost.") : tr("Carriage lifting is failed.\n%1").arg(strError);
        break;
    case 6:
        strText = bOk ? tr("Carriage is lifted downmost.") : tr("Carriage lifting is failed.\n%1").arg(strError);
        break;
    case 8:
        strText = bOk ? tr("measuring media is finished.") : tr("measuring media is failed.\n%1").arg(strError);
        break;
    case 10:
        strText = bOk ? tr("Heads auto clean is finished.") : tr("Heads auto clean is failed.\n%1").arg(strError);
        break;
    case 11:
    case 13:
        strText = bOk ? tr("Ink pressing is finished.") : tr("Ink pressing is failed.\n%1").arg(strError);
        break;
    case 12:
        strText = bOk ? tr("Heads wiping is finished.") : tr("Heads wiping is failed.\n%1").arg(strError);
        break;
    case 24:
        strText = bOk ? tr("Loading ink successfully.") : tr("Loading ink is failed.\n%1").arg(strError);
        break;
    case 42:
        strText = bOk ? tr("Set step speed finished.") : tr("Set step speed failed.\n%1").arg(strError);
        break;
    case 64:
        strText = bOk ? tr("Upgrade board is finished.") : tr("Upgrade board is failed.");
        break;
    default:
        break;
    }
    emit signal_ErrorMessage(nLevel, strText, QString());
    if (nCode == 4015)
        emit signal_ErrorMessage(2, strError, QString());
}
