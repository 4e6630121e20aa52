/*
 * Finds and starts programs and opens documents, either through Qt or by asking the installed
 * LaunchScript. Each entry point reads current() first; with a script there, a start or open
 * request is appended to its requests with the answer it gave. Scripts link to the one before
 * them, so nested scripts must be destroyed in reverse order of construction.
 */
#include "platform/ui/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ui {

// Returned by reference so that a LaunchScript can install and remove itself through it.
LaunchScript*& Launcher::current()
{
    static LaunchScript* script = nullptr;
    return script;
}

LaunchScript* Launcher::script()
{
    return current();
}

QString Launcher::findProgram(const QStringList& names)
{
    for (const QString& name : names) {
        if (LaunchScript* s = current()) {
            if (s->installed.contains(name))
                return QStringLiteral("/usr/bin/") + name;
            // Under a script the real PATH is never searched; the next name is tried.
            continue;
        }
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool Launcher::startProgram(const QString& program, const QStringList& arguments)
{
    if (LaunchScript* s = current()) {
        LaunchScript::Request request;
        request.kind = LaunchScript::Request::Kind::Program;
        request.program = program;
        request.arguments = arguments;
        request.started = s->programsStart;
        s->requests_.append(request);
        return request.started;
    }
    return QProcess::startDetached(program, arguments);
}

bool Launcher::openDocument(const QString& path)
{
    if (LaunchScript* s = current()) {
        LaunchScript::Request request;
        request.kind = LaunchScript::Request::Kind::Document;
        request.path = path;
        request.started = s->documentsOpen;
        s->requests_.append(request);
        return request.started;
    }
    // A relative path is resolved against the current directory first, because the file URL needs
    // a full path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

LaunchScript::LaunchScript() : previous_(Launcher::current())
{
    Launcher::current() = this;
}

LaunchScript::~LaunchScript()
{
    Launcher::current() = previous_;
}

} // namespace ui
