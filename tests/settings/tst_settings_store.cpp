/*
 * Exercises the shared, reference-counted printer settings store through its static GetInstance
 * and ReloadInstance calls, its Release, and its getters and setters. Most tests work in a fresh
 * ProgramFolder whose printer.ini starts as the shipped one. Loading tests write altered copies of
 * the shipped text, with keys removed, values replaced or letter case changed, then compare the
 * returned error code and the loaded values. Setter tests compare the file bytes before and after
 * each call, require that only the expected key lines change, and reopen the store after the last
 * Release deletes it to check that what was written loads back. Threaded tests run readers against
 * setters, reloads and repeated get/release pairs, and count any read that is neither an old nor a
 * new state.
 */
#include "InterruptedSave.h"
#include "QIniFile.h"
#include "QPrinterCfgParam.h"
#include "SettingsFixture.h"

#include <QDomDocument>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <climits>
#include <functional>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace {

// Bytes of the shipped Model06 printer.ini, reread on each call. Tests alter this text with
// WithValue and WithoutKey, and compare files against it.
QByteArray Shipped()
{
    return ReadBytes(QStringLiteral(PARVEX_DATA_DIR "/ini/Model06/printer.ini"));
}

// Returns the file's inode number, or 0 when stat fails. Comparing two results tells whether the
// path now names a new file or the same file rewritten in place.
ino_t InodeOf(const QString& path)
{
    struct stat st {};
    // stat wants the path in the local 8-bit file-name encoding, hence QFile::encodeName.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A value other than v, of the key's kind.
int Changed(printer_kind::Int, int v) { return v - 1; }
bool Changed(printer_kind::Flag, bool v) { return !v; }
// The cast wraps 255 to 0, so the result still differs from v for every byte.
unsigned char Changed(printer_kind::Byte, unsigned char v) { return static_cast<unsigned char>(v + 1); }
// 0.25 is exact in binary and survives the four-decimal text the file holds, so the reloaded value
// compares equal.
double Changed(printer_kind::Real, double v) { return v + 0.25; }

// Exact comparison for ints, flags and bytes; the non-template double overload below wins for
// reals.
template <typename T>
bool Same(T a, T b)
{
    return a == b;
}

bool Same(double a, double b) // as far as the file holds it
{
    // Compares the four-decimal text, the same precision the setters write: 1.23456 and 1.2346
    // both print as 1.2346.
    return QString::number(a, 'f', 4) == QString::number(b, 'f', 4);
}

// One key set through its setter: where it stands in printer.ini, and whether the store holds the
// value that was set.
struct KeyCase
{
    // Section name as it appears in printer.ini, e.g. SCalibrationSetting or BidirReviseDpi3.
    QByteArray group;
    // Key name; for a numbered key, the prefix followed by the index, e.g. XLeftArray0 or
    // nPassStepArray107.
    QByteArray key;
    // Calls the setter with the value fixed when the case was built, and returns the setter's
    // result.
    std::function<bool(QPrinterCfgParam&)> set;
    // Run on a store opened afresh: true when the getter returns the value that set passed in,
    // with reals compared at four decimals.
    std::function<bool(const QPrinterCfgParam&)> holds;
};

// Every key with a setter, the table's and the hand-written ones, each to be set to a value other
// than the store holds now; of a numbered key the first and the last.
QList<KeyCase> EveryKeyWithSetter(const QPrinterCfgParam& store)
{
    QList<KeyCase> cases;
// PrinterKeys.def expands PRINTER_KEY and PRINTER_LIST once per key, and the access column picks
// one of these three macros. Only GetSet and GetOwnSet keys yield a case; Get-only keys expand to
// nothing.
#define TEST_IF_SETTER_GetSet(code) code
#define TEST_IF_SETTER_GetOwnSet(code) code
#define TEST_IF_SETTER_Get(code)
// The changed value is computed from the store as it stands now, before any setter runs, and is
// captured by value so that set and holds agree later.
#define PRINTER_KEY(kind, group, key, field, access) \
    TEST_IF_SETTER_##access({ \
        const auto value = Changed(printer_kind::kind {}, store.get_##field()); \
        cases.append({#group, #key, [value](QPrinterCfgParam& s) { return s.set_##field(value); }, \
                      [value](const QPrinterCfgParam& s) { return Same(s.get_##field(), value); }}); \
    })
// The loop steps by count-1, so i takes only the first and the last index: 0 and 107 for a list of
// 108 entries.
#define PRINTER_LIST(kind, group, prefix, field, count, access) \
    TEST_IF_SETTER_##access(for (int i = 0; i < (count); i += (count) - 1) { \
        const auto value = Changed(printer_kind::kind {}, store.get_##field(i)); \
        cases.append({#group, #prefix + QByteArray::number(i), \
                      [i, value](QPrinterCfgParam& s) { return s.set_##field(i, value); }, \
                      [i, value](const QPrinterCfgParam& s) { return Same(s.get_##field(i), value); }}); \
    })
#include "PrinterKeys.def"
#undef TEST_IF_SETTER_GetSet
#undef TEST_IF_SETTER_GetOwnSet
#undef TEST_IF_SETTER_Get
    // SpdRevise has two indexes and its own section per first index. Only the diagonal entries
    // (0,0) and (3,3) are taken, each as group BidirReviseDpi<i> with key SpdRevise<i>.
    for (int i = 0; i < 4; i += 3) {
        // Subtracts one, like the Int overload of Changed.
        const int value = store.get_SpdRevise(i, i) - 1;
        cases.append({"BidirReviseDpi" + QByteArray::number(i), "SpdRevise" + QByteArray::number(i),
                      [i, value](QPrinterCfgParam& s) { return s.set_SpdRevise(i, i, value); },
                      [i, value](const QPrinterCfgParam& s) { return s.get_SpdRevise(i, i) == value; }});
    }
    return cases;
}

// A setter called with a value other than the shipped one, and what the store holds for it.
struct SetterCall
{
    // Calls a setter with a value other than the one the shipped file holds, and returns its
    // result.
    std::function<bool(QPrinterCfgParam&)> set;
    // Returns the stored value as bytes so that every kind compares the same way: numbers as
    // decimal text, reals and layer records as raw bytes.
    std::function<QByteArray(const QPrinterCfgParam&)> held;
};

template <typename T>
QByteArray BytesOf(const T& value)
{
    // The raw object representation, any struct padding included, so two records compare equal
    // only when those bytes match too.
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof value));
}

// Returns the record with four file-backed fields moved by a small step: interleave count +1, Y
// offset +0.5, first print colour +1, enabled line −1.
_LAYER_SETTING ChangedLayer(_LAYER_SETTING layer)
{
    ++layer.curYinterleaveNum;
    layer.layerYOffset += 0.5f;
    ++layer.printColor[0];
    --layer.nEnableLine;
    return layer;
}

// Gets the shared store for the printer ID currently set, with 0 as the second argument. The error
// code is passed back only when pErr is given. Each non-null result holds one reference, which the
// tests hand to StoreRef or release themselves.
QPrinterCfgParam* Open(int* pErr = nullptr)
{
    int err = 0;
    QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
    if (pErr)
        *pErr = err;
    return store;
}

} // namespace

// Lets SetterCall travel as a QTest data column in refusedWriteKeepsOldValue_data.
Q_DECLARE_METATYPE(SetterCall)

class TestStore : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot feeds the slot of the same name one row at a time; these first slots cover
    // opening, loading and reloading.
    void refusesPrinterIdOutOfRange_data();
    void refusesPrinterIdOutOfRange();
    void emptyModelFolderUsesIniFolder();
    void leftoversOfInterruptedSavesRemoved();
    void failedLoad_data();
    void failedLoad();
    void shippedPrinterListNamesShippedModel();
    void loaderReadsEveryKeyOfShippedFile();
    void shippedValuesLoad();
    void loadNarrowsFlagsBytesAndLayers();
    void keysFoundInAnyLetterCase();
    void countsLimitWhatIsRead();
    void referenceCounting();
    void reloadWithSamePrinterId();
    void reloadWithNewPrinterId();
    void reloadFailureEmptiesStore();
    void reloadOutOfRangeEmptiesStore();
    void reloadWithoutStoreActsAsGetInstance();

    // Setter tests. Each opens the store on a fresh folder and inspects the printer.ini bytes
    // directly.
    void setterWritesItsKey_data();
    void setterWritesItsKey();
    void everySetterWritesWhatLoads();
    void realSetterRoundsInFileOnly();
    void indexChecks();
    void layerSetter();
    void layerCountSetter_data();
    void layerCountSetter();
    void setterWithoutKeyInFile();
    void refusedWriteKeepsOldValue_data();
    void refusedWriteKeepsOldValue();
    void layerRecordPutBackWhenAKeyFails();
    void nonFiniteRealRefused();
    void runtimeValuesNeverWritten();
    void sameValueStillRewrites();

    // Concurrency tests. Several QThreads share one store pointer and count inconsistent reads in
    // atomics.
    void readersWhileSettersWrite();
    void readersWhileReloading();
    void getAndReleaseFromManyThreads();
};

void TestStore::refusesPrinterIdOutOfRange_data()
{
    QTest::addColumn<int>("printerId");
    // Negative IDs and IDs from 251 up; GetInstance must refuse each of them.
    QTest::newRow("list not read yet") << -2;
    QTest::newRow("no printer in the list") << -1;
    QTest::newRow("just above") << 251;
    QTest::newRow("far above") << 100000;
}

void TestStore::refusesPrinterIdOutOfRange()
{
    QFETCH(int, printerId);
    ProgramFolder folder(printerId);
    QVERIFY(folder.ok());
    int err = 0;
    // Every row must yield no store and code 202.
    QVERIFY(!QPrinterCfgParam::GetInstance(&err, 0));
    QCOMPARE(err, 202);

    // Nothing was created: the next call with a valid ID creates and reports 0.
    g_nPrinterId = kShippedPrinterId;
    // err is preset to −1 so the comparison shows the call wrote 0 rather than leaving err alone.
    err = -1;
    StoreRef store(QPrinterCfgParam::GetInstance(&err, 0));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
}

void TestStore::emptyModelFolderUsesIniFolder()
{
    // With printer ID 30 the only printer.ini written is the one directly under ini/, and the
    // store loads it; 720 is the shipped X resolution.
    ProgramFolder folder(30);
    QVERIFY(folder.ok());
    QVERIFY(WriteBytes(folder.path() + QStringLiteral("/ini/printer.ini"), Shipped()));
    int err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
    QCOMPARE(store->get_nResolutionX(), 720);
}

void TestStore::leftoversOfInterruptedSavesRemoved()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // The directory holding printer.ini, where save leftovers would appear.
    const QString dir = QFileInfo(folder.printerIni()).absolutePath();
    const QByteArray before = ReadBytes(folder.printerIni());
    // Files a person named beside it stay, and so do the leftovers of another file's saves.
    QStringList kept {"printer.ini.backup", "printer.ini.before", "printer.ini.QGDNLJ", "printer.ini.bak",
                      ".printer.ini.abCDef"};
    for (const QString& name : kept)
        QVERIFY(WriteBytes(dir + QLatin1Char('/') + name, Shipped().left(100)));
    // LeaveInterruptedSave leaves what an interrupted save of the given file would leave and
    // returns those names. The colormodecfg.ini leftover must survive opening the printer store.
    const QStringList otherLeftovers = LeaveInterruptedSave(dir + QStringLiteral("/colormodecfg.ini"));
    kept += otherLeftovers;
    const QStringList leftovers = LeaveInterruptedSave(folder.printerIni());
    // An interrupted save must leave printer.ini itself byte-identical.
    QCOMPARE(ReadBytes(folder.printerIni()), before);

    // Opening removes printer.ini's own leftover and nothing else.
    StoreRef store(Open());
    QVERIFY(store.get());
    // The directory, hidden files included and sorted by name, must hold exactly the kept names
    // plus the two ini files.
    kept += QStringList {"printer.ini", "colormodecfg.ini"};
    kept.sort();
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
    // Both saves did leave something.
    QCOMPARE(leftovers.size(), 1);
    QCOMPARE(otherLeftovers.size(), 1);
}

void TestStore::failedLoad_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<int>("code");

    const QByteArray shipped = Shipped();
    // A missing file and a line that is not a key give 204. Every other row gives 202: the file
    // parses but lacks a key or holds a bad or out-of-range value.
    QTest::newRow("missing file") << QByteArray() << 204;
    // An empty file that exists parses but lacks every key, so it gives 202 rather than the 204 of
    // a missing file.
    QTest::newRow("empty file") << QByteArray("") << 202;
    QTest::newRow("syntax error") << shipped + "\nnot a key line\n" << 204;
    QTest::newRow("missing nPassStepArray107")
        << WithoutKey(shipped, "SCalibrationSetting", "nPassStepArray107") << 202;
    QTest::newRow("fXOrigin is text") << WithValue(shipped, "SFrequencySetting", "fXOrigin", "abc") << 202;
    // 1.5 for an int key is refused, not truncated.
    QTest::newRow("int key holds a real") << WithValue(shipped, "SFrequencySetting", "nPass", "1.5") << 202;
    QTest::newRow("empty value") << WithValue(shipped, "NQ", "HeadCount", "") << 202;
    QTest::newRow("missing VarnishNum") << WithoutKey(shipped, "NQ", "VarnishNum") << 202;
    QTest::newRow("missing last key") << WithoutKey(shipped, "WhiteInkFunc", "StirInterval") << 202;
    QTest::newRow("missing layer key") << WithoutKey(shipped, "LayerSetting2", "nEnableLine") << 202;
    QTest::newRow("missing resolution") << WithoutKey(shipped, "resolution2", "YDPI") << 202;
    // Counts are range-checked at load: layerNum −1 and 9, and cntofres −1 and 65, all fail.
    QTest::newRow("negative layerNum") << WithValue(shipped, "SPrinterModeSetting", "layerNum", "-1") << 202;
    QTest::newRow("layerNum above 8") << WithValue(shipped, "SPrinterModeSetting", "layerNum", "9") << 202;
    QTest::newRow("negative cntofres") << WithValue(shipped, "NQ", "cntofres", "-1") << 202;
    QTest::newRow("cntofres above 64") << WithValue(shipped, "NQ", "cntofres", "65") << 202;
}

void TestStore::failedLoad()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);

    ProgramFolder folder;
    QVERIFY(folder.ok());
    // A null array in the row means no file at all. This differs from QByteArray(""), which writes
    // an empty file.
    if (content.isNull())
        QVERIFY(QFile::remove(folder.printerIni()));
    else
        QVERIFY(WriteBytes(folder.printerIni(), content));
    // The colour-mode file is captured so the test can show that a failed load writes neither
    // file.
    const QByteArray colorModes = ReadBytes(folder.colorModeIni());

    int err = 0;
    QVERIFY(!QPrinterCfgParam::GetInstance(&err, 0));
    QCOMPARE(err, code);
    // A failed load changes no file.
    QCOMPARE(ReadBytes(folder.printerIni()), content);
    QCOMPARE(ReadBytes(folder.colorModeIni()), colorModes);

    // The next call tries the file again.
    QVERIFY(WriteBytes(folder.printerIni(), Shipped()));
    err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);
}

