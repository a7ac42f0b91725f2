/*
 * Matches channel names and units by exact, case-sensitive comparison, and turns a unit into the
 * scale that tells megapascals() whether to convert. exportedPressure() combines these tests to
 * choose one channel.
 */
#include "export/ChannelNames.h"

#include "model/IDataLog.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

bool ChannelNames::isPressure(const QString& name)
{
    return name == MeasurementText::Pressure || name == QStringLiteral("Давление");
}

bool ChannelNames::isTemperature(const QString& name)
{
    return name == MeasurementText::Temperature || name == QStringLiteral("Температура");
}

ChannelNames::PressureScale ChannelNames::pressureScale(const QString& unit)
{
    if (unit == LogText::Signal || unit == QStringLiteral("сигнал"))
        return PressureScale::Raw;
    if (unit == MeasurementText::Pascal || unit == QStringLiteral("Па"))
        return PressureScale::Pascal;
    return PressureScale::MegaPascal;
}

int ChannelNames::exportedPressure(const IDataLog& log)
{
    for (int key = 0; key < log.count(); ++key) {
        if (log.isVisible(key) && isPressure(log.name(key)) && pressureScale(log.unit(key)) != PressureScale::Raw)
            return key;
    }
    return -1;
}

// Pascals are divided by a million, so 101325 becomes 0.101325. A Raw value would pass through
// unchanged; exportedPressure() never picks such a channel.
double ChannelNames::megapascals(double value, PressureScale scale)
{
    return scale == PressureScale::Pascal ? value / 1e6 : value;
}
