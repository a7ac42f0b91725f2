#pragma once

#include "model/DataLog.h"

#include <QSharedPointer>
#include <QString>

#include <functional>

class LogChannel;
class TuvoVersion;

// Opens a data or dump file through a version object and builds its log:
// every page parsed, the samples converted where the calibration allows,
// the damage said. The driver's log opening and the fuzz target both go
// through here, so what is fuzzed is what opens a file.
class LogBuilder
{
public:
    // convertsWithoutCalibration: the model converts with a partial
    // calibration too (Tuvo-K2).
    LogBuilder(TuvoVersion& version, bool convertsWithoutCalibration, const QString& deviceName);

    // Told each phase's title and, once per percent, how far it is.
    std::function<void(const QString& title)> onTitle;
    std::function<void(quint32 percent)> onProgress;
    // Asked once per percent: true stops the open, which then gives a null log.
    std::function<bool()> cancelled;

    // Null only when cancelled: a file that cannot be read gives an empty
    // log whose damage says why, where it can tell.
    QSharedPointer<DataLog> open(const QString& fileName);
    // The same for a file the model takes; null, with nothing read beyond
    // the header, for a file of another model. Null too when cancelled.
    QSharedPointer<DataLog> openIfTaken(const QString& fileName);

private:
    QSharedPointer<DataLog> build(const QString& fileName, bool onlyTaken);
    // False when cancelled before the work was done.
    bool runWithProgress(void (TuvoVersion::*work)(quint64));
    // Without a temperature and pressure, the raw signals are what is plotted.
    static void showRawSignals(const QList<LogChannel*>& channels);

    TuvoVersion& m_version;
    const bool m_convertsWithoutCalibration;
    const QString m_deviceName;
    quint64 m_shown = 10;
};
