/*
 * Checks how numbers turn into text and back under the regional settings in force, with a comma as
 * decimal separator and a dot between thousands unless a test changes them. A parameterized table
 * feeds formatFloat a mask and a value and compares the whole text, while separate tests cover
 * many masks in turn, changed separators, fixed and grouped notation, and parsing. The settings
 * are shared state, so tests that change them go through a scoped object that puts the former ones
 * back. Parsing comes in two forms: one returns an empty optional on bad text, the other throws
 * ConvertError.
 */
#include "platform/text/convert_error.h"
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

namespace {

// One table row. Both strings are UTF-8 literals and become QString in the test body.
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<MaskCase> {};

// The generated test names carry just an index, so the streamed mask and value are what identify a
// failing row.
TEST_P(FormatFloatTest, FormatsByMaskWithBrazilianSeparators)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(text::formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
        << c.mask << " " << c.value;
}

// A mask has up to three sections split by semicolons: positive, negative and zero. The zero
// section is chosen after rounding: with 0.00;;"zero" the value -0.001 rounds to 0.00 and prints
// zero. An empty negative section falls back to the first one plus a minus sign, so 0.00; turns -5
// into -5,00. Rounding example: 1.005 is stored slightly below itself, its fifteen digits read
// 1.00500000000000, and two decimals then give 1,01.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatTest,
    ::testing::Values(
        // The report masks.
        MaskCase{"#,0;-#,0", 1234567, "1.234.567"}, MaskCase{"#,0;-#,0", -1234.4, "-1.234"},
        MaskCase{"#,0;-#,0", 0, "0"}, MaskCase{"#,0;-#,0", 999.5, "1.000"},
        MaskCase{"#,0.000;-#,0.000", 1234.5678, "1.234,568"},
        MaskCase{"#,0.000;-#,0.000", -0.0004, "0,000"}, // rounds to zero: no minus sign
        MaskCase{"#,0.00;-#,0.00", 2.675, "2,68"},      // half away from zero on decimal digits
        MaskCase{"#,0.00;-#,0.00", -2.675, "-2,68"},
        MaskCase{"#,0.00;-#,0.00", 0.5, "0,50"},
        MaskCase{",#0.00", 1234567.5, "1.234.567,50"}, MaskCase{",#0.00", -12, "-12,00"},
        MaskCase{",#0.00", 0.004, "0,00"},
        MaskCase{"000000", 42, "000042"}, MaskCase{"000000", 1234567, "1234567"},
        MaskCase{"0.00", 1234.5, "1234,50"}, MaskCase{"0.0", 0.05, "0,1"}, MaskCase{"0", 2.5, "3"},
        MaskCase{"0", -0.4, "0"},
        // The mask language beyond the report masks.
        MaskCase{"#", 0, ""}, MaskCase{"#.##", 0.5, ",5"}, MaskCase{"0.##", 3, "3"},
        MaskCase{"0.0#", 3.14159, "3,14"}, MaskCase{"0.0#", 3.1, "3,1"},
        MaskCase{"R$ #,0.00", 1500, "R$ 1.500,00"}, MaskCase{"0.00 'kg'", 2, "2,00 kg"},
        MaskCase{"0.00;(0.00)", -5, "(5,00)"}, MaskCase{"0.00;;\"zero\"", 0, "zero"},
        MaskCase{"0.00;;\"zero\"", -0.001, "zero"}, MaskCase{"0.00;", -5, "-5,00"},
        MaskCase{"000-000", 12345, "012-345"}, MaskCase{".00", 12.5, "12,50"},
        MaskCase{"", 12.5, "12,5"}, MaskCase{"#,##0", 1e15, "1.000.000.000.000.000"},
        // Fifteen significant digits first, then the mask's decimals: values stored just below
        // a half still round up, digits past the fifteenth are noise, and tiny or huge values
        // keep their magnitude.
        MaskCase{"0.00", 9.995, "10,00"}, MaskCase{"0.00", 1.005, "1,01"},
        MaskCase{"0.0000000000000000", 0.30000000000000004, "0,3000000000000000"},
        MaskCase{"0.00000000000000", 1.0000000000000002, "1,00000000000000"},
        MaskCase{"0", 999999999999999.5, "1000000000000000"}, MaskCase{"0", 9999999999999998.0, "10000000000000000"},
        MaskCase{"#,0", 123456789012345678.0, "123.456.789.012.346.000"},
        MaskCase{"0", 1e22, "10000000000000000000000"}, MaskCase{"0.000", 0.0005, "0,001"},
        MaskCase{"0.00", 5e-324, "0,00"},
        // Signs, zeros and literals around the digits.
        MaskCase{"R$ #,0.00", -1500, "-R$ 1.500,00"}, MaskCase{"0.00;(0.00);'zero'", -0.004, "zero"},
        MaskCase{"0.00;(#,0.00)", -1234567.891, "(1.234.567,89)"}, MaskCase{"0;-0;'-';'x'", 0, "-"},
        MaskCase{"0 'a;b'", 7, "7 a;b"}, MaskCase{"'#'0", 5, "#5"}, MaskCase{"\"0.0\" 0", 3, "0.0 3"},
        MaskCase{"0.##", 0.999, "1"}, MaskCase{"#.00", 0.995, "1,00"}, MaskCase{"#,#", 1234567, "1.234.567"},
        MaskCase{"#,##0.00", 999999.995, "1.000.000,00"}, MaskCase{"#,0", 123, "123"},
        MaskCase{"#,0", 1000, "1.000"}, MaskCase{"0.0", 0.25, "0,3"}, MaskCase{"0.0", -0.25, "-0,3"},
        MaskCase{"00000.0", -0.5, "-00000,5"}, MaskCase{"abc", 12, "abc"},
        // Short decimals and the values just past them: more decimals, or more than fifteen digits.
        MaskCase{"0.000000000", 0.123456789, "0,123456789"}, MaskCase{"0.00", 100000000000000.25, "100000000000000,00"},
        MaskCase{"0.00", 99999999999999.9, "99999999999999,90"}, MaskCase{"0.0000000", 0.0000001, "0,0000001"},
        MaskCase{"0.000000", 1234.5678905, "1234,567891"}, MaskCase{"#,0.00", 1500.75, "1.500,75"}));

