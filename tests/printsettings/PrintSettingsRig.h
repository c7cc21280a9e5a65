#pragma once

// The Print Settings page as the main window sets it up, in a temporary program folder: the
// shipped printer's settings store, a fresh simulated board held in memory, the print engine on
// its own thread for command 15, and the user log. The page's answers arrive the way the main
// window routes them.

#include "EngineThread.h"
#include "EventWait.h"
#include "FileRead.h"
#include "ProgramFixture.h"
#include "QPrinterConfig_Konica.h"
#include "QStatusMessage.h"
#include "RewriteCounter.h"
#include "Spooler.h"
#include "TransParam.h"
#include "WBParvexForm.h"

#include <JobPrint.h>
#include <JobPrintSim.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QtTest>

#include <cstring>
#include <memory>

// A record's bytes as the board received them.
template <typename T> T RecordFrom(const std::vector<unsigned char>& blob)
{
    T rec{};
    if (blob.size() == sizeof rec)
        std::memcpy(&rec, blob.data(), sizeof rec);
    return rec;
}

class PrintSettingsRig : public QObject
{
    Q_OBJECT

public:
    PrintSettingsRig()
    {
        Spooler::registerMetaTypes();
        jpsim::reset();
        jpsim::Config board;
        board.statePath = ":memory:";
        jpsim::configure(board);
        SystemInit();

        QStatusMessage::SetUserLogFolder(m_folder.path());
        m_ui.setupUi(&m_window);
        m_log = QStatusMessage::GetInstance(&m_ui, &m_window);

        m_engine.reset(new EngineThread);
        connect(m_engine->spooler(), &Spooler::signal_maintainResponse, this,
                &PrintSettingsRig::onMaintainResponse);
        m_engine->open(kTestPrinterId);
    }
    ~PrintSettingsRig() override
    {
        delete m_page;
        m_engine->close();
        // Answers still on their way are taken, so that their records are freed.
        m_engine->finish(this);
        if (m_log)
            while (m_log->Release() > 0) {
            }
        QStatusMessage::SetUserLogFolder(QString());
        jpsim::clearFaults();
        SystemClose();
    }

    bool ok() const { return m_folder.ok() && m_log; }
    QPrinterCfgParam* store() const { return m_folder.store(); }
    QString iniPath() const { return PrinterIni(m_folder.path()); }
    QString iniFolder() const { return QFileInfo(iniPath()).path(); }

    // Creates the page as the main window does and runs its set-up; waits for the answer to the
    // command 15 it sends. A page that exists already is replaced, as at a restart.
    int Start()
    {
        delete m_page;
        m_page = new QPrinterConfig_Konica(&m_window);
        m_errors.reset(new QSignalSpy(m_page, &QPrinterConfig_Konica::signal_ErrorMessage));
        connect(m_page, &QPrinterConfig_Konica::signal_ErrorMessage, m_log,
                QOverload<int, QString, QString>::of(&QStatusMessage::slot_ErrorMessage));
        connect(m_page, &QPrinterConfig_Konica::signal_maintainRequest, m_engine->spooler(),
                &Spooler::slot_maintain);
        const int before = m_sprayAnswers;
        const int result = m_page->Initialize();
        m_page->show();
        if (result == 0)
            WaitSprayAnswers(before + 1);
        return result;
    }
    // A restart of the program: the settings load again from printer.ini, a new page is set up.
    int Restart()
    {
        delete m_page;
        m_page = nullptr;
        int err = 0;
        g_nPrinterId = -1;
        QPrinterCfgParam::ReloadInstance(&err, 0);
        g_nPrinterId = kTestPrinterId;
        err = 0;
        QPrinterCfgParam::ReloadInstance(&err, 0);
        return err != 0 ? err : Start();
    }
    bool WaitSprayAnswers(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_sprayAnswers < count && timer.elapsed() < kEventWaitMs)
            QTest::qWait(5);
        return m_sprayAnswers >= count;
    }
    // Result codes of the engine's answers to command 15, in order.
    QList<int> sprayResults() const { return m_sprayResults; }

    QPrinterConfig_Konica* page() const { return m_page; }
    template <typename T> T* w(const char* name) const { return m_page->findChild<T*>(QLatin1String(name)); }
    QDoubleSpinBox* spin(const char* name) const { return w<QDoubleSpinBox>(name); }
    QComboBox* combo(const char* name) const { return w<QComboBox>(name); }
    QAbstractButton* button(const char* name) const { return w<QAbstractButton>(name); }
    QListWidget* list(const char* name) const { return w<QListWidget>(name); }
    QLineEdit* edit(const char* name) const { return w<QLineEdit>(name); }

    // The operator types into a field (replacing its text) and presses Return.
    static void Type(QWidget* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The operator tabs into a field and on out of it without typing. False when the field
    // could not take or lose the focus.
    static bool TabThrough(QWidget* field)
    {
        QWidget* window = field->window();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        field->setFocus(Qt::TabFocusReason);
        if (!field->hasFocus())
            return false;
        QTest::keyClick(field, Qt::Key_Tab);
        return !field->hasFocus();
    }

    // The value of a key as printer.ini holds it; empty when missing.
    QString Ini(const QString& group, const QString& key) const
    {
        QString current;
        for (const QString& raw : ReadText(iniPath()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
                current = line.mid(1, line.size() - 2);
            else if (current == group && line.section(QLatin1Char('='), 0, 0).trimmed() == key)
                return line.section(QLatin1Char('='), 1).trimmed();
        }
        return QString();
    }

    QString UserLog() const { return ReadText(m_folder.path() + QStringLiteral("/loguser.txt")); }
    QSignalSpy& errors() { return *m_errors; }
    // The texts the page reported at a level, in order.
    QStringList Reported(int level) const
    {
        QStringList texts;
        for (const QList<QVariant>& args : *m_errors)
            if (args.at(0).toInt() == level)
                texts << args.at(1).toString();
        return texts;
    }

private:
    void onMaintainResponse(int nCmd, _stuTransParam* p)
    {
        // As the main window routes it: the page shows command 15's answer, the record goes.
        if (nCmd == WB_CMD_IDLE_SPRAY && m_page) {
            m_page->maintainResponse(nCmd, p);
            m_sprayResults << p->GetResult(0);
            ++m_sprayAnswers;
        }
        delete p;
    }

    ProgramFixture m_folder;
    QMainWindow m_window;
    Ui_WBParvexClass m_ui;
    QStatusMessage* m_log = nullptr;
    std::unique_ptr<EngineThread> m_engine;
    QPrinterConfig_Konica* m_page = nullptr;
    std::unique_ptr<QSignalSpy> m_errors;
    int m_sprayAnswers = 0;
    QList<int> m_sprayResults;
};
