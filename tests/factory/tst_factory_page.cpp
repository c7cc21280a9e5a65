// The Factory Config page on the simulated board: what it shows of the board's records in both
// unit systems, what the board receives when the operator edits and saves, the colour mode, fire
// frequency, colour depth and gray levels, and the board's failures.

#include "BoardRecord.h"
#include "FileRead.h"
#include "IniText.h"
#include "JobPrint.h"
#include "JobPrintRecords.h"
#include "JobPrintSim.h"
#include "PrinterGlobals.h"
#include "ProgramFixture.h"
#include "QFactoryConfiguration_Konica.h"
#include "QPrinterCfgParam.h"
#include "Typing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The tips label shows kSaved once both records have been written. It shows kNotSaved when a write
// is refused or the board data cannot be read at save.
const char* const kSaved = "Success to save parameter,please restart machine!";
const char* const kNotSaved = "Failed to save parameter!";

// Records are turned into QByteArray so that a failed QCOMPARE prints the bytes that differ.
QByteArray Bytes(const void* p, int n)
{
    return QByteArray(static_cast<const char*>(p), n);
}

QByteArray Bytes(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// A board setting whose bytes are all non-zero, so that a byte the page should pass through shows
// when it does not.
_BOARD_SETTING SeedSetting()
{
    _BOARD_SETTING s;
    auto* p = reinterpret_cast<unsigned char*>(&s);
    // Every byte gets 0x40 plus its offset, wrapping past 0xFF. The named fields are then
    // overwritten with values the page reads. In editsReachTheBoardOnSave, the car-on-the-right
    // click clears bit 0 of unFlags, turning 0x00F00201 into 0x00F00200.
    for (int i = 0; i < int(sizeof s); ++i)
        p[i] = static_cast<unsigned char>(0x40 + i);
    s.nEncoder = 1;
    s.nWidth = 54;
    s.nColorNum = 6;
    s.nGroupNum = 2;
    s.nWhiteInkNum = 3;
    s.unFlags = 0x00F00201u;
    s.nValidMark = 0x12345678u;
    s.nOriginEndBufferDis = 360;
    s.nEndBufferDis = 1440;
    s.nPlatformDisX = 720;
    s.nGratingResolution = 360;
    s.nHeadBoardNum = 2;
    s.nAdapterPorts = 0x5A;
    s.nPrintResolution = 720;
    s.nTopologicalMode = 0;
    return s;
}

// What the board receives of an untouched seed: the page's marker and its fixed bytes 97 to 100.
_BOARD_SETTING AsSaved(_BOARD_SETTING s, unsigned char uc97)
{
    s.nValidMark = JP_BOARD_SETTING_VALID_MARK;
    s.ucFixed97 = uc97;
    s.ucFixed98 = 0;
    s.ucFixed99 = 3;
    s.ucFixed100 = 1;
    return s;
}

_BOARD_DATA SeedData()
{
    // Only nYResolution is given a value the page shows. Every other byte holds 0x90 plus its
    // offset, so a page that alters any of them fails the byte comparison.
    _BOARD_DATA d;
    auto* p = reinterpret_cast<unsigned char*>(&d);
    for (int i = 0; i < int(sizeof d); ++i)
        p[i] = static_cast<unsigned char>(0x90 + i);
    d.nYResolution = 600;
    return d;
}

} // namespace

class TestFactoryPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setupShowsRecords_data();
    void setupShowsRecords();
    void editsReachTheBoardOnSave();
    void leavingFieldsUntouchedWritesTheSameBytes_data();
    void leavingFieldsUntouchedWritesTheSameBytes();
    void topologyShowsSecondAdapterBoard();
    void printerTypeOneHasNoPlatformY_data();
    void printerTypeOneHasNoPlatformY();
    void printSettingsChangesSurviveSave();
    void failedReadWritesNothing_data();
    void failedReadWritesNothing();
    void setupAgainWithoutRecordsWritesNothing_data();
    void setupAgainWithoutRecordsWritesNothing();
    void refusedWriteShowsTheBoardsRecord_data();
    void refusedWriteShowsTheBoardsRecord();
    void widthBeyondItsByteIsRefused();
    void printResolutionZeroIsRefused();
    void settingsTheFileDidNotTake_data();
    void settingsTheFileDidNotTake();
    void withoutSettingsStore();
    void colourMode_data();
    void colourMode();
    void fireFrequency_data();
    void fireFrequency();
    void colourDepth_data();
    void colourDepth();
    void grayMapFromTheBoard_data();
    void grayMapFromTheBoard();

private:
    void SeedBoard(const _BOARD_SETTING& setting, const _BOARD_DATA& data);
    int StartPage();
    template <typename T> T* W(const char* name) const
    {
        T* w = m_page->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    QDoubleSpinBox* Spin(const char* name) const { return W<QDoubleSpinBox>(name); }
    QComboBox* Combo(const char* name) const { return W<QComboBox>(name); }
    static void Leave(QDoubleSpinBox* box) { QTest::keyClick(box, Qt::Key_Return); }
    QStringList Messages() const;
    QString MakeIniReadOnly() const;
    QString IniValue(const char* section, const char* key) const;
    static std::vector<unsigned char> LastBlob(const char* fn);

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<QFactoryConfiguration_Konica> m_page;
    std::unique_ptr<QSignalSpy> m_messages;
};

void TestFactoryPage::initTestCase()
{
    // The C locale makes typed text such as "12.7", and the boxes' own text, use a dot as the
    // decimal sign.
    QLocale::setDefault(QLocale::c());
}

// The store is set to printer type 0 and millimetres before any page exists, since set-up reads
// both. The simulator is reset and given a manual clock before SystemInit, so each test starts
// from the same board.
void TestFactoryPage::init()
{
    m_program.reset(new ProgramFixture);
    QVERIFY(m_program->ok());
    QPrinterCfgParam* store = m_program->store();
    QVERIFY(store->set_PrinterType(0));
    QVERIFY(store->set_systemofunit(0));
    jpsim::reset();
    jpsim::useManualClock(true);
    QVERIFY(SystemInit() != 0);
}

// The spy goes first because it watches the page, and the page goes before SystemClose. The
// fixture, which owns the store, goes last.
void TestFactoryPage::cleanup()
{
    m_messages.reset();
    m_page.reset();
    SystemClose();
    jpsim::reset();
    m_program.reset();
}

