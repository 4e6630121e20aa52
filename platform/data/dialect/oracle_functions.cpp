#include "platform/data/dialect/oracle_functions.h"
#include "platform/data/dialect/function_catalog.h"

#include "platform/crypto/password_hash.h"
#include "platform/error/database_error.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace data::dialect {
namespace {

SessionContext& session(sqlite3_context* ctx) { return *static_cast<SessionContext*>(sqlite3_user_data(ctx)); }

bool isNull(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The text Oracle makes of a value: numbers by the session's decimal character.
QString textOf(sqlite3_context* ctx, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return OracleFormat::numberText(sqlite3_value_double(v), session(ctx).nls);
    default: return rawText(v);
    }
}

void resultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Oracle's longest text value (VARCHAR2 with extended string size), in bytes.
constexpr qsizetype kMaxText = 32767;
const QString kTextTooLong = QStringLiteral("ORA-06502: PL/SQL: numeric or value error: character string buffer too small "
                                            "(a text value holds at most 32767 bytes)");
const QString kConcatTooLong = QStringLiteral("ORA-01489: result of string concatenation is too long");

void resultText(sqlite3_context* ctx, const QString& text, const QString& tooLong = kTextTooLong)
{
    if (text.isEmpty()) {  // Oracle's empty text is null
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kMaxText) return resultError(ctx, tooLong);
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 9e15) sqlite3_result_int64(ctx, qint64(v));
    else sqlite3_result_double(ctx, v);
}

std::optional<double> numberOf(sqlite3_context* ctx, sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return double(sqlite3_value_int64(v));
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return sqlite3_value_double(v);
    if (sqlite3_value_type(v) == SQLITE_TEXT) return OracleFormat::parseNumber(rawText(v), session(ctx).nls);
    return std::nullopt;
}

// Text by the session's date format, or ISO text, → date-time.
std::optional<QDateTime> dateOf(sqlite3_context* ctx, sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    const QString text = rawText(v);
    if (auto iso = OracleFormat::parseIso(text)) return iso;
    const QString& format = session(ctx).nls.dateFormat;
    if (auto dt = OracleFormat::parseDate(text, format)) return dt;
    // Also a time after a date-only format (a date-time bound as text).
    if (auto dt = OracleFormat::parseDate(text, format + QStringLiteral(" HH24:MI:SS"))) return dt;
    return OracleFormat::parseDate(text, format + QStringLiteral(" HH24:MI"));
}

const QString kDateOutOfRange = QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");

// Dates are kept as ISO text, which holds the years 1 to 9999.
void resultDate(sqlite3_context* ctx, const QDateTime& dt)
{
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999) return resultError(ctx, kDateOutOfRange);
    resultText(ctx, OracleFormat::isoText(dt));
}

const QString kInvalidNumber = QStringLiteral("ORA-01722: invalid number");
const QString kTooFewArguments = QStringLiteral("ORA-00938: not enough arguments for function");
const QString kBadDate = QStringLiteral("ORA-01861: literal does not match format string");

// ---- conversions -----------------------------------------------------------------------------

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (argc > 1 && !isNull(argv[1])) {
        QString error;
        const auto dt = OracleFormat::parseDate(textOf(ctx, argv[0]), rawText(argv[1]), error);
        if (!dt) return resultError(ctx, error);
        return resultDate(ctx, *dt);
    }
    const auto dt = dateOf(ctx, argv[0]);
    if (!dt) return resultError(ctx, kBadDate);
    resultDate(ctx, *dt);
}

// TO_DATE(text) of text as written in the statement: read by the session's date format alone, as
// Oracle reads it ('2024-03-05' is no date under DD/MM/YYYY).
void textDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QString error;
    const auto dt = OracleFormat::parseDate(textOf(ctx, argv[0]), session(ctx).nls.dateFormat, error);
    if (!dt) return resultError(ctx, error);
    resultDate(ctx, *dt);
}

void toNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return resultError(ctx, kInvalidNumber);
    QString text = rawText(argv[0]).trimmed();
    if (argc > 1 && !isNull(argv[1])) {  // with a format: drop group separators and currency
        const NlsSettings& nls = session(ctx).nls;
        QString format = rawText(argv[1]).toUpper();
        if (format.startsWith(QLatin1String("FM"))) format.remove(0, 2);
        if (format.contains(u'G')) text.remove(nls.group);
        if (format.contains(u',')) text.remove(u',');
        if (format.contains(u'L')) text.remove(nls.currency);
        text.remove(u'$');
        if (format.contains(u'.') && !format.contains(u'D')) text.replace(u'.', nls.decimal);
        // The text holds no more digits on either side of the decimal character than the format.
        qsizetype point = format.indexOf(u'D');
        if (point < 0) point = format.indexOf(u'.');
        const QString intFormat = point < 0 ? format : format.left(point);
        const QString fracFormat = point < 0 ? QString() : format.mid(point + 1);
        const QString digits = QString(text).remove(u'-').remove(u'+');
        const qsizetype decimal = digits.indexOf(nls.decimal);
        const qsizetype whole = decimal < 0 ? digits.size() : decimal;
        const qsizetype fraction = decimal < 0 ? 0 : digits.size() - decimal - 1;
        if (whole > intFormat.count(u'9') + intFormat.count(u'0') || fraction > fracFormat.count(u'9') + fracFormat.count(u'0'))
            return resultError(ctx, kInvalidNumber);
    }
    const auto v = OracleFormat::parseNumber(text, session(ctx).nls);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultNumber(ctx, *v);
}

// Characters of the database character set: code points, not UTF-16 units.
qsizetype characters(const QString& s)
{
    qsizetype n = 0;
    for (qsizetype k = 0; k < s.size(); ++k)
        if (!s[k].isLowSurrogate()) ++n;
    return n;
}

// ORA_IN_TEXT(value [, length, column]): a value written into a VARCHAR2 column, at most
// `length` characters long.
void inText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (argc >= 3 && sqlite3_value_type(argv[0]) != SQLITE_BLOB) {
        const qsizetype size = characters(textOf(ctx, argv[0]));
        if (size > sqlite3_value_int64(argv[1]))
            return resultError(ctx, QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                        .arg(rawText(argv[2])).arg(size).arg(sqlite3_value_int64(argv[1])));
    }
    if (isNumeric(argv[0])) return resultText(ctx, textOf(ctx, argv[0]));
    sqlite3_result_value(ctx, argv[0]);
}

void castText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QString text = textOf(ctx, argv[0]);
    if (!isNull(argv[1])) text.truncate(sqlite3_value_int(argv[1]));
    resultText(ctx, text);
}

double decimalRound(double v, int digits, bool truncate) { return OracleFormat::roundDecimal(v, digits, truncate); }

double roundTo(double v, int digits) { return decimalRound(v, digits, false); }

int placesOf(sqlite3_value* v)
{
    return int(std::clamp<sqlite3_int64>(sqlite3_value_int64(v), -400, 400));
}

// ROUND and TRUNC of a number; an integer stays exact unless digits go left of the point.
void roundNumber(sqlite3_context* ctx, sqlite3_value* value, int digits, bool truncate)
{
    if (sqlite3_value_type(value) == SQLITE_INTEGER && digits >= 0) return sqlite3_result_value(ctx, value);
    const auto v = numberOf(ctx, value);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultNumber(ctx, decimalRound(*v, digits, truncate));
}

const QString kPrecision = QStringLiteral("ORA-01438: value larger than specified precision allowed for this column");

// A number held to NUMBER(precision, scale): rounded to the scale, refused when its whole part
// has more digits than precision - scale allow.
void resultScaled(sqlite3_context* ctx, double v, int precision, int scale)
{
    const double rounded = roundTo(v, scale);
    if (precision > 0 && std::fabs(rounded) >= std::pow(10.0, precision - scale)) return resultError(ctx, kPrecision);
    resultNumber(ctx, rounded);
}

