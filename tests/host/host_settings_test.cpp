// The host's settings file is written as every output is: beside it and renamed in whole, its
// mode kept, a refused target said, the old file untouched.
#include "host/host_settings.h"
#include "platform/file/file_error.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs HostSettings against a real INI file in a temporary directory and checks what a write does
// to the directory entries as well as to the keys. SetUp redirects the user scope of QSettings
// first and asks for the path afterwards; the assertion that the path lies under the temporary
// directory stops a test before it can touch the settings of whoever runs it. One test watches a
// replaced file through a hard link, the other puts a symbolic link where the file belongs and
// expects an exception.
class HostSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        path = host::HostSettings::path();
        ASSERT_TRUE(path.startsWith(config.path()));
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    testsupport::TempDir config;
    QString path;
};

TEST_F(HostSettingsTest, AChangeReplacesTheFileWholeAndKeepsTheOtherKeysAndTheMode)
{
    host::HostSettings::setValue(QStringLiteral("databases/recent"), QStringList{QStringLiteral("/tmp/a.db")});
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    // A hard link keeps the old inode reachable: a rename over the path leaves this name with the
    // old bytes, while writing in place would change both names at once.
    const QString link = path + QStringLiteral(".old");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    QFile before(link);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    host::HostSettings::setValue(QStringLiteral("mainWindow/geometry"), QByteArray("abc"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), old) << "written over the old file";
    EXPECT_EQ(host::HostSettings::value(QStringLiteral("databases/recent")).toStringList(), QStringList{"/tmp/a.db"});
    EXPECT_EQ(host::HostSettings::value(QStringLiteral("mainWindow/geometry")).toByteArray(), QByteArray("abc"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    // The two entries are the settings file and its ".old" link; a temporary file left behind,
    // hidden or not, would make three.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(HostSettingsTest, ASettingsFileThatIsALinkIsRefusedAndLeftAlone)
{
    const QString elsewhere = config.file(QStringLiteral("elsewhere.ini"));
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("[a]\nb=1\n");
    target.close();
    ASSERT_TRUE(QFile::link(elsewhere, path));
    try {
        host::HostSettings::setValue(QStringLiteral("databases/recent"), QStringList{});
        FAIL() << "wrote through a link";
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::NotRegularFile);
    }
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("[a]\nb=1\n"));
}

} // namespace
