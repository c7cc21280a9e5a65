/*
 * Tests how the information page keeps the alarm log file alarmlog.txt and its alarm table in
 * step. Each test builds an InformationRig, may seed the log file, calls initialize(), then sends
 * alarms through slot_AlarmInfo. It checks the file bytes through LogLines and CheckRecordLine,
 * and the table through alarmRows(). A record line holds a number, a date, a time, two TABs and
 * the contents. The expected number of the next record is the count of rows loaded plus one, not
 * the last number in the file plus one. Clearing the log, deleting the file and putting a folder
 * in its place cover the cases where only the table keeps working.
 */
#include "InformationRig.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The header a new or cleared log is expected to hold. Tests compare whole files with it, so its
// final line end is part of what they check.
const QByteArray kHeader = "No.\tDate\t\tTime\t\tContents\n";

// The lines of the alarm log, without their line ends.
QList<QByteArray> LogLines(const InformationRig& rig)
{
    // Only one trailing line end is dropped, so split gives no empty last element. For example,
    // header plus one record gives two lines, not three.
    QByteArray bytes = ReadBytes(rig.file("alarmlog.txt"));
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes.split('\n');
}

// Checks a record line written just now: number, today's date, a time, and the contents.
void CheckRecordLine(const QByteArray& line, int number, const QByteArray& contents)
{
    // The pattern is static, so it is built once for all calls. Its groups are the number, the
    // date and the time, then the contents after the double TAB. The time is checked only for its
    // shape.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\t(\\d{4}-\\d{2}-\\d{2})\\t(\\d{2}:\\d{2}:\\d{2})\\t\\t(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line));
    // The raw line is the failure message, so a mismatch shows what was written.
    QVERIFY2(match.hasMatch(), line.constData());
    QCOMPARE(match.captured(1).toInt(), number);
    // A difference of up to one day lets a run that crosses midnight still pass.
    QVERIFY(QDate::fromString(match.captured(2), QStringLiteral("yyyy-MM-dd")).daysTo(QDate::currentDate()) <= 1);
    QCOMPARE(match.captured(4).toUtf8(), contents);
}

} // namespace

class TestInformationAlarmLog : public QObject {
    Q_OBJECT

private slots:
    void missingLogIsCreated();
    void load_data();
    void load();
    void multiLineAlarm();
    void clear();
    void clearAfterTheFileWasDeleted();
    void unopenableLogFeedsTheTableOnly();
};

void TestInformationAlarmLog::missingLogIsCreated()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QVERIFY(!QFile::exists(rig.file("alarmlog.txt")));
    QCOMPARE(rig.initialize(), 0);
    QCOMPARE(ReadBytes(rig.file("alarmlog.txt")), kHeader);
    QCOMPARE(rig.alarmTable()->rowCount(), 0);

    QString text = QString::fromUtf8("Ink low \xE5\xA2\xA8"); // with a non-ASCII character
    rig.page()->slot_AlarmInfo(text);
    const QList<QByteArray> lines = LogLines(rig);
    QCOMPARE(lines.size(), 2);
    CheckRecordLine(lines.at(1), 1, "Ink low \xE5\xA2\xA8");
    // The table's date and time are taken from the file's own fields, so this comparison does not
    // depend on the clock.
    const QList<QByteArray> fields = lines.at(1).split('\t');
    QCOMPARE(rig.alarmRows(), (QList<QStringList>{{"1", QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)),
                                                   QString::fromUtf8("Ink low \xE5\xA2\xA8")}}));
}

void TestInformationAlarmLog::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QStringList>>("rows");
    // nextNumber is the number the next alarm must get. nextLine is the index of its line in the
    // file.
    QTest::addColumn<int>("nextNumber");
    QTest::addColumn<int>("nextLine"); // counted from 0

    const QByteArray three = kHeader + "1\t2020-01-02\t03:04:05\t\tHead too hot\n"
        + "2\t2020-01-02\t03:04:06\t\tInk low\n" + "3\t2020-01-03\t10:00:00\t\tDoor open\n";
    QTest::newRow("three records")
        << three
        << QList<QStringList>{{"1", "2020-01-02", "03:04:05", "Head too hot"},
                              {"2", "2020-01-02", "03:04:06", "Ink low"},
                              {"3", "2020-01-03", "10:00:00", "Door open"}}
        << 4 << 4;
    QTest::newRow("empty file is started again") << QByteArray() << QList<QStringList>() << 1 << 1;
    QTest::newRow("header only") << kHeader << QList<QStringList>() << 1 << 1;
    // The row pins what the loader makes of a line with no separators: the whole text in the first
    // three cells, and all but its first character in the fourth. The next number is still 2, one
    // more than the one row.
    QTest::newRow("a line without TABs") << kHeader + "abc\n" << QList<QStringList>{{"abc", "abc", "abc", "bc"}} << 2 << 2;
    // A TAB inside the contents is read back as a line break. Although the record is numbered 7,
    // the next alarm gets 2 because one row was loaded.
    QTest::newRow("TAB in the contents")
        << kHeader + "7\t2020-01-02\t03:04:05\t\tA\tB\n" << QList<QStringList>{{"7", "2020-01-02", "03:04:05", "A\nB"}} << 2
        << 2;
    QTest::newRow("last line without its line end")
        << kHeader + "1\t2020-01-02\t03:04:05\t\tA" << QList<QStringList>{{"1", "2020-01-02", "03:04:05", "A"}} << 2 << 2;
    // The CR of each CR LF is not part of any cell.
    QTest::newRow("CR LF line ends")
        << QByteArray("No.\tDate\t\tTime\t\tContents\r\n1\t2020-01-02\t03:04:05\t\tA\r\n")
        << QList<QStringList>{{"1", "2020-01-02", "03:04:05", "A"}} << 2 << 2;
}

