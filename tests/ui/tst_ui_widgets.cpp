/*
 * Qt Test cases for three widgets: the ParvexMessage dialog, the checkable HeaderView and
 * NoFocusDelegate. The dialog cases drive SetMessage and SetYesButtonText and find child widgets
 * by object name, so they depend on those names staying fixed. The header cases attach a
 * HeaderView to a real QTableWidget. They either feed mouse events into its viewport and watch
 * checkStausChange with a QSignalSpy, or render the header twice and compare the pixels. The
 * delegate case paints into images and compares them with what a plain QStyledItemDelegate paints.
 * initTestCase runs first; the style it selects is what every pixel comparison relies on.
 */
#include "HeaderView.h"
#include "NoFocusDelegate.h"
#include "ParvexMessage.h"
#include "ParvexResources.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Finds the Yes button by its object name, so a renamed button makes this return null.
QPushButton* yesButton(ParvexMessage& dlg)
{
    return dlg.findChild<QPushButton*>(QStringLiteral("q_btnYes"));
}

QPushButton* noButton(ParvexMessage& dlg)
{
    return dlg.findChild<QPushButton*>(QStringLiteral("q_btnNo"));
}

// Renders onto an opaque white image of the header's own size, so two renders differ only where
// the header's own drawing changed.
QImage renderHeader(QHeaderView* header)
{
    QImage image(header->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    header->render(&image);
    return image;
}

// Bounding rectangle of the pixels that differ between two images of one size.
QRect differingArea(const QImage& a, const QImage& b)
{
    // A default QRect is empty, and uniting it with 1 x 1 rectangles grows it to the bounding box
    // of every differing pixel. Identical images leave it empty. Example: differences at (4,6) and
    // (10,8) give x 4, y 6, width 7, height 3.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void messageButtonModes_data();
    void messageButtonModes();
    void messageResults_data();
    void messageResults();
    void messageTextAndCaptions();
    void messageLongTextWraps();

    void headerPressTogglesAndEmits();
    void headerSlotSetsWithoutEmitting();
    void headerBoxDrawnAtTheLeftEdge();

    void delegatePaintsWithoutFocusFrame();
};

void TestWidgets::initTestCase()
{
    // Loads the resources before any ParvexMessage is built in the cases below.
    ParvexInitResources();
    // A style that draws focus frames for item views, so their absence can be seen.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

// Each row applies earlierMode first and then mode, and states which buttons must be shown after
// the second call. The rows expect mode 0 to hide both, 1 to show only Yes and 2 to show both.
// Other values such as 3 or -1 leave the visibility from the earlier call.
void TestWidgets::messageButtonModes_data()
{
    QTest::addColumn<int>("earlierMode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("yesShown");
    QTest::addColumn<bool>("noShown");
    QTest::newRow("0 hides both") << 2 << 0 << false << false;
    QTest::newRow("1 after 2 hides No again") << 2 << 1 << true << false;
    QTest::newRow("2 after 0 shows both") << 0 << 2 << true << true;
    QTest::newRow("3 after 1 leaves them") << 1 << 3 << true << false;
    QTest::newRow("-1 after 0 leaves them") << 0 << -1 << false << false;
}

void TestWidgets::messageButtonModes()
{
    QFETCH(int, earlierMode);
    QFETCH(int, mode);
    QFETCH(bool, yesShown);
    QFETCH(bool, noShown);
    ParvexMessage dlg;
    dlg.SetMessage(QStringLiteral("first"), QStringLiteral("text"), earlierMode);
    dlg.SetMessage(QStringLiteral("second"), QStringLiteral("text"), mode);
    // isHidden is used rather than isVisible because the dialog is never shown, so isVisible would
    // be false for both buttons whatever the mode.
    QCOMPARE(!yesButton(dlg)->isHidden(), yesShown);
    QCOMPARE(!noButton(dlg)->isHidden(), noShown);
    // The title follows the latest SetMessage call, not the first.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("second"));
}

// Expected exec() results: 1 for Yes, 2 for No, and 0 for Escape or closing. The rows cover the
// two-button, one-button and no-button modes.
void TestWidgets::messageResults_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << 2 << "yes" << 1;
    QTest::newRow("No") << 2 << "no" << 2;
    QTest::newRow("one-button notice") << 1 << "yes" << 1;
    QTest::newRow("Escape") << 2 << "escape" << 0;
    QTest::newRow("closed") << 1 << "close" << 0;
    QTest::newRow("no buttons, Escape") << 0 << "escape" << 0;
}

void TestWidgets::messageResults()
{
    QFETCH(int, mode);
    QFETCH(QString, action);
    QFETCH(int, result);
    ParvexMessage dlg;
    dlg.SetMessage(QStringLiteral("Question"), QStringLiteral("Go on?"), mode);
    // The same dialog serves twice, as the job page keeps one for the whole run.
    for (int round = 0; round < 2; ++round) {
        // A zero-delay timer fires only once exec() has started its event loop, so the click or
        // key reaches the dialog while it is modal. One timer is queued before each exec, so each
        // round gets exactly one action.
        QTimer::singleShot(0, &dlg, [&] {
            if (action == QLatin1String("yes"))
                QTest::mouseClick(yesButton(dlg), Qt::LeftButton);
            else if (action == QLatin1String("no"))
                QTest::mouseClick(noButton(dlg), Qt::LeftButton);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.close();
        });
        // Both rounds must return the same code and leave the dialog hidden, so a finished exec()
        // must not change how the next one ends.
        QCOMPARE(dlg.exec(), result);
        QVERIFY(!dlg.isVisible());
    }
}

void TestWidgets::messageTextAndCaptions()
{
    ParvexMessage dlg;
    // Defaults before any SetMessage call.
    QCOMPARE(dlg.objectName(), QStringLiteral("Message"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(yesButton(dlg)->text(), QStringLiteral("Yes"));
    QCOMPARE(noButton(dlg)->text(), QStringLiteral("No"));
    dlg.SetMessage(QStringLiteral("Notice"), QStringLiteral("Printing was completed."), 1);
    dlg.SetYesButtonText(QStringLiteral("OK"));
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("q_lbmessage"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Printing was completed."));
    QCOMPARE(yesButton(dlg)->text(), QStringLiteral("OK"));
    // A later question keeps the caption until it is set again.
    dlg.SetMessage(QStringLiteral("Question"), QStringLiteral("Delete?"), 2);
    QCOMPARE(yesButton(dlg)->text(), QStringLiteral("OK"));
}

void TestWidgets::messageLongTextWraps()
{
    ParvexMessage dlg;
    // A 14-character phrase repeated 60 times gives 840 characters, far wider than the bounds
    // below allow on one line.
    dlg.SetMessage(QStringLiteral("Long"), QString(QStringLiteral("a long notice ")).repeated(60), 1);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("q_lbmessage"));
    QVERIFY(label->wordWrap());
    // These bounds hold only if the label wraps the text instead of growing wide.
    QVERIFY(label->width() <= 360);
    QVERIFY(label->height() <= 100);
    QVERIFY(dlg.width() <= 400);
    QVERIFY(dlg.height() <= 200);
    dlg.hide();
}

void TestWidgets::headerPressTogglesAndEmits()
{
    QTableWidget table(3, 6);
    // Parented to the table, so it is deleted together with the table.
    auto* header = new HeaderView(Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    header->setSectionsClickable(true);
    table.resize(800, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    QSignalSpy toggles(header, &HeaderView::checkStausChange);
    QSignalSpy pressed(header, &QHeaderView::sectionPressed);
    // Clicks land 10 pixels into a section at half the header's height, in viewport coordinates.
    const int y = header->height() / 2;
    // Each press flips the check state and emits the new state. Section 0 turns it on, section 3
    // off and section 5 on again, giving true, false, true.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, y));
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(3) + 10, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(3) + 10, y));
    // Another mouse button toggles too.
    QTest::mousePress(header->viewport(), Qt::RightButton, {}, QPoint(header->sectionPosition(5) + 10, y));
    QTest::mouseRelease(header->viewport(), Qt::RightButton, {}, QPoint(header->sectionPosition(5) + 10, y));

    QCOMPARE(toggles.count(), 3);
    QCOMPARE(toggles.at(0).at(0).toBool(), true);
    QCOMPARE(toggles.at(1).at(0).toBool(), false);
    QCOMPARE(toggles.at(2).at(0).toBool(), true);
    QVERIFY(header->isChecked());
    // The presses still reach the header's own handling.
    QVERIFY(pressed.count() >= 2);
    // The first two sectionPressed entries are the left presses on sections 0 and 3, in order.
    QCOMPARE(pressed.at(0).at(0).toInt(), 0);
    QCOMPARE(pressed.at(1).at(0).toInt(), 3);
}

void TestWidgets::headerSlotSetsWithoutEmitting()
{
    QTableWidget table(3, 6);
    auto* header = new HeaderView(Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QSignalSpy toggles(header, &HeaderView::checkStausChange);

    QVERIFY(!header->isChecked());
    // The slot sets the state without emitting checkStausChange.
    header->slot_HeaderCheckState(true);
    QVERIFY(header->isChecked());
    QCOMPARE(toggles.count(), 0);
    // A click then toggles from the state the slot set, so the only signal carries false. Section
    // 1 shows that any section toggles, not just the first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 5, header->height() / 2));
    QCOMPARE(toggles.count(), 1);
    QCOMPARE(toggles.at(0).at(0).toBool(), false);
}

void TestWidgets::headerBoxDrawnAtTheLeftEdge()
{
    QTableWidget table(3, 6);
    auto* header = new HeaderView(Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    table.verticalHeader()->hide();
    table.resize(800, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The box must lie within x 3..23 and y 5..14 of the header, whatever the width of section 0.
    const QRect boxArea(3, 5, 21, 10);

    // Narrow, medium and wide first sections; the box must stay at the left edge instead of
    // following the section's width or centre.
    for (int width : {40, 120, 300}) {
        header->resizeSection(0, width);
        // Rendering the same header unchecked and then checked isolates the box, because
        // everything else is drawn identically.
        header->slot_HeaderCheckState(false);
        const QImage off = renderHeader(header);
        header->slot_HeaderCheckState(true);
        const QImage on = renderHeader(header);
        const QRect changed = differingArea(off, on);
        QVERIFY2(!changed.isEmpty(), qPrintable(QStringLiteral("no box drawn at width %1").arg(width)));
        QVERIFY2(boxArea.contains(changed),
                 qPrintable(QStringLiteral("box drawn at %1,%2 %3x%4 for width %5")
                                .arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height()).arg(width)));
    }

    // With the first section hidden nothing draws the box.
    header->hideSection(0);
    header->slot_HeaderCheckState(false);
    const QImage off = renderHeader(header);
    header->slot_HeaderCheckState(true);
    QVERIFY(differingArea(off, renderHeader(header)).isEmpty());
}

void TestWidgets::delegatePaintsWithoutFocusFrame()
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("job.prn")));
    const QModelIndex index = model.index(0, 0);

    // The option is built the way a view would fill it: an enabled, active 120 x 24 cell with the
    // application palette and font.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 24);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);

    // Each call copies the shared option, adds the extra state bits and paints on a fresh white
    // image of the cell's size.
    auto paint = [&](const QStyledItemDelegate& delegate, QStyle::State extra) {
        QImage image(120, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem o(option);
        o.state |= extra;
        delegate.paint(&painter, o, index);
        return image;
    };

    QStyledItemDelegate base;
    NoFocusDelegate noFocus;
    const QImage plain = paint(base, {});
    const QImage baseFocused = paint(base, QStyle::State_HasFocus);
    QVERIFY2(plain != baseFocused, "the style draws no focus frame; the comparison would prove nothing");
    // With focus set, NoFocusDelegate must paint exactly what the base delegate paints without
    // focus.
    QCOMPARE(paint(noFocus, QStyle::State_HasFocus), plain);
    QCOMPARE(paint(noFocus, {}), plain);

    // Selection is still painted as the base delegate paints it.
    QCOMPARE(paint(noFocus, QStyle::State_HasFocus | QStyle::State_Selected), paint(base, QStyle::State_Selected));
}

QTEST_MAIN(TestWidgets)
#include "tst_ui_widgets.moc"
