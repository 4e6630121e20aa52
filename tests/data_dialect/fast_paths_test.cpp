// The fast paths give what the general code gives: TO_CHAR of dates and numbers with the format
// read once per statement, concatenation of plain text, and DECODE whose choice is fixed for the
// statement rewritten as CASE. Each is checked against the code it replaces.
#include "dialect_db.h"

#include "platform/data/dialect/oracle_format.h"
#include "platform/error/database_error.h"

#include "tests/support/temp_dir.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

// The TO_CHAR formatting as it was before it was compiled once per statement (commit 7c1eec1),
// kept word for word as the reference the faster code must match, with the elements added since
// (SSSSS, YEAR, IW, WW, J, W) written the same plain way, and numbers rounded in their written
// decimal form (fixedAsWritten), as Oracle rounds them.
namespace reference {

using data::dialect::NlsSettings;

const QStringList& monthNames()
{
    static const QStringList names = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                      "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return names;
}

const QStringList& monthAbbreviations()
{
    static const QStringList names = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    return names;
}

// Qt numbers Monday 1 to Sunday 7, so dayOfWeek() % 7 gives the index here: Sunday's 7 becomes 0,
// Thursday stays 4, and D adds 1 to it.
const QStringList& dayNames()  // Oracle's D: 1 = Sunday
{
    static const QStringList names = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                      "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
    return names;
}

// Format elements, longest first so that HH24 wins over HH and MONTH over MON.
const QStringList& dateElements()
{
    // matchElement takes the first hit, so an element must stand before each of its own prefixes:
    // DDD before DD before D, SSSSS before SS. DDDD therefore reads as DDD followed by D, and
    // YYYYY as YYYY followed by Y.
    static const QStringList e = {"SSSSS", "SYEAR", "YEAR", "YYYY", "RRRR", "HH24", "HH12", "MONTH", "SYYYY", "YYY",
                                  "DDD", "DAY", "MON", "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM",
                                  "FM", "IW", "WW", "Q", "D", "J", "W", "Y"};
    return e;
}

// Returns the element in its listed capitals, or empty when none starts at pos. Near the end of
// the format mid() gives a shorter text, which cannot equal a longer element.
QString matchElement(const QString& format, int pos)
{
    for (const QString& e : dateElements())
        if (format.mid(pos, e.size()).compare(e, Qt::CaseInsensitive) == 0) return e;
    return {};
}

// Month and day names follow the case of the element: MONTH, Month, month.
QString cased(const QString& name, const QString& element)
{
    // The first two letters decide: Month gives Março, mONTH gives março, and MONth keeps MARÇO.
    if (element.size() > 1 && element[0].isUpper() && element[1].isLower()) return name.left(1) + name.mid(1).toLower();
    if (element[0].isLower()) return name.toLower();
    return name;
}

// A year in English words: 2024 TWENTY TWENTY-FOUR, 2005 TWO THOUSAND FIVE, 1900 NINETEEN HUNDRED.
QString spelledYear(int year)
{
    static const QStringList units = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE",
                                      "TEN", "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN",
                                      "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
    static const QStringList tens = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
    // Serves 0 to 99: 24 gives TWENTY-FOUR and 30 just THIRTY. The two empty entries of tens are
    // never used, because numbers below 20 come from units.
    const auto words = [&](int n) {
        return n < 20 ? units[n] : tens[n / 10] + (n % 10 ? QStringLiteral("-") + units[n % 10] : QString());
    };
    const int high = year / 100, low = year % 100;
    if (high == 0) return words(low);
    // Tested before low == 0, so 2000 gives TWO THOUSAND and not TWENTY HUNDRED. 2010 has low 10
    // and falls through to TWENTY TEN; 1905 gives NINETEEN FIVE.
    if (high % 10 == 0 && low < 10) return words(high / 10) + QStringLiteral(" THOUSAND") + (low ? QStringLiteral(" ") + words(low) : QString());
    if (low == 0) return words(high) + QStringLiteral(" HUNDRED");
    return words(high) + QStringLiteral(" ") + words(low);
}

QString padded(int value, int width, bool fillMode)
{
    // fillMode true turns the padding off: 5 at width 2 gives 5, otherwise 05.
    return fillMode ? QString::number(value) : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Walks the format once from left to right. At each position a quoted part is copied, an element
// is replaced by its value, and any other character goes out as it is.
QString formatDate(const QDateTime& dt, const QString& format)
{
    QString out;
    bool fillMode = false;
    const QDate d = dt.date();
    const QTime t = dt.time();
    int f = 0;
    while (f < format.size()) {
        if (format[f] == u'"') {
            // Without a closing quote the rest of the format is literal, so "sem fim prints sem
            // fim; an empty pair prints nothing.
            const qsizetype close = format.indexOf(u'"', f + 1);
            out += format.mid(f + 1, (close < 0 ? format.size() : close) - f - 1);
            f = close < 0 ? int(format.size()) : int(close) + 1;
            continue;
        }
        const QString element = matchElement(format, f);
        if (element.isEmpty()) {
            // One UTF-16 unit at a time, so an emoji passes as its two halves in order. A.M. comes
            // out unchanged, since neither A. nor M. begins an element.
            out += format[f++];
            continue;
        }
        const QString spelled = format.mid(f, element.size());
        f += element.size();
        const QString e = element.toUpper();
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        // FM is a switch: in FMDD/FMMM/YYYY the second one turns padding on again, so 5 February
        // 2026 gives 5/02/2026. YYYY, YYY and YY pass false to padded() and keep their zeros under
        // FM.
        if (e == "FM") fillMode = !fillMode;
        else if (e == "YYYY" || e == "RRRR" || e == "SYYYY") out += padded(d.year(), 4, false);
        else if (e == "YYY") out += padded(d.year() % 1000, 3, false);
        else if (e == "YY" || e == "RR") out += padded(d.year() % 100, 2, false);
        else if (e == "Y") out += QString::number(d.year() % 10);
        else if (e == "MM") out += padded(d.month(), 2, fillMode);
        else if (e == "MONTH") {
            const QString name = cased(monthNames()[d.month() - 1], spelled);
            // Padded to 9, the length of FEVEREIRO, the longest month name.
            out += fillMode ? name : name.leftJustified(9);
        } else if (e == "MON") out += cased(monthAbbreviations()[d.month() - 1], spelled);
        else if (e == "DD") out += padded(d.day(), 2, fillMode);
        else if (e == "DDD") out += padded(d.dayOfYear(), 3, fillMode);
        else if (e == "D") out += QString::number(d.dayOfWeek() % 7 + 1);
        else if (e == "DAY") {
            const QString name = cased(dayNames()[d.dayOfWeek() % 7], spelled);
            // Padded to 13, the length of SEGUNDA-FEIRA, the longest day name.
            out += fillMode ? name : name.leftJustified(13);
        } else if (e == "DY") out += cased(dayNames()[d.dayOfWeek() % 7].left(3), spelled);
        else if (e == "HH24") out += padded(t.hour(), 2, fillMode);
        else if (e == "HH" || e == "HH12") out += padded(hour12, 2, fillMode);
        else if (e == "MI") out += padded(t.minute(), 2, fillMode);
        else if (e == "SS") out += padded(t.second(), 2, fillMode);
        else if (e == "AM" || e == "PM") out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (e == "Q") out += QString::number((d.month() - 1) / 3 + 1);
        else if (e == "WW") out += padded((d.dayOfYear() - 1) / 7 + 1, 2, fillMode);
        else if (e == "IW") out += padded(d.weekNumber(), 2, fillMode);
        else if (e == "W") out += QString::number((d.day() - 1) / 7 + 1);
        else if (e == "J") out += padded(int(d.toJulianDay()), 7, fillMode);
        else if (e == "SSSSS") out += padded(t.msecsSinceStartOfDay() / 1000, 5, fillMode);
        else if (e == "YEAR" || e == "SYEAR") {
            // The S of SYEAR is dropped first, so that the case is read from the YEAR part.
            // cased() capitalises only the first letter, giving Twenty twenty-four for 2024; the
            // loop below then raises the letter after each space or hyphen to give Twenty
            // Twenty-Four.
            QString words = cased(spelledYear(d.year()), e == "SYEAR" ? spelled.mid(1) : spelled);
            if (words != words.toUpper() && words != words.toLower())  // Year: each word capitalised
                for (qsizetype k = 1; k < words.size(); ++k)
                    if (words[k - 1] == u' ' || words[k - 1] == u'-') words[k] = words[k].toUpper();
            out += words;
        }
    }
    return out;
}

// The magnitude with `frac` decimals, rounded half up in its written form (15 significant
// digits) where that form has more decimals: 1.005 gives 1.01.
QString fixedAsWritten(double m, int frac)
{
    // Zero and non-finite values have no digits to round, and the slicing below relies on the
    // shape d.dddddddddddddde+XX, which inf and nan lack.
    if (!std::isfinite(m) || m == 0) return QString::number(m, 'f', frac);
    // Trace for 1.005 and frac 2: digits is 100500000000000, exponent 0, trimmed 1005, so the
    // written form has 3 decimals. keep is 3, the kept digits are 100, the next digit 5 rounds
    // them to 101, and the point goes back in as 1.01.
    const QString e = QString::number(m, 'e', 14);  // d.dddddddddddddde+XX
    const QString digits = e.left(16).remove(u'.');
    const int exponent = e.mid(17).toInt();
    QString trimmed = digits;
    while (trimmed.size() > 1 && trimmed.endsWith(u'0')) trimmed.chop(1);
    // When the written form fits in frac decimals, Qt's fixed output serves: 1234.5 with frac 2
    // gives 1234.50.
    if (std::max(0, int(trimmed.size()) - 1 - exponent) <= frac) return QString::number(m, 'f', frac);
    const int keep = exponent + 1 + frac;
    // The first digit lies more than one place beyond the last decimal, so the result is zero:
    // 0.005 with frac 0 has keep -2. With keep 0 the digit still counts: 0.005 with frac 2 keeps
    // nothing, rounds up on the 5 and gives 0.01.
    if (keep < 0) return QString::number(0.0, 'f', frac);
    QString kept = digits.left(keep);
    if (digits[keep] >= u'5') {
        // Carries through nines: 999.995 with frac 2 keeps 99999, which turns into 00000 with a 1
        // put in front, so the result is 1000.00.
        int k = int(kept.size()) - 1;
        while (k >= 0 && kept[k] == u'9') kept[k--] = u'0';
        if (k >= 0) kept[k] = QChar(kept[k].unicode() + 1);
        else kept.prepend(u'1');
    }
    kept = kept.rightJustified(frac + 1, u'0');
    return frac == 0 ? kept : kept.left(kept.size() - frac) + u'.' + kept.right(frac);
}

QString formatNumber(double value, const QString& formatIn, const NlsSettings& nls)
{
    QString format = formatIn.toUpper();
    // Taken from the whole format, FM included, plus one for the sign; it is used only to size the
    // row of # signs below, where FM takes its two characters off again.
    const int width = int(format.size()) + 1;
    const bool fillMode = format.startsWith(QLatin1String("FM"));
    // FM must go before the test for S, so that FMS999 is seen to begin with its sign.
    if (fillMode) format.remove(0, 2);
    bool leadingSign = false, trailingMinus = false;
    if (format.startsWith(u'S')) { leadingSign = true; format.remove(0, 1); }
    if (format.endsWith(QLatin1String("MI"))) { trailingMinus = true; format.chop(2); }
    else if (format.endsWith(u'S')) { trailingMinus = true; format.chop(1); }
    // D wins over a plain point. The index stays valid to the end because format is not changed
    // after this, and it later picks the session's decimal sign for D or a fixed point.
    qsizetype point = format.indexOf(u'D');
    if (point < 0) point = format.indexOf(u'.');
    const QString intFormat = point < 0 ? format : format.left(point);
    const QString fracFormat = point < 0 ? QString() : format.mid(point + 1);
    const int fracDigits = int(fracFormat.count(u'9') + fracFormat.count(u'0'));
    const int intSlots = int(intFormat.count(u'9') + intFormat.count(u'0'));

    const bool negative = value < 0;
    const QString fixed = fixedAsWritten(std::fabs(value), fracDigits);
    QString intDigits = fixed.section(u'.', 0, 0);
    QString fracText = fixed.section(u'.', 1, 1);
    if (intDigits == "0" && fracDigits > 0) intDigits.clear();  // .50, as Oracle writes it
    // Tested after rounding: 999.995 in 9999.99 still fits as 1000.00, while 1234.5 in 999 becomes
    // 1235 and gives four # signs.
    if (intDigits.size() > intSlots) return QString(fillMode ? width - 2 : width, u'#');

    // Empty places from the first 0 rightwards print 0, those left of it a space: 7 in 09 gives 07
    // after the sign place.
    const qsizetype firstZero = intFormat.indexOf(u'0');
    QString intOut;
    int digit = int(intDigits.size()) - 1;
    for (int k = int(intFormat.size()) - 1; k >= 0; --k) {
        const QChar c = intFormat[k];
        if (c == u'9' || c == u'0') {
            if (digit >= 0) intOut.prepend(intDigits[digit--]);
            else intOut.prepend(firstZero >= 0 && k >= firstZero ? u'0' : u' ');
        } else if (c == u'G' || c == u',') {
            // A separator shows only when a digit or a forced zero stands to its left: 123 in
            // 9,999 prints no comma, 123 in 0,000.00 prints 0,123.00.
            const bool digitsLeft = digit >= 0 || (firstZero >= 0 && k > firstZero);
            intOut.prepend(digitsLeft ? (c == u'G' ? nls.group : u',') : u' ');
        } else {
            intOut.prepend(c);
        }
    }
    // FM drops trailing zeros unless the fraction has a 0 place: 0.5 in FM990D99 keeps one
    // decimal, while in FM9G999D00 it keeps both.
    if (fillMode && fracFormat.count(u'0') == 0)
        while (fracText.endsWith(u'0')) fracText.chop(1);
    QString out = intOut;
    // The decimal sign is written even when FM has removed every decimal, so a whole number in
    // FM990D99 ends in it.
    if (point >= 0) out += (format[point] == u'D' ? nls.decimal : u'.') + fracText;
    // The sign takes the place just left of the first printed character.
    int firstPrinted = 0;
    while (firstPrinted < out.size() && out[firstPrinted] == u' ') ++firstPrinted;
    // For 7 in S999 out is two spaces and 7, and the plus goes right before the 7. Without a sign
    // element a positive number gets a space there, which is why 5 in 09 starts with one.
    if (leadingSign) out.insert(firstPrinted, negative ? u'-' : u'+');
    else if (!trailingMinus) out.insert(firstPrinted, negative ? u'-' : u' ');
    else out += negative ? u'-' : u' ';
    if (fillMode) out = out.trimmed();
    return out;
}

} // namespace reference

namespace {

using data::dialect::NlsSettings;
using data::dialect::OracleFormat;
using testsupport::DialectDb;

constexpr int kMaxText = 32767;

// What TO_CHAR gave before: the text, "<null>" for an empty one, or the error for a long one.
QString expectedCell(const QString& text)
{
    if (text.isEmpty()) return QStringLiteral("<null>");
    // Counted in UTF-8 bytes, not characters, so accented text reaches the limit sooner.
    if (text.toUtf8().size() > kMaxText) return QStringLiteral("ORA-06502");
    return text;
}

const QStringList& dateMasks()
{
    // Beside common masks the list holds changes of case, FM in pairs, runs such as MMMM and
    // MONTHMON that must be split, unclosed and empty quotes, and text outside ASCII, since these
    // are where two scanners could differ.
    static const QStringList masks = {
        "DD/MM/YYYY", "DD/MM/YYYY HH24:MI:SS", "HH24:MI", "YYYY-MM", "YYYYMMDD", "dd/mm/yyyy", "Dd/Mm/yYyY",
        "FMDD/MM/YYYY", "FMDD/FMMM/YYYY", "DD \"de\" MONTH \"de\" YYYY", "FMDD \"de\" Month \"de\" YYYY", "MON-YY",
        "mon", "DAY", "FMDAY", "Dy", "D", "DDD", "FMDDD", "Q", "Y", "YYY", "YY", "RR", "RRRR", "SYYYY", "HH",
        "HH12:MI AM", "hh12:mi pm", "FMHH12:FMMI:SS", "SS", "\"sem fim", "\"\"", "X", "ÇÃO DD", "DD\"ção\"MM",
        "J W IW", "MMMM", "YYYYY", "DDDD", "FM", "FMFM", "fmdd", "AM", "A.M.", "\"a\"\"b\"", "DD-MON-RR HH24:MI:SS",
        "ſS", "😀DD😀", "DDTH", "MONTHMON", "DAYDY", " ", "--"};
    return masks;
}

const QStringList& dates()
{
    // Chosen at edges: the first and last year, leap day, year ends, noon and midnight for the
    // 12-hour clock, and 7 and 8 February 2026, a Saturday and a Sunday, where D goes from 7 to 1.
    static const QStringList d = {"2026-02-05 08:09:10", "0001-01-01 00:00:00", "9999-12-31 23:59:59",
                                  "2024-02-29 12:00:00", "2023-12-31 00:00:00", "2024-12-31 23:59:59",
                                  "2026-03-01 00:00:00", "2026-02-28 23:59:59", "1999-07-04 13:05:09",
                                  "2026-02-01 11:59:59", "2026-02-07 00:00:01", "2026-02-08 12:30:00",
                                  // ISO text not as dates are stored: the general path.
                                  "2026-02-05", "2026-02-05T10:11", " 2026-02-05 10:11:12 ", "2026-02-05 10:11:12.345"};
    return d;
}

QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

class DialectFastPaths : public ::testing::Test {
protected:
    void SetUp() override { db = std::make_unique<DialectDb>(dir.file("db.sqlite")); }

