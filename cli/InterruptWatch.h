#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Ctrl+C (SIGINT) and SIGTERM as a Qt signal, while the watch lives. The
// handler only writes the signal's number into a pipe whose other end a
// QSocketNotifier watches, so nothing of Qt runs inside the handler. Each
// signal is caught once: a second one ends the program the usual way, for
// an operator who will not wait for a gauge that does not answer.
class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(QObject* parent = nullptr);
    // Puts back the handlers that were there before.
    ~InterruptWatch() override;

    // False when the pipe or the handlers could not be set up (the reason
    // is logged): the signals then end the program as before.
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void interrupted(int signalNumber);

private:
    void onReadable();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousInt = {};
    struct sigaction m_previousTerm = {};
};
