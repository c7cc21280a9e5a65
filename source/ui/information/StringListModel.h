#pragma once

#include <QAbstractListModel>
#include <QStringList>

// A read-only list model over a list of strings fixed at construction.
class StringListModel : public QAbstractListModel {
    Q_OBJECT

public:
    StringListModel(const QStringList& strings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QStringList m_strings;
};
