/*
 * Builds a fresh database file with five products for the search dialog tests and gives them
 * shared helpers. The constructor opens the connection and attaches the named database before its
 * first run, because run finds the database by that name. The two free functions use none of this
 * state.
 */
#include "tests/search/fixture.h"

#include "platform/data/query.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>

namespace searchtest {

SearchFixture::SearchFixture()
{
    connection = std::make_unique<data::Connection>(dir.file(QStringLiteral("erp.db")), QStringLiteral("ORVEL"),
                                                    data::Connection::OpenMode::Create);
    database = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    database->attach(connection.get());
    run(QStringLiteral("CREATE TABLE PRODUTO (ID INTEGER PRIMARY KEY, CODIGO VARCHAR2(10), NOME VARCHAR2(40), "
                       "ATIVO INTEGER)"));
    // A doubled quote is SQL's escape, so row 4 stores d'água with a single quote.
    const char* rows[] = {"1, 'A-1', 'Arroz', 1", "2, 'B-2', 'Batata', 1", "3, 'C-3', 'Café', 0",
                          "4, 'D-4', 'Feijão d''água', 1", "5, 'E-5', 'Farinha', 1"};
    for (const char* row : rows)
        run(QStringLiteral("INSERT INTO PRODUTO VALUES (%1)").arg(QString::fromUtf8(row)));
}

SearchFixture::~SearchFixture()
{
    // The database holds the raw connection pointer, so it has to go first.
    database.reset();
    connection.reset();
}

void SearchFixture::run(const QString& sql)
{
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({sql});
    q.execSql();
}

QString screenshotDir()
{
    const QString path = QDir(testsupport::binaryDir()).filePath(QStringLiteral("test-output/search"));
    QDir().mkpath(path);
    return path;
}

QStringList columnTexts(QWidget* grid, int column)
{
    QStringList texts;
    auto* view = qobject_cast<QTableView*>(grid);
    // Another widget type or a missing model gives an empty list.
    if (!view || !view->model())
        return texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

} // namespace searchtest
