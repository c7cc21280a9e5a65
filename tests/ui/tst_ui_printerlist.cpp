/*
 * Tests QPrinterListReader by writing Printerlist.xml into a temporary folder and calling
 * InitPrinterList with that folder. Each test checks the return code, the signal_ErrorMessage
 * emissions and the globals g_nPrinterId and g_strPrinterName. Readable lists with a SetupList
 * return 0, emit nothing and take the first entry of the first SetupList. Faulty lists return 205,
 * and a file that cannot be opened returns 204; both emit one signal and leave the globals as they
 * were. init clears the file and sets the globals to -2 and empty before every test, so each test
 * can tell whether the reader wrote them.
 */
#include "PrinterGlobals.h"
#include "QPrinterListReader.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One PRT entry carrying every attribute the reader needs. ID 12 and name "Wide 3200" are what the
// good rows expect.
const char* const kFullPrt =
    "<PRT PrinterID=\"12\" PrinterName=\"Wide 3200\" Type=\"DZ\" PrintHead=\"KM1024\" HeadCount=\"8\" "
    "ColorCount=\"6\" Remark=\"belt\"/>";

// Wraps setupContent in a SetupList inside a PrinterList root. before and after insert sibling
// elements ahead of or behind that SetupList.
QByteArray listWith(const QByteArray& setupContent, const QByteArray& before = QByteArray(),
                    const QByteArray& after = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrinterList>\n" + before + "<SetupList>" + setupContent
        + "</SetupList>\n" + after + "</PrinterList>\n";
}

} // namespace

class TestPrinterList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void goodAndEmptyLists_data();
    void goodAndEmptyLists();
    void faultyLists_data();
    void faultyLists();
    void missingFile();
    void entryKeepsFieldsReadBeforeAFailure();
    void firstNodeNotAnEntryKeepsTheEntry();

private:
    bool writeList(const QByteArray& content);
    // A temporary folder that lives as long as the test object; every test writes its list here.
    QTemporaryDir m_dir;
};

void TestPrinterList::init()
{
    QVERIFY(m_dir.isValid());
    // Removes a list left by an earlier test, so missingFile really finds no file.
    QFile::remove(m_dir.filePath("Printerlist.xml"));
    // -2 is a value none of the expected results use, so seeing it later proves the globals were
    // not written.
    g_nPrinterId = -2;
    g_strPrinterName.clear();
}

bool TestPrinterList::writeList(const QByteArray& content)
{
    QFile file(m_dir.filePath("Printerlist.xml"));
    // Fails if the file cannot be opened or fewer bytes than given are written. Callers wrap it in
    // QVERIFY.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

void TestPrinterList::goodAndEmptyLists_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("printerId");
    QTest::addColumn<QString>("printerName");

    // The SetupList holds two entries, and an AllPrinterList with ID 7 comes before it. Only the
    // first SetupList entry, ID 12, is taken.
    QTest::newRow("first entry of SetupList")
        << listWith(QByteArray(kFullPrt)
                        + "<PRT PrinterID=\"30\" PrinterName=\"Second\" Type=\"UV\" PrintHead=\"X\" HeadCount=\"4\" ColorCount=\"4\" Remark=\"\"/>",
                    "<AllPrinterList Count=\"1\"><PRT PrinterID=\"7\" PrinterName=\"Other\" Type=\"UV\" PrintHead=\"X\" "
                    "HeadCount=\"4\" ColorCount=\"4\" Remark=\"\"/></AllPrinterList>\n")
        << 12 << QStringLiteral("Wide 3200");
    QTest::newRow("SetupList after AllPrinterList")
        << listWith(kFullPrt, "<AllPrinterList Count=\"0\"/>\n") << 12 << QStringLiteral("Wide 3200");
    // A second SetupList after the first is ignored, so ID 99 is never chosen.
    QTest::newRow("only the first SetupList")
        << listWith(kFullPrt, QByteArray(),
                    "<SetupList><PRT PrinterID=\"99\" PrinterName=\"Later\" Type=\"UV\" PrintHead=\"X\" HeadCount=\"1\" "
                    "ColorCount=\"4\" Remark=\"\"/></SetupList>\n")
        << 12 << QStringLiteral("Wide 3200");
    QTest::newRow("no XML declaration")
        << QByteArray("<PrinterList><SetupList>") + kFullPrt + "</SetupList></PrinterList>" << 12
        << QStringLiteral("Wide 3200");
    // XML entities in the attribute are decoded, and the name becomes the literal text
    // "<b>A&B</b>".
    QTest::newRow("markup-like name kept as text")
        << listWith("<PRT PrinterID=\"0\" PrinterName=\"&lt;b&gt;A&amp;B&lt;/b&gt;\" Type=\"\" PrintHead=\"\" "
                    "HeadCount=\"0\" ColorCount=\"\" Remark=\"\"/>")
        << 0 << QStringLiteral("<b>A&B</b>");
    // An empty SetupList is not a fault: it returns 0, emits no error, and sets ID -1 and the name
    // "No Printer".
    QTest::newRow("empty SetupList names no printer") << listWith(QByteArray()) << -1 << QStringLiteral("No Printer");
    QTest::newRow("whitespace-only SetupList is empty") << listWith("\n   \n") << -1 << QStringLiteral("No Printer");
}

