// The Print Heads tab driven as an operator would, against the engine and the simulated board:
// the tables for the heads the board reports, edited cells in printer.ini, voltages and set
// temperatures reaching the board's records, refreshes that store nothing, and waveform
// downloads.

#include "EngineProtocol.h"
#include "MachineRig.h"
#include "QHeadparameter_Konica.h"
#include "Typing.h"

#include <QComboBox>
#include <QMainWindow>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// Returns what follows the first "key=" at the start of any trimmed line, whatever its section;
// empty when the key is absent. "cVoltage6=1.5000" gives "1.5000".
QString IniValue(const QByteArray& text, const QString& key)
{
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// printer.ini with key=value in place of the shipped line.
std::function<QByteArray(const QByteArray&)> WithKey(const QByteArray& key, const QByteArray& value)
{
    // Each line whose trimmed text starts with key= is replaced whole, losing its indentation; a
    // key not in the file leaves the text as it was.
    return [key, value](const QByteArray& text) {
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray& line : lines)
            if (line.trimmed().startsWith(key + "="))
                line = key + "=" + value;
        // Joined with the same separator, so a trailing newline survives as the final empty piece.
        return lines.join('\n');
    };
}

// One text per column or row; a missing header item counts as empty so positions stay aligned.
QStringList Headers(QTableWidget* table, Qt::Orientation orientation)
{
    QStringList texts;
    const int n = orientation == Qt::Horizontal ? table->columnCount() : table->rowCount();
    for (int i = 0; i < n; ++i) {
        QTableWidgetItem* item = orientation == Qt::Horizontal ? table->horizontalHeaderItem(i)
                                                                : table->verticalHeaderItem(i);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

QString Cell(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// The row labels of a voltage table for k channels per head: k adjust rows, then k base rows.
QStringList VoltageLabels(int k)
{
    // For k = 2: "Adjust Voltage", "", "Base Voltage", "".
    QStringList labels;
    for (int r = 0; r < 2 * k; ++r)
        labels << (r == 0 ? QStringLiteral("Adjust Voltage") : r == k ? QStringLiteral("Base Voltage") : QString());
    return labels;
}

// A board state file whose head records are the first-run ones as damaged by change: the board
// answers them as they stand.
jpsim::Config DamagedHeads(const QString& path, const std::function<void(std::vector<_REALTIME_INFO>&)>& change)
{
    // Resets the simulated board and gives it the full number of heads before their first-run
    // records are taken.
    jpsim::reset();
    jpsim::setHeads(JP_MAX_HEADS);
    std::vector<_REALTIME_INFO> heads = jpsim::heads();
    change(heads);
    // The records' raw bytes, all heads in order.
    const QByteArray bytes(reinterpret_cast<const char*>(heads.data()), int(heads.size() * sizeof(_REALTIME_INFO)));
    // A file that cannot be written leaves the board's own heads, which the test then finds.
    WriteBytes(path, "heads=" + bytes.toHex() + "\n");
    jpsim::Config board;
    // The returned config points the rig at this file.
    board.statePath = path.toStdString();
    return board;
}

} // namespace

class TestMachineHeads : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void tables_data();
    void tables();
    void cells_data();
    void cells();
    void cellsTheFileDidNotTake_data();
    void cellsTheFileDidNotTake();
    void voltagesReachTheBoard();
    void voltageRead_data();
    void voltageRead();
    void nonFiniteValues_data();
    void nonFiniteValues();
    void refreshStoresNothing();
    void temperatures();
    void waveform_data();
    void waveform();

private:
    void start(const std::function<QByteArray(const QByteArray&)>& edit = nullptr,
               const std::function<void()>& beforePage = nullptr, const jpsim::Config& board = jpsim::Config());
    QTableWidget* temperatureTable() const { return m_page->findChild<QTableWidget*>("q_tableTemperature"); }
    QTableWidget* voltageTable() const { return m_page->findChild<QTableWidget*>("q_tableVoltage"); }
    QLabel* label(const char* name) const { return m_page->findChild<QLabel*>(QLatin1String(name)); }
    void click(const char* name) { QTest::mouseClick(m_page->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); }

    std::unique_ptr<MachineRig> m_rig;
    QHeadparameter_Konica* m_page = nullptr;
    int m_nInit = -1;
};

void TestMachineHeads::cleanup()
{
    // The page is deleted first, while the window that holds it still exists.
    delete m_page;
    m_page = nullptr;
    m_rig.reset();
}

void TestMachineHeads::start(const std::function<QByteArray(const QByteArray&)>& edit,
                             const std::function<void()>& beforePage, const jpsim::Config& board)
{
    // The edit, when given, changes the text of printer.ini before the page reads it.
    m_rig.reset(new MachineRig(board, edit));
    QVERIFY(m_rig->ok());
    // Runs after the rig exists and before the page, so board changes are in place when Initialize
    // reads the heads.
    if (beforePage)
        beforePage();
    m_page = new QHeadparameter_Konica(m_rig->window());
    // Only the temperature ids, the voltage-to-waveform range, reserved 38, head info and wave
    // download pass the predicate.
    m_rig->attach(m_page, [](int id) {
        return id == WB_CMD_READ_TEMPERATURE || id == WB_CMD_WRITE_TEMPERATURE
            || (id >= WB_CMD_HEAD_VOLTAGE && id <= WB_CMD_WRITE_WAVEFORM) || id == WB_CMD_RESERVED_38
            || id == WB_CMD_READ_HEAD_INFO || id == WB_CMD_WRITE_WAVE;
    });
    // The tests expect 0 here on a normal start.
    m_nInit = m_page->Initialize();
    // The page in view; the form's own central widget, which holds the message panel the user
    // log writes to, stays with the window.
    QWidget* form = m_rig->window()->takeCentralWidget();
    form->setParent(m_rig->window());
    form->hide();
    // setCentralWidget gives the window ownership of the page; cleanup's delete removes it from
    // the window.
    m_rig->window()->setCentralWidget(m_page);
    m_rig->window()->show();
    // Waits until the window is exposed so clicks and cell edits reach the widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_rig->window()));
}

void TestMachineHeads::tables_data()
{
    QTest::addColumn<int>("boardHeads");
    QTest::addColumn<int>("reported"); // -1: as many as the board has
    QTest::addColumn<QByteArray>("pieces");
    QTest::addColumn<QByteArray>("colors");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("voltageRows");

    // Voltage rows are twice the channels per head: 4 channels give 8 rows.
    QTest::newRow("4 heads, 4 channels") << 4 << -1 << QByteArray("4") << QByteArray("6") << 4 << 8;
    QTest::newRow("3 heads of 6 configured, 1 channel") << 3 << -1 << QByteArray("1") << QByteArray("6") << 3 << 2;
    QTest::newRow("16 heads, 2 channels") << 16 << -1 << QByteArray("2") << QByteArray("6") << 16 << 4;
    // No heads: no columns, yet still 8 rows for 4 channels.
    QTest::newRow("no heads") << 0 << -1 << QByteArray("4") << QByteArray("6") << 0 << 8;
    // The board claims 40 heads but has 16; the columns follow the 16.
    QTest::newRow("board reports 40 heads") << 16 << 40 << QByteArray("4") << QByteArray("6") << 16 << 8;
    // 9 channels are shown as 4: 8 rows.
    QTest::newRow("9 channels per head") << 2 << -1 << QByteArray("9") << QByteArray("6") << 2 << 8;
    // 0 channels are shown as 1: 2 rows.
    QTest::newRow("no channels") << 2 << -1 << QByteArray("0") << QByteArray("6") << 2 << 2;
    // -1 marks the case where 9 colours make the page clear its tables instead of filling them.
    QTest::newRow("9 colours") << 4 << -1 << QByteArray("4") << QByteArray("9") << -1 << -1;
}

void TestMachineHeads::tables()
{
    QFETCH(int, boardHeads);
    QFETCH(int, reported);
    QFETCH(QByteArray, pieces);
    QFETCH(QByteArray, colors);
    QFETCH(int, columns);
    QFETCH(int, voltageRows);

    // Both keys are rewritten: PieceOfHead first, then m_nColorNum.
    start([&](const QByteArray& text) { return WithKey("m_nColorNum", colors)(WithKey("PieceOfHead", pieces)(text)); },
          [&] {
              QVERIFY(jpsim::setHeads(boardHeads));
              if (reported >= 0)
                  jpsim::reportHeadCount(reported);
              // Head 1's reading 35.26 is expected as "35.3" below.
              if (boardHeads > 1)
                  QVERIFY(jpsim::setHeadCurrentTemp(1, 35.26f));
          });
    // 0 is expected in every row, including the cleared one.
    QCOMPARE(m_nInit, 0);
    QTableWidget* temps = temperatureTable();
    QTableWidget* volts = voltageTable();
    if (columns < 0) {
        // Cleared: the form's counts, no cells and no header texts.
        QCOMPARE(temps->columnCount(), 12);
        QCOMPARE(Cell(temps, 0, 0), QStringLiteral("<none>"));
        QVERIFY(!temps->horizontalHeaderItem(0));
        QCOMPARE(Cell(volts, 0, 0), QStringLiteral("<none>"));
        return;
    }

    const std::vector<_REALTIME_INFO> heads = jpsim::heads();
    QStringList expected;
    // Each header is the column index with the head's name in brackets.
    for (int c = 0; c < columns; ++c)
        expected << QStringLiteral("%1(%2)").arg(c).arg(QString::fromUtf8(heads[size_t(c)].szHeadName));
    QCOMPARE(Headers(temps, Qt::Horizontal), expected);
    QCOMPARE(Headers(volts, Qt::Horizontal), expected);
    QCOMPARE(Headers(temps, Qt::Vertical), (QStringList{"Read", "Set"}));
    // k adjust rows, then k base rows.
    const int k = voltageRows / 2;
    QCOMPARE(volts->rowCount(), voltageRows);
    QCOMPARE(Headers(volts, Qt::Vertical), VoltageLabels(k));
    for (int c = 0; c < columns; ++c) {
        // Each temperature column is 65 wide; the set row shows 38.0 from the rig's printer.ini
        // and the read row is not editable.
        QCOMPARE(temps->columnWidth(c), 65);
        QCOMPARE(Cell(temps, 1, c), QStringLiteral("38.0"));
        QVERIFY(!(temps->item(0, c)->flags() & Qt::ItemIsEditable));
        for (int r = 0; r < voltageRows; ++r)
            QCOMPARE(Cell(volts, r, c), QStringLiteral("%1").arg(double(r < k ? heads[size_t(c)].fAdjustVoltage[r]
                                                                               : heads[size_t(c)].fBaseVoltage[r - k]),
                                                                 0, 'f', 1));
    }
    if (columns > 1)
        QCOMPARE(Cell(temps, 0, 1), QStringLiteral("35.3"));
}

void TestMachineHeads::cells_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key"); // empty: printer.ini unchanged
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("pieces");

    // Set temperatures 20 to 60, adjust voltages -5 to 5.
    QTest::newRow("set temperature") << "temperature" << 1 << 2 << "40" << "40.0" << "cTemperatureSet2" << "40.0000" << QByteArray("4");
    QTest::newRow("lowest set temperature") << "temperature" << 1 << 0 << "20" << "20.0" << "cTemperatureSet0" << "20.0000" << QByteArray("4");
    QTest::newRow("highest set temperature") << "temperature" << 1 << 3 << "60" << "60.0" << "cTemperatureSet3" << "60.0000" << QByteArray("4");
    // Rejected input puts back the 38.0 that was shown and stores nothing.
    QTest::newRow("set temperature too high") << "temperature" << 1 << 2 << "60.1" << "38.0" << "" << "" << QByteArray("4");
    QTest::newRow("set temperature not a number") << "temperature" << 1 << 2 << "abc" << "38.0" << "" << "" << QByteArray("4");
    QTest::newRow("set temperature emptied") << "temperature" << 1 << 2 << "" << "38.0" << "" << "" << QByteArray("4");
    QTest::newRow("set temperature infinite") << "temperature" << 1 << 2 << "inf" << "38.0" << "" << "" << QByteArray("4");
    // A value equal to the one shown is not stored again.
    QTest::newRow("set temperature as shown") << "temperature" << 1 << 2 << "38.00" << "38.0" << "" << "" << QByteArray("4");
    // The adjust voltage key index is column × k + row: head 1, row 2 with k = 4 gives cVoltage6.
    QTest::newRow("adjust voltage, row 2 of head 1") << "voltage" << 2 << 1 << "1.5" << "1.5" << "cVoltage6" << "1.5000" << QByteArray("4");
    // Below −5 is rejected; the cell returns to 0.0.
    QTest::newRow("adjust voltage too low") << "voltage" << 0 << 3 << "-5.5" << "0.0" << "" << "" << QByteArray("4");
    QTest::newRow("adjust voltage not a number") << "voltage" << 0 << 3 << "x1" << "0.0" << "" << "" << QByteArray("4");
    // With k = 4, row 5 is a base row: the text stays as typed but nothing is stored.
    QTest::newRow("base voltage row") << "voltage" << 5 << 0 << "3" << "3" << "" << "" << QByteArray("4");
    // One channel: row 0 of head 2 gives 2 × 1 + 0, cVoltage2.
    QTest::newRow("adjust voltage, one channel") << "voltage" << 0 << 2 << "1.5" << "1.5" << "cVoltage2" << "1.5000"
                                                 << QByteArray("1");
    // With k = 1, row 1 is already the base row.
    QTest::newRow("base voltage row, one channel") << "voltage" << 1 << 2 << "3" << "3" << "" << "" << QByteArray("1");
    // Two channels: row 1 of head 2 gives 2 × 2 + 1, cVoltage5.
    QTest::newRow("adjust voltage, two channels") << "voltage" << 1 << 2 << "-1.5" << "-1.5" << "cVoltage5" << "-1.5000"
                                                  << QByteArray("2");
    // With k = 2, row 2 is the first base row.
    QTest::newRow("base voltage row, two channels") << "voltage" << 2 << 0 << "3" << "3" << "" << "" << QByteArray("2");
}

