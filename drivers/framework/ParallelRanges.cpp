#include "framework/ParallelRanges.h"

#include <QThread>
#include <QVector>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

int ParallelRanges::pieces(quint64 count, quint64 minimumPiece)
{
    // A few pieces per core: the calling thread takes what a pool thread
    // has not started yet, so a core busy with another program delays the
    // call by a piece, not by its share.
    const quint64 cores = quint64(qMax(1, QThread::idealThreadCount())) * 4;
    const quint64 worth = count / qMax<quint64>(1, minimumPiece);
    return int(qMax<quint64>(1, qMin(cores, worth)));
}

quint64 ParallelRanges::boundary(quint64 begin, quint64 end, int pieces, int piece)
{
    return begin + (end - begin) * quint64(piece) / quint64(pieces);
}

void ParallelRanges::run(quint64 begin, quint64 end, int pieces,
                         const std::function<void(int piece, quint64 from, quint64 to)>& work)
{
    if (pieces <= 1) {
        work(0, begin, end);
        return;
    }
    QVector<int> indices(pieces);
    std::iota(indices.begin(), indices.end(), 0);
    QtConcurrent::blockingMap(indices, [&](int piece) {
        work(piece, boundary(begin, end, pieces, piece), boundary(begin, end, pieces, piece + 1));
    });
}
