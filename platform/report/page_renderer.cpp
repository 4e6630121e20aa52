/*
 * Replays a page's items in list order, so later ones paint over earlier ones, with every
 * millimetre value multiplied by one factor k. Lines, rectangles and images map directly to
 * painter calls. Texts go through a TextPainter that lives for one page, reuses font metrics and
 * measures a text only when its alignment or a possible cut requires it.
 */
#include "platform/report/page_renderer.h"

#include "platform/report/text_measure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <optional>

namespace report {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kClipSlackMm = 0.2;

QPen penFor(const QColor& color, double weightPoints, double dotsPerMm)
{
    QPen pen(color);
    // Never thinner than one device unit, so fine rules stay visible. A weight of 0.75 points at
    // 96 dpi gives 0.75 * 96 / 72 = 1 unit.
    pen.setWidthF(std::max(weightPoints * kMmPerPoint * dotsPerMm, 1.0));
    // A flat cap ends the line exactly at its end points instead of half a pen width beyond.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QRectF scaled(const QRectF& mm, double k) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); }

// Keeps the font and its metrics between runs of the same font.
class TextPainter {
public:
    TextPainter(QPainter& painter, double k) : painter_(painter), k_(k) {}

    void draw(const TextRun& run)
    {
        // The cache holds only while nothing else changes the painter's font; render() sets just
        // pens and brushes between texts.
        if (!font_ || !(*font_ == run.font)) {
            font_ = run.font;
            painter_.setFont(run.font.toQFont());
            // Metrics are taken for the painter's device, so measured widths match what that
            // resolution draws.
            metrics_.emplace(painter_.font(), painter_.device());
            ascent_ = metrics_->ascent();
            height_ = metrics_->height();
        }
        painter_.setPen(run.font.color);
        const QRectF box = scaled(run.box, k_);
        // A glyph's overhang of a fraction of a millimetre is not running over.
        const QRectF room = box.adjusted(-kClipSlackMm * k_, 0, kClipSlackMm * k_, 0);
        // The box may be up to the slack shorter than the font before its height counts as too
        // small.
        const bool fitsHeight = box.height() + kClipSlackMm * k_ >= height_;
        const bool left = !(run.alignment & (Qt::AlignRight | Qt::AlignHCenter));
        // A left-aligned text needs its width only to know whether it must be cut, which a
        // short text's length alone can tell.
        if (left && (!run.clip || (fitsHeight && TextMeasure::surelyFits(run.font, run.text, room.width() / k_)))) {
            // drawText() with a point expects the baseline, hence the ascent added to the top of
            // the box.
            painter_.drawText(QPointF(box.left(), box.top() + ascent_), run.text);
            return;
        }
        const double w = metrics_->horizontalAdvance(run.text);
        double x = box.left();
        // For a box from 10 to 60 and a text 20 wide, right alignment starts at 40 and centring at
        // 25. A text wider than a centred box sticks out equally on both sides.
        if (!left)
            x = (run.alignment & Qt::AlignRight) ? box.right() - w : box.left() + (box.width() - w) / 2;
        const QPointF origin(x, box.top() + ascent_);
        if (!run.clip || (w <= room.width() && fitsHeight)) {
            painter_.drawText(origin, run.text);
            return;
        }
        drawClipped(run.text, origin, room);
    }

private:
    // Only the characters that reach into the box are drawn, and only inside it: the same cut on
    // screen, printer and PDF, whose text then holds no more than what shows.
    void drawClipped(const QString& text, QPointF origin, const QRectF& box)
    {
        qsizetype first = -1;
        qsizetype end = 0;
        double firstX = origin.x();
        for (qsizetype i = 0; i < text.size();) {
            // A surrogate pair is taken as one step, so a cut never leaves half a character.
            qsizetype next = i + 1;
            if (text.at(i).isHighSurrogate() && next < text.size())
                ++next;
            // Positions come from the width of the whole prefix rather than a sum of single
            // characters, so kerning between them is counted.
            const double from = origin.x() + metrics_->horizontalAdvance(text.left(i));
            const double to = origin.x() + metrics_->horizontalAdvance(text.left(next));
            // A character partly inside counts as visible; the clip below trims it.
            if (to > box.left() && from < box.right()) {
                if (first < 0) {
                    first = i;
                    firstX = from;
                }
                end = next;
            }
            i = next;
        }
        if (first < 0)
            return;
        painter_.save();
        // Intersecting keeps a clip the caller has already set, and restore() brings that one
        // back.
        painter_.setClipRect(box, Qt::IntersectClip);
        painter_.drawText(QPointF(firstX, origin.y()), text.mid(first, end - first));
        painter_.restore();
    }

    QPainter& painter_;
    double k_;
    std::optional<Font> font_;
    std::optional<QFontMetricsF> metrics_;
    double ascent_ = 0;
    double height_ = 0;
};

} // namespace

double PageRenderer::dotsPerMm(const QPainter& painter)
{
    // The horizontal resolution serves both axes: 96 dpi gives about 3.78 dots per millimetre.
    return painter.device()->logicalDpiX() / 25.4;
}

void PageRenderer::render(QPainter& painter, const Page& page, double k)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextPainter text(painter, k);
    for (const DisplayItem& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item)) {
            text.draw(*t);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(penFor(l->color, l->weight, k));
            painter.drawLine(l->from * k, l->to * k);
        } else if (const auto* r = std::get_if<RectItem>(&item)) {
            // An invalid colour means no outline, or below, no fill. Both are set each time
            // because the painter keeps the previous item's pen and brush.
            painter.setPen(r->pen.isValid() ? penFor(r->pen, r->penWeight, k) : QPen(Qt::NoPen));
            painter.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(r->box, k));
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            painter.drawImage(scaled(i->box, k), i->image);
        }
    }
    painter.restore();
}

} // namespace report
