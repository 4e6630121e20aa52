#pragma once

#include "platform/data/data_export.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include <functional>

namespace data {

class DataSource;

// The records of a data source's query as a table for grids: one column per field, headers
// the field names (or the titles given for them), display text as the query formats it (or as
// the function given for the field writes it). With cached updates on, cells are
// editable and edits go to the query's memory. A query that fetches on demand shows the rows
// read so far, and the grid reads more as it scrolls to the end.
class ERP_DATA_EXPORT QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(DataSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The data source shown; nullptr once it is gone.
    DataSource* source() const;

    // How a field looks in the grid, kept by field name (without regard to case) across reopens
    // of the query: its column title, and the display text of its values (the value as the
    // query holds it; a null value stays empty).
    using DisplayFunction = std::function<QString(const QVariant& value)>;
    void setColumnTitle(const QString& field, const QString& title);
    void setDisplayFunction(const QString& field, DisplayFunction display);

private:
    QString fieldKey(int column) const;


    QPointer<DataSource> source_;
    bool resetting_ = false;
    QHash<QString, QString> titles_;
    QHash<QString, DisplayFunction> displays_;
};

} // namespace data
