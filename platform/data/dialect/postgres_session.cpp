#include "platform/data/dialect/postgres_session.h"

#include "platform/data/dialect/postgres_date_functions.h"

#include "platform/data/dialect/schema_names.h"
#include "platform/data/dialect/sql_quote.h"
#include "platform/data/dialect/translator.h"
#include "platform/error/database_error.h"

#include <QRegularExpression>

namespace data::dialect {

QStringList PostgresSession::setupStatements()
{
    return QStringList{
        QStringLiteral("SET client_min_messages = warning"),
        QStringLiteral("SET search_path = public, oracle, pg_catalog"),
        QStringLiteral("SET datestyle = 'ISO, DMY'"),
        QStringLiteral("SET orafce.nls_date_format = 'DD/MM/YYYY'"),
        QStringLiteral("SET intervalstyle = 'postgres'"),
        // TO_CHAR's D and G write a point and a comma, which pg_temp.ora_to_char turns into the
        // session's characters: the server's own locale never shows.
        QStringLiteral("SET lc_numeric = 'C'"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS SESSION_STATE(NAME VARCHAR(128) PRIMARY KEY, VALUE TEXT)"),
        // A number joined with ||, as Oracle writes it: no trailing zeros, no 0 before the
        // decimal character, which is the session's (NLS_NUMERIC_CHARACTERS, a comma by default).
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_number_text(v numeric) RETURNS text LANGUAGE sql STABLE AS "
                       "$$ SELECT replace(regexp_replace(trim_scale(v)::text, '^(-?)0\\.', '\\1.'), '.', "
                       "COALESCE((SELECT NULLIF(left(S.VALUE, 1), '') FROM pg_temp.SESSION_STATE S "
                       "WHERE S.NAME = 'NLS_NUMERIC_CHARACTERS'), ',')) $$"),
        // Text read as a number, as Oracle reads it: the session's decimal character (text that
        // holds it and also a point is no number), or a point.
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_to_number(v text) RETURNS numeric LANGUAGE plpgsql STABLE AS "
                       "$$ DECLARE d text := COALESCE((SELECT NULLIF(left(S.VALUE, 1), '') FROM pg_temp.SESSION_STATE S "
                       "WHERE S.NAME = 'NLS_NUMERIC_CHARACTERS'), ','); t text := trim(v); "
                       "BEGIN IF t IS NULL OR t = '' THEN RETURN NULL; END IF; "
                       "IF d <> '.' THEN "
                       "IF strpos(t, '.') > 0 THEN RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02'; END IF; "
                       "t := replace(t, d, '.'); END IF; "
                       "IF t !~ '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?$' THEN "
                       "RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02'; END IF; "
                       "RETURN t::numeric; END $$"),
        // TO_NUMBER(text, format): group characters (G) and the currency (L, $) dropped, the
        // decimal character (D) read, and no more digits on either side than the format holds.
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_to_number(v text, f text) RETURNS numeric LANGUAGE plpgsql STABLE AS "
                       "$$ DECLARE c text := COALESCE((SELECT NULLIF(S.VALUE, '') FROM pg_temp.SESSION_STATE S "
                       "WHERE S.NAME = 'NLS_NUMERIC_CHARACTERS'), ',.'); d text := left(c, 1); g text := substr(c, 2, 1); "
                       "m text := regexp_replace(upper(f), '^FM', ''); t text := trim(v); w text; p int; "
                       "BEGIN IF t IS NULL OR t = '' OR f IS NULL THEN RETURN NULL; END IF; "
                       "IF strpos(m, 'G') > 0 THEN t := replace(t, g, ''); END IF; "
                       "IF strpos(m, ',') > 0 THEN t := replace(t, ',', ''); END IF; "
                       "IF strpos(m, 'L') > 0 THEN t := replace(t, 'R$', ''); END IF; "
                       "t := replace(t, '$', ''); "
                       "IF strpos(m, '.') > 0 AND strpos(m, 'D') = 0 THEN t := replace(t, '.', d); END IF; "
                       "p := GREATEST(strpos(m, 'D'), strpos(m, '.')); "
                       "w := regexp_replace(t, '[-+]', '', 'g'); "
                       "IF length(split_part(w, d, 1)) > length(regexp_replace(CASE WHEN p > 0 THEN left(m, p - 1) ELSE m END, '[^90]', '', 'g')) "
                       "OR length(CASE WHEN strpos(w, d) > 0 THEN split_part(w, d, 2) ELSE '' END) "
                       "> length(regexp_replace(CASE WHEN p > 0 THEN substr(m, p + 1) ELSE '' END, '[^90]', '', 'g')) THEN "
                       "RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02'; END IF; "
                       "RETURN pg_temp.ora_to_number(t); END $$"),
        // A product or quotient beyond what Oracle's NUMBER holds is an overflow. SQL, so that the
        // check is written into the statement instead of called for each row.
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_overflow() RETURNS numeric LANGUAGE plpgsql STABLE AS "
                       "$$ BEGIN RAISE EXCEPTION 'ORA-01426: numeric overflow' USING ERRCODE = '22003'; END $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_checked(v numeric) RETURNS numeric LANGUAGE sql STABLE AS "
                       "$$ SELECT CASE WHEN abs(v) < 1e126 OR v IS NULL THEN v ELSE pg_temp.ora_overflow() END $$"),
        // A value of any type read as a number: a number as it is, anything else as text.
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_number_of(v anyelement) RETURNS numeric LANGUAGE plpgsql STABLE AS "
                       "$$ BEGIN "
                       "IF pg_typeof(v) IN ('numeric'::regtype, 'bigint'::regtype, 'integer'::regtype, 'smallint'::regtype, "
                       "'double precision'::regtype, 'real'::regtype) THEN RETURN v::text::numeric; END IF; "
                       "RETURN pg_temp.ora_to_number(v::text); END $$"),
        // A value of any type written into a DATE column: text by the session's date order (or ISO).
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_date_of(v anyelement) RETURNS timestamp(0) LANGUAGE plpgsql STABLE AS "
                       "$$ BEGIN IF v IS NULL OR v::text = '' THEN RETURN NULL; END IF; RETURN v::text::timestamp(0); END $$"),
        // TO_CHAR(number, format) as Oracle writes it: X (hexadecimal), RN, L (the currency, R$),
        // D and G by the session's characters; a model with anything else is refused.
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_to_char(v numeric, f text) RETURNS text LANGUAGE plpgsql STABLE AS "
                       "$$ DECLARE c text; m text := upper(f); fm boolean := upper(f) LIKE 'FM%'; "
                       "b text; r text; "
                       "BEGIN IF v IS NULL OR f IS NULL OR f = '' THEN RETURN NULL; END IF; "
                       "b := CASE WHEN fm THEN substr(m, 3) ELSE m END; "
                       "IF b ~ '^0*X+$' THEN "
                       "IF round(v) < 0 OR round(v) >= 16::numeric ^ length(b) THEN RETURN repeat('#', length(b) + 1); END IF; "
                       "r := upper(to_hex(round(v)::bigint)); "
                       "IF b LIKE '0%' THEN r := lpad(r, length(b), '0'); END IF; "
                       "RETURN CASE WHEN fm THEN r ELSE lpad(r, length(b) + 1) END; END IF; "
                       "IF b = 'RN' THEN RETURN to_char(v, f); END IF; "
                       "IF b !~ '^S?[90.,DGL$]*(MI|S)?$' OR (b ~ '[DG]' AND b ~ '[.,]') THEN "
                       "RAISE EXCEPTION 'ORA-01481: invalid number format model (%)', f USING ERRCODE = '22023'; END IF; "
                       "r := to_char(v, replace(m, 'L', '\"R$\"')); "
                       "IF b ~ '[DG]' THEN c := COALESCE((SELECT NULLIF(S.VALUE, '') FROM pg_temp.SESSION_STATE S "
                       "WHERE S.NAME = 'NLS_NUMERIC_CHARACTERS'), ',.'); "
                       "r := translate(r, '.,', left(c, 1) || substr(c, 2, 1)); END IF; "
                       "RETURN r; END $$"),
        // A value joined with || whose type is known only when the statement runs (a bound
        // value, a function the dialect cannot type): a date by the session's format, a number as
        // above, anything else as its text. PL/pgSQL, so that the branch of another type is never
        // planned: an inlined CASE would fold 'abc'::numeric of a constant and fail.
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.ora_text(v anyelement) RETURNS text LANGUAGE plpgsql STABLE AS "
                       "$$ BEGIN "
                       "IF pg_typeof(v) IN ('timestamp'::regtype, 'date'::regtype) THEN "
                       "RETURN oracle.to_char(v::text::timestamp(0)); END IF; "
                       "IF pg_typeof(v) IN ('numeric'::regtype, 'bigint'::regtype, 'integer'::regtype, 'smallint'::regtype, "
                       "'double precision'::regtype, 'real'::regtype) THEN "
                       "RETURN pg_temp.ora_number_text(v::text::numeric); END IF; "
                       "RETURN v::text; END $$"),
    } + PostgresDateFunctions::statements();
}

