#pragma once

#include "tuvok1/TuvoK1.h"

// The first firmware generation of the Tuvo-K1: its descriptor, cyclogram
// encoding and estimates.
class TuvoK1_V1 : public TuvoK1
{
    Q_OBJECT
public:
    explicit TuvoK1_V1(QObject* parent = nullptr);

    double powerConsumption(const Cyclogramma& cyclogram) const override;
    int flashUsage(const Cyclogramma& cyclogram) const override;
    void parseCyclogramma(const QByteArray& block) override;
    QByteArray packCyclogramma(const Cyclogramma& cyclogram) const override;
    Descriptor parseDescriptor(const QByteArray& block) const override;
    QString modelDisplayName() const override;
};
