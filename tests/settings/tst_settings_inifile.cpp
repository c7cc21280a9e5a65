/*
 * Tests QIniFile both as a reader and as an in-place writer of INI text. Reading is Load followed
 * by GetValue, GetInt and GetDouble on the loaded tables; the rows pin the line grammar,
 * case-insensitive lookup, lower-cased values, number parsing and byte order marks. Writing goes
 * through SetValue, SetInt, SetDouble and SetDoublePrecise, which work on the file on disk without
 * Load and without touching loaded tables; tests check the exact bytes afterwards, and that a
 * refused or stopped write leaves the old content, its mode bits and a symbolic link as they were.
 * Each test gets fresh files from NewFile in one temporary folder.
 */
#include "QIniFile.h"
#include "SettingsFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object, so its files last until every slot has run; m_nFile
    // numbers them so rows never share a file.
    QTemporaryDir m_dir;
    int m_nFile = 0;

    // The file's mode bits (Qt adds the running user's bits besides).
    static QFileDevice::Permissions Mode(const QString& path)
    {
        const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        return QFile::permissions(path) & modeBits;
    }

    // The counter is raised before use, giving f1.ini, f2.ini and so on, a new name per call.
    QString NewFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_nFile));
        WriteBytes(path, content);
        return path;
    }

private slots:
    void load_data();
    void load();
    void lookup_data();
    void lookup();
    void getInt_data();
    void getInt();
    void getDouble_data();
    void getDouble();
    void missingKeyLeavesOutValue();
    void unreadableFileFails();
    void byteOrderMarks_data();
    void byteOrderMarks();

    void setValue_data();
    void setValue();
    void valueFormats_data();
    void valueFormats();
    void nonFiniteIsRefused();
    void tablesKeepLoadedValues();
    void missingFileRefusesWrite();
    void readOnlyFileStaysWhole();
    void interruptedWriteKeepsOldFile();
    void rewriteKeepsModeAndLink();
    void utf16FileIsRewrittenReadable();
    void concurrentWritersBothLand();
};

// A line must be blank, a ';' comment (also after leading blanks), a [name] header, or one
// key=value inside a section; CR LF ends and a missing final line end are accepted and '#' starts
// no comment. Empty names, a second '=', a ';' or ']' where a header or key must end, or a key
// before any header fail the load, and one bad line anywhere fails it all.
void TestIniFile::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");

    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("blank and comment lines") << QByteArray("\n   \n; note\n  ;x=1\n[s]\nk=v\n") << true;
    QTest::newRow("last line without line end") << QByteArray("[s]\nk=v") << true;
    QTest::newRow("crlf line ends") << QByteArray("[s]\r\nk=v\r\n") << true;
    QTest::newRow("hash is an ordinary character") << QByteArray("[s]\n#k=v\n") << true;
    QTest::newRow("blanks inside brackets") << QByteArray("[ s ]\nk=v\n") << true;
    // The ';' ends the value, so the '=' and "[x]" after it are comment text, not a second '=' or
    // a header.
    QTest::newRow("value then comment") << QByteArray("[s]\nk = v ; comment = [x]\n") << true;
    QTest::newRow("text without equals") << QByteArray("[s]\njust text\n") << false;
    QTest::newRow("two equals") << QByteArray("[s]\nk=v=w\n") << false;
    QTest::newRow("bracket not closed") << QByteArray("[s\nk=v\n") << false;
    QTest::newRow("key before any section") << QByteArray("k=v\n[s]\n") << false;
    QTest::newRow("empty section name") << QByteArray("[ ]\n") << false;
    QTest::newRow("empty key") << QByteArray("[s]\n=v\n") << false;
    QTest::newRow("key text then comment") << QByteArray("[s]\nk ; comment\n") << false;
    QTest::newRow("semicolon inside brackets") << QByteArray("[s;t]\n") << false;
    QTest::newRow("closing bracket in a value") << QByteArray("[s]\nk=v]\n") << false;
    QTest::newRow("error after good lines") << QByteArray("[s]\na=1\nb=2\nbroken\n") << false;
}

// Only Load's result is checked here; what the tables hold is covered by lookup.
void TestIniFile::load()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QIniFile ini(NewFile(content));
    QCOMPARE(ini.Load(), ok);
}

