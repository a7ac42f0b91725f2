#include "framework/StopState.h"

StopState::StopState(TuvoDevice* device)
    : SwitchState(device, false)
{
}

void StopState::timeout()
{
}
