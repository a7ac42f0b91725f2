#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

// What a device offers beyond IDevice; asked for with
// qobject_cast<IDeviceExtension*>(device). A null answer means a device
// without these additions: it has nothing more to say than IDevice does.
//
// New members go at the end, and the version in the IID goes up with them
// (see IDriverExtension).
class IDeviceExtension
{
public:
    virtual ~IDeviceExtension() = default;

    // Why the last read or dump left no file ("<path>: <reason>"); empty
    // when it wrote one, found the gauge empty, was cancelled with nothing
    // lost, or has not run.
    virtual QString lastError() const = 0;
    // The most bytes a read or dump file of this gauge can take: what a
    // read checks the folder has room for before it stops the gauge.
    virtual qint64 memoryFileBytes() const = 0;
    // What the last read or dump found damaged in the memory it copied
    // ("9 of 124 pages failed their checksum: 150 samples missing"); the
    // file was written all the same. Empty when nothing was.
    virtual QString lastDamage() const = 0;
    // The zone of the time in the names of the data and dump files written
    // from now on: an IANA id such as "Asia/Yekaterinburg", or "UTC"; empty
    // for the computer's zone, the default. False, and nothing changed, for
    // an id the system does not know.
    virtual bool setFileNameTimeZone(const QByteArray& ianaIdOrEmpty) = 0;
    // The re-sends of the current or last sequence per request it sent:
    // 0.5 when every second request had to go out once more. 0 before any.
    virtual double resentShare() const = 0;

    // Asks the running read or dump to stop once the request now on the
    // wire is answered. It then ends as a read whose gauge fell silent does
    // (timeOut, then deviceUpdate), with lastCopyCancelled() true; a read
    // keeps what it received for the next one to continue. Nothing happens
    // when neither runs.
    virtual void cancel() = 0;
    // True, the default: a read continues the interrupted read of the same
    // gauge it finds in its folder. False: reads leave such files alone and
    // start at the first page.
    virtual void setResumeReads(bool resume) = 0;
    // The page, counted from 1, the current or last read continued from; 0
    // when it started at the first page. Known from the read's first
    // progress on.
    virtual qint64 resumedFromPage() const = 0;
    // Pages the gauge's memory holds, as its identification read them; 0
    // when it is empty.
    virtual qint64 recordedPages() const = 0;
    // The recording time those pages hold under the gauge's program as read
    // at identification; 0 when empty or unknown.
    virtual qint64 recordedSeconds() const = 0;
    // Whether the last read or dump ended because cancel() asked it to, not
    // because the gauge fell silent or was unplugged (a gauge silent before
    // the cancel reached it did not answer). lastError() then says only
    // what was lost with it, if anything.
    virtual bool lastCopyCancelled() const = 0;
    // Pages the last read kept for the next one to continue (in
    // NAME.partial.kdt) when it ended early: cancelled, silent or unplugged.
    // The next read continues from the page after them. 0 when nothing was
    // kept, and before the first read.
    virtual qint64 keptPages() const = 0;
};

#define IDeviceExtension_iid "com.Corvane.Share.IDeviceExtension/1.6"
Q_DECLARE_INTERFACE(IDeviceExtension, IDeviceExtension_iid)
