/*
 * Builds the SQL text of the session functions that answer as Oracle does for dates and REMAINDER,
 * and decides which date units and format masks are accepted. The month, day and element arrays
 * are written into the function bodies as literals, so writing a date and reading one work from
 * the same tables. Both walk the format from left to right, take the first element of the list
 * that matches at the current position, and treat any other character as plain text. The date
 * functions and the remainder give null for a null argument, and unreadable input raises an
 * exception carrying Oracle's error number.
 */
#include "platform/data/dialect/postgres_date_functions.h"

#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

// The format elements, longest first, as the SQLite functions read them.
const char* const kElements = "ARRAY['SSSSS','SYEAR','YEAR','YYYY','RRRR','HH24','HH12','MONTH','SYYYY','YYY','DDD',"
                              "'DAY','MON','YY','RR','MM','DD','DY','HH','MI','SS','AM','PM','FM','IW','WW','Q','D',"
                              "'J','W','Y']";
// The position in the array is the month number, and the first three letters, different for each
// month, serve as MON. Ç takes two bytes in UTF-8, so the text goes through fromUtf8; read as
// Latin-1 it would become two characters.
const char* const kMonths = "ARRAY['JANEIRO','FEVEREIRO','MARÇO','ABRIL','MAIO','JUNHO','JULHO','AGOSTO','SETEMBRO',"
                            "'OUTUBRO','NOVEMBRO','DEZEMBRO']";
// Starts on Sunday because PostgreSQL's dow is 0 for Sunday, which makes dow + 1 the index. The
// first three letters, again all different, serve as DY and as the short names NEXT_DAY accepts.
const char* const kDays = "ARRAY['DOMINGO','SEGUNDA-FEIRA','TERÇA-FEIRA','QUARTA-FEIRA','QUINTA-FEIRA','SEXTA-FEIRA',"
                          "'SÁBADO']";

// SQL arrays count from 1, hence u[n + 1] and t[n / 10 - 1]: 24 takes t[1] and u[5]. Whole tens
// are tested before the hyphenated form, or 40 would come out as FORTY-ZERO. Outside 0 to 99 the
// subscript misses the arrays and the result is null, so a larger number has to be split first.
QString spelledNumber()
{
    // 0 to 99 in English words, in capitals (TWENTY-FOUR).
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_spelled_number(n int) RETURNS text LANGUAGE sql IMMUTABLE AS $$ "
        "SELECT CASE WHEN n < 20 THEN u[n + 1] WHEN n % 10 = 0 THEN t[n / 10 - 1] ELSE t[n / 10 - 1] || '-' || u[n % 10 + 1] END "
        "FROM (SELECT ARRAY['ZERO','ONE','TWO','THREE','FOUR','FIVE','SIX','SEVEN','EIGHT','NINE','TEN','ELEVEN','TWELVE',"
        "'THIRTEEN','FOURTEEN','FIFTEEN','SIXTEEN','SEVENTEEN','EIGHTEEN','NINETEEN'] AS u, "
        "ARRAY['TWENTY','THIRTY','FORTY','FIFTY','SIXTY','SEVENTY','EIGHTY','NINETY'] AS t) AS words $$");
}

// The order of the branches matters. Years below 100 go first, or year 5 would be read as ZERO
// THOUSAND FIVE; thousands go before hundreds, or 2000 would become TWENTY HUNDRED. 2010 fails the
// test for a thousand's first years (10 is not below 10) and gives TWENTY TEN. Both halves stay
// within 0 to 99 up to year 9999.
QString spelledYear()
{
    // A year as TO_CHAR's YEAR writes it: centuries and years apart (2024 TWENTY TWENTY-FOUR),
    // whole thousands and their first years as thousands (2005 TWO THOUSAND FIVE), other whole
    // centuries as hundreds (1900 NINETEEN HUNDRED).
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_spelled_year(y int) RETURNS text LANGUAGE sql IMMUTABLE AS $$ "
        "SELECT CASE WHEN y / 100 = 0 THEN pg_temp.ora_spelled_number(y % 100) "
        "WHEN y / 100 % 10 = 0 AND y % 100 < 10 THEN pg_temp.ora_spelled_number(y / 1000) || ' THOUSAND' "
        "|| CASE WHEN y % 100 > 0 THEN ' ' || pg_temp.ora_spelled_number(y % 100) ELSE '' END "
        "WHEN y % 100 = 0 THEN pg_temp.ora_spelled_number(y / 100) || ' HUNDRED' "
        "ELSE pg_temp.ora_spelled_number(y / 100) || ' ' || pg_temp.ora_spelled_number(y % 100) END $$");
}

