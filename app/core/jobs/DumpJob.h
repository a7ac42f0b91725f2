#pragma once

#include "jobs/MemoryJob.h"

#include <QString>

// Copies the raw memory of gauges into dump files in a folder, stopping any
// gauge that still records first.
class DumpJob : public MemoryJob
{
public:
    DumpJob();

    void prepare(const QList<IDeviceId>& ids, const QString& folder);
    bool cancellable() const override { return true; }

protected:
    bool ready() const override;
    QString refusal() const override { return folderRefusal(m_folder); }
    void operate(IDevice* gauge) override;
    void finalAnswer(IDeviceId id) override { settleFile(id); }
    void finalSilence(IDeviceId id) override { settleInterruptedCopy(id); }

private:
    QString m_folder;
};
