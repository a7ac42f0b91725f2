#pragma once

#include "framework/TuvoDriver.h"

// The Tuvo-K2 driver plug-in.
class TuvoK2_version_6_0 : public TuvoDriver
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IDriver_iid FILE "tuvok2_version_6_0.json")
    Q_INTERFACES(IDriver)
public:
    TuvoK2_version_6_0();

    QString driverName() const override { return QStringLiteral("TuvoK2_V6"); }

protected:
    QSharedPointer<TuvoDevice> createDevice() const override;
    std::unique_ptr<TuvoVersion> createVersion() const override;
    const ProtocolTable& protocol() const override;
    QString logDeviceName() const override { return QStringLiteral("Tuvo-K2"); }
    bool convertsWithoutCalibration() const override { return true; }
    QString translationPattern() const override { return QStringLiteral("tuvok2_v5_0_*.qm"); }
    QString trHeader(const char* text) const override { return tr(text); }
};