// Each turn of the loop copies quoted text, copies one unknown character, or writes one element.
// Numeric elements that obey fill mode leave their value in num and their width in width, names go
// into x, and the rest append to o directly; the two tests after CASE then pad num or set the
// capitals of x. FM flips fm, so it affects only the elements after it, until the next FM. An
// opening quote without a closing one copies the rest of the format.
QString dateChar()
{
    // The first two letters of a name element choose its capitals: MONTH gives MARÇO, Month gives
    // Março, month gives março; SYEAR is judged from its second letter on. Only spelled years use
    // initcap, since SEGUNDA-FEIRA must become Segunda-feira. Names are padded to the longest one,
    // 9 for FEVEREIRO and 13 for SEGUNDA-FEIRA. The 12-hour clock is (h + 11) % 12 + 1, so hour 0
    // gives 12 and 15 gives 3. With search_path set to pg_catalog, the inner to_char is
    // PostgreSQL's own, and the spelling helper needs its pg_temp prefix.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_date_char(v timestamp, f text) RETURNS text LANGUAGE plpgsql IMMUTABLE "
        "SET search_path = pg_catalog AS $$ "
        "DECLARE elements text[] := %1; months text[] := %2; days text[] := %3; "
        "o text := ''; i int := 1; n int := length(f); e text; x text; q int; lc int; fm boolean := false; "
        "y int := extract(year FROM v)::int; mo int := extract(month FROM v)::int; d int := extract(day FROM v)::int; "
        "h int := extract(hour FROM v)::int; mi int := extract(minute FROM v)::int; "
        "s int := floor(extract(second FROM v))::int; dow int := extract(dow FROM v)::int; "
        "doy int := extract(doy FROM v)::int; num bigint; width int; "
        "BEGIN "
        "IF v IS NULL OR f IS NULL THEN RETURN NULL; END IF; "
        "WHILE i <= n LOOP "
        "IF substr(f, i, 1) = '\"' THEN q := strpos(substr(f, i + 1), '\"'); "
        "IF q = 0 THEN o := o || substr(f, i + 1); EXIT; END IF; "
        "o := o || substr(f, i + 1, q - 1); i := i + q + 1; CONTINUE; END IF; "
        "e := NULL; FOREACH x IN ARRAY elements LOOP "
        "IF upper(substr(f, i, length(x))) = x THEN e := x; EXIT; END IF; END LOOP; "
        "IF e IS NULL THEN o := o || substr(f, i, 1); i := i + 1; CONTINUE; END IF; "
        "x := substr(f, i + CASE WHEN e = 'SYEAR' THEN 1 ELSE 0 END, 2); "
        "lc := CASE WHEN left(x, 1) <> upper(left(x, 1)) THEN 2 WHEN right(x, 1) <> upper(right(x, 1)) THEN 1 ELSE 0 END; "
        "i := i + length(e); num := NULL; width := 0; x := NULL; "
        "CASE e "
        "WHEN 'FM' THEN fm := NOT fm; "
        "WHEN 'YYYY', 'RRRR', 'SYYYY' THEN o := o || lpad(y::text, 4, '0'); "
        "WHEN 'YYY' THEN o := o || lpad((y % 1000)::text, 3, '0'); "
        "WHEN 'YY', 'RR' THEN o := o || lpad((y % 100)::text, 2, '0'); "
        "WHEN 'Y' THEN o := o || (y % 10)::text; "
        "WHEN 'MM' THEN num := mo; width := 2; "
        "WHEN 'DD' THEN num := d; width := 2; "
        "WHEN 'DDD' THEN num := doy; width := 3; "
        "WHEN 'D' THEN o := o || (dow + 1)::text; "
        "WHEN 'HH24' THEN num := h; width := 2; "
        "WHEN 'HH', 'HH12' THEN num := (h + 11) % 12 + 1; width := 2; "
        "WHEN 'MI' THEN num := mi; width := 2; "
        "WHEN 'SS' THEN num := s; width := 2; "
        "WHEN 'AM', 'PM' THEN o := o || CASE WHEN h < 12 THEN 'AM' ELSE 'PM' END; "
        "WHEN 'Q' THEN o := o || ((mo - 1) / 3 + 1)::text; "
        "WHEN 'WW' THEN num := (doy - 1) / 7 + 1; width := 2; "
        "WHEN 'IW' THEN num := extract(week FROM v)::int; width := 2; "
        "WHEN 'W' THEN o := o || ((d - 1) / 7 + 1)::text; "
        "WHEN 'J' THEN num := to_char(v, 'J')::bigint; width := 7; "
        "WHEN 'SSSSS' THEN num := h * 3600 + mi * 60 + s; width := 5; "
        "WHEN 'YEAR', 'SYEAR' THEN x := pg_temp.ora_spelled_year(y); "
        "WHEN 'MONTH' THEN x := months[mo]; IF NOT fm THEN x := rpad(x, 9); END IF; "
        "WHEN 'MON' THEN x := left(months[mo], 3); "
        "WHEN 'DAY' THEN x := days[dow + 1]; IF NOT fm THEN x := rpad(x, 13); END IF; "
        "WHEN 'DY' THEN x := left(days[dow + 1], 3); "
        "END CASE; "
        "IF num IS NOT NULL THEN o := o || CASE WHEN fm THEN num::text ELSE lpad(num::text, width, '0') END; END IF; "
        "IF x IS NOT NULL THEN "
        "o := o || CASE lc WHEN 2 THEN lower(x) WHEN 1 THEN CASE WHEN e IN ('YEAR', 'SYEAR') THEN initcap(x) "
        "ELSE upper(left(x, 1)) || lower(substr(x, 2)) END ELSE x END; END IF; "
        "END LOOP; "
        "RETURN NULLIF(o, ''); END $$")
        .arg(QLatin1String(kElements), QString::fromUtf8(kMonths), QString::fromUtf8(kDays));
}

