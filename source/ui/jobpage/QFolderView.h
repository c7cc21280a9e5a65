#pragma once

// Preview thumbnail of the Quick Print tab: one scene with one QFolderItem that paints a rounded,
// shaded frame and either the selected job's preview picture or a short text for its state.
// The main window form creates the view as q_FolderView and sets its size, palette, frame and
// scroll-bar policies; the job page calls Initialize() once and FlushFolderItem() whenever the
// shown job or its preview changes. GUI thread only.

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QString>

class QGraphicsScene;
class QThread;

class QFolderItem : public QGraphicsPixmapItem
{
public:
    explicit QFolderItem(QGraphicsItem* parent = nullptr);

    void SetFileInfo(QString path, int state);
    QString FilePath() const { return m_strPath; }
    int State() const { return m_nState; }

    // Text shown for a state code (translated); empty for state 2 and for unknown codes.
    static QString StateText(int state);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_strPath;
    int m_nState = 0;
};

class QFolderView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit QFolderView(QWidget* parent = nullptr);
    ~QFolderView() override;

    // Sets the scene up for the printer in use. 0, or 201 when the scene cannot be created.
    int Initialize();
    // Shows a new preview path and state; does nothing before Initialize() or after Clear().
    void FlushFolderItem(QString path, int state);
    // Removes every item from the scene.
    void Clear();
    // Stops and deletes a worker thread held by the view (the job page holds its own).
    void StopThread();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsScene* m_pScene = nullptr;
    QObject* m_pWorker = nullptr;
    QThread* m_pThread = nullptr;
    int m_nLastPrinterId = -1;
};
