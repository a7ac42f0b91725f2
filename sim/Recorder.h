#pragma once

#include "sim/CycloProgram.h"
#include "sim/GaugeMemory.h"
#include "sim/SensorCalibration.h"

#include <QVector>

#include <array>

class GaugeModel;

// Runs a sampling program: takes a sample wherever the program asks for
// one, from the well profile through the sensors, and fills memory pages
// of up to 30 samples. A page holds the samples of one step only; it is
// written when full, when its step ends and when recording stops.
class Recorder
{
public:
    Recorder(const GaugeModel& model, GaugeMemory& memory, const SensorCalibration& sensors);

    // False (nothing starts) for a program without steps or a full memory.
    bool start(qint64 startSecond, const QVector<CycloProgram::Step>& program);

    // Takes every sample due up to and including second. Recording ends by
    // itself at the end of the program or when the memory is full.
    void advanceTo(qint64 second);

    void stop();

    bool isRecording() const { return m_recording; }
    // Gauge second at which recording ended by itself (end of the program
    // or full memory); meaningful after isRecording() turned false.
    qint64 endedAt() const { return m_endedAt; }
    // Samples whose conditions the sensors could not give exactly.
    int clampedSamples() const { return m_clamped; }

private:
    void takeSample(qint64 second, const CycloProgram::Step& step);
    void writePage();
    void finish(qint64 second);
    quint16 battery(qint64 second) const;

    const GaugeModel& m_model;
    GaugeMemory& m_memory;
    const SensorCalibration& m_sensors;

    QVector<CycloProgram::Step> m_program;
    bool m_recording = false;
    qint64 m_programStart = 0;
    double m_programLength = 1;
    int m_step = 0;
    qint64 m_stepStart = 0;
    qint64 m_nextSample = 0;
    qint64 m_endedAt = 0;
    int m_clamped = 0;
    SensorCalibration::Counts m_lastCounts;

    std::array<uchar, GaugeMemory::PageSize> m_page{};
    int m_pageSamples = 0;
    qint64 m_pageFirst = 0;
    qint64 m_pageLast = 0;
};
