#include "platform/data/dialect/query_block.h"

namespace data::dialect {

bool QueryBlock::isQuery(const Node& n)
{
    if (!n.isGroup()) return false;
    const int first = SyntaxTree::nextSignificant(n.children, 0);
    return first >= 0 && (n.children[first].isWord("SELECT") || n.children[first].isWord("WITH"));
}

int QueryBlock::find(const Nodes& list, int from, const QSet<QString>& words)
{
    for (int i = std::max(from, 0); i < int(list.size()); ++i) {
        if (!list[i].isKind(Token::Kind::Word) || !words.contains(list[i].token.upper())) continue;
        if (!list[i].isWord("GROUP") && !list[i].isWord("ORDER")) return i;
        const int by = SyntaxTree::nextSignificant(list, i + 1);
        if (by >= 0 && list[by].isWord("BY")) return i;
    }
    return int(list.size());
}

std::vector<Nodes> QueryBlock::conjuncts(const Nodes& condition, bool& hasOr)
{
    std::vector<Nodes> out(1);
    bool between = false;
    hasOr = false;
    for (const Node& n : condition) {
        hasOr = hasOr || n.isWord("OR");
        if (n.isWord("BETWEEN")) between = true;
        if (n.isWord("AND") && !between) {
            out.emplace_back();
            continue;
        }
        if (n.isWord("AND")) between = false;
        out.back().push_back(n);
    }
    return out;
}

} // namespace data::dialect
