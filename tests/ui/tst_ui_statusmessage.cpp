#include "ParvexResources.h"
#include "QStatusMessage.h"
#include "WBParvexForm.h"

#include <QDateTime>
#include <QFile>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>
#include <log4cplus/spi/loggingevent.h>

#include <memory>

namespace {

// Collects what reaches the program logger.
class CaptureAppender : public log4cplus::Appender {
public:
    ~CaptureAppender() override { destructorImpl(); }
    void close() override {}
    QStringList messages;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        messages << QString::fromStdString(event.getMessage());
    }
};

// Records signal_AlarmInfo, whose reference argument a QSignalSpy cannot keep.
class AlarmRecorder {
public:
    explicit AlarmRecorder(QStatusMessage* log)
    {
        m_connection = QObject::connect(log, &QStatusMessage::signal_AlarmInfo,
                                        [this](QString& object) { objects << object; });
    }
    ~AlarmRecorder() { QObject::disconnect(m_connection); }
    int count() const { return objects.size(); }
    QStringList objects;

private:
    QMetaObject::Connection m_connection;
};

const QColor kInfo(240, 240, 240);
const QColor kAlarm(255, 30, 30);

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Resized files hold NUL bytes: convert the whole buffer, not up to the first NUL.
    const QByteArray bytes = file.readAll();
    QStringList lines = QString::fromUtf8(bytes.constData(), bytes.size()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString nowTime()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

class TestStatusMessage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startLineAndInformation();
    void messageCodes_data();
    void messageCodes();
    void unknownCodeGivesEmptyEntry();
    void textsAreShownAsPlainText();
    void twoArgumentSlotIsTheSame();
    void rollsOverEveryTwoHundredMessagesPastFiveMiB();
    void unopenableLogKeepsThePanel();
    void unreopenableLogAfterRollOverKeepsThePanel();
    void referenceCounting();
    void deletedWithTheWindow();

private:
    QString logPath() const { return m_dir->filePath(QStringLiteral("loguser.txt")); }
    QString oldLogPath() const { return m_dir->filePath(QStringLiteral("loguser.txt.1")); }
    // Paragraphs of the panel, the empty ones included.
    QStringList panelBlocks() const;
    QColor blockColour(int block) const;
    void releaseAll();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QMainWindow> m_window;
    Ui_WBParvexClass m_ui;
    QStatusMessage* m_pLog = nullptr;
};

void TestStatusMessage::initTestCase()
{
    ParvexInitResources();
    // The program log has no file here; its lines go nowhere unless a test captures them.
    log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("log"))
        .addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
}

void TestStatusMessage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QStatusMessage::SetUserLogFolder(m_dir->path());
    m_window.reset(new QMainWindow);
    m_ui.setupUi(m_window.get());
    m_pLog = QStatusMessage::GetInstance(&m_ui, m_window.get());
    QVERIFY(m_pLog);
}

void TestStatusMessage::cleanup()
{
    releaseAll();
    m_window.reset();
    m_dir.reset();
}

void TestStatusMessage::releaseAll()
{
    if (m_pLog)
        while (m_pLog->Release() > 0) {
        }
    m_pLog = nullptr;
}

QStringList TestStatusMessage::panelBlocks() const
{
    QStringList blocks;
    for (QTextBlock b = m_ui.q_textMessage->document()->begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks;
}

QColor TestStatusMessage::blockColour(int block) const
{
    const QTextBlock b = m_ui.q_textMessage->document()->findBlockByNumber(block);
    QTextCursor cursor(b);
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

void TestStatusMessage::startLineAndInformation()
{
    const QStringList start = fileLines(logPath());
    QCOMPARE(start.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d the software started\\.$"))
                 .match(start.at(0)).hasMatch(),
             qPrintable(start.at(0)));
    // The start line goes to the file only.
    QVERIFY(m_ui.q_textMessage->document()->isEmpty());

    AlarmRecorder alarms(m_pLog);
    const QString before = nowTime();
    QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("abc"), QStringLiteral("Somewhere::step")));
    const QString after = nowTime();
    QCOMPARE(alarms.count(), 0);

    const QStringList blocks = panelBlocks();
    QCOMPARE(blocks.size(), 2);
    QVERIFY(blocks.at(0) == before + QStringLiteral(" abc") || blocks.at(0) == after + QStringLiteral(" abc"));
    QCOMPARE(blocks.at(1), QString());
    QCOMPARE(blockColour(0), kInfo);

    const QStringList lines = fileLines(logPath());
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1) == today() + QLatin1Char(' ') + before + QStringLiteral(" abc")
            || lines.at(1) == today() + QLatin1Char(' ') + after + QStringLiteral(" abc"));
}

