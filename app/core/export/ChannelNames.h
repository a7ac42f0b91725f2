#pragma once

#include <QString>

class IDataLog;

// Recognises channels of a log by name and unit. Exports compare with the
// shared texts as this program holds them, and also with the Russian texts
// that a driver loaded under the Russian translation puts into its logs.
class ChannelNames
{
public:
    enum class PressureScale { Raw, Pascal, MegaPascal };

    static bool isPressure(const QString& name);
    static bool isTemperature(const QString& name);

    // A pressure channel's unit: raw counts, pascals (the CSV import's
    // logs), or megapascals (the drivers' logs, and any unit we do not know,
    // which is how the drivers have always been read).
    static PressureScale pressureScale(const QString& unit);

    // The channel the table exports convert: the first visible pressure
    // channel in key order that is not raw counts; -1 when there is none.
    static int exportedPressure(const IDataLog& log);
    // Its value in megapascals.
    static double megapascals(double value, PressureScale scale);
};