void TestPrinterList::goodAndEmptyLists()
{
    QFETCH(QByteArray, content);
    QFETCH(int, printerId);
    QFETCH(QString, printerName);
    QVERIFY(writeList(content));

    QPrinterListReader reader;
    QSignalSpy errors(&reader, &QPrinterListReader::signal_ErrorMessage);
    QCOMPARE(reader.InitPrinterList(m_dir.path()), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(g_nPrinterId, printerId);
    QCOMPARE(g_strPrinterName, printerName);
    // Besides the globals, the entry read stays in PrinterInfo and the parsed document stays in
    // Document.
    QCOMPARE(reader.PrinterInfo().PrinterID, printerId);
    QCOMPARE(reader.Document().documentElement().tagName(), QStringLiteral("PrinterList"));
}

void TestPrinterList::faultyLists_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");

    QTest::newRow("empty file") << QByteArray() << 205;
    QTest::newRow("not well-formed") << QByteArray("<PrinterList><SetupList></PrinterList>") << 205;
    QTest::newRow("not XML at all") << QByteArray("PrinterID=12\n") << 205;
    // The root must be named PrinterList and must contain a SetupList. Otherwise the result is
    // 205.
    QTest::newRow("root with another name")
        << QByteArray("<Printers><SetupList>") + kFullPrt + "</SetupList></Printers>" << 205;
    QTest::newRow("root without children") << QByteArray("<PrinterList/>") << 205;
    QTest::newRow("no SetupList") << QByteArray("<PrinterList><AllPrinterList Count=\"0\"/></PrinterList>") << 205;
    // Numbers must parse completely: "12a" and an empty ID are refused.
    QTest::newRow("ID not a number")
        << listWith("<PRT PrinterID=\"12a\" PrinterName=\"N\" Type=\"T\" PrintHead=\"H\" HeadCount=\"8\" ColorCount=\"6\" Remark=\"\"/>")
        << 205;
    QTest::newRow("empty ID")
        << listWith("<PRT PrinterID=\"\" PrinterName=\"N\" Type=\"T\" PrintHead=\"H\" HeadCount=\"8\" ColorCount=\"6\" Remark=\"\"/>")
        << 205;
    // HeadCount must be a plain decimal that is not negative, so -1 and 0x8 are refused.
    QTest::newRow("negative head count")
        << listWith("<PRT PrinterID=\"12\" PrinterName=\"N\" Type=\"T\" PrintHead=\"H\" HeadCount=\"-1\" ColorCount=\"6\" Remark=\"\"/>")
        << 205;
    QTest::newRow("hexadecimal head count")
        << listWith("<PRT PrinterID=\"12\" PrinterName=\"N\" Type=\"T\" PrintHead=\"H\" HeadCount=\"0x8\" ColorCount=\"6\" Remark=\"\"/>")
        << 205;
    // Remark and PrinterName must be present, even though an empty Remark is accepted.
    QTest::newRow("Remark missing")
        << listWith("<PRT PrinterID=\"12\" PrinterName=\"N\" Type=\"T\" PrintHead=\"H\" HeadCount=\"8\" ColorCount=\"6\"/>")
        << 205;
    QTest::newRow("PrinterName missing")
        << listWith("<PRT PrinterID=\"12\" Type=\"T\" PrintHead=\"H\" HeadCount=\"8\" ColorCount=\"6\" Remark=\"\"/>")
        << 205;
}

