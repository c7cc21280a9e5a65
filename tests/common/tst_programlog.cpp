/*
 * Tests the program log that InitLogger sets up in a given folder. Each line sent to g_logger or
 * to a logger fetched by name ends up in that folder's logrd.txt as "<local time>: <message>".
 * Each test logs into its own temporary folder, then reads the file back with readLines. cleanup
 * runs after every test and strips the root logger's appenders; this closes the file and also
 * stands in for the process ending. The first test depends on the log never having been set up, so
 * it must run before any test that calls InitLogger.
 */
#include "ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// Reads the whole file as UTF-8 and splits it at '\n'. A file that cannot be opened gives an empty
// list, the same as an empty file.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split('\n');
    // A final newline leaves one empty piece after the split, so "a\nb\n" becomes ["a","b",""];
    // dropping it means N written lines read back as N entries.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "<local date and time>: <message>"
const QRegularExpression kLine(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}): (.*)$"));

// getInstance returns the same logger for the same name, so every call and every thread reaches
// the one logger that InitLogger configured.
log4cplus::Logger named(const char* name)
{
    return log4cplus::Logger::getInstance(LOG4CPLUS_TEXT(name));
}

} // namespace

class ProgramLogTest : public QObject
{
    Q_OBJECT

private slots:
    // First: it needs a process in which the log was never set up.
    void linesBeforeSetUpAreDropped();
    // QtTest calls this after each test function, whether the test passed or failed.
    void cleanup();
    void linesCarryLocalTimeAndTag();
    void newRunAppendsWithOneAppender();
    void missingFolderIsNotCreated();
    void rollsOverKeepingFiveBackups();
    void concurrentLoggersKeepLinesWhole();
};

// A tool or a test may log (a job list it loads, say) before the program log is set up: the
// lines go nowhere, and nothing crashes.
void ProgramLogTest::linesBeforeSetUpAreDropped()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Makes the empty temporary folder the working directory. If a log file were created relative
    // to the working directory, the listing check below would see it.
    QDir::setCurrent(dir.path());
    LOG4CPLUS_ERROR_FMT(g_logger, LOG4CPLUS_TEXT("[UI]Failed to load %s"), "PRNfile.xml");
    LOG4CPLUS_INFO(named(kLoggerNameSpooler), LOG4CPLUS_TEXT("[SPR]early"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Exactly one line is expected after set-up. This proves the two earlier lines were neither
    // written nor held back and flushed later.
    InitLogger(dir.path());
    LOG4CPLUS_INFO(g_logger, LOG4CPLUS_TEXT("[UI]set up"));
    const QStringList lines = readLines(QDir(dir.path()).filePath("logrd.txt"));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith(QStringLiteral(": [UI]set up")));
}

void ProgramLogTest::cleanup()
{
    // Close the file before the temporary folder goes.
    log4cplus::Logger::getRoot().removeAllAppenders();
}

void ProgramLogTest::linesCarryLocalTimeAndTag()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    InitLogger(dir.path());
    // The file stores times to whole seconds, so both bounds are widened by a second. A line
    // logged at 12:00:00.900 reads back as 12:00:00, which still lies inside the window.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    log4cplus::Logger spooler = named(kLoggerNameSpooler);
    log4cplus::Logger hal = named(kLoggerNameRealDo);
    LOG4CPLUS_INFO_FMT(spooler, LOG4CPLUS_TEXT("[SPR]Event: %s, old state: %s, new state: %s, action: %d"),
                       "PrintRequest", "Idle", "Printing", 1);
    // This trace line and the debug line below are left out of the expected messages: the log as
    // set up keeps INFO and above.
    LOG4CPLUS_TRACE_FMT(g_logger, LOG4CPLUS_TEXT("[UI]%s: Printed: %.2f, remaining: %.2f"), "a.prn", 1.0, 2.0);
    LOG4CPLUS_DEBUG_FMT(hal, LOG4CPLUS_TEXT("[HAL]debug %d"), 1);
    LOG4CPLUS_WARN_FMT(g_logger, LOG4CPLUS_TEXT("[UI]Trap %d received, error code: %d"), 3, 17);
    LOG4CPLUS_ERROR_FMT(hal, LOG4CPLUS_TEXT("[HAL]error occured when stop print: %d"), 4010);
    // The non-ASCII name goes in as UTF-8 bytes and readLines decodes the file as UTF-8. The
    // comparison therefore checks that those bytes come back unchanged.
    const QString name = QStringLiteral("D:/打印/tëst.prn");
    LOG4CPLUS_INFO_FMT(g_logger, LOG4CPLUS_TEXT("[UI]Start to print %s"), qUtf8Printable(name));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QStringList lines = readLines(QDir(dir.path()).filePath("logrd.txt"));
    QStringList messages;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = kLine.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        // fromString without a time spec yields a local time, so the range check holds only if the
        // file writes local time.
        const QDateTime when = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(when >= before && when <= after, qPrintable(line)); // local time
        messages << m.captured(2);
    }
    QCOMPARE(messages, QStringList({
                           QStringLiteral("[SPR]Event: PrintRequest, old state: Idle, new state: Printing, action: 1"),
                           QStringLiteral("[UI]Trap 3 received, error code: 17"),
                           QStringLiteral("[HAL]error occured when stop print: 4010"),
                           QStringLiteral("[UI]Start to print ") + name,
                       }));
}

