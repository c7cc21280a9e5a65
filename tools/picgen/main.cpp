// Paints every picture of the program's resource tree and writes the resource collection file.
//
//   picgen [resources folder]
//
// Without an argument the pictures go into the source tree's resources folder. The style sheet
// is not generated; it is listed in the collection file as it is.

#include "Glyphs.h"
#include "Writers.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>
#include <QtMath>

#include <cstdio>
#include <functional>

using namespace picgen;

namespace {

using Paint = std::function<void(QPainter&, const QRectF&)>;
using FramePaint = std::function<void(QPainter&, const QRectF&, int frame)>;

// Generator records every resource path it is asked for and counts every failure; it keeps going
// after an error, so one bad file does not stop the rest. Each picture method first calls prepare,
// which adds the path to m_files before the folder is created. It then renders the picture and
// hands the result to a writer, and passes that writer's result to check. A path whose write fails
// is therefore still listed in the collection file, and it also counts towards the exit status.
class Generator {
public:
    // The root folder is held by value. Every path given to the methods is relative to it and is
    // joined with filePath just before writing.
    explicit Generator(const QDir& root) : m_root(root) {}

    // The return value of QImage::save goes straight to check, so a write failure is printed and
    // counted but nothing is returned to the caller.
    void png(const QString& path, int w, int h, const Paint& paint)
    {
        // prepare has already printed and counted the failure, so returning here skips rendering a
        // picture that has no folder to go into.
        if (!prepare(path))
            return;
        check(path, render(w, h, paint).save(m_root.filePath(path), "PNG"));
    }

    // bits is passed through unchanged to WriteBmp, whose header describes the 24-bit and 32-bit
    // layouts; this file only ever asks for those two.
    void bmp(const QString& path, int w, int h, int bits, const Paint& paint)
    {
        if (!prepare(path))
            return;
        check(path, WriteBmp(m_root.filePath(path), render(w, h, paint), bits));
    }

    // Each size is rendered separately, so the paint callback must scale to the rectangle it gets
    // rather than assume one size. The images go to WriteIco in the order of sizes.
    void ico(const QString& path, const QVector<int>& sizes, const Paint& paint)
    {
        if (!prepare(path))
            return;
        QVector<QImage> images;
        // Icon entries are square: the same value s is used for width and height.
        for (int s : sizes)
            images.append(render(s, s, paint));
        check(path, WriteIco(m_root.filePath(path), images));
    }

    // Frames are rendered in index order 0 to frames - 1, and the same delay is used for all of
    // them. For example, frames = 14 gives frame numbers 0 to 13 in the paint callback.
    void gif(const QString& path, int w, int h, int frames, int delayCs, const FramePaint& paint)
    {
        if (!prepare(path))
            return;
        QVector<QImage> images;
        for (int i = 0; i < frames; ++i)
            images.append(render(w, h, [&](QPainter& p, const QRectF& r) { paint(p, r, i); }));
        check(path, WriteGif(m_root.filePath(path), images, delayCs));
    }