void TestPrinterList::faultyLists()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QVERIFY(writeList(content));
    // Values read earlier stay as they are.
    g_nPrinterId = 3;
    g_strPrinterName = QStringLiteral("Earlier");

    QPrinterListReader reader;
    QSignalSpy errors(&reader, &QPrinterListReader::signal_ErrorMessage);
    QCOMPARE(reader.InitPrinterList(m_dir.path()), result);
    // Exactly one signal is emitted. Its three arguments are the same code as the return value,
    // the file name and the text "QAbout::InitPrinterList".
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), result);
    QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Printerlist.xml"));
    QCOMPARE(errors.at(0).at(2).toString(), QStringLiteral("QAbout::InitPrinterList"));
    // On failure the globals keep the values set just before the call.
    QCOMPARE(g_nPrinterId, 3);
    QCOMPARE(g_strPrinterName, QStringLiteral("Earlier"));
}

void TestPrinterList::missingFile()
{
    QPrinterListReader reader;
    QSignalSpy errors(&reader, &QPrinterListReader::signal_ErrorMessage);
    // A missing file gives 204 and one signal. The globals keep the -2 and empty name set by init.
    QCOMPARE(reader.InitPrinterList(m_dir.path()), 204);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 204);
    QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Printerlist.xml"));
    QCOMPARE(g_nPrinterId, -2);
    QVERIFY(g_strPrinterName.isEmpty());

    // A folder in place of the file cannot be opened either.
    QVERIFY(QDir(m_dir.path()).mkdir("Printerlist.xml"));
    // A folder in place of the file also gives 204, and it is removed afterwards so later tests
    // can write the file.
    QCOMPARE(reader.InitPrinterList(m_dir.path()), 204);
    QVERIFY(QDir(m_dir.path()).rmdir("Printerlist.xml"));
}

void TestPrinterList::entryKeepsFieldsReadBeforeAFailure()
{
    // This entry lacks Remark, so reading stops with 205 partway through.
    QVERIFY(writeList(listWith(
        "<PRT PrinterID=\"12\" PrinterName=\"N\" Type=\"T\" PrintHead=\"H\" HeadCount=\"8\" ColorCount=\"6\"/>")));
    QPrinterListReader reader;
    QCOMPARE(reader.InitPrinterList(m_dir.path()), 205);
    const _PRINTER_INFO& info = reader.PrinterInfo();
    // Every field read before Remark keeps its value in PrinterInfo, while Remark stays empty.
    QCOMPARE(info.PrinterID, 12);
    QCOMPARE(info.PrinterName, QStringLiteral("N"));
    QCOMPARE(info.Type, QStringLiteral("T"));
    QCOMPARE(info.PrintHead, QStringLiteral("H"));
    QCOMPARE(info.HeadCount, 8u);
    QCOMPARE(info.ColorCount, QStringLiteral("6"));
    QVERIFY(info.Remark.isEmpty());
    // The globals are not written when the entry fails.
    QCOMPARE(g_nPrinterId, -2);
}

void TestPrinterList::firstNodeNotAnEntryKeepsTheEntry()
{
    // A fresh entry names no printer, so a comment in front of the entry does not pick one.
    QVERIFY(writeList(listWith(QByteArray("<!-- the printer in use -->") + kFullPrt)));
    QPrinterListReader reader;
    // Reading succeeds, but the ID stays -1 and the name empty. The empty-list case gives "No
    // Printer" instead.
    QCOMPARE(reader.InitPrinterList(m_dir.path()), 0);
    QCOMPARE(g_nPrinterId, -1);
    QVERIFY(g_strPrinterName.isEmpty());
}

QTEST_GUILESS_MAIN(TestPrinterList)
#include "tst_ui_printerlist.moc"
