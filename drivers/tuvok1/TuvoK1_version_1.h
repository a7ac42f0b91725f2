/*
 * Declares the plug-in class through which Qt loads the Tuvo-K1 driver.
 */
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

protected:
    QSharedPointer<TuvoDevice> createDevice() const override;
    std::unique_ptr<TuvoVersion> createVersion() const override;
    // Calling tr here looks the text up in this class's translation context.
    QString trHeader(const char* text) const override { return tr(text); }
};