// The records are written through the same calls the page uses. The journal is then cleared, so it
// holds only calls made after seeding.
void TestFactoryPage::SeedBoard(const _BOARD_SETTING& setting, const _BOARD_DATA& data)
{
    _BOARD_SETTING s = setting;
    QVERIFY(SetBoardSetting(&s) != 0);
    QVERIFY(SetBoardData(0, &data, int(sizeof data)) != 0);
    jpsim::clearJournal();
}

// The spy is attached before Initialize, so messages sent during set-up are caught. The result is
// Initialize's: non-zero after the records were read, 0 otherwise.
int TestFactoryPage::StartPage()
{
    m_page.reset(new QFactoryConfiguration_Konica(nullptr));
    m_messages.reset(new QSignalSpy(m_page.get(), SIGNAL(signal_ErrorMessage(int,QString,QString))));
    return m_page->Initialize();
}

// Every message sent must be at level 2; any other level ends the run. Only the texts are
// returned, in the order they were sent.
QStringList TestFactoryPage::Messages() const
{
    QStringList texts;
    for (const QList<QVariant>& args : *m_messages) {
        if (args.at(0).toInt() != 2)
            qFatal("message not at level 2");
        texts << args.at(1).toString();
    }
    return texts;
}

// printer.ini marked read-only: the settings store's writer leaves such a file alone.
QString TestFactoryPage::MakeIniReadOnly() const
{
    const QString ini = PrinterIni(m_program->path());
    if (!QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup))
        qFatal("printer.ini cannot be made read-only");
    return ini;
}

// Reads the file on disk, so a test sees what was written rather than what the store holds in
// memory. A key that is absent comes back as "<missing>", which never equals an empty value.
QString TestFactoryPage::IniValue(const char* section, const char* key) const
{
    const QString value = ::IniValue(PrinterIni(m_program->path()), QLatin1String(section), QLatin1String(key));
    return value.isNull() ? QStringLiteral("<missing>") : value;
}

// Returns the bytes of the last call of that name, or an empty vector when there was no such call.
std::vector<unsigned char> TestFactoryPage::LastBlob(const char* fn)
{
    const std::vector<jpsim::JournalEntry> entries = jpsim::journal(fn);
    return entries.empty() ? std::vector<unsigned char>() : entries.back().blob;
}

// Worked numbers: width byte 54 shows as 5400 mm, which is 212.6 in. Platform X is 720 dots at 720
// dpi, which is 1 in or 25.4 mm. Origin-end is 360 dots, 0.5 in or 12.7 mm. End is 1440 dots, 2 in
// or 50.8 mm. The maxima are 2000 mm (78.74 in) and 1016 mm (40 in).
void TestFactoryPage::setupShowsRecords_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("platformX");
    QTest::addColumn<double>("platformY");
    QTest::addColumn<double>("originEnd");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("platformMax");
    QTest::addColumn<double>("bufferMax");

    QTest::newRow("millimetres") << 0 << 5400.0 << 25.4 << 38.1 << 12.7 << 50.8 << 2000.0 << 1016.0;
    QTest::newRow("inches") << 1 << 212.6 << 1.0 << 1.5 << 0.5 << 2.0 << 78.74 << 40.0;
}

void TestFactoryPage::setupShowsRecords()
{
    QFETCH(int, unit);
    QFETCH(double, width);
    QFETCH(double, platformX);
    QFETCH(double, platformY);
    QFETCH(double, originEnd);
    QFETCH(double, end);
    QFETCH(double, platformMax);
    QFETCH(double, bufferMax);

    // Platform Y comes from the store, not the board record: 1.5 shows as 38.1 mm in millimetres
    // and as 1.5 in inches.
    QVERIFY(m_program->store()->set_systemofunit(unit));
    QVERIFY(m_program->store()->set_FlatSpaceY(1.5));
    _BOARD_SETTING setting = SeedSetting();
    // Encoder 0 must check the servo button. Topology 2 shows the second adapter board's row.
    setting.nEncoder = 0;
    setting.nTopologicalMode = 2;
    SeedBoard(setting, SeedData());

    QVERIFY(StartPage() != 0);
    QCOMPARE(Messages(), QStringList());

    QVERIFY(!W<QRadioButton>("q_ckUseGrateEncoder")->isChecked());
    QVERIFY(W<QRadioButton>("q_ckUseServoEncoder")->isChecked());
    QVERIFY(W<QCheckBox>("q_ckCarOnTheRight")->isChecked());
    QVERIFY(W<QCheckBox>("q_ckSupportZaxisMeasure")->isChecked());
    QCOMPARE(Combo("q_comBoxColor")->currentText(), QStringLiteral("6"));
    QCOMPARE(Combo("q_comBoxGroup")->currentText(), QStringLiteral("2"));
    QCOMPARE(Combo("q_comBoxWhiteNumber")->currentText(), QStringLiteral("3"));
    QCOMPARE(Combo("q_comBoxHeadType")->currentIndex(), 0);
    QCOMPARE(Combo("q_comBoxGratingResolution")->currentText(), QStringLiteral("360(180dpi)"));
    QCOMPARE(Combo("q_comBoxTopologicalMode")->currentIndex(), 2);

    QCOMPARE(Spin("q_sbWidth")->value(), width);
    QCOMPARE(Spin("q_sbPrintResolution")->value(), 720.0);
    // The form builds this box with 2 decimals; set-up leaves it with none.
    QCOMPARE(Spin("q_sbPrintResolution")->decimals(), 0);
    QCOMPARE(Spin("q_sbPlatformDistanceX")->value(), platformX);
    QCOMPARE(Spin("q_sbPlatformDistanceY")->value(), platformY);
    QCOMPARE(Spin("q_sbOriginEndBufferDistance")->value(), originEnd);
    QCOMPARE(Spin("q_sbEndBufferDistance")->value(), end);
    QCOMPARE(Spin("q_sbYResolution")->value(), 600.0);
    QCOMPARE(Spin("q_sbHeadBoardNumber")->value(), 2.0);
    QCOMPARE(Spin("q_sbPlatformDistanceX")->maximum(), platformMax);
    QCOMPARE(Spin("q_sbEndBufferDistance")->maximum(), bufferMax);
    QCOMPARE(Spin("q_sbWidth")->maximum(), 6000.0);
    // Set-up lowers the fire frequency limit from the form's 500000 to 25000. The value stays 0,
    // since nothing is read into it.
    QCOMPARE(Spin("q_sbFireFreq")->maximum(), 25000.0);
    QCOMPARE(Spin("q_sbFireFreq")->value(), 0.0);

    // Port byte 0x5A: bits 1, 3, 4 and 6.
    const char* const ports[8] = {"q_ckPort1",   "q_ckPort2",   "q_ckPort3",   "q_ckPort4",
                                  "q_ckPort2_1", "q_ckPort2_2", "q_ckPort2_3", "q_ckPort2_4"};
    // Bits 0 to 3 belong to the first board's ports and bits 4 to 7 to the second's.
    for (int bit = 0; bit < 8; ++bit)
        QCOMPARE(W<QCheckBox>(ports[bit])->isChecked(), ((0x5A >> bit) & 1) != 0);

    QVERIFY(!W<QLabel>("q_lbBoard2")->isHidden());
    QVERIFY(!Spin("q_sbPlatformDistanceY")->isHidden());
    // Z default and maximum deviation stay hidden at printer type 0.
    for (const char* hidden : {"q_lbZDefaultPos", "q_sbZDefaultLocation", "q_lbMaxDevPos",
                               "q_sbMaximumDeviatonPosition"})
        QVERIFY2(m_page->findChild<QWidget*>(hidden)->isHidden(), hidden);

    // Set-up only reads.
    QVERIFY(jpsim::journal("SetBoardSetting").empty());
    QVERIFY(jpsim::journal("SetBoardData").empty());
}

