#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QTimer>

class PseudoTerminal;

// Sends replies in order, each after the configured delay and, when asked,
// in pieces a little apart, so that the program sees them arrive in
// several reads as from a slow adapter.
class ReplyWriter : public QObject
{
    Q_OBJECT

public:
    static constexpr int PieceGapMs = 2;

    ReplyWriter(PseudoTerminal& terminal, int delayMs, int pieceSize, QObject* parent = nullptr);

    void send(const QByteArray& reply);
    // The program closed the port: what is still queued has no one to go to.
    void discard();
    bool isIdle() const { return m_queue.isEmpty(); }

signals:
    void idle();

private:
    struct Piece
    {
        QByteArray bytes;
        qint64 dueMs;
    };

    void flushDue();
    void schedule();

    PseudoTerminal& m_terminal;
    int m_delayMs;
    int m_pieceSize;
    QQueue<Piece> m_queue;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
