/*
 * Finds out why a serial port cannot be used and words the reason together with a remedy. check()
 * goes from the cheapest answer to the last resort: a missing device, a lock file held by a live
 * process, then a trial open whose error code picks the message. Only a busy error leads to the
 * search through the open descriptors of other processes. Nothing is kept between calls, and
 * procRoot can name any folder laid out like /proc.
 */
#include "gauges/PortAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QStandardPaths>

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
    // An empty name tells check() to leave the group advice out.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    const struct group* entry = ::getgrgid(info.st_gid);
    // A group id without an entry in the group database is given as its number.
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(info.st_gid);
}

QString processName(const QDir& proc, const QString& pid)
{
    QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
    // The process may have ended since it was listed; "?" then stands in for its name.
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QStringLiteral("?");
}

// The folders QSerialPort looks in for lock files, in its order.
QStringList lockDirs()
{
    return {QStringLiteral("/var/lock"),
            QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),
            QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"),
            QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

} // namespace

QString PortAccess::devicePath(const QString& portName)
{
    if (QDir::isAbsolutePath(portName)) {
        // Links are followed to the real device. A dangling link has no canonical path and is
        // returned as it is, which check() then finds missing.
        const QString target = QFileInfo(portName).canonicalFilePath();
        return target.isEmpty() ? portName : target;
    }
    return QSerialPortInfo(portName).systemLocation();
}

QStringList PortAccess::holders(const QString& devicePath, const QString& procRoot)
{
    QStringList found;
    // The descriptor links in /proc show the resolved device, so a link's own path would match
    // none of them.
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty())
        return found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDir proc(procRoot);
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        // /proc also has folders that are not processes, and this program is not to be reported as
        // the one in the way.
        if (!numeric || pid == self)
            continue;
        // QDir::System is needed in the filter below: a serial device is neither a regular file
        // nor a folder and would be left out.
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        // Processes of other users cannot be looked into: they stay unnamed.
        const QFileInfoList entries = fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fd : entries) {
            if (fd.symLinkTarget() != device)
                continue;
            found << QStringLiteral("%1 (pid %2)").arg(processName(proc, pid), pid);
            // A process with the device open several times is named once.
            break;
        }
    }
    return found;
}

// For example, "ttyUSB0" in /var/lock gives "/var/lock/LCK..ttyUSB0", and "/tmp/sim/p0" gives
// "/var/lock/LCK.._tmp_sim_p0".
QString PortAccess::lockFilePath(const QString& portName, const QString& lockDir)
{
    // QSerialPort names the lock after the device's path without "/dev/",
    // slashes turned into underscores: a simulated port's link keeps its
    // whole path.
    QString location = QDir::isAbsolutePath(portName) ? portName : QStringLiteral("/dev/") + portName;
    if (location.startsWith(QLatin1String("/dev/")))
        location = location.mid(5);
    location.replace(QLatin1Char('/'), QLatin1Char('_'));
    return lockDir + QStringLiteral("/LCK..") + location;
}

// Returns the first holder that is still running, as "name (pid n)", or an empty string. A lock
// that is unreadable or stale does not end the search, as another folder may hold a live one.
QString PortAccess::lockHolder(const QString& portName, const QString& procRoot)
{
    const QDir proc(procRoot);
    for (const QString& dir : lockDirs()) {
        const QString path = lockFilePath(portName, dir);
        if (!QFileInfo::exists(path))
            continue;
        qint64 number = 0;
        QString host;
        QString application;
        // The QLockFile is never locked here, so this only reads who wrote the file.
        if (!QLockFile(path).getLockInfo(&number, &host, &application))
            continue;
        const QString pid = QString::number(number);
        if (number <= 0 || !QFileInfo::exists(proc.filePath(pid)))
            continue;
        // A process number taken over by another program leaves the lock
        // stale, and QSerialPort takes it over; a program it cannot look
        // into counts as the holder.
        QString program = QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget();
        // Linux adds " (deleted)" to the link when the running program's file was removed or
        // replaced, as in an upgrade. Left in place, it would make the name differ below and a
        // live lock look stale.
        program.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
        if (!program.isEmpty() && !application.isEmpty()
            && QFileInfo(program).fileName() != QFileInfo(application).fileName())
            continue;
        return QStringLiteral("%1 (pid %2)").arg(processName(proc, pid), pid);
    }
    return QString();
}

PortAccess::Problem PortAccess::check(const QString& portName, const QString& procRoot)
{
    const QString path = devicePath(portName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {QStringLiteral("the port is gone"), QStringLiteral("plug the gauge in again")};
    // The lock is looked at before the open, since opening a serial device can succeed although
    // another program is using it.
    const QString locker = lockHolder(portName, procRoot);
    if (!locker.isEmpty())
        return {QStringLiteral("in use by %1").arg(locker), QStringLiteral("close %1").arg(locker)};
    const QByteArray encoded = QFile::encodeName(path);
    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps the
    // open from waiting for a carrier signal.
    const int fd = ::open(encoded.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        // An empty Problem means the port could be opened.
        return {};
    }
    // Saved at once, because the calls below can overwrite errno.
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
    // A terminal that its holder has set to exclusive use refuses the open this way, even without
    // a lock file.
    if (error == EBUSY) {
        const QStringList holding = holders(path, procRoot);
        // Holders run by other users cannot be seen, so the list may be empty although the port is
        // busy.
        if (holding.isEmpty())
            return {QStringLiteral("in use by another process"), QStringLiteral("close the program that holds it")};
        return {QStringLiteral("in use by %1").arg(holding.join(QStringLiteral(", "))),
                QStringLiteral("close %1").arg(holding.join(QStringLiteral(", ")))};
    }
    return {QString::fromLocal8Bit(std::strerror(error)), QStringLiteral("check the port and plug the gauge in again")};
}
