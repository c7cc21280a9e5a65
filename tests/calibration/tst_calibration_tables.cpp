// The Calibration tab's offset, vertical and overlap tables with the real settings store: the
// columns and headers each head and colour configuration gives, what a typed cell stores, and
// configurations the tables cannot show.

#include "CalibrationTestSupport.h"
#include "ProgramFixture.h"
#include "QPrinterParamSetting_Konica.h"
#include "RewriteCounter.h"
#include "Typing.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The head and colour configuration of a test. The colour mode sets heads, rows, whites and
// varnishes when the store loads, so these are set afterwards; pieces per head and channel
// colours are read only, so they are written into the files before the load.
struct Config
{
    int colours = 4;
    int whites = 0;
    int varnishes = 0;
    int heads = 8;
    int pieces = 1;
    int headRows = 1;
    int type = 0;
    int firstChannelColour = 0;
};

// Sets up one test. The fixture's callback seeds the files before the store loads. The body then
// applies the configuration to the store before the page exists, so Initialize builds its tables
// from that configuration.
struct TableRig
{
    explicit TableRig(const Config& c)
        : fixture([c](const QString& folder) {
              // Every entry shows its own index, so a cell tells which entry it holds.
              QMap<QPair<QString, QString>, QString> values;
              // The seeded range is entries 0 to 63. That matches the limit in
              // configurationsThatDoNotFit, where 64 offset entries fit and 65 do not.
              for (int i = 0; i < 64; ++i) {
                  const QString horizon = QStringLiteral("SCalibrationHorizonSetting");
                  values[qMakePair(horizon, QStringLiteral("XLeftArray%1").arg(i))] = QString::number(i);
                  // Right offsets are the negated index, so a right cell can never be taken for
                  // its left neighbour. offsetColumns builds the expected right row by negating
                  // the left one.
                  values[qMakePair(horizon, QStringLiteral("XRightArray%1").arg(i))] = QString::number(-i);
                  // Vertical entries are 100 plus the index, so they differ from any offset value.
                  // For example, entry 5 holds 105, which the overlap cell checks expect after a
                  // rejected input.
                  values[qMakePair(QStringLiteral("SCalibrationSetting"), QStringLiteral("nVerticalArray%1").arg(i))] =
                      QString::number(100 + i);
              }
              // PieceOfHead and CalibrateType go into the NQ group of printer.ini. The channel
              // count goes in as SBoardSetting m_nColorNum.
              values[qMakePair(QStringLiteral("NQ"), QStringLiteral("PieceOfHead"))] = QString::number(c.pieces);
              values[qMakePair(QStringLiteral("NQ"), QStringLiteral("CalibrateType"))] = QString::number(c.type);
              values[qMakePair(QStringLiteral("SBoardSetting"), QStringLiteral("m_nColorNum"))] = QString::number(c.colours);
              EditIni(PrinterIni(folder), values);
              // Only the first channel's colour code of colour mode 0 is changed. An unknown code
              // such as 40 then shows as "?" in that channel's header.
              EditIni(folder + QStringLiteral("/ini/Model06/colormodecfg.ini"),
                      {{qMakePair(QStringLiteral("Mode0"), QStringLiteral("ColorOfChannel0")), QString::number(c.firstChannelColour)}});
          })
    {
        QPrinterCfgParam* store = fixture.store();
        // Without a store no page is made, and result stays -1.
        if (!store)
            return;
        store->set_WhiteNum(c.whites);
        store->set_VarnishNum(c.varnishes);
        store->set_HeadCount(c.heads);
        store->set_HeadRows(c.headRows);
        // The page is made only after the store holds the head count, rows, whites and varnishes.
        // Initialize reads them when it builds the tables.
        page = std::make_unique<QPrinterParamSetting_Konica>(nullptr);
        // Initialize returns 0 even when a table cannot show the configuration;
        // configurationsThatDoNotFit relies on this. It returns 202 when there is no store.
        result = page->Initialize();
        // The page is shown so that cells can be typed into and isVisible on the overlap group
        // reports true.
        page->show();
    }
    // Widgets are looked up by object name; findChild gives null for an unknown name.
    QTableWidget* table(const QString& name) const { return page->findChild<QTableWidget*>(name); }
    QComboBox* combo(const char* name) const { return page->findChild<QComboBox*>(QLatin1String(name)); }
    QString ini() const { return PrinterIni(fixture.path()); }

