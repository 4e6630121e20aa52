#pragma once

#include <QString>
#include <QStringList>

namespace host {

// The statements of an Oracle script file, as SQL*Plus reads one: a statement ends with ';' or
// with a line holding only '/'; a PL/SQL block (BEGIN ... or DECLARE ...) ends only with such a
// line, since its own statements end with ';'. A ';' or '/' inside a literal, a quoted name or a
// comment ends nothing. Pieces holding only blanks and comments are dropped.
class SqlScriptSplitter {
public:
    static QStringList statements(const QString& script);
};

} // namespace host
