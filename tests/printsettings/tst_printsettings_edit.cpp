// The operator changes the Print Settings page's fields: what printer.ini holds afterwards, the
// record bytes the board received, and the user-log lines of refusals and failures.

#include "PrintSettingsRig.h"

// Registers the action type so data columns can hold steps that act on the rig. QFETCH needs this
// metatype.
Q_DECLARE_METATYPE(std::function<void(PrintSettingsRig&)>)

using Action = std::function<void(PrintSettingsRig&)>;

// Each test builds a fresh PrintSettingsRig and seeds its store before Start(), so the page reads
// the values at set-up. It then acts on named widgets and checks printer.ini, the simulated board
// and the level-2 reports.
class TestPrintSettingsEdit : public QObject
{
    Q_OBJECT

private slots:
    void lengths_data();
    void lengths();
    void leftAsFilled_data();
    void leftAsFilled();
    void wholeNumbers_data();
    void wholeNumbers();
    void passInterval_data();
    void passInterval();
    void feathering_data();
    void feathering();
    void featherStrength_data();
    void featherStrength();
    void whiteAndVarnishMasks_data();
    void whiteAndVarnishMasks();
    void serviceRecord_data();
    void serviceRecord();
    void lampPower_data();
    void lampPower();
    void doubleY_data();
    void doubleY();
    void whiteInkCycle_data();
    void whiteInkCycle();
    void switchesAndChoices_data();
    void switchesAndChoices();
    void keptAfterRestart();
};

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::lengths_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("storedBefore");
    QTest::addColumn<QString>("typed");   // empty: Return without typing
    QTest::addColumn<QString>("inFile");  // empty: the file is not written
    // 1000 mm is stored in inches: 1000 / 25.4 = 39.37008, written with four decimals as 39.3701.
    QTest::newRow("mm medium width") << 0 << "q_sbMediumWidth" << "SBaseSetting" << "fPaperWidth" << 10.0 << "1000"
                                     << "39.3701";
    // 25.4 mm is exactly 1 inch, stored as 1.0000.
    QTest::newRow("mm lamp offset") << 0 << "q_sbLeftDirLLampOn" << "UVOffsetDistanceUI" << "OffsetDistArray0" << 0.0
                                    << "25.4" << "1.0000";
    // Negative offsets are accepted: -600 / 25.4 = -23.62205, stored as -23.6220.
    QTest::newRow("mm negative offset") << 0 << "q_sbRightDirRLampOff" << "UVOffsetDistanceUI" << "OffsetDistArray7"
                                        << 0.0 << "-600" << "-23.6220";
    // In inch units the typed value is stored without conversion, padded to four decimals.
    QTest::newRow("inch bar width") << 1 << "q_sbBarWidth" << "SColorBarSetting" << "fStripeWidth" << 0.0 << "1.5"
                                    << "1.5000";
    QTest::newRow("inch thousandths") << 1 << "q_sbPictureSpace" << "SBaseSetting" << "fJobSpace" << 0.0 << "12.345"
                                      << "12.3450";
    QTest::newRow("inch shutter distance") << 1 << "q_sbShutterAheadOn" << "SUVSetting" << "fShutterOpenDistance"
                                           << 0.0 << "2.25" << "2.2500";
    // Return without typing must not rewrite the file. Here storedBefore, 1.0, is the left
    // margin's value.
    QTest::newRow("mm left unchanged") << 0 << "q_sbMediumX" << "SBaseSetting" << "fLeftMargin" << 1.0 << ""
                                       << "";
    // The box shows 3.1 mm; leaving it as shown keeps the stored value as it is.
    QTest::newRow("mm shown rounded, left unchanged") << 0 << "q_sbPictureSpace" << "SBaseSetting" << "fJobSpace"
                                                      << 0.123456 << "" << "";
    // 0.12345 in is shown rounded in the box, so writing back the shown value would change the
    // key.
    QTest::newRow("inch shown rounded, left unchanged") << 1 << "q_sbBarDistance" << "SColorBarSetting"
                                                        << "fStripeOffset" << 0.12345 << "" << "";
}

void TestPrintSettingsEdit::lengths()
{
    QFETCH(int, unit);
    QFETCH(QString, field);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(double, storedBefore);
    QFETCH(QString, typed);
    QFETCH(QString, inFile);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // The unit is set before Start(), so the page shows values in that unit from its first fill.
    rig.store()->set_systemofunit(unit);
    rig.store()->set_PrinterType(0);
    // storedBefore goes into each of the four keys the unchanged rows use; the other rows' keys
    // are not touched here.
    QVERIFY(rig.store()->set_fPaperWidth(storedBefore) && rig.store()->set_fLeftMargin(storedBefore));
    QVERIFY(rig.store()->set_fJobSpace(storedBefore) && rig.store()->set_fStripeOffset(storedBefore));
    QCOMPARE(rig.Start(), 0);
    // The value and the write counter are taken after Start(), so writes made during set-up are
    // not counted.
    const QString before = rig.Ini(group, key);
    RewriteCounter writes(rig.iniFolder(), QStringLiteral("printer.ini"));
    QVERIFY(writes.ok());

    // The QByteArray from toLatin1() lives until the end of the full expression, long enough for
    // findChild to use the name.
    QDoubleSpinBox* box = rig.spin(field.toLatin1().constData());
    QVERIFY(box);
    if (typed.isEmpty())
        QTest::keyClick(box, Qt::Key_Return);
    else
        PrintSettingsRig::Type(box, typed);

    // Either the file is not rewritten at all and the key is unchanged, or it is rewritten exactly
    // once with the expected text.
    if (inFile.isEmpty()) {
        QCOMPARE(writes.take(), 0);
        QCOMPARE(rig.Ini(group, key), before);
    } else {
        QCOMPARE(writes.take(), 1);
        QCOMPARE(rig.Ini(group, key), inFile);
    }
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::leftAsFilled_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<Action>("before");   // the store and the board before the page starts
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    // Values a field cannot show: shown clamped, and kept as they are while the operator only
    // passes through the field.
    const auto stored = [](std::function<bool(QPrinterCfgParam*)> set) -> Action {
        // A QVERIFY inside the lambda returns only from the lambda. For that reason leftAsFilled
        // checks currentTestFailed() after calling it.
        return [set](PrintSettingsRig& r) { QVERIFY(set(r.store())); };
    };
    // Reads the whole board record and changes only bias, max deviation and double Y ratio, then
    // writes it back. The page then finds these values when it starts.
    const auto board = [](float maxDeviation, float ratio) -> Action {
        return [maxDeviation, ratio](PrintSettingsRig&) {
            _BOARD_DATA data{};
            QVERIFY(GetBoardData(0, &data, sizeof data));
            data.ucCorrectionBias = 1;
            data.fMaxDeviationPos = maxDeviation;
            data.fDoubleYRatio = ratio;
            QVERIFY(SetBoardData(0, &data, sizeof data));
        };
    };
    // 150 in would be 3810 mm, above the box; it is shown clamped to 3302.0.
    QTest::newRow("paper width above the range")
        << 0 << stored([](QPrinterCfgParam* s) { return s->set_fPaperWidth(150); }) << "q_sbMediumWidth" << "3302.0";
    // In inch units the stored -30 is shown as -23.630.
    QTest::newRow("lamp offset below the range")
        << 1 << stored([](QPrinterCfgParam* s) { return s->set_OffsetDistArray(2, -30); }) << "q_sbLeftDirLLampOff"
        << "-23.630";
    QTest::newRow("stir interval above the range")
        << 0 << stored([](QPrinterCfgParam* s) { return s->set_WhiteNum(1) && s->set_StirInterval(1500); })
        << "q_sbStirInterval" << "1000";
    // A ratio of 1.2 on the board is shown as 1.1000.
    QTest::newRow("double Y ratio above the range") << 0 << board(0.5f, 1.2f) << "q_sbDoubleYRatio" << "1.1000";
    // 2.0 in is 50.8 mm, shown as 40.0.
    QTest::newRow("max deviation above the range") << 0 << board(2.0f, 1.0f) << "q_sbMaximumTolerancePosition"
                                                   << "40.0";
    // A NaN on the board is shown as 1.575 in inch units.
    QTest::newRow("max deviation not a number") << 1 << board(std::numeric_limits<float>::quiet_NaN(), 1.0f)
                                                << "q_sbMaximumTolerancePosition" << "1.575";
}