void TestMachineHeads::cells()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QByteArray, pieces);

    start(WithKey("PieceOfHead", pieces));
    QTableWidget* t = table == "temperature" ? temperatureTable() : voltageTable();
    const QByteArray before = ReadBytes(m_rig->iniPath());
    // The row fails if the cell could not be typed into.
    QVERIFY(TypeInCell(t, row, column, typed));
    QCOMPARE(Cell(t, row, column), shown);
    const QByteArray after = ReadBytes(m_rig->iniPath());
    if (key.isEmpty())
        QCOMPARE(after, before);
    else
        QCOMPARE(IniValue(after, key), stored);
}

void TestMachineHeads::cellsTheFileDidNotTake_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("write"); // the button that sends the stored values to the board

    QTest::newRow("set temperature") << "temperature" << 1 << 2 << "40" << "q_btnWriteTemp";
    // Adjust voltage of head 1, row 0, sent with the voltage write button.
    QTest::newRow("adjust voltage") << "voltage" << 0 << 1 << "1.5" << "q_btnWriteVoltage";
}

// printer.ini made read-only after set-up: a typed cell is kept nowhere, shows the file's value
// again, one alarm says so, and writing the heads sends the board what the file holds.
void TestMachineHeads::cellsTheFileDidNotTake()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, write);

    start();
    QCOMPARE(m_nInit, 0);
    // Connected after start, so only alarms from the edit on are counted.
    QVector<QPair<int, QString>> alarms;
    connect(m_page, &QHeadparameter_Konica::signal_ErrorMessage, this,
            [&alarms](int level, QString text, QString) { alarms << qMakePair(level, text); });
    const bool temperature = table == "temperature";
    QTableWidget* t = temperature ? temperatureTable() : voltageTable();
    QLabel* result = label(temperature ? "q_lbTemperature" : "q_lbVoltage");
    const QString shown = Cell(t, row, column);
    const QString said = result->text();
    QPrinterCfgParam* store = m_rig->store();
    // With the shipped one channel per head, the voltage key for row 0 has the column's index.
    const double stored = temperature ? store->get_cTemperatureSet(column) : store->get_cVoltage(column);
    // The typed value must differ from the one shown; an unchanged entry would store nothing and
    // raise no alarm.
    QVERIFY(shown != QString::number(typed.toDouble(), 'f', 1));
    const QString ini = m_rig->iniPath();
    const QByteArray before = ReadBytes(ini);
    QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    QVERIFY(TypeInCell(t, row, column, typed));

    QCOMPARE(alarms, (QVector<QPair<int, QString>>{qMakePair(2, QStringLiteral("Failed to save the setting to printer.ini!"))}));
    QVERIFY(m_rig->logged(QStringLiteral("Failed to save the setting to printer.ini!")));
    // The result label keeps its earlier text; the failure shows only as the alarm.
    QCOMPARE(result->text(), said);
    QCOMPARE(Cell(t, row, column), shown);
    QCOMPARE(temperature ? store->get_cTemperatureSet(column) : store->get_cVoltage(column), stored);
    QCOMPARE(ReadBytes(ini), before);

    jpsim::clearJournal();
    click(qPrintable(write));
    QTRY_COMPARE_WITH_TIMEOUT(result->text(),
                              temperature ? QStringLiteral("Temperature writing is successfully.")
                                          : QStringLiteral("Voltage writing is successfully."),
                              kEventWaitMs);
    // One write to the board, carrying the stored value, not the typed one.
    QCOMPARE(int(Calls("SetRealTimeInfo2").size()), 1);
    const _REALTIME_INFO head = jpsim::heads()[size_t(column)];
    QCOMPARE(double(temperature ? head.fSetTemperature : head.fAdjustVoltage[row]), stored);
    // The write raised no further alarm.
    QCOMPARE(alarms.size(), 1);
}

