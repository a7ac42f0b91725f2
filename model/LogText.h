#pragma once

#include <QString>

// Names and units of the channels every log carries.
namespace LogText {
extern const QString Time;
extern const QString CycloItem;
extern const QString Sec;
extern const QString Signal;
} // namespace LogText