    ProgramFixture fixture;
    std::unique_ptr<QPrinterParamSetting_Konica> page;
    // Stays -1 until Initialize runs.
    int result = -1;
};

// A column without a header item gives an empty string, so the list always has one entry per
// column.
QStringList HorizontalHeaders(QTableWidget* table)
{
    QStringList headers;
    for (int i = 0; i < table->columnCount(); ++i)
        headers << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
    return headers;
}

// An empty cell gives an empty string, keeping one text per column.
QStringList RowTexts(QTableWidget* table, int row)
{
    QStringList texts;
    for (int i = 0; i < table->columnCount(); ++i)
        texts << (table->item(row, i) ? table->item(row, i)->text() : QString());
    return texts;
}

} // namespace

class TestCalibrationTables : public QObject
{
    Q_OBJECT

private slots:
    void cellChecks_data();
    void cellChecks();
    void offsetColumns_data();
    void offsetColumns();
    void channelColumns_data();
    void channelColumns();
    void overlapRows();
    void shippedModel();
    void configurationsThatDoNotFit_data();
    void configurationsThatDoNotFit();
    void typeAndColourChoice();
    void withoutStoreStaysDisabled();
};

void TestCalibrationTables::cellChecks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");

    // Shipped bounds: Min -128, Max 127. Column 3 of the offset table holds entry 3.
    const QString h = QStringLiteral("SCalibrationHorizonSetting");
    const QString v = QStringLiteral("SCalibrationSetting");
    QTest::newRow("left offset") << "q_tableOffset" << 0 << 3 << "12" << "12" << h << "XLeftArray3" << 12;
    QTest::newRow("right offset") << "q_tableOffset" << 1 << 3 << "-7" << "-7" << h << "XRightArray3" << -7;
    QTest::newRow("Min") << "q_tableOffset" << 0 << 3 << "-128" << "-128" << h << "XLeftArray3" << -128;
    QTest::newRow("Max") << "q_tableOffset" << 0 << 3 << "127" << "127" << h << "XLeftArray3" << 127;
    // -129 is one below Min, so the cell falls back to the seeded 3 and nothing is written.
    QTest::newRow("below Min") << "q_tableOffset" << 0 << 3 << "-129" << "3" << h << "XLeftArray3" << 3;
    QTest::newRow("above Max") << "q_tableOffset" << 0 << 3 << "128" << "3" << h << "XLeftArray3" << 3;
    QTest::newRow("not a number") << "q_tableOffset" << 0 << 3 << "1a" << "3" << h << "XLeftArray3" << 3;
    // An empty cell is rejected like any other invalid text; the right row shows its seeded -3
    // again.
    QTest::newRow("empty") << "q_tableOffset" << 1 << 3 << "" << "-3" << h << "XRightArray3" << -3;
    // Leading zeros are accepted, and the cell shows the number as stored, 7.
    QTest::newRow("leading zeros") << "q_tableOffset" << 0 << 3 << "007" << "7" << h << "XLeftArray3" << 7;
    // The text is too large for an int and is rejected; the seeded 3 stays.
    QTest::newRow("huge") << "q_tableOffset" << 0 << 3 << "99999999999" << "3" << h << "XLeftArray3" << 3;
    // The vertical values themselves lie outside Min..Max here (100 + entry).
    QTest::newRow("vertical") << "q_tableVertical" << 0 << 2 << "9" << "9" << v << "nVerticalArray2" << 9;
    // 300 is above Max, so the cell returns to the seeded 102.
    QTest::newRow("vertical above Max") << "q_tableVertical" << 0 << 2 << "300" << "102" << v << "nVerticalArray2" << 102;
    // Four channels: overlap row 0, column 1 is entry 4 x 1 + 1.
    QTest::newRow("overlap") << "q_tableOverlap" << 0 << 1 << "-11" << "-11" << v << "nVerticalArray5" << -11;
    // "--1" is not a number; entry 5 keeps its seeded 105.
    QTest::newRow("overlap not a number") << "q_tableOverlap" << 0 << 1 << "--1" << "105" << v << "nVerticalArray5" << 105;
}

