// The Print Settings page's form and set-up: what it shows from the settings store and the board,
// in which unit, what the white and varnish counts force, the idle-spray command it sends at
// every start and its answer in the user log, and a page without a settings store.

#include "PrintSettingsRig.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

// Qt Test runs each private slot as a test function; a slot ending in _data fills the table of
// rows that the slot with the same name minus the suffix reads with QFETCH, once per row.
class TestPrintSettingsSetup : public QObject
{
    Q_OBJECT

private slots:
    void formAsBuilt();
    void units_data();
    void units();
    void printerTypeOneHasNoMediumLength();
    void layerCounts_data();
    void layerCounts();
    void storedValuesShown();
    void boardValuesShown_data();
    void boardValuesShown();
    void sprayCommand_data();
    void sprayCommand();
    void withoutSettingsStore();
};

// Builds the page with no parent, without calling Initialize or using the rig, so every value
// checked here is what construction alone leaves: widget counts by type, size limits, the
// drop-downs' shown texts and the Y-ratio spin box's value, range and step.
void TestPrintSettingsSetup::formAsBuilt()
{
    QPrinterConfig_Konica page(nullptr);

    QCOMPARE(page.objectName(), QStringLiteral("tab_printConfig_Konica"));
    // findChildren searches the whole child tree, so each count includes widgets nested inside
    // group boxes; adding or removing any widget of these types in the form changes one of these
    // numbers.
    QCOMPARE(page.findChildren<QGroupBox*>().size(), 9);
    QCOMPARE(page.findChildren<QDoubleSpinBox*>().size(), 30);
    QCOMPARE(page.findChildren<QComboBox*>().size(), 10);
    QCOMPARE(page.findChildren<QRadioButton*>().size(), 5);
    QCOMPARE(page.findChildren<QLabel*>().size(), 43);
    QCOMPARE(page.minimumSize(), QSize(929, 700));
    QCOMPARE(page.maximumSize(), QSize(1090, 720));

    // Returns the text the named drop-down shows at that moment; the expected texts are compared
    // exactly, so the trailing spaces in some of them must stay.
    const auto first = [&page](const char* name) { return page.findChild<QComboBox*>(QLatin1String(name))->currentText(); };
    QCOMPARE(first("q_comBoxEclosionType"), QStringLiteral("Gradual Change "));
    QCOMPARE(first("q_comBoxEclosionIntensity"), QStringLiteral("Close"));
    QCOMPARE(first("q_comBoxUVLampIntensityR"), QStringLiteral("Close"));
    QCOMPARE(first("q_comBoxXDiv"), QStringLiteral("High precision "));
    QCOMPARE(first("q_comBoxBarPosition"), QStringLiteral("Both Sides"));
    QCOMPARE(first("q_comBoxStandardColor"), QStringLiteral("K"));

    auto* ratio = page.findChild<QDoubleSpinBox*>(QStringLiteral("q_sbDoubleYRatio"));
    // QCOMPARE on doubles compares fuzzily, so 0.9, 1.1 and 0.1 match the spin box's values
    // despite binary rounding.
    QCOMPARE(ratio->value(), 0.9);
    QCOMPARE(ratio->decimals(), 4);
    QCOMPARE(ratio->maximum(), 1.1);
    QCOMPARE(ratio->singleStep(), 0.1);
    // Eight rows: later tests treat row 0 as K and rows 4 to 7 as W1, W2, V1 and V2.
    QCOMPARE(page.findChild<QListWidget*>(QStringLiteral("q_listCMYK"))->count(), 8);

    // Two exclusive sets: the layer and the source.
    auto* varnish = page.findChild<QRadioButton*>(QStringLiteral("q_rdbVarnish"));
    auto* rip = page.findChild<QRadioButton*>(QStringLiteral("q_rdbRip"));
    // Clicking Rip after Varnish leaves Varnish checked, so the two are in different exclusive
    // groups; clicking Picture then clears Rip, so Picture and Rip share one group.
    varnish->click();
    rip->click();
    QVERIFY(varnish->isChecked());
    page.findChild<QRadioButton*>(QStringLiteral("q_rdbPicture"))->click();
    QVERIFY(!rip->isChecked());
    QVERIFY(varnish->isChecked());
}