void TestFactoryPage::editsReachTheBoardOnSave()
{
    const _BOARD_SETTING seed = SeedSetting();
    const _BOARD_DATA seedData = SeedData();
    SeedBoard(seed, seedData);
    QVERIFY(StartPage() != 0);

    // The encoder choice reaches the settings at once, Save or not.
    W<QRadioButton>("q_ckUseServoEncoder")->click();
    // The file already holds 0 before Save is pressed.
    QCOMPARE(IniValue("SBoardSetting", "m_nEncoder"), QStringLiteral("0"));

    W<QCheckBox>("q_ckCarOnTheRight")->click();
    // Index 7 is "8" colours and group index 2 is 3.
    Combo("q_comBoxColor")->setCurrentIndex(7);
    Combo("q_comBoxGroup")->setCurrentIndex(2);
    // 3000 mm is written as width byte 30.
    TypeInto(Spin("q_sbWidth"), "3000");
    Combo("q_comBoxWhiteNumber")->setCurrentIndex(4);
    Combo("q_comBoxTopologicalMode")->setCurrentIndex(2);
    // q_ckPort2_3 is bit 6 (0x40) and q_ckPort1 is bit 0 (0x01). Both clicks flip their bits in
    // the seeded 0x5A.
    W<QCheckBox>("q_ckPort2_3")->click();
    W<QCheckBox>("q_ckPort1")->click();
    // 12.7 mm at 720 dpi; then the resolution changes, and later distances use the new one.
    TypeInto(Spin("q_sbPlatformDistanceX"), "12.7");
    TypeInto(Spin("q_sbPrintResolution"), "360");
    TypeInto(Spin("q_sbOriginEndBufferDistance"), "25.4");
    TypeInto(Spin("q_sbHeadBoardNumber"), "1");
    TypeInto(Spin("q_sbYResolution"), "800");
    Combo("q_comBoxGratingResolution")->setCurrentIndex(4);
    // Nothing reaches the board before Save.
    QVERIFY(jpsim::journal("SetBoardSetting").empty());

    // Save reads the data record again at this point and writes both records.
    W<QPushButton>("Btn_SaveParam")->click();

    _BOARD_SETTING expected = AsSaved(seed, 3);
    expected.nEncoder = 0;
    // The car-on-the-right click cleared bit 0.
    expected.unFlags = 0x00F00200u;
    expected.nColorNum = 8;
    expected.nGroupNum = 3;
    expected.nWidth = 30;
    expected.nWhiteInkNum = 4;
    expected.nTopologicalMode = 2;
    expected.nAdapterPorts = 0x5A ^ 0x40 ^ 0x01;
    // 12.7 mm is 0.5 in, which is 360 dots at the 720 dpi then in force. 25.4 mm is 1 in, which is
    // 360 dots at the new 360 dpi.
    expected.nPlatformDisX = 360;
    expected.nPrintResolution = 360;
    expected.nOriginEndBufferDis = 360;
    expected.nHeadBoardNum = 1;
    // Grating index 4 is "25400(1u)".
    expected.nGratingResolution = 25400;
    // The whole record is compared byte for byte, so any byte the page should have passed through
    // unchanged is checked as well.
    QCOMPARE(Bytes(LastBlob("SetBoardSetting")), Bytes(&expected, sizeof expected));

    _BOARD_DATA expectedData = seedData;
    expectedData.nYResolution = 800;
    QCOMPARE(Bytes(LastBlob("SetBoardData")), Bytes(&expectedData, sizeof expectedData));

    QCOMPARE(W<QLabel>("q_lbTips")->text(), QString::fromLatin1(kSaved));
    QCOMPARE(Messages(), QStringList());
    // The board keeps what it was sent.
    _BOARD_SETTING onBoard;
    jpsim::record(onBoard);
    QCOMPARE(Bytes(&onBoard, sizeof onBoard), Bytes(&expected, sizeof expected));

    // After a restart the page shows what was saved.
    m_page.reset();
    QVERIFY(StartPage() != 0);
    QCOMPARE(Combo("q_comBoxColor")->currentText(), QStringLiteral("8"));
    QCOMPARE(Spin("q_sbWidth")->value(), 3000.0);
    QCOMPARE(Spin("q_sbPrintResolution")->value(), 360.0);
    // 360 dots at 360 dpi is 1 in, shown as 25.4 mm.
    QCOMPARE(Spin("q_sbPlatformDistanceX")->value(), 25.4);
    QCOMPARE(Spin("q_sbYResolution")->value(), 800.0);
    QVERIFY(W<QRadioButton>("q_ckUseServoEncoder")->isChecked());
}

void TestFactoryPage::leavingFieldsUntouchedWritesTheSameBytes_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("millimetres") << 0;
    QTest::newRow("inches") << 1;
}