// ORA_CAST_NUMBER(value, scale [, precision]).
void castNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto v = numberOf(ctx, argv[0]);
    if (!v) return resultError(ctx, kInvalidNumber);
    if (isNull(argv[1])) return resultNumber(ctx, *v);
    resultScaled(ctx, *v, argc > 2 && !isNull(argv[2]) ? sqlite3_value_int(argv[2]) : 0, placesOf(argv[1]));
}

// ORA_IN_NUMBER(value [, precision, scale]): a value written into a NUMBER column.
void storeNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (argc < 3 && isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_int(argv[2]) >= 0) {
        // Kept exact (a key beyond 2^53 is no double): only its digits are counted.
        const sqlite3_int64 whole = sqlite3_value_int64(argv[0]);
        const int allowed = sqlite3_value_int(argv[1]) - sqlite3_value_int(argv[2]);
        const int digits = whole == 0 ? 0 : int(QByteArray::number(whole).remove(0, whole < 0 ? 1 : 0).size());
        if (digits > allowed) return resultError(ctx, kPrecision);
        return sqlite3_result_value(ctx, argv[0]);
    }
    const auto v = numberOf(ctx, argv[0]);
    if (!v || sqlite3_value_type(argv[0]) == SQLITE_BLOB) return resultError(ctx, kInvalidNumber);
    if (argc < 3) return resultNumber(ctx, *v);
    if (!std::isfinite(*v)) return resultError(ctx, kPrecision);
    resultScaled(ctx, *v, sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2]));
}

// UTF-8 text as resultText gives it: empty is null, longer than Oracle's longest text an error.
void resultUtf8(sqlite3_context* ctx, const std::string& utf8, const QString& tooLong = kTextTooLong)
{
    if (utf8.empty()) return sqlite3_result_null(ctx);
    if (utf8.size() > size_t(kMaxText)) return resultError(ctx, tooLong);
    sqlite3_result_text(ctx, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Two digits at p, or -1.
int twoDigits(const unsigned char* p)
{
    return p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9' ? (p[0] - '0') * 10 + (p[1] - '0') : -1;
}

// Whether the text is exactly a valid "YYYY-MM-DD HH:MM:SS" (years 1 to 9999), as dates are stored.
bool isStoredDateTime(const unsigned char* t, int size)
{
    if (size != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    const int century = twoDigits(t), yy = twoDigits(t + 2), month = twoDigits(t + 5), day = twoDigits(t + 8);
    const int hour = twoDigits(t + 11), minute = twoDigits(t + 14), second = twoDigits(t + 17);
    if (century < 0 || yy < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return false;
    const int year = century * 100 + yy;
    if (year < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The fields of a text isStoredDateTime accepts.
DateFields storedDateFields(const unsigned char* t)
{
    return {twoDigits(t) * 100 + twoDigits(t + 2), twoDigits(t + 5), twoDigits(t + 8),
            twoDigits(t + 11), twoDigits(t + 14), twoDigits(t + 17)};
}

DateFields dateFieldsOf(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// Appends UTF-16 text as UTF-8 (by Qt unless it is all ASCII).
void appendUtf8(std::string& out, const std::u16string& text)
{
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        for (char16_t c : text) out += char(c);
        return;
    }
    out += QStringView(text).toUtf8().toStdString();
}

// TO_CHAR's format read once per statement while it stays the same: as a date format for dates,
// as a number format for numbers, each on first use.
struct CompiledFormat {
    QByteArray text;  // the format as given (UTF-8)
    std::optional<DateMask> date;
    std::optional<NumberMask> number;
    std::string out;  // the text written, kept for its capacity
    std::u16string digits;
};

void deleteFormat(void* p) { delete static_cast<CompiledFormat*>(p); }

// TO_CHAR(value, format) of a date or of a number (`date` or `number` set), the format (argument
// 1) kept with the statement.
void resultFormatted(sqlite3_context* ctx, sqlite3_value* format, const DateFields* date, double number)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(format));
    const int size = sqlite3_value_bytes(format);
    auto* kept = static_cast<CompiledFormat*>(sqlite3_get_auxdata(ctx, 1));
    std::unique_ptr<CompiledFormat> fresh;
    if (!kept || kept->text.size() != size || (size > 0 && std::memcmp(kept->text.constData(), text, size_t(size)) != 0)) {
        fresh = std::make_unique<CompiledFormat>();
        fresh->text = QByteArray(text, size);
        kept = fresh.get();
    }
    kept->out.clear();
    if (date) {
        if (!kept->date) kept->date.emplace(QString::fromUtf8(kept->text));
        kept->date->write(*date, kept->out);
    } else {
        if (!kept->number) kept->number.emplace(QString::fromUtf8(kept->text));
        if (!kept->number->valid())
            return resultError(ctx, QStringLiteral("ORA-01481: invalid number format model (%1)").arg(QString::fromUtf8(kept->text)));
        kept->digits.clear();
        kept->number->write(number, session(ctx).nls, kept->digits);
        appendUtf8(kept->out, kept->digits);
    }
    resultUtf8(ctx, kept->out);
    // Last: SQLite may delete it at once (when it cannot keep it).
    if (fresh) sqlite3_set_auxdata(ctx, 1, fresh.release(), deleteFormat);
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (argc < 2 || isNull(argv[1])) return resultText(ctx, textOf(ctx, argv[0]));
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto* text = sqlite3_value_text(argv[0]);
        if (isStoredDateTime(text, sqlite3_value_bytes(argv[0]))) {
            const DateFields date = storedDateFields(text);
            return resultFormatted(ctx, argv[1], &date, 0);
        }
        if (auto dt = OracleFormat::parseIso(rawText(argv[0]))) {
            const DateFields date = dateFieldsOf(*dt);
            return resultFormatted(ctx, argv[1], &date, 0);
        }
    }
    const auto v = numberOf(ctx, argv[0]);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultFormatted(ctx, argv[1], nullptr, *v);
}

void dateText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        if (auto dt = OracleFormat::parseIso(rawText(argv[0])))
            return resultText(ctx, OracleFormat::formatDate(*dt, session(ctx).nls.dateFormat));
    sqlite3_result_value(ctx, argv[0]);
}

// A bound value in a concatenation: a date (bound as ISO date-time text) reads as Oracle
// writes dates as text; anything else is left alone.
void paramText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 19)
        return dateText(ctx, argc, argv);
    sqlite3_result_value(ctx, argv[0]);
}

// ---- null handling and comparison ------------------------------------------------------------

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// DECODE's equality: two nulls match; both sides take the type of the first search value, as in
// Oracle: compared as numbers after a number (a text that is none is ORA-01722), as text after a
// text (a number as Oracle writes it: DECODE(1, '01', ...) does not match).
enum class DecodeMatch { No, Yes, Invalid };

DecodeMatch decodeEqual(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, sqlite3_value* first)
{
    if (isNull(a) || isNull(b)) return isNull(a) && isNull(b) ? DecodeMatch::Yes : DecodeMatch::No;
    if (isNumeric(first) || (isNull(first) && isNumeric(a))) {
        const auto x = numberOf(ctx, a), y = numberOf(ctx, b);
        if (!x || !y) return DecodeMatch::Invalid;
        return *x == *y ? DecodeMatch::Yes : DecodeMatch::No;
    }
    return textOf(ctx, a) == textOf(ctx, b) ? DecodeMatch::Yes : DecodeMatch::No;
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) return resultError(ctx, kTooFewArguments);
    int k = 1;
    for (; k + 1 < argc; k += 2) {
        const DecodeMatch match = decodeEqual(ctx, argv[0], argv[k], argv[1]);
        if (match == DecodeMatch::Invalid) return resultError(ctx, kInvalidNumber);
        if (match == DecodeMatch::Yes) return sqlite3_result_value(ctx, argv[k + 1]);
    }
    if (k < argc) return sqlite3_result_value(ctx, argv[k]);  // the default
    sqlite3_result_null(ctx);
}