    // A file of the tree that is written by hand.
    void existing(const QString& path)
    {
        // The path is appended before the existence check, so a missing hand-written file is still
        // listed in the collection file. It also counts as a failure, which makes main return 1.
        m_files.append(path);
        if (!QFileInfo::exists(m_root.filePath(path))) {
            std::fprintf(stderr, "picgen: missing hand-written file %s\n", qPrintable(path));
            ++m_failures;
        }
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit. If the run
    // fails, the previous collection file stays in place.
    bool writeQrc(const QString& name)
    {
        QSaveFile file(m_root.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream out(&file);
        out << "<!DOCTYPE RCC>\n<!-- Written by tools/picgen; run it again after adding a picture. -->\n"
            << "<RCC version=\"1.0\">\n    <qresource prefix=\"/\">\n";
        // The list is sorted on a copy, so the order of the listing does not depend on the order
        // of the paint calls. A case-sensitive sort puts capitals first: "icon/Add.png" comes
        // before "icon/Offline.png", which comes before "icon/arrow_back.png". Duplicate paths are
        // not removed.
        QStringList sorted = m_files;
        sorted.sort(Qt::CaseSensitive);
        for (const QString& f : sorted)
            out << "        <file compress-algo=\"none\">" << f << "</file>\n";
        out << "    </qresource>\n</RCC>\n";
        // The stream is flushed before commit so its buffered text reaches the QSaveFile. commit
        // then reports whether every write succeeded and whether the rename worked.
        out.flush();
        return file.commit();
    }

    // This is the sum of folder failures, write failures and missing hand-written files; main
    // turns any value above zero into exit status 1.
    int failures() const { return m_failures; }
    // Pictures that failed to write are included here, because prepare and existing append the
    // path before anything can fail.
    int count() const { return m_files.size(); }

private:
    // Painting happens in premultiplied ARGB32, which QPainter handles directly. The transparent
    // fill makes every pixel that is not painted fully clear, with alpha 0.
    static QImage render(int w, int h, const Paint& paint)
    {
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The rectangle always starts at (0, 0) with the image's own size. Some paint functions
        // rely on that origin and use fixed pixel positions, such as the lamp at (10, 10) in
        // lampSkin.
        paint(p, QRectF(0, 0, w, h));
        // The painter is ended before the conversion so that all drawing is finished and the image
        // is no longer in use by the painter.
        p.end();
        // The result is converted to non-premultiplied ARGB32, so the writers and the PNG encoder
        // see straight colour values next to alpha.
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // QFileInfo(path).path() gives the folder part of the relative path. For example,
    // "icon/Resources/images/color_c.png" yields "icon/Resources/images", and mkpath creates all
    // three levels. mkpath also returns true when the folder already exists.
    bool prepare(const QString& path)
    {
        m_files.append(path);
        if (!m_root.mkpath(QFileInfo(path).path())) {
            std::fprintf(stderr, "picgen: cannot create the folder of %s\n", qPrintable(path));
            ++m_failures;
            return false;
        }
        return true;
    }

    void check(const QString& path, bool ok)
    {
        if (!ok) {
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
            ++m_failures;
        }
    }

    // All output paths are resolved against this folder.
    QDir m_root;
    // m_files holds every path handed to the picture methods or to existing, in call order;
    // writeQrc sorts a copy of it.
    QStringList m_files;
    // The failure count only ever grows during a run; failures() reads it once paintAll is done.
    int m_failures = 0;
};

// ---------------------------------------------------------------------------------------------
// Skins: rounded, vertically shaded plates. Their corners stay inside the slice that the style
// sheet cuts, so any stretch of the middle keeps them clean.

struct Look {
    // top and bottom are the ends of the vertical fill, border is the outline pen, and glow is the
    // alpha of a white highlight line; a glow of 0 leaves the line out.
    QColor top, bottom, border;
    int glow;
};

// Each state changes the fill, the border and the glow together.
const Look kNormal{QColor(94, 94, 94), QColor(52, 52, 52), QColor(140, 140, 140), 50};
const Look kHover{QColor(112, 112, 112), QColor(66, 66, 66), colour::Gold, 60};
// The pressed look has a darker top than bottom, which turns the shading the other way, and its
// glow of 0 drops the highlight line.
const Look kPressed{QColor(40, 40, 40), QColor(76, 76, 76), colour::GoldLight, 0};
const Look kDisabled{QColor(76, 76, 76), QColor(66, 66, 66), QColor(92, 92, 92), 12};

// The box is moved in by half a pixel so the 1-pixel pen lies on pixel centres. A 78 x 26 skin
// gets a box from (0.5, 0.5) to (77.5, 25.5).
void plate(QPainter& p, const QRectF& r, qreal radius, const Look& look)
{
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(look.border, 1));
    p.setBrush(Vertical(box, look.top, look.bottom));
    p.drawRoundedRect(box, radius, radius);
    if (look.glow > 0) {
        p.setPen(QPen(QColor(255, 255, 255, look.glow), 1));
        // The highlight line sits 1.5 pixels below the top edge and is inset by the radius at both
        // ends so it stays off the rounded corners. With radius 5 on a 78-pixel skin it runs from
        // x 5.5 to 72.5.
        p.drawLine(QPointF(box.left() + radius, box.top() + 1.5), QPointF(box.right() - radius, box.top() + 1.5));
    }
}

Paint skin(qreal radius, const Look& look)
{
    // The lambda captures radius and look by value, so the Look passed in can go out of scope
    // before the picture is rendered.
    return [=](QPainter& p, const QRectF& r) { plate(p, r, radius, look); };
}

// The lamp sits at a fixed (10, 10) with a radius of 6, so it stays in the top-left corner
// whatever the skin size.
Paint lampSkin(qreal radius, const Look& look, const QColor& lamp)
{
    return [=](QPainter& p, const QRectF& r) {
        plate(p, r, radius, look);
        QRadialGradient g(QPointF(10, 10), 6);
        g.setColorAt(0, lamp.lighter(150));
        g.setColorAt(0.5, lamp);
        // The gradient ends in the lamp colour at alpha 0, which gives the lamp a soft edge
        // instead of a hard rim.
        g.setColorAt(1, QColor(lamp.red(), lamp.green(), lamp.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(10, 10), 6, 6);
    };
}

// The circle is inset by 2.5 pixels and drawn with a 2-pixel pen, so the stroke stays inside the
// image. On a 48 x 48 button the glyph box is inset by 13 pixels on each side, leaving 22 x 22 in
// the middle.
Paint roundButton(const Look& look, const QColor& glyph, std::function<void(QPainter&, const QColor&)> draw)
{
    return [=](QPainter& p, const QRectF& r) {
        const QRectF c = r.adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QPen(look.border, 2));
        p.setBrush(Vertical(c, look.top, look.bottom));
        p.drawEllipse(c);
        // box lives until the end of the lambda, so it is still in scope while draw runs.
        UnitBox box(p, r.adjusted(13, 13, -13, -13));
        draw(p, glyph);
    };
}

// The gradient runs across the handle's thickness: left to right for a vertical handle and top to
// bottom for a horizontal one.
Paint scrollHandle(bool vertical, bool hover)
{
    return [=](QPainter& p, const QRectF& r) {
        const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
        QLinearGradient g = vertical ? QLinearGradient(box.topLeft(), box.topRight())
                                     : QLinearGradient(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, hover ? QColor(150, 150, 150) : QColor(118, 118, 118));
        g.setColorAt(1, hover ? QColor(100, 100, 100) : QColor(78, 78, 78));
        p.setPen(QPen(hover ? colour::Gold : QColor(150, 150, 150), 1));
        p.setBrush(g);
        p.drawRoundedRect(box, 5, 5);
    };
}

// The whole cell is filled dark first, then a centred triangle is drawn whose side is 42 percent
// of the shorter side. For 23 x 17 that gives s = 7.14 and a box at about (7.93, 4.93).
Paint scrollArrow(Dir d, bool hover)
{
    return [=](QPainter& p, const QRectF& r) {
        p.fillRect(r, QColor(40, 40, 40));
        const qreal s = qMin(r.width(), r.height()) * 0.42;
        const QRectF t(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? colour::Gold : QColor(200, 200, 200));
        p.drawPath(Triangle(d, t));
    };
}

// The triangle box is first inset by inset on all sides. Down and Up triangles then lose a little
// more height, unevenly. For a 9 x 9 image with inset 0.5, the 8-pixel box loses 1.2 at the top
// and 0.8 at the bottom for Down. Left and Right keep the full box.
Paint smallTriangle(Dir d, const QColor& c, qreal inset)
{
    return [=](QPainter& p, const QRectF& r) {
        QRectF t = r.adjusted(inset, inset, -inset, -inset);
        if (d == Dir::Down)
            t.adjust(0, t.height() * 0.15, 0, -t.height() * 0.1);
        else if (d == Dir::Up)
            t.adjust(0, t.height() * 0.1, 0, -t.height() * 0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(Triangle(d, t));
    };
}

// Only a vertical separator line on the left edge is stroked, stopping 2 pixels short of each end;
// the plate itself has no outline.
Paint dropDownButton(const Look& look, const QColor& arrow)
{
    return [=](QPainter& p, const QRectF& r) {
        const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(box, look.top, look.bottom));
        p.drawRoundedRect(box, 2, 2);
        p.setPen(QPen(look.border, 1));
        p.drawLine(QPointF(box.left(), box.top() + 2), QPointF(box.left(), box.bottom() - 2));
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        // The arrow is a fixed 10 x 6 triangle centred in the image. For 28 x 21 its box starts at
        // (9, 7.5).
        const QRectF t(r.center().x() - 5, r.center().y() - 3, 10, 6);
        p.drawPath(Triangle(Dir::Down, t));
    };
}

// ---------------------------------------------------------------------------------------------
// Status pictures

Paint statusPicture(bool online)
{
    // All coordinates are fixed for a 163 x 48 picture, and only the online flag changes colours
    // and the link drawing. The pill is inset by 1.5 on each side and 4.5 at the top and bottom.
    return [=](QPainter& p, const QRectF& r) {
        const QRectF pill = r.adjusted(1.5, 4.5, -1.5, -4.5);
        p.setPen(QPen(online ? QColor(0, 150, 0) : QColor(110, 110, 110), 1));
        p.setBrush(Vertical(pill, QColor(58, 58, 58), QColor(30, 30, 30)));
        p.drawRoundedRect(pill, 9, 9);
        // lamp
        const QColor lamp = online ? colour::Green : colour::Red;
        // The lamp is centred at height 24, the vertical middle of a 48-pixel picture, and fades
        // to clear at radius 12 like the skin lamps.
        QRadialGradient g(QPointF(22, 24), 12);
        g.setColorAt(0, lamp.lighter(160));
        g.setColorAt(0.45, lamp);
        g.setColorAt(1, QColor(lamp.red(), lamp.green(), lamp.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(22, 24), 12, 12);
        {
            // The printer glyph gets its own box from x 44 to 80. The braces end box's lifetime
            // before the link is drawn.
            UnitBox box(p, QRectF(44, 6, 36, 36));
            PrinterGlyph(p, online ? QColor(205, 205, 205) : QColor(120, 120, 120), lamp);
        }
        // link: connected plug or a broken one
        if (online) {
            p.setPen(RoundPen(colour::Green, 3));
            p.setBrush(Qt::NoBrush);
            // The three arcs all share the centre (102, 24), with radii 6, 12 and 18 for i = 0, 1,
            // 2. Each covers 50 degrees either side of three o'clock; Qt measures these angles in
            // sixteenths of a degree.
            for (int i = 0; i < 3; ++i)
                p.drawArc(QRectF(96 + i * 0.0 - 6 * i, 24 - 6 - 6 * i, 12 + 12 * i, 12 + 12 * i), -50 * 16, 100 * 16);
            p.setPen(RoundPen(QColor(200, 200, 200), 3));
            // The cable runs from x 124 to 152, and the green dot sits at its middle, x 138.
            p.drawLine(QPointF(124, 24), QPointF(152, 24));
            p.setPen(Qt::NoPen);
            p.setBrush(colour::Green);
            p.drawEllipse(QPointF(138, 24), 4, 4);
        } else {
            // The offline link is two cable pieces, from 94 to 114 and from 132 to 152. A red
            // cross in the gap spans x 118 to 128.
            p.setPen(RoundPen(QColor(130, 130, 130), 3));
            p.drawLine(QPointF(94, 24), QPointF(114, 24));
            p.drawLine(QPointF(132, 24), QPointF(152, 24));
            p.setPen(RoundPen(colour::Red, 3));
            p.drawLine(QPointF(118, 17), QPointF(128, 31));
            p.drawLine(QPointF(128, 17), QPointF(118, 31));
        }
    };
}

// ---------------------------------------------------------------------------------------------
// Ink swatches

struct InkChannel {
    // file is the part of the output name that goes into the %1 of each loop's path pattern.
    const char* file;
    QColor colour;
};

// The cap, the shell and the ink level are all placed relative to r. For 32 x 64 the body is (4.5,
// 10.5) at 23 x 49. An empty barrel gets grey cap and shell colours and returns before any ink is
// drawn.
void barrel(QPainter& p, const QRectF& r, const QColor& ink, bool highlighted, bool empty)
{
    const QRectF body(r.left() + 4.5, r.top() + 10.5, r.width() - 9, r.height() - 15);
    // cap
    p.setPen(Qt::NoPen);
    p.setBrush(empty ? QColor(90, 90, 90) : QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(r.center().x() - 6, r.top() + 3, 12, 8), 2, 2);
    // shell
    p.setPen(QPen(highlighted ? colour::Gold : QColor(150, 150, 150), highlighted ? 2 : 1));
    // The empty shell is partly transparent, with alpha 90; only the 32-bit writer keeps that
    // alpha.
    p.setBrush(empty ? QColor(60, 60, 60, 90) : QColor(52, 52, 52));
    p.drawRoundedRect(body, 5, 5);
    if (empty)
        return;
    // ink, filled to four fifths
    const QRectF level = body.adjusted(3, body.height() * 0.22, -3, -3);
    // The gradient runs across the barrel, from left to right. The highlighted variant uses
    // lighter stops and a gentler darkening at the right edge.
    QLinearGradient g(level.topLeft(), level.topRight());
    g.setColorAt(0, highlighted ? ink.lighter(130) : ink.darker(115));
    g.setColorAt(0.45, highlighted ? ink.lighter(115) : ink);
    g.setColorAt(1, ink.darker(highlighted ? 115 : 140));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(level, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(level.left() + 3, level.top() + 3), QPointF(level.left() + 3, level.bottom() - 3));
}

Paint swatch(const QColor& ink)
{
    return [=](QPainter& p, const QRectF& r) {
        // The tile is inset by 3.5 pixels so its 1-pixel outline lands on pixel centres, with a
        // 4-pixel corner radius. It is shaded from a lighter to a darker version of the ink.
        const QRectF tile = r.adjusted(3.5, 3.5, -3.5, -3.5);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(Vertical(tile, ink.lighter(118), ink.darker(118)));
        p.drawRoundedRect(tile, 4, 4);
    };
}

// ---------------------------------------------------------------------------------------------
// Glyph icons

Paint glyph(std::function<void(QPainter&)> draw)
{
    return [=](QPainter& p, const QRectF& r) {
        // box spans the whole image and lasts until draw returns, so every glyph callback draws
        // inside it.
        UnitBox box(p, r);
        draw(p);
    };
}

Paint inkDrop(const QColor& ink)
{
    return glyph([=](QPainter& p) {
        // Inks with lightness below 60 get a grey outline, because a darker shade of an already
        // dark ink would hardly differ from its fill.
        p.setPen(QPen(ink.lightness() < 60 ? QColor(170, 170, 170) : ink.darker(140), 5));
        p.setBrush(ink);
        p.drawPath(Drop(QPointF(50, 52), 84));
        p.setPen(RoundPen(QColor(255, 255, 255, 110), 6));
        // The white arc adds a highlight on the drop's lower left side.
        p.drawArc(QRectF(32, 44, 26, 30), 180 * 16, 70 * 16);
    });
}

// x is the horizontal centre of the carriage block, which spans x - 16 to x + 16 on a rail at y
// 34. car_home passes 64 and car_Leave passes 36.
void carriage(QPainter& p, const QColor& c, qreal x)
{
    p.setPen(RoundPen(QColor(150, 150, 150), 5));
    p.drawLine(QPointF(6, 34), QPointF(94, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x - 16, 22, 32, 34), 5, 5);
    p.setBrush(c.darker(150));
    p.drawRect(QRectF(x - 12, 50, 24, 6));
}

void pressGlyph(QPainter& p, const QColor& ink)
{
    // plunger above an ink drop
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(30, 6, 40, 10), 3, 3);
    p.drawRect(QRectF(45, 14, 10, 22));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(26, 34, 48, 10), 3, 3);
    // Both very dark inks (lightness below 60) and very light ones (above 235, such as the white
    // press) get a grey outline, so the drop stays visible against a light background or a dark
    // one.
    p.setPen(QPen(ink.lightness() < 60 || ink.lightness() > 235 ? QColor(170, 170, 170) : ink.darker(140), 4));
    p.setBrush(ink);
    p.drawPath(Drop(QPointF(50, 72), 44));
}

// The drops are spread over 44 units from x 28. Three drops give x 28, 50 and 72, and a single
// drop sits at 50, which also avoids dividing by zero. Odd-numbered drops sit 12 lower, so three
// drops land at y 66, 78 and 66. A count of zero draws only the head.
void headWithDrops(QPainter& p, int drops, const QColor& ink)
{
    HeadGlyph(p, QColor(200, 200, 200), colour::Black, QRectF(16, 8, 68, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int i = 0; i < drops; ++i) {
        const qreal x = 28 + (drops == 1 ? 22 : i * 44.0 / (drops - 1));
        p.drawPath(Drop(QPointF(x, 66 + (i % 2) * 12), 18));
    }
}

// A closed belt loop with two rollers is drawn first, then a gold arrow squashed above it.
void beltGlyph(QPainter& p, Dir d)
{
    p.setPen(RoundPen(QColor(200, 200, 200), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 46, 84, 30), 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(23, 61), 6, 6);
    p.drawEllipse(QPointF(77, 61), 6, 6);
    p.setBrush(colour::Gold);
    // save and restore keep the arrow's transform from affecting later drawing by the caller.
    p.save();
    // Qt applies these transforms in reverse order to each point: y becomes (y + 20) * 0.7 - 24.
    // An arrow point at y 50 lands at 25, and one at y 0 lands at -10, above the belt.
    p.translate(0, -24);
    p.scale(1, 0.7);
    p.translate(0, 20);
    p.drawPath(Arrow(d));
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Larger pictures

void machine(QPainter& p, const QRectF& r, int kind, const QColor& accent)
{
    // kind 0 roll-to-roll, 1 roll-to-roll wide, 2 belt textile, 3 flatbed UV, 4 hybrid UV
    p.save();
    // All the following coordinates are fixed for a 256 x 150 picture; only the origin moves with
    // r. The restore at the end undoes this translation.
    p.translate(r.topLeft());
    const QColor body(78, 82, 88);
    const QColor bodyDark(46, 48, 52);
    // Kinds 3 and 4 get the UV glow and the two lamp blocks beside the carriage.
    const bool uv = kind >= 3;
    // legs and floor shadow
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QRectF(14, 134, 228, 12));
    p.setBrush(bodyDark);
    p.drawRect(QRectF(30, 84, 10, 54));
    p.drawRect(QRectF(216, 84, 10, 54));
    p.drawRect(QRectF(24, 132, 22, 5));
    p.drawRect(QRectF(210, 132, 22, 5));
    // Kind 3 gets a table with a sheet instead of rolls. Kind 1 gets two rolls and every other
    // kind gets one. Kind 2 additionally gets a dark belt with two end rollers.
    if (kind == 3) {
        // flatbed table with a sheet
        p.setBrush(Vertical(QRectF(12, 78, 232, 16), QColor(110, 114, 120), bodyDark));
        p.drawRoundedRect(QRectF(12, 78, 232, 16), 3, 3);
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(60, 74, 120, 5));
    } else {
        // rolls
        const int rolls = kind == 1 ? 2 : 1;
        for (int i = 0; i < rolls; ++i) {
            QLinearGradient g(QPointF(0, 96 + i * 18), QPointF(0, 112 + i * 18));
            g.setColorAt(0, QColor(240, 240, 240));
            g.setColorAt(1, QColor(170, 170, 170));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(50, 96 + i * 18, 156, 14), 7, 7);
        }
        if (kind == 2) {
            p.setBrush(QColor(35, 35, 38));
            p.drawRoundedRect(QRectF(18, 76, 220, 14), 7, 7);
            p.setBrush(QColor(150, 150, 150));
            p.drawEllipse(QPointF(25, 83), 5, 5);
            p.drawEllipse(QPointF(231, 83), 5, 5);
        }
    }
    // beam
    p.setBrush(Vertical(QRectF(8, 36, 240, 44), body.lighter(125), body));
    p.drawRoundedRect(QRectF(8, 36, 240, 44), 6, 6);
    p.setBrush(bodyDark);
    p.drawRect(QRectF(8, 70, 240, 6));
    p.setBrush(accent);
    p.drawRect(QRectF(8, 46, 240, 3));
    // end covers
    p.setBrush(Vertical(QRectF(4, 24, 40, 58), body.lighter(140), bodyDark));
    p.drawRoundedRect(QRectF(4, 24, 40, 58), 6, 6);
    p.drawRoundedRect(QRectF(212, 24, 40, 58), 6, 6);
    // control panel with a small screen
    p.setBrush(QColor(30, 30, 30));
    p.drawRoundedRect(QRectF(218, 32, 26, 16), 2, 2);
    p.setBrush(QColor(0, 160, 220));
    p.drawRect(QRectF(221, 35, 20, 10));
    // carriage
    p.setBrush(Vertical(QRectF(100, 28, 46, 46), QColor(190, 190, 195), QColor(120, 120, 125)));
    p.drawRoundedRect(QRectF(100, 28, 46, 46), 5, 5);
    const QColor inks[4] = {colour::Cyan, colour::Magenta, colour::Yellow, colour::Black};
    // Four ink blocks sit 9 pixels apart across the carriage front, starting at x 106.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(inks[i]);
        p.drawRect(QRectF(106 + i * 9, 36, 6, 14));
    }
    if (uv) {
        QRadialGradient glow(QPointF(123, 80), 40);
        glow.setColorAt(0, QColor(150, 90, 255, 200));
        glow.setColorAt(1, QColor(150, 90, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(123, 80), 40, 14);
        p.setBrush(QColor(170, 120, 255));
        p.drawRect(QRectF(92, 66, 8, 8));
        p.drawRect(QRectF(146, 66, 8, 8));
    }
    // Only kind 4 gets the two extra grey discs below the beam, at x 60 and 196.
    if (kind == 4) {
        p.setBrush(QColor(150, 150, 150));
        p.drawEllipse(QPointF(60, 104), 6, 6);
        p.drawEllipse(QPointF(196, 104), 6, 6);
    }
    // status lamp
    p.setBrush(colour::Green);
    p.drawEllipse(QPointF(24, 34), 3, 3);
    p.restore();
}

// Each call writes its file at once and records its path. The call order does not affect the
// collection file, because writeQrc sorts the list.
void paintAll(Generator& g)
{
    // ---- backgrounds
    g.png("background/mainwindow.png", 2560, 1600, [](QPainter& p, const QRectF& r) {
        QLinearGradient lg(r.topLeft(), r.bottomLeft());
        lg.setColorAt(0, QColor(62, 64, 68));
        lg.setColorAt(0.35, QColor(42, 43, 46));
        lg.setColorAt(1, QColor(24, 25, 27));
        p.fillRect(r, lg);
    });
    // The gradient begins and ends in the same colour, so the top and bottom rows match.
    g.png("background/dialog.png", 485, 262, [](QPainter& p, const QRectF& r) {
        // Lighter at both edges so a tall dialog can repeat the picture without a seam.
        QLinearGradient lg(r.topLeft(), r.bottomLeft());
        lg.setColorAt(0, QColor(60, 62, 66));
        lg.setColorAt(0.5, QColor(40, 41, 44));
        lg.setColorAt(1, QColor(60, 62, 66));
        p.fillRect(r, lg);
    });

    // ---- button skins
    g.png("background/button.png", 78, 26, skin(5, kNormal));
    g.png("background/button_hover.png", 78, 26, skin(5, kHover));
    g.png("background/button-pressed.png", 78, 26, skin(5, kPressed));
    g.png("background/button_disable.png", 96, 33, skin(5, kDisabled));
    g.png("background/bt.png", 34, 32, skin(5, kNormal));
    g.png("background/bt_hover.png", 34, 32, skin(5, kHover));
    g.png("background/bt_press.png", 34, 32, skin(5, kPressed));
    g.png("background/bt_disable.png", 34, 32, skin(5, kDisabled));
    g.png("background/bt2.png", 50, 48, skin(7, kNormal));
    g.png("background/bt2_hover.png", 50, 48, skin(7, kHover));
    g.png("background/bt2_press.png", 50, 48, skin(7, kPressed));
    g.png("background/bt2_disable.png", 50, 48, skin(7, kDisabled));
    // These green looks are used only for the "on" lamp buttons; the "off" buttons reuse the grey
    // looks with a red lamp.
    const Look onLook{QColor(52, 122, 52), QColor(24, 72, 24), colour::Green, 50};
    const Look onHover{QColor(64, 146, 64), QColor(30, 88, 30), colour::GoldLight, 60};
    const Look onPress{QColor(20, 64, 20), QColor(44, 110, 44), colour::GoldLight, 0};
    g.png("background/bton.png", 50, 48, lampSkin(7, onLook, colour::Green));
    g.png("background/bton_hover.png", 50, 48, lampSkin(7, onHover, colour::Green));
    g.png("background/bton_press.png", 50, 48, lampSkin(7, onPress, colour::Green));
    // The disabled variants keep the grey disabled plate but dim the lamp colour.
    g.png("background/bton_disable.png", 50, 48, lampSkin(7, kDisabled, QColor(70, 110, 70)));
    g.png("background/btoff.png", 50, 48, lampSkin(7, kNormal, QColor(150, 40, 35)));
    g.png("background/btoff_hover.png", 50, 48, lampSkin(7, kHover, QColor(190, 50, 45)));
    g.png("background/btoff_press.png", 50, 48, lampSkin(7, kPressed, QColor(150, 40, 35)));
    g.png("background/btoff_disable.png", 50, 48, lampSkin(7, kDisabled, QColor(90, 60, 60)));

    // ---- navigation buttons
    const struct { const char* name; std::function<void(QPainter&, const QColor&)> draw; } nav[] = {
        {"back", [](QPainter& p, const QColor& c) { p.setPen(Qt::NoPen); p.setBrush(c); p.drawPath(Arrow(Dir::Left)); }},
        {"forward", [](QPainter& p, const QColor& c) { p.setPen(Qt::NoPen); p.setBrush(c); p.drawPath(Arrow(Dir::Right)); }},
        {"left", [](QPainter& p, const QColor& c) { ChevronsGlyph(p, c, Dir::Left, 1); }},
        {"right", [](QPainter& p, const QColor& c) { ChevronsGlyph(p, c, Dir::Right, 1); }},
        {"home", [](QPainter& p, const QColor& c) { HouseGlyph(p, c); }},
    };
    // Each entry produces three files named after it: for example "background/back.png",
    // "background/back_hover.png" and "background/back_press.png".
    for (const auto& n : nav) {
        const QString base = QStringLiteral("background/") + n.name;
        g.png(base + ".png", 48, 48, roundButton(kNormal, colour::Ink, n.draw));
        g.png(base + "_hover.png", 48, 48, roundButton(kHover, colour::GoldLight, n.draw));
        g.png(base + "_press.png", 48, 48, roundButton(kPressed, colour::Green, n.draw));
    }

    // ---- scroll bars
    g.png("background/handle.png", 49, 17, scrollHandle(false, false));
    g.png("background/handle_hover.png", 49, 17, scrollHandle(false, true));
    g.png("background/handle_v.png", 17, 49, scrollHandle(true, false));
    g.png("background/handle_hover_v.png", 17, 49, scrollHandle(true, true));
    // The "add" arrows point right or down and the "sub" arrows point left or up, each with a
    // hover variant.
    g.png("background/add_line.png", 23, 17, scrollArrow(Dir::Right, false));
    g.png("background/add_line_hover.png", 23, 17, scrollArrow(Dir::Right, true));
    g.png("background/sub_line.png", 23, 17, scrollArrow(Dir::Left, false));
    g.png("background/sub_line_hover.png", 23, 17, scrollArrow(Dir::Left, true));
    g.png("background/add_line_v.png", 17, 23, scrollArrow(Dir::Down, false));
    g.png("background/add_line_hover_v.png", 17, 23, scrollArrow(Dir::Down, true));
    g.png("background/sub_line_v.png", 17, 23, scrollArrow(Dir::Up, false));
    g.png("background/sub_line_hover_v.png", 17, 23, scrollArrow(Dir::Up, true));

    // ---- arrows, drop-down buttons, spin arrows, check mark
    g.png("background/down.png", 9, 9, smallTriangle(Dir::Down, colour::White, 0.5));
    g.png("background/down_disabled.png", 9, 9, smallTriangle(Dir::Down, colour::Muted, 0.5));
    g.png("background/drop_down.png", 28, 21, dropDownButton(kNormal, colour::White));
    g.png("background/drop_down_hover.png", 28, 21, dropDownButton(kHover, colour::GoldLight));
    g.png("background/drop_down_pressed.png", 28, 20, dropDownButton(kPressed, colour::Green));
    g.png("background/drop_down_disable.png", 28, 21, dropDownButton(kDisabled, colour::Muted));
    g.png("background/spinup.png", 10, 10, smallTriangle(Dir::Up, colour::White, 1));
    g.png("background/spindown.png", 10, 10, smallTriangle(Dir::Down, colour::White, 1));
    // For an 11 x 11 image the tick runs from (2, 6) to (4.5, 8.5) and then up to (9.5, 2).
    g.png("background/checked.png", 11, 11, [](QPainter& p, const QRectF& r) {
        p.setPen(RoundPen(QColor(28, 28, 28), 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(r.left() + 2, r.center().y() + 0.5);
        path.lineTo(r.left() + 4.5, r.bottom() - 2.5);
        path.lineTo(r.right() - 1.5, r.top() + 2);
        p.drawPath(path);
    });

    // ---- status
    g.png("background/Online.png", 163, 48, statusPicture(true));
    g.png("background/Offline.png", 163, 48, statusPicture(false));

    // ---- tab and page pictures
    g.png("background/Calibrate.png", 48, 48, glyph([](QPainter& p) { CrosshairGlyph(p, colour::Ink, colour::Gold); }));
    g.png("background/config.png", 48, 48, glyph([](QPainter& p) { SlidersGlyph(p, colour::Ink, colour::Gold); }));
    g.png("background/headparam.png", 48, 48, glyph([](QPainter& p) {
        HeadGlyph(p, colour::Ink, colour::Black, QRectF(14, 14, 72, 46));
        const QColor inks[4] = {colour::Cyan, colour::Magenta, colour::Yellow, colour::LightBlack};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(inks[i]);
            p.drawPath(Drop(QPointF(26 + i * 16, 78), 18));
        }
    }));
    g.png("background/taskprinting.png", 48, 48, glyph([](QPainter& p) { PrinterGlyph(p, colour::Ink, colour::Green); }));
    g.png("background/listprint.png", 48, 48, glyph([](QPainter& p) { ListGlyph(p, colour::Ink, colour::Gold); }));
    g.png("background/maintain.png", 48, 48, glyph([](QPainter& p) { WrenchGlyph(p, colour::Ink); }));
    g.png("background/printmode.png", 48, 48, glyph([](QPainter& p) {
        PrinterGlyph(p, colour::Ink, colour::Gold);
        const QColor inks[3] = {colour::Cyan, colour::Magenta, colour::Yellow};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            p.setBrush(inks[i]);
            p.drawEllipse(QPointF(22 + i * 9, 45), 3.5, 3.5);
        }
    }));
    g.png("background/setupprinter.png", 48, 48, glyph([](QPainter& p) {
        PrinterGlyph(p, colour::Ink, colour::Green);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        // Subtracting the circle from the gear path leaves a real hole, so the printer below shows
        // through the centre.
        QPainterPath gear = Gear(QPointF(76, 76), 22, 15, 8);
        QPainterPath hole;
        hole.addEllipse(QPointF(76, 76), 7, 7);
        p.drawPath(gear.subtracted(hole));
    }));
    g.png("background/about.png", 32, 32, glyph([](QPainter& p) { InfoGlyph(p, colour::Gold, QColor(30, 30, 30)); }));
    g.png("background/log.png", 32, 32, glyph([](QPainter& p) { DocumentGlyph(p, colour::Ink, colour::Gold); }));
    // Four triangles sit at the edges of the glyph area, pointing outward, with a gold dot in the
    // middle.
    g.png("background/printcontrol.png", 32, 32, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Ink);
        p.drawPath(Triangle(Dir::Up, QRectF(38, 4, 24, 22)));
        p.drawPath(Triangle(Dir::Down, QRectF(38, 74, 24, 22)));
        p.drawPath(Triangle(Dir::Left, QRectF(4, 38, 22, 24)));
        p.drawPath(Triangle(Dir::Right, QRectF(74, 38, 22, 24)));
        p.setBrush(colour::Gold);
        p.drawEllipse(QPointF(50, 50), 15, 15);
    }));
    // The rectangle is ignored here: six dots at fixed positions x 10 to 90, 16 apart, sit on the
    // middle line of the 100 x 48 picture.
    g.png("background/colormode.png", 100, 48, [](QPainter& p, const QRectF&) {
        const QColor inks[6] = {colour::Cyan, colour::Magenta, colour::Yellow, colour::Black, colour::LightCyan,
                                colour::LightMagenta};
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(160, 160, 160), 1));
            p.setBrush(inks[i]);
            p.drawEllipse(QPointF(10 + i * 16, 24), 7, 7);
        }
    });
    g.png("background/printeroption.png", 100, 48, [](QPainter& p, const QRectF&) {
        {
            // The braces end the first box before the second is made, so the two glyphs do not
            // share one box.
            UnitBox box(p, QRectF(4, 2, 44, 44));
            PrinterGlyph(p, colour::Ink, colour::Green);
        }
        UnitBox box(p, QRectF(54, 2, 44, 44));
        SlidersGlyph(p, colour::Ink, colour::Gold);
    });
    g.png("background/printingmode.png", 100, 48, [](QPainter& p, const QRectF&) {
        {
            UnitBox box(p, QRectF(4, 2, 44, 44));
            PrinterGlyph(p, colour::Ink, colour::Gold);
        }
        // pass lines, one per pass
        for (int i = 0; i < 4; ++i) {
            p.setPen(RoundPen(i % 2 ? colour::Gold : colour::Ink, 3));
            p.drawLine(QPointF(58, 12 + i * 8), QPointF(94, 12 + i * 8));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawPath(Triangle(Dir::Right, QRectF(86, 40, 8, 6)));
    });
    g.png("background/mode.png", 200, 200, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(colour::Gold, 3));
        p.setBrush(Vertical(r, QColor(60, 60, 60), QColor(30, 30, 30)));
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 18, 18);
        const QColor inks[9] = {colour::Cyan, colour::Magenta, colour::Yellow, colour::Black, colour::LightCyan,
                                colour::LightMagenta, colour::Orange, colour::InkGreen, colour::White};
        p.setPen(QPen(QColor(150, 150, 150), 1.5));
        for (int i = 0; i < 9; ++i) {
            p.setBrush(inks[i]);
            // i % 3 picks the column and i / 3 the row. The 42-pixel tiles sit 50 apart, starting
            // at 28: tile 4 is at (78, 78) and tile 8 at (128, 128).
            p.drawRoundedRect(QRectF(28 + (i % 3) * 50, 28 + (i / 3) * 50, 42, 42), 8, 8);
        }
    });
    g.png("background/option.png", 236, 200, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(140, 140, 140), 2));
        p.setBrush(Vertical(r, QColor(62, 62, 62), QColor(32, 32, 32)));
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 16, 16);
        // The rows sit at y 40, 80, 120 and 160. i % 3 == 0 turns on rows 0 and 3, whose knob
        // moves right to x 193; the off knobs sit at x 165.
        for (int i = 0; i < 4; ++i) {
            const qreal y = 40 + i * 40;
            p.setPen(RoundPen(colour::Ink, 8));
            p.drawLine(QPointF(30, y), QPointF(130, y));
            const bool on = i % 3 == 0;
            p.setPen(QPen(on ? colour::Green : QColor(110, 110, 110), 2));
            p.setBrush(on ? QColor(0, 120, 0) : QColor(55, 55, 55));
            p.drawRoundedRect(QRectF(152, y - 13, 54, 26), 13, 13);
            p.setPen(Qt::NoPen);
            p.setBrush(on ? colour::White : QColor(170, 170, 170));
            p.drawEllipse(QPointF(on ? 193 : 165, y), 9.5, 9.5);
        }
    });

    // ---- ink swatches (24-bit, the empty one 32-bit with transparency)
    const InkChannel plainSwatches[] = {
        {"B", colour::Blue}, {"C", colour::Cyan}, {"K", colour::Black}, {"LC", colour::LightCyan},
        {"Lk", colour::LightBlack}, {"M", colour::Magenta}, {"OR", colour::Orange}, {"R", colour::InkRed},
        {"Y", colour::Yellow}, {"g", colour::InkGreen}, {"fr", colour::FluoRed}, {"lm", colour::LightMagenta},
    };
    // These give names such as "background/C.bmp": 32 x 64, 24-bit, with no transparency.
    for (const auto& s : plainSwatches)
        g.bmp(QStringLiteral("background/%1.bmp").arg(s.file), 32, 64, 24, swatch(s.colour));
    // Most barrels are 32 pixels wide, but three normal ones are 33; barrel scales its body to
    // whatever width it gets.
    const struct { const char* file; QColor colour; bool highlighted; int width; } barrels[] = {
        {"b_n", colour::Blue, false, 32}, {"b_h", colour::Blue, true, 32},
        {"c_n", colour::Cyan, false, 32}, {"c_h", colour::Cyan, true, 32},
        {"k_n", colour::Black, false, 32}, {"k_h", colour::Black, true, 32},
        {"lk_n", colour::LightBlack, false, 32}, {"lk_h", colour::LightBlack, true, 32},
        {"m_n", colour::Magenta, false, 32}, {"m_h", colour::Magenta, true, 32},
        {"or_n", colour::Orange, false, 32}, {"or_h", colour::Orange, true, 32},
        {"r_h", colour::InkRed, true, 32}, {"y_n", colour::Yellow, false, 32}, {"y_h", colour::Yellow, true, 32},
        {"fr_h", colour::FluoRed, true, 32}, {"g_h", colour::InkGreen, true, 32},
        {"fr_n", colour::FluoRed, false, 33}, {"g_n", colour::InkGreen, false, 33}, {"r_n", colour::InkRed, false, 33},
    };
    for (const auto& b : barrels) {
        const QColor ink = b.colour;
        const bool hl = b.highlighted;
        // The lambda copies ink and hl, so it does not depend on the loop variable.
        g.bmp(QStringLiteral("background/%1.bmp").arg(b.file), b.width, 64, 24,
              [=](QPainter& p, const QRectF& r) { barrel(p, r, ink, hl, false); });
    }
    // Only this barrel is written at 32 bits, so its partly transparent shell keeps its alpha. The
    // invalid QColor() is never drawn, because barrel returns before the ink when empty is true.
    g.bmp("background/null.bmp", 32, 64, 32,
          [](QPainter& p, const QRectF& r) { barrel(p, r, QColor(), false, true); });

    // ---- icons, 16 x 16
    g.png("icon/Add.png", 16, 16, glyph([](QPainter& p) { PlusGlyph(p, colour::Green); }));
    g.png("icon/delete.png", 16, 16, glyph([](QPainter& p) { CrossGlyph(p, colour::Red, 20); }));
    // Three overlapping discs of the primary inks, each with radius 24.
    g.png("icon/colorModule.png", 16, 16, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Cyan);
        p.drawEllipse(QPointF(34, 36), 24, 24);
        p.setBrush(colour::Magenta);
        p.drawEllipse(QPointF(66, 36), 24, 24);
        p.setBrush(colour::Yellow);
        p.drawEllipse(QPointF(50, 66), 24, 24);
    }));
    g.png("icon/whitemodule.png", 16, 16, glyph([](QPainter& p) {
        p.setPen(QPen(QColor(150, 150, 150), 7));
        p.setBrush(colour::White);
        p.drawPath(Drop(QPointF(50, 52), 86));
    }));

    // ---- icons, 24 x 24
    g.png("icon/print.png", 24, 24, glyph([](QPainter& p) { PrinterGlyph(p, colour::Ink, colour::Green); }));
    g.png("icon/print_disabeld.png", 24, 24, glyph([](QPainter& p) { PrinterGlyph(p, colour::Muted, QColor(90, 90, 90)); }));
    g.png("icon/pause.png", 24, 24, glyph([](QPainter& p) { PauseGlyph(p, colour::Gold); }));
    g.png("icon/stop.png", 24, 24, glyph([](QPainter& p) { StopGlyph(p, colour::Red); }));
    g.png("icon/stop_disabled.png", 24, 24, glyph([](QPainter& p) { StopGlyph(p, colour::Muted); }));
    g.png("icon/fast.png", 24, 24, glyph([](QPainter& p) { ChevronsGlyph(p, colour::Green, Dir::Right, 2); }));
    g.png("icon/slow.png", 24, 24, glyph([](QPainter& p) { ChevronsGlyph(p, colour::Ink, Dir::Right, 1); }));
    g.png("icon/lable_info.png", 24, 24, glyph([](QPainter& p) { InfoGlyph(p, colour::Gold, QColor(30, 30, 30)); }));
    g.png("icon/lable_info1.png", 24, 24, glyph([](QPainter& p) { InfoGlyph(p, QColor(40, 130, 220), colour::White); }));
    const InkChannel drops[] = {
        {"B", colour::Blue}, {"C", colour::Cyan}, {"K", colour::Black}, {"Lk", colour::LightBlack},
        {"M", colour::Magenta}, {"Or", colour::Orange}, {"R", colour::InkRed}, {"Y", colour::Yellow},
    };
    // These give names such as "icon/ink_B.png", one 24 x 24 drop per entry.
    for (const auto& d : drops)
        g.png(QStringLiteral("icon/ink_%1.png").arg(d.file), 24, 24, inkDrop(d.colour));

    // ---- icons, 32 x 32: machine functions
    g.png("icon/brush.png", 32, 32, glyph([](QPainter& p) {
        p.save();
        p.translate(50, 50);
        // The brush is turned 35 degrees about the glyph centre (50, 50). Its handle extends to
        // negative y, and the bristles hang below the origin.
        p.rotate(35);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawRoundedRect(QRectF(-7, -46, 14, 46), 5, 5);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(-14, -4, 28, 12));
        p.setPen(RoundPen(colour::Ink, 4));
        // The bristle tops run from x -12 to 12 and the ends from -13 to 13, so the six lines fan
        // slightly outward.
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(-12 + i * 4.8, 10), QPointF(-13 + i * 5.2, 40));
        p.restore();
    }));
    g.png("icon/car_home.png", 32, 32, glyph([](QPainter& p) {
        // The carriage sits near the right with an arrow pointing left at the home bar at x 10;
        // car_Leave below mirrors this.
        carriage(p, colour::Ink, 64);
        p.setPen(RoundPen(colour::Gold, 6));
        p.drawLine(QPointF(10, 16), QPointF(10, 84));
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawPath(Triangle(Dir::Left, QRectF(18, 66, 18, 18)));
        p.drawRect(QRectF(34, 72, 16, 6));
    }));
    g.png("icon/car_Leave.png", 32, 32, glyph([](QPainter& p) {
        carriage(p, colour::Ink, 36);
        p.setPen(RoundPen(colour::Gold, 6));
        p.drawLine(QPointF(10, 16), QPointF(10, 84));
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawPath(Triangle(Dir::Right, QRectF(70, 66, 18, 18)));
        p.drawRect(QRectF(52, 72, 20, 6));
    }));
    g.png("icon/clean.png", 32, 32, glyph([](QPainter& p) {
        HeadGlyph(p, colour::Ink, colour::Black, QRectF(16, 8, 68, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 170, 230));
        p.drawRoundedRect(QRectF(14, 70, 72, 18), 6, 6);
        p.setPen(RoundPen(colour::GoldLight, 4));
        p.drawLine(QPointF(30, 56), QPointF(30, 64));
        p.drawLine(QPointF(50, 54), QPointF(50, 64));
        p.drawLine(QPointF(70, 56), QPointF(70, 64));
    }));
    g.png("icon/degas.png", 32, 32, glyph([](QPainter& p) {
        p.setPen(QPen(QColor(120, 200, 240), 5));
        p.setBrush(QColor(120, 200, 240, 60));
        p.drawEllipse(QPointF(36, 64), 20, 20);
        p.drawEllipse(QPointF(68, 44), 14, 14);
        p.drawEllipse(QPointF(44, 24), 9, 9);
        p.drawEllipse(QPointF(78, 80), 7, 7);
    }));
    g.png("icon/dryer.png", 32, 32, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Ink);
        p.drawRoundedRect(QRectF(10, 74, 80, 14), 4, 4);
        p.setPen(RoundPen(colour::Orange, 6));
        p.setBrush(Qt::NoBrush);
        // Three rising heat waves at x 28, 50 and 72, each a pair of cubic curves from y 64 up to
        // y 10.
        for (int i = 0; i < 3; ++i) {
            QPainterPath wave;
            const qreal x = 28 + i * 22;
            wave.moveTo(x, 64);
            wave.cubicTo(QPointF(x - 10, 52), QPointF(x + 10, 40), QPointF(x, 28));
            wave.cubicTo(QPointF(x - 8, 20), QPointF(x + 4, 14), QPointF(x, 10));
            p.drawPath(wave);
        }
    }));
    g.png("icon/expand.png", 32, 32, glyph([](QPainter& p) { ChevronsGlyph(p, colour::Ink, Dir::Down, 2); }));
    g.png("icon/fold.png", 32, 32, glyph([](QPainter& p) { ChevronsGlyph(p, colour::Ink, Dir::Up, 2); }));
    g.png("icon/flush.png", 32, 32, glyph([](QPainter& p) { headWithDrops(p, 3, colour::Cyan); }));
    g.png("icon/flushR.png", 32, 32, glyph([](QPainter& p) {
        headWithDrops(p, 2, colour::Cyan);
        p.setPen(RoundPen(colour::Gold, 6));
        p.setBrush(Qt::NoBrush);
        // The arc starts at twelve o'clock and sweeps 270 degrees counter-clockwise; the triangle
        // at its start closes it into a cycle arrow.
        p.drawArc(QRectF(58, 58, 34, 34), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawPath(Triangle(Dir::Right, QRectF(70, 50, 12, 16)));
    }));
    g.png("icon/keepwet.png", 32, 32, glyph([](QPainter& p) {
        HeadGlyph(p, colour::Ink, colour::Black, QRectF(18, 8, 64, 36));
        p.setPen(RoundPen(colour::Gold, 7));
        p.setBrush(Qt::NoBrush);
        QPainterPath cap;
        cap.moveTo(14, 52);
        cap.lineTo(14, 86);
        cap.lineTo(86, 86);
        cap.lineTo(86, 52);
        p.drawPath(cap);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 170, 230));
        p.drawRect(QRectF(20, 68, 60, 14));
    }));
    g.png("icon/measure.png", 32, 32, glyph([](QPainter& p) { RulerGlyph(p, colour::Ink, colour::Gold); }));
    g.png("icon/negpressure.png", 32, 32, glyph([](QPainter& p) { GaugeGlyph(p, colour::Ink, colour::Gold); }));
    g.png("icon/on.png", 32, 32, glyph([](QPainter& p) { PowerGlyph(p, colour::Green); }));
    g.png("icon/press.png", 32, 32, glyph([](QPainter& p) { pressGlyph(p, QColor(170, 170, 170)); }));
    const InkChannel presses[] = {
        {"B", colour::Blue}, {"C", colour::Cyan}, {"K", colour::Black}, {"Lk", colour::LightBlack},
        {"M", colour::Magenta}, {"Or", colour::Orange}, {"R", colour::InkRed}, {"W", colour::White},
        {"Y", colour::Yellow},
    };
    // These give names such as "icon/press_W.png". The ink is copied so each lambda keeps its own
    // colour.
    for (const auto& s : presses) {
        const QColor ink = s.colour;
        g.png(QStringLiteral("icon/press_%1.png").arg(s.file), 32, 32, glyph([=](QPainter& p) { pressGlyph(p, ink); }));
    }
    g.png("icon/pump.png", 32, 32, glyph([](QPainter& p) {
        p.setPen(QPen(colour::Ink, 7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 14, 72, 72));
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        // There are three blades, turned 0, 120 and 240 degrees about (50, 50). Each blade saves
        // and restores so the rotations do not add up.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(50, 50);
            p.rotate(i * 120);
            QPainterPath blade;
            blade.moveTo(0, 0);
            blade.cubicTo(QPointF(10, -8), QPointF(22, -20), QPointF(6, -28));
            blade.cubicTo(QPointF(0, -18), QPointF(-4, -8), QPointF(0, 0));
            p.drawPath(blade);
            p.restore();
        }
        p.setBrush(colour::Ink);
        p.drawEllipse(QPointF(50, 50), 6, 6);
    }));
    g.png("icon/sink.png", 32, 32, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 170, 230));
        p.drawRect(QRectF(18, 52, 64, 26));
        p.setPen(RoundPen(colour::Ink, 7));
        p.setBrush(Qt::NoBrush);
        QPainterPath basin;
        basin.moveTo(10, 36);
        basin.lineTo(16, 82);
        basin.lineTo(84, 82);
        basin.lineTo(90, 36);
        p.drawPath(basin);
        p.drawLine(QPointF(50, 12), QPointF(50, 30));
    }));
    g.png("icon/spray.png", 32, 32, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Ink);
        p.drawRoundedRect(QRectF(10, 34, 30, 32), 5, 5);
        p.drawRect(QRectF(38, 44, 12, 12));
        p.setBrush(QColor(120, 200, 240));
        // The rows hold 3, 4 and 5 dots over spans of 14, 28 and 42, each centred on y 50. Row 0
        // puts its dots at y 43, 50 and 57. Since n is at least 3, n - 1 is never zero.
        for (int row = 0; row < 3; ++row) {
            const int n = 3 + row;
            const qreal x = 60 + row * 13;
            const qreal span = 14 + row * 14;
            for (int i = 0; i < n; ++i)
                p.drawEllipse(QPointF(x, 50 - span / 2 + span * i / (n - 1)), 4, 4);
        }
    }));
    g.png("icon/table_fwd.png", 32, 32, glyph([](QPainter& p) { beltGlyph(p, Dir::Right); }));
    g.png("icon/table_rev.png", 32, 32, glyph([](QPainter& p) { beltGlyph(p, Dir::Left); }));
    g.png("icon/wipe.png", 32, 32, glyph([](QPainter& p) {
        HeadGlyph(p, colour::Ink, colour::Black, QRectF(16, 8, 68, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawRoundedRect(QRectF(50, 54, 10, 34), 3, 3);
        p.setPen(RoundPen(QColor(160, 160, 160), 4));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(20 + i * 8, 60 + i * 10), QPointF(40, 60 + i * 10));
    }));

    // ---- icons: moves and misc sizes
    const auto block = [](Dir d, const QColor& c) {
        return glyph([=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPath(Arrow(d));
        });
    };
    g.png("icon/arrow_back.png", 22, 24, block(Dir::Left, colour::Ink));
    g.png("icon/arrow_forward.png", 22, 24, block(Dir::Right, colour::Ink));
    g.png("icon/arrow_left.png", 24, 21, block(Dir::Left, colour::Ink));
    g.png("icon/arrow_right.png", 24, 21, block(Dir::Right, colour::Ink));
    g.png("icon/fine_tune.png", 24, 25, glyph([](QPainter& p) {
        p.setPen(QPen(colour::Ink, 8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 14, 72, 72));
        p.setPen(RoundPen(colour::Gold, 10));
        p.drawLine(QPointF(50, 50), QPointF(50, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Gold);
        p.drawEllipse(QPointF(50, 50), 9, 9);
    }));
    g.png("icon/movedown.png", 24, 25, block(Dir::Down, colour::Ink));
    g.png("icon/moveup.png", 25, 26, block(Dir::Up, colour::Ink));
    g.png("icon/movestop.png", 28, 28, glyph([](QPainter& p) { OctagonGlyph(p, colour::Red, colour::White); }));
    // The knob is drawn near the right end of the green track. Its gradient is set for the box (0,
    // 4, 24, 24), not for where the knob actually lands.
    g.png("icon/Switch.png", 42, 32, [](QPainter& p, const QRectF& r) {
        const QRectF track(2.5, r.center().y() - 9, r.width() - 5, 18);
        p.setPen(QPen(colour::Green, 1.5));
        p.setBrush(QColor(0, 110, 0));
        p.drawRoundedRect(track, 9, 9);
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.setBrush(Vertical(QRectF(0, 4, 24, 24), colour::White, QColor(200, 200, 200)));
        p.drawEllipse(QPointF(r.width() - 13, r.center().y()), 11, 11);
    });
    g.png("icon/error.png", 48, 48, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Red);
        p.drawEllipse(QRectF(4, 4, 92, 92));
        CrossGlyph(p, colour::White, 12);
    }));
    g.png("icon/ok.png", 48, 48, glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QRectF(4, 4, 92, 92));
        CheckGlyph(p, colour::White, 12);
    }));
    g.png("icon/printmode.png", 48, 48, glyph([](QPainter& p) {
        PrinterGlyph(p, colour::Ink, colour::Gold);
        const QColor inks[3] = {colour::Cyan, colour::Magenta, colour::Yellow};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            p.setBrush(inks[i]);
            p.drawEllipse(QPointF(22 + i * 9, 45), 3.5, 3.5);
        }
    }));
    // The same picture as the status picture of the background folder.
    g.png("icon/Offline.png", 163, 48, statusPicture(false));

    // ---- icons: 200 x 200 illustrations
    const auto panel = [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(130, 130, 130), 2));
        p.setBrush(Vertical(r, QColor(64, 64, 64), QColor(30, 30, 30)));
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 18, 18);
    };
    g.png("icon/belt_cleaning.png", 200, 200, [=](QPainter& p, const QRectF& r) {
        panel(p, r);
        // box lasts to the end of the lambda, so every glyph drawn after it uses that box.
        UnitBox box(p, r);
        beltGlyph(p, Dir::Right);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 180, 240));
        for (int i = 0; i < 4; ++i)
            p.drawPath(Drop(QPointF(30 + i * 13, 88), 9));
        p.setBrush(colour::Gold);
        p.drawRoundedRect(QRectF(70, 78, 18, 16), 3, 3);
    });
    g.png("icon/BrushRoller.png", 200, 200, [=](QPainter& p, const QRectF& r) {
        panel(p, r);
        UnitBox box(p, r);
        QLinearGradient cyl(QPointF(0, 36), QPointF(0, 64));
        cyl.setColorAt(0, QColor(200, 200, 200));
        cyl.setColorAt(0.5, QColor(240, 240, 240));
        cyl.setColorAt(1, QColor(130, 130, 130));
        p.setPen(Qt::NoPen);
        p.setBrush(cyl);
        p.drawRoundedRect(QRectF(16, 36, 68, 28), 6, 6);
        p.setPen(RoundPen(colour::Gold, 2.5));
        // There are 14 bristles on each side of the roller, 4.8 units apart, angled 2 units
        // outward at their tips.
        for (int i = 0; i < 14; ++i) {
            const qreal x = 19 + i * 4.8;
            p.drawLine(QPointF(x, 64), QPointF(x + 2, 76));
            p.drawLine(QPointF(x, 36), QPointF(x - 2, 24));
        }
        p.setPen(RoundPen(colour::Ink, 4));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(66, 12, 20, 20), 30 * 16, 240 * 16);
    });
    g.png("icon/Test.png", 200, 200, [=](QPainter& p, const QRectF& r) {
        panel(p, r);
        UnitBox box(p, r);
        // nozzle check: a staircase of short strokes per colour
        const QColor inks[4] = {colour::Cyan, colour::Magenta, colour::Yellow, colour::Ink};
        // (i % 4) * 3 makes each row step down 0, 3, 6, 9 and then repeat, so each row shows two
        // staircases of four strokes.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 8; ++i) {
                p.setPen(RoundPen(inks[row], 2.5));
                const qreal x = 18 + i * 9;
                const qreal y = 18 + row * 18 + (i % 4) * 3;
                p.drawLine(QPointF(x, y), QPointF(x, y + 6));
            }
    });
    g.png("icon/valve.png", 200, 200, [=](QPainter& p, const QRectF& r) {
        panel(p, r);
        UnitBox box(p, r);
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(QRectF(8, 54, 84, 20), QColor(190, 190, 190), QColor(110, 110, 110)));
        p.drawRect(QRectF(8, 56, 84, 18));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(36, 46, 28, 38), 4, 4);
        p.drawRect(QRectF(47, 28, 6, 20));
        p.setPen(QPen(colour::Red, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(50, 24), 18, 8);
    });
    // The picture is 229 wide so the green disc at (172, 140) has room to the right of the
    // printer. The first box ends at its braces before the play glyph's box is made.
    g.png("icon/startPrint.png", 229, 200, [=](QPainter& p, const QRectF& r) {
        panel(p, r);
        {
            UnitBox box(p, QRectF(14, 20, 150, 150));
            PrinterGlyph(p, colour::Ink, colour::Green);
        }
        p.setPen(QPen(QColor(0, 120, 0), 3));
        p.setBrush(colour::Green);
        p.drawEllipse(QPointF(172, 140), 40, 40);
        UnitBox box(p, QRectF(142, 110, 60, 60));
        PlayGlyph(p, colour::White);
    });

    // ---- channel colour strips
    const InkChannel strips[] = {
        {"color_c", colour::Cyan}, {"color_m", colour::Magenta}, {"color_y", colour::Yellow},
        {"color_k", colour::Black}, {"color_lc", colour::LightCyan}, {"color_lm", colour::LightMagenta},
        {"spotb", colour::Blue}, {"spotg", colour::InkGreen}, {"spotr", colour::InkRed},
        {"spotlk", colour::LightBlack}, {"spotor", colour::Orange}, {"spotfr", colour::FluoRed},
    };
    // These give names such as "icon/Resources/images/color_c.png"; prepare creates the nested
    // folders.
    for (const auto& s : strips) {
        const QColor ink = s.colour;
        g.png(QStringLiteral("icon/Resources/images/%1.png").arg(s.file), 48, 16, [=](QPainter& p, const QRectF& r) {
            const QRectF bar = r.adjusted(1.5, 2.5, -1.5, -2.5);
            p.setPen(QPen(QColor(150, 150, 150), 1));
            p.setBrush(Vertical(bar, ink.lighter(115), ink.darker(120)));
            p.drawRoundedRect(bar, 3, 3);
        });
    }

    // ---- animations
    g.gif("gif/connect.gif", 256, 64, 14, 8, [](QPainter& p, const QRectF&, int frame) {
        {
            UnitBox box(p, QRectF(8, 4, 56, 56));
            p.setPen(Qt::NoPen);
            p.setBrush(colour::Ink);
            p.drawRoundedRect(QRectF(8, 14, 84, 56), 6, 6);
            p.setBrush(QColor(0, 140, 210));
            p.drawRect(QRectF(15, 21, 70, 42));
            p.setBrush(colour::Ink);
            p.drawRect(QRectF(44, 70, 12, 12));
            p.drawRoundedRect(QRectF(26, 80, 48, 8), 3, 3);
        }
        {
            UnitBox box(p, QRectF(192, 4, 56, 56));
            PrinterGlyph(p, colour::Ink, frame >= 10 ? colour::Green : colour::Gold);
        }
        for (int i = 0; i < 9; ++i) {
            // The lit pair is dot frame % 10 and the one before it. Frame 0 lights only dot 0,
            // frame 5 lights dots 4 and 5, and frame 9 lights only dot 8, since there is no dot 9.
            // Frames 10 to 13 repeat the first four frames.
            const bool lit = i == frame % 10 || i == frame % 10 - 1;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? colour::Green : QColor(110, 110, 110));
            p.drawEllipse(QPointF(80 + i * 12, 32), lit ? 4.5 : 3, lit ? 4.5 : 3);
        }
    });
    g.gif("gif/loading.gif", 95, 7, 10, 8, [](QPainter& p, const QRectF&, int frame) {
        for (int i = 0; i < 8; ++i) {
            // dist is |i - (frame - 1)|. At frame 0 the bright spot is at position -1, so only
            // block 0 is dim green. At frame 9 it is at 8, past the last block, so only block 7 is
            // dim green.
            const int dist = qAbs(i - frame % 10 + 1);
            p.setPen(Qt::NoPen);
            p.setBrush(dist == 0 ? colour::Green : dist == 1 ? QColor(0, 130, 0) : QColor(90, 90, 90));
            p.drawRoundedRect(QRectF(1 + i * 12, 1, 9, 5), 2, 2);
        }
    });
    g.gif("movie/working.gif", 20, 20, 8, 10, [](QPainter& p, const QRectF& r, int frame) {
        for (int i = 0; i < 8; ++i) {
            // The dots start at the top (-90 degrees) and go round in 45-degree steps on a radius
            // of 7 around the image centre.
            const qreal a = qDegreesToRadians(i * 45.0 - 90);
            // age counts the frames since dot i was the leading dot; the +8 keeps the left operand
            // of % non-negative when frame is less than i. At frame 3, dot 3 is gold, dot 2 has
            // level 190, and dot 4 has age 7, which gives 230 - 280, clamped to 70.
            const int age = (frame - i + 8) % 8;
            const int level = qMax(70, 230 - age * 40);
            p.setPen(Qt::NoPen);
            p.setBrush(age == 0 ? colour::Gold : QColor(level, level, level));
            p.drawEllipse(r.center() + QPointF(qCos(a) * 7, qSin(a) * 7), 2.2, 2.2);
        }
    });

    // ---- printers by type
    const struct { const char* file; int kind; QColor accent; } printers[] = {
        {"printer/DZ_0.png", 0, colour::Gold}, {"printer/DZ_1.png", 1, colour::Gold},
        {"printer/VARDE_0.png", 2, QColor(0, 160, 220)}, {"printer/UV_0.png", 3, QColor(160, 110, 255)},
        {"printer/UV_1.png", 4, QColor(160, 110, 255)},
    };
    // kind and accent are copied out so each lambda holds values rather than a reference into the
    // array.
    for (const auto& pr : printers) {
        const int kind = pr.kind;
        const QColor accent = pr.accent;
        g.png(pr.file, 256, 150, [=](QPainter& p, const QRectF& r) { machine(p, r, kind, accent); });
    }

    // ---- application icon, twice
    const QVector<int> iconSizes{256, 128, 96, 72, 64, 48, 32, 24, 16};
    // Both icon files are painted by the same callback, so their contents match.
    g.ico("WBParvex/Resources/images/Ostrevo.ico", iconSizes, [](QPainter& p, const QRectF& r) { Emblem(p, r); });
    g.ico("icon/Ostrevo.ico", iconSizes, [](QPainter& p, const QRectF& r) { Emblem(p, r); });

    // The style sheet is only listed and checked for existence; nothing is written to it.
    g.existing("qss/Resources/WBdark.qss");
}

} // namespace

int main(int argc, char* argv[])
{
    // Painting on images needs no window system.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without an argument the folder comes from the PICGEN_RESOURCES_DIR macro, which is set when
    // the program is built.
    const QString out = args.size() > 1 ? args.at(1) : QStringLiteral(PICGEN_RESOURCES_DIR);
    QDir root(out);
    // The folder is created only if it does not exist yet; failing that is the one error that
    // stops the run before any painting.
    if (!root.exists() && !QDir().mkpath(out)) {
        std::fprintf(stderr, "picgen: cannot create %s\n", qPrintable(out));
        return 1;
    }
    Generator g(root);
    paintAll(g);
    // The collection file is written even when some pictures failed, so it lists every path that
    // was asked for.
    if (!g.writeQrc(QStringLiteral("WBParvex.qrc"))) {
        std::fprintf(stderr, "picgen: cannot write WBParvex.qrc\n");
        return 1;
    }
    // count includes files that failed, so this number equals the number of entries in the
    // collection file.
    std::printf("picgen: %d files listed in %s\n", g.count(), qPrintable(root.filePath("WBParvex.qrc")));
    // Any picture or hand-written file failure turns into exit status 1, even though the
    // collection file was written.
    return g.failures() == 0 ? 0 : 1;
}