void TestPrintSettingsEdit::leftAsFilled()
{
    QFETCH(int, unit);
    QFETCH(Action, before);
    QFETCH(QString, field);
    QFETCH(QString, shown);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    QVERIFY(rig.store()->set_systemofunit(unit));
    // The max offset key is seeded, so the file holds a known value before the page starts.
    QVERIFY(rig.store()->set_fMaxoffsetpos(0.5));
    before(rig);
    // A failed QVERIFY in the seeding action has already recorded the failure, so the test stops
    // here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rig.Start(), 0);
    // The file bytes and the board record are saved after set-up. The journal is cleared so only
    // calls made while tabbing remain.
    const QByteArray ini = ReadBytes(rig.iniPath());
    _BOARD_DATA held{};
    jpsim::record(held);
    jpsim::clearJournal();
    RewriteCounter writes(rig.iniFolder(), QStringLiteral("printer.ini"));
    QVERIFY(writes.ok());

    QDoubleSpinBox* box = rig.spin(field.toLatin1().constData());
    QVERIFY(box);
    QCOMPARE(box->text(), shown);
    QVERIFY(PrintSettingsRig::TabThrough(box));

    // No rewrite, identical bytes, no board calls and an identical record together prove the
    // clamped shown value was never written back.
    QCOMPARE(writes.take(), 0);
    QCOMPARE(ReadBytes(rig.iniPath()), ini);
    QVERIFY(jpsim::journal("SetBoardData").empty());
    QVERIFY(jpsim::journal("SetWhiteInkCycleParam").empty());
    _BOARD_DATA after{};
    jpsim::record(after);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&after), sizeof after),
             QByteArray(reinterpret_cast<const char*>(&held), sizeof held));
    // Passing through a field reports no error either.
    QCOMPARE(rig.Reported(2), QStringList());
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::wholeNumbers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inFile");
    // The typed whole number is stored exactly as typed.
    QTest::newRow("spray interval") << "q_sbCleanSprayInterval" << "SCleanerSetting" << "nSprayFireInterval" << "2500"
                                    << "2500";
    QTest::newRow("spray time before print") << "q_sbCleanTimeBeforePrint" << "SCleanerSetting"
                                             << "nPauseTimeAfterSpraying" << "100000" << "100000";
    QTest::newRow("manual frequency") << "q_sbFrequency" << "SExtensionSetting" << "ManualSprayFrequency" << "4999"
                                      << "4999";
}

void TestPrintSettingsEdit::wholeNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, inFile);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.Start(), 0);
    const QString before = rig.Ini(group, key);
    RewriteCounter writes(rig.iniFolder(), QStringLiteral("printer.ini"));
    PrintSettingsRig::Type(rig.spin(field.toLatin1().constData()), typed);
    QCOMPARE(rig.Ini(group, key), inFile.isEmpty() ? before : inFile);
    // Every row here expects exactly one rewrite for the new value.
    QCOMPARE(writes.take(), inFile.isEmpty() ? 0 : 1);
    // Typing the stored value again writes nothing.
    PrintSettingsRig::Type(rig.spin(field.toLatin1().constData()), rig.Ini(group, key));
    // Typing the value the file already holds must not rewrite the file.
    QCOMPARE(writes.take(), 0);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::passInterval_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("inFile");
    // The field shows the number followed by "pass"; the file stores the number alone.
    QTest::newRow("number") << "12" << "12pass" << "12";
    QTest::newRow("with the word") << "7pass" << "7pass" << "7";
    // A space before the word and capital letters are both accepted.
    QTest::newRow("word in capitals") << "9 PASS" << "9pass" << "9";
    QTest::newRow("highest") << "254" << "254pass" << "254";
    // 300 is above the highest accepted 254, so the field is set back to the stored 3.
    QTest::newRow("too large") << "300" << "3pass" << "3";
    QTest::newRow("negative") << "-1" << "3pass" << "3";
    // The text does not parse as an int. The field keeps the typed text, but the file keeps 3.
    QTest::newRow("integer overflow, left as typed") << "99999999999" << "99999999999" << "3";
    QTest::newRow("no digits, left as typed") << "often" << "often" << "3";
}

void TestPrintSettingsEdit::passInterval()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, inFile);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // The stored interval is 3 so refused rows can be recognised.
    rig.store()->set_nSprayPassInterval(3);
    QCOMPARE(rig.Start(), 0);
    PrintSettingsRig::Type(rig.edit("q_lnAutoCleanSpray"), typed);
    QCOMPARE(rig.edit("q_lnAutoCleanSpray")->text(), shown);
    QCOMPARE(rig.Ini("SCleanerSetting", "nSprayPassInterval"), inFile);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::feathering_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("inFile");
    // Stored before: wavelength 1 inch (25.4 mm), advanced percentage 40.
    QTest::newRow("wave 50 mm") << 2 << "50" << "50.0" << "fFeatherWavelength" << "1.9685";
    // 9.9 is the lowest accepted length: 9.9 / 25.4 = 0.389764, stored as 0.3898.
    QTest::newRow("wave lowest") << 2 << "9.9" << "9.9" << "fFeatherWavelength" << "0.3898";
    // 9.85 is below the limit, so the field shows the stored 25.4 again and the key keeps 1.0000.
    QTest::newRow("wave below the limit") << 2 << "9.85" << "25.4" << "fFeatherWavelength" << "1.0000";
    QTest::newRow("wave above the limit") << 2 << "101.7" << "25.4" << "fFeatherWavelength" << "1.0000";
    // Non-numbers and infinities are refused in the same way as values out of range.
    QTest::newRow("wave not a number") << 2 << "nan" << "25.4" << "fFeatherWavelength" << "1.0000";
    QTest::newRow("wave infinite") << 2 << "inf" << "25.4" << "fFeatherWavelength" << "1.0000";
    // Typing the shown 25.4 keeps 1.0000, and the write check expects no rewrite.
    QTest::newRow("wave as shown") << 2 << "25.4" << "25.4" << "fFeatherWavelength" << "1.0000";
    QTest::newRow("advanced 55") << 3 << "55" << "55" << "nAdvanceFeatherPercent" << "55";
    // 101 is above the percentage range, so the field shows the stored 40 again.
    QTest::newRow("advanced 101 refused") << 3 << "101" << "40" << "nAdvanceFeatherPercent" << "40";
    QTest::newRow("advanced text refused") << 3 << "half" << "40" << "nAdvanceFeatherPercent" << "40";
}