// One row per unit code, with what set-up must show for a stored job space of 1.0. In millimetres
// the value is 1.0 × 25.4 = 25.4, and each inch maximum is scaled the same way: 40 × 25.4 = 1016,
// 23.63 × 25.4 ≈ 600.2, 39.37 × 25.4 ≈ 1000. Code 2 is neither 0 nor 1 and gets the inch figures.
void TestPrintSettingsSetup::units_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("space");
    QTest::addColumn<double>("spaceMax");
    QTest::addColumn<double>("offsetMax");
    QTest::addColumn<double>("distanceMax");
    QTest::addColumn<int>("decimals");
    QTest::newRow("millimetres") << 0 << 25.4 << 1016.0 << 600.2 << 1000.0 << 1;
    QTest::newRow("inches") << 1 << 1.0 << 40.0 << 23.63 << 39.37 << 3;
    QTest::newRow("any other value is inches") << 2 << 1.0 << 40.0 << 23.63 << 39.37 << 3;
}

void TestPrintSettingsSetup::units()
{
    QFETCH(int, unit);
    QFETCH(double, space);
    QFETCH(double, spaceMax);
    QFETCH(double, offsetMax);
    QFETCH(double, distanceMax);
    QFETCH(int, decimals);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // The unit and job space are written to the store before Start, because the page's scale,
    // ranges and decimals are checked right after set-up.
    rig.store()->set_systemofunit(unit);
    rig.store()->set_fJobSpace(1.0);
    // Start runs the page's set-up through the rig; 0 is the result every test here expects of it.
    QCOMPARE(rig.Start(), 0);

    QCOMPARE(rig.spin("q_sbPictureSpace")->value(), space);
    QCOMPARE(rig.spin("q_sbPictureSpace")->maximum(), spaceMax);
    QCOMPARE(rig.spin("q_sbPictureSpace")->decimals(), decimals);
    QCOMPARE(rig.spin("q_sbLeftDirLLampOn")->maximum(), offsetMax);
    // The lamp offsets take a range symmetric about zero, so the minimum is the negated maximum.
    QCOMPARE(rig.spin("q_sbRightDirRLampOff")->minimum(), -offsetMax);
    QCOMPARE(rig.spin("q_sbShutterAheadOn")->maximum(), distanceMax);
    // Stored as whole numbers: no decimals, whatever the unit.
    QCOMPARE(rig.spin("q_sbCleanTimeBeforePrint")->decimals(), 0);
    QCOMPARE(rig.spin("q_sbStirTime")->decimals(), 0);
    // This field stays hidden in every row, whatever the unit.
    QVERIFY(rig.spin("q_sbFilterWhiteTime")->isHidden());
}

// The printer type is not set here but checked to be 1, the type for which set-up hides the
// medium's Y origin and length and writes 0 for both to the file, even though 2.0 and 30.0 were
// stored before Start.
void TestPrintSettingsSetup::printerTypeOneHasNoMediumLength()
{
    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.store()->get_PrinterType(), 1);
    rig.store()->set_fTopMargin(2.0);
    rig.store()->set_fPaperHeight(30.0);
    QCOMPARE(rig.Start(), 0);

    for (const char* name : {"q_sbMediumY", "q_lbMediumY", "q_lbMediumMaxLen", "q_sbMediumLength"})
        QVERIFY2(rig.w<QWidget>(name)->isHidden(), name);
    QVERIFY(!rig.spin("q_sbMediumX")->isHidden());
    // The file holds these keys as text with four decimals, so the zeroes read back as 0.0000.
    QCOMPARE(rig.Ini("SBaseSetting", "fTopMargin"), QStringLiteral("0.0000"));
    QCOMPARE(rig.Ini("SBaseSetting", "fPaperHeight"), QStringLiteral("0.0000"));
}

