#pragma once

#include "framework/IToolState.h"

// Erases the memory sector by sector, from the highest down to 0, waiting
// for the gauge to be idle after each.
class EraseState : public IToolState
{
public:
    using IToolState::IToolState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    int sector = 0;
};
