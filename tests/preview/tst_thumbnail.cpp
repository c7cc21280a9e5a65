// The preview thumbnail: set-up, states, picture placement, resizing, clearing.

#include "PrinterGlobals.h"
#include "QFolderView.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The scene as the view shows it, at the scene's own size.
QImage RenderScene(QFolderView& view)
{
    // Renders the scene's whole sceneRect into an image of exactly that size. The tests compare or
    // scan these images pixel by pixel.
    QGraphicsScene* scene = view.scene();
    const QRectF rect = scene->sceneRect();
    // QImage starts uninitialised, so it is filled white first. Otherwise areas the scene leaves
    // unpainted could differ between two renders of the same state.
    QImage image(rect.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The source rectangle is mapped onto a target at the origin. A scene rect that starts at a
    // negative point, as after Clear(), still fills the image from (0, 0).
    scene->render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
    // Painting is ended before the image is returned, so every drawing call has reached the image.
    painter.end();
    return image;
}

// Only exact pure red counts. A pixel mixed with the frame or the background at the picture's edge
// stays outside the box that pictureFitsCentred measures.
bool IsRed(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 0;
}

} // namespace

// Each test builds its own QFolderView and calls Initialize() before drawing. The exceptions are
// the calls that check behaviour without a scene or without an item.
class TestThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initializeOncePerPrinter();
    void stateTexts_data();
    void stateTexts();
    void textStatesDrawText_data();
    void textStatesDrawText();
    void pictureFitsCentred_data();
    void pictureFitsCentred();
    void unloadablePictureShowsBareFrame();
    void resizeFollowsView();
    void clearAndFlushWithoutItem();
};

// init() runs before every test function. Each test therefore starts with printer id 6, even after
// initializeOncePerPrinter has switched to 7.
void TestThumbnail::init()
{
    g_nPrinterId = 6;
}

void TestThumbnail::initializeOncePerPrinter()
{
    QFolderView view;
    view.resize(220, 250);
    view.FlushFolderItem(QStringLiteral("x"), 2); // before set-up: nothing to update
    // Initialize() returns 0 on success. It sizes the scene to the view's 220 x 250 and puts one
    // item in it.
    QCOMPARE(view.Initialize(), 0);
    QVERIFY(view.scene());
    QCOMPARE(view.scene()->sceneRect(), QRectF(0, 0, 220, 250));
    QCOMPARE(view.scene()->items().size(), 1);
    QCOMPARE(view.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // A second call for the same printer adds no further item.
    QCOMPARE(view.Initialize(), 0);
    QCOMPARE(view.scene()->items().size(), 1);

    // Another printer adds an item above; the first one keeps receiving the updates.
    g_nPrinterId = 7;
    QCOMPARE(view.Initialize(), 0);
    // Ascending order lists items from the bottom of the stacking order. at(0) is the item from
    // the first Initialize and at(1) the one added for printer 7.
    const QList<QGraphicsItem*> items = view.scene()->items(Qt::AscendingOrder);
    QCOMPARE(items.size(), 2);
    view.FlushFolderItem(QStringLiteral("/p.png"), 3);
    // FlushFolderItem updated only the first item; the item added for printer 7 keeps state 0.
    QCOMPARE(static_cast<QFolderItem*>(items.at(0))->State(), 3);
    QCOMPARE(static_cast<QFolderItem*>(items.at(0))->FilePath(), QStringLiteral("/p.png"));
    QCOMPARE(static_cast<QFolderItem*>(items.at(1))->State(), 0);
}

void TestThumbnail::stateTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    // States 2, 8 and -1 have no text. State 2 is the one the tests use to show a picture, and 8
    // and -1 lie outside the texted states 0 to 7.
    QTest::newRow("0") << 0 << "No File\nSelected";
    QTest::newRow("1") << 1 << "Loading...";
    QTest::newRow("2") << 2 << "";
    QTest::newRow("3") << 3 << "File\nNot Exist";
    QTest::newRow("4") << 4 << "File\nCan't Open";
    QTest::newRow("5") << 5 << "Resolution\nError";
    QTest::newRow("6") << 6 << "Color count\nError";
    QTest::newRow("7") << 7 << "Preivew\nAuto Off";
    QTest::newRow("8") << 8 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestThumbnail::stateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QCOMPARE(QFolderItem::StateText(state), text);
}

void TestThumbnail::textStatesDrawText_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("text");
    // These are the states with a non-empty text in stateTexts. State 2 is left out because it
    // draws a picture rather than text.
    for (int s : {0, 1, 3, 4, 5, 6, 7})
        QTest::addRow("state %d", s) << s << true;
    QTest::newRow("state 8") << 8 << false;
    QTest::newRow("state -3") << -3 << false;
}

// Text states differ from the bare frame; unknown states are the bare frame.
void TestThumbnail::textStatesDrawText()
{
    QFETCH(int, state);
    QFETCH(bool, text);
    QFolderView view;
    view.resize(220, 250);
    QCOMPARE(view.Initialize(), 0);
    // State 9 has no text, so this render is the bare frame the other states are compared with.
    view.FlushFolderItem(QString(), 9);
    const QImage bare = RenderScene(view);
    view.FlushFolderItem(QString(), state);
    // A text state must change at least one pixel; an unknown state must render identically to
    // state 9.
    QCOMPARE(RenderScene(view) != bare, text);
}

