#pragma once

#include "framework/MemoryCopyState.h"

// Copies the whole memory, the cyclogram and the calibration block into a
// dump file in the chosen folder.
class DumpState : public MemoryCopyState
{
public:
    using MemoryCopyState::MemoryCopyState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    bool pagesDone() const override { return address >= endAddress; }
    int percentDone() const override { return int(quint64(pagesRead) * 100 / endAddress); }
    QString filePath() const override { return serialFilePath(QDateTime::currentDateTime()); }
    bool writesDataFile() const override;
};