void TestStatusMessage::messageCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("expected"); // %T stands for the time
    QTest::addColumn<bool>("alarm");
    QTest::newRow("0 information") << 0 << "Printing was completed." << QStringList{"%T Printing was completed."} << false;
    QTest::newRow("2 alarm") << 2 << "Ink is low." << QStringList{"%T Ink is low."} << true;
    QTest::newRow("204 file cannot be opened") << 204 << "printer.ini"
                                               << QStringList{"%T File can't be opened.", "--File: printer.ini"} << true;
    QTest::newRow("205 file has an error") << 205 << "PRNfile.xml" << QStringList{"%T File -PRNfile.xml- has an error!"} << true;
    QTest::newRow("206 folder has an error") << 206 << "preview" << QStringList{"%T preview folder has an error"} << true;
    QTest::newRow("210 module failed") << 210 << "Preview"
                                       << QStringList{"%T the software startup was failed!", "--Module: Preview"} << true;
    QTest::newRow("object holding a place marker") << 2 << "50%1 done %2" << QStringList{"%T 50%1 done %2"} << true;
}

void TestStatusMessage::messageCodes()
{
    QFETCH(int, code);
    QFETCH(QString, object);
    QFETCH(QStringList, expected);
    QFETCH(bool, alarm);

    AlarmRecorder alarms(m_pLog);
    const QString time = nowTime();
    QVERIFY(m_pLog->slot_ErrorMessage(code, object, QString()));
    if (nowTime() != time)
        QSKIP("the minute changed during the message");

    QStringList lines;
    for (const QString& e : expected)
        lines << QString(e).replace(QStringLiteral("%T"), time);

    // Panel: the message's lines, then an empty paragraph; coloured by kind, then back to light gray.
    QStringList blocks = panelBlocks();
    QCOMPARE(blocks, lines + QStringList{QString()});
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(blockColour(i), alarm ? kAlarm : kInfo);
    QCOMPARE(m_ui.q_textMessage->textColor(), kInfo);

    // File: the date before the first line only.
    QStringList fileExpected = lines;
    fileExpected[0] = today() + QLatin1Char(' ') + fileExpected[0];
    QCOMPARE(fileLines(logPath()).mid(1), fileExpected);

    QCOMPARE(alarms.count(), alarm ? 1 : 0);
    if (alarm)
        QCOMPARE(alarms.objects.at(0), object);
}

void TestStatusMessage::unknownCodeGivesEmptyEntry()
{
    auto* capture = new CaptureAppender;
    log4cplus::SharedAppenderPtr appender(capture);
    log4cplus::Logger logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("log"));
    logger.addAppender(appender);

    AlarmRecorder alarms(m_pLog);
    QVERIFY(m_pLog->slot_ErrorMessage(2, QStringLiteral("first")));
    m_ui.q_textMessage->setTextColor(QColor(1, 2, 3));
    QVERIFY(m_pLog->slot_ErrorMessage(7, QStringLiteral("ignored"), QStringLiteral("X::y")));
    QVERIFY(m_pLog->slot_ErrorMessage(-1, QStringLiteral("ignored")));
    logger.removeAppender(appender);

    QCOMPARE(capture->messages,
             (QStringList{QStringLiteral("[UI]Unknown error message: 7"), QStringLiteral("[UI]Unknown error message: -1")}));
    QCOMPARE(alarms.count(), 1);
    const QStringList lines = fileLines(logPath());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2), today() + QLatin1Char(' '));
    QCOMPARE(lines.at(3), today() + QLatin1Char(' '));
    const QStringList blocks = panelBlocks();
    // "first", empty, then for each unknown code an empty entry and its empty line.
    QCOMPARE(blocks.size(), 6);
    for (int i = 1; i < 6; ++i)
        QVERIFY(blocks.at(i).isEmpty());
}

