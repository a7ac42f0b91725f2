/*
 * Gives the two optional writes empty bodies and fixes the stop time by copying the stored clock
 * value.
 */
#include "model/IDevice.h"

IDevice::IDevice(QObject* parent)
    : QObject(parent)
{
}

IDevice::~IDevice() = default;

void IDevice::writeCalibration(const QByteArray&) { }

void IDevice::writeSerialNumber(const QByteArray&) { }

void IDevice::fixStopTime()
{
    m_stopTimeValid = true;
    m_stopTime = m_rtcTime;
}

qint64 IDevice::rtcTime() const
{
    return m_rtcTime;
}
