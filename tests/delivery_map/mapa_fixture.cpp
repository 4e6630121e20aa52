/*
 * Gives each delivery map test a private, writable copy of one demo database and helpers to read
 * the printed pages. The demo file is built once per process and then copied for each MapaDb,
 * which opens a connection on the copy, attaches it to a Database and runs SQL through a single
 * SqlRunner. Company 1 is selected at the end of construction, so tests can query straight away.
 * The free functions at the end work on finished report pages only and do not touch the database.
 */
#include "tests/delivery_map/mapa_fixture.h"

#include "host/database/database_creator.h"
#include "platform/data/connection.h"

#include <QFile>

#include <stdexcept>

namespace mapatest {

namespace {
// Both statics are set up on the first call and live until the process ends. The folder is
// declared before the file because the initialiser uses it, and so it is also removed last. Tests
// must work on copies, since a change to this file would reach every later MapaDb.
const QString& demoDatabase()
{
    static testsupport::TempDir dir;
    static const QString file = [] {
        hostdb::CreateOptions options;
        options.path = dir.file(QStringLiteral("demo.db"));
        options.demo = true;
        return hostdb::DatabaseCreator::create(options).path;
    }();
    return file;
}
} // namespace

MapaDb::MapaDb() : path_(dir_.file(QStringLiteral("mapa.db")))
{
    // QFile::copy reports failure by its result and does not overwrite an existing file. Throwing
    // stops the test here instead of letting it run on a missing database.
    if (!QFile::copy(demoDatabase(), path_))
        throw std::runtime_error("cannot copy the demo database");
    connection_ = std::make_unique<data::Connection>(path_, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
    database_ = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    // The Database receives a plain pointer and the runner is built on the same connection, so
    // connection_ has to exist before both and outlive them.
    database_->attach(connection_.get());
    sql_ = std::make_unique<hostdb::SqlRunner>(*connection_);
    // Has to come last, because it already runs through sql_.
    setEmpresa(1);
}

// Defined where the types held by the unique_ptr members are complete, which their destruction
// requires.
MapaDb::~MapaDb() = default;

void MapaDb::run(const QString& sql, const QVariantHash& params) { sql_->run(sql, params); }

// Returns each row as a hash keyed by column name in upper case, so a column selected as "numero"
// is read as "NUMERO". When two columns share a name, the later one wins; give them aliases to
// keep both.
QList<QVariantHash> MapaDb::rows(const QString& sql, const QVariantHash& params)
{
    data::ResultSet result;
    sql_->run(sql, params, &result);
    QList<QVariantHash> out;
    for (const QVariantList& row : result.rows) {
        QVariantHash named;
        for (int c = 0; c < result.columns.size(); ++c)
            named.insert(result.columns.at(c).toUpper(), row.at(c));
        out << named;
    }
    return out;
}

void MapaDb::setEmpresa(int company)
{
    // The company is set through the package procedure, like a client of the database would, and
    // not by writing to a table.
    run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), company}});
}

