#pragma once

#include "platform/report/report_export.h"

#include "platform/report/pipeline.h"

#include <QPointer>

namespace data {
class DataSource;
}

namespace report {

// The report pipeline over a data source: walks its query (opening it when it is closed) and
// reads its fields by name. The query is the one the data source holds at each call, so a
// form may swap or reopen it between runs.
class ERP_REPORT_EXPORT DataSourcePipeline : public Pipeline {
public:
    explicit DataSourcePipeline(data::DataSource* source = nullptr);

    data::DataSource* dataSource() const { return source_; }
    void setDataSource(data::DataSource* source) { source_ = source; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QVariant bookmark() const override;
    void gotoBookmark(const QVariant& bookmark) override;

private:
    QPointer<data::DataSource> source_;
};

} // namespace report
