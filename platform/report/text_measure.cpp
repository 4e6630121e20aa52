#include "platform/report/text_measure.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

namespace report {

namespace {

constexpr double kDpi = 1200.0;
constexpr double kMmPerDot = 25.4 / kDpi;

const QPaintDevice* measuringDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(kDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return i;
    }();
    return &image;
}

// What decides a font's metrics; compared as it stands, without building any text.
struct MetricsKey {
    QString family;
    double size;
    quint8 style;
    bool operator==(const MetricsKey&) const = default;
};

quint8 styleOf(const Font& font) { return quint8(font.bold) | quint8(font.italic) << 1 | quint8(font.underline) << 2; }

// The characters surelyFits() vouches for: the printable ones of Latin-1, whose glyphs every
// report font has, so that no fallback font with other advances steps in.
bool isPrintableLatin1(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF); }
// Room left for kerning and rounding: a text passes only when clearly inside.
constexpr double kFitMargin = 1.05;

struct FontMetrics {
    explicit FontMetrics(const QFont& font) : metrics(font, measuringDevice()), height(metrics.height()), ascent(metrics.ascent()) {}

    // The widest advance of the printable Latin-1 characters, in dots; measured once.
    double widestLatin()
    {
        if (widest < 0) {
            widest = 0;
            for (char16_t c = 0x20; c <= 0xFF; ++c)
                if (isPrintableLatin1(c))
                    widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
        }
        return widest;
    }

    QFontMetricsF metrics;
    double height;
    double ascent;
    double widest = -1;
};

// A report uses a handful of fonts: a short list searched from the last one used beats hashing.
FontMetrics& metricsFor(const Font& font)
{
    struct Entry {
        MetricsKey key;
        std::unique_ptr<FontMetrics> metrics;
    };
    static std::vector<Entry> cache;
    static std::size_t last = 0;
    const quint8 style = styleOf(font);
    auto matches = [&](const Entry& e) {
        return e.key.size == font.size && e.key.style == style && e.key.family == font.family;
    };
    if (last < cache.size() && matches(cache[last]))
        return *cache[last].metrics;
    for (std::size_t i = 0; i < cache.size(); ++i)
        if (matches(cache[i])) {
            last = i;
            return *cache[i].metrics;
        }
    cache.push_back({MetricsKey{font.family, font.size, style},
                     std::make_unique<FontMetrics>(font.toQFont())});
    last = cache.size() - 1;
    return *cache[last].metrics;
}

// Words of a paragraph with the blanks that follow them, so joining keeps the spacing.
QStringList wrapParagraph(const QFontMetricsF& m, const QString& paragraph, double widthDots)
{
    QStringList lines;
    QString line;
    auto fits = [&](const QString& s) { return m.horizontalAdvance(s) <= widthDots + 0.01; };
    qsizetype i = 0;
    while (i < paragraph.size()) {
        qsizetype end = i;
        while (end < paragraph.size() && paragraph[end] != QLatin1Char(' '))
            ++end;
        while (end < paragraph.size() && paragraph[end] == QLatin1Char(' '))
            ++end;
        const QString word = paragraph.mid(i, end - i);
        i = end;
        if (fits(line + word.trimmed())) {
            line += word;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line.trimmed();
            line.clear();
        }
        // A word longer than the line: cut it where it stops fitting.
        QString rest = word;
        while (!fits(rest.trimmed()) && rest.trimmed().size() > 1) {
            qsizetype n = 1;
            while (n < rest.size() && fits(rest.left(n + 1)))
                ++n;
            lines << rest.left(n);
            rest = rest.mid(n);
        }
        line = rest;
    }
    lines << line.trimmed();
    return lines;
}

} // namespace

double TextMeasure::lineHeight(const Font& font) { return metricsFor(font).height * kMmPerDot; }

double TextMeasure::ascent(const Font& font) { return metricsFor(font).ascent * kMmPerDot; }

double TextMeasure::width(const Font& font, const QString& text)
{
    return metricsFor(font).metrics.horizontalAdvance(text) * kMmPerDot;
}

bool TextMeasure::surelyFits(const Font& font, const QString& text, double width)
{
    for (const QChar c : text)
        if (!isPrintableLatin1(c.unicode()))
            return false;
    return text.size() * metricsFor(font).widestLatin() * kMmPerDot * kFitMargin <= width;
}

QStringList TextMeasure::wrap(const Font& font, const QString& text, double width)
{
    const QFontMetricsF& m = metricsFor(font).metrics;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        if (paragraph.trimmed().isEmpty())
            lines << QString();
        else
            lines << wrapParagraph(m, paragraph, width / kMmPerDot);
    }
    return lines;
}

} // namespace report