void TestMachineHeads::voltagesReachTheBoard()
{
    // Two heads of four channels, base voltages the board holds.
    start(WithKey("PieceOfHead", "4"), [] {
        // Two heads of four channels.
        QVERIFY(jpsim::setHeads(2, 4));
        std::vector<_REALTIME_INFO> heads = jpsim::heads();
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 4; ++j)
                heads[size_t(i)].fBaseVoltage[j] = float(20 + i * 4 + j);
        // Base voltages 20 to 27: head i, channel j holds 20 + 4i + j.
        QCOMPARE(SetRealTimeInfo2(heads.data(), 2, JP_RT_BASE_VOLTAGE), 1);
    });
    QCOMPARE(m_nInit, 0);
    QTableWidget* volts = voltageTable();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            QVERIFY(TypeInCell(volts, j, i, QString::number(0.5 * (i * 4 + j) - 1.5)));
    // The base voltages the page shows now come from the store: 20 each in the shipped file.
    jpsim::clearJournal();
    click("q_btnWriteVoltage");
    // The label changes at once, before the board answers.
    QCOMPARE(label("q_lbVoltage")->text(), QStringLiteral("Writing Voltage adjust value..."));
    QCOMPARE(m_rig->sent.last().id, int(WB_CMD_WRITE_ADJUST_VOLTAGE));
    QTRY_COMPARE_WITH_TIMEOUT(label("q_lbVoltage")->text(), QStringLiteral("Voltage writing is successfully."), kEventWaitMs);
    std::vector<_REALTIME_INFO> board = jpsim::heads();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            QCOMPARE(double(board[size_t(i)].fAdjustVoltage[j]), 0.5 * (i * 4 + j) - 1.5);
    // All eight values went to the board in one call.
    QCOMPARE(int(Calls("SetRealTimeInfo2").size()), 1);

    // Base voltages the board holds, read into rows 4 to 7 of each head's column.
    std::vector<_REALTIME_INFO> heads = jpsim::heads();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            heads[size_t(i)].fBaseVoltage[j] = float(16 + i * 4 + j);
    QCOMPARE(SetRealTimeInfo2(heads.data(), 2, JP_RT_BASE_VOLTAGE), 1);
    click("q_btnReadVoltage");
    QCOMPARE(m_rig->sent.last().count, 6 * 4); // HeadCount 6, four values per head
    QTRY_COMPARE_WITH_TIMEOUT(label("q_lbVoltage")->text(), QStringLiteral("Voltage reading is successfully."), kEventWaitMs);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            QCOMPARE(Cell(volts, 4 + j, i), QStringLiteral("%1.0").arg(16 + i * 4 + j));

    // After a refresh the adjust voltages come back from the board into the same cells.
    m_page->slot_RefreshHeadUI();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            QCOMPARE(Cell(volts, j, i), QString::number(0.5 * (i * 4 + j) - 1.5, 'f', 1));
}

