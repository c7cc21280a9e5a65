#pragma once

// What the fuzz targets share: a Qt application object, a program folder of their own holding a
// copy of the shipped files, and a check that stops the run with a message when a property
// fails (libFuzzer then keeps the input as a crash).

#include "PrinterGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

constexpr int kShippedPrinterId = 6;

#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// One program folder for the whole run, made the program's folder, with the shipped printer in
// use. Inputs write their files into it; Restore() puts a shipped file back.
class Program
{
public:
    static Program& Get()
    {
        static Program program;
        return program;
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QString modelFile(const QString& name) const { return file(QStringLiteral("ini/Model06/") + name); }
    void Restore(const QString& relative) const
    {
        WriteBytes(file(relative), ReadBytes(QStringLiteral(PARVEX_DATA_DIR "/") + relative));
    }

private:
    Program()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        if (!m_dir.isValid())
            std::abort();
        const QDir source(QStringLiteral(PARVEX_DATA_DIR));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            if (!WriteBytes(file(source.relativeFilePath(from)), ReadBytes(from)))
                std::abort();
        }
        SetProgramDirOverride(m_dir.path());
        g_nPrinterId = kShippedPrinterId;
    }

    QTemporaryDir m_dir;
};

} // namespace fuzz
