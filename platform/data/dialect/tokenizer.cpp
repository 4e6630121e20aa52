/*
 * Cuts SQL text into tokens in one pass from left to right. A scanner looks at the current
 * character and the one after it to choose the token's kind, finds where the token ends, and moves
 * its position there. Each token takes at least one character and starts where the last one ended,
 * so the loop finishes and no text is lost.
 */
#include "platform/data/dialect/tokenizer.h"

namespace data::dialect {
namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

class Scanner {
public:
    explicit Scanner(const QString& text) : s_(text) {}

    Tokens run()
    {
        Tokens out;
        while (pos_ < s_.size())
            out.push_back(next());
        return out;
    }

private:
    // Past the end this gives a null character, which matches none of the tests, so lookahead
    // needs no bounds checks.
    QChar at(qsizetype i) const { return i < s_.size() ? s_[i] : QChar(); }

    Token take(Token::Kind kind, qsizetype end)
    {
        Token t{kind, s_.mid(pos_, end - pos_)};
        pos_ = end;
        return t;
    }

    // End of a literal closed by `quote`, where a doubled quote stands for itself.
    qsizetype quotedEnd(QChar quote) const
    {
        // In 'it''s' the doubled quote is stepped over as a pair, and the last quote ends the
        // literal. Without a closing quote the literal runs to the end of the text.
        qsizetype i = pos_ + 1;
        while (i < s_.size()) {
            if (s_[i] == quote) {
                if (at(i + 1) == quote) { i += 2; continue; }
                return i + 1;
            }
            ++i;
        }
        return s_.size();
    }

    Token next()
    {
        const QChar c = s_[pos_];
        const QChar n = at(pos_ + 1);
        if (c.isSpace()) {
            qsizetype i = pos_;
            while (i < s_.size() && s_[i].isSpace()) ++i;
            return take(Token::Kind::Space, i);
        }
        if (c == u'-' && n == u'-') {
            // The line break is left out of the comment and starts the next Space token.
            qsizetype i = s_.indexOf(u'\n', pos_);
            return take(Token::Kind::Comment, i < 0 ? s_.size() : i);
        }
        if (c == u'/' && n == u'*') {
            qsizetype i = s_.indexOf(QLatin1String("*/"), pos_ + 2);
            return take(Token::Kind::Comment, i < 0 ? s_.size() : i + 2);
        }
        if (c == u'\'') return take(Token::Kind::String, quotedEnd(c));
        if (c == u'"') return take(Token::Kind::Quoted, quotedEnd(c));
        if (c.isDigit() || (c == u'.' && n.isDigit())) return number();
        if (isWordStart(c)) {
            qsizetype i = pos_ + 1;
            while (i < s_.size() && isWordPart(s_[i])) ++i;
            return take(Token::Kind::Word, i);
        }
        // A colon with no word character after it goes on to the symbols, which is how ":=" stays
        // whole.
        if (c == u':' && (isWordPart(n))) {
            qsizetype i = pos_ + 1;
            while (i < s_.size() && isWordPart(s_[i])) ++i;
            return take(Token::Kind::Parameter, i);
        }
        // Pairs are tried before the single character, or "<=" would come out as two tokens.
        static const char* const pairs[] = {"||", "<=", ">=", "<>", "!=", "^=", ":="};
        for (const char* p : pairs)
            if (c == QLatin1Char(p[0]) && n == QLatin1Char(p[1])) return take(Token::Kind::Symbol, pos_ + 2);
        return take(Token::Kind::Symbol, pos_ + 1);
    }

    Token number()
    {
        qsizetype i = pos_;
        while (i < s_.size() && s_[i].isDigit()) ++i;
        // A dot followed by another dot isn't part of the number, so "1.." gives the number 1.
        if (at(i) == u'.' && at(i + 1) != u'.') {
            ++i;
            while (i < s_.size() && s_[i].isDigit()) ++i;
        }
        // The exponent needs a digit, so in "1em" the number ends at 1 and "em" becomes a word.
        if ((at(i) == u'e' || at(i) == u'E')
            && (at(i + 1).isDigit() || ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit()))) {
            // Skips the "e" and the digit or sign after it: in 1e-3 the loop then reads the 3.
            i += 2;
            while (i < s_.size() && s_[i].isDigit()) ++i;
        }
        return take(Token::Kind::Number, i);
    }

    // Held by reference, so the text must outlive the scanner.
    const QString& s_;
    qsizetype pos_ = 0;
};

} // namespace

Tokens Tokenizer::tokenize(const QString& text)
{
    return Scanner(text).run();
}

} // namespace data::dialect