// Leave presses Return in each box, which ends editing without changing the text. Each value below
// would change if it were turned back from what its box shows. Save must still send the seeded
// bytes unchanged, and must leave the store's 0.123456 platform Y unrounded, both in memory and in
// the file's text.
void TestFactoryPage::leavingFieldsUntouchedWritesTheSameBytes()
{
    QFETCH(int, unit);
    QPrinterCfgParam* store = m_program->store();
    QVERIFY(store->set_systemofunit(unit));
    QVERIFY(store->set_FlatSpaceY(0.123456));
    const QString flatSpaceInFile = IniValue("SExtensionSetting", "FlatSpaceY");

    // Values that do not come back whole from what the boxes show: a width above the box's
    // range, dots that are not whole hundredths of an inch, a distance beyond its bound, a grating
    // resolution not in the list.
    _BOARD_SETTING seed = SeedSetting();
    seed.nWidth = 61;
    seed.nPlatformDisX = 1000;
    seed.nOriginEndBufferDis = 7;
    seed.nEndBufferDis = 123457;
    seed.nGratingResolution = 500;
    seed.nHeadBoardNum = 3;
    _BOARD_DATA data = SeedData();
    data.nYResolution = 1234;
    SeedBoard(seed, data);
    QVERIFY(StartPage() != 0);
    // 500 is not in the list, so the combo falls back to its first item. The saved record must
    // still hold 500.
    QCOMPARE(Combo("q_comBoxGratingResolution")->currentIndex(), 0);

    for (const char* name : {"q_sbWidth", "q_sbPrintResolution", "q_sbPlatformDistanceX", "q_sbPlatformDistanceY",
                             "q_sbYResolution", "q_sbOriginEndBufferDistance", "q_sbEndBufferDistance",
                             "q_sbHeadBoardNumber"})
        Leave(Spin(name));
    W<QPushButton>("Btn_SaveParam")->click();

    const _BOARD_SETTING expected = AsSaved(seed, seed.ucFixed97);
    QCOMPARE(Bytes(LastBlob("SetBoardSetting")), Bytes(&expected, sizeof expected));
    QCOMPARE(Bytes(LastBlob("SetBoardData")), Bytes(&data, sizeof data));
    QCOMPARE(store->get_FlatSpaceY(), 0.123456);
    QCOMPARE(IniValue("SExtensionSetting", "FlatSpaceY"), flatSpaceInFile);

}

void TestFactoryPage::topologyShowsSecondAdapterBoard()
{
    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);
    QLabel* board2 = W<QLabel>("q_lbBoard2");
    QCheckBox* port2_1 = W<QCheckBox>("q_ckPort2_1");
    QVERIFY(board2->isHidden() && port2_1->isHidden());

    Combo("q_comBoxTopologicalMode")->setCurrentIndex(2);
    QVERIFY(!board2->isHidden() && !port2_1->isHidden());
    Combo("q_comBoxTopologicalMode")->setCurrentIndex(1);
    QVERIFY(board2->isHidden() && port2_1->isHidden());

    W<QPushButton>("Btn_SaveParam")->click();
    _BOARD_SETTING saved;
    jpsim::record(saved);
    QCOMPARE(int(saved.nTopologicalMode), 1);
    // The second board's port bits stay as they were while hidden.
    QCOMPARE(int(saved.nAdapterPorts), 0x5A);
}

void TestFactoryPage::printerTypeOneHasNoPlatformY_data()
{
    // stored is the platform Y in the store before set-up, readOnly protects the file, kept is the
    // value the store must hold afterwards, and messages are the expected reports.
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("file takes 0") << 2.0 << false << 0.0 << QStringList();
    QTest::newRow("file refuses 0") << 2.0 << true << 2.0
                                    << QStringList({"Failed to save the platform distance Y!"});
    // The file already holds 0, so set-up has nothing to write and reports nothing, read-only or
    // not.
    QTest::newRow("file holds 0 already") << 0.0 << true << 0.0 << QStringList();
}

void TestFactoryPage::printerTypeOneHasNoPlatformY()
{
    QFETCH(double, stored);
    QFETCH(bool, readOnly);
    QFETCH(double, kept);
    QFETCH(QStringList, messages);

    QPrinterCfgParam* store = m_program->store();
    // At printer type 1, set-up sets platform Y to 0 in the store and hides its label and box.
    QVERIFY(store->set_PrinterType(1));
    QVERIFY(store->set_FlatSpaceY(stored));
    SeedBoard(SeedSetting(), SeedData());
    const QString ini = PrinterIni(m_program->path());
    // Taken before the file is protected, to show that a refused write leaves the file's bytes as
    // they were.
    const QByteArray before = ReadBytes(ini);
    if (readOnly)
        MakeIniReadOnly();

    QVERIFY(StartPage() != 0);
    QVERIFY(W<QLabel>("q_lbPlatformYDis")->isHidden());
    QVERIFY(Spin("q_sbPlatformDistanceY")->isHidden());
    QCOMPARE(Messages(), messages);
    QCOMPARE(store->get_FlatSpaceY(), kept);
    if (readOnly)
        QCOMPARE(ReadBytes(ini), before);
    else
        QCOMPARE(IniValue("SExtensionSetting", "FlatSpaceY"), QStringLiteral("0.0000"));
}

void TestFactoryPage::printSettingsChangesSurviveSave()
{
    const _BOARD_DATA seedData = SeedData();
    SeedBoard(SeedSetting(), seedData);
    QVERIFY(StartPage() != 0);

    // The print settings page changes its own bytes of the record after the page was set up.
    QCOMPARE(BoardDataRecord::ReadModifyWrite([](_BOARD_DATA& rec) {
                 rec.fMaxDeviationPos = 3.5f;
                 rec.fDoubleYRatio = 1.25f;
                 rec.ucCorrectionBias = 1;
             }),
             BoardRecordResult::Ok);
    TypeInto(Spin("q_sbYResolution"), "900");
    W<QPushButton>("Btn_SaveParam")->click();

    _BOARD_DATA expected = seedData;
    expected.nYResolution = 900;
    expected.fMaxDeviationPos = 3.5f;
    expected.fDoubleYRatio = 1.25f;
    expected.ucCorrectionBias = 1;
    _BOARD_DATA onBoard;
    jpsim::record(onBoard);
    QCOMPARE(Bytes(&onBoard, sizeof onBoard), Bytes(&expected, sizeof expected));
    QCOMPARE(W<QLabel>("q_lbTips")->text(), QString::fromLatin1(kSaved));
}

// In the last row the fault is injected after set-up, so set-up succeeds and only the read made at
// save fails.
void TestFactoryPage::failedReadWritesNothing_data()
{
    QTest::addColumn<QString>("fn");
    QTest::addColumn<bool>("atSave");
    QTest::addColumn<QString>("message");

    QTest::newRow("board setting at set-up") << "GetBoardSetting" << false << "Failed to read board setting!";
    QTest::newRow("board data at set-up") << "GetBoardData" << false << "Failed to read board data!";
    QTest::newRow("board data at save") << "GetBoardData" << true << "Failed to read board data!";
}

