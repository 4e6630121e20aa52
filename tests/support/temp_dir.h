#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder that lives as long as the test; each test builds its own small database in it.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Folder of the repository's sources and of the build tree, for fixtures and built programs.
QString sourceDir();
QString binaryDir();

} // namespace testsupport
