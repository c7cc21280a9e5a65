#pragma once

#include "EventWait.h"

// The whole program as the operator meets it, in a temporary program folder: the main window
// with its engine threads on a simulated board whose clock the test moves on, the job page,
// the user log and the job list file. The board's clock runs only inside Drive(), so a print is
// exactly as far as the test let it get.

#include "../jobpage/JobPageRig.h"

#include "EngineThread.h"
#include "FileRead.h"
#include "JobPrintSim.h"
#include "QHeightSystem.h"
#include "QPrinterStatus.h"
#include "QStatusMessage.h"
#include "Spooler.h"
#include "TransParam.h"
#include "WBParvex.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

constexpr int kWaitMs = kEventWaitMs;
// Board time per step of Drive().
constexpr int kBoardStepMs = 20;

// The inode of a file: the job list file is replaced as a whole at every save, so a new inode
// means it was written.
inline quint64 FileInode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// A RIP file the shipped printer prints with its stored pass count: 720 x 720 dpi, one inch
// wide, a tenth of an inch long, four planes of 2 bits.
inline riptool::RipLayout PrintableLayout()
{
    riptool::RipLayout layout;
    layout.width = 720;
    layout.lines = 72;
    layout.planes = 4;
    layout.bitsPerPixel = 2;
    layout.xdpi = 720;
    layout.ydpi = 720;
    return layout;
}

inline int UiStatusNow()
{
    QPrinterStatus* status = QPrinterStatus::GetInstance();
    const int value = status->GetStatus();
    status->Release();
    return value;
}

class PrintRig
{
public:
    // board: the simulated board's timing; the clock is manual whatever it says.
    explicit PrintRig(const jpsim::Config& board = DefaultBoard())
    {
        // A fresh UI status, as in a new process.
        QPrinterStatus* status = QPrinterStatus::GetInstance();
        while (status->Release() > 0) {
        }
        QStatusMessage::SetUserLogFolder(m_folder.path());
        jpsim::reset();
        jpsim::configure(board);
        jpsim::useManualClock(true);
        m_ok = m_folder.ok();
    }
    ~PrintRig()
    {
        delete m_driver;
        m_window.reset();
        jpsim::clearFaults();
        jpsim::useManualClock(false);
        QStatusMessage::SetUserLogFolder(QString());
    }
    PrintRig(const PrintRig&) = delete;
    PrintRig& operator=(const PrintRig&) = delete;

    static jpsim::Config DefaultBoard()
    {
        jpsim::Config cfg;
        cfg.statePath = ":memory:";
        cfg.minPrintMs = 1000;
        cfg.finishHoldMs = 200;
        return cfg;
    }

    // Starts the program and answers its dialogs: the height dialog with "Print" (or
    // "Cancel" while cancelHeight is set), every message dialog with its first button.
    void Start()
    {
        m_window = std::make_unique<WBParvex>();
        m_page = m_window->findChild<QQuickPrint*>();
        m_driver = new WindowDriver([this](QWidget* w) {
            if (auto* height = qobject_cast<QHeightSystem*>(w)) {
                ++heightQuestions;
                const char* button = cancelHeight ? "Btn_CancelPrint" : "Btn_StartPrint";
                height->findChild<QPushButton*>(QLatin1String(button))->click();
                return true;
            }
            if (w->inherits("ParvexMessage")) {
                messages << w->findChild<QLabel*>(QStringLiteral("q_lbmessage"))->text();
                static_cast<QDialog*>(w)->done(1);
                return true;
            }
            return false;
        });
        // The print-settings page's start-up command holds the engine in Maintain for a moment, and a
        // Print pressed meanwhile is answered "busy": on a loaded machine that can outlast the set-up.
        m_ok = m_ok && Wait([this] { return ProgramLog().contains(QLatin1String("Event: MaintainFinished")); });
    }

    bool ok() const { return m_ok && m_window && m_page; }
    const ProgramFolder& folder() const { return m_folder; }
    WBParvex* window() const { return m_window.get(); }
    QQuickPrint* page() const { return m_page; }
    JobPageProbe probe() const { return JobPageProbe(m_page); }
    template <typename T> T* widget(const char* name) const
    {
        return m_window->findChild<T*>(QLatin1String(name));
    }
    QTableWidget* table() const { return widget<QTableWidget>("q_tabWidtPrtFilesList"); }
    QPushButton* printButton() const { return widget<QPushButton>("q_btnStartPrint"); }
    QPushButton* stopButton() const { return widget<QPushButton>("q_btnStopPrint"); }
    QString statusText() const { return widget<QLabel>("q_lbPrinterStatus")->text(); }
    QString onOffText() const { return widget<QLabel>("q_lbStatusOnOff")->text(); }

    // Adds files as the Open Files dialog would and checks their rows.
    void AddChecked(const QStringList& paths)
    {
        const int first = probe().printing().size();
        QList<QFileInfo> files;
        for (const QString& path : paths)
            files << QFileInfo(path);
        m_page->AppendPrnFiles(files);
        for (int row = first; row < probe().printing().size(); ++row)
            table()->item(row, QQuickPrint::ColCheck)->setCheckState(Qt::Checked);
    }
    bool IsChecked(int row) const
    {
        QTableWidgetItem* item = table()->item(row, QQuickPrint::ColCheck);
        return item && item->checkState() == Qt::Checked;
    }
    QString Progress(int row) const
    {
        QTableWidgetItem* item = table()->item(row, QQuickPrint::ColProgress);
        return item ? item->text() : QString();
    }

    // Moves the board's clock on in small steps and lets the program handle what follows,
    // until done() holds; false after kWaitMs of real time.
    bool Drive(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            jpsim::advance(kBoardStepMs);
            QTest::qWait(3);
        }
        return true;
    }
    // The same without moving the board's clock: for the engine's own waits.
    bool Wait(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    // The user log's texts (after the date and time), in order.
    QStringList UserLog() const
    {
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d "));
        QStringList texts;
        for (QString line : ReadText(m_folder.path() + QStringLiteral("/loguser.txt")).split('\n')) {
            if (line.isEmpty())
                continue;
            line.remove(stamp);
            texts << line;
        }
        return texts;
    }
    QString ProgramLog() const { return ReadText(m_folder.path() + QStringLiteral("/logrd.txt")); }
    // Answers of the engine the page has taken, as "request result".
    QStringList Answers() const
    {
        static const QRegularExpression line(QStringLiteral("\\[UI\\]Print request: (\\d+), response: (-?\\d+)"));
        QStringList answers;
        auto it = line.globalMatch(ProgramLog());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            answers << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        }
        return answers;
    }
    int CountCalls(const char* fn) const { return int(jpsim::journal(fn).size()); }

    // An answer as the engine sends it: emitted on the engine thread, queued to the page.
    void PostPrintAnswer(int request, int result)
    {
        auto* param = new _stuTransParam;
        param->Init(0, _stuTransParam::TypeInt);
        param->SetResult(0, result);
        Spooler* spooler = g_pSpooler;
        QMetaObject::invokeMethod(spooler, [spooler, request, param] {
            emit spooler->signal_printResponse(request, param);
        }, Qt::QueuedConnection);
    }

    int heightQuestions = 0;
    bool cancelHeight = false;
    QStringList messages;

private:
    ProgramFolder m_folder;
    std::unique_ptr<WBParvex> m_window;
    QQuickPrint* m_page = nullptr;
    WindowDriver* m_driver = nullptr;
    bool m_ok = false;
};
