/*
 * Plays a driver's part in the search for gauges. A search on an accepted port makes a device
 * under a temporary id and announces it from the event loop; the caller then gives it a lasting id
 * through setDeviceId, which makes it visible to get. Removing the port drops the device again.
 */
#include "fakedriver/FakeDriver.h"

#include "fakedriver/FakeDevice.h"
#include "model/DataLog.h"

#include <QFileInfo>
#include <QTimer>

void FakeDriver::setDriverId(int id)
{
    m_driverId = id;
    m_calls << QStringLiteral("setDriverId %1").arg(id);
}

void FakeDriver::find(const QString& interfaceName)
{
    m_calls << QStringLiteral("find %1").arg(interfaceName);
    if (!m_accepted.contains(interfaceName)) {
        // The zero timer fires from the event loop, after find has returned, so the caller never
        // gets the answer in the middle of its own call.
        QTimer::singleShot(0, this, [this, interfaceName] { emit findFinished(m_driverId, interfaceName); });
        return;
    }
    const int id = m_nextSearchId++;
    auto device = QSharedPointer<FakeDevice>::create(interfaceName);
    device->setId(id);
    m_searching.insert(id, device);
    QTimer::singleShot(0, this, [this, id] { emit found(m_driverId, id); });
}

void FakeDriver::setDeviceId(int oldId, int newId)
{
    m_calls << QStringLiteral("setDeviceId %1 %2").arg(oldId).arg(newId);
    // An unknown or already used temporary id gives a null pointer here, and the call is then
    // recorded but changes nothing.
    const auto device = m_searching.take(oldId);
    if (!device)
        return;
    device->setId(newId);
    m_devices.insert(newId, device);
}

void FakeDriver::interfaceRemoved(const QString& interfaceName)
{
    m_calls << QStringLiteral("interfaceRemoved %1").arg(interfaceName);
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        // An entry may hold a null pointer, because the non-const get inserts one for an unknown
        // id.
        if (it.value() && it.value()->interfaceName() == interfaceName) {
            const int id = it.key();
            // Announced while the device is still in the map with its id, so a directly connected
            // slot can still get it.
            emit deviceRemoved(m_driverId, id);
            it.value()->interfaceRemoved();
            m_devices.erase(it);
            // The erased iterator must not be advanced, so the loop ends at the first match.
            return;
        }
    }
}

IDevice* FakeDriver::get(int id)
{
    // The index operator adds a null entry for an unknown id; the const overload below looks up
    // without adding.
    return m_devices[id].data();
}

IDevice* FakeDriver::get(int id) const
{
    return m_devices.value(id).data();
}

QSharedPointer<IDataLog> FakeDriver::logOpen(const QString& fileName)
{
    m_calls << QStringLiteral("logOpen %1").arg(QFileInfo(fileName).fileName());
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Fake"));
    log->addChannel(0, new LogChannel(QStringLiteral("Time"), QStringLiteral("sec")));
    return log;
}

bool FakeDriver::canOpen(const QString& fileName) const
{
    return QFileInfo::exists(fileName);
}

void FakeDriver::emitDeviceUpdate(int id)
{
    if (const auto device = m_devices.value(id))
        emit device->deviceUpdate(id);
}
