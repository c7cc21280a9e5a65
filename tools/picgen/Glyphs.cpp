/*
 * Paints simple flat icons with QPainter. UnitBox saves the painter and maps a 100 x 100 unit
 * square onto the largest centred square of a target rectangle; it restores the painter when
 * destroyed. Most Glyph functions draw at fixed coordinates in that square, so they must run while
 * a UnitBox is alive; HeadGlyph instead places itself by the rectangle it is given. Triangle,
 * Arrow, Drop and Gear build QPainterPaths for the glyphs to fill, and RoundPen and Vertical
 * supply pens and gradients. Glyphs leave the pen and brush they set on the painter; only
 * WrenchGlyph and Emblem save and restore it.
 */
#include "Glyphs.h"

#include <QtMath>

namespace picgen {

// The shorter side is used so glyphs keep their aspect. Example: a 200 x 100 target gives side
// 100, a shift of (50, 0) and scale 1, so unit point (50,50) lands on the target's centre
// (100,50). The save here pairs with the restore in the destructor, so UnitBoxes must nest
// properly with any other save and restore on the same painter.
UnitBox::UnitBox(QPainter& p, const QRectF& target) : m_p(p)
{
    m_p.save();
    const qreal side = qMin(target.width(), target.height());
    m_p.translate(target.center().x() - side / 2, target.center().y() - side / 2);
    m_p.scale(side / 100.0, side / 100.0);
}

UnitBox::~UnitBox()
{
    m_p.restore();
}

// Round caps and joins make thick strokes end in semicircles and keep corners from spiking.
QPen RoundPen(const QColor& c, qreal width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The gradient runs from the top edge to the bottom edge of r in the painter's current
// coordinates, so r must be the rectangle that is filled.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The tip sits at the middle of the edge facing d, and the base spans the opposite edge.
// Dir::Right on (26,14,56,72) gives the points (26,14), (82,50) and (26,86).
QPainterPath Triangle(Dir d, const QRectF& r)
{
    QPolygonF poly;
    switch (d) {
    case Dir::Left:
        poly << QPointF(r.right(), r.top()) << QPointF(r.left(), r.center().y()) << QPointF(r.right(), r.bottom());
        break;
    case Dir::Right:
        poly << QPointF(r.left(), r.top()) << QPointF(r.right(), r.center().y()) << QPointF(r.left(), r.bottom());
        break;
    case Dir::Up:
        poly << QPointF(r.left(), r.bottom()) << QPointF(r.center().x(), r.top()) << QPointF(r.right(), r.bottom());
        break;
    case Dir::Down:
        poly << QPointF(r.left(), r.top()) << QPointF(r.center().x(), r.bottom()) << QPointF(r.right(), r.top());
        break;
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

QPainterPath Arrow(Dir d)
{
    // Right-pointing arrow, rotated for the other directions.
    QPolygonF poly;
    poly << QPointF(12, 38) << QPointF(52, 38) << QPointF(52, 18) << QPointF(88, 50) << QPointF(52, 82)
         << QPointF(52, 62) << QPointF(12, 62);
    // Translating to the centre, rotating and translating back rotates about (50,50), the middle
    // of the unit box. With y pointing down, a positive angle turns clockwise on screen, so
    // rotate(90) moves the tip (88,50) to (50,88), pointing down.
    QTransform t;
    t.translate(50, 50);
    switch (d) {
    case Dir::Right: break;
    case Dir::Down: t.rotate(90); break;
    case Dir::Left: t.rotate(180); break;
    case Dir::Up: t.rotate(270); break;
    }
    t.translate(-50, -50);
    QPainterPath path;
    path.addPolygon(t.map(poly));
    path.closeSubpath();
    return path;
}

QPainterPath Drop(const QPointF& c, qreal h)
{
    // Tip at the top, round body below.
    const qreal r = h * 0.32;
    // The circle's centre sits r above the bottom, so its lowest point is at c.y + h/2. With h 40
    // and c (50,50), r is 12.8, the tip is at y 30, the centre at y 57.2 and the bottom at y 70.
    const QPointF tip(c.x(), c.y() - h / 2);
    const QPointF body(c.x(), c.y() + h / 2 - r);
    QPainterPath path;
    // The right flank curves from the tip to the circle's rightmost point. The arc then sweeps
    // clockwise from 0° to -180° along the lower half, and the left flank mirrors the right one
    // back to the tip.
    path.moveTo(tip);
    path.cubicTo(QPointF(c.x() + r * 0.35, tip.y() + h * 0.25), QPointF(body.x() + r, body.y() - r * 0.6),
                 QPointF(body.x() + r, body.y()));
    path.arcTo(QRectF(body.x() - r, body.y() - r, 2 * r, 2 * r), 0, -180);
    path.cubicTo(QPointF(body.x() - r, body.y() - r * 0.6), QPointF(c.x() - r * 0.35, tip.y() + h * 0.25), tip);
    path.closeSubpath();
    return path;
}

QPainterPath Gear(const QPointF& c, qreal outer, qreal inner, int teeth)
{
    QPainterPath path;
    // Each tooth spans one step. Its root corners lie at ±0.30 step on the inner radius and its
    // face at ±0.16 step on the outer radius, so the face is narrower than the base. The lineTo
    // from one tooth's last point to the next tooth's first point forms the straight root between
    // teeth. With 8 teeth a step is 45°, so a face covers 14.4° and a base 27°.
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const QPointF pts[4] = {
            c + QPointF(qCos(a - step * 0.30) * inner, qSin(a - step * 0.30) * inner),
            c + QPointF(qCos(a - step * 0.16) * outer, qSin(a - step * 0.16) * outer),
            c + QPointF(qCos(a + step * 0.16) * outer, qSin(a + step * 0.16) * outer),
            c + QPointF(qCos(a + step * 0.30) * inner, qSin(a + step * 0.30) * inner),
        };
        if (i == 0)
            path.moveTo(pts[0]);
        else
            path.lineTo(pts[0]);
        for (int k = 1; k < 4; ++k)
            path.lineTo(pts[k]);
    }
    path.closeSubpath();
    return path;
}

void PrinterGlyph(QPainter& p, const QColor& body, const QColor& accent)
{
    // Parts are painted back to front. The input paper comes first so the body covers its lower
    // part, then the slot, then the output paper over the middle of the slot.
    p.setPen(Qt::NoPen);
    // paper going in
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(QRectF(28, 10, 44, 28));
    // body
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 34, 84, 38), 8, 8);
    // output slot and paper coming out
    p.setBrush(body.darker(170));
    p.drawRect(QRectF(22, 62, 56, 6));
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(QRectF(28, 64, 44, 26));
    // Two grey text lines on the output sheet, the second one shorter.
    p.setPen(RoundPen(QColor(150, 150, 150), 3));
    p.drawLine(QPointF(35, 74), QPointF(65, 74));
    p.drawLine(QPointF(35, 82), QPointF(57, 82));
    // status lamp
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(80, 45), 4.5, 4.5);
}