void TestStore::shippedPrinterListNamesShippedModel()
{
    // The printer in use is the first PRT of SetupList, with all seven attributes.
    QDomDocument doc;
    QVERIFY(doc.setContent(ReadBytes(QStringLiteral(PARVEX_DATA_DIR "/Printerlist.xml"))));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("PrinterList"));
    // firstChild().toElement() yields a null element when the first child is text or a comment,
    // and the tagName check then fails.
    const QDomElement prt = root.firstChildElement(QStringLiteral("SetupList")).firstChild().toElement();
    QCOMPARE(prt.tagName(), QStringLiteral("PRT"));
    for (const char* attribute : {"PrinterID", "PrinterName", "Type", "PrintHead", "HeadCount", "ColorCount", "Remark"})
        QVERIFY2(prt.hasAttribute(QLatin1String(attribute)), attribute);
    bool ok = false;
    // toInt with &ok tells a non-numeric ID apart from a real 0.
    QCOMPARE(prt.attribute(QStringLiteral("PrinterID")).toInt(&ok, 10), kShippedPrinterId);
    QVERIFY(ok);
    // Only that HeadCount parses as an unsigned number matters; the value is discarded.
    prt.attribute(QStringLiteral("HeadCount")).toUInt(&ok, 10);
    QVERIFY(ok);
    const QDomElement all = root.firstChildElement(QStringLiteral("AllPrinterList"));
    // elementsByTagName searches all descendants, so Count must equal the number of PRT elements
    // anywhere under AllPrinterList.
    QCOMPARE(all.attribute(QStringLiteral("Count")).toInt(), all.elementsByTagName(QStringLiteral("PRT")).size());
}

