#pragma once

#include "framework/SwitchState.h"

// Starts recording.
class StartState : public SwitchState
{
public:
    explicit StartState(TuvoDevice* device);

    void start() override;
    void timeout() override;
};
