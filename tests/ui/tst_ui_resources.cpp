/*
 * Checks the compiled-in resources and the dark style sheet :/qss/Resources/WBdark.qss.
 * pictureTable lists each picture with the size and format it must have. The tests then check that
 * the tree holds exactly 201 files, that the application icon carries nine square sizes, and that
 * the sheet is ASCII text with CRLF line ends whose url() targets all exist. The rendering tests
 * set the sheet on qApp, build widgets, and measure lightness against kDarkSurface, with kVisible
 * as the least difference allowed. Each of them clears the sheet at the end so the next test
 * starts unstyled. initTestCase calls ParvexInitResources before any resource is read.
 */
#include "EventWait.h"
#include "ParvexResources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// One table row: the folder under ":/", the pixel size, the format (also used as the file
// extension), and the names that share them.
struct Group {
    const char* folder;
    QSize size;
    const char* format;
    QStringList names;
};

// Every picture of the tree with the size and format the style sheet and the layouts rely on.
QVector<Group> pictureTable()
{
    // pictures_data turns each name into its own row, so a folder may appear in several groups
    // with different sizes.
    return {
        {"background", {2560, 1600}, "png", {"mainwindow"}},
        {"background", {485, 262}, "png", {"dialog"}},
        {"background", {78, 26}, "png", {"button", "button_hover", "button-pressed"}},
        {"background", {96, 33}, "png", {"button_disable"}},
        {"background", {34, 32}, "png", {"bt", "bt_hover", "bt_press", "bt_disable"}},
        {"background", {50, 48}, "png",
         {"bt2", "bt2_hover", "bt2_press", "bt2_disable", "bton", "bton_hover", "bton_press", "bton_disable", "btoff",
          "btoff_hover", "btoff_press", "btoff_disable"}},
        {"background", {48, 48}, "png",
         {"back", "back_hover", "back_press", "forward", "forward_hover", "forward_press", "left", "left_hover",
          "left_press", "right", "right_hover", "right_press", "home", "home_hover", "home_press"}},
        {"background", {49, 17}, "png", {"handle", "handle_hover"}},
        {"background", {17, 49}, "png", {"handle_v", "handle_hover_v"}},
        {"background", {23, 17}, "png", {"add_line", "add_line_hover", "sub_line", "sub_line_hover"}},
        {"background", {17, 23}, "png", {"add_line_v", "add_line_hover_v", "sub_line_v", "sub_line_hover_v"}},
        {"background", {9, 9}, "png", {"down", "down_disabled"}},
        {"background", {28, 21}, "png", {"drop_down", "drop_down_hover", "drop_down_disable"}},
        {"background", {28, 20}, "png", {"drop_down_pressed"}},
        {"background", {10, 10}, "png", {"spinup", "spindown"}},
        {"background", {11, 11}, "png", {"checked"}},
        {"background", {163, 48}, "png", {"Online", "Offline"}},
        {"background", {48, 48}, "png",
         {"Calibrate", "config", "headparam", "taskprinting", "listprint", "maintain", "printmode", "setupprinter"}},
        {"background", {32, 32}, "png", {"about", "log", "printcontrol"}},
        {"background", {100, 48}, "png", {"colormode", "printeroption", "printingmode"}},
        {"background", {200, 200}, "png", {"mode"}},
        {"background", {236, 200}, "png", {"option"}},
        {"background", {32, 64}, "bmp",
         {"B", "C", "K", "LC", "Lk", "M", "OR", "R", "Y", "g", "fr", "lm", "b_n", "b_h", "c_n", "c_h", "k_n", "k_h",
          "lk_n", "lk_h", "m_n", "m_h", "or_n", "or_h", "r_h", "y_n", "y_h", "fr_h", "g_h", "null"}},
        {"background", {33, 64}, "bmp", {"fr_n", "g_n", "r_n"}},
        {"icon", {16, 16}, "png", {"Add", "delete", "colorModule", "whitemodule"}},
        {"icon", {24, 24}, "png",
         {"print", "print_disabeld", "pause", "stop", "stop_disabled", "fast", "slow", "lable_info", "lable_info1",
          "ink_B", "ink_C", "ink_K", "ink_Lk", "ink_M", "ink_Or", "ink_R", "ink_Y"}},
        {"icon", {32, 32}, "png",
         {"brush", "car_home", "car_Leave", "clean", "degas", "dryer", "expand", "flush", "flushR", "fold", "keepwet",
          "measure", "negpressure", "on", "press", "press_B", "press_C", "press_K", "press_Lk", "press_M", "press_Or",
          "press_R", "press_W", "press_Y", "pump", "sink", "spray", "table_fwd", "table_rev", "wipe"}},
        {"icon", {22, 24}, "png", {"arrow_back", "arrow_forward"}},
        {"icon", {24, 21}, "png", {"arrow_left", "arrow_right"}},
        {"icon", {24, 25}, "png", {"fine_tune", "movedown"}},
        {"icon", {25, 26}, "png", {"moveup"}},
        {"icon", {28, 28}, "png", {"movestop"}},
        {"icon", {42, 32}, "png", {"Switch"}},
        {"icon", {48, 48}, "png", {"error", "ok", "printmode"}},
        {"icon", {163, 48}, "png", {"Offline"}},
        {"icon", {200, 200}, "png", {"belt_cleaning", "BrushRoller", "Test", "valve"}},
        {"icon", {229, 200}, "png", {"startPrint"}},
        {"icon/Resources/images", {48, 16}, "png",
         {"color_c", "color_m", "color_y", "color_k", "color_lc", "color_lm", "spotb", "spotg", "spotr", "spotlk",
          "spotor", "spotfr"}},
        {"gif", {256, 64}, "gif", {"connect"}},
        {"gif", {95, 7}, "gif", {"loading"}},
        {"movie", {20, 20}, "gif", {"working"}},
        {"printer", {256, 150}, "png", {"DZ_0", "DZ_1", "VARDE_0", "UV_0", "UV_1"}},
    };
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so later comparisons fail rather than
    // crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString styleSheet()
{
    // styleSheetText requires every byte below 0x80, so Latin-1 decoding reads the sheet
    // unchanged.
    return QString::fromLatin1(readAll(QStringLiteral(":/qss/Resources/WBdark.qss")));
}

// The surfaces the program's pages and table rows show behind their widgets.
const QColor kDarkSurface(40, 40, 40);
// What an operator tells apart at a glance: a difference of this much lightness (of 255).
const int kVisible = 100;

// The widget drawn over the dark surface, as the pages show it.
QImage OnDarkSurface(QWidget* w)
{
    // The image is filled with the surface colour first. Only DrawChildren is passed, not
    // DrawWindowBackground, so parts the widget leaves unpainted show the dark surface.
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(kDarkSurface);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The largest difference in lightness between a pixel of the area and the colour.
int MostContrast(const QImage& image, const QRect& area, const QColor& against)
{
    // QColor lightness runs from 0 to 255. The area is walked including its right and bottom
    // pixels, and a uniform area matching the colour gives 0.
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = qMax(most, qAbs(image.pixelColor(x, y).lightness() - against.lightness()));
    return most;
}

// The largest difference in lightness between the same pixels of two pictures.
int MostDifference(const QImage& a, const QImage& b, const QRect& area)
{
    // Both images must cover the area. Identical pixels throughout give 0.
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = qMax(most, qAbs(a.pixelColor(x, y).lightness() - b.pixelColor(x, y).lightness()));
    return most;
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pictures_data();
    void pictures();
    void treeHoldsNothingElse();
    void applicationIcons();
    void styleSheetText();
    void styleSheetPicturesExist();
    void pushButtonSkins();
    void plainFrameRuleSkipsSubclasses();
    void mainTabsHaveOneSize();
    void indicatorStatesVisible_data();
    void indicatorStatesVisible();
    void dropDownItemsReadable();
};

void TestResources::initTestCase()
{
    ParvexInitResources();
}

void TestResources::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    for (const Group& g : pictureTable())
        for (const QString& name : g.names) {
            // For example, folder "background", name "mainwindow" and format "png" give
            // ":/background/mainwindow.png".
            const QString path = QStringLiteral(":/%1/%2.%3").arg(QLatin1String(g.folder), name, QLatin1String(g.format));
            QTest::newRow(qPrintable(path)) << path << g.size << QByteArray(g.format);
        }
}

void TestResources::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QImageReader reader(path);
    // QImageReader detects the format from the content, so a file whose contents do not match its
    // extension fails here.
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    if (format == "bmp") {
        // Swatches are 24-bit; the empty swatch is 32-bit with transparency.
        const QByteArray bytes = readAll(path);
        // In a BMP file, bytes 28 and 29 hold the bits per pixel, least significant byte first.
        const int bits = quint8(bytes.at(28)) | (quint8(bytes.at(29)) << 8);
        const bool empty = path.endsWith(QLatin1String("/null.bmp"));
        QCOMPARE(bits, empty ? 32 : 24);
        if (empty)
            QVERIFY(image.hasAlphaChannel());
    }
    if (format == "gif")
        QVERIFY(reader.imageCount() > 1 || QImageReader(path).supportsAnimation());
}

