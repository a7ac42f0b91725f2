/*
 * Holds replies as timed pieces and writes them from a single-shot timer. Each piece gets a due
 * time on m_clock, the timer is aimed at the head of the queue, and every timeout writes at most
 * one piece and re-arms until the queue is empty and idle is emitted. With no delay, no piece size
 * and nothing queued, a reply skips all this and idle fires inside send.
 */
#include "sim/ReplyWriter.h"

#include "sim/PseudoTerminal.h"

#include <algorithm>

ReplyWriter::ReplyWriter(PseudoTerminal& terminal, int delayMs, int pieceSize, QObject* parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_delayMs(delayMs)
    , m_pieceSize(pieceSize)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWriter::flushDue);
    m_clock.start();
}

void ReplyWriter::send(const QByteArray& reply)
{
    if (m_delayMs == 0 && m_pieceSize == 0 && m_queue.isEmpty()) {
        m_terminal.write(reply);
        emit idle();
        return;
    }
    qint64 due = m_clock.elapsed() + m_delayMs;
    // A new reply must not overtake or merge with the one still queued, so it starts a gap after
    // its last piece at the earliest.
    if (!m_queue.isEmpty())
        due = std::max(due, m_queue.last().dueMs + PieceGapMs);
    const int size = m_pieceSize > 0 ? m_pieceSize : reply.size();
    // With delay 5 and piece size 8, a 20-byte reply becomes pieces of 8, 8 and 4 bytes due 5, 7
    // and 9 ms from now.
    for (int at = 0; at < reply.size(); at += size) {
        m_queue.enqueue({reply.mid(at, size), due});
        due += PieceGapMs;
    }
    schedule();
}

void ReplyWriter::discard()
{
    if (m_queue.isEmpty())
        return;
    m_queue.clear();
    m_timer.stop();
    emit idle();
}

void ReplyWriter::flushDue()
{
    // One piece per turn: pieces written back to back would merge into one
    // read on the other side.
    if (!m_queue.isEmpty() && m_queue.head().dueMs <= m_clock.elapsed())
        m_terminal.write(m_queue.dequeue().bytes);
    if (m_queue.isEmpty()) {
        emit idle();
        return;
    }
    schedule();
}

void ReplyWriter::schedule()
{
    if (m_queue.isEmpty())
        return;
    m_timer.start(int(std::max<qint64>(0, m_queue.head().dueMs - m_clock.elapsed())));
}
