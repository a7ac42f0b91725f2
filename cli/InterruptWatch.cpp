/*
 * A signal travels from onSignal() through a non-blocking pipe to onReadable(), which the notifier
 * calls from the event loop and which emits interrupted(). The constructor publishes the pipe's
 * write end in writeEnd, which also marks a watch as live, so a second one stays idle. m_notifier
 * is set last and so tells the destructor whether there are handlers to put back.
 */
#include "cli/InterruptWatch.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the live watch's pipe; a handler may touch nothing else.
volatile sig_atomic_t writeEnd = -1;

extern "C" void onSignal(int signalNumber)
{
    // write() may change errno while the interrupted code is still about to read its own.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    if (writeEnd >= 0)
        (void)!::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

InterruptWatch::InterruptWatch(QObject* parent)
    : QObject(parent)
{
    if (writeEnd >= 0) {
        qWarning("InterruptWatch: another watch is live; Ctrl+C is not watched here");
        return;
    }
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("InterruptWatch: no pipe for Ctrl+C: %s", std::strerror(errno));
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    // Set before the handlers go in, so that the first signal already finds the pipe.
    writeEnd = m_pipe[1];
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    if (::sigaction(SIGINT, &action, &m_previousInt) != 0) {
        qWarning("InterruptWatch: Ctrl+C cannot be caught: %s", std::strerror(errno));
        return;
    }
    if (::sigaction(SIGTERM, &action, &m_previousTerm) != 0) {
        qWarning("InterruptWatch: SIGTERM cannot be caught: %s", std::strerror(errno));
        ::sigaction(SIGINT, &m_previousInt, nullptr);
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InterruptWatch::onReadable);
}

InterruptWatch::~InterruptWatch()
{
    if (m_notifier) {
        ::sigaction(SIGINT, &m_previousInt, nullptr);
        ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
    // An idle second watch holds -1 here and must leave the live watch's end alone.
    if (m_pipe[1] >= 0 && writeEnd == m_pipe[1])
        writeEnd = -1;
    for (int& end : m_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void InterruptWatch::onReadable()
{
    unsigned char number = 0;
    // Drains the pipe, as SIGINT and SIGTERM may both wait behind one activation; being
    // non-blocking, read() ends the loop once it is empty.
    while (::read(m_pipe[0], &number, 1) == 1)
        emit interrupted(number);
}