void TestResources::treeHoldsNothingElse()
{
    const QStringList folders{"background", "icon", "gif", "movie", "printer", "qss", "WBParvex"};
    int count = 0;
    for (const QString& folder : folders) {
        QDirIterator it(QStringLiteral(":/") + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
    }
    // Files are counted in every listed folder and their subfolders. Adding or dropping any file
    // changes 201 and fails the test.
    QCOMPARE(count, 201);
}

void TestResources::applicationIcons()
{
    const QString windowIcon = QStringLiteral(":/WBParvex/Resources/images/Ostrevo.ico");
    const QString copy = QStringLiteral(":/icon/Ostrevo.ico");
    // The window icon and its copy under :/icon must hold identical bytes.
    QCOMPARE(readAll(windowIcon), readAll(copy));
    QImageReader reader(windowIcon);
    QCOMPARE(reader.imageCount(), 9);
    QList<int> sides;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        sides << image.width();
    }
    QCOMPARE(sides, (QList<int>{256, 128, 96, 72, 64, 48, 32, 24, 16}));
    // The largest one is stored with a palette, the others with full colour.
    const QByteArray bytes = readAll(windowIcon);
    // An ICO file starts with a 6-byte header followed by 16-byte entries, and byte 6 of each
    // entry is the low byte of its bits per pixel. Entry 0, the 256-pixel image, must read 8;
    // entry 1, at 6 + 16, must read 32.
    QCOMPARE(int(quint8(bytes.at(6 + 6))), 8);
    QCOMPARE(int(quint8(bytes.at(6 + 16 + 6))), 32);
}

