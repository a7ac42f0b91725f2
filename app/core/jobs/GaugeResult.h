#pragma once

#include "model/DeviceIds.h"

#include <QString>
#include <QStringList>

class IDevice;

// What one job did with one gauge. The gauge is named as it was known when
// the job began, so a gauge that has been unplugged since is still named.
struct GaugeResult
{
    enum Outcome {
        Done,
        // The read or dump found nothing recorded.
        Empty,
        // Another gauge failed first and the job stopped before this one was done.
        NotDone,
        // Unplugged, or unknown to the tool manager, before its part was done.
        Gone,
        NoAnswer,
        // Recording when a start was asked.
        Recording,
        // Empty program, a step without duration, or a program that does not fit.
        ProgramRejected,
        CyclogramNotVerified,
        ClockNotVerified,
        NotStarted,
        NotStopped,
        FileNotWritten,
        // The operator cancelled the job before this gauge's part was done.
        Cancelled,
    };

    IDeviceId deviceId = -1;
    // "name serial (port)"
    QString gauge;
    Outcome outcome = NotDone;
    // What the operator reads, in the language of the moment it was recorded.
    QString text;
    // The data or dump file a read or dump wrote.
    QString fileName;
    // What the operator should know although the gauge was done: damage
    // its memory held (written as it was), a link that had to re-send much.
    QStringList warnings;
    // What the job did to the gauge, whatever its outcome ("memory erased",
    // "program written"): a gauge left half-way is not reported untouched.
    QStringList actions;
    // A read: the pages its memory held when read whole, the page it
    // continued an earlier read from (counted from 1), and the pages it kept
    // for the next read when it ended early. 0 when none.
    qint64 pages = 0;
    qint64 resumedFromPage = 0;
    qint64 keptPages = 0;

    bool isFailure() const { return outcome != Done && outcome != Empty; }
    // Cancelled by the operator with nothing lost: what was asked for, not an
    // error. A cancel whose pages could not be kept says why in its text.
    bool isPlainCancel() const;
    // "gauge: text; details", or the gauge alone when there is nothing to say.
    QString toString() const;
    // What was done and kept, joined: "memory erased; program written",
    // "read 480 pages; continued from page 241", "kept 120 pages; the next
    // read continues from page 121".
    QString details() const;

    static QString erasedText();
    static QString programWrittenText();
    static QString clockSetText();
    static QString recordingStoppedText();
    // "kept N pages; the next read continues from page N+1": the page the
    // next read names as its first, and its read record keeps.
    static QString keptText(qint64 pages);

    // The operator's text of an outcome, in the current language.
    static QString describe(Outcome outcome);
    // Whether a link that re-sent this share of its requests (0.5: one
    // re-send for every second request) is too unreliable to pass unsaid.
    static bool isUnreliable(double resentShare);
    // "the link re-sent 50% of its requests: unreliable"
    static QString unreliableLink(double resentShare);
    // "name serial (port)" of a gauge as it reports itself now.
    static QString gaugeText(const IDevice& device);
    // "name serial": the gauge as its label reads, whatever port it is on.
    static QString modelAndSerial(const IDevice& device);
};
