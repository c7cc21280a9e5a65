/*
 * Holds the printer in use and answers the program folder, where a nonempty override replaces the
 * application's folder; the override is read under a shared lock and set under an exclusive one.
 */
#include "PrinterGlobals.h"

#include <QCoreApplication>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

int g_nPrinterId = -2;
QString g_strPrinterName;

namespace {
QReadWriteLock g_programDirLock;
QString g_programDirOverride;
}

QString GetProgramDir()
{
    {
        QReadLocker locker(&g_programDirLock);
        if (!g_programDirOverride.isEmpty())
            return g_programDirOverride;
    }
    return QCoreApplication::applicationDirPath();
}

void SetProgramDirOverride(const QString& dir)
{
    QWriteLocker locker(&g_programDirLock);
    g_programDirOverride = dir;
}
