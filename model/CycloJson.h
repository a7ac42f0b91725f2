#pragma once

#include "model/Cyclogramma.h"

#include <QJsonArray>

// A sampling program in a read record: one object per step with the step's
// fields as the model has them, {"interval": seconds, "params": {"<id>":
// value, ...}}. The drivers write it, the program reads it back.
class CycloJson
{
public:
    static QJsonArray toJson(const Cyclogramma& cyclogram);
    // False, and cyclogram untouched, when an entry is not such an object
    // or a number is not a whole one in range.
    static bool fromJson(const QJsonArray& steps, Cyclogramma* cyclogram);
};
