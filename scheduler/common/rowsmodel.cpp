#include "scheduler/common/rowsmodel.h"

namespace kirimo {

RowsModel::RowsModel(Rows rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(std::move(rows))
{}

int RowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows().size()); }

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows().size())
        return {};
    return m_rows().at(index.row());
}

void RowsModel::aboutToInsert(int first, int last) { beginInsertRows({}, first, last); }
void RowsModel::inserted() { endInsertRows(); }
void RowsModel::aboutToRemove(int first, int last) { beginRemoveRows({}, first, last); }
void RowsModel::removed() { endRemoveRows(); }
void RowsModel::aboutToReset() { beginResetModel(); }
void RowsModel::wasReset() { endResetModel(); }

} // namespace kirimo