void TestFactoryPage::failedReadWritesNothing()
{
    QFETCH(QString, fn);
    QFETCH(bool, atSave);
    QFETCH(QString, message);

    SeedBoard(SeedSetting(), SeedData());
    // Injected before StartPage, so set-up's own read fails and Initialize returns 0.
    if (!atSave)
        QVERIFY(jpsim::injectFault(fn.toStdString(), 0));
    const int result = StartPage();
    QCOMPARE(result != 0, atSave);
    if (atSave)
        QVERIFY(jpsim::injectFault(fn.toStdString(), 0));

    // Edits of both records, then Save: neither record may be written.
    Combo("q_comBoxColor")->setCurrentIndex(0);
    TypeInto(Spin("q_sbYResolution"), "999");
    W<QPushButton>("Btn_SaveParam")->click();

    QVERIFY(jpsim::journal("SetBoardSetting").empty());
    QVERIFY(jpsim::journal("SetBoardData").empty());
    QVERIFY(Messages().contains(message));
    if (atSave)
        QCOMPARE(W<QLabel>("q_lbTips")->text(), QString::fromLatin1(kNotSaved));
}

// When both reads fail, the board data message comes first. A print resolution of 0 is reported by
// no message, yet Initialize still returns 0.
void TestFactoryPage::setupAgainWithoutRecordsWritesNothing_data()
{
    QTest::addColumn<QStringList>("unreadable");
    QTest::addColumn<bool>("noResolution"); // the board's setting holds print resolution 0
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("board setting unreadable") << QStringList({"GetBoardSetting"}) << false
                                              << QStringList({"Failed to read board setting!"});
    QTest::newRow("board data unreadable") << QStringList({"GetBoardData"}) << false
                                           << QStringList({"Failed to read board data!"});
    QTest::newRow("neither readable") << QStringList({"GetBoardSetting", "GetBoardData"}) << false
                                      << QStringList({"Failed to read board data!", "Failed to read board setting!"});
    QTest::newRow("print resolution 0") << QStringList() << true << QStringList();
}

// A set-up that cannot use the board's records after one that could: the page is as if it had
// never read them, and so is every later press of Save and every record field.
void TestFactoryPage::setupAgainWithoutRecordsWritesNothing()
{
    QFETCH(QStringList, unreadable);
    QFETCH(bool, noResolution);
    QFETCH(QStringList, messages);

    const _BOARD_SETTING seed = SeedSetting();
    SeedBoard(seed, SeedData());
    QVERIFY(StartPage() != 0);

    // A setting record with print resolution 0, seeded only for the row that tests it.
    _BOARD_SETTING unusable = seed;
    unusable.nPrintResolution = 0;
    if (noResolution)
        SeedBoard(unusable, SeedData());
    // Injects one fault per listed call. It runs again before the second page's set-up so that
    // page meets the same failures.
    const auto boardFails = [&unreadable] {
        for (const QString& fn : unreadable)
            QVERIFY(jpsim::injectFault(fn.toStdString(), 0));
    };
    boardFails();
    // Clears the spy so that only the second set-up's messages are compared.
    m_messages->clear();
    QCOMPARE(m_page->Initialize(), 0);
    QCOMPARE(Messages(), messages);

    // The page shows what a page shows whose first set-up met the same board.
    {
        boardFails();
        // A page whose only set-up met the failing board. Every spin box, button and combo of the
        // page under test must match it, found by object name.
        QFactoryConfiguration_Konica first(nullptr);
        QCOMPARE(first.Initialize(), 0);
        for (const QDoubleSpinBox* box : first.findChildren<QDoubleSpinBox*>())
            QVERIFY2(Spin(qPrintable(box->objectName()))->value() == box->value(), qPrintable(box->objectName()));
        for (const QAbstractButton* button : first.findChildren<QAbstractButton*>())
            QVERIFY2(W<QAbstractButton>(qPrintable(button->objectName()))->isChecked() == button->isChecked(),
                     qPrintable(button->objectName()));
        for (const QComboBox* combo : first.findChildren<QComboBox*>())
            QVERIFY2(Combo(qPrintable(combo->objectName()))->currentIndex() == combo->currentIndex(),
                     qPrintable(combo->objectName()));
    }

    // The file's bytes and a cleared journal are taken before any further input. After that,
    // neither Save nor any field may write the board or the file.
    const QString ini = PrinterIni(m_program->path());
    const QByteArray iniBefore = ReadBytes(ini);
    jpsim::clearJournal();
    W<QPushButton>("Btn_SaveParam")->click();
    // Every check and radio box is clicked, including the encoder buttons, which write the file at
    // once after a good set-up.
    for (const char* name : {"q_ckUseGrateEncoder", "q_ckUseServoEncoder", "q_ckCarOnTheRight",
                             "q_ckSupportZaxisMeasure", "q_ckPort1", "q_ckPort2", "q_ckPort3", "q_ckPort4",
                             "q_ckPort2_1", "q_ckPort2_2", "q_ckPort2_3", "q_ckPort2_4"})
        W<QAbstractButton>(name)->click();
    for (const char* name : {"q_comBoxColor", "q_comBoxGroup", "q_comBoxWhiteNumber", "q_comBoxTopologicalMode",
                             "q_comBoxGratingResolution"}) {
        QComboBox* combo = Combo(name);
        // Each combo moves one item on, wrapping from the last item back to the first through the
        // modulo.
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    }
    for (const char* name : {"q_sbWidth", "q_sbPrintResolution", "q_sbPlatformDistanceX", "q_sbPlatformDistanceY",
                             "q_sbYResolution", "q_sbOriginEndBufferDistance", "q_sbEndBufferDistance",
                             "q_sbHeadBoardNumber"})
        TypeInto(Spin(name), "3");
    W<QPushButton>("Btn_SaveParam")->click();

    QVERIFY(jpsim::journal("SetBoardSetting").empty());
    QVERIFY(jpsim::journal("SetBoardData").empty());
    QCOMPARE(ReadBytes(ini), iniBefore);

    // A later set-up that reads the records works again.
    if (noResolution)
        SeedBoard(seed, SeedData());
    // A set-up that reads good records again brings back 600 from SeedData and lets Save write.
    QVERIFY(m_page->Initialize() != 0);
    QCOMPARE(Spin("q_sbYResolution")->value(), 600.0);
    Combo("q_comBoxColor")->setCurrentIndex(7);
    W<QPushButton>("Btn_SaveParam")->click();
    // Only the colour count differs from the seed, and the data record is written once.
    _BOARD_SETTING expected = AsSaved(seed, 3);
    expected.nColorNum = 8;
    QCOMPARE(Bytes(LastBlob("SetBoardSetting")), Bytes(&expected, sizeof expected));
    QCOMPARE(jpsim::journal("SetBoardData").size(), size_t(1));
    QCOMPARE(W<QLabel>("q_lbTips")->text(), QString::fromLatin1(kSaved));
}

