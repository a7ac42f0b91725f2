#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <cstdint>

class IJobManager;
class QTextStream;

// A job's progress on standard error: percent, time spent and an estimate
// of the time left. On a terminal one line that rewrites itself; otherwise
// (a log file, a pipe) a line at every further tenth of the job or every
// 30 s, so that a slow link is not taken for a hung program.
class TerminalProgress : public QObject
{
    Q_OBJECT
public:
    TerminalProgress(IJobManager& jobs, QTextStream& err);

    static bool isTerminal();
    // "<title> 40% 0:12 spent, about 0:18 left, 30% re-sent"; without an
    // estimate before the first percent, without the share while no
    // request was sent again.
    static QString line(const QString& title, uint32_t percent, qint64 elapsedMs, double resent = 0.0);

    // A line of its own while the job runs; on a terminal the progress
    // line is drawn again below it.
    void note(const QString& text);

private:
    void onTitle(const QString& title);
    void onValue(uint32_t percent);
    void onClose();
    void draw();

    QTextStream& m_err;
    const bool m_terminal;
    QString m_title;
    uint32_t m_percent = 0;
    double m_resent = 0.0;
    bool m_shown = false;
    QElapsedTimer m_elapsed;
    // What the last printed line said, where lines are not rewritten.
    uint32_t m_printedPercent = 0;
    qint64 m_printedAt = 0;
};
