/*
 * Turns a job report into text for the operator: line() strings together the count, file names,
 * cancels, number of failures and warnings, in that order, while failures() spells the failures
 * out. Both put isPlainCancel() to the same list, so a cancelled gauge appears in the first and
 * not in the second.
 */
#include "jobs/JobSummary.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

QString JobSummary::line(const JobReport& report)
{
    int done = 0;
    // Three gauges with one failure give 2; the file jobs count files instead.
    for (const GaugeResult& gauge : report.gauges)
        done += gauge.isFailure() ? 0 : 1;
    QStringList files;
    for (const QString& file : report.files())
        files << QFileInfo(file).fileName();
    QString line;
    switch (report.job) {
    case JobReport::Read:
        line = tr("Read: %n file(s) written", "", files.size());
        break;
    case JobReport::Dump:
        line = tr("Dump: %n file(s) written", "", files.size());
        break;
    case JobReport::Start:
        line = tr("Started: %n gauge(s)", "", done);
        break;
    case JobReport::Erase:
        line = tr("Erased: %n gauge(s)", "", done);
        break;
    // Leaves before anything is appended, so failures and warnings go unmentioned too.
    case JobReport::NoJob:
        return QString();
    }
    if (!files.isEmpty())
        line += QStringLiteral(": ") + files.join(QStringLiteral(", "));
    int failed = 0;
    for (const GaugeResult& failure : report.failures()) {
        // What a cancel kept is part of the line: the operator chose it.
        if (failure.isPlainCancel())
            line += QStringLiteral("; ") + failure.toString();
        else
            ++failed;
    }
    if (failed > 0)
        line += QStringLiteral("; ") + tr("%n gauge(s) failed", "", failed);
    // Damage the read found is said with the line, not in place of it.
    for (const QString& warning : report.warnings())
        line += QStringLiteral("; ") + warning;
    return line;
}

QString JobSummary::failures(const JobReport& report)
{
    QStringList lines;
    for (const GaugeResult& failure : report.failures()) {
        if (!failure.isPlainCancel())
            lines << failure.toString();
    }
    // Tested before the heading goes in, as the list could not be empty afterwards.
    if (lines.isEmpty())
        return QString();
    lines.prepend(tr("The job did not succeed on every tool:"));
    return lines.join(QLatin1Char('\n'));
}