// The place (1, 2, ...) of the first of the search values (arguments 1 on) that DECODE would
// match with argument 0, or 0: the choice of a DECODE rewritten as CASE.
void decodeIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 1; k < argc; ++k) {
        const DecodeMatch match = decodeEqual(ctx, argv[0], argv[k], argv[1]);
        if (match == DecodeMatch::Invalid) return resultError(ctx, kInvalidNumber);
        if (match == DecodeMatch::Yes) return sqlite3_result_int(ctx, k);
    }
    sqlite3_result_int(ctx, 0);
}

// Appends a whole number as QString::number writes it.
void appendInteger(std::string& out, sqlite3_int64 v)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// The concatenation of ASCII text, whole numbers and nulls byte by byte, which is what the
// general path gives for them; false (nothing given) when an argument needs the general path.
bool concatAscii(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    thread_local std::string out;  // kept for its capacity; nothing below runs another concatenation
    out.clear();
    for (int k = 0; k < argc; ++k) {
        switch (sqlite3_value_type(argv[k])) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: appendInteger(out, sqlite3_value_int64(argv[k])); break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[k]));
            const int size = sqlite3_value_bytes(argv[k]);
            for (int i = 0; i < size; ++i)
                if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
            out.append(text, size_t(size));
            break;
        }
        default: return false;  // a decimal number by the session's settings, a blob
        }
        if (out.size() > size_t(kMaxText)) {
            resultError(ctx, kConcatTooLong);
            return true;
        }
    }
    resultUtf8(ctx, out, kConcatTooLong);
    return true;
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (concatAscii(ctx, argc, argv)) return;
    QString out;
    for (int k = 0; k < argc; ++k) {
        out += textOf(ctx, argv[k]);
        if (out.size() > kMaxText) return resultError(ctx, kConcatTooLong);
    }
    resultText(ctx, out, kConcatTooLong);
}

// GREATEST and LEAST: the first argument's type decides how all compare and what comes back (a
// number after a number, text after a text), as in Oracle; any null makes the result null.
void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool greatest)
{
    if (argc < 1) return resultError(ctx, kTooFewArguments);
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) {
        double best = 0;
        int chosen = -1;
        for (int k = 0; k < argc; ++k) {
            const auto v = numberOf(ctx, argv[k]);
            if (!v) return resultError(ctx, kInvalidNumber);
            if (chosen < 0 || (greatest ? *v > best : *v < best)) best = *v, chosen = k;
        }
        if (isNumeric(argv[chosen])) return sqlite3_result_value(ctx, argv[chosen]);
        return resultNumber(ctx, best);
    }
    // Text, and dates (kept as ISO text, which sorts as the dates do; other text after a date reads
    // by the session's date format).
    const bool date = sqlite3_value_type(argv[0]) == SQLITE_TEXT && OracleFormat::parseIso(rawText(argv[0]));
    QString best;
    for (int k = 0; k < argc; ++k) {
        QString v = textOf(ctx, argv[k]);
        if (date && k > 0) {
            const auto dt = dateOf(ctx, argv[k]);
            if (!dt) return resultError(ctx, kBadDate);
            v = OracleFormat::isoText(*dt);
        }
        if (k == 0 || (greatest ? v > best : v < best)) best = v;
    }
    resultText(ctx, best);
}

void greatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, true); }
void least(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, false); }

// ---- dates -----------------------------------------------------------------------------------

void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    resultDate(ctx, OracleFormat::dateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

// The unit a date is cut at or rounded to by TRUNC and ROUND (Oracle's format elements for them).
enum class DateUnit { Year, Quarter, Month, YearWeek, IsoWeek, MonthWeek, WeekStart, Day, Hour, Minute, Invalid };

DateUnit dateUnitOf(const QString& unit)
{
    static const QHash<QString, DateUnit> units = {
        {"SYYYY", DateUnit::Year}, {"YYYY", DateUnit::Year}, {"YEAR", DateUnit::Year}, {"SYEAR", DateUnit::Year},
        {"YYY", DateUnit::Year}, {"YY", DateUnit::Year}, {"Y", DateUnit::Year}, {"RRRR", DateUnit::Year},
        {"RR", DateUnit::Year}, {"Q", DateUnit::Quarter}, {"MONTH", DateUnit::Month}, {"MON", DateUnit::Month},
        {"MM", DateUnit::Month}, {"RM", DateUnit::Month}, {"WW", DateUnit::YearWeek}, {"IW", DateUnit::IsoWeek},
        {"W", DateUnit::MonthWeek}, {"DDD", DateUnit::Day}, {"DD", DateUnit::Day}, {"J", DateUnit::Day},
        {"DAY", DateUnit::WeekStart}, {"DY", DateUnit::WeekStart}, {"D", DateUnit::WeekStart},
        {"HH", DateUnit::Hour}, {"HH12", DateUnit::Hour}, {"HH24", DateUnit::Hour}, {"MI", DateUnit::Minute}};
    return units.value(unit.trimmed().toUpper(), DateUnit::Invalid);
}

const QString kBadPrecision = QStringLiteral("ORA-01899: bad precision specifier");

QDateTime atMidnight(const QDate& d) { return OracleFormat::dateTime(d, QTime(0, 0)); }

// The start of the unit's period that holds dt. Weeks start on the weekday of the period's
// first day (WW: 1 January, W: the 1st), on Monday (IW), or on Sunday (D, as in Brazil).
QDateTime truncDate(const QDateTime& dt, DateUnit unit)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (unit) {
    case DateUnit::Year: return atMidnight(QDate(d.year(), 1, 1));
    case DateUnit::Quarter: return atMidnight(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
    case DateUnit::Month: return atMidnight(QDate(d.year(), d.month(), 1));
    case DateUnit::YearWeek: return atMidnight(d.addDays(-((d.dayOfYear() - 1) % 7)));
    case DateUnit::IsoWeek: return atMidnight(d.addDays(1 - d.dayOfWeek()));
    case DateUnit::MonthWeek: return atMidnight(d.addDays(-((d.day() - 1) % 7)));
    case DateUnit::WeekStart: return atMidnight(d.addDays(-(d.dayOfWeek() % 7)));
    case DateUnit::Hour: return OracleFormat::dateTime(d, QTime(t.hour(), 0));
    case DateUnit::Minute: return OracleFormat::dateTime(d, QTime(t.hour(), t.minute()));
    default: return atMidnight(d);
    }
}

// The nearest start of a period: a year from 1 July on, a quarter from the 16th day of its second
// month, a month from the 16th, a day from noon, an hour from its 30th minute, a minute from its
// 30th second, a week from the middle of its fourth day.
QDateTime roundDate(const QDateTime& dt, DateUnit unit)
{
    const QDateTime start = truncDate(dt, unit);
    const QDate d = dt.date();
    switch (unit) {
    case DateUnit::Year: return d.month() >= 7 ? start.addYears(1) : start;
    case DateUnit::Quarter: {
        const int into = d.month() - start.date().month();
        return into == 2 || (into == 1 && d.day() >= 16) ? start.addMonths(3) : start;
    }
    case DateUnit::Month: return d.day() >= 16 ? start.addMonths(1) : start;
    case DateUnit::Hour: return dt.time().minute() >= 30 ? start.addSecs(3600) : start;
    case DateUnit::Minute: return dt.time().second() >= 30 ? start.addSecs(60) : start;
    case DateUnit::Day: return dt.time().hour() >= 12 ? start.addDays(1) : start;
    default: return start.secsTo(dt) >= 7 * 43200 ? start.addDays(7) : start;
    }
}

// The unit of TRUNC(date, unit) or ROUND(date, unit), read once per statement when the unit is a
// constant.
DateUnit dateUnit(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 2 || isNull(argv[1])) return DateUnit::Day;
    if (const auto* kept = static_cast<const DateUnit*>(sqlite3_get_auxdata(ctx, 1))) return *kept;
    const DateUnit unit = dateUnitOf(textOf(ctx, argv[1]));
    sqlite3_set_auxdata(ctx, 1, new DateUnit(unit), [](void* p) { delete static_cast<DateUnit*>(p); });
    return unit;
}

