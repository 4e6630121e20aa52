#include "platform/data/dialect/refusal.h"

#include "platform/error/oracle_error.h"

namespace data::dialect {

namespace {

const QString kInvalidStatement = QStringLiteral("invalid SQL statement");

// A group that holds (+) and nothing else.
bool isOuterJoinMark(const Node& group)
{
    const int only = SyntaxTree::nextSignificant(group.children, 0);
    return only >= 0 && group.children[only].isSymbol("+") && SyntaxTree::nextSignificant(group.children, only + 1) < 0;
}

bool isByAt(const Nodes& list, int at)
{
    return at >= 0 && list[at].isWord("BY");
}

bool isSequenceValue(const Node& n)
{
    return n.kind == Node::Kind::Name
        && (n.parts.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0
            || n.parts.last().compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0);
}

} // namespace

void Refusal::notSupported(const QString& what)
{
    throw error::OracleError::make(900, error::Kind::Unsupported, kInvalidStatement,
                                   QStringLiteral("not supported here: ") + what);
}

void Refusal::notOracle(const QString& word)
{
    throw error::OracleError::make(900, error::Kind::Unsupported, kInvalidStatement,
                                   QStringLiteral("not Oracle SQL: ") + word);
}

void Refusal::refuseUnsupported(const Nodes& list)
{
    for (int i = 0; i < int(list.size()); ++i) {
        const Node& n = list[i];
        if (n.isGroup()) {
            if (isOuterJoinMark(n)) notSupported(QStringLiteral("the outer join operator (+); write LEFT JOIN ... ON"));
            refuseUnsupported(n.children);
        } else if (n.isWord("CONNECT") && isByAt(list, SyntaxTree::nextSignificant(list, i + 1))) {
            notSupported(QStringLiteral("CONNECT BY (hierarchical queries)"));
        } else if (n.isWord("ROWNUM")) {  // left where RownumRewriter does not go (DML, DDL)
            notSupported(QStringLiteral("ROWNUM outside a query"));
        } else if (isSequenceValue(n)) {
            // No sequence objects exist on this engine; keys come from the tables themselves.
            throw error::OracleError::make(2289, error::Kind::NotFound, QStringLiteral("sequence does not exist"),
                                           n.parts.mid(0, n.parts.size() - 1).join(u'.'));
        }
    }
}

} // namespace data::dialect