// Copies an invoice with its order, order items, lots and invoice items, adding the offset to
// every key. With offset 1000, invoice 500 of order 40 becomes invoice 1500 of order 1040. None of
// the shifted keys may exist yet, so cloning the same invoice twice needs two different offsets.
void MapaDb::cloneInvoice(qint64 invoice, qint64 offset)
{
    const QVariantHash p{{QStringLiteral("nota"), invoice}, {QStringLiteral("d"), offset}};
    // Finds the order of the original invoice. It is appended to the statements that filter by
    // order, which is why they need :nota as well as :d.
    const QString pedido = QStringLiteral("(SELECT SEQUENCIAL_PEDIDO FROM ORVEL_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :nota)");
    // Customer, manifest and loading order are copied unchanged, so the new order belongs to the
    // same manifest as the original.
    run(QStringLiteral("INSERT INTO ORVEL_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_PEDIDO, "
                       "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, "
                       "SEQUENCIAL_LOCAL_ENTREGA, VALOR_TOTAL, STATUS) "
                       "SELECT SEQUENCIAL_PEDIDO + :d, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_PEDIDO, SEQUENCIAL_ROMANEIO, "
                       "ORDEM_CARREGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_LOCAL_ENTREGA, "
                       "VALOR_TOTAL, STATUS FROM ORVEL_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = ") + pedido, p);
    // The item's own key and its order key move by the same amount, which ties the copied item to
    // the copied order and not to the original.
    run(QStringLiteral("INSERT INTO ORVEL_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
                       "QUANTIDADE, PESO, VALOR_UNITARIO) "
                       "SELECT SEQUENCIAL_ITEM_PEDIDO + :d, SEQUENCIAL_PEDIDO + :d, CODIGO_PRODUTO, QUANTIDADE, PESO, "
                       "VALOR_UNITARIO FROM ORVEL_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = ") + pedido, p);
    run(QStringLiteral("INSERT INTO ORVEL_VEN.ITEM_PEDIDO_LOTE (SEQUENCIAL_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                       "SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, LOTE, QUANTIDADE, PESO) "
                       "SELECT SEQUENCIAL_ITEM_PEDIDO_LOTE + :d, SEQUENCIAL_ITEM_PEDIDO + :d, SEQUENCIAL_PEDIDO + :d, "
                       "CODIGO_PRODUTO, LOTE, QUANTIDADE, PESO FROM ORVEL_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_PEDIDO = ")
            + pedido, p);
    // Selected by invoice and not by order. All three keys are shifted, so the row points to the
    // copied invoice and the copied order item.
    run(QStringLiteral("INSERT INTO ORVEL_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
                       "SEQUENCIAL_ITEM_PEDIDO, CODIGO_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL) "
                       "SELECT SEQUENCIAL_ITEM_SAIDA + :d, SEQUENCIAL_NOTA_SAIDA + :d, SEQUENCIAL_ITEM_PEDIDO + :d, "
                       "CODIGO_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO, VALOR_TOTAL "
                       "FROM ORVEL_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :nota"), p);
    // The printed number is shifted along with the key, so the copy can be told from the original
    // on the map. The manifest stays the same.
    run(QStringLiteral("INSERT INTO ORVEL_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_NOTA, "
                       "CODIGO_NATUREZA_OPERACAO, DATA_EMISSAO, DATA_SAIDA, DATA_CANCELAMENTO, STATUS, CODIGO_CLIENTE, "
                       "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, VALOR_PRODUTOS, VALOR_TOTAL, PESO_BRUTO, PESO_LIQUIDO) "
                       "SELECT SEQUENCIAL_NOTA_SAIDA + :d, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_NOTA + :d, "
                       "CODIGO_NATUREZA_OPERACAO, DATA_EMISSAO, DATA_SAIDA, DATA_CANCELAMENTO, STATUS, CODIGO_CLIENTE, "
                       "SEQUENCIAL_PEDIDO + :d, SEQUENCIAL_ROMANEIO, VALOR_PRODUTOS, VALOR_TOTAL, PESO_BRUTO, PESO_LIQUIDO "
                       "FROM ORVEL_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :nota"), p);
}

// An empty band name selects the text of all bands, and items that are not text are skipped. The
// pointers refer into page.items, so the page must outlive the result and stay unchanged; do not
// pass a temporary.
std::vector<const report::TextRun*> runs(const report::Page& page, const QString& band)
{
    std::vector<const report::TextRun*> out;
    for (const report::DisplayItem& item : page.items)
        if (const auto* t = std::get_if<report::TextRun>(&item); t && (band.isEmpty() || t->band == band))
            out.push_back(t);
    return out;
}

// Copies the strings in the order of the page's items, so unlike the pointers from runs the result
// may outlive the page.
QStringList texts(const report::Page& page, const QString& band)
{
    QStringList out;
    for (const report::TextRun* t : runs(page, band))
        out << t->text;
    return out;
}

QStringList allTexts(const std::vector<report::Page>& pages)
{
    QStringList out;
    for (const report::Page& p : pages)
        out << p.texts();
    return out;
}

// Returns the number stored in the first page that has a match, not its index in the vector. 0
// means that no page has the text.
int pageOf(const std::vector<report::Page>& pages, const QString& text)
{
    for (const report::Page& p : pages)
        if (!p.find(text).empty())
            return p.number;
    return 0;
}

} // namespace mapatest
