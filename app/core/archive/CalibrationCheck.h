#pragma once

#include "archive/ArchiveLocation.h"
#include "model/DeviceIds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class IToolManager;

// Whether the gauges about to be started were calibrated within a period:
// the latest calibration date of a gauge is the later of what it reports
// itself and what its files in the archive say. A gauge whose date nobody
// knows is named as such, not warned about as if it were old.
class CalibrationCheck
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationCheck)

public:
    static constexpr int DefaultMonths = 12;

    // location may be invalid (no archive): then only the gauges' own dates
    // count. now is the time the period is counted back from.
    CalibrationCheck(const ArchiveLocation& location, int months, const QDateTime& now);

    // What the check needs of a gauge, taken where the tool manager lives.
    struct Gauge
    {
        QString name;
        QString model;
        QString serial;
        // Invalid when the gauge does not report a valid one.
        QDateTime calibration;
    };
    static QList<Gauge> gauges(const IToolManager& tools, const QList<IDeviceId>& ids);

    // One line per gauge whose calibration is older than the period or not
    // known, in the order given; empty when every gauge is within it. A
    // line that the archive could not be asked joins them. Safe on any
    // thread: the archive is asked over a connection of its own, which may
    // take as long as the server needs to answer.
    QStringList lines(const QList<Gauge>& gauges) const;
    QStringList lines(const IToolManager& tools, const QList<IDeviceId>& ids) const;

private:
    ArchiveLocation m_location;
    int m_months;
    QDateTime m_now;
};
