/*
 * Cuts PDF text into tokens and groups them into values without interpreting most of them. next()
 * yields one token; value() extends it to a whole container or reference, and dictionary() pairs
 * names with such values. The methods share one position that moves forward, except where a
 * possible reference is tried and given back. Tokens and values are views into the caller's text,
 * which must outlive them; dictionary() returns copies.
 */
#include "platform/report/pdf_syntax.h"

#include <climits>
#include <cstring>

namespace report {

namespace {

constexpr int kMaxDepth = 64;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// strchr() also finds the terminating zero, so a NUL byte has to be excluded here; it counts as
// white space.
bool isDelimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0'; }

bool isRegular(char c) { return !isSpace(c) && !isDelimiter(c); }

} // namespace

PdfSyntax::PdfSyntax(QByteArrayView text, qsizetype position) : text_(text), pos_(position) {}

bool PdfSyntax::skipSpace()
{
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '%') {
            while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
                ++pos_;
        } else if (isSpace(c)) {
            ++pos_;
        } else {
            return true;
        }
    }
    return false;
}

// On a mismatch the leading white space stays consumed but the word does not, so the caller can
// try something else at the same place.
bool PdfSyntax::keyword(QByteArrayView word)
{
    skipSpace();
    const qsizetype end = pos_ + word.size();
    if (end > text_.size() || text_.sliced(pos_, word.size()) != word)
        return false;
    // The word must end here: "R" matches in "R/Next" but not in "Root".
    if (end < text_.size() && isRegular(text_[end]))
        return false;
    pos_ = end;
    return true;
}

qint64 PdfSyntax::integer()
{
    const Token t = next();
    const std::optional<qint64> n = t.kind == Kind::Regular ? integerOf(t.text) : std::nullopt;
    if (!n)
        throw PdfSyntaxError("a number was expected");
    return *n;
}

// Starts on the opening parenthesis. Balanced inner ones need no escape, so they are counted:
// "(a(b)c)" goes 1, 2, 1, 0.
void PdfSyntax::skipString()
{
    int open = 1;
    ++pos_;
    while (open > 0) {
        if (pos_ >= text_.size())
            throw PdfSyntaxError("a string is cut short");
        const char c = text_[pos_++];
        // A backslash as the last byte moves the position one past the end; the check at the top
        // of the loop then throws.
        if (c == '\\')
            ++pos_; // the escaped character, whatever it is
        else if (c == '(')
            ++open;
        else if (c == ')')
            --open;
    }
}

void PdfSyntax::skipHexString()
{
    const qsizetype close = text_.indexOf('>', pos_);
    if (close < 0)
        throw PdfSyntaxError("a string is cut short");
    pos_ = close + 1;
}

void PdfSyntax::skipRegular()
{
    while (pos_ < text_.size() && isRegular(text_[pos_]))
        ++pos_;
}

// Gives an End token with empty text when nothing is left. In the other cases it consumes at least
// one character or throws, which is what lets the loops built on it finish.
PdfSyntax::Token PdfSyntax::next()
{
    if (!skipSpace())
        return {};
    const qsizetype start = pos_;
    const char c = text_[pos_];
    // Tells "<<" from the start of a hexadecimal string, and ">>" from a stray ">".
    const bool doubled = pos_ + 1 < text_.size() && text_[pos_ + 1] == c;
    Kind kind = Kind::Regular;
    if (c == '<' && doubled) {
        pos_ += 2;
        kind = Kind::DictOpen;
    } else if (c == '>' && doubled) {
        pos_ += 2;
        kind = Kind::DictClose;
    } else if (c == '[' || c == ']') {
        ++pos_;
        kind = c == '[' ? Kind::ArrayOpen : Kind::ArrayClose;
    } else if (c == '(') {
        skipString();
        kind = Kind::String;
    } else if (c == '<') {
        skipHexString();
        kind = Kind::String;
    } else if (c == '/') {
        ++pos_;
        skipRegular();
        kind = Kind::Name;
    } else if (isDelimiter(c)) {
        throw PdfSyntaxError("an unexpected delimiter");
    } else {
        skipRegular();
    }
    return {kind, text_.sliced(start, pos_ - start)};
}

