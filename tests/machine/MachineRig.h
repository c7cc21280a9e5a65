#pragma once

// What the machine pages live in, as the main window sets it up (see PageRig), with the job
// page's result texts and a board whose clock the test moves. Answers to maintenance commands go
// to the page that owns them.

#include "FileDialogAnswer.h"
#include "PageRig.h"
#include "QQuickPrint.h"
#include "WindowDriver.h"

#include <QFileDialog>

// One request as the engine received it.
struct SentCommand
{
    int id = -1;
    int count = -1;
    int type = -1;
    QVector<int> ints;
};

class MachineRig : public PageRig
{
    Q_OBJECT

public:
    // edit runs on the copied printer.ini before the settings store loads it. The board keeps
    // its records in memory unless board names a state file to start from.
    explicit MachineRig(const jpsim::Config& board = jpsim::Config(),
                        const std::function<QByteArray(const QByteArray&)>& edit = nullptr)
        : PageRig(board, true, edit)
    {
        m_quickPrint = new QQuickPrint(&m_ui, &m_window);
        connect(this, &MachineRig::signal_maintain, m_engine->spooler(), &Spooler::slot_maintain);
    }

    ~MachineRig() override { delete m_quickPrint; }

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

    // The user log's lines.
    QStringList userLog() const { return UserLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    // Whether a line of the user log ends with text (lines carry date and time first). A text
    // of several lines is matched from its first line on.
    bool logged(const QString& text) const
    {
        const QString all = userLog().join(QLatin1Char('\n'));
        return all.contains(text);
    }

    QVector<SentCommand> sent;

signals:
    void signal_maintain(int id, _stuTransParam* p);

private:
    QQuickPrint* m_quickPrint = nullptr;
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
