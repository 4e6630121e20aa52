/*
 * Holds the registered commands and picks one by the leading words of the arguments.
 */
#include "host/command.h"

namespace host {

namespace {
std::vector<Command>& registry()
{
    // Built on first use, so registrars in other source files can add commands in whatever order
    // statics are initialized.
    static std::vector<Command> commands;
    return commands;
}
} // namespace

void CommandRegistry::add(Command command) { registry().push_back(std::move(command)); }

const std::vector<Command>& CommandRegistry::all() { return registry(); }

int exitCodeOf(const error::Error& failure)
{
    return failure.kind() == error::Kind::NotADatabase ? ExitUsage : ExitFailure;
}

const Command* CommandRegistry::find(QStringList& args)
{
    const Command* best = nullptr;
    qsizetype bestWords = 0;
    for (const Command& command : registry()) {
        const QStringList words = command.name.split(u' ');
        // A strictly longer name is needed to win: "catalog soap" beats "catalog", and equal names
        // keep the first registered.
        if (words.size() <= bestWords || words.size() > args.size())
            continue;
        if (args.mid(0, words.size()) == words) {
            best = &command;
            bestWords = words.size();
        }
    }
    if (best)
        args = args.mid(bestWords);
    return best;
}

} // namespace host