void TestCalibrationTables::cellChecks()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(int, stored);

    Config config;
    // Two head rows give the overlap table one row; with one row it has none.
    config.headRows = 2;
    TableRig rig(config);
    QVERIFY(rig.fixture.ok());
    QCOMPARE(rig.result, 0);
    // Read before typing, so the expected rewrite count can compare the stored value with it.
    const QString before = IniValue(rig.ini(), group, key);
    RewriteCounter rewrites(QFileInfo(rig.ini()).absolutePath(), QStringLiteral("printer.ini"));
    // The first take drops anything counted during set-up, so the later take counts only rewrites
    // caused by the typed cell.
    rewrites.take();

    QVERIFY(TypeInCell(rig.table(table), row, column, typed));

    QCOMPARE(rig.table(table)->item(row, column)->text(), shown);
    QCOMPARE(IniValue(rig.ini(), group, key).toInt(), stored);
    // Only a changed valid value is written, once.
    QCOMPARE(rewrites.take(), before.toInt() == stored ? 0 : 1);
}

// Headers are a 1-based piece number with the colour of its channel. The left row shows which
// entry each column edits.
void TestCalibrationTables::offsetColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("heads");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("firstChannelColour");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("left");

    // The shipped colour mode: channels C, M, Y, K, W1, V1.
    QTest::newRow("all, one piece per head") << 0 << 1 << 6 << 0 << 0
        << QStringList{"1(C)", "2(M)", "3(Y)", "4(K)", "5(W1)", "6(V1)"} << QStringList{"0", "1", "2", "3", "4", "5"};
    // Two heads of two pieces give four columns, and each head's two pieces take that head's
    // colour.
    QTest::newRow("all, two pieces per head") << 0 << 2 << 2 << 0 << 0
        << QStringList{"1(C)", "2(C)", "3(M)", "4(M)"} << QStringList{"0", "1", "2", "3"};
    // Type 2 gives one column per head, its last piece. Head 1 shows piece 4, entry 3; 8 heads of
    // 4 pieces end at entry 31. Heads 7 and 8, past the six channels, are labelled C.
    QTest::newRow("fast, four pieces") << 2 << 4 << 8 << 0 << 0
        << QStringList{"4(C)", "8(M)", "12(Y)", "16(K)", "20(W1)", "24(V1)", "28(C)", "32(C)"}
        << QStringList{"3", "7", "11", "15", "19", "23", "27", "31"};
    // Type 1 with colour 2 (Y), 4 colours and 4 pieces. The columns are entries 2 × 4 = 8 to 11,
    // then (2 + 4) × 4 = 24 to 27.
    QTest::newRow("colour 2, four pieces") << 1 << 4 << 8 << 2 << 0
        << QStringList{"9(Y)", "10(Y)", "11(Y)", "12(Y)", "25(Y)", "26(Y)", "27(Y)", "28(Y)"}
        << QStringList{"8", "9", "10", "11", "24", "25", "26", "27"};
    QTest::newRow("unknown colour code") << 2 << 1 << 2 << 0 << 40 << QStringList{"1(?)", "2(M)"} << QStringList{"0", "1"};
}

void TestCalibrationTables::offsetColumns()
{
    QFETCH(int, type);
    QFETCH(int, pieces);
    QFETCH(int, heads);
    QFETCH(int, colour);
    QFETCH(int, firstChannelColour);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, left);

    Config config;
    config.type = type;
    config.pieces = pieces;
    config.heads = heads;
    config.firstChannelColour = firstChannelColour;
    TableRig rig(config);
    QVERIFY(rig.fixture.ok());
    // The colour choice only changes the table under type 1; setting its index rebuilds the offset
    // columns.
    if (type == 1)
        rig.combo("q_comboCaliColor")->setCurrentIndex(colour);
    QTableWidget* table = rig.table(QStringLiteral("q_tableOffset"));
    QCOMPARE(HorizontalHeaders(table), headers);
    QCOMPARE(RowTexts(table, 0), left);
    QStringList right;
    for (const QString& value : left)
        right << QString::number(-value.toInt());
    QCOMPARE(RowTexts(table, 1), right);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("Left Offset"));
    QCOMPARE(table->verticalHeaderItem(1)->text(), QStringLiteral("Right Offset"));
    // The first column's width is fixed at 50.
    QCOMPARE(table->columnWidth(0), 50);

    // An edit of the last column goes to the entry it shows.
    const int entry = left.last().toInt();
    QVERIFY(TypeInCell(table, 0, table->columnCount() - 1, QStringLiteral("-50")));
    QCOMPARE(IniValue(rig.ini(), QStringLiteral("SCalibrationHorizonSetting"), QStringLiteral("XLeftArray%1").arg(entry)),
             QStringLiteral("-50"));
}

