/*
 * Builds the designer form Ui_WBParvexClass on a new QMainWindow for each test and checks what
 * setupUi produces: the widget tree with classes and parents, the texts, the window and its icon,
 * the tab, the combo items, the job table, the message panel, the LCD numbers, the starting
 * states, the pictures and the printer-name sizing. The resources are registered once before any
 * form is built, because the form and several checks load ":/" paths. The last test applies the
 * dark application style sheet, sets the form up as the start-up does, saves a grab beside the
 * test binary and measures its brightness.
 */
#include "ParvexResources.h"
#include "WBParvexForm.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QtTest>

#include <memory>

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectNamesAndClasses_data();
    void objectNamesAndClasses();
    void texts_data();
    void texts();
    void window();
    void tabs();
    void comboItems();
    void retranslateKeepsItemsOnce();
    void jobTable();
    void messagePanel();
    void lcdNumbers();
    void initialStates();
    void pictures();
    void printerNameKeepsItsSize();
    void rendersDark();

private:
    std::unique_ptr<QMainWindow> m_window;
    Ui_WBParvexClass m_ui;
};

// Registers the resources before any setupUi runs, so that the ":/" icons, pixmaps and style sheet
// this test opens can load.
void TestForm::initTestCase()
{
    ParvexInitResources();
}

// A fresh window per test keeps the tabs added by tabs() and rendersDark(), the retranslation and
// the hidden frames from reaching the next test. setupUi reassigns every pointer in m_ui to the
// new widgets.
void TestForm::init()
{
    m_window.reset(new QMainWindow);
    m_ui.setupUi(m_window.get());
}

void TestForm::cleanup()
{
    // Deleting the window deletes every form widget with it. The pointers in m_ui are left
    // dangling until the next init sets them again.
    m_window.reset();
}

