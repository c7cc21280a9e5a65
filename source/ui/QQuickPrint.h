#pragma once

#include <QObject>
#include <QString>

class QPrinterCfgParam;
class QPrinterStatus;
class Ui_WBParvexClass;
class _JOB_INFO;
class _stuTransParam;
struct _PRNFILE_INFO;

// Controller of the main window's Quick Print tab: it drives the tab's widgets, the status
// picture and texts and the Print and Stop buttons of the main window's form, and is the job
// page's side of the print request protocol with the engine. It lives on the GUI thread as a
// child of the main window.
//
// This is the controller's frame: the main window builds, connects and runs it. The job list,
// the preview, the job parameter fields and the widget wiring are not here yet.
class QQuickPrint : public QObject
{
    Q_OBJECT

public:
    // pUi is the main window's form (not owned). Reads the registry value "prnfolder".
    QQuickPrint(Ui_WBParvexClass* pUi, QObject* parent);
    // Runs DeInitialize. Runs after the main window's own shutdown, when the form's widgets may
    // already be gone: it must not touch them.
    ~QQuickPrint() override;

    // 0 when ready; 2 when the settings store is not available, 201 when the UI printer status
    // cannot be obtained.
    int Initialize();
    // Writes "prnfolder" back when it changed and gives the settings store back. Safe to call
    // more than once.
    void DeInitialize();

    // Starts the first suitable checked job after row nAfterRow (-1: from the top). Marks the
    // run as a job print first, so that the board's percentages go to the job table.
    void StartPrint(int nAfterRow);
    // Requests 2 and 3 to the engine.
    void PausePrint();
    void ResumePrint();
    // Fills the engine's job record from a job list row and the settings.
    void FillJobInfo(_JOB_INFO* pJobInfo, const _PRNFILE_INFO& prnFile);

signals:
    // Before the first job of a run: the main window runs the height dialog and sets the bool
    // to true when the operator accepted it (direct connection).
    void signal_ShowMeasureHeightDlg(bool& bPrint);
    // Sets the job table header's check box.
    void signal_HeaderCheckState(bool bChecked);
    // 1 print, 2 pause, 3 resume, 4 stop; the record is new and travels to the engine.
    void signal_printRequest(int nRequest, _stuTransParam* pParam);
    // Engine state 0..6; blocking queued connection, so the int holds it when the emit returns.
    void signal_peekPrinterStatus(int& nState);
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    // For the calibration page: 3 completed, 4 stopped, 5 failed to start.
    void signal_calibrationResponse(int nResult);
    void signal_CurrentPassChange(int nIndex);

public slots:
    // Every answer of the engine to a print request; this slot is the record's final receiver.
    void slot_printResponse(int nRequest, _stuTransParam* pParam);
    // Traps forwarded by the engine; deletes the record.
    void slot_trap(int eTrapId, _stuTransParam* pTransParam);
    void slot_printCompleting();
    // Checks or unchecks every job row; with no jobs it sets the header box back and returns 0.
    int slot_HeaderCheckStatusChange(bool bChecked);
    void slot_SetFileProgressBarValue(QString strName, double dPrinted, double dRemaining,
                                      int nElapsed);
    // Applies a UI printer status (1..11) to QPrinterStatus and the status widgets.
    void updatePrinterStatus(int nStatus);
    // Text of a result code; called directly by the machine-control page.
    void slot_translateErrorCode(int nCauseType, QString& strErrorMsg);
    void slot_updateCurrentPass(int nIndex);
    // Makes the board abandon its print at once, then asks the engine to stop.
    void slot_StopPrint();

private:
    void SendSimpleRequest(int nRequest);
    void SetStartButton(const QString& strIcon, const QString& strText);

    Ui_WBParvexClass* m_pUi;
    QPrinterCfgParam* m_pCfgParam = nullptr;
    QPrinterStatus* m_pPrinterStatus = nullptr;
    QString m_strPrnFolder;
    QString m_strPrnFolderAtStart;
    double m_dPrinted = 0.0;
    double m_dRemaining = 0.0;
};
