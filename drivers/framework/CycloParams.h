#pragma once

#include "model/CycloStep.h"

// Reading and making the three parameters both gauge models use
// (ParamOnOff, ParamInterval, ParamContinuous).
class CycloParams
{
public:
    // An id the step lacks reads as 0.
    static int value(const CycloStep& step, int id) { return step.params.value(id).value(); }
    static CycloStep makeStep(quint32 duration, int on, int interval, int continuous);
};