void TestPrintSettingsEdit::feathering()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QFETCH(QString, inFile);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    rig.store()->set_fFeatherWavelength(1.0);
    rig.store()->set_nAdvanceFeatherPercent(40);
    // Type 0 has no field, so the field starts hidden.
    rig.store()->set_nFeatherType(0);
    QCOMPARE(rig.Start(), 0);
    QLineEdit* edit = rig.edit("q_lnAdFeatherPercent");
    QVERIFY(edit->isHidden());

    // Changing the type writes nFeatherType at once.
    rig.combo("q_comBoxEclosionType")->setCurrentIndex(type);
    QCOMPARE(rig.Ini("SBaseSetting", "nFeatherType"), QString::number(type));
    QVERIFY(!edit->isHidden());
    // Type 2 shows the stored wavelength in mm (1 in = 25.4), and type 3 shows the stored
    // percentage.
    QCOMPARE(edit->text(), type == 2 ? QStringLiteral("25.4") : QStringLiteral("40"));
    RewriteCounter writes(rig.iniFolder(), QStringLiteral("printer.ini"));

    PrintSettingsRig::Type(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(rig.Ini("SBaseSetting", key), inFile);
    // One rewrite when the key changed. Rows that leave the stored 1.0000 or 40 expect none.
    QCOMPARE(writes.take(), inFile == (type == 2 ? QLatin1String("1.0000") : QLatin1String("40")) ? 0 : 1);

    // Types without a field hide it.
    rig.combo("q_comBoxEclosionType")->setCurrentIndex(4);
    QVERIFY(edit->isHidden());
}

void TestPrintSettingsEdit::featherStrength_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("max");
    QTest::addColumn<bool>("fieldEnabled");
    // Intensity indexes map to stored percents: close 0, weak 33, middle 66, strong 101. Only
    // strong sets bFeatherMax, and only custom (4) enables the field.
    QTest::newRow("close") << 0 << "" << "0" << "0" << false;
    QTest::newRow("weak") << 1 << "" << "33" << "0" << false;
    QTest::newRow("middle") << 2 << "" << "66" << "0" << false;
    QTest::newRow("strong") << 3 << "" << "101" << "1" << false;
    QTest::newRow("custom") << 4 << "" << "0" << "0" << true;
    QTest::newRow("custom typed") << 4 << "500" << "500" << "0" << true;
    QTest::newRow("custom highest") << 4 << "10800" << "10800" << "0" << true;
    // 10801 is one above the highest accepted 10800, so it is refused and both key and field show
    // 0.
    QTest::newRow("custom too large") << 4 << "10801" << "0" << "0" << true;
    QTest::newRow("custom not a number") << 4 << "lots" << "0" << "0" << true;
}

void TestPrintSettingsEdit::featherStrength()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, percent);
    QFETCH(QString, max);
    QFETCH(bool, fieldEnabled);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // The stored intensity is 2 for the weak row and 1 for all others. setCurrentIndex below
    // therefore always changes the combo and its handler runs.
    rig.store()->set_FeatherIntensity(index == 1 ? 2 : 1);
    // bFeatherMax starts true, so the rows show which choices clear it.
    rig.store()->set_bFeatherMax(true);
    QCOMPARE(rig.Start(), 0);

    rig.combo("q_comBoxEclosionIntensity")->setCurrentIndex(index);
    if (!typed.isEmpty())
        PrintSettingsRig::Type(rig.edit("q_lnFeatherPercent"), typed);
    QCOMPARE(rig.Ini("NQ", "FeatherIntensity"), QString::number(index));
    QCOMPARE(rig.Ini("SBaseSetting", "nFeatherPercent"), percent);
    QCOMPARE(rig.Ini("SBaseSetting", "bFeatherMax"), max);
    QCOMPARE(rig.edit("q_lnFeatherPercent")->text(), percent);
    QCOMPARE(rig.edit("q_lnFeatherPercent")->isEnabled(), fieldEnabled);

    // Exquisite feather stores the strongest strength whichever way it goes.
    rig.button("q_ckFineEclosion")->click();
    // This is the same 101 the strong choice stores.
    QCOMPARE(rig.Ini("SBaseSetting", "nFeatherPercent"), QStringLiteral("101"));
}

// ---------------------------------------------------------------------------------------------

