#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class IJobManager;
class QTextStream;

// A job's progress as one line on standard error that rewrites itself;
// shows nothing when standard error is not a terminal.
class TerminalProgress : public QObject
{
    Q_OBJECT
public:
    TerminalProgress(IJobManager& jobs, QTextStream& err);

    static bool isTerminal();

private:
    void onTitle(const QString& title);
    void onValue(uint32_t percent);
    void onClose();
    void draw();

    QTextStream& m_err;
    QString m_title;
    uint32_t m_percent = 0;
    bool m_shown = false;
};
