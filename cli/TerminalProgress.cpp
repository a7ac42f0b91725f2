/*
 * Follows the job manager's signals and writes the job's state to err. onTitle() resets the
 * figures and the clock, onValue() decides whether a value deserves a line, and draw() writes it
 * and remembers what was printed. On a terminal, note() and onClose() first clear the progress
 * line, so that other text does not run into it.
 */
#include "cli/TerminalProgress.h"

#include "jobs/IJobManager.h"
#include "text/ProgressClock.h"

#include <QTextStream>

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Lines where they cannot be rewritten: at every further tenth, or this often.
constexpr uint32_t PrintedStep = 10;
constexpr qint64 PrintedEveryMs = 30000;

} // namespace

TerminalProgress::TerminalProgress(IJobManager& jobs, QTextStream& err)
    : m_err(err)
    , m_terminal(isTerminal())
{
    m_elapsed.start();
    connect(&jobs, &IJobManager::titleProgress, this, &TerminalProgress::onTitle);
    connect(&jobs, &IJobManager::valueProgress, this, &TerminalProgress::onValue);
    // Only stored; it shows at the next draw().
    connect(&jobs, &IJobManager::resentProgress, this, [this](double share) { m_resent = share; });
    connect(&jobs, &IJobManager::closeProgress, this, &TerminalProgress::onClose);
}

bool TerminalProgress::isTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return isatty(fileno(stderr));
#endif
}

QString TerminalProgress::line(const QString& title, uint32_t percent, qint64 elapsedMs, double resent)
{
    QString text = QStringLiteral("%1 %2% %3 spent").arg(title).arg(percent).arg(ProgressClock::clock(elapsedMs));
    const qint64 left = ProgressClock::leftMs(percent, elapsedMs);
    // A negative value means there is no estimate, so that part is left out.
    if (left >= 0)
        text += QStringLiteral(", about %1 left").arg(ProgressClock::clock(left));
    if (resent > 0)
        text += QStringLiteral(", %1% re-sent").arg(qRound(resent * 100));
    return text;
}

void TerminalProgress::onTitle(const QString& title)
{
    m_title = title;
    m_percent = 0;
    m_resent = 0.0;
    m_printedPercent = 0;
    // m_printedAt is a reading of this clock, so both start again together.
    m_elapsed.restart();
    m_printedAt = 0;
    draw();
}

void TerminalProgress::onValue(uint32_t percent)
{
    m_percent = percent;
    // After a line at 47% m_printedPercent is 40, so the next is due at 50%, or sooner once 30 s
    // have passed. A terminal redraws at every value.
    if (!m_terminal && percent < m_printedPercent + PrintedStep && m_elapsed.elapsed() - m_printedAt < PrintedEveryMs)
        return;
    draw();
}

void TerminalProgress::onClose()
{
    if (!m_shown || !m_terminal)
        return;
    // Clears the line, so that what the job reports starts on a clean one.
    m_err << "\r\x1b[K";
    m_err.flush();
    m_shown = false;
}

void TerminalProgress::note(const QString& text)
{
    if (m_shown && m_terminal)
        m_err << "\r\x1b[K";
    m_err << text << "\n";
    m_err.flush();
    if (m_shown && m_terminal)
        draw();
}

void TerminalProgress::draw()
{
    const QString text = line(m_title, m_percent, m_elapsed.elapsed(), m_resent);
    if (m_terminal) {
        // Erasing first keeps the tail of a longer text from showing behind a shorter one.
        m_err << "\r\x1b[K" << text;
    } else {
        m_err << text << "\n";
        // Rounded down to a full tenth, 47 to 40; otherwise the next line would wait for 57%.
        m_printedPercent = m_percent - m_percent % PrintedStep;
        m_printedAt = m_elapsed.elapsed();
    }
    m_err.flush();
    m_shown = true;
}
