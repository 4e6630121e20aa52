/*
 * Reads and writes the host's ini file. A read opens the path anew and picks one key; a write
 * copies the current keys and the changed one into a partial file, which then replaces the old
 * file. The printer methods are thin wrappers that trim the names on the way in and out.
 */
#include "host/host_settings.h"

#include "platform/file/file_messages.h"
#include "platform/file/output_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace host {

namespace {

const QString kMatrixQueueKey = QStringLiteral("printers/matrixQueue");
const QString kPagePrinterKey = QStringLiteral("printers/pagePrinter");

} // namespace

QString HostSettings::path()
{
    // Built just to learn where Qt keeps a user's ini file for this name; the reads and writes
    // then open that path directly.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("erp-host"), QStringLiteral("erp-host"))
        .fileName();
}

QVariant HostSettings::value(const QString& key)
{
    return QSettings(path(), QSettings::IniFormat).value(key);
}

QString HostSettings::matrixPrinterQueue()
{
    return value(kMatrixQueueKey).toString().trimmed();
}

QString HostSettings::pagePrinter()
{
    return value(kPagePrinterKey).toString().trimmed();
}

void HostSettings::setPrinters(const QString& matrixQueue, const QString& pagePrinter)
{
    setValue(kMatrixQueueKey, matrixQueue.trimmed());
    setValue(kPagePrinterKey, pagePrinter.trimmed());
}

void HostSettings::setValue(const QString& key, const QVariant& value)
{
    const QString target = path();
    // On a first run the folder does not exist yet, and the partial file needs it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QSettings current(target, QSettings::IniFormat);
    file::OutputFile out(target);
    {
        // QSettings writes the partial file by its path; what it reports decides the commit.
        QSettings written(out.partialPath(), QSettings::IniFormat);
        for (const QString& name : current.allKeys())
            written.setValue(name, current.value(name));
        // Written after the copied keys, so it replaces the key's old value.
        written.setValue(key, value);
        // Forces the write now, so that status() can report its failure before the commit is
        // decided.
        written.sync();
        if (written.status() != QSettings::NoError)
            out.fail(0);
    }
    out.commit();
}

} // namespace host