void TestMachineHeads::voltageRead_data()
{
    QTest::addColumn<QByteArray>("pieces"); // empty: as shipped
    QTest::addColumn<int>("k");

    // Without an edit the rig's printer.ini gives one channel per head.
    QTest::newRow("shipped model, one channel") << QByteArray() << 1;
    QTest::newRow("two channels") << QByteArray("2") << 2;
    QTest::newRow("four channels") << QByteArray("4") << 4;
}

void TestMachineHeads::voltageRead()
{
    QFETCH(QByteArray, pieces);
    QFETCH(int, k);

    start(pieces.isEmpty() ? nullptr : WithKey("PieceOfHead", pieces));
    QTableWidget* volts = voltageTable();
    QCOMPARE(Headers(volts, Qt::Vertical), VoltageLabels(k));
    // The board's base voltages change after the table was built: only the read shows them.
    std::vector<_REALTIME_INFO> heads = jpsim::heads();
    // The default board has four heads.
    QCOMPARE(int(heads.size()), 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            heads[size_t(i)].fBaseVoltage[j] = float(15.5 + 2 * i + 0.5 * j);
    QCOMPARE(SetRealTimeInfo2(heads.data(), 4, JP_RT_BASE_VOLTAGE), 1);

    click("q_btnReadVoltage");
    QCOMPARE(m_rig->sent.last().id, int(WB_CMD_READ_BASE_VOLTAGE));
    // 24 values are asked for whatever k is.
    QCOMPARE(m_rig->sent.last().count, 6 * 4); // HeadCount 6, four values per head
    QTRY_COMPARE_WITH_TIMEOUT(label("q_lbVoltage")->text(), QStringLiteral("Voltage reading is successfully."), kEventWaitMs);
    // The read leaves the row count at 2k.
    QCOMPARE(volts->rowCount(), 2 * k);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < k; ++j) {
            // After the read, adjust rows show 0.0 and base rows the board's values for the first
            // k channels only.
            QCOMPARE(Cell(volts, j, i), QStringLiteral("0.0"));
            QCOMPARE(Cell(volts, k + j, i), QString::number(15.5 + 2 * i + 0.5 * j, 'f', 1));
        }
    }
}

