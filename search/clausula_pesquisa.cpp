/*
 * Builds and edits the SQL text of a search, kept as a list of lines. Condicao turns a column,
 * case mode, operator and typed value into one WHERE line, using Predicado for the comparison and
 * Identificador and Literal for quoting. InsereCondicao and SubstituiOrdem work at the marker
 * lines, which must already be in the list, the where marker first.
 */
#include "search/clausula_pesquisa.h"
#include "platform/data/dialect/sql_quote.h"

#include <stdexcept>

const QString ClausulaPesquisa::MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString ClausulaPesquisa::MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

namespace {

// Index of the last line that is `marker`, 0 when none is. Whole lines only: a searched value
// that spells a marker must not move where the next condition goes.
qsizetype ultimaLinha(const QStringList& linhas, const QString& marker)
{
    qsizetype found = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).trimmed() == marker)
            found = i;
    return found;
}

} // namespace

QString ClausulaPesquisa::Identificador(const QString& nome) { return data::dialect::quoteName(nome); }

QString ClausulaPesquisa::Literal(const QString& valor) { return data::dialect::quoteLiteral(valor); }

QString ClausulaPesquisa::MaiusculasAZ(const QString& texto)
{
    QString result = texto;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return result;
}

QString ClausulaPesquisa::MinusculasAZ(const QString& texto)
{
    QString result = texto;
    for (QChar& c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

QString ClausulaPesquisa::Apara(const QString& texto)
{
    qsizetype begin = 0;
    qsizetype end = texto.size();
    // Text of blanks alone stops with begin equal to end and gives an empty string.
    while (begin < end && texto.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && texto.at(end - 1).unicode() <= u' ')
        --end;
    return texto.mid(begin, end - begin);
}

QString ClausulaPesquisa::Predicado(const QString& operador, const QString& valor)
{
    // The operator words are matched exactly, so they must stay equal to the dialogs' combo
    // entries. Empty text makes Contendo LIKE '%%', which matches any value but null.
    const QString v = Apara(valor);
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + Literal(u'%' + v + u'%') + u' ';
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + Literal(v + u'%') + u' ';
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + Literal(u'%' + v) + u' ';
    static const QStringList comparisons{"=", "<", "<=", ">", ">=", "<>"};
    if (comparisons.contains(operador))
        return operador + u' ' + Literal(v) + u' ';
    throw std::invalid_argument("Operador de pesquisa desconhecido: " + operador.toStdString());
}

QString ClausulaPesquisa::Condicao(const QString& coluna, Caixa caixa, const QString& operador, const QString& valor)
{
    QString expressao = Identificador(coluna);
    QString texto = valor;
    switch (caixa) {
    case Caixa::Maiuscula:
        // Column and value change case together, or they would not meet: Nome, Iniciado and jo
        // give WHERE UPPER("Nome") LIKE 'JO%'.
        expressao = QStringLiteral("UPPER(%1)").arg(expressao);
        texto = MaiusculasAZ(valor);
        break;
    case Caixa::Minuscula:
        expressao = QStringLiteral("LOWER(%1)").arg(expressao);
        texto = MinusculasAZ(valor);
        break;
    case Caixa::Identica:
        break;
    }
    return QStringLiteral("WHERE ") + expressao + u' ' + Predicado(operador, texto);
}

void ClausulaPesquisa::InsereCondicao(QStringList& linhas, const QString& condicao)
{
    // With the markers at indexes 3 and 4 the old where marker alone is removed, and the condition
    // lands at 4. The next call finds them at 3 and 5 and removes both lines between, so
    // conditions are replaced and not stacked.
    const qsizetype w = ultimaLinha(linhas, MarcadorWhere);
    const qsizetype o = ultimaLinha(linhas, MarcadorOrderBy);
    if (o - w > 0)
        linhas.remove(w, o - w);
    linhas.insert(w, MarcadorWhere);
    linhas.insert(w + 1, condicao);
}

void ClausulaPesquisa::SubstituiOrdem(QStringList& linhas, const QString& coluna)
{
    const qsizetype o = ultimaLinha(linhas, MarcadorOrderBy);
    // Cuts the old marker with everything after it, so repeated sorting leaves one ORDER BY.
    linhas.remove(o, linhas.size() - o);
    linhas << MarcadorOrderBy << QStringLiteral("ORDER BY ") + Identificador(coluna);
}
