#pragma once

#include <QString>

// Duration of one cyclogram step, in seconds.
class IntervalValue
{
public:
    IntervalValue() = default;

    quint32 value() const { return m_seconds; }
    void setValue(quint32 seconds) { m_seconds = seconds; }

    QString toString() const;

private:
    quint32 m_seconds = 0;
};