void TestMachineHeads::nonFiniteValues_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<float>("value");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Three places times three values: nine rows.
    for (const QString& what : {QStringLiteral("temperature"), QStringLiteral("base voltage"),
                                QStringLiteral("adjust voltage")}) {
        QTest::newRow(qPrintable(what + QStringLiteral(" not a number"))) << what << nan;
        QTest::newRow(qPrintable(what + QStringLiteral(" infinite"))) << what << inf;
        QTest::newRow(qPrintable(what + QStringLiteral(" minus infinite"))) << what << -inf;
    }
}

// Head 1 of the shipped model answers a value that is no number: it shows as "--", reads
// report it as abnormal, and nothing of it is stored or sent back to the board.
void TestMachineHeads::nonFiniteValues()
{
    QFETCH(QString, what);
    QFETCH(float, value);

    // The state file lives only as long as this test.
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("board.state"));
    if (what == "temperature") {
        // A temperature is set on the board directly; the voltages need a damaged record file.
        start(nullptr, [&] { QVERIFY(jpsim::setHeadCurrentTemp(1, value)); });
    } else {
        // A damaged record: channel 0 of head 1, and channel 2, which the model does not use.
        start(nullptr, nullptr, DamagedHeads(state, [&](std::vector<_REALTIME_INFO>& heads) {
                  float* channels = what == "base voltage" ? heads[1].fBaseVoltage : heads[1].fAdjustVoltage;
                  channels[0] = value;
                  channels[2] = value;
              }));
    }
    QCOMPARE(m_nInit, 0);
    // Captured to prove nothing non-finite is stored.
    const QByteArray ini = ReadBytes(m_rig->iniPath());
    QTableWidget* temps = temperatureTable();
    QTableWidget* volts = voltageTable();

    if (what == "temperature") {
        // A non-finite reading shows as "--", before a read and after it.
        QCOMPARE(Cell(temps, 0, 1), QStringLiteral("--"));
        click("q_btnReadTemp");
        QTRY_COMPARE_WITH_TIMEOUT(label("q_lbTemperature")->text(), QStringLiteral("some heads temperature is abnormal!"),
                                  kEventWaitMs);
        QCOMPARE(Cell(temps, 0, 1), QStringLiteral("--"));
        // Head 0 still shows its own reading with one decimal.
        QCOMPARE(Cell(temps, 0, 0), QString::number(double(jpsim::heads()[0].fCurTemperature), 'f', 1));
    } else if (what == "base voltage") {
        // With one channel, row 1 is base channel 0; head 1 shows "--" and head 0 its 20.0.
        QCOMPARE(Cell(volts, 1, 1), QStringLiteral("--"));
        click("q_btnReadVoltage");
        QTRY_COMPARE_WITH_TIMEOUT(label("q_lbVoltage")->text(),
                                  QStringLiteral("Some heads voltage can't be read! --return Value is abnormal!"),
                                  kEventWaitMs);
        QCOMPARE(Cell(volts, 1, 1), QStringLiteral("--"));
        QCOMPARE(Cell(volts, 1, 0), QStringLiteral("20.0"));
    } else {
        QCOMPARE(Cell(volts, 0, 1), QStringLiteral("--"));
        // A refresh still shows "--" for the adjust voltage.
        m_page->slot_RefreshHeadUI();
        QCOMPARE(Cell(volts, 0, 1), QStringLiteral("--"));
    }
    QCOMPARE(ReadBytes(m_rig->iniPath()), ini);

    if (what != "temperature") {
        // Setting the voltages would send channel 2 back as the board gave it: nothing is written.
        jpsim::clearJournal();
        click("q_btnWriteVoltage");
        QTRY_COMPARE_WITH_TIMEOUT(label("q_lbVoltage")->text(),
                                  QStringLiteral("Voltage writing is failed!--unknown error code"), kEventWaitMs);
        // The page refuses the write: no SetRealTimeInfo2 call at all.
        QVERIFY(Calls("SetRealTimeInfo2").empty());
    }
}