void TestStore::loaderReadsEveryKeyOfShippedFile()
{
    // Without any one key of the shipped file the load must fail: the loader reads every key the
    // file carries, and the file carries no key the loader ignores.
    ProgramFolder folder;
    QVERIFY(folder.ok());
    const QByteArray shipped = Shipped();
    const QList<QByteArray> lines = shipped.split('\n');
    int keys = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Blank lines, ';' comments and '[section]' headers are skipped; every other line counts
        // as one key line.
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('['))
            continue;
        ++keys;
        // Each pass removes exactly one key line from a fresh copy, so a failure names the single
        // line whose removal still let the load pass.
        QList<QByteArray> without = lines;
        without.removeAt(i);
        QVERIFY(WriteBytes(folder.printerIni(), without.join('\n')));
        int err = 0;
        // A store that did load is released at once, so the next pass reads the file anew instead
        // of reusing it.
        QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
        if (store)
            store->Release();
        QVERIFY2(!store && err == 202, line.constData());
    }
    // 647 keys, 11 for each of the 3 layers, 2 for each of the 3 resolutions.
    QCOMPARE(keys, 647 + 11 * 3 + 2 * 3);
}

void TestStore::shippedValuesLoad()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    int err = -1;
    StoreRef store(Open(&err));
    QVERIFY(store.get());
    QCOMPARE(err, 0);

    // Spot values from the shipped file across int, real, flag, byte, indexed and double-indexed
    // getters. QCOMPARE on doubles is fuzzy, so 98.4252 matches the parsed value.
    QCOMPARE(store->get_nResolutionX(), 720);
    QCOMPARE(store->get_nPass(), 4);
    // (2, 3) is key SpdRevise3 in section BidirReviseDpi2, as setterWritesItsKey writes it.
    QCOMPARE(store->get_SpdRevise(2, 3), 6);
    QCOMPARE(store->get_Min(), -128);
    QCOMPARE(store->get_nPassStepArray(0), 5120);
    // 107 is the last nPassStepArray index; indexChecks shows that 108 is refused.
    QCOMPARE(store->get_nPassStepArray(107), 47);
    QCOMPARE(store->get_fPaperWidth(), 98.4252);
    QCOMPARE(store->get_bIgnorePrintWhiteX(), true);
    QCOMPARE(store->get_cTemperatureSet(19), 38.0);
    QCOMPARE(store->get_cVoltageBase(63), 22.5);
    QCOMPARE(store->get_MaxVoltageBase(), 30.0);
    QCOMPARE(store->get_bReversePrintJob(), false);
    QCOMPARE(store->get_Yorg(), 2);
    QCOMPARE(store->get_m_nColorNum(), 4);
    // LineWidth is a byte kind, cast to int so QCOMPARE compares numbers, not characters.
    QCOMPARE(int(store->get_LineWidth()), 2);
    QCOMPARE(store->get_Vsd2ToVsd3_ColorDeep(), 1);
    QCOMPARE(store->get_layerNum(), 3);
    QCOMPARE(store->get_LayerSettingCount(), 3);
    QCOMPARE(store->get_LayerSetting(2).printColor[0], 64);
    QCOMPARE(store->get_ColorOfChannel(5), 6);
    QCOMPARE(store->get_cntofres(), 3);
    // Resolution indexes run below cntofres, which is 3 here.
    QCOMPARE(store->get_resolutionXDPI(2), 360);
    QCOMPARE(store->get_resolutionYDPI(1), 1080);
    QCOMPARE(store->get_maxmargin(), 500.0);
    QCOMPARE(store->get_PrinterType(), 1);
    QCOMPARE(store->get_StirInterval(), 60);
    QCOMPARE(store->get_autodeleteprn(), 0);
    // Colour-mode data comes from the colour-mode file; other tests empty it with
    // cntofcolormode=0.
    QCOMPARE(store->get_cntofcolormode(), 2);
    QCOMPARE(store->get_colorModeName(0), QStringLiteral("cmyk_w_v"));
    QCOMPARE(store->get_colorModeName(1), QStringLiteral("cmyk"));
    // The shipped file already holds its colour mode's values: opening changed nothing.
    QCOMPARE(ReadBytes(folder.printerIni()), Shipped());
}

void TestStore::loadNarrowsFlagsBytesAndLayers()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QByteArray text = Shipped();
    // Values wider than their field are cut to its width, not refused. The byte keys keep only
    // their low 8 bits.
    text = WithValue(text, "SBaseSetting", "bMirrorX", "1");
    text = WithValue(text, "SBaseSetting", "bFeatherMax", "256"); // low byte 0
    // 200 fits a byte and survives unchanged.
    text = WithValue(text, "SExtensionSetting", "LineWidth", "200");
    text = WithValue(text, "SExtensionSetting", "nCalibrationNoStep", "300"); // low byte 44
    text = WithValue(text, "LayerSetting1", "layerYOffset", "0.1");
    text = WithValue(text, "LayerSetting1", "subLayerNum", "3");
    text = WithValue(text, "LayerSetting1", "nEnableLine", "-2");
    text = WithValue(text, "LayerSetting1", "printColor", "-5");
    // An all-ones mask given as −1 stays −1.
    text = WithValue(text, "SSeviceSetting", "unColorMask", "-1");
    QVERIFY(WriteBytes(folder.printerIni(), text));

    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(store->get_bMirrorX(), true);
    // 256 is cut to 0 and reads false, while bMirrorX's 1 reads true.
    QCOMPARE(store->get_bFeatherMax(), false);
    QCOMPARE(int(store->get_LineWidth()), 200);
    QCOMPARE(int(store->get_nCalibrationNoStep()), 44);
    QCOMPARE(store->get_unColorMask(), -1);

    const _LAYER_SETTING layer = store->get_LayerSetting(1);
    QCOMPARE(layer.layerYOffset, 0.1f);
    // Layer fields are checked through the record's raw bytes. The test expects subLayerNum at
    // offsets 8–9 as a 16-bit little-endian value, so 3 reads 03 00, and nEnableLine at 58–59, so
    // −2 reads FE FF.
    unsigned char bytes[sizeof(_LAYER_SETTING)];
    std::memcpy(bytes, &layer, sizeof bytes);
    QCOMPARE(int(bytes[8]), 3);
    QCOMPARE(int(bytes[9]), 0);
    QCOMPARE(int(bytes[58]), 0xFE);
    QCOMPARE(int(bytes[59]), 0xFF);
    // The printColor key fills only element 0; element 1 stays 0.
    QCOMPARE(layer.printColor[0], -5);
    QCOMPARE(layer.printColor[1], 0);
}

