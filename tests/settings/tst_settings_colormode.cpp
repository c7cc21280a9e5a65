/*
 * Tests how the printer settings store reads the colour mode table (colormodecfg.ini) beside
 * printer.ini, and how opening with a current mode writes that mode's values into printer.ini.
 * Each test builds a ProgramFolder, which copies the shipped Model06 files into a temporary
 * program folder and sets the printer id, then edits one of the two INI files as text before
 * opening. The store comes from Open and is held by a StoreRef declared after the folder, so C++
 * destroys it first and its reference goes back while the files still exist. Results are checked
 * through the store's getters and by reading printer.ini back as bytes.
 */
#include "QColorModeCfgParam.h"
#include "QPrinterCfgParam.h"
#include "SettingsFixture.h"

#include <QtTest>

namespace {

// Read from the data folder, not from the copy, so a test can compare the copy with the untouched
// shipped bytes.
QByteArray ShippedPrinterIni()
{
    return ReadBytes(QStringLiteral(PARVEX_DATA_DIR "/ini/Model06/printer.ini"));
}

// The unedited table, which tests change with WithValue or WithoutKey before writing it into the
// copy.
QByteArray ShippedColorModes()
{
    return ReadBytes(QStringLiteral(PARVEX_DATA_DIR "/ini/Model06/colormodecfg.ini"));
}

// Passes 0 as the second argument and hands the error code back through pErr when given; each
// caller here puts the pointer into a StoreRef, which calls Release at scope end.
QPrinterCfgParam* Open(int* pErr = nullptr)
{
    int err = 0;
    QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
    if (pErr)
        *pErr = err;
    return store;
}

} // namespace

class TestColorMode : public QObject
{
    Q_OBJECT

private slots:
    void shippedModesAndPlbFiles();
    void noModes();
    void namesComeInLowerCase();
    void brokenTable_data();
    void brokenTable();
    void secondModeApplied();
    void modeIndexOutOfRange();
    void modeWithLayersTheFileLacks();
    void yContinueHeadCutToEightBits();
    void readOnlyPrinterIniStopsAfterFirstKey();
    void tableReferenceCounting();
};

// With the shipped table there are two modes. Each name must stay inside the colormode folder when
// used as a file name (no slash, backslash or ".."), and a non-empty .plb file of that name must
// exist there. Mode 0 is current, and the store reports 6 heads, 1 white and 1 varnish.
void TestColorMode::shippedModesAndPlbFiles()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    int err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
    QCOMPARE(store->get_cntofcolormode(), 2);
    for (int i = 0; i < store->get_cntofcolormode(); ++i) {
        const QString name = store->get_colorModeName(i);
        QVERIFY(!name.isEmpty());
        QVERIFY2(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")),
                 qPrintable(name));
        const QString plb = folder.path() + QStringLiteral("/colormode/") + name + QStringLiteral(".plb");
        QVERIFY2(QFileInfo(plb).isFile() && QFileInfo(plb).size() > 0, qPrintable(plb));
    }
    QCOMPARE(store->get_CurrentColorMode(), 0);
    QCOMPARE(store->get_HeadCount(), 6);
    QCOMPARE(store->get_WhiteNum(), 1);
    QCOMPARE(store->get_VarnishNum(), 1);
}

// Zero modes is a valid table: the store opens with error 0, index 0 gives an empty name, and
// printer.ini stays byte for byte as shipped.
void TestColorMode::noModes()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QVERIFY(WriteBytes(folder.colorModeIni(), "[printer]\ncntofcolormode=0\n"));
    int err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
    QCOMPARE(store->get_cntofcolormode(), 0);
    QCOMPARE(store->get_colorModeName(0), QString());
    QCOMPARE(ReadBytes(folder.printerIni()), ShippedPrinterIni());
}

// Upper- and mixed-case names come back lower-cased. The second replace includes the line end so
// it only matches the bare name cmyk, not a longer name that starts with it.
void TestColorMode::namesComeInLowerCase()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QByteArray modes = ShippedColorModes();
    modes.replace("modename=cmyk_w_v", "modename=CMYK_W_V");
    modes.replace("modename=cmyk\n", "modename=Cmyk\n");
    QVERIFY(WriteBytes(folder.colorModeIni(), modes));
    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(store->get_colorModeName(0), QStringLiteral("cmyk_w_v"));
    QCOMPARE(store->get_colorModeName(1), QStringLiteral("cmyk"));
}