// Whites take channels 4 and 5 and varnishes 6 and 7, whatever the counts. With one white and one
// varnish, the headers jump from 4(W1) to 6(V1).
void TestCalibrationTables::channelColumns_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("whites");
    QTest::addColumn<int>("varnishes");
    QTest::addColumn<QStringList>("headers");

    QTest::newRow("four colours") << 4 << 0 << 0 << QStringList{"0(Y)", "1(M)", "2(C)", "3(K)"};
    QTest::newRow("two whites") << 4 << 2 << 0 << QStringList{"0(Y)", "1(M)", "2(C)", "3(K)", "4(W1)", "5(W2)"};
    QTest::newRow("varnish, no white") << 4 << 0 << 2 << QStringList{"0(Y)", "1(M)", "2(C)", "3(K)", "6(V1)", "7(V2)"};
    QTest::newRow("one white, one varnish") << 4 << 1 << 1 << QStringList{"0(Y)", "1(M)", "2(C)", "3(K)", "4(W1)", "6(V1)"};
    QTest::newRow("one white, two varnishes")
        << 4 << 1 << 2 << QStringList{"0(Y)", "1(M)", "2(C)", "3(K)", "4(W1)", "6(V1)", "7(V2)"};
    QTest::newRow("two whites, two varnishes")
        << 4 << 2 << 2 << QStringList{"0(Y)", "1(M)", "2(C)", "3(K)", "4(W1)", "5(W2)", "6(V1)", "7(V2)"};
}

void TestCalibrationTables::channelColumns()
{
    QFETCH(int, colours);
    QFETCH(int, whites);
    QFETCH(int, varnishes);
    QFETCH(QStringList, headers);

    Config config;
    config.colours = colours;
    config.whites = whites;
    config.varnishes = varnishes;
    // Two head rows make the overlap table have exactly one row, checked below.
    config.headRows = 2;
    TableRig rig(config);
    QVERIFY(rig.fixture.ok());
    QTableWidget* vertical = rig.table(QStringLiteral("q_tableVertical"));
    QTableWidget* overlap = rig.table(QStringLiteral("q_tableOverlap"));
    QCOMPARE(HorizontalHeaders(vertical), headers);
    QCOMPARE(HorizontalHeaders(overlap), headers);
    QCOMPARE(overlap->rowCount(), 1);
    QCOMPARE(vertical->verticalHeaderItem(0)->text(), QStringLiteral("Vertical"));

    // Column k shows entry k, whatever its header says.
    const int n = headers.size();
    QStringList expected;
    for (int k = 0; k < n; ++k)
        expected << QString::number(100 + k);
    QCOMPARE(RowTexts(vertical, 0), expected);
    // With one white and one varnish there are six columns. The last header reads 6(V1), yet the
    // typed value lands in entry 5.
    QVERIFY(TypeInCell(vertical, 0, n - 1, QStringLiteral("-5")));
    QCOMPARE(IniValue(rig.ini(), QStringLiteral("SCalibrationSetting"), QStringLiteral("nVerticalArray%1").arg(n - 1)),
             QStringLiteral("-5"));
}

void TestCalibrationTables::overlapRows()
{
    Config config;
    // Four head rows give three overlap rows, one between each pair of neighbouring rows.
    config.headRows = 4;
    TableRig rig(config);
    QTableWidget* overlap = rig.table(QStringLiteral("q_tableOverlap"));
    QCOMPARE(overlap->rowCount(), 3);
    // Only the first two rows get header items, and the first keeps its trailing spaces.
    QCOMPARE(overlap->verticalHeaderItem(0)->text(), QStringLiteral("Group1-2  "));
    QCOMPARE(overlap->verticalHeaderItem(1)->text(), QStringLiteral("Group2-3"));
    QVERIFY(!overlap->verticalHeaderItem(2));
    // Row r holds entries 4 (r + 1) to 4 (r + 1) + 3.
    QCOMPARE(RowTexts(overlap, 2), (QStringList{"112", "113", "114", "115"}));
    // Row 2, column 3 is entry 4 × 3 + 3 = 15.
    QVERIFY(TypeInCell(overlap, 2, 3, QStringLiteral("1")));
    QCOMPARE(IniValue(rig.ini(), QStringLiteral("SCalibrationSetting"), QStringLiteral("nVerticalArray15")),
             QStringLiteral("1"));

    // isVisible is true here because the page was shown in the rig.
    QVERIFY(rig.page->findChild<QWidget*>(QStringLiteral("q_gbOverlap"))->isVisible());

    // One row of heads has nothing to overlap: the group is not shown.
    Config single;
    single.headRows = 1;
    TableRig one(single);
    QCOMPARE(one.table(QStringLiteral("q_tableOverlap"))->rowCount(), 0);
    QVERIFY(one.page->findChild<QWidget*>(QStringLiteral("q_gbOverlap"))->isHidden());
}

