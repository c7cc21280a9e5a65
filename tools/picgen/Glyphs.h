#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// Flat vector drawings shared by the pictures. Every glyph draws into a 100 x 100 unit box;
// UnitBox maps that box onto the largest centred square of a target rectangle.
namespace picgen {

namespace colour {
const QColor Gold(218, 165, 32);
const QColor GoldLight(240, 200, 90);
const QColor Green(0, 204, 0);
const QColor Red(230, 60, 50);
const QColor Ink(224, 224, 224);     // light glyph colour on dark surfaces
const QColor Muted(120, 120, 120);   // disabled glyphs
const QColor Surface(44, 44, 44);
const QColor SurfaceLight(70, 70, 70);
const QColor Frame(140, 140, 140);
const QColor Cyan(0, 174, 239);
const QColor Magenta(236, 0, 140);
const QColor Yellow(255, 226, 0);
const QColor Black(24, 24, 24);
const QColor LightCyan(130, 215, 245);
const QColor LightMagenta(245, 150, 205);
const QColor LightBlack(150, 150, 150);
const QColor Blue(40, 90, 225);
const QColor InkRed(225, 35, 45);
const QColor InkGreen(0, 165, 85);
const QColor Orange(255, 130, 0);
const QColor FluoRed(255, 70, 130);
const QColor White(250, 250, 250);
} // namespace colour

enum class Dir { Left, Right, Up, Down };

class UnitBox {
public:
    UnitBox(QPainter& p, const QRectF& target);
    ~UnitBox();
    UnitBox(const UnitBox&) = delete;
    UnitBox& operator=(const UnitBox&) = delete;

private:
    QPainter& m_p;
};

QPen RoundPen(const QColor& c, qreal width);
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom);

// Paths in the unit box.
QPainterPath Triangle(Dir d, const QRectF& r);
QPainterPath Arrow(Dir d);           // thick block arrow filling the box
QPainterPath Drop(const QPointF& centre, qreal height);
QPainterPath Gear(const QPointF& centre, qreal outer, qreal inner, int teeth);

// Whole glyphs in the unit box (call inside a UnitBox).
void PrinterGlyph(QPainter& p, const QColor& body, const QColor& accent);
void PlusGlyph(QPainter& p, const QColor& c);
void MinusGlyph(QPainter& p, const QColor& c);
void CrossGlyph(QPainter& p, const QColor& c, qreal width);
void CheckGlyph(QPainter& p, const QColor& c, qreal width);
void InfoGlyph(QPainter& p, const QColor& ring, const QColor& mark);
void PauseGlyph(QPainter& p, const QColor& c);
void StopGlyph(QPainter& p, const QColor& c);
void PlayGlyph(QPainter& p, const QColor& c);
void ChevronsGlyph(QPainter& p, const QColor& c, Dir d, int count);
void HouseGlyph(QPainter& p, const QColor& c);
void HeadGlyph(QPainter& p, const QColor& body, const QColor& nozzles, const QRectF& r);
void GaugeGlyph(QPainter& p, const QColor& c, const QColor& needle);
void PowerGlyph(QPainter& p, const QColor& c);
void CrosshairGlyph(QPainter& p, const QColor& c, const QColor& accent);
void SlidersGlyph(QPainter& p, const QColor& c, const QColor& accent);
void ListGlyph(QPainter& p, const QColor& c, const QColor& accent);
void WrenchGlyph(QPainter& p, const QColor& c);
void DocumentGlyph(QPainter& p, const QColor& c, const QColor& accent);
void RulerGlyph(QPainter& p, const QColor& c, const QColor& accent);
void OctagonGlyph(QPainter& p, const QColor& fill, const QColor& mark);

// The program's emblem: three ink drops in a gold ring on a dark tile.
void Emblem(QPainter& p, const QRectF& r);

} // namespace picgen
