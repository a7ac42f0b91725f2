/*
 * Carries Unix signals into the Qt event loop through a pipe. The handler only writes the signal
 * number as one byte, and a socket notifier on the read end later emits stopRequested from
 * ordinary code, where Qt calls are allowed. The pipe is static because a plain signal handler has
 * no object to reach, so only one watcher can be in use at a time.
 */
#include "sim/SignalWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int SignalWatcher::s_pipe[2] = {-1, -1};

namespace {

constexpr int Watched[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

SignalWatcher::SignalWatcher(QObject* parent)
    : QObject(parent)
{
}

SignalWatcher::~SignalWatcher()
{
    // The default actions come back before the pipe is closed, so that no later signal makes the
    // handler write to a closed descriptor.
    for (int signalNumber : Watched)
        std::signal(signalNumber, SIG_DFL);
    for (int& fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool SignalWatcher::install(QString* error)
{
    // Non-blocking on both ends: the handler must not hang on a full pipe, and the loop in
    // readPipe ends when the pipe is empty. The pipe is made before any handler is set, as the
    // handler writes to it.
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readPipe);

    struct sigaction action
    {
    };
    action.sa_handler = &SignalWatcher::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : Watched) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            *error = QStringLiteral("sigaction: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

void SignalWatcher::onSignal(int signalNumber)
{
    // The signal may interrupt code that is about to look at errno, and write can change it.
    const int saved = errno;
    const char byte = char(signalNumber);
    // Nothing to do if the pipe is full: a stop is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

void SignalWatcher::readPipe()
{
    char byte = 0;
    while (::read(s_pipe[0], &byte, 1) == 1)
        emit stopRequested(int(byte));
}
