// The field rule every page uses: a box left as it was filled changes nothing, whatever the
// stored value behind it; a typed value goes back to the stored unit; values a target cannot
// hold are refused.

#include "NumberFields.h"
#include "Typing.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Stored values that no box can show. The rows expect filling a box with them to count as
// unchanged, and expect Whole to refuse them.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Each slot is one Qt Test case. A slot ending in _data supplies rows to the slot of the same name
// without that suffix, which runs once per row.
class TestNumberFields : public QObject
{
    Q_OBJECT

private slots:
    void lengthBox_data();
    void lengthBox();
    void whole_data();
    void whole();
    void refusedValueGoesBack();
    void wholeNumberBox();
    void textField();
};

void TestNumberFields::lengthBox_data()
{
    // ShownPerInch(unit) must give 25.4 for 0 and 1.0 for any other unit (checked after the
    // fetch). Both the range and the stored value are scaled by it.
    QTest::addColumn<int>("unit");         // systemofunit: 0 mm, else inches
    QTest::addColumn<double>("minInch");
    QTest::addColumn<double>("maxInch");
    QTest::addColumn<double>("stored");    // inches
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("typed");    // empty: left as filled
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("back");      // inches, when changed

    // 10 inches × 25.4 gives 254 mm. That lies inside 0..3302 mm, so the box shows 254.0.
    QTest::newRow("mm as stored") << 0 << 0.0 << 130.0 << 10.0 << 254.0 << "" << false << 0.0;
    // 150 inches would be 3810 mm, above the box maximum of 130 × 25.4 = 3302 mm. The box clamps
    // to 3302, yet Changed must stay false because nobody edited it.
    QTest::newRow("mm stored above the range") << 0 << 0.0 << 130.0 << 150.0 << 3302.0 << "" << false << 0.0;
    QTest::newRow("inch stored below the range") << 1 << -23.63 << 23.63 << -30.0 << -23.63 << "" << false << 0.0;
    // 0.123456 inches × 25.4 = 3.1357824 mm. With one decimal the box shows 3.1, and that rounding
    // alone is no change.
    QTest::newRow("mm shown rounded") << 0 << 0.0 << 40.0 << 0.123456 << 3.1 << "" << false << 0.0;
    QTest::newRow("inch shown rounded") << 1 << 0.0 << 40.0 << 0.12345 << 0.123 << "" << false << 0.0;
    // NaN is expected to show the maximum: 40/25.4 ≈ 1.5748, which three decimals turn into 1.575.
    QTest::newRow("not a number") << 1 << 0.0 << 40 / 25.4 << kNaN << 1.575 << "" << false << 0.0;
    // An infinite value shows the millimetre maximum, (40/25.4) × 25.4 = 40.0.
    QTest::newRow("infinite") << 0 << 0.0 << 40 / 25.4 << kInf << 40.0 << "" << false << 0.0;
    QTest::newRow("minus infinite") << 1 << -23.63 << 23.63 << -kInf << -23.63 << "" << false << 0.0;
    // Typing exactly what the clamped box already shows is still no change, so the 150 inches
    // behind it are kept.
    QTest::newRow("what it shows typed again") << 0 << 0.0 << 130.0 << 150.0 << 3302.0 << "3302" << false << 0.0;
    // 1000 mm fits under 3302 and goes back as 1000/25.4 ≈ 39.37 inches.
    QTest::newRow("typed in mm") << 0 << 0.0 << 130.0 << 10.0 << 254.0 << "1000" << true << 1000 / 25.4;
    QTest::newRow("typed in inches") << 1 << 0.0 << 130.0 << 10.0 << 10.0 << "1.5" << true << 1.5;
    // Typing -23 over a box clamped from -30 to -23.63 is a real change and goes back as -23
    // inches.
    QTest::newRow("typed over a clamped value") << 1 << -23.63 << 23.63 << -30.0 << -23.63 << "-23" << true << -23.0;
    QTest::newRow("typed over not a number") << 1 << 0.0 << 40 / 25.4 << kNaN << 1.575 << "1.25" << true << 1.25;
}