// Walks format and text together, i in the format and p in the text, until either ends. Elements
// the text does not reach keep their defaults: current year and month, day 1, midnight. So
// 2024-05-01 read by YYYY-MM-DD HH24:MI:SS is midnight of that day, while text left over after the
// format raises ORA-01861. Signs need not agree: a run of them in the format matches another run
// in the text, or nothing at all, so 20240501 reads by YYYY-MM-DD. Reading the current date makes
// the function STABLE, not IMMUTABLE.
QString toDate()
{
    // Full month names are tried before three-letter ones, or MAIO would leave its O unread. RR
    // picks the century around the current year: in 2024, 49 is 2049 and 50 is 1950. AM and PM are
    // applied after the loop because they may stand before the hour; 12 AM becomes 0 and 1 PM
    // becomes 13. The day is checked against the month's length there too, since in DD/MM/YYYY the
    // day is read before the month and year are known. Quoted format text skips as many characters
    // of the text without comparing them.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_to_date(t text, f text) RETURNS timestamp(0) LANGUAGE plpgsql STABLE "
        "SET search_path = pg_catalog AS $$ "
        "DECLARE elements text[] := %1; months text[] := %2; "
        "s text := btrim(t); p int := 1; i int := 1; e text; x text; q int; dg text; v int; k int; "
        "cur int := extract(year FROM localtimestamp)::int; yy int := cur; mo int := extract(month FROM localtimestamp)::int; "
        "dd int := 1; hh int := 0; mi int := 0; ss int := 0; pm int := -1; twelve boolean := false; "
        "nomatch text := 'ORA-01861: literal does not match format string'; "
        "BEGIN "
        "IF t IS NULL OR f IS NULL OR s = '' THEN RETURN NULL; END IF; "
        "WHILE i <= length(f) AND p <= length(s) LOOP "
        "IF substr(f, i, 1) = '\"' THEN q := strpos(substr(f, i + 1), '\"'); "
        "IF q = 0 THEN q := length(f) - i + 1; END IF; p := p + q - 1; i := i + q + 1; CONTINUE; END IF; "
        "e := NULL; FOREACH x IN ARRAY elements LOOP "
        "IF upper(substr(f, i, length(x))) = x THEN e := x; EXIT; END IF; END LOOP; "
        "IF e IS NULL THEN "
        "IF substr(s, p, 1) ~ '[[:alnum:]]' THEN "
        "IF substr(f, i, 1) ~ '[[:alnum:]]' THEN RAISE EXCEPTION '%', nomatch USING ERRCODE = '22007'; END IF; "
        "ELSE WHILE p <= length(s) AND substr(s, p, 1) !~ '[[:alnum:]]' LOOP p := p + 1; END LOOP; END IF; "
        "i := i + 1; "
        "WHILE i <= length(f) AND substr(f, i, 1) !~ '[[:alnum:]]' AND substr(f, i, 1) <> '\"' LOOP i := i + 1; END LOOP; "
        "CONTINUE; END IF; "
        "i := i + length(e); "
        "IF e = 'FM' THEN CONTINUE; END IF; "
        "IF e IN ('MON', 'MONTH') THEN v := NULL; "
        "FOR k IN 1..12 LOOP IF upper(substr(s, p, length(months[k]))) = months[k] THEN v := k; p := p + length(months[k]); EXIT; END IF; END LOOP; "
        "IF v IS NULL THEN FOR k IN 1..12 LOOP IF upper(substr(s, p, 3)) = left(months[k], 3) THEN v := k; p := p + 3; EXIT; END IF; END LOOP; END IF; "
        "IF v IS NULL THEN RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22007'; END IF; "
        "mo := v; CONTINUE; END IF; "
        "IF e IN ('AM', 'PM') THEN x := upper(substr(s, p, 2)); "
        "IF x NOT IN ('AM', 'PM') THEN RAISE EXCEPTION '%', nomatch USING ERRCODE = '22007'; END IF; "
        "pm := CASE WHEN x = 'PM' THEN 1 ELSE 0 END; p := p + 2; CONTINUE; END IF; "
        "IF e NOT IN ('YYYY', 'SYYYY', 'RRRR', 'YY', 'RR', 'MM', 'DD', 'HH24', 'HH', 'HH12', 'MI', 'SS') THEN "
        "RAISE EXCEPTION 'ORA-01821: date format not recognized (% in a date read from text)', e USING ERRCODE = '22007'; END IF; "
        "dg := substring(substr(s, p) FROM CASE WHEN e IN ('YYYY', 'SYYYY', 'RRRR') THEN '^[0-9]{1,4}' ELSE '^[0-9]{1,2}' END); "
        "IF dg IS NULL THEN RAISE EXCEPTION '%', nomatch USING ERRCODE = '22007'; END IF; "
        "v := dg::int; p := p + length(dg); "
        "IF e IN ('YYYY', 'SYYYY') THEN "
        "IF v < 1 THEN RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0' USING ERRCODE = '22008'; END IF; "
        "yy := v; "
        "ELSIF e = 'YY' THEN yy := cur / 100 * 100 + v; "
        "ELSIF e IN ('RR', 'RRRR') THEN "
        "yy := CASE WHEN length(dg) > 2 THEN v WHEN v < 50 THEN cur / 100 * 100 + CASE WHEN cur % 100 < 50 THEN 0 ELSE 100 END + v "
        "ELSE cur / 100 * 100 - CASE WHEN cur % 100 < 50 THEN 100 ELSE 0 END + v END; "
        "ELSIF e = 'MM' THEN IF v NOT BETWEEN 1 AND 12 THEN RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22008'; END IF; mo := v; "
        "ELSIF e = 'DD' THEN IF v NOT BETWEEN 1 AND 31 THEN "
        "RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month' USING ERRCODE = '22008'; END IF; dd := v; "
        "ELSIF e = 'HH24' THEN IF v > 23 THEN RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23' USING ERRCODE = '22008'; END IF; hh := v; "
        "ELSIF e IN ('HH', 'HH12') THEN IF v NOT BETWEEN 1 AND 12 THEN "
        "RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12' USING ERRCODE = '22008'; END IF; hh := v; twelve := true; "
        "ELSIF e = 'MI' THEN IF v > 59 THEN RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59' USING ERRCODE = '22008'; END IF; mi := v; "
        "ELSE IF v > 59 THEN RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59' USING ERRCODE = '22008'; END IF; ss := v; "
        "END IF; "
        "END LOOP; "
        "IF p <= length(s) OR (pm >= 0 AND NOT twelve AND hh > 12) THEN RAISE EXCEPTION '%', nomatch USING ERRCODE = '22007'; END IF; "
        "IF pm = 1 AND hh < 12 THEN hh := hh + 12; END IF; "
        "IF pm = 0 AND hh = 12 THEN hh := 0; END IF; "
        "IF dd > extract(day FROM make_date(yy, mo, 1) + interval '1 month' - interval '1 day') THEN "
        "RAISE EXCEPTION 'ORA-01839: date not valid for month specified' USING ERRCODE = '22008'; END IF; "
        "RETURN make_timestamp(yy, mo, dd, hh, mi, ss); END $$")
        .arg(QLatin1String(kElements), QString::fromUtf8(kMonths));
}

