#pragma once

#include <QString>
#include <QStringList>

// The query text that the search dialogs write: quoting, the comparison of a search, and the
// editing of a query's lines at its "/* Clausula WHERE */" and "/* Clausula ORDER BY */"
// markers. Column names always go in double quotes and values always as string literals, so
// nothing a user types can change the shape of a statement.
class ClausulaPesquisa {
public:
    static const QString MarcadorWhere;
    static const QString MarcadorOrderBy;

    // The case mode of a search: the radio buttons Maiúsculas, Minúsculas and Idêntico.
    enum class Caixa { Maiuscula, Minuscula, Identica };

    // "name" with every double quote inside doubled.
    static QString Identificador(const QString& nome);
    // 'value' with every single quote inside doubled.
    static QString Literal(const QString& valor);
    // Only a to z change case; accented letters stay as typed.
    static QString MaiusculasAZ(const QString& texto);
    static QString MinusculasAZ(const QString& texto);
    // Leading and trailing blanks and control characters removed.
    static QString Apara(const QString& texto);

    // The comparison part of a condition, ending with a blank: "LIKE 'ABC%' ", "= '5' ".
    // Raises std::invalid_argument for an operator outside the dialogs' lists.
    static QString Predicado(const QString& operador, const QString& valor);

    // "WHERE UPPER("Col") LIKE 'X%' " for the chosen column, case mode, operator and value.
    static QString Condicao(const QString& coluna, Caixa caixa, const QString& operador, const QString& valor);

    // Replaces any condition between the where marker and the order marker by `condicao`
    // (a new line right after the where marker).
    static void InsereCondicao(QStringList& linhas, const QString& condicao);
    // Replaces everything from the order marker to the end by the marker and an ascending
    // ORDER BY on `coluna`.
    static void SubstituiOrdem(QStringList& linhas, const QString& coluna);
};
