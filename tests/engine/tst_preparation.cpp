// The print preparation: the records the board receives before a print, byte by byte, built
// from the settings store, and the bytes of the printer setting no setting writes.

#include "EngineTestSupport.h"

#include "ModelFolders.h"
#include "PrinterGlobals.h"
#include "ProgramLog.h"
#include "QIniFile.h"
#include "RealDo.h"


#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <set>

using namespace enginetest;

using Setup = std::function<void(QPrinterCfgParam*)>;
// Registering Setup lets a lambda that edits the settings serve as a test-data column.
Q_DECLARE_METATYPE(Setup)

namespace {

// The printer setting block is pre-filled with this byte, so any byte the preparation leaves alone
// still shows it.
constexpr unsigned char kFill = 0xA5;

// Ranges of the printer setting that no setting fills, [first, last].
const std::vector<std::pair<int, int>> kNotWritten = {
    {0, 15},      {2828, 2843}, {2860, 2867}, {2874, 2875}, {2890, 2891}, {2961, 2963},
    {2985, 2987}, {3008, 3011}, {3020, 3083}, {3088, 3089}, {3096, 3205}, {3207, 3250},
    {3252, 3256}, {3259, 3272}, {3274, 3275}, {3278, 3927}, {3944, 3955}, {3978, 3983},
    {4476, 4491},
    // inside the calibration section: the 136 bytes after the vertical values
    {16 + 564, 16 + 699},
};

// Copies n raw bytes from p so that struct contents can be compared as byte arrays.
QByteArray bytesOf(const void* p, int n)
{
    return QByteArray(static_cast<const char*>(p), n);
}

// The bytes of v in host memory order, which is the same order the board structs hold their fields
// in.
template <typename T>
QByteArray le(T v)
{
    return bytesOf(&v, sizeof v);
}

} // namespace

class tst_Preparation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printerSettingFields_data();
    void printerSettingFields();
    void bytesNoSettingWritesKeepTheirContent();
    void passStepOnlyForThePassInUse_data();
    void passStepOnlyForThePassInUse();
    void layerRecords_data();
    void layerRecords();
    void jobServiceAndUvRecords();
    void callOrder();

private:
    _PRINTER_SETTING prepareAndRead();

    // Holds the installed program data for the whole run.
    QTemporaryDir m_program;
    // The one settings store for the run, released in cleanupTestCase. Values set in one case stay
    // for later cases unless a case restores them.
    QPrinterCfgParam* m_cfg = nullptr;
    // A fresh RealDo for each case, deleted in cleanup.
    RealDo* m_rd = nullptr;
};

void tst_Preparation::initTestCase()
{
    QVERIFY(m_program.isValid());
    QString error;
    QVERIFY2(installProgramData(m_program.path(), &error), qPrintable(error));
    // Layer records that differ from each other, so that each slot shows which one it got.
    QIniFile ini(PrinterModelFilePath(g_nPrinterId, QStringLiteral("printer.ini")));
    QVERIFY(ini.Load());
    for (int i = 0; i < 3; ++i) {
        const QString group = QStringLiteral("LayerSetting%1").arg(i);
        QVERIFY(ini.SetInt(group, QStringLiteral("curLayerType"), 10 + i));
        QVERIFY(ini.SetDouble(group, QStringLiteral("layerYOffset"), 0.5 * (i + 1)));
        QVERIFY(ini.SetInt(group, QStringLiteral("nEnableLine"), -100 - i));
    }
    InitLogger(m_program.path());
    m_cfg = openSettings(&error);
    QVERIFY2(m_cfg, qPrintable(error));
    startBoard();
}

void tst_Preparation::cleanupTestCase()
{
    if (m_cfg)
        m_cfg->Release();
}

void tst_Preparation::init()
{
    // A fresh board before a new RealDo exists, so each case starts from an empty journal.
    resetBoard();
    m_rd = new RealDo(g_nPrinterId, 0);
    m_rd->slot_initRealDo();
}

void tst_Preparation::cleanup()
{
    delete m_rd;
    m_rd = nullptr;
    // Any fault a case injected is removed before the next case.
    jpsim::clearFaults();
}

// Runs the preparation and returns the printer setting as the board received it.
_PRINTER_SETTING tst_Preparation::prepareAndRead()
{
    _PRINTER_SETTING ps;
    // Zeroed first, so a failed preparation returns an all-zero setting instead of stack contents.
    std::memset(static_cast<void*>(&ps), 0, sizeof ps);
    if (m_rd->do_setBoardParams() == 0)
        jpsim::record(ps);
    return ps;
}

