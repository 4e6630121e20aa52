// The freight bill window at a real display, as a clerk prints bills: the period typed into the
// date boxes, two bills picked in the list, each layout printed to its preview and paged with
// the keys, the list as it was afterwards, Esc to leave.
#include "host/freight_bill_window.h"
#include "host/gui_main_window.h"
#include "tests/host/display/demo_host.h"

#include "tests/support/x_display.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using testsupport::XDisplay;

// The titles of the columns the list shows, left to right.
QStringList shownTitles(QTableView* grid)
{
    // Hidden columns are left out, so a column that appears or vanishes after the list is read
    // again changes the result.
    QStringList titles;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            titles << grid->model()->headerData(column, Qt::Horizontal).toString();
    return titles;
}

// The bill numbers of the rows selected, top to bottom.
QStringList selectedNumbers(QTableView* grid)
{
    QStringList numbers;
    // Column 0 supplies the number; selectedRows counts a row only when all of it is selected.
    for (const QModelIndex& row : grid->selectionModel()->selectedRows(0))
        numbers << row.data().toString();
    // The selection comes in no promised order, so it is sorted to compare reliably. The sort is
    // by text, which agrees with the numeric order for numbers of equal length such as 1235 and
    // 1236.
    numbers.sort();
    return numbers;
}

// Clicks the day of a dd/mm/yyyy box and types the whole date, as a clerk does.
void typeDate(XDisplay& person, QDateEdit* edit, const QString& digits)
{
    // A point one digit's width past the frame and a small margin, at mid-height. With a frame of
    // 2 and digits 8 wide, x is 2 + 3 + 8 = 13, between the two digits of the day.
    const QPoint day = person.gui([&] {
        const int left = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 3;
        return QPoint(left + edit->fontMetrics().horizontalAdvance(QStringLiteral("0")), edit->height() / 2);
    });
    person.click(edit, day);
    // Only digits are typed: the box moves on to the next section when one is full, so 05032024
    // fills 05, 03 and 2024.
    person.type(digits);
}

