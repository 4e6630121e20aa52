/*
 * Keeps an element's name and placement; setGeometry overwrites all four values, so a width or
 * height left out goes back to 0.
 */
#include "platform/report/element.h"

namespace report {

Element::Element(const QString& name) : name_(name) {}

Element::~Element() = default;

void Element::setGeometry(double left, double top, double width, double height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

} // namespace report
