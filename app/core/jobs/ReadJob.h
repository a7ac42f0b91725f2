#pragma once

#include "jobs/MemoryJob.h"

#include <QString>

// Reads the recorded memory of gauges into data files in a folder, stopping
// any gauge that still records first (its stop time goes into the file).
class ReadJob : public MemoryJob
{
public:
    ReadJob();

    void prepare(const QList<IDeviceId>& ids, const QString& folder);
    bool cancellable() const override { return true; }

protected:
    bool ready() const override;
    QString refusal() const override { return folderRefusal(m_folder); }
    void operate(IDevice* gauge) override;
    void finalAnswer(IDeviceId id) override { settleFile(id); }
    void finalSilence(IDeviceId id) override { settleInterruptedCopy(id); }
    void started() override;
    void stopping() override;
    void operating() override;

private:
    QString m_folder;
    bool m_stopTimesFixed = false;
};
