#pragma once

#include "sim/FaultPlan.h"
#include "sim/Gauge.h"
#include "sim/PortLink.h"
#include "sim/PseudoTerminal.h"
#include "sim/ReplyWriter.h"
#include "sim/RequestFramer.h"

#include <QObject>
#include <QTimer>

class SimOptions;

// One simulated gauge on its serial line: bytes from the pseudo-terminal
// are cut into requests, pass the line faults, are answered by the gauge
// and go back through the reply writer.
class GaugeService : public QObject
{
    Q_OBJECT

public:
    explicit GaugeService(const SimOptions& options, QObject* parent = nullptr);

    bool start(QString* error);
    void unplug();

signals:
    // The gauge is gone: unplugged by a fault or its line failed.
    void finished(int exitCode);

private:
    void onReceived(const QByteArray& bytes);
    void serve(const QByteArray& request);
    void onReplyWriterIdle();

    const SimOptions& m_options;
    PseudoTerminal m_terminal;
    PortLink m_link;
    Gauge m_gauge;
    RequestFramer m_framer;
    FaultPlan m_faults;
    ReplyWriter m_writer;
    QTimer m_drainPoll;
    int m_drainPolls = 0;
    bool m_unplugPending = false;
    bool m_unplugged = false;
};
