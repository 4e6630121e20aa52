#include "platform/data/dialect/oracle_functions.h"

#include <QCryptographicHash>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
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

void resultText(sqlite3_context* ctx, const QString& text)
{
    if (text.isEmpty()) {  // Oracle's empty text is null
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 9e15) sqlite3_result_int64(ctx, qint64(v));
    else sqlite3_result_double(ctx, v);
}

void resultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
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

void resultDate(sqlite3_context* ctx, const QDateTime& dt) { resultText(ctx, OracleFormat::isoText(dt)); }

const QString kInvalidNumber = QStringLiteral("ORA-01722: invalid number");
const QString kBadDate = QStringLiteral("ORA-01861: literal does not match format string");

// ---- conversions -----------------------------------------------------------------------------

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    std::optional<QDateTime> dt;
    if (argc > 1 && !isNull(argv[1])) dt = OracleFormat::parseDate(textOf(ctx, argv[0]), rawText(argv[1]));
    else dt = dateOf(ctx, argv[0]);
    if (!dt) return resultError(ctx, kBadDate);
    resultDate(ctx, *dt);
}

void toNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return resultError(ctx, kInvalidNumber);
    QString text = rawText(argv[0]).trimmed();
    if (argc > 1 && !isNull(argv[1])) {  // with a format: drop group separators and currency
        const QString format = rawText(argv[1]).toUpper();
        if (format.contains(u'G')) text.remove(session(ctx).nls.group);
        if (format.contains(u',')) text.remove(u',');
        text.remove(u'$');
        if (format.contains(u'.') && !format.contains(u'D')) text.replace(u'.', session(ctx).nls.decimal);
    }
    const auto v = OracleFormat::parseNumber(text, session(ctx).nls);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultNumber(ctx, *v);
}

void inText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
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

