#include "model/MeasurementText.h"

#include <QObject>

// Built once, when this deliverable's static data are initialised: a driver
// loaded after the translator is installed holds that language's texts.
namespace MeasurementText {
const QString Temperature = QObject::tr("Temperature");
const QString Pressure = QObject::tr("Pressure");
const QString Celsius = QObject::tr("C");
const QString Pascal = QObject::tr("Pa");
const QString MegaPascal = QObject::tr("MPa");
const QString Battary = QObject::tr("Battary");
} // namespace MeasurementText
