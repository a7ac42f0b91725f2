#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

class GaugeModel;

// Cuts the byte stream from the program into requests. Requests carry no
// length and no marker: the code byte names the command and the command
// table its length. A byte that names no command is skipped; a request
// left incomplete for longer than a pause between two requests is given
// up, so that the program's re-send starts on a clean line.
class RequestFramer
{
public:
    explicit RequestFramer(const GaugeModel& model);

    // The complete requests found so far; skipped bytes and given-up
    // fragments are counted for the log.
    QList<QByteArray> feed(const QByteArray& bytes);
    void reset();

    int skippedBytes() const { return m_skipped; }
    int abandonedFragments() const { return m_abandoned; }

private:
    const GaugeModel& m_model;
    QByteArray m_pending;
    QElapsedTimer m_sinceLast;
    int m_skipped = 0;
    int m_abandoned = 0;
};
