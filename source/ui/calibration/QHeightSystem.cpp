#include "QHeightSystem.h"

#include "QPrinterCfgParam.h"
#include "TransParam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int kCmdCancelMeasure = 61;
const int kCmdMeasureHeight = 63;
} // namespace

QHeightSystem::QHeightSystem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HeightSystem"));
    setWindowTitle(tr("Height System"));
    resize(492, 248);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch(1);
    m_pInfo = new QLabel(this);
    m_pInfo->setObjectName(QStringLiteral("LB_Info"));
    m_pInfo->setFixedHeight(31);
    m_pInfo->setFrameShape(QFrame::Box);
    m_pInfo->setStyleSheet(QStringLiteral("border: 1px solid gray;\ncolor: Silver;\nborder-radius: 4px;"));
    pLayout->addWidget(m_pInfo);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    m_pMeasure = new QPushButton(tr("Measure"), this);
    m_pMeasure->setObjectName(QStringLiteral("Btn_Measure"));
    m_pPrint = new QPushButton(tr("Print"), this);
    m_pPrint->setObjectName(QStringLiteral("Btn_StartPrint"));
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("Btn_CancelPrint"));
    for (QPushButton* pButton : {m_pMeasure, m_pPrint, m_pCancel}) {
        pButton->setFixedSize(91, 41);
        pButton->setAutoDefault(false);
        pButtons->addWidget(pButton);
    }
    pLayout->addLayout(pButtons);
}

QHeightSystem::~QHeightSystem()
{
    DeInitialize();
}

void QHeightSystem::Initialize()
{
    if (!m_pCfgParam) {
        int nErr = 0;
        m_pCfgParam = QPrinterCfgParam::GetInstance(&nErr, 0);
    }
    if (!m_bConnected) {
        m_bConnected = true;
        connect(m_pMeasure, SIGNAL(clicked(bool)), this, SLOT(slot_Measure()));
        connect(m_pCancel, SIGNAL(clicked(bool)), this, SLOT(slot_CancelPrint()));
        connect(m_pPrint, SIGNAL(clicked(bool)), this, SLOT(accept()));
        // After the cancel slot, so that command 61 goes out before the dialog closes.
        connect(m_pCancel, SIGNAL(clicked(bool)), this, SLOT(reject()));
    }
    m_pInfo->clear();
}

void QHeightSystem::DeInitialize()
{
    if (m_pCfgParam) {
        m_pCfgParam->Release();
        m_pCfgParam = nullptr;
    }
}

void QHeightSystem::SendCommand(int nCommandID)
{
    auto* pParam = new _stuTransParam;
    pParam->Init(0, _stuTransParam::TypeInt);
    emit signal_maintainRequest(nCommandID, pParam);
}

void QHeightSystem::slot_Measure()
{
    SendCommand(kCmdMeasureHeight);
    m_pInfo->setText(tr("Measure height..."));
}

void QHeightSystem::slot_CancelPrint()
{
    SendCommand(kCmdCancelMeasure);
}

void QHeightSystem::maintainResponse(int nCommandID, _stuTransParam* pParam)
{
    QString strText;
    if (nCommandID == kCmdMeasureHeight) {
        const int nCode = pParam ? pParam->GetResult(0) : 0;
        strText = nCode == 0 ? tr("measuring height is finished.") : tr("measuring height is failed.");
    }
    m_pInfo->setText(strText);
}
