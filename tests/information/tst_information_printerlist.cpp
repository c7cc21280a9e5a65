/*
 * Tests how the information page reads Printerlist.xml in initialize(), fills the printer panel,
 * shows versions and the total printed length, and writes a chosen printer back to the file. Lists
 * are assembled from Prt elements and PrinterList(entry in use, Count, all entries), which the rig
 * writes into a temporary program folder. PrinterInUse reads the file as the next start would, so
 * a switch can be checked without restarting. On failure the tests expect the file and the folder
 * listing unchanged and exactly one signal_ErrorMessage.
 */
#include "InformationRig.h"
#include "InterruptedSave.h"

#include <QDomDocument>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using ErrorSignal = void (QAbout::*)(int, QString, QString);
const ErrorSignal kErrorSignal = QOverload<int, QString, QString>::of(&QAbout::signal_ErrorMessage);

// Three entries with IDs 6, 12 and 30. The first one matches the entry in use in most lists below.
const QByteArray kThree = Prt(6, "Parvex UV 720") + Prt(12, "Wide 3200", "DZ_1") + Prt(30, "Flat 1600", "VARDE_0");

QImage Picture(const QString& resource)
{
    // Goes through QPixmap as Shown does, so both images are compared after the same conversion.
    return QPixmap(resource).toImage();
}

QImage Shown(const QLabel* label)
{
    // A label with no pixmap gives a null image, which the panel test expects for a type without a
    // picture.
    return label->pixmap(Qt::ReturnByValue).toImage();
}

// The first PRT element of the SetupList of a printer list file, as the start-up reads it.
_PRINTER_INFO PrinterInUse(const QString& folder)
{
    QPrinterListReader reader;
    // A failed read gives a default-built _PRINTER_INFO instead of stale data.
    return reader.InitPrinterList(folder) == 0 ? reader.PrinterInfo() : _PRINTER_INFO();
}

} // namespace

class TestInformationPrinterList : public QObject {
    Q_OBJECT

private slots:
    void goodLists_data();
    void goodLists();
    void faultyLists_data();
    void faultyLists();
    void missingList();
    void noPrinterInUse();
    void panel_data();
    void panel();
    void clearSetupPrinter();
    void versions();
    void totalLength_data();
    void totalLength();
    void addedLength();
    void addedLengthTheFileDidNotTake();
    void switchPrinter();
    void switchPastCommentsOrSecondEntry_data();
    void switchPastCommentsOrSecondEntry();
    void failedSwitchKeepsTheFile_data();
    void failedSwitchKeepsTheFile();
    void leftoversOfInterruptedSavesRemoved();
};

void TestInformationPrinterList::goodLists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("names");

    // Count decides how many entries are listed. With three entries, "2" lists two, "5" still
    // lists only the three present, and "0" lists none.
    QTest::newRow("three printers") << PrinterList(Prt(6, "Parvex UV 720"), "3", kThree)
                                    << QStringList{"Parvex UV 720", "Wide 3200", "Flat 1600"};
    QTest::newRow("Count below the entries") << PrinterList(Prt(6, "Parvex UV 720"), "2", kThree)
                                             << QStringList{"Parvex UV 720", "Wide 3200"};
    QTest::newRow("Count above the entries") << PrinterList(Prt(6, "Parvex UV 720"), "5", kThree)
                                             << QStringList{"Parvex UV 720", "Wide 3200", "Flat 1600"};
    QTest::newRow("Count 0") << PrinterList(Prt(6, "Parvex UV 720"), "0", kThree) << QStringList();
    // Comments and elements other than PRT are skipped, both when listing and when counting up to
    // Count.
    QTest::newRow("comments and foreign elements")
        << PrinterList(Prt(6, "Parvex UV 720"), "3",
                       "<!-- in use -->" + Prt(6, "Parvex UV 720") + "<Note text=\"x\"/>" + Prt(12, "Wide 3200")
                           + "<!-- retired -->" + Prt(30, "Flat 1600"))
        << QStringList{"Parvex UV 720", "Wide 3200", "Flat 1600"};
    // The order of the two sections does not matter. The printer in use is still read from the
    // SetupList.
    QTest::newRow("printers before the printer in use")
        << QByteArray("<PrinterList><AllPrinterList Count=\"1\">" + Prt(12, "Wide 3200")
                      + "</AllPrinterList><SetupList>" + Prt(6, "Parvex UV 720") + "</SetupList></PrinterList>")
        << QStringList{"Wide 3200"};
}

