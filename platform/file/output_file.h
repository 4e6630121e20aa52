#pragma once

#include "platform/file/file_export.h"

#include "platform/file/file_error.h"

#include <QIODevice>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace file {

// One output file, written whole or not at all. The bytes go to a partial file beside the target
// (see PartialFiles), either through this device or by its path (partialPath()) from a library
// that opens files itself (libxlsxwriter, SQLite, QPdfWriter). commit() checks that every write
// succeeded, flushes and syncs the file, gives it the target's mode (a new target keeps the mode
// the umask gives), renames it over the target and syncs the folder. On any failure, and when
// the object goes unsaved, the partial file is removed and the target keeps its old content.
//
// A target that exists and is not a regular file (a device such as /dev/null, a folder, a
// symbolic link, a pipe or a socket) is refused before anything is written, and again just
// before the rename. Creating an output first clears the partial files that killed runs left in
// the same folder.
//
//   file::OutputFile out("/tmp/mapa.txt");
//   out.write("...");
//   out.commit();  // throws file::FileError with the reason in the user's language
class ERP_FILE_EXPORT OutputFile : public QIODevice {
public:
    enum class Replace {
        Always,   // an existing target is replaced
        IfAbsent, // commit() fails with Reason::Exists when the target exists by then
    };

    // Throws FileError: the target is refused or the folder cannot be written.
    explicit OutputFile(const QString& target, Replace replace = Replace::Always);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws FileError when `target` exists and is not a regular file, or its folder is missing.
    static void checkTarget(const QString& target);

    const QString& target() const { return target_; }    // absolute
    const QString& partialPath() const { return partial_; }

    // The first failure of a write, or of the writer using this file (fail()); commit() throws it.
    bool failed() const { return failure_.has_value(); }
    // Records a failure the writer itself reported (QPainter::end(), a library's return code):
    // the file will not be committed. An errno of 0 gives the generic "could not be written".
    void fail(int systemError);

    // Syncs the whole file to disk and closes it, without renaming yet: several outputs of one
    // job are finished first and committed only when all of them are whole. Throws FileError
    // (the partial file is removed).
    void finish();
    // finish() if not done, then the rename into place and the folder's sync. Throws FileError
    // (the partial file is removed, the target untouched).
    void commit();
    // The outputs of one job (null entries skipped): all finished first, then all committed, so
    // a failure of one leaves every target as it was. Throws FileError.
    static void commitAll(std::initializer_list<OutputFile*> files);
    // Removes the partial file; the target stays as it was.
    void discard();
    bool committed() const { return committed_; }

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    [[noreturn]] void failNow(const FileError& error);
    void recordFailure(const FileError& error);
    void syncFile();
    void moveIntoPlace();

    QString target_;
    QString partial_;
    Replace replace_;
    int fd_ = -1;
    std::pair<quint64, quint64> created_; // device and inode of the partial file as created
    qint64 written_ = 0;
    bool finished_ = false;
    bool committed_ = false;
    std::optional<FileError> failure_;
};

} // namespace file