    // Runs SQLite SQL as it stands, parameters bound in order (QString as text, int, double,
    // invalid as null); each value as its type's letter and text: "i:5", "r:2.5", "t:abc", "n".
    std::vector<QStringList> raw(const QString& sql, const QVariantList& params = {})
    {
        // Does not translate or throw: failures come back as rows, so a test can compare an error
        // like a value.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db->handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db->handle()));
            sqlite3_finalize(st);
            return {{QStringLiteral("prepare: ") + message + QStringLiteral(" [") + sql + u']'}};
        }
        for (int k = 0; k < params.size(); ++k) {
            const QVariant& v = params[k];
            // Only an invalid variant becomes NULL; an empty string is bound as empty text. That
            // is why the hand-written DECODE queries wrap parameters in NULLIF(?1,'').
            if (!v.isValid()) sqlite3_bind_null(st, k + 1);
            else if (v.typeId() == QMetaType::Int) sqlite3_bind_int64(st, k + 1, v.toInt());
            else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(st, k + 1, v.toDouble());
            else sqlite3_bind_text(st, k + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        std::vector<QStringList> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: row << QStringLiteral("n"); break;
                case SQLITE_INTEGER: row << QStringLiteral("i:") + text; break;
                case SQLITE_FLOAT: row << QStringLiteral("r:") + text; break;
                case SQLITE_TEXT: row << QStringLiteral("t:") + text; break;
                default: row << QStringLiteral("b:") + text; break;
                }
            }
            rows.push_back(row);
        }
        // Added after the rows already read, so a query that fails halfway differs from one that
        // ends early.
        if (rc != SQLITE_DONE) rows.push_back({QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db->handle()))});
        sqlite3_finalize(st);
        return rows;
    }

    // An Oracle statement translated (one statement), run with `params` bound by name.
    std::vector<QStringList> oracle(const QString& sql, const QMap<QString, QVariant>& params = {})
    {
        const QList<data::dialect::Statement> s = data::dialect::translate(sql, db->catalog());
        EXPECT_EQ(s.size(), 1);
        QVariantList values;
        // The translated text takes values by position, so the names listed for it are turned into
        // values in the same order; a name absent from params is bound as null.
        for (const QString& name : s.front().parameters) {
            QVariant v;
            for (auto it = params.begin(); it != params.end(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) v = it.value();
            values << v;
        }
        return raw(s.front().sql, values);
    }

    static std::string flat(const std::vector<QStringList>& rows)
    {
        QStringList out;
        for (const QStringList& r : rows) out << r.join(u',');
        return out.join(u'|').toStdString();
    }

    QString translated(const QString& sql) { return data::dialect::translate(sql, db->catalog()).front().sql; }

    testsupport::TempDir dir;
    std::unique_ptr<DialectDb> db;
};

