#pragma once

// The program's tool manager over the real plug-ins (PLUGIN_DIR) and the
// simulated gauges a test starts, with the drivers' reply time-outs scaled
// so that the fault cases end quickly. Null when a plug-in lacks the
// extension that scales them.

#include "gauges/ToolManager.h"
#include "model/IDriverExtension.h"

#include <functional>
#include <memory>

inline std::unique_ptr<ToolManager> simulatedGaugeTools(const std::function<QStringList()>& ports, double timeoutScale)
{
    ToolManager::Options options;
    options.componentsDir = QStringLiteral(PLUGIN_DIR);
    options.listPorts = ports;
    options.watchDevices = false;
    auto tools = std::make_unique<ToolManager>(options);
    for (const auto& entry : tools->loadedDrivers()) {
        auto* extension = qobject_cast<IDriverExtension*>(tools->driver(entry.id).data());
        if (!extension)
            return nullptr;
        extension->setTimeoutScale(timeoutScale);
    }
    return tools;
}
