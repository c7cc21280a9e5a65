/*
 * Finds and deletes the temporary files that interrupted atomic saves left beside a file.
 * Directory entries are matched by name against the target's file name, and each match is removed;
 * only the removals that succeed are counted.
 */
#include "SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kRandomLength = 6;

bool IsLeftoverName(const QString& candidate, const QString& name)
{
    // A leftover is the name, a dot and exactly six ASCII letters. For printer.ini,
    // printer.ini.AbCdEf (18 characters) matches, while printer.ini.tmp and printer.ini.AbCd1f do
    // not.
    if (candidate.size() != name.size() + 1 + kRandomLength || !candidate.startsWith(name, Qt::CaseSensitive)
        || candidate.at(name.size()) != QLatin1Char('.'))
        return false;
    for (int i = name.size() + 1; i < candidate.size(); ++i) {
        const QChar c = candidate.at(i);
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

} // namespace

int RemoveSaveLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QString name = target.fileName();
    // A path ending in a separator has no file name, so no directory is searched.
    if (name.isEmpty())
        return 0;
    const QDir dir = target.absoluteDir();
    int removed = 0;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        if (IsLeftoverName(entry, name) && QFile::remove(dir.filePath(entry)))
            ++removed;
    }
    return removed;
}
