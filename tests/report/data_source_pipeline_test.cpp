/*
 * Runs a grouped report over an SQL query instead of rows in memory. Query, DataSource and
 * DataSourcePipeline are chained by pointer; the report pulls its rows through the pipeline, opens
 * the query if it is closed and leaves it at its end. The second run comes after closing and
 * reopening the query and must give as many texts as the first.
 */
#include "report_fixture.h"

#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/report/data_field.h"
#include "platform/report/data_source_pipeline.h"
#include "platform/report/label.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

TEST(DataSourcePipelineTest, ReportWalksAQueryWithGroupsAndReopensIt)
{
    testsupport::TempDir dir;
    data::Connection host{dir.file("erp.db"), {QStringLiteral("orvel")}, data::Connection::OpenMode::Create};
    data::Database database{QStringLiteral("Data_Base")};
    // Queries find this connection by the database name alone, so it is attached before the first
    // statement runs.
    database.attach(&host);
    auto exec = [](const QString& sql) {
        data::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({sql});
        q.execSql();
    };
    exec("CREATE TABLE ITEM (ROMANEIO NUMBER, NOME VARCHAR2(20), PESO NUMBER, SAIDA DATE)");
    exec("INSERT INTO ITEM VALUES (1, 'arroz', 1234.5, '05/03/2024')");
    exec("INSERT INTO ITEM VALUES (1, 'feijão', 2, '05/03/2024')");
    exec("INSERT INTO ITEM VALUES (2, 'sal', 0.25, '06/03/2024')");

    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT * FROM ITEM ORDER BY ROMANEIO, NOME")});
    data::DataSource source(&query);
    DataSourcePipeline pipeline(&source);

    Report r;
    r.setPipeline(&pipeline);
    Group& g = r.addGroup("g", "ROMANEIO");
    g.header().setHeight(5);
    g.header().add<DataField>("saida", "SAIDA")->setGeometry(0, 0, 30);
    QStringList footerRows;
    // The footer has no text; its event records the row the pipeline shows when a group closes,
    // which must be the group's last.
    g.footer().setBeforePrint([&](Band&) { footerRows << pipeline.value("NOME").toString(); });
    r.detail().setHeight(5);
    auto* peso = r.detail().add<DataField>("peso", "PESO");
    peso->setGeometry(0, 0, 30);
    peso->setDisplayFormat("#,0.000;-#,0.000");

    // The closed query is opened by the run.
    auto pages = reporttest::run(r);
    ASSERT_EQ(pages.size(), 1u);
    // Two group headers with a date and three weights make five texts, in print order.
    EXPECT_EQ(pages[0].texts(), QStringList({"05/03/2024", "1.234,500", "2,000", "06/03/2024", "0,250"}));
    EXPECT_EQ(footerRows, QStringList({QString::fromUtf8("feijão"), "sal"}));
    EXPECT_TRUE(pipeline.eof());

    query.close();
    query.open();
    footerRows.clear();
    EXPECT_EQ(reporttest::run(r)[0].texts().size(), 5);
    EXPECT_EQ(footerRows.size(), 2);
}

} // namespace
