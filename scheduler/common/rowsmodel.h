#pragma once
// The rows of one list of a model class (the ToDo lists, the alarm list) as a
// Qt item model for a list view. It holds no rows of its own: it reads the
// model's rows and passes on each change the model tells it (RowsWatcher), by
// row position, so the view always shows exactly the model's rows.

#include "scheduler/common/rowswatcher.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

namespace kirimo {

class RowsModel : public QAbstractListModel, public RowsWatcher
{
    Q_OBJECT
public:
    using Rows = std::function<const QStringList &()>;
    explicit RowsModel(Rows rows, QObject *parent = nullptr);
    // The same for a model that gives its rows one at a time (what the list
    // shows of row `index`).
    using Count = std::function<int()>;
    using Row = std::function<QString(int index)>;
    RowsModel(Count count, Row row, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void aboutToInsert(int first, int last) override;
    void inserted() override;
    void aboutToRemove(int first, int last) override;
    void removed() override;
    void aboutToReset() override;
    void wasReset() override;

private:
    Count m_count;
    Row m_row;
};

} // namespace kirimo
