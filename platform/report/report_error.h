#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A report that cannot run as declared (unknown field, missing pipeline, unreadable archive,
// a file that cannot be written).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace report
