/*
 * Walks the query behind a data source on behalf of a report. Each method looks the query up
 * afresh through queryOf, which throws when the source is gone or holds no query, so no reference
 * to a query outlives a call. first opens a closed query; the other methods do not.
 */
#include "platform/report/data_source_pipeline.h"

#include "platform/data/data_source.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/report/report_error.h"

namespace report {

namespace {
data::Query& queryOf(const QPointer<data::DataSource>& source)
{
    if (!source || !source->query())
        throw ReportError(QStringLiteral("Pipeline sem fonte de dados"));
    return *source->query();
}
} // namespace

DataSourcePipeline::DataSourcePipeline(data::DataSource* source) : source_(source) {}

void DataSourcePipeline::first()
{
    data::Query& q = queryOf(source_);
    if (!q.active())
        q.open();
    q.first();
}

void DataSourcePipeline::next() { queryOf(source_).next(); }

bool DataSourcePipeline::eof() const
{
    const data::Query& q = queryOf(source_);
    // A closed query counts as ended, so a loop that tests eof does not enter its body.
    return !q.active() || q.eof();
}

QVariant DataSourcePipeline::value(const QString& field) const
{
    data::Query& q = queryOf(source_);
    data::Field* f = q.findField(field);
    // The name is checked before the end of the rows, so an unknown field throws even when there
    // are no rows.
    if (!f)
        throw ReportError(QStringLiteral("Field '%1' not found").arg(field), error::Kind::NotFound);
    return q.eof() ? QVariant() : f->value();
}

// The query's own bookmark plus whether it stood past its last row, which a bookmark of the
// query alone cannot say.
QVariant DataSourcePipeline::bookmark() const
{
    const data::Query& q = queryOf(source_);
    const data::Query::Bookmark b = q.bookmark();
    if (b.isNull())
        return {};
    return QVariantList{QVariant::fromValue<qulonglong>(b.generation), b.row, q.eof()};
}

void DataSourcePipeline::gotoBookmark(const QVariant& bookmark)
{
    const QVariantList parts = bookmark.toList();
    // The empty value that bookmark returns for a null query bookmark ends up here, and the
    // position stays as it is.
    if (parts.size() != 3)
        return;
    data::Query& q = queryOf(source_);
    data::Query::Bookmark b;
    b.generation = parts[0].toULongLong();
    b.row = parts[1].toInt();
    q.gotoBookmark(b);
    if (parts[2].toBool())
        q.next(); // back past the last row
}

} // namespace report
