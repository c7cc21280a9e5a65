/*
 * Plain QGraphicsView subclass; construction and destruction add nothing to the base.
 */
#include "QFolderView.h"

QFolderView::QFolderView(QWidget* parent) : QGraphicsView(parent)
{
}

QFolderView::~QFolderView() = default;
