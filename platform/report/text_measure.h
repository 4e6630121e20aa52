#pragma once

#include "platform/report/report_export.h"

#include "platform/report/font.h"

#include <QStringList>

namespace report {

// Text metrics in millimetres, measured at print resolution so that layout does not depend on
// the screen it runs on. Metrics per font are cached for the process.
class ERP_REPORT_EXPORT TextMeasure {
public:
    static double lineHeight(const Font& font);
    static double ascent(const Font& font);
    static double width(const Font& font, const QString& text);
    // True when `text` is sure to fit `width` without measuring it: every character is a
    // printable Latin-1 one, and that many of the font's widest of them fit.
    // False says nothing; the text must then be measured.
    static bool surelyFits(const Font& font, const QString& text, double width);
    // Splits text into lines that fit `width`: at line breaks (empty lines kept), then between
    // words; a word wider than the line is cut between characters.
    static QStringList wrap(const Font& font, const QString& text, double width);
};

} // namespace report
