/*
 * Lays a picture out as a single item of the given height; without a picture that height is still
 * taken up.
 */
#include "platform/report/image.h"

namespace report {

Image::Image(const QString& name) : Element(name) {}

Output Image::layout(LayoutContext&, double height) const
{
    Output out;
    out.height = height;
    if (!picture_.isNull())
        out.items.push_back(ImageItem{QRectF(left(), 0, width(), height), picture_});
    return out;
}

} // namespace report