void tst_Preparation::printerSettingFields_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    // The calibration section starts at byte 16. The cells start 700 bytes into it and are 132
    // bytes each: 64 left values, 64 right values, then a 4-byte revise value at +128. Four cells
    // per row, so row 1 starts at 528.
    const int cal = 16;
    const int cellBase = cal + 700;
    QTest::newRow("step per head") << Setup([](QPrinterCfgParam* c) { c->set_nStepPerHead(-1234); })
                                   << cal << le<int32_t>(-1234);
    // Value 63 of the 2-byte array sits 126 bytes in. 70000 does not fit in int16 and arrives as
    // 70000 − 65536 = 4464.
    QTest::newRow("vertical value 63, int16")
        << Setup([](QPrinterCfgParam* c) { c->set_nVerticalArray(63, 70000); })
        << cal + 436 + 126 << le<int16_t>(int16_t(70000 - 65536));
    const Setup cell00 = [](QPrinterCfgParam* c) {
        c->set_CurrentDpiAndSpeed(7);
        c->set_XLeftArray(0, 0x11);
        c->set_XRightArray(63, -2);
        c->set_SpdRevise(0, 0, 12345);
    };
    QTest::newRow("cell [0][0] for an unknown choice: left value 0") << cell00 << cellBase
                                                                     << QByteArray("\x11", 1);
    // −2 stored in one byte is 0xFE.
    QTest::newRow("cell [0][0]: right value 63, low byte") << cell00 << cellBase + 64 + 63
                                                           << QByteArray("\xFE", 1);
    QTest::newRow("cell [0][0]: revise value") << cell00 << cellBase + 128 << le<int32_t>(12345);
    const Setup cell11 = [](QPrinterCfgParam* c) {
        c->set_CurrentDpiAndSpeed(4);
        c->set_XLeftArray(5, 77);
        c->set_SpdRevise(1, 1, -9);
    };
    QTest::newRow("cell [1][1] for choice 4: left value 5") << cell11 << cellBase + 528 + 132 + 5
                                                            << QByteArray("\x4D", 1);
    QTest::newRow("cell [1][1]: revise value") << cell11 << cellBase + 528 + 132 + 128
                                               << le<int32_t>(-9);
    QTest::newRow("cell [0][2] for choice 2: right value 0")
        << Setup([](QPrinterCfgParam* c) {
               c->set_CurrentDpiAndSpeed(2);
               c->set_XRightArray(0, 3);
           })
        << cellBase + 2 * 132 + 64 << QByteArray("\x03", 1);
    QTest::newRow("cleaner times") << Setup([](QPrinterCfgParam* c) { c->set_nCleanerTimes(7); })
                                   << 2852 << le<int32_t>(7);
    QTest::newRow("spray while idle") << Setup([](QPrinterCfgParam* c) { c->set_bSprayWhileIdle(true); })
                                      << 2868 << QByteArray("\x01", 1);
    // 65537 keeps only its low 16 bits, which gives 1.
    QTest::newRow("pause after cleaning, uint16")
        << Setup([](QPrinterCfgParam* c) { c->set_nPauseTimeAfterCleaning(65537); })
        << 2872 << le<uint16_t>(1);
    // 300 keeps only its low byte: 300 − 256 = 44 = 0x2C.
    QTest::newRow("X move speed, low byte")
        << Setup([](QPrinterCfgParam* c) { c->set_nXMoveSpeed(300); }) << 2876
        << QByteArray("\x2C", 1);
    QTest::newRow("fourth axis speed") << Setup([](QPrinterCfgParam* c) { c->set_n4MoveSpeed(9); })
                                       << 2879 << QByteArray("\x09", 1);
    QTest::newRow("resolution Y") << Setup([](QPrinterCfgParam* c) { c->set_nResolutionY(1440); })
                                  << 2884 << le<int32_t>(1440);
    QTest::newRow("pass count") << Setup([](QPrinterCfgParam* c) { c->set_nPass(6); }) << 2889
                                << QByteArray("\x06", 1);
    QTest::newRow("use printer setting, 32 bits")
        << Setup([](QPrinterCfgParam* c) { c->set_bUsePrinterSetting(true); }) << 2896
        << le<int32_t>(1);
    QTest::newRow("X origin, float") << Setup([](QPrinterCfgParam* c) { c->set_fXOrigin(0.1); })
                                     << 2900 << le<float>(0.1f);
    QTest::newRow("left margin") << Setup([](QPrinterCfgParam* c) { c->set_fLeftMargin(1.25); })
                                 << 2904 << le<float>(1.25f);
    QTest::newRow("acceleration distance")
        << Setup([](QPrinterCfgParam* c) { c->set_nAccDistance(-40); }) << 2940 << le<int32_t>(-40);
    QTest::newRow("measure margin") << Setup([](QPrinterCfgParam* c) { c->set_fMeasureMargin(2.5); })
                                    << 2944 << le<float>(2.5f);
    // The flag arrives inverted: ignoring blank X writes 0 and printing it writes 1.
    QTest::newRow("ignore blank X: 0")
        << Setup([](QPrinterCfgParam* c) { c->set_bIgnorePrintWhiteX(true); }) << 2958
        << QByteArray("\x00", 1);
    QTest::newRow("print blank X: 1")
        << Setup([](QPrinterCfgParam* c) { c->set_bIgnorePrintWhiteX(false); }) << 2958
        << QByteArray("\x01", 1);
    QTest::newRow("ignore blank Y: 0")
        << Setup([](QPrinterCfgParam* c) { c->set_bIgnorePrintWhiteY(true); }) << 2959
        << QByteArray("\x00", 1);
    QTest::newRow("multiple white ink")
        << Setup([](QPrinterCfgParam* c) { c->set_multipleWhiteInk(2); }) << 2960
        << QByteArray("\x02", 1);
    QTest::newRow("stripe position") << Setup([](QPrinterCfgParam* c) { c->set_StripePosition(3); })
                                     << 2980 << le<int32_t>(3);
    QTest::newRow("stripe type") << Setup([](QPrinterCfgParam* c) { c->set_NormalStripeType(2); })
                                 << 2984 << QByteArray("\x02", 1);
    // 0x1F0F0 keeps only its low 16 bits, 0xF0F0.
    QTest::newRow("spot colour 2 mask, uint16")
        << Setup([](QPrinterCfgParam* c) { c->set_nSpotColor2Mask(0x1F0F0); }) << 2994
        << le<uint16_t>(0xF0F0);
    // No setting changes these; the preparation still writes zero floats there.
    QTest::newRow("zero floats") << Setup([](QPrinterCfgParam*) {}) << 3000
                                 << le<float>(0.0f) + le<float>(0.0f);
    QTest::newRow("zero float at 3012") << Setup([](QPrinterCfgParam*) {}) << 3012 << le<float>(0.0f);
    QTest::newRow("mirror, white layer, reverse, ink multiple")
        << Setup([](QPrinterCfgParam* c) {
               c->set_bMirrorX(true);
               c->set_nWhiteInkLayer(4);
               c->set_bReversePrint(true);
               c->set_multipleInk(3);
           })
        << 3016 << QByteArray("\x01\x04\x01\x03", 4);
    QTest::newRow("flat space Y") << Setup([](QPrinterCfgParam* c) { c->set_FlatSpaceY(-0.5); })
                                  << 3084 << le<float>(-0.5f);
    QTest::newRow("line width 200") << Setup([](QPrinterCfgParam* c) { c->set_LineWidth(200); })
                                    << 3090 << QByteArray("\xC8", 1);
    QTest::newRow("manual spray time")
        << Setup([](QPrinterCfgParam* c) { c->set_ManualSprayTime(500); }) << 3094
        << le<uint16_t>(500);
    QTest::newRow("idle flash strong") << Setup([](QPrinterCfgParam* c) { c->set_idleFlashUseStrongParams(true); })
                                       << 3206 << QByteArray("\x01", 1);
    QTest::newRow("exquisite feather") << Setup([](QPrinterCfgParam* c) { c->set_ExquisiteFeather(true); })
                                       << 3251 << QByteArray("\x01", 1);
    QTest::newRow("joint feather, constant step")
        << Setup([](QPrinterCfgParam* c) {
               c->set_bJointFeather(true);
               c->set_ConstantStep(false);
           })
        << 3257 << QByteArray("\x01\x00", 2);
    QTest::newRow("one pass skip white")
        << Setup([](QPrinterCfgParam* c) { c->set_OnePassSkipWhite(true); }) << 3273
        << QByteArray("\x01", 1);
    QTest::newRow("calibration number, no step")
        << Setup([](QPrinterCfgParam* c) {
               c->set_nCalibrationNum(5);
               c->set_nCalibrationNoStep(1);
           })
        << 3276 << QByteArray("\x05\x01", 2);
    QTest::newRow("left/right lamp mask")
        << Setup([](QPrinterCfgParam* c) { c->set_iLeftRightMask(3); }) << 3940 << le<int32_t>(3);
    // Conversion to int16 truncates toward zero, so 2.9 becomes 2 and −2.9 becomes −2.
    QTest::newRow("measure speed 2.9 gives 2")
        << Setup([](QPrinterCfgParam* c) { c->set_fMeasureSpeedZ(2.9); }) << 3976
        << le<int16_t>(2);
    QTest::newRow("measure speed -2.9 gives -2")
        << Setup([](QPrinterCfgParam* c) { c->set_fMeasureSpeedZ(-2.9); }) << 3976
        << le<int16_t>(-2);
    QTest::newRow("measuring coordinate")
        << Setup([](QPrinterCfgParam* c) { c->set_fMesureCoor(12.75); }) << 3984
        << le<float>(12.75f);
    QTest::newRow("enabled layers") << Setup([](QPrinterCfgParam* c) { c->set_nEnablelayer(0x15); })
                                    << 4472 << le<int32_t>(0x15);
}

