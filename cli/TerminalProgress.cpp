#include "cli/TerminalProgress.h"

#include "jobs/IJobManager.h"

#include <QTextStream>

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

TerminalProgress::TerminalProgress(IJobManager& jobs, QTextStream& err)
    : m_err(err)
{
    if (!isTerminal())
        return;
    connect(&jobs, &IJobManager::titleProgress, this, &TerminalProgress::onTitle);
    connect(&jobs, &IJobManager::valueProgress, this, &TerminalProgress::onValue);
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

void TerminalProgress::onTitle(const QString& title)
{
    m_title = title;
    m_percent = 0;
    draw();
}

void TerminalProgress::onValue(uint32_t percent)
{
    m_percent = percent;
    draw();
}

void TerminalProgress::onClose()
{
    if (!m_shown)
        return;
    // Clears the line, so that what the job reports starts on a clean one.
    m_err << "\r\x1b[K";
    m_err.flush();
    m_shown = false;
}

void TerminalProgress::draw()
{
    m_err << "\r\x1b[K" << m_title << " " << m_percent << "%";
    m_err.flush();
    m_shown = true;
}
