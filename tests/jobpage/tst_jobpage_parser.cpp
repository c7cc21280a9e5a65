// The job list file: default file, values kept exactly, which jobs load, positions of jobs next
// to elements that do not load, result codes, batches, unusable files and failed saves.

#include "InterruptedSave.h"
#include "JobPageTestSupport.h"
#include "PrnFileInfo.h"
#include "QPrnFileXMLParser.h"

#include <QtTest>


namespace {

// A changes value equal to this marker makes PendingJob leave that attribute out of the element,
// which is how a row builds a job that lacks one attribute, such as Margin.
const char* const kDrop = "<drop>";

// A pending Job element with every attribute; changes replace values, kDrop leaves one out.
QString PendingJob(const QString& path, const QMap<QString, QString>& changes = {})
{
    // Attributes are written in this order, and each default is the text that goes into the file.
    // The "all jobs" row shows that an element built only from these defaults loads as a pending
    // job.
    QList<QPair<QString, QString>> attrs = {
        {"RIPSoft", "0"},      {"FilePathName", path}, {"IsCopyPrt", "0"},    {"XCopyNum", "0"},
        {"YCopyNum", "0"},     {"XCopyGap", "0"},      {"YCopyGap", "0"},     {"YCycleByCopy", "1"},
        {"YCycleLength", "100"}, {"YCycleTimes", "1"}, {"YCycleSpace", "0"},  {"XCycleByCopy", "1"},
        {"XCycleLength", "0"}, {"XCycleTimes", "1"},   {"XCycleSpace", "0"},  {"Margin", "0.5"},
        {"PrintMode", "4"},    {"TotalPrinted", "0"},
    };
    QString text = QStringLiteral("<Job");
    for (const auto& a : attrs) {
        // A changes entry replaces the default only for a name that appears in attrs, so an entry
        // with any other name is dropped without notice.
        const QString value = changes.value(a.first, a.second);
        if (value != QLatin1String(kDrop))
            text += QStringLiteral(" %1=\"%2\"").arg(a.first, value);
    }
    return text + QStringLiteral("/>");
}

// Builds a finished-list element with only RIPSoft, FilePathName and LatestPrinted, plus the two
// date attributes unless withDate is false. The "finished rules" row shows that a finished job
// without its date attributes still loads.
QString FinishedJob(const QString& path, const QString& ripSoft = QStringLiteral("0"),
                    const QString& latest = QStringLiteral("100"), bool withDate = true)
{
    QString text = QStringLiteral("<Job RIPSoft=\"%1\" FilePathName=\"%2\" LatestPrinted=\"%3\"")
                       .arg(ripSoft, path, latest);
    // The date value keeps its trailing space, and the tests compare it exactly as written.
    if (withDate)
        text += QStringLiteral(" PrintDate=\"2024-05-06 \" PrintTime=\"07:08:09\"");
    return text + QStringLiteral("/>");
}

// Wraps the two fragments in the UTF-8 declaration and the PrnList root, in the order given, so a
// row can put the finished list first. It returns UTF-8 bytes for WriteText.
QByteArray JobListXml(const QString& printing, const QString& finished)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrnList>\n") + printing + QLatin1Char('\n')
            + finished + QStringLiteral("\n</PrnList>\n"))
        .toUtf8();
}

// Keeps only each job's file name without its folder, in list order, so one comparison checks both
// which jobs loaded and their order.
QStringList BaseNames(const QList<_PRNFILE_INFO>& jobs)
{
    QStringList names;
    for (const _PRNFILE_INFO& job : jobs)
        names << job.PrnFileInfo.fileName();
    return names;
}

// Fills every pending and finished field with values that are hard to store exactly
// (123.456789012345, 1e-7, 1/3, a negative XCycleTimes of -2), so one job can go to either list
// and a reload shows whether any digit or sign was lost.
_PRNFILE_INFO SampleJob(const QString& path)
{
    _PRNFILE_INFO job;
    job.PrnFileInfo = QFileInfo(path);
    job.RIPSoft = 0;
    job.nFileState = PrnStateNew;
    job.YCycleByCopy = false;
    job.YCycleLength = 123.456789012345;
    job.YCycleTimes = 3;
    job.YCycleSpace = 0.1;
    job.XCycleByCopy = true;
    job.XCycleLength = 1e-7;
    job.XCycleTimes = -2;
    job.XCycleSpace = 2.5;
    job.Margin = 1.0 / 3.0;
    job.IsCopyPrt = true;
    job.XCopyNum = 4;
    job.YCopyNum = 5;
    job.XCopyGap = 12.75;
    job.YCopyGap = 0.3;
    job.PrintMode = 8;
    job.TotalPrinted = 250.5;
    job.LatestPrinted = 50.5;
    job.PrintDate = QStringLiteral("2024-01-02 ");
    job.PrintTime = QStringLiteral("03:04:05");
    return job;
}

} // namespace

