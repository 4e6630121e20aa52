#pragma once

#include <QString>

namespace report {

// What a written document says of itself (a PDF's title, author and subject); empty fields are
// left as the device sets them.
struct DocumentInfo {
    QString title;
    QString author;
    QString subject;
};

} // namespace report