QString PostgresSession::userStatement()
{
    return QStringLiteral("SELECT set_config('erp.user', $1, false)");
}

QString PostgresSession::temporaryTablesQuery()
{
    return QStringLiteral("SELECT NAME, DDL FROM SYS_TEMP_TABLE ORDER BY NAME");
}

QString PostgresSession::hasTemporaryTablesQuery()
{
    // A database the host never prepared has no SYS_TEMP_TABLE: then there are none.
    return QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class WHERE oid = to_regclass('public.sys_temp_table')");
}

QString PostgresSession::columnsQuery()
{
    return QStringLiteral(
        "SELECT upper(c.relname), upper(a.attname), format_type(a.atttypid, a.atttypmod) "
        "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
        "WHERE c.relkind IN ('r', 'v', 'p', 'm') AND a.attnum > 0 AND NOT a.attisdropped "
        "AND (c.relnamespace = 'public'::regnamespace OR c.relnamespace = pg_my_temp_schema()) "
        "ORDER BY c.relname, a.attnum");
}

QString PostgresSession::routinesQuery()
{
    return QStringLiteral("SELECT NAME, KIND, ARG_COUNT, BODY FROM SYS_ROUTINE ORDER BY NAME");
}

SchemaCatalog::Type PostgresSession::typeOfServerType(const QString& serverType)
{
    const QString t = serverType.toLower();
    if (t.startsWith(QLatin1String("numeric")) || t == QLatin1String("integer") || t == QLatin1String("bigint")
        || t == QLatin1String("smallint") || t.startsWith(QLatin1String("double")) || t == QLatin1String("real"))
        return SchemaCatalog::Type::Number;
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date") || t == QLatin1String("oracle.date"))
        return SchemaCatalog::Type::Date;
    if (t == QLatin1String("bytea"))
        return SchemaCatalog::Type::Blob;
    return SchemaCatalog::Type::Text;
}