void TestMachineHeads::refreshStoresNothing()
{
    // The board's adjust voltages and the stored set temperatures differ from what the page
    // shows with one decimal.
    start([](const QByteArray& text) { return WithKey("cTemperatureSet1", "38.0400")(WithKey("PieceOfHead", "4")(text)); },
          [] {
              std::vector<_REALTIME_INFO> heads = jpsim::heads();
              for (auto& h : heads)
                  h.fAdjustVoltage[1] = 2.25f;
              QCOMPARE(SetRealTimeInfo2(heads.data(), int(heads.size()), JP_RT_ADJUST_VOLTAGE), 1);
          });
    const QByteArray before = ReadBytes(m_rig->iniPath());
    // Two refreshes in a row: the rounded texts in the cells are not written back to the file.
    m_page->slot_RefreshHeadUI();
    m_page->slot_RefreshHeadUI();
    QCOMPARE(Cell(voltageTable(), 1, 0), QStringLiteral("2.3"));
    QCOMPARE(ReadBytes(m_rig->iniPath()), before);
}

void TestMachineHeads::temperatures()
{
    start(nullptr, [] { QVERIFY(jpsim::setHeads(3)); });
    QTableWidget* temps = temperatureTable();
    // Set temperature of head 1 becomes 45.
    QVERIFY(TypeInCell(temps, 1, 1, QStringLiteral("45")));
    click("q_btnWriteTemp");
    // The label changes at once, before the board answers.
    QCOMPARE(label("q_lbTemperature")->text(), QStringLiteral("Writing temperature..."));
    QTRY_COMPARE_WITH_TIMEOUT(label("q_lbTemperature")->text(), QStringLiteral("Temperature writing is successfully."), kEventWaitMs);
    QCOMPARE(double(jpsim::heads()[1].fSetTemperature), 45.0);

    // Read: head 2 runs too hot.
    QVERIFY(jpsim::setHeadCurrentTemp(0, 41.04f));
    // 75 is reported as abnormal and shown as "--", while 41.04 shows as 41.0.
    QVERIFY(jpsim::setHeadCurrentTemp(2, 75.0f));
    click("q_btnReadTemp");
    // Six temperatures are asked for though the board has three heads.
    QCOMPARE(m_rig->sent.last().count, 6);
    QCOMPARE(label("q_lbTemperature")->text(), QStringLiteral("Reading temperature..."));
    QTRY_COMPARE_WITH_TIMEOUT(label("q_lbTemperature")->text(), QStringLiteral("some heads temperature is abnormal!"), kEventWaitMs);
    QCOMPARE(Cell(temps, 0, 0), QStringLiteral("41.0"));
    QCOMPARE(Cell(temps, 0, 2), QStringLiteral("--"));

    // The head board does not answer.
    QVERIFY(jpsim::injectFault("GetRealTimeInfo2", 0));
    click("q_btnReadTemp");
    QTRY_COMPARE_WITH_TIMEOUT(label("q_lbTemperature")->text(),
                              QStringLiteral("Temperature reading is failed!--unknown error code"), kEventWaitMs);
    // The failed read leaves the last values in the cells.
    QCOMPARE(Cell(temps, 0, 0), QStringLiteral("41.0"));
}