void TestColorMode::brokenTable_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    const QByteArray shipped = ShippedColorModes();
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("syntax error") << shipped + "broken line\n";
    // WithoutKey and WithValue change only the first matching line in that section, so each row
    // breaks one thing in an otherwise shipped table.
    QTest::newRow("missing channel 15 of mode 1") << WithoutKey(shipped, "Mode1", "ColorOfChannel15");
    QTest::newRow("missing mode name") << WithoutKey(shipped, "Mode0", "modename");
    QTest::newRow("count not a number") << WithValue(shipped, "printer", "cntofcolormode", "two");
    QTest::newRow("negative count") << WithValue(shipped, "printer", "cntofcolormode", "-1");
    // Per these two rows, 64 is not refused for its size but 65 is.
    QTest::newRow("count above 64") << WithValue(shipped, "printer", "cntofcolormode", "65");
    // Three modes declared while the file has sections for the two shipped ones only.
    QTest::newRow("count past the sections") << WithValue(shipped, "printer", "cntofcolormode", "3");
    // printer.ini would not load again with these layer counts
    QTest::newRow("layerNum 9 in a mode") << WithValue(shipped, "Mode1", "layerNum", "9");
    QTest::newRow("negative layerNum in a mode") << WithValue(shipped, "Mode0", "layerNum", "-1");
}

// Every broken table makes QColorModeCfgParam::GetInstance return null with error 202.
void TestColorMode::brokenTable()
{
    QFETCH(QByteArray, content);
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // A null row means the copy is deleted, testing a missing table rather than an empty one.
    if (content.isNull())
        QVERIFY(QFile::remove(folder.colorModeIni()));
    else
        QVERIFY(WriteBytes(folder.colorModeIni(), content));

    // err starts at 0, so reading 202 afterwards shows GetInstance set it.
    int err = 0;
    QVERIFY(!QColorModeCfgParam::GetInstance(&err));
    QCOMPARE(err, 202);

    // The store opens all the same, with the values of printer.ini and no modes.
    err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
    QCOMPARE(store->get_cntofcolormode(), 0);
    QCOMPARE(store->get_colorModeName(0), QString());
    QCOMPARE(ReadBytes(folder.printerIni()), ShippedPrinterIni());
}

// CurrentColorMode 1 is set before opening, so the store applies mode 1 on open: one layer, 4
// heads, no white or varnish, channel 4 cleared while channel 3 keeps 3, and those values are also
// written into printer.ini.
void TestColorMode::secondModeApplied()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    const QByteArray before = WithValue(ShippedPrinterIni(), "NQ", "CurrentColorMode", "1");
    QVERIFY(WriteBytes(folder.printerIni(), before));

    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(store->get_layerNum(), 1);
    QCOMPARE(store->get_LayerSettingCount(), 3); // the records stay as loaded
    QCOMPARE(store->get_HeadCount(), 4);
    QCOMPARE(store->get_WhiteNum(), 0);
    QCOMPARE(store->get_VarnishNum(), 0);
    QCOMPARE(store->get_ColorOfChannel(4), 0);
    QCOMPARE(store->get_ColorOfChannel(3), 3);

    const QByteArray after = ReadBytes(folder.printerIni());
    QCOMPARE(ValueInText(after, "SPrinterModeSetting", "layerNum"), QByteArray("1"));
    QCOMPARE(ValueInText(after, "NQ", "HeadCount"), QByteArray("4"));
    QCOMPARE(ValueInText(after, "NQ", "WhiteNum"), QByteArray("0"));
    QCOMPARE(ValueInText(after, "NQ", "VarnishNum"), QByteArray("0"));
    QCOMPARE(ValueInText(after, "ColorOfChannel", "channel4"), QByteArray("0"));
    QCOMPARE(ValueInText(after, "ColorOfChannel", "channel5"), QByteArray("0"));
    // Only keys of the colour mode changed.
    const QSet<QByteArray> modeKeys {"layerNum", "YContinueHead", "HeadCount", "HeadRows", "UIWhiteOrVarnish",
                                     "WhiteNum", "VarnishNum"};
    // ChangedLines yields the new text of each differing line; its part before '=' must be a
    // colour mode key or start with channel. A changed line count shows up as the single line
    // "line count changed", whose key passes neither test, so the check fails.
    for (const QByteArray& line : ChangedLines(before, after)) {
        const QByteArray key = line.left(line.indexOf('='));
        QVERIFY2(modeKeys.contains(key) || key.startsWith("channel"), line.constData());
    }
}