// Each row gives an object name, the class name its meta-object reports and its parent widget's
// object name. The Quick Print page's parent is qt_tabwidget_stackedwidget because QTabWidget
// reparents its pages to its internal stacked widget. The QFolderView row passes only if that
// class has its own meta-object, since className reports the nearest class that has one.
void TestForm::objectNamesAndClasses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    const QList<QStringList> rows{
        {"centralWidget", "QWidget", "WBParvexClass"},
        {"q_MainTabWidget", "QTabWidget", "centralWidget"},
        {"tab_QuickPrint", "QWidget", "qt_tabwidget_stackedwidget"},
        {"q_lbPrinterNameShow", "QLabel", "centralWidget"},
        {"frame_11", "QFrame", "centralWidget"},
        {"q_lbStatusPixmap", "QLabel", "frame_11"},
        {"q_lbStatusOnOff", "QLabel", "frame_11"},
        {"q_lbPrinterStatus", "QLabel", "frame_11"},
        {"frame_8", "QFrame", "frame_11"},
        {"q_lbNegPress", "QLabel", "frame_8"},
        {"q_lbColor", "QLabel", "frame_8"},
        {"q_lbWhite", "QLabel", "frame_8"},
        {"q_lcdCurNegPressure_MColor", "QLCDNumber", "frame_8"},
        {"q_lcdCurNegPressure_MWhite", "QLCDNumber", "frame_8"},
        {"q_lbHeater", "QLabel", "frame_8"},
        {"q_lcdInkBoxHeater", "QLCDNumber", "frame_8"},
        {"q_lcdMediaHeater", "QLCDNumber", "frame_8"},
        {"q_lbMediaHeater", "QLabel", "frame_8"},
        {"q_lbInkBoxHeater", "QLabel", "frame_8"},
        {"q_textMessage", "QTextEdit", "centralWidget"},
        {"frame", "QFrame", "centralWidget"},
        {"q_labInkStatus", "QLabel", "frame"},
        {"q_labInkStatus2", "QLabel", "frame"},
        {"q_labInkStatus3", "QLabel", "frame"},
        {"q_labInkStatus4", "QLabel", "frame"},
        {"q_labInkStatus5", "QLabel", "frame"},
        {"q_labInkStatus6", "QLabel", "frame"},
        {"q_labInkStatus7", "QLabel", "frame"},
        {"q_labInkStatus8", "QLabel", "frame"},
        {"q_fmStepControl_2", "QGroupBox", "tab_QuickPrint"},
        {"q_lbPrinted_4", "QLabel", "q_fmStepControl_2"},
        {"q_lbDirection_3", "QLabel", "q_fmStepControl_2"},
        {"q_comBoxCarSpeed", "QComboBox", "q_fmStepControl_2"},
        {"q_comBoxPrintDirection", "QComboBox", "q_fmStepControl_2"},
        {"q_lbMarginX", "QLabel", "q_fmStepControl_2"},
        {"q_editMargin_Konica", "QLineEdit", "q_fmStepControl_2"},
        {"q_lbPageHeader", "QLabel", "q_fmStepControl_2"},
        {"q_editPagerHeader", "QLineEdit", "q_fmStepControl_2"},
        {"q_chkCentered", "QCheckBox", "q_fmStepControl_2"},
        {"q_lbPrinted_6", "QLabel", "q_fmStepControl_2"},
        {"q_lbStep", "QLabel", "q_fmStepControl_2"},
        {"q_comBoxPass", "QComboBox", "q_fmStepControl_2"},
        {"q_editStep", "QLineEdit", "q_fmStepControl_2"},
        {"q_chkIsUseFileSet", "QCheckBox", "q_fmStepControl_2"},
        {"q_ckYContinuePrint", "QCheckBox", "q_fmStepControl_2"},
        {"q_chkIsReturnToYOrigin", "QCheckBox", "q_fmStepControl_2"},
        {"q_btnAddFile", "QPushButton", "tab_QuickPrint"},
        {"q_btnDeleteFile", "QPushButton", "tab_QuickPrint"},
        {"q_chkAutoDelete", "QCheckBox", "tab_QuickPrint"},
        {"q_labelProgress", "QLabel", "tab_QuickPrint"},
        {"q_btnStartPrint", "QPushButton", "tab_QuickPrint"},
        {"q_btnStopPrint", "QPushButton", "tab_QuickPrint"},
        {"q_btnPrintHistory", "QPushButton", "tab_QuickPrint"},
        {"q_tabWidtPrtFilesList", "QTableWidget", "tab_QuickPrint"},
        {"frame_6", "QFrame", "tab_QuickPrint"},
        {"frame_2", "QFrame", "frame_6"},
        {"q_FolderView", "QFolderView", "frame_2"},
        {"label_3", "QLabel", "frame_2"},
        {"q_lbPrnInfo", "QLabel", "frame_2"},
        {"groupBox_CopyPrint", "QGroupBox", "frame_6"},
        {"q_lbXCopyNum", "QLabel", "groupBox_CopyPrint"},
        {"q_editXCopyNum", "QLineEdit", "groupBox_CopyPrint"},
        {"q_lbYCopyNum", "QLabel", "groupBox_CopyPrint"},
        {"q_editYCopyNum", "QLineEdit", "groupBox_CopyPrint"},
        {"q_lbXCopyGap", "QLabel", "groupBox_CopyPrint"},
        {"q_editXCopyGap", "QLineEdit", "groupBox_CopyPrint"},
        {"q_lbYCopyGap", "QLabel", "groupBox_CopyPrint"},
        {"q_editYCopyGap", "QLineEdit", "groupBox_CopyPrint"},
        {"label_6", "QLabel", "frame_6"},
        {"label_12", "QLabel", "frame_6"},
        {"label_9", "QLabel", "frame_6"},
        {"label_8", "QLabel", "frame_6"},
        {"label_10", "QLabel", "frame_6"},
        {"q_lbPassNum", "QLabel", "frame_6"},
        {"q_lbMediaType", "QLabel", "frame_6"},
        {"q_lbPrintHeight", "QLabel", "frame_6"},
        {"q_lbCarSpeed", "QLabel", "frame_6"},
        {"q_lbProductivity", "QLabel", "frame_6"},
    };
    // Each row is tagged with the object name, so a failure names the widget.
    for (const QStringList& r : rows)
        QTest::newRow(qPrintable(r[0])) << r[0] << r[1] << r[2];
}

void TestForm::objectNamesAndClasses()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    // findChildren searches the whole tree. Requiring exactly one match keeps the name unique, so
    // any findChild lookup by this name reaches this widget.
    const QList<QWidget*> found = m_window->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    QVERIFY(found.first()->parentWidget());
    QCOMPARE(found.first()->parentWidget()->objectName(), parentName);
}