// Each test gets a new program folder from init. Every parser made by LoadFresh is a child of
// m_owner, so it stays alive until cleanup deletes it.
class TestParser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartCreatesDefaultFile();
    void valuesSurviveAReload();
    void finishedJobsStoreFiveAttributes();
    void loadRules_data();
    void loadRules();
    void fileStates_data();
    void fileStates();
    void refusedOperationsWriteNothing_data();
    void refusedOperationsWriteNothing();
    void jobsThatDidNotLoadKeepTheirElements();
    void batchSavesOnce();
    void unusableFileIsNeverWritten_data();
    void unusableFileIsNeverWritten();
    void failedSaveLeavesTheOldFile();
    void declarationIsOurOwn();
    void saveThatWouldNotLoadIsRefused();
    void leftoversOfInterruptedSavesRemoved();

private:
    // Loads the job list file of the program folder into a new parser and two lists.
    QPrnFileXMLParser* LoadFresh(QList<_PRNFILE_INFO>* pPrinting, QList<_PRNFILE_INFO>* pFinished,
                                 int* pInit = nullptr, int* pLists = nullptr);

    // Recreated for every test, so the job list file is absent when a test starts unless the test
    // writes one.
    ProgramFolder* m_program = nullptr;
    // Parent of every parser LoadFresh creates; the tests never delete a parser themselves.
    QObject m_owner;
};

void TestParser::init()
{
    m_program = new ProgramFolder;
    QVERIFY(m_program->ok());
}

void TestParser::cleanup()
{
    // Parsers are deleted before the folder they read and write.
    qDeleteAll(m_owner.children());
    delete m_program;
    m_program = nullptr;
}

QPrnFileXMLParser* TestParser::LoadFresh(QList<_PRNFILE_INFO>* pPrinting, QList<_PRNFILE_INFO>* pFinished,
                                         int* pInit, int* pLists)
{
    // Owned by m_owner, so callers only use the returned pointer.
    auto* parser = new QPrnFileXMLParser(&m_owner);
    const int nInit = parser->Initialize();
    // LoadJobLists runs only when Initialize returned 0; otherwise the lists result is -1, which
    // the unusable-file rows expect for a file that fails to initialize.
    const int nLists = nInit == 0 ? parser->LoadJobLists(pPrinting, pFinished) : -1;
    if (pInit)
        *pInit = nInit;
    if (pLists)
        *pLists = nLists;
    return parser;
}

