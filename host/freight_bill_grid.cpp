/*
 * Keeps a table's multi-row selection as query bookmarks in the order the rows were selected, on
 * top of Qt's selection model, which holds only ranges. Changes made through that model end in
 * selectionChanged, which updates selected_, moves the query's cursor and emits
 * selectedRowsChanged; selectEveryRow sets a flag instead and stores no bookmarks. The data source
 * drives the rest: a coming reset forgets the selection, and an opening selects again the rows
 * whose keys were noted. keepSelection must therefore run while the query is still open.
 */
#include "host/freight_bill_grid.h"

#include "platform/data/data_source.h"
#include "platform/data/query_model.h"

#include <QHeaderView>
#include <QHash>
#include <QSet>

namespace host {

namespace {

// The rows of a selection, each once, in the order of its ranges.
QList<int> rowsOf(const QItemSelection& selection)
{
    QList<int> rows;
    // Ranges may share rows: 2 to 4 followed by 4 to 5 gives 2, 3, 4, 5.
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

FreightBillGrid::FreightBillGrid(data::DataSource& source, QWidget* parent)
    : QTableView(parent), source_(source), model_(new data::QueryModel(source, this))
{
    setObjectName(QStringLiteral("DBGrid1"));
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setVisible(false);
    connect(&source, &data::DataSource::aboutToReset, this, [this] { forgetSelection(); });
    connect(&source, &data::DataSource::activeChanged, this, [this](bool active) {
        if (active)
            selectKeptKeys();
    });
}

void FreightBillGrid::selectRow(int row)
{
    selectionModel()->select(model()->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void FreightBillGrid::selectRows(int first, int last)
{
    // Selecting all of an empty list passes 0 and -1, which must not reach the model as indexes.
    if (first > last)
        return;
    selectionModel()->select(QItemSelection(model()->index(first, 0), model()->index(last, 0)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int FreightBillGrid::SelectedRowsCount() const
{
    if (everyRow_)
        return source_.query() && source_.query()->active() ? source_.query()->recordCount() : 0;
    return selected_.size();
}

// The index must lie below SelectedRowsCount(). With every row selected it is itself the row
// number, and the query must be set.
data::Query::Bookmark FreightBillGrid::SelectedRowsItem(int index) const
{
    if (everyRow_)
        return source_.query()->bookmarkAt(index);
    return selected_.at(index);
}

void FreightBillGrid::selectEveryRow()
{
    data::Query* query = source_.query();
    if (!query || !query->active())
        return;
    // Clearing can run selectionChanged, which resets everyRow_, so the flag may be set only after
    // it.
    selectionModel()->clearSelection();
    selected_.clear();
    everyRow_ = true;
    emit selectedRowsChanged();
}

QList<int> FreightBillGrid::selectedRowNumbers() const
{
    QList<int> rows;
    if (everyRow_) {
        const int count = SelectedRowsCount();
        rows.reserve(count);
        for (int row = 0; row < count; ++row)
            rows << row;
        return rows;
    }
    for (const data::Query::Bookmark& b : selected_)
        rows << b.row;
    return rows;
}

void FreightBillGrid::selectRowsInOrder(const QList<int>& rows)
{
    // Runs of consecutive rows as one range each: the selection model's work grows with ranges.
    QItemSelection selection;
    // Rows 5, 6, 7, 2 become the ranges 5 to 7 and 2 to 2.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.select(model()->index(rows[i], 0), model()->index(rows[end - 1], 0));
        i = end;
    }
    // The caller's list is borrowed only while select() runs, since selectionChanged is called
    // before select() returns.
    pendingOrder_ = &rows;
    selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pendingOrder_ = nullptr;
}

void FreightBillGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    data::Query* query = source_.query();
    if (!query || !query->active())
        return;
    everyRow_ = false;
    for (int row : rowsOf(deselected))
        selected_.removeIf([row](const data::Query::Bookmark& b) { return b.row == row; });
    QList<int> added = rowsOf(selected);
    if (pendingOrder_) {
        // Rows selected before keep their place. With 7 already selected, the order 9, 7, 3 adds 9
        // and 3, and the selection becomes 7, 9, 3.
        const QSet<int> newlySelected(added.cbegin(), added.cend());
        added.clear();
        QSet<int> seen;
        for (int row : *pendingOrder_)
            if (newlySelected.contains(row) && !seen.contains(row)) {
                seen.insert(row);
                added << row;
            }
    }
    // The grid's cursor follows the click, as the record the user works on.
    for (int row : std::as_const(added))
        selected_ << query->bookmarkAt(row);
    if (!added.isEmpty())
        query->setRecNo(added.last());
    emit selectedRowsChanged();
}

void FreightBillGrid::keepSelection()
{
    // After selectEveryRow there are no bookmarks, so no keys are noted.
    keptKeys_.clear();
    data::Query* query = source_.query();
    const data::Field* key = query && query->active() ? query->findField(keyField_) : nullptr;
    if (!key)
        return;
    for (const data::Query::Bookmark& b : std::as_const(selected_))
        keptKeys_ << query->valueAt(b.row, key->index());
}

void FreightBillGrid::selectKeptKeys()
{
    data::Query* query = source_.query();
    const data::Field* key = query && !keptKeys_.isEmpty() ? query->findField(keyField_) : nullptr;
    if (!key)
        return;
    QHash<QString, int> rowOf;
    // Keys are compared as text; if two rows share a key, the later row is taken.
    for (int row = 0; row < query->recordCount(); ++row)
        rowOf.insert(query->valueAt(row, key->index()).toString(), row);
    QList<int> rows;
    // A row that is no longer listed is dropped, and the others keep their order.
    for (const QVariant& value : std::as_const(keptKeys_))
        if (const auto it = rowOf.constFind(value.toString()); it != rowOf.cend())
            rows << *it;
    if (rows.isEmpty())
        return;
    // Selecting moves the cursor to each row; the cursor stays where the opening put it.
    const int current = query->recNo();
    selectRowsInOrder(rows);
    query->setRecNo(current);
}

void FreightBillGrid::forgetSelection()
{
    // The bookmarks go first, so the deselection that clearSelection reports finds none left to
    // search through.
    selected_.clear();
    everyRow_ = false;
    if (selectionModel())
        selectionModel()->clearSelection();
    emit selectedRowsChanged();
}

} // namespace host