// Index 5 lies past the two modes: the names stay loaded, the name at the current index is empty
// and printer.ini is left exactly as written.
void TestColorMode::modeIndexOutOfRange()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    const QByteArray before = WithValue(ShippedPrinterIni(), "NQ", "CurrentColorMode", "5");
    QVERIFY(WriteBytes(folder.printerIni(), before));
    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(store->get_cntofcolormode(), 2);
    QCOMPARE(store->get_colorModeName(1), QStringLiteral("cmyk"));
    QCOMPARE(store->get_colorModeName(store->get_CurrentColorMode()), QString());
    QCOMPARE(ReadBytes(folder.printerIni()), before);
}

void TestColorMode::modeWithLayersTheFileLacks()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // printer.ini holds LayerSetting0 to 2 only.
    QVERIFY(WriteBytes(folder.colorModeIni(), WithValue(ShippedColorModes(), "Mode0", "layerNum", "4")));
    const QByteArray before = ShippedPrinterIni();

    // The store is opened twice, each StoreRef releasing before the next round, to show the first
    // open left nothing that changes the second: still 3 layers, 6 heads and an unchanged
    // printer.ini.
    for (int start = 0; start < 2; ++start) {
        int err = -1;
        StoreRef store(Open(&err));
        QVERIFY(store.get());
        QCOMPARE(err, 0);
        QCOMPARE(store->get_cntofcolormode(), 2);
        QCOMPARE(store->get_layerNum(), 3);
        QCOMPARE(store->get_HeadCount(), 6);
        QCOMPARE(ReadBytes(folder.printerIni()), before);
    }
}

// YContinueHead is kept in eight bits: 300 from the table becomes 300 - 256 = 44, both in the
// store's layer record and in the text written to printer.ini.
void TestColorMode::yContinueHeadCutToEightBits()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QVERIFY(WriteBytes(folder.colorModeIni(), WithValue(ShippedColorModes(), "Mode0", "YContinueHead0", "300")));
    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(int(store->get_LayerSetting(0).YContinueHead), 44);
    QCOMPARE(ValueInText(ReadBytes(folder.printerIni()), "LayerSetting0", "YContinueHead"), QByteArray("44"));
}

// With printer.ini read-only, applying mode 1 stops at the first key written; the store still
// opens with error 0 and its two modes, keeps the file's values, and the file is unchanged.
void TestColorMode::readOnlyPrinterIniStopsAfterFirstKey()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    const QByteArray before = WithValue(ShippedPrinterIni(), "NQ", "CurrentColorMode", "1");
    QVERIFY(WriteBytes(folder.printerIni(), before));
    // Read bits only, for owner and group, so no write to printer.ini can succeed for an ordinary
    // user.
    QVERIFY(QFile::setPermissions(folder.printerIni(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    int err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
    QCOMPARE(store->get_layerNum(), 3); // the file's: it did not take the mode's
    QCOMPARE(store->get_HeadCount(), 6); // never reached
    QCOMPARE(store->get_cntofcolormode(), 2);
    QCOMPARE(ReadBytes(folder.printerIni()), before);
}

// While references are held GetInstance hands back one shared table: the second call returns the
// same pointer, Release returns the count left, and a changed file is not read again until the
// last Release. A mode index equal to the count gives a record with HeadCount 0.
void TestColorMode::tableReferenceCounting()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    int err = 0;
    QColorModeCfgParam* first = QColorModeCfgParam::GetInstance(&err);
    QVERIFY(first);
    QColorModeCfgParam* second = QColorModeCfgParam::GetInstance(&err);
    QCOMPARE(second, first);
    QCOMPARE(first->GetModeCount(), 2);
    QCOMPARE(first->GetMode(1).HeadCount, 4);
    QCOMPARE(first->GetMode(2).HeadCount, 0);
    QCOMPARE(second->Release(), 1);

    QVERIFY(WriteBytes(folder.colorModeIni(), WithValue(ShippedColorModes(), "printer", "cntofcolormode", "1")));
    QCOMPARE(first->GetModeCount(), 2);
    QCOMPARE(first->Release(), 0);

    QColorModeCfgParam* again = QColorModeCfgParam::GetInstance(&err);
    QVERIFY(again);
    QCOMPARE(again->GetModeCount(), 1); // read anew
    QCOMPARE(again->Release(), 0);

    // With g_nPrinterId set to 251 GetInstance returns null with error 202; the folder's
    // destructor resets the id afterwards.
    g_nPrinterId = 251;
    err = 0;
    QVERIFY(!QColorModeCfgParam::GetInstance(&err));
    QCOMPARE(err, 202);
}

QTEST_GUILESS_MAIN(TestColorMode)
#include "tst_settings_colormode.moc"