void TestFactoryPage::refusedWriteShowsTheBoardsRecord_data()
{
    QTest::addColumn<QString>("fn");
    QTest::newRow("board setting refused") << "SetBoardSetting";
    QTest::newRow("board data refused") << "SetBoardData";
}

void TestFactoryPage::refusedWriteShowsTheBoardsRecord()
{
    QFETCH(QString, fn);
    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);

    Combo("q_comBoxColor")->setCurrentIndex(7);
    TypeInto(Spin("q_sbYResolution"), "900");
    // One write is refused; the other record must still be sent, and the tips label and one
    // message report the failure.
    QVERIFY(jpsim::injectFault(fn.toStdString(), 0));
    W<QPushButton>("Btn_SaveParam")->click();

    // The other record is still written.
    QCOMPARE(jpsim::journal("SetBoardSetting").size(), size_t(1));
    QCOMPARE(jpsim::journal("SetBoardData").size(), size_t(1));
    QCOMPARE(W<QLabel>("q_lbTips")->text(), QString::fromLatin1(kNotSaved));
    QCOMPARE(Messages(), QStringList({kNotSaved}));

    _BOARD_SETTING setting;
    jpsim::record(setting);
    _BOARD_DATA data;
    jpsim::record(data);
    const bool settingRefused = fn == "SetBoardSetting";
    // With the setting refused, the board keeps 6 colours while 900 is written. With the data
    // refused, 8 colours are written while Y stays 600.
    QCOMPARE(int(setting.nColorNum), settingRefused ? 6 : 8);
    QCOMPARE(data.nYResolution, settingRefused ? 900u : 600u);
    // The page shows what the board holds.
    QCOMPARE(Combo("q_comBoxColor")->currentText(), QString::number(setting.nColorNum));
    QCOMPARE(Spin("q_sbYResolution")->value(), double(data.nYResolution));

    // A second press writes what the page shows.
    W<QPushButton>("Btn_SaveParam")->click();
    QCOMPARE(W<QLabel>("q_lbTips")->text(), QString::fromLatin1(kSaved));
}

void TestFactoryPage::widthBeyondItsByteIsRefused()
{
    // Inches, so width byte 54 shows as 5400 mm divided by 25.4.
    QVERIFY(m_program->store()->set_systemofunit(1));
    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);
    QDoubleSpinBox* width = Spin("q_sbWidth");
    QCOMPARE(width->value(), 212.6);

    // 1100 inches would be byte 279.
    TypeInto(width, "1100");
    // The entry is refused and the box keeps its earlier value, so Save writes the seeded 54
    // unchanged.
    QCOMPARE(width->value(), 212.6);
    W<QPushButton>("Btn_SaveParam")->click();
    _BOARD_SETTING saved;
    jpsim::record(saved);
    QCOMPARE(int(saved.nWidth), 54);

    // Rounded to the nearest byte: 1003.9 inches is 254.99.
    TypeInto(width, "1003.9");
    W<QPushButton>("Btn_SaveParam")->click();
    jpsim::record(saved);
    QCOMPARE(int(saved.nWidth), 255);
}

void TestFactoryPage::printResolutionZeroIsRefused()
{
    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);
    QDoubleSpinBox* resolution = Spin("q_sbPrintResolution");

    // A typed 0 is refused: the box goes back to 720 and the message is sent once.
    TypeInto(resolution, "0");
    QCOMPARE(resolution->value(), 720.0);
    QCOMPARE(Messages(), QStringList({"Please enter a print resolution above 0 dpi!"}));
    W<QPushButton>("Btn_SaveParam")->click();
    _BOARD_SETTING saved;
    jpsim::record(saved);
    QCOMPARE(saved.nPrintResolution, 720u);

    // The page still starts with every field connected, and takes another resolution.
    m_page.reset();
    QVERIFY(StartPage() != 0);
    TypeInto(Spin("q_sbPrintResolution"), "360");
    W<QPushButton>("Btn_SaveParam")->click();
    jpsim::record(saved);
    QCOMPARE(saved.nPrintResolution, 360u);
    QCOMPARE(Messages(), QStringList());
}

// How the operator changes a stored setting in the table below.
enum StoreAction { Click, Type, ChooseModeAndSet, CallSlot };

// Each row changes one stored setting by a different route while the file is read-only, and names
// the message expected.
void TestFactoryPage::settingsTheFileDidNotTake_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("target"); // a widget's name, or the slot called
    QTest::addColumn<QString>("message");

    QTest::newRow("encoder radio button") << int(Click) << "q_ckUseServoEncoder"
                                          << "Failed to save the encoder choice!";
    QTest::newRow("platform distance Y field") << int(Type) << "q_sbPlatformDistanceY"
                                               << "Failed to save the platform distance Y!";
    QTest::newRow("colour mode list and Set") << int(ChooseModeAndSet) << "pushBtn_ColorMode_Set"
                                              << "Failed to save the colour mode!";
    // A flag no widget of the form shows.
    QTest::newRow("bit flag") << int(CallSlot) << "slot_NozzleStaggeredChecked"
                              << "Failed to save the setting to printer.ini!";
}

