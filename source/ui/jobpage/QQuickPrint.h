#pragma once

#include "NumberFields.h"
#include "PrnFileInfo.h"
#include "UnsavedSettings.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>

#include <memory>

class ParvexMessage;
class QAction;
class QHistory;
class QEvent;
class QFileInfo;
class QLabel;
class QLineEdit;
class QMenu;
class QPreviewPaintThread;
class QPrinterCfgParam;
class QPrinterStatus;
class QPrnFileXMLParser;
class QTableWidget;
class QThread;
class QUpgradeBiosDlg;
class ShowEstimatedInk;
class Ui_WBParvexClass;
class _JOB_INFO;
class _stuTransParam;

// Controller of the main window's Quick Print tab: it drives the tab's widgets, the status
// picture and texts and the Print and Stop buttons of the main window's form, and is the job
// page's side of the print request protocol with the engine. It lives on the GUI thread as a
// child of the main window.
//
// The job table: row i of q_tabWidtPrtFilesList, element i of the pending list and the i-th
// pending Job element of PRNfile.xml always describe the same job; rows past the pending jobs
// hold no items. Each operator action saves the job list file once.
//
// The preview thread: a job's preview is asked for with a heap copy of its record that belongs
// to the preview thread until it comes back to slot_FlushFolderItemPixmap.
//
// Printing: Print starts a run with the first checked job whose file exists; each job the
// engine reports complete is recorded in the finished list and the next checked job below it
// starts by itself. A job counts as completed only when the engine reported its completion
// and progress arrived; a failed, stopped or cut-off print is recorded with the progress it
// reached and its row stays checked. Requests go to the engine only after a blocking peek of
// its state; every record sent with a request is the engine's from then on, and every answer's
// record is deleted here.
class QQuickPrint : public QObject
{
    Q_OBJECT

    friend class JobPageProbe;

public:
    // Columns of the job table.
    enum { ColCheck = 0, ColName = 1, ColSize = 2, ColResolution = 3, ColColors = 4, ColProgress = 5 };

    // pUi is the main window's form (not owned). Sets the tab icon, makes the program's folder
    // the current folder, reads the registry value "prnfolder", builds the table's context menu
    // and watches the table for drops.
    QQuickPrint(Ui_WBParvexClass* pUi, QObject* parent);
    // Runs DeInitialize. Runs after the main window's own shutdown, when the form's widgets may
    // already be gone: it must not touch them.
    ~QQuickPrint() override;

    // Sets the tab up from the settings, starts the preview thread, loads the job list and
    // wires the widgets. 0 when ready; 2 when the settings store is not available, 201 when
    // the UI printer status cannot be obtained, 3 when the thumbnail cannot be set up, 8 when
    // the ink estimate window cannot.
    int Initialize();
    // Deletes the history, message, ink estimate and firmware-upgrade windows, writes
    // "prnfolder" back when it changed, stops the preview thread and gives the settings store
    // back. Touches no widget of the form. Safe to call more
    // than once.
    void DeInitialize();

    // Shows the message dialog modally: mode 1 one button, 2 two; the first button reads "OK".
    // 1 first button, 2 second, 0 closed otherwise.
    int ShowMessage(QString strTitle, QString strText, int nMode);
    // "1234.56" -> "1,234.56": thousands separators for numbers of 1000 and more.
    static QString FormatThousands(const QString& strText);

    // Adds the files as new jobs at the end of the table. A file whose base name is already
    // pending is refused with a message and taken out of the list.
    void AppendPrnFiles(QList<QFileInfo>& listFiles);
    // Writes the cells of a row from a job.
    void FillPrnRow(const _PRNFILE_INFO& prnFile, int nRow);
    // Loads PRNfile.xml into the lists and the table and asks for the previews: 0, or the
    // job list file's error (the lists stay empty; the failure is reported).
    int LoadPrnList();
    // Removes one pending job from the table, the list and the file.
    void RemovePrnRow(int nRow);
    // Moves a pending job from one row to another; other rows shift by one.
    void MovePrnRow(QTableWidget* pTable, int nFrom, int nTo);
    // Header of the size column in the display unit; with bUpdateCells also the size cells.
    void UpdateDimensionUnits(bool bUpdateCells);
    void InitAutoDeleteCheck();
    // Reads the 84 header bytes of the shown job's file into pBuffer (zeroed first): 0, 206 no
    // job shown, 204 cannot be opened, 205 shorter than a header.
    int ReadPrtHeader(char* pBuffer);