void TestParser::firstStartCreatesDefaultFile()
{
    // The folder starts with no job list file, and DefaultPath must name the file inside this
    // program folder.
    QVERIFY(!QFile::exists(m_program->jobListPath()));
    QCOMPARE(QPrnFileXMLParser::DefaultPath(), m_program->jobListPath());

    QList<_PRNFILE_INFO> printing, finished;
    int nInit = -1, nLists = -1;
    QPrnFileXMLParser* parser = LoadFresh(&printing, &finished, &nInit, &nLists);
    QCOMPARE(nInit, 0);
    QCOMPARE(nLists, 0);
    QVERIFY(printing.isEmpty());
    QVERIFY(finished.isEmpty());
    QCOMPARE(parser->XmlPath(), m_program->jobListPath());

    // Initialize itself wrote the default file, with Count "0" on both lists and the UTF-8
    // declaration.
    const StoredFile stored = ReadStored(m_program->jobListPath());
    QVERIFY(stored.wellFormed);
    QCOMPARE(stored.printing.count, QStringLiteral("0"));
    QCOMPARE(stored.finished.count, QStringLiteral("0"));
    QVERIFY(stored.printing.childNames.isEmpty());
    QVERIFY(ReadBytes(m_program->jobListPath()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void TestParser::valuesSurviveAReload()
{
    // rip writes a real file that can be opened, while missing only names a path that does not
    // exist.
    const QString path = m_program->rip(QStringLiteral("values.prn"));
    QList<_PRNFILE_INFO> printing, finished;
    QPrnFileXMLParser* parser = LoadFresh(&printing, &finished);
    const _PRNFILE_INFO job = SampleJob(path);
    QCOMPARE(parser->AddJob(job, QPrnFileXMLParser::PrintingList), 0);
    _PRNFILE_INFO notOpened = SampleJob(m_program->missing(QStringLiteral("gone.prn")));
    // All bits set; the file keeps it as the decimal 4294967295 rather than -1.
    notOpened.RIPSoft = 0xFFFFFFFFu;
    // AddJob accepts and writes this job even though it will not load again, so the stored count
    // is 2.
    QCOMPARE(parser->AddJob(notOpened, QPrnFileXMLParser::PrintingList), 0);

    const StoredFile stored = ReadStored(m_program->jobListPath());
    QCOMPARE(stored.printing.count, QStringLiteral("2"));
    // CompareStoredPending returns an empty string when every stored attribute matches the job.
    QCOMPARE(CompareStoredPending(job, stored.printing.jobs.at(0)), QString());
    QCOMPARE(stored.printing.jobs.at(1).value(QStringLiteral("RIPSoft")), QStringLiteral("4294967295"));

    // A job whose file did not open when it was added is not loaded again.
    QList<_PRNFILE_INFO> printing2, finished2;
    LoadFresh(&printing2, &finished2);
    QCOMPARE(printing2.size(), 1);
    const _PRNFILE_INFO& loaded = printing2.at(0);
    QCOMPARE(loaded.PrnFileInfo.absoluteFilePath(), path);
    // The state is worked out again from the file on load rather than read from the list file, so
    // a readable file comes back as PrnStateNew.
    QCOMPARE(loaded.RIPSoft, 0u);
    QCOMPARE(loaded.nFileState, int(PrnStateNew));
    QCOMPARE(loaded.YCycleByCopy, job.YCycleByCopy);
    // Values such as 1/3, 1e-7 and 123.456789012345 must come back as the same doubles, so the
    // writer must keep enough digits.
    QCOMPARE(loaded.YCycleLength, job.YCycleLength);
    QCOMPARE(loaded.YCycleTimes, job.YCycleTimes);
    QCOMPARE(loaded.YCycleSpace, job.YCycleSpace);
    QCOMPARE(loaded.XCycleByCopy, job.XCycleByCopy);
    QCOMPARE(loaded.XCycleLength, job.XCycleLength);
    QCOMPARE(loaded.XCycleTimes, job.XCycleTimes);
    QCOMPARE(loaded.XCycleSpace, job.XCycleSpace);
    QCOMPARE(loaded.Margin, job.Margin);
    QCOMPARE(loaded.IsCopyPrt, job.IsCopyPrt);
    QCOMPARE(loaded.XCopyNum, job.XCopyNum);
    QCOMPARE(loaded.YCopyNum, job.YCopyNum);
    QCOMPARE(loaded.XCopyGap, job.XCopyGap);
    QCOMPARE(loaded.YCopyGap, job.YCopyGap);
    QCOMPARE(loaded.PrintMode, job.PrintMode);
    QCOMPARE(loaded.TotalPrinted, job.TotalPrinted);
    // Not stored for a pending job.
    QCOMPARE(loaded.LatestPrinted, 0.0);
    QVERIFY(loaded.PrintDate.isEmpty());
    QVERIFY(loaded.PreviewFileInfo.filePath().isEmpty());
    // The header width comes from reading the rip file at load time, so it matches the smallLayout
    // that rip() used.
    QCOMPARE(loaded.PrtHeader.nWidth, ProgramFolder::smallLayout().width);
}

void TestParser::finishedJobsStoreFiveAttributes()
{
    const QString path = m_program->rip(QStringLiteral("done.prt"));
    QList<_PRNFILE_INFO> printing, finished;
    QPrnFileXMLParser* parser = LoadFresh(&printing, &finished);
    // SampleJob fills every setting, but a finished job is written with only the five attributes
    // checked below.
    QCOMPARE(parser->AddJob(SampleJob(path), QPrnFileXMLParser::FinishedList), 0);
    QCOMPARE(parser->JobCount(QPrnFileXMLParser::FinishedList), 1);
    QCOMPARE(parser->JobCount(QPrnFileXMLParser::PrintingList), 0);

    const StoredFile stored = ReadStored(m_program->jobListPath());
    QCOMPARE(stored.finished.count, QStringLiteral("1"));
    QCOMPARE(stored.printing.count, QStringLiteral("0"));
    const QMap<QString, QString> attrs = stored.finished.jobs.at(0);
    // QMap keys come out sorted, so this list is alphabetical and not in the order of the file.
    QCOMPARE(attrs.keys(), (QStringList{"FilePathName", "LatestPrinted", "PrintDate", "PrintTime", "RIPSoft"}));
    QCOMPARE(attrs.value("LatestPrinted").toDouble(), 50.5);
    QCOMPARE(attrs.value("PrintDate"), QStringLiteral("2024-01-02 "));
    QCOMPARE(attrs.value("PrintTime"), QStringLiteral("03:04:05"));

    QList<_PRNFILE_INFO> printing2, finished2;
    LoadFresh(&printing2, &finished2);
    QCOMPARE(finished2.size(), 1);
    QCOMPARE(finished2.at(0).LatestPrinted, 50.5);
    QCOMPARE(finished2.at(0).PrintDate, QStringLiteral("2024-01-02 "));
    // Like pending jobs, the state comes from the file at load time; done.prt exists, so it is
    // PrnStateNew.
    QCOMPARE(finished2.at(0).nFileState, int(PrnStateNew));
    // The settings of a finished job are not kept.
    QCOMPARE(finished2.at(0).PrintMode, 0);
}

// Each row gives the two list fragments written to the file and the file names expected in each
// loaded list. The finished list is the same in most rows, so a fault in the pending list shows up
// without touching it.
void TestParser::loadRules_data()
{
    QTest::addColumn<QString>("printing");
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QStringList>("expectedPrinting");
    QTest::addColumn<QStringList>("expectedFinished");

    const QString a = PendingJob("/jobs/a.prn");
    const QString b = PendingJob("/jobs/b.prn");
    const QString f = FinishedJob("/jobs/f.prn");
    const QString finishedF = "<FinishedList Count=\"1\">" + f + "</FinishedList>";
    const QStringList ab{"a.prn", "b.prn"};

    // Count counts Job elements in order, including ones that are skipped, and loading stops at
    // Count, at the list's end, or at the first node that is not a Job.
    QTest::newRow("all jobs") << "<PrintingList Count=\"2\">" + a + b + "</PrintingList>" << finishedF << ab
                              << QStringList{"f.prn"};
    // The list that stops early does not keep the other list from loading.
    QTest::newRow("count above the jobs") << "<PrintingList Count=\"3\">" + a + b + "</PrintingList>" << finishedF
                                          << ab << QStringList{"f.prn"};
    QTest::newRow("count below the jobs") << "<PrintingList Count=\"1\">" + a + b + "</PrintingList>" << finishedF
                                          << QStringList{"a.prn"} << QStringList{"f.prn"};
    // With no usable Count the pending list loads nothing, yet LoadJobLists still returns 0 and
    // the finished list loads.
    QTest::newRow("count missing") << "<PrintingList>" + a + "</PrintingList>" << finishedF << QStringList()
                                   << QStringList{"f.prn"};
    QTest::newRow("count not a number") << "<PrintingList Count=\"two\">" + a + b + "</PrintingList>" << finishedF
                                        << QStringList() << QStringList{"f.prn"};
    // The first element has RIPSoft all ones and is skipped, but it still uses up one of the two
    // counted places; b, the second element, loads.
    QTest::newRow("not opened when added")
        << "<PrintingList Count=\"2\">" + PendingJob("/jobs/a.prn", {{"RIPSoft", "4294967295"}}) + b + "</PrintingList>"
        << finishedF << QStringList{"b.prn"} << QStringList{"f.prn"};
    QTest::newRow("attribute missing")
        << "<PrintingList Count=\"2\">" + PendingJob("/jobs/a.prn", {{"Margin", kDrop}}) + b + "</PrintingList>"
        << finishedF << QStringList{"b.prn"} << QStringList{"f.prn"};
    // "1,5" is rejected as a number, and so is "true" for a flag below; either way the whole
    // element is skipped.
    QTest::newRow("decimal comma")
        << "<PrintingList Count=\"2\">" + a + PendingJob("/jobs/b.prn", {{"XCopyGap", "1,5"}}) + "</PrintingList>"
        << finishedF << QStringList{"a.prn"} << QStringList{"f.prn"};
    QTest::newRow("flag not a number")
        << "<PrintingList Count=\"2\">" + a + PendingJob("/jobs/b.prn", {{"IsCopyPrt", "true"}}) + "</PrintingList>"
        << finishedF << QStringList{"a.prn"} << QStringList{"f.prn"};
    // Count 3 is not reached: the foreign element, and the comment in the next row, stop reading,
    // so b after it is never looked at.
    QTest::newRow("foreign element ends the list")
        << "<PrintingList Count=\"3\">" + a + "<Other/>" + b + "</PrintingList>" << finishedF << QStringList{"a.prn"}
        << QStringList{"f.prn"};
    QTest::newRow("comment ends the list")
        << "<PrintingList Count=\"3\">" + a + "<!-- note -->" + b + "</PrintingList>" << finishedF
        << QStringList{"a.prn"} << QStringList{"f.prn"};
    // Only the first PrintingList is read; b in the second list never loads.
    QTest::newRow("second pending list ignored")
        << "<PrintingList Count=\"1\">" + a + "</PrintingList><PrintingList Count=\"1\">" + b + "</PrintingList>"
        << finishedF << QStringList{"a.prn"} << QStringList{"f.prn"};
    // f1 (RIPSoft all ones) and f2 (LatestPrinted "x") are skipped, while f3 loads without its
    // date attributes.
    QTest::newRow("finished rules")
        << "<PrintingList Count=\"0\"/>"
        << "<FinishedList Count=\"4\">" + FinishedJob("/jobs/f1.prn", "4294967295") + FinishedJob("/jobs/f2.prn", "0", "x")
               + FinishedJob("/jobs/f3.prn", "0", "12.5", false) + FinishedJob("/jobs/f4.prn") + "</FinishedList>"
        << QStringList() << QStringList{"f3.prn", "f4.prn"};
    // The order of the two lists under the root does not matter.
    QTest::newRow("finished list first") << finishedF << "<PrintingList Count=\"2\">" + a + b + "</PrintingList>" << ab
                                         << QStringList{"f.prn"};
}

void TestParser::loadRules()
{
    QFETCH(QString, printing);
    QFETCH(QString, finished);
    QFETCH(QStringList, expectedPrinting);
    QFETCH(QStringList, expectedFinished);

    // The file must exist before the parser is created, because Initialize reads it.
    QVERIFY(WriteText(m_program->jobListPath(), JobListXml(printing, finished)));
    const StoredFile before = ReadStored(m_program->jobListPath());

    QList<_PRNFILE_INFO> pending, done;
    int nInit = -1, nLists = -1;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done, &nInit, &nLists);
    // Both results are 0 even for rows where nothing loads; a bad element is skipped rather than
    // failing the load.
    QCOMPARE(nInit, 0);
    QCOMPARE(nLists, 0);
    QCOMPARE(BaseNames(pending), expectedPrinting);
    QCOMPARE(BaseNames(done), expectedFinished);
    // JobCount gives the number of loaded jobs, not the Count attribute read from the file.
    QCOMPARE(parser->JobCount(QPrnFileXMLParser::PrintingList), expectedPrinting.size());
    QCOMPARE(parser->JobCount(QPrnFileXMLParser::FinishedList), expectedFinished.size());

    // Written back, the file keeps every node and loads the same jobs again.
    QVERIFY(parser->Save());
    const StoredFile after = ReadStored(m_program->jobListPath());
    QCOMPARE(after.printing.childNames.size(), before.printing.childNames.size());
    QCOMPARE(after.finished.childNames.size(), before.finished.childNames.size());
    QCOMPARE(after.printing.count.toInt(), expectedPrinting.size());
    QList<_PRNFILE_INFO> pending2, done2;
    // After the save, the file must load the same names. Elements that were not loaded must
    // therefore sit where the new Count does not reach them.
    LoadFresh(&pending2, &done2);
    QCOMPARE(BaseNames(pending2), expectedPrinting);
    QCOMPARE(BaseNames(done2), expectedFinished);
}

void TestParser::fileStates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bytesPerLine");

    const riptool::RipLayout layout = ProgramFolder::smallLayout();
    // Bytes per line of one plane, rounding the bits up to whole bytes; for example, a width of 10
    // at 2 bits per pixel gives (20 + 7) / 8 = 3.
    const int planeLine = (layout.width * layout.bitsPerPixel + 7) / 8;
    QTest::newRow("whole header") << "good" << int(PrnStateNew) << layout.width << planeLine;
    // A missing file leaves both header fields zero.
    QTest::newRow("missing") << "missing" << int(PrnStateMissing) << 0 << 0;
    // 20 bytes: the width was read, the rest stays zero.
    QTest::newRow("short header") << "short" << int(PrnStateUnreadable) << layout.width << 0;
    // The path exists but is a folder, so it cannot be read as a file: unreadable, with nothing
    // read.
    QTest::newRow("cannot be opened") << "folder" << int(PrnStateUnreadable) << 0 << 0;
}

void TestParser::fileStates()
{
    QFETCH(QString, kind);
    QFETCH(int, state);
    QFETCH(int, width);
    QFETCH(int, bytesPerLine);

    // The path is taken before any file exists. The good and short cases then write a rip file
    // under the same name, and the folder case makes a directory there.
    QString path = m_program->missing(kind + QStringLiteral(".prn"));
    if (kind == QLatin1String("good")) {
        m_program->rip(kind + QStringLiteral(".prn"));
    } else if (kind == QLatin1String("short")) {
        riptool::RipLayout layout = ProgramFolder::smallLayout();
        layout.headerBytes = 20;
        m_program->rip(kind + QStringLiteral(".prn"), layout);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    // The same path goes into both lists, so each state rule is checked for a pending job and a
    // finished job alike.
    QVERIFY(WriteText(m_program->jobListPath(),
                      JobListXml("<PrintingList Count=\"1\">" + PendingJob(path) + "</PrintingList>",
                                 "<FinishedList Count=\"1\">" + FinishedJob(path) + "</FinishedList>")));

    QList<_PRNFILE_INFO> pending, done;
    LoadFresh(&pending, &done);
    // Missing and unreadable files still load as jobs; only their state marks the problem, unlike
    // a RIPSoft of all ones, which skips the element.
    QCOMPARE(pending.size(), 1);
    QCOMPARE(done.size(), 1);
    for (const _PRNFILE_INFO& job : {pending.at(0), done.at(0)}) {
        QCOMPARE(job.nFileState, state);
        // RIPSoft is 0 in every case, including the cases where nothing could be read.
        QCOMPARE(job.RIPSoft, 0u);
        QCOMPARE(job.PrtHeader.nWidth, width);
        QCOMPARE(job.PrtHeader.nBytesPerLine, bytesPerLine);
    }
}

// Columns: the call to make, the list (0 pending, 1 finished, 2 neither), the index, and the
// expected result. Every row must leave the file bytes and both counts unchanged, including the
// two rows whose expected result is 0.
void TestParser::refusedOperationsWriteNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("result");

    QTest::newRow("remove negative") << "remove" << 0 << -1 << 202;
    QTest::newRow("remove at the count") << "remove" << 0 << 2 << 205;
    QTest::newRow("remove past the count") << "remove" << 0 << 3 << 0;
    QTest::newRow("remove finished at the count") << "remove" << 1 << 1 << 205;
    QTest::newRow("remove from no list") << "remove" << 2 << 0 << 205;
    QTest::newRow("update past the end") << "update" << 0 << 2 << 0;
    QTest::newRow("update negative") << "update" << 0 << -1 << 202;
    QTest::newRow("add to no list") << "add" << 2 << 0 << 205;
}

void TestParser::refusedOperationsWriteNothing()
{
    QFETCH(QString, operation);
    QFETCH(int, list);
    QFETCH(int, index);
    QFETCH(int, result);

    QVERIFY(WriteText(m_program->jobListPath(),
                      JobListXml("<PrintingList Count=\"2\">" + PendingJob("/jobs/a.prn") + PendingJob("/jobs/b.prn")
                                     + "</PrintingList>",
                                 "<FinishedList Count=\"1\">" + FinishedJob("/jobs/f.prn") + "</FinishedList>")));
    // A byte-for-byte copy, so any rewrite is caught even if it writes the same jobs back.
    const QByteArray before = ReadBytes(m_program->jobListPath());
    QList<_PRNFILE_INFO> pending, done;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done);

    const _PRNFILE_INFO job = SampleJob(QStringLiteral("/jobs/new.prn"));
    int nResult = -1;
    if (operation == QLatin1String("remove"))
        nResult = parser->RemoveJob(index, list);
    else if (operation == QLatin1String("update"))
        nResult = parser->UpdatePrintingJob(job, index);
    else
        nResult = parser->AddJob(job, list);
    QCOMPARE(nResult, result);
    QCOMPARE(ReadBytes(m_program->jobListPath()), before);
    // Plain 0 and 1 are passed here and in the rows where the named list constants are used
    // elsewhere; the rows rely on these numbers naming the pending and finished lists.
    QCOMPARE(parser->JobCount(0), 2);
    QCOMPARE(parser->JobCount(1), 1);
}

