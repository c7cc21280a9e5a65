/*
 * Tests the page's two export buttons. The system log export copies the program's log files into a
 * log folder under a chosen folder. The alarm export copies alarmlog.txt to a chosen file and then
 * offers to open it. DialogAnswers records the captions, titles and texts of the dialogs and
 * supplies a preset folder or path; an empty one is used for a cancelled dialog. OpenedFiles
 * catches file URLs handed to QDesktopServices, and QSignalSpy on signal_ErrorMessage counts
 * reported errors.
 */
#include "InformationRig.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

using ErrorSignal = void (QAbout::*)(int, QString, QString);
// Names the exact (int, QString, QString) signature, so the spy's arguments 0 to 2 are the code
// and the two texts.
const ErrorSignal kErrorSignal = QOverload<int, QString, QString>::of(&QAbout::signal_ErrorMessage);

// The export is the alarm log's bytes as they are: UTF-8 with letters of any script, and each
// line end as it stands (the second record's came from another system).
const QByteArray kAlarmLog = "No.\tDate\t\tTime\t\tContents\n"
                             "12\t2020-01-02\t03:04:05\t\tA\tB\r\n"
                             "13\t2020-01-02\t03:04:06\t\t"
                             "\xE5\x96\xB7\xE5\xA4\xB4\xE6\xB8\xA9\xE5\xBA\xA6\xE8\xBF\x87\xE9\xAB\x98\n"
                             "14\t2020-01-02\t03:04:07\t\t\xC3\x89" "chec de la t\xC3\xAA" "te\tsignal re\xC3\xA7" "u\n";

// Records the files handed to the desktop to be opened.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Routes every file: URL passed to QDesktopServices::openUrl to open() instead of the desktop.
    // The destructor removes the handler so later tests are not affected.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A page set up over kAlarmLog, and a folder to export into.
class AlarmExportRig : public InformationRig {
    // Declared before path, so the temporary folder exists when path is built from it in the
    // constructor's initializer list.
    QTemporaryDir m_chosen;
    bool m_ready = false;

public:
    AlarmExportRig() : path(m_chosen.path() + QStringLiteral("/alarms.txt"))
    {
        // The && chain stops at the first failing step, so initialize() is not called when the
        // seed write fails. ready() then reports false.
        m_ready = ok() && WriteBytes(file("alarmlog.txt"), kAlarmLog) && initialize() == 0;
    }
    bool ready() const { return m_ready; }
    // Hidden files are listed too, so a leftover temporary file beside the export would show up.
    QStringList chosenFolder() const { return QDir(m_chosen.path()).entryList(QDir::Files | QDir::Hidden); }

    const QString path;
};

} // namespace

class TestInformationExport : public QObject {
    Q_OBJECT

private slots:
    void logExportKeepsOtherFiles();
    void logExportWithAFailedCopy();
    void logExportWithoutPrinterOrFolder_data();
    void logExportWithoutPrinterOrFolder();
    void alarmExport_data();
    void alarmExport();
    void alarmExportReplacesAChosenFile();
    void failedAlarmExport_data();
    void failedAlarmExport();
    void cancelledAlarmExport();

private:
    // The program's log files and a few that are no log files.
    static void WriteLogs(InformationRig& rig);
    // The files a log export is expected to copy, in the form sorted for comparison with the
    // target listing.
    static const QStringList kLogs;
};

const QStringList TestInformationExport::kLogs{"logrd.txt", "logrd.txt.1", "loguser.txt", "loguser.txt.1"};

void TestInformationExport::WriteLogs(InformationRig& rig)
{
    for (const QString& name : kLogs) {
        if (name != QLatin1String("logrd.txt")) // the program log writes its own
            QVERIFY(WriteBytes(rig.program().path() + '/' + name, "log " + name.toUtf8() + "\n"));
    }
    // catalog.txt has "log" inside its name. Its absence from the expected listing shows that the
    // export does not pick files by that substring.
    QVERIFY(WriteBytes(rig.file("notes.txt"), "not a log\n"));
    QVERIFY(WriteBytes(rig.file("catalog.txt"), "not a log\n"));
}

