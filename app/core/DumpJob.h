#pragma once

#include "IJobState.h"

#include <QString>

// Copies the raw memory of gauges into dump files in a folder, stopping any
// gauge that still records first.
class DumpJob : public IJobState
{
public:
    DumpJob();

    void prepare(const QList<IDeviceId>& ids, const QString& folder);
    void start() override;
    void nextStep() override;

protected:
    void onAnswer(IDeviceId id) override;

private:
    QString m_folder;
    int m_step = 0;
};
