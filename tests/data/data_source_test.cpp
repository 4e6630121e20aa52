// Data sources: the grid model over a query and the notifications report pipelines follow.
#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/query_model.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using data::DataSource;
using data::Query;
using data::QueryModel;

namespace {

class DataSourceTest : public datatest::EngineTest {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")), GetParam());
    data::Connection host{path, datatest::user()};
    data::Database database{QStringLiteral("Data_Base")};
    std::unique_ptr<Query> q = std::make_unique<Query>();

    void SetUp() override
    {
        database.attach(&host);
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql({QStringLiteral("SELECT ID, NOME, SALDO, NASCIMENTO FROM PESSOA ORDER BY ID")});
    }
};

TEST_P(DataSourceTest, ModelShowsTheOpenQuery)
{
    DataSource source(q.get());
    QueryModel model(source);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 0);

    q->open();
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("12,5"));
    EXPECT_EQ(model.index(1, 3).data().toString(), QStringLiteral("02/11/1985 08:30:15"));
    EXPECT_EQ(model.index(2, 2).data().toString(), QString());
    EXPECT_EQ(model.index(1, 3).data(Qt::EditRole).toDateTime(), QDateTime(QDate(1985, 11, 2), QTime(8, 30, 15)));
    EXPECT_TRUE(model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    // Closing the database closes the query; the grid empties.
    database.close();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_P(DataSourceTest, TitlesAndDisplayTextsFollowTheFieldAcrossReopens)
{
    DataSource source(q.get());
    QueryModel model(source);
    model.setColumnTitle(QStringLiteral("saldo"), QStringLiteral("Saldo (R$)"));
    model.setDisplayFunction(QStringLiteral("Saldo"), [](const QVariant& v) { return QStringLiteral("<%1>").arg(v.toDouble()); });
    q->open();
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Saldo (R$)"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("<12.5>"));
    EXPECT_EQ(model.index(2, 2).data().toString(), QString()) << "a null value stays empty";
    EXPECT_EQ(model.index(1, 1).data().toString(), q->valueAt(1, 1).toString()) << "other fields as the query writes them";

    // The column moves when the query's text changes; the title and display go with the field.
    q->close();
    q->setSql({QStringLiteral("SELECT SALDO, ID FROM PESSOA ORDER BY ID")});
    q->open();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Saldo (R$)"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("<12.5>"));
}

TEST_P(DataSourceTest, GridEditsGoToTheCachedRecord)
{
    q->setCachedUpdates(true);
    q->open();
    DataSource source(q.get());
    QueryModel model(source);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(model.flags(model.index(2, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Celia")));
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 2);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Celia"));
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("Celia"));
}

TEST_P(DataSourceTest, PipelinesHearMovesAndTheQueryGoing)
{
    q->open();
    DataSource source(q.get());
    QSignalSpy moved(&source, &DataSource::currentChanged);
    QSignalSpy active(&source, &DataSource::activeChanged);
    QueryModel model(source);

    q->next();
    q->next();
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.last().at(0).toInt(), 2);

    q.reset();
    EXPECT_EQ(source.query(), nullptr);
    EXPECT_FALSE(source.active());
    EXPECT_FALSE(active.isEmpty());
    EXPECT_EQ(model.rowCount(), 0);
}

INSTANTIATE_ON_ENGINES(DataSourceTest);

} // namespace