// The texts are compared as whole strings, including the rich-text markup of the colour and white
// labels and the trailing spaces of some check boxes. An empty text means the form leaves that
// widget blank.
void TestForm::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QList<QStringList> rows{
        {"q_lbPrinterNameShow", ""},
        {"q_lbStatusPixmap", ""},
        {"q_lbStatusOnOff", "Offline"},
        {"q_lbPrinterStatus", "Idle"},
        {"q_lbNegPress", "Neg.Pressure"},
        {"q_lbColor", "<html><head/><body><p><img src=\":/icon/colorModule.png\"/>Colors:</p></body></html>"},
        {"q_lbWhite", "<html><head/><body><p><img src=\":/icon/whitemodule.png\"/>White:</p></body></html>"},
        {"q_lbHeater", QStringLiteral("Heater(\u2103)")},
        {"q_lbMediaHeater", "Media:"},
        {"q_lbInkBoxHeater", "Ink Box:"},
        {"q_labInkStatus", ""},
        {"q_lbPrinted_4", "Car Speed:"},
        {"q_lbDirection_3", "Print Direction:"},
        {"q_lbMarginX", "Margin:"},
        {"q_lbPageHeader", "Pager Header:"},
        {"q_chkCentered", "Center"},
        {"q_lbPrinted_6", "Pass:"},
        {"q_lbStep", "Step:"},
        {"q_chkIsUseFileSet", "Use File Settings "},
        {"q_ckYContinuePrint", "Y continue print"},
        {"q_chkIsReturnToYOrigin", "Return to Y origin "},
        {"q_btnAddFile", "Add"},
        {"q_btnDeleteFile", "Del"},
        {"q_chkAutoDelete", "Delete After Print"},
        {"q_labelProgress", ""},
        {"q_btnStartPrint", "Print"},
        {"q_btnStopPrint", "Stop"},
        {"q_btnPrintHistory", "History"},
        {"label_3", "Name:"},
        {"q_lbPrnInfo", ""},
        {"q_lbXCopyNum", "X copies:"},
        {"q_lbYCopyNum", "Y copies:"},
        {"q_lbXCopyGap", "X-Gap:"},
        {"q_lbYCopyGap", "Y-Gap:"},
        {"label_6", "Pass:"},
        {"label_12", "Media:"},
        {"label_9", "Height:"},
        {"label_8", "Speed:"},
        {"label_10", "Productivity:"},
        {"q_lbPassNum", ""},
        {"q_lbProductivity", ""},
    };
    for (const QStringList& r : rows)
        QTest::newRow(qPrintable(r[0])) << r[0] << r[1];
}

void TestForm::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Reading the "text" property lets labels, check boxes and buttons share one path. A widget
    // without that property reads as an empty string and would match only a row that expects empty
    // text.
    QObject* widget = m_window->findChild<QObject*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->property("text").toString(), text);
}

void TestForm::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("WBParvexClass"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Parvex"));
    // The starting size lies above the minimum size, which printerNameKeepsItsSize() also tries.
    QCOMPARE(m_window->size(), QSize(1384, 743));
    QCOMPARE(m_window->minimumSize(), QSize(1280, 700));
    QCOMPARE(m_window->centralWidget(), m_ui.centralWidget);
    QVERIFY(!m_window->windowIcon().isNull());
    QCOMPARE(m_window->windowIcon().availableSizes(QIcon::Normal, QIcon::On).size(), 9);
    QCOMPARE(m_ui.q_fmStepControl_2->title(), QStringLiteral("Quick Setting"));
    QCOMPARE(m_ui.groupBox_CopyPrint->title(), QStringLiteral("Copy print"));

    // An object name given by the main window itself is kept.
    QMainWindow named;
    named.setObjectName(QStringLiteral("WBParvex"));
    Ui_WBParvexClass ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("WBParvex"));
}

