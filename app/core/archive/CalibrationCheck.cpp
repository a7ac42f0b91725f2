/*
 * Compares each gauge's latest known calibration date with a limit counted back from a given time,
 * and words a line for those that are too old or have no date. gauges copies what is needed out of
 * the tool manager; lines then works on these copies and the archive, without the tool manager. An
 * archive that fails costs one line of its own, and the check goes on with the dates the gauges
 * report.
 */
#include "archive/CalibrationCheck.h"

#include "archive/Archive.h"
#include "gauges/IToolManager.h"
#include "jobs/GaugeLines.h"
#include "model/DiagLog.h"
#include "model/IDevice.h"

#include <memory>

CalibrationCheck::CalibrationCheck(const ArchiveLocation& location, int months, const QDateTime& now)
    : m_location(location)
    , m_months(months)
    , m_now(now)
{
}

// An id without a device is skipped, so the result can be shorter than ids.
QList<CalibrationCheck::Gauge> CalibrationCheck::gauges(const IToolManager& tools, const QList<IDeviceId>& ids)
{
    QList<Gauge> gauges;
    for (IDeviceId id : ids) {
        const IDevice* device = tools.get(id);
        if (!device)
            continue;
        const Descriptor descriptor = device->descriptor();
        Gauge gauge;
        gauge.name = GaugeLines::names(tools, {id});
        gauge.model = descriptor.name;
        gauge.serial = descriptor.serial;
        // Otherwise the date stays invalid, which lines takes as not reported.
        if (descriptor.calibration_valid && descriptor.calibration_date.isValid())
            gauge.calibration = descriptor.calibration_date;
        gauges << gauge;
    }
    return gauges;
}

QStringList CalibrationCheck::lines(const IToolManager& tools, const QList<IDeviceId>& ids) const
{
    return lines(gauges(tools, ids));
}

QStringList CalibrationCheck::lines(const QList<Gauge>& gauges) const
{
    QStringList lines;
    std::unique_ptr<Archive> archive;
    if (m_location.isValid()) {
        archive = std::make_unique<Archive>(m_location);
        if (!archive->open()) {
            DiagLog::timed(Q_FUNC_INFO) << "calibration dates not looked up:" << archive->error();
            lines << tr("The archive could not be asked for calibration dates: %1").arg(archive->error());
            archive.reset();
        }
    }
    // With 12 months the limit is this day a year ago. A gauge calibrated exactly then still
    // passes, as the test below is a strict less-than.
    const QDateTime limit = m_now.addMonths(-m_months);
    for (const Gauge& gauge : gauges) {
        // Starts from the gauge's own date and moves only forward: a gauge reporting 20 months ago
        // with an archived file saying 5 months ago counts as 5, and passes a period of 12.
        QDateTime latest = gauge.calibration;
        if (archive && !gauge.serial.isEmpty()) {
            ArchiveFilter filter;
            // Serial numbers repeat across models: a gauge is its model and serial.
            filter.serial = gauge.serial;
            filter.model = gauge.model;
            QList<ArchiveRun> runs;
            if (!archive->list(filter, &runs)) {
                DiagLog::timed(Q_FUNC_INFO) << "calibration dates not looked up:" << archive->error();
                lines << tr("The archive could not be asked for calibration dates: %1").arg(archive->error());
                // Dropped after the first failure, so that the remaining gauges neither wait for
                // it again nor repeat the line.
                archive.reset();
            }
            for (const ArchiveRun& run : qAsConst(runs)) {
                if (run.calibrationDate.isValid() && (!latest.isValid() || run.calibrationDate > latest))
                    latest = run.calibrationDate;
            }
        }
        if (!latest.isValid())
            lines << tr("%1: calibration date not known (the gauge does not report it and the archive holds "
                        "none of its files)")
                         .arg(gauge.name);
        else if (latest < limit)
            lines << tr("%1: calibrated %2, more than %n month(s) ago", nullptr, m_months)
                         .arg(gauge.name, latest.date().toString(Qt::ISODate));
    }
    return lines;
}
