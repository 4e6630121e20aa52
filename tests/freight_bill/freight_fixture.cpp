/*
 * Gives each freight bill test a private database file and drives the host's window over it until
 * the printed pages can be compared. The schema is built once per program; SetUp copies it, writes
 * the reference rows and connects the window's printer to a page collector and a buffer. A test
 * then adds bills and receivables, refreshes the list, selects and prints, in that order, because
 * selecting a bill that is not listed throws. Window and library database share one connection,
 * which has to outlive both. The free functions turn a page into plain values for the assertions.
 */
#include "tests/freight_bill/freight_fixture.h"

#include "host/database/database_creator.h"
#include "host/database/sql_runner.h"
#include "host/database/table_writer.h"
#include "printing/freight_bill/freight_bill_exports.h"

#include <QFile>

#include <stdexcept>

namespace freighttest {

namespace {

// The schema alone, created once per test program and copied for every test.
const QString& emptyDatabase()
{
    // Both statics are set up on the first call only, and dir must come before path because the
    // lambda places the file in it. Being static, the directory lasts for all the tests that copy
    // from it.
    static testsupport::TempDir dir;
    static const QString path = [] {
        hostdb::CreateOptions options;
        options.path = dir.file(QStringLiteral("schema.db"));
        return hostdb::DatabaseCreator::create(options).path;
    }();
    return path;
}

// Splits at the commas and trims nothing, so a space after a comma would become part of the column
// name.
QStringList columns(const char* list)
{
    return QString::fromLatin1(list).split(u',');
}

// Each row's values follow the order of the column list beside it. Properties 801 and 802 carry
// the city "OUTRA" and state "XX" on purpose: 801 has to print JUSSARA, found through postal code
// 87230000 and city 4112801, so "OUTRA" on a page means the wrong source was read.
void writeReferenceData(data::Connection& c)
{
    hostdb::TableWriter(c, QStringLiteral("ORVEL_FIS.EMPRESA"), columns("CODIGO_EMPRESA,RAZAO_SOCIAL"))
        .addAll({{1, "TRANSPORTES TESTE LTDA"}, {2, "OUTRA EMPRESA LTDA"}});
    hostdb::TableWriter(c, QStringLiteral("ORVEL_FIN.ESPECIE_COBRANCA"), columns("ID_ESPECIE_COBRANCA,TIPO,DESCRICAO"))
        .addAll({{1, "CO", "Cobrança"}, {2, "CA", "Carteira"}, {4, "AV", "À Vista"}});
    hostdb::TableWriter(c, QStringLiteral("ORVEL_FIN.CIDADE"), columns("ID_CIDADE,NOME,UF"))
        .addAll({{4112801, "JUSSARA", "PR"}, {4204202, "CHAPECÓ", "SC"}});
    hostdb::TableWriter(c, QStringLiteral("ORVEL_FIN.CEP"), columns("CEP,CODIGO_CIDADE,UF"))
        .addAll({{"87230000", 4112801, "PR"}, {"89801000", 4204202, "SC"}});
    // 803's postal code is unknown: its own city and state serve.
    hostdb::TableWriter(c, QStringLiteral("ORVEL_FIN.PROPRIEDADE_RURAL"),
                        columns("ID_PROPRIEDADE,PROPRIEDADE,CEP,CIDADE,UF,CPF,INSCRICAO"))
        .addAll({{801, "SÍTIO BOA ESPERANÇA", "87230000", "OUTRA", "XX", "52998224725", "9034567812"},
                 {802, "CHÁCARA RECANTO", "89801000", "OUTRA", "XX", "11144477735", "254778899"},
                 {803, "FAZENDA SEM CEP", "99999999", "CIANORTE", "PR", "98765432000198", "9045678123"}});
}

QVariantHash ordinaryBill()
{
    // The amounts agree with each other: 9800 + 150 + 7.5 + 230 + 100 = 10287.5, and 12% of that
    // is 1234.5. A test that changes one of them has to change the dependent ones too if it needs
    // a consistent bill. The bill's number is absent because addBill sets it.
    return {
        {"CODIGO_EMPRESA", 1}, {"STATUS", "P"}, {"DATA_EMISSAO", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"CODIGO_NATUREZA_OPERACAO", "5353"},
        {"NOME_REMETENTE", "REMETENTE LTDA"}, {"END_REMETENTE", "RUA A 1"}, {"CID_REMETENTE", "MARINGÁ"},
        {"UF_REMETENTE", "PR"}, {"CPF_CNPJ_REMETENTE", "04.512.398/0001-75"}, {"RG_INSC_REMETENTE", "90123456-78"},
        {"NOME_DESTINATARIO", "DESTINATÁRIO S/A"}, {"END_DESTIN", "AVENIDA B 2"}, {"CID_DESTIN", "SÃO PAULO"},
        {"UF_DESTIN", "SP"}, {"CPF_CNPJ_DESTINATARIO", "34.567.890/0001-23"}, {"RG_INSC_DESTINATARIO", "110.042"},
        {"NOME_CONSIGNATARIO", "CONSIGNATÁRIO"}, {"ENDERECO_CONSIGNATARIO", "RUA C 3"},
        {"CIDADE_CONSIGNATARIO", "LONDRINA"}, {"UF_CONSIGNATARIO", "PR"},
        {"QUEMPAGA", 0}, {"PESO_FRETE", 9800.0}, {"VALOR_SUBTOTAL", 9800.0}, {"VALOR_SEC_CAT", 150.0},
        {"VALOR_PEDAGIO", 7.5}, {"VALOR_DESPESAS", 230.0}, {"VALOR_OUTROS", 100.0}, {"VALOR_TOTAL", 10287.5},
        {"BASE_CALCULO", 10287.5}, {"ALIQUOTA", 12.0}, {"VALOR_ICMS", 1234.5},
        {"DESCRICAO_NATUREZA", "CARNES"}, {"QTDE_VOLUMES", 120}, {"ESPECIE", "CAIXAS"}, {"PESO_FATURA", 2400.0},
        {"M3_LITROS", 12.5}, {"TOTAL_FATURA", 48750.0}, {"NOTA_SAIDA_TRANSPORTADA", 1001},
        {"OBSERVACAO", "Entregar cedo."},
        {"RAZAO_SOCIAL_TRANSPORTADORA", "RODOSUL LTDA"}, {"ENDERECO_TRANSPORTADORA", "AV BRASIL 3200"},
        {"CIDADE_TRANSPORTADORA", "MARINGÁ - PR"}, {"CGC_TRANSPORTADORA", "67.890.123/0001-89"},
        {"TELEFONE_TRANSPORTADORA", "(44) 3225-9000"}, {"NOME_MOTORISTA", "ANTÔNIO LIMA"},
        {"CNH_MOTORISTA", "01234567890"}, {"RG_MOTORISTA", "45.896.321-7"}, {"CPF_MOTORISTA", "529.982.247-25"},
        {"FONE_MOTORISTA", "(44) 99901-1234"}, {"PLACA", "AAY1B23"}, {"PLACA_CARRETA", "DEF4G56"},
        {"CIDADE_PLACA", "MARINGÁ"},
    };
}

} // namespace

// GoogleTest finds this by argument lookup and uses it when a comparison fails, giving for example
// 17/24 left 10 "X".
void PrintTo(const Placed& p, std::ostream* os)
{
    *os << p.line << '/' << p.column << ' ' << p.align.toStdString() << ' ' << p.pitch.toStdString() << " \""
        << p.text.toStdString() << '"';
}

// Keeps the order of the page's items, so comparing two lists also compares the order of placing.
// Whatever is not left-aligned is reported as "right".
std::vector<Placed> placed(const matrix::Page& page)
{
    std::vector<Placed> list;
    for (const matrix::Item& item : page.items())
        list.push_back({item.line, item.column,
                        item.alignment == matrix::Alignment::Left ? QStringLiteral("left") : QStringLiteral("right"),
                        matrix::pitchName(item.pitch), item.text});
    return list;
}

// The first item at the position wins if several share it. Returns null when there is none, and
// the caller does not own the result.
const matrix::Item* itemAt(const matrix::Page& page, int line, int column)
{
    for (const matrix::Item& item : page.items())
        if (item.line == line && item.column == column)
            return &item;
    return nullptr;
}

std::optional<QString> textAt(const matrix::Page& page, int line, int column)
{
    const matrix::Item* item = itemAt(page, line, column);
    // An empty optional means that nothing was placed there, which differs from an item whose text
    // is empty. The text is copied out of the page.
    return item ? std::optional<QString>(item->text) : std::nullopt;
}

void FreightFixture::SetUp()
{
    path_ = dir_.file(QStringLiteral("fretes.db"));
    // QFile::copy never overwrites and returns false if the target exists, so the failure is
    // raised here before a connection is opened on the wrong file.
    if (!QFile::copy(emptyDatabase(), path_))
        throw std::runtime_error("cannot copy the test database");
    connection_ = std::make_unique<data::Connection>(path_, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
    writeReferenceData(*connection_);
    // What DBSync gives the library in the host: its database on the host's connection.
    libraryDatabase_ = std::make_unique<data::Database>(QStringLiteral("Data_Base"), connection_->session());
    libraryDatabase_->attach(connection_.get());
    // The window gets pointers to the library's two print functions, so a print in a test runs the
    // real layouts.
    window_ = std::make_unique<host::FreightBillWindow>(
        *connection_, host::FreightBillWindow::Exports{&ex_Impressao_Frete_CTRC_Corvelo, &ex_impressao_frete_ctrc_tamiral});
    window_->setCompany(1);
    // The period is wide enough and all three status flags are on, so by default company 1 is the
    // only filter that leaves bills out of the list.
    window_->setPeriod(QDate(1900, 1, 1), QDate(2999, 12, 31));
    window_->setStatuses(true, true, true);
    window_->RDprint1->addObserver(&collector_);
    // The buffer has to be open for writing before the printer receives it as its device.
    escp_.open(QIODevice::WriteOnly);
    window_->RDprint1->setOutputDevice(&escp_);
}

void FreightFixture::TearDown()
{
    // The window and the library database use the connection, so it goes last. The explicit reset
    // also matters for collector_ and escp_: they are declared after window_ and would otherwise
    // be destroyed before it, while RDprint1 still refers to them.
    window_.reset();
    libraryDatabase_.reset();
    connection_.reset();
}

void FreightFixture::addBill(int numero, const QVariantHash& fields)
{
    QVariantHash bill = ordinaryBill();
    // A given field replaces the ordinary value or adds a new column: {"QUEMPAGA", 1} replaces the
    // 0, while ID_PROPRIEDADE_REMETENTE is added. The number is set after the loop, so numero wins
    // over anything in fields.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        bill[it.key()] = it.value();
    bill[QStringLiteral("NUMERO_CTRC")] = numero;
    bill[QStringLiteral("SEQUENCIAL_CTRC")] = numero;
    // keys() and values() of an unchanged hash come in the same order, which is what pairs each
    // column with its value.
    hostdb::TableWriter(*connection_, QStringLiteral("ORVEL_FRO.CONHECIMENTO_FRETE"), bill.keys()).add(bill.values());
}

void FreightFixture::addReceivable(qint64 invoice, const QString& tipo)
{
    // The counter runs on across tests. Ids stay unique within each database, but need not start
    // at 1.
    static qint64 next = 1;
    const qint64 id = next++;
    // These are the ids written by writeReferenceData: "CO" gives 1, "CA" gives 2, and every other
    // tipo, "AV" included, gives 4.
    const int kind = tipo == QLatin1String("CO") ? 1 : tipo == QLatin1String("CA") ? 2 : 4;
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
    hostdb::TableWriter(*connection_, QStringLiteral("ORVEL_FIN.TITULO_RECEBER"),
                        columns("SEQUENCIAL_TITULO_RECEBER,CODIGO_EMPRESA,CODIGO_CLIENTE,ID_ESPECIE_COBRANCA,"
                                "DATA_EMISSAO,DATA_VENCIMENTO,VALOR"))
        .add({id, 1, 1, kind, day, day, 100.0});
    // This row ties the receivable to the invoice. A bill is matched to it when its
    // SEQUENCIAL_NOTA_SAIDA_FRETE holds the same invoice key.
    hostdb::TableWriter(*connection_, QStringLiteral("ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                        columns("ID_RELACIONAMENTO,SEQUENCIAL_TITULO_RECEBER,SEQUENCIAL_NOTA_SAIDA"))
        .add({id, id, invoice});
}

void FreightFixture::refresh()
{
    window_->refresh();
}

void FreightFixture::select(std::initializer_list<qint64> numeros)
{
    // Stops at the first number not in the list; the bills before it stay selected.
    for (qint64 numero : numeros)
        if (!window_->selectBill(numero))
            throw std::runtime_error("bill not listed: " + std::to_string(numero));
}

void FreightFixture::print(host::FreightBillWindow::Layout layout)
{
    window_->print(layout);
}

// Refreshes first, so a bill added just before is found. The returned reference points into the
// collector's pages and must not be used after collector_ is reset.
const matrix::Page& FreightFixture::printOne(int numero, host::FreightBillWindow::Layout layout)
{
    refresh();
    select({numero});
    print(layout);
    if (pages().size() != 1)
        throw std::runtime_error("expected one page, got " + std::to_string(pages().size()));
    return pages().front();
}

} // namespace freighttest
