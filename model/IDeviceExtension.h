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
    // when it wrote one, found the gauge empty or has not run.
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
};

#define IDeviceExtension_iid "com.Corvane.Share.IDeviceExtension/1.3"
Q_DECLARE_INTERFACE(IDeviceExtension, IDeviceExtension_iid)
