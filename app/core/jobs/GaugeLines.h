#pragma once

#include "model/DeviceIds.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class IDevice;
class IToolManager;

// How the main window and vandrel-cli alike name gauges to the operator: the
// lines a confirmation to erase lists, so that the operator sees which
// recordings are at stake, and the words of a job's progress.
class GaugeLines
{
    Q_DECLARE_TR_FUNCTIONS(GaugeLines)

public:
    // "recording", "empty", "124 pages, 2 h 5 min of data", or "contents
    // unknown" for a device that cannot say.
    static QString holding(const IDevice& gauge);
    // "name serial: what it holds" for each gauge, in the order given.
    static QStringList confirmation(const IToolManager& tools, const QList<IDeviceId>& ids);
    // "name serial, name serial" of the gauges the tool manager knows.
    static QString names(const IToolManager& tools, const QList<IDeviceId>& ids);
    // "continuing an interrupted read from page 120"
    static QString resumed(qint64 page);
    // "3 d 4 h 5 min", "2 h 0 min", "15 min", "40 s": the larger units only
    // from the first that is not zero.
    static QString duration(qint64 seconds);
};