// Layer codes in the store: 0 none, 1 white, 2 varnish. With both counts above zero the stored
// choice is kept; with only white it becomes 1 (stored 2 → 1), with only varnish 2 (stored 1 → 2),
// and with neither 0, which also hides the panel. Both radio buttons stay shown unless exactly one
// kind of layer exists.
void TestPrintSettingsSetup::layerCounts_data()
{
    QTest::addColumn<int>("white");
    QTest::addColumn<int>("varnish");
    QTest::addColumn<int>("storedLayer");
    QTest::addColumn<QString>("layerAfter");
    QTest::addColumn<bool>("whiteShown");
    QTest::addColumn<bool>("varnishShown");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<bool>("whiteInkShown");
    QTest::newRow("both, varnish chosen") << 1 << 1 << 2 << "2" << true << true << true << true;
    QTest::newRow("two of each, white chosen") << 2 << 2 << 1 << "1" << true << true << true << true;
    QTest::newRow("both, none chosen") << 1 << 1 << 0 << "0" << true << true << false << true;
    QTest::newRow("white only forces white") << 1 << 0 << 2 << "1" << true << false << true << true;
    QTest::newRow("varnish only forces varnish") << 0 << 2 << 1 << "2" << false << true << true << false;
    QTest::newRow("neither") << 0 << 0 << 1 << "0" << true << true << false << false;
}

// Stores the counts, the layer choice and a varnish mask before Start, then checks the layer key
// in the file, which radio buttons and panels show, and which channel rows are hidden.
void TestPrintSettingsSetup::layerCounts()
{
    QFETCH(int, white);
    QFETCH(int, varnish);
    QFETCH(int, storedLayer);
    QFETCH(QString, layerAfter);
    QFETCH(bool, whiteShown);
    QFETCH(bool, varnishShown);
    QFETCH(bool, panelShown);
    QFETCH(bool, whiteInkShown);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    rig.store()->set_WhiteNum(white);
    rig.store()->set_VarnishNum(varnish);
    rig.store()->set_UIWhiteOrVarnish(storedLayer);
    // A nonzero varnish mask, so the last check can tell whether set-up rewrote it while showing
    // the panel.
    rig.store()->set_nSpotColor2Mask(0x3012);
    QCOMPARE(rig.Start(), 0);

    QCOMPARE(rig.Ini("NQ", "UIWhiteOrVarnish"), layerAfter);
    QCOMPARE(!rig.button("q_rdbWhite")->isHidden(), whiteShown);
    QCOMPARE(!rig.button("q_rdbVarnish")->isHidden(), varnishShown);
    QCOMPARE(!rig.w<QWidget>("q_gbWhiteAndVarnish")->isHidden(), panelShown);
    // In every row the white-ink group shows exactly when the white count is above zero.
    QCOMPARE(!rig.w<QWidget>("groupBox_whiteInk")->isHidden(), whiteInkShown);
    // Hidden in every row, whatever the counts.
    QVERIFY(rig.spin("q_sbFullGraph")->isHidden());
    // The rows of white and varnish channels the printer lacks (W1, W2, V1, V2) are hidden.
    QCOMPARE(rig.list("q_listCMYK")->item(4)->isHidden(), white < 1);
    QCOMPARE(rig.list("q_listCMYK")->item(5)->isHidden(), white < 2);
    QCOMPARE(rig.list("q_listCMYK")->item(6)->isHidden(), varnish < 1);
    QCOMPARE(rig.list("q_listCMYK")->item(7)->isHidden(), varnish < 2);
    // Only rows that end with varnish chosen have their source and channel ticks checked, against
    // the stored varnish mask.
    if (layerAfter == QLatin1String("2")) {
        // The varnish layer's picture mask: K and C with Inverse.
        QVERIFY(rig.button("q_rdbVarnish")->isChecked());
        QVERIFY(rig.button("q_rdbPicture")->isChecked());
        QCOMPARE(rig.list("q_listColorsChoose")->item(0)->checkState(), Qt::Checked);
        QCOMPARE(rig.list("q_listColorsChoose")->item(1)->checkState(), Qt::Checked);
        QCOMPARE(rig.list("q_listColorsChoose")->item(2)->checkState(), Qt::Unchecked);
        QVERIFY(rig.button("q_ckTakeInverse")->isChecked());
        QVERIFY(rig.button("q_ckIntersection")->isEnabled());
        QVERIFY(!rig.button("q_ckIntersection")->isChecked());
    }
    // Showing the panel changes no mask.
    QCOMPARE(rig.Ini("SBaseSetting", "nSpotColor2Mask"), QString::number(0x3012));
}

