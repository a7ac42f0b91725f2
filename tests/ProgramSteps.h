#pragma once

// Sampling programs written as tables of numbers: per step its seconds and
// the values of the on/off, interval and continuous parameters.

#include "model/Cyclogramma.h"

#include <QList>

using Steps = QList<QList<int>>;

inline Cyclogramma programOf(const Steps& steps)
{
    Cyclogramma cyclogram;
    for (const QList<int>& s : steps) {
        CycloStep step;
        step.interval.setValue(quint32(s.at(0)));
        for (int id = 0; id < 3; ++id) {
            ParamValue param(id);
            param.setValue(s.at(id + 1));
            step.setParam(param);
        }
        cyclogram.append(step);
    }
    return cyclogram;
}

inline Steps stepsOf(const Cyclogramma& cyclogram)
{
    Steps steps;
    for (int i = 0; i < cyclogram.size(); ++i) {
        const CycloStep& step = cyclogram.at(i);
        steps << QList<int>{int(step.interval.value()),
                            step.params.value(ParamOnOff).value(),
                            step.params.value(ParamInterval).value(),
                            step.params.value(ParamContinuous).value()};
    }
    return steps;
}