void PlusGlyph(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Two 20-unit bars crossing at the centre (50,50).
    p.drawRoundedRect(QRectF(40, 12, 20, 76), 6, 6);
    p.drawRoundedRect(QRectF(12, 40, 76, 20), 6, 6);
}

void MinusGlyph(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(12, 40, 76, 20), 6, 6);
}

void CrossGlyph(QPainter& p, const QColor& c, qreal width)
{
    p.setPen(RoundPen(c, width));
    p.drawLine(QPointF(28, 28), QPointF(72, 72));
    p.drawLine(QPointF(72, 28), QPointF(28, 72));
}

void CheckGlyph(QPainter& p, const QColor& c, qreal width)
{
    p.setPen(RoundPen(c, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(22, 52);
    path.lineTo(42, 72);
    path.lineTo(78, 30);
    p.drawPath(path);
}

void InfoGlyph(QPainter& p, const QColor& ring, const QColor& mark)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(QRectF(6, 6, 88, 88));
    p.setBrush(mark);
    p.drawEllipse(QPointF(50, 28), 7.5, 7.5);
    p.drawRoundedRect(QRectF(43, 42, 14, 38), 4, 4);
}

void PauseGlyph(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(22, 14, 20, 72), 5, 5);
    p.drawRoundedRect(QRectF(58, 14, 20, 72), 5, 5);
}

