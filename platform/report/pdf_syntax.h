#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <stdexcept>
#include <vector>

namespace report {

// A malformed or unexpected PDF structure.
class PdfSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An indirect object's number and generation ("12 0 R").
struct PdfRef {
    int number = 0;
    int generation = 0;
};

// Reads PDF values from a piece of a file: enough of the syntax to take a dictionary apart into
// its keys and the text of their values (kept as written, to be written again) and to read
// integers and references. Every step checks the end of the text and moves forward; a value
// cut short or nested too deep throws PdfSyntaxError.
class PdfSyntax {
public:
    struct Entry {
        QByteArray key; // with its slash: "/Type"
        QByteArray value;
    };

    explicit PdfSyntax(QByteArrayView text, qsizetype position = 0);

    qsizetype position() const { return pos_; }
    // Skips white space and comments; true while text is left.
    bool skipSpace();
    // Consumes `word` when it is the next token.
    bool keyword(QByteArrayView word);
    // The next token as a non-negative integer.
    qint64 integer();
    // The text of the next value, whole (a dictionary, an array, a string, a name, a number, a
    // reference, a keyword such as true or null).
    QByteArrayView value();
    std::vector<Entry> dictionary();

    static std::optional<qint64> integerOf(QByteArrayView token);
    static std::optional<PdfRef> referenceOf(QByteArrayView value);
    // The references of an array value ("[3 0 R 7 0 R]"); throws when an item is anything else.
    static std::vector<PdfRef> referencesOf(QByteArrayView array);
    // The value of `key` in `entries`, or empty.
    static QByteArrayView find(const std::vector<Entry>& entries, QByteArrayView key);

private:
    enum class Kind { End, DictOpen, DictClose, ArrayOpen, ArrayClose, String, Name, Regular };
    struct Token {
        Kind kind = Kind::End;
        QByteArrayView text;
    };

    Token next();
    void skipString();
    void skipHexString();
    void skipRegular();
    void skipContainer();
    void skipReferenceTail();

    QByteArrayView text_;
    qsizetype pos_;
};

} // namespace report