void TestNumberFields::lengthBox()
{
    QFETCH(int, unit);
    QFETCH(double, minInch);
    QFETCH(double, maxInch);
    QFETCH(double, stored);
    QFETCH(double, shown);
    QFETCH(QString, typed);
    QFETCH(bool, changed);
    QFETCH(double, back);

    const double f = NumberFields::ShownPerInch(unit);
    QCOMPARE(f, unit == 0 ? 25.4 : 1.0);
    QDoubleSpinBox box;
    // One decimal for millimetres and three for inches; the rounding rows depend on these.
    box.setDecimals(unit == 0 ? 1 : 3);
    box.setRange(minInch * f, maxInch * f);
    // The spy counts valueChanged so the test can check that Fill itself emits no signal.
    QSignalSpy edits(&box, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    NumberFields fields;
    fields.Fill(&box, stored * f);
    QCOMPARE(box.value(), shown);
    QCOMPARE(edits.count(), 0);
    // Straight after Fill, Changed is false even where the shown value differs from the stored one
    // through clamping, rounding or NaN.
    QVERIFY(!fields.Changed(&box));

    if (!typed.isEmpty())
        TypeInto(&box, typed);
    QCOMPARE(fields.Changed(&box), changed);
    if (!changed)
        return;
    // Dividing by f turns the shown value back into inches. For example, 1000 mm gives 39.37.
    QCOMPARE(box.value() / f, back);
    // Once stored, leaving the box again changes nothing.
    fields.Accept(&box);
    // Accept makes the current value the new baseline, so Changed reports false until the next
    // edit.
    QVERIFY(!fields.Changed(&box));
}

void TestNumberFields::whole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("held");
    QTest::addColumn<double>("whole");

    // Upper bounds of an 8-bit and a 32-bit unsigned target.
    const double byteMax = 255;
    const double uintMax = 4294967295.0;
    // Whole rounds first and checks the range second: 254.99 becomes 255, which 0..255 holds.
    QTest::newRow("rounds up") << 254.99 << 0.0 << byteMax << true << 255.0;
    QTest::newRow("rounds down") << 53.4 << 0.0 << byteMax << true << 53.0;
    QTest::newRow("half rounds away from zero") << 359.5 << 0.0 << uintMax << true << 360.0;
    // 255.5 rounds to 256, one above 255, so it is refused. In the same way -0.6 rounds to -1
    // below zero, while -0.4 rounds to 0 and is held.
    QTest::newRow("byte above 255") << 255.5 << 0.0 << byteMax << false << 0.0;
    QTest::newRow("below the range") << -0.6 << 0.0 << byteMax << false << 0.0;
    QTest::newRow("just below 0 rounds to 0") << -0.4 << 0.0 << byteMax << true << 0.0;
    // 2147483647.6 rounds to INT_MAX + 1 and is refused. 2147483647.4 rounds to INT_MAX and is
    // held.
    QTest::newRow("int overflow") << 2147483647.6 << double(INT_MIN) << double(INT_MAX) << false << 0.0;
    QTest::newRow("largest int") << 2147483647.4 << double(INT_MIN) << double(INT_MAX) << true << 2147483647.0;
    QTest::newRow("unsigned overflow") << 4294967295.5 << 0.0 << uintMax << false << 0.0;
    QTest::newRow("not a number") << kNaN << 0.0 << uintMax << false << 0.0;
    QTest::newRow("infinite") << kInf << 0.0 << uintMax << false << 0.0;
    QTest::newRow("minus infinite") << -kInf << double(INT_MIN) << double(INT_MAX) << false << 0.0;
    // 0.2 rounds to 0, below the least allowed value of 1.
    QTest::newRow("zero refused where 1 is the least") << 0.2 << 1.0 << 1200.0 << false << 0.0;
}

void TestNumberFields::whole()
{
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, held);
    QFETCH(double, whole);

    // Starting at -7 shows that a refused value leaves the output untouched.
    double result = -7;
    QCOMPARE(NumberFields::Whole(value, min, max, &result), held);
    QCOMPARE(result, held ? whole : -7.0);
}

void TestNumberFields::refusedValueGoesBack()
{
    QDoubleSpinBox box;
    box.setDecimals(2);
    box.setRange(0, 6000);
    NumberFields fields;
    fields.Fill(&box, 5400);
    box.setValue(1234.5);
    QVERIFY(fields.Changed(&box));
    // The spy is attached after the edit, so it counts only what Refuse emits.
    QSignalSpy edits(&box, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    fields.Refuse(&box);
    // Refuse puts back the filled value 5400 silently, and the box counts as unchanged again.
    QCOMPARE(box.value(), 5400.0);
    QCOMPARE(edits.count(), 0);
    QVERIFY(!fields.Changed(&box));

    // A box never filled counts as changed and is left as it is.
    QDoubleSpinBox other;
    // other was never passed to Fill, so it has no baseline.
    other.setValue(3);
    QVERIFY(fields.Changed(&other));
    fields.Refuse(&other);
    QCOMPARE(other.value(), 3.0);
}

void TestNumberFields::wholeNumberBox()
{
    QSpinBox box;
    box.setRange(1, 8);
    NumberFields fields;
    // 12 is clamped to the maximum of 8, but the box still counts as filled and unchanged.
    fields.Fill(&box, 12);
    QCOMPARE(box.value(), 8);
    QVERIFY(!fields.Changed(&box));
    box.setValue(3);
    QVERIFY(fields.Changed(&box));
    fields.Accept(&box);
    QVERIFY(!fields.Changed(&box));
}

void TestNumberFields::textField()
{
    QLineEdit edit;
    NumberFields fields;
    // An edit never filled counts as changed.
    QVERIFY(fields.Changed(&edit, 1.0, 2));
    fields.Fill(&edit, QStringLiteral("12.50"), 12.5, 2);
    QCOMPARE(edit.text(), QStringLiteral("12.50"));
    // Values equal at two decimals count as unchanged: 12.501 matches 12.50, while 12.51 does not.
    QVERIFY(!fields.Changed(&edit, 12.50, 2));
    QVERIFY(!fields.Changed(&edit, 12.501, 2));
    QVERIFY(fields.Changed(&edit, 12.51, 2));
    // Accepting NaN makes NaN the baseline, so even 12.5 now counts as changed.
    fields.Accept(&edit, kNaN, 2);
    QVERIFY(fields.Changed(&edit, 12.5, 2));
    // 2.25 is exact in binary, so this checks that a half rounds up to 2.3. -23.6220472 to three
    // places gives -23.622.
    QCOMPARE(NumberFields::Rounded(2.25, 1), 2.3);
    QCOMPARE(NumberFields::Rounded(-23.6220472, 3), -23.622);
}

QTEST_MAIN(TestNumberFields)
#include "tst_ui_numberfields.moc"
