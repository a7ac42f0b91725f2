#pragma once

#include "model/IntervalValue.h"
#include "model/ParamValue.h"

#include <QMap>

// One step of a sampling program: how long it lasts and its parameters by id.
class CycloStep
{
public:
    CycloStep() = default;

    void setParam(const ParamValue& param) { params.insert(param.id(), param); }

    // Steps agree when their durations agree; parameters are compared by
    // Cyclogramma::isEqual only.
    bool operator==(const CycloStep& other) const { return interval.value() == other.interval.value(); }
    bool operator!=(const CycloStep& other) const { return !(*this == other); }

    QString toString() const;

    IntervalValue interval;
    QMap<qint32, ParamValue> params;
};