void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const bool hasUnit = argc > 1 && !isNull(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // A stored date cut at the day, month or year: its text with the rest zeroed.
        const auto* text = sqlite3_value_text(argv[0]);
        if (isStoredDateTime(text, sqlite3_value_bytes(argv[0]))) {
            const DateUnit unit = dateUnit(ctx, argc, argv);
            if (unit == DateUnit::Invalid) return resultError(ctx, kBadPrecision);
            if (unit == DateUnit::Day || unit == DateUnit::Month || unit == DateUnit::Year) {
                char out[19];
                std::memcpy(out, text, 10);
                std::memcpy(out + 10, " 00:00:00", 9);
                if (unit != DateUnit::Day) out[8] = '0', out[9] = '1';
                if (unit == DateUnit::Year) out[5] = '0', out[6] = '1';
                return sqlite3_result_text(ctx, out, 19, SQLITE_TRANSIENT);
            }
        }
        if (auto dt = OracleFormat::parseIso(rawText(argv[0]))) {
            const DateUnit unit = dateUnit(ctx, argc, argv);
            if (unit == DateUnit::Invalid) return resultError(ctx, kBadPrecision);
            return resultDate(ctx, truncDate(*dt, unit));
        }
    }
    roundNumber(ctx, argv[0], hasUnit ? placesOf(argv[1]) : 0, true);
}

void round(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        if (auto dt = OracleFormat::parseIso(rawText(argv[0]))) {
            const DateUnit unit = dateUnit(ctx, argc, argv);
            if (unit == DateUnit::Invalid) return resultError(ctx, kBadPrecision);
            return resultDate(ctx, roundDate(*dt, unit));
        }
    roundNumber(ctx, argv[0], argc > 1 && !isNull(argv[1]) ? placesOf(argv[1]) : 0, false);
}

// NEXT_DAY(date, weekday): the first later date that falls on the weekday, named in the session's
// language (SEXTA-FEIRA, SEXTA or SEX), at the same time of day.
void nextDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto dt = dateOf(ctx, argv[0]);
    if (!dt) return resultError(ctx, kBadDate);
    const int weekDay = OracleFormat::weekDayNumber(textOf(ctx, argv[1]));  // 1 = Sunday
    if (weekDay < 1) return resultError(ctx, QStringLiteral("ORA-01846: not a valid day of the week"));
    const int today = dt->date().dayOfWeek() % 7 + 1;
    resultDate(ctx, dt->addDays((weekDay - today + 6) % 7 + 1));
}

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto dt = dateOf(ctx, argv[0]);
    if (!dt) return resultError(ctx, kBadDate);
    const auto months = numberOf(ctx, argv[1]);
    if (!months) return resultError(ctx, kInvalidNumber);
    if (std::fabs(*months) > 12.0 * 20000) return resultError(ctx, kDateOutOfRange);
    const QDate d = dt->date();
    QDate moved = d.addMonths(int(std::trunc(*months)));
    if (d.day() == d.daysInMonth()) moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    resultDate(ctx, OracleFormat::dateTime(moved, dt->time()));
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto dt = dateOf(ctx, argv[0]);
    if (!dt) return resultError(ctx, kBadDate);
    const QDate d = dt->date();
    resultDate(ctx, OracleFormat::dateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt->time()));
}

// ---- text ------------------------------------------------------------------------------------

// A position or length given as any number: its whole part, within what a text can hold.
qint64 wholeOf(double v)
{
    if (std::isnan(v)) return 0;
    return qint64(std::clamp(std::trunc(v), -1.0e12, 1.0e12));
}

QString fromCharacters(const QList<uint>& characters)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size());
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QList<uint> s = textOf(ctx, argv[0]).toUcs4();  // positions count characters
    qint64 pos = wholeOf(sqlite3_value_double(argv[1]));
    if (pos == 0) pos = 1;
    if (pos < 0) pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) return sqlite3_result_null(ctx);
    if (argc < 3) return resultText(ctx, fromCharacters(s.mid(pos - 1)));
    const qint64 length = wholeOf(sqlite3_value_double(argv[2]));
    if (length < 1) return sqlite3_result_null(ctx);
    resultText(ctx, fromCharacters(s.mid(pos - 1, length)));
}

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]), sub = textOf(ctx, argv[1]);
    const int start = argc > 2 ? sqlite3_value_int(argv[2]) : 1;
    int occurrence = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
    if (start == 0 || occurrence < 1) return sqlite3_result_int(ctx, 0);
    // Positions in characters: the search runs on UTF-16 units, counted back to characters.
    const auto unitOf = [&](qsizetype character) {
        qsizetype unit = 0;
        for (qsizetype c = 0; unit < s.size() && c < character; ++c) unit += s[unit].isHighSurrogate() ? 2 : 1;
        return unit;
    };
    const qsizetype size = characters(s);
    qsizetype at = start > 0 ? unitOf(start - 1) - 1 : unitOf(size + start + 1);
    while (occurrence-- > 0) {
        at = start > 0 ? s.indexOf(sub, at + 1) : s.lastIndexOf(sub, at - 1 < 0 ? -s.size() - 1 : at - 1);
        if (at < 0) return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int64(ctx, characters(s.left(at)) + 1);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QList<uint> s = textOf(ctx, argv[0]).toUcs4();
    const auto requested = numberOf(ctx, argv[1]);
    if (!requested) return resultError(ctx, kInvalidNumber);
    if (*requested > double(kMaxText)) return resultError(ctx, kTextTooLong);
    if (!(*requested >= 1)) return sqlite3_result_null(ctx);
    const int width = int(*requested);
    const QList<uint> filler = argc > 2 ? textOf(ctx, argv[2]).toUcs4() : QList<uint>{uint(' ')};
    if (s.size() >= width) return resultText(ctx, fromCharacters(s.mid(0, width)));
    if (filler.isEmpty()) return sqlite3_result_null(ctx);
    QList<uint> fill;
    while (fill.size() < width - s.size()) fill += filler;
    fill.resize(width - s.size());
    resultText(ctx, fromCharacters(left ? fill + s : s + fill));
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QString s = textOf(ctx, argv[0]);
    if (isNull(argv[1])) return resultText(ctx, s);
    const QString search = textOf(ctx, argv[1]);
    const QString by = argc > 2 ? textOf(ctx, argv[2]) : QString();
    // Measured before it is built: a long replacement of many matches could take gigabytes.
    if (by.size() > search.size() && s.size() + s.count(search) * (by.size() - search.size()) > kMaxText)
        return resultError(ctx, kTextTooLong);
    resultText(ctx, s.replace(search, by));
}

void trimSides(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool front, bool back)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    const QString set = argc > 1 ? textOf(ctx, argv[1]) : QStringLiteral(" ");
    qsizetype b = 0, e = s.size();
    while (front && b < e && set.contains(s[b])) ++b;
    while (back && e > b && set.contains(s[e - 1])) --e;
    resultText(ctx, s.mid(b, e - b));
}

void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSides(ctx, argc, argv, true, true); }
void ltrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSides(ctx, argc, argv, true, false); }
void rtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSides(ctx, argc, argv, false, true); }

void upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(ctx, argv[0]).toUpper());
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, textOf(ctx, argv[0]).toLower());
}

void initcap(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QString s = textOf(ctx, argv[0]).toLower();
    for (qsizetype k = 0; k < s.size(); ++k)
        if (s[k].isLetter() && (k == 0 || !s[k - 1].isLetterOrNumber())) s[k] = s[k].toUpper();
    resultText(ctx, s);
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, characters(textOf(ctx, argv[0])));
}

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto a = numberOf(ctx, argv[0]), b = numberOf(ctx, argv[1]);
    if (!a || !b) return resultError(ctx, kInvalidNumber);
    if (*b == 0) return resultNumber(ctx, *a);
    // In decimal, as Oracle's NUMBER: MOD(1627.8, 3) is 1.8 and MOD(10.2, 0.1) is 0, where the
    // binary values leave a remainder just off.
    const double quotient = decimalRound(*a / *b, 0, true);
    const int places = std::max(OracleFormat::decimalPlaces(*a), OracleFormat::decimalPlaces(*b));
    resultNumber(ctx, decimalRound(*a - *b * quotient, places, false) + 0.0);
}

// ---- arithmetic ------------------------------------------------------------------------------

// ORA_DECIMAL(x): a number at 15 significant digits, its decimal value (a sum of decimals).
void decimal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
    sqlite3_result_double(ctx, OracleFormat::decimalValue(sqlite3_value_double(argv[0])));
}

// An operand of + - /: a date (ISO text, as dates are stored), an exact integer or a number.
struct Operand {
    enum class Kind { Null, Date, Integer, Real, Invalid } kind = Kind::Null;
    QDateTime date;
    qint64 integer = 0;
    double real = 0;
    double number() const { return kind == Kind::Integer ? double(integer) : real; }
};

Operand operandOf(sqlite3_context* ctx, sqlite3_value* v, bool datesAllowed)
{
    Operand o;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return o;
    case SQLITE_INTEGER: o.kind = Operand::Kind::Integer; o.integer = sqlite3_value_int64(v); return o;
    case SQLITE_FLOAT: o.kind = Operand::Kind::Real; o.real = sqlite3_value_double(v); return o;
    case SQLITE_TEXT: {
        if (sqlite3_value_bytes(v) == 0) return o;
        const QString text = rawText(v);
        if (datesAllowed)
            if (auto dt = OracleFormat::parseIso(text)) {
                o.kind = Operand::Kind::Date;
                o.date = *dt;
                return o;
            }
        if (auto n = OracleFormat::parseNumber(text, session(ctx).nls)) {
            o.kind = Operand::Kind::Real;
            o.real = *n;
            return o;
        }
        break;
    }
    default: break;
    }
    o.kind = Operand::Kind::Invalid;
    return o;
}

const QString kOverflow = QStringLiteral("ORA-01426: numeric overflow");

// Beyond what Oracle's NUMBER holds (below 1E126).
bool overflows(double v) { return !std::isfinite(v) || std::fabs(v) >= 1e126; }

const QString kBadDateArithmetic = QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");

// Fractions of a day are hours, minutes and seconds; dates keep whole seconds.
std::optional<QDateTime> plusDays(const QDateTime& date, double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 4.0e6) return std::nullopt;
    const QDateTime moved = date.addSecs(std::llround(days * 86400.0));
    if (!moved.isValid() || moved.date().year() < 1 || moved.date().year() > 9999) return std::nullopt;
    return moved;
}

// a + b or a - b as Oracle: date ± days is a date, date - date is days, numbers as numbers.
// Returns the error message, or an empty text.
QString combine(Operand& a, const Operand& b, QChar op)
{
    using K = Operand::Kind;
    if (a.kind == K::Null || b.kind == K::Null) {
        a = Operand{};
        return {};
    }
    const bool subtract = op == u'-';
    if (a.kind == K::Date && b.kind == K::Date) {
        if (!subtract) return QStringLiteral("ORA-00975: date + date not allowed");
        a.kind = K::Real;
        a.real = double(b.date.secsTo(a.date)) / 86400.0;
        return {};
    }
    if (a.kind == K::Date || b.kind == K::Date) {
        if (b.kind == K::Date && subtract) return kBadDateArithmetic;
        const QDateTime& date = a.kind == K::Date ? a.date : b.date;
        const double days = a.kind == K::Date ? (subtract ? -b.number() : b.number()) : a.number();
        const auto moved = plusDays(date, days);
        if (!moved) return kDateOutOfRange;
        a.kind = K::Date;
        a.date = *moved;
        return {};
    }
    qint64 exact = 0;
    if (a.kind == K::Integer && b.kind == K::Integer
        && !(subtract ? __builtin_sub_overflow(a.integer, b.integer, &exact) : __builtin_add_overflow(a.integer, b.integer, &exact))) {
        a.integer = exact;
        return {};
    }
    // As SQLite's own operators: a real operand gives a real result, here the decimal one.
    a.real = OracleFormat::decimalValue(subtract ? a.number() - b.number() : a.number() + b.number());
    a.kind = K::Real;
    return overflows(a.real) ? kOverflow : QString();
}

void resultOperand(sqlite3_context* ctx, const Operand& o)
{
    switch (o.kind) {
    case Operand::Kind::Date: return resultDate(ctx, o.date);
    case Operand::Kind::Integer: return sqlite3_result_int64(ctx, o.integer);
    case Operand::Kind::Real: return sqlite3_result_double(ctx, o.real);
    default: return sqlite3_result_null(ctx);
    }
}

QChar operatorOf(sqlite3_value* v)
{
    return sqlite3_value_bytes(v) == 1 ? QChar::fromLatin1(*reinterpret_cast<const char*>(sqlite3_value_text(v))) : QChar();
}

// ORA_ARITH(term, '+' or '-', term, ...): one chain of additions, left to right.
void arith(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1) return resultError(ctx, kTooFewArguments);
    Operand acc = operandOf(ctx, argv[0], true);
    for (int k = 1; k + 1 < argc; k += 2) {
        const Operand next = operandOf(ctx, argv[k + 1], true);
        if (acc.kind == Operand::Kind::Invalid || next.kind == Operand::Kind::Invalid) return resultError(ctx, kInvalidNumber);
        const QString error = combine(acc, next, operatorOf(argv[k]));
        if (!error.isEmpty()) return resultError(ctx, error);
    }
    if (acc.kind == Operand::Kind::Invalid) return resultError(ctx, kInvalidNumber);
    resultOperand(ctx, acc);
}

// ORA_TERM(factor, '*' or '/', factor, ...): a chain of products and quotients, left to right;
// quotients are decimal and a zero divisor is an error.
void term(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1) return resultError(ctx, kTooFewArguments);
    Operand acc = operandOf(ctx, argv[0], false);
    bool null = acc.kind == Operand::Kind::Null;
    for (int k = 1; k + 1 < argc; k += 2) {
        const Operand next = operandOf(ctx, argv[k + 1], false);
        if (acc.kind == Operand::Kind::Invalid || next.kind == Operand::Kind::Invalid) return resultError(ctx, kInvalidNumber);
        null = null || next.kind == Operand::Kind::Null;
        if (null) continue;  // still checked for invalid numbers, as Oracle converts them all
        qint64 exact = 0;
        if (operatorOf(argv[k]) == u'/') {
            if (next.number() == 0) return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
            acc.real = acc.number() / next.number();
            acc.kind = Operand::Kind::Real;
        } else if (acc.kind == Operand::Kind::Integer && next.kind == Operand::Kind::Integer
                   && !__builtin_mul_overflow(acc.integer, next.integer, &exact)) {
            acc.integer = exact;
        } else {
            acc.real = OracleFormat::decimalValue(acc.number() * next.number());
            acc.kind = Operand::Kind::Real;
        }
        if (acc.kind == Operand::Kind::Real && overflows(acc.real)) return resultError(ctx, kOverflow);
    }
    if (acc.kind == Operand::Kind::Invalid) return resultError(ctx, kInvalidNumber);
    if (null) return sqlite3_result_null(ctx);
    resultOperand(ctx, acc);
}

