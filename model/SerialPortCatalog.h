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

    struct UsbIds
    {
        quint16 vendor = 0;
        quint16 product = 0;
    };

    // USB vendor id of the port, 0 when it has none or is unknown.
    static quint16 usbVendorId(const QString& portName);
    // USB vendor and product ids of the port, 0 where unknown.
    static UsbIds usbIds(const QString& portName);

private:
    static QStringList simulatedPorts();
    static UsbIds simulatedIds(const QString& linkPath);
    static UsbIds sysfsIds(const QString& systemLocation);
};
