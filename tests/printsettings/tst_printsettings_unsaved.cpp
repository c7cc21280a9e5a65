// The Print Settings page when printer.ini does not take a change: the operator is told once,
// the page and the store keep the file's values, and nothing of the change reaches the board
// once the file refused it.

#include "PrintSettingsRig.h"

#include <QAbstractSpinBox>

// QTest columns need a registered metatype, so both function types are declared before the tables
// use them as Action and Stored.
Q_DECLARE_METATYPE(std::function<void(PrintSettingsRig&)>)
Q_DECLARE_METATYPE(std::function<QString(QPrinterCfgParam*)>)

using Action = std::function<void(PrintSettingsRig&)>;
// The store's values of the keys an action changes, as text.
using Stored = std::function<QString(QPrinterCfgParam*)>;

namespace {

// The one message every refused change must report, compared exactly.
const QString kUnsaved = QStringLiteral("Failed to save the setting to printer.ini!");

// What the page shows: every field's text, button's state, drop-down's choice and list row's
// tick, with what is hidden or disabled, by name.
QStringList Shown(const QWidget* page)
{
    // Only widgets named with the q_ prefix are recorded, one line each as name=state with "
    // hidden" or " disabled" appended, for example q_ckMirrorPrint=off or q_listCMYK=x-x-----
    // hidden.
    QStringList shown;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(QLatin1String("q_")))
            continue;
        QString state;
        // Spin boxes are tested first and give their displayed text, so a length shows in the
        // current unit and decimals; buttons give on or off, drop-downs their index, lists one x
        // or - per row; any other widget type is skipped.
        if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w))
            state = box->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            state = edit->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            state = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            state = QString::number(combo->currentIndex());
        else if (const auto* list = qobject_cast<const QListWidget*>(w))
            for (int row = 0; row < list->count(); ++row)
                state += list->item(row)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
        else
            continue;
        shown << w->objectName() + QLatin1Char('=') + state + (w->isHidden() ? QStringLiteral(" hidden") : QString())
                + (w->isEnabled() ? QString() : QStringLiteral(" disabled"));
    }
    // Sorted so two snapshots compare equal whatever order findChildren returns the widgets in.
    shown.sort();
    return shown;
}

// Board calls that change something, since the journal was last cleared.
QStringList BoardWrites()
{
    // Any journal entry whose function name begins with Set counts as a write; reads such as
    // GetUVStatus are left out.
    QStringList writes;
    for (const auto& entry : jpsim::journal())
        if (QString::fromStdString(entry.fn).startsWith(QLatin1String("Set")))
            writes << QString::fromStdString(entry.fn);
    return writes;
}

