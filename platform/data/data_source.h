#pragma once

#include "platform/data/data_export.h"

#include <QObject>

namespace data {

class Query;

// Links a query to what shows it: grids (through QueryModel) and report pipelines, which walk
// the query with first/next/eof and read its fields. Signals tell them when the query opens
// or closes, moves, or a record's values change.
class ERP_DATA_EXPORT DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(Query* query, QObject* parent = nullptr);
    ~DataSource() override;

    Query* query() const { return query_; }
    void setQuery(Query* query);
    bool active() const;

signals:
    void aboutToReset();            // the query is about to open or close
    void activeChanged(bool active); // it opened or closed (also when the query is replaced)
    void currentChanged(int row);    // the cursor moved
    void rowChanged(int row);        // a record's values changed (edit, post, cancel)
    // Fetch on demand: rows first..last are about to be added at the end, then were added.
    void rowsAboutToBeFetched(int first, int last);
    void rowsFetched();

private:
    friend class Query;
    void queryAboutToReset() { emit aboutToReset(); }
    void queryActiveChanged(bool active) { emit activeChanged(active); }
    void queryScrolled(int row) { emit currentChanged(row); }
    void queryRowChanged(int row) { emit rowChanged(row); }
    void queryRowsAboutToBeFetched(int first, int last) { emit rowsAboutToBeFetched(first, last); }
    void queryRowsFetched() { emit rowsFetched(); }
    void queryDestroyed();

    Query* query_ = nullptr;
};

} // namespace data
