#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>

#include <vector>

namespace data::dialect {

// One lexical unit of an Oracle statement. Concatenating the texts of all tokens gives back the
// original statement exactly, comments and blanks included.
struct ERP_DIALECT_EXPORT Token {
    enum class Kind {
        Space,      // blanks and line breaks
        Comment,    // -- to end of line, or /* ... */
        String,     // 'it''s', quotes included
        Quoted,     // "Código", quotes included
        Number,     // 12, 12.5, .5, 1e3
        Word,       // identifier or keyword, as written
        Parameter,  // :name or :1, colon included
        Symbol,     // operators and punctuation: ( ) , ; . || <= >= <> != := and single characters
    };
    Kind kind = Kind::Symbol;
    QString text;

    bool significant() const { return kind != Kind::Space && kind != Kind::Comment; }
    bool isWord(const char* upper) const;
    bool isSymbol(const char* symbol) const { return kind == Kind::Symbol && text == QLatin1String(symbol); }
    // The word in capitals (for keywords and unquoted names).
    QString upper() const { return text.toUpper(); }
};

using Tokens = std::vector<Token>;

inline bool Token::isWord(const char* upper) const
{
    return kind == Kind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

} // namespace data::dialect
