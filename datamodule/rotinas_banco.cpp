/*
 * Runs small fixed SQL statements for the server clock, the session's company, a company's name
 * and logo, and the rows of ORVEL.CLAUSULA_IN. The routines build their query through one helper,
 * bind parameters by name, then open it to read or execute it to change rows. For an insert, the
 * value's type picks both the target column and the text form that is bound. Nothing is remembered
 * between calls: the current company and the list rows live in the database.
 */
#include "datamodule/rotinas_banco.h"

#include "platform/data/query.h"
#include "platform/text/ascii.h"
#include "platform/text/date_format.h"
#include "platform/text/date_time_value.h"
#include "platform/text/number_format.h"

#include <QByteArray>

#include <stdexcept>

namespace {

// A query on Data_Base with the given text; freed when the routine returns.
std::unique_ptr<data::Query> newQuery(const QStringList& sql)
{
    auto query = std::make_unique<data::Query>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql(sql);
    return query;
}

// Invalida must be tested before linhaDaColuna is called, because that function has no case for it
// and would answer with the CARACTER column.
enum class Coluna { Numero, Data, Caracter, Invalida };

// Goes by the exact type id, not by what QVariant could convert: a bool or a qlonglong ends as
// Invalida although it has a text form.
Coluna colunaDe(const QVariant& dados)
{
    switch (dados.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return Coluna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Coluna::Data;
    case QMetaType::QString:
        return Coluna::Caracter;
    default:
        return Coluna::Invalida;
    }
}

// Gives the tail of the column list that the insert's first line leaves open, closing parenthesis
// included.
QString linhaDaColuna(Coluna coluna)
{
    switch (coluna) {
    case Coluna::Numero:
        return QStringLiteral("NUMERO ) ");
    case Coluna::Data:
        return QStringLiteral("DATA )");
    default:
        return QStringLiteral("CARACTER ) ");
    }
}

// The value as text, as the regional settings write it; the database converts it to the
// column's type.
QString textoDe(const QVariant& dados)
{
    switch (dados.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return text::formatGeneral(dados.toDouble());
    case QMetaType::QDate:
        // A plain date becomes midnight of that day, so dates and date-times share one formatter.
        return text::dateTimeToText(dados.toDate().startOfDay());
    case QMetaType::QDateTime:
        return text::dateTimeToText(dados.toDateTime());
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
        // The small integer types widen to int, so a UChar of 65 is written "65".
        return QString::number(dados.toInt());
    default:
        return dados.toString();
    }
}

} // namespace

double DataHoraServidor()
{
    // The quotes keep the alias in mixed case; Oracle would return an unquoted one as DATA.
    auto query = newQuery({QStringLiteral("select SYSDATE \"Data\" from dual")});
    query->open();
    return text::toDateTimeValue(query->fieldByName(QStringLiteral("Data")).asDateTime());
}

QVariant EmpresaAtual()
{
    auto query = newQuery({QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual")});
    query->open();
    return QVariant(int(query->fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QString NomeEmpresa(double Codigo)
{
    if (Codigo <= 0)
        return QStringLiteral("<Todas>");
    auto query = newQuery({QStringLiteral("select RAZAO_SOCIAL NOME from ORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    query->paramByName(QStringLiteral("empresa")).setAsFloat(Codigo);
    query->open();
    if (query->eof())
        return {};
    return text::upperAscii(query->fieldByName(QStringLiteral("NOME")).asString());
}

std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        auto query = newQuery({QStringLiteral("SELECT LOGOTIPO FROM ORVEL_FIS.EMPRESA"),
                               QStringLiteral(" WHERE CODIGO_EMPRESA = ORVEL.PKG_ORVEL.GET_EMPRESA")});
        query->open();
        // The end of the rows is tested first, so the field is read only when there is a company
        // row.
        if (query->eof() || query->fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        const QByteArray bytes = query->fieldByName(QStringLiteral("LOGOTIPO")).value().toByteArray();
        auto image = std::make_unique<QImage>();
        // Bytes that do not decode as an image end as null, just like a missing logo.
        if (!image->loadFromData(bytes, "BMP"))
            return nullptr;
        return image;
    } catch (...) {
        return nullptr;
    }
}

void LimpaClausulaIn(int Chave)
{
    auto query = newQuery({QStringLiteral("DELETE ORVEL.CLAUSULA_IN WHERE CHAVE = :Chave")});
    query->paramByName(QStringLiteral("Chave")).setAsInteger(Chave);
    query->execSql();
}

void InsereClausulaIn(int Chave, const QVariant& Dados)
{
    const Coluna coluna = colunaDe(Dados);
    if (coluna == Coluna::Invalida)
        throw std::runtime_error(QStringLiteral("Tipo de dado inválido!").toStdString());
    // A column name cannot be a bound parameter, so it is spliced in from linhaDaColuna's fixed
    // texts. Key 3 with the int 7 gives "( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )", with 3
    // bound as an integer and 7 as text.
    auto query = newQuery({QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN ( CHAVE , "), linhaDaColuna(coluna),
                           QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    query->paramByName(QStringLiteral("CHAVE")).setAsInteger(Chave);
    query->paramByName(QStringLiteral("DADOS")).setAsString(textoDe(Dados));
    query->execSql();
}
