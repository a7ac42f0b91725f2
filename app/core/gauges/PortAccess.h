#pragma once

#include <QString>
#include <QStringList>

// Whether this user can open a serial port and, when not, why and what to do
// about it, in words an operator can act on. A port that no driver could
// open would otherwise look like a port with no gauge on it.
class PortAccess
{
public:
    struct Problem
    {
        // Empty when the port opens.
        QString reason;
        // One line on how to mend it.
        QString fix;

        bool isNull() const { return reason.isEmpty(); }
    };

    // Opens the port's device for a moment (no settings, no bytes) and
    // reports what stopped it. procRoot is where the processes are listed.
    static Problem check(const QString& portName, const QString& procRoot = QStringLiteral("/proc"));

    // The device behind a port name: a system port's /dev path, or the
    // pseudo-terminal a simulated port links to.
    static QString devicePath(const QString& portName);

    // The other processes that hold the device open, as "name (pid N)".
    static QStringList holders(const QString& devicePath, const QString& procRoot = QStringLiteral("/proc"));

    // The process that holds the port's lock file as QSerialPort writes it
    // (LCK.. and the port's name), as "name (pid N)"; empty when none is
    // held by a running process. Such a port opens for root, or for anyone
    // when the holder did not claim the device alone, and still no
    // QSerialPort of another process can take it.
    static QString lockHolder(const QString& portName, const QString& procRoot = QStringLiteral("/proc"));

    // Where QSerialPort puts the lock file of this port in lockDir.
    static QString lockFilePath(const QString& portName, const QString& lockDir);
};
