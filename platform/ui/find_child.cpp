/*
 * Builds the message of a failed lookup, for example "Component 'edit' (QLineEdit) not found in
 * 'MainForm'".
 */
#include "platform/ui/find_child.h"

namespace ui {

namespace {

QString describe(const QObject* parent, const QString& name, const char* typeName)
{
    // A parent without an objectName is shown by its class name, and a null parent as "(none)".
    const QString owner = !parent ? QStringLiteral("(none)")
                          : parent->objectName().isEmpty()
                              ? QString::fromLatin1(parent->metaObject()->className())
                              : parent->objectName();
    // The three texts go in with one arg() call, so a "%2" inside a name is not replaced.
    return QStringLiteral("Component '%1' (%2) not found in '%3'")
        .arg(name, QString::fromLatin1(typeName), owner);
}

} // namespace

ComponentNotFound::ComponentNotFound(const QObject* parent, const QString& name, const char* typeName)
    : error::Error(describe(parent, name, typeName), error::Kind::NotFound)
{
}

} // namespace ui