void TestInformationExport::logExportKeepsOtherFiles()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    WriteLogs(rig);
    QTemporaryDir chosen;
    // The target already holds a subfolder, an unrelated file and a stale loguser.txt. The export
    // must keep the first two and overwrite the third with the current log.
    QVERIFY(QDir(chosen.path()).mkpath(QStringLiteral("log/keep")));
    const QString target = chosen.path() + QStringLiteral("/log/");
    QVERIFY(WriteBytes(target + "old.txt", "earlier export\n"));
    QVERIFY(WriteBytes(target + "loguser.txt", "earlier user log\n"));

    DialogAnswers answers(chosen.path());
    rig.click("q_btnOperlogogExport");
    QCOMPARE(answers.fileCaptions, QStringList{QStringLiteral("保存于...")});
    QCOMPARE(answers.messageTitles, QStringList{"Tip"});
    QCOMPARE(answers.messageTexts, QStringList{"Export log successfully"});

    QStringList expected = kLogs;
    expected << QStringLiteral("old.txt");
    expected.sort();
    QCOMPARE(QDir(target).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& name : kLogs)
        QCOMPARE(ReadBytes(target + name), ReadBytes(rig.program().path() + '/' + name));
    QCOMPARE(ReadBytes(target + "old.txt"), QByteArray("earlier export\n"));
    QVERIFY(QFileInfo(target + "keep").isDir());
}

void TestInformationExport::logExportWithAFailedCopy()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    WriteLogs(rig);
    QTemporaryDir chosen;
    // A folder in the way of one copy, not the last one.
    QVERIFY(QDir(chosen.path()).mkpath(QStringLiteral("log/logrd.txt.1")));

    DialogAnswers answers(chosen.path());
    // A folder in place of one target makes that copy fail. The whole export is then reported as
    // failed, yet the loop below expects the other copies to have been made.
    rig.click("q_btnOperlogogExport");
    QCOMPARE(answers.messageTexts, QStringList{"Export log failed"});
    for (const char* name : {"logrd.txt", "loguser.txt", "loguser.txt.1"}) {
        QVERIFY(QFileInfo::exists(chosen.path() + "/log/" + name));
        QCOMPARE(ReadBytes(chosen.path() + "/log/" + name), ReadBytes(rig.program().path() + '/' + name));
    }
}

void TestInformationExport::logExportWithoutPrinterOrFolder_data()
{
    QTest::addColumn<int>("printerId");
    QTest::addColumn<bool>("cancel");
    // The data rows cover a printer ID of -1, one of 251, and a cancelled folder dialog. In each
    // case the folder dialog appears once, with no message and no log folder.
    QTest::newRow("no printer in use") << -1 << false;
    QTest::newRow("printer ID out of range") << 251 << false;
    QTest::newRow("folder dialog cancelled") << 6 << true;
}

void TestInformationExport::logExportWithoutPrinterOrFolder()
{
    QFETCH(int, printerId);
    QFETCH(bool, cancel);
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    WriteLogs(rig);
    // Set after initialize(), so the export reads the changed global.
    g_nPrinterId = printerId;
    QTemporaryDir chosen;

    // An empty path acts as a cancelled folder dialog.
    DialogAnswers answers(cancel ? QString() : chosen.path());
    rig.click("q_btnOperlogogExport");
    QCOMPARE(answers.fileCaptions.size(), 1);
    QVERIFY(answers.messageTitles.isEmpty());
    QVERIFY(!QFile::exists(chosen.path() + QStringLiteral("/log")));
}

void TestInformationExport::alarmExport_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("open it") << 1 << true;
    QTest::newRow("leave it") << 2 << false;
}

