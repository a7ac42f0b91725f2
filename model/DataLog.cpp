/*
 * Holds a log's channels by key and answers queries by looking the channel up. Unknown keys give
 * neutral answers (0, false or an empty string) rather than errors, so callers need not test a key
 * first. The channel under key 0 is the time axis, and its length is the length of the log.
 */
#include "model/DataLog.h"

DataLog::DataLog()
    : DataLog(QStringLiteral("UNKNOW"))
{
}

DataLog::DataLog(const QString& deviceName)
    : m_deviceName(deviceName)
{
}

void DataLog::addChannel(int key, LogChannel* channel)
{
    // The shared pointer deletes the channel with its last owner, so the caller must not delete
    // it.
    m_channels.insert(key, QSharedPointer<LogChannel>(channel));
}

const LogChannel* DataLog::channel(int key) const
{
    // Looked up per call by size() and value(): no copy of the shared
    // pointer, whose reference count would be touched each time.
    const auto found = m_channels.constFind(key);
    // The pointer stays owned by the log and is valid only while the channel remains under its
    // key.
    return found == m_channels.constEnd() ? nullptr : found->data();
}

int DataLog::count() const
{
    return m_channels.size();
}

int DataLog::size() const
{
    // Without a time channel the log counts as empty, even if other channels hold values.
    const LogChannel* time = channel(timeChannel());
    return time ? time->values.size() : 0;
}

double DataLog::value(int key, int index) const
{
    const LogChannel* c = channel(key);
    // Checked against this channel's own length, which may differ from size(); an index past its
    // end reads as 0.
    if (!c || index < 0 || index >= c->values.size())
        return 0.0;
    return c->values.at(index);
}

double DataLog::maximum(int key) const
{
    const LogChannel* c = channel(key);
    // The stored field is returned; nothing is computed from the values here.
    return c ? c->maximum : 0.0;
}

double DataLog::minimum(int key) const
{
    const LogChannel* c = channel(key);
    return c ? c->minimum : 0.0;
}

int DataLog::timeChannel() const
{
    return 0;
}

bool DataLog::isVisible(int key) const
{
    const LogChannel* c = channel(key);
    return c && c->visible;
}

QString DataLog::name(int key) const
{
    const LogChannel* c = channel(key);
    return c ? c->name : QString();
}

QString DataLog::unit(int key) const
{
    const LogChannel* c = channel(key);
    return c ? c->unit : QString();
}

QString DataLog::deviceName() const
{
    return m_deviceName;
}

int DataLog::precision(int key) const
{
    const LogChannel* c = channel(key);
    return c ? c->precision : 0;
}
