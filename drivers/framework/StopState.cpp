/*
 * Fixes SwitchState to off and adds nothing on a time-out.
 */
#include "framework/StopState.h"

StopState::StopState(IStateHost& stateHost, IGaugeLink& gaugeLink)
    : SwitchState(stateHost, gaugeLink, false)
{
}

void StopState::timeout() { }
