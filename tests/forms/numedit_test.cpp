#include "forms/numedit.h"
#include "platform/text/regional_settings.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(NumEditTest, TextToValueKeepsDigitsAndTheFirstSeparator)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1.234,5", 1234.5}, {"12-3", 123}, {"-", 0}, {"", 0}, {"-1,5", -1.5},
                 {"1,2,3", 1.23}, {"abc", 0}, {" 7 ", 7}, {"-0", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(double(TNumEdit::TextToValue(QString::fromUtf8(c.text))), c.value) << c.text;
}

struct KeyCase {
    const char* before;
    int caret;     // -1: all text selected
    int decimals;
    const char* keys;
    const char* after;
    int caretAfter; // -1: not checked
};

class NumEditKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeyTest, FiltersTypedKeys)
{
    const KeyCase& c = GetParam();
    TNumEdit edit;
    edit.setDecimals(c.decimals);
    edit.setText(QString::fromUtf8(c.before));
    if (c.caret < 0)
        edit.selectAll();
    else
        edit.setCursorPosition(c.caret);
    for (const char* k = c.keys; *k; ++k) {
        if (*k == '\b')
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClick(&edit, *k);
    }
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
    if (c.caretAfter >= 0) {
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NumEditKeyTest,
    ::testing::Values(
        KeyCase{"12", 2, 2, ".", "12,", 3},         // "." becomes the regional separator
        KeyCase{"12", 2, 0, ".,", "12", 2},         // no separator without decimals
        KeyCase{"12", 2, 2, "a+ ", "12", 2},        // refused keys
        KeyCase{"25,00", 2, 2, "-", "-25,00", 3},   // sign toggles, caret after the same digit
        KeyCase{"-25,00", 3, 2, "-", "25,00", 2},
        KeyCase{"0,00", 1, 2, "-", "0,00", 1},      // zero has no sign
        KeyCase{"25,00", -1, 2, "-", "-", 1},       // the sign replaces the selected text
        KeyCase{"3,14", 2, 2, "9", "3,91", 3},      // full decimal part: digits shift right
        KeyCase{"3,14", 4, 2, "9", "3,14", 4},      // at the end: refused
        KeyCase{"3,14", 0, 2, ",", "3,14", 2},      // separator jumps behind the existing one
        KeyCase{"12345", 1, 2, ",", "1,23", 2},     // separator cuts what exceeds the decimals
        KeyCase{"-12", 0, 2, "5", "-12", 0},        // nothing in front of the minus sign
        KeyCase{"3,14", 3, 2, "\b", "3,4", 2},      // backspace inside a full decimal part deletes one digit
        KeyCase{"3,14", 4, 2, "\b", "3,1", 3}));

class NumEditFocusTest : public ::testing::Test {
protected:
    QWidget window;
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
};

TEST_F(NumEditFocusTest, PaintsFormattedUnfocusedAndPlainWhileEditing)
{
    edit->setValue(1234567.5L);
    EXPECT_EQ(edit->paintedText(), QStringLiteral("1.234.567,50"));
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->paintedText(), QStringLiteral("1234567,50"));

    int entered = 0;
    edit->OnEnter = [&](QObject*) { ++entered; };
    edit->setText(QStringLiteral("1.234.567,5")); // entering rewrites the text in plain form
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("1234567,50"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    edit->grab(); // painting either face must not fail
    other->setFocus();
    edit->grab();
}

TEST_F(NumEditFocusTest, RangeCheckKeepsTheFocusAndSkipsExit)
{
    int outOfRange = 0, exits = 0;
    edit->OnOutOfRange = [&](QObject*) { ++outOfRange; };
    edit->OnExit = [&](QObject*) { ++exits; };
    edit->MinValue = 1; // both bounds apply: nothing is at least 1 and at most 0
    edit->setFocus(Qt::TabFocusReason);
    edit->setValue(5);
    other->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(edit->hasFocus());

    edit->MaxValue = 10;
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumEditFocusTest, ClickThatEntersSelectsAll)
{
    edit->setValue(42);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("42,00"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText()); // a click inside the box only places the caret
}

TEST(NumEditSettingsTest, FollowsTheRegionalDecimalSeparator)
{
    text::RegionalSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    text::ScopedRegionalSettings scope(us);
    TNumEdit edit;
    edit.setValue(1234.5L);
    EXPECT_EQ(edit.text(), QStringLiteral("1234.50"));
    EXPECT_EQ(edit.paintedText(), QStringLiteral("1,234.50"));
    edit.setText(QStringLiteral("12"));
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, ',');
    EXPECT_EQ(edit.text(), QStringLiteral("12."));
    EXPECT_DOUBLE_EQ(double(TNumEdit::TextToValue(QStringLiteral("1,234.5"))), 1234.5);
}

} // namespace
