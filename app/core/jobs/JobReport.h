#pragma once

#include "jobs/GaugeResult.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

// How a job ended: one result per gauge it was asked to work on, in the
// order they were asked for. The main window and vandrel-cli both read it.
struct JobReport
{
    enum Job { NoJob, Start, Read, Erase, Dump };

    Job job = NoJob;
    QList<GaugeResult> gauges;

    // Every gauge was done (an empty gauge that was read counts as done).
    bool succeeded() const;
    QList<GaugeResult> failures() const;
    // The data or dump files written, in gauge order.
    QStringList files() const;
    // "gauge: warning" of each gauge whose result carries one.
    QStringList warnings() const;
    // The result of that gauge; a default result (NotDone, id -1) when the
    // job had no such gauge.
    GaugeResult result(IDeviceId id) const;
};

Q_DECLARE_METATYPE(JobReport)
