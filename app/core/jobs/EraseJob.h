#pragma once

#include "jobs/MemoryJob.h"

// Erases the recorded memory of gauges, stopping any gauge that still
// records first.
class EraseJob : public MemoryJob
{
public:
    EraseJob();

    void prepare(const QList<IDeviceId>& ids) { prepareMemory(ids); }

protected:
    void operate(IDevice* gauge) override;
    void finalAnswer(IDeviceId id) override { succeed(id); }
};
