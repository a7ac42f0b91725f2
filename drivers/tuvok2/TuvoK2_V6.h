#pragma once

#include "tuvok2/TuvoK2.h"

// The sixth firmware generation of the Tuvo-K2, the one the driver serves;
// its descriptor and cyclogram block are in the Tuvo-K2's table.
class TuvoK2_V6 : public TuvoK2
{
    Q_OBJECT
public:
    explicit TuvoK2_V6(QObject* parent = nullptr);
};