void StopGlyph(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(16, 16, 68, 68), 10, 10);
}

void PlayGlyph(QPainter& p, const QColor& c)
{
    // The outline is stroked in the fill colour, so the triangle's corners are rounded by half the
    // pen width.
    p.setPen(RoundPen(c, 6));
    p.setBrush(c);
    p.drawPath(Triangle(Dir::Right, QRectF(26, 14, 56, 72)));
}

void ChevronsGlyph(QPainter& p, const QColor& c, Dir d, int count)
{
    p.setPen(RoundPen(c, 12));
    p.setBrush(Qt::NoBrush);
    // A single chevron stays centred. Otherwise chevrons are spaced 26 units apart, starting 13
    // units before the centre line, so two chevrons sit at offsets -13 and +13.
    const qreal span = count == 1 ? 0 : 26;
    for (int i = 0; i < count; ++i) {
        const qreal o = (count == 1 ? 0 : -span / 2 + i * span);
        QPainterPath path;
        switch (d) {
        case Dir::Right:
            path.moveTo(40 + o, 20); path.lineTo(66 + o, 50); path.lineTo(40 + o, 80);
            break;
        case Dir::Left:
            path.moveTo(60 + o, 20); path.lineTo(34 + o, 50); path.lineTo(60 + o, 80);
            break;
        case Dir::Down:
            path.moveTo(20, 40 + o); path.lineTo(50, 66 + o); path.lineTo(80, 40 + o);
            break;
        case Dir::Up:
            path.moveTo(20, 60 + o); path.lineTo(50, 34 + o); path.lineTo(80, 60 + o);
            break;
        }
        p.drawPath(path);
    }
}

void HouseGlyph(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF roof;
    // One polygon draws roof and walls, with the door a notch cut up from the base between x 40
    // and 60.
    roof << QPointF(50, 12) << QPointF(90, 48) << QPointF(80, 48) << QPointF(80, 86) << QPointF(60, 86)
         << QPointF(60, 62) << QPointF(40, 62) << QPointF(40, 86) << QPointF(20, 86) << QPointF(20, 48)
         << QPointF(10, 48);
    p.drawPolygon(roof);
}

// Drawn in r and sized by r's width and height, not at fixed unit coordinates. A darker band
// covers the bottom 18% of r, inset 10% on each side. Six nozzles sit on the band's centre line,
// spread evenly from 18% to 82% of the width; the third lies at 0.18 + 0.64 * 2 / 5 = 0.436.
void HeadGlyph(QPainter& p, const QColor& body, const QColor& nozzles, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(r, r.width() * 0.08, r.width() * 0.08);
    p.setBrush(body.darker(160));
    p.drawRect(QRectF(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.18, r.width() * 0.8, r.height() * 0.18));
    p.setBrush(nozzles);
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        const qreal x = r.left() + r.width() * (0.18 + 0.64 * i / (n - 1));
        p.drawEllipse(QPointF(x, r.bottom() - r.height() * 0.09), r.width() * 0.035, r.width() * 0.035);
    }
}

