#pragma once

#include "framework/SwitchState.h"

// Stops recording.
class StopState : public SwitchState
{
public:
    explicit StopState(TuvoDevice* device);

    void timeout() override;
};