void TestStore::keysFoundInAnyLetterCase()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QByteArray text = Shipped();
    // The section, the key and a mixed-case key differ from the names the loader asks for only in
    // letter case.
    text.replace("[SFrequencySetting]", "[SFREQUENCYSETTING]");
    // The value changes to 5 as well, so reading 5 shows the upper-case key was found, not the old
    // value.
    text.replace("\nnPass=4", "\nNPASS=5");
    text.replace("\nfLeftMargin=", "\nflEFTmARGIN=");
    // Groups in another order than the loader reads them.
    const int nq = text.indexOf("[NQ]");
    text = text.mid(nq) + "\n" + text.left(nq);
    QVERIFY(WriteBytes(folder.printerIni(), text));

    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(store->get_nPass(), 5);
    QCOMPARE(store->get_nResolutionX(), 720);
}

void TestStore::countsLimitWhatIsRead()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QByteArray text = Shipped();
    // Only the first layer and the first two resolutions are read; the rest may be broken.
    text = WithValue(text, "SPrinterModeSetting", "layerNum", "1");
    // With layerNum 1 only LayerSetting0 is read, so removing a LayerSetting1 key does not break
    // the load.
    text = WithoutKey(text, "LayerSetting1", "curLayerType");
    text = WithValue(text, "NQ", "cntofres", "2");
    // resolution2 is the third resolution, past cntofres 2, so its junk XDPI is never parsed.
    text = WithValue(text, "resolution2", "XDPI", "junk");
    QVERIFY(WriteBytes(folder.printerIni(), text));
    // Keep the colour mode from rewriting layerNum.
    QVERIFY(WriteBytes(folder.colorModeIni(), "[printer]\ncntofcolormode=0\n"));

    StoreRef store(Open());
    QVERIFY(store.get());
    QCOMPARE(store->get_LayerSettingCount(), 1);
    QCOMPARE(store->get_cntofres(), 2);
    // Index 1 lies within the two resolutions read; index 2 now returns −1, as any index at or
    // past cntofres does.
    QCOMPARE(store->get_resolutionXDPI(1), 720);
    QCOMPARE(store->get_resolutionXDPI(2), -1);
}

void TestStore::referenceCounting()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    int err = -1;
    // A raw pointer, not StoreRef, so every Release and its returned count are explicit.
    QPrinterCfgParam* first = QPrinterCfgParam::GetInstance(&err, 0);
    QVERIFY(first);
    QCOMPARE(err, 0);

    err = 77; // an existing store leaves the code as the caller set it
    QPrinterCfgParam* second = QPrinterCfgParam::GetInstance(&err, 0);
    // The second call returns the same object with one more reference; nothing is loaded again.
    QCOMPARE(second, first);
    QCOMPARE(err, 77);

    // Release returns the references left: 2 became 1.
    QCOMPARE(second->Release(), 1);
    // Rewriting the file while a reference is held changes nothing in memory; the store read the
    // file once, at creation.
    QVERIFY(WriteBytes(folder.printerIni(), WithValue(Shipped(), "SFrequencySetting", "nPass", "8")));
    QCOMPARE(first->get_nPass(), 4);
    // Dropping the last reference returns 0.
    QCOMPARE(first->Release(), 0);

    // The last release deleted the store: the next one reads the file anew.
    StoreRef fresh(Open(&err));
    QVERIFY(fresh.get());
    QCOMPARE(err, 0);
    QCOMPARE(fresh->get_nPass(), 8);

    // A second argument of 2 is refused with 202 even while fresh holds a store.
    QVERIFY(!QPrinterCfgParam::GetInstance(&err, 2));
    QCOMPARE(err, 202);
}

void TestStore::reloadWithSamePrinterId()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    QVERIFY(WriteBytes(folder.printerIni(), WithValue(Shipped(), "SFrequencySetting", "nPass", "8")));

    int err = 55;
    // With the printer ID unchanged, ReloadInstance returns the existing store, leaves err at 55
    // and does not reread printer.ini, so nPass stays 4 although the file now says 8.
    QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), store.get());
    QCOMPARE(err, 55);
    QCOMPARE(store->get_nPass(), 4); // the file was not read again
    QCOMPARE(store.take()->Release(), 0); // and no reference was added
}

void TestStore::reloadWithNewPrinterId()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // Model07's printer.ini differs from the shipped one only in nPass, so reading 8 after the
    // reload shows the file was switched.
    QVERIFY(WriteBytes(folder.modelFile(QStringLiteral("printer.ini"), QStringLiteral("Model07")),
                       WithValue(Shipped(), "SFrequencySetting", "nPass", "8")));
    StoreRef store(Open());
    QVERIFY(store.get());
    // Runtime values set before the reload must survive it.
    store->setIsJobPrinting(true);
    store->setFirmwareFile(QStringLiteral("/tmp/board.dat"));

    // Changing the global ID before ReloadInstance selects the Model07 file, and the same store
    // object is reused.
    g_nPrinterId = 7;
    int err = 55;
    QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), store.get());
    QCOMPARE(err, 55);
    QCOMPARE(store->get_nPass(), 8);
    // Values without a key in printer.ini stay as they were.
    QCOMPARE(store->getIsJobPrinting(), true);
    QCOMPARE(store->getFirmwareFile(), QStringLiteral("/tmp/board.dat"));
    // The colour-mode count keeps its 2 across the reload.
    QCOMPARE(store->get_cntofcolormode(), 2);

    // Setters now write the new model's file.
    QVERIFY(store->set_nSpeed(2));
    QCOMPARE(ValueInText(ReadBytes(folder.modelFile(QStringLiteral("printer.ini"), QStringLiteral("Model07"))),
                         "SFrequencySetting", "nSpeed"),
             QByteArray("2"));
    QCOMPARE(ReadBytes(folder.printerIni()), Shipped());
    QCOMPARE(store.take()->Release(), 0);
}

