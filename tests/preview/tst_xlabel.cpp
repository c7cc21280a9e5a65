// The zoomable image label: zoom, selection start, hit regions, dragging.

#include "XLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

namespace {

void Wheel(XLabel& label, int delta)
{
    // The event carries an angle delta of (0, delta) and no pixel delta, at position (10, 10).
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&label, &event);
}

void Mouse(XLabel& label, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // A release reports no buttons still held. A move reports no button at all, so drags rely on
    // the label remembering the earlier press.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, label.mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseMove ? Qt::NoButton : buttons, Qt::NoModifier);
    QApplication::sendEvent(&label, &event);
}

// Draws the label, which builds its pixmap from the image.
void Paint(XLabel& label)
{
    // grab() runs the paint event. That is where the pixmap and the first selection rectangle are
    // built, so tests call it before reading either.
    label.grab();
}

QImage Picture(int w, int h)
{
    // The picture is a plain gray one, so only its size matters to the tests.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

} // namespace

class TestXLabel : public QObject
{
    Q_OBJECT

private slots:
    void startZoomShowsImageAt099();
    void wheelZoom_data();
    void wheelZoom();
    void zoomStopsAtLimits();
    void mapToImage();
    void firstSelectionCentred();
    void hitRegions_data();
    void hitRegions();
    void dragMovesWithinImage();
    void resizeRefusesEmptyRect();
    void doubleClickSwitchesMode();
};

void TestXLabel::startZoomShowsImageAt099()
{
    XLabel label;
    QVERIFY(label.hasMouseTracking());
    // The label starts at scale 0.99, not 1.0.
    QCOMPARE(label.scale(), 0.99f);
    label.setImage(Picture(1000, 600));
    Paint(label);
    const QPixmap shown = label.pixmap(Qt::ReturnByValue);
    // 1000 * 0.99 = 990 and 600 * 0.99 = 594, so the pixmap is the image at the current scale.
    QCOMPARE(shown.width(), 990);
    QCOMPARE(shown.height(), 594);
}

void TestXLabel::wheelZoom_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<float>("scale");
    // Expected scales are float products of the start scale 0.99, so they match what the label
    // computes in float.
    QTest::newRow("+120 zooms in") << 120 << float(1.09) * 0.99f;
    QTest::newRow("-120 zooms out") << -120 << float(0.9) * 0.99f;
    // A positive delta of 4 zooms out while 8 zooms in, so the sign alone does not pick the
    // direction.
    QTest::newRow("+4 zooms out") << 4 << float(0.9) * 0.99f;
    QTest::newRow("+8 zooms in") << 8 << float(1.09) * 0.99f;
}

void TestXLabel::wheelZoom()
{
    QFETCH(int, delta);
    QFETCH(float, scale);
    XLabel label;
    Wheel(label, delta);
    QCOMPARE(label.scale(), scale);
}

void TestXLabel::zoomStopsAtLimits()
{
    XLabel label;
    // Thirty steps of 1.09 from 0.99 would pass 13, far above 4, so the top limit must hold.
    for (int i = 0; i < 30; ++i)
        Wheel(label, 120);
    QCOMPARE(label.scale(), 4.0f);
    // Forty steps of 0.9 from 4 would reach about 0.06, below 0.5, so the bottom limit must hold.
    for (int i = 0; i < 40; ++i)
        Wheel(label, -120);
    QCOMPARE(label.scale(), 0.5f);
    // setScale clamps to the same 0.5 to 4 range as the wheel.
    label.setScale(9.0f);
    QCOMPARE(label.scale(), 4.0f);
    label.setScale(0.1f);
    QCOMPARE(label.scale(), 0.5f);
}

void TestXLabel::mapToImage()
{
    XLabel label;
    label.setScale(2.0f);
    QCOMPARE(label.mapToImage(QPoint(10, 11)), QPoint(5, 6)); // 5.5 + 0.5 truncates to 6
    label.setScale(0.5f);
    // At scale 0.5 a widget point maps to twice its coordinates: 3 / 0.5 = 6.
    QCOMPARE(label.mapToImage(QPoint(3, 0)), QPoint(6, 0));
}

