/*
 * A read-only Qt list model that shows a fixed list of strings, one per row, with numbered
 * placeholder texts as headers.
 */
#include "StringListModel.h"

StringListModel::StringListModel(const QStringList& strings, QObject* parent)
    : QAbstractListModel(parent), m_strings(strings)
{
}

int StringListModel::rowCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent);
    return m_strings.size();
}

QVariant StringListModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes, rows past the end and every role but display give an empty QVariant, so
    // views draw nothing there.
    if (!index.isValid() || index.row() >= m_strings.size() || role != Qt::DisplayRole)
        return QVariant();
    return m_strings.at(index.row());
}

QVariant StringListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Section 3 gives "Column 3" across the top; a vertical section n gives "Row n".
    if (orientation == Qt::Horizontal)
        return QStringLiteral("Column %1").arg(section);
    return QStringLiteral("Row %1").arg(section);
}
