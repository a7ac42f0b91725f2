/*
 * A SwitchState fixed to on that also logs its start and time-out.
 */
#pragma once

#include "framework/SwitchState.h"

// Starts recording.
class StartState : public SwitchState
{
public:
    StartState(IStateHost& stateHost, IGaugeLink& gaugeLink);

    void start() override;
    void timeout() override;
};
