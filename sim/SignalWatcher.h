#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP into a signal of the event loop, so
// that the gauge unplugs itself cleanly instead of dying with its link
// left behind.
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

    bool install(QString* error);

signals:
    void stopRequested(int signalNumber);

private:
    static void onSignal(int signalNumber);
    void readPipe();

    static int s_pipe[2];
    QSocketNotifier* m_notifier = nullptr;
};