namespace {

Action Click(const char* name)
{
    // Only the name pointer is kept. Callers pass string literals, which outlive the stored
    // action.
    return [name](PrintSettingsRig& rig) { rig.button(name)->click(); };
}

Action Tick(int row, bool on)
{
    return [row, on](PrintSettingsRig& rig) {
        // setCheckState emits the list's itemChanged, so the page reacts as it would to the
        // operator ticking the row.
        rig.list("q_listColorsChoose")->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
}

QList<Action> Steps(std::initializer_list<Action> steps)
{
    // Lets data rows write a sequence of steps inline as Steps({...}).
    return QList<Action>(steps);
}

} // namespace

// Registers the step list as a data column type.
Q_DECLARE_METATYPE(QList<Action>)

void TestPrintSettingsEdit::whiteAndVarnishMasks_data()
{
    QTest::addColumn<QList<Action>>("steps");
    QTest::addColumn<int>("whiteMask");
    QTest::addColumn<int>("varnishMask");
    QTest::addColumn<bool>("inverseEnabled");
    QTest::addColumn<bool>("intersectEnabled");
    // Stored before: white 0x3032 (picture, K and C, Inverse and Intersect), varnish 0x1002.
    QTest::newRow("full") << Steps({Click("q_rdbFullGraph")}) << 0xFF00 << 0x1002 << false << false;
    QTest::newRow("rip") << Steps({Click("q_rdbRip")}) << 0xFF01 << 0x1002 << false << false;
    // Clicking Varnish shows the varnish layer, so Rip writes the varnish mask and leaves white's
    // 0x3032 as it is.
    QTest::newRow("rip on varnish") << Steps({Click("q_rdbVarnish"), Click("q_rdbRip")}) << 0x3032 << 0xFF01 << false
                                    << false;
    // Picture clears the channel bits and both flags: 0x3032 becomes 2.
    QTest::newRow("picture starts empty") << Steps({Click("q_rdbPicture")}) << 2 << 0x1002 << false << false;
    // Rows 0 and 1 set bits 12 and 13 (0x3002). With two channels both checkboxes are enabled.
    QTest::newRow("picture, K and C") << Steps({Click("q_rdbPicture"), Tick(0, true), Tick(1, true)}) << 0x3002
                                      << 0x1002 << true << true;
    // Intersect adds 0x20 (0x3022). Unticking row 1 clears bit 13 and the flag, leaving 0x1002,
    // and one channel disables Intersect.
    QTest::newRow("unticking C drops Intersect")
        << Steps({Click("q_rdbPicture"), Tick(0, true), Tick(1, true), Click("q_ckIntersection"), Tick(1, false)})
        << 0x1002 << 0x1002 << true << false;
    // One channel with Inverse: 0x1002 | 0x10 = 0x1012. Inverse is enabled and Intersect is not.
    QTest::newRow("Inverse with one channel") << Steps({Click("q_rdbPicture"), Tick(0, true), Click("q_ckTakeInverse")})
                                              << 0x1012 << 0x1002 << true << false;
    // With no channel left, 0x1012 drops both bit 12 and the 0x10 flag, leaving 0x0002.
    QTest::newRow("unticking the last channel drops Inverse")
        << Steps({Click("q_rdbPicture"), Tick(0, true), Click("q_ckTakeInverse"), Tick(0, false)}) << 0x0002
        << 0x1002 << false << false;
    // Inverse is ticked in the stored mask, so clicking it clears 0x10: 0x3032 becomes 0x3022.
    QTest::newRow("unticking Inverse") << Steps({Click("q_ckTakeInverse")}) << 0x3022 << 0x1002 << true << true;
    QTest::newRow("switching layers changes no mask")
        << Steps({Click("q_rdbVarnish"), Click("q_rdbWhite"), Click("q_rdbVarnish")}) << 0x3032 << 0x1002 << true
        << false;
    // Row 3 on the varnish layer sets bit 15: 0x1002 | 0x8000 = 0x9002. Two channels enable
    // Intersect.
    QTest::newRow("varnish channel Y") << Steps({Click("q_rdbVarnish"), Tick(3, true)}) << 0x3032 << 0x9002 << true
                                       << true;
}

void TestPrintSettingsEdit::whiteAndVarnishMasks()
{
    QFETCH(QList<Action>, steps);
    QFETCH(int, whiteMask);
    QFETCH(int, varnishMask);
    QFETCH(bool, inverseEnabled);
    QFETCH(bool, intersectEnabled);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // One white and one varnish channel, with the white layer shown, so the page starts on the
    // white mask.
    rig.store()->set_WhiteNum(1);
    rig.store()->set_VarnishNum(1);
    rig.store()->set_UIWhiteOrVarnish(1);
    rig.store()->set_nSpotColor1Mask(0x3032);
    rig.store()->set_nSpotColor2Mask(0x1002);
    QCOMPARE(rig.Start(), 0);

    // Steps run in order on the live page; each may write the file.
    for (const Action& step : steps)
        step(rig);

    QCOMPARE(rig.Ini("SBaseSetting", "nSpotColor1Mask"), QString::number(whiteMask));
    QCOMPARE(rig.Ini("SBaseSetting", "nSpotColor2Mask"), QString::number(varnishMask));
    QCOMPARE(rig.button("q_ckTakeInverse")->isEnabled(), inverseEnabled);
    QCOMPARE(rig.button("q_ckIntersection")->isEnabled(), intersectEnabled);

    // The screen matches the mask of the layer shown.
    const int mask = rig.Ini("NQ", "UIWhiteOrVarnish") == QLatin1String("2") ? varnishMask : whiteMask;
    // The checkboxes mirror the 0x10 and 0x20 bits of the shown mask.
    QCOMPARE(rig.button("q_ckTakeInverse")->isChecked(), bool(mask & 0x10));
    QCOMPARE(rig.button("q_ckIntersection")->isChecked(), bool(mask & 0x20));
    QListWidget* channels = rig.list("q_listColorsChoose");
    // The channel list is enabled only in picture mode (low nibble 2). Row r is ticked only then
    // and only with bit 12 + r set; 0x9002 ticks rows 0 and 3.
    QCOMPARE(channels->isEnabled(), (mask & 0xF) == 2);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(channels->item(row)->checkState() == Qt::Checked, (mask & 0xF) == 2 && (mask & (1 << (12 + row))));
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::serviceRecord_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<unsigned>("sentMask");
    QTest::addColumn<int>("sentHead");
    QTest::addColumn<int>("sentDepth");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("inFile");
    // Stored before: mask 0x10 (W1 off), head 3 (K), depth 2 (Middle), pass mask 5.
    const Action untickK = [](PrintSettingsRig& r) { r.list("q_listCMYK")->item(0)->setCheckState(Qt::Unchecked); };
    // Row 6 of the ink list is V1 and row 4 is W1, as the rows below show by the mask bits they
    // change.
    const Action untickV1 = [](PrintSettingsRig& r) { r.list("q_listCMYK")->item(6)->setCheckState(Qt::Unchecked); };
    const Action tickW1 = [](PrintSettingsRig& r) { r.list("q_listCMYK")->item(4)->setCheckState(Qt::Checked); };
    const Action baseY = [](PrintSettingsRig& r) { r.combo("q_comBoxStandardColor")->setCurrentIndex(3); };
    const Action baseC = [](PrintSettingsRig& r) { r.combo("q_comBoxStandardColor")->setCurrentIndex(1); };
    const Action large = [](PrintSettingsRig& r) { r.combo("q_comBoxDotSize")->setCurrentIndex(2); };
    // Unticking K adds 0x08 to 0x10 (0x18 = 24). Unticking V1 adds 0x40 (0x50 = 80). Ticking W1
    // clears 0x10, leaving 0.
    QTest::newRow("K off") << untickK << false << 0x18u << 3 << 2 << "unColorMask" << "24";
    QTest::newRow("V1 off") << untickV1 << false << 0x50u << 3 << 2 << "unColorMask" << "80";
    QTest::newRow("W1 on") << tickW1 << false << 0x0u << 3 << 2 << "unColorMask" << "0";
    // Index 3 sends head 0 and index 1 sends head 2. The stored head 3 is shown at index 0.
    QTest::newRow("base colour Y") << baseY << false << 0x10u << 0 << 2 << "nCalibrationHeadIndex" << "0";
    QTest::newRow("base colour C") << baseC << false << 0x10u << 2 << 2 << "nCalibrationHeadIndex" << "2";
    // Index 2 sends depth 3. The stored depth 2 is shown at index 1.
    QTest::newRow("dot size large") << large << false << 0x10u << 3 << 3 << "Vsd2ToVsd3_ColorDeep" << "3";
    // When refused, the same record is still sent once, but the file keeps 16, 3 and 2.
    QTest::newRow("K off refused") << untickK << true << 0x18u << 3 << 2 << "unColorMask" << "16";
    QTest::newRow("base colour refused") << baseY << true << 0x10u << 0 << 2 << "nCalibrationHeadIndex" << "3";
    QTest::newRow("dot size refused") << large << true << 0x10u << 3 << 3 << "Vsd2ToVsd3_ColorDeep" << "2";
}

void TestPrintSettingsEdit::serviceRecord()
{
    QFETCH(Action, action);
    QFETCH(bool, refused);
    QFETCH(unsigned, sentMask);
    QFETCH(int, sentHead);
    QFETCH(int, sentDepth);
    QFETCH(QString, key);
    QFETCH(QString, inFile);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    rig.store()->set_unColorMask(0x10);
    rig.store()->set_nCalibrationHeadIndex(3);
    rig.store()->set_Vsd2ToVsd3_ColorDeep(2);
    rig.store()->set_unPassMask(5);
    QCOMPARE(rig.Start(), 0);
    // The journal is cleared after Start(), so only calls caused by the action remain.
    jpsim::clearJournal();
    if (refused)
        QVERIFY(jpsim::injectFault("SetSeviceSetting", 0));

    action(rig);

    const auto sent = jpsim::journal("SetSeviceSetting");
    // Each action sends exactly one record of 24 bytes.
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(int(sent.front().blob.size()), 24);
    const auto rec = RecordFrom<_SEVICE_SETTING>(sent.front().blob);
    QCOMPARE(rec.unColorMask, sentMask);
    // The pass mask 5 is carried through unchanged by every action.
    QCOMPARE(rec.unPassMask, 5u);
    QCOMPARE(rec.nCalibrationHeadIndex, sentHead);
    // The reserved fields must hold these fixed values in every record sent.
    QCOMPARE(rec.nReserved12, 0);
    QCOMPARE(rec.nReserved16, 3);
    QCOMPARE(int(rec.reserved20), 0);
    QCOMPARE(int(rec.Vsd2ToVsd3_ColorDeep), sentDepth);
    QCOMPARE(int(rec.reserved22[0] | rec.reserved22[1]), 0);
    // The file holds the new value only when the board accepted the record.
    QCOMPARE(rig.Ini("SSeviceSetting", key), inFile);

    if (refused) {
        const QString text = QStringLiteral("The board refused the service setting.");
        QCOMPARE(rig.Reported(2), QStringList{text});
        // QTRY_VERIFY retries until the text appears in the user log or the timeout passes.
        QTRY_VERIFY_WITH_TIMEOUT(rig.UserLog().contains(text), kEventWaitMs);
        // The page shows what the board holds: the stored settings.
        QCOMPARE(rig.list("q_listCMYK")->item(0)->checkState(), Qt::Checked);
        QCOMPARE(rig.combo("q_comBoxStandardColor")->currentIndex(), 0);
        QCOMPARE(rig.combo("q_comBoxDotSize")->currentIndex(), 1);
        // Putting the page back sends no second record.
        QCOMPARE(int(jpsim::journal("SetSeviceSetting").size()), 1);
    } else {
        QVERIFY(rig.Reported(2).isEmpty());
        _SEVICE_SETTING held{};
        jpsim::record(held);
        // When accepted, the board holds exactly the bytes the page sent.
        QCOMPARE(std::memcmp(&held, &rec, sizeof held), 0);
    }
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::lampPower_data()
{
    QTest::addColumn<unsigned>("before");
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("written");
    QTest::addColumn<unsigned>("after");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("message");
    // Bits 20 and 21 belong to the left lamp, 22 and 23 to the right. Index 0 clears the on bit
    // only, 1 sets on and clears full, 2 sets both; other bits pass through.
    const unsigned on = 1u << 20, full = 1u << 21, rOn = 1u << 22, rFull = 1u << 23;
    // From on | full | 0x5, index 1 clears full and keeps 0x5, giving on | 0x5.
    QTest::newRow("left 60%") << (on | full | 0x5u) << "L" << 1 << "" << true << (on | 0x5u) << 1 << "";
    // Closing clears only the on bit, so full stays set.
    QTest::newRow("left close keeps full-power bit") << (on | full) << "L" << 0 << "" << true << full << 0 << "";
    // Bits outside the lamp's own pair, here 0x80000001, are kept.
    QTest::newRow("left 100%") << 0x80000001u << "L" << 2 << "" << true << (0x80000001u | on | full) << 2 << "";
    // From all bits set, 60% on the right lamp clears bit 23 only.
    QTest::newRow("right 60% from all bits") << 0xFFFFFFFFu << "R" << 1 << "" << true << (0xFFFFFFFFu & ~rFull) << 1
                                             << "";
    QTest::newRow("right close") << (rOn | rFull | on) << "R" << 0 << "" << true << (rFull | on) << 0 << "";
    QTest::newRow("right 100%") << on << "R" << 2 << "" << true << (on | rOn | rFull) << 2 << "";
    // The status cannot be read, so nothing is sent. The left combo shows 1, as on without full
    // reads as 60%.
    QTest::newRow("status unreadable") << on << "L" << 2 << "GetUVStatus" << false << on << 1
                                       << "Failed to read the UV lamp status from the board.";
    // The refused write carries before with both right bits set. The board keeps on, and the right
    // combo goes back to 0.
    QTest::newRow("power refused") << on << "R" << 2 << "SetUVStatus" << true << on << 0
                                   << "The board refused the UV lamp power.";
}

void TestPrintSettingsEdit::lampPower()
{
    QFETCH(unsigned, before);
    QFETCH(QString, lamp);
    QFETCH(int, index);
    QFETCH(QString, fault);
    QFETCH(bool, written);
    QFETCH(unsigned, after);
    QFETCH(int, shown);
    QFETCH(QString, message);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // The board status is seeded before Start(), so both combos show it.
    QVERIFY(SetUVStatus(before));
    QCOMPARE(rig.Start(), 0);
    jpsim::clearJournal();
    if (!fault.isEmpty())
        QVERIFY(jpsim::injectFault(fault.toStdString(), 0));
    RewriteCounter writes(rig.iniFolder(), QStringLiteral("printer.ini"));

    // Rows pick the left or the right lamp's combo by their lamp letter.
    QComboBox* box = rig.combo(lamp == QLatin1String("L") ? "q_comBoxUVLampIntensityL" : "q_comBoxUVLampIntensityR");
    box->setCurrentIndex(index);

    const auto sent = jpsim::journal("SetUVStatus");
    QCOMPARE(int(sent.size()), written ? 1 : 0);
    if (written)
        QCOMPARE(unsigned(sent.front().ints.at(0)), fault.isEmpty() ? after : (before & ~0u) | (1u << 22) | (1u << 23));
    // The simulated board ends with after, whether or not the write went through.
    QCOMPARE(jpsim::values().uvStatus, after);
    QCOMPARE(box->currentIndex(), shown);
    QCOMPARE(rig.Reported(2), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(rig.UserLog().contains(message), kEventWaitMs);
    // The lamp power lives on the board only.
    QCOMPARE(writes.take(), 0);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::doubleY_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("writes");       // SetBoardData calls
    QTest::addColumn<float>("maxDeviation");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("bias");
    QTest::addColumn<QString>("iniMax");
    QTest::addColumn<QString>("message");
    // Board before: bias on, max deviation 0.5 in, ratio 1.0; the key holds 0.5.
    const Action maxMm20 = [](PrintSettingsRig& r) { PrintSettingsRig::Type(r.spin("q_sbMaximumTolerancePosition"), "20"); };
    const Action maxIn1 = [](PrintSettingsRig& r) { PrintSettingsRig::Type(r.spin("q_sbMaximumTolerancePosition"), "1.25"); };
    const Action maxSame = [](PrintSettingsRig& r) { QTest::keyClick(r.spin("q_sbMaximumTolerancePosition"), Qt::Key_Return); };
    const Action ratio = [](PrintSettingsRig& r) { PrintSettingsRig::Type(r.spin("q_sbDoubleYRatio"), "1.0500"); };
    const Action ratioSame = [](PrintSettingsRig& r) { QTest::keyClick(r.spin("q_sbDoubleYRatio"), Qt::Key_Return); };
    const Action biasOff = [](PrintSettingsRig& r) { r.button("q_ckCorrectionBias")->click(); };
    // 20 mm in inches is 0.787402, held on the board as float and written to the file as 0.7874.
    const float mm20 = float(20 / 25.4);
    const QString err = QStringLiteral("The board refused the double Y axis setting.");
    const QString unread = QStringLiteral("Failed to read the board data.");
    QTest::newRow("max deviation 20 mm") << 0 << maxMm20 << "" << 1 << mm20 << 1.0f << 1 << "0.7874" << "";
    QTest::newRow("max deviation 1.25 in") << 1 << maxIn1 << "" << 1 << 1.25f << 1.0f << 1 << "1.2500" << "";
    // Return without typing sends no SetBoardData.
    QTest::newRow("max deviation left unchanged") << 0 << maxSame << "" << 0 << 0.5f << 1.0f << 1 << "0.5000" << "";
    QTest::newRow("ratio") << 0 << ratio << "" << 1 << 0.5f << 1.05f << 1 << "0.5000" << "";
    QTest::newRow("ratio left unchanged") << 0 << ratioSame << "" << 0 << 0.5f << 1.0f << 1 << "0.5000" << "";
    // Clicking the bias box turns the stored bias off.
    QTest::newRow("bias off") << 0 << biasOff << "" << 1 << 0.5f << 1.0f << 0 << "0.5000" << "";
    // When the record cannot be read, nothing is written and the read failure is reported.
    QTest::newRow("max deviation unreadable") << 0 << maxMm20 << "GetBoardData" << 0 << 0.5f << 1.0f << 1 << "0.5000"
                                              << unread;
    // The refused write is attempted once. The board keeps 0.5 and the file keeps 0.5000.
    QTest::newRow("max deviation refused") << 0 << maxMm20 << "SetBoardData" << 1 << 0.5f << 1.0f << 1 << "0.5000"
                                           << err;
    QTest::newRow("ratio refused") << 0 << ratio << "SetBoardData" << 1 << 0.5f << 1.0f << 1 << "0.5000" << err;
    QTest::newRow("bias unreadable") << 0 << biasOff << "GetBoardData" << 0 << 0.5f << 1.0f << 1 << "0.5000" << unread;
}

void TestPrintSettingsEdit::doubleY()
{
    QFETCH(int, unit);
    QFETCH(Action, action);
    QFETCH(QString, fault);
    QFETCH(int, writes);
    QFETCH(float, maxDeviation);
    QFETCH(float, ratio);
    QFETCH(int, bias);
    QFETCH(QString, iniMax);
    QFETCH(QString, message);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    rig.store()->set_systemofunit(unit);
    // Both the file key and the board record are seeded before Start(), so the page reads known
    // values.
    rig.store()->set_fMaxoffsetpos(0.5);
    _BOARD_DATA data{};
    QVERIFY(GetBoardData(0, &data, sizeof data));
    data.ucCorrectionBias = 1;
    data.fMaxDeviationPos = 0.5f;
    data.fDoubleYRatio = 1.0f;
    QVERIFY(SetBoardData(0, &data, sizeof data));
    QCOMPARE(rig.Start(), 0);

    // Another writer changes its own bytes after the page has read the record.
    QVERIFY(GetBoardData(0, &data, sizeof data));
    // The page does not edit nYResolution or reserved29. A write of the copy read at Start() would
    // undo these changes.
    data.nYResolution = 2400;
    data.reserved29[0] = 0x5A;
    QVERIFY(SetBoardData(0, &data, sizeof data));
    const _BOARD_DATA theirs = data;
    // The journal is cleared and the fault injected only after the other writer's update, so only
    // the action's calls are counted.
    jpsim::clearJournal();
    if (!fault.isEmpty())
        QVERIFY(jpsim::injectFault(fault.toStdString(), 0));

    action(rig);

    QCOMPARE(int(jpsim::journal("SetBoardData").size()), writes);
    _BOARD_DATA held{};
    jpsim::record(held);
    QCOMPARE(held.fMaxDeviationPos, maxDeviation);
    QCOMPARE(held.fDoubleYRatio, ratio);
    QCOMPARE(int(held.ucCorrectionBias), bias);
    // Every other byte is the other writer's.
    _BOARD_DATA expected = theirs;
    expected.fMaxDeviationPos = maxDeviation;
    expected.fDoubleYRatio = ratio;
    expected.ucCorrectionBias = std::uint8_t(bias);
    QCOMPARE(std::memcmp(&held, &expected, sizeof held), 0);
    // The file changes only when the board accepted the new maximum.
    QCOMPARE(rig.Ini("DOUBLE_YAXIS", "fMaxoffsetpos"), iniMax);

    // The fields show the board's record and follow the bias.
    const double f = unit == 0 ? 25.4 : 1.0;
    QDoubleSpinBox* maxBox = rig.spin("q_sbMaximumTolerancePosition");
    // The expected display rounds to the box's decimals: 0.787402 * 25.4 shows as 20.0.
    QCOMPARE(maxBox->value(), QString::number(double(maxDeviation) * f, 'f', maxBox->decimals()).toDouble());
    QCOMPARE(rig.spin("q_sbDoubleYRatio")->value(), QString::number(double(ratio), 'f', 4).toDouble());
    QCOMPARE(rig.button("q_ckCorrectionBias")->isChecked(), bias != 0);
    // Both fields are enabled only while the bias is on.
    QCOMPARE(maxBox->isEnabled(), bias != 0);
    QCOMPARE(rig.spin("q_sbDoubleYRatio")->isEnabled(), bias != 0);
    QCOMPARE(rig.Reported(2), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(rig.UserLog().contains(message), kEventWaitMs);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::whiteInkCycle_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<bool>("refused");
    // The cycle period is cycle time plus interval in ms: the first row gives (4 + 10) * 1000 =
    // 14000. The stir period likewise adds time and interval, 3 + 20 = 23.
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("stirPeriod");
    QTest::addColumn<int>("stirInterval");
    // Stored before: cycle 2.5 s, interval 10 s, stir 3 s, stir interval 20 s.
    QTest::newRow("cycle time") << "q_sbCycleTime" << "4" << "CycleTime" << "4.0000" << false << 14000 << 10000 << 23
                                << 20;
    // (2.5 + 2.3) * 1000 = 4800 for the period and 2300 for the interval, rounded to whole
    // milliseconds.
    QTest::newRow("cycle interval rounds to the millisecond")
        << "q_sbCycleInterval" << "2.3" << "CycleInterval" << "2.3000" << false << 4800 << 2300 << 23 << 20;
    // A stir time of 7 gives a stir period of 27. The cycle period stays (2.5 + 10) * 1000 =
    // 12500.
    QTest::newRow("stir time") << "q_sbStirTime" << "7" << "StirTime" << "7" << false << 12500 << 10000 << 27 << 20;
    // A stir interval of 1000 gives a stir period of 3 + 1000 = 1003.
    QTest::newRow("stir interval") << "q_sbStirInterval" << "1000" << "StirInterval" << "1000" << false << 12500
                                   << 10000 << 1003 << 1000;
    // When refused, the file is still written and the record still sent once; the failure is
    // reported.
    QTest::newRow("refused") << "q_sbCycleTime" << "4" << "CycleTime" << "4.0000" << true << 14000 << 10000 << 23
                             << 20;
    // Typing the stored 2.5 sends nothing. A periodMs of -1 marks that no record is expected.
    QTest::newRow("left unchanged") << "q_sbCycleTime" << "2.5" << "CycleTime" << "2.5000" << false << -1 << 0 << 0
                                    << 0;
}

void TestPrintSettingsEdit::whiteInkCycle()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, inFile);
    QFETCH(bool, refused);
    QFETCH(int, periodMs);
    QFETCH(int, intervalMs);
    QFETCH(int, stirPeriod);
    QFETCH(int, stirInterval);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // One white channel is set in the store before the white ink fields are used.
    rig.store()->set_WhiteNum(1);
    rig.store()->set_CycleTime(2.5);
    rig.store()->set_CycleInterval(10);
    rig.store()->set_StirTime(3);
    rig.store()->set_StirInterval(20);
    QCOMPARE(rig.Start(), 0);
    jpsim::clearJournal();
    if (refused)
        QVERIFY(jpsim::injectFault("SetWhiteInkCycleParam", 0));

    PrintSettingsRig::Type(rig.spin(field.toLatin1().constData()), typed);

    QCOMPARE(rig.Ini("WhiteInkFunc", key), inFile);
    const auto sent = jpsim::journal("SetWhiteInkCycleParam");
    // Only the unchanged row expects no record; it ends the test here.
    if (periodMs < 0) {
        QVERIFY(sent.empty());
        return;
    }
    QCOMPARE(int(sent.size()), 1);
    // The record is 16 bytes: a reserved zero, then the period and interval in ms, then the stir
    // period and interval.
    QCOMPARE(int(sent.front().blob.size()), 16);
    const auto rec = RecordFrom<_WHITE_INK_CYCLE_PARAM>(sent.front().blob);
    QCOMPARE(rec.nReserved0, 0);
    QCOMPARE(rec.nCyclePeriodMs, periodMs);
    QCOMPARE(rec.nCycleIntervalMs, intervalMs);
    QCOMPARE(int(rec.nStirPeriod), stirPeriod);
    QCOMPARE(int(rec.nStirInterval), stirInterval);
    // The level-2 report and the user log carry this text only for the refused row.
    const QString text = QStringLiteral("Fail to Set White ink cycle param.");
    QCOMPARE(rig.Reported(2), refused ? QStringList{text} : QStringList());
    if (refused)
        QTRY_VERIFY_WITH_TIMEOUT(rig.UserLog().contains(text), kEventWaitMs);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::switchesAndChoices_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("keys");    // "group/key=value"
    // Each row holds one action: a click on a checkbox or a choice in a combo.
    const auto click = [](const char* name) -> Action { return [name](PrintSettingsRig& r) { r.button(name)->click(); }; };
    const auto choose = [](const char* name, int i) -> Action {
        return [name, i](PrintSettingsRig& r) { r.combo(name)->setCurrentIndex(i); };
    };
    // Stored before: NormalStripeType 5, iLeftRightMask 15, every flag below clear.
    QTest::newRow("colour overlap on") << click("q_ckColorOver") << QStringList{"SColorBarSetting/NormalStripeType=7"};
    // Clicking ordinary off clears 1 from 5, giving 4.
    QTest::newRow("ordinary off") << click("q_ckBarOrdinary") << QStringList{"SColorBarSetting/NormalStripeType=4"};
    // Turning off the right-direction R lamp clears 4 from 15, giving 11.
    QTest::newRow("right dir R lamp off") << click("q_ckRightDirR") << QStringList{"SUVSetting/iLeftRightMask=11"};
    // Turning off the left-direction L lamp clears 2 from 15, giving 13.
    QTest::newRow("left dir L lamp off") << click("q_ckLeftDirL") << QStringList{"SUVSetting/iLeftRightMask=13"};
    // One checkbox writes two keys of the same group.
    QTest::newRow("skip white") << click("q_ckFilterWhite")
                                << QStringList{"SBaseSetting/bIgnorePrintWhiteX=1", "SBaseSetting/bIgnorePrintWhiteY=1"};
    // Direction print writes the same key name in two groups.
    QTest::newRow("direction print") << click("q_ckDirectionPrint")
                                     << QStringList{"SBaseSetting/bReversePrint=1", "SJobSetting/bReversePrint=1"};
    QTest::newRow("mirror") << click("q_ckMirrorPrint") << QStringList{"SBaseSetting/bMirrorX=1"};
    QTest::newRow("one pass skip") << click("q_ckStepWhite") << QStringList{"SExtensionSetting/OnePassSkipWhite=1"};
    QTest::newRow("joint feather") << click("q_ckEcloisonBetweenNozzle") << QStringList{"SExtensionSetting/bJointFeather=1"};
    QTest::newRow("constant step") << click("q_ckConstantEclosion") << QStringList{"SExtensionSetting/ConstantStep=1"};
    QTest::newRow("strong idle spray") << click("q_ckIdleStrongClean")
                                       << QStringList{"SExtensionSetting/idleFlashUseStrongParams=1"};
    QTest::newRow("spray before print") << click("q_ckCleanSprayBoforePrint")
                                        << QStringList{"SCleanerSetting/bSprayBeforePrint=1"};
    // High speed at index 1 stores 2. The other combos below store their index as is.
    QTest::newRow("high speed") << choose("q_comBoxXDiv", 1) << QStringList{"SBaseSetting/nXResutionDiv=2"};
    QTest::newRow("multiple ink 8") << choose("q_comBoxMultipleInk", 7) << QStringList{"SBaseSetting/multipleInk=7"};
    QTest::newRow("no bar") << choose("q_comBoxBarPosition", 3) << QStringList{"SColorBarSetting/StripePosition=3"};
    QTest::newRow("ink level 4") << choose("q_comBoxInkLevel", 3) << QStringList{"SBaseSetting/multipleWhiteInk=3"};
}

void TestPrintSettingsEdit::switchesAndChoices()
{
    QFETCH(Action, action);
    QFETCH(QStringList, keys);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // Every key a row touches is seeded to a known state, so each expected value follows from one
    // action alone.
    QPrinterCfgParam* cfg = rig.store();
    cfg->set_NormalStripeType(5);
    cfg->set_iLeftRightMask(15);
    cfg->set_bIgnorePrintWhiteX(false);
    cfg->set_bIgnorePrintWhiteY(false);
    cfg->set_bReversePrint(false);
    cfg->set_bReversePrintJob(false);
    cfg->set_bMirrorX(false);
    cfg->set_OnePassSkipWhite(false);
    cfg->set_bJointFeather(false);
    cfg->set_ConstantStep(false);
    cfg->set_idleFlashUseStrongParams(false);
    cfg->set_bSprayBeforePrint(false);
    cfg->set_nXResutionDiv(1);
    cfg->set_multipleInk(0);
    cfg->set_StripePosition(0);
    cfg->set_multipleWhiteInk(0);
    cfg->set_UIWhiteOrVarnish(1);
    QCOMPARE(rig.Start(), 0);
    jpsim::clearJournal();

    action(rig);

    // Each entry is split at "/" and "=" and rebuilt with the value the file holds. A failure then
    // prints the whole entry with the actual value.
    for (const QString& entry : keys) {
        const QString group = entry.section(QLatin1Char('/'), 0, 0);
        const QString key = entry.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
        QCOMPARE(group + QLatin1Char('/') + key + QLatin1Char('=') + rig.Ini(group, key), entry);
    }
    // None of these reaches the board before the next print.
    for (const char* fn : {"SetSeviceSetting", "SetBoardData", "SetUVStatus", "SetWhiteInkCycleParam"})
        QVERIFY2(jpsim::journal(fn).empty(), fn);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsEdit::keptAfterRestart()
{
    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // Printer type 0 and the white layer are seeded so the page starts in a known layout.
    rig.store()->set_PrinterType(0);
    rig.store()->set_UIWhiteOrVarnish(1);
    QCOMPARE(rig.Start(), 0);

    // The changes cover file-backed fields, the white mask and board-held settings: base colour,
    // ink list, lamp power and double Y ratio.
    PrintSettingsRig::Type(rig.spin("q_sbMediumLength"), "1234.5");
    PrintSettingsRig::Type(rig.spin("q_sbRightDirLLampOff"), "-12.5");
    PrintSettingsRig::Type(rig.spin("q_sbCleanSprayInterval"), "321");
    PrintSettingsRig::Type(rig.edit("q_lnAutoCleanSpray"), "17");
    PrintSettingsRig::Type(rig.spin("q_sbCycleTime"), "7.5");
    rig.combo("q_comBoxXDiv")->setCurrentIndex(1);
    rig.combo("q_comBoxEclosionIntensity")->setCurrentIndex(4);
    PrintSettingsRig::Type(rig.edit("q_lnFeatherPercent"), "777");
    rig.button("q_ckMirrorPrint")->click();
    // The stored state of this box is not seeded, so the expected value is recorded as the
    // opposite of what the page shows.
    const bool leftDirR = !rig.button("q_ckLeftDirR")->isChecked();
    rig.button("q_ckLeftDirR")->click();
    rig.button("q_rdbPicture")->click();
    rig.list("q_listColorsChoose")->item(2)->setCheckState(Qt::Checked);
    rig.combo("q_comBoxStandardColor")->setCurrentIndex(2);
    rig.list("q_listCMYK")->item(5)->setCheckState(Qt::Unchecked);
    rig.combo("q_comBoxUVLampIntensityL")->setCurrentIndex(2);
    // The ratio box is enabled only while the bias is on, as doubleY checks, so the bias is turned
    // on first.
    if (!rig.button("q_ckCorrectionBias")->isChecked())
        rig.button("q_ckCorrectionBias")->click();
    PrintSettingsRig::Type(rig.spin("q_sbDoubleYRatio"), "0.95");
    // No refusals were reported, so every change reached the file or the board.
    QVERIFY(rig.Reported(2).isEmpty());

    // Restart deletes the page and reloads the store, once under id -1 and once under the test
    // printer. The board's state is not reset, so board-held values come back from the board.
    QCOMPARE(rig.Restart(), 0);

    QCOMPARE(rig.spin("q_sbMediumLength")->value(), 1234.5);
    QCOMPARE(rig.spin("q_sbRightDirLLampOff")->value(), -12.5);
    QCOMPARE(rig.spin("q_sbCleanSprayInterval")->value(), 321.0);
    // The pass interval is shown again with the word "pass" after the stored 17.
    QCOMPARE(rig.edit("q_lnAutoCleanSpray")->text(), QStringLiteral("17pass"));
    QCOMPARE(rig.spin("q_sbCycleTime")->value(), 7.5);
    QCOMPARE(rig.combo("q_comBoxXDiv")->currentIndex(), 1);
    QCOMPARE(rig.combo("q_comBoxEclosionIntensity")->currentIndex(), 4);
    QCOMPARE(rig.edit("q_lnFeatherPercent")->text(), QStringLiteral("777"));
    QVERIFY(rig.button("q_ckMirrorPrint")->isChecked());
    QCOMPARE(rig.button("q_ckLeftDirR")->isChecked(), leftDirR);
    QVERIFY(rig.button("q_rdbPicture")->isChecked());
    QCOMPARE(rig.list("q_listColorsChoose")->item(2)->checkState(), Qt::Checked);
    QCOMPARE(rig.combo("q_comBoxStandardColor")->currentIndex(), 2);
    QCOMPARE(rig.list("q_listCMYK")->item(5)->checkState(), Qt::Unchecked);
    QCOMPARE(rig.combo("q_comBoxUVLampIntensityL")->currentIndex(), 2);
    QVERIFY(rig.button("q_ckCorrectionBias")->isChecked());
    QCOMPARE(rig.spin("q_sbDoubleYRatio")->value(), 0.95);
}

QTEST_MAIN(TestPrintSettingsEdit)
#include "tst_printsettings_edit.moc"
