// How the job page ends a job, against a stand-in engine that answers the peek with a chosen
// state and keeps the requests: answers in orders the real engine produces only by timing,
// completions without progress, the finished-job slots of the history, the concatenation
// check and the ink barrel pictures.

#include "../jobpage/JobPageRig.h"

#include "ColorTable.h"
#include "JobInfo.h"
#include "QPrinterStatus.h"
#include "TransParam.h"

#include <QLabel>
#include <QtTest>

namespace {

int UiStatus()
{
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    const int value = status->GetStatus();
    status->Release();
    return value;
}

_stuTransParam* Answer(int result)
{
    auto* param = new _stuTransParam;
    param->Init(0, _stuTransParam::TypeInt);
    param->SetResult(0, result);
    return param;
}

QStringList Texts(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& args : spy)
        list << args.at(1).toString();
    return list;
}

} // namespace

class TestPrintFinishing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void completionWithoutProgress();
    void completionAfterStopIsNoCompletion();
    void lateAnswersAfterTheJobEnded();
    void answersWhileOffLine_data();
    void answersWhileOffLine();
    void finishedJobSlots();
    void concatenationCheck();
    void inkBarrels();

private:
    // Adds n printable jobs, all checked, and starts the run.
    void StartRun(int n);
    // The engine's completion of the printing job, after a last progress value (none when
    // negative).
    void Complete(double progress);

    ProgramFolder* m_folder = nullptr;
    JobPageRig* m_rig = nullptr;
    int m_engineState = 1;
    QStringList m_requests; // "request path" of every request, the path empty without a job
};

void TestPrintFinishing::initTestCase()
{
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    while (status->Release() > 0) {
    }
}

void TestPrintFinishing::init()
{
    m_folder = new ProgramFolder;
    QVERIFY(m_folder->ok());
    m_rig = new JobPageRig;
    QCOMPARE(m_rig->initResult(), 0);
    QQuickPrint* page = m_rig->page();
    m_engineState = 1;
    m_requests.clear();
    connect(page, &QQuickPrint::signal_peekPrinterStatus, this, [this](int& state) { state = m_engineState; });
    connect(page, &QQuickPrint::signal_ShowMeasureHeightDlg, this, [](bool& print) { print = true; });
    connect(page, &QQuickPrint::signal_printRequest, this, [this](int request, _stuTransParam* param) {
        void* job = nullptr;
        QString path;
        if (param->GetPointer(&job, 0)) {
            path = static_cast<_JOB_INFO*>(job)->FilePathName;
            delete static_cast<_JOB_INFO*>(job);
        }
        m_requests << QStringLiteral("%1 %2").arg(request).arg(path).trimmed();
        delete param;
    });
    page->updatePrinterStatus(WB_STATUS_IDLE);
}

