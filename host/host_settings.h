#pragma once

#include <QString>
#include <QVariant>

namespace host {

// The host's own settings (the window's size, the recent databases) in
// ~/.config/erp-host/erp-host.ini. Every change writes the whole file beside it and renames it
// into place (file::OutputFile): a full disk or a folder that cannot be written keeps the old
// settings and raises file::FileError with the reason.
class HostSettings {
public:
    static QString path();
    static QVariant value(const QString& key);
    static void setValue(const QString& key, const QVariant& value);
};

} // namespace host
