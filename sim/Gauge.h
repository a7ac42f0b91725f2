#pragma once

#include "sim/GaugeClock.h"
#include "sim/GaugeMemory.h"
#include "sim/Recorder.h"
#include "sim/SensorCalibration.h"

#include <QByteArray>
#include <QString>

class GaugeModel;
class SimOptions;

// The gauge behind the serial line: identity, clock, status, cyclogram,
// calibration and memory, and one handler per command of its model's table.
class Gauge
{
    friend class GaugeModel;

public:
    Gauge(const GaugeModel& model, const SimOptions& options);

    // Fills the memory as the options ask (built-in well test or data file).
    bool prepare(QString* error);

    // A whole request, code byte first; the reply, or empty for a code the
    // gauge does not know.
    QByteArray respond(const QByteArray& request);

    QString describe() const;

private:
    QByteArray readDescriptor(const QByteArray& payload);
    QByteArray readStatus(const QByteArray& payload);
    QByteArray readClock(const QByteArray& payload);
    QByteArray setClock(const QByteArray& payload);
    QByteArray readRecordedLength(const QByteArray& payload);
    QByteArray eraseSector(const QByteArray& payload);
    QByteArray readBusyFlag(const QByteArray& payload);
    QByteArray readMemory(const QByteArray& payload);
    QByteArray startStop(const QByteArray& payload);
    QByteArray readCyclogram(const QByteArray& payload);
    QByteArray writeCyclogram(const QByteArray& payload);
    QByteArray writeSerialNumber(const QByteArray& payload);
    QByteArray readCalibration(const QByteArray& payload);
    QByteArray writeCalibration(const QByteArray& payload);
    QByteArray answerUnused(const QByteArray& payload);

    bool startRecording(qint64 second);
    void stopRecording();
    // Takes the samples that fell due since the last request.
    void catchUp();
    quint32 statusWord() const;
    QByteArray done(bool accepted) const;
    static quint32 seedOf(const QString& serial);

    const GaugeModel& m_model;
    const SimOptions& m_options;
    QString m_serialText;
    quint32 m_serialNumber = 0;
    GaugeClock m_clock;
    GaugeMemory m_memory;
    SensorCalibration m_sensors;
    Recorder m_recorder;
    QByteArray m_cyclogram;
    QByteArray m_calibration;

    int m_busyPolls = 0;
    bool m_clockWritten = false;
    bool m_cyclogramWritten = false;
    bool m_cyclogramAltered = false;
    int m_reportedClamps = 0;
};