// Accepts the full name, the part before the hyphen or the first three letters: SEGUNDA-FEIRA,
// SEGUNDA or SEG, in either case. The result keeps the time of day of v.
QString nextDay()
{
    // The step is between 1 and 7 days, so asking for the weekday v already falls on gives a week
    // later: (0 + 6) % 7 + 1 = 7. From a Wednesday (4) to SEGUNDA (2) it is (2 - 4 + 6) % 7 + 1 =
    // 5. Adding 6 keeps the dividend from going negative, since PostgreSQL's % takes the
    // dividend's sign.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_next_day(v timestamp, name text) RETURNS timestamp(0) LANGUAGE plpgsql "
        "IMMUTABLE SET search_path = pg_catalog AS $$ "
        "DECLARE days text[] := %1; n text := upper(btrim(name)); k int; target int := 0; "
        "BEGIN IF v IS NULL OR name IS NULL THEN RETURN NULL; END IF; "
        "FOR k IN 1..7 LOOP IF n = days[k] OR n = split_part(days[k], '-', 1) OR n = left(days[k], 3) THEN "
        "target := k; EXIT; END IF; END LOOP; "
        "IF target = 0 THEN RAISE EXCEPTION 'ORA-01846: not a valid day of the week' USING ERRCODE = '22023'; END IF; "
        "RETURN v + ((target - (extract(dow FROM v)::int + 1) + 6) % 7 + 1) * interval '1 day'; END $$")
        .arg(QString::fromUtf8(kDays));
}

