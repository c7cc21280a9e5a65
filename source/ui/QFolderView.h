#pragma once

#include <QGraphicsView>

// Preview thumbnail of the Quick Print tab. The main window form creates it as q_FolderView and
// sets its size, palette, frame and scroll-bar policies; the job page gives it its scene.
class QFolderView : public QGraphicsView {
    Q_OBJECT

public:
    explicit QFolderView(QWidget* parent = nullptr);
    ~QFolderView() override;
};
