#pragma once

#include "tuvok2/TuvoK2.h"

// The sixth firmware generation of the Tuvo-K2: its descriptor, cyclogram
// encoding and estimates.
class TuvoK2_V6 : public TuvoK2
{
    Q_OBJECT
public:
    explicit TuvoK2_V6(QObject* parent = nullptr);

    double powerConsumption(const Cyclogramma& cyclogram) const override;
    int flashUsage(const Cyclogramma& cyclogram) const override;
    void parseCyclogramma(const QByteArray& block) override;
    QByteArray packCyclogramma(const Cyclogramma& cyclogram) const override;
    Descriptor parseDescriptor(const QByteArray& block) const override;
    QString modelDisplayName() const override;
};