// The file is made read-only only after set-up, so set-up reads it normally and only the write
// made by the row's action fails.
void TestFactoryPage::settingsTheFileDidNotTake()
{
    QFETCH(int, action);
    QFETCH(QString, target);
    QFETCH(QString, message);

    // File and board agree on the encoder: grating.
    QPrinterCfgParam* store = m_program->store();
    QVERIFY(store->set_FlatSpaceY(1.5));
    QVERIFY(store->set_m_nEncoder(1));
    QVERIFY(store->set_CurrentColorMode(0));
    QVERIFY(store->set_m_nBitFlag(0));
    const _BOARD_SETTING seed = SeedSetting();
    SeedBoard(seed, SeedData());
    QVERIFY(StartPage() != 0);
    const QString ini = PrinterIni(m_program->path());
    const QByteArray before = ReadBytes(ini);
    MakeIniReadOnly();

    const QByteArray name = target.toLatin1();
    switch (action) {
    case Click:
        W<QAbstractButton>(name.constData())->click();
        break;
    case Type:
        TypeInto(Spin(name.constData()), "50");
        break;
    case ChooseModeAndSet:
        Combo("q_comBoxColorMode")->setCurrentIndex(1);
        W<QAbstractButton>(name.constData())->click();
        break;
    case CallSlot:
        // The slot is reached by name, with true, since no widget of the form is connected to it.
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), name.constData(), Q_ARG(bool, true)));
        break;
    }

    QCOMPARE(Messages(), QStringList({message}));
    // Both notice labels stay blank after a failed write.
    QCOMPARE(W<QLabel>("q_lbColorMode")->text(), QString());
    QCOMPARE(W<QLabel>("q_lbTips")->text(), QString());
    QCOMPARE(ReadBytes(ini), before);
    // The store must not keep the value the file refused.
    QCOMPARE(store->get_m_nEncoder(), 1);
    QCOMPARE(store->get_FlatSpaceY(), 1.5);
    QCOMPARE(store->get_CurrentColorMode(), 0);
    QCOMPARE(store->get_m_nBitFlag(), 0);
    // The widgets show what the file holds.
    QVERIFY(W<QRadioButton>("q_ckUseGrateEncoder")->isChecked());
    QVERIFY(!W<QRadioButton>("q_ckUseServoEncoder")->isChecked());
    // 1.5 in from the store, shown as 38.1 mm.
    QCOMPARE(Spin("q_sbPlatformDistanceY")->value(), 38.1);
    QCOMPARE(Combo("q_comBoxColorMode")->currentIndex(), 0);
    QVERIFY(jpsim::journal("SetBoardSetting").empty());

    // Save sends the board the encoder the file holds, and the rest as the board had it.
    W<QPushButton>("Btn_SaveParam")->click();
    const _BOARD_SETTING expected = AsSaved(seed, 3);
    QCOMPARE(Bytes(LastBlob("SetBoardSetting")), Bytes(&expected, sizeof expected));
    // The save itself adds no message; the list still holds only the one from the refused write.
    QCOMPARE(Messages(), QStringList({message}));
}

void TestFactoryPage::withoutSettingsStore()
{
    jpsim::clearJournal();
    // The printer id is restored right after StartPage, before any check that could end the test
    // early with it still changed.
    g_nPrinterId = 300;
    const int result = StartPage();
    g_nPrinterId = kTestPrinterId;
    QCOMPARE(result, 0);
    // A page set up this way is disabled, and neither set-up nor the two buttons may reach the
    // board.
    QVERIFY(!m_page->isEnabled());
    QVERIFY(jpsim::journal().empty());
    W<QPushButton>("Btn_SaveParam")->click();
    W<QPushButton>("pushBtn_FireFreq_Set")->click();
    QVERIFY(jpsim::journal().empty());
}

void TestFactoryPage::colourMode_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("notice");

    // The first row stores mode 0, shows index 0, chooses 1 and expects "1" in the file along with
    // the restart notice.
    QTest::newRow("second mode") << 0 << 0 << 1 << "1" << "Restart software,please!";
    // A stored mode beyond the list leaves the combo without a choice; Set then stores nothing.
    QTest::newRow("no current mode") << 5 << -1 << -1 << "5" << "";
}

void TestFactoryPage::colourMode()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(QString, inFile);
    QFETCH(QString, notice);

    QPrinterCfgParam* store = m_program->store();
    QVERIFY(store->set_CurrentColorMode(stored));
    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);

    QComboBox* modes = Combo("q_comBoxColorMode");
    QCOMPARE(modes->count(), 2);
    QCOMPARE(modes->itemText(0), QStringLiteral("CMYK_W_V"));
    QCOMPARE(modes->itemText(1), QStringLiteral("CMYK"));
    QCOMPARE(modes->currentIndex(), shown);

    jpsim::clearJournal();
    if (chosen >= 0)
        modes->setCurrentIndex(chosen);
    // Set writes the chosen mode to the file and shows the notice. It makes no board call at all.
    W<QPushButton>("pushBtn_ColorMode_Set")->click();

    QCOMPARE(IniValue("NQ", "CurrentColorMode"), inFile);
    QCOMPARE(W<QLabel>("q_lbColorMode")->text(), notice);
    QVERIFY(jpsim::journal().empty());
    // The next start copies the chosen mode's file.
    if (chosen >= 0)
        QVERIFY(QFile::exists(m_program->path() + "/colormode/" + store->get_colorModeName(chosen) + ".plb"));
}

void TestFactoryPage::fireFrequency_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("boardRefuses");
    // sent is the one integer WriteSpeed must receive.
    QTest::addColumn<int>("sent"); // -1: nothing sent
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("nothing entered") << "" << false << -1
                                     << QStringList({"Please enter a fire frequency above 0 Hz!"});
    QTest::newRow("12000 Hz") << "12000" << false << 12000 << QStringList();
    // A refused call still records the value sent, followed by the failure message.
    QTest::newRow("board refuses") << "25000" << true << 25000 << QStringList({"Failed to set Fire frequency!"});
}

void TestFactoryPage::fireFrequency()
{
    QFETCH(QString, typed);
    QFETCH(bool, boardRefuses);
    QFETCH(int, sent);
    QFETCH(QStringList, messages);

    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);
    jpsim::clearJournal();
    // An empty row types nothing, so the box stays at 0 and Set sends nothing.
    if (!typed.isEmpty())
        TypeInto(Spin("q_sbFireFreq"), typed);
    if (boardRefuses)
        QVERIFY(jpsim::injectFault("WriteSpeed", 0));
    W<QPushButton>("pushBtn_FireFreq_Set")->click();

    const std::vector<jpsim::JournalEntry> calls = jpsim::journal("WriteSpeed");
    if (sent < 0) {
        QVERIFY(calls.empty());
    } else {
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls.front().ints, std::vector<long long>({sent}));
    }
    QCOMPARE(Messages(), messages);
}

