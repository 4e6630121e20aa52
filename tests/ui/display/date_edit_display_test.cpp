// The platform's date box as a clerk uses it at a real display: a click into it, then digits.
#include "platform/ui/date_edit.h"

#include "tests/support/x_display.h"

#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(DateEditDisplay, DigitsTypedAfterAClickIntoTheMiddleChangeTheSectionClicked)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Caixa de data"));
    auto* edit = new ui::DateEdit(&window);
    edit->setDate(QDate(2026, 12, 18));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.resize(300, 80);
    window.show();

    testsupport::XDisplay::drive([&](testsupport::XDisplay& person) {
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("Caixa de data")));
        // The middle of the text "18/12/2026" is the month.
        const QPoint month = person.gui([&] {
            const QFontMetrics metrics = edit->fontMetrics();
            const int left = edit->rect().left() + edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
            return QPoint(left + metrics.horizontalAdvance(QStringLiteral("18/1")), edit->rect().center().y());
        });
        person.click(edit, month);
        person.type(QStringLiteral("03"));
        EXPECT_TRUE(person.waitFor([&] { return edit->date() == QDate(2026, 3, 18); }))
            << person.gui([&] { return edit->text(); }).toStdString();
        // On to the year, as a person types a date on.
        person.type(QStringLiteral("2025"));
        EXPECT_TRUE(person.waitFor([&] { return edit->date() == QDate(2025, 3, 18); }))
            << person.gui([&] { return edit->text(); }).toStdString();
        person.screenshot(&window, QStringLiteral("ui/date_edit"));
    });
}

} // namespace
