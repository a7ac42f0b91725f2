/*
 * Creates the concrete Tuvo-K2 objects behind the framework's driver interface.
 */
#include "tuvok2/TuvoK2_version_6_0.h"

#include "tuvok2/TuvoK2_V6.h"
#include "tuvok2/Version_6.h"

TuvoK2_version_6_0::TuvoK2_version_6_0()
    : TuvoDriver(TuvoK2::protocol())
{
    // Called here, not in the base constructor, so virtual calls reach this class's overrides.
    initialise();
}

QSharedPointer<TuvoDevice> TuvoK2_version_6_0::createDevice() const
{
    return QSharedPointer<TuvoDevice>(new TuvoK2_V6);
}

std::unique_ptr<TuvoVersion> TuvoK2_version_6_0::createVersion() const
{
    return std::make_unique<Version_6>();
}