void tst_Preparation::printerSettingFields()
{
    QFETCH(Setup, setup);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);

    // setup edits the shared store, and its values persist into later rows.
    setup(m_cfg);
    const _PRINTER_SETTING ps = prepareAndRead();
    // Compared as hex so that a failure shows readable bytes.
    QCOMPARE(bytesOf(&ps, sizeof ps).mid(offset, expected.size()).toHex(), expected.toHex());
}

// What the board last returned stays in every byte the settings do not fill.
void tst_Preparation::bytesNoSettingWritesKeepTheirContent()
{
    m_cfg->set_CurrentDpiAndSpeed(5);   // cell [1][2]
    m_cfg->set_nPass(2);
    // Fills the RealDo's own copy of the block, which the preparation updates and then sends.
    std::memset(static_cast<void*>(m_rd->printerSettingBlock()), kFill, sizeof(_PRINTER_SETTING));

    QCOMPARE(m_rd->do_setBoardParams(), 0);
    _PRINTER_SETTING ps;
    jpsim::record(ps);
    const auto* b = reinterpret_cast<const unsigned char*>(&ps);

    // Collects every byte no setting should touch: the listed ranges, the pass-step entries other
    // than pass 2, and the cells other than [1][2].
    std::set<int> kept;
    for (const auto& range : kNotWritten)
        for (int i = range.first; i <= range.second; ++i)
            kept.insert(i);
    // Entry for pass p sits at 16 + 4 × p, just after the 4-byte step per head. Pass 2 therefore
    // occupies bytes 24 to 27 and is the only entry written.
    for (int pass = 1; pass <= 108; ++pass)
        if (pass != 2)
            for (int i = 0; i < 4; ++i)
                kept.insert(16 + 4 * pass + i);
    // Cell [1][2] is index 6 of the 16 cells, at 16 + 700 + 132 × 6.
    for (int cell = 0; cell < 16; ++cell)
        if (cell != 1 * 4 + 2)
            for (int i = 0; i < 132; ++i)
                kept.insert(16 + 700 + 132 * cell + i);

    for (int i : kept)
        QVERIFY2(b[i] == kFill, qPrintable(QStringLiteral("byte %1 changed").arg(i)));
}