// The model as shipped, nothing changed: every channel once, by its name, with its cells.
void TestCalibrationTables::shippedModel()
{
    // No configuration is applied: the fixture's files and store are used as they come.
    ProgramFixture fixture;
    QVERIFY(fixture.ok());
    QPrinterParamSetting_Konica page(nullptr);
    QCOMPARE(page.Initialize(), 0);
    page.show();

    const QStringList channels{"0(Y)", "1(M)", "2(C)", "3(K)", "4(W1)", "6(V1)"};
    QTableWidget* vertical = page.findChild<QTableWidget*>(QStringLiteral("q_tableVertical"));
    QCOMPARE(HorizontalHeaders(vertical), channels);
    QCOMPARE(vertical->rowCount(), 1);
    // Every vertical entry of the shipped file is 0; one cell per channel is expected.
    QCOMPARE(RowTexts(vertical, 0), QVector<QString>(channels.size(), QStringLiteral("0")).toList());

    // One piece per head, one head per channel, in the colour mode's channel order.
    QTableWidget* offset = page.findChild<QTableWidget*>(QStringLiteral("q_tableOffset"));
    QCOMPARE(HorizontalHeaders(offset), (QStringList{"1(C)", "2(M)", "3(Y)", "4(K)", "5(W1)", "6(V1)"}));
    QCOMPARE(RowTexts(offset, 0), QVector<QString>(6, QStringLiteral("0")).toList());
    QCOMPARE(RowTexts(offset, 1), QVector<QString>(6, QStringLiteral("0")).toList());

    // Colour calibration offers the four colours, without white and varnish.
    QComboBox* colours = page.findChild<QComboBox*>(QStringLiteral("q_comboCaliColor"));
    QStringList names;
    for (int i = 0; i < colours->count(); ++i)
        names << colours->itemText(i);
    QCOMPARE(names, (QStringList{"C", "M", "Y", "K"}));

    // The shipped heads stand in one row: no overlap to correct.
    QCOMPARE(page.findChild<QTableWidget*>(QStringLiteral("q_tableOverlap"))->rowCount(), 0);
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("q_gbOverlap"))->isHidden());
}

// Each row says which of the three tables can show the configuration. A table that cannot show it
// is left without columns.
void TestCalibrationTables::configurationsThatDoNotFit_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("heads");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("headRows");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("offsetFits");
    QTest::addColumn<bool>("verticalFits");
    QTest::addColumn<bool>("overlapFits");

    // Nine channels are too many for every table, including those that do not depend on heads.
    QTest::newRow("nine channels") << 9 << 8 << 1 << 2 << 0 << false << false << false;
    // 65 heads of one piece need 65 offset entries, one past the 64 that fit; vertical and overlap
    // are unaffected.
    QTest::newRow("65 offset entries") << 4 << 65 << 1 << 2 << 0 << false << true << true;
    // Type 2 with 17 heads of 4 pieces reaches entry 67.
    QTest::newRow("17 heads of four pieces") << 4 << 17 << 4 << 2 << 2 << false << true << true;
    QTest::newRow("no pieces") << 4 << 8 << 0 << 2 << 0 << false << true << true;
    // Calibration type 3 is none of 0, 1 or 2, so the offset table has no layout for it.
    QTest::newRow("unknown calibration type") << 4 << 8 << 1 << 2 << 3 << false << true << true;
    // 8 channels × 9 head rows = 72 overlap entries; 8 rows give exactly 64 and fit, as the next
    // row shows.
    QTest::newRow("72 overlap entries") << 8 << 8 << 1 << 9 << 0 << true << true << false;
    QTest::newRow("64 overlap entries") << 8 << 8 << 1 << 8 << 0 << true << true << true;
    // 16 heads × 4 pieces = 64 entries, exactly the limit.
    QTest::newRow("64 offset entries") << 4 << 16 << 4 << 2 << 0 << true << true << true;
}