void TestMachineHeads::waveform_data()
{
    QTest::addColumn<QString>("file");   // "ok", "missing", "none", "too large"
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("head");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("fault"); // "", "refused", "offline"
    QTest::addColumn<QVector<int>>("downloads");
    QTest::addColumn<QString>("result");

    QVector<int> all;
    // All 16 heads, 0 to 15.
    for (int i = 0; i < 16; ++i)
        all << i;
    const QString ok = QStringLiteral("Upgrade Wave is finished.");
    const QString failed = QStringLiteral("Upgrade Wave is failed.");
    QTest::newRow("first head") << "ok" << 0 << 0 << false << "" << QVector<int>{0} << ok;
    // Board 1, head 2 is 1 × 8 + 2 = 10.
    QTest::newRow("board 2, head 3") << "ok" << 1 << 2 << false << "" << QVector<int>{10} << ok;
    // All heads are downloaded one by one: 16 calls.
    QTest::newRow("all heads") << "ok" << 0 << 0 << true << "" << all << ok;
    QTest::newRow("refused by the board") << "ok" << 0 << 4 << false << "refused" << QVector<int>{4} << failed;
    QTest::newRow("board off line") << "ok" << 0 << 4 << false << "offline" << QVector<int>{4} << failed;
    // No download happens when the file is gone, never chosen, or over 64 MiB.
    QTest::newRow("file gone") << "missing" << 0 << 0 << false << "" << QVector<int>{} << failed;
    QTest::newRow("no file chosen") << "none" << 0 << 0 << false << "" << QVector<int>{} << failed;
    QTest::newRow("file too large") << "too large" << 0 << 0 << false << "" << QVector<int>{} << failed;
}