// Called after the opening bracket has been consumed. It counts levels in a loop instead of
// recursing, so nested input does not use up the stack.
void PdfSyntax::skipContainer()
{
    int depth = 1;
    while (depth > 0) {
        const Token t = next();
        if (t.kind == Kind::End)
            throw PdfSyntaxError("a dictionary or array is cut short");
        if (t.kind == Kind::DictOpen || t.kind == Kind::ArrayOpen) {
            if (++depth > kMaxDepth)
                throw PdfSyntaxError("values nested too deep");
        } else if (t.kind == Kind::DictClose || t.kind == Kind::ArrayClose) {
            --depth;
        }
    }
}

void PdfSyntax::skipReferenceTail()
{
    // "12 0 R": a number followed by a generation and R is one value.
    const qsizetype after = pos_;
    // In "[12 5 7]" the 5 looks like a generation but no R follows, so the position goes back and
    // 5 is read as a value of its own.
    const Token generation = next();
    if (generation.kind == Kind::Regular && integerOf(generation.text) && keyword("R"))
        return;
    pos_ = after;
}

QByteArrayView PdfSyntax::value()
{
    // Skipped before the start is noted, so the returned text has no leading white space or
    // comment.
    skipSpace();
    const qsizetype start = pos_;
    const Token t = next();
    switch (t.kind) {
    case Kind::DictOpen:
    case Kind::ArrayOpen:
        skipContainer();
        break;
    case Kind::Regular:
        if (integerOf(t.text))
            skipReferenceTail();
        break;
    case Kind::String:
    case Kind::Name:
        break;
    // The end of the text or a closing bracket: a key without a value ends up here.
    default:
        throw PdfSyntaxError("a value was expected");
    }
    return text_.sliced(start, pos_ - start);
}

// Keeps the entries in their order, duplicates included, and stops right after the closing
// bracket, so a stream that follows is left unread.
std::vector<PdfSyntax::Entry> PdfSyntax::dictionary()
{
    if (next().kind != Kind::DictOpen)
        throw PdfSyntaxError("a dictionary was expected");
    std::vector<Entry> entries;
    for (;;) {
        const Token t = next();
        if (t.kind == Kind::DictClose)
            return entries;
        if (t.kind != Kind::Name)
            throw PdfSyntaxError("a dictionary key was expected");
        const QByteArrayView v = value();
        entries.push_back({t.text.toByteArray(), v.toByteArray()});
    }
}

std::optional<qint64> PdfSyntax::integerOf(QByteArrayView token)
{
    // Twelve digits cannot overflow qint64. Signs and decimal points are refused, while leading
    // zeros are accepted: "0000012345" gives 12345.
    if (token.isEmpty() || token.size() > 12)
        return std::nullopt;
    qint64 n = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<PdfRef> PdfSyntax::referenceOf(QByteArrayView value)
{
    PdfSyntax s(value);
    const Token number = s.next();
    const Token generation = s.next();
    const std::optional<qint64> n = integerOf(number.text);
    const std::optional<qint64> g = integerOf(generation.text);
    // The text must hold the reference and nothing more: "12 0 R" passes, "12 0 R 5" does not. An
    // empty value, as find() gives for an absent key, fails on its first number.
    if (!n || !g || *n > INT_MAX || *g > 65535 || !s.keyword("R") || s.skipSpace())
        return std::nullopt;
    return PdfRef{int(*n), int(*g)};
}

std::vector<PdfRef> PdfSyntax::referencesOf(QByteArrayView array)
{
    PdfSyntax s(array);
    if (s.next().kind != Kind::ArrayOpen)
        throw PdfSyntaxError("an array was expected");
    std::vector<PdfRef> refs;
    for (;;) {
        s.skipSpace();
        // The closing bracket is looked for first because value() throws on it. If the array is
        // cut short, value() throws at the end of the text.
        if (s.pos_ < s.text_.size() && s.text_[s.pos_] == ']')
            return refs;
        const std::optional<PdfRef> ref = referenceOf(s.value());
        if (!ref)
            throw PdfSyntaxError("a reference was expected");
        refs.push_back(*ref);
    }
}

// An empty result can only mean an absent key, as a parsed value has at least one character. The
// view points into `entries` and lasts only while they are unchanged.
QByteArrayView PdfSyntax::find(const std::vector<Entry>& entries, QByteArrayView key)
{
    for (const Entry& e : entries)
        if (e.key == key)
            return e.value;
    return {};
}

} // namespace report
