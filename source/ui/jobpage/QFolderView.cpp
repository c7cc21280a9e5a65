/*
 * Shows one job preview in a graphics scene that is kept the size of the view. The item covers the
 * whole scene rectangle and paints a rounded, shaded frame. It then paints either a preview
 * picture loaded from disk when its state is PrnStatePreviewReady, or a short text for the other
 * known states. Initialize creates the scene once and adds an item whenever the printer id
 * changes. FlushFolderItem hands the first item a new path and state and asks for a repaint. The
 * view can also own a worker thread, which StopThread shuts down.
 */
#include "QFolderView.h"

#include "PrinterGlobals.h"
#include "PrnFileInfo.h"

#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QThread>

#include <new>

QFolderItem::QFolderItem(QGraphicsItem* parent) : QGraphicsPixmapItem(parent)
{
    // With this set, the item receives left-button presses only.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void QFolderItem::SetFileInfo(QString path, int state)
{
    // These are only stored; the item shows them after update(), which FlushFolderItem calls.
    m_strPath = path;
    m_nState = state;
}

QString QFolderItem::StateText(int state)
{
    switch (state) {
    case PrnStateNoFile: return QObject::tr("No File\nSelected");
    case PrnStateNew: return QObject::tr("Loading...");
    case PrnStateMissing: return QObject::tr("File\nNot Exist");
    case PrnStateUnreadable: return QObject::tr("File\nCan't Open");
    case PrnStateResolution: return QObject::tr("Resolution\nError");
    case PrnStateColorCount: return QObject::tr("Color count\nError");
    case PrnStatePreviewOff: return QObject::tr("Preivew\nAuto Off");
    // Codes not listed here, such as the ready state, give an empty text, and paint draws no text
    // for it.
    default: return QString();
    }
}

QRectF QFolderItem::boundingRect() const
{
    const QGraphicsScene* s = scene();
    if (!s)
        return QRectF();
    const QRectF r = s->sceneRect();
    // The item's size follows the scene rectangle, cut to whole units: a scene 120.7 by 90.2 gives
    // a 120 by 90 item at its own origin.
    return QRectF(0, 0, int(r.width()), int(r.height()));
}

void QFolderItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QRectF bounds = boundingRect();
    const int w = int(bounds.width());
    const int h = int(bounds.height());

    const QColor penColour(190, 190, 190);
    painter->setPen(penColour);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, QColor(160, 160, 160, 200));
    gradient.setColorAt(1, QColor(90, 90, 90, 180));
    painter->setBrush(gradient);
    painter->drawRoundedRect(bounds, 3, 3, Qt::AbsoluteSize);

    // The picture is read from disk on each paint; if loading fails or the item is 10 units or
    // less in either direction, only the frame is drawn.
    if (m_nState == PrnStatePreviewReady) {
        QPixmap picture;
        if (picture.load(m_strPath) && w > 10 && h > 10) {
            // The picture is fitted 5 units inside each edge and centred: a 200x100 picture in a
            // 110x60 item becomes 100x50 and is drawn at (5,5).
            picture = picture.scaled(w - 10, h - 10, Qt::KeepAspectRatio, Qt::FastTransformation);
            painter->drawPixmap((w - picture.width()) / 2, (h - picture.height()) / 2, picture);
        }
    } else {
        const QString text = StateText(m_nState);
        if (!text.isEmpty()) {
            painter->setPen(penColour);
            painter->drawText(bounds, Qt::AlignCenter, text);
        }
    }
    QGraphicsPixmapItem::paint(painter, option, widget);
}

QFolderView::QFolderView(QWidget* parent) : QGraphicsView(parent) {}

QFolderView::~QFolderView()
{
    // Stops the worker thread before the view goes away.
    StopThread();
}

int QFolderView::Initialize()
{
    // A repeated call for the same printer adds no second item; the stored id starts at -1.
    if (g_nPrinterId == m_nLastPrinterId)
        return 0;
    m_nLastPrinterId = g_nPrinterId;
    if (!m_pScene) {
        // With nothrow, a failed allocation returns 201 instead of throwing.
        m_pScene = new (std::nothrow) QGraphicsScene(this);
        if (!m_pScene)
            return 201;
        // The item's bounds follow the scene rectangle, so the scene keeps no stale index of them.
        m_pScene->setItemIndexMethod(QGraphicsScene::NoIndex);
        // The scene starts at the widget's size; resizeEvent keeps it in step.
        m_pScene->setSceneRect(0, 0, width(), height());
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setScene(m_pScene);
    }
    // The scene owns the item. A later printer change adds another item, and FlushFolderItem
    // updates only the first one in ascending stacking order.
    auto* item = new QFolderItem();
    item->setPos(0, 0);
    m_pScene->addItem(item);
    return 0;
}

void QFolderView::FlushFolderItem(QString path, int state)
{
    if (!m_pScene)
        return;
    const QList<QGraphicsItem*> items = m_pScene->items(Qt::AscendingOrder);
    if (items.isEmpty())
        return;
    // Every item of this scene is a QFolderItem.
    auto* folderItem = static_cast<QFolderItem*>(items.first());
    folderItem->SetFileInfo(path, state);
    folderItem->update();
}

void QFolderView::Clear()
{
    if (!m_pScene)
        return;
    // This deletes the items the scene owns, so FlushFolderItem finds an empty list and returns.
    m_pScene->clear();
    m_pScene->setSceneRect(-5, -5, 110, 110);
}

void QFolderView::StopThread()
{
    if (!m_pThread)
        return;
    m_pThread->quit();
    // The thread's event loop has ended before the worker is deleted.
    m_pThread->wait();
    delete m_pWorker;
    m_pWorker = nullptr;
    delete m_pThread;
    m_pThread = nullptr;
}

void QFolderView::resizeEvent(QResizeEvent* event)
{
    if (m_pScene)
        m_pScene->setSceneRect(0, 0, event->size().width(), event->size().height());
}
