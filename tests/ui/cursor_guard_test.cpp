// The screen cursor: the guard puts back what was there, also when the scope ends by an
// exception, and the shape the user sees follows.
#include "platform/ui/cursor_guard.h"
#include "platform/ui/dialogs.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Qt returns null when no override cursor is set, which counts as the plain arrow here.
Qt::CursorShape shownShape()
{
    return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

TEST(CursorGuard, RestoresThePreviousCursorOnEveryWayOut)
{
    // The checks below compare with the default cursor, so one left over from an earlier test must
    // stop this one.
    ASSERT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);
    {
        ui::CursorGuard wait(ui::Cursor::Hourglass);
        EXPECT_EQ(shownShape(), Qt::WaitCursor);
        {
            ui::CursorGuard sql(ui::Cursor::SqlWait);
            EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::SqlWait);
            EXPECT_EQ(shownShape(), Qt::BusyCursor);
        }
        // The inner guard puts back the hourglass it found, not the default cursor.
        EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Hourglass);
        EXPECT_EQ(shownShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The guard is destroyed while the exception unwinds the block, before EXPECT_THROW catches
    // it.
    EXPECT_THROW(
        {
            ui::CursorGuard wait(ui::Cursor::Hourglass);
            throw std::runtime_error("query failed");
        },
        std::runtime_error);
    EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorGuard, SettingTheCursorIsOneValueNotAStack)
{
    ui::dialogs().setCursor(ui::Cursor::Hourglass);
    ui::dialogs().setCursor(ui::Cursor::SqlWait);
    ui::dialogs().setCursor(ui::Cursor::Default);
    // Qt stacks override cursors. If each call had pushed its own, one would still be set here;
    // null shows that a new shape replaces the last and that Default removes it.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
