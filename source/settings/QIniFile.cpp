/*
 * Parses an INI file into lower-cased tables and rewrites single values in its raw text on disk.
 * Load reads the bytes, DecodeText picks the encoding and ParseText scans each trimmed line
 * through a three-state machine into m_sections, where the getters look values up under the read
 * lock. SetValue rereads the file, finds the section body, the key line and its '=' with the byte
 * helpers, splices in the new value and saves the whole text. The tables are left alone, so
 * getters return the loaded value until the next Load.
 */
#include "QIniFile.h"

#include "SaveWholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QReadLocker>
#include <QTextCodec>
#include <QStringList>
#include <QWriteLocker>

#include <cmath>

namespace {

enum class ScanState { Key, SectionName, Value };

// Text of the file: a leading byte-order mark picks its Unicode encoding, else the local one.
QString DecodeText(const QByteArray& bytes)
{
    QTextCodec* codec = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForLocale());
    QString text = codec->toUnicode(bytes);
    // A byte-order mark still in the decoded text is dropped so it never becomes part of the first
    // line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsWordChar(char c)
{
    // Word characters bound a key match: "Head" inside "HeadCount" is rejected because 'C' follows
    // it.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char AsciiLower(char c)
{
    // Only A to Z change and the length never does, so a position found in a lowered copy is the
    // same position in the original bytes.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

QByteArray AsciiLower(const QByteArray& in)
{
    QByteArray out = in;
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

int LineStartOf(const QByteArray& text, int pos)
{
    // The start of pos's line: one past the last '\n' before pos, so in "a\n[b]" pos 2 gives 2.
    const int nl = text.lastIndexOf('\n', pos - 1);
    return nl < 0 ? 0 : nl + 1;
}

bool OnlyBlanks(const QByteArray& text, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (!IsBlank(text.at(i)))
            return false;
    return true;
}

// Start of the body of the section the loader reads for that name: its last header that stands
// on a line of its own making. -1 when there is none.
int FindSectionBody(const QByteArray& text, const QByteArray& section)
{
    const QByteArray lower = AsciiLower(text);
    const QByteArray header = "[" + AsciiLower(section) + "]";
    int body = -1;
    int pos = 0;
    // The last occurrence standing alone on its line wins, as a repeated header resets the section
    // in the loader; "x=[printer]" is passed over since "x=" precedes it.
    while ((pos = lower.indexOf(header, pos)) >= 0) {
        if (OnlyBlanks(text, LineStartOf(text, pos), pos))
            body = pos + header.size();
        pos += header.size();
    }
    return body;
}

// End of a section's body: the start of the next line that opens a section, or the end of the text.
int FindSectionEnd(const QByteArray& text, int body)
{
    // Lines after the header's line are checked in turn; the first whose first non-blank byte is
    // '[' ends the body at its own start, so the key search never enters the next section.
    int nl = text.indexOf('\n', body);
    while (nl >= 0) {
        int i = nl + 1;
        while (i < text.size() && IsBlank(text.at(i)))
            ++i;
        if (i < text.size() && text.at(i) == '[')
            return nl + 1;
        nl = text.indexOf('\n', nl + 1);
    }
    return text.size();
}

int FindWord(const QByteArray& text, const QByteArray& word, int from, int to)
{
    int pos = from;
    // A match must end at or before to; a match inside a longer word moves on one byte so
    // overlapping candidates are still tried.
    while ((pos = text.indexOf(word, pos)) >= 0 && pos + word.size() <= to) {
        const bool startOk = pos == 0 || !IsWordChar(text.at(pos - 1));
        const int after = pos + word.size();
        const bool endOk = after >= text.size() || !IsWordChar(text.at(after));
        if (startOk && endOk)
            return pos;
        ++pos;
    }
    return -1;
}

} // namespace

QIniFile::QIniFile(const QString& path)
    : m_strPath(path)
{
}

QIniFile::~QIniFile() = default;

bool QIniFile::Load()
{
    // The write lock covers the whole load so no getter sees half-filled tables; clearing first
    // means a failed load leaves them empty, not stale.
    QWriteLocker locker(&m_lock);
    m_sections.clear();

    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    if (!readOk)
        return false;
    return ParseText(DecodeText(bytes));
}

// For example "[Printer]" then " nPass = 4 ; four" stores "4" under key "npass" in section
// "printer". The first syntax error returns false, leaving the sections parsed so far in the
// tables.
bool QIniFile::ParseText(const QString& text)
{
    ScanState state = ScanState::Key;
    QString current;
    bool haveCurrent = false;
    QString sectionName;
    QString key;
    QString value;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('[')) {
                if (state == ScanState::SectionName)
                    return false;
                state = ScanState::SectionName;
                sectionName.clear();
                haveCurrent = false;
                // A value cut off by a header is dropped, never carried into the next key.
                value.clear();
            } else if (c == QLatin1Char(']')) {
                // A ']' outside a header, or a header such as "[ ]" with an empty name, fails.
                const QString name = sectionName.trimmed();
                if (state != ScanState::SectionName || name.isEmpty())
                    return false;
                current = name.toLower();
                m_sections.insert(current, KeyTable()); // a repeated header starts over, empty
                haveCurrent = true;
                sectionName.clear();
                key.clear();
                state = ScanState::Key;
            } else if (c == QLatin1Char('=')) {
                // Inside a header '=' is kept as part of the name; after a key it opens the value,
                // and an empty key such as "=5" fails.
                if (state == ScanState::SectionName) {
                    sectionName += c;
                } else if (state == ScanState::Key) {
                    key = key.trimmed();
                    if (key.isEmpty())
                        return false;
                    state = ScanState::Value;
                } else {
                    return false; // a value cannot hold "="
                }
            } else if (c == QLatin1Char(';')) {
                if (state == ScanState::SectionName)
                    return false;
                break; // the rest of the line is a comment
            } else if (state == ScanState::SectionName) {
                sectionName += c;
            } else if (state == ScanState::Key) {
                key += c;
            } else {
                value += c;
            }
        }

        switch (state) {
        case ScanState::SectionName:
            return false; // "[" without "]" on its line
        case ScanState::Key:
            // A blank or comment-only line leaves the key empty and passes; "nPass" with no '='
            // fails.
            key = key.trimmed();
            if (!key.isEmpty())
                return false; // text without "="
            break;
        case ScanState::Value:
            if (!haveCurrent)
                return false; // a key before the first section header
            // Key and value are lowered and trimmed; "key =" stores an empty value, and a key
            // repeated in one section keeps its later value.
            m_sections[current].insert(key.toLower(), value.trimmed().toLower());
            key.clear();
            value.clear();
            state = ScanState::Key;
            break;
        }
    }
    return true;
}