// Writes a set of keys before Start and checks how each is shown: pass interval 3 becomes the text
// 3pass, feather type 2 shows the wavelength field where 2.0 reads 50.8 (2.0 × 25.4), strength 4
// enables the percent field showing 500, and calibration head 0, colour depth 3 and X division 2
// pick Y, Large and index 1.
void TestPrintSettingsSetup::storedValuesShown()
{
    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    QPrinterCfgParam* cfg = rig.store();
    cfg->set_nSprayPassInterval(3);
    cfg->set_nFeatherType(2);
    cfg->set_fFeatherWavelength(2.0);
    cfg->set_FeatherIntensity(4);
    cfg->set_nFeatherPercent(500);
    // 4 | 2 sets two bits; exactly the q_ckRightDirR and q_ckLeftDirL boxes come out checked, the
    // other two not.
    cfg->set_iLeftRightMask(4 | 2);
    cfg->set_NormalStripeType(5);
    // With X ignored and Y not, q_ckEquivalentToImage is checked and q_ckFilterWhite is not.
    cfg->set_bIgnorePrintWhiteX(true);
    cfg->set_bIgnorePrintWhiteY(false);
    // Bits 3 and 6; the checks below cover rows 0, 1 and 6 only.
    cfg->set_unColorMask((1 << 3) | (1 << 6));
    cfg->set_nCalibrationHeadIndex(0);
    cfg->set_Vsd2ToVsd3_ColorDeep(3);
    cfg->set_nXResutionDiv(2);
    QCOMPARE(rig.Start(), 0);

    QCOMPARE(rig.edit("q_lnAutoCleanSpray")->text(), QStringLiteral("3pass"));
    QVERIFY(!rig.edit("q_lnAdFeatherPercent")->isHidden());
    QCOMPARE(rig.edit("q_lnAdFeatherPercent")->text(), QStringLiteral("50.8"));
    QVERIFY(rig.edit("q_lnFeatherPercent")->isEnabled());
    QCOMPARE(rig.edit("q_lnFeatherPercent")->text(), QStringLiteral("500"));
    QVERIFY(rig.button("q_ckRightDirR")->isChecked());
    QVERIFY(rig.button("q_ckLeftDirL")->isChecked());
    QVERIFY(!rig.button("q_ckRightDirL")->isChecked());
    QVERIFY(!rig.button("q_ckLeftDirR")->isChecked());
    QVERIFY(rig.button("q_ckBarOrdinary")->isChecked());
    QVERIFY(!rig.button("q_ckColorOver")->isChecked());
    QVERIFY(rig.button("q_ckEquivalentToImage")->isChecked());
    QVERIFY(!rig.button("q_ckFilterWhite")->isChecked());
    QCOMPARE(rig.list("q_listCMYK")->item(0)->checkState(), Qt::Unchecked); // K
    QCOMPARE(rig.list("q_listCMYK")->item(1)->checkState(), Qt::Checked);
    QCOMPARE(rig.list("q_listCMYK")->item(6)->checkState(), Qt::Unchecked); // V1
    QCOMPARE(rig.combo("q_comBoxStandardColor")->currentText(), QStringLiteral("Y"));
    QCOMPARE(rig.combo("q_comBoxDotSize")->currentText(), QStringLiteral("Large"));
    QCOMPARE(rig.combo("q_comBoxXDiv")->currentIndex(), 1);
}