void TestResources::styleSheetText()
{
    const QByteArray bytes = readAll(QStringLiteral(":/qss/Resources/WBdark.qss"));
    QVERIFY(!bytes.isEmpty());
    for (char c : bytes)
        QVERIFY2(uchar(c) < 0x80, "the style sheet is plain ASCII");
    // CRLF line ends only.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // Together with the newline count above, every newline and every carriage return belongs to a
    // CRLF pair.
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Balanced braces and comments.
    QCOMPARE(bytes.count('{'), bytes.count('}'));
    QCOMPARE(bytes.count("/*"), bytes.count("*/"));
}

void TestResources::styleSheetPicturesExist()
{
    const QString qss = styleSheet();
    // Captures only paths beginning with ":" inside url(...), meaning resource paths.
    const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
    int found = 0;
    for (auto it = url.globalMatch(qss); it.hasNext(); ++found) {
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }
    // More than 20 matches are required, so an empty or unreadable sheet cannot pass by matching
    // nothing.
    QVERIFY(found > 20);
}

void TestResources::pushButtonSkins()
{
    // Setting the sheet on qApp styles widgets created afterwards. ensurePolished applies it
    // before the palette is read.
    qApp->setStyleSheet(styleSheet());
    QPushButton normal(QStringLiteral("Print"));
    QPushButton disabled(QStringLiteral("Print"));
    disabled.setEnabled(false);
    normal.resize(100, 26);
    disabled.resize(100, 26);
    normal.ensurePolished();
    disabled.ensurePolished();
    // The sheet must make the enabled text white and the disabled text dark grey.
    QCOMPARE(normal.palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
    QCOMPARE(disabled.palette().color(QPalette::Disabled, QPalette::ButtonText), QColor("darkgray"));
    // The skins draw, and draw differently.
    const QImage a = normal.grab().toImage();
    const QImage b = disabled.grab().toImage();
    QVERIFY(a != b);
    qApp->setStyleSheet(QString());
}

void TestResources::plainFrameRuleSkipsSubclasses()
{
    qApp->setStyleSheet(styleSheet());
    QWidget host;
    // A black host makes any lighter border pixel stand out.
    host.setStyleSheet(QStringLiteral("background: black;"));
    QFrame frame(&host);
    QLabel label(&host);
    frame.setGeometry(0, 0, 60, 40);
    label.setGeometry(0, 50, 60, 40);
    host.resize(60, 90);
    const QImage image = host.grab().toImage();
    // The plain frame gets its grey border; the label, also a QFrame, does not.
    const QColor frameEdge = image.pixelColor(30, 0);
    const QColor labelEdge = image.pixelColor(30, 50);
    // The frame's top edge must have a red channel above 60, while the label's stays under 20, the
    // black of the host. The sheet's frame rule must therefore match QFrame itself but not QLabel.
    QVERIFY2(frameEdge.red() > 60, qPrintable(frameEdge.name()));
    QVERIFY2(labelEdge.red() < 20, qPrintable(labelEdge.name()));
    qApp->setStyleSheet(QString());
}

void TestResources::mainTabsHaveOneSize()
{
    qApp->setStyleSheet(styleSheet());
    QTabWidget tabs;
    // The object name selects the sheet's rules for the main tab widget.
    tabs.setObjectName(QStringLiteral("q_MainTabWidget"));
    tabs.addTab(new QWidget, QStringLiteral("Current"));
    tabs.addTab(new QWidget, QStringLiteral("A"));
    tabs.addTab(new QWidget, QStringLiteral("A much longer tab title than fits"));
    tabs.resize(800, 300);
    tabs.show();
    // The window must be shown and exposed before the tab bar lays out its tabs with the sheet's
    // sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QTabBar* bar = tabs.tabBar();
    // Whatever the text, a tab's box is 160 x 48; around it the padding (2 left, 2 right, 3 top)
    // and the margins (5 right, 5 bottom). The current tab has 1 pixel less padding on the left.
    QCOMPARE(bar->tabRect(1).size(), bar->tabRect(2).size());
    // 160 + 2 + 2 + 5 = 169 wide and 48 + 3 + 5 = 56 high; the current tab is one pixel narrower
    // at 168.
    QCOMPARE(bar->tabRect(1).size(), QSize(160 + 2 + 2 + 5, 48 + 3 + 5));
    QCOMPARE(bar->tabRect(0).size(), QSize(160 + 1 + 2 + 5, 48 + 3 + 5));
    qApp->setStyleSheet(QString());
}

void TestResources::indicatorStatesVisible_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    // Each kind gets an enabled row and a disabled row, six rows in all.
    for (const char* kind : {"check box", "radio button", "table row"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, enabled").arg(QLatin1String(kind)))) << kind << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, disabled").arg(QLatin1String(kind)))) << kind << false;
    }
}