const QString* QIniFile::Find(const QString& section, const QString& key) const
{
    const auto sec = m_sections.constFind(section.toLower());
    if (sec == m_sections.constEnd())
        return nullptr;
    const auto it = sec->constFind(key.toLower());
    if (it == sec->constEnd())
        return nullptr;
    return &it.value();
}

bool QIniFile::GetValue(const QString& section, const QString& key, QString& value) const
{
    QReadLocker locker(&m_lock);
    const QString* found = Find(section, key);
    if (!found)
        return false;
    value = *found;
    return true;
}

bool QIniFile::GetValue(const QString& section, const QString& key, std::wstring& value) const
{
    QString text;
    if (!GetValue(section, key, text))
        return false;
    value = text.toStdWString();
    return true;
}

bool QIniFile::GetInt(const QString& section, const QString& key, int& value) const
{
    QString text;
    if (!GetValue(section, key, text))
        return false;
    bool ok = false;
    // Base 10 only: "08" reads as 8, while "0x10" and a number beyond int range fail.
    const int number = text.toInt(&ok, 10);
    value = ok ? number : 0;
    return ok;
}

bool QIniFile::GetDouble(const QString& section, const QString& key, double& value) const
{
    QString text;
    if (!GetValue(section, key, text))
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // A conversion that yields NaN or infinity is refused, so a caller never gets a non-finite
    // number.
    ok = ok && std::isfinite(number);
    value = ok ? number : 0.0;
    return ok;
}

