#pragma once

// What the machine pages live in, as the main window sets it up: a temporary program folder with
// its settings store, the user log over the main window's form, the job page's result texts, and
// the engine on its own thread against a fresh simulated board with a manual clock. Answers to
// maintenance commands are handed to the page that owns them and then deleted, as the main
// window does.

#include "EngineThread.h"
#include "EventWait.h"
#include "FileDialogAnswer.h"
#include "FileRead.h"
#include "ProgramFixture.h"
#include "QQuickPrint.h"
#include "QStatusMessage.h"
#include "Spooler.h"
#include "TransParam.h"
#include "WBParvexForm.h"
#include "WindowDriver.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QVector>

#include <functional>
#include <memory>

// One request as the engine received it.
struct SentCommand
{
    int id = -1;
    int count = -1;
    int type = -1;
    QVector<int> ints;
};

class MachineRig : public QObject
{
    Q_OBJECT

public:
    // edit runs on the copied printer.ini before the settings store loads it. The board keeps
    // its records in memory unless board names a state file to start from.
    explicit MachineRig(const jpsim::Config& board = jpsim::Config(),
                        const std::function<QByteArray(const QByteArray&)>& edit = nullptr)
        : m_program(edit)
    {
        Spooler::registerMetaTypes();

        jpsim::reset();
        jpsim::Config cfg = board;
        if (cfg.statePath.empty())
            cfg.statePath = ":memory:";
        jpsim::configure(cfg);
        jpsim::useManualClock(true);
        SystemInit();

        m_ui.setupUi(&m_window);
        QStatusMessage::SetUserLogFolder(m_program.path());
        m_log = QStatusMessage::GetInstance(&m_ui, &m_window);
        if (m_log)
            m_log->Initialize();
        m_quickPrint = new QQuickPrint(&m_ui, &m_window);

        m_engine.reset(new EngineThread);
        connect(this, &MachineRig::signal_maintain, m_engine->spooler(), &Spooler::slot_maintain);
        connect(m_engine->spooler(), &Spooler::signal_maintainResponse, this, &MachineRig::onAnswer);
        m_engine->open(kTestPrinterId);
    }

    ~MachineRig() override
    {
        m_engine->close();
        // Answers still on their way are taken, so that their records are freed.
        m_engine->finish(this);
        delete m_quickPrint;
        if (m_log)
            m_log->Release();
        QStatusMessage::SetUserLogFolder(QString());
        SystemClose();
    }

    MachineRig(const MachineRig&) = delete;
    MachineRig& operator=(const MachineRig&) = delete;

    bool ok() const { return m_program.ok() && m_log; }
    QString iniPath() const { return PrinterIni(m_program.path()); }
    QPrinterCfgParam* store() const { return m_program.store(); }
    QMainWindow* window() { return &m_window; }

    // Wires a page as the main window does: its notices to the user log, its result texts from
    // the job page, its commands to the engine (recorded here), and the answers of `owns` back.
    template <typename Page>
    void attach(Page* page, std::function<bool(int)> owns)
    {
        connect(page, &Page::signal_ErrorMessage, m_log,
                QOverload<int, QString, QString>::of(&QStatusMessage::slot_ErrorMessage));
        connectTexts(page, 0);
        connect(page, &Page::signal_maintainRequest, this, [this](int id, _stuTransParam* p) {
            SentCommand c;
            c.id = id;
            c.count = p->nDataCount;
            c.type = p->nDataType;
            for (int i = 0; i < p->nDataCount; ++i) {
                int v = 0;
                if (p->GetInt(&v, i))
                    c.ints << v;
            }
            sent << c;
        });
        connect(page, &Page::signal_maintainRequest, m_engine->spooler(), &Spooler::slot_maintain);
        m_route = [page, owns](int id, _stuTransParam* p) {
            if (owns(id))
                page->maintainResponse(id, p);
        };
    }

    // A page that asks for result texts gets them from the job page.
    template <typename Page>
    auto connectTexts(Page* page, int) -> decltype(&Page::signal_translateErrorCode, void())
    {
        connect(page, &Page::signal_translateErrorCode, m_quickPrint, &QQuickPrint::slot_translateErrorCode);
    }
    template <typename Page>
    void connectTexts(Page*, long)
    {
    }

    // A command as a page would send it, with a payload of that many doubles.
    void maintain(int id, int doubles)
    {
        auto* p = new _stuTransParam;
        p->Init(doubles, _stuTransParam::TypeDouble);
        emit signal_maintain(id, p);
    }

    int peek() { return m_engine->peek(); }

    // The user log's lines after its start line.
    QStringList userLog() const
    {
        const QString text = ReadText(m_program.path() + QStringLiteral("/loguser.txt"));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Whether a line of the user log ends with text (lines carry date and time first). A text
    // of several lines is matched from its first line on.
    bool logged(const QString& text) const
    {
        const QString all = userLog().join(QLatin1Char('\n'));
        return all.contains(text);
    }

    QVector<SentCommand> sent;
    QVector<QPair<int, int>> answers; // command id, result code

signals:
    void signal_maintain(int id, _stuTransParam* p);

private:
    void onAnswer(int id, _stuTransParam* p)
    {
        answers << qMakePair(id, p ? p->GetResult(0) : 0);
        if (m_route)
            m_route(id, p);
        delete p;
    }

    ProgramFixture m_program;
    QMainWindow m_window;
    Ui_WBParvexClass m_ui;
    QStatusMessage* m_log = nullptr;
    QQuickPrint* m_quickPrint = nullptr;
    std::unique_ptr<EngineThread> m_engine;
    std::function<void(int, _stuTransParam*)> m_route;
};

// Journal entries of one board call since the journal was last cleared.
inline std::vector<jpsim::JournalEntry> Calls(const char* fn)
{
    return jpsim::journal(fn);
}

// Chooses a file in the next file dialog; an empty name cancels the dialog.
class FileChooser
{
public:
    explicit FileChooser(const QString& file)
        : m_driver([file](QWidget* w) {
              auto* dialog = qobject_cast<QFileDialog*>(w);
              if (!dialog)
                  return false;
              return AnswerFileDialog(dialog, file);
          })
    {
    }

private:
    WindowDriver m_driver;
};