bool MakeReadOnly(const QString& path)
{
    // Owner, group and others keep only read permission; the result is false if the permissions
    // could not be set, which every caller checks with QVERIFY.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

Action Type(const char* field, const char* text)
{
    // Each action factory captures the pointers it is given, not copies of the text; every caller
    // here passes string literals.
    return [field, text](PrintSettingsRig& r) { PrintSettingsRig::Type(r.w<QWidget>(field), QLatin1String(text)); };
}

Action Click(const char* name)
{
    return [name](PrintSettingsRig& r) { r.button(name)->click(); };
}

Action Choose(const char* name, int index)
{
    return [name, index](PrintSettingsRig& r) { r.combo(name)->setCurrentIndex(index); };
}

Action Tick(const char* list, int row, bool on)
{
    return [list, row, on](PrintSettingsRig& r) {
        // setCheckState on a list item makes the list emit itemChanged, as an operator's tick
        // would.
        r.list(list)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
}

template <typename... Getters>
Stored Keys(Getters... getters)
{
    // Calls each getter on the store in argument order, since a braced list is evaluated left to
    // right, turns each result into a double and prints up to 10 significant digits, joined by
    // spaces; for example, X ignored and Y not give 1 0.
    return [getters...](QPrinterCfgParam* s) {
        QStringList text;
        for (double v : {double((s->*getters)())...})
            text << QString::number(v, 'g', 10);
        return text.join(QLatin1Char(' '));
    };
}

} // namespace

// Covers what happens when printer.ini cannot be written: a change refused outright, a change the
// board already took, and set-up itself.
class TestPrintSettingsUnsaved : public QObject
{
    Q_OBJECT

private slots:
    void refusedByTheFile_data();
    void refusedByTheFile();
    void boardTookItTheFileDidNot_data();
    void boardTookItTheFileDidNot();
    void setUpWithReadOnlyFile();
};

// The store before the page starts (millimetres): a white and a varnish layer, white chosen with
// the picture source (K and C, Inverse, Intersect); every switch below off, feathering gradual
// with weak strength, X division 1, pass interval 3, lamp switches 15.
static void StoreBefore(QPrinterCfgParam* cfg)
{
    // QVERIFY inside this void helper returns only from the helper on failure, so the caller
    // checks QTest::currentTestFailed afterwards; every setter must return true.
    QVERIFY(cfg->set_systemofunit(0));
    QVERIFY(cfg->set_WhiteNum(1) && cfg->set_VarnishNum(1) && cfg->set_UIWhiteOrVarnish(1));
    QVERIFY(cfg->set_nSpotColor1Mask(0x3032) && cfg->set_nSpotColor2Mask(0x1002));
    QVERIFY(cfg->set_fPaperWidth(10) && cfg->set_nSprayFireInterval(100) && cfg->set_CycleTime(2.5));
    QVERIFY(cfg->set_nSprayPassInterval(3) && cfg->set_nFeatherType(0) && cfg->set_fFeatherWavelength(1.0));
    QVERIFY(cfg->set_FeatherIntensity(1) && cfg->set_bFeatherMax(false) && cfg->set_nFeatherPercent(33));
    QVERIFY(cfg->set_bMirrorX(false) && cfg->set_bSprayWhileIdle(false) && cfg->set_nXResutionDiv(1));
    QVERIFY(cfg->set_bIgnorePrintWhiteX(false) && cfg->set_bIgnorePrintWhiteY(false));
    QVERIFY(cfg->set_iLeftRightMask(15));
}

// Each row gives an optional preparing step, the change, and the store keys that change touches.
// Choosing an intensity or feather type first brings the strength or wavelength text into use, so
// the typing that follows goes to a field the page reads.
void TestPrintSettingsUnsaved::refusedByTheFile_data()
{
    QTest::addColumn<Action>("prepare"); // while the file still takes changes
    QTest::addColumn<Action>("action");
    QTest::addColumn<Stored>("stored");
    using P = QPrinterCfgParam;
    const Action none = [](PrintSettingsRig&) {};
    QTest::newRow("length field") << none << Type("q_sbMediumWidth", "1000") << Keys(&P::get_fPaperWidth);
    QTest::newRow("whole-number field") << none << Type("q_sbCleanSprayInterval", "2500")
                                        << Keys(&P::get_nSprayFireInterval);
    QTest::newRow("white-ink field, sent to the board once stored") << none << Type("q_sbCycleTime", "4")
                                                                    << Keys(&P::get_CycleTime);
    QTest::newRow("pass interval text") << none << Type("q_lnAutoCleanSpray", "12") << Keys(&P::get_nSprayPassInterval);
    QTest::newRow("strength text") << Choose("q_comBoxEclosionIntensity", 4) << Type("q_lnFeatherPercent", "500")
                                   << Keys(&P::get_nFeatherPercent);
    QTest::newRow("wavelength text") << Choose("q_comBoxEclosionType", 2) << Type("q_lnAdFeatherPercent", "50")
                                     << Keys(&P::get_fFeatherWavelength);
    QTest::newRow("check box") << none << Click("q_ckMirrorPrint") << Keys(&P::get_bMirrorX);
    QTest::newRow("idle spray, sent through the engine once stored") << none << Click("q_ckIdleCleanSpray")
                                                                     << Keys(&P::get_bSprayWhileIdle);
    QTest::newRow("lamp switch bit") << none << Click("q_ckLeftDirL") << Keys(&P::get_iLeftRightMask);
    QTest::newRow("layer radio button") << none << Click("q_rdbVarnish") << Keys(&P::get_UIWhiteOrVarnish);
    QTest::newRow("source radio button") << none << Click("q_rdbRip") << Keys(&P::get_nSpotColor1Mask);
    QTest::newRow("channel list row") << none << Tick("q_listColorsChoose", 2, true) << Keys(&P::get_nSpotColor1Mask);
    QTest::newRow("drop-down") << none << Choose("q_comBoxXDiv", 1) << Keys(&P::get_nXResutionDiv);
    QTest::newRow("drop-down with a field of its own") << none << Choose("q_comBoxEclosionType", 3)
                                                       << Keys(&P::get_nFeatherType);
    QTest::newRow("check box of two keys") << none << Click("q_ckFilterWhite")
                                           << Keys(&P::get_bIgnorePrintWhiteX, &P::get_bIgnorePrintWhiteY);
    QTest::newRow("drop-down of three keys") << none << Choose("q_comBoxEclosionIntensity", 3)
                                             << Keys(&P::get_FeatherIntensity, &P::get_bFeatherMax,
                                                     &P::get_nFeatherPercent);
}

void TestPrintSettingsUnsaved::refusedByTheFile()
{
    QFETCH(Action, prepare);
    QFETCH(Action, action);
    QFETCH(Stored, stored);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    StoreBefore(rig.store());
    // A failed QVERIFY in StoreBefore returns only from that helper, so the test stops here
    // instead of running on a store left half set.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rig.Start(), 0);
    prepare(rig);
    // Made read-only only after Start and the preparing step, so their writes still land; from
    // here on the file refuses every change.
    QVERIFY(MakeReadOnly(rig.iniPath()));
    // The file's bytes, the row's store keys and every widget's state are all taken after the file
    // turns read-only, and each must be unchanged after the action.
    const QByteArray ini = ReadBytes(rig.iniPath());
    const QString held = stored(rig.store());
    const QStringList shown = Shown(rig.page());
    // The spy, the cleared error list and the cleared journal count only what the action causes.
    QSignalSpy commands(rig.page(), &QPrinterConfig_Konica::signal_maintainRequest);
    rig.errors().clear();
    jpsim::clearJournal();

    action(rig);

    QCOMPARE(ReadBytes(rig.iniPath()), ini);
    QCOMPARE(stored(rig.store()), held);
    QCOMPARE(Shown(rig.page()), shown);
    // Told once, as an alarm, and nothing else.
    QCOMPARE(rig.errors().size(), 1);
    QCOMPARE(rig.Reported(2), QStringList{kUnsaved});
    QTRY_VERIFY_WITH_TIMEOUT(rig.UserLog().contains(kUnsaved), kEventWaitMs);
    // No Set call reaches the board and no command is requested, including the white-ink and
    // idle-spray rows, whose changes are sent on only once they are stored.
    QCOMPARE(BoardWrites(), QStringList());
    QCOMPARE(commands.size(), 0);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsUnsaved::boardTookItTheFileDidNot_data()
{
    // Each row gives the change, the single board call expected to take it, the message, the store
    // keys that must keep their values, and optionally a field that shows the board's value rather
    // than the file's, with its expected text.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("record"); // the board call that took the change
    QTest::addColumn<QString>("text");
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QString>("field"); // a field that shows the board's record
    QTest::addColumn<QString>("fieldShows");
    using P = QPrinterCfgParam;
    // One message for the changes taken by SetSeviceSetting, another for the change taken by
    // SetBoardData.
    const QString service =
        QStringLiteral("The board took the service setting, but it could not be saved to printer.ini.");
    const QString doubleY =
        QStringLiteral("The board took the maximum deviation position, but it could not be saved to printer.ini.");
    // Stored before: mask 0x10, base colour K (head 3), dot size 2; fMaxoffsetpos 0.5 in, as on
    // the board.
    QTest::newRow("enable list row") << Tick("q_listCMYK", 0, false) << "SetSeviceSetting" << service
                                     << Keys(&P::get_unColorMask) << "" << "";
    QTest::newRow("base colour") << Choose("q_comBoxStandardColor", 3) << "SetSeviceSetting" << service
                                 << Keys(&P::get_nCalibrationHeadIndex) << "" << "";
    QTest::newRow("dot size") << Choose("q_comBoxDotSize", 2) << "SetSeviceSetting" << service
                              << Keys(&P::get_Vsd2ToVsd3_ColorDeep) << "" << "";
    // The field shows the board's record: what the printer uses and the next start shows.
    QTest::newRow("maximum deviation") << Type("q_sbMaximumTolerancePosition", "20") << "SetBoardData" << doubleY
                                       << Keys(&P::get_fMaxoffsetpos) << "q_sbMaximumTolerancePosition" << "20.0";
}

void TestPrintSettingsUnsaved::boardTookItTheFileDidNot()
{
    QFETCH(Action, action);
    QFETCH(QString, record);
    QFETCH(QString, text);
    QFETCH(Stored, stored);
    QFETCH(QString, field);
    QFETCH(QString, fieldShows);

    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    QPrinterCfgParam* cfg = rig.store();
    QVERIFY(cfg->set_systemofunit(0));
    // The store starts as the row comment says: mask 0x10, head 3, depth 2, and a deviation of 0.5
    // that the board is given too.
    QVERIFY(cfg->set_unColorMask(0x10) && cfg->set_nCalibrationHeadIndex(3) && cfg->set_Vsd2ToVsd3_ColorDeep(2));
    QVERIFY(cfg->set_fMaxoffsetpos(0.5));
    _BOARD_DATA data{};
    QVERIFY(GetBoardData(0, &data, sizeof data));
    data.ucCorrectionBias = 1;
    data.fMaxDeviationPos = 0.5f;
    // Written back with bias 1 and the same 0.5 deviation before Start reads the board.
    QVERIFY(SetBoardData(0, &data, sizeof data));
    QCOMPARE(rig.Start(), 0);
    // Made read-only only after Start, so set-up's own writes still succeed.
    QVERIFY(MakeReadOnly(rig.iniPath()));
    const QByteArray ini = ReadBytes(rig.iniPath());
    const QString held = stored(rig.store());
    // Drops the line of the field that shows the board's value, matched by its name= prefix, so
    // that field alone may differ; with no field every line is kept.
    const auto otherThanField = [&field](const QStringList& lines) {
        QStringList other;
        for (const QString& line : lines)
            if (field.isEmpty() || !line.startsWith(field + QLatin1Char('=')))
                other << line;
        return other;
    };
    const QStringList shown = otherThanField(Shown(rig.page()));
    rig.errors().clear();
    jpsim::clearJournal();

    action(rig);

    QCOMPARE(ReadBytes(rig.iniPath()), ini);
    QCOMPARE(stored(rig.store()), held);
    QCOMPARE(rig.errors().size(), 1);
    QCOMPARE(rig.Reported(2), QStringList{text});
    // The board is written once: the page does not write it again to match the file.
    QCOMPARE(BoardWrites(), QStringList{record});
    if (!field.isEmpty())
        QCOMPARE(rig.spin(field.toLatin1().constData())->text(), fieldShows);
    // Every other widget shows the stored values.
    QCOMPARE(otherThanField(Shown(rig.page())), shown);
}

// ---------------------------------------------------------------------------------------------

void TestPrintSettingsUnsaved::setUpWithReadOnlyFile()
{
    // Set-up stores the idle-spray flag again and, for this printer type, a medium origin and
    // length of 0.
    PrintSettingsRig rig;
    QVERIFY(rig.ok());
    QCOMPARE(rig.store()->get_PrinterType(), 1);
    // Stored while the file is still writable; for printer type 1 set-up stores 0 for both, as the
    // set-up test shows, so keeping 2.0 and 30.0 proves that write was refused.
    QVERIFY(rig.store()->set_fTopMargin(2.0) && rig.store()->set_fPaperHeight(30.0));
    QVERIFY(rig.store()->set_bSprayWhileIdle(true));
    // Read-only before Start, so every write set-up attempts is refused.
    QVERIFY(MakeReadOnly(rig.iniPath()));
    const QByteArray ini = ReadBytes(rig.iniPath());
    jpsim::clearJournal();

    // Set-up still returns 0 with the file unwritable.
    QCOMPARE(rig.Start(), 0);

    QCOMPARE(ReadBytes(rig.iniPath()), ini);
    QCOMPARE(rig.store()->get_fTopMargin(), 2.0);
    QCOMPARE(rig.store()->get_fPaperHeight(), 30.0);
    // All of set-up's refused writes are reported as a single message.
    QCOMPARE(rig.Reported(2), QStringList{kUnsaved});
    // The board still gets the flag the file holds.
    QCOMPARE(rig.sprayResults(), QList<int>{0});
    const auto sent = jpsim::journal("SetPrinterSetting_API");
    QCOMPARE(int(sent.size()), 1);
    // The sent byte is 1, the value the file still holds.
    QCOMPARE(int(sent.front().blob.at(jp_ps::bSprayWhileIdle)), 1);
    QVERIFY(rig.button("q_ckIdleCleanSpray")->isChecked());
}

// QTEST_MAIN supplies main; the .moc include carries the meta-object code for the Q_OBJECT class
// above.
QTEST_MAIN(TestPrintSettingsUnsaved)
#include "tst_printsettings_unsaved.moc"
