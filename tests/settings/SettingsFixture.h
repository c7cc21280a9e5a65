#pragma once

// Test helpers: a program folder of its own holding a copy of the shipped printer model, and
// line-based edits of INI text that do not go through the code under test.

#include "FileRead.h"
#include "PrinterGlobals.h"
#include "QPrinterCfgParam.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

constexpr int kShippedPrinterId = 6;
inline const char* kShippedModel = "Model06";

inline bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!WriteBytes(target, ReadBytes(source)))
            return false;
    }
    return true;
}

// Index of the line that holds key= in the named section, or -1.
inline int FindKeyLine(const QList<QByteArray>& lines, const QByteArray& section, const QByteArray& key)
{
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            inSection = line.toLower() == "[" + section.toLower() + "]";
            continue;
        }
        if (inSection && line.startsWith(key + "="))
            return i;
    }
    return -1;
}

inline QByteArray WithValue(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                            const QByteArray& value)
{
    QList<QByteArray> lines = text.split('\n');
    const int i = FindKeyLine(lines, section, key);
    if (i >= 0)
        lines[i] = key + "=" + value;
    return lines.join('\n');
}

inline QByteArray WithoutKey(const QByteArray& text, const QByteArray& section, const QByteArray& key)
{
    QList<QByteArray> lines = text.split('\n');
    const int i = FindKeyLine(lines, section, key);
    if (i >= 0)
        lines.removeAt(i);
    return lines.join('\n');
}

// The value text of key in section as it stands in the file, or a null array.
inline QByteArray ValueInText(const QByteArray& text, const QByteArray& section, const QByteArray& key)
{
    const QList<QByteArray> lines = text.split('\n');
    const int i = FindKeyLine(lines, section, key);
    if (i < 0)
        return QByteArray();
    return lines[i].mid(lines[i].indexOf('=') + 1).trimmed();
}

// Lines that differ between two texts of the same line count, as "old -> new".
inline QList<QByteArray> ChangedLines(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    QList<QByteArray> changed;
    if (a.size() != b.size()) {
        changed << "line count changed";
        return changed;
    }
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            changed << b[i];
    }
    return changed;
}

// A program folder of its own with a copy of the shipped files, made the program's folder and
// with the shipped printer in use for as long as it lives.
class ProgramFolder
{
public:
    explicit ProgramFolder(int nPrinterId = kShippedPrinterId)
    {
        m_ok = m_dir.isValid() && CopyTree(QStringLiteral(PARVEX_DATA_DIR), m_dir.path());
        SetProgramDirOverride(m_dir.path());
        g_nPrinterId = nPrinterId;
    }
    ~ProgramFolder()
    {
        SetProgramDirOverride(QString());
        g_nPrinterId = -2;
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString modelFile(const QString& fileName, const QString& model = QLatin1String(kShippedModel)) const
    {
        return m_dir.path() + QStringLiteral("/ini/") + model + QLatin1Char('/') + fileName;
    }
    QString printerIni() const { return modelFile(QStringLiteral("printer.ini")); }
    QString colorModeIni() const { return modelFile(QStringLiteral("colormodecfg.ini")); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Holds one reference to the store and gives it back when it goes.
class StoreRef
{
public:
    StoreRef() = default;
    explicit StoreRef(QPrinterCfgParam* store) : m_store(store) {}
    ~StoreRef() { reset(); }
    StoreRef(const StoreRef&) = delete;
    StoreRef& operator=(const StoreRef&) = delete;

    QPrinterCfgParam* operator->() const { return m_store; }
    QPrinterCfgParam* get() const { return m_store; }
    void reset(QPrinterCfgParam* store = nullptr)
    {
        if (m_store)
            m_store->Release();
        m_store = store;
    }
    QPrinterCfgParam* take()
    {
        QPrinterCfgParam* store = m_store;
        m_store = nullptr;
        return store;
    }

private:
    QPrinterCfgParam* m_store = nullptr;
};
