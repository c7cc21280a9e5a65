// The Factory Config page's form as built, before the page reads anything: lists, limits, texts,
// the keyboard focus chain and the fixed places of its areas.

#include "ParvexResources.h"
#include "QFactoryConfiguration_Konica.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// Each test function, and each data row, gets a page built fresh in init and destroyed in cleanup,
// so no test sees another's edits. Initialize is never called here, so every check sees the form
// as constructed, before anything is read into it.
class TestFactoryForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first page is built.
    void initTestCase() { ParvexInitResources(); }
    // init runs before every data row as well as every test function, so each row of lists,
    // spinBoxes and texts starts from a newly built page.
    void init() { m_page.reset(new QFactoryConfiguration_Konica(nullptr)); }
    void cleanup() { m_page.reset(); }

    void lists_data();
    void lists();
    void spinBoxes_data();
    void spinBoxes();
    void texts_data();
    void texts();
    void encoderChoiceIsExclusive();
    void focusChain();
    void areasKeepTheirPlaces();
    void saveButton();

private:
    // findChild searches all descendants, not just direct children. A missing name ends the whole
    // run through qFatal and names the widget, rather than failing later on a null pointer.
    template <typename T> T* W(const QString& name) const
    {
        T* w = m_page->findChild<T*>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    std::unique_ptr<QFactoryConfiguration_Konica> m_page;
};

// Each row pairs a combo's object name with its exact items in order. Trailing spaces, as in two
// of the topology texts, are part of what must match. The small, middle and large combos share the
// four levels; colour and group share the eight counts.
void TestFactoryForm::lists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    const QStringList levels = {"0", "1", "2", "3"};
    const QStringList eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("colour mode") << "q_comBoxColorMode" << QStringList({"DA_CMYK", "TA_CMYK", "TA_+_CMYK_WW"});
    QTest::newRow("colour depth") << "q_comBoxColorDeep" << QStringList({"1bit", "2bit(VSD)"});
    QTest::newRow("small") << "q_comBoxSmall" << levels;
    QTest::newRow("middle") << "q_comBoxMiddle" << levels;
    QTest::newRow("large") << "q_comBoxLarge" << levels;
    QTest::newRow("colours") << "q_comBoxColor" << eight;
    QTest::newRow("groups") << "q_comBoxGroup" << eight;
    QTest::newRow("head type") << "q_comBoxHeadType" << QStringList({"Kenica_KM1024A_6_26ol"});
    QTest::newRow("white") << "q_comBoxWhiteNumber" << QStringList({"0", "1", "2", "3", "4"});
    QTest::newRow("grating")
        << "q_comBoxGratingResolution"
        << QStringList({"300(150dpi)", "600(150dpi)", "360(180dpi)", "720(180dpi)", "25400(1u)"});
    QTest::newRow("topology") << "q_comBoxTopologicalMode"
                              << QStringList({"An Optical Fiber Connection Expansion Board",
                                              "Two Fibers Connected to The Same Expansion Board ",
                                              "Two Optical Fibers Connecting Different Expansion Plates "});
}

// Every item text is collected, so an extra, missing or reordered entry fails the comparison. The
// box must also start on its first item and refuse typed text.
void TestFactoryForm::lists()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QComboBox* box = W<QComboBox>(name);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!box->isEditable());
}

// Only decimals and maximum differ from box to box. Minimum 0, value 0, step 1 and the font are
// checked for every row in spinBoxes.
void TestFactoryForm::spinBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("maximum");
    QTest::newRow("fire frequency") << "q_sbFireFreq" << 0 << 500000.0;
    QTest::newRow("width") << "q_sbWidth" << 2 << 10000.0;
    QTest::newRow("print resolution") << "q_sbPrintResolution" << 2 << 100.0;
    QTest::newRow("platform X") << "q_sbPlatformDistanceX" << 2 << 100.0;
    QTest::newRow("platform Y") << "q_sbPlatformDistanceY" << 2 << 100.0;
    QTest::newRow("Y resolution") << "q_sbYResolution" << 0 << 500000.0;
    QTest::newRow("origin-end buffer") << "q_sbOriginEndBufferDistance" << 2 << 500.0;
    QTest::newRow("end buffer") << "q_sbEndBufferDistance" << 2 << 500.0;
    QTest::newRow("Z default") << "q_sbZDefaultLocation" << 2 << 100.0;
    QTest::newRow("maximum deviation") << "q_sbMaximumDeviatonPosition" << 2 << 100.0;
    QTest::newRow("head boards") << "q_sbHeadBoardNumber" << 0 << 100.0;
}