void TestParser::jobsThatDidNotLoadKeepTheirElements()
{
    const QString skipped1 = PendingJob("/jobs/s1.prn", {{"RIPSoft", "4294967295"}});
    const QString skipped2 = PendingJob("/jobs/s2.prn", {{"Margin", kDrop}});
    const QString beyond = PendingJob("/jobs/e.prn");
    // Count 5 covers a, s1, b, s2 and c, so e is the sixth element and lies past the count: it
    // does not load even though it is valid.
    QVERIFY(WriteText(m_program->jobListPath(),
                      JobListXml("<PrintingList Count=\"5\">" + PendingJob("/jobs/a.prn") + skipped1
                                     + PendingJob("/jobs/b.prn") + skipped2 + PendingJob("/jobs/c.prn") + beyond
                                     + "</PrintingList>",
                                 "<FinishedList Count=\"2\">" + FinishedJob("/jobs/f1.prn") + FinishedJob("/jobs/f2.prn")
                                     + "</FinishedList>")));
    const StoredFile original = ReadStored(m_program->jobListPath());

    QList<_PRNFILE_INFO> pending, done;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done);
    QCOMPARE(BaseNames(pending), (QStringList{"a.prn", "b.prn", "c.prn"}));

    // The caller's indexes: 1 is b, 0 is a; the new job follows c.
    _PRNFILE_INFO b = pending.at(1);
    // Changed values must reach the element of b and come back on reload.
    b.Margin = 2.25;
    b.IsCopyPrt = true;
    // The index is b's place in the loaded list (1), not its place among the elements (third), so
    // the parser must map loaded positions onto elements and pass over the skipped ones.
    QCOMPARE(parser->UpdatePrintingJob(b, 1), 0);
    // Removing a moves b to index 0 in later calls.
    QCOMPARE(parser->RemoveJob(0, QPrnFileXMLParser::PrintingList), 0);
    const _PRNFILE_INFO d = SampleJob(QStringLiteral("/jobs/d.prn"));
    QCOMPARE(parser->AddJob(d, QPrnFileXMLParser::PrintingList), 0);
    // Index 1 of the finished list is f2; f1 stays.
    QCOMPARE(parser->RemoveJob(1, QPrnFileXMLParser::FinishedList), 0);

    const StoredFile stored = ReadStored(m_program->jobListPath());
    // Count is 3 while six Job elements are stored: the counted jobs b, c and d first, then s1, s2
    // and e in their original order.
    QCOMPARE(stored.printing.count, QStringLiteral("3"));
    QCOMPARE(stored.printing.jobs.size(), 6);
    QCOMPARE(CompareStoredPending(b, stored.printing.jobs.at(0)), QString());
    QCOMPARE(stored.printing.jobs.at(1).value("FilePathName"), QStringLiteral("/jobs/c.prn"));
    QCOMPARE(CompareStoredPending(d, stored.printing.jobs.at(2)), QString());
    // The elements that did not load are kept, unchanged, after the counted jobs.
    QCOMPARE(stored.printing.jobs.at(3), original.printing.jobs.at(1));
    QCOMPARE(stored.printing.jobs.at(4), original.printing.jobs.at(3));
    QCOMPARE(stored.printing.jobs.at(5), original.printing.jobs.at(5));
    QCOMPARE(stored.finished.count, QStringLiteral("1"));
    QCOMPARE(stored.finished.jobs.at(0).value("FilePathName"), QStringLiteral("/jobs/f1.prn"));

    QList<_PRNFILE_INFO> pending2, done2;
    LoadFresh(&pending2, &done2);
    // On reload only the counted elements load, so the kept elements that did not load stay out of
    // the list.
    QCOMPARE(BaseNames(pending2), (QStringList{"b.prn", "c.prn", "d.prn"}));
    QCOMPARE(pending2.at(0).Margin, 2.25);
    QCOMPARE(BaseNames(done2), QStringList{"f1.prn"});
}