void TestXLabel::firstSelectionCentred()
{
    XLabel label;
    label.setImage(Picture(1000, 600));
    // There is no selection until the mode is entered and the label painted.
    QVERIFY(label.selectionRect().isNull());
    Mouse(label, QEvent::MouseButtonDblClick, QPoint(5, 5));
    QVERIFY(label.selectionMode());
    Paint(label);
    // The rectangle starts at a quarter of each side (1000 / 4 = 250, 600 / 4 = 150) with size 496
    // x 296, so right is 746 and bottom 446.
    QCOMPARE(label.selectionRect(), QRectF(250, 150, 496, 296));
    // Leaving the mode keeps the rectangle.
    Mouse(label, QEvent::MouseButtonDblClick, QPoint(5, 5));
    Paint(label);
    QCOMPARE(label.selectionRect(), QRectF(250, 150, 496, 296));
}

void TestXLabel::hitRegions_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("region");
    // Rectangle (100, 100, 200, 100): right 300, bottom 200.
    QTest::newRow("top-left") << QPointF(103, 96) << 6;
    QTest::newRow("bottom-left") << QPointF(95, 205) << 8;
    QTest::newRow("top-right") << QPointF(305, 100) << 7;
    QTest::newRow("bottom-right") << QPointF(299, 201) << 9;
    // Points within 5 of a side count as on it. 104 is 4 inside the left side at 100.
    QTest::newRow("left edge") << QPointF(104, 150) << 4;
    // The edge checks test the distance to the side's line only. x = 98 counts as the left edge
    // even though y = 10 is far above the rectangle.
    QTest::newRow("left line far above") << QPointF(98, 10) << 4;
    QTest::newRow("right edge") << QPointF(296, 150) << 5;
    QTest::newRow("top edge") << QPointF(200, 105) << 2;
    QTest::newRow("top line far right") << QPointF(900, 99) << 2;
    QTest::newRow("bottom edge") << QPointF(200, 195) << 3;
    QTest::newRow("inside") << QPointF(200, 150) << 1;
    QTest::newRow("outside") << QPointF(50, 50) << 0;
    // 94 is 6 left of the side at 100, one past the tolerance.
    QTest::newRow("just past 5") << QPointF(94, 150) << 0;
    // 105.9 is truncated to 105, which is within 5 of 100. Without truncation 5.9 would fall
    // outside.
    QTest::newRow("fractions truncated") << QPointF(105.9, 150) << 4;
}

void TestXLabel::hitRegions()
{
    QFETCH(QPointF, point);
    QFETCH(int, region);
    // hitTest is static, so regions are checked without a label or an image.
    QCOMPARE(XLabel::hitTest(point, QRectF(100, 100, 200, 100)), region);
}

void TestXLabel::dragMovesWithinImage()
{
    XLabel label;
    // At scale 1.0 widget points equal image points, so the mouse positions below read directly as
    // image coordinates.
    label.setScale(1.0f);
    label.setImage(Picture(1000, 600));
    Mouse(label, QEvent::MouseButtonDblClick, QPoint(1, 1));
    Paint(label); // selection (250, 150, 496, 296)

    Mouse(label, QEvent::MouseMove, QPoint(500, 300)); // inside
    QCOMPARE(label.cursor().shape(), Qt::OpenHandCursor);
    Mouse(label, QEvent::MouseButtonPress, QPoint(500, 300));
    QCOMPARE(label.cursor().shape(), Qt::ClosedHandCursor);
    // The press was at (500, 300), so the delta (100, 50) moves the rectangle to (350, 200).
    Mouse(label, QEvent::MouseMove, QPoint(600, 350));
    QCOMPARE(label.selectionRect(), QRectF(350, 200, 496, 296));
    // Past the right border: refused, the last accepted place stays (no clamping).
    Mouse(label, QEvent::MouseMove, QPoint(800, 350));
    // The delta (300, 50) from the press would put the left at 550 and the right at 1046, past the
    // 1000 wide image.
    QCOMPARE(label.selectionRect(), QRectF(350, 200, 496, 296));
    // Each step counts from the press: back to exactly the border.
    Mouse(label, QEvent::MouseMove, QPoint(754, 454));
    QCOMPARE(label.selectionRect(), QRectF(504, 304, 496, 296));
    Mouse(label, QEvent::MouseButtonRelease, QPoint(754, 454));
    QCOMPARE(label.cursor().shape(), Qt::OpenHandCursor); // released inside the rectangle

    // Without the mode the undrawn rectangle still moves.
    Mouse(label, QEvent::MouseButtonDblClick, QPoint(1, 1));
    QVERIFY(!label.selectionMode());
    // (700, 400) lies inside the moved rectangle, which spans 504 to 1000 by 304 to 600.
    Mouse(label, QEvent::MouseMove, QPoint(700, 400));
    Mouse(label, QEvent::MouseButtonPress, QPoint(700, 400));
    Mouse(label, QEvent::MouseMove, QPoint(600, 300));
    Mouse(label, QEvent::MouseButtonRelease, QPoint(600, 300));
    // The delta (-100, -100) from (700, 400) moves (504, 304) to (404, 204).
    QCOMPARE(label.selectionRect(), QRectF(404, 204, 496, 296));
}