// On the same day of the month the time of day is ignored. Otherwise the fraction may be negative:
// 1 March against 31 January, both at midnight, is 2 + (1 - 31) / 31, about 1.03.
QString monthsBetween()
{
    // Whole months for the same day of the month or two last days, else the days and the time of
    // day in months of 31 days.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_months_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE plpgsql "
        "IMMUTABLE SET search_path = pg_catalog AS $$ "
        "DECLARE months numeric; "
        "BEGIN IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF; "
        "months := (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b); "
        "IF extract(day FROM a) = extract(day FROM b) OR (a::date = (date_trunc('month', a) + interval '1 month - 1 day')::date "
        "AND b::date = (date_trunc('month', b) + interval '1 month - 1 day')::date) THEN RETURN months; END IF; "
        "RETURN months + (extract(day FROM a) - extract(day FROM b) "
        "+ (extract(epoch FROM a::time) - extract(epoch FROM b::time)) / 86400) / 31; END $$");
}

// Starts from the truncated quotient and moves it one away from zero when the rest is over half
// the divisor, or exactly half with an odd quotient. For 11 and 4, n goes from 2 to 3 and the
// result is -1; for 10 and 4 the tie leaves the even 2 and gives 2; for 6 and 4 it moves 1 to 2
// and gives -2.
QString remainder()
{
    // The direction comes from the signs of a and b, not from n, because n may be 0: for 3 and 4
    // it must still move to 1 and give -1.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION pg_temp.ora_remainder(a numeric, b numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE "
        "SET search_path = pg_catalog AS $$ "
        "DECLARE n numeric; r numeric; "
        "BEGIN IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF; "
        "IF b = 0 THEN RAISE EXCEPTION 'ORA-01476: divisor is equal to zero' USING ERRCODE = '22012'; END IF; "
        "n := div(a, b); r := a - b * n; "
        "IF 2 * abs(r) > abs(b) OR (2 * abs(r) = abs(b) AND mod(n, 2) <> 0) THEN n := n + sign(a) * sign(b); END IF; "
        "RETURN trim_scale(a - b * n); END $$");
}

} // namespace