TEST(FreightBillWindowDisplay, PrintsTheBillsPickedInBothLayoutsAndKeepsTheListAsItWas)
{
    hosttest::DemoHost demo;
    ASSERT_TRUE(demo.start());
    host::GuiMainWindow& main = demo.window();

    XDisplay::drive([&](XDisplay& person) {
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("ERP Expedição")));
        // The button is found through its action's text. The return type is spelled out because
        // the lambda returns both a widget pointer and nullptr, from which no single type could be
        // deduced.
        QWidget* button = person.gui([&]() -> QWidget* {
            auto* bar = main.findChild<QToolBar*>(QStringLiteral("BarraPrincipal"));
            for (QAction* action : bar->actions())
                if (action->iconText() == QStringLiteral("Conhecimentos de frete"))
                    return bar->widgetForAction(action);
            return nullptr;
        });
        ASSERT_TRUE(button);
        person.click(button);
        // A QPointer turns null when its widget is destroyed, so the wait at the end can ask about
        // the window even if closing deleted it.
        QPointer<QWidget> window = person.waitForWindow(QStringLiteral("Conhecimentos de Frete (CTRC)"));
        ASSERT_TRUE(window);
        auto* grid = person.gui([&] { return window->findChild<QTableView*>(QStringLiteral("DBGrid1")); });
        // Kept as the reference for the list after each print, as well as being checked against
        // the expected titles here.
        const QStringList titles = person.gui([&] { return shownTitles(grid); });
        EXPECT_EQ(titles, (QStringList{QStringLiteral("Número"), QStringLiteral("Situação"), QStringLiteral("Emissão"),
                                       QStringLiteral("Remetente"), QStringLiteral("Destinatário"),
                                       QStringLiteral("Valor total (R$)")}));

        // The demo's pending bills of 5 March 2024.
        typeDate(person, person.gui([&] { return window->findChild<QDateEdit*>(QStringLiteral("ZiriroDateTimeEdit1")); }),
                 QStringLiteral("05032024"));
        // The same day at both ends makes a period of one day.
        typeDate(person, person.gui([&] { return window->findChild<QDateEdit*>(QStringLiteral("ZiriroDateTimeEdit2")); }),
                 QStringLiteral("05032024"));
        person.click(person.gui([&] { return window->findChild<QPushButton*>(QStringLiteral("B_Lista")); }));
        ASSERT_TRUE(person.waitFor([&] { return grid->model()->rowCount() == 5; }))
            << "listed " << person.gui([&] { return grid->model()->rowCount(); });

        // The second and third bills: a click, then Shift+Down.
        person.click(grid->viewport(), person.gui([&] { return grid->visualRect(grid->model()->index(1, 0)).center(); }));
        // Extends the selection from the clicked row to the one below, rows 1 and 2, which hold
        // bills 1235 and 1236.
        person.key(QStringLiteral("shift+Down"));
        const QStringList picked{QStringLiteral("1235"), QStringLiteral("1236")};
        ASSERT_TRUE(person.waitFor([&] { return selectedNumbers(grid) == picked; }))
            << person.gui([&] { return selectedNumbers(grid); }).join(u',').toStdString();

        // The second layout prints the selection that the first one left, without picking again,
        // so the checks at the end of each pass also guard the start of the next.
        for (const char* layout : {"B_ImprimeCorvelo", "B_ImprimeTamiral"}) {
            SCOPED_TRACE(layout);
            person.click(person.gui([&] { return window->findChild<QPushButton*>(QLatin1String(layout)); }));
            QPointer<QWidget> preview = person.waitForWindow(QStringLiteral("Conhecimentos de frete"));
            ASSERT_TRUE(preview);
            auto* page = person.gui([&] { return preview->findChild<QLabel*>(QStringLiteral("lblPagina")); });
            // Waits up to 5 seconds for the page label to show the text. On a miss it records what
            // the label did show and returns false, so the caller's EXPECT can add which key was
            // pressed. It reads the label through a plain pointer, so it may be called only while
            // the preview is open.
            const auto pageIs = [&](const char* text) {
                const bool shown = person.waitFor([&] { return page->text() == QString::fromUtf8(text); }, 5000);
                if (!shown)
                    ADD_FAILURE() << "the preview shows " << person.gui([&] { return page->text(); }).toStdString();
                return shown;
            };
            // Two bills picked, one page each.
            EXPECT_TRUE(pageIs("Página 1 de 2"));
            person.key(QStringLiteral("Next"));
            EXPECT_TRUE(pageIs("Página 2 de 2")) << "Page Down";
            // Besides testing Page Up, this goes back to page 1, so that the Ctrl+End that follows
            // has a page to move to.
            person.key(QStringLiteral("Prior"));
            EXPECT_TRUE(pageIs("Página 1 de 2")) << "Page Up";
            person.key(QStringLiteral("ctrl+End"));
            EXPECT_TRUE(pageIs("Página 2 de 2")) << "Ctrl+End";
            person.screenshot(preview, QStringLiteral("host/display/freight_bill_preview_") + QLatin1String(layout));
            person.key(QStringLiteral("ctrl+Home"));
            EXPECT_TRUE(pageIs("Página 1 de 2")) << "Ctrl+Home";
            person.key(QStringLiteral("Escape"));
            ASSERT_TRUE(person.waitFor([&] { return !preview || !preview->isVisible(); }));  // closed, or gone

            // The library read the list again: its own titled columns, the same bills selected.
            ASSERT_TRUE(person.waitFor([&] { return grid->model()->rowCount() == 5; }));
            // Compared with the titles read before any printing: the same columns must be shown,
            // in the same order, with none of the hidden ones coming out.
            EXPECT_EQ(person.gui([&] { return shownTitles(grid); }), titles);
            EXPECT_EQ(person.gui([&] { return selectedNumbers(grid); }), picked);
            person.screenshot(window, QStringLiteral("host/display/freight_bill_list_after_") + QLatin1String(layout));
        }

        // The key that follows names no window, so this one is brought to the front first to
        // receive it.
        person.activate(window);
        person.key(QStringLiteral("Escape"));
        // The null test comes first, since a window deleted on closing can no longer be asked
        // whether it is visible.
        EXPECT_TRUE(person.waitFor([&] { return window.isNull() || !window->isVisible(); })) << "Esc did not close the window";
    });
}

} // namespace
