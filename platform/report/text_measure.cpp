#include "platform/report/text_measure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>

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

const QFontMetricsF& metricsFor(const Font& font)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(Font::resolveFamily(font.family))
                            .arg(font.size)
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(font.toQFont(), measuringDevice()));
    return **it;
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

double TextMeasure::lineHeight(const Font& font) { return metricsFor(font).height() * kMmPerDot; }

double TextMeasure::ascent(const Font& font) { return metricsFor(font).ascent() * kMmPerDot; }

double TextMeasure::width(const Font& font, const QString& text)
{
    return metricsFor(font).horizontalAdvance(text) * kMmPerDot;
}

QStringList TextMeasure::wrap(const Font& font, const QString& text, double width)
{
    const QFontMetricsF& m = metricsFor(font);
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
