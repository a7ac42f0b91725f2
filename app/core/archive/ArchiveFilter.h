#pragma once

#include <QDateTime>
#include <QString>

// Which runs a listing shows: each key that is set must match exactly; the
// read time lies within from and to, both inclusive, where they are valid.
struct ArchiveFilter
{
    QString serial;
    QString model;
    QString well;
    QDateTime from;
    QDateTime to;
};
