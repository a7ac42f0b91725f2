#pragma once

#include "framework/TuvoDriver.h"

// The Tuvo-K1 driver plug-in.
class TuvoK1_version_1 : public TuvoDriver
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IDriver_iid FILE "tuvok1_version_1.json")
    Q_INTERFACES(IDriver)
public:
    TuvoK1_version_1();

    QString driverName() const override { return QStringLiteral("TuvoK1_V1"); }

protected:
    QSharedPointer<TuvoDevice> createDevice() const override;
    std::unique_ptr<TuvoVersion> createVersion() const override;
    const ProtocolTable& protocol() const override;
    QString logDeviceName() const override { return QStringLiteral("Tuvo-K1"); }
    bool convertsWithoutCalibration() const override { return false; }
    QString translationPattern() const override { return QStringLiteral("TuvoK1_v5_0_*.qm"); }
    QString trHeader(const char* text) const override { return tr(text); }
};
