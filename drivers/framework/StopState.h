#pragma once

#include "framework/SwitchState.h"

// Stops recording.
class StopState : public SwitchState
{
public:
    StopState(TuvoDevice* owner, IGaugeLink& gaugeLink);

    void timeout() override;
};