void TestPrintFinishing::cleanup()
{
    delete m_rig;
    m_rig = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void TestPrintFinishing::StartRun(int n)
{
    riptool::RipLayout layout = ProgramFolder::smallLayout();
    layout.xdpi = 720;
    layout.ydpi = 720;
    QStringList files;
    for (int i = 0; i < n; ++i)
        files << m_folder->rip(QStringLiteral("job%1.prn").arg(i), layout);
    m_rig->add(files);
    for (int row = 0; row < n; ++row)
        m_rig->check(row);
    m_rig->ui().q_btnStartPrint->click();
    QCOMPARE(m_requests.size(), 1);
    m_engineState = 2;
}

void TestPrintFinishing::Complete(double progress)
{
    QQuickPrint* page = m_rig->page();
    if (progress >= 0)
        page->slot_SetFileProgressBarValue(QString(), progress, 0.0, 0);
    page->slot_printCompleting();
    // The engine is idle again when it sends its final answer.
    m_engineState = 1;
    page->slot_printResponse(5, Answer(0));
    m_engineState = 2;
}

void TestPrintFinishing::completionWithoutProgress()
{
    StartRun(2);
    m_rig->errors().clear();

    Complete(-1);

    // Recorded without progress and without the completion text; the row keeps its check
    // box, and the run goes on with the next job.
    QCOMPARE(m_rig->probe().finished().size(), 1);
    QCOMPARE(m_rig->probe().finished()[0].LatestPrinted, 0.0);
    QCOMPARE(m_rig->probe().printing()[0].TotalPrinted, 0.0);
    QVERIFY(m_rig->table()->item(0, QQuickPrint::ColCheck)->checkState() == Qt::Checked);
    QCOMPARE(m_requests.size(), 2);
    QCOMPARE(m_requests.last(), "1 " + m_rig->probe().printing()[1].PrnFileInfo.absoluteFilePath());
    QCOMPARE(m_rig->probe().printingRow(), 1);

    // The next one prints to the end: completed, unchecked, and the run is over.
    Complete(100.0);
    QCOMPARE(Texts(m_rig->errors()).count(QStringLiteral("Printing was completed.")), 1);
    QVERIFY(m_rig->table()->item(1, QQuickPrint::ColCheck)->checkState() == Qt::Unchecked);
    QCOMPARE(m_requests.size(), 2);
    QCOMPARE(m_rig->probe().printingRow(), -1);
    QCOMPARE(UiStatus(), int(WB_STATUS_IDLE));
}

void TestPrintFinishing::completionAfterStopIsNoCompletion()
{
    StartRun(2);
    QQuickPrint* page = m_rig->page();
    page->slot_SetFileProgressBarValue(QString(), 100.0, 0.0, 0);
    m_rig->ui().q_btnStopPrint->click();
    QCOMPARE(m_requests.last(), QStringLiteral("4"));
    QCOMPARE(UiStatus(), int(WB_STATUS_TERMINATING));
    m_rig->errors().clear();

    // The engine had finished the job before it took the stop: completion, then a refused stop.
    page->slot_printCompleting();
    QCOMPARE(UiStatus(), int(WB_STATUS_TERMINATING));
    page->slot_printResponse(5, Answer(0));
    page->slot_printResponse(4, Answer(501));

    QCOMPARE(UiStatus(), int(WB_STATUS_IDLE));
    QCOMPARE(m_rig->ui().q_lbPrinterStatus->text(), QStringLiteral("Idle"));
    // The refused stop is the expected end of the stop, not a failure.
    QCOMPARE(Texts(m_rig->errors()), QStringList({"Printing was terminated."}));
    QCOMPARE(m_rig->probe().finished().size(), 1);
    QCOMPARE(m_rig->probe().finished()[0].LatestPrinted, 100.0);
    QVERIFY(m_rig->table()->item(0, QQuickPrint::ColCheck)->checkState() == Qt::Checked);
    // The stop ended the run.
    QCOMPARE(m_requests.size(), 2);
}

void TestPrintFinishing::lateAnswersAfterTheJobEnded()
{
    StartRun(1);
    QQuickPrint* page = m_rig->page();
    page->slot_SetFileProgressBarValue(QString(), 42.0, 0.0, 0);
    // The data transfer failed: the job ends with what it reached.
    page->slot_printResponse(1, Answer(4010));
    QCOMPARE(UiStatus(), int(WB_STATUS_IDLE));
    QCOMPARE(m_rig->probe().finished().size(), 1);
    QCOMPARE(m_rig->probe().finished()[0].LatestPrinted, 42.0);
    m_rig->errors().clear();

    // The completion and final answer that follow change nothing; progress has no row.
    page->slot_printCompleting();
    page->slot_printResponse(5, Answer(0));
    page->slot_SetFileProgressBarValue(QString(), 50.0, 0.0, 0);
    QCOMPARE(UiStatus(), int(WB_STATUS_IDLE));
    QCOMPARE(m_rig->probe().finished().size(), 1);
    QVERIFY(m_rig->errors().isEmpty());
    QCOMPARE(m_rig->table()->item(0, QQuickPrint::ColProgress)->text(), QStringLiteral("42%"));
    QCOMPARE(m_requests.size(), 1);
    // An answer without a record counts as a success.
    page->slot_printResponse(1, nullptr);
    QVERIFY(m_rig->errors().isEmpty());
}

void TestPrintFinishing::answersWhileOffLine_data()
{
    QTest::addColumn<bool>("stopFirst");
    QTest::newRow("link lost while printing") << false;
    QTest::newRow("link lost after Stop") << true;
}

void TestPrintFinishing::answersWhileOffLine()
{
    QFETCH(bool, stopFirst);
    StartRun(2);
    QQuickPrint* page = m_rig->page();
    page->slot_SetFileProgressBarValue(QString(), 30.0, 0.0, 0);
    if (stopFirst)
        m_rig->ui().q_btnStopPrint->click();
    page->updatePrinterStatus(WB_STATUS_OFFLINE);
    m_rig->errors().clear();

    // The engine's answers end the job but leave the display off line.
    if (stopFirst) {
        page->slot_printResponse(4, Answer(0));
    } else {
        page->slot_printResponse(1, Answer(4002));
        page->slot_printCompleting();
    }
    page->slot_printResponse(5, Answer(0));
    QCOMPARE(UiStatus(), int(WB_STATUS_OFFLINE));
    QCOMPARE(m_rig->ui().q_lbStatusOnOff->text(), QStringLiteral("Off line"));
    QVERIFY(!m_rig->ui().q_btnStopPrint->isEnabled());
    QCOMPARE(m_rig->probe().printingRow(), -1);
    QCOMPARE(m_rig->probe().finished().size(), 1);
    QCOMPARE(m_rig->probe().finished()[0].LatestPrinted, 30.0);
    QVERIFY(m_rig->table()->item(0, QQuickPrint::ColCheck)->checkState() == Qt::Checked);
    QCOMPARE(Texts(m_rig->errors()),
             stopFirst ? QStringList({"Printing was terminated."})
                       : QStringList({"The printer is in OFFLINE mode.", "Print start failed."}));

    // The board's link comes back: idle, and no job starts by itself.
    m_engineState = 1;
    page->updatePrinterStatus(WB_STATUS_IDLE);
    QCOMPARE(m_rig->ui().q_lbStatusOnOff->text(), QStringLiteral("On line"));
    QCOMPARE(m_requests.size(), stopFirst ? 2 : 1);
    QCOMPARE(m_rig->probe().finished().size(), 1);
}

void TestPrintFinishing::finishedJobSlots()
{
    StartRun(2);
    QQuickPrint* page = m_rig->page();
    Complete(12.5);
    QCOMPARE(m_rig->table()->item(0, QQuickPrint::ColProgress)->text(), QStringLiteral("12.5%"));
    Complete(100.0);
    QCOMPARE(m_rig->probe().finished().size(), 2);
    QCOMPARE(ReadStored(m_folder->jobListPath()).finished.count, QStringLiteral("2"));

    // The history's Delete and Activate.
    const QString firstPath = m_rig->probe().finished()[0].PrnFileInfo.absoluteFilePath();
    page->slot_DeleteFinishedPrnFile(2);
    page->slot_DeleteFinishedPrnFile(-1);
    QCOMPARE(m_rig->probe().finished().size(), 2);
    page->slot_DeleteFinishedPrnFile(1);
    QCOMPARE(m_rig->probe().finished().size(), 1);
    const StoredFile stored = ReadStored(m_folder->jobListPath());
    QCOMPARE(stored.finished.count, QStringLiteral("1"));
    QCOMPARE(stored.finished.jobs.value(0).value("FilePathName"), firstPath);
    QCOMPARE(stored.finished.jobs.value(0).value("LatestPrinted").toDouble(), 12.5);

    // While the job is still pending under its name, taking it back is refused as a duplicate.
    MessageAnswerer answerer(1);
    page->slot_ActivateFinishedPrnFile(0);
    QCOMPARE(answerer.texts().size(), 1);
    QCOMPARE(m_rig->probe().printing().size(), 2);
    m_rig->check(0);
    m_rig->check(1, false);
    page->slot_DeletePrnFiles();
    QCOMPARE(m_rig->probe().printing().size(), 1);
    page->slot_ActivateFinishedPrnFile(0);
    QCOMPARE(m_rig->probe().printing().size(), 2);
    QCOMPARE(m_rig->probe().printing()[1].PrnFileInfo.absoluteFilePath(), firstPath);
    page->slot_ActivateFinishedPrnFile(1);
    QCOMPARE(m_rig->probe().printing().size(), 2);
}

void TestPrintFinishing::concatenationCheck()
{
    QStringList files;
    const int xdpi[] = {720, 720, 720, 360};
    const int ydpi[] = {720, 720, 1080, 720};
    for (int i = 0; i < 4; ++i) {
        riptool::RipLayout layout = ProgramFolder::smallLayout();
        layout.xdpi = xdpi[i];
        layout.ydpi = ydpi[i];
        files << m_folder->rip(QStringLiteral("c%1.prn").arg(i), layout);
    }
    m_rig->add(files);
    for (int row = 1; row < 4; ++row)
        m_rig->check(row);

    QList<_JOB_INFO> joined;
    QString name;
    QCOMPARE(m_rig->page()->FindConcatenateFileList(0, joined, name), 6);
    QCOMPARE(name, QStringLiteral("c2"));
    QCOMPARE(joined.size(), 1);
    QCOMPARE(joined[0].FilePathName, files[1]);
    QCOMPARE(joined[0].nJobType, 1);

    m_rig->check(2, false);
    joined.clear();
    QCOMPARE(m_rig->page()->FindConcatenateFileList(0, joined, name), 5);
    QCOMPARE(name, QStringLiteral("c3"));
    QCOMPARE(joined.size(), 1);
}

void TestPrintFinishing::inkBarrels()
{
    QQuickPrint* page = m_rig->page();
    QString channels[8] = {QLatin1String(g_strColorName[0]), QLatin1String(g_strColorName[1]),
                           QStringLiteral("Magenta")};
    page->slot_CurColorChannel(channels);
    Ui_WBParvexClass& ui = m_rig->ui();
    QLabel* labels[3] = {ui.q_labInkStatus, ui.q_labInkStatus2, ui.q_labInkStatus3};
    const QImage third = labels[2]->pixmap(Qt::ReturnByValue).toImage();
    auto shown = [](QLabel* label) { return label->pixmap(Qt::ReturnByValue).toImage(); };
    auto expected = [](QLabel* label, int bmp) {
        return QPixmap(QLatin1String(g_strColorBmp[bmp]))
            .scaled(label->width(), label->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .toImage();
    };
    QVERIFY(!expected(labels[0], 0).isNull());

    // Barrel 1 ready, barrel 2 not; a name no colour has keeps its picture.
    auto* report = new _stuTransParam;
    report->Init(2, _stuTransParam::TypeInt);
    report->SetInt(0x01, 1);
    page->slot_trap(14, report);
    QCOMPARE(shown(labels[0]), expected(labels[0], 0));
    QCOMPARE(shown(labels[1]), expected(labels[1], 5));
    QCOMPARE(shown(labels[2]), third);

    page->updatePrinterStatus(WB_STATUS_OFFLINE);
    QCOMPARE(shown(labels[0]), expected(labels[0], 2));
    QCOMPARE(shown(labels[1]), expected(labels[1], 5));
    QCOMPARE(shown(labels[2]), third);
}

QTEST_MAIN(TestPrintFinishing)
#include "tst_jobprint_finishing.moc"