// The board's UV status word, correction bias and an injected failure, with the lamp indices,
// field state and message set-up must produce. Traced from the rows: (1 << 20) | (3 << 22) | 0xF
// gives left 1 and right 2, bit 21 alone gives 0 and 0, and a failed status read gives 0 and 0
// plus its message. The two board fields are enabled only with bias 1 and readable board data.
void TestPrintSettingsSetup::boardValuesShown_data()
{
    QTest::addColumn<unsigned>("uvWord");
    QTest::addColumn<int>("bias");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("fieldsEnabled");
    QTest::addColumn<QString>("message");
    QTest::newRow("lamps off, no bias") << 0u << 0 << "" << 0 << 0 << false << "";
    QTest::newRow("left 60%, right 100%, bias") << ((1u << 20) | (3u << 22) | 0xFu) << 1 << "" << 1 << 2 << true << "";
    QTest::newRow("full-power bit alone is off") << (1u << 21) << 1 << "" << 0 << 0 << true << "";
    QTest::newRow("lamp status unreadable") << (3u << 20) << 1 << "GetUVStatus" << 0 << 0 << true
                                            << "Failed to read the UV lamp status from the board.";
    QTest::newRow("board data unreadable") << 0u << 1 << "GetBoardData" << 0 << 0 << false << "Failed to read the board data.";
}

void TestPrintSettingsSetup::boardValuesShown()
{
    QFETCH(unsigned, uvWord);
    QFETCH(int, bias);
    QFETCH(QString, fault);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(bool, fieldsEnabled);
    QFETCH(QString, message);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // Millimetres, so the board's deviation of 0.5 shows as 0.5 × 25.4 = 12.7.
    rig.store()->set_systemofunit(0);
    QVERIFY(SetUVStatus(uvWord));
    _BOARD_DATA data{};
    // Read first and written back whole, so the fields not set here keep the board's own values.
    QVERIFY(GetBoardData(0, &data, sizeof data));
    data.ucCorrectionBias = std::uint8_t(bias);
    data.fMaxDeviationPos = 0.5f;
    data.fDoubleYRatio = 1.05f;
    QVERIFY(SetBoardData(0, &data, sizeof data));
    if (!fault.isEmpty())
        QVERIFY(jpsim::injectFault(fault.toStdString(), 0));
    // Cleared after the test's own board writes, so the journal afterwards holds only the calls
    // Start made.
    jpsim::clearJournal();
    QCOMPARE(rig.Start(), 0);

    QCOMPARE(rig.combo("q_comBoxUVLampIntensityL")->currentIndex(), left);
    QCOMPARE(rig.combo("q_comBoxUVLampIntensityR")->currentIndex(), right);
    QCOMPARE(rig.spin("q_sbMaximumTolerancePosition")->isEnabled(), fieldsEnabled);
    QCOMPARE(rig.spin("q_sbDoubleYRatio")->isEnabled(), fieldsEnabled);
    // When the board data read fails, only the disabled state of the two fields is checked, not
    // their values.
    if (fault != QLatin1String("GetBoardData")) {
        QCOMPARE(rig.spin("q_sbMaximumTolerancePosition")->value(), 12.7);
        QCOMPARE(rig.spin("q_sbDoubleYRatio")->value(), 1.05);
    }
    // Set-up reads the board and writes nothing to it.
    QVERIFY(jpsim::journal("SetUVStatus").empty());
    QVERIFY(jpsim::journal("SetBoardData").empty());
    QVERIFY(jpsim::journal("SetWhiteInkCycleParam").empty());
    // Reported(2) must list exactly the row's message, or nothing when the row has none; a message
    // must also reach the user log.
    QCOMPARE(rig.Reported(2), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QVERIFY(rig.UserLog().contains(message));
}

// The stored idle-spray flag, whether the board's setting call is made to fail, and the text
// set-up must report for it; the refused text carries a second line after the line break.
void TestPrintSettingsSetup::sprayCommand_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");
    QTest::newRow("on") << true << false << "Cleaning spray is enabled.";
    QTest::newRow("off") << false << false << "Cleaning spray is disabled.";
    QTest::newRow("refused") << true << true << "Cleaning spray command is failed.\nunknown error code";
}

