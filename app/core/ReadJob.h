#pragma once

#include "IJobState.h"

#include <QString>

// Reads the recorded memory of gauges into data files in a folder, stopping
// any gauge that still records first (its stop time goes into the file).
class ReadJob : public IJobState
{
public:
    ReadJob();

    void prepare(const QList<IDeviceId>& ids, const QString& folder);
    void start() override;
    void nextStep() override;

protected:
    void onAnswer(IDeviceId id) override;

private:
    QString m_folder;
    int m_step = 0;
    bool m_stopTimesFixed = false;
};