TEST_F(DialectFastPaths, DateFormatsWriteWhatTheyWroteBefore)
{
    for (const QString& text : dates()) {
        const auto dt = OracleFormat::parseIso(text);
        ASSERT_TRUE(dt) << text.toStdString();
        for (const QString& mask : dateMasks())
            EXPECT_EQ(OracleFormat::formatDate(*dt, mask), reference::formatDate(*dt, mask))
                << text.toStdString() << " " << mask.toStdString();
    }
}

TEST_F(DialectFastPaths, ToCharOfDatesByAConstantOrAChangingFormatAsBefore)
{
    db->run(QStringLiteral("CREATE TABLE DATAS (K NUMBER, D VARCHAR2(40), M VARCHAR2(100))"));
    int k = 0;
    // One transaction for the whole fill; otherwise SQLite would commit each INSERT on its own.
    raw(QStringLiteral("BEGIN"));
    for (const QString& text : dates())
        for (const QString& mask : dateMasks())
            raw(QStringLiteral("INSERT INTO DATAS VALUES (%1, %2, %3)").arg(++k).arg(quoted(text), quoted(mask)));
    raw(QStringLiteral("COMMIT"));
    // One format per row: read again whenever it changes.
    QStringList got, expected;
    // Neighbouring rows carry different masks, so a format wrongly remembered from the previous
    // row would show up as a wrong cell.
    for (const QStringList& row : db->run(QStringLiteral("SELECT D, M, TO_CHAR(D, M) FROM DATAS ORDER BY K"))) {
        got << row.join(u'|');
        expected << QStringList{row[0], row[1], expectedCell(reference::formatDate(*OracleFormat::parseIso(row[0]), row[1]))}.join(u'|');
    }
    EXPECT_EQ(got, expected);
    // raw() reports a failed INSERT only in the rows it returns, which the loop above ignores;
    // this count shows that every pair went in.
    ASSERT_EQ(got.size(), dates().size() * dateMasks().size());
    // One format for the statement, literal or bound: read once.
    for (const QString& mask : dateMasks()) {
        QStringList byLiteral, byParameter, want;
        // The mask X occurs once in dateMasks(), so M = 'X' picks one row for each date, and one
        // mask is applied to all dates in one statement.
        for (const QStringList& row : db->run(QStringLiteral("SELECT D, TO_CHAR(D, %1) FROM DATAS WHERE M = 'X' ORDER BY K").arg(quoted(mask))))
            byLiteral << row[1], want << expectedCell(reference::formatDate(*OracleFormat::parseIso(row[0]), mask));
        for (const QStringList& row : db->run(QStringLiteral("SELECT TO_CHAR(D, :M) FROM DATAS WHERE M = 'X' ORDER BY K"), {{"M", mask}}))
            byParameter << row[0];
        EXPECT_EQ(byLiteral, want) << mask.toStdString();
        EXPECT_EQ(byParameter, want) << mask.toStdString();
    }
}

