#pragma once

#include <QString>

// Channel names and units of converted measurements.
namespace MeasurementText {
extern const QString Temperature;
extern const QString Pressure;
extern const QString Celsius;
extern const QString Pascal;
extern const QString MegaPascal;
extern const QString Battary;
} // namespace MeasurementText