double roundTo(double v, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

void castNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto v = numberOf(ctx, argv[0]);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultNumber(ctx, isNull(argv[1]) ? *v : roundTo(*v, sqlite3_value_int(argv[1])));
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (argc < 2 || isNull(argv[1])) return resultText(ctx, textOf(ctx, argv[0]));
    const QString format = rawText(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        if (auto dt = OracleFormat::parseIso(rawText(argv[0])))
            return resultText(ctx, OracleFormat::formatDate(*dt, format));
    const auto v = numberOf(ctx, argv[0]);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultText(ctx, OracleFormat::formatNumber(*v, format, session(ctx).nls));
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

// DECODE's equality: two nulls match; a number and a numeric text compare as numbers.
bool decodeEqual(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b)
{
    if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
    if (isNumeric(a) || isNumeric(b)) {
        const auto x = numberOf(ctx, a), y = numberOf(ctx, b);
        return x && y && *x == *y;
    }
    return rawText(a) == rawText(b);
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) return resultError(ctx, QStringLiteral("ORA-00938: not enough arguments for function"));
    int k = 1;
    for (; k + 1 < argc; k += 2)
        if (decodeEqual(ctx, argv[0], argv[k])) return sqlite3_result_value(ctx, argv[k + 1]);
    if (k < argc) return sqlite3_result_value(ctx, argv[k]);  // the default
    sqlite3_result_null(ctx);
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString out;
    for (int k = 0; k < argc; ++k) out += textOf(ctx, argv[k]);
    resultText(ctx, out);
}

// ---- dates -----------------------------------------------------------------------------------

void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    resultDate(ctx, OracleFormat::dateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

QDateTime truncDate(const QDateTime& dt, const QString& unit)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString u = unit.toUpper();
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return OracleFormat::dateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
    if (u.startsWith(u'Y') || u == "YEAR" || u.startsWith(QLatin1String("RR")))
        return OracleFormat::dateTime(QDate(d.year(), 1, 1), QTime(0, 0));
    if (u == "Q") return OracleFormat::dateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    if (u == "HH" || u == "HH24" || u == "HH12") return OracleFormat::dateTime(d, QTime(t.hour(), 0));
    if (u == "MI") return OracleFormat::dateTime(d, QTime(t.hour(), t.minute()));
    if (u == "D" || u == "DY" || u == "DAY") return OracleFormat::dateTime(d.addDays(-(d.dayOfWeek() % 7)), QTime(0, 0));
    return OracleFormat::dateTime(d, QTime(0, 0));
}

void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const bool hasUnit = argc > 1 && !isNull(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        if (auto dt = OracleFormat::parseIso(rawText(argv[0])))
            return resultDate(ctx, truncDate(*dt, hasUnit ? rawText(argv[1]) : QStringLiteral("DD")));
    const auto v = numberOf(ctx, argv[0]);
    if (!v) return resultError(ctx, kInvalidNumber);
    const double scale = std::pow(10.0, hasUnit ? sqlite3_value_int(argv[1]) : 0);
    resultNumber(ctx, std::trunc(*v * scale) / scale);
}

void round(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto v = numberOf(ctx, argv[0]);
    if (!v) return resultError(ctx, kInvalidNumber);
    resultNumber(ctx, roundTo(*v, argc > 1 && !isNull(argv[1]) ? sqlite3_value_int(argv[1]) : 0));
}

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto dt = dateOf(ctx, argv[0]);
    if (!dt) return resultError(ctx, kBadDate);
    const QDate d = dt->date();
    QDate moved = d.addMonths(sqlite3_value_int(argv[1]));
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

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    qint64 pos = qint64(sqlite3_value_double(argv[1]));
    if (pos == 0) pos = 1;
    if (pos < 0) pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) return sqlite3_result_null(ctx);
    if (argc < 3) return resultText(ctx, s.mid(pos - 1));
    const qint64 length = qint64(sqlite3_value_double(argv[2]));
    if (length < 1) return sqlite3_result_null(ctx);
    resultText(ctx, s.mid(pos - 1, length));
}

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]), sub = textOf(ctx, argv[1]);
    const int start = argc > 2 ? sqlite3_value_int(argv[2]) : 1;
    int occurrence = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
    if (start == 0 || occurrence < 1) return sqlite3_result_int(ctx, 0);
    qsizetype at = start > 0 ? start - 2 : s.size() + start + 1;
    while (occurrence-- > 0) {
        at = start > 0 ? s.indexOf(sub, at + 1) : s.lastIndexOf(sub, at - 1 < 0 ? -s.size() - 1 : at - 1);
        if (at < 0) return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int64(ctx, at + 1);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k])) return sqlite3_result_null(ctx);
    const QString s = textOf(ctx, argv[0]);
    const int width = sqlite3_value_int(argv[1]);
    const QString filler = argc > 2 ? textOf(ctx, argv[2]) : QStringLiteral(" ");
    if (width <= 0) return sqlite3_result_null(ctx);
    if (s.size() >= width) return resultText(ctx, s.left(width));
    QString fill;
    while (fill.size() < width - s.size()) fill += filler;
    fill.truncate(width - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QString s = textOf(ctx, argv[0]);
    if (isNull(argv[1])) return resultText(ctx, s);
    resultText(ctx, s.replace(textOf(ctx, argv[1]), argc > 2 ? textOf(ctx, argv[2]) : QString()));
}

void trimSides(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool front, bool back)
{
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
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
    sqlite3_result_int64(ctx, textOf(ctx, argv[0]).size());
}

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const auto a = numberOf(ctx, argv[0]), b = numberOf(ctx, argv[1]);
    if (!a || !b) return resultError(ctx, kInvalidNumber);
    resultNumber(ctx, *b == 0 ? *a : *a - *b * std::trunc(*a / *b));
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
        granted = expected.isEmpty() || expected == given;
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
    QStringList values;
    for (const ListaggRow& r : state->rows) values << r.value;
    resultText(ctx, values.join(state->separator));
    delete state;
    *slot = nullptr;
}

// ---- registration ----------------------------------------------------------------------------

using Scalar = void (*)(sqlite3_context*, int, sqlite3_value**);

struct ScalarFunction {
    const char* name;
    int args;  // -1: any number
    Scalar fn;
    bool deterministic;
};

