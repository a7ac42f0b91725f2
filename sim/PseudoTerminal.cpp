/*
 * Runs the master end of a pseudo-terminal from the Qt event loop without blocking. Notifiers
 * drive reading and the sending of queued bytes. When a read or write shows that the program has
 * closed its end, the notifiers are switched off, pending bytes are dropped in both places and a
 * timer polls until the port is open again. m_programAttached tells the two states apart and gates
 * write() and unreadByProgram().
 */
#include "sim/PseudoTerminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int ReopenPollMs = 20;

QString systemError(const char* what)
{
    // Reads errno, so it has to run before any call that may change it; open() therefore builds
    // its message before close().
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PseudoTerminal::PseudoTerminal(QObject* parent)
    : QObject(parent)
{
    m_reopenPoll.setInterval(ReopenPollMs);
    connect(&m_reopenPoll, &QTimer::timeout, this, &PseudoTerminal::checkReopened);
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(QString* error)
{
    // Non-blocking, so that the read and write loops end with EAGAIN instead of stalling the event
    // loop; O_NOCTTY keeps the terminal from becoming the process's controlling one.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0) {
        *error = systemError("posix_openpt");
        return false;
    }
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        *error = systemError("grantpt/unlockpt");
        close();
        return false;
    }
    const char* name = ::ptsname(m_master);
    if (!name) {
        *error = systemError("ptsname");
        close();
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);

    // No echo, no line editing, no character translation: a serial line.
    termios settings{};
    // On Linux, settings made through the master govern the program's end too, so it finds a raw
    // line.
    if (::tcgetattr(m_master, &settings) != 0) {
        *error = systemError("tcgetattr");
        close();
        return false;
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(m_master, TCSANOW, &settings) != 0) {
        *error = systemError("tcsetattr");
        close();
        return false;
    }

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::readAvailable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // A descriptor with room is constantly writable and would wake the loop without pause, so this
    // is on only while bytes are queued.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::writePending);
    // Taken as attached from the start, so the first open emits no portOpened(); that signal
    // follows only an earlier close.
    m_programAttached = true;
    return true;
}

void PseudoTerminal::close()
{
    m_reopenPoll.stop();
    // The notifiers must go before the descriptor they watch is closed.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    m_outgoing.clear();
    m_programAttached = false;
}

void PseudoTerminal::write(const QByteArray& bytes)
{
    if (m_master < 0 || !m_programAttached)
        return;
    m_outgoing += bytes;
    writePending();
}

void PseudoTerminal::writePending()
{
    while (!m_outgoing.isEmpty()) {
        const ssize_t n = ::write(m_master, m_outgoing.constData(), size_t(m_outgoing.size()));
        if (n > 0) {
            // The kernel may take only part of the queue; the rest stays in order for the next
            // round.
            m_outgoing.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The buffer is full: the write notifier enabled below resumes when there is room.
        if (n < 0 && errno == EAGAIN)
            break;
        if (n < 0 && errno == EIO) {
            watchForReopen();
            return;
        }
        emit failed(systemError("write to the pseudo-terminal"));
        return;
    }
    m_writeNotifier->setEnabled(!m_outgoing.isEmpty());
}

void PseudoTerminal::readAvailable()
{
    // Gathers everything available into one received() signal. Bytes read just before the program
    // closed are still delivered, ahead of portClosed().
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, int(n));
            // A short read took all there was: asking again would only
            // hear "try again", one more system call per request. Bytes
            // that come later wake the notifier again.
            if (size_t(n) < sizeof buffer)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // EIO (or end of file): the program closed its end.
        if (!bytes.isEmpty())
            emit received(bytes);
        if (n == 0 || errno == EIO)
            watchForReopen();
        else
            emit failed(systemError("read from the pseudo-terminal"));
        return;
    }
    if (!bytes.isEmpty())
        emit received(bytes);
}

void PseudoTerminal::watchForReopen()
{
    // Reading and writing can both run into the same close; only the first one reports it.
    if (!m_programAttached)
        return;
    m_programAttached = false;
    // A hung-up master keeps reporting itself as readable, which would spin the event loop, so a
    // timer takes over.
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    m_outgoing.clear();
    discardUnread();
    m_reopenPoll.start();
    emit portClosed();
}

// Replies the program never read would greet its next open of the port.
void PseudoTerminal::discardUnread()
{
    // Unread replies wait in the input queue of the program's end, so that end is opened briefly
    // and flushed from there.
    const int far = ::open(m_devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (far < 0 || ::tcflush(far, TCIFLUSH) != 0)
        qWarning("%s; replies the program did not read may reach its next open of the port",
                 qPrintable(systemError("discarding unread replies")));
    if (far >= 0)
        ::close(far);
}

int PseudoTerminal::unreadByProgram() const
{
    if (m_master < 0 || !m_programAttached)
        return 0;
    // FIONREAD counts the input of the end it is asked on, which here has to be the program's.
    const int far = ::open(m_devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (far < 0)
        return 0;
    // What was written a moment ago may still wait in the kernel's buffer
    // between the two ends, where the count below does not see it; a poll
    // of this end moves it across first.
    pollfd watched{far, POLLIN, 0};
    const bool readable = ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
    int unread = 0;
    if (::ioctl(far, FIONREAD, &unread) != 0)
        unread = 0;
    ::close(far);
    // If the poll saw data that the count missed, at least 1 is returned, so a caller waiting for
    // 0 does not stop early.
    return readable ? qMax(unread, 1) : unread;
}

void PseudoTerminal::checkReopened()
{
    pollfd watched{m_master, POLLIN, 0};
    // The hang-up flag stays up while nobody holds the far end open; its absence means the program
    // is back.
    if (::poll(&watched, 1, 0) < 0 || (watched.revents & POLLHUP))
        return;
    m_reopenPoll.stop();
    m_programAttached = true;
    // The write notifier can stay off: write() queued nothing while the port was closed.
    m_readNotifier->setEnabled(true);
    emit portOpened();
}