void TestStore::reloadFailureEmptiesStore()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());

    g_nPrinterId = 8; // no model files for it
    int err = 0;
    // A failed reload still returns the same store but zeroes what it held: scalars, counts and
    // list entries all read 0.
    QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), store.get());
    QCOMPARE(err, 204);
    QCOMPARE(store->get_nPass(), 0);
    QCOMPARE(store->get_cntofres(), 0);
    QCOMPARE(store->get_XLeftArray(0), 0);
    QVERIFY(!store->set_nPass(3)); // no file behind the store now

    // A broken file for the new ID: 202, and still emptied.
    QVERIFY(WriteBytes(folder.modelFile(QStringLiteral("printer.ini"), QStringLiteral("Model08")),
                       WithoutKey(Shipped(), "NQ", "PrinterType")));
    // With PrinterType missing, the Model08 file fails with 202, and the store stays empty.
    err = 0;
    QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), store.get());
    QCOMPARE(err, 202);

    // Back to a good model: the store loads again.
    g_nPrinterId = kShippedPrinterId;
    err = 0;
    QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), store.get());
    QCOMPARE(err, 0);
    QCOMPARE(store->get_nPass(), 4);
    // Setters work again and write the shipped folder's printer.ini.
    QVERIFY(store->set_nPass(5));
    QCOMPARE(ValueInText(ReadBytes(folder.printerIni()), "SFrequencySetting", "nPass"), QByteArray("5"));
}

void TestStore::reloadOutOfRangeEmptiesStore()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());

    // −1 is refused with 202, as in refusesPrinterIdOutOfRange. The store is emptied, colour-mode
    // data included: count 0 and empty names.
    g_nPrinterId = -1;
    int err = 0;
    QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), store.get());
    QCOMPARE(err, 202);
    QCOMPARE(store->get_nPass(), 0);
    QCOMPARE(store->get_cntofcolormode(), 0);
    QCOMPARE(store->get_colorModeName(0), QString());
}

void TestStore::reloadWithoutStoreActsAsGetInstance()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    int err = -1;
    // With no store held, ReloadInstance creates one, just as GetInstance would.
    QPrinterCfgParam* store = QPrinterCfgParam::ReloadInstance(&err, 0);
    QVERIFY(store);
    QCOMPARE(err, 0);
    QCOMPARE(store->Release(), 0); // it held one reference
}

void TestStore::setterWritesItsKey_data()
{
    // which picks the setter call in the switches below. section and key locate the line, and text
    // is the exact value the file must then hold.
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text");

    // Reals are written with four decimals: 1.23456 rounds to 1.2346.
    QTest::newRow("real, four decimals") << 0 << QByteArray("SBaseSetting") << QByteArray("fLeftMargin")
                                         << QByteArray("1.2346");
    QTest::newRow("flag true") << 1 << QByteArray("SBaseSetting") << QByteArray("bMirrorX") << QByteArray("1");
    QTest::newRow("flag false") << 2 << QByteArray("SBaseSetting") << QByteArray("bIgnorePrintWhiteX")
                                << QByteArray("0");
    // 0xFFFFFFFF passed as an int is written as −1.
    QTest::newRow("all-ones mask") << 3 << QByteArray("SSeviceSetting") << QByteArray("unColorMask")
                                   << QByteArray("-1");
    // SpdRevise(2, 3) lands in section BidirReviseDpi2 as key SpdRevise3.
    QTest::newRow("two indexes") << 4 << QByteArray("BidirReviseDpi2") << QByteArray("SpdRevise3")
                                 << QByteArray("-7");
    QTest::newRow("last pass step") << 5 << QByteArray("SCalibrationSetting") << QByteArray("nPassStepArray107")
                                    << QByteArray("99");
    QTest::newRow("first left entry") << 6 << QByteArray("SCalibrationHorizonSetting") << QByteArray("XLeftArray0")
                                      << QByteArray("12");
    // set_bReversePrintJob writes key bReversePrint under SJobSetting. After reopening,
    // get_bReversePrint still reads false, so the two getters hold separate values.
    QTest::newRow("job reverse flag") << 7 << QByteArray("SJobSetting") << QByteArray("bReversePrint")
                                      << QByteArray("1");
    QTest::newRow("byte") << 8 << QByteArray("SExtensionSetting") << QByteArray("LineWidth") << QByteArray("200");
    // Reals always carry four decimals: 41.5 becomes 41.5000.
    QTest::newRow("indexed real") << 9 << QByteArray("SRealTimeCurrentInfo") << QByteArray("cTemperatureSet19")
                                  << QByteArray("41.5000");
    // Negative reals keep their sign: −0.25 becomes −0.2500.
    QTest::newRow("uv offset") << 10 << QByteArray("UVOffsetDistanceUI") << QByteArray("OffsetDistArray7")
                               << QByteArray("-0.2500");
    QTest::newRow("auto delete") << 11 << QByteArray("NQ") << QByteArray("autodeleteprn") << QByteArray("1");
    QTest::newRow("colour mode index") << 12 << QByteArray("NQ") << QByteArray("CurrentColorMode")
                                       << QByteArray("1");
}

void TestStore::setterWritesItsKey()
{
    QFETCH(int, which);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);

    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    const QByteArray before = ReadBytes(folder.printerIni());

    bool ok = false;
    switch (which) {
    case 0: ok = store->set_fLeftMargin(1.23456); break;
    case 1: ok = store->set_bMirrorX(true); break;
    case 2: ok = store->set_bIgnorePrintWhiteX(false); break;
    case 3: ok = store->set_unColorMask(int(0xFFFFFFFFu)); break;
    case 4: ok = store->set_SpdRevise(2, 3, -7); break;
    case 5: ok = store->set_nPassStepArray(107, 99); break;
    case 6: ok = store->set_XLeftArray(0, 12); break;
    case 7: ok = store->set_bReversePrintJob(true); break;
    case 8: ok = store->set_LineWidth(200); break;
    case 9: ok = store->set_cTemperatureSet(19, 41.5); break;
    case 10: ok = store->set_OffsetDistArray(7, -0.25); break;
    case 11: ok = store->set_autodeleteprn(1); break;
    case 12: ok = store->set_CurrentColorMode(1); break;
    }
    QVERIFY(ok);

    const QByteArray after = ReadBytes(folder.printerIni());
    // ChangedLines must report exactly one line, the key's new form; any other line rewritten,
    // reordered or lost fails here.
    QCOMPARE(ChangedLines(before, after), QList<QByteArray>{key + "=" + text});
    // ValueInText shows the line sits under the expected section, not just anywhere in the file.
    QCOMPARE(ValueInText(after, section, key), text);

    // What was written loads back.
    QVERIFY(store.take()->Release() == 0);
    store.reset(Open());
    QVERIFY(store.get());
    switch (which) {
    // The reload sees 1.2346, the rounded file value; realSetterRoundsInFileOnly shows that memory
    // keeps the full 1.23456 until then.
    case 0: QCOMPARE(store->get_fLeftMargin(), 1.2346); break;
    case 1: QCOMPARE(store->get_bMirrorX(), true); break;
    case 2: QCOMPARE(store->get_bIgnorePrintWhiteX(), false); break;
    case 3: QCOMPARE(unsigned(store->get_unColorMask()), 0xFFFFFFFFu); break;
    case 4: QCOMPARE(store->get_SpdRevise(2, 3), -7); break;
    case 5: QCOMPARE(store->get_nPassStepArray(107), 99); break;
    case 6: QCOMPARE(store->get_XLeftArray(0), 12); break;
    case 7:
        QCOMPARE(store->get_bReversePrintJob(), true);
        QCOMPARE(store->get_bReversePrint(), false);
        break;
    case 8: QCOMPARE(int(store->get_LineWidth()), 200); break;
    case 9: QCOMPARE(store->get_cTemperatureSet(19), 41.5); break;
    case 10: QCOMPARE(store->get_OffsetDistArray(7), -0.25); break;
    case 11: QCOMPARE(store->get_autodeleteprn(), 1); break;
    case 12: QCOMPARE(store->get_CurrentColorMode(), 1); break;
    }
}