void TestInformationPrinterList::goodLists()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, names);
    InformationRig rig(list);
    QVERIFY(rig.ok());
    QSignalSpy errors(rig.page(), kErrorSignal);
    // initialize() is expected to take one store reference, and DeInitialize() to give it back.
    const int references = rig.program().storeReferences();

    QCOMPARE(rig.initialize(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(rig.listedNames(), names);
    QCOMPARE(g_nPrinterId, 6);
    QCOMPARE(g_strPrinterName, QStringLiteral("Parvex UV 720"));
    QCOMPARE(rig.label("q_lbPrinterName")->text(), QStringLiteral("Parvex UV 720"));
    QVERIFY(rig.page()->isEnabled());
    QCOMPARE(rig.program().storeReferences(), references + 1);
    rig.page()->DeInitialize();
    QCOMPARE(rig.program().storeReferences(), references);
}

void TestInformationPrinterList::faultyLists_data()
{
    QTest::addColumn<QByteArray>("list");

    // Each of these lists makes initialize() return 205 and report once.
    QTest::newRow("not well-formed") << QByteArray("<PrinterList><SetupList></PrinterList>");
    QTest::newRow("root with another name")
        << QByteArray("<Printers><SetupList>" + Prt(6, "P") + "</SetupList><AllPrinterList Count=\"1\">" + Prt(6, "P")
                      + "</AllPrinterList></Printers>");
    QTest::newRow("no AllPrinterList") << QByteArray("<PrinterList><SetupList>" + Prt(6, "P") + "</SetupList></PrinterList>");
    QTest::newRow("no SetupList")
        << QByteArray("<PrinterList><AllPrinterList Count=\"1\">" + Prt(6, "P") + "</AllPrinterList></PrinterList>");
    QTest::newRow("Count missing")
        << QByteArray("<PrinterList><SetupList>" + Prt(6, "P") + "</SetupList><AllPrinterList>" + Prt(6, "P")
                      + "</AllPrinterList></PrinterList>");
    QTest::newRow("Count not a number") << PrinterList(Prt(6, "P"), "3x", kThree);
    QTest::newRow("entry without Remark")
        << PrinterList(Prt(6, "P"), "2",
                       Prt(6, "P") + "<PRT PrinterID=\"7\" PrinterName=\"Q\" Type=\"UV_0\" PrintHead=\"H\" HeadCount=\"4\" ColorCount=\"4\"/>");
    QTest::newRow("entry with ID 12a")
        << PrinterList(Prt(6, "P"), "1",
                       "<PRT PrinterID=\"12a\" PrinterName=\"Q\" Type=\"UV_0\" PrintHead=\"H\" HeadCount=\"4\" ColorCount=\"4\" Remark=\"\"/>");
    QTest::newRow("entry with head count -1") << PrinterList(Prt(6, "P"), "1", Prt(7, "Q", "UV_0", "H", -1));
    QTest::newRow("printer in use with head count without digits")
        << PrinterList("<PRT PrinterID=\"6\" PrinterName=\"P\" Type=\"UV_0\" PrintHead=\"H\" HeadCount=\"\" ColorCount=\"4\" Remark=\"\"/>",
                       "1", Prt(6, "P"));
}

void TestInformationPrinterList::faultyLists()
{
    QFETCH(QByteArray, list);
    InformationRig rig(list);
    QVERIFY(rig.ok());
    QSignalSpy errors(rig.page(), kErrorSignal);
    const int references = rig.program().storeReferences();

    QCOMPARE(rig.initialize(), 205);
    QCOMPARE(errors.count(), 1);
    // The report carries the code, the file name and the function.
    QCOMPARE(errors.at(0), (QVariantList{205, QStringLiteral("Printerlist.xml"), QStringLiteral("QAbout::InitPrinterList")}));
    // The page stays as constructed: no list, no settings, no alarm log.
    QVERIFY(!rig.printerView()->model());
    QCOMPARE(rig.program().storeReferences(), references);
    QCOMPARE(rig.label("q_lbSystemVersion")->text(), QStringLiteral("TextLabel"));
    QVERIFY(!QFile::exists(rig.file("alarmlog.txt")));
}

void TestInformationPrinterList::missingList()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QVERIFY(QFile::remove(rig.file("Printerlist.xml")));
    QSignalSpy errors(rig.page(), kErrorSignal);
    // A missing file gives 204, and g_nPrinterId is expected to still equal kTestPrinterId.
    QCOMPARE(rig.initialize(), 204);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 204);
    QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Printerlist.xml"));
    QCOMPARE(g_nPrinterId, kTestPrinterId);
}

