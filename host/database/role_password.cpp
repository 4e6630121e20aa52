/*
 * Finds, generates and saves the role password in an INI named after the database. A server
 * database has no file, so serverBase() makes up a base path that the other methods take like a
 * database path. Saving edits a hidden copy and then renames it over the real INI, so a failed
 * write leaves the old settings as they were. Failures to write are raised as std::runtime_error.
 */
#include "host/database/role_password.h"

#include "platform/data/deployment_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace hostdb {

namespace {

// Mode 0600. The servers folder also needs ExeOwner (0700), since a folder without it cannot be
// entered.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString RolePassword::iniPathFor(const QString& databasePath) { return databasePath + QStringLiteral(".ini"); }

// The location must contain "://". With "erp:a@b@dbhost:5432/sales?x=1" after it, the steps leave
// "dbhost:5432/sales", then "sales@dbhost:5432", and the result ends in "sales@dbhost_5432".
// Calling this also creates the folder, even for a mere lookup.
QString RolePassword::serverBase(const QString& location)
{
    // postgresql://[user[:password]@]host[:port]/dbname[?...]: a password may hold '/' or '@', so
    // the server part starts after the last '@'; a socket folder comes percent-encoded.
    QString rest = location.mid(location.indexOf(QLatin1String("://")) + 3);
    // The query goes before the search for the last '@', so that an '@' in a query value is not
    // taken for the end of the user part.
    rest = rest.left(rest.indexOf(u'?') < 0 ? rest.size() : rest.indexOf(u'?'));
    rest = rest.mid(rest.lastIndexOf(u'@') + 1);
    const qsizetype slash = rest.indexOf(u'/');
    // Decoded only after the split at '/': the "%2F" of a socket folder must not count as the
    // start of the database name. "%2Frun%2Fpg" becomes "/run/pg" and later "_run_pg".
    QString host = QUrl::fromPercentEncoding(rest.left(slash < 0 ? rest.size() : slash).toUtf8());
    QString name = slash < 0 ? QString() : rest.mid(slash + 1);
    if (name.isEmpty())
        name = QStringLiteral("erp");
    if (host.isEmpty())
        host = QStringLiteral("local");
    // One file name: a socket folder or any other character a path would not take becomes '_'.
    QString base = name + u'@' + host;
    for (QChar& c : base)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-' && c != u'_' && c != u'@')
            c = u'_';
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/erp-host/servers");
    // The mode is set on every call, so a folder that already existed is narrowed too.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner))
        throw std::runtime_error(("cannot make the folder " + folder).toStdString());
    return folder + u'/' + base;
}

QString RolePassword::configured(const QString& databasePath)
{
    // The INI beside the database wins; an empty RolePassword in it counts as absent and falls
    // through to the general settings.
    const data::DeploymentSettings beside = data::DeploymentSettings::load(iniPathFor(databasePath));
    if (!beside.rolePassword().isEmpty())
        return beside.rolePassword();
    return data::DeploymentSettings::load().rolePassword();
}

QString RolePassword::generate()
{
    // 57 characters, without I, O, l, 0 and 1, which are easily misread. 24 draws from the system
    // generator give about 140 bits, and letters and digits need no escaping in an INI.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return password;
}

QString RolePassword::stage(const QString& databasePath, const QString& password)
{
    const QString path = iniPathFor(databasePath);
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        throw std::runtime_error(("cannot write " + path + ": not a regular file").toStdString());
    // The staged file lies in the INI's own folder, so that commit() can rename within one file
    // system: "/data/erp.db" gives "/data/.erp.db.ini.XXXXXX". mkostemp overwrites the X's in this
    // buffer, which then holds the real name.
    QByteArray pattern = QFile::encodeName(existing.absolutePath() + QStringLiteral("/.") + existing.fileName()
                                           + QStringLiteral(".XXXXXX"));
    // mkstemp creates the file with mode 0600: the password is never readable by others.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(("cannot write beside " + path).toStdString());
    ::close(fd);
    const QString staged = QFile::decodeName(pattern);
    try {
        if (existing.exists()) {
            // QFile::copy does not overwrite, so the empty file has to go before the current INI
            // is copied to its name.
            QFile::remove(staged);
            if (!QFile::copy(path, staged) || !QFile::setPermissions(staged, ownerOnly))
                throw std::runtime_error(("cannot copy " + path).toStdString());
        }
        QSettings ini(staged, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        // A ServerName already set is kept; otherwise it gets the file name without its folder,
        // "erp.db" for "/data/erp.db".
        if (ini.value(QStringLiteral("ServerName")).toString().isEmpty())
            ini.setValue(QStringLiteral("ServerName"), QFileInfo(databasePath).fileName());
        ini.setValue(QStringLiteral("RolePassword"), password);
        ini.endGroup();
        // Writes now, so that status() tells of a failed write; left to the destructor, the error
        // would go unseen.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error(("cannot write " + staged).toStdString());
        // QSettings may have put a new file in place of the staged one, so the mode is set again.
        if (!QFile::setPermissions(staged, ownerOnly))
            throw std::runtime_error(("cannot restrict the permissions of " + staged).toStdString());
    } catch (...) {
        // ini is already destroyed here and cannot write the file again after its removal.
        QFile::remove(staged);
        throw;
    }
    return staged;
}

void RolePassword::commit(const QString& staged, const QString& databasePath)
{
    const QString path = iniPathFor(databasePath);
    // rename replaces the old INI in one step: a reader sees the old file or the new one, not half
    // of either. On failure the old one stays and the staged copy is removed.
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(staged);
        throw std::runtime_error(("cannot write " + path).toStdString());
    }
}

void RolePassword::store(const QString& databasePath, const QString& password)
{
    commit(stage(databasePath, password), databasePath);
}

} // namespace hostdb