void TestForm::tabs()
{
    // The form itself holds a single page, which is current.
    QCOMPARE(m_ui.q_MainTabWidget->count(), 1);
    QCOMPARE(m_ui.q_MainTabWidget->currentIndex(), 0);
    QCOMPARE(m_ui.q_MainTabWidget->widget(0), m_ui.tab_QuickPrint);
    QCOMPARE(m_ui.q_MainTabWidget->tabText(0), QStringLiteral("Quick Print"));
    // Pages added later follow it.
    m_ui.q_MainTabWidget->addTab(new QWidget, QStringLiteral("Control Settings"));
    QCOMPARE(m_ui.q_MainTabWidget->tabText(1), QStringLiteral("Control Settings"));
    QCOMPARE(m_ui.q_MainTabWidget->currentIndex(), 0);
}

// The speed combo's first item is spelled "Height Speed" exactly as the form has it. In the pass
// combo, item i reads i + 1 followed by "Pass", so item 0 is "1Pass" and item 29 is "30Pass".
void TestForm::comboItems()
{
    QComboBox* speed = m_ui.q_comBoxCarSpeed;
    QCOMPARE(speed->count(), 3);
    QCOMPARE(speed->itemText(0), QStringLiteral("Height Speed"));
    QCOMPARE(speed->itemText(1), QStringLiteral("Medium Speed"));
    QCOMPARE(speed->itemText(2), QStringLiteral("Low Speed"));
    QComboBox* direction = m_ui.q_comBoxPrintDirection;
    QCOMPARE(direction->count(), 4);
    QCOMPARE(direction->itemText(0), QStringLiteral("Uni-Forward"));
    QCOMPARE(direction->itemText(1), QStringLiteral("Bidi-Forward"));
    QCOMPARE(direction->itemText(2), QStringLiteral("Uni-Reverse"));
    QCOMPARE(direction->itemText(3), QStringLiteral("Bidi-Reverse"));
    QComboBox* pass = m_ui.q_comBoxPass;
    QCOMPARE(pass->count(), 30);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(pass->itemText(i), QStringLiteral("%1Pass").arg(i + 1));
}

// retranslateUi sets the texts again. The counts of 3, 4 and 30, and item 29 still reading
// "30Pass", show that it rewrites the existing items instead of adding a second set.
void TestForm::retranslateKeepsItemsOnce()
{
    m_ui.retranslateUi(m_window.get());
    QCOMPARE(m_ui.q_comBoxCarSpeed->count(), 3);
    QCOMPARE(m_ui.q_comBoxPrintDirection->count(), 4);
    QCOMPARE(m_ui.q_comBoxPass->count(), 30);
    QCOMPARE(m_ui.q_comBoxPass->itemText(29), QStringLiteral("30Pass"));
    QCOMPARE(m_ui.q_MainTabWidget->tabText(0), QStringLiteral("Quick Print"));
    QCOMPARE(m_ui.q_lbPrinterStatus->text(), QStringLiteral("Idle"));
}

// The table has 6 columns and 50 rows. Header 0 exists but is empty, and headers 1 to 5 carry
// centred titles.
void TestForm::jobTable()
{
    QTableWidget* table = m_ui.q_tabWidtPrtFilesList;
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->rowCount(), 50);
    QVERIFY(table->horizontalHeaderItem(0));
    QVERIFY(table->horizontalHeaderItem(0)->text().isEmpty());
    const QStringList headers{"File Name", "Dimensions(m)", "Resolution", "Colors", "Progress"};
    for (int c = 1; c <= 5; ++c) {
        QCOMPARE(table->horizontalHeaderItem(c)->text(), headers.at(c - 1));
        QCOMPARE(Qt::Alignment(table->horizontalHeaderItem(c)->textAlignment()), Qt::Alignment(Qt::AlignCenter));
    }
    // None of the 300 cells has an item, so code that shows a job must create the items for its
    // row.
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 6; ++c)
            QVERIFY(table->item(r, c) == nullptr);
    // The user cannot edit cells directly. Right clicks raise customContextMenuRequested, and rows
    // can be dragged and dropped.
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(table->dragEnabled());
    QCOMPARE(table->dragDropMode(), QAbstractItemView::DragDrop);
    QVERIFY(!table->isSortingEnabled());
    QVERIFY(table->showGrid());
    QCOMPARE(table->minimumWidth(), 400);
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 120);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(!table->verticalHeader()->stretchLastSection());
}