QStringList PostgresDateFunctions::statements()
{
    // PostgreSQL checks the body of an SQL-language function when it is created, so spelledNumber
    // must come before spelledYear, which calls it. PL/pgSQL bodies look up the functions they
    // call only when they run.
    return {spelledNumber(), spelledYear(), dateChar(), toDate(), nextDay(), monthsBetween(), remainder()};
}

bool PostgresDateFunctions::isDateUnit(const QString& unit)
{
    static const QSet<QString> units = {"SYYYY", "YYYY", "YEAR", "SYEAR", "YYY", "YY", "Y", "RRRR", "RR", "Q", "MONTH",
                                        "MON", "MM", "RM", "WW", "IW", "W", "DDD", "DD", "J", "DAY", "DY", "D", "HH",
                                        "HH12", "HH24", "MI"};
    // The set holds capitals only, so the unit is trimmed and raised first; an empty unit is
    // refused.
    return units.contains(unit.trimmed().toUpper());
}

// Consumes the mask element by element and refuses it at the first letter or digit that starts
// none of them. DDD fails on its third D, and DDTH on the T, which PostgreSQL would take as an
// ordinal suffix. An empty mask passes.
bool PostgresDateFunctions::isPlainMask(const QString& format)
{
    // None of these is the beginning of another, so their order does not affect the match.
    static const QStringList numeric = {"YYYY", "HH24", "MM", "DD", "MI", "SS"};
    for (qsizetype i = 0; i < format.size();) {
        // Tested before the other signs, which are let through: PostgreSQL gives both of these
        // characters a meaning of their own in a format.
        if (format[i] == u'"' || format[i] == u'\\') return false;
        if (!format[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const auto element = std::find_if(numeric.begin(), numeric.end(), [&](const QString& e) {
            // Near the end of the mask mid returns a shorter piece, which equals no element, so a
            // lone trailing M is refused.
            return QStringView(format).mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0;
        });
        if (element == numeric.end()) return false;
        i += element->size();
    }
    return true;
}

} // namespace data::dialect
