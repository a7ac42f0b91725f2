/*
 * Builds a step from plain numbers, the counterpart of reading them with value().
 */
#include "framework/CycloParams.h"

CycloStep CycloParams::makeStep(quint32 duration, int on, int interval, int continuous)
{
    CycloStep step;
    step.interval.setValue(duration);
    const int values[] = {on, interval, continuous};
    // Each id is also the index into values, so the three ids must match the array's order from 0
    // to 2.
    for (int id : {ParamOnOff, ParamInterval, ParamContinuous}) {
        ParamValue param(id);
        param.setValue(values[id]);
        step.setParam(param);
    }
    return step;
}
