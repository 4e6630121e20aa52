#include "host/freight_bill_grid.h"

#include "platform/data/data_source.h"
#include "platform/data/query_model.h"

#include <QHeaderView>
#include <QSet>

namespace host {

namespace {

// The rows of a selection, each once, in the order of its ranges.
QList<int> rowsOf(const QItemSelection& selection)
{
    QList<int> rows;
    QSet<int> seen;
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!seen.contains(row)) {
                seen.insert(row);
                rows << row;
            }
    return rows;
}

} // namespace

FreightBillGrid::FreightBillGrid(data::DataSource& source, QWidget* parent) : QTableView(parent), source_(source)
{
    setObjectName(QStringLiteral("DBGrid1"));
    setModel(new data::QueryModel(source, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setVisible(false);
    connect(&source, &data::DataSource::aboutToReset, this, [this] { forgetSelection(); });
}

void FreightBillGrid::selectRow(int row)
{
    selectionModel()->select(model()->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void FreightBillGrid::selectRows(int first, int last)
{
    if (first > last)
        return;
    selectionModel()->select(QItemSelection(model()->index(first, 0), model()->index(last, 0)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> FreightBillGrid::selectedRowNumbers() const
{
    QList<int> rows;
    for (const data::Query::Bookmark& b : selected_)
        rows << b.row;
    return rows;
}

void FreightBillGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    data::Query* query = source_.query();
    if (!query || !query->active())
        return;
    for (int row : rowsOf(deselected))
        selected_.removeIf([row](const data::Query::Bookmark& b) { return b.row == row; });
    // The grid's cursor follows the click, as the record the user works on.
    for (int row : rowsOf(selected)) {
        query->setRecNo(row);
        selected_ << query->bookmark();
    }
    emit selectedRowsChanged();
}

void FreightBillGrid::forgetSelection()
{
    selected_.clear();
    if (selectionModel())
        selectionModel()->clearSelection();
    emit selectedRowsChanged();
}

} // namespace host