// Section and key match in any letter case; the value comes back lower-cased, trimmed of outer
// blanks and tabs with inner blanks kept, and cut at ';'. A repeated key keeps the later value,
// and a repeated header starts that section over, so a from the first [s] is lost while b is
// found.
void TestIniFile::lookup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    const QByteArray base("[SFrequencySetting]\nnPass = 4\n");
    QTest::newRow("as written") << base << "SFrequencySetting" << "nPass" << true << "4";
    QTest::newRow("upper case") << base << "SFREQUENCYSETTING" << "NPASS" << true << "4";
    QTest::newRow("lower case") << base << "sfrequencysetting" << "npass" << true << "4";
    QTest::newRow("missing key") << base << "SFrequencySetting" << "nSpeed" << false << "";
    QTest::newRow("missing section") << base << "NQ" << "nPass" << false << "";
    QTest::newRow("value lower-cased") << QByteArray("[Mode0]\nmodename = CMYK_W\n") << "Mode0"
                                       << "modename" << true << "cmyk_w";
    QTest::newRow("comment after value") << QByteArray("[s]\nk = 12 ; twelve\n") << "s" << "k" << true
                                         << "12";
    QTest::newRow("blanks inside a value") << QByteArray("[s]\nk =  a  b \t\n") << "s" << "k" << true
                                           << "a  b";
    QTest::newRow("empty value") << QByteArray("[s]\nk=\n") << "s" << "k" << true << "";
    QTest::newRow("later key wins") << QByteArray("[s]\nk=1\nk=2\n") << "s" << "k" << true << "2";
    QTest::newRow("repeated header starts over")
        << QByteArray("[s]\na=1\n[t]\nx=0\n[s]\nb=2\n") << "s" << "a" << false << "";
    QTest::newRow("repeated header keeps later keys")
        << QByteArray("[s]\na=1\n[t]\nx=0\n[s]\nb=2\n") << "s" << "b" << true << "2";
    QTest::newRow("blanks inside brackets") << QByteArray("[ s t ]\nk=v\n") << "s t" << "k" << true << "v";
    QTest::newRow("hash key") << QByteArray("[s]\n#k=v\n") << "s" << "#k" << true << "v";
    QTest::newRow("crlf") << QByteArray("[s]\r\nk=v\r\n") << "s" << "k" << true << "v";
    // m is found under t with value w, so the header written on k's own line opened section t for
    // the lines after it.
    QTest::newRow("value cut by a header is not carried on")
        << QByteArray("[s]\nk=v[t]\nm=w\n") << "t" << "m" << true << "w";
}

void TestIniFile::lookup()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);

    QIniFile ini(NewFile(content));
    QVERIFY(ini.Load());
    // got starts as "untouched", so a miss shows GetValue left the out value alone and a hit shows
    // it replaced it.
    QString got = QStringLiteral("untouched");
    QCOMPARE(ini.GetValue(section, key, got), found);
    QCOMPARE(got, found ? value : QStringLiteral("untouched"));
}

// GetInt takes a full decimal 32-bit integer with an optional sign: 2147483647 and -2147483648
// pass, 2147483648 is out of range, and a point, hex prefix, inner blank or empty text fail.
void TestIniFile::getInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QByteArray("4") << true << 4;
    QTest::newRow("negative") << QByteArray("-3") << true << -3;
    QTest::newRow("plus sign") << QByteArray("+7") << true << 7;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 alone does not fit in int before the minus is
    // applied.
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("past 32 bits") << QByteArray("2147483648") << false << 0;
    QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
    QTest::newRow("text") << QByteArray("abc") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("hex") << QByteArray("0x10") << false << 0;
    QTest::newRow("inner blank") << QByteArray("1 2") << false << 0;
}

// Failing rows expect 0 rather than the 99 set before, so a present key whose text does not parse
// still sets the out value to 0.
void TestIniFile::getInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);

    QIniFile ini(NewFile("[s]\nk=" + text + "\n"));
    QVERIFY(ini.Load());
    int got = 99;
    QCOMPARE(ini.GetInt(QStringLiteral("s"), QStringLiteral("k"), got), ok);
    QCOMPARE(got, value);
}

// The decimal point is '.', and exponent, a leading point and plain integers parse; comma, text,
// empty, nan and inf are refused.
void TestIniFile::getDouble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << QByteArray("1.5") << true << 1.5;
    QTest::newRow("negative") << QByteArray("-3.25") << true << -3.25;
    QTest::newRow("exponent") << QByteArray("1e3") << true << 1000.0;
    QTest::newRow("leading point") << QByteArray(".5") << true << 0.5;
    QTest::newRow("integer") << QByteArray("12") << true << 12.0;
    QTest::newRow("comma") << QByteArray("1,5") << false << 0.0;
    QTest::newRow("text") << QByteArray("abc") << false << 0.0;
    QTest::newRow("empty") << QByteArray("") << false << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << false << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << false << 0.0;
}

