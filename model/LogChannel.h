#pragma once

#include "model/ChannelValues.h"

#include <QString>

#include <limits>

// One channel of a measurement log. Builders fill it, readers go through IDataLog.
class LogChannel
{
public:
    LogChannel(const QString& channelName, const QString& channelUnit);

    void append(double v)
    {
        values.append(v);
        if (v > maximum)
            maximum = v;
        if (v < minimum)
            minimum = v;
    }

    // For builders that wrote into a pre-sized vector.
    void recalcRange();

    ChannelValues values;
    qint32 precision = 0;
    double maximum = std::numeric_limits<double>::lowest();
    double minimum = std::numeric_limits<double>::max();
    bool visible = false;
    QString name;
    QString unit;
};
