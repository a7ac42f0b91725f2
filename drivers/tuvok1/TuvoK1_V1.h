#pragma once

#include "tuvok1/TuvoK1.h"

// The first firmware generation of the Tuvo-K1, the one the driver serves;
// its descriptor and cyclogram block are in the Tuvo-K1's table.
class TuvoK1_V1 : public TuvoK1
{
    Q_OBJECT
public:
    explicit TuvoK1_V1(QObject* parent = nullptr);
};
