// The tool bars' button look: a caption under its glyph keeps its descenders in the button's
// height, and a disabled button shows grey.
#include "platform/ui/tool_bar_style.h"

#include <QApplication>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QColor kNavy(0, 0, 128);

// The button as it paints itself, 65 x 26 with a 12-pixel glyph and a bold 8-point caption.
QImage paintedButton(const QString& caption, bool enabled)
{
    QToolButton button;
    QPixmap glyph(16, 16);
    glyph.fill(Qt::darkGreen);
    button.setIcon(QIcon(glyph));
    button.setIconSize(QSize(12, 12));
    button.setText(caption);
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setAutoRaise(true);
    button.setFixedSize(65, 26);
    QFont font = button.font();
    font.setPointSize(8);
    font.setBold(true);
    button.setFont(font);
    ui::ToolBarStyle::apply(&button, kNavy);
    button.setEnabled(enabled);
    return button.grab().toImage();
}

bool near(const QColor& c, const QColor& colour)
{
    return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60;
}

// The lowest row with a pixel near `colour`; -1 when there is none.
int lowestInk(const QImage& image, const QColor& colour)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour))
                return y;
    return -1;
}

TEST(ToolBarStyle, ACaptionKeepsItsDescendersAndADisabledButtonShowsGrey)
{
    // "Imprime" and "Imrime" differ below the baseline only by the p's tail.
    const int withTail = lowestInk(paintedButton(QStringLiteral("Imprime"), true), kNavy);
    const int withoutTail = lowestInk(paintedButton(QStringLiteral("Imrime"), true), kNavy);
    ASSERT_GT(withoutTail, 0);
    EXPECT_GE(withTail, withoutTail + 2) << "the p lost its tail";

    const QImage enabled = paintedButton(QStringLiteral("Localizar"), true);
    const QImage disabled = paintedButton(QStringLiteral("Localizar"), false);
    EXPECT_GE(lowestInk(enabled, kNavy), 0);
    EXPECT_EQ(lowestInk(disabled, kNavy), -1) << "a disabled caption is still navy";
    EXPECT_GE(lowestInk(disabled, ui::ToolBarStyle::disabledCaption()), 0);
}

} // namespace
