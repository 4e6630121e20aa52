// Qt's keys as the virtual key codes the library's key handlers compare with.
#include "forms/tecla_virtual.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(TeclaVirtualTest, QtKeysToVirtualKeyCodes)
{
    const struct {
        int qt;
        int expected;
    } cases[] = {
        {Qt::Key_F1, 112}, {Qt::Key_F3, 114},     {Qt::Key_F12, 123},     {Qt::Key_A, 65},      {Qt::Key_R, 82},
        {Qt::Key_Z, 90},   {Qt::Key_0, 48},       {Qt::Key_9, 57},        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
        {Qt::Key_Tab, 9},  {Qt::Key_Escape, 27},  {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},    {Qt::Key_Delete, 46},
        {Qt::Key_Down, 40}, {Qt::Key_Eacute, 0},  {Qt::Key_unknown, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TeclaVirtual(c.qt), c.expected) << std::hex << c.qt;
}

TEST(TeclaVirtualTest, TheWindowingSystemsOwnCodeIsNeverRead)
{
    // On X11 a lower-case "r" comes with the keysym 114, which is F3's virtual key code.
    const QKeyEvent r(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, 27, 0x72, 0, QStringLiteral("r"));
    EXPECT_EQ(TeclaVirtual(r), 82);
    const QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, 69, 0xffc0, 0);
    EXPECT_EQ(TeclaVirtual(f3), VK::F3);
}
