#pragma once

#include "framework/SwitchState.h"

// Starts recording.
class StartState : public SwitchState
{
public:
    StartState(TuvoDevice* owner, IGaugeLink& gaugeLink);

    void start() override;
    void timeout() override;
};