TEST_F(DialectFastPaths, ToCharOfTextThatIsNoDateIsStillANumberOrAnError)
{
    // Stored-looking text that is no date falls to the number path, as before.
    EXPECT_TRUE(db->error(QStringLiteral("SELECT TO_CHAR('2026-02-30 00:00:00', 'DD/MM/YYYY') FROM DUAL")).startsWith("ORA-01722"));
    EXPECT_TRUE(db->error(QStringLiteral("SELECT TO_CHAR('0000-01-01 00:00:00', 'DD/MM/YYYY') FROM DUAL")).startsWith("ORA-01722"));
    EXPECT_TRUE(db->error(QStringLiteral("SELECT TO_CHAR('2026-02-05 24:00:00', 'DD/MM/YYYY') FROM DUAL")).startsWith("ORA-01722"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT TO_CHAR('12', '000') FROM DUAL")), " 012");
    // A format that writes more than Oracle's longest text is refused as before.
    EXPECT_TRUE(db->error(QStringLiteral("SELECT TO_CHAR(TO_DATE('05/02/2026'), RPAD('MONTH', 20000, 'MONTH')) FROM DUAL"))
                    .startsWith("ORA-06502"));
    // 32764 characters are 8191 times YYYY, which write four digits each; MM adds two, so 32766
    // stays just within 32767. In the check above, 4000 times MONTH at nine letters each gives
    // 36000 and fails.
    EXPECT_EQ(db->value(QStringLiteral("SELECT LENGTH(TO_CHAR(TO_DATE('05/02/2026'), RPAD('YYYY', 32764, 'YYYY') || 'MM')) FROM DUAL")),
              "32766");
    EXPECT_EQ(db->value(QStringLiteral("SELECT TO_CHAR(TO_DATE('05/02/2026'), '\"\"') FROM DUAL")), "<null>");
}

const QList<double>& numbers()
{
    // Includes halves that must round up (0.5, 2.5, 1.005), a product that is 434.99999999999994
    // in binary but reads 435 at 15 digits, 999.995, which gains a digit, and infinities and NaN.
    // -0.0 is not below 0, so it prints without a minus.
    static const QList<double> v = {0, -0.0, 1, -1, 7, 12, 123, -123, 1234.5, -1234.5, 0.5, -0.5, 0.25, 0.005,
                                    999.995, 1e15, 1e15 - 1, -(1e15 - 1), 123456789012345.0, 1e20, 9.87654321e-7,
                                    2.5, 3.5, 1.005, 4.35 * 100, 1.0 / 3, 9007199254740993.0, 1e300,
                                    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
    return v;
}

const QStringList& numberMasks()
{
    // The long fractions ask for more decimals than a double holds, fm9g999d00 checks that case
    // does not matter, and ß99 turns into SS99 in capitals, which must not pass for a sign
    // element.
    static const QStringList m = {"09", "00", "999", "9999.99", "FM9G999D00", "FM990D99", "S999", "999S", "999MI",
                                  "9,999", "0,000.00", "G999", "99D9", ".99", "D99", "0", "9", "FM9", "FM", "S", "MI",
                                  "L999", "$9,999.99", "9.9EEEE", "999X", "fm9g999d00", "ß99", "99ß", "XXXX", "9 9 9",
                                  "R$ 999G990D00", "FM00000", "0000000000000000000", "9D" + QString(30, u'9'),
                                  "FM9D" + QString(70, u'9'), "99€", "FM 999 ", "S0", "FM999MI", "FMS999", "999G999G999"};
    return m;
}

TEST_F(DialectFastPaths, NumberFormatsWriteWhatTheyWroteBefore)
{
    const NlsSettings comma;
    NlsSettings point;
    point.decimal = u'.';
    point.group = u',';
    NlsSettings other;
    other.decimal = QChar(0x066B);  // Arabic decimal separator
    other.group = QChar(0x00A0);    // no-break space
    // Models with elements Oracle does not know are refused; L and X write the currency and
    // hexadecimal digits (the backend tests show them).
    const QStringList refused = {"9.9EEEE", "999X", "ß99", "99ß", "9 9 9", "R$ 999G990D00", "99€", "FM 999 "};
    // Kept out of both branches below: this test neither compares these nor expects them to be
    // refused.
    const QStringList written = {"L999", "XXXX"};
    for (const NlsSettings& nls : {comma, point, other})
        for (double v : numbers())
            for (const QString& mask : numberMasks()) {
                if (refused.contains(mask)) {
                    EXPECT_THROW(OracleFormat::formatNumber(v, mask, nls), data::DatabaseError) << mask.toStdString();
                } else if (!written.contains(mask)) {
                    EXPECT_EQ(OracleFormat::formatNumber(v, mask, nls), reference::formatNumber(v, mask, nls))
                        << v << " " << mask.toStdString() << " " << QString(nls.decimal).toStdString();
                }
            }
}

TEST_F(DialectFastPaths, ToCharOfNumbersAndDatesInOneColumnAsBefore)
{
    db->run(QStringLiteral("CREATE TABLE VALORES (K NUMBER, V)"));  // V keeps each value as it is given
    // Whole and decimal numbers, numeric text and dates in one column, so that one format serves both.
    raw(QStringLiteral("INSERT INTO VALORES VALUES (1, 5), (2, -12), (3, 2.5), (4, '7'), (5, '1,25'), (6, '2026-02-05 08:09:10'), "
                       "(7, 1234567), (8, NULL), (9, ''), (10, 0), (11, '2026-02-05')"));
    // Pairs of K and the number that V must be read as: text '7' as 7 and '1,25' as 1.25. Dates
    // (6, 11) and nulls (8, 9) have no entry.
    const std::pair<int, double> numeric[] = {{1, 5}, {2, -12}, {3, 2.5}, {4, 7}, {5, 1.25}, {7, 1234567}, {10, 0}};
    // A date model is no number model (ORA-01481 for the numbers); the date row takes each.
    for (const QString& mask : {QStringLiteral("DD/MM/YYYY"), QStringLiteral("YYYY")}) {
        const auto dt = OracleFormat::parseIso(QStringLiteral("2026-02-05 08:09:10"));
        EXPECT_EQ(db->value(QStringLiteral("SELECT TO_CHAR(V, %1) FROM VALORES WHERE K = 6").arg(quoted(mask))),
                  expectedCell(reference::formatDate(*dt, mask)));
        EXPECT_THROW(db->value(QStringLiteral("SELECT TO_CHAR(V, %1) FROM VALORES WHERE K = 1").arg(quoted(mask))),
                     data::DatabaseError);
    }
    for (const QString& mask : {QStringLiteral("09"), QStringLiteral("FM9G999D00"), QStringLiteral("S999")}) {
        const auto rows = db->run(QStringLiteral("SELECT K, TO_CHAR(V, %1) FROM VALORES WHERE K <> 6 AND K <> 11 ORDER BY K").arg(quoted(mask)));
        QStringList got, want;
        for (const auto& r : rows) got << r.join(u'=');
        for (const auto& [key, value] : numeric) {
            want << QStringLiteral("%1=%2").arg(key).arg(expectedCell(reference::formatNumber(value, mask, NlsSettings())));
            // Rows 8 and 9, null and empty, come between 7 and 10 in the query's order, so their
            // cells are put in here.
            if (key == 7) want << QStringLiteral("8=<null>") << QStringLiteral("9=<null>");
        }
        EXPECT_EQ(got, want) << mask.toStdString();
        const auto dt = OracleFormat::parseIso(QStringLiteral("2026-02-05 08:09:10"));
        // A date under a number model is formatted as a date: in FM9G999D00 FM is the switch, D
        // the weekday 5 for Thursday, and the rest literal, giving 9G999500.
        EXPECT_EQ(db->value(QStringLiteral("SELECT TO_CHAR(V, %1) FROM VALORES WHERE K = 6").arg(quoted(mask))),
                  expectedCell(reference::formatDate(*dt, mask)));
    }
    // A date and numbers under one constant format in one statement.
    const auto day = *OracleFormat::parseIso(QStringLiteral("2026-02-05"));
    const QString fm = QStringLiteral("FM9999");
    // Rows alternate between number and date, so one format must serve both: 5 gives 5, the dates
    // give 9999, and 1234567 has seven digits for four places and gives #####.
    EXPECT_EQ(db->run(QStringLiteral("SELECT TO_CHAR(V, 'FM9999') FROM VALORES WHERE K IN (1, 6, 7, 11) ORDER BY K")),
              (std::vector<QStringList>{{reference::formatNumber(5, fm, NlsSettings())}, {reference::formatDate(day, fm)},
                                        {reference::formatNumber(1234567, fm, NlsSettings())}, {reference::formatDate(day, fm)}}));
}

TEST_F(DialectFastPaths, ConcatenationGivesWhatItGaveBefore)
{
    // raw() returns an error as a cell too, so values and errors are both compared as text.
    const auto value = [&](const char* sql) { return raw(QString::fromUtf8(sql)).front().front(); };
    EXPECT_EQ(value("SELECT ORA_CONCAT('a', 1, NULL, '', -9223372036854775808, 'b')"), "t:a1-9223372036854775808b");
    EXPECT_EQ(value("SELECT ORA_CONCAT(NULL, '')"), "n");
    EXPECT_EQ(value("SELECT ORA_CONCAT()"), "n");
    EXPECT_EQ(value("SELECT ORA_CONCAT('a', 2.5)"), "t:a2,5");             // decimals by the session
    EXPECT_EQ(value("SELECT ORA_CONCAT('ação', 1)"), "t:ação1");            // not ASCII
    EXPECT_EQ(value("SELECT ORA_CONCAT('a', x'41')"), "t:aA");               // a blob reads as its text
    EXPECT_EQ(value("SELECT ORA_CONCAT('a', CAST(x'ff' AS TEXT))"), "t:a\uFFFD");  // bytes that are no UTF-8
    EXPECT_EQ(value("SELECT length(ORA_CONCAT('a', char(0), 'b'))"), "i:1");  // SQLite's length stops at the NUL
    EXPECT_EQ(value("SELECT length(CAST(ORA_CONCAT('a', char(0), 'b') AS BLOB))"), "i:3");
    // Oracle's longest text, in bytes, whether the characters are ASCII or not.
    EXPECT_EQ(value("SELECT length(ORA_CONCAT(printf('%.*c', 32766, 'a'), 'b'))"), "i:32767");
    // printf('%.*c', n, 'a') writes n letters, so 32766 + 1 bytes just fit above, and 32767 + 1
    // here is one too many.
    EXPECT_EQ(value("SELECT ORA_CONCAT(printf('%.*c', 32767, 'a'), 'b')"), "error: ORA-01489: result of string concatenation is too long");
    EXPECT_EQ(value("SELECT ORA_CONCAT(printf('%.*c', 32767, 'a'), NULL, '')").left(3), "t:a");
    // ã takes two bytes: 2 * 16383 + 1 = 32767, which fits. The expected size is 16384 characters
    // plus the prefix t: of raw(). One more ã, below, makes 32769 bytes.
    EXPECT_EQ(value("SELECT ORA_CONCAT(replace(printf('%.*c', 16383, 'a'), 'a', 'ã'), 'b')").size(), 2 + 16384);
    EXPECT_EQ(value("SELECT ORA_CONCAT(replace(printf('%.*c', 16384, 'a'), 'a', 'ã'), 'b')"),
              "error: ORA-01489: result of string concatenation is too long");
    EXPECT_EQ(value("SELECT ORA_CONCAT(printf('%.*c', 32767, 'a'), 'ã')"), "error: ORA-01489: result of string concatenation is too long");
}

// DECODE whose operand and search values are fixed for the statement runs as CASE; its results are
// those the registered DECODE gives for the same arguments, type included.
class DialectFixedDecode : public DialectFastPaths {
protected:
    void SetUp() override
    {
        DialectFastPaths::SetUp();
        db->run(QStringLiteral("CREATE TABLE T (K NUMBER PRIMARY KEY, N NUMBER, R NUMBER(10,2), S VARCHAR2(20), D DATE)"));
        // Written as they stand: nulls, empty text, numbers kept as text and text in a number column.
        raw(QStringLiteral("INSERT INTO T VALUES (1, 0, 1.5, 'a', '2026-02-05 00:00:00'), (2, 2, 2.0, '', NULL), "
                           "(3, NULL, NULL, NULL, '2026-02-28 23:59:59'), (4, '2', 0.0, '2', ''), (5, 'x', 2.5, '0', 'y'), "
                           "(6, 1, -1, ' 0 ', '2026-03-01 00:00:00')"));
    }

    const QList<QVariant>& parameterValues()
    {
        // The same number comes as int, double and several texts ('0', '0,0', ' 0 '), so that both
        // forms of DECODE are compared on how they match types. There are 16 values, so the
        // reversed pairing in expectSame never gives :P and :Q the same entry.
        static const QList<QVariant> v = {QVariant(), QString(), 0, 1, 2, -1, QStringLiteral("0"), QStringLiteral("0,0"),
                                          QStringLiteral(" 0 "), QStringLiteral("abc"), 2.5, QStringLiteral("2,5"),
                                          QStringLiteral("2"), QStringLiteral("x"), QStringLiteral("a"), 0.0};
        return v;
    }

    // The Oracle query (rewritten) against the SQLite query that calls the registered DECODE, for
    // every value of :P (and of :Q, the same values turned round).
    void expectSame(const char* oracleSql, const char* registeredSql)
    {
        const QString sql = QString::fromUtf8(oracleSql);
        // Without this check a query that was not rewritten would pass, because both sides would
        // then call the same function.
        EXPECT_TRUE(translated(sql).contains(QStringLiteral("ORA_DECODE_INDEX"))) << translated(sql).toStdString();
        const QList<QVariant>& values = parameterValues();
        size_t rows = 0;
        for (qsizetype k = 0; k < values.size(); ++k) {
            const QVariant p = values[k], q = values[values.size() - 1 - k];
            const auto got = oracle(sql, {{"P", p}, {"Q", q}});
            const auto want = raw(QString::fromUtf8(registeredSql), {p, q});
            EXPECT_EQ(flat(got), flat(want)) << oracleSql << " with :P = " << p.toString().toStdString() << " ("
                                             << p.typeName() << "), :Q = " << q.toString().toStdString();
            rows += want.size();
        }
        // Two empty results are equal, so at least one value must give rows for the comparison to
        // mean anything.
        EXPECT_GT(rows, 0u) << oracleSql;
    }
};

// The second text of each pair is written by hand for SQLite: NULLIF turns empty text into null,
// as Oracle does, and NULLS LAST follows Oracle's ascending order, since SQLite puts nulls first.
TEST_F(DialectFixedDecode, ChoosesAsTheRegisteredDecodeWithNullsEmptyTextAndTypes)
{
    // The benchmark's filter: all companies or one.
    expectSame("SELECT K, DECODE(NVL(:P, 0), 0, N, :P) FROM T ORDER BY K",
               "SELECT K, ORA_DECODE(ORA_NVL(NULLIF(?1,''), 0), 0, N, NULLIF(?1,'')) FROM T ORDER BY K");
    // With :P null, empty or 0 the condition becomes N = N, which keeps each row whose N is not
    // null, so row 3 drops out; with :P = 2 it becomes N = 2.
    expectSame("SELECT K FROM T WHERE N = DECODE(NVL(:P, 0), 0, N, :P) ORDER BY K",
               "SELECT K FROM T WHERE N = ORA_DECODE(ORA_NVL(NULLIF(?1,''), 0), 0, N, NULLIF(?1,'')) ORDER BY K");
    // DECODE counts two nulls as equal, unlike =, so a null :P chooses S.
    expectSame("SELECT K FROM T WHERE S = DECODE(:P, NULL, S, :P) ORDER BY K",
               "SELECT K FROM T WHERE S = ORA_DECODE(NULLIF(?1,''), NULL, S, NULLIF(?1,'')) ORDER BY K");
    expectSame("SELECT K FROM T WHERE R > DECODE(:P, 0, -5, :P) ORDER BY K",
               "SELECT K FROM T WHERE R > ORA_DECODE(NULLIF(?1,''), 0, -5, NULLIF(?1,'')) ORDER BY K");
    // Null and empty text as search values, no default, results of every type.
    expectSame("SELECT K, DECODE(:P, NULL, 'nulo', '', 'vazio', 0, S, 'abc', D, -1, R, 2.5, N, 'x', :Q) FROM T ORDER BY K",
               "SELECT K, ORA_DECODE(NULLIF(?1,''), NULL, 'nulo', NULL, 'vazio', 0, S, 'abc', D, -1, R, 2.5, N, 'x', NULLIF(?2,'')) "
               "FROM T ORDER BY K");
    // Also covers a search value that is itself a parameter, and a choice made among constants,
    // where only the result depends on :P.
    expectSame("SELECT DECODE(:P, 1, 'um', 2, 'dois', 'outro'), DECODE(:P, :Q, 1, 0), DECODE(1, 1, :P) FROM DUAL",
               "SELECT ORA_DECODE(NULLIF(?1,''), 1, 'um', 2, 'dois', 'outro'), ORA_DECODE(NULLIF(?1,''), NULLIF(?2,''), 1, 0), "
               "ORA_DECODE(1, 1, NULLIF(?1,''))");
    expectSame("SELECT K, DECODE(NVL(:P, 'x'), 'x', (S), NVL(:Q, N)) FROM T ORDER BY K",
               "SELECT K, ORA_DECODE(ORA_NVL(NULLIF(?1,''), 'x'), 'x', (S), ORA_NVL(NULLIF(?2,''), N)) FROM T ORDER BY K");
    // Grouping and ordering by the rewritten expression.
    expectSame("SELECT DECODE(:P, 0, S, 'x') G, COUNT(*) FROM T GROUP BY DECODE(:P, 0, S, 'x') ORDER BY DECODE(:P, 0, S, 'x')",
               "SELECT ORA_DECODE(NULLIF(?1,''), 0, S, 'x') G, COUNT(*) FROM T GROUP BY 1 ORDER BY 1 NULLS LAST");
    // Neither DECODE has a default, so each can give null, which the concatenation drops; with
    // nothing chosen the cell is just the bar.
    expectSame("SELECT K, DECODE(:P, 1, N, 2, R) || '|' || DECODE(:Q, 'a', S) FROM T ORDER BY K",
               "SELECT K, ORA_CONCAT(ORA_DECODE(NULLIF(?1,''), 1, N, 2, R), '|', ORA_DECODE(NULLIF(?2,''), 'a', S)) FROM T ORDER BY K");
}

TEST_F(DialectFixedDecode, OtherDecodesStayCallsOfTheRegisteredFunction)
{
    // The operand or a search value varies by row: no choice to make once.
    EXPECT_FALSE(translated(QStringLiteral("SELECT DECODE(N, 1, 'a', 'b') FROM T")).contains(QStringLiteral("CASE")));
    EXPECT_FALSE(translated(QStringLiteral("SELECT DECODE(:P, N, 'a', 'b') FROM T")).contains(QStringLiteral("CASE")));
    // A result that runs something: DECODE reads every argument, CASE only the chosen one.
    EXPECT_FALSE(translated(QStringLiteral("SELECT DECODE(:P, 1, TO_NUMBER(S), 0) FROM T")).contains(QStringLiteral("CASE")));
    // The default is not chosen, yet its TO_NUMBER('x') must still fail, which a CASE would skip.
    EXPECT_TRUE(db->error(QStringLiteral("SELECT DECODE(1, 1, 'a', TO_NUMBER('x')) FROM DUAL")).startsWith("ORA-01722"));
    EXPECT_TRUE(db->error(QStringLiteral("SELECT DECODE(1, 2) FROM DUAL")).startsWith("ORA-00938"));
    // A view is kept in the file: it calls only functions every version of the library registers.
    const auto view = data::dialect::translate(QStringLiteral("CREATE VIEW V_DECODE AS SELECT DECODE(1, 1, 'a', 'b') X FROM DUAL"),
                                               db->catalog());
    // Translation gives two statements here; the assertion guards view[1], which holds the view
    // itself.
    ASSERT_EQ(view.size(), 2);
    EXPECT_TRUE(view[1].sql.contains(QStringLiteral("ORA_DECODE(1, 1, 'a', 'b')"))) << view[1].sql.toStdString();
    // More arguments than SQLite takes are refused as before.
    QString many = QStringLiteral("SELECT DECODE(:P");
    // Each turn adds a search value and a result: 70 pairs and the operand make 141 arguments.
    for (int k = 0; k < 70; ++k) many += QStringLiteral(", %1, 'r%1'").arg(k);
    many += QStringLiteral(") FROM DUAL");
    EXPECT_FALSE(translated(many).contains(QStringLiteral("CASE")));
    EXPECT_FALSE(db->error(many).isEmpty());
}

TEST_F(DialectFastPaths, TruncOfADateBetweenDatesTakesTheWholeLastDay)
{
    db->run(QStringLiteral("CREATE TABLE R (K NUMBER, D DATE)"));
    // Stored through raw() so that the odd forms are kept as written; the number in row 10 is no
    // date and must not match.
    raw(QStringLiteral("INSERT INTO R VALUES (1, '2026-01-31 23:59:59'), (2, '2026-02-01 00:00:00'), (3, '2026-02-28 23:59:59'), "
                       "(4, '2026-03-01 00:00:00'), (5, '2026-02-10'), (6, ' 2026-02-11 10:00:00'), (7, '2026-02-12T08:00'), "
                       "(8, NULL), (9, ''), (10, 20260215)"));
    // Dates written otherwise than stored (5, 6, 7) still count, so a range on the stored text
    // (D >= '2026-02-01 00:00:00' AND D < '2026-03-01 00:00:00') would not give the same rows.
    std::vector<DialectDb::Row> want{{"2"}, {"3"}, {"5"}, {"6"}, {"7"}};
    // TRUNC turns row 3, at 23:59:59, into midnight of 28 February, which equals the upper bound,
    // so the last day counts in full; row 4 is already in March.
    EXPECT_EQ(db->run(QStringLiteral("SELECT K FROM R WHERE TRUNC(D) BETWEEN '01/02/2026' AND '28/02/2026' ORDER BY K")), want);
    EXPECT_EQ(db->run(QStringLiteral("SELECT K FROM R WHERE TRUNC(D) BETWEEN :A AND :B ORDER BY K"),
                      {{"A", "2026-02-01 00:00:00"}, {"B", "28/02/2026"}}),
              want);
    // Finds rows 2, 3, 5 and 7. Row 6 starts with a space, which sorts before any digit, so the
    // text comparison loses it.
    EXPECT_EQ(db->run(QStringLiteral("SELECT K FROM R WHERE D >= '2026-02-01 00:00:00' AND D < '2026-03-01 00:00:00' ORDER BY K")).size(), 4u);
}

} // namespace