void TestInformationPrinterList::noPrinterInUse()
{
    // Without a printer in use there are no settings to be had: the page shows the printers
    // but stays disabled and wires nothing.
    InformationRig rig(PrinterList(QByteArray(), "3", kThree));
    QVERIFY(rig.ok());
    const int references = rig.program().storeReferences();
    // Code 202 sets the globals to -1 and "No Printer". The three printers are still listed, but
    // no store reference is taken.
    QCOMPARE(rig.initialize(), 202);
    QCOMPARE(g_nPrinterId, -1);
    QCOMPARE(g_strPrinterName, QStringLiteral("No Printer"));
    QCOMPARE(rig.listedNames().size(), 3);
    QVERIFY(!rig.page()->isEnabled());
    QCOMPARE(rig.program().storeReferences(), references);

    // Even with true passed in, the panel keeps its no-printer state: the error icon and a
    // transparent picture the size of the label.
    rig.page()->slot_FreshPrinterCharact(true);
    QCOMPARE(rig.label("q_lbPrinterName")->text(), QStringLiteral("No Printer"));
    QCOMPARE(rig.label("q_lbPrinterCharact")->text(), QString());
    QCOMPARE(rig.button("q_btnSetupPrinter")->text(), QStringLiteral("Setup"));
    QCOMPARE(Shown(rig.label("q_lbSetupResult")), Picture(":/icon/error.png"));
    const QImage cleared = Shown(rig.label("q_lbPrinterPixmap"));
    QCOMPARE(cleared.size(), rig.label("q_lbPrinterPixmap")->size());
    QCOMPARE(cleared.pixelColor(0, 0), QColor(0, 0, 0, 0));
}

void TestInformationPrinterList::panel_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("setup");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("characteristics");
    QTest::addColumn<QString>("icon");

    // The characteristics text is built as head, count and colours, each followed by a blank line.
    QTest::newRow("set up") << Prt(6, "Parvex UV 720", "UV_0", "Konica 1024i", 6, "CMYKWV") << true << ":/printer/UV_0.png"
                            << "PrinterHead: Konica 1024i\n\nHead Count: 6\n\nColors: CMYKWV\n\n"
                            << ":/icon/ok.png";
    // Without a driver, the picture is still shown, but the text and icon report the missing
    // driver.
    QTest::newRow("no driver") << Prt(6, "Parvex UV 720", "UV_0") << false << ":/printer/UV_0.png"
                               << "DO NOT found Printer driver!\n\nPlease setup correct driver first."
                               << ":/icon/error.png";
    // A type with no picture resource leaves the label without a pixmap. The head name X%1 must
    // appear literally in the text.
    QTest::newRow("type without a picture") << Prt(6, "Parvex UV 720", "ZZ_9", "X%1", 2, "4") << true << QString()
                                            << "PrinterHead: X%1\n\nHead Count: 2\n\nColors: 4\n\n" << ":/icon/ok.png";
}

void TestInformationPrinterList::panel()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, setup);
    QFETCH(QString, picture);
    QFETCH(QString, characteristics);
    QFETCH(QString, icon);
    InformationRig rig(PrinterList(entry, "1", entry));
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    rig.page()->slot_FreshPrinterCharact(setup);

    QCOMPARE(Shown(rig.label("q_lbPrinterPixmap")), picture.isEmpty() ? QImage() : Picture(picture));
    QCOMPARE(rig.label("q_lbPrinterName")->text(), QStringLiteral("Parvex UV 720"));
    QCOMPARE(rig.label("q_lbPrinterCharact")->text(), characteristics);
    // With a printer in use, the button reads "Change to" instead of the constructor's "Setup".
    QCOMPARE(rig.button("q_btnSetupPrinter")->text(), QStringLiteral("Change to"));
    QCOMPARE(Shown(rig.label("q_lbSetupResult")), Picture(icon));
}

