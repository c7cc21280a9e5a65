#pragma once

// The Print Settings page as the main window sets it up (see PageRig), its answers to command 15
// routed the way the main window routes them.

#include "IniText.h"
#include "PageRig.h"
#include "QPrinterConfig_Konica.h"
#include "RewriteCounter.h"
#include "Typing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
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

class PrintSettingsRig : public PageRig
{
    Q_OBJECT

public:
    PrintSettingsRig()
    {
        // As the main window routes it: the page shows command 15's answer.
        m_route = [this](int nCmd, _stuTransParam* p) {
            if (nCmd == WB_CMD_IDLE_SPRAY && m_page) {
                m_page->maintainResponse(nCmd, p);
                m_sprayResults << p->GetResult(0);
            }
        };
    }
    ~PrintSettingsRig() override { delete m_page; }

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
        const int before = m_sprayResults.size();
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
        return QTest::qWaitFor([this, count] { return m_sprayResults.size() >= count; }, kEventWaitMs);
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
    static void Type(QWidget* field, const QString& text) { TypeInto(field, text); }
    // The operator tabs into a field and on out of it without typing.
    static bool TabThrough(QWidget* field) { return ::TabThrough(field); }
    // The value of a key as printer.ini holds it; null when missing.
    QString Ini(const QString& group, const QString& key) const { return IniValue(iniPath(), group, key); }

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
    QPrinterConfig_Konica* m_page = nullptr;
    std::unique_ptr<QSignalSpy> m_errors;
    QList<int> m_sprayResults;
};
