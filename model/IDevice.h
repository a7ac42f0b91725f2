/*
 * Declares the calls by which a gauge is identified, programmed, started, stopped, read and
 * erased. Requests go in through virtual methods, most of them pure, and outcomes come back as
 * signals that carry a device id, an interface name or a file name. The protected fields are the
 * shared state: derived classes write them and the public getters return them.
 */
#pragma once

#include "model/Cyclogramma.h"
#include "model/Descriptor.h"
#include "model/DeviceIds.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// One gauge on one serial port. Every operation that talks to the gauge
// returns at once; the outcome arrives through the signals. Devices belong
// to their driver: the program never deletes one.
class IDevice : public QObject
{
    Q_OBJECT
public:
    explicit IDevice(QObject* parent = nullptr);
    ~IDevice() override;

    virtual double powerConsumption(const Cyclogramma& cyclogram) const = 0;
    virtual int flashUsage(const Cyclogramma& cyclogram) const = 0;
    virtual int maxCycloSteps() const = 0;
    virtual void writeCyclogramma(const Cyclogramma& cyclogram) = 0;
    virtual void readStatus() = 0;
    virtual void readData(const QString& folder) = 0;
    virtual void startWork() = 0;
    virtual void stopWork() = 0;
    virtual void eraseMemory() = 0;
    virtual void syncTime() = 0;
    virtual void readDump(const QString& folder) = 0;
    // Does nothing unless overridden, so a device without this operation also emits no signal for
    // it.
    virtual void writeCalibration(const QByteArray& block);
    virtual void writeSerialNumber(const QByteArray& serial);
    // Freezes the present m_rtcTime as the stop time and marks it valid; later clock updates do
    // not move it.
    virtual void fixStopTime();
    virtual void setId(IDeviceId id) = 0;
    virtual QString interfaceName() const = 0;
    virtual void interfaceRemoved() = 0;
    virtual int workState() const = 0;
    virtual Cyclogramma cyclogramma() const = 0;
    virtual Descriptor descriptor() const = 0;
    virtual qint64 rtcTime() const;
    virtual QString fileSuffix() const = 0;
    virtual void find(const QString& interfaceName) = 0;

    QString lastFileName() const { return m_lastFileName; }
    bool stopTimeValid() const { return m_stopTimeValid; }
    // Starts at 0, which is not a stop time, so check stopTimeValid() before using it.
    qint64 stopTime() const { return m_stopTime; }

signals:
    void deviceUpdate(IDeviceId id);
    void valueProgress(IDeviceId id, uint32_t val);
    void closeProgress(IDeviceId id);
    void toolFound(IDeviceId id);
    void anotheToolFound(QString interfaceName);
    void timeOut(QString interfaceName);
    void dataIsRead(QString fileName);

protected:
    QString m_lastFileName;
    qint64 m_rtcTime = 0;
    bool m_stopTimeValid = false;
    qint64 m_stopTime = 0;
};