void TestInformationPrinterList::clearSetupPrinter()
{
    InformationRig rig(PrinterList(Prt(6, "Parvex UV 720"), "3", kThree));
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    const QByteArray before = ReadBytes(rig.file("Printerlist.xml"));

    QVERIFY(rig.page()->ClearSetupPrinter());
    QCOMPARE(rig.label("q_lbPrinterName")->text(), QString());
    QCOMPARE(rig.label("q_lbPrinterCharact")->text(), QString());
    QCOMPARE(Shown(rig.label("q_lbPrinterPixmap")).pixelColor(0, 0), QColor(0, 0, 0, 0));
    // Memory only: the file and the printer in use stay.
    QCOMPARE(ReadBytes(rig.file("Printerlist.xml")), before);
    QCOMPARE(g_nPrinterId, 6);
    // Every printer of the list now differs from the one in use.
    rig.clickPrinter(0);
    QVERIFY(rig.button("q_btnSetupPrinter")->isEnabled());
}

void TestInformationPrinterList::versions()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    // The peripheral text is set as plain text, so markup in it is shown as characters.
    QCOMPARE(rig.label("q_lbSystemVersion")->text(), QStringLiteral("1.7 SP4"));
    QCOMPARE(rig.label("q_lbPeripheralVersion")->text(), QString());
    rig.page()->slot_ShowPeripheralsInfo(QStringLiteral("<b>2.05</b>"));
    QCOMPARE(rig.label("q_lbPeripheralVersion")->text(), QStringLiteral("<b>2.05</b>"));
    QCOMPARE(rig.label("q_lbPeripheralVersion")->textFormat(), Qt::PlainText);
}

void TestInformationPrinterList::totalLength_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("laterUnit");
    QTest::addColumn<QString>("shownAfterUnitChange");

    // At initialize() whole units are shown, cut and not rounded: 100.9 m shows "100m", and in
    // feet "331feet". After slot_InchAndMMChanged two decimals appear, for example 12.5 m becomes
    // "41.01feet" and 0.99 m "0.99m".
    QTest::newRow("metres") << 100.9 << 0 << "100m" << 0 << "100.90m";
    QTest::newRow("feet, cut not rounded") << 100.9 << 1 << "331feet" << 1 << "331.04feet";
    QTest::newRow("metres, then feet") << 12.5 << 0 << "12m" << 1 << "41.01feet";
    QTest::newRow("feet, then metres") << 0.99 << 1 << "3feet" << 0 << "0.99m";
    // Any unit code other than 1 shows metres.
    QTest::newRow("other unit codes show metres") << 7.0 << 2 << "7m" << 2 << "7.00m";
}

void TestInformationPrinterList::totalLength()
{
    QFETCH(double, stored);
    QFETCH(int, unit);
    QFETCH(QString, shown);
    QFETCH(int, laterUnit);
    QFETCH(QString, shownAfterUnitChange);
    InformationRig rig;
    QVERIFY(rig.ok());
    QVERIFY(rig.program().store()->set_totalprintedlength(stored));
    QVERIFY(rig.program().store()->set_systemofunit(unit));
    QCOMPARE(rig.initialize(), 0);
    QCOMPARE(rig.label("q_lbTotalPrintedLen")->text(), shown);

    QVERIFY(rig.program().store()->set_systemofunit(laterUnit));
    rig.page()->slot_InchAndMMChanged();
    QCOMPARE(rig.label("q_lbTotalPrintedLen")->text(), shownAfterUnitChange);
}

void TestInformationPrinterList::addedLength()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    // The stored total is changed after initialize(). The slot adds to the store's value, 10.0 +
    // 2.5 = 12.5, shows "12m" and writes the new value to printer.ini.
    QVERIFY(rig.program().store()->set_totalprintedlength(10.0));
    rig.page()->slot_UpdateTotalPrintedLength(2.5);
    QCOMPARE(rig.label("q_lbTotalPrintedLen")->text(), QStringLiteral("12m"));
    QVERIFY(ReadBytes(rig.file("ini/Model06/printer.ini")).contains("\ntotalprintedlength=12.5"));

    // The unit read at set-up stays until a unit change is announced.
    QVERIFY(rig.program().store()->set_systemofunit(1));
    // The store now says feet, but without slot_InchAndMMChanged the label stays in metres: 12.5 +
    // 0.5 shows "13m".
    rig.page()->slot_UpdateTotalPrintedLength(0.5);
    QCOMPARE(rig.program().store()->get_totalprintedlength(), 13.0);
    QCOMPARE(rig.label("q_lbTotalPrintedLen")->text(), QStringLiteral("13m"));
}

