#pragma once

#include "platform/text/text_export.h"

#include <QChar>
#include <QString>

namespace text {

// The user's regional settings as the library sees them. Brazilian Portuguese by default; the
// library never reads the machine's locale, so output does not change with where it runs.
struct ERP_TEXT_EXPORT RegionalSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    static RegionalSettings brazilian() { return {}; }

    // The settings in force for this process (user interface thread only).
    static const RegionalSettings& current();
    static void setCurrent(const RegionalSettings& settings);
};

// Installs other settings for the lifetime of the object and restores the previous ones
// afterwards; tests use it to run under a different locale.
class ERP_TEXT_EXPORT ScopedRegionalSettings {
public:
    explicit ScopedRegionalSettings(const RegionalSettings& settings);
    ~ScopedRegionalSettings();
    ScopedRegionalSettings(const ScopedRegionalSettings&) = delete;
    ScopedRegionalSettings& operator=(const ScopedRegionalSettings&) = delete;

private:
    RegionalSettings previous_;
};

} // namespace text
