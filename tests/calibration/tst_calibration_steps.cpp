// The Calibration tab's single values with the real settings store and the simulated board:
// the step-revise block as the board receives it and the step it gives back, the fine-tune under
// a decimal-comma locale, refused step lengths, the bidirection value of each resolution and
// speed, the line width and the pass shared with the job page.

#include "CalibrationTestSupport.h"
#include "JobPrintSim.h"
#include "ProgramFixture.h"
#include "QPrinterParamSetting_Konica.h"
#include "RewriteCounter.h"

#include <JobPrintRecords.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Step values that tell which entry the block carries.
struct StepRig
{
    // The fixture's lambda is handed the program folder and writes these values into its printer
    // ini; the settings page is built only later, in Start, and opens on them.
    StepRig()
        : fixture([](const QString& folder) {
              const QString calibration = QStringLiteral("SCalibrationSetting");
              QMap<QPair<QString, QString>, QString> values;
              // 5120 is the standard step; the pass-1 row of stepBlockAndResult expects the
              // board's answer to turn it into 5122.
              values[qMakePair(calibration, QStringLiteral("nStepPerHead"))] = QStringLiteral("5120");
              // 108 pass steps holding 1000 + i for index i, so pass 4 (index 3) holds 1003, the
              // value most later checks start from.
              for (int i = 0; i < 108; ++i)
                  values[qMakePair(calibration, QStringLiteral("nPassStepArray%1").arg(i))] = QString::number(1000 + i);
              // Entry 5 is wider than the board's 16 bits: the block carries the low 16 bits.
              for (int k = 0; k < 64; ++k)
                  values[qMakePair(calibration, QStringLiteral("nVerticalArray%1").arg(k))] =
                      QString::number(k == 5 ? 70000 : k - 32);
              // Four resolution groups by four speeds, each holding 10g + s + 1: group 1 speed 2
              // holds 13, group 0 speed 0 holds 1.
              for (int g = 0; g < 4; ++g)
                  for (int s = 0; s < 4; ++s)
                      values[qMakePair(QStringLiteral("BidirReviseDpi%1").arg(g), QStringLiteral("SpdRevise%1").arg(s))] =
                          QString::number(10 * g + s + 1);
              // nPass 4 makes the page open on pass 4, combo index 3.
              values[qMakePair(QStringLiteral("SFrequencySetting"), QStringLiteral("nPass"))] = QStringLiteral("4");
              // Pair 0 unless a test sets another through the store before Start.
              values[qMakePair(QStringLiteral("NQ"), QStringLiteral("CurrentDpiAndSpeed"))] = QStringLiteral("0");
              EditIni(PrinterIni(folder), values);
          })
    {
        // Resets the simulated board for each rig, so each data row starts from the simulator's
        // initial state.
        jpsim::reset();
    }
    void Start()
    {
        page = std::make_unique<QPrinterParamSetting_Konica>(nullptr);
        // Initialize returns 0 on success, which stepBlockAndResult checks; the page has no
        // parent, so the unique_ptr alone owns it.
        result = page->Initialize();
    }
    // Looks up a child of the page by object name; findChild gives null when no child of that type
    // has it.
    template <typename T> T* widget(const char* name) const { return page->findChild<T*>(QLatin1String(name)); }
    QString ini(const QString& group, const QString& key) const
    {
        // Reads the ini file on disk, so a check sees only what the page has actually written.
        return IniValue(PrinterIni(fixture.path()), group, key);
    }

    ProgramFixture fixture;
    std::unique_ptr<QPrinterParamSetting_Konica> page;
    // -1 until Start runs Initialize.
    int result = -1;
};

template <typename T> T At(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

class TestCalibrationSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepBlockAndResult_data();
    void stepBlockAndResult();
    void fineTuneUnderFrenchLocale();
    void refusedStepLengths_data();
    void refusedStepLengths();
    void bidirectionByResolutionAndSpeed_data();
    void bidirectionByResolutionAndSpeed();
    void lineWidth();
    void passSharedWithJobPage();
};

// Each row pairs a pass with a resolution-speed index and the bidirection group and speed the
// block must carry for it: index 4 gives group 1 speed 1, index 2 gives group 0 speed 2, and the
// unknown 9 falls back to group 0 speed 0.
void TestCalibrationSteps::stepBlockAndResult_data()
{
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("dpiSpeed");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("speed");

    QTest::newRow("pass 1") << 1 << 0 << 0 << 0;
    QTest::newRow("pass 3, 360 dpi medium") << 3 << 4 << 1 << 1;
    QTest::newRow("pass 108, 720 dpi low") << 108 << 2 << 0 << 2;
    QTest::newRow("pass 2, unknown resolution") << 2 << 9 << 0 << 0;
}

