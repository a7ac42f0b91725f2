#pragma once

#include <QDateTime>
#include <QString>

// The job a run belongs to, as its job header names it; all empty when
// nobody said.
struct ArchiveJob
{
    QString well;
    QString field;
    QString company;
    QString engineer;

    bool isEmpty() const { return well.isEmpty() && field.isEmpty() && company.isEmpty() && engineer.isEmpty(); }
};

// One run as the archive keeps it: the data file by content (SHA-256 and
// size) and where it was last seen, what its read record says, the gauge's
// calibration date from the file, and its job.
struct ArchiveRun
{
    // 0 until the archive holds it.
    qint64 id = 0;
    QString path;
    QString sha256;
    qint64 bytes = 0;
    QString model;
    // Empty when neither a read record nor the file says.
    QString serial;
    // Invalid when the file has no read record.
    QDateTime readAt;
    QDateTime gaugeClockAt;
    double clockOffsetSeconds = 0.0;
    qint64 pages = 0;
    bool resumed = false;
    // The program and version that read it.
    QString software;
    QDateTime calibrationDate;
    QDateTime addedAt;
    ArchiveJob job;

    // Times as the archive stores and compares them: ISO 8601 in UTC to the
    // second, which sorts as text the way it does in time; empty for an
    // invalid time.
    static QString timeText(const QDateTime& time);
    static QDateTime timeFrom(const QString& text);
};
