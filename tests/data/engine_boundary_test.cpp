// Only the drivers speak to an engine: the data layer's kernel (the files of platform/data itself),
// what installs the drivers (platform/data/drivers) and the host neither include an engine's
// header nor call its client library.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// What in the files under `folder` (its own files, or every file below it) speaks to an engine,
// as "file: what".
QStringList engineUses(const QString& folder, bool below)
{
    static const QRegularExpression use(
        QStringLiteral(R"re(#\s*include\s*[<"](sqlite3\.h|libpq-fe\.h)[>"]|\b(sqlite3_[a-z0-9_]+|PQ[a-zA-Z]+)\s*\()re"));
    const QDir root(QStringLiteral(ERP_SOURCE_DIR));
    QStringList found;
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    below ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = use.globalMatch(text); m.hasNext();)
            found << QStringLiteral("%1: %2").arg(root.relativeFilePath(file.fileName()), m.next().captured(0));
    }
    return found;
}

TEST(EngineBoundary, TheKernelAndTheHostReachTheEnginesOnlyThroughTheDrivers)
{
    EXPECT_EQ(engineUses(QStringLiteral("platform/data"), false), QStringList());
    EXPECT_EQ(engineUses(QStringLiteral("platform/data/drivers"), true), QStringList());
    EXPECT_EQ(engineUses(QStringLiteral("host"), true), QStringList());
    // The check sees a use where there is one.
    EXPECT_FALSE(engineUses(QStringLiteral("platform/data/sqlite"), false).isEmpty());
    EXPECT_FALSE(engineUses(QStringLiteral("platform/data/postgres"), false).isEmpty());
}

} // namespace