void TestParser::batchSavesOnce()
{
    QList<_PRNFILE_INFO> pending, done;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done);
    const QByteArray before = ReadBytes(m_program->jobListPath());

    // Begins nest: the first EndBatch only closes the inner one, and saving waits for the outer
    // end.
    parser->BeginBatch();
    parser->BeginBatch();
    QCOMPARE(parser->AddJob(SampleJob("/jobs/a.prn"), 0), 0);
    QCOMPARE(parser->AddJob(SampleJob("/jobs/b.prn"), 0), 0);
    QCOMPARE(parser->EndBatch(), 0);
    QCOMPARE(parser->RemoveJob(0, 0), 0);
    // Two adds, an EndBatch and a remove have all happened, yet the file is untouched until the
    // outermost batch ends.
    QCOMPARE(ReadBytes(m_program->jobListPath()), before);
    QCOMPARE(parser->EndBatch(), 0);

    const StoredFile stored = ReadStored(m_program->jobListPath());
    // The single save holds all three edits: a and b were added and a was removed, leaving only b.
    QCOMPARE(stored.printing.count, QStringLiteral("1"));
    QCOMPARE(stored.printing.jobs.at(0).value("FilePathName"), QStringLiteral("/jobs/b.prn"));
    // An unmatched end does nothing.
    QCOMPARE(parser->EndBatch(), 0);
}

