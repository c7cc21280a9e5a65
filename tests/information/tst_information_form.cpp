/*
 * Checks the information page as its constructor leaves it, before any initialize() call: widget
 * names and texts, which widget is disabled, the alarm table's columns, and the printer view's
 * settings. It also checks the read-only StringListModel used for the printer list. Each page is
 * built with a null parent and without a rig, so no files are involved. The model tests check
 * which roles, rows and headers give data, and that every change is refused.
 */
#include "QAbout.h"
#include "StringListModel.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableWidget>
#include <QtTest>

class TestInformationForm : public QObject {
    Q_OBJECT

private slots:
    void widgetTexts_data();
    void widgetTexts();
    void stateAfterConstruction();
    void listModel();
    void listModelHeaders_data();
    void listModelHeaders();
    void emptyListModel();
};

void TestInformationForm::widgetTexts_data()
{
    // An empty expected text means the label starts blank.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("alarm heading") << "label_4" << "Error Logs";
    QTest::newRow("alarm export") << "q_btnAlarmMGT" << "Export";
    QTest::newRow("alarm clear") << "q_btnClearErrLogs" << "Clear";
    QTest::newRow("printer list") << "groupBox_7" << "Printer List";
    QTest::newRow("current printer") << "groupBox_8" << "Current Printer";
    QTest::newRow("printer name") << "q_lbPrinterName" << "No Printer";
    QTest::newRow("picture") << "q_lbPrinterPixmap" << "";
    QTest::newRow("characteristics") << "q_lbPrinterCharact" << "";
    QTest::newRow("setup") << "q_btnSetupPrinter" << "Setup";
    QTest::newRow("software caption") << "label" << "Software:";
    QTest::newRow("software") << "q_lbSystemVersion" << "TextLabel";
    QTest::newRow("hardware caption") << "label_3" << "Hardware:";
    QTest::newRow("hardware") << "q_lbPeripheralVersion" << "";
    QTest::newRow("printed caption") << "label_2" << "Printed:";
    QTest::newRow("printed") << "q_lbTotalPrintedLen" << "TextLabel";
    QTest::newRow("log caption") << "label_11" << "System Log:";
    QTest::newRow("log export") << "q_btnOperlogogExport" << "Export";
}

void TestInformationForm::widgetTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QAbout page(nullptr);
    // The object is found by name first and then cast in turn to a label, a button and a group
    // box. Any other type fails the row.
    QObject* widget = page.findChild<QObject*>(name);
    QVERIFY2(widget, qPrintable(name));
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(group->title(), text);
    else
        QFAIL("not a widget with a text");
}

void TestInformationForm::stateAfterConstruction()
{
    QAbout page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("tab_about"));
    QCOMPARE(page.windowTitle(), QStringLiteral("QAbout"));

    // The Setup button is the only widget that cannot be used.
    QStringList disabled;
    // findChildren searches all descendants, and isEnabled() is false under a disabled parent. A
    // single name in the result therefore also means no disabled container holds other widgets.
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!w->isEnabled())
            disabled << w->objectName();
    }
    QCOMPARE(disabled, QStringList{QStringLiteral("q_btnSetupPrinter")});

    auto* table = page.findChild<QTableWidget*>(QStringLiteral("q_tabWidgetAlarmList"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 0);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"No.", "Date", "Time", "Contents"}));
    QVERIFY(table->verticalHeader()->isHidden());

    auto* view = page.findChild<QListView*>(QStringLiteral("q_listviewPrinter"));
    QVERIFY(view);
    // No model is set until initialize() reads the printer list.
    QVERIFY(!view->model());
    QCOMPARE(view->viewMode(), QListView::ListMode);
    QCOMPARE(view->spacing(), 8);
}

void TestInformationForm::listModel()
{
    QObject owner;
    // The model is parented to owner, which deletes it at the end of the scope.
    QPointer<StringListModel> model = new StringListModel({"Alpha", "Beta", "Gamma"}, &owner);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->data(model->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("Beta"));
    // Only DisplayRole gives data. Row 3 lies past the end of three entries and gives an invalid
    // value, as does an invalid index.
    QVERIFY(!model->data(model->index(1, 0), Qt::ToolTipRole).isValid());
    QVERIFY(!model->data(model->index(1, 0), Qt::EditRole).isValid());
    QVERIFY(!model->data(model->index(3, 0), Qt::DisplayRole).isValid());
    QVERIFY(!model->data(QModelIndex(), Qt::DisplayRole).isValid());
    const Qt::ItemFlags flags = model->flags(model->index(0, 0));
    QVERIFY(flags & Qt::ItemIsSelectable);
    QVERIFY(!(flags & Qt::ItemIsEditable));
    // The model refuses edits and insertions, and the row count stays 3.
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x")));
    QVERIFY(!model->insertRows(0, 1));
    QCOMPARE(model->rowCount(), 3);
}

void TestInformationForm::listModelHeaders_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    // Header texts come from the section number with a "Column " or "Row " prefix. Other roles
    // give an invalid variant.
    QTest::newRow("horizontal") << 2 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Column 2"));
    QTest::newRow("vertical") << 11 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Row 11"));
    QTest::newRow("other role") << 2 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
}

void TestInformationForm::listModelHeaders()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    StringListModel model({"Alpha"});
    QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), expected);
}

void TestInformationForm::emptyListModel()
{
    QAbout page(nullptr);
    auto* view = page.findChild<QListView*>(QStringLiteral("q_listviewPrinter"));
    // A model over an empty list gives no rows and only invalid indexes. The page owns it and
    // deletes it.
    view->setModel(new StringListModel(QStringList(), &page));
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(!view->model()->index(0, 0).isValid());
}

QTEST_MAIN(TestInformationForm)
#include "tst_information_form.moc"
