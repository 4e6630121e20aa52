#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace host {

// Bad arguments of a command: the command prints the message and exits with ExitUsage.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A date typed DD/MM/YYYY.
QDate parseDate(const QString& option, const QString& value);
// A whole number from 0, never cut to fit.
qint64 parseNumber(const QString& option, const QString& value);
// A company code: a whole number from `lowest` to the largest the column holds.
int parseCompany(const QString& option, const QString& value, int lowest = 1);

// An output file named by an option.
struct OutputOption {
    QString option;
    QString path;
};
// The first two outputs that name the same file (after resolving links and "./"), if any; empty
// paths are not outputs. The same file named twice would mix two outputs in one file.
std::optional<std::pair<OutputOption, OutputOption>> sharedOutput(const std::vector<OutputOption>& outputs);

} // namespace host
