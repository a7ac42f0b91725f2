#pragma once

#include "framework/IToolState.h"

// Writes a packed cyclogram and reads back what the gauge now holds; the caller compares.
class WriteCyclogrammState : public IToolState
{
public:
    using IToolState::IToolState;
    void setBlock(const QByteArray& packed) { block = packed; }

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    QByteArray block;
};
