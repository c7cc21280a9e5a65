#pragma once

#include "QPrinterListReader.h"
#include "WBParvexForm.h"

#include <QByteArray>
#include <QDomNode>
#include <QMainWindow>
#include <QString>

class HeaderView;
class QFactoryConfiguration_Konica;
class QHeadparameter_Konica;
class QHeightSystem;
class QPrinterCfgParam;
class QPrinterConfig_Konica;
class QPrinterControl_Kenica;
class QPrinterParamSetting_Konica;
class QPrinterStatus;
class QQuickPrint;
class QStatusMessage;
class QThread;
class Spooler;
class _stuTransParam;

// The engine thread and the engine, set while a main window is up (null before its start-up
// and after its shutdown). The window deletes both at shutdown.
extern QThread* g_pSpoolerThread;
extern Spooler* g_pSpooler;

// The program's main window. Its constructor brings the whole program up: the form, the
// program log, the user log, the printer in use, the settings store, the board library, the
// engine thread with the Spooler, the job page controller, the five further tab pages and the
// height dialog, all wired together. Its destructor brings everything down in a fixed order.
// While the program runs it handles the board library's messages and routes the engine's
// maintenance answers to the pages that sent the commands.
class WBParvex : public QMainWindow
{
    Q_OBJECT

public:
    explicit WBParvex(QWidget* parent = nullptr);
    ~WBParvex() override;

    // The start-up after the form and the program log exist.
    void ReInitialize();
    // Board library, engine, job page controller, pages and their wiring.
    void InitMainTabWidget();
    // Copies the current colour mode's .plb file to test.plb beside the program.
    void ConfigPlbFile();
    void SetPrinterTitle(int nPrinterId);
    // The shutdown, run by the destructor.
    void ReleaseResources();

    // Reads Printerlist.xml beside the program: 0, or 204 / 205 after reporting the failure.
    int InitPrinterList();
    bool ParseSetupList(const QDomNode& root);

    // Handles one board message: 16 print percentage, 20 board event, 22 link state.
    void OnBoardMessage(quintptr wParam, qintptr lParam);

signals:
    // The board's link came up: the print-heads page reads the heads again.
    void signal_RefreshHeadUI();
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    // Connected to the engine's state peek (blocking); the window does not emit it.
    void signal_peekPrinterStatus(int& nState);
    // Percentage of a job print, for the job page.
    void signal_printProgressUpdate(QString strName, double dPrinted, double dRemaining, int nElapsed);
    // UI printer status from the board's link state.
    void signal_updatePrinterStatus(int nPrtSts);
    // The board's link state, for the engine.
    void signal_boardLink(bool bUp);
    // Percentage of a calibration print, for the calibration page.
    void signal_UpdateCalibrationPrintPercent(int nPercent);
    // The engine's open and close requests (blocking).
    void signal_open(int nPrinterId, _stuTransParam* pTransParam);
    void signal_close();
    // Declared for the engine's interface; never emitted or connected.
    void signal_configure(void* pConfig);

public slots:
    void slot_ChangePrinter(QString strName);
    // Routes one maintenance answer to the page that owns the command and deletes its record.
    void slot_maintainResponse(int nCommandID, _stuTransParam* pParam);
    void slot_ShowNegPressure(int nModuleIndex, double dNegValue);
    // Runs the height dialog; bPrint is true when the operator accepted it.
    void slot_ShowMeasureHeightDlg(bool& bPrint);
    void slot_openResponse(_stuTransParam* pTransParam);
    void slot_closeResponse(_stuTransParam* pTransParam);

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    // Board messages arrive here as posted BoardMessageEvents.
    void customEvent(QEvent* event) override;

private:
    void AddPageTab(QWidget* pPage, const QString& strTitle, const QString& strPicture);
    void StartBoardLibrary();

    QStatusMessage* m_pStatusMessage = nullptr;
    Ui_WBParvexClass m_ui;
    QPrinterCfgParam* m_pCfgParam = nullptr;
    QPrinterStatus* m_pPrinterStatus = nullptr;
    QQuickPrint* m_pQuickPrint = nullptr;
    HeaderView* m_pHeaderView = nullptr;
    QPrinterParamSetting_Konica* m_pParamSetting = nullptr;
    QHeadparameter_Konica* m_pHeadParameter = nullptr;
    QPrinterConfig_Konica* m_pPrinterConfig = nullptr;
    QPrinterControl_Kenica* m_pPrinterControl = nullptr;
    QFactoryConfiguration_Konica* m_pFactoryConfig = nullptr;
    QHeightSystem* m_pHeightSystem = nullptr;
    // The printer list file: its document and the printer in use.
    QPrinterListReader m_printerList;
};
