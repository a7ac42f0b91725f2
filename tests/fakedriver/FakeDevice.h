/*
 * Answers the device interface with constants and empty bodies, so no hardware or waiting is
 * involved. The state is a port name and an id: the id is -1 until setId is called and again after
 * interfaceRemoved, and both readStatus and the descriptor's serial use its current value.
 */
#pragma once

#include "model/IDevice.h"

// A gauge that exists only in a test: it lives on a port name and reports
// whatever the test asks it to.
class FakeDevice : public IDevice
{
    Q_OBJECT
public:
    explicit FakeDevice(const QString& port);

    double powerConsumption(const Cyclogramma&) const override { return 0.0; }
    int flashUsage(const Cyclogramma&) const override { return 0; }
    int maxCycloSteps() const override { return 16; }
    void writeCyclogramma(const Cyclogramma&) override { }
    // Emits inside the call, so a directly connected slot has run before this returns.
    void readStatus() override { emit deviceUpdate(m_id); }
    void readData(const QString&) override { }
    void startWork() override { }
    void stopWork() override { }
    void eraseMemory() override { }
    void syncTime() override { }
    void readDump(const QString&) override { }
    void setId(IDeviceId id) override { m_id = id; }
    QString interfaceName() const override { return m_port; }
    // The port name is kept; only the id is given up.
    void interfaceRemoved() override { m_id = -1; }
    int workState() const override { return 0; }
    Cyclogramma cyclogramma() const override { return {}; }
    Descriptor descriptor() const override;
    QString fileSuffix() const override { return QStringLiteral("fkd"); }
    void find(const QString& interfaceName) override { m_port = interfaceName; }

    IDeviceId id() const { return m_id; }

private:
    QString m_port;
    IDeviceId m_id = -1;
};
