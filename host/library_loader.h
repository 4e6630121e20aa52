#pragma once

#include <QString>

#include <functional>

namespace host {

// Loads libexpedicao.so into the process as the ERP does (dlopen on the UI thread) and resolves
// its exports by name. Unloading without LibExit is allowed, so that the library's complaint can be seen.
class LibraryLoader {
public:
    LibraryLoader() = default;
    ~LibraryLoader();
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // The library beside erp-host (../lib/libexpedicao.so), or $ERP_LIBRARY when set.
    static QString defaultPath();

    // Throws std::runtime_error with dlerror()'s text when the library cannot be loaded.
    void load(const QString& path = defaultPath());
    bool isLoaded() const { return handle_ != nullptr; }
    // The address of an export, or null when the library does not export it.
    void* resolve(const char* name) const;
    void unload();

    // Loads the library as the ERP does, lets read take what it needs, then releases it (LibExit)
    // and unloads it. What read returns must not point into the library.
    static QString readLoaded(const std::function<QString(LibraryLoader&)>& read);

private:
    void* handle_ = nullptr;
};

} // namespace host
