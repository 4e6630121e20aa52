#pragma once

#include "platform/ui/ui_export.h"

#include "platform/error/error.h"

#include <QObject>
#include <QString>

namespace ui {

// A control looked up by name that does not exist (or is not of the type asked).
class ERP_UI_EXPORT ComponentNotFound : public error::Error {
public:
    ComponentNotFound(const QObject* parent, const QString& name, const char* typeName);
};

// The descendant of `parent` named `name` (objectName) of type T; throws ComponentNotFound
// rather than returning nullptr.
template <typename T>
T* findChild(const QObject* parent, const QString& name)
{
    if (parent) {
        if (T* child = parent->findChild<T*>(name))
            return child;
    }
    throw ComponentNotFound(parent, name, std::remove_pointer_t<T>::staticMetaObject.className());
}

} // namespace ui
