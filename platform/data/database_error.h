#pragma once

#include <QString>

#include <stdexcept>

namespace data {

// A failed statement or a refused operation of the data-access layer. message() is the
// engine's own text, shown to the user unchanged (the exception dialog maps it through the
// database's error function).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace data
