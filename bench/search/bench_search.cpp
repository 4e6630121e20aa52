// F_PesquisaGlobal5 over a large table: time to the first painted grid and the memory it takes,
// for 10,000 and 100,000 rows, against opening the caller's statement bare (first packet only,
// and every row). Then a search over the large table against the bare filtered statement.
// Ratios near 1 between the two table sizes mean the grid reads only what it shows.
#include "search/c_pesquisaglobal5.h"

#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/query_model.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/dialog_script.h"
#include "platform/data/drivers/builtin_drivers.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The quoted aliases matter beyond the headings: openDialog passes "Número" to Open, and the bare
// search in main filters on "Cidade" from an outer SELECT, so renaming one here breaks those uses.
const QString kSql = QStringLiteral("SELECT ID AS \"Número\", NOME AS \"Nome\", CIDADE AS \"Cidade\" FROM CLIENTE");

// The second field of statm counts resident pages, and the factor 4 assumes pages of 4 kB: 2,500
// pages give 10,000 kB. An unreadable file gives 0 instead of an error.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

// Members are destroyed in reverse order: the database goes before the connection attached to it,
// and the temporary directory with the file goes last. Keep this declaration order.
struct Table {
    QTemporaryDir dir;
    std::unique_ptr<data::Connection> connection;
    std::unique_ptr<data::Database> database;

    explicit Table(int rows)
    {
        connection = std::make_unique<data::Connection>(dir.filePath(QStringLiteral("bench.db")),
                                                        QStringLiteral("ORVEL"), data::Connection::OpenMode::Create);
        database = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        database->attach(connection.get());
        run(QStringLiteral("CREATE TABLE CLIENTE (ID INTEGER PRIMARY KEY, NOME VARCHAR2(60), CIDADE VARCHAR2(40))"));
        // One recursive statement generates the IDs 1 to rows, so no insert loop is needed. The
        // city follows from ID modulo 4: ID 2 gets Maringa, ID 4 Curitiba. Each city thus holds a
        // quarter of the table, 25,000 of 100,000 rows.
        connection->execute(QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?1) "
            "INSERT INTO CLIENTE SELECT I, 'Cliente ' || I || ' Comercio de Alimentos Ltda', "
            "CASE I % 4 WHEN 0 THEN 'Curitiba' WHEN 1 THEN 'Londrina' WHEN 2 THEN 'Maringa' ELSE 'Cascavel' END FROM N"),
            {rows});
    }
    void run(const QString& sql)
    {
        data::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({sql});
        q.execSql();
    }
};

// Finds its database only by the name Data_Base, so a Table must be alive during the call. The
// timer covers building and opening the query, but not destroying it, because the return value is
// computed first.
double bareOpen(const QString& sql, bool onDemand)
{
    QElapsedTimer t;
    t.start();
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setFetchOnDemand(onDemand);
    q.setSql({sql});
    q.open();
    return t.nsecsElapsed() / 1e6;
}

// The bare statement in a plain grid of the dialog's size, shown and painted: the same
// painting without the dialog.
double plainGridPaint(const QString& sql)
{
    QElapsedTimer t;
    t.start();
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setFetchOnDemand(true);
    q.setSql({sql});
    q.open();
    data::DataSource source(&q);
    data::QueryModel model(source);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(540, 438);
    grid.show();
    // Grabbing renders the grid into a pixmap at once; show() alone would leave the painting to an
    // event loop that does not run here.
    grid.grab();
    return t.nsecsElapsed() / 1e6;
}

// Times are in milliseconds. searchMs stays 0 when no search text was given, and memoryKb is the
// growth of resident memory up to the first paint.
struct DialogRun {
    double firstPaintMs = 0;
    double searchMs = 0;
    long memoryKb = 0;
};

