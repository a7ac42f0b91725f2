/*
 * Converts between a gauge's cyclogram block and a list of sampling steps. The block holds a fixed
 * number of record slots at an offset the model gives; decode() reads them up to the first end
 * mark, and encode() fills them with erased bytes before it writes steps over them. The two record
 * layouts store pauses and intervals differently, so both directions branch on the model and must
 * be changed together. erased() and wellTest() both end in encode(), one with no steps, the other
 * with a computed program.
 */
#include "sim/CycloProgram.h"

#include "sim/GaugeModel.h"

#include <QtEndian>

#include <cmath>

namespace {

constexpr quint32 ErasedDuration = 0xFFFFFFFF;
constexpr quint16 ErasedInterval = 0xFFFF;
constexpr quint8 ErasedAveraging = 0xFF;

constexpr quint8 ModeOff = 0;
constexpr quint8 ModeOn = 1;
constexpr quint8 ModeContinuous = 2;

// Where each phase of the well profile ends, as a share of the program.
constexpr double PhaseEnds[] = {0.05, 0.30, 0.35, 0.60, 0.85, 1.0};

constexpr int SamplesPerPage = 30;

} // namespace

QVector<CycloProgram::Step> CycloProgram::decode(const GaugeModel& model, const QByteArray& block)
{
    QVector<Step> steps;
    const int end = model.cyclogramRecordsAt + MaxSteps * RecordSize;
    if (block.size() < end)
        return steps;
    const auto* bytes = reinterpret_cast<const uchar*>(block.constData());
    for (int at = model.cyclogramRecordsAt; at < end; at += RecordSize) {
        const quint32 duration = qFromLittleEndian<quint32>(bytes + at);
        const quint8 mode = bytes[at + 4];
        const quint8 averaging = bytes[at + 5];
        const quint16 value = qFromLittleEndian<quint16>(bytes + at + 6);
        // All three fields must be erased to end the list; a step with only its duration at
        // 0xFFFFFFFF is still a step.
        if (duration == ErasedDuration && value == ErasedInterval && averaging == ErasedAveraging)
            break;
        Step step;
        step.duration = duration;
        step.averaging = averaging == 0 ? 1 : averaging;
        if (model.recordLayout == GaugeModel::RecordLayout::WithMode) {
            if (averaging == 0)
                break;
            step.sampling = mode == ModeOn || mode == ModeContinuous;
            step.interval = value;
        } else {
            // This layout ignores the mode byte: a value of 0 is a pause. An averaging count of 2
            // or more also serves as the interval, so averaging 5 with value 60 stores a sample
            // every 5 seconds.
            step.sampling = value != 0;
            step.interval = averaging >= 2 ? averaging : value;
        }
        // An interval of 0 would ask for endless samples in no time.
        if (step.interval == 0)
            step.sampling = false;
        steps.append(step);
    }
    return steps;
}

QByteArray CycloProgram::erased(const GaugeModel& model)
{
    return encode(model, {});
}

QByteArray CycloProgram::wellTest(const GaugeModel& model, quint32 length)
{
    const double capacity = double(model.dataPages()) * SamplesPerPage * 0.9;
    // Rounding up keeps the samples within capacity: 1000 pages give 27000 samples, so 100000
    // seconds need 3.7 and get an interval of 4.
    const double interval = std::max(1.0, std::ceil(double(length) / capacity));
    QVector<Step> steps;
    quint32 start = 0;
    // Rounding the phase ends, not the phase lengths, makes the durations add up to exactly
    // length: 3600 gives ends at 180, 1080, 1260, 2160, 3060 and 3600.
    for (double phaseEnd : PhaseEnds) {
        const auto end = quint32(std::llround(phaseEnd * length));
        // In a very short program several ends round to the same second; those phases are dropped
        // instead of becoming steps of no duration.
        if (end <= start)
            continue;
        Step step;
        step.duration = end - start;
        step.sampling = true;
        step.interval = quint32(std::min(interval, 65535.0));
        steps.append(step);
        start = end;
    }
    return encode(model, steps);
}

quint64 CycloProgram::totalDuration(const QVector<Step>& steps)
{
    quint64 total = 0;
    for (const Step& step : steps)
        total += step.duration;
    return total;
}

QByteArray CycloProgram::encode(const GaugeModel& model, const QVector<Step>& steps)
{
    const bool withMode = model.recordLayout == GaugeModel::RecordLayout::WithMode;
    // The first model keeps zeros around its record slots, the second
    // leaves the whole block as erased flash.
    QByteArray block(model.cyclogramSize, withMode ? '\0' : '\xFF');
    block.replace(model.cyclogramRecordsAt, MaxSteps * RecordSize, QByteArray(MaxSteps * RecordSize, '\xFF'));
    auto* bytes = reinterpret_cast<uchar*>(block.data());
    for (int i = 0; i < steps.size() && i < MaxSteps; ++i) {
        const Step& step = steps[i];
        uchar* record = bytes + model.cyclogramRecordsAt + i * RecordSize;
        qToLittleEndian(step.duration, record);
        record[5] = quint8(step.averaging);
        if (withMode) {
            record[4] = step.sampling ? ModeOn : ModeOff;
            // A pause is marked by the mode byte here, so its interval is written as 1; the other
            // layout has only the 0 to mark it.
            qToLittleEndian(quint16(step.sampling ? step.interval : 1), record + 6);
        } else {
            qToLittleEndian(quint16(step.sampling ? step.interval : 0), record + 6);
        }
    }
    return block;
}