// As with GetInt, failing rows expect 0.0 in place of the 99.0 set before.
void TestIniFile::getDouble()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(double, value);

    QIniFile ini(NewFile("[s]\nk=" + text + "\n"));
    QVERIFY(ini.Load());
    double got = 99.0;
    QCOMPARE(ini.GetDouble(QStringLiteral("s"), QStringLiteral("k"), got), ok);
    QCOMPARE(got, value);
}

// A missing key or section returns false and leaves each out type as it was, unlike a present key
// that does not parse.
void TestIniFile::missingKeyLeavesOutValue()
{
    QIniFile ini(NewFile("[s]\nk=1\n"));
    QVERIFY(ini.Load());
    int n = 42;
    double d = 4.2;
    std::wstring w = L"kept";
    QVERIFY(!ini.GetInt(QStringLiteral("s"), QStringLiteral("missing"), n));
    QVERIFY(!ini.GetDouble(QStringLiteral("t"), QStringLiteral("k"), d));
    QVERIFY(!ini.GetValue(QStringLiteral("s"), QStringLiteral("missing"), w));
    QCOMPARE(n, 42);
    QCOMPARE(d, 4.2);
    QVERIFY(w == L"kept");
}

// Load fails both for a path with nothing at it and for a folder whose name ends in .ini.
void TestIniFile::unreadableFileFails()
{
    QIniFile missing(m_dir.filePath(QStringLiteral("does-not-exist.ini")));
    QVERIFY(!missing.Load());

    const QString folder = m_dir.filePath(QStringLiteral("a-folder.ini"));
    QVERIFY(QDir().mkpath(folder));
    QIniFile directory(folder);
    QVERIFY(!directory.Load());
}

// The same text, with a non-ASCII letter and CR LF, encoded as UTF-8, UTF-16LE and UTF-32BE, each
// behind its byte order mark; every row must load and give the same value.
void TestIniFile::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("content");

    const QString text = QStringLiteral("[Mode0]\r\nmodename=Farbe\u00e9\r\n");
    QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTextCodec* utf16 = QTextCodec::codecForName("UTF-16LE");
    QTest::newRow("utf-16le") << QByteArray("\xFF\xFE") + utf16->fromUnicode(text);
    QTextCodec* utf32 = QTextCodec::codecForName("UTF-32BE");
    // The mark starts with zero bytes, so the length is passed to keep QByteArray from stopping at
    // the first zero.
    QTest::newRow("utf-32be") << QByteArray("\x00\x00\xFE\xFF", 4) + utf32->fromUnicode(text);
}

void TestIniFile::byteOrderMarks()
{
    QFETCH(QByteArray, content);
    QIniFile ini(NewFile(content));
    QVERIFY(ini.Load());
    std::wstring name;
    // Looked up with a lower-case section name, and the value is expected lower-cased after
    // decoding.
    QVERIFY(ini.GetValue(QStringLiteral("mode0"), QStringLiteral("modename"), name));
    QVERIFY(name == L"farbe\u00e9");
}