void TestStore::everySetterWritesWhatLoads()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // No colour mode, so that opening again keeps the values a mode would bring.
    QVERIFY(WriteBytes(folder.colorModeIni(), "[printer]\ncntofcolormode=0\n"));
    StoreRef store(Open());
    QVERIFY(store.get());

    // Target values are taken from the store as loaded, before any setter runs.
    const QList<KeyCase> cases = EveryKeyWithSetter(*store.get());
    // 165 cases in all; adding or removing a setter in PrinterKeys.def changes this count.
    QCOMPARE(cases.size(), 147 + 2 * 8 + 2); // keys of one value, numbered keys, SpdRevise
    for (const KeyCase& c : cases) {
        const QByteArray where = c.group + "/" + c.key;
        const QByteArray before = ReadBytes(folder.printerIni());
        QVERIFY2(c.set(*store.get()), where.constData());
        const QByteArray after = ReadBytes(folder.printerIni());
        // Each setter must change exactly one line and give its own key a new value, so no two
        // cases write the same line.
        QVERIFY2(ChangedLines(before, after).size() == 1, where.constData());
        QVERIFY2(ValueInText(after, c.group, c.key) != ValueInText(before, c.group, c.key), where.constData());
    }
    // Every key of a layer record changed.
    _LAYER_SETTING layer = store->get_LayerSetting(1);
    // Every file-backed field of record 1 changes; the uint8_t fields wrap to 0 at 255.
    for (std::uint8_t* byte : {&layer.curYinterleaveNum, &layer.YContinueHead, &layer.curLayerType,
                               &layer.ndataSource[0], &layer.columnNum, &layer.EnableColumn})
        ++*byte;
    layer.layerYOffset += 0.5f;
    ++layer.subLayerNum;
    ++layer.printColor[0];
    ++layer.nlayersource;
    --layer.nEnableLine;
    QVERIFY(store->set_LayerSetting(1, layer));

    QVERIFY(store.take()->Release() == 0);
    store.reset(Open());
    QVERIFY(store.get());
    for (const KeyCase& c : cases)
        QVERIFY2(c.holds(*store.get()), (c.group + "/" + c.key).constData());
    const _LAYER_SETTING loaded = store->get_LayerSetting(1);
    // memcmp over the whole record shows the loaded record equals the one set, every byte
    // included.
    QVERIFY(std::memcmp(&loaded, &layer, sizeof layer) == 0);
}

void TestStore::realSetterRoundsInFileOnly()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    // The file gets 1.2346, yet the getter returns the value exactly as it was set.
    QVERIFY(store->set_fLeftMargin(1.23456));
    QCOMPARE(store->get_fLeftMargin(), 1.23456); // full precision in memory
}

void TestStore::indexChecks()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    const QByteArray before = ReadBytes(folder.printerIni());

    // Out-of-range indexes are refused. The first refused index above the range is 64 for
    // XLeftArray, nVerticalArray and cVoltage, 108 for nPassStepArray, 20 for cTemperatureSet, 8
    // for OffsetDistArray and 4 for either SpdRevise index; −1 is refused below.
    QVERIFY(!store->set_XLeftArray(64, 1));
    QVERIFY(!store->set_XRightArray(-1, 1));
    QVERIFY(!store->set_nPassStepArray(108, 1));
    QVERIFY(!store->set_nVerticalArray(64, 1));
    QVERIFY(!store->set_cTemperatureSet(20, 1.0));
    QVERIFY(!store->set_cVoltage(64, 1.0));
    QVERIFY(!store->set_cVoltageBase(-1, 1.0));
    QVERIFY(!store->set_OffsetDistArray(8, 1.0));
    QVERIFY(!store->set_SpdRevise(4, 0, 1));
    QVERIFY(!store->set_SpdRevise(0, -1, 1));
    // Refused calls leave the file byte-identical.
    QCOMPARE(ReadBytes(folder.printerIni()), before);

    // Out-of-range getters return a neutral value instead of failing: 0 for numbers, an empty
    // QString for names, −1 for resolutions and an all-zero record for layers.
    QCOMPARE(store->get_XLeftArray(64), 0);
    QCOMPARE(store->get_nPassStepArray(-1), 0);
    QCOMPARE(store->get_cVoltage(64), 0.0);
    QCOMPARE(store->get_OffsetDistArray(8), 0.0);
    QCOMPARE(store->get_SpdRevise(0, 4), 0);
    QCOMPARE(store->get_ColorOfChannel(16), 0);
    QCOMPARE(store->get_colorModeName(2), QString());
    QCOMPARE(store->get_colorModeName(-1), QString());
    // cntofres itself is one past the last resolution index.
    QCOMPARE(store->get_resolutionXDPI(store->get_cntofres()), -1);
    QCOMPARE(store->get_resolutionYDPI(-1), -1);
    // 3 equals layerNum in the shipped file, so it is the first index without a record.
    const _LAYER_SETTING none = store->get_LayerSetting(3);
    const _LAYER_SETTING zero {};
    QVERIFY(std::memcmp(&none, &zero, sizeof zero) == 0);
}

void TestStore::layerSetter()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    const QByteArray before = ReadBytes(folder.printerIni());

    _LAYER_SETTING record {};
    record.curYinterleaveNum = 2;
    record.YContinueHead = 3;
    record.curLayerType = 1;
    record.layerYOffset = 0.5f;
    // 65535 checks that subLayerNum is written unsigned: 65535, not −1.
    record.subLayerNum = 65535;
    record.printColor[0] = 15;
    record.printColor[1] = 99; // no key: held in memory only
    record.nlayersource = 4;
    record.ndataSource[0] = 5;
    record.columnNum = 6;
    record.EnableColumn = 7;
    // nEnableLine is written signed: −1 stays −1.
    record.nEnableLine = -1;

    // Index layerNum (3) and −1 are refused before anything reaches the file.
    QVERIFY(!store->set_LayerSetting(store->get_layerNum(), record));
    QVERIFY(!store->set_LayerSetting(-1, record));
    QCOMPARE(ReadBytes(folder.printerIni()), before);

    QVERIFY(store->set_LayerSetting(0, record));
    const QByteArray after = ReadBytes(folder.printerIni());
    QCOMPARE(ValueInText(after, "LayerSetting0", "layerYOffset"), QByteArray("0.5000"));
    QCOMPARE(ValueInText(after, "LayerSetting0", "subLayerNum"), QByteArray("65535"));
    QCOMPARE(ValueInText(after, "LayerSetting0", "nEnableLine"), QByteArray("-1"));
    QCOMPARE(ValueInText(after, "LayerSetting0", "printColor"), QByteArray("15"));
    QCOMPARE(ValueInText(after, "LayerSetting0", "EnableColumn"), QByteArray("7"));
    // All 11 keys of LayerSetting0 are rewritten, and no other line changes.
    QCOMPARE(ChangedLines(before, after).size(), 11);
    // Other layers' sections stay as they were.
    QCOMPARE(ValueInText(after, "LayerSetting1", "printColor"), ValueInText(before, "LayerSetting1", "printColor"));

    const _LAYER_SETTING held = store->get_LayerSetting(0);
    // Memory holds the whole record as given, printColor[1] included, though it has no key.
    QVERIFY(std::memcmp(&held, &record, sizeof record) == 0);
}

void TestStore::layerCountSetter_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("taken");
    // 0 and 3 are taken; 9, INT_MAX and −1 are refused, just as 9 and −1 fail at load.
    QTest::newRow("none") << 0 << true;
    QTest::newRow("as shipped") << 3 << true;
    QTest::newRow("above 8") << 9 << false;
    QTest::newRow("largest int") << INT_MAX << false;
    QTest::newRow("negative") << -1 << false;
}

