/*
 * Creates the concrete Tuvo-K1 objects behind the framework's driver interface.
 */
#include "tuvok1/TuvoK1_version_1.h"

#include "tuvok1/TuvoK1_V1.h"
#include "tuvok1/Version_1.h"

TuvoK1_version_1::TuvoK1_version_1()
    : TuvoDriver(TuvoK1::protocol())
{
    // Called here, not in the base constructor, so virtual calls reach this class's overrides.
    initialise();
}

QSharedPointer<TuvoDevice> TuvoK1_version_1::createDevice() const
{
    return QSharedPointer<TuvoDevice>(new TuvoK1_V1);
}

std::unique_ptr<TuvoVersion> TuvoK1_version_1::createVersion() const
{
    return std::make_unique<Version_1>();
}
