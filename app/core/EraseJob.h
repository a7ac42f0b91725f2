#pragma once

#include "IJobState.h"

// Erases the recorded memory of gauges, stopping any gauge that still
// records first.
class EraseJob : public IJobState
{
public:
    EraseJob();

    void prepare(const QList<IDeviceId>& ids);
    void start() override;
    void nextStep() override;

protected:
    void onAnswer(IDeviceId id) override;

private:
    int m_step = 0;
};