bool QIniFile::SetValue(const QString& section, const QString& key, const QString& value)
{
    QWriteLocker locker(&m_lock);

    QFile in(m_strPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray raw = in.readAll();
    const bool readOk = in.error() == QFileDevice::NoError;
    in.close();
    if (!readOk)
        return false;

    // An 8-bit file is edited as bytes so every byte outside the value survives as it was; a file
    // with a byte-order mark is written back in the local encoding, without the mark.
    QTextCodec* local = QTextCodec::codecForLocale();
    QByteArray text = raw;
    if (QTextCodec::codecForUtfText(raw, nullptr))
        text = local->fromUnicode(DecodeText(raw));

    if (text.isEmpty())
        return true;

    // The section and key are encoded in the local codec to compare with the file's bytes.
    const int body = FindSectionBody(text, local->fromUnicode(section));
    if (body < 0)
        return true;
    const int end = FindSectionEnd(text, body);

    // The key counts only where it starts a key line of this section; an occurrence after ";" is
    // commented out and passed over.
    const QByteArray word = local->fromUnicode(key);
    if (word.isEmpty())
        return true;
    int equals = -1;
    bool sawCommented = false;
    int pos = body;
    // An occurrence with an earlier ';' on its line counts as commented, one with non-blanks
    // before it, as in "HeadRows=nPass", is skipped, and the first at a line start followed by '='
    // wins.
    while ((pos = FindWord(text, word, pos, end)) >= 0) {
        const int lineStart = LineStartOf(text, pos);
        const int semicolon = text.indexOf(';', lineStart);
        if (semicolon >= 0 && semicolon < pos) {
            sawCommented = true;
        } else if (OnlyBlanks(text, lineStart, pos)) {
            int after = pos + word.size();
            // Spaces and tabs may stand before '=', as in "nPass  = 4"; '\r' stops the scan so it
            // stays on the key's line.
            while (after < end && IsBlank(text.at(after)) && text.at(after) != '\r')
                ++after;
            if (after < end && text.at(after) == '=') {
                equals = after;
                break;
            }
        }
        pos += word.size();
    }
    if (equals < 0)
        return !sawCommented;

    const int lineBreak = text.indexOf('\n', equals);
    if (lineBreak < 0)
        return true; // the key's line is the last one and has no line end
    // The replaced span runs from after '=' to the line end, before a '\r' or a ';' comment: with
    // value 8, "nPass= 4 ;four\r\n" becomes "nPass=8;four\r\n".
    int valueEnd = lineBreak;
    if (valueEnd - 1 > equals && text.at(valueEnd - 1) == '\r')
        --valueEnd;
    const int semicolon = text.indexOf(';', equals + 1);
    if (semicolon >= 0 && semicolon < valueEnd)
        valueEnd = semicolon;
    text.replace(equals + 1, valueEnd - (equals + 1), local->fromUnicode(value));

    // A read-only file fails before any write; the whole edited text is then handed to
    // SaveWholeFile.
    if (!QFileInfo(m_strPath).isWritable())
        return false;
    return SaveWholeFile(m_strPath, text);
}

bool QIniFile::SetInt(const QString& section, const QString& key, int value)
{
    return SetValue(section, key, QString::number(value));
}

bool QIniFile::SetDouble(const QString& section, const QString& key, double value)
{
    if (!std::isfinite(value))
        return false;
    return SetValue(section, key, QString::number(value, 'f', 4));
}

bool QIniFile::SetDoublePrecise(const QString& section, const QString& key, double value)
{
    if (!std::isfinite(value))
        return false;
    return SetValue(section, key, QString::number(value, 'f', 6));
}