    // Empties the shown job (unless bKeepName) and the output labels; the thumbnail shows
    // the state nPreviewType.
    void ClearLabelPrnInfo(int nPreviewType, bool bKeepName);
    // Empties the progress cell of a row when bReset is set.
    void ResetRowProgress(int nRow, const _PRNFILE_INFO& prnFile, bool bReset);

    // Drops of table rows onto the table's viewport move the job.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Starts the first suitable checked job after row nAfterRow (-1: from the top). Marks the
    // run as a job print first, so that the board's percentages go to the job table.
    void StartPrint(int nAfterRow);
    // Requests 2 and 3, sent only when the engine is printing or paused (else the busy text);
    // both buttons stay disabled until the answer.
    void PausePrint();
    void ResumePrint();
    // Fills the engine's job record from a job list row and the settings.
    void FillJobInfo(_JOB_INFO* pJobInfo, const _PRNFILE_INFO& prnFile);
    // The checked jobs below row nRow that could be printed joined to it, as engine records;
    // 0, or 4..7 naming the first difference (strName: that job's base name).
    int FindConcatenateFileList(int nRow, QList<_JOB_INFO>& listJobs, QString& strName);

    // Records the printing job as finished: progress into the pending record and the file, a
    // dated copy into the finished list; on a completed print also auto delete or uncheck.
    void RecordFinishedJob();
    // Records the current job, then makes the pending job with this path the printing one.
    void FindAndUpdateRowInPrint(QString& strPath);
    // "Alarm: " and the text of a machine alarm code.
    void TranslateAlarmCode(int nAlarmCode, QString& strText);
    // Margin, Y repeat and pass count of the selected job go to every other job that is not
    // printing.
    void CopySettingsToAllJobs();

signals:
    // Before the first job of a run: the main window runs the height dialog and sets the bool
    // to true when the operator accepted it (direct connection).
    void signal_ShowMeasureHeightDlg(bool& bPrint);
    // Sets the job table header's check box.
    void signal_HeaderCheckState(bool bChecked);
    // 1 print, 2 pause, 3 resume, 4 stop; the record is new and travels to the engine.
    void signal_printRequest(int nRequest, _stuTransParam* pParam);
    // Declared for the engine's interface; never emitted.
    void signal_printPause(int nRequest, _stuTransParam* pParam);
    void signal_printResume(int nRequest, _stuTransParam* pParam);
    // The operator confirmed the alarm dialog.
    void signal_clearAlarm(int nAlarmCode);
    // Engine state 0..6; blocking queued connection, so the int holds it when the emit returns.
    void signal_peekPrinterStatus(int& nState);
    // Declared; never emitted.
    void signal_FreshSpeedRatio(int nRatio);
    void signal_FreshPrinterCharact(bool bSetup);
    // Texts for the user log: 0 information, 2 error.
    void signal_ErrorMessage(int nErrID, QString strObject, QString errLocation = QString());
    // Progress of the job just recorded.
    void signal_UpdateTotalPrintedLength(double dLength);
    // For the calibration page: 2 a job print started, 3 completed, 4 stopped, 5 failed,
    // 6 off line.
    void signal_calibrationResponse(int nResult);
    void singal_CurrentMediaChanged(int nIndex);
    // Negative pressure of a module, in units.
    void signal_NegPressureChanged(int nModule, double dValue);
    // Declared; never emitted.
    void signal_ResetLabelPrnInfo(QString& strPrnName, int row);
    void signal_FreshPrnFileName(QString strInfo);
    void signal_CheckBoxStatusChanged(QString& strPrnName);
    // Output information of a job: whoever answers fills the record's ints 6 (passes), 7
    // (carriage speed, mm/s) and 9 (mm² per hour) before the emission returns.
    void signal_getOutputInfo(_PRNFILE_INFO* pPrnFile, _stuTransParam* pTransParam);
    // Declared; never emitted.
    void signal_PrintMarginChanged(int nMargin);
    // A heap record for the preview worker; it comes back through slot_FlushFolderItemPixmap.
    void signal_updatePreviewInfo(_PRNFILE_INFO* pPrnFile);
    // Version of the peripheral board, two decimals.
    void signal_ShowPeripheralsInfo(QString strPeripheralsInfo);
    // The pass combo's index (passes minus 1), for the calibration page.
    void signal_CurrentPassChange(int nIndex);
    void signal_CurrentEclosionTypeChange(int nIndex);
    void signal_CurrentEclosionIntensityChange(int nIndex);

public slots:
    // --- print control ---
    // Print in the idle state starts a run, in the printing state pauses, when paused resumes.
    void slot_StartOrPausePrint();
    // Makes the board abandon its print at once, then asks the engine to stop.
    void slot_StopPrint();

