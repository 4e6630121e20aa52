#pragma once

#include "hostapi/tdbgrid.h"

#include <QList>
#include <QTableView>

namespace data {
class DataSource;
class QueryModel;
}

namespace host {

// The freight bill window's multi-select grid. It keeps the selected rows as bookmarks of its
// query in the order the user selected them, which is the order the library prints them in.
// Closing or re-opening the query forgets the selection, since its bookmarks no longer hold.
class FreightBillGrid : public QTableView, public TDBGrid {
    Q_OBJECT
public:
    FreightBillGrid(data::DataSource& source, QWidget* parent = nullptr);

    // The grid's model over the data source.
    data::QueryModel& queryModel() const { return *model_; }

    int SelectedRowsCount() const override { return selected_.size(); }
    data::Query::Bookmark SelectedRowsItem(int index) const override { return selected_.at(index); }

    // Adds a row of the query to the selection, after the rows selected before.
    void selectRow(int row);
    // Adds rows first to last, in that order.
    void selectRows(int first, int last);
    // Adds these rows in this order, in one change of the selection.
    void selectRowsInOrder(const QList<int>& rows);
    // The rows of the selection, in the order selected.
    QList<int> selectedRowNumbers() const;

signals:
    void selectedRowsChanged();

private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void forgetSelection();

    data::DataSource& source_;
    data::QueryModel* model_;
    QList<data::Query::Bookmark> selected_;
    // The order of the rows being selected by selectRowsInOrder, which the selection's ranges lose.
    const QList<int>* pendingOrder_ = nullptr;
};

} // namespace host