void TestStore::layerCountSetter()
{
    QFETCH(int, count);
    QFETCH(bool, taken);

    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    const QByteArray before = ReadBytes(folder.printerIni());
    const int held = store->get_layerNum();

    QCOMPARE(store->set_layerNum(count), taken);
    // A refused count keeps the held value; a taken one is written as its decimal text.
    QCOMPARE(store->get_layerNum(), taken ? count : held);
    const QByteArray after = ReadBytes(folder.printerIni());
    if (taken)
        QCOMPARE(ValueInText(after, "SPrinterModeSetting", "layerNum"), QByteArray::number(count));
    else
        QCOMPARE(after, before);
    // Whatever the setter took, the next start loads.
    QVERIFY(store.take()->Release() == 0);
    store.reset(Open());
    QVERIFY(store.get());
}

void TestStore::setterWithoutKeyInFile()
{
    // The loader finds nPASS, the case-sensitive writer does not: true, memory changed, file kept.
    ProgramFolder folder;
    QVERIFY(folder.ok());
    QByteArray text = Shipped();
    // Only the key's letter case changes and its value stays 4, so the load matches the shipped
    // one.
    text.replace("\nnPass=4", "\nnPASS=4");
    QVERIFY(WriteBytes(folder.printerIni(), text));
    StoreRef store(Open());
    QVERIFY(store.get());
    QVERIFY(store->set_nPass(6));
    QCOMPARE(store->get_nPass(), 6);
    QCOMPARE(ReadBytes(folder.printerIni()), text);
}

void TestStore::refusedWriteKeepsOldValue_data()
{
    QTest::addColumn<SetterCall>("call");
    // In rows where writable is false, printer.ini is made read-only before the call.
    QTest::addColumn<bool>("writable");

    // A generic lambda, so one helper formats int, bool and byte getters alike.
    const auto number = [](auto value) { return QByteArray::number(value); };
    QTest::newRow("int") << SetterCall {[](QPrinterCfgParam& s) { return s.set_nPass(6); },
                                        [number](const QPrinterCfgParam& s) { return number(s.get_nPass()); }}
                         << false;
    QTest::newRow("flag") << SetterCall {[](QPrinterCfgParam& s) { return s.set_bMirrorX(true); },
                                         [number](const QPrinterCfgParam& s) { return number(s.get_bMirrorX()); }}
                          << false;
    QTest::newRow("byte") << SetterCall {[](QPrinterCfgParam& s) { return s.set_LineWidth(200); },
                                         [number](const QPrinterCfgParam& s) { return number(s.get_LineWidth()); }}
                          << false;
    // Reals compare as raw bytes, so any change in memory shows.
    QTest::newRow("real") << SetterCall {[](QPrinterCfgParam& s) { return s.set_fLeftMargin(1.5); },
                                         [](const QPrinterCfgParam& s) { return BytesOf(s.get_fLeftMargin()); }}
                          << false;
    QTest::newRow("list entry")
        << SetterCall {[](QPrinterCfgParam& s) { return s.set_nPassStepArray(107, 99); },
                       [number](const QPrinterCfgParam& s) { return number(s.get_nPassStepArray(107)); }}
        << false;
    QTest::newRow("layer count")
        << SetterCall {[](QPrinterCfgParam& s) { return s.set_layerNum(2); },
                       [number](const QPrinterCfgParam& s) { return number(s.get_layerNum()); }}
        << false;
    QTest::newRow("speed revision")
        << SetterCall {[](QPrinterCfgParam& s) { return s.set_SpdRevise(2, 3, -7); },
                       [number](const QPrinterCfgParam& s) { return number(s.get_SpdRevise(2, 3)); }}
        << false;
    // The layer case is built once and used by two rows, once with the file read-only and once
    // writable. It reads get_LayerSetting(1) when it runs, so the change is relative to what the
    // store holds then.
    const SetterCall layer {[](QPrinterCfgParam& s) { return s.set_LayerSetting(1, ChangedLayer(s.get_LayerSetting(1))); },
                            [](const QPrinterCfgParam& s) { return BytesOf(s.get_LayerSetting(1)); }};
    QTest::newRow("layer record") << layer << false;
    QTest::newRow("auto delete")
        << SetterCall {[](QPrinterCfgParam& s) { return s.set_autodeleteprn(1); },
                       [number](const QPrinterCfgParam& s) { return number(s.get_autodeleteprn()); }}
        << false;
    QTest::newRow("layer record, file writable") << layer << true;
}

void TestStore::refusedWriteKeepsOldValue()
{
    QFETCH(SetterCall, call);
    QFETCH(bool, writable);

    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    const QByteArray before = ReadBytes(folder.printerIni());
    const QByteArray held = call.held(*store.get());
    if (!writable)
        QVERIFY(QFile::setPermissions(folder.printerIni(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    // The setter's result must match writability. A failed write must report false and leave the
    // old value in memory.
    QCOMPARE(call.set(*store.get()), writable);
    if (writable) {
        // The writable row shows the layer change is visible at all, which gives the read-only
        // row's equality its meaning.
        QVERIFY(call.held(*store.get()) != held);
        QVERIFY(ReadBytes(folder.printerIni()) != before);
    } else {
        QCOMPARE(call.held(*store.get()), held);
        QCOMPARE(ReadBytes(folder.printerIni()), before);
    }
}

void TestStore::layerRecordPutBackWhenAKeyFails()
{
    // The loader reads the record's last key; the writer, which matches keys by their case, finds
    // only a commented-out one and refuses it, after the ten keys before it went into the file.
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // The line becomes NENABLELINE=0 ;nEnableLine. The case-blind loader reads NENABLELINE with
    // value 0, while the only exact-case nEnableLine the writer can find sits after the ';'.
    const QByteArray text = WithValue(Shipped(), "LayerSetting0", "nEnableLine", "0 ;nEnableLine")
                                .replace("\nnEnableLine=0 ;", "\nNENABLELINE=0 ;");
    QVERIFY(text.contains("NENABLELINE=0 ;nEnableLine"));
    QVERIFY(WriteBytes(folder.printerIni(), text));
    StoreRef store(Open());
    QVERIFY(store.get());
    // Opening must not rewrite the file.
    QCOMPARE(ReadBytes(folder.printerIni()), text);
    const _LAYER_SETTING old = store->get_LayerSetting(0);

    // The setter fails on the last key. Memory and file must both be back as before the call,
    // including the ten keys already written.
    QVERIFY(!store->set_LayerSetting(0, ChangedLayer(old)));
    QCOMPARE(BytesOf(store->get_LayerSetting(0)), BytesOf(old));
    QCOMPARE(ReadBytes(folder.printerIni()), text);
}

void TestStore::nonFiniteRealRefused()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    // NaN and infinity are refused, and both the held value and the file stay unchanged.
    QVERIFY(!store->set_fPaperWidth(std::nan("")));
    QVERIFY(!store->set_cVoltage(0, HUGE_VAL));
    QCOMPARE(store->get_fPaperWidth(), 98.4252);
    QCOMPARE(store->get_cVoltage(0), 0.0);
    QCOMPARE(ReadBytes(folder.printerIni()), Shipped());
}

void TestStore::runtimeValuesNeverWritten()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    // The inode is captured to show that printer.ini is not even replaced with identical content.
    const ino_t inode = InodeOf(folder.printerIni());

    // After loading, runtime values start out false and empty.
    QCOMPARE(store->getIsJobPrinting(), false);
    QCOMPARE(store->getFirmwareFile(), QString());
    QVERIFY(store->setCurCalibrationType(3));
    QVERIFY(store->setIsJobPrinting(true));
    QVERIFY(store->setCalibrationSubType(2));
    QVERIFY(store->setFirmwareFile(QStringLiteral("/fw/board.dat")));
    QVERIFY(store->setWaveformFile(QStringLiteral("/fw/wave.bin")));
    QVERIFY(store->setRuntimeFlag(true));
    QCOMPARE(store->getCurCalibrationType(), 3);
    QCOMPARE(store->getIsJobPrinting(), true);
    QCOMPARE(store->getCalibrationSubType(), 2);
    QCOMPARE(store->getFirmwareFile(), QStringLiteral("/fw/board.dat"));
    QCOMPARE(store->getWaveformFile(), QStringLiteral("/fw/wave.bin"));
    QCOMPARE(store->getRuntimeFlag(), true);
    QCOMPARE(InodeOf(folder.printerIni()), inode);
    QCOMPARE(ReadBytes(folder.printerIni()), Shipped());
}

void TestStore::sameValueStillRewrites()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    const ino_t inode = InodeOf(folder.printerIni());
    // Setting the current value still goes through a full save: the file is replaced by a new one
    // with identical bytes.
    QVERIFY(store->set_nPass(store->get_nPass()));
    QVERIFY(InodeOf(folder.printerIni()) != inode); // replaced by a new file
    QCOMPARE(ReadBytes(folder.printerIni()), Shipped());
}