// SetValue changes one value inside the named section and keeps every other byte: comments, CR LF
// ends and bytes that are not valid text. The key must match whole and in its written case; the
// header matches with letter case ignored but not with blanks inside the brackets. A missing key
// or section, or a key on a last line with no line end, returns true with the file unchanged; of
// these rows only a section whose sole match is commented out returns false.
void TestIniFile::setValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("after");

    // Text from just after '=' up to the ';' is replaced by the new value: "nPass = 4 ; passes"
    // becomes "nPass =6; passes", the blank before '=' kept and none added.
    QTest::newRow("value placed before the comment")
        << QByteArray("[SFrequencySetting]\nnPass = 4 ; passes\n") << "SFrequencySetting" << "nPass" << "6"
        << true << QByteArray("[SFrequencySetting]\nnPass =6; passes\n");
    QTest::newRow("crlf kept, value before the carriage return")
        << QByteArray("; head\r\n[S]\r\nnPass=4\r\nnSpeed=1\r\n") << "S" << "nPass" << "12" << true
        << QByteArray("; head\r\n[S]\r\nnPass=12\r\nnSpeed=1\r\n");
    QTest::newRow("empty value filled in")
        << QByteArray("[S]\nnPass=\nx=1\n") << "S" << "nPass" << "6" << true << QByteArray("[S]\nnPass=6\nx=1\n");
    QTest::newRow("empty value with crlf")
        << QByteArray("[S]\r\nnPass=\r\n") << "S" << "nPass" << "6" << true << QByteArray("[S]\r\nnPass=6\r\n");
    // nPass must match a whole key, not the first letters of nPassStepArray5.
    QTest::newRow("nPass not found inside nPassStepArray5")
        << QByteArray("[S]\nnPassStepArray5=100\nnPass=4\n") << "S" << "nPass" << "6" << true
        << QByteArray("[S]\nnPassStepArray5=100\nnPass=6\n");
    QTest::newRow("commented-out line skipped")
        << QByteArray("[S]\n;nPass=1\n  ; nPass = 2\nnPass=4\n") << "S" << "nPass" << "6" << true
        << QByteArray("[S]\n;nPass=1\n  ; nPass = 2\nnPass=6\n");
    QTest::newRow("only a commented-out line")
        << QByteArray("[S]\n;nPass=1\n") << "S" << "nPass" << "6" << false << QByteArray("[S]\n;nPass=1\n");
    QTest::newRow("key word inside a value is not the key")
        << QByteArray("[S]\nname = nPass\nnPass = 4\n") << "S" << "nPass" << "6" << true
        << QByteArray("[S]\nname = nPass\nnPass =6\n");
    QTest::newRow("section header in any case")
        << QByteArray("[sfrequencysetting]\nnPass=4\n") << "SFrequencySetting" << "nPass" << "6" << true
        << QByteArray("[sfrequencysetting]\nnPass=6\n");
    // Bytes that are not valid UTF-8, in a comment and in another key's value, come back unchanged
    // around the new value.
    QTest::newRow("other bytes kept as they are")
        << QByteArray("; \xb4\xf2\xd3\xa1 \xff\n[S]\nnote=\xe9t\xe9\nnPass=4\n") << "S" << "nPass" << "6" << true
        << QByteArray("; \xb4\xf2\xd3\xa1 \xff\n[S]\nnote=\xe9t\xe9\nnPass=6\n");
    QTest::newRow("only its own section")
        << QByteArray("[A]\nnPass=1\n[B]\nnPass=2\n") << "B" << "nPass" << "6" << true
        << QByteArray("[A]\nnPass=1\n[B]\nnPass=6\n");
    // The [B] inside a comment line does not open section B; only the real header does.
    QTest::newRow("header named in a comment is not the header")
        << QByteArray("; see [B]\n[A]\nnPass=1\n[B]\nnPass=2\n") << "B" << "nPass" << "6" << true
        << QByteArray("; see [B]\n[A]\nnPass=1\n[B]\nnPass=6\n");
    QTest::newRow("key only in a later section")
        << QByteArray("[A]\nx=1\n[B]\nnPass=2\n") << "A" << "nPass" << "6" << true
        << QByteArray("[A]\nx=1\n[B]\nnPass=2\n");
    QTest::newRow("missing key") << QByteArray("[S]\nnSpeed=1\n") << "S" << "nPass" << "6" << true
                                 << QByteArray("[S]\nnSpeed=1\n");
    QTest::newRow("missing section") << QByteArray("[S]\nnPass=1\n") << "T" << "nPass" << "6" << true
                                     << QByteArray("[S]\nnPass=1\n");
    QTest::newRow("key in other letter case") << QByteArray("[S]\nnPASS=4\n") << "S" << "nPass" << "6" << true
                                              << QByteArray("[S]\nnPASS=4\n");
    QTest::newRow("blanks inside the brackets") << QByteArray("[ S ]\nnPass=4\n") << "S" << "nPass" << "6"
                                                << true << QByteArray("[ S ]\nnPass=4\n");
    QTest::newRow("last line without line end") << QByteArray("[S]\nnPass=4") << "S" << "nPass" << "6" << true
                                                << QByteArray("[S]\nnPass=4");
    QTest::newRow("empty file") << QByteArray() << "S" << "nPass" << "6" << true << QByteArray();
}