void TestStatusMessage::textsAreShownAsPlainText()
{
    const QString markup = QStringLiteral("<b>bold</b> &amp; <img src=\":/icon/Add.png\"/>");
    QVERIFY(m_pLog->slot_ErrorMessage(0, markup));
    QVERIFY(m_pLog->slot_ErrorMessage(204, QStringLiteral("<i>file</i>.ini")));
    const QString plain = m_ui.q_textMessage->toPlainText();
    QVERIFY2(plain.contains(markup), qPrintable(plain));
    QVERIFY(plain.contains(QStringLiteral("--File: <i>file</i>.ini")));
    QVERIFY(!m_ui.q_textMessage->toHtml().contains(QStringLiteral("<img")));
}

void TestStatusMessage::twoArgumentSlotIsTheSame()
{
    AlarmRecorder alarms(m_pLog);
    QVERIFY(m_pLog->slot_ErrorMessage(205, QStringLiteral("a.xml")));
    QVERIFY(m_pLog->slot_ErrorMessage(205, QStringLiteral("a.xml"), QStringLiteral("Some::where")));
    QCOMPARE(alarms.count(), 2);
    const QStringList lines = fileLines(logPath());
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1).section(QLatin1Char(' '), 2), lines.at(2).section(QLatin1Char(' '), 2));
    const QStringList blocks = panelBlocks();
    QCOMPARE(blocks.size(), 4);
    QCOMPARE(blocks.at(0).mid(5), blocks.at(2).mid(5));
}

void TestStatusMessage::rollsOverEveryTwoHundredMessagesPastFiveMiB()
{
    // The message counter runs for the whole process, so first find where its period ends:
    // with the file past 5 MiB, the roll-over happens within 200 messages.
    QVERIFY(QFile::resize(logPath(), QStatusMessage::RollOverSize + 1024 * 1024));
    QFile stale(oldLogPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("an older generation\n");
    stale.close();
    int sent = 0;
    while (QFileInfo(logPath()).size() > QStatusMessage::RollOverSize) {
        QVERIFY(sent < QStatusMessage::RollOverCheckInterval);
        QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("m%1").arg(sent, 3, 10, QLatin1Char('0'))));
        ++sent;
    }
    // The message that completed the period is the last line of the older generation, which
    // replaced the earlier loguser.txt.1; the new file is empty.
    QVERIFY(QFileInfo(oldLogPath()).size() > QStatusMessage::RollOverSize);
    QVERIFY(fileLines(oldLogPath()).last().endsWith(QStringLiteral(" m%1").arg(sent - 1, 3, 10, QLatin1Char('0'))));
    QCOMPARE(QFileInfo(logPath()).size(), 0);

    // Every line is "yyyy-MM-dd hh:mm mNNN": 22 bytes. A file that reaches exactly 5 MiB with
    // the 200th message stays as it is ...
    const qint64 lineBytes = 22;
    QVERIFY(QFile::resize(logPath(), QStatusMessage::RollOverSize - 200 * lineBytes));
    for (int i = 0; i < 200; ++i)
        QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'))));
    QCOMPARE(QFileInfo(logPath()).size(), QStatusMessage::RollOverSize);

    // ... one byte more and it rolls over after the 200th message, not before.
    QVERIFY(QFile::resize(logPath(), QStatusMessage::RollOverSize - 200 * lineBytes + 1));
    const qint64 olderSize = QFileInfo(oldLogPath()).size();
    for (int i = 0; i < 199; ++i)
        QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0'))));
    QCOMPARE(QFileInfo(oldLogPath()).size(), olderSize);
    QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("p199")));
    QCOMPARE(QFileInfo(oldLogPath()).size(), QStatusMessage::RollOverSize + 1);
    QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("q000")));
    const QStringList fresh = fileLines(logPath());
    QCOMPARE(fresh.size(), 1);
    QVERIFY(fresh.at(0).endsWith(QStringLiteral(" q000")));
    // No start line is written into the new file, and the panel showed every message.
    QVERIFY(m_ui.q_textMessage->toPlainText().contains(QStringLiteral(" p199\n")));
}