// Ticked and unticked, each indicator stands out from the dark surface, and the two states
// differ plainly: a job-table row's box, a check box and a radio button.
void TestResources::indicatorStatesVisible()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    qApp->setStyleSheet(styleSheet());

    // Indexed by the ticked state: 0 for unticked and 1 for ticked.
    QImage pictures[2];
    QRect indicator;
    for (bool ticked : {false, true}) {
        // A new widget for each state, so nothing carries over from the unticked pass.
        std::unique_ptr<QWidget> widget;
        if (kind == QLatin1String("table row")) {
            auto* table = new QTableWidget(1, 2);
            auto* item = new QTableWidgetItem;
            // Only checkable and enabled, so the cell shows the box and nothing selects it.
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            table->setItem(0, 0, item);
            widget.reset(table);
            widget->setEnabled(enabled);
            widget->resize(300, 100);
            widget->ensurePolished();
            // The whole first cell: the box is the only thing in it.
            indicator = table->visualItemRect(item).translated(table->viewport()->pos()).adjusted(1, 1, -1, -1);
        } else {
            // The style reports where it draws the indicator for the widget's current state. That
            // rectangle is the area measured.
            QStyleOptionButton option;
            QStyle::SubElement element = QStyle::SE_CheckBoxIndicator;
            if (kind == QLatin1String("radio button")) {
                widget.reset(new QRadioButton);
                element = QStyle::SE_RadioButtonIndicator;
            } else {
                widget.reset(new QCheckBox);
            }
            // Both QCheckBox and QRadioButton derive from QAbstractButton, so the cast holds
            // either way.
            auto* button = static_cast<QAbstractButton*>(widget.get());
            button->setChecked(ticked);
            widget->setEnabled(enabled);
            widget->resize(40, 30);
            widget->ensurePolished();
            option.initFrom(widget.get());
            indicator = widget->style()->subElementRect(element, &option, widget.get());
        }
        // Each state must reach a lightness difference of at least 100 from the surface somewhere
        // inside the indicator.
        pictures[ticked] = OnDarkSurface(widget.get());
        QVERIFY2(MostContrast(pictures[ticked], indicator, kDarkSurface) >= kVisible,
                 ticked ? "the ticked indicator is lost on the dark surface" : "the unticked indicator is lost on the dark surface");
    }
    // The same rectangle is compared in both pictures, so the ticked mark itself must change
    // lightness by at least 100.
    const int difference = MostDifference(pictures[0], pictures[1], indicator);
    QVERIFY2(difference >= kVisible, qPrintable(QStringLiteral("ticked and unticked differ by %1 only").arg(difference)));
    qApp->setStyleSheet(QString());
}

