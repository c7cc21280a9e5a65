#include "HeaderView.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyleOptionButton>

HeaderView::HeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
}

HeaderView::~HeaderView() = default;

void HeaderView::slot_HeaderCheckState(bool bChecked)
{
    m_bChecked = bChecked;
    update();
}

void HeaderView::mousePressEvent(QMouseEvent* event)
{
    m_bChecked = !m_bChecked;
    update();
    emit checkStausChange(m_bChecked);
    QHeaderView::mousePressEvent(event);
}

void HeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    if (logicalIndex != 0)
        return;
    // Always at the header's left edge, whatever the width of the first section.
    QStyleOptionButton option;
    option.rect = QRect(3, 5, 21, 10);
    option.state = m_bChecked ? QStyle::State_On : QStyle::State_Off;
    // Drawn as a check box widget would be, so check-box rules of the style sheet apply.
    QCheckBox box;
    style()->drawControl(QStyle::CE_CheckBox, &option, painter, &box);
}
