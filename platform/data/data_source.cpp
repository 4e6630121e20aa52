/*
 * Keeps a data source and its query linked in both directions and signals listeners around each
 * change of query.
 */
#include "platform/data/data_source.h"

#include "platform/data/query.h"

namespace data {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(Query* query, QObject* parent) : QObject(parent) { setQuery(query); }

DataSource::~DataSource()
{
    if (query_)
        query_->dataSources_.removeAll(this);
}

void DataSource::setQuery(Query* query)
{
    if (query == query_)
        return;
    // Sent while query_ is still the old query, so listeners can let go of it first.
    emit aboutToReset();
    if (query_)
        query_->dataSources_.removeAll(this);
    query_ = query;
    if (query_)
        query_->dataSources_ << this;
    emit activeChanged(active());
}

bool DataSource::active() const { return query_ && query_->active(); }

void DataSource::queryDestroyed()
{
    // The dying query's own list is left untouched.
    emit aboutToReset();
    query_ = nullptr;
    emit activeChanged(false);
}

} // namespace data