// COUNT(DISTINCT x) OVER (...) from its two dense ranks and whether the partition holds nulls.
void distinctCount(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) + sqlite3_value_int64(argv[1]) - 1 - sqlite3_value_int64(argv[2]));
}

// The LIMIT that WHERE ROWNUM op n sets: '<=', '<' or '=' with the bound.
void rownumLimit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto n = numberOf(ctx, argv[1]);
    if (isNull(argv[1])) return sqlite3_result_int(ctx, 0);
    if (!n) return resultError(ctx, kInvalidNumber);
    const QString op = textOf(ctx, argv[0]);
    double rows = 0;
    if (op == "<=") rows = std::floor(*n);
    else if (op == "<") rows = std::ceil(*n) - 1;
    else rows = *n == 1 ? 1 : 0;
    sqlite3_result_int64(ctx, qint64(std::clamp(rows, 0.0, 9.0e18)));
}

// ---- more dates ------------------------------------------------------------------------------

void extract(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString field = textOf(ctx, argv[0]).toUpper();
    if (isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto dt = dateOf(ctx, argv[1]);
    if (!dt) return resultError(ctx, kBadDate);
    if (field == "YEAR") return sqlite3_result_int(ctx, dt->date().year());
    if (field == "MONTH") return sqlite3_result_int(ctx, dt->date().month());
    if (field == "DAY") return sqlite3_result_int(ctx, dt->date().day());
    // A DATE has no time fields for EXTRACT (only a TIMESTAMP has).
    resultError(ctx, QStringLiteral("ORA-30076: invalid extract field for extract source (%1)").arg(field));
}

void monthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto a = dateOf(ctx, argv[0]), b = dateOf(ctx, argv[1]);
    if (!a || !b) return resultError(ctx, kBadDate);
    const QDate x = a->date(), y = b->date();
    const int months = (x.year() - y.year()) * 12 + (x.month() - y.month());
    // Same day of the month, or both last days: whole months; otherwise a 31-day month.
    if (x.day() == y.day() || (x.day() == x.daysInMonth() && y.day() == y.daysInMonth()))
        return sqlite3_result_int(ctx, months);
    const double days = (x.day() - y.day()) + (a->time().msecsSinceStartOfDay() - b->time().msecsSinceStartOfDay()) / 86400000.0;
    resultNumber(ctx, months + days / 31.0);
}

// ---- more text -------------------------------------------------------------------------------

// TRIM([LEADING|TRAILING|BOTH] c FROM s): mode 0 both, 1 leading, 2 trailing.
void trimChar(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]), c = textOf(ctx, argv[1]);
    if (c.size() != 1) return resultError(ctx, QStringLiteral("ORA-30001: trim set should have only one character"));
    const int mode = sqlite3_value_int(argv[2]);
    qsizetype b = 0, e = s.size();
    while (mode != 2 && b < e && s[b] == c[0]) ++b;
    while (mode != 1 && e > b && s[e - 1] == c[0]) --e;
    resultText(ctx, s.mid(b, e - b));
}

struct CompiledPattern {
    QString pattern;
    QString flags;
    QRegularExpression re;
};

void deletePattern(void* p) { delete static_cast<CompiledPattern*>(p); }

// The pattern (argument 1) with Oracle's match parameter (i c n m x), compiled once per statement
// while the pattern stays the same.
std::optional<QRegularExpression> regexOf(sqlite3_context* ctx, sqlite3_value* pattern, sqlite3_value* flags)
{
    const QString f = flags && !isNull(flags) ? textOf(ctx, flags) : QString();
    const QString text = textOf(ctx, pattern);
    if (auto* cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 1)))
        if (cached->pattern == text && cached->flags == f) return cached->re;

    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    for (QChar c : f) {
        if (c == u'i') options |= QRegularExpression::CaseInsensitiveOption;
        else if (c == u'c') options &= ~QRegularExpression::CaseInsensitiveOption;
        else if (c == u'n') options |= QRegularExpression::DotMatchesEverythingOption;
        else if (c == u'm') options |= QRegularExpression::MultilineOption;
        else if (c == u'x') options |= QRegularExpression::ExtendedPatternSyntaxOption;
        else {
            resultError(ctx, QStringLiteral("ORA-01760: illegal argument for function (match parameter '%1')").arg(f));
            return std::nullopt;
        }
    }
    QRegularExpression re(text, options);
    if (!re.isValid()) {
        resultError(ctx, QStringLiteral("ORA-12733: invalid regular expression: %1").arg(re.errorString()));
        return std::nullopt;
    }
    sqlite3_set_auxdata(ctx, 1, new CompiledPattern{text, f, re}, deletePattern);
    return re;
}

qsizetype startOf(sqlite3_value* v, qsizetype size)
{
    return qsizetype(std::clamp<sqlite3_int64>(sqlite3_value_int64(v) - 1, 0, size));
}

void regexpLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto re = regexOf(ctx, argv[1], argc > 2 ? argv[2] : nullptr);
    if (!re) return;
    sqlite3_result_int(ctx, re->match(textOf(ctx, argv[0])).hasMatch() ? 1 : 0);
}

// \1 .. \9 in a replacement stand for the match's groups.
QString expanded(const QString& replacement, const QRegularExpressionMatch& m)
{
    QString out;
    for (qsizetype k = 0; k < replacement.size(); ++k) {
        if (replacement[k] == u'\\' && k + 1 < replacement.size()) {
            const QChar n = replacement[k + 1];
            if (n.isDigit()) { out += m.captured(n.digitValue()); ++k; continue; }
            if (n == u'\\') { out += n; ++k; continue; }
        }
        out += replacement[k];
    }
    return out;
}

// REGEXP_REPLACE(s, pattern [, replacement [, position [, occurrence [, match]]]]).
void regexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    if (isNull(argv[1])) return resultText(ctx, s);
    const auto re = regexOf(ctx, argv[1], argc > 5 ? argv[5] : nullptr);
    if (!re) return;
    const QString by = argc > 2 ? textOf(ctx, argv[2]) : QString();
    const qsizetype start = argc > 3 ? startOf(argv[3], s.size()) : 0;
    const qint64 occurrence = argc > 4 ? sqlite3_value_int64(argv[4]) : 0;
    if (occurrence < 0) return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    QString out = s.left(start);
    qsizetype done = start;
    qint64 seen = 0;
    QRegularExpressionMatchIterator it = re->globalMatch(s, start);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        ++seen;
        if (occurrence != 0 && seen != occurrence) continue;
        out += s.mid(done, m.capturedStart() - done);
        out += expanded(by, m);
        done = m.capturedEnd();
        if (out.size() > kMaxText) return resultError(ctx, kTextTooLong);
        if (occurrence != 0) break;
    }
    out += s.mid(done);
    resultText(ctx, out);
}

// REGEXP_SUBSTR(s, pattern [, position [, occurrence [, match [, group]]]]).
void regexpSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    const auto re = regexOf(ctx, argv[1], argc > 4 ? argv[4] : nullptr);
    if (!re) return;
    const qsizetype start = argc > 2 ? startOf(argv[2], s.size()) : 0;
    const qint64 occurrence = argc > 3 ? sqlite3_value_int64(argv[3]) : 1;
    const qint64 group = argc > 5 ? sqlite3_value_int64(argv[5]) : 0;
    if (occurrence < 1 || group < 0 || group > re->captureCount())
        return resultError(ctx, QStringLiteral("ORA-01428: argument is out of range"));
    qint64 seen = 0;
    QRegularExpressionMatchIterator it = re->globalMatch(s, start);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (++seen == occurrence) return resultText(ctx, m.captured(int(group)));
    }
    sqlite3_result_null(ctx);
}

