/*
 * Renders a widget to a pixmap with grab() and saves it, turning a null widget or a failed save
 * into an exception.
 */
#include "platform/ui/screenshot.h"

#include <QPixmap>
#include <QWidget>

#include <stdexcept>

namespace ui {

void saveScreenshot(QWidget* widget, const QString& path)
{
    if (!widget)
        throw std::runtime_error("saveScreenshot: no widget");
    if (!widget->grab().save(path, "PNG"))
        throw std::runtime_error("Cannot write the screenshot " + path.toStdString());
}

} // namespace ui