void ProgramLogTest::newRunAppendsWithOneAppender()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath("logrd.txt");
    InitLogger(dir.path());
    LOG4CPLUS_INFO(g_logger, LOG4CPLUS_TEXT("[UI]first run"));
    // A second InitLogger here would add its own appender. Every message would then appear twice
    // and the count would come out as 3, not 2.
    log4cplus::Logger::getRoot().removeAllAppenders(); // the process ends

    InitLogger(dir.path());
    InitLogger(dir.path()); // set up twice: still one line per message
    LOG4CPLUS_INFO(named(kLoggerNameSpooler), LOG4CPLUS_TEXT("[SPR]second run"));

    const QStringList lines = readLines(path);
    // Two lines, the first one from the earlier run, show that a new run appends to logrd.txt
    // instead of truncating it.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(QStringLiteral(": [UI]first run")));
    QVERIFY(lines[1].endsWith(QStringLiteral(": [SPR]second run")));
}

void ProgramLogTest::missingFolderIsNotCreated()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = QDir(dir.path()).filePath("gone");
    // The folder passed in does not exist. Logging afterwards must not crash, and the check below
    // confirms InitLogger did not create the folder.
    InitLogger(missing);
    LOG4CPLUS_ERROR(g_logger, LOG4CPLUS_TEXT("[UI]nowhere to go"));
    QVERIFY(!QFileInfo::exists(missing));
}

// log4cplus refuses limits below 200 KiB, so the test rolls over at that size.
void ProgramLogTest::rollsOverKeepingFiveBackups()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const long maxSize = 200 * 1024;
    InitLogger(dir.path(), maxSize, 5);

    // About 100 bytes a line: 8 files' worth, so the oldest ones are dropped.
    const QByteArray pad(70, 'x');
    // 8 * 204800 / 100 = 16384 lines. Each line is 105 bytes (19-byte time, ": ", "[HAL]", 7
    // digits, a space, 70 x's and a newline), about 1.7 MB in all. That is over eight files'
    // worth, but only six files are kept.
    const int total = 8 * maxSize / 100;
    for (int i = 0; i < total; ++i)
        LOG4CPLUS_INFO_FMT(named(kLoggerNameRealDo), LOG4CPLUS_TEXT("[HAL]%07d %s"), i, pad.constData());

    const QDir d(dir.path());
    QStringList names = d.entryList(QDir::Files, QDir::Name);
    QCOMPARE(names, QStringList({"logrd.txt", "logrd.txt.1", "logrd.txt.2", "logrd.txt.3",
                                 "logrd.txt.4", "logrd.txt.5"}));

    // Newest in logrd.txt, then .1 .. .5 going back in time without a gap; each file within
    // the limit plus one line.
    const QRegularExpression seq(QStringLiteral("\\[HAL\\](\\d{7}) "));
    // The files are walked from newest to oldest. Each file must end one number below where the
    // newer file began, so no line went missing between files.
    int expectedLast = total - 1;
    for (const char* name : {"logrd.txt", "logrd.txt.1", "logrd.txt.2", "logrd.txt.3",
                                "logrd.txt.4", "logrd.txt.5"}) {
        const QString path = d.filePath(name);
        QVERIFY2(QFileInfo(path).size() <= maxSize + 200, qPrintable(name));
        const QStringList lines = readLines(path);
        QVERIFY2(!lines.isEmpty(), qPrintable(name));
        // If the pattern fails to match, captured gives an empty string and toInt gives 0, which
        // fails the comparisons below.
        const int first = seq.match(lines.first()).captured(1).toInt();
        const int last = seq.match(lines.last()).captured(1).toInt();
        QCOMPARE(last, expectedLast);
        // The count of lines must equal the span of numbers, so no line went missing inside the
        // file either.
        QCOMPARE(last - first + 1, lines.size());
        expectedLast = first - 1;
    }
    QVERIFY(expectedLast > 0); // the oldest lines were dropped
}

void ProgramLogTest::concurrentLoggersKeepLinesWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    InitLogger(dir.path());
    const int perThread = 2000;
    // Each thread logs through its own logger handle, but all of them write to the same logrd.txt.
    auto run = [perThread](const char* loggerName, const char* tag) {
        log4cplus::Logger logger = named(loggerName);
        for (int i = 0; i < perThread; ++i)
            LOG4CPLUS_INFO_FMT(logger, LOG4CPLUS_TEXT("%s%06d end"), tag, i);
    };
    std::thread ui(run, kLoggerNameUi, "[UI]");
    std::thread spr(run, kLoggerNameSpooler, "[SPR]");
    std::thread hal(run, kLoggerNameRealDo, "[HAL]");
    ui.join();
    spr.join();
    hal.join();

    const QStringList lines = readLines(QDir(dir.path()).filePath("logrd.txt"));
    // 3 * 2000 = 6000 lines: no line was lost, and none was split into two.
    QCOMPARE(lines.size(), 3 * perThread);
    // Every line must be one timestamp, one tag, six digits and "end". Bytes from two threads
    // mixed into one line would fail this match.
    const QRegularExpression whole(QStringLiteral("^\\S+ \\S+: \\[(UI|SPR|HAL)\\]\\d{6} end$"));
    QMap<QString, int> perTag;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = whole.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        ++perTag[m.captured(1)];
    }
    QCOMPARE(perTag.value("UI"), perThread);
    QCOMPARE(perTag.value("SPR"), perThread);
    QCOMPARE(perTag.value("HAL"), perThread);
}

QTEST_GUILESS_MAIN(ProgramLogTest)
#include "tst_programlog.moc"
