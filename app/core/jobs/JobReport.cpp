/*
 * Answers questions about a job's outcome by walking the per-gauge results afresh at each call, so
 * nothing is cached and the lists keep the order of gauges. A report without gauges counts as
 * succeeded and gives empty lists.
 */
#include "jobs/JobReport.h"

bool JobReport::succeeded() const
{
    for (const GaugeResult& gauge : gauges) {
        if (gauge.isFailure())
            return false;
    }
    return true;
}

QList<GaugeResult> JobReport::failures() const
{
    QList<GaugeResult> failed;
    for (const GaugeResult& gauge : gauges) {
        if (gauge.isFailure())
            failed << gauge;
    }
    return failed;
}

QStringList JobReport::files() const
{
    QStringList written;
    for (const GaugeResult& gauge : gauges) {
        if (!gauge.fileName.isEmpty())
            written << gauge.fileName;
    }
    return written;
}

GaugeResult JobReport::result(IDeviceId id) const
{
    // The first match wins should an id occur twice.
    for (const GaugeResult& gauge : gauges) {
        if (gauge.deviceId == id)
            return gauge;
    }
    return GaugeResult();
}

QStringList JobReport::warnings() const
{
    QStringList lines;
    for (const GaugeResult& result : gauges) {
        for (const QString& warning : result.warnings)
            lines << result.gauge + QStringLiteral(": ") + warning;
    }
    return lines;
}