void TestCalibrationSteps::stepBlockAndResult()
{
    QFETCH(int, pass);
    QFETCH(int, dpiSpeed);
    QFETCH(int, group);
    QFETCH(int, speed);

    StepRig rig;
    // Set through the store before Start so the page opens on that pair.
    rig.fixture.store()->set_CurrentDpiAndSpeed(dpiSpeed);
    rig.Start();
    QCOMPARE(rig.result, 0);
    // The combo index is pass - 1.
    rig.widget<QComboBox>("q_comboCurrentPass")->setCurrentIndex(pass - 1);
    TypeInto(rig.widget<QDoubleSpinBox>("q_sbStepFineTune"), QStringLiteral("2.4"));
    jpsim::clearJournal();
    QTest::mouseClick(rig.widget<QPushButton>("q_btnCaliStep"), Qt::LeftButton);

    const std::vector<jpsim::JournalEntry> calls = jpsim::journal("GetStepReviseValue");
    QCOMPARE(int(calls.size()), 1);
    // The second argument is 1 only for pass 1, the case where the board's answer becomes the
    // standard step.
    QCOMPARE(calls[0].ints, (std::vector<long long>{pass, pass == 1 ? 1 : 0}));
    QCOMPARE(float(calls[0].doubles.at(0)), 2.4f);

    // The block, byte for byte: only these fields are filled, everything else is zero.
    const std::vector<unsigned char>& block = calls[0].blob;
    // 2812 bytes: the standard step at 0, 108 four-byte pass steps from 4 to 435, 64 two-byte
    // vertical entries from 436 to 563, and from 700 four groups of 528 bytes, each four speeds of
    // 132 bytes with the value 128 bytes in.
    QCOMPARE(int(block.size()), 2812);
    std::vector<unsigned char> expected(2812, 0);
    auto put32 = [&](std::size_t offset, qint32 v) { std::memcpy(expected.data() + offset, &v, 4); };
    auto put16 = [&](std::size_t offset, qint16 v) { std::memcpy(expected.data() + offset, &v, 2); };
    put32(0, 5120);
    // Only the chosen pass's step is filled: pass 3 puts 1002 at offset 12.
    put32(4 + 4 * std::size_t(pass - 1), 1000 + pass - 1);
    for (int k = 0; k < 64; ++k)
        put16(436 + 2 * std::size_t(k), qint16(k == 5 ? 70000 - 65536 : k - 32));
    // Group 1 speed 1: 700 + 528 + 132 + 128 = 1488, holding 12.
    put32(700 + 528 * std::size_t(group) + 132 * std::size_t(speed) + 128, 10 * group + speed + 1);
    // QVERIFY2 stops at the first mismatch, so the message names the first differing offset.
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(block[i] == expected[i], qPrintable(QStringLiteral("byte %1").arg(i)));

    // The board's step (the stand-in adds the rounded fine-tune to the step of the pass).
    const QString group0 = QStringLiteral("SCalibrationSetting");
    if (pass == 1) {
        // 2.4 rounds to 2, so pass 1 moves the standard step from 5120 to 5122 and leaves the
        // pass-1 step at 1000.
        QCOMPARE(rig.ini(group0, QStringLiteral("nStepPerHead")), QStringLiteral("5122"));
        QCOMPARE(rig.widget<QLineEdit>("q_lnStandardStep")->text(), QStringLiteral("5122"));
        QCOMPARE(rig.ini(group0, QStringLiteral("nPassStepArray0")), QStringLiteral("1000"));
    } else {
        // Pass 3: 1002 + 2 = 1004, written to entry 2 and shown as the step length, with the
        // standard step untouched.
        const QString expectedStep = QString::number(1000 + pass - 1 + 2);
        QCOMPARE(rig.ini(group0, QStringLiteral("nPassStepArray%1").arg(pass - 1)), expectedStep);
        QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), expectedStep);
        QCOMPARE(rig.ini(group0, QStringLiteral("nStepPerHead")), QStringLiteral("5120"));
    }
    // The fine-tune box is cleared once the board's step is taken.
    QCOMPARE(rig.widget<QDoubleSpinBox>("q_sbStepFineTune")->value(), 0.0);
}

