/*
 * Rewrites expressions that mix || with + or - so that their left-to-right order is spelled out in
 * parentheses. At an operator, group finds where the chain begins, chainFrom collects its
 * operators and the end of each right operand, and grouped builds the nested form that replaces
 * the chain in the list. For example, 1 || 2 + 3 becomes (TO_NUMBER(1 || 2) + 3), which is 15.
 */
#include "platform/data/dialect/mixed_chains.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/error/database_error.h"

namespace data::dialect {
namespace {

// Counts changes between the two kinds of operator, not operators: a || b + c || d has two, and a
// long chain of || alone has none.
constexpr int kMaxChainTurns = 100;

// A sign is no chain operator: in 'a' || -1 the minus belongs to the operand.
bool isAdditiveAt(const Nodes& list, int at)
{
    return (list[at].isSymbol("+") || list[at].isSymbol("-")) && isBinaryAt(list, at);
}

bool isChainOperator(const Nodes& list, int at)
{
    return list[at].isSymbol("||") || isAdditiveAt(list, at);
}

// ends[k] belongs to ops[k]. A missing right operand leaves ends one short, which is how
// complete() knows.
struct Chain {
    std::vector<int> ops;
    std::vector<int> ends;  // each operator's right operand ends here
    bool concatenates = false;
    bool adds = false;
    bool complete() const { return ends.size() == ops.size(); }
};

// Operands are whole terms, so in a || 2 * 3 + 1 the product is a single operand and its * is not
// listed.
Chain chainFrom(const Nodes& list, int first)
{
    Chain chain;
    chain.ops.push_back(first);
    for (int op = first;;) {
        chain.concatenates = chain.concatenates || list[op].isSymbol("||");
        chain.adds = chain.adds || !list[op].isSymbol("||");
        const int end = termEnd(list, op + 1);
        if (end < 0) break;
        chain.ends.push_back(end);
        op = SyntaxTree::nextSignificant(list, end + 1);
        if (op < 0 || !isChainOperator(list, op)) break;
        chain.ops.push_back(op);
    }
    return chain;
}

// The chain from `begin` with each run of one kind nested, left to right.
Nodes grouped(const Nodes& list, int begin, const Chain& chain)
{
    // What has been built so far is always the left operand of the next operator. When the kind
    // changes it is wrapped as a whole: in parentheses before a ||, in TO_NUMBER before a + or -.
    const std::vector<int>& ops = chain.ops;
    Nodes out(list.begin() + begin, list.begin() + ops[0]);
    int turns = 0;
    for (size_t k = 0; k < ops.size(); ++k) {
        const bool concatenation = list[ops[k]].isSymbol("||");
        if (k > 0 && concatenation != list[ops[k - 1]].isSymbol("||")) {
            // Each turn nests one level deeper, as parentheses do: held to as many.
            if (++turns > kMaxChainTurns)
                throw DatabaseError(QStringLiteral("Statement too complex: || and + or - alternate more than %1 times in one "
                                                   "expression; write parentheses").arg(kMaxChainTurns),
                                    error::Kind::Unsupported);
            out = {concatenation ? Node::group(std::move(out)) : SyntaxTree::call(QStringLiteral("TO_NUMBER"), std::move(out))};
        }
        // A piece runs up to the next operator and so keeps the blanks before it; the last stops
        // at its operand, leaving what follows to the list.
        const int until = k + 1 < ops.size() ? ops[k + 1] : chain.ends[k] + 1;
        out.insert(out.end(), list.begin() + ops[k], list.begin() + until);
    }
    return out;
}

} // namespace

void MixedChains::group(Nodes& list)
{
    // Inner groups come first, so that an operand in parentheses is already in its final form when
    // an outer chain takes it in.
    for (Node& n : list)
        if (n.isGroup()) group(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!isChainOperator(list, i)) continue;
        const int begin = termBegin(list, i - 1);
        if (begin < 0) continue;  // the later passes name what is missing
        const Chain chain = chainFrom(list, i);
        if (!chain.complete()) continue;
        const int last = chain.ends.back();
        // A chain of one kind is left as written.
        if (chain.concatenates && chain.adds) SyntaxTree::collapse(list, begin, last, Node::group(grouped(list, begin, chain)));
        i = last;
    }
}

} // namespace data::dialect