void TestXLabel::resizeRefusesEmptyRect()
{
    XLabel label;
    label.setScale(1.0f);
    label.setImage(Picture(1000, 600));
    Mouse(label, QEvent::MouseButtonDblClick, QPoint(1, 1));
    Paint(label); // (250, 150, 496, 296): right 746, bottom 446

    // The rectangle's right side is at 250 + 496 = 746.
    Mouse(label, QEvent::MouseMove, QPoint(746, 300)); // right edge
    QCOMPARE(label.cursor().shape(), Qt::SizeHorCursor);
    Mouse(label, QEvent::MouseButtonPress, QPoint(746, 300));
    // The right side moves 100 left, so the width goes from 496 to 396 while the left stays at
    // 250.
    Mouse(label, QEvent::MouseMove, QPoint(646, 300));
    QCOMPARE(label.selectionRect(), QRectF(250, 150, 396, 296));
    Mouse(label, QEvent::MouseMove, QPoint(250, 300)); // width 0: refused
    QCOMPARE(label.selectionRect(), QRectF(250, 150, 396, 296));
    Mouse(label, QEvent::MouseMove, QPoint(1100, 300)); // past the image: refused
    QCOMPARE(label.selectionRect(), QRectF(250, 150, 396, 296));
    Mouse(label, QEvent::MouseButtonRelease, QPoint(1100, 300));

    // Grabbing at the corner point (250, 150) moves the left and top sides together.
    Mouse(label, QEvent::MouseMove, QPoint(250, 150)); // top-left corner
    QCOMPARE(label.cursor().shape(), Qt::SizeFDiagCursor);
    Mouse(label, QEvent::MouseButtonPress, QPoint(250, 150));
    Mouse(label, QEvent::MouseMove, QPoint(240, 145));
    Mouse(label, QEvent::MouseButtonRelease, QPoint(240, 145));
    // Right 646 and bottom 446 stay fixed, so left 240 gives width 406 and top 145 gives height
    // 301.
    QCOMPARE(label.selectionRect(), QRectF(240, 145, 406, 301));
}

void TestXLabel::doubleClickSwitchesMode()
{
    XLabel label;
    QVERIFY(!label.selectionMode());
    // A right-button double click toggles the mode as well.
    Mouse(label, QEvent::MouseButtonDblClick, QPoint(1, 1), Qt::RightButton);
    QVERIFY(label.selectionMode());
    // Without an image the handlers still run and nothing fits a 0 x 0 image.
    Mouse(label, QEvent::MouseButtonPress, QPoint(0, 0));
    Mouse(label, QEvent::MouseMove, QPoint(10, 10));
    Mouse(label, QEvent::MouseButtonRelease, QPoint(10, 10));
    // With a 0 x 0 image no rectangle fits, so none is created.
    QVERIFY(label.selectionRect().isNull());
    Paint(label);
    // Without an image no pixmap is built.
    QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
}

QTEST_MAIN(TestXLabel)
#include "tst_xlabel.moc"
