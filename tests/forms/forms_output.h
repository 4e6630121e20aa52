#pragma once

#include "tests/support/temp_dir.h"

#include <QDir>
#include <QString>

namespace formstest {

// The folder of the build tree where the forms' tests leave screenshots and PDFs for people to
// look at (never compared): build/test-output/forms.
inline QString outputFile(const QString& name)
{
    QDir folder(testsupport::binaryDir() + QStringLiteral("/test-output/forms"));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name);
}

} // namespace formstest
