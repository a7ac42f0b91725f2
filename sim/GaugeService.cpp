/*
 * Wires the line to the gauge and runs each request through it. Received bytes go to the framer,
 * and every complete request draws a fate from the fault plan, which decides whether it is
 * answered, ignored or answered badly. A planned unplug happens in two stages: a pending flag
 * stops further requests, and the cable comes out once the writer is idle and the program has read
 * the last reply or the wait has run out.
 */
#include "sim/GaugeService.h"

#include "sim/SimOptions.h"

namespace {

constexpr int DrainPollMs = 10;
// 300 polls of 10 ms wait about three seconds at most.
constexpr int DrainPollLimit = 300;

} // namespace

// options is kept by reference and must outlive the service; its model must not be null.
GaugeService::GaugeService(const SimOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_link(options.portsDir, options.portName)
    , m_gauge(*options.model, options)
    , m_framer(*options.model)
    , m_faults(options)
    , m_writer(m_terminal, options.replyDelayMs, options.chunkSize)
{
    connect(&m_terminal, &PseudoTerminal::received, this, &GaugeService::onReceived);
    connect(&m_terminal, &PseudoTerminal::portClosed, this, [this] {
        // Both directions are cleared, so that nothing half done in this session runs into the
        // first request of the next.
        m_writer.discard();
        m_framer.reset();
        if (m_options.verbose)
            qInfo("the program closed the port");
    });
    connect(&m_terminal, &PseudoTerminal::portOpened, this, [this] {
        if (m_options.verbose)
            qInfo("the program opened the port");
    });
    connect(&m_terminal, &PseudoTerminal::failed, this, [this](const QString& reason) {
        qCritical("%s", qPrintable(reason));
        unplug();
        emit finished(1);
    });
    connect(&m_writer, &ReplyWriter::idle, this, &GaugeService::onReplyWriterIdle);
    m_drainPoll.setSingleShot(true);
    m_drainPoll.setInterval(DrainPollMs);
    connect(&m_drainPoll, &QTimer::timeout, this, &GaugeService::onReplyWriterIdle);
}

bool GaugeService::start(QString* error)
{
    // The terminal has to be open before the link is made, because the link points to its device
    // path.
    if (!m_gauge.prepare(error) || !m_terminal.open(error)
        || !m_link.plug(m_terminal.devicePath(), m_options.usbIds, error))
        return false;
    qInfo("%s plugged in as %s (%s, USB %s)",
          qPrintable(m_gauge.describe()),
          qPrintable(m_link.linkPath()),
          qPrintable(m_terminal.devicePath()),
          qPrintable(m_options.usbIds));
    return true;
}

void GaugeService::unplug()
{
    if (m_unplugged)
        return;
    m_unplugged = true;
    // The link goes before the terminal, so that nobody finds a name leading to a closed device.
    m_link.unplug();
    m_terminal.close();
    qInfo("unplugged");
}

void GaugeService::onReceived(const QByteArray& bytes)
{
    if (m_unplugged || m_unplugPending)
        return;
    // The counters are totals, so they are noted before feed(): going from 12 to 15 reports 3.
    const int skipped = m_framer.skippedBytes();
    const int abandoned = m_framer.abandonedFragments();
    const QList<QByteArray> requests = m_framer.feed(bytes);
    if (m_framer.abandonedFragments() > abandoned)
        qInfo("gave up an incomplete request");
    if (m_framer.skippedBytes() > skipped)
        qInfo("skipped %d bytes that name no command", m_framer.skippedBytes() - skipped);
    for (const QByteArray& request : requests) {
        serve(request);
        // Requests that arrived in the same batch after the unplugging one stay unanswered.
        if (m_unplugPending)
            return;
    }
}

void GaugeService::serve(const QByteArray& request)
{
    const FaultPlan::Fate fate = m_faults.next();
    if (m_options.verbose)
        qInfo("rx #%d %s", m_faults.requestCount(), request.toHex(' ').constData());
    if (fate == FaultPlan::Fate::Ignore) {
        if (m_options.verbose)
            qInfo("   silent (--silent-after)");
        return;
    }
    // The gauge carries out the request even if its reply is then lost, so a lost answer to an
    // erase still leaves the sector erased. An ignored request never gets this far.
    QByteArray reply = m_gauge.respond(request);
    if (fate == FaultPlan::Fate::LoseReply) {
        if (m_options.verbose)
            qInfo("   reply lost (--drop-every)");
    } else {
        // The top bit turns any code into one no command of either model has.
        if (fate == FaultPlan::Fate::AnswerWithWrongCode)
            reply[0] = char(quint8(reply.at(0)) ^ 0x80);
        if (m_options.verbose)
            qInfo("tx #%d %s", m_faults.requestCount(), reply.toHex(' ').constData());
        // Set before send(), so that an idle signal raised by this reply already finds the unplug
        // pending.
        if (m_faults.unplugDue())
            m_unplugPending = true;
        m_writer.send(reply);
        return;
    }
    // No reply was sent, so no idle signal would follow from it; the handler is called directly.
    if (m_faults.unplugDue()) {
        m_unplugPending = true;
        onReplyWriterIdle();
    }
}

void GaugeService::onReplyWriterIdle()
{
    if (!m_unplugPending || !m_writer.isIdle() || m_unplugged)
        return;
    // Closing the line throws away what the program has not read yet, so
    // the last answer would be lost whenever the program is slower to read
    // than the cable is to come out. A program that stopped reading
    // altogether is not waited for long.
    if (m_terminal.unreadByProgram() > 0 && m_drainPolls < DrainPollLimit) {
        ++m_drainPolls;
        m_drainPoll.start();
        return;
    }
    qInfo("unplugging after request %d (--unplug-after)", m_faults.requestCount());
    unplug();
    emit finished(0);
}
