// INI reader and writer: a file that loads still loads after any of its keys was rewritten, with
// every other value as it was and the rewritten one either the new value or (where the key
// stands twice) the old one.

#include "FuzzSupport.h"
#include "QIniFile.h"

#include <QList>
#include <QPair>

#include <cstdint>

namespace {

struct Key
{
    QString section;
    QString key;
};

// Key lines as they stand in the text, with the section header above them; the reader decides
// which of them it holds.
QList<Key> KeysInText(const QByteArray& bytes)
{
    QList<Key> keys;
    QString section;
    for (const QString& raw : QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !section.isEmpty())
            keys.append({section, line.left(equals).trimmed()});
    }
    return keys;
}

QList<QPair<bool, QString>> Values(const QIniFile& ini, const QList<Key>& keys)
{
    QList<QPair<bool, QString>> values;
    for (const Key& k : keys) {
        QString value;
        const bool found = ini.GetValue(k.section, k.key, value);
        values.append({found, value});
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Program& program = fuzz::Program::Get();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString path = program.file(QStringLiteral("input.ini"));
    FUZZ_CHECK(fuzz::WriteBytes(path, bytes));

    QIniFile ini(path);
    if (!ini.Load())
        return 0;
    const QList<Key> keys = KeysInText(bytes);
    const QList<QPair<bool, QString>> before = Values(ini, keys);

    // Rewrite one key the reader holds, chosen by the input, the way the store writes values.
    int chosen = -1;
    for (int i = 0; i < keys.size(); ++i) {
        if (before[i].first && (chosen < 0 || (bytes.size() + i) % 3 == 0))
            chosen = i;
    }
    if (chosen < 0)
        return 0;
    const Key& target = keys[chosen];
    const bool wrote = ini.SetInt(target.section, target.key, -42);

    QIniFile again(path);
    FUZZ_CHECK(again.Load());
    const QList<QPair<bool, QString>> after = Values(again, keys);
    for (int i = 0; i < keys.size(); ++i) {
        const bool sameKey = keys[i].section.trimmed().toLower() == target.section.trimmed().toLower()
                             && keys[i].key.toLower() == target.key.toLower();
        if (!sameKey)
            FUZZ_CHECK(after[i] == before[i]);
        else
            FUZZ_CHECK(after[i].first && (after[i].second == before[i].second
                                           || (wrote && after[i].second == QLatin1String("-42"))));
    }
    return 0;
}