// printer.ini made read-only: the total stays the file's, on the page too, and one alarm says so.
void TestInformationPrinterList::addedLengthTheFileDidNotTake()
{
    InformationRig rig;
    QVERIFY(rig.ok());
    QVERIFY(rig.program().store()->set_totalprintedlength(10.0));
    QCOMPARE(rig.initialize(), 0);
    const QString ini = rig.file("ini/Model06/printer.ini");
    const QByteArray before = ReadBytes(ini);
    QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QSignalSpy alarms(rig.page(), kErrorSignal);

    rig.page()->slot_UpdateTotalPrintedLength(2.5);

    QCOMPARE(alarms.size(), 1);
    QCOMPARE(alarms[0][0].toInt(), 2);
    QCOMPARE(alarms[0][1].toString(), QStringLiteral("Failed to save the setting to printer.ini!"));
    QCOMPARE(rig.label("q_lbTotalPrintedLen")->text(), QStringLiteral("10m"));
    QCOMPARE(rig.program().store()->get_totalprintedlength(), 10.0);
    QCOMPARE(ReadBytes(ini), before);
}

void TestInformationPrinterList::switchPrinter()
{
    // The non-ASCII name shows that the rewritten file holds the name as UTF-8 bytes.
    const QByteArray wide = "Wide 3200 \xE5\xAE\xBD\xE5\xB9\x85 \xC3\x9C"; // with Chinese and a German letter in UTF-8
    InformationRig rig(PrinterList(Prt(6, "Parvex UV 720"), "3", Prt(6, "Parvex UV 720") + Prt(12, wide, "DZ_1") + Prt(30, "Flat")));
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    QPushButton* setup = rig.button("q_btnSetupPrinter");

    // Setup is enabled only while the selected row is not the printer in use.
    rig.clickPrinter(1);
    QVERIFY(setup->isEnabled());
    rig.clickPrinter(0); // the printer in use
    QVERIFY(!setup->isEnabled());
    rig.clickPrinter(1);
    QVERIFY(setup->isEnabled());

    {
        DialogAnswers answers;
        // A switch asks for a restart and disables Setup again.
        rig.click("q_btnSetupPrinter");
        QCOMPARE(answers.messageTitles, QStringList{"NQParvex"});
        QCOMPARE(answers.messageTexts, QStringList{"Please restart the software to make the change take effect."});
    }
    QVERIFY(!setup->isEnabled());

    const QByteArray written = ReadBytes(rig.file("Printerlist.xml"));
    // The rewrite starts with an XML declaration and indents by four spaces per level.
    QVERIFY2(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PrinterList>\n    <SetupList>\n        <PRT "),
             written.constData());
    QVERIFY(written.contains(wide));
    // The running program keeps the printer it started with; the next start finds the new one.
    QCOMPARE(g_nPrinterId, 6);
    QCOMPARE(rig.label("q_lbPrinterName")->text(), QStringLiteral("Parvex UV 720"));
    const _PRINTER_INFO next = PrinterInUse(rig.program().path());
    // The next start would find ID 12, with the remark r12 that the failedSwitch rows replace.
    QCOMPARE(next.PrinterID, 12);
    QCOMPARE(next.PrinterName, QString::fromUtf8(wide));
    QCOMPARE(next.Type, QStringLiteral("DZ_1"));
    QCOMPARE(next.Remark, QStringLiteral("r12"));
    // Nothing else changed.
    QDomDocument document;
    QVERIFY(document.setContent(written));
    const QDomElement all = document.documentElement().firstChildElement("AllPrinterList");
    QCOMPARE(all.attribute("Count"), QStringLiteral("3"));
    QCOMPARE(all.elementsByTagName("PRT").count(), 3);
    // QDomDocument drops whitespace-only text by default, so one child node means the SetupList
    // holds only the chosen PRT.
    QCOMPARE(document.documentElement().firstChildElement("SetupList").childNodes().count(), 1);
}

void TestInformationPrinterList::switchPastCommentsOrSecondEntry_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("chosenId");

    const QByteArray commented = "<!-- one -->" + Prt(6, "Parvex UV 720") + "<!-- two -->" + Prt(12, "Wide 3200")
        + "<Note/><!-- three -->" + Prt(30, "Flat");
    // Row 2 must map to the third PRT (ID 30), so rows count only PRT elements, not comments or
    // Note.
    QTest::newRow("comments between entries") << PrinterList(Prt(6, "Parvex UV 720"), "3", commented) << 2 << 30;
    // With two entries in the SetupList, the next start must read the chosen ID 12 from the first
    // one.
    QTest::newRow("second entry in the SetupList")
        << PrinterList(Prt(6, "Parvex UV 720") + Prt(99, "Spare"), "3", kThree) << 1 << 12;
}

