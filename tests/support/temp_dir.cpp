/*
 * Creates a test's temporary folder, throwing when that fails, and returns the source and build
 * folders fixed at compile time.
 */
#include "tests/support/temp_dir.h"

#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString sourceDir() { return QStringLiteral(ERP_SUPPORT_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(ERP_SUPPORT_BINARY_DIR); }

} // namespace testsupport
