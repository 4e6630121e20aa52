#pragma once

#include "platform/ui/ui_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

class LaunchScript;

// Starts programs outside the library and opens documents with the desktop's default
// application. While a LaunchScript is installed (tests, batch runs) nothing is started: every
// request is recorded in the script and answered from it.
class ERP_UI_EXPORT Launcher {
public:
    // The first of `names` found on the PATH, as a full path; empty when none is.
    static QString findProgram(const QStringList& names);
    // Starts `program` detached; false when it cannot be started.
    static bool startProgram(const QString& program, const QStringList& arguments);
    // Opens a file with the desktop's default application for its type; false when none opens.
    static bool openDocument(const QString& path);

    static LaunchScript* script();

private:
    friend class LaunchScript;
    static LaunchScript*& current();
};

// Answers the launcher instead of the system. Constructing one installs it (the previous one
// comes back when it is destroyed).
class ERP_UI_EXPORT LaunchScript {
public:
    struct Request {
        enum class Kind { Program, Document };
        Kind kind = Kind::Program;
        QString program;       // programs: the path found
        QStringList arguments; // programs
        QString path;          // documents
        bool started = false;  // the answer given
    };

    LaunchScript();
    ~LaunchScript();
    LaunchScript(const LaunchScript&) = delete;
    LaunchScript& operator=(const LaunchScript&) = delete;

    // Programs findProgram() finds (by name, reported under "/usr/bin/<name>").
    QStringList installed;
    // Whether starting a found program, and opening a document, succeed.
    bool programsStart = true;
    bool documentsOpen = true;

    const QList<Request>& requests() const { return requests_; }

private:
    friend class Launcher;
    QList<Request> requests_;
    LaunchScript* previous_;
};

} // namespace ui