    // --- engine answers and finished jobs ---
    // Every answer of the engine to a print request; this slot is the record's final receiver.
    void slot_printResponse(int nRequest, _stuTransParam* pParam);
    // The engine reports the print complete; its final answer (5) follows.
    void slot_printCompleting();
    // Board percentage of the job being printed, into its Progress cell.
    void slot_SetFileProgressBarValue(QString strName, double dPrinted, double dRemaining,
                                      int nElapsed);
    // Opens the history dialog modally; each press makes a new one.
    void slot_PrintHistory();
    // Index into the finished list: takes the job's file back into the job table.
    void slot_ActivateFinishedPrnFile(int nIndex);
    void slot_DeleteFinishedPrnFile(int nIndex);
    // Empties the finished list and the file's finished jobs with one save.
    void slot_ClearFinishedPrnFiles();
    void slot_ResetPassMode(int nIndex);
    void slot_ResetMediaType(int nIndex);
    void slot_CurrentMediaChanged();
    // Eight channel colour names.
    void slot_CurColorChannel(QString* pStrColors);
    void slot_InkBarrelOfflineStatus();
    void slot_InkBarrelOnlineStatus();

    // --- traps, alarms and result texts ---
    // Traps forwarded by the engine; deletes the record.
    void slot_trap(int eTrapId, _stuTransParam* pTransParam);
    // Text of a result code; called directly by the machine-control page.
    void slot_translateErrorCode(int nCauseType, QString& strErrorMsg);
    // "The printer is <state>, please retry later." for engine states 0..6; with bPopup also
    // in the message dialog.
    void slot_promptPrinterBusy(int nStatus, bool bPopup);
    void slot_promptPrinterBusy(int nStatus);
    // Modal: asks the operator to clear the alarm, then reports it cleared.
    void slot_requestForClearAlarm(QString& strMsgshow, int nAlarmCode);

    // --- status display ---
    // Applies a UI printer status (1..11) to QPrinterStatus and the status widgets; the way
    // back to idle records the job that was printing and may start the next one.
    void updatePrinterStatus(int nStatus);

    // --- job print parameters ---
    void slot_ComBoxPassChange(int nIndex);
    // From the calibration page: selects the pass item and shows its step.
    void slot_updateCurrentPass(int nIndex);
    void slot_StepChange();
    void slot_CarSpeedChange(int nIndex);
    void slot_PrintDirectionChange(int nIdenx);
    // Margin and page header: millimetres, stored in inches.
    void slot_MarginChange();
    void slot_PageHeaderChange();
    void slot_IsCentered(bool bChecked);
    void slot_IsYContinuePrintChecked(bool bChecked);
    void slot_IsUseFileSetChecked(bool bChecked);
    void slot_IsReturnToYOrigin(bool bChecked);
    // Copy print of the selected job, stored in its record and in PRNfile.xml at once.
    void slot_IsCopyPrint(bool bChecked);
    void slot_XCopyNumChange();
    void slot_YCopyNumChange();
    void slot_XCopyGapChange();
    void slot_YCopyGapChange();
    void slot_CopyToAllJobsChecked(bool bChecked);
    void slot_EclosionTypeChange(int nIndex);
    void slot_EclosionIntensityChange(int nIndex);
    void slot_IgnoreNegativeAlarmChecked(bool bChecked);
    // Hooks without an effect.
    void slot_HCenterChecked(bool bChecked);
    void slot_MarginChanged();
    void ConnectEditInputs();
    void DisconnectEditInputs();
    void EnableEditInputs(bool bEnalbed, bool bYCircleByCopy);
    void EnableEditInputs(bool bEnalbed);
    void EnableProgressOutput(bool bEnabled);
    void slot_VCenterChecked(bool bChecked);
    void slot_EndbyRepeatCopysChecked(bool bChecked);
    void slot_EndbyRepeatLengthChecked(bool bChecked);
    void slot_RepeatCopysChanged();
    void slot_RepeatLengthChanged();
    void slot_RepeatSpaceChanged();
    void slot_EclosionSwitchSetChecked(bool bChecked);
    void slot_FreshParamControl(QPointF& pF);
    void slot_InitPreviewSlider(int nRange);
    void slot_updateCurrentEclosionType(int nIndex);

