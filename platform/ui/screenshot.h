#pragma once

#include "platform/ui/ui_export.h"

#include <QString>

class QWidget;

namespace ui {

// Writes what `widget` shows to a PNG file (for looking at, not for asserting). Throws
// std::runtime_error when the file cannot be written.
ERP_UI_EXPORT void saveScreenshot(QWidget* widget, const QString& path);

} // namespace ui
