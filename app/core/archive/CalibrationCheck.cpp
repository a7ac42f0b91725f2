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

QStringList CalibrationCheck::lines(const IToolManager& tools, const QList<IDeviceId>& ids) const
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
    const QDateTime limit = m_now.addMonths(-m_months);
    for (IDeviceId id : ids) {
        const IDevice* gauge = tools.get(id);
        if (!gauge)
            continue;
        const Descriptor descriptor = gauge->descriptor();
        QDateTime latest;
        if (descriptor.calibration_valid && descriptor.calibration_date.isValid())
            latest = descriptor.calibration_date;
        if (archive && !descriptor.serial.isEmpty()) {
            ArchiveFilter filter;
            // Serial numbers repeat across models: a gauge is its model and serial.
            filter.serial = descriptor.serial;
            filter.model = descriptor.name;
            QList<ArchiveRun> runs;
            if (!archive->list(filter, &runs)) {
                DiagLog::timed(Q_FUNC_INFO) << "calibration dates not looked up:" << archive->error();
                lines << tr("The archive could not be asked for calibration dates: %1").arg(archive->error());
                archive.reset();
            }
            for (const ArchiveRun& run : qAsConst(runs)) {
                if (run.calibrationDate.isValid() && (!latest.isValid() || run.calibrationDate > latest))
                    latest = run.calibrationDate;
            }
        }
        const QString name = GaugeLines::names(tools, {id});
        if (!latest.isValid())
            lines << tr("%1: calibration date not known (the gauge does not report it and the archive holds "
                        "none of its files)")
                         .arg(name);
        else if (latest < limit)
            lines << tr("%1: calibrated %2, more than %n month(s) ago", nullptr, m_months)
                         .arg(name, latest.date().toString(Qt::ISODate));
    }
    return lines;
}
