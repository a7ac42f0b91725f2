#pragma once

#include "framework/MemoryCopyState.h"

#include <QDateTime>
#include <QJsonObject>

// Reads the recorded memory, the cyclogram and the calibration block into a
// data file in the chosen folder, with its read record beside it. The gauge
// clock is read first, against the computer's. An interrupted read keeps
// the pages it received; the next one continues them once the gauge gives
// back the same bytes for their first request and for their last.
class ReadState : public MemoryCopyState
{
public:
    using MemoryCopyState::MemoryCopyState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    // Keeps the pages received so far for the next read, unless none were
    // or the kept ones are still being checked.
    void timeout() override;

private:
    // Up to and including the request at the recorded length's end.
    bool pagesDone() const override { return endAddress < address; }
    int percentDone() const override;
    QString filePath() const override;
    bool writesDataFile() const override { return true; }
    DataFileWriter::FollowUp followUp() const override;

    // Continues the newest fitting partial of this gauge in the folder, or
    // starts at the first page.
    void beginPages();
    // Asks for the partial's last request once the gauge gave back its
    // first; if not, the read starts over at the first page.
    void checkFirstRequest(const QByteArray& payload);
    // Whether the check request gave back the partial's last request; if
    // not, the read starts over at the first page.
    bool checkPassed(const QByteArray& payload);
    // The pages of a memory reply.
    QByteArray requestOf(const QByteArray& payload) const;
    // Leaves the partial as it is and reads from the first page; where
    // names the end of the partial the gauge disagreed with.
    void startOver(const char* where);
    quint64 reservedPages() const;
    // Model, serial and program: what a partial's record must name to be
    // continued by this read.
    QJsonObject identity() const;
    // The read record's fields but for the data file's size and digest.
    QJsonObject record() const;

    QDateTime m_readAt;
    QDateTime m_gaugeClockAt;
    // The partial this read continues; empty when it started at the first page.
    QString m_partialPath;
    // The partial's first request, until the gauge gave it back; empty when
    // the partial holds one request only, which the last check covers.
    QByteArray m_firstCheckPages;
    // The partial's last request, until the gauge gave it back.
    QByteArray m_checkPages;
    // The partial's pages before its last request, held while its first
    // request is being checked.
    QByteArray m_keptPages;
    // Pages of the partial this read continues, as found.
    qint64 m_partialPages = 0;
    // Pages that came over the line in this read.
    quint64 m_transferred = 0;
    // Whether the image holds pages of this read (with the kept ones it
    // continues, once the check passed): only then is there anything to keep.
    bool m_pagesArrived = false;
    QByteArray m_cycloBlock;
};