void TestCalibrationTables::configurationsThatDoNotFit()
{
    QFETCH(int, colours);
    QFETCH(int, heads);
    QFETCH(int, pieces);
    QFETCH(int, headRows);
    QFETCH(int, type);
    QFETCH(bool, offsetFits);
    QFETCH(bool, verticalFits);
    QFETCH(bool, overlapFits);

    Config config;
    config.colours = colours;
    config.heads = heads;
    config.pieces = pieces;
    config.headRows = headRows;
    config.type = type;
    TableRig rig(config);
    QVERIFY(rig.fixture.ok());
    // Initialize succeeds even when a table does not fit.
    QCOMPARE(rig.result, 0);
    // Each table is built again directly; 202 marks a configuration it cannot show.
    QCOMPARE(rig.page->InitOffsetTable(type, 0), offsetFits ? 0 : 202);
    QCOMPARE(rig.page->InitVerticalTable(), verticalFits ? 0 : 202);
    QCOMPARE(rig.page->InitOverlapTable(), overlapFits ? 0 : 202);
    QCOMPARE(rig.table(QStringLiteral("q_tableOffset"))->columnCount() == 0, !offsetFits);
    QCOMPARE(rig.table(QStringLiteral("q_tableVertical"))->columnCount() == 0, !verticalFits);
    QCOMPARE(rig.table(QStringLiteral("q_tableOverlap"))->columnCount() == 0, !overlapFits);
}

void TestCalibrationTables::typeAndColourChoice()
{
    Config config;
    config.pieces = 2;
    config.heads = 4;
    TableRig rig(config);
    QComboBox* type = rig.combo("q_comboCaliType");
    QComboBox* colour = rig.combo("q_comboCaliColor");
    QTableWidget* offset = rig.table(QStringLiteral("q_tableOffset"));
    // Under type 0 no colour choice is shown.
    QVERIFY(colour->isHidden());
    // Only the four colours are offered, ending with K.
    QCOMPARE(colour->count(), 4);
    QCOMPARE(colour->itemText(3), QStringLiteral("K"));
    RewriteCounter rewrites(QFileInfo(rig.ini()).absolutePath(), QStringLiteral("printer.ini"));
    rewrites.take();

    // Choosing type 1 shows the colour choice and its label and writes CalibrateType at once.
    type->setCurrentIndex(1);
    QVERIFY(!colour->isHidden());
    QVERIFY(!rig.page->findChild<QLabel*>(QStringLiteral("q_lbColor"))->isHidden());
    QCOMPARE(IniValue(rig.ini(), QStringLiteral("NQ"), QStringLiteral("CalibrateType")), QStringLiteral("1"));
    // Colour 1 of four colours, two pieces: entries 2, 3, then 10, 11.
    colour->setCurrentIndex(1);
    // The chosen colour index is kept in the store as the calibration sub-type.
    QCOMPARE(rig.fixture.store()->getCalibrationSubType(), 1);
    QCOMPARE(RowTexts(offset, 0), (QStringList{"2", "3", "10", "11"}));

    type->setCurrentIndex(0);
    QVERIFY(colour->isHidden());
    // Back under type 0, all 4 heads × 2 pieces show again as 8 columns.
    QCOMPARE(offset->columnCount(), 8);
    QCOMPARE(IniValue(rig.ini(), QStringLiteral("NQ"), QStringLiteral("CalibrateType")), QStringLiteral("0"));
    // Two type changes, and the rebuilt tables wrote nothing of their own.
    QCOMPARE(rewrites.take(), 2);
}

void TestCalibrationTables::withoutStoreStaysDisabled()
{
    ProgramFixture fixture;
    // An id for which no store is found makes Initialize fail with 202 and leaves the page
    // disabled.
    g_nPrinterId = 999;
    QPrinterParamSetting_Konica page(nullptr);
    QCOMPARE(page.Initialize(), 202);
    // Restored before any check, so a failing check cannot leave the global id changed for later
    // tests.
    g_nPrinterId = kTestPrinterId;
    QVERIFY(!page.isEnabled());
    QCOMPARE(page.findChild<QTableWidget*>(QStringLiteral("q_tableOffset"))->columnCount(), 12);
}

QTEST_MAIN(TestCalibrationTables)
#include "tst_calibration_tables.moc"