void TestThumbnail::pictureFitsCentred_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("placed");
    // Fitted into (w - 10) x (h - 10) keeping the aspect ratio, centred with integer division.
    QTest::newRow("small picture enlarged") << QSize(220, 250) << QSize(100, 50) << QRect(5, 72, 210, 105);
    // 30 x 120 scaled by min(210/30, 240/120) = 2 gives 60 x 240, placed at ((220 - 60) / 2, 5) =
    // (80, 5).
    QTest::newRow("tall picture") << QSize(220, 250) << QSize(30, 120) << QRect(80, 5, 60, 240);
    // 4200 x 20 scaled by 210/4200 = 0.05 gives 210 x 1, and (250 - 1) / 2 = 124 in integer
    // division.
    QTest::newRow("banner as a thin strip") << QSize(220, 250) << QSize(4200, 20) << QRect(5, 124, 210, 1);
    // The area is 590 x 390, so 100 x 100 becomes 390 x 390 at ((600 - 390) / 2, 5) = (105, 5).
    QTest::newRow("larger view") << QSize(600, 400) << QSize(100, 100) << QRect(105, 5, 390, 390);
}

void TestThumbnail::pictureFitsCentred()
{
    QFETCH(QSize, view);
    QFETCH(QSize, picture);
    QFETCH(QRect, placed);
    // The directory and the picture in it are removed when dir goes out of scope at the end of the
    // test.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage red(picture, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(path, "PNG"));

    QFolderView folderView;
    folderView.resize(view);
    QCOMPARE(folderView.Initialize(), 0);
    // State 2 with a readable file path makes the item draw the picture.
    folderView.FlushFolderItem(path, 2);
    const QImage shown = RenderScene(folderView);
    // The scene rect follows the view size, so the render is exactly the view's size.
    QCOMPARE(shown.size(), view);
    // A value of -1 marks that no red pixel has been found yet. The first red pixel sets left and
    // top, and later ones can only widen the box.
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (!IsRed(shown.pixel(x, y)))
                continue;
            left = left < 0 ? x : qMin(left, x);
            right = qMax(right, x);
            top = top < 0 ? y : qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    // QRect from two corner points includes both ends. First row: 100 x 50 scaled by min(210/100,
    // 240/50) = 2.1 gives 210 x 105, placed at (5, (250 - 105) / 2) = (5, 72).
    QCOMPARE(QRect(QPoint(left, top), QPoint(right, bottom)), placed);
}

void TestThumbnail::unloadablePictureShowsBareFrame()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFolderView view;
    view.resize(220, 250);
    QCOMPARE(view.Initialize(), 0);
    // State 12 has no text, so this render is the bare frame.
    view.FlushFolderItem(QString(), 12);
    const QImage bare = RenderScene(view);
    view.FlushFolderItem(dir.path(), 2); // a folder: the preview could not be saved
    // A directory given as the path draws nothing beyond the bare frame.
    QCOMPARE(RenderScene(view), bare);
    view.FlushFolderItem(dir.filePath(QStringLiteral("gone.png")), 2);
    QCOMPARE(RenderScene(view), bare);
}

void TestThumbnail::resizeFollowsView()
{
    QFolderView view;
    view.resize(220, 250);
    QCOMPARE(view.Initialize(), 0);
    // A hidden widget does not receive its resize events. The view is shown first, and
    // processEvents delivers the resize.
    view.show();
    view.resize(301, 402);
    QApplication::processEvents();
    // The view hands its drawing area's new size on.
    const QRectF expected(QPointF(0, 0), QSizeF(view.viewport()->size()));
    // The viewport is the widget less its frame, so only loose lower bounds are checked before the
    // exact comparison.
    QVERIFY(expected.width() > 280 && expected.height() > 380);
    QCOMPARE(view.scene()->sceneRect(), expected);
    QGraphicsItem* item = view.scene()->items().first();
    // The item's bounding rect follows the new size as well, not only the scene rect.
    QCOMPARE(item->boundingRect(), expected);
}

void TestThumbnail::clearAndFlushWithoutItem()
{
    QFolderView view;
    view.Clear(); // no scene yet
    view.resize(220, 250);
    QCOMPARE(view.Initialize(), 0);
    view.Clear();
    // Clear() removes every item but keeps the scene.
    QVERIFY(view.scene()->items().isEmpty());
    // With no items left, the scene rect the test expects starts at (-5, -5).
    QCOMPARE(view.scene()->sceneRect(), QRectF(-5, -5, 110, 110));
    // Flushing and resizing with no item must run without touching a removed item.
    view.FlushFolderItem(QStringLiteral("x.png"), 2);
    view.show();
    view.resize(300, 300);
    QApplication::processEvents();
    view.StopThread();
}

QTEST_MAIN(TestThumbnail)
#include "tst_thumbnail.moc"