// Columns: the bytes written, the Initialize result, and the LoadJobLists result, where -1 means
// LoadJobLists was never called.
void TestParser::unusableFileIsNeverWritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("initResult");
    QTest::addColumn<int>("listsResult");

    QTest::newRow("not well-formed") << QByteArray("<?xml version=\"1.0\"?>\n<PrnList><PrintingList Count=\"0\">")
                                     << 205 << -1;
    // Empty content makes the test create a directory at the file's path, so the file cannot be
    // opened.
    QTest::newRow("cannot be opened") << QByteArray() << 204 << -1;
    // Initialize accepts a root with no content, but LoadJobLists returns 205.
    QTest::newRow("root without content") << QByteArray("<?xml version=\"1.0\"?>\n<PrnList/>\n") << 0 << 205;
    // A root holding only a foreign element loads with both results 0, yet the edits below are
    // still refused.
    QTest::newRow("no lists") << QByteArray("<PrnList><Other/></PrnList>") << 0 << 0;
}

void TestParser::unusableFileIsNeverWritten()
{
    QFETCH(QByteArray, content);
    QFETCH(int, initResult);
    QFETCH(int, listsResult);

    if (content.isEmpty())
        QVERIFY(QDir().mkpath(m_program->jobListPath()));
    else
        QVERIFY(WriteText(m_program->jobListPath(), content));

    QList<_PRNFILE_INFO> pending, done;
    int nInit = -1, nLists = -1;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done, &nInit, &nLists);
    QCOMPARE(nInit, initResult);
    QCOMPARE(nLists, listsResult);
    QVERIFY(pending.isEmpty());

    // Every edit on both lists returns 205 in every row, and afterwards the path still holds
    // exactly what the test put there.
    QCOMPARE(parser->AddJob(SampleJob("/jobs/a.prn"), 0), 205);
    QCOMPARE(parser->AddJob(SampleJob("/jobs/a.prn"), 1), 205);
    QCOMPARE(parser->UpdatePrintingJob(SampleJob("/jobs/a.prn"), 0), 205);
    QCOMPARE(parser->RemoveJob(0, 0), 205);
    if (content.isEmpty())
        QVERIFY(QFileInfo(m_program->jobListPath()).isDir());
    else
        QCOMPARE(ReadBytes(m_program->jobListPath()), content);
}

