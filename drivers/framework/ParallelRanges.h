#pragma once

#include <QtGlobal>

#include <functional>

// Splits a range of pages or samples into pieces that run at once, one per
// core, the calling thread taking one of them: opening the largest data
// file is mostly work that each page or sample needs alone.
class ParallelRanges
{
public:
    // How many pieces [0, count) is worth: a few per core, none smaller
    // than minimumPiece, and at least one.
    static int pieces(quint64 count, quint64 minimumPiece);
    // Where piece p of [begin, end) starts; piece p ends where p + 1 starts.
    static quint64 boundary(quint64 begin, quint64 end, int pieces, int piece);
    // Runs work(piece, from, to) for every piece and returns when all ended.
    static void run(quint64 begin, quint64 end, int pieces,
                    const std::function<void(int piece, quint64 from, quint64 to)>& work);
};
