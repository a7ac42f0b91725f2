#pragma once

#include "model/IDataLog.h"
#include "model/LogChannel.h"

#include <QMap>
#include <QSharedPointer>

// The one implementation of IDataLog. Channels are added under keys
// 0, 1, 2, ... by whoever builds the log; afterwards the log is read-only.
class DataLog : public IDataLog
{
public:
    DataLog();
    explicit DataLog(const QString& deviceName);

    // Takes ownership; a channel already under key is released.
    void addChannel(int key, LogChannel* channel);

    // Direct access for builders and for readers that need whole columns
    // without a virtual call per sample; null for an unknown key.
    const LogChannel* channel(int key) const;

    int count() const override;
    int size() const override;
    double value(int channel, int index) const override;
    double maximum(int channel) const override;
    double minimum(int channel) const override;
    int timeChannel() const override;
    bool isVisible(int channel) const override;
    QString name(int channel) const override;
    QString unit(int channel) const override;
    QString deviceName() const override;
    int precision(int channel) const override;
    QStringList damage() const override { return m_damage; }
    void addDamage(const QString& sentence) { m_damage << sentence; }

private:
    QMap<qint32, QSharedPointer<LogChannel>> m_channels;
    QString m_deviceName;
    QStringList m_damage;
};