// No Load first: the setter works on the file by itself, and both its result and the exact bytes
// afterwards are checked.
void TestIniFile::setValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, result);
    QFETCH(QByteArray, after);

    const QString path = NewFile(before);
    QIniFile ini(path);
    QCOMPARE(ini.SetValue(section, key, value), result);
    QCOMPARE(ReadBytes(path), after);
}

// SetInt writes plain decimal; SetDouble writes fixed notation with four decimals, rounding
// (1.23456 gives 1.2346, 0.00004 gives 0.0000) and padding (12.5 gives 12.5000), with no exponent
// even for 1e7; SetDoublePrecise writes six decimals.
void TestIniFile::valueFormats_data()
{
    QTest::addColumn<int>("kind"); // 0 SetInt, 1 SetDouble, 2 SetDoublePrecise
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("int negative") << 0 << -3.0 << QByteArray("-3");
    // -1 is the int with every bit set; it is written signed, not as an unsigned number.
    QTest::newRow("int all bits") << 0 << -1.0 << QByteArray("-1");
    QTest::newRow("double rounds to four decimals") << 1 << 1.23456 << QByteArray("1.2346");
    QTest::newRow("double padded") << 1 << 12.5 << QByteArray("12.5000");
    QTest::newRow("double tiny") << 1 << 0.00004 << QByteArray("0.0000");
    QTest::newRow("double negative") << 1 << -3.25 << QByteArray("-3.2500");
    QTest::newRow("double large, no exponent") << 1 << 1e7 << QByteArray("10000000.0000");
    QTest::newRow("precise six decimals") << 2 << 2.5 << QByteArray("2.500000");
}

// SetInt gets int(value), exact here since its rows hold whole numbers.
void TestIniFile::valueFormats()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QByteArray, text);

    const QString path = NewFile("[S]\nk=0\n");
    QIniFile ini(path);
    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("k");
    const bool ok = kind == 0 ? ini.SetInt(s, k, int(value))
                  : kind == 1 ? ini.SetDouble(s, k, value)
                              : ini.SetDoublePrecise(s, k, value);
    QVERIFY(ok);
    QCOMPARE(ReadBytes(path), "[S]\nk=" + text + "\n");
}

