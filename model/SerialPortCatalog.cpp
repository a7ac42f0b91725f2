#include "model/SerialPortCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStandardPaths>

QString SerialPortCatalog::simulatedPortsDir()
{
    const QString fromEnv = qEnvironmentVariable("VANDREL_PORTS_DIR");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return QDir(runtime).filePath(QStringLiteral("vandrel-ports"));
}

QStringList SerialPortCatalog::availablePorts()
{
    QStringList names;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        names << info.portName();
    return names + simulatedPorts();
}

QStringList SerialPortCatalog::simulatedPorts()
{
    QDir dir(simulatedPortsDir());
    QStringList ports;
    const QFileInfoList entries = dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link whose pseudo-terminal is gone (the simulator ended) is no port.
        if (entry.isSymLink() && entry.exists())
            ports << entry.absoluteFilePath();
    }
    return ports;
}

quint16 SerialPortCatalog::usbVendorId(const QString& portName)
{
    const QFileInfo asPath(portName);
    if (asPath.isAbsolute() && asPath.absolutePath() == QDir(simulatedPortsDir()).absolutePath())
        return simulatedVendorId(asPath.absoluteFilePath());

    const QSerialPortInfo info(portName);
    if (info.hasVendorIdentifier())
        return info.vendorIdentifier();
    // Without the udev database (containers) Qt knows no USB ids; sysfs does.
    const QString location = info.systemLocation().isEmpty() ? portName : info.systemLocation();
    return sysfsVendorId(location);
}

quint16 SerialPortCatalog::simulatedVendorId(const QString& linkPath)
{
    QFile ids(linkPath + QStringLiteral(".usb"));
    if (!ids.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = ids.read(64).trimmed();
    const int colon = text.indexOf(':');
    bool ok = false;
    const uint vendor = text.left(colon < 0 ? text.size() : colon).toUInt(&ok, 16);
    return ok && vendor <= 0xFFFF ? quint16(vendor) : 0;
}

quint16 SerialPortCatalog::sysfsVendorId(const QString& systemLocation)
{
    const QString ttyName = QFileInfo(systemLocation).fileName();
    if (ttyName.isEmpty())
        return 0;
    QString dir = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(ttyName)).canonicalFilePath();
    // The tty hangs off a USB interface; the vendor id is on the device above it.
    while (!dir.isEmpty() && dir != QLatin1String("/sys") && dir != QLatin1String("/")) {
        QFile idVendor(dir + QStringLiteral("/idVendor"));
        if (idVendor.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const uint vendor = idVendor.readAll().trimmed().toUInt(&ok, 16);
            return ok && vendor <= 0xFFFF ? quint16(vendor) : 0;
        }
        dir = QFileInfo(dir).path();
    }
    return 0;
}
