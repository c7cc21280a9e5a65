#pragma once

// A key of an INI text read as a person reads the file, apart from the code under test.

#include "FileRead.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The value of key in [group] of an INI text, or a null string. Group names match in any case;
// lines are trimmed, so either line ending reads alike.
inline QString IniValue(const QByteArray& text, const QString& group, const QString& key)
{
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inGroup && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// The same of an INI file.
inline QString IniValue(const QString& path, const QString& group, const QString& key)
{
    return IniValue(ReadBytes(path), group, key);
}
