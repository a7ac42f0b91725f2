#pragma once

#include "framework/IToolState.h"

// Switches recording on or off with one command and reads the status back;
// the caller then sees the gauge's work state.
class SwitchState : public IToolState
{
public:
    SwitchState(IStateHost& stateHost, IGaugeLink& gaugeLink, bool switchOn);

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;

private:
    bool on;
};
