#pragma once

#include <QString>
#include <QStringList>

// The serial ports this computer offers: the system's own ports plus the
// simulated gauges' ports (symbolic links in the simulated-ports folder).
class SerialPortCatalog
{
public:
    // $VANDREL_PORTS_DIR, or "vandrel-ports" in the user's runtime folder.
    static QString simulatedPortsDir();

    // Names to open with QSerialPort: system port names, then the absolute
    // paths of the simulated ports whose pseudo-terminal still exists.
    static QStringList availablePorts();

    // USB vendor id of the port, 0 when it has none or is unknown.
    static quint16 usbVendorId(const QString& portName);

private:
    static QStringList simulatedPorts();
    static quint16 simulatedVendorId(const QString& linkPath);
    static quint16 sysfsVendorId(const QString& systemLocation);
};
