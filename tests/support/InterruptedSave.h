#pragma once

// What a save stopped between writing and renaming leaves beside its file: a helper process
// starts the save and dies in the middle of the write. Needs parvex_test_uses_interrupted_save.

#include "EventWait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// The names of the files the stopped save left beside path; empty when the helper did not die
// in the save.
inline QStringList LeaveInterruptedSave(const QString& path)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    const QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System;
    const QStringList before = dir.entryList(filter);
    QProcess helper;
    helper.start(QStringLiteral(PARVEX_INTERRUPTED_SAVE), QStringList {path});
    if (!helper.waitForFinished(kEventWaitMs) || helper.exitStatus() != QProcess::CrashExit)
        return {};
    QStringList left = dir.entryList(filter);
    for (const QString& name : before)
        left.removeAll(name);
    return left;
}
