/*
 * Makes fake gauges that differ only in their port and their numbered serial.
 */
#include "fakedriver/FakeDevice.h"

FakeDevice::FakeDevice(const QString& port)
    : m_port(port)
{
}

Descriptor FakeDevice::descriptor() const
{
    Descriptor d;
    d.name = QStringLiteral("Fake");
    // The id is padded with zeros to five digits: 7 gives #00007 and 100 gives #00100.
    d.serial = QStringLiteral("#%1").arg(m_id, 5, 10, QLatin1Char('0'));
    return d;
}