void TestCalibrationSteps::fineTuneUnderFrenchLocale()
{
    // A default-constructed QLocale copies the current default, which is put back after the click.
    const QLocale previous;
    // French uses a decimal comma, so the box must parse -2,6 rather than -2.6.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    StepRig rig;
    rig.Start();
    QDoubleSpinBox* fine = rig.widget<QDoubleSpinBox>("q_sbStepFineTune");
    TypeInto(fine, QStringLiteral("-2,6"));
    // The box shows two decimals.
    QCOMPARE(fine->text(), QStringLiteral("-2,60"));
    jpsim::clearJournal();
    QTest::mouseClick(rig.widget<QPushButton>("q_btnCaliStep"), Qt::LeftButton);
    // Restored before the checks, so a failing check cannot leave the process-wide default French
    // for later test functions.
    QLocale::setDefault(previous);

    const std::vector<jpsim::JournalEntry> calls = jpsim::journal("GetStepReviseValue");
    QCOMPARE(int(calls.size()), 1);
    // The comma-typed text reaches the board as -2.6, not as -2 or -26.
    QCOMPARE(float(calls[0].doubles.at(0)), -2.6f);
    // Pass 4: 1003 - 3.
    QCOMPARE(rig.ini(QStringLiteral("SCalibrationSetting"), QStringLiteral("nPassStepArray3")), QStringLiteral("1000"));
}

// Rows give the field typed into, the text, the ini key it maps to and what the key must hold
// afterwards; pass 4's step starts at 1003 and the standard step at 5120, so a refused entry
// leaves those.
void TestCalibrationSteps::refusedStepLengths_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    QTest::newRow("step") << "q_lnStepLength" << "2000" << "nPassStepArray3" << "2000";
    QTest::newRow("step 0") << "q_lnStepLength" << "0" << "nPassStepArray3" << "1003";
    QTest::newRow("negative step") << "q_lnStepLength" << "-5" << "nPassStepArray3" << "1003";
    QTest::newRow("step not a number") << "q_lnStepLength" << "12a" << "nPassStepArray3" << "1003";
    // Beyond the range of a 32-bit int.
    QTest::newRow("step too large") << "q_lnStepLength" << "99999999999" << "nPassStepArray3" << "1003";
    QTest::newRow("standard step") << "q_lnStandardStep" << "4000" << "nStepPerHead" << "4000";
    QTest::newRow("standard step 0") << "q_lnStandardStep" << "0" << "nStepPerHead" << "5120";
    // The standard step takes whole numbers only.
    QTest::newRow("standard step with a point") << "q_lnStandardStep" << "40.5" << "nStepPerHead" << "5120";
    // A step of 0 from the board is refused the same way.
    QTest::newRow("board gives no step") << "q_sbStepFineTune" << "5" << "nPassStepArray3" << "1003";
}

void TestCalibrationSteps::refusedStepLengths()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, stored);

    StepRig rig;
    rig.Start();
    // For the step fields typing alone stores or refuses the value; only the fine-tune row goes on
    // to press the step button.
    TypeInto(rig.widget<QWidget>(qPrintable(field)), typed);
    if (field == QLatin1String("q_sbStepFineTune")) {
        // Makes the simulated board answer the step request with 0.
        jpsim::injectFault("GetStepReviseValue", 0);
        QTest::mouseClick(rig.widget<QPushButton>("q_btnCaliStep"), Qt::LeftButton);
        QCOMPARE(jpsim::journal("GetStepReviseValue").size(), std::size_t(1));
        // The refused answer leaves the shown step at 1003 as well as the stored one.
        QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), QStringLiteral("1003"));
    }
    QCOMPARE(rig.ini(QStringLiteral("SCalibrationSetting"), key), stored);
}

// Rows: the stored resolution-speed index, the value the two-way box shows for it, and the ini
// group and key holding it; 5 is group 1 speed 2, so 10 + 2 + 1 = 13.
void TestCalibrationSteps::bidirectionByResolutionAndSpeed_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");

    QTest::newRow("720 dpi high") << 0 << "1" << "BidirReviseDpi0" << "SpdRevise0";
    QTest::newRow("360 dpi medium") << 4 << "12" << "BidirReviseDpi1" << "SpdRevise1";
    QTest::newRow("360 dpi low") << 5 << "13" << "BidirReviseDpi1" << "SpdRevise2";
    QTest::newRow("unknown") << 9 << "1" << "BidirReviseDpi0" << "SpdRevise0";
}