void GaugeGlyph(QPainter& p, const QColor& c, const QColor& needle)
{
    p.setPen(RoundPen(c, 8));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc starts at 200° and sweeps 220° clockwise to
    // -20°, leaving a gap at the bottom.
    p.drawArc(QRectF(12, 16, 76, 76), 200 * 16, -220 * 16);
    p.setPen(RoundPen(c, 4));
    // The five ticks at 200°, 145°, 90°, 35° and -20° divide that span evenly. They run between
    // radius 20 and 28 around (50,54), and the sine is subtracted because y grows downwards.
    for (int i = 0; i <= 4; ++i) {
        const qreal a = qDegreesToRadians(200.0 - i * 55.0);
        const QPointF o(50 + qCos(a) * 28, 54 - qSin(a) * 28);
        const QPointF in(50 + qCos(a) * 20, 54 - qSin(a) * 20);
        p.drawLine(o, in);
    }
    p.setPen(RoundPen(needle, 7));
    p.drawLine(QPointF(50, 54), QPointF(70, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(needle);
    p.drawEllipse(QPointF(50, 54), 8, 8);
}

void PowerGlyph(QPainter& p, const QColor& c)
{
    p.setPen(RoundPen(c, 11));
    p.setBrush(Qt::NoBrush);
    // Starting at 60° and sweeping 300° clockwise ends at 120°, leaving a 60° gap at the top. The
    // vertical stroke runs down through that gap to y 48.
    p.drawArc(QRectF(18, 20, 64, 64), 60 * 16, -300 * 16);
    p.drawLine(QPointF(50, 12), QPointF(50, 48));
}

void CrosshairGlyph(QPainter& p, const QColor& c, const QColor& accent)
{
    p.setPen(RoundPen(c, 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(20, 20, 60, 60));
    // The four ticks run from near the box edge to 14 units short of the centre, leaving room for
    // the accent dot.
    p.drawLine(QPointF(50, 6), QPointF(50, 36));
    p.drawLine(QPointF(50, 64), QPointF(50, 94));
    p.drawLine(QPointF(6, 50), QPointF(36, 50));
    p.drawLine(QPointF(64, 50), QPointF(94, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(50, 50), 7, 7);
}

void SlidersGlyph(QPainter& p, const QColor& c, const QColor& accent)
{
    const qreal xs[3] = {24, 50, 76};
    // Knob heights of the three sliders.
    const qreal knobs[3] = {34, 66, 44};
    for (int i = 0; i < 3; ++i) {
        // The pen is set again on each pass because the knob outline below changes it.
        p.setPen(RoundPen(c, 6));
        p.drawLine(QPointF(xs[i], 12), QPointF(xs[i], 88));
        p.setPen(RoundPen(c.darker(150), 2));
        // Only the middle knob takes the accent.
        p.setBrush(i == 1 ? accent : c);
        p.drawRoundedRect(QRectF(xs[i] - 11, knobs[i] - 7, 22, 14), 4, 4);
    }
}

void ListGlyph(QPainter& p, const QColor& c, const QColor& accent)
{
    for (int i = 0; i < 4; ++i) {
        // Rows at y 20, 40, 60 and 80; only the first bullet takes the accent.
        const qreal y = 20 + i * 20;
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? accent : c);
        p.drawRoundedRect(QRectF(10, y - 6, 12, 12), 3, 3);
        p.setPen(RoundPen(c, 8));
        p.drawLine(QPointF(34, y), QPointF(88, y));
    }
}

void WrenchGlyph(QPainter& p, const QColor& c)
{
    // This glyph saves and restores the painter itself because it rotates it. Everything is drawn
    // about (50,50), turned 45° anticlockwise.
    p.save();
    p.translate(50, 50);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-8, -10, 16, 52), 6, 6);
    QPainterPath head;
    head.addEllipse(QPointF(0, -24), 20, 20);
    QPainterPath notch;
    // The notch runs from y -48 to -22, past the head's top at -44, and cuts the open jaw.
    notch.addRect(QRectF(-7, -48, 14, 26));
    p.drawPath(head.subtracted(notch));
    p.restore();
}

void DocumentGlyph(QPainter& p, const QColor& c, const QColor& accent)
{
    QPolygonF page;
    // The top-right corner is cut from (64,8) to (84,28), and the darker fold triangle fills in
    // behind that corner.
    page << QPointF(18, 8) << QPointF(64, 8) << QPointF(84, 28) << QPointF(84, 92) << QPointF(18, 92);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(page);
    p.setBrush(c.darker(140));
    QPolygonF fold;
    fold << QPointF(64, 8) << QPointF(84, 28) << QPointF(64, 28);
    p.drawPolygon(fold);
    p.setPen(RoundPen(QColor(90, 90, 90), 5));
    // Text lines at y 42, 55, 68 and 81, the last one shorter; the accent line at y 28 sits above
    // them.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(30, 42 + i * 13), QPointF(i == 3 ? 56 : 72, 42 + i * 13));
    p.setPen(RoundPen(accent, 5));
    p.drawLine(QPointF(30, 28), QPointF(52, 28));
}

void RulerGlyph(QPainter& p, const QColor& c, const QColor& accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8, 58, 84, 24), 4, 4);
    p.setPen(RoundPen(QColor(60, 60, 60), 3));
    // Nine ticks 8.5 units apart from x 16 to 84. Even ticks reach y 72 and odd ones y 66.
    for (int i = 0; i < 9; ++i) {
        const qreal x = 16 + i * 8.5;
        p.drawLine(QPointF(x, 58), QPointF(x, i % 2 ? 66 : 72));
    }
    p.setPen(RoundPen(accent, 6));
    p.drawLine(QPointF(50, 10), QPointF(50, 46));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The two triangles cap the vertical line, one pointing down onto the ruler and one pointing
    // up at the top.
    p.drawPath(Triangle(Dir::Down, QRectF(40, 38, 20, 14)));
    p.drawPath(Triangle(Dir::Up, QRectF(40, 4, 20, 14)));
}

