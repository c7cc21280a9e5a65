#pragma once

// Helpers of the calibration page and height dialog tests: keys of printer.ini changed in place,
// and the maintenance commands a dialog sends.

#include "FileRead.h"
#include "IniText.h"
#include "TransParam.h"
#include "Typing.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

// Replaces values of an INI file in one write: (section, key) -> value.
inline void EditIni(const QString& path, const QMap<QPair<QString, QString>, QString>& values)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    QString section;
    int replaced = 0;
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            section = line.trimmed().mid(1).chopped(1);
            continue;
        }
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const auto it = values.find(qMakePair(section, key));
        if (it != values.end()) {
            line = key + QLatin1Char('=') + it.value();
            ++replaced;
        }
    }
    QCOMPARE(replaced, values.size());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

// Maintenance commands a sender emits, in order; the records are freed as the engine would.
class CommandLog : public QObject
{
public:
    template <typename Sender> explicit CommandLog(Sender* sender)
    {
        connect(sender, &Sender::signal_maintainRequest, this, [this](int id, _stuTransParam* param) {
            ids << id;
            delete param;
        });
    }
    QList<int> ids;
};