const ScalarFunction kFunctions[] = {
    {"ORA_TO_DATE", -1, toDate, true},       {"ORA_IN_DATE", 1, toDate, true},
    {"ORA_TO_NUMBER", -1, toNumber, true},   {"ORA_IN_NUMBER", 1, toNumber, true},
    {"ORA_IN_TEXT", 1, inText, true},        {"ORA_CAST_TEXT", 2, castText, true},
    {"ORA_CAST_NUMBER", 2, castNumber, true}, {"ORA_TO_CHAR", -1, toChar, true},
    {"ORA_DATE_TEXT", 1, dateText, true},    {"ORA_PARAM_TEXT", 1, paramText, true},
    {"ORA_NVL", 2, nvl, true},               {"ORA_NVL2", 3, nvl2, true},
    {"ORA_DECODE", -1, decode, true},        {"ORA_CONCAT", -1, concat, true},
    {"ORA_SYSDATE", 0, sysdate, false},      {"ORA_TRUNC", -1, trunc, true},
    {"ORA_ROUND", -1, round, true},          {"ORA_ADD_MONTHS", 2, addMonths, true},
    {"ORA_LAST_DAY", 1, lastDay, true},      {"ORA_SUBSTR", -1, substr, true},
    {"ORA_INSTR", -1, instr, true},          {"ORA_LPAD", -1, lpad, true},
    {"ORA_RPAD", -1, rpad, true},            {"ORA_REPLACE", -1, replace, true},
    {"ORA_TRIM", -1, trim, true},            {"ORA_LTRIM", -1, ltrim, true},
    {"ORA_RTRIM", -1, rtrim, true},          {"ORA_UPPER", 1, upper, true},
    {"ORA_LOWER", 1, lower, true},           {"ORA_INITCAP", 1, initcap, true},
    {"ORA_LENGTH", 1, length, true},         {"ORA_MOD", 2, mod, true},
    {"ORA_USER", 0, user, false},            {"ORA_SESSION_SET", 2, sessionSet, false},
    {"ORA_SET_ROLE", 2, setRole, false},     {"RAISE_APPLICATION_ERROR", 2, raiseApplicationError, false},
};

// COUNT(DISTINCT x) OVER (...): SQLite's window functions take no DISTINCT, so the values of the
// frame are kept with their multiplicity and the frame's distinct count is their number.
struct DistinctCounts {
    std::map<QByteArray, int> counts;
};

// Equal values compare equal whatever their storage class (1 and 1.0), as in Oracle.
QByteArray distinctKey(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return "n" + QByteArray::number(sqlite3_value_double(v), 'g', 17);
    case SQLITE_BLOB:
        return "b" + QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return "t" + QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

DistinctCounts* distinctCounts(sqlite3_context* ctx, bool create)
{
    auto** slot = static_cast<DistinctCounts**>(sqlite3_aggregate_context(ctx, create ? sizeof(DistinctCounts*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new DistinctCounts;
    return *slot;
}

void countDistinctStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) return;
    DistinctCounts* state = distinctCounts(ctx, true);
    if (!state) return sqlite3_result_error_nomem(ctx);
    ++state->counts[distinctKey(argv[0])];
}

void countDistinctInverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    DistinctCounts* state = distinctCounts(ctx, false);
    if (!state || isNull(argv[0])) return;
    const auto it = state->counts.find(distinctKey(argv[0]));
    if (it != state->counts.end() && --it->second <= 0) state->counts.erase(it);
}

void countDistinctValue(sqlite3_context* ctx)
{
    const DistinctCounts* state = distinctCounts(ctx, false);
    sqlite3_result_int64(ctx, state ? sqlite3_int64(state->counts.size()) : 0);
}

void countDistinctFinal(sqlite3_context* ctx)
{
    countDistinctValue(ctx);
    if (auto** slot = static_cast<DistinctCounts**>(sqlite3_aggregate_context(ctx, 0))) {
        delete *slot;
        *slot = nullptr;
    }
}

void deleteSession(void* p) { delete static_cast<SessionContext*>(p); }

} // namespace

void OracleFunctions::registerAll(sqlite3* db, SessionContext* context)
{
    for (const ScalarFunction& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.args, flags, context, f.fn, nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "ORA_LISTAGG", -1, SQLITE_UTF8, context, nullptr, listaggStep, listaggFinal, nullptr);
    sqlite3_create_window_function(db, "ORA_COUNT_DISTINCT", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, context,
                                   countDistinctStep, countDistinctFinal, countDistinctValue, countDistinctInverse,
                                   nullptr);
    // Registered last: the connection deletes the session with this function (on close, or
    // when a later prepareConnection registers a fresh one).
    sqlite3_create_function_v2(db, "ORA_SESSION", 0, SQLITE_UTF8, context, user, nullptr, nullptr, deleteSession);
}

} // namespace data::dialect
