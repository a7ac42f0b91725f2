#pragma once

#include <QDateTime>
#include <QString>

// What a read notes beside the data file NAME.kdt in NAME.json: when the
// gauge was read ("readAt", ISO 8601 UTC) and how far its clock was off
// ("clockOffsetSeconds", gauge minus computer). Older reads have none.
class ReadRecord
{
public:
    // The record beside dataFile; not valid when there is none or it cannot
    // be read, which is logged with the reason.
    static ReadRecord beside(const QString& dataFile);
    // NAME.json for NAME.kdt (the name up to its last dot).
    static QString pathFor(const QString& dataFile);

    bool isValid() const { return m_valid; }
    QDateTime readAt() const { return m_readAt; }
    double clockOffsetSeconds() const { return m_clockOffset; }

private:
    bool m_valid = false;
    QDateTime m_readAt;
    double m_clockOffset = 0.0;
};