void TestFactoryForm::spinBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, decimals);
    QFETCH(double, maximum);
    QDoubleSpinBox* box = W<QDoubleSpinBox>(name);
    QCOMPARE(box->decimals(), decimals);
    QCOMPARE(box->minimum(), 0.0);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->value(), 0.0);
    QCOMPARE(box->singleStep(), 1.0);
    QCOMPARE(box->font().family(), QStringLiteral("Miriam Fixed"));
    // The upper width bound depends on the row: up to 150 for q_sbWidth and up to 110 for the
    // other boxes. Every box must allow at least 71.
    QVERIFY(box->minimumWidth() >= 71 && box->maximumWidth() <= (name == "q_sbWidth" ? 150 : 110));
    // Each box may shrink no lower than 22 and grow no higher than 24.
    QVERIFY(box->minimumHeight() >= 22 && box->maximumHeight() <= 24);
}

// An empty expected text means the widget starts blank; the two notice labels are checked this
// way. Trailing spaces in the other texts must match exactly.
void TestFactoryForm::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("grating encoder") << "q_ckUseGrateEncoder" << "Using Grating Encoder ";
    QTest::newRow("Z measure") << "q_ckSupportZaxisMeasure" << "Support Z-axis measure ";
    QTest::newRow("origin-end") << "q_lbFineHeight_16" << "Origin-End Buffer Distance :";
    QTest::newRow("end") << "q_lbFineHeight_17" << "End Buffer Distance : ";
    QTest::newRow("head boards") << "q_lbFineHeight_18" << "Head Board Number: ";
    QTest::newRow("print resolution") << "q_lbFineHeight_10" << "Print Resolution: ";
    QTest::newRow("fire frequency") << "q_lbFireFreq" << "Fire Freq(Hz):";
    QTest::newRow("board 2") << "q_lbBoard2" << "Port Selection of Adapter Board2:";
    QTest::newRow("tips") << "q_lbTips" << "";
    QTest::newRow("colour mode notice") << "q_lbColorMode" << "";
}

// Labels are compared through QLabel::text. Any other named widget is taken to be a button, such
// as a radio or check box, and compared through QAbstractButton::text.
void TestFactoryForm::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget* w = W<QWidget>(name);
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QAbstractButton*>(w)->text(), text);
}

// Neither encoder starts checked. Clicking one unchecks the other. Clicking the already checked
// grating button again must leave it checked rather than toggle it off.
void TestFactoryForm::encoderChoiceIsExclusive()
{
    QRadioButton* grating = W<QRadioButton>("q_ckUseGrateEncoder");
    QRadioButton* servo = W<QRadioButton>("q_ckUseServoEncoder");
    QVERIFY(!grating->isChecked() && !servo->isChecked());
    servo->click();
    QVERIFY(servo->isChecked() && !grating->isChecked());
    grating->click();
    QVERIFY(grating->isChecked() && !servo->isChecked());
    grating->click();
    QVERIFY(grating->isChecked());
}