// The panel starts empty and read-only with undo turned off. Tab moves the focus instead of
// inserting a tab character, and the size is held between 320×300 and 410×800.
void TestForm::messagePanel()
{
    QTextEdit* panel = m_ui.q_textMessage;
    QVERIFY(panel->isReadOnly());
    QVERIFY(!panel->isUndoRedoEnabled());
    QCOMPARE(panel->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(panel->tabChangesFocus());
    QVERIFY(panel->document()->isEmpty());
    QCOMPARE(panel->minimumSize(), QSize(320, 300));
    QCOMPARE(panel->maximumSize(), QSize(410, 800));
}

void TestForm::lcdNumbers()
{
    // All four readouts must start the same way: value 0 with four flat decimal digits.
    for (QLCDNumber* lcd : {m_ui.q_lcdCurNegPressure_MColor, m_ui.q_lcdCurNegPressure_MWhite,
                            m_ui.q_lcdInkBoxHeater, m_ui.q_lcdMediaHeater}) {
        QCOMPARE(lcd->intValue(), 0);
        QCOMPARE(lcd->value(), 0.0);
        QCOMPARE(lcd->digitCount(), 4);
        QCOMPARE(lcd->mode(), QLCDNumber::Dec);
        QCOMPARE(lcd->segmentStyle(), QLCDNumber::Flat);
        QVERIFY(lcd->smallDecimalPoint());
        QCOMPARE(lcd->minimumSize(), QSize(60, 26));
    }
}

void TestForm::initialStates()
{
    // The search covers every check box in the window, including ones inside the group boxes. The
    // object name is reported on failure.
    for (QCheckBox* box : m_window->findChildren<QCheckBox*>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(m_ui.groupBox_CopyPrint->isCheckable());
    QVERIFY(!m_ui.q_editMargin_Konica->acceptDrops());
    QVERIFY(!m_ui.q_editStep->acceptDrops());
    QVERIFY(!m_ui.q_editXCopyNum->acceptDrops());
    QCOMPARE(m_ui.q_btnStartPrint->iconSize(), QSize(32, 32));
    QVERIFY(!m_ui.q_btnStartPrint->icon().isNull());
    QVERIFY(!m_ui.q_btnStopPrint->icon().isNull());
    QVERIFY(!m_ui.q_btnAddFile->icon().isNull());
    // The history button is the only one of the four buttons here that has no icon.
    QVERIFY(m_ui.q_btnPrintHistory->icon().isNull());
    // Only a fragment of the start button's style sheet is checked, so other changes to that sheet
    // still pass.
    QVERIFY(m_ui.q_btnStartPrint->styleSheet().contains(QStringLiteral("bt2.png) 24")));
    QCOMPARE(m_ui.q_FolderView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_ui.q_FolderView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The folder view's disabled base colour is the light grey 240, 240, 240.
    QCOMPARE(m_ui.q_FolderView->palette().color(QPalette::Disabled, QPalette::Base), QColor(240, 240, 240));
    QCOMPARE(m_ui.q_lbPrnInfo->textFormat(), Qt::RichText);
    QVERIFY(m_ui.q_lbPrnInfo->wordWrap());
    // The two panels the main window hides at start-up are there to hide.
    QVERIFY(!m_ui.frame_8->isHidden());
    QVERIFY(!m_ui.frame->isHidden());
}

// The status label must show the Offline picture. The label's image and the resource image are
// compared after converting to the same format, because QImage equality also requires equal
// formats.
void TestForm::pictures()
{
    const QImage status = m_ui.q_lbStatusPixmap->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!status.isNull());
    QCOMPARE(status, QImage(QStringLiteral(":/background/Offline.png")).convertToFormat(status.format()));
    const QList<QLabel*> inks{m_ui.q_labInkStatus, m_ui.q_labInkStatus2, m_ui.q_labInkStatus3, m_ui.q_labInkStatus4,
                              m_ui.q_labInkStatus5, m_ui.q_labInkStatus6, m_ui.q_labInkStatus7, m_ui.q_labInkStatus8};
    // The ink labels must sit in a grid layout on the frame, or the positions below cannot be
    // read.
    auto* grid = qobject_cast<QGridLayout*>(m_ui.frame->layout());
    QVERIFY(grid);
    for (int i = 0; i < inks.size(); ++i) {
        // Each ink label carries a 32×64 pixmap. Label i must sit in row 0, column i, so the order
        // on screen follows the label numbers.
        QCOMPARE(inks[i]->pixmap(Qt::ReturnByValue).size(), QSize(32, 64));
        // The column, not the creation order, gives the place.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(inks[i]), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, 0);
        QCOMPARE(column, i);
    }
}

void TestForm::printerNameKeepsItsSize()
{
    // The window must be exposed before its geometry is real. The check then runs at the minimum
    // size, the starting size and a large size.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const QSize& size : {QSize(1280, 700), QSize(1384, 743), QSize(2400, 1400)}) {
        m_window->resize(size);
        QApplication::processEvents();
        // Events are processed and the layout is activated so that the label's size reflects the
        // new window size before it is read.
        m_ui.centralWidget->layout()->activate();
        const QSize name = m_ui.q_lbPrinterNameShow->size();
        // The name label keeps a height of 56 and a width between 260 and 410 at every window
        // size. The width is printed on failure.
        QCOMPARE(name.height(), 56);
        QVERIFY2(name.width() >= 260 && name.width() <= 410, qPrintable(QString::number(name.width())));
    }
}

// The form under the application style sheet, painted into a picture for a look; it must come out
// as a dark interface, not Qt's light grey default.
void TestForm::rendersDark()
{
    // The style sheet is applied to the whole application and cleared again after the grab, so it
    // does not stay in effect once this test ends.
    QFile qss(QStringLiteral(":/qss/Resources/WBdark.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));

    // What the start-up does to the form, so the picture shows the running look.
    m_ui.q_lbPrinterNameShow->setText(QStringLiteral("Wide 3200"));
    m_ui.q_lbStatusOnOff->setText(QStringLiteral("Off line"));
    m_ui.q_lbPrinterStatus->setText(QStringLiteral("Connecting..."));
    m_ui.frame_8->hide();
    m_ui.frame->hide();
    m_ui.q_MainTabWidget->setIconSize(QSize(48, 48));
    m_ui.q_MainTabWidget->setTabIcon(0, QIcon(QStringLiteral(":/background/taskprinting.png")));
    // Each entry is a tab title and its icon path, added after the Quick Print page in this order.
    const char* const pages[][2] = {{"Control Settings", ":/background/printcontrol.png"},
                                    {"Calibration", ":/background/Calibrate.png"},
                                    {"Print Settings", ":/background/config.png"},
                                    {"Print Heads", ":/background/headparam.png"},
                                    {"Factory Config", ":/background/about.png"}};
    for (const auto& page : pages)
        m_ui.q_MainTabWidget->addTab(new QWidget, QIcon(QLatin1String(page[1])), QLatin1String(page[0]));
    m_ui.q_textMessage->append(QStringLiteral("09:05 the software started."));

    m_window->resize(1384, 743);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QApplication::processEvents();
    // The grab is converted to RGB32 so that every pixel reads as an opaque colour for qGray.
    const QImage image = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is saved beside the test binary for a person to look at. A failed save fails the
    // test.
    const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_form_render.png");
    QVERIFY(image.save(out));
    qInfo("form rendered to %s", qPrintable(out));
    qApp->setStyleSheet(QString());

    // The grey sum is kept in qint64 so that a large grab cannot overflow it. A 1384×743 grab has
    // 1,028,312 pixels, so the limit on light pixels is 171,385.
    qint64 sum = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // qGray gives a weighted grey from 0 to 255. Anything above 200 counts as a light
            // pixel.
            const int grey = qGray(image.pixel(x, y));
            sum += grey;
            if (grey > 200)
                ++light;
        }
    const int pixels = image.width() * image.height();
    const double mean = double(sum) / pixels;
    // A mean grey below 80 on the 0 to 255 scale is the test for a dark interface. The actual mean
    // is printed on failure.
    QVERIFY2(mean < 80, qPrintable(QStringLiteral("mean brightness %1").arg(mean)));
    // Light areas are only the white preview area, the input fields, texts and highlights.
    QVERIFY2(light < pixels / 6, qPrintable(QStringLiteral("%1 light pixels").arg(light)));
    // The window background between the widgets is the dark background picture.
    QVERIFY(qGray(image.pixel(image.width() - 4, image.height() - 4)) < 60);
}

// Building widgets requires a QApplication, which this test main creates.
QTEST_MAIN(TestForm)
#include "tst_ui_form.moc"
