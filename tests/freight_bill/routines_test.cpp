// The small routines both layouts share.
#include "printing/freight_bill/freight_bill_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(RemoveQuebrasLinha, TurnsEveryCarriageReturnAndLineFeedIntoOneBlank)
{
    // CR LF is two characters, so it gives two blanks: "a\r\nb" becomes "a", two blanks, "b".
    const std::pair<const char*, const char*> cases[] = {
        {"a\r\nb", "a  b"},
        {"sem quebras", "sem quebras"},
        {"a\nb\rc", "a b c"},
        {"\r\n", "  "},
        {"fim\r\n", "fim  "},  // every one, also where trimming would have cut
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RemoveQuebrasLinha(nullptr, QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(TrimTexto, DropsBlanksAndControlCharactersAtBothEndsOnly)
{
    // Cutting stops, from each end, at the first character that is neither a blank nor a control
    // character, so the line break between "a" and "b" stays.
    EXPECT_EQ(TrimTexto(QStringLiteral(" \t\x01 a \r\n b\x1f \n")), QStringLiteral("a \r\n b"));
    EXPECT_EQ(TrimTexto(QStringLiteral("\r\n")), QString());
    // The accented letters at the end lie outside ASCII and must not be taken for something to
    // cut.
    EXPECT_EQ(TrimTexto(QStringLiteral("ação")), QStringLiteral("ação"));
}

} // namespace