// REGEXP_INSTR(s, pattern [, position [, occurrence [, return_option [, match [, group]]]]]): where
// the occurrence's match (or the group) starts, or with return_option 1 the place after its end; 0
// when there is none.
void regexpInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (k != 5 && isNull(argv[k])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    const qint64 position = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    const qint64 occurrence = argc > 3 ? sqlite3_value_int64(argv[3]) : 1;
    const qint64 after = argc > 4 ? sqlite3_value_int64(argv[4]) : 0;
    const qint64 group = argc > 6 ? sqlite3_value_int64(argv[6]) : 0;
    if (position < 1) return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(position));
    if (occurrence < 1) return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    if (after != 0 && after != 1) return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(after));
    const auto re = regexOf(ctx, argv[1], argc > 5 ? argv[5] : nullptr);
    if (!re) return;
    if (group < 0 || group > re->captureCount())
        return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(group));
    if (position > s.size()) return sqlite3_result_int(ctx, 0);
    qint64 seen = 0;
    QRegularExpressionMatchIterator it = re->globalMatch(s, position - 1);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (++seen != occurrence) continue;
        if (m.capturedStart(int(group)) < 0) return sqlite3_result_int(ctx, 0);
        return sqlite3_result_int64(ctx, (after ? m.capturedEnd(int(group)) : m.capturedStart(int(group))) + 1);
    }
    sqlite3_result_int(ctx, 0);
}

// REGEXP_COUNT(s, pattern [, position [, match]]): how many times the pattern matches from the
// position on.
void regexpCount(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    const qint64 position = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (position < 1) return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(position));
    const auto re = regexOf(ctx, argv[1], argc > 3 ? argv[3] : nullptr);
    if (!re) return;
    if (position > s.size()) return sqlite3_result_int(ctx, 0);
    qint64 count = 0;
    for (QRegularExpressionMatchIterator it = re->globalMatch(s, position - 1); it.hasNext(); it.next()) ++count;
    sqlite3_result_int64(ctx, count);
}

// TRANSLATE(s, from, to): each character of `from` in s becomes the one at its place in `to`, or
// goes when `to` is shorter; characters, not UTF-16 units.
void translate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int k = 0; k < 3; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QList<uint> text = textOf(ctx, argv[0]).toUcs4();
    const QList<uint> from = textOf(ctx, argv[1]).toUcs4();
    const QList<uint> to = textOf(ctx, argv[2]).toUcs4();
    QList<uint> out;
    out.reserve(text.size());
    for (const uint c : text) {
        const qsizetype at = from.indexOf(c);
        if (at < 0) out << c;
        else if (at < to.size()) out << to[at];
    }
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size()));
}

// REVERSE(s): its characters in the opposite order.
void reverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QList<uint> text = textOf(ctx, argv[0]).toUcs4();
    std::reverse(text.begin(), text.end());
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(text.constData()), text.size()));
}

// BITAND(a, b) of the whole parts of two numbers.
void bitand_(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto a = numberOf(ctx, argv[0]), b = numberOf(ctx, argv[1]);
    if (!a || !b) return resultError(ctx, kInvalidNumber);
    if (std::fabs(*a) >= 9.2e18 || std::fabs(*b) >= 9.2e18)
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    sqlite3_result_int64(ctx, qint64(std::trunc(*a)) & qint64(std::trunc(*b)));
}

// A number's decimal places as written at 15 significant digits (0.1 has one), up to 15.
int decimalPlaces(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    const char* e = std::strchr(buf, 'e');
    const char* point = std::strchr(buf, '.');
    int places = point ? int((e ? e : buf + std::strlen(buf)) - point - 1) : 0;
    if (e) places -= std::atoi(e + 1);
    return std::clamp(places, 0, 15);
}

// REMAINDER(a, b): a - b * n, n the whole number nearest a / b (the even one at a half), in
// decimals as written (REMAINDER(10.2, 0.1) is 0), b zero an error.
void remainder_(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto a = numberOf(ctx, argv[0]), b = numberOf(ctx, argv[1]);
    if (!a || !b) return resultError(ctx, kInvalidNumber);
    if (*b == 0) return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
    const int places = std::max(decimalPlaces(*a), decimalPlaces(*b));
    const double scale = std::pow(10.0, places);
    const qint64 x = std::fabs(*a) * scale < 9e15 ? std::llround(*a * scale) : 0;
    const qint64 y = std::fabs(*b) * scale < 9e15 ? std::llround(*b * scale) : 0;
    if (y != 0 && std::fabs(*a) * scale < 9e15) {
        qint64 n = x / y;
        const qint64 r = x % y;
        const qint64 away = (x < 0) == (y < 0) ? 1 : -1;
        if (2 * std::llabs(r) > std::llabs(y) || (2 * std::llabs(r) == std::llabs(y) && n % 2 != 0)) n += away;
        return resultNumber(ctx, double(x - y * n) / scale);
    }
    resultNumber(ctx, *a - *b * std::nearbyint(*a / *b));
}

// ---- session ---------------------------------------------------------------------------------

void user(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, session(ctx).userName.toUpper()); }

void sessionSet(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString name = textOf(ctx, argv[0]).toUpper();
    const QString value = textOf(ctx, argv[1]);
    NlsSettings& nls = session(ctx).nls;
    const NlsSettings defaults;
    if (name == "NLS_DATE_FORMAT") nls.dateFormat = value.isEmpty() ? defaults.dateFormat : value;
    if (name == "NLS_NUMERIC_CHARACTERS") {
        nls.decimal = value.size() >= 1 ? value[0] : defaults.decimal;
        nls.group = value.size() >= 2 ? value[1] : defaults.group;
    }
    sqlite3_result_null(ctx);
}

void setRole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString role = textOf(ctx, argv[0]);
    const QString refused = QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role);
    sqlite3_stmt* st = nullptr;
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (sqlite3_prepare_v2(db, "SELECT PASSWORD_HASH FROM SYS_ROLE WHERE NAME = ?1", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return resultError(ctx, refused);
    }
    sqlite3_bind_value(st, 1, argv[0]);
    bool granted = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const QByteArray expected = stored ? QByteArray(stored).toLower() : QByteArray();
        const QByteArray given = isNull(argv[1]) ? QByteArray() : rawText(argv[1]).toLatin1();
        // A salted, slow check value; a bare SHA-256 is still read in databases made before it.
        granted = expected.isEmpty()
                  || (crypto::PasswordHash::isDerived(QString::fromLatin1(stored))
                          ? crypto::PasswordHash::verify(given, QString::fromLatin1(stored))
                          : expected == given);
    }
    sqlite3_finalize(st);
    if (!granted) return resultError(ctx, refused);
    session(ctx).role = role;
    sqlite3_result_null(ctx);
}

void raiseApplicationError(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultError(ctx, QStringLiteral("ORA-%1: %2")
                         .arg(std::abs(sqlite3_value_int(argv[0])), 5, 10, QLatin1Char('0'))
                         .arg(textOf(ctx, argv[1])));
}

// ---- LISTAGG ... WITHIN GROUP (ORDER BY ...) -------------------------------------------------

struct SortKey {
    int type = SQLITE_NULL;
    double number = 0;
    QString text;
};

struct ListaggRow {
    QString value;
    std::vector<SortKey> keys;
};

struct ListaggState {
    QString separator;
    std::vector<int> flags;  // per key: bit 0 descending, bit 1 nulls first
    std::vector<ListaggRow> rows;
};

