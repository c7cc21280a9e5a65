#pragma once

#include <QStyledItemDelegate>

// Item delegate that paints the current cell without the focus frame; everything else is
// painted as by QStyledItemDelegate.
class NoFocusDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit NoFocusDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
