#include "QFactoryConfiguration_Konica.h"

#include "JobPrint.h"
#include "QPrinterCfgParam.h"

#include <cstring>

QFactoryConfiguration_Konica::QFactoryConfiguration_Konica(QWidget* parent) : QWidget(parent)
{
}

QFactoryConfiguration_Konica::~QFactoryConfiguration_Konica()
{
    DeInitialize();
}

int QFactoryConfiguration_Konica::Initialize()
{
    if (!m_pCfgParam) {
        int nErr = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    }

    // After a failed read the record keeps its zeros, and a print resolution of 0 stops here.
    _BOARD_SETTING boardSetting;
    std::memset(&boardSetting, 0, sizeof(boardSetting));
    GetBoardSetting(&boardSetting);
    if (boardSetting.nPrintResolution == 0)
        return 0;

    unsigned char grayMap[4] = {0, 0, 0, 0};
    int nUnused = 0;
    const int nResult = SetGetBoardGrayMap(grayMap, &nUnused, 0);
    if (nResult == 0)
        emit signal_ErrorMessage(2, tr("Failed to read Board gray map!"), QString());
    return nResult;
}

void QFactoryConfiguration_Konica::DeInitialize()
{
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QFactoryConfiguration_Konica::Slot_SetColorMode()
{
    // The colour-mode list is not here yet.
}
