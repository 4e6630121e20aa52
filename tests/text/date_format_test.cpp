/*
 * Checks the conversions between dates and text, and between dates and day numbers, against fixed
 * expected values. Formatting and parsing are tried with the default regional settings and again
 * under replaced ones, and text that is not a valid date must be refused. The last test covers
 * upper-casing that leaves accented letters alone.
 */
#include "platform/text/ascii.h"
#include "platform/text/convert_error.h"
#include "platform/text/date_format.h"
#include "platform/text/date_time_value.h"

#include <gtest/gtest.h>

namespace {

// Month 3 and minute 7 differ, so a format that confuses the two meanings of mm shows up; the
// one-digit day, month, minute and second show whether zeros are padded.
const QDateTime kSample(QDate(2024, 3, 5), QTime(14, 7, 9, 45));

TEST(FormatDateTimeTest, FormatsTheLibraryFormats)
{
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"},
        {"d/m/yy", "5/3/24"},
        {"hh:mm", "14:07"}, // minutes right after an hour
        {"dddd, d 'de' mmmm", "terça-feira, 5 de março"},
        {"ddddd", "05/03/2024"},
        {"c", "05/03/2024 14:07:09"},
        {"yyyymmdd zzz", "20240305 045"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::formatDateTime(QString::fromUtf8(c.format), kSample), QString::fromUtf8(c.expected))
            << c.format;
    // At midnight the time is left out altogether, unlike the "c" case above, which has a time to
    // show.
    EXPECT_EQ(text::dateTimeToText(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2024"));
}

TEST(FormatDateTimeTest, SeparatorsFollowTheSettings)
{
    text::RegionalSettings iso;
    iso.dateSeparator = QLatin1Char('-');
    // The slash in a format stands for the date separator in force, so this pattern gives
    // 2024-03-05 with dashes.
    iso.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    text::ScopedRegionalSettings scope(iso);
    EXPECT_EQ(text::dateToText(kSample.date()), QStringLiteral("2024-03-05"));
    EXPECT_EQ(text::parseDate(QStringLiteral("2024-03-05")), kSample.date());
}

TEST(ParseDateTest, ReadsDayMonthYear)
{
    EXPECT_EQ(text::parseDate(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
    // Two-digit years are placed in a century: 24 is read as 2024, but 99 as 1999. With no year at
    // all, the current one is used.
    EXPECT_EQ(text::parseDate(QStringLiteral("5/3/24")), QDate(2024, 3, 5));
    EXPECT_EQ(text::parseDate(QStringLiteral("5/3/99")), QDate(1999, 3, 5));
    EXPECT_EQ(text::parseDate(QStringLiteral("5/3")), QDate(QDate::currentDate().year(), 3, 5));
    // In turn: a day the month lacks, another separator and order, empty text, letters, one part
    // too many, and month 13.
    for (const char* bad : {"31/02/2024", "2024-03-05", "", "a/b/c", "1/2/3/4", "05/13/2024"})
        EXPECT_FALSE(text::tryParseDate(QString::fromLatin1(bad)).has_value()) << bad;
    // The same text that gives tryParseDate no value makes parseDate throw.
    EXPECT_THROW(text::parseDate(QStringLiteral("31/02/2024")), text::ConvertError);
    EXPECT_EQ(text::parseDateTime(QStringLiteral("05/03/2024 14:07:09")),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(text::parseDateTime(QStringLiteral("05/03/2024 14:07")), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // An invalid hour rejects the whole text, although its date part is valid.
    EXPECT_FALSE(text::tryParseDateTime(QStringLiteral("05/03/2024 25:00")).has_value());
}

TEST(DateTimeValueTest, CountsDaysFrom18991230)
{
    // The whole part counts days and the fraction is the time of day, going forward even for
    // negative values: -1.25 is one day back, 29 December, and then a quarter of a day on, 06:00.
    struct Case {
        double value;
        QDateTime dateTime;
    } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0))},
        {45356.5, QDateTime(QDate(2024, 3, 5), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    };
    // Each pair is checked in both directions, so the two functions have to be inverses of each
    // other.
    for (const Case& c : cases) {
        EXPECT_EQ(text::fromDateTimeValue(c.value), c.dateTime) << c.value;
        EXPECT_DOUBLE_EQ(text::toDateTimeValue(c.dateTime), c.value) << c.value;
    }
    // A time that rounds up to midnight carries into the next day.
    EXPECT_EQ(text::fromDateTimeValue(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // Milliseconds must survive the trip through a double, whose fraction cannot hold most times
    // exactly; without rounding, 45 ms could come back as 44.
    const QDateTime withMs(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(text::fromDateTimeValue(text::toDateTimeValue(withMs)), withMs);
}

TEST(UpperAsciiTest, ConvertsOnlyAToZ)
{
    // The ç and ã stay lower case while the plain a, o and k change, so the result mixes cases:
    // "ação" becomes "AçãO".
    EXPECT_EQ(text::upperAscii(QStringLiteral("ação ok-1 ç")), QStringLiteral("AçãO OK-1 ç"));
}

} // namespace