int compareKeys(const SortKey& a, const SortKey& b, int flags)
{
    const bool nullsFirst = flags & 2;
    if (a.type == SQLITE_NULL || b.type == SQLITE_NULL) {
        if (a.type == b.type) return 0;
        return (a.type == SQLITE_NULL) == nullsFirst ? -1 : 1;
    }
    int c;
    if (a.type != SQLITE_TEXT && b.type != SQLITE_TEXT) c = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    else c = a.text.compare(b.text);
    return (flags & 1) ? -c : c;
}

void listaggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1) return resultError(ctx, kTooFewArguments);
    auto** slot = static_cast<ListaggState**>(sqlite3_aggregate_context(ctx, sizeof(ListaggState*)));
    if (!slot) return sqlite3_result_error_nomem(ctx);
    if (!*slot) {
        *slot = new ListaggState;
        (*slot)->separator = argc > 1 ? textOf(ctx, argv[1]) : QString();
        for (int k = 3; k < argc; k += 2) (*slot)->flags.push_back(sqlite3_value_int(argv[k]));
    }
    if (isNull(argv[0])) return;
    ListaggRow row{textOf(ctx, argv[0]), {}};
    for (int k = 2; k < argc; k += 2) {
        SortKey key;
        key.type = isNull(argv[k]) ? SQLITE_NULL : sqlite3_value_type(argv[k]);
        if (key.type == SQLITE_INTEGER || key.type == SQLITE_FLOAT) key.number = sqlite3_value_double(argv[k]);
        else if (key.type != SQLITE_NULL) key.text = rawText(argv[k]);
        row.keys.push_back(key);
    }
    (*slot)->rows.push_back(std::move(row));
}

void listaggFinal(sqlite3_context* ctx)
{
    auto** slot = static_cast<ListaggState**>(sqlite3_aggregate_context(ctx, 0));
    if (!slot || !*slot) return sqlite3_result_null(ctx);
    ListaggState* state = *slot;
    std::stable_sort(state->rows.begin(), state->rows.end(), [&](const ListaggRow& a, const ListaggRow& b) {
        for (size_t k = 0; k < a.keys.size() && k < state->flags.size(); ++k)
            if (int c = compareKeys(a.keys[k], b.keys[k], state->flags[k])) return c < 0;
        return false;
    });
    QString joined;
    bool tooLong = false;
    for (size_t k = 0; k < state->rows.size() && !tooLong; ++k) {
        if (k > 0) joined += state->separator;
        joined += state->rows[k].value;
        tooLong = joined.size() > kMaxText;
    }
    delete state;
    *slot = nullptr;
    if (tooLong) return resultError(ctx, kConcatTooLong);
    resultText(ctx, joined, kConcatTooLong);
}

// ---- registration ----------------------------------------------------------------------------

using Scalar = void (*)(sqlite3_context*, int, sqlite3_value**);

struct ScalarFunction {
    const char* name;
    Scalar fn;
    bool deterministic;
};

// Each function is registered for exactly the argument counts it reads (the function catalogue's),
// so that any other count is the engine's "wrong number of arguments" and never a read past the
// arguments.
const ScalarFunction kFunctions[] = {
    {"ORA_TO_DATE", toDate, true},         {"ORA_IN_DATE", toDate, true},
    {"ORA_TEXT_DATE", textDate, true},     {"ORA_NEXT_DAY", nextDay, true},
    {"ORA_TRANSLATE", translate, true},    {"ORA_REVERSE", reverse, true},
    {"ORA_BITAND", bitand_, true},         {"ORA_REMAINDER", remainder_, true},
    {"ORA_REGEXP_INSTR", regexpInstr, true}, {"ORA_REGEXP_COUNT", regexpCount, true},
    {"ORA_TO_NUMBER", toNumber, true},     {"ORA_IN_NUMBER", storeNumber, true},
    {"ORA_IN_TEXT", inText, true},         {"ORA_CAST_TEXT", castText, true},
    {"ORA_CAST_NUMBER", castNumber, true}, {"ORA_TO_CHAR", toChar, true},
    {"ORA_GREATEST", greatest, true},     {"ORA_LEAST", least, true},
    {"ORA_DECIMAL", decimal, true},
    {"ORA_DATE_TEXT", dateText, true},     {"ORA_PARAM_TEXT", paramText, true},
    {"ORA_NVL", nvl, true},                {"ORA_NVL2", nvl2, true},
    {"ORA_DECODE", decode, true},         {"ORA_DECODE_INDEX", decodeIndex, true},
    {"ORA_CONCAT", concat, true},
    {"ORA_SYSDATE", sysdate, false},       {"ORA_TRUNC", trunc, true},
    {"ORA_ROUND", round, true},            {"ORA_ADD_MONTHS", addMonths, true},
    {"ORA_LAST_DAY", lastDay, true},       {"ORA_SUBSTR", substr, true},
    {"ORA_INSTR", instr, true},            {"ORA_LPAD", lpad, true},
    {"ORA_RPAD", rpad, true},              {"ORA_REPLACE", replace, true},
    {"ORA_TRIM", trim, true},              {"ORA_LTRIM", ltrim, true},
    {"ORA_RTRIM", rtrim, true},            {"ORA_UPPER", upper, true},
    {"ORA_LOWER", lower, true},            {"ORA_INITCAP", initcap, true},
    {"ORA_LENGTH", length, true},          {"ORA_MOD", mod, true},
    {"ORA_ARITH", arith, true},           {"ORA_TERM", term, true},
    {"ORA_EXTRACT", extract, true},        {"ORA_MONTHS_BETWEEN", monthsBetween, true},
    {"ORA_TRIM_CHAR", trimChar, true},     {"ORA_REGEXP_LIKE", regexpLike, true},
    {"ORA_REGEXP_REPLACE", regexpReplace, true}, {"ORA_REGEXP_SUBSTR", regexpSubstr, true},
    {"ORA_DISTINCT_COUNT", distinctCount, true}, {"ORA_ROWNUM_LIMIT", rownumLimit, true},
    {"ORA_USER", user, false},             {"ORA_SESSION_SET", sessionSet, false},
    {"ORA_SET_ROLE", setRole, false},      {"RAISE_APPLICATION_ERROR", raiseApplicationError, false},
};

void deleteSession(void* p)
{
    auto* session = static_cast<SessionContext*>(p);
    delete session;
}

} // namespace

void OracleFunctions::registerAll(sqlite3* db, SessionContext* context)
{
    auto check = [&](int rc, const char* name) {
        if (rc != SQLITE_OK)
            throw DatabaseError(QStringLiteral("Cannot register the function %1: %2")
                                    .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))));
    };
    // Registered first: from here on the connection owns the session and deletes it with this
    // function (on close, or when a later prepareConnection registers a fresh one). When even
    // this fails, SQLite has already called deleteSession.
    check(sqlite3_create_function_v2(db, "ORA_SESSION", 0, SQLITE_UTF8, context, user, nullptr, nullptr, deleteSession),
          "ORA_SESSION");
    for (const ScalarFunction& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        const FunctionCatalog::Function* counts = FunctionCatalog::written(QLatin1String(f.name));
        if (!counts)
            throw DatabaseError(QStringLiteral("Cannot register the function %1: the function catalogue does not hold it")
                                    .arg(QLatin1String(f.name)));
        for (int n = counts->maxArgs < 0 ? -1 : counts->minArgs; n <= counts->maxArgs; ++n)
            check(sqlite3_create_function_v2(db, f.name, n, flags, context, f.fn, nullptr, nullptr, nullptr), f.name);
    }
    check(sqlite3_create_function_v2(db, "ORA_LISTAGG", -1, SQLITE_UTF8, context, nullptr, listaggStep, listaggFinal, nullptr),
          "ORA_LISTAGG");
}

} // namespace data::dialect
