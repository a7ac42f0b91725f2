/*
 * Lists the ports that can be opened and looks up USB ids for them. System ports come from
 * QSerialPortInfo, simulated ones from symbolic links in a single folder, where the absolute path
 * of the link serves as the port name. An id lookup tells the two kinds apart by that path: a
 * simulated port answers from a text file beside its link, a system port from Qt or, failing that,
 * from sysfs. No result is kept between calls, so a port that comes or goes shows up at the next
 * call.
 */
#include "model/SerialPortCatalog.h"

#include "model/RegularFile.h"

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
    // QDir::System is needed because the links lead to character devices, which QDir::Files alone
    // would leave out.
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
    return usbIds(portName).vendor;
}

SerialPortCatalog::UsbIds SerialPortCatalog::usbIds(const QString& portName)
{
    const QFileInfo asPath(portName);
    // Only the parent folder is compared, so a path in it counts as simulated even when its link
    // is gone.
    if (asPath.isAbsolute() && asPath.absolutePath() == QDir(simulatedPortsDir()).absolutePath())
        return simulatedIds(asPath.absoluteFilePath());

    const QSerialPortInfo info(portName);
    if (info.hasVendorIdentifier())
        return {info.vendorIdentifier(), info.hasProductIdentifier() ? info.productIdentifier() : quint16(0)};
    // Without the udev database (containers) Qt knows no USB ids; sysfs does.
    const QString location = info.systemLocation().isEmpty() ? portName : info.systemLocation();
    return sysfsIds(location);
}

namespace {

quint16 hexId(const QByteArray& text)
{
    bool ok = false;
    const uint id = text.trimmed().toUInt(&ok, 16);
    // The range is checked before narrowing: "12345" would otherwise be cut to 0x2345. Text that
    // is no hexadecimal number gives 0, the value for unknown.
    return ok && id <= 0xFFFF ? quint16(id) : 0;
}

} // namespace

SerialPortCatalog::UsbIds SerialPortCatalog::simulatedIds(const QString& linkPath)
{
    QFile ids(linkPath + QStringLiteral(".usb"));
    if (!RegularFile::open(ids, RegularFile::SmallFileBytes, nullptr))
        return {};
    // The text is vendor:product in hexadecimal: "12ab:34" gives 0x12AB and 0x0034.
    const QByteArray text = ids.read(64).trimmed();
    const int colon = text.indexOf(':');
    if (colon < 0)
        return {hexId(text), 0};
    return {hexId(text.left(colon)), hexId(text.mid(colon + 1))};
}

SerialPortCatalog::UsbIds SerialPortCatalog::sysfsIds(const QString& systemLocation)
{
    const QString ttyName = QFileInfo(systemLocation).fileName();
    if (ttyName.isEmpty())
        return {};
    // Resolving the link gives the real device path, whose parents can be climbed; it is empty for
    // an unknown tty, and the loop is then skipped.
    QString dir = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(ttyName)).canonicalFilePath();
    // The tty hangs off a USB interface; the ids are on the device above it.
    while (!dir.isEmpty() && dir != QLatin1String("/sys") && dir != QLatin1String("/")) {
        QFile idVendor(dir + QStringLiteral("/idVendor"));
        if (idVendor.open(QIODevice::ReadOnly)) {
            QFile idProduct(dir + QStringLiteral("/idProduct"));
            const quint16 product = idProduct.open(QIODevice::ReadOnly) ? hexId(idProduct.readAll()) : quint16(0);
            return {hexId(idVendor.readAll()), product};
        }
        dir = QFileInfo(dir).path();
    }
    return {};
}
