#pragma once

// Label that shows an image at a zoom factor (mouse wheel) and, in a selection mode switched by
// double click, a selection rectangle the operator moves and resizes with the mouse; its place
// and size in image pixels are written on it.

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QRectF>

class XLabel : public QLabel
{
    Q_OBJECT

public:
    explicit XLabel(QWidget* parent = nullptr);
    ~XLabel() override;

    void setImage(QImage image);
    // Clamped to 0.5 .. 4.
    void setScale(float scale);
    float scale() const { return m_fScale; }
    bool selectionMode() const { return m_bSelectionMode; }
    QRectF selectionRect() const;
    // Widget coordinates to image pixels.
    QPoint mapToImage(const QPoint& point) const;
    // Where an image point lies relative to a rectangle: 0 outside, 1 inside, 2..5 top, bottom,
    // left, right edge, 6..9 top-left, top-right, bottom-left, bottom-right corner.
    static int hitTest(const QPointF& point, const QRectF& rect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateCursor(const QPoint& imagePoint);
    QRectF resizedRect(const QPoint& delta) const;
    void rebuildPixmap();

    QImage m_image;
    float m_fScale = 0.99f;
    bool m_bSelectionMode = false;
    QRectF m_selection;
    bool m_bPressed = false;
    QPoint m_pressPoint;
    QRectF m_pressRect;
    int m_nHitRegion = 0;
    // The overlay is built again only when what it shows has changed.
    bool m_bDirty = true;
};