void tst_Preparation::passStepOnlyForThePassInUse_data()
{
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("writtenIndex");   // -1: none
    QTest::newRow("4 passes") << 4 << 3;
    QTest::newRow("1 pass") << 1 << 0;
    QTest::newRow("108 passes") << 108 << 107;
    // A pass count of 0, above 108, or negative writes no entry at all.
    QTest::newRow("0 passes") << 0 << -1;
    QTest::newRow("109 passes") << 109 << -1;
    QTest::newRow("negative") << -3 << -1;
}

void tst_Preparation::passStepOnlyForThePassInUse()
{
    QFETCH(int, pass);
    QFETCH(int, writtenIndex);

    m_cfg->set_nPass(pass);
    for (int i = 0; i < 108; ++i)
        m_cfg->set_nPassStepArray(i, 1000 + i);
    std::memset(static_cast<void*>(m_rd->printerSettingBlock()), kFill, sizeof(_PRINTER_SETTING));

    const _PRINTER_SETTING ps = prepareAndRead();
    for (int i = 0; i < 108; ++i) {
        const int32_t got = ps.calibration.nPassStepArray[i];
        if (i == writtenIndex)
            QCOMPARE(got, 1000 + i);
        else
            QCOMPARE(uint32_t(got), 0xA5A5A5A5u);
    }
}

