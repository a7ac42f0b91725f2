#include "framework/StopState.h"

StopState::StopState(TuvoDevice* owner, IGaugeLink& gaugeLink)
    : SwitchState(owner, gaugeLink, false)
{
}

void StopState::timeout() { }