void TestPrintSettingsSetup::sprayCommand()
{
    QFETCH(bool, stored);
    QFETCH(bool, refused);
    QFETCH(QString, text);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    // Stored before Start, since every start sends the stored flag to the board.
    rig.store()->set_bSprayWhileIdle(stored);
    if (refused)
        QVERIFY(jpsim::injectFault("SetPrinterSetting_API", 0));
    // Cleared so the single SetPrinterSetting_API entry checked below is the one Start sent.
    jpsim::clearJournal();
    QCOMPARE(rig.Start(), 0);

    // Every start sends the stored flag once.
    QCOMPARE(rig.sprayResults(), QList<int>{refused ? int(EngineProtocol::eErr_PrintParameter) : 0});
    QCOMPARE(rig.button("q_ckIdleCleanSpray")->isChecked(), stored);
    const auto sent = jpsim::journal("SetPrinterSetting_API");
    QCOMPARE(int(sent.size()), 1);
    // The byte at offset jp_ps::bSprayWhileIdle in the sent block must be 1 or 0, matching the
    // store.
    QCOMPARE(int(sent.front().blob.at(jp_ps::bSprayWhileIdle)), stored ? 1 : 0);
    QCOMPARE(rig.errors().size(), 1);
    // Each error entry holds a code and a text: 2 and the failure text when refused, 0 and the
    // state text otherwise.
    QCOMPARE(rig.errors().first().at(0).toInt(), refused ? 2 : 0);
    QCOMPARE(rig.errors().first().at(1).toString(), text);
    // Polled for up to kEventWaitMs, since the entry may reach the user log after Start returns.
    QTRY_VERIFY_WITH_TIMEOUT(rig.UserLog().contains(text), kEventWaitMs);

    // The operator switches it: stored at once and sent again.
    rig.button("q_ckIdleCleanSpray")->click();
    // Waits until two answers have come back, the start's and the click's, before checking what
    // the click stored and sent.
    QVERIFY(rig.WaitSprayAnswers(2));
    QCOMPARE(rig.Ini("SCleanerSetting", "bSprayWhileIdle"), stored ? QStringLiteral("0") : QStringLiteral("1"));
    const auto again = jpsim::journal("SetPrinterSetting_API");
    QCOMPARE(int(again.size()), 2);
    QCOMPARE(int(again.back().blob.at(jp_ps::bSprayWhileIdle)), stored ? 0 : 1);
    // The last answer's text follows the new flag, the opposite of the one stored before Start.
    QCOMPARE(rig.errors().last().at(1).toString(),
             stored ? QStringLiteral("Cleaning spray is disabled.") : QStringLiteral("Cleaning spray is enabled."));
}

// Runs the page against an empty program folder: Initialize fails with kErrFileUnreadable, the
// page stays disabled and requests no command, and later widget changes reach neither the board
// nor a file.
void TestPrintSettingsSetup::withoutSettingsStore()
{
    // A program folder without the printer's settings file.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // The override, printer id and simulator reset are set before SystemInit, and the journal is
    // cleared after it so only the page's calls remain.
    SetProgramDirOverride(empty.path());
    g_nPrinterId = kTestPrinterId;
    jpsim::reset();
    SystemInit();
    jpsim::clearJournal();
    {
        // Scoped so the page is destroyed before the folder is checked and SystemClose runs.
        QPrinterConfig_Konica page(nullptr);
        QSignalSpy commands(&page, &QPrinterConfig_Konica::signal_maintainRequest);
        QCOMPARE(page.Initialize(), int(QPrinterCfgParam::kErrFileUnreadable));
        QVERIFY(!page.isEnabled());
        QCOMPARE(commands.size(), 0);
        // Nothing is connected: a change reaches neither the board nor a file.
        page.findChild<QComboBox*>(QStringLiteral("q_comBoxUVLampIntensityL"))->setCurrentIndex(2);
        page.findChild<QListWidget*>(QStringLiteral("q_listCMYK"))->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(jpsim::journal("GetUVStatus").empty());
        QVERIFY(jpsim::journal("SetSeviceSetting").empty());
        // An idle-spray answer with no data, given to the disabled page; the test only needs the
        // call to return.
        page.maintainResponse(WB_CMD_IDLE_SPRAY, nullptr);
    }
    // The folder must still be empty: neither set-up nor the changes above created the settings
    // file or anything else.
    QVERIFY(QDir(empty.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Closes the system and restores the override and the printer id, in reverse order of the
    // set-up above.
    SystemClose();
    SetProgramDirOverride(QString());
    g_nPrinterId = -2;
}

// QTEST_MAIN supplies main for this class; the included .moc file holds the meta-object code for
// the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestPrintSettingsSetup)
#include "tst_printsettings_setup.moc"