void tst_Preparation::layerRecords_data()
{
    // The number of records expected is the smaller of layerNum and the 3 records the store holds.
    QTest::addColumn<int>("layerNum");
    QTest::addColumn<int>("copied");
    QTest::newRow("3 layers") << 3 << 3;
    QTest::newRow("1 layer") << 1 << 1;
    QTest::newRow("0 layers") << 0 << 0;
    QTest::newRow("more layers than records held") << 5 << 3;
    QTest::newRow("as many as the section holds") << 8 << 3;
}

void tst_Preparation::layerRecords()
{
    QFETCH(int, layerNum);
    QFETCH(int, copied);

    QCOMPARE(m_cfg->get_LayerSettingCount(), 3);
    QCOMPARE(int(m_cfg->get_LayerSetting(2).curLayerType), 12);
    QVERIFY(m_cfg->set_layerNum(layerNum));
    m_cfg->set_baseLayerIndex(2);
    std::memset(static_cast<void*>(m_rd->printerSettingBlock()), kFill, sizeof(_PRINTER_SETTING));

    const _PRINTER_SETTING ps = prepareAndRead();
    const auto* b = reinterpret_cast<const unsigned char*>(&ps);
    // The layer count keeps only its low byte, the base index 2 follows, and then two zero bytes.
    QCOMPARE(int(b[3988]), layerNum & 0xFF);
    QCOMPARE(int(b[3989]), 2);
    QCOMPARE(int(b[3990]), 0);
    QCOMPARE(int(b[3991]), 0);
    for (int i = 0; i < 8; ++i) {
        // Eight 60-byte slots start at byte 3992.
        const QByteArray slot = bytesOf(b + 3992 + 60 * i, 60);
        if (i < copied) {
            const auto rec = m_cfg->get_LayerSetting(i);
            QCOMPARE(slot.toHex(), bytesOf(&rec, 60).toHex());
        } else {
            // Slots past the copied records are zero, not fill bytes, even though the block was
            // filled first.
            QCOMPARE(slot, QByteArray(60, '\0'));
        }
    }
    // The shared store gets its 3 layers back for later cases.
    m_cfg->set_layerNum(3);
}

void tst_Preparation::jobServiceAndUvRecords()
{
    m_cfg->set_bReversePrint(true);
    m_cfg->set_bReversePrintJob(false);
    m_cfg->set_Yorg(258);
    m_cfg->set_unColorMask(-1);
    m_cfg->set_unPassMask(0x0F);
    m_cfg->set_nCalibrationHeadIndex(2);
    m_cfg->set_Vsd2ToVsd3_ColorDeep(3);
    for (int i = 0; i < 8; ++i)
        m_cfg->set_OffsetDistArray(i, i);
    m_cfg->set_uPrintSence(-1);

    QCOMPARE(m_rd->do_setBoardParams(), 0);

    _JOB_SETTING job;
    jpsim::record(job);
    QCOMPARE(bytesOf(&job, sizeof job).toHex(), QByteArray("010200000000000000000000"));

    _SEVICE_SETTING service;
    jpsim::record(service);
    // A colour mask of −1 arrives as 0xFFFFFFFF, followed by pass mask 0x0F, head index 2, a zero,
    // and colour depth 3.
    QCOMPARE(bytesOf(&service, sizeof service).toHex(),
             (le<uint32_t>(0xFFFFFFFFu) + le<uint32_t>(0x0F) + le<int32_t>(2) + le<int32_t>(0)
              + le<int32_t>(3) + QByteArray("\x00\x03\x00\x00", 4))
                 .toHex());

    const jpsim::Values values = jpsim::values();
    // Inputs 0 to 7 arrive reordered: slot i holds the input shown here, for example slot 1 holds
    // 2 and slot 4 holds 1.
    const float expected[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(values.uvOffsets.dist[i], expected[i]);
    // A print sense of −1 is read as the unsigned 4294967295 and reported as a float.
    QCOMPARE(values.printSense, 4294967295.0f);
    QCOMPARE(values.language, 0);
}

void tst_Preparation::callOrder()
{
    QCOMPARE(m_rd->do_setBoardParams(), 0);
    // The board calls the preparation must make, in this order. callOrder drops every other
    // journal entry.
    const QStringList expected = {"SetLanguage", "SetPrinterSetting_API", "SetSJobSetting",
                                  "SetSeviceSetting", "SetUVOffsetDistToFw"};
    QCOMPARE(enginetest::callOrder(expected), expected);
    // The language value passed to SetLanguage is 0.
    QCOMPARE(calls("SetLanguage").front().ints.at(0), 0LL);
}

QTEST_GUILESS_MAIN(tst_Preparation)
#include "tst_preparation.moc"