void TestParser::failedSaveLeavesTheOldFile()
{
    QList<_PRNFILE_INFO> pending, done;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done);
    for (const char* name : {"/jobs/a.prn", "/jobs/b.prn", "/jobs/c.prn"})
        QCOMPARE(parser->AddJob(SampleJob(name), 0), 0);
    const QByteArray before = ReadBytes(m_program->jobListPath());
    // The file must be large enough that adding one more job takes it past the limit set below.
    QVERIFY(before.size() > 1000);

    {
        // The new document is a job longer than the limit allows: the write stops half way.
        FileSizeLimit limit(rlim_t(before.size()));
        QVERIFY(limit.ok());
        QCOMPARE(parser->AddJob(SampleJob("/jobs/d.prn"), 0), 204);
    }
    // The old file is unchanged byte for byte.
    QCOMPARE(ReadBytes(m_program->jobListPath()), before);
    // No partial or temporary file is left beside it: PRNfile.xml is the only name that matches.
    QCOMPARE(QDir(m_program->path()).entryList(QStringList{"PRNfile.xml*"}, QDir::Files), QStringList{"PRNfile.xml"});

    // The document kept the job; the next save writes it.
    QCOMPARE(parser->RemoveJob(0, 0), 0);
    const StoredFile stored = ReadStored(m_program->jobListPath());
    QCOMPARE(stored.printing.count, QStringLiteral("3"));
    QCOMPARE(stored.printing.jobs.at(2).value("FilePathName"), QStringLiteral("/jobs/d.prn"));
}