void TestMachineHeads::waveform()
{
    QFETCH(QString, file);
    QFETCH(int, board);
    QFETCH(int, head);
    QFETCH(bool, all);
    QFETCH(QString, fault);
    QFETCH(QVector<int>, downloads);
    QFETCH(QString, result);

    start();
    QTemporaryDir files;
    // Normal rows write 500 bytes.
    const QString path = files.filePath(QStringLiteral("wave.bin"));
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (file == "too large")
            QVERIFY(out.resize(64 * 1024 * 1024 + 1));
        else
            QVERIFY(out.write(QByteArray(500, 'w')) == 500);
    }
    if (file != "none") {
        FileChooser chooser(path);
        click("pushBtn_OpenWave");
        QCOMPARE(m_page->findChild<QLineEdit*>("lineEdit_WavePath")->text(), path);
    }
    if (file == "missing")
        QVERIFY(QFile::remove(path));
    // The head board and the head are picked by index.
    m_page->findChild<QComboBox*>("comboBox_HeadBoardSeq")->setCurrentIndex(board);
    m_page->findChild<QComboBox*>("comboBox_HeadSeq")->setCurrentIndex(head);
    if (fault == "refused")
        QVERIFY(jpsim::injectFault("Down382WaveForm", 0));
    if (fault == "offline")
        jpsim::setLink(false);
    // Empties the journal so only this click's downloads count.
    jpsim::clearJournal();

    click(all ? "pushBtn_WriteAllWave" : "pushBtn_WriteWave");
    QCOMPARE(m_rig->sent.last().id, int(WB_CMD_WRITE_WAVE));
    // One parameter: board × 8 + head, or 255 for all heads.
    QCOMPARE(m_rig->sent.last().ints, QVector<int>{all ? 255 : board * 8 + head});
    QCOMPARE(label("label_Notice")->text(), QStringLiteral("Upgrading Wave..."));
    QTRY_COMPARE_WITH_TIMEOUT(label("label_Notice")->text(), result, kEventWaitMs);

    const std::vector<jpsim::JournalEntry> calls = Calls("Down382WaveForm");
    QCOMPARE(int(calls.size()), downloads.size());
    for (int i = 0; i < downloads.size(); ++i) {
        // Byte 2 of each download's data names the head, in the order the row lists.
        QCOMPARE(int(calls[size_t(i)].blob.at(2)), downloads[i]);
        // Compared with the file's 500 bytes plus 21.
        QCOMPARE(calls[size_t(i)].ints.front(), 21LL + 500);
    }
}

QTEST_MAIN(TestMachineHeads)
#include "tst_machine_heads.moc"