void TestStore::readersWhileSettersWrite()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    StoreRef store(Open());
    QVERIFY(store.get());
    QPrinterCfgParam* p = store.get();

    // Two records that the setter alternates between; readers must only ever see one of them
    // whole.
    _LAYER_SETTING layerA = p->get_LayerSetting(1);
    _LAYER_SETTING layerB = layerA;
    layerB.printColor[0] = 255;
    layerB.layerYOffset = 1.5f;
    layerB.subLayerNum = 9;

    std::atomic<bool> stop {false};
    std::atomic<int> torn {0};
    std::atomic<long> reads {0};
    // Each reader samples four values and counts the read as torn when any of them is not an
    // allowed state: margin, step and layer from either written state, and the unchanged
    // colour-mode name cmyk_w_v.
    auto reader = [&] {
        while (!stop.load()) {
            const double margin = p->get_fLeftMargin();
            const int step = p->get_nPassStepArray(5);
            const _LAYER_SETTING layer = p->get_LayerSetting(1);
            const QString name = p->get_colorModeName(0);
            const bool layerOk = std::memcmp(&layer, &layerA, sizeof layer) == 0
                || std::memcmp(&layer, &layerB, sizeof layer) == 0;
            // Besides the two written values, 0.0 for the margin and 853 for the step are also
            // accepted.
            if ((margin != 0.0 && margin != 1.125 && margin != 2.875) || (step != 853 && step != 111 && step != 222)
                || !layerOk || name != QLatin1String("cmyk_w_v"))
                ++torn;
            ++reads;
        }
    };
    QList<QThread*> readers;
    for (int i = 0; i < 4; ++i) {
        readers << QThread::create(reader);
        readers.last()->start();
    }
    // Even rounds write 1.125, 111 and record A; odd rounds write 2.875, 222 and record B. Round
    // 59 is odd, so B's values come last.
    for (int round = 0; round < 60; ++round) {
        const bool odd = round % 2 != 0;
        p->set_fLeftMargin(odd ? 2.875 : 1.125);
        p->set_nPassStepArray(5, odd ? 222 : 111);
        p->set_LayerSetting(1, odd ? layerB : layerA);
    }
    // stop is set only after all writes, so readers overlap every one of them.
    stop = true;
    for (QThread* thread : readers) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(torn.load(), 0);
    // reads > 0 shows the readers actually ran.
    QVERIFY(reads.load() > 0);

    // The file holds the last values and still loads.
    QVERIFY(store.take()->Release() == 0);
    store.reset(Open());
    QVERIFY(store.get());
    // The last round was odd, so 2.875, 222 and printColor 255 are what the file holds.
    QCOMPARE(store->get_fLeftMargin(), 2.875);
    QCOMPARE(store->get_nPassStepArray(5), 222);
    QCOMPARE(store->get_LayerSetting(1).printColor[0], 255);
}

void TestStore::readersWhileReloading()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    // Model07's file differs in nPass (8) and cntofres (2), so each accepted value belongs to one
    // of the two models: 4, 3 and 360, or 8, 2 and −1.
    QByteArray other = Shipped();
    other = WithValue(other, "SFrequencySetting", "nPass", "8");
    other = WithValue(other, "NQ", "cntofres", "2");
    QVERIFY(WriteBytes(folder.modelFile(QStringLiteral("printer.ini"), QStringLiteral("Model07")), other));
    StoreRef store(Open());
    QVERIFY(store.get());
    QPrinterCfgParam* p = store.get();

    std::atomic<bool> stop {false};
    std::atomic<int> wrong {0};
    auto reader = [&] {
        while (!stop.load()) {
            const int pass = p->get_nPass();
            const int count = p->get_cntofres();
            // 360 while three resolutions are held, and −1 once only two are.
            const int dpi = p->get_resolutionXDPI(2);
            // nPassStepArray(107) is 47 in both files, so any other value, 0 included, counts as
            // wrong.
            const int step = p->get_nPassStepArray(107);
            if ((pass != 4 && pass != 8) || (count != 3 && count != 2) || (dpi != 360 && dpi != -1)
                || step != 47)
                ++wrong;
        }
    };
    // A writer keeps saving throughout, so saves and file switches interleave.
    auto writer = [&] {
        while (!stop.load())
            p->set_fLeftMargin(0.5);
    };
    QList<QThread*> threads;
    for (int i = 0; i < 3; ++i)
        threads << QThread::create(reader);
    threads << QThread::create(writer);
    for (QThread* thread : threads)
        thread->start();
    for (int round = 0; round < 40; ++round) {
        // Even rounds switch to ID 7 and odd rounds switch back; err must stay 0 on every reload.
        g_nPrinterId = round % 2 == 0 ? 7 : kShippedPrinterId;
        int err = 0;
        QCOMPARE(QPrinterCfgParam::ReloadInstance(&err, 0), p);
        QCOMPARE(err, 0);
    }
    stop = true;
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(wrong.load(), 0);
}

void TestStore::getAndReleaseFromManyThreads()
{
    ProgramFolder folder;
    QVERIFY(folder.ok());
    std::atomic<int> failures {0};
    // Each of 4 threads does 25 get/release pairs, so the store may be deleted and created many
    // times. Every get must still return a loaded store with err 0.
    auto worker = [&] {
        for (int i = 0; i < 25; ++i) {
            int err = 0;
            QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
            if (!store || err != 0 || store->get_nResolutionX() != 720) {
                ++failures;
                continue;
            }
            store->Release();
        }
    };
    QList<QThread*> threads;
    for (int i = 0; i < 4; ++i) {
        threads << QThread::create(worker);
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(120000));
        delete thread;
    }
    QCOMPARE(failures.load(), 0);
    // Repeated loading never writes printer.ini.
    QCOMPARE(ReadBytes(folder.printerIni()), Shipped());
}

// Runs the slots under a QCoreApplication with no GUI. The .moc include supplies the meta-object
// code for TestStore, which is declared in this .cpp.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_settings_store.moc"
