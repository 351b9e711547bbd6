/*
 * Answers a list view's questions through two functions, one for the row count and one for a row's
 * text, keeping no text of its own. Each change is told in two calls around it, as Qt must hear of
 * it while the old count still holds.
 */
#include "scheduler/common/rowsmodel.h"

namespace kirimo {

RowsModel::RowsModel(Rows rows, QObject *parent)
    : RowsModel([rows] { return int(rows().size()); }, [rows](int index) { return rows().at(index); }, parent)
{}

RowsModel::RowsModel(Count count, Row row, QObject *parent)
    : QAbstractListModel(parent)
    , m_count(std::move(count))
    , m_row(std::move(row))
{}

// Rows have no children, so a valid parent has none.
int RowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_count(); }

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_count())
        return {};
    return m_row(index.row());
}

void RowsModel::aboutToInsert(int first, int last) { beginInsertRows({}, first, last); }
void RowsModel::inserted() { endInsertRows(); }
void RowsModel::aboutToRemove(int first, int last) { beginRemoveRows({}, first, last); }
void RowsModel::removed() { endRemoveRows(); }
void RowsModel::aboutToReset() { beginResetModel(); }
void RowsModel::wasReset() { endResetModel(); }

} // namespace kirimo
