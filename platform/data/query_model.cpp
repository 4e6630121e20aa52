/*
 * Feeds Qt item views from a data source's query, reading each value from the query on request and
 * holding no rows itself. Signals of the data source become the model's reset, insert and change
 * notices, so the views follow the query without the model polling it. Column titles and display
 * functions are stored here under upper-case field names, which is why they outlast a reopening of
 * the query.
 */
#include "platform/data/query_model.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"

#include <exception>

namespace data {

QueryModel::QueryModel(DataSource& source, QObject* parent) : QAbstractTableModel(parent), source_(&source)
{
    connect(&source, &DataSource::aboutToReset, this, [this] {
        // The flag keeps beginResetModel to one call until activeChanged ends the reset, since Qt
        // needs begin and end in pairs.
        if (!resetting_) {
            resetting_ = true;
            beginResetModel();
        }
    });
    connect(&source, &DataSource::activeChanged, this, [this] {
        if (!resetting_) // a change nobody announced: reset all the same
            beginResetModel();
        resetting_ = false;
        endResetModel();
    });
    connect(&source, &DataSource::rowChanged, this, [this](int row) {
        // A row outside those read so far, such as -1, has no valid index to announce.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Qt counts `last` in, so 200 and 399 announce 200 new rows.
    connect(&source, &DataSource::rowsAboutToBeFetched, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&source, &DataSource::rowsFetched, this, [this] { endInsertRows(); });
    // With the source gone activeQuery returns null, so the reset leaves the views an empty table.
    connect(&source, &QObject::destroyed, this, [this] {
        beginResetModel();
        source_ = nullptr;
        endResetModel();
    });
}

DataSource* QueryModel::source() const
{
    return source_;
}

namespace {
// Null stands for both a destroyed source and a query that is not open; callers treat the two
// alike.
Query* activeQuery(const QPointer<DataSource>& source)
{
    return source && source->active() ? source->query() : nullptr;
}
} // namespace

int QueryModel::rowCount(const QModelIndex& parent) const
{
    const Query* query = activeQuery(source_);
    // Uses the rows read so far, because recordCount could make an on-demand query read further. A
    // cell has no children, hence 0 for a valid parent.
    return parent.isValid() || !query ? 0 : query->fetchedCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    const Query* query = activeQuery(source_);
    return parent.isValid() || !query ? 0 : query->fieldCount();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    const Query* query = activeQuery(source_);
    if (!query || !index.isValid())
        return {};
    const QVariant value = query->valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: {
        // Testing for an empty table first spares building an upper-case key for every cell
        // painted.
        if (!displays_.isEmpty() && !value.isNull()) {
            const auto display = displays_.constFind(fieldKey(index.column()));
            if (display != displays_.cend())
                return (*display)(value);
        }
        return Field::displayTextOf(value);
    }
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole: {
        // The cast is needed because field() is not const; only the type is read.
        const Field::Type type = const_cast<Query*>(query)->field(index.column()).type();
        const bool number = type == Field::Type::Integer || type == Field::Type::Float;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Query* query = activeQuery(source_);
    if (!query || role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the user: section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= query->fieldCount())
        return {};
    return titles_.value(fieldKey(section), query->field(section).name());
}

void QueryModel::setColumnTitle(const QString& field, const QString& title)
{
    // Upper-cased as in fieldKey, so a title given for "Name" is found for a field NAME.
    titles_.insert(field.toUpper(), title);
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void QueryModel::setDisplayFunction(const QString& field, DisplayFunction display)
{
    displays_.insert(field.toUpper(), std::move(display));
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

QString QueryModel::fieldKey(int column) const
{
    Query* query = activeQuery(source_);
    return query ? query->field(column).name().toUpper() : QString();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Query* query = activeQuery(source_);
    if (query && query->cachedUpdates() && index.isValid())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Query* query = activeQuery(source_);
    if (!query || !index.isValid() || role != Qt::EditRole || !query->cachedUpdates())
        return false;
    try {
        // The order matters: setRecNo makes the row current, and edit, setValue and post then act
        // on that record. An exception on the way cancels the edit and returns false to the view.
        query->setRecNo(index.row());
        query->edit();
        query->field(index.column()).setValue(value);
        query->post();
        return true;
    } catch (const std::exception&) { // a view's edit must never throw into Qt
        query->cancel();
        return false;
    }
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const
{
    const Query* query = activeQuery(source_);
    return !parent.isValid() && query && !query->allFetched();
}

void QueryModel::fetchMore(const QModelIndex& parent)
{
    Query* query = activeQuery(source_);
    if (parent.isValid() || !query)
        return;
    try {
        // Reads one packet, kPacketRecords rows. The insert notices come from the data source's
        // signals, so calling beginInsertRows here as well would announce the rows twice.
        query->fetchMore();
    } catch (const std::exception&) { // a view's fetch must never throw into Qt; the rows read stay
    }
}

} // namespace data