void TestInformationPrinterList::switchPastCommentsOrSecondEntry()
{
    QFETCH(QByteArray, list);
    QFETCH(int, row);
    QFETCH(int, chosenId);
    InformationRig rig(list);
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    rig.clickPrinter(row);
    DialogAnswers answers;
    rig.click("q_btnSetupPrinter");
    QCOMPARE(answers.messageTitles.size(), 1);
    QCOMPARE(PrinterInUse(rig.program().path()).PrinterID, chosenId);
}

void TestInformationPrinterList::failedSwitchKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QString>("cause");

    const QByteArray wide = Prt(12, "Wide 3200", "DZ_1");
    QTest::newRow("read-only file") << wide << "read-only";
    // The list written is larger than the 64-byte limit set below, so the write stops partway.
    QTest::newRow("write cut short") << wide << "file size limit";
    // Characters the reading takes from a reference but that cannot be written back as they are.
    QTest::newRow("would not load again") << QByteArray(wide).replace("r12", "&#xFFFF;") << "";
    QTest::newRow("would load another remark") << QByteArray(wide).replace("r12", "&#xD800;") << "";
}

void TestInformationPrinterList::failedSwitchKeepsTheFile()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QString, cause);
    InformationRig rig(PrinterList(Prt(6, "Parvex UV 720"), "3", Prt(6, "Parvex UV 720") + chosen + Prt(30, "Flat")));
    QVERIFY(rig.ok());
    QCOMPARE(rig.initialize(), 0);
    const QString path = rig.file("Printerlist.xml");
    const QByteArray before = ReadBytes(path);
    const QStringList filesBefore = QDir(rig.program().path()).entryList(QDir::Files | QDir::Hidden);
    QSignalSpy errors(rig.page(), kErrorSignal);
    rig.clickPrinter(1);

    DialogAnswers answers;
    if (cause == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        rig.click("q_btnSetupPrinter");
    } else if (cause == QLatin1String("file size limit")) {
        // A file size limit cuts the write short, as a full disk would.
        rlimit old {};
        // The old limit is saved so it can be restored right after the click. Every later write of
        // the test run would otherwise be capped too.
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        rig.click("q_btnSetupPrinter");
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    } else {
        rig.click("q_btnSetupPrinter");
    }

    // For every cause the file keeps its bytes and no new or temporary file is left. The next
    // start still reads ID 6, no restart message appears, and Setup stays enabled so the user can
    // try again.
    QCOMPARE(ReadBytes(path), before);
    QCOMPARE(QDir(rig.program().path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(PrinterInUse(rig.program().path()).PrinterID, 6);
    QVERIFY(answers.messageTitles.isEmpty());
    QVERIFY(rig.button("q_btnSetupPrinter")->isEnabled());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 2);
    QVERIFY2(errors.at(0).at(1).toString().startsWith("Failed to save the printer list"),
             qPrintable(errors.at(0).at(1).toString()));
}

void TestInformationPrinterList::leftoversOfInterruptedSavesRemoved()
{
    InformationRig rig(PrinterList(Prt(6, "Parvex UV 720"), "3", kThree));
    QVERIFY(rig.ok());
    const QString path = rig.file("Printerlist.xml");
    const QByteArray before = ReadBytes(path);
    const QDir folder(rig.program().path());
    // kept lists the folder before the leftover is made, so after the read the leftover must be
    // the only file gone.
    QStringList kept = folder.entryList(QDir::Files | QDir::Hidden);
    // Files a person named beside it stay.
    const QStringList named {"Printerlist.xml.backup", "Printerlist.xml.before", "Printerlist.xml.QGDNLJ"};
    for (const QString& name : named)
        QVERIFY(WriteBytes(folder.filePath(name), before));
    kept += named;
    const QStringList leftovers = LeaveInterruptedSave(path);

    // The start reads the printer in use as this does.
    QCOMPARE(PrinterInUse(rig.program().path()).PrinterID, 6);
    kept.sort();
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
    QCOMPARE(ReadBytes(path), before);
    // LeaveInterruptedSave is expected to have left exactly one file, the one that must disappear.
    QCOMPARE(leftovers.size(), 1);
}

QTEST_MAIN(TestInformationPrinterList)
#include "tst_information_printerlist.moc"