    // --- job table ---
    // Checks or unchecks every job row; with no jobs it sets the header box back. Always 0.
    int slot_HeaderCheckStatusChange(bool bChecked);
    void slot_AddPrnFiles();
    void slot_DeletePrnFiles();
    void slot_AutoDeletePrnFiles_Checked(bool bCheck);
    void slot_PrnTableRowClicked(int nRow, int nColumn);
    void slot_PrnTableRowDoubleClicked(int nRow, int nColumn);
    void slot_customContextMenuRequested(QPoint pos);
    void slot_MovetoTop();
    void slot_MovetoBottom();
    void slot_MovetoPrevious();
    void slot_MovetoNext();
    void slot_showEstimatedInk();
    // The preview worker's answer; deletes the record.
    void slot_FlushFolderItemPixmap(_PRNFILE_INFO* pPrnFile);
    void slot_FreshOutputInfo(bool bFlushProgress);
    void slot_FreshOutputInfo();
    // Asks again for the previews that were left out for being too large.
    void slot_PreviewThresholdChanged();
    // The store's unit has changed: lengths are shown in it from now on.
    void slot_InchAndMMChanged();
    void slot_PassModeChanged();
    void slot_FreshPrnFileName(QString strInfo);
    void slot_AdjacentToLastPrintChecked(bool bCheck);
    void slot_AdjacentSpaceChanged();
    // Shows a job's path, thumbnail and output information.
    void slot_ResetLabelPrnInfo(_PRNFILE_INFO& prnFile);

private:
    // The alarm code of a car collision, which the board reports as result code 4015.
    static constexpr int kAlarmCarCollision = 1000;
    void SendSimpleRequest(int nRequest);
    // Pause or resume: the status shown at once, the engine state it needs, the waiting text.
    void RequestPauseOrResume(int nUiStatus, int nEngineState, const QString& strWaiting, int nRequest);
    void SetStartButton(const QString& strIcon, const QString& strText);
    // The UI printer state, and the one before it (0 when there is no status object).
    int UiStatus() const;
    int PreviousUiStatus() const;
    void SetUiStatus(int nStatus);
    // The engine's state through the blocking peek; 0 (off line) when no engine answers.
    int PeekEngineState();
    // The page's own checks of a job against the printable area and the pass count: empty
    // when it may print, else the refusal text.
    QString CheckJobFits(const _PRNFILE_INFO& prnFile) const;
    // The display an engine answer asks for. While the display shows the board off line an
    // answer ends the job being printed but leaves the display to the board's link message.
    void ShowAnswerState(int nStatus);
    // The way back to idle: records the printing job and, after a completion, starts the
    // next checked job. nPrevious is the UI state the display left.
    void FinishPrintingJob(int nPrevious);
    void RecordFinishedJob(int nPrevious);
    // An answer that only closes what the operator or the board already ended: the transfer
    // of a stopped job, a stop that found the engine idle, the late answers of a job recorded
    // when the board came back on line. It goes to the program log only; true when taken.
    bool TakeExpectedAnswer(int nRequest, int nResult);
    // One ink label with the barrel picture of its channel's colour.
    void ShowInkBarrel(int nChannel, bool bReady);
    // Puts the widgets that show printer.ini's settings back to the store's values, silently.
    void ShowStoredSettings();
    // The step edit shows the step of the stored pass.
    void FillStep();
    // Margin or page header: a length stored in inches, shown in millimetres.
    void FillOrigin(QLineEdit* pEdit, double dInch);
    void OriginChange(QLineEdit* pEdit, double (QPrinterCfgParam::*pGet)() const,
                      bool (QPrinterCfgParam::*pSet)(double));
    // Copy print edits: a count of at least 1, a gap within its limit.
    void CopyNumChange(bool bX);
    void CopyGapChange(bool bX);
    void FillCopyNum(QLineEdit* pEdit, int nCount);
    void FillGap(QLineEdit* pEdit, double dGapMm);
    // A gap in the unit shown, and as text with that unit.
    double GapShown(double dGapMm) const;
    QString GapText(double dGapMm) const;
    // Stores the selected job's changed record and its file element.
    void StoreCurrentJob(const _PRNFILE_INFO& prnFile);