void TestCalibrationSteps::bidirectionByResolutionAndSpeed()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QString, group);
    QFETCH(QString, key);

    StepRig rig;
    rig.fixture.store()->set_CurrentDpiAndSpeed(stored);
    rig.Start();
    QLineEdit* twoWay = rig.widget<QLineEdit>("q_lnTwoWay");
    QCOMPARE(twoWay->text(), shown);

    // Counts rewrites of printer.ini in its folder; the first take() discards those made while
    // starting.
    RewriteCounter rewrites(QFileInfo(PrinterIni(rig.fixture.path())).absolutePath(), QStringLiteral("printer.ini"));
    rewrites.take();
    // Return on an unchanged value must not rewrite the file.
    QTest::keyClick(twoWay, Qt::Key_Return);
    QCOMPARE(rewrites.take(), 0);
    // Text that is not a number is neither stored nor reverted in the box.
    TypeInto(twoWay, QStringLiteral("x7"));
    QCOMPARE(rewrites.take(), 0);
    QCOMPARE(twoWay->text(), QStringLiteral("x7"));
    // A negative number is accepted and lands under the current pair's group and key.
    TypeInto(twoWay, QStringLiteral("-17"));
    QCOMPARE(rig.ini(group, key), QStringLiteral("-17"));

    // Choosing another pair stores it and shows that pair's value.
    QComboBox* pairs = rig.widget<QComboBox>("q_comboCaliDpiSpeed");
    // Index 3 unless already on 3, so the pair always changes; 3 is group 1 speed 0, showing 11,
    // and 2 is group 0 speed 2, showing 3.
    pairs->setCurrentIndex(stored == 3 ? 2 : 3);
    QCOMPARE(rig.ini(QStringLiteral("NQ"), QStringLiteral("CurrentDpiAndSpeed")), QString::number(pairs->currentIndex()));
    QCOMPARE(twoWay->text(), pairs->currentIndex() == 3 ? QStringLiteral("11") : QStringLiteral("3"));
}

void TestCalibrationSteps::lineWidth()
{
    StepRig rig;
    // Set to 0 before Start so the box receives a value below its range.
    rig.fixture.store()->set_LineWidth(0);
    rig.Start();
    QDoubleSpinBox* width = rig.widget<QDoubleSpinBox>("q_sbLineWidth");
    QCOMPARE(width->minimum(), 1.0);
    QCOMPARE(width->maximum(), 255.0);
    // 0 is below the box's range and shows as 1; leaving the box keeps the stored 0.
    QCOMPARE(width->value(), 1.0);
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(rig.ini(QStringLiteral("SExtensionSetting"), QStringLiteral("LineWidth")), QStringLiteral("0"));
    TypeInto(width, QStringLiteral("200"));
    // A typed value inside 1 to 255 is written.
    QCOMPARE(rig.ini(QStringLiteral("SExtensionSetting"), QStringLiteral("LineWidth")), QStringLiteral("200"));
}

void TestCalibrationSteps::passSharedWithJobPage()
{
    StepRig rig;
    rig.Start();
    QComboBox* passes = rig.widget<QComboBox>("q_comboCurrentPass");
    // One entry per stored pass step, the last labelled 108pass.
    QCOMPARE(passes->count(), 108);
    QCOMPARE(passes->itemText(107), QStringLiteral("108pass"));
    // nPass 4 from the seeded ini, held as index 3.
    QCOMPARE(passes->currentIndex(), 3);
    QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), QStringLiteral("1003"));
    QCOMPARE(rig.widget<QDoubleSpinBox>("q_sbStepFineTune")->minimum(), -1000.0);
    QSignalSpy sent(rig.page.get(), &QPrinterParamSetting_Konica::signal_CurrentPassChange);

    // Chosen here: stored, shown and sent to the job page.
    passes->setCurrentIndex(4);
    // The signal carries the index, 4, while the ini holds the pass number, 5.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toInt(), 4);
    QCOMPARE(rig.ini(QStringLiteral("SFrequencySetting"), QStringLiteral("nPass")), QStringLiteral("5"));
    QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), QStringLiteral("1004"));

    // Chosen on the job page: the same pass changes nothing, another is taken over once.
    rig.page->slot_updateCurrentPass(4);
    // The pass already shown emits nothing.
    QCOMPARE(sent.count(), 1);
    rig.page->slot_updateCurrentPass(107);
    // Taking over another pass re-emits the change once, and the step length follows: index 107
    // shows 1000 + 107.
    QCOMPARE(sent.count(), 2);
    QCOMPARE(passes->currentIndex(), 107);
    QCOMPARE(rig.widget<QLineEdit>("q_lnStepLength")->text(), QStringLiteral("1107"));
    // Indices outside the list are ignored.
    rig.page->slot_updateCurrentPass(108);
    rig.page->slot_updateCurrentPass(-1);
    QCOMPARE(passes->currentIndex(), 107);
    QCOMPARE(sent.count(), 2);
    // Still 108 from index 107: the ignored indices wrote nothing.
    QCOMPARE(rig.ini(QStringLiteral("SFrequencySetting"), QStringLiteral("nPass")), QStringLiteral("108"));
}

// Runs each private slot of the class as a test function, once per row of its data function; the
// .moc include supplies the meta-object code for the class declared in this file.
QTEST_MAIN(TestCalibrationSteps)
#include "tst_calibration_steps.moc"