// An open drop-down's items that are not the current one read clearly on their background.
void TestResources::dropDownItemsReadable()
{
    qApp->setStyleSheet(styleSheet());
    QComboBox box;
    // Rows start at 1 below, skipping item 0, the current one.
    box.addItems({QStringLiteral("Close"), QStringLiteral("Gradual Change"), QStringLiteral("Wave")});
    box.resize(160, 26);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QAbstractItemView* view = box.view();
    // The popup opens through the event loop, so this waits up to kEventWaitMs for it.
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), kEventWaitMs);
    const QImage image = view->viewport()->grab().toImage();
    for (int row = 1; row < box.count(); ++row) {
        // The item rectangle is clipped to the grabbed image, so every pixel read stays inside it.
        const QRect item = view->visualRect(box.model()->index(row, 0)) & image.rect();
        QVERIFY(item.width() > 10);
        // The pixel two columns in from the item's right edge, at mid-height, is taken as the
        // item's background.
        const QColor background = image.pixelColor(item.right() - 2, item.center().y());
        // Somewhere the item's text must differ from that background by at least 100 in lightness.
        // The item's text names the failing row.
        QVERIFY2(MostContrast(image, item, background) >= kVisible, qPrintable(box.itemText(row)));
    }
    box.hidePopup();
    qApp->setStyleSheet(QString());
}

QTEST_MAIN(TestResources)
#include "tst_ui_resources.moc"