void TestInformationExport::alarmExport()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    AlarmExportRig rig;
    QVERIFY(rig.ready());
    const QString& path = rig.path;
    OpenedFiles files;
    QSignalSpy errors(rig.page(), kErrorSignal);

    // Non-ASCII text shows that the record reaches the file as UTF-8 and the export copies those
    // bytes unchanged.
    QString received = QStringLiteral("\u00C9chec du capteur, re\u00E7u \u0394");
    rig.page()->slot_AlarmInfo(received);
    const QByteArray log = ReadBytes(rig.file("alarmlog.txt"));
    QVERIFY(log.startsWith(kAlarmLog));
    QVERIFY(log.endsWith("\t\t\xC3\x89" "chec du capteur, re\xC3\xA7" "u \xCE\x94\n"));

    DialogAnswers answers(path);
    // Answer 1 is the open choice and 2 the leave choice, following the data row names.
    answers.messageAnswer = answer;
    rig.click("q_btnAlarmMGT");
    // The Excel notice comes before the question, and the question's trailing spaces are part of
    // the expected text.
    QCOMPARE(answers.messageTitles, (QStringList{"Export Tips", "Export Finished"}));
    QCOMPARE(answers.messageTexts, (QStringList{"Excel is not detected, the export file will be saved as txt format.",
                                                "Open the exported file?       "}));
    QCOMPARE(answers.fileCaptions, QStringList{"Save as"});
    QCOMPARE(answers.fileFilters, QStringList{QStringLiteral("Txt文件(*.txt)")});
    // The export must equal the log byte for byte, including the CR LF line end in the seed.
    QCOMPARE(ReadBytes(path), log);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(files.urls, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
}

void TestInformationExport::alarmExportReplacesAChosenFile()
{
    AlarmExportRig rig;
    QVERIFY(rig.ready());
    const QString& path = rig.path;
    QVERIFY(WriteBytes(path, "an earlier export\n"));

    DialogAnswers answers(path);
    answers.messageAnswer = 2;
    // The slot returns true once a file was chosen, whatever the outcome after that.
    QVERIFY(rig.page()->slot_ErrLogsExport());
    // Choosing an existing file raises one replace question, which DialogAnswers confirms.
    QCOMPARE(answers.replaceQuestions, 1);
    QCOMPARE(answers.messageTitles.last(), QStringLiteral("Export Finished"));
    QCOMPARE(ReadBytes(path), kAlarmLog);
}

void TestInformationExport::failedAlarmExport_data()
{
    QTest::addColumn<bool>("readOnlyTarget");
    // Someone marked the file to be kept: the confirmed replace does not overrule that.
    QTest::newRow("read-only file chosen") << true;
    QTest::newRow("alarm log gone") << false;
}

void TestInformationExport::failedAlarmExport()
{
    QFETCH(bool, readOnlyTarget);
    AlarmExportRig rig;
    QVERIFY(rig.ready());
    const QString& path = rig.path;
    QVERIFY(WriteBytes(path, "an earlier export\n"));
    // Either the target cannot be written or the source is gone; both must produce the same
    // failure report.
    if (readOnlyTarget)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    else
        QVERIFY(QFile::remove(rig.file("alarmlog.txt")));
    QSignalSpy errors(rig.page(), kErrorSignal);

    DialogAnswers answers(path);
    // A failed export is reported; the slot answers false only for a cancelled dialog.
    QVERIFY(rig.page()->slot_ErrLogsExport());
    QCOMPARE(answers.messageTitles, (QStringList{"Export Tips", "Tip"}));
    QCOMPARE(answers.messageTexts.last(), QStringLiteral("Export alarm log file failed"));
    QCOMPARE(ReadBytes(path), QByteArray("an earlier export\n"));
    // Only alarms.txt remains in the chosen folder, so a failed export leaves no temporary file
    // beside it.
    QCOMPARE(rig.chosenFolder(), QStringList{"alarms.txt"});
    QCOMPARE(errors.count(), 1);
    // Code 2, the same value the printer.ini and printer list failures carry in the printer list
    // tests.
    QCOMPARE(errors.at(0).at(0).toInt(), 2);
    QVERIFY2(errors.at(0).at(1).toString().startsWith("Failed to export the alarm log to " + path),
             qPrintable(errors.at(0).at(1).toString()));
}

void TestInformationExport::cancelledAlarmExport()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    // With no path set, the file dialog counts as cancelled. Only the Excel notice appears, and
    // the slot returns false.
    DialogAnswers answers;
    QVERIFY(!rig.page()->slot_ErrLogsExport());
    QCOMPARE(answers.messageTitles, QStringList{"Export Tips"});
    QCOMPARE(answers.fileCaptions.size(), 1);
}

QTEST_MAIN(TestInformationExport)
#include "tst_information_export.moc"
