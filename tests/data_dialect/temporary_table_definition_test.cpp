// What a connection accepts from SYS_TEMP_TABLE: the translator's own CREATE of a temporary table
// and nothing else.
#include "platform/data/dialect/temporary_table_definition.h"

#include <gtest/gtest.h>

namespace {

using data::dialect::TemporaryTableDefinition;

// Feeds isValid a list of statements and expects true for a lone CREATE TEMP TABLE IF NOT EXISTS
// with a closed column list and nothing after it. A trailing semicolon, a second statement, an AS
// SELECT, a PARTITION clause or a missing IF NOT EXISTS each make it false, as does empty text.
TEST(TemporaryTableDefinition, OnlyOneCreateOfATemporaryTablePasses)
{
    const struct {
        // The whole text handed to isValid. Semicolons inside a comment or a string literal do not
        // count as the end of the statement. A DEFAULT may call ORA_SYSDATE, while pg_read_file
        // and a subselect are refused there.
        const char* ddl;
        bool valid;
    } cases[] = {
        {"CREATE TEMP TABLE IF NOT EXISTS ORVEL__CLAUSULA_IN (CHAVE NUMBER(10) NOT NULL, DATA DATE, CARACTER VARCHAR2(4000))", true},
        {"CREATE TEMP TABLE IF NOT EXISTS \"Lista\" (N numeric(15,2) DEFAULT 0 CHECK (N >= 0), D timestamp(0) DEFAULT ORA_SYSDATE())", true},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A NUMBER /* a comment; with a semicolon */, B VARCHAR2(5) DEFAULT 'a;b')", true},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A NUMBER); DELETE FROM ORVEL_FIS__EMPRESA", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A NUMBER);", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T AS SELECT * FROM ORVEL_FIS__EMPRESA", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A) AS SELECT 1", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A NUMBER DEFAULT (SELECT 1))", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A text DEFAULT pg_read_file('/etc/hostname'))", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A NUMBER) PARTITION BY RANGE (A)", false},
        {"CREATE TEMP TABLE IF NOT EXISTS T (A NUMBER", false},
        {"CREATE TABLE IF NOT EXISTS T (A NUMBER)", false},
        {"CREATE TEMP TABLE T (A NUMBER)", false},
        {"CREATE TEMP VIEW IF NOT EXISTS T AS SELECT 1", false},
        {"COPY (SELECT 1) TO PROGRAM 'id'", false},
        {"DELETE FROM ORVEL_FIS__EMPRESA", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ddl);
        EXPECT_EQ(TemporaryTableDefinition::isValid(QString::fromUtf8(c.ddl)), c.valid);
    }
}

} // namespace