    int PendingCount() const { return m_listPrinting.size(); }
    bool IsPendingRow(int nRow) const { return nRow >= 0 && nRow < m_listPrinting.size(); }
    bool IsRowChecked(int nRow) const;
    // Header box: checked exactly when every pending row is.
    void UpdateHeaderCheckState();
    // Makes a pending row the current one and shows it with its copy print fields.
    void SelectJob(int nRow);
    void ShowCopyPrintFields(const _PRNFILE_INFO& prnFile);
    QString SizeText(const _PRNFILE_INFO& prnFile) const;
    void RequestPreview(const _PRNFILE_INFO& prnFile);
    void DeletePreviewRequests();
    // One operator action changes the job list file between these two and saves it once; a
    // failed write is reported to the user log.
    void BeginJobListChange();
    void EndJobListChange();

    Ui_WBParvexClass* m_pUi;
    QPrinterCfgParam* m_pCfgParam = nullptr;
    QPrinterStatus* m_pPrinterStatus = nullptr;
    // What the number edits were filled with: an edit left as it was stores nothing.
    NumberFields m_fields;
    UnsavedSettings m_unsaved {this};
    std::unique_ptr<ParvexMessage> m_pMessageDlg;
    ShowEstimatedInk* m_pEstimatedInk = nullptr;
    int m_nSystemOfUnit = 0;
    QThread* m_pPreviewThread = nullptr;
    QPreviewPaintThread* m_pPreviewWorker = nullptr;
    QString m_strPrnFolder;
    QString m_strPrnFolderAtStart;
    QPrnFileXMLParser* m_pPrnFileParser = nullptr;
    QList<_PRNFILE_INFO> m_listPrinting;
    QList<_PRNFILE_INFO> m_listFinished;
    double m_dPrinted = 0.0;
    double m_dRemaining = 0.0;
    int m_nPrintingRow = -1;
    QString m_strShownPrnPath;
    int m_nCurrentRow = -1;
    QLabel* m_labInkStatus[8] = {};
    QMenu* m_pTableMenu = nullptr;
    QAction* m_actMoveToTop = nullptr;
    QAction* m_actMoveToBottom = nullptr;
    QAction* m_actMoveToPrevious = nullptr;
    QAction* m_actMoveToNext = nullptr;
    QAction* m_actEstimatedInk = nullptr;
    int m_nMenuRow = -1;
    bool m_bFirstPreviewResult = true;
    bool m_bFirstJobOfRun = true;
    // The operator stopped the job last sent: its cut transfer is no failure.
    bool m_bStopAsked = false;
    // The board went off line while the job last sent was at it: it cannot count as
    // completed, and the user log names the off line once.
    bool m_bJobWentOffline = false;
    bool m_bOfflineNamed = false;
    // That job was recorded when the link came back; its own answers are still on their way.
    bool m_bLateEndDue = false;
    QHistory* m_pHistoryDlg = nullptr;
    std::unique_ptr<QUpgradeBiosDlg> m_pUpgradeBiosDlg;
    QString m_strChannelColor[8];
    int m_nChannelCount = 0;
    // Bit 0 set: the barrel is ready. Unknown (-1) until the board reports the barrels.
    int m_nInkBarrelState[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // Records out with the preview worker; freed here when the thread stops before answering.
    QSet<_PRNFILE_INFO*> m_setPreviewRequests;
};
