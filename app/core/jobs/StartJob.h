#pragma once

#include "jobs/IJobState.h"
#include "model/Cyclogramma.h"

#include <QMap>
#include <QSharedPointer>

// Programs and starts gauges: checks every program, makes sure no gauge
// records, erases, writes the cyclogram and reads it back, sets the clock
// and starts recording.
class StartJob : public IJobState
{
public:
    using Cyclograms = QMap<IDeviceId, QSharedPointer<Cyclogramma>>;

    StartJob();

    void prepare(const Cyclograms& cyclograms);
    void start() override;
    void nextStep() override;

    // Largest difference, in seconds, between a gauge clock and the computer's.
    static constexpr qint64 ClockTolerance = 5;

protected:
    void onAnswer(IDeviceId id) override;

private:
    // Before anything is erased: a program that cannot run is refused.
    bool programsValid();
    void writeCyclograms();

    Cyclograms m_cyclograms;
    int m_step = 0;
    int m_cyclogramWrites = 0;
    int m_clockWrites = 0;
};
