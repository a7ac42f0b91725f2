#pragma once

#include "jobs/JobReport.h"

#include <QCoreApplication>
#include <QString>

// What an operator is told when a job ends: one line for the status bar
// and the job log, and the failures an error box lists. A cancel is what the
// operator asked for: it is told in the line, never as a failure.
class JobSummary
{
    Q_DECLARE_TR_FUNCTIONS(JobSummary)

public:
    // "Read: 2 file(s) written: a.kdt, b.kdt; 1 gauge(s) failed; <damage>";
    // empty for no job.
    static QString line(const JobReport& report);
    // The failures other than plain cancels, one per line under a heading;
    // empty when there are none.
    static QString failures(const JobReport& report);
};
