/*
 * Plays a cyclogram program against a simulated well and writes the samples to the gauge memory as
 * sealed pages. advanceTo() does the work in catch-up fashion: each call takes the samples that
 * have fallen due since the last one and moves through the steps that have ended. Samples gather
 * in one page buffer, which is written when it is full, when its step ends or when recording
 * stops. Recording ends with the program, with stop() or with a full memory.
 */
#include "sim/Recorder.h"

#include "sim/GaugeMemory.h"
#include "sim/GaugeModel.h"
#include "sim/PageCrc.h"
#include "sim/WellProfile.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int SamplesPerPage = 30;
// Thirty samples of 8 bytes fill bytes 7 to 246; byte 247 stays 0xFF, and the closing fields start
// at 248.
constexpr int SamplesAt = 7;
constexpr int LastTimeAt = 248;
constexpr int StepAt = 252;
constexpr int CountAt = 253;
constexpr int CrcAt = 254;

// Battery in mV: fresh cells at 3650, losing one per hour of recording.
constexpr int BatteryFresh = 3650;
constexpr int BatteryFlat = 3000;

} // namespace

Recorder::Recorder(const GaugeModel& model, GaugeMemory& memory, const SensorCalibration& sensors)
    : m_model(model)
    , m_memory(memory)
    , m_sensors(sensors)
{
}

bool Recorder::start(qint64 startSecond, const QVector<CycloProgram::Step>& program)
{
    const quint64 length = CycloProgram::totalDuration(program);
    if (length == 0 || m_memory.isFull())
        return false;
    m_program = program;
    m_recording = true;
    m_programStart = startSecond;
    m_programLength = double(length);
    m_step = 0;
    m_stepStart = startSecond;
    m_nextSample = startSecond;
    m_pageSamples = 0;
    m_lastCounts = {};
    return true;
}

void Recorder::advanceTo(qint64 second)
{
    while (m_recording) {
        if (m_step >= m_program.size()) {
            // Dated to the end of the last step, not to the possibly much later second of this
            // call.
            finish(m_stepStart);
            return;
        }
        const CycloProgram::Step& step = m_program[m_step];
        const qint64 stepEnd = m_stepStart + step.duration;
        if (step.sampling) {
            // The end of a step is exclusive: 60 s from 0 at an interval of 20 gives samples at 0,
            // 20 and 40, and second 60 belongs to the next step.
            while (m_recording && m_nextSample < stepEnd && m_nextSample <= second) {
                takeSample(m_nextSample, step);
                m_nextSample += step.interval;
            }
        }
        // Still inside the step: waiting for its next sample or its end.
        if (!m_recording || stepEnd > second)
            return;
        // Written before m_step moves on, because the page carries the step number; a page thus
        // never mixes two steps.
        writePage();
        ++m_step;
        m_stepStart = stepEnd;
        m_nextSample = stepEnd;
    }
}

void Recorder::stop()
{
    if (!m_recording)
        return;
    // Keeps the samples of a page that is only partly filled.
    writePage();
    m_recording = false;
}

void Recorder::finish(qint64 second)
{
    writePage();
    m_recording = false;
    m_endedAt = second;
}

void Recorder::takeSample(qint64 second, const CycloProgram::Step& step)
{
    if (m_pageSamples == 0) {
        m_page.fill(0xFF);
        m_pageFirst = second;
    }
    const WellProfile::Conditions here = WellProfile::at(double(second - m_programStart) / m_programLength);
    bool exact = false;
    // The page stores each count multiplied by the averaging number, so the limit passed here is
    // what still fits 32 bits: averaging 4 gives 1073741823.
    const SensorCalibration::Counts counts =
        m_sensors.countsFor(here.pressureMPa, here.temperatureC, 0xFFFFFFFFu / step.averaging, m_lastCounts, &exact);
    if (!exact)
        ++m_clamped;
    m_lastCounts = counts;

    uchar* sample = m_page.data() + SamplesAt + 8 * m_pageSamples;
    qToLittleEndian(counts.temperature * step.averaging, sample);
    qToLittleEndian(counts.pressure * step.averaging, sample + 4);
    m_pageLast = second;
    if (++m_pageSamples == SamplesPerPage)
        writePage();
}

void Recorder::writePage()
{
    // A step without sampling, or one that ended on a full page, adds no empty page.
    if (m_pageSamples == 0)
        return;
    uchar* bytes = m_page.data();
    qToLittleEndian(quint32(m_pageFirst), bytes);
    bytes[4] = 0;
    qToLittleEndian(battery(m_pageLast), bytes + 5);
    qToLittleEndian(quint32(m_pageLast), bytes + LastTimeAt);
    bytes[StepAt] = quint8(m_step);
    bytes[CountAt] = quint8(m_pageSamples);
    // Comes last, as it covers all 254 bytes before it.
    qToLittleEndian(PageCrc::compute(reinterpret_cast<const char*>(bytes), CrcAt), bytes + CrcAt);
    m_pageSamples = 0;
    // Checking for a full memory right after the append ends the recording at the last page that
    // fits, dated to its last sample.
    if (!m_memory.append(QByteArray(reinterpret_cast<const char*>(bytes), GaugeMemory::PageSize))
        || m_memory.isFull()) {
        m_recording = false;
        m_endedAt = m_pageLast;
    }
}

quint16 Recorder::battery(qint64 second) const
{
    const qint64 hours = (second - m_programStart) / 3600;
    // Two hours give 3648; the floor of 3000 is reached after 650 hours.
    return quint16(std::max<qint64>(BatteryFlat, BatteryFresh - hours));
}