void TestParser::declarationIsOurOwn()
{
    // Qt reads this declaration, but written back as read it would not parse.
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"x'\"?><PrnList><PrintingList Count=\"0\"/>"
                               "<FinishedList Count=\"0\"/></PrnList>";
    QVERIFY(WriteText(m_program->jobListPath(), content));
    QList<_PRNFILE_INFO> pending, done;
    int nInit = -1, nLists = -1;
    // The odd encoding name still loads, with both results 0.
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done, &nInit, &nLists);
    QCOMPARE(nInit, 0);
    QCOMPARE(nLists, 0);
    QCOMPARE(parser->AddJob(SampleJob("/jobs/a.prn"), 0), 0);
    // The first save replaces the declaration read from the file with the parser's own UTF-8
    // declaration.
    QVERIFY(ReadBytes(m_program->jobListPath()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrnList>"));

    QList<_PRNFILE_INFO> pendingAgain, doneAgain;
    // A new parser must be able to load the rewritten file.
    LoadFresh(&pendingAgain, &doneAgain, &nInit, &nLists);
    QCOMPARE(nInit, 0);
    QCOMPARE(nLists, 0);
    QCOMPARE(BaseNames(pendingAgain), QStringList {"a.prn"});
}

void TestParser::saveThatWouldNotLoadIsRefused()
{
    QList<_PRNFILE_INFO> pending, done;
    QPrnFileXMLParser* parser = LoadFresh(&pending, &done);
    QCOMPARE(parser->AddJob(SampleJob("/jobs/a.prn"), 0), 0);
    const QByteArray before = ReadBytes(m_program->jobListPath());

    // A file name may hold this character; written into the file as it is, it is not XML.
    QCOMPARE(parser->AddJob(SampleJob(QStringLiteral("/jobs/b") + QChar(0xFFFF) + QStringLiteral(".prn")), 0), 204);
    QCOMPARE(ReadBytes(m_program->jobListPath()), before);
    // The refused save leaves no extra file beside the job list.
    QCOMPARE(QDir(m_program->path()).entryList(QStringList {"PRNfile.xml*"}, QDir::Files), QStringList {"PRNfile.xml"});
}

void TestParser::leftoversOfInterruptedSavesRemoved()
{
    // Files a person named beside it stay.
    const QStringList kept {"PRNfile.xml.before", "PRNfile.xml.bak", "PRNfile.xml.QGDNLJ", "prnfile.xml.xYzAbC"};
    for (const QString& name : kept)
        QVERIFY(WriteText(m_program->path() + QLatin1Char('/') + name, "<PrnList>"));
    // Creates the leftover files of a save that was cut short beside the job list file and returns
    // their names; the last check expects exactly one.
    const QStringList leftovers = LeaveInterruptedSave(m_program->jobListPath());
    QList<_PRNFILE_INFO> pending, done;
    int nInit = -1;
    // Initialize removes the leftover but leaves the names listed above, including one with an
    // upper-case six-letter suffix and one whose prefix differs only in case.
    LoadFresh(&pending, &done, &nInit);
    QCOMPARE(nInit, 0);
    QStringList expected = kept + QStringList {"PRNfile.xml"};
    expected.sort(Qt::CaseInsensitive);
    // Hidden files are listed too, so a leftover with a dot name would still be found. Both lists
    // are sorted without regard to case so that "prnfile" and "PRNfile" names compare in the same
    // order.
    QStringList found = QDir(m_program->path()).entryList(QStringList {"*PRNfile.xml*"}, QDir::Files | QDir::Hidden);
    found.sort(Qt::CaseInsensitive);
    QCOMPARE(found, expected);
    QCOMPARE(leftovers.size(), 1);
}

QTEST_MAIN(TestParser)
#include "tst_jobpage_parser.moc"