void TestStatusMessage::unopenableLogKeepsThePanel()
{
    releaseAll();
    QVERIFY(QFile::remove(logPath()));
    // A folder where the file should be: it cannot be opened, whoever runs the test.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("loguser.txt")));
    m_ui.q_textMessage->clear();

    m_pLog = QStatusMessage::GetInstance(&m_ui, m_window.get());
    QVERIFY(m_pLog);
    QCOMPARE(m_pLog->Initialize(), false);
    // The failure itself is shown, and later messages still reach the panel.
    QVERIFY(m_ui.q_textMessage->toPlainText().contains(QStringLiteral("File can't be opened.\n--File: ") + logPath()));
    QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("still shown")));
    QVERIFY(m_ui.q_textMessage->toPlainText().contains(QStringLiteral(" still shown")));
    QVERIFY(QFileInfo(logPath()).isDir());
}

void TestStatusMessage::unreopenableLogAfterRollOverKeepsThePanel()
{
    // Reach the end of a counting period first (see the roll-over test).
    QVERIFY(QFile::resize(logPath(), QStatusMessage::RollOverSize + 10));
    int sent = 0;
    while (!QFileInfo::exists(oldLogPath())) {
        QVERIFY(sent < QStatusMessage::RollOverCheckInterval);
        QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("x")));
        ++sent;
    }
    QVERIFY(QFile::remove(oldLogPath()));
    QVERIFY(QFile::resize(logPath(), QStatusMessage::RollOverSize + 10));
    for (int i = 0; i < QStatusMessage::RollOverCheckInterval - 1; ++i)
        QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("y")));

    // Before the 200th message the open file is moved away and folders take both names: the
    // older generation cannot be replaced and loguser.txt cannot be opened again.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("loguser.txt.1/blocker")));
    QVERIFY(QFile::rename(logPath(), m_dir->filePath(QStringLiteral("moved.txt"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("loguser.txt")));

    m_ui.q_textMessage->clear();
    QCOMPARE(m_pLog->slot_ErrorMessage(2, QStringLiteral("the last one")), false);
    // The message is shown all the same, and the colour is back to light gray.
    QVERIFY(m_ui.q_textMessage->toPlainText().contains(QStringLiteral(" the last one")));
    QCOMPARE(m_ui.q_textMessage->textColor(), kInfo);
    QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("later")));
    QVERIFY(m_ui.q_textMessage->toPlainText().contains(QStringLiteral(" later")));
    // The message that completed the period was written before the roll-over was tried.
    QVERIFY(fileLines(m_dir->filePath(QStringLiteral("moved.txt"))).last().endsWith(QStringLiteral(" the last one")));
}

void TestStatusMessage::referenceCounting()
{
    QStatusMessage* second = QStatusMessage::GetInstance(&m_ui, m_window.get());
    QCOMPARE(second, m_pLog);
    QCOMPARE(fileLines(logPath()).size(), 1);
    QCOMPARE(second->Release(), 1);
    QCOMPARE(m_pLog->Release(), 0);
    m_pLog = QStatusMessage::GetInstance(&m_ui, m_window.get());
    QVERIFY(m_pLog);
    const QStringList lines = fileLines(logPath());
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1).endsWith(QStringLiteral(" the software started.")));
    QCOMPARE(m_pLog->AddRef(), 2);
    QCOMPARE(m_pLog->Release(), 1);
}

void TestStatusMessage::deletedWithTheWindow()
{
    // The window is the user log's parent: deleting it while a reference is still held takes the
    // user log with it, and the next GetInstance() builds a new one instead of using the old.
    m_window.reset();
    m_pLog = nullptr;
    m_window.reset(new QMainWindow);
    m_ui.setupUi(m_window.get());
    m_pLog = QStatusMessage::GetInstance(&m_ui, m_window.get());
    QVERIFY(m_pLog);
    QVERIFY(m_pLog->slot_ErrorMessage(0, QStringLiteral("after")));
    QVERIFY(m_ui.q_textMessage->toPlainText().contains(QStringLiteral(" after")));
    QCOMPARE(fileLines(logPath()).size(), 3);
}

QTEST_MAIN(TestStatusMessage)
#include "tst_ui_statusmessage.moc"
