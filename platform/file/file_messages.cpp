/*
 * Turns a reason or an errno into a FileError whose text is in the translator's current language.
 * The public makers all end in error(), which looks up the text by the reason's name, fills in the
 * file, its folder and the system's words, and keeps the errno in the result. The texts sit in one
 * translator shared by the process and filled on first use.
 */
#include "platform/file/file_messages.h"

#include "platform/lang/translator.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace file {

namespace {

// %1 the file, %2 its folder, %3 the system's own text.
const char* nameOf(FileError::Reason reason)
{
    switch (reason) {
    case FileError::Reason::DiskFull: return "diskFull";
    case FileError::Reason::FolderNotWritable: return "folderNotWritable";
    case FileError::Reason::FolderMissing: return "folderMissing";
    case FileError::Reason::NotRegularFile: return "notRegularFile";
    case FileError::Reason::Exists: return "exists";
    case FileError::Reason::TooLarge: return "tooLarge";
    // Failed leaves the switch and shares the final return, so a value outside the enum also gets
    // a text that exists.
    case FileError::Reason::Failed: break;
    }
    return "failed";
}

void addTexts(lang::Translator& t)
{
    // A key must match what nameOf() returns, since error() looks the text up by it; the three
    // texts go in the order Portuguese, Spanish, English.
    t.addString(QStringLiteral("diskFull"),
                {QStringLiteral("Disco cheio: não foi possível gravar o arquivo \"%1\"."),
                 QStringLiteral("Disco lleno: no se pudo grabar el archivo \"%1\"."),
                 QStringLiteral("The disk is full: the file \"%1\" could not be written.")});
    t.addString(QStringLiteral("folderNotWritable"),
                {QStringLiteral("Sem permissão para gravar na pasta \"%2\": não foi possível gravar o arquivo \"%1\"."),
                 QStringLiteral("Sin permiso para grabar en la carpeta \"%2\": no se pudo grabar el archivo \"%1\"."),
                 QStringLiteral("The folder \"%2\" cannot be written: the file \"%1\" could not be written.")});
    t.addString(QStringLiteral("folderMissing"),
                {QStringLiteral("A pasta \"%2\" não existe: não foi possível gravar o arquivo \"%1\"."),
                 QStringLiteral("La carpeta \"%2\" no existe: no se pudo grabar el archivo \"%1\"."),
                 QStringLiteral("The folder \"%2\" does not exist: the file \"%1\" could not be written.")});
    t.addString(QStringLiteral("notRegularFile"),
                {QStringLiteral("\"%1\" não é um arquivo comum (é um dispositivo, uma pasta, um link simbólico ou um pipe): recusado."),
                 QStringLiteral("\"%1\" no es un archivo común (es un dispositivo, una carpeta, un enlace simbólico o una tubería): rechazado."),
                 QStringLiteral("\"%1\" is not a regular file (it is a device, a folder, a symbolic link or a pipe): refused.")});
    t.addString(QStringLiteral("exists"),
                {QStringLiteral("O arquivo \"%1\" já existe."),
                 QStringLiteral("El archivo \"%1\" ya existe."),
                 QStringLiteral("The file \"%1\" exists already.")});
    t.addString(QStringLiteral("tooLarge"),
                {QStringLiteral("O arquivo \"%1\" passou do tamanho que o sistema permite: não foi possível gravá-lo."),
                 QStringLiteral("El archivo \"%1\" superó el tamaño que el sistema permite: no se pudo grabarlo."),
                 QStringLiteral("The file \"%1\" grew past the size the system allows: it could not be written.")});
    // The one text with %3: the others leave out the system's own words, as their sentence already
    // gives the cause.
    t.addString(QStringLiteral("failed"),
                {QStringLiteral("Não foi possível gravar o arquivo \"%1\": %3."),
                 QStringLiteral("No se pudo grabar el archivo \"%1\": %3."),
                 QStringLiteral("The file \"%1\" could not be written: %3.")});
}

FileError::Reason reasonOf(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return FileError::Reason::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::Reason::FolderNotWritable;
    // Creating a file answers ENOENT when a folder on its path is absent, and ENOTDIR when a part
    // of that path is not a folder.
    case ENOENT:
    case ENOTDIR: return FileError::Reason::FolderMissing;
    case EFBIG: return FileError::Reason::TooLarge;
    default: return FileError::Reason::Failed;
    }
}

} // namespace

lang::Translator& FileMessages::translator()
{
    // The lambda runs once, even if threads race for the first call, and the object is not
    // deleted, so references handed out stay good until the process ends.
    static lang::Translator* texts = [] {
        auto* t = new lang::Translator;
        addTexts(*t);
        return t;
    }();
    return *texts;
}

FileError FileMessages::error(FileError::Reason reason, const QString& target, int systemError)
{
    const QFileInfo info(target);
    // strerror's text arrives in the locale's 8-bit encoding; for an errno of 0 it would describe
    // a success, so the detail stays empty.
    const QString detail = systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : QString();
    QString text = translator().string(QLatin1String(nameOf(reason)));
    text.replace(QLatin1String("%1"), QDir::toNativeSeparators(target));
    text.replace(QLatin1String("%2"), QDir::toNativeSeparators(info.absolutePath()));
    text.replace(QLatin1String("%3"), detail);
    return FileError(reason, text, systemError);
}

FileError FileMessages::fromSystemError(const QString& target, int systemError)
{
    return error(reasonOf(systemError), target, systemError);
}

FileError FileMessages::notRegularFile(const QString& target)
{
    // No errno goes along, as the refusal comes from the file's type and not from a failed call;
    // nativeCode() stays empty.
    return error(FileError::Reason::NotRegularFile, target);
}

FileError FileMessages::exists(const QString& target)
{
    // The reason is given directly because reasonOf() would map EEXIST to Failed; the errno goes
    // along so that systemError() still names the cause.
    return error(FileError::Reason::Exists, target, EEXIST);
}

} // namespace file
