#pragma once

#include <QString>

#include <stdexcept>

namespace text {

// A text that does not convert to the number or date asked for. The message names the text,
// as the user typed it, and what it should have been.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace text
