#pragma once

#include "platform/error/error.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace host {

// A sub-command of erp-host. Names may hold several words ("catalog soap"); the dispatcher
// picks the command whose words match the longest prefix of the arguments and hands it the rest.
struct Command {
    QString name;
    QString usage;   // one line for the help text: arguments after the name
    QString summary; // one line: what it does
    std::function<int(const QStringList& args)> run;
};

// Exit codes shared by every command.
enum ExitCode { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// The exit code of a failure, by its kind: a file that holds no database is bad input
// (ExitUsage); anything else is work that failed (ExitFailure).
int exitCodeOf(const error::Error& failure);

class CommandRegistry {
public:
    static void add(Command command);
    static const std::vector<Command>& all();
    // The command for these arguments, with its own words removed from args; null when none.
    static const Command* find(QStringList& args);
};

// Defined at namespace scope in a command's .cpp: registers the command before main runs.
struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { CommandRegistry::add(std::move(command)); }
};

} // namespace host
