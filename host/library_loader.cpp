/*
 * Wraps dlopen, dlsym and dlclose around a single handle, which is null whenever no library is
 * loaded. HostSession keeps one for its whole life; readLoaded makes a temporary one for a single
 * question.
 */
#include "host/library_loader.h"

#include <QCoreApplication>
#include <QDir>

#include <dlfcn.h>
#include <stdexcept>

namespace host {

LibraryLoader::~LibraryLoader() { unload(); }

QString LibraryLoader::defaultPath()
{
    const QString fromEnv = qEnvironmentVariable("ERP_LIBRARY");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Installed, the library lives in the package's private folder; in a build tree, beside the
    // platform libraries.
    const QDir bin(QCoreApplication::applicationDirPath());
#ifdef ERP_PRIVATE_LIBDIR
    const QString installed = bin.absoluteFilePath(QStringLiteral("../" ERP_PRIVATE_LIBDIR "/libexpedicao.so"));
    if (QFile::exists(installed))
        return installed;
#endif
    return bin.absoluteFilePath(QStringLiteral("../lib/libexpedicao.so"));
}

void LibraryLoader::load(const QString& path)
{
    // Drops the library held so far, so its handle is not lost; after a failed load nothing is
    // loaded.
    unload();
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a later call, and
    // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("cannot load the library: ") + dlerror());
}

void* LibraryLoader::resolve(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void LibraryLoader::unload()
{
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

QString LibraryLoader::readLoaded(const std::function<QString(LibraryLoader&)>& read)
{
    LibraryLoader library;
    library.load();
    const QString text = read(library);
    // A library without LibExit is accepted here, unlike in HostSession::libExit, which raises.
    if (const auto libExit = reinterpret_cast<void (*)()>(library.resolve("LibExit")))
        libExit();
    library.unload();
    return text;
}

} // namespace host
