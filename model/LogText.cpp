#include "model/LogText.h"

#include <QObject>

// Built once, when this deliverable's static data are initialised: a driver
// loaded after the translator is installed holds that language's texts.
namespace LogText {
const QString Time = QObject::tr("Time");
const QString CycloItem = QObject::tr("CycloItem");
const QString Sec = QObject::tr("sec");
const QString Signal = QObject::tr("signal");
} // namespace LogText
