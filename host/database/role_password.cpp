#include "host/database/role_password.h"

#include "platform/data/deployment_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace hostdb {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the file with mode 0600 when missing, so that the password is never readable by
// others, not even for a moment.
void createPrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::runtime_error(("cannot write " + path).toStdString());
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}

} // namespace

QString RolePassword::iniPathFor(const QString& databasePath) { return databasePath + QStringLiteral(".ini"); }

QString RolePassword::configured(const QString& databasePath)
{
    const data::DeploymentSettings beside = data::DeploymentSettings::load(iniPathFor(databasePath));
    if (!beside.rolePassword().isEmpty())
        return beside.rolePassword();
    return data::DeploymentSettings::load().rolePassword();
}

QString RolePassword::generate()
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i)
        password += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return password;
}

void RolePassword::store(const QString& databasePath, const QString& password)
{
    const QString path = iniPathFor(databasePath);
    createPrivate(path);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        if (ini.value(QStringLiteral("ServerName")).toString().isEmpty())
            ini.setValue(QStringLiteral("ServerName"), QFileInfo(databasePath).fileName());
        ini.setValue(QStringLiteral("RolePassword"), password);
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error(("cannot write " + path).toStdString());
    }
    if (!QFile::setPermissions(path, ownerOnly))
        throw std::runtime_error(("cannot restrict the permissions of " + path).toStdString());
}

} // namespace hostdb
