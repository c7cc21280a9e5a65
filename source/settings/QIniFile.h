#pragma once

#include <QMap>
#include <QReadWriteLock>
#include <QString>

#include <string>

// Reader and writer of one INI file.
//
// Load() parses the whole file once into tables; the getters look values up in those tables, which
// stay a snapshot of the file as it was loaded. Section names, keys and values are kept in lower
// case, so look-ups ignore letter case and every value comes back in lower case.
//
// SetValue() never touches the tables: it rewrites one value in the file's text on disk, leaving
// everything else (comments, blank lines, order, spacing, case, line ends) byte for byte as it
// stood. It only changes keys that already stand in the file; it never adds a section or a key.
// The new file replaces the old one atomically, so a failed write leaves the old file whole.
//
// Every operation may be called from any thread.
class QIniFile
{
public:
    explicit QIniFile(const QString& path);
    ~QIniFile();

    QIniFile(const QIniFile&) = delete;
    QIniFile& operator=(const QIniFile&) = delete;

    QString Path() const { return m_strPath; }

    // False when the file cannot be read or at the first syntax error.
    bool Load();

    // False, with the out value untouched, when the section or the key is missing.
    bool GetValue(const QString& section, const QString& key, QString& value) const;
    bool GetValue(const QString& section, const QString& key, std::wstring& value) const;
    // False when missing (out value untouched) or when the value does not convert (out value 0).
    bool GetInt(const QString& section, const QString& key, int& value) const;
    bool GetDouble(const QString& section, const QString& key, double& value) const;

    // Rewrites the value of key in its section. False when the file cannot be read or written,
    // when it is read-only, or when every occurrence of the key in its section is commented out.
    // True without writing when the file is empty, or the section, the key, its "=" or the line
    // end after its value is not found.
    bool SetValue(const QString& section, const QString& key, const QString& value);
    bool SetInt(const QString& section, const QString& key, int value);
    // Fixed-point with exactly 4 decimals (2.5 -> "2.5000"); false for NaN or infinity.
    bool SetDouble(const QString& section, const QString& key, double value);
    // The same with exactly 6 decimals.
    bool SetDoublePrecise(const QString& section, const QString& key, double value);

private:
    using KeyTable = QMap<QString, QString>;

    bool ParseText(const QString& text);
    const QString* Find(const QString& section, const QString& key) const;

    const QString m_strPath;
    QMap<QString, KeyTable> m_sections;
    mutable QReadWriteLock m_lock;
};
