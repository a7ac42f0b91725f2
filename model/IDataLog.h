#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Read-only view of a measurement log; crosses the plug-in boundary as a
// shared pointer. Channel 0 is the time in seconds since 1970-01-01 UTC.
class IDataLog
{
public:
    virtual ~IDataLog() = default;

    virtual int count() const = 0;
    virtual int size() const = 0;
    virtual double value(int channel, int index) const = 0;
    virtual double maximum(int channel) const = 0;
    virtual double minimum(int channel) const = 0;
    virtual int timeChannel() const = 0;
    virtual bool isVisible(int channel) const = 0;
    virtual QString name(int channel) const = 0;
    virtual QString unit(int channel) const = 0;
    virtual QString deviceName() const = 0;
    virtual int precision(int channel) const = 0;
    // What the reader found wrong with its file and left out or did not
    // apply, one sentence each, in the language of the moment it was read;
    // empty for a sound file. Last, so that older readers keep their table.
    virtual QStringList damage() const { return QStringList(); }
};

using DataLogPtr = QSharedPointer<IDataLog>;
