#include "host/sql_script_splitter.h"

#include "platform/data/dialect/tokenizer.h"

#include <vector>

namespace host {

namespace {

using data::dialect::Token;
using data::dialect::Tokens;

bool endsLine(const Tokens& tokens, size_t i)
{
    return i >= tokens.size()
        || (tokens[i].kind == Token::Kind::Space && tokens[i].text.contains(u'\n'))
        || (tokens[i].kind == Token::Kind::Comment && tokens[i].text.startsWith(QLatin1String("--")));
}

// A '/' alone on its line: after a line break (or at the start) and before one (or at the end).
bool isSlashLine(const Tokens& tokens, size_t i)
{
    if (!tokens[i].isSymbol("/"))
        return false;
    const bool starts = i == 0 || (tokens[i - 1].kind == Token::Kind::Space && tokens[i - 1].text.contains(u'\n'));
    return starts && endsLine(tokens, i + 1);
}

} // namespace

QStringList SqlScriptSplitter::statements(const QString& script)
{
    const Tokens tokens = data::dialect::Tokenizer::tokenize(script);
    QStringList out;
    QString piece;
    QString first;  // the piece's first word, in capitals
    const auto flush = [&] {
        if (!first.isEmpty())
            out << piece.trimmed();
        piece.clear();
        first.clear();
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (isSlashLine(tokens, i)) {
            flush();
            continue;
        }
        const bool block = first == QLatin1String("BEGIN") || first == QLatin1String("DECLARE");
        if (t.isSymbol(";") && !block) {
            flush();  // an empty statement (";;") is nothing
            continue;
        }
        piece += t.text;
        if (first.isEmpty() && t.significant())
            first = t.kind == Token::Kind::Word ? t.upper() : t.text;
    }
    flush();
    return out;
}

} // namespace host