void OctagonGlyph(QPainter& p, const QColor& fill, const QColor& mark)
{
    QPolygonF oct;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5° gives flat edges at the top, bottom and sides instead of points; the
        // radius is 46 around (50,50).
        const qreal a = qDegreesToRadians(22.5 + i * 45.0);
        oct << QPointF(50 + qCos(a) * 46, 50 + qSin(a) * 46);
    }
    p.setPen(RoundPen(fill.lighter(140), 3));
    p.setBrush(fill);
    p.drawPolygon(oct);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRoundedRect(QRectF(24, 42, 52, 16), 4, 4);
}

// r may have any shape; the tile is its largest centred square. The tile is drawn in the painter's
// own coordinates with a 2% inset and a 20% corner radius. A UnitBox on the same tile then places
// the ring and the drops. Pen width and drop height are in unit coordinates, so they scale with
// the tile, and they are larger when the side is under 24.
void Emblem(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(r.width(), r.height());
    const QRectF tile(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(tile, QColor(72, 72, 72), QColor(22, 22, 22)));
    p.drawRoundedRect(tile.adjusted(s * 0.02, s * 0.02, -s * 0.02, -s * 0.02), s * 0.2, s * 0.2);
    {
        // The UnitBox lives in this inner block so its restore runs before the outer p.restore,
        // keeping the save and restore pairs nested.
        UnitBox box(p, tile);
        p.setPen(QPen(colour::Gold, s < 24 ? 9 : 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(13, 13, 74, 74));
        p.setPen(Qt::NoPen);
        const struct { QColor c; QPointF at; } drops[3] = {
            {colour::Cyan, QPointF(37, 56)}, {colour::Magenta, QPointF(63, 56)}, {colour::Yellow, QPointF(50, 36)}};
        for (const auto& d : drops) {
            p.setBrush(d.c);
            p.drawPath(Drop(d.at, s < 24 ? 40 : 34));
        }
    }
    p.restore();
}

} // namespace picgen
