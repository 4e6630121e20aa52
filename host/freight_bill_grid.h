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
// Closing or re-opening the query forgets the selection, since its bookmarks no longer hold;
// while the selection is kept (keepSelection), the rows selected then are selected again, in
// their order, each time the query opens, where they are still listed.
class FreightBillGrid : public QTableView, public TDBGrid {
    Q_OBJECT
public:
    FreightBillGrid(data::DataSource& source, QWidget* parent = nullptr);

    // The grid's model over the data source.
    data::QueryModel& queryModel() const { return *model_; }

    int SelectedRowsCount() const override;
    data::Query::Bookmark SelectedRowsItem(int index) const override;

    // Adds a row of the query to the selection, after the rows selected before.
    void selectRow(int row);
    // Adds rows first to last, in that order.
    void selectRows(int first, int last);
    // Adds these rows in this order, in one change of the selection.
    void selectRowsInOrder(const QList<int>& rows);
    // Selects every row of the list, in its order, without reading it or keeping a bookmark per
    // row: the count and the bookmarks come from the query as they are asked for. For a list
    // that is read once (a window of rows); any other change of the selection ends it.
    void selectEveryRow();
    // The rows of the selection, in the order selected.
    QList<int> selectedRowNumbers() const;
    // The field whose value names a row across a reading of the query again.
    void setKeyField(const QString& field) { keyField_ = field; }
    // Notes the rows selected now (by the key field), to select them again after each opening
    // of the query until releaseSelection().
    void keepSelection();
    void releaseSelection() { keptKeys_.clear(); }

signals:
    void selectedRowsChanged();

private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void forgetSelection();
    void selectKeptKeys();

    data::DataSource& source_;
    data::QueryModel* model_;
    QList<data::Query::Bookmark> selected_;
    bool everyRow_ = false;
    // The order of the rows being selected by selectRowsInOrder, which the selection's ranges lose.
    const QList<int>* pendingOrder_ = nullptr;
    QString keyField_;
    // The key values of the rows kept selected, in the order selected.
    QVariantList keptKeys_;
};

} // namespace host
