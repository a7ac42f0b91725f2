#pragma once

#include "framework/MemoryCopyState.h"

// Reads the recorded memory, the cyclogram and the calibration block into a
// data file in the chosen folder.
class ReadState : public MemoryCopyState
{
public:
    using MemoryCopyState::MemoryCopyState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    // Up to and including the request at the recorded length's end.
    bool pagesDone() const override { return endAddress < address; }
    int percentDone() const override;
    QString filePath() const override;
    bool writesDataFile() const override { return true; }
};
