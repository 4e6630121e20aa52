#pragma once

#include "platform/report/report_export.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace report {

// A font as a report layout names it. The family is the layout's own ("Arial",
// "Device Font 10cpi"); toQFont() maps it to a font installed here.
struct ERP_REPORT_EXPORT Font {
    QString family = QStringLiteral("Arial");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    // The installed family for a layout family: Arial and the platform's sans fonts become
    // Liberation Sans (same metrics), printer device fonts a monospaced font.
    static QString resolveFamily(const QString& family);
    QFont toQFont() const;

    bool operator==(const Font& other) const = default;
};

} // namespace report
