/*
 * Turns bare columns of numbers into a log whose channel 0 is time, channel 1 pressure and, when
 * there is one, channel 2 temperature. dropBackwardRows is meant to run first, on the caller's
 * columns. make then takes the columns as they are, checking neither their order nor that their
 * lengths agree, and hands each to a channel.
 */
#include "analysis/ImportedLog.h"

#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

namespace {

// A tenth of a pascal in megapascals, and a thousandth of a degree: finer
// than any gauge we read resolves.
constexpr int PressureDecimals = 7;
constexpr int TemperatureDecimals = 3;
constexpr int TimeDecimals = 3;

LogChannel* channel(const QString& name, const QString& unit, int decimals, QVector<double>& values)
{
    auto* result = new LogChannel(name, unit);
    result->precision = decimals;
    result->visible = true;
    result->values = ChannelValues(values);
    // The source column is emptied once the channel has its numbers, so make has to test celsius
    // for emptiness before passing it here.
    values = QVector<double>();
    result->recalcRange();
    return result;
}

} // namespace

DataLogPtr ImportedLog::make(const QString& deviceName, Columns columns)
{
    auto log = QSharedPointer<DataLog>::create(deviceName);
    LogChannel* time = channel(LogText::Time, LogText::Sec, TimeDecimals, columns.times);
    time->visible = false;
    log->addChannel(0, time);
    log->addChannel(
        1, channel(MeasurementText::Pressure, MeasurementText::MegaPascal, PressureDecimals, columns.megapascals));
    if (!columns.celsius.isEmpty())
        log->addChannel(
            2, channel(MeasurementText::Temperature, MeasurementText::Celsius, TemperatureDecimals, columns.celsius));
    return log;
}

int ImportedLog::dropBackwardRows(Columns& columns)
{
    const int n = columns.times.size();
    const bool withTemperature = !columns.celsius.isEmpty();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        // Compares with the last row kept, not the row before: of times 10, 20, 5, 15, 20 the rows
        // 5 and 15 go, and 2 is returned. Equal times stay.
        if (kept > 0 && columns.times.at(i) < columns.times.at(kept - 1))
            continue;
        // Packs in place: kept is at most i, so no row is overwritten before it has been read.
        columns.times[kept] = columns.times.at(i);
        columns.megapascals[kept] = columns.megapascals.at(i);
        if (withTemperature)
            columns.celsius[kept] = columns.celsius.at(i);
        ++kept;
    }
    columns.times.resize(kept);
    columns.megapascals.resize(kept);
    if (withTemperature)
        columns.celsius.resize(kept);
    return n - kept;
}