void TestFactoryPage::colourDepth_data()
{
    QTest::addColumn<int>("depthIndex");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QString>("refusing");
    QTest::addColumn<int>("depthSent");
    QTest::addColumn<QByteArray>("mapSent"); // empty: not sent
    QTest::addColumn<QStringList>("messages");

    // Depth index 0 sends 1 and index 1 sends 2. In every row the map's first byte equals the
    // depth sent and the next three follow the small, middle and large choices. At 1 bit the
    // middle and large levels go as 0: {2, 3, 3} sends 01 02 00 00.
    QTest::newRow("1 bit") << 0 << QList<int>({2, 3, 3}) << "" << 1 << QByteArray("\x01\x02\x00\x00", 4)
                           << QStringList();
    QTest::newRow("2 bit") << 1 << QList<int>({1, 2, 3}) << "" << 2 << QByteArray("\x02\x01\x02\x03", 4)
                           << QStringList();
    // When the depth is refused, the map is not sent.
    QTest::newRow("depth refused") << 1 << QList<int>({1, 2, 3}) << "SetOutputColorDeep" << 2 << QByteArray()
                                   << QStringList({"Failed to set Color Deep!"});
    QTest::newRow("gray map refused") << 0 << QList<int>({1, 0, 0}) << "SetGetBoardGrayMap" << 1
                                      << QByteArray("\x01\x01\x00\x00", 4)
                                      << QStringList({"Failed to set Board gray map!"});
}

void TestFactoryPage::colourDepth()
{
    QFETCH(int, depthIndex);
    QFETCH(QList<int>, levels);
    QFETCH(QString, refusing);
    QFETCH(int, depthSent);
    QFETCH(QByteArray, mapSent);
    QFETCH(QStringList, messages);

    SeedBoard(SeedSetting(), SeedData());
    QVERIFY(StartPage() != 0);
    jpsim::clearJournal();

    Combo("q_comBoxColorDeep")->setCurrentIndex(depthIndex);
    // The middle and large combos are hidden only at 1 bit.
    QCOMPARE(Combo("q_comBoxMiddle")->isHidden(), depthIndex == 0);
    QCOMPARE(Combo("q_comBoxLarge")->isHidden(), depthIndex == 0);
    Combo("q_comBoxSmall")->setCurrentIndex(levels[0]);
    Combo("q_comBoxMiddle")->setCurrentIndex(levels[1]);
    Combo("q_comBoxLarge")->setCurrentIndex(levels[2]);
    if (!refusing.isEmpty())
        QVERIFY(jpsim::injectFault(refusing.toStdString(), 0));
    W<QPushButton>("pushBtn_ColorDeep_Set")->click();

    const std::vector<jpsim::JournalEntry> depth = jpsim::journal("SetOutputColorDeep");
    QCOMPARE(depth.size(), size_t(1));
    QCOMPARE(depth.front().ints, std::vector<long long>({depthSent}));
    const std::vector<jpsim::JournalEntry> map = jpsim::journal("SetGetBoardGrayMap");
    if (mapSent.isEmpty()) {
        QVERIFY(map.empty());
    } else {
        QCOMPARE(map.size(), size_t(1));
        // The map goes through SetGetBoardGrayMap with JP_GRAYMAP_WRITE as its integer argument.
        QCOMPARE(map.front().ints, std::vector<long long>({JP_GRAYMAP_WRITE}));
        QCOMPARE(Bytes(map.front().blob), mapSent);
    }
    QCOMPARE(Messages(), messages);
}

void TestFactoryPage::grayMapFromTheBoard_data()
{
    // The page reads the board's map at set-up. Each row names the depth and levels it must then
    // show, whether middle and large are visible, and the bytes Set sends back unchanged.
    QTest::addColumn<QByteArray>("board"); // empty: the read fails
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<bool>("allShown");
    QTest::addColumn<QByteArray>("sentBack");

    QTest::newRow("2 bit") << QByteArray("\x02\x03\x00\x01", 4) << "2bit(VSD)" << QList<int>({3, 0, 1}) << true
                           << QByteArray("\x02\x03\x00\x01", 4);
    QTest::newRow("1 bit") << QByteArray("\x01\x02\x00\x00", 4) << "1bit" << QList<int>({2, 0, 0}) << false
                           << QByteArray("\x01\x02\x00\x00", 4);
    // Levels the combo cannot show appear as 0 and go back as 0.
    QTest::newRow("levels above 3") << QByteArray("\x02\x07\xFF\x01", 4) << "2bit(VSD)" << QList<int>({0, 0, 1})
                                    << true << QByteArray("\x02\x00\x00\x01", 4);
    // An unknown depth leaves the row as the form built it.
    QTest::newRow("unknown depth") << QByteArray("\x00\x02\x02\x02", 4) << "1bit" << QList<int>({0, 0, 0}) << true
                                   << QByteArray("\x01\x00\x00\x00", 4);
    // A failed read leaves the form as built, the same as an unknown depth, plus a message;
    // Initialize returns 0.
    QTest::newRow("read fails") << QByteArray() << "1bit" << QList<int>({0, 0, 0}) << true
                                << QByteArray("\x01\x00\x00\x00", 4);
}

void TestFactoryPage::grayMapFromTheBoard()
{
    QFETCH(QByteArray, board);
    QFETCH(QString, depth);
    QFETCH(QList<int>, levels);
    QFETCH(bool, allShown);
    QFETCH(QByteArray, sentBack);

    // The fault is on the same call the page uses to read the map.
    if (board.isEmpty()) {
        QVERIFY(jpsim::injectFault("SetGetBoardGrayMap", 0));
    } else {
        // A gray map the board would never take from the program: given as the board's own.
        SystemClose();
        jpsim::Config config = jpsim::configuration();
        std::memcpy(config.grayMap, board.constData(), 4);
        QVERIFY(jpsim::configure(config));
        QVERIFY(SystemInit() != 0);
    }
    SeedBoard(SeedSetting(), SeedData());
    const int result = StartPage();
    // Set-up returns non-zero here exactly when the map could be read.
    QCOMPARE(result != 0, !board.isEmpty());
    QCOMPARE(Messages(), board.isEmpty() ? QStringList({"Failed to read Board gray map!"}) : QStringList());

    QCOMPARE(Combo("q_comBoxColorDeep")->currentText(), depth);
    QCOMPARE(Combo("q_comBoxSmall")->currentIndex(), levels[0]);
    QCOMPARE(Combo("q_comBoxMiddle")->currentIndex(), levels[1]);
    QCOMPARE(Combo("q_comBoxLarge")->currentIndex(), levels[2]);
    QCOMPARE(!Combo("q_comBoxMiddle")->isHidden(), allShown);
    QCOMPARE(!Combo("q_comBoxLarge")->isHidden(), allShown);

    jpsim::clearJournal();
    W<QPushButton>("pushBtn_ColorDeep_Set")->click();
    // Set sends back what the combos show, not what the board held.
    const std::vector<unsigned char> sent = LastBlob("SetGetBoardGrayMap");
    QCOMPARE(Bytes(sent), sentBack);
}

QTEST_MAIN(TestFactoryPage)
#include "tst_factory_page.moc"
