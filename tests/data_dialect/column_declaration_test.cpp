// The column a declared type makes: its kind and, where the declaration gives them, precision,
// scale or length. Malformed sizes leave the column unsized rather than half read.
#include "platform/data/dialect/schema_catalog.h"

#include <gtest/gtest.h>

namespace {

using data::dialect::SchemaCatalog;
using Type = SchemaCatalog::Type;

// Passes declared-type strings to SchemaCatalog::columnOfDeclaration and checks the whole column
// that comes back, so a size read by mistake shows as surely as one missed. The rows cover blanks,
// letter case, the star precision, negative scales, and broken or surplus text after a size. No
// database is opened: the declaration text alone decides the result.
TEST(ColumnDeclaration, SizesAreReadOnlyFromWellFormedDeclarations)
{
    // Zero marks an absent precision or length. Scale is optional because zero is a real scale:
    // INTEGER gives 38 and 0, while bare NUMBER gives 0 and no scale.
    const struct {
        const char* declared;
        Type type;
        int precision;
        std::optional<int> scale;
        int length;
    } cases[] = {
        {"NUMBER(10,2)", Type::Number, 10, 2, 0},
        {"  number ( 15 , -3 )  ", Type::Number, 15, -3, 0},
        {"NUMBER(*,0)", Type::Number, 38, 0, 0},
        {"NUMERIC(12)", Type::Number, 12, 0, 0},
        {"DECIMAL(\t9 ,\n4)", Type::Number, 9, 4, 0},
        {"NUMBER", Type::Number, 0, std::nullopt, 0},
        {"INTEGER", Type::Number, 38, 0, 0},
        {"INT(11)", Type::Number, 38, 0, 0},
        {"SMALLINT", Type::Number, 38, 0, 0},
        {"FLOAT(10,2)", Type::Number, 0, std::nullopt, 0},
        {"NUMBER(10,)", Type::Number, 0, std::nullopt, 0},
        {"NUMBER(,2)", Type::Number, 0, std::nullopt, 0},
        {"NUMBER(10,2) X", Type::Number, 0, std::nullopt, 0},
        {"NUMBER(10-2)", Type::Number, 0, std::nullopt, 0},
        {"NUMBER 10,2)", Type::Number, 0, std::nullopt, 0},
        {"VARCHAR2(40)", Type::Text, 0, std::nullopt, 40},
        {"varchar2 ( 4000 )", Type::Text, 0, std::nullopt, 4000},
        {"CHAR(1)", Type::Text, 0, std::nullopt, 1},
        {"VARCHAR2(40,2)", Type::Text, 0, std::nullopt, 0},
        {"VARCHAR2(40 CHAR)", Type::Text, 0, std::nullopt, 0},
        {"TEXT", Type::Text, 0, std::nullopt, 0},
        {"DATE", Type::Date, 0, std::nullopt, 0},
        {"TIMESTAMP(6)", Type::Date, 0, std::nullopt, 0},
        {"BLOB", Type::Blob, 0, std::nullopt, 0},
        {"", Type::Unknown, 0, std::nullopt, 0},
    };
    // The trace names the declaration when a check fails, since the expected numbers alone would
    // not tell the rows apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const SchemaCatalog::Column col = SchemaCatalog::columnOfDeclaration(QStringLiteral("valor"), QString::fromUtf8(c.declared));
        // The name goes in as lower-case valor, so this also checks that it is folded to capitals.
        EXPECT_EQ(col.name, QStringLiteral("VALOR"));
        EXPECT_EQ(col.type, c.type);
        EXPECT_EQ(col.precision, c.precision);
        EXPECT_EQ(col.scale, c.scale);
        EXPECT_EQ(col.length, c.length);
    }
}

} // namespace