// NaN and infinity make SetDouble return false, and the file keeps k=1.0000.
void TestIniFile::nonFiniteIsRefused()
{
    const QString path = NewFile("[S]\nk=1.0000\n");
    QIniFile ini(path);
    QVERIFY(!ini.SetDouble(QStringLiteral("S"), QStringLiteral("k"), std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(!ini.SetDouble(QStringLiteral("S"), QStringLiteral("k"), std::numeric_limits<double>::infinity()));
    QCOMPARE(ReadBytes(path), QByteArray("[S]\nk=1.0000\n"));
}

// Setters write the file only: the tables loaded before still give 1 after SetInt wrote 2, while a
// new QIniFile loading the same path sees 2.
void TestIniFile::tablesKeepLoadedValues()
{
    const QString path = NewFile("[S]\nk=1\n");
    QIniFile ini(path);
    QVERIFY(ini.Load());
    QVERIFY(ini.SetInt(QStringLiteral("S"), QStringLiteral("k"), 2));
    int value = 0;
    QVERIFY(ini.GetInt(QStringLiteral("S"), QStringLiteral("k"), value));
    QCOMPARE(value, 1);
    QIniFile again(path);
    QVERIFY(again.Load());
    QVERIFY(again.GetInt(QStringLiteral("S"), QStringLiteral("k"), value));
    QCOMPARE(value, 2);
}

// A setter on a path with no file returns false and creates none.
void TestIniFile::missingFileRefusesWrite()
{
    const QString path = m_dir.filePath(QStringLiteral("never-made.ini"));
    QIniFile ini(path);
    QVERIFY(!ini.SetInt(QStringLiteral("S"), QStringLiteral("k"), 1));
    QVERIFY(!QFile::exists(path));
}

// After the refused write both content and the three read bits are as set, so no new file with
// other mode bits took the old one's place.
void TestIniFile::readOnlyFileStaysWhole()
{
    const QByteArray content("[S]\nk=1\n");
    const QString path = NewFile(content);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    QIniFile ini(path);
    QVERIFY(!ini.SetInt(QStringLiteral("S"), QStringLiteral("k"), 2));
    QCOMPARE(ReadBytes(path), content);
    QCOMPARE(Mode(path), readOnly);
}

void TestIniFile::interruptedWriteKeepsOldFile()
{
    // A write that stops part way (here: the file size limit, as on a full disk) must not leave a
    // cut-off file behind.
    QTemporaryDir dir;
    QByteArray content("[S]\nk=1\n");
    // Padding takes the file to about 4 KB, over the 1024-byte limit set below, so the rewrite
    // must stop part way.
    content += "; padding " + QByteArray(4000, 'x') + "\n";
    const QString path = dir.filePath(QStringLiteral("printer.ini"));
    QVERIFY(WriteBytes(path, content));

    QIniFile ini(path);
    rlimit old {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // Past the limit SIGXFSZ would end the test process; with it ignored the write call fails with
    // an error instead, which the setter has to report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool written = ini.SetInt(QStringLiteral("S"), QStringLiteral("k"), 2);
    // Limit and handler are put back before any check, so a failing QVERIFY, which returns from
    // the slot, cannot leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QCOMPARE(ReadBytes(path), content);
    // Only printer.ini remains, hidden files included, so no temporary file from the stopped write
    // is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("printer.ini")});
}

void TestIniFile::rewriteKeepsModeAndLink()
{
    // A technician's link to a file kept elsewhere stays a link, and the file keeps its mode.
    const QString target = NewFile("[S]\nk=1\n");
    // Owner read and write plus group read, so a rewrite that produced a file with default bits
    // would show in the mode check.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(target, mode));
    QTemporaryDir linkDir;
    const QString link = linkDir.filePath(QStringLiteral("printer.ini"));
    QVERIFY(QFile::link(target, link));

    QIniFile ini(link);
    QVERIFY(ini.SetInt(QStringLiteral("S"), QStringLiteral("k"), 2));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(target), QByteArray("[S]\nk=2\n"));
    QCOMPARE(Mode(target), mode);
    // Hidden entries are listed too, so no temporary file is left beside the link.
    QCOMPARE(QDir(linkDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"printer.ini"});
}

// A UTF-16LE file with mark is written back as 8-bit text without a mark, keeping its CR LF ends.
void TestIniFile::utf16FileIsRewrittenReadable()
{
    QTextCodec* utf16 = QTextCodec::codecForName("UTF-16LE");
    const QString path = NewFile(QByteArray("\xFF\xFE") + utf16->fromUnicode(QStringLiteral("[S]\r\nk=1\r\n")));
    QIniFile writer(path);
    QVERIFY(writer.SetInt(QStringLiteral("S"), QStringLiteral("k"), 7));
    QCOMPARE(ReadBytes(path), QByteArray("[S]\r\nk=7\r\n"));
}

// Two threads share one QIniFile, each writing the 20 keys of its own section ten times over;
// every key must read 10 afterwards, so neither thread's rewrites of the shared file dropped the
// other's changes.
void TestIniFile::concurrentWritersBothLand()
{
    QByteArray content("[A]\n");
    for (int i = 0; i < 20; ++i)
        content += "a" + QByteArray::number(i) + "=0\n";
    content += "[B]\n";
    for (int i = 0; i < 20; ++i)
        content += "b" + QByteArray::number(i) + "=0\n";
    const QString path = NewFile(content);
    QIniFile ini(path);

    // Rounds run from 1 to 10, so the last value each key gets is 10.
    auto writer = [&ini](const QString& section, const QString& prefix) {
        for (int round = 1; round <= 10; ++round)
            for (int i = 0; i < 20; ++i)
                ini.SetInt(section, prefix + QString::number(i), round);
    };
    QThread* first = QThread::create(writer, QStringLiteral("A"), QStringLiteral("a"));
    QThread* second = QThread::create(writer, QStringLiteral("B"), QStringLiteral("b"));
    first->start();
    second->start();
    // Each wait allows 60 seconds; a false return means the thread was still running.
    QVERIFY(first->wait(60000));
    QVERIFY(second->wait(60000));
    // Deleted only after wait returned, since a QThread must not be destroyed while it runs.
    delete first;
    delete second;

    QIniFile check(path);
    QVERIFY(check.Load());
    for (int i = 0; i < 20; ++i) {
        int a = 0;
        int b = 0;
        QVERIFY(check.GetInt(QStringLiteral("A"), QStringLiteral("a%1").arg(i), a));
        QVERIFY(check.GetInt(QStringLiteral("B"), QStringLiteral("b%1").arg(i), b));
        QCOMPARE(a, 10);
        QCOMPARE(b, 10);
    }
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_settings_inifile.moc"
