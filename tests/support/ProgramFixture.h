#pragma once

// A program folder made of a copy of the shipped program files, with the printer in use and
// the settings store loaded from it.

#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "QPrinterCfgParam.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <log4cplus/logger.h>

#include <functional>

constexpr int kTestPrinterId = 6; // the shipped model: drops 7, 14, 21

// printer.ini of the printer in use, in a program folder.
inline QString PrinterIni(const QString& folder)
{
    return folder + QStringLiteral("/ini/Model06/printer.ini");
}

// A copy of the shipped program files made the program's folder, with the printer in use;
// holds one reference to the settings store for as long as it lives.
class ProgramFixture
{
public:
    // editIni, when given, changes the copied printer.ini of the printer in use before it loads.
    explicit ProgramFixture(const std::function<QByteArray(const QByteArray&)>& editIni = nullptr)
    {
        setUp([&editIni](const QString& folder) {
            if (!editIni)
                return true;
            QFile ini(PrinterIni(folder));
            if (!ini.open(QIODevice::ReadWrite))
                return false;
            const QByteArray text = editIni(ini.readAll());
            return ini.resize(0) && ini.write(text) == text.size();
        });
    }
    // beforeLoad may change any copied file (the folder is its argument) before the store loads.
    explicit ProgramFixture(const std::function<void(const QString&)>& beforeLoad)
    {
        setUp([&beforeLoad](const QString& folder) {
            if (beforeLoad)
                beforeLoad(folder);
            return true;
        });
    }
    ~ProgramFixture()
    {
        if (m_store)
            m_store->Release();
        // Close the log file before the folder goes.
        log4cplus::Logger::getRoot().removeAllAppenders();
        SetProgramDirOverride(QString());
        g_nPrinterId = -2;
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QPrinterCfgParam* store() const { return m_store; }
    // References held on the store right now.
    int storeReferences() const
    {
        m_store->AddRef();
        return m_store->Release();
    }

private:
    void setUp(const std::function<bool(const QString&)>& beforeLoad)
    {
        m_ok = m_dir.isValid();
        QDirIterator it(QStringLiteral(PARVEX_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (m_ok && it.hasNext()) {
            const QString source = it.next();
            const QString target = m_dir.path() + QLatin1Char('/') + QDir(PARVEX_DATA_DIR).relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).absolutePath());
            m_ok = QFile::copy(source, target);
        }
        m_ok = m_ok && beforeLoad(m_dir.path());
        SetProgramDirOverride(m_dir.path());
        InitLogger(m_dir.path());
        g_nPrinterId = kTestPrinterId;
        int err = 0;
        m_store = QPrinterCfgParam::GetInstance(&err, 0);
        m_ok = m_ok && m_store;
    }

    QTemporaryDir m_dir;
    QPrinterCfgParam* m_store = nullptr;
    bool m_ok = false;
};