// The Tab order the form must keep, from the colour mode list to the Save button.
void TestFactoryForm::focusChain()
{
    const QStringList expected = {
        "q_comBoxColorMode", "pushBtn_ColorMode_Set", "q_sbFireFreq", "pushBtn_FireFreq_Set", "q_comBoxColorDeep",
        "q_comBoxSmall", "q_comBoxMiddle", "q_comBoxLarge", "pushBtn_ColorDeep_Set", "q_ckUseGrateEncoder",
        "q_ckUseServoEncoder", "q_ckCarOnTheRight", "q_ckSupportZaxisMeasure", "q_comBoxColor", "q_comBoxGroup",
        "q_sbWidth", "q_comBoxHeadType", "q_comBoxWhiteNumber", "q_ckPort2_1", "q_ckPort2_2", "q_ckPort2_3",
        "q_ckPort2_4", "q_ckPort1", "q_ckPort2", "q_ckPort3", "q_ckPort4", "q_comBoxTopologicalMode",
        "q_sbHeadBoardNumber", "q_sbPlatformDistanceX", "q_sbPrintResolution", "q_sbPlatformDistanceY",
        "q_sbYResolution", "q_sbMaximumDeviatonPosition", "q_comBoxGratingResolution", "q_sbZDefaultLocation",
        "q_sbOriginEndBufferDistance", "q_sbEndBufferDistance", "Btn_SaveParam"};
    QStringList chain;
    // Walks the focus chain starting after the page and stops on returning to the page, or on a
    // null link.
    for (QWidget* w = m_page->nextInFocusChain(); w && w != m_page.get(); w = w->nextInFocusChain()) {
        // Widgets without Tab focus, or not named in the list, are skipped, so only the listed
        // widgets' relative order is tested. A listed widget that is absent from the chain, or
        // loses Tab focus, makes the collected list shorter and fails the comparison.
        if ((w->focusPolicy() & Qt::TabFocus) && expected.contains(w->objectName()))
            chain << w->objectName();
    }
    QCOMPARE(chain, expected);
}

void TestFactoryForm::areasKeepTheirPlaces()
{
    QCOMPARE(m_page->objectName(), QStringLiteral("tab_factoryConfiguration_Konica"));
    QCOMPARE(m_page->minimumSize(), QSize(929, 730));
    QCOMPARE(m_page->font().pointSize(), 10);
    // The same geometries are required at three sizes, one of them the minimum size. The areas
    // therefore sit at fixed places and do not stretch or move with the page.
    for (const QSize& size : {QSize(1405, 862), QSize(1800, 1000), QSize(929, 730)}) {
        m_page->resize(size);
        // The page is shown so that its layouts are applied before any geometry is read.
        m_page->show();
        QCOMPARE(W<QWidget>("layoutWidget1")->geometry(), QRect(9, 9, 725, 693));
        QCOMPARE(W<QGroupBox>("groupBox_ColorMode")->geometry(), QRect(743, 10, 321, 80));
        QCOMPARE(W<QGroupBox>("groupBox")->geometry(), QRect(743, 100, 331, 141));
        // geometry() is relative to the widget's parent, so 10,30 is measured inside
        // layoutWidget's own parent, not from the page's corner.
        QCOMPARE(W<QWidget>("layoutWidget")->geometry(), QRect(10, 30, 311, 101));
    }
    QCOMPARE(W<QGroupBox>("q_gbFactorySetting")->title(), QStringLiteral("Factory Settings"));
    QCOMPARE(W<QGroupBox>("q_gbExtendSet")->title(), QStringLiteral("Extended Settings"));
}

// The button must be fixed at exactly 100 by 48.
void TestFactoryForm::saveButton()
{
    QPushButton* save = W<QPushButton>("Btn_SaveParam");
    QCOMPARE(save->text(), QStringLiteral("Save"));
    QCOMPARE(save->minimumSize(), QSize(100, 48));
    QCOMPARE(save->maximumSize(), QSize(100, 48));
    QCOMPARE(save->font().pointSize(), 12);
    QVERIFY(!save->font().bold());
    const QString sheet = save->styleSheet();
    // The style sheet must name each of the four state images, the pressed-while-hovered state and
    // the colour. QVERIFY2 reports the first part that is missing.
    for (const char* part : {":/background/bt2.png", ":/background/bt2_hover.png", ":/background/bt2_press.png",
                             ":/background/bt2_disable.png", "QPushButton:pressed:hover", "#00CC00"})
        QVERIFY2(sheet.contains(QLatin1String(part)), part);
}

QTEST_MAIN(TestFactoryForm)
#include "tst_factory_form.moc"