TEST(FormatFloatTest, ManyMasksInTurnEachKeepTheirOwnAnswer)
{
    // More masks than are kept read, used in turn and again: each answer by its own mask.
    for (int round = 0; round < 3; ++round) {
        // Twelve masks, from no decimals to eleven. The later rounds ask for masks that were
        // pushed out in between, so a mix-up between kept masks would show as a wrong number of
        // decimals.
        for (int decimals = 0; decimals < 12; ++decimals) {
            const QString mask = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
            // The first dropped digit is a 4, so rounding never goes up and the expected text is
            // simply as many 4s as the mask has decimals: 0.000 gives 1,444.
            const QString expected = decimals == 0 ? QStringLiteral("1") : QStringLiteral("1,") + QString(decimals, u'4');
            EXPECT_EQ(text::formatFloat(mask, 1.444444444444), expected) << mask.toStdString();
        }
    }
}

TEST(FormatFloatTest, UsesTheSettingsInForce)
{
    text::RegionalSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    // In force until the end of the test, so both calls below see the changed separators.
    text::ScopedRegionalSettings scope(us);
    // The comma and dot in a mask are roles, not output characters: the same mask would give
    // -1.234,50 under the Brazilian settings.
    EXPECT_EQ(text::formatFloat(QStringLiteral("#,0.00;-#,0.00"), -1234.5), QStringLiteral("-1,234.50"));
    EXPECT_EQ(text::formatFixed(1234.5, 1), QStringLiteral("1234.5"));
}

TEST(FormatFloatTest, SettingsAreRestoredAfterScope)
{
    {
        text::RegionalSettings us;
        us.decimalSeparator = QLatin1Char('.');
        text::ScopedRegionalSettings scope(us);
    }
    // The inner block has ended and the scope's destructor has run, so the comma must be back.
    EXPECT_EQ(text::RegionalSettings::current().decimalSeparator, QLatin1Char(','));
}

TEST(FixedAndNumberNotationTest, GroupsOnlyInNumberNotation)
{
    EXPECT_EQ(text::formatFixed(1234567.5, 2), QStringLiteral("1234567,50"));
    EXPECT_EQ(text::formatNumber(1234567.5, 2), QStringLiteral("1.234.567,50"));
    // Rounding comes before grouping: -999.999 becomes -1000.00 first and so gains a thousands
    // separator.
    EXPECT_EQ(text::formatNumber(-999.999, 2), QStringLiteral("-1.000,00"));
    // A value that rounds to zero loses its minus sign here too.
    EXPECT_EQ(text::formatFixed(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(text::formatFixed(7, 0), QStringLiteral("7"));
}

TEST(ParseNumberTest, ReadsByRegionalSeparator)
{
    EXPECT_DOUBLE_EQ(text::parseNumber(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_DOUBLE_EQ(text::parseNumber(QStringLiteral("-0,25")), -0.25);
    EXPECT_DOUBLE_EQ(text::parseNumber(QStringLiteral("1,5E3")), 1500);
    EXPECT_DOUBLE_EQ(text::parseNumber(QStringLiteral(",5")), 0.5);
    // The thousands separator is refused on input, so a grouped text such as 1.234,5 cannot be
    // read back. An exponent needs digits, and a lone sign is no number.
    for (const char* bad : {"", "-", "12.5", "1.234,5", "1,2,3", "12a", "1e", "abc"})
        EXPECT_FALSE(text::tryParseNumber(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_THROW(text::parseNumber(QStringLiteral("x")), text::ConvertError);
}

TEST(ParseIntegerTest, RefusesFractionsAndOverflow)
{
    EXPECT_EQ(text::parseInteger(QStringLiteral(" 42")), 42);
    EXPECT_EQ(text::parseInteger(QStringLiteral("-7")), -7);
    // A fraction is refused even when it is zero, and so is an exponent that would give a whole
    // number. The long row of nines does not fit 32 bits and is rejected instead of wrapping.
    for (const char* bad : {"1,5", "1.0", "", "+", "99999999999", "1e3"})
        EXPECT_FALSE(text::tryParseInteger(QString::fromLatin1(bad)).has_value()) << bad;
    // Caught by hand because the message is compared too; FAIL ends the test if nothing was
    // thrown.
    try {
        text::parseInteger(QStringLiteral("1,5"));
        FAIL();
    } catch (const text::ConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1,5' is not a valid integer value"));
    }
}

} // namespace
