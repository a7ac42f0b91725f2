/*
 * Declares a scripted driver plug-in that a test steers and inspects while the tool manager uses
 * it through the ordinary driver interface. A test names the ports first, lets a search run, and
 * then reads the recorded calls or has a device report an update. Devices are shared pointers that
 * move from the search map to the device map once they get their lasting id.
 */
#pragma once

#include "model/IDriver.h"

#include <QMap>
#include <QSharedPointer>
#include <QStringList>

class FakeDevice;

// Records every call from the tool manager; finds a gauge only on the ports
// the test names, answering later as a real driver would.
class FakeDriver : public IDriver
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IDriver_iid FILE "fakedriver.json")
    Q_INTERFACES(IDriver)
public:
    FakeDriver() = default;

    void interfaceRemoved(const QString& interfaceName) override;
    void find(const QString& interfaceName) override;
    int type() const override { return 1; }
    QString driverName() const override { return QStringLiteral("FakeDriver"); }
    void setDriverId(int id) override;
    int driverId() const override { return m_driverId; }
    void setDeviceId(int oldId, int newId) override;
    IDevice* get(int id) override;
    IDevice* get(int id) const override;
    QStringList suffixes() const override { return {QStringLiteral("fkd")}; }
    QSharedPointer<IDataLog> logOpen(const QString& fileName) override;
    bool canOpen(const QString& fileName) const override;
    bool hasLanguage(const QString&) const override { return false; }
    QTranslator* translator(const QString&) override { return nullptr; }
    QList<CycloColumn> CycloHeader() const override { return {}; }
    QMap<int, ParamRule> invariantCycloStep(const CycloStep&) const override { return {}; }

    // Invokable through the meta-object, so a test can call these by name on the loaded plug-in
    // without linking to this class.
    Q_INVOKABLE QStringList calls() const { return m_calls; }
    Q_INVOKABLE void acceptPort(const QString& port) { m_accepted << port; }
    Q_INVOKABLE void emitDeviceUpdate(int id);

private:
    QStringList m_calls;
    // Ports are matched whole and with case; until one is accepted, every search ends in
    // findFinished.
    QStringList m_accepted;
    // Keyed by the temporary id that find gave out; setDeviceId takes the entry out.
    QMap<int, QSharedPointer<FakeDevice>> m_searching;
    QMap<int, QSharedPointer<FakeDevice>> m_devices;
    int m_driverId = -1;
    // Counts up from 100 and is not reset, so temporary ids do not repeat between searches.
    int m_nextSearchId = 100;
};
