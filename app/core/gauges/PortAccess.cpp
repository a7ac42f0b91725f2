#include "gauges/PortAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString groupOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    const struct group* entry = ::getgrgid(info.st_gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(info.st_gid);
}

} // namespace

QString PortAccess::devicePath(const QString& portName)
{
    if (QDir::isAbsolutePath(portName)) {
        const QString target = QFileInfo(portName).canonicalFilePath();
        return target.isEmpty() ? portName : target;
    }
    return QSerialPortInfo(portName).systemLocation();
}

QStringList PortAccess::holders(const QString& devicePath, const QString& procRoot)
{
    QStringList found;
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty())
        return found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDir proc(procRoot);
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric || pid == self)
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        // Processes of other users cannot be looked into: they stay unnamed.
        const QFileInfoList entries = fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fd : entries) {
            if (fd.symLinkTarget() != device)
                continue;
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            const QString name =
                comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QStringLiteral("?");
            found << QStringLiteral("%1 (pid %2)").arg(name, pid);
            break;
        }
    }
    return found;
}

PortAccess::Problem PortAccess::check(const QString& portName, const QString& procRoot)
{
    const QString path = devicePath(portName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {QStringLiteral("the port is gone"), QStringLiteral("plug the gauge in again")};
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    if (error == EACCES || error == EPERM) {
        const QString group = groupOf(path);
        QString fix = QStringLiteral(
            "install the vandrel package's udev rule (60-vandrel.rules) and plug the gauge in "
            "again");
        if (!group.isEmpty() && group != QLatin1String("root"))
            fix += QStringLiteral(", or add the user to the '%1' group (sudo adduser $USER %1) and log in again")
                       .arg(group);
        return {QStringLiteral("permission denied on %1").arg(path), fix};
    }
    if (error == EBUSY) {
        const QStringList holding = holders(path, procRoot);
        if (holding.isEmpty())
            return {QStringLiteral("in use by another process"), QStringLiteral("close the program that holds it")};
        return {QStringLiteral("in use by %1").arg(holding.join(QStringLiteral(", "))),
                QStringLiteral("close %1").arg(holding.join(QStringLiteral(", ")))};
    }
    return {QString::fromLocal8Bit(std::strerror(error)), QStringLiteral("check the port and plug the gauge in again")};
}
