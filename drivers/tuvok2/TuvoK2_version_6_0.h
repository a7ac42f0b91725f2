/*
 * Declares the plug-in class through which Qt loads the Tuvo-K2 driver.
 */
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

protected:
    QSharedPointer<TuvoDevice> createDevice() const override;
    std::unique_ptr<TuvoVersion> createVersion() const override;
    // Calling tr here looks the text up in this class's translation context.
    QString trHeader(const char* text) const override { return tr(text); }
};