void TestInformationAlarmLog::load()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, nextNumber);
    QFETCH(int, nextLine);
    InformationRig rig;
    QVERIFY(rig.ok());
    QVERIFY(WriteBytes(rig.file("alarmlog.txt"), content));
    QCOMPARE(rig.initialize(), 0);
    QCOMPARE(rig.alarmRows(), rows);

    QString text = QStringLiteral("Next");
    rig.page()->slot_AlarmInfo(text);
    const QList<QByteArray> lines = LogLines(rig);
    QCOMPARE(lines.size(), nextLine + 1);
    CheckRecordLine(lines.at(nextLine), nextNumber, "Next");
    // Only an empty seed gets a fresh header. Otherwise the seeded bytes must stay as a prefix, so
    // appending never rewrites earlier records.
    if (content.isEmpty())
        QCOMPARE(lines.at(0) + '\n', kHeader);
    else
        QVERIFY(ReadBytes(rig.file("alarmlog.txt")).startsWith(content));
    QCOMPARE(rig.alarmTable()->rowCount(), rows.size() + 1);
    // The table numbers the new row as rows loaded plus one. With three records that is 4.
    QCOMPARE(rig.alarmRows().last().at(0), QString::number(rows.size() + 1));
}

void TestInformationAlarmLog::multiLineAlarm()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    QString text = QStringLiteral("A\nB");
    // The slot takes the text by reference and is expected to change it in place, turning the line
    // break into a TAB. The file gets the TAB, while the table shows the line break.
    rig.page()->slot_AlarmInfo(text);
    QCOMPARE(text, QStringLiteral("A\tB"));
    CheckRecordLine(LogLines(rig).at(1), 1, "A\tB");
    QCOMPARE(rig.alarmRows().at(0).at(3), QStringLiteral("A\nB"));

    // Read back the same way.
    QCOMPARE(rig.reopen(), 0);
    QCOMPARE(rig.alarmRows().size(), 1);
    QCOMPARE(rig.alarmRows().at(0).at(3), QStringLiteral("A\nB"));
}

void TestInformationAlarmLog::clear()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QVERIFY(WriteBytes(rig.file("alarmlog.txt"), kHeader + "1\t2020-01-02\t03:04:05\t\tA\n2\t2020-01-02\t03:04:06\t\tB\n"));
    QCOMPARE(rig.initialize(), 0);
    QString text = QStringLiteral("C");
    rig.page()->slot_AlarmInfo(text);
    QCOMPARE(rig.alarmTable()->rowCount(), 3);

    // Clearing resets the file to the header and empties the table, so numbering starts again at
    // 1.
    rig.click("q_btnClearErrLogs");
    QCOMPARE(ReadBytes(rig.file("alarmlog.txt")), kHeader);
    QCOMPARE(rig.alarmTable()->rowCount(), 0);

    text = QStringLiteral("D");
    rig.page()->slot_AlarmInfo(text);
    const QList<QByteArray> lines = LogLines(rig);
    QCOMPARE(lines.size(), 2);
    CheckRecordLine(lines.at(1), 1, "D");
    QCOMPARE(rig.alarmRows().size(), 1);
    QCOMPARE(rig.alarmRows().at(0).at(0), QStringLiteral("1"));
}

void TestInformationAlarmLog::clearAfterTheFileWasDeleted()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    QString text = QStringLiteral("A");
    rig.page()->slot_AlarmInfo(text);
    // The file is removed behind the page's back. The clear is expected not to create it again and
    // to leave the table's row in place.
    QVERIFY(QFile::remove(rig.file("alarmlog.txt")));
    rig.click("q_btnClearErrLogs");
    QVERIFY(!QFile::exists(rig.file("alarmlog.txt")));
    QCOMPARE(rig.alarmTable()->rowCount(), 1);
}

void TestInformationAlarmLog::unopenableLogFeedsTheTableOnly()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    // A folder with the log's name makes the file impossible to open, so LoadAlarmLog fails.
    // Alarms still reach the table, and the folder is left as it is.
    QVERIFY(QDir(rig.program().path()).mkdir(QStringLiteral("alarmlog.txt")));
    QCOMPARE(rig.initialize(), 0);
    QVERIFY(!rig.page()->LoadAlarmLog());
    QString text = QStringLiteral("A");
    rig.page()->slot_AlarmInfo(text);
    QCOMPARE(rig.alarmRows().size(), 1);
    QCOMPARE(rig.alarmRows().at(0).at(3), QStringLiteral("A"));
    QVERIFY(QFileInfo(rig.file("alarmlog.txt")).isDir());
}

QTEST_MAIN(TestInformationAlarmLog)
#include "tst_information_alarmlog.moc"