void PostgresSession::fill(SchemaCatalog& catalog, const QList<QVariantList>& columns, const QList<QVariantList>& routines)
{
    QString table;
    std::vector<SchemaCatalog::Column> current;
    for (const QVariantList& row : columns) {
        if (row.value(0).toString() != table) {
            if (!table.isEmpty()) catalog.setTable(table, current);
            table = row.value(0).toString();
            current.clear();
        }
        current.push_back({row.value(1).toString(), typeOfServerType(row.value(2).toString())});
    }
    if (!table.isEmpty()) catalog.setTable(table, current);
    for (const QVariantList& row : routines) catalog.addRoutine(SchemaNames::map(row.value(0).toString()));
}

QString PostgresSession::routineFunction(const QVariantList& routine, const std::shared_ptr<SchemaCatalog>& catalog)
{
    const QString name = SchemaNames::map(routine.value(0).toString());
    const bool function = routine.value(1).toString().compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
    const int argCount = routine.value(2).toInt();
    const QList<Statement> statements = translateRoutineBody(routine.value(3).toString(), catalog);
    QStringList arguments;
    QString formatArguments;
    for (int k = 1; k <= argCount; ++k) {
        arguments << QStringLiteral("a%1 oracle.varchar2").arg(k);
        formatArguments += QStringLiteral(", a%1").arg(k);
    }
    static const QRegularExpression parameter(QStringLiteral(R"(\$(\d+)(?!\d))"));
    QString body;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const Statement& statement = statements.at(i);
        // format() reads % as its own: the statement's are doubled, then each $k becomes the
        // argument its name (:1, :2, ...) stands for, written as a literal.
        QString text = statement.sql;
        text.replace(u'%', QStringLiteral("%%"));
        QString written;
        qsizetype last = 0;
        for (auto it = parameter.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int position = statement.parameters.value(m.captured(1).toInt() - 1).toInt();
            if (position < 1 || position > argCount)
                throw DatabaseError(QStringLiteral("Routine %1: parameter :%2 is not one of its %3 arguments")
                                        .arg(name, statement.parameters.value(m.captured(1).toInt() - 1)).arg(argCount));
            written += text.mid(last, m.capturedStart() - last) + QStringLiteral("%%1$L").arg(position);
            last = m.capturedEnd();
        }
        written += text.mid(last);
        const bool result = function && i + 1 == statements.size();
        body += QStringLiteral("  EXECUTE format(%1%2)%3;\n").arg(quoteLiteral(written), formatArguments,
                                                                   result ? QStringLiteral(" INTO r") : QString());
    }
    return QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.%1(%2) RETURNS oracle.varchar2 LANGUAGE plpgsql AS $ora_routine$\n"
                          "DECLARE r oracle.varchar2;\nBEGIN\n%3  RETURN r;\nEND $ora_routine$")
        .arg(name, arguments.join(QStringLiteral(", ")), body);
}

} // namespace data::dialect
