#pragma once

#include <QHeaderView>

// Horizontal header of the job table with a check box drawn in its first section. Any mouse
// press on the header toggles the box and announces the new state; the job page sets the box
// through slot_HeaderCheckState when the rows' check states change.
class HeaderView : public QHeaderView {
    Q_OBJECT

public:
    HeaderView(Qt::Orientation orientation, QWidget* parent);
    ~HeaderView() override;

    bool isChecked() const { return m_bChecked; }

signals:
    void checkStausChange(bool bChecked);

public slots:
    // Sets the box without emitting checkStausChange.
    void slot_HeaderCheckState(bool bChecked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool m_bChecked = false;
};