// Opens the dialog; the time runs until its grid is painted. With `search`, types it and
// searches too.
DialogRun openDialog(TF_PesquisaGlobal5& dialog, const QString& search = {})
{
    DialogRun result;
    ui::DialogScript script;
    QElapsedTimer t;
    const long before = residentKb();
    // The handler is registered before Open and fills result by reference while the dialog is up,
    // so result is complete only once Open has returned.
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget& form) {
        form.grab();
        result.firstPaintMs = t.nsecsElapsed() / 1e6;
        result.memoryKb = residentKb() - before;
        if (!search.isEmpty()) {
            // A second timer keeps the opening out of the search time; the first-paint figures are
            // already stored by now.
            QElapsedTimer s;
            s.start();
            dialog.Word_Search->setText(search);
            dialog.B_LocalizaClick();
            form.grab();
            result.searchMs = s.nsecsElapsed() / 1e6;
        }
    }, ui::Result::Cancel);
    // Started only here, after the script is set up, so that the handler's reading covers Open and
    // the first paint alone.
    t.start();
    dialog.Open(kSql, 1, 3, 1, pgWordSearch, QStringLiteral("Número"));
    return result;
}

// Takes a copy, so the caller's samples keep their order. With 7 samples it returns the one at
// index 3; an even count gives the upper of the middle two, and an empty vector makes at() throw.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    data::BuiltinDrivers::install();
    // Must come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = 7;

    // Filled by position in the push_back below, so the order of the fields has to match it:
    // plainGrid comes after bareFull, although it is printed second.
    struct Size {
        int rows;
        double paint, bareLazy, bareFull, plainGrid;
        long memory;
    };
    std::vector<Size> sizes;
    // The smaller size has to come first: the closing ratios take sizes.front() as 10,000 rows and
    // sizes.back() as 100,000.
    for (int rows : {10000, 100000}) {
        Table table(rows);
        TF_PesquisaGlobal5 dialog;
        openDialog(dialog); // warm-up: fonts, styles, the statement cache
        std::vector<double> paint, lazy, full, plain;
        long memory = 0;
        for (int i = 0; i < repeats; ++i) {
            const DialogRun run = openDialog(dialog);
            paint.push_back(run.firstPaintMs);
            // The largest growth is kept, not the median, since a later opening can reuse memory
            // the process already holds and then show hardly any growth.
            memory = std::max(memory, run.memoryKb);
            lazy.push_back(bareOpen(kSql + QStringLiteral(" ORDER BY ID"), true));
            full.push_back(bareOpen(kSql + QStringLiteral(" ORDER BY ID"), false));
            plain.push_back(plainGridPaint(kSql + QStringLiteral(" ORDER BY ID")));
        }
        sizes.push_back({rows, median(paint), median(lazy), median(full), median(plain), memory});
        std::printf("%7d rows: dialog first paint %7.2f ms | bare statement in a plain grid, painted %7.2f ms | "
                    "bare open, first packet %6.2f ms | bare open, every row %7.2f ms | memory of the open dialog %5ld kB\n",
                    rows, median(paint), median(plain), median(lazy), median(full), memory);

        if (rows == 100000) {
            std::vector<double> search, bare;
            for (int i = 0; i < repeats; ++i) {
                search.push_back(openDialog(dialog, QStringLiteral("Maringa")).searchMs);
                // The outer SELECT lets the filter name the alias, and the upper-case prefix
                // matches the 25,000 Maringa rows that the dialog is asked to find.
                bare.push_back(plainGridPaint(QStringLiteral("SELECT * FROM (") + kSql
                                              + QStringLiteral(") WHERE UPPER(\"Cidade\") LIKE 'MARINGA%'")));
            }
            std::printf("%7d rows: search (25,000 matches) and paint %7.2f ms | bare filtered statement in a plain grid "
                        "%7.2f ms | ratio %.2f\n",
                        rows, median(search), median(bare), median(search) / median(bare));
        }
    }
    const Size& small = sizes.front();
    const Size& large = sizes.back();
    // The goal is only printed; the exit code is 0 whatever the ratio.
    std::printf("ratio dialog first paint / bare statement in a plain grid, 100,000 rows: %.2f (goal: at most 2)\n",
                large.paint / large.plainGrid);
    std::printf("ratio dialog first paint / bare open (first packet), 100,000 rows: %.2f (painting a window costs more "
                "than reading 200 rows)\n",
                large.paint / large.bareLazy);
    std::printf("ratio dialog first paint / bare open (every row), 100,000 rows:    %.2f\n", large.paint / large.bareFull);
    std::printf("ratio first paint 100,000 / 10,000 rows: %.2f (1 = independent of the row count)\n",
                large.paint / small.paint);
    std::printf("memory of the open dialog, 100,000 / 10,000 rows: %ld kB / %ld kB\n", large.memory, small.memory);
    return 0;
}
