/*
 * A SwitchState fixed to off, with its own time-out handler.
 */
#pragma once

#include "framework/SwitchState.h"

// Stops recording.
class StopState : public SwitchState
{
public:
    StopState(IStateHost& stateHost, IGaugeLink& gaugeLink);

    void timeout() override;
};
