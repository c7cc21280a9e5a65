/*
 * Shows an image scaled by the mouse wheel and lets the operator edit a selection rectangle kept
 * in image pixels. Mouse positions go through mapToImage, and hitTest names the part of the
 * selection under the cursor. Hovering stores that part in m_nHitRegion and sets the cursor; a
 * left-button drag then moves or resizes the rectangle from the state saved at the press. Each
 * change sets m_bDirty and requests a repaint, and paintEvent rebuilds the pixmap once by drawing
 * frame and overlay on a full-size copy of the image before scaling it.
 */
#include "XLabel.h"

#include <QBrush>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWheelEvent>

#include <cstdio>

namespace {

bool isNear(int a, int b)
{
    // Grab tolerance of 5 image pixels on either side of an edge.
    return qAbs(a - b) <= 5;
}

} // namespace

XLabel::XLabel(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

XLabel::~XLabel() = default;

void XLabel::setImage(QImage image)
{
    m_image = image;
    m_bDirty = true;
    update();
}

void XLabel::setScale(float scale)
{
    // Out-of-range values are clamped, not refused, so repeated wheel steps stop at 4 and 0.5.
    if (scale > 4.0f)
        scale = 4.0f;
    if (scale < 0.5f)
        scale = 0.5f;
    m_fScale = scale;
    m_bDirty = true;
    if (!m_image.isNull())
        update();
}

QRectF XLabel::selectionRect() const
{
    return m_selection;
}

QPoint XLabel::mapToImage(const QPoint& point) const
{
    // Divides by the zoom and rounds: at scale 2, widget point (101, 50) maps to (51, 25).
    return QPoint(int(float(point.x()) / m_fScale + 0.5f), int(float(point.y()) / m_fScale + 0.5f));
}

int XLabel::hitTest(const QPointF& point, const QRectF& rect)
{
    const int x = int(point.x());
    const int y = int(point.y());
    const int left = int(rect.x());
    const int top = int(rect.y());
    const int right = int(rect.x() + rect.width());
    const int bottom = int(rect.y() + rect.height());
    const bool nearTop = isNear(y, top);
    const bool nearBottom = isNear(y, bottom);
    const bool nearLeft = isNear(x, left);
    const bool nearRight = isNear(x, right);
    // Corners are tested before edges and edges before the inside, so a point near two edges gets
    // the corner. With rect (10, 10, 100, 50), point (12, 58) is near left and bottom and returns
    // 8, while (50, 30) is near nothing, lies inside and returns 1.
    if (nearTop && nearLeft)
        return 6;
    if (nearBottom && nearLeft)
        return 8;
    if (nearTop && nearRight)
        return 7;
    if (nearBottom && nearRight)
        return 9;
    if (nearLeft)
        return 4;
    if (nearRight)
        return 5;
    if (nearTop)
        return 2;
    if (nearBottom)
        return 3;
    if (rect.contains(point))
        return 1;
    return 0;
}

void XLabel::updateCursor(const QPoint& imagePoint)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hitTest(imagePoint, m_selection)) {
    case 1: shape = m_bPressed ? Qt::ClosedHandCursor : Qt::OpenHandCursor; break;
    case 2:
    case 3: shape = Qt::SizeVerCursor; break;
    case 4:
    case 5: shape = Qt::SizeHorCursor; break;
    case 6:
    case 9: shape = Qt::SizeFDiagCursor; break;
    case 7:
    case 8: shape = Qt::SizeBDiagCursor; break;
    default: break;
    }
    setCursor(shape);
}

void XLabel::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = mapToImage(event->pos());
    // Only the left button starts a drag. The press point and rectangle are saved so each move
    // applies its whole offset to the rectangle as it was at the press, instead of adding up small
    // steps. The region to change is the one the last hover stored; it is not recomputed at the
    // press.
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        m_pressPoint = p;
        m_pressRect = m_selection;
    }
    updateCursor(p);
}

QRectF XLabel::resizedRect(const QPoint& d) const
{
    double left = m_pressRect.left();
    double top = m_pressRect.top();
    double right = m_pressRect.x() + m_pressRect.width();
    double bottom = m_pressRect.y() + m_pressRect.height();
    switch (m_nHitRegion) {
    case 2: top += d.y(); break;
    case 3: bottom += d.y(); break;
    case 4: left += d.x(); break;
    case 5: right += d.x(); break;
    case 6: top += d.y(); left += d.x(); break;
    case 7: top += d.y(); right += d.x(); break;
    case 8: bottom += d.y(); left += d.x(); break;
    case 9: bottom += d.y(); right += d.x(); break;
    default: break;
    }
    // Dragging an edge past its opposite gives a null rectangle, which the caller refuses. Press
    // rect (10, 10, 100, 50) with the right edge dragged by -120 gives right=-10, below left, so
    // the selection keeps its last size.
    if (right <= left || bottom <= top)
        return QRectF();
    return QRectF(left, top, right - left, bottom - top);
}

void XLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = mapToImage(event->pos());
    if (!m_bPressed) {
        m_nHitRegion = hitTest(p, m_selection);
        updateCursor(p);
        return;
    }
    // A drag that began outside the selection changes nothing.
    if (m_nHitRegion == 0)
        return;
    const QPoint d = p - m_pressPoint;
    const double imageWidth = m_image.width();
    const double imageHeight = m_image.height();
    if (m_nHitRegion == 1) {
        const double x = m_pressRect.x() + d.x();
        const double y = m_pressRect.y() + d.y();
        // A move or resize that would put any part outside the image is dropped, not clamped, and
        // the selection stays at its last accepted place.
        if (x >= 0 && x <= imageWidth && x + m_selection.width() <= imageWidth && y >= 0 && y <= imageHeight
            && y + m_selection.height() <= imageHeight)
            m_selection.moveTopLeft(QPointF(x, y));
    } else {
        const QRectF candidate = resizedRect(d);
        if (!candidate.isNull() && candidate.x() >= 0 && candidate.x() + candidate.width() <= imageWidth
            && candidate.y() >= 0 && candidate.y() + candidate.height() <= imageHeight)
            m_selection = candidate;
    }
    m_bDirty = true;
    update();
}

void XLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    updateCursor(mapToImage(event->pos()));
    // Writes the widget coordinates, not image coordinates, to stdout and flushes so they appear
    // at once.
    std::printf("[ %d, %d] \n", event->pos().x(), event->pos().y());
    std::fflush(stdout);
}

void XLabel::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    m_bSelectionMode = !m_bSelectionMode;
    m_bDirty = true;
    update();
}

void XLabel::wheelEvent(QWheelEvent* event)
{
    // Only the sign counts: each event zooms by 1.09 or by 0.9. A delta smaller than 8 in size
    // gives 0 steps and therefore zooms out.
    const int steps = event->angleDelta().y() / 8;
    const double factor = steps > 0 ? 1.09 : 0.9;
    setScale(float(factor) * m_fScale);
}

void XLabel::rebuildPixmap()
{
    QPixmap pixmap = QPixmap::fromImage(m_image);
    {
        QPainter painter(&pixmap);
        const int w = m_image.width();
        const int h = m_image.height();
        painter.setPen(QPen(m_bSelectionMode ? Qt::darkGreen : Qt::darkRed, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(2, 2, w - 4, h - 4);

        if (m_bSelectionMode) {
            if (m_selection.isNull()) {
                // A null selection is replaced by one centred at about half the image size. For a
                // 400 x 200 image, sw=196 and sh=96, and the rectangle is (100, 50, 196, 96).
                const double sw = w / 2 - 4;
                const double sh = h / 2 - 4;
                m_selection = QRectF(float((w - sw) / 2 - 2), float((h - sh) / 2 - 2), float(sw), float(sh));
            }
            const QRectF& s = m_selection;
            painter.setBrush(QBrush(QColor(0, 111, 0, 80), Qt::SolidPattern));
            painter.setPen(QPen(Qt::yellow, 2));
            painter.drawRect(s);

            painter.setPen(QPen(Qt::red));
            QFont font;
            font.setPointSize(s.width() > 240 ? 16 : 10);
            painter.setFont(font);
            const QString caption =
                QStringLiteral("(%1, %2, %3, %4)").arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height());
            painter.drawText(int(s.left() + 6), int(s.top() + 24), caption);

            painter.setPen(QPen(Qt::green, 1));
            painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            const double right = s.x() + s.width();
            const double bottom = s.y() + s.height();
            const double cx = s.center().x();
            const double cy = s.center().y();
            // Nine 8 x 8 handles on a 3 x 3 grid: the corners, the edge midpoints and the centre.
            const int xs[3] = {int(s.left() - 3), int(cx - 4), int(right - 3)};
            const int ys[3] = {int(s.top() - 3), int(cy - 4), int(bottom - 3)};
            for (int x : xs)
                for (int y : ys)
                    painter.drawRect(x, y, 8, 8);

            painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
            painter.drawLine(int(cx), int(s.top()), int(cx), int(bottom));
            painter.drawLine(int(s.left()), int(cy), int(right), int(cy));
        }
    }
    // The overlay is drawn in image pixels and scaled with the image, so lines and text grow with
    // the zoom; scaledToWidth keeps the aspect ratio.
    const int width = int(m_fScale * float(m_image.width()));
    setPixmap(pixmap.scaledToWidth(width, Qt::FastTransformation));
}

void XLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_image.isNull())
        return;
    // QLabel has already drawn the previous pixmap in this pass; the rebuilt one is handed to
    // setPixmap for the following paint.
    if (m_bDirty) {
        m_bDirty = false;
        rebuildPixmap();
    }
}
