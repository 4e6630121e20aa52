#include "host/database/demo_report.h"

#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/data/stored_date.h"

#include <QDateTime>
#include <QTextStream>

namespace hostdb {

namespace {

const char* const mainTables[][2] = {
    {"ORVEL_FIS.EMPRESA", "companies"},
    {"ORVEL.USUARIO", "users"},
    {"ORVEL_FIN.CLIENTE", "customers"},
    {"ORVEL_FIN.LOCAL_ENTREGA", "delivery places"},
    {"ORVEL_VEN.TRANSPORTADORA", "carriers"},
    {"ORVEL_RH.FUNCIONARIO", "employees (drivers)"},
    {"ORVEL_FRO.EQUIPAMENTO", "vehicles"},
    {"ORVEL_VEN.PRODUTO", "products"},
    {"ORVEL_VEN.ROMANEIO", "manifests"},
    {"ORVEL_VEN.PEDIDO", "orders"},
    {"ORVEL_MAT.NOTA_SAIDA", "outgoing invoices"},
    {"ORVEL_VEN.ITEM_SAIDA_PRODUTO", "invoice items"},
    {"ORVEL_FIN.TITULO_RECEBER", "receivables"},
    {"ORVEL_FRO.CONHECIMENTO_FRETE", "freight bills"},
    {"ORVEL_FIN.PROPRIEDADE_RURAL", "rural properties"},
    {"ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO", "accounting inconsistencies"},
    {"ORVEL.MENSAGEM_ERRO", "error messages"},
};

QString shortDate(const QVariant& stored)
{
    const QDateTime value = data::StoredDate::fromText(stored.toString());
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : stored.toString();
}

QString payer(const QVariant& code)
{
    switch (code.toInt()) {
    case 0: return QStringLiteral("Pago");
    case 1: return QStringLiteral("A Pagar");
    default: return QStringLiteral("Outros");
    }
}

QString status(const QString& code)
{
    if (code == u'P') return QStringLiteral("pendente");
    if (code == u'I') return QStringLiteral("impresso");
    if (code == u'C') return QStringLiteral("cancelado");
    return code;
}

QString party(const QVariant& name, const QVariant& rural)
{
    return name.toString().left(34) + (rural.toInt() == 1 ? QStringLiteral(" (rural)") : QString());
}

void printCompanies(SqlRunner& runner, QTextStream& out)
{
    data::ResultSet rows;
    runner.run(QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LENGTH(LOGOTIPO) FROM ORVEL_FIS.EMPRESA "
                              "ORDER BY CODIGO_EMPRESA"), QVariantList{}, &rows);
    out << "Companies\n";
    for (const QVariantList& row : rows.rows) {
        out << "  " << qSetFieldWidth(3) << Qt::right << row.at(0).toString() << qSetFieldWidth(0) << Qt::left
            << "  " << row.at(1).toString();
        if (!row.at(2).isNull())
            out << "  (logo, " << row.at(2).toLongLong() << " bytes)";
        out << '\n';
    }
}

void printCounts(SqlRunner& runner, QTextStream& out)
{
    out << "\nRows per table\n";
    for (const auto& table : mainTables) {
        const QVariant count = runner.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table[0])));
        out << "  " << qSetFieldWidth(42) << Qt::left << QLatin1String(table[0]) << qSetFieldWidth(8) << Qt::right
            << count.toString() << qSetFieldWidth(0) << Qt::left << "  " << table[1] << '\n';
    }
}

void printFreightBills(SqlRunner& runner, QTextStream& out)
{
    data::ResultSet rows;
    runner.run(QStringLiteral(
                   "SELECT NUMERO_CTRC, DATA_EMISSAO, STATUS, QUEMPAGA, NOME_REMETENTE, PROPRIEDADE_RURAL_REMETENTE, "
                   "NOME_DESTINATARIO, PROPRIEDADE_RURAL_DESTINATARIO, VALOR_TOTAL "
                   "FROM ORVEL_FRO.CONHECIMENTO_FRETE WHERE CODIGO_EMPRESA = 1 ORDER BY NUMERO_CTRC"),
               QVariantList{}, &rows);
    out << "\nFreight bills of company 1 (" << rows.rows.size() << ")\n";
    const int shown = 20;
    for (int i = 0; i < rows.rows.size() && i < shown; ++i) {
        const QVariantList& r = rows.rows.at(i);
        out << "  " << qSetFieldWidth(7) << Qt::right << r.at(0).toString() << qSetFieldWidth(0) << Qt::left << "  "
            << shortDate(r.at(1)) << "  " << qSetFieldWidth(10) << status(r.at(2).toString()) << qSetFieldWidth(8)
            << payer(r.at(3)) << qSetFieldWidth(44) << party(r.at(4), r.at(5)) << qSetFieldWidth(44)
            << party(r.at(6), r.at(7)) << qSetFieldWidth(12) << Qt::right
            << QString::number(r.at(8).toDouble(), 'f', 2) << qSetFieldWidth(0) << Qt::left << '\n';
    }
    if (rows.rows.size() > shown)
        out << "  ... and " << rows.rows.size() - shown << " more\n";
}

} // namespace

void DemoReport::print(data::Connection& connection, QTextStream& out)
{
    SqlRunner runner(connection);
    printCompanies(runner, out);
    printCounts(runner, out);
    printFreightBills(runner, out);
}

} // namespace hostdb
