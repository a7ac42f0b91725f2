/*
 * Builds a log of the pressure difference between two logs. of() finds both pressure channels with
 * pressureKey(), walks the samples of the first log while an index moves forward through the
 * reference, and appends each time and difference as a pair. Samples outside the reference's time
 * span are left out.
 */
#include "plot/PressureDifference.h"

#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "model/LogColumn.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "model/TranslateAtUse.h"

#include <QCoreApplication>

int PressureDifference::pressureKey(const IDataLog& log)
{
    for (int c = 0; c < log.count(); ++c) {
        const QString name = log.name(c);
        // The name may be stored untranslated or in the current language, so both are compared;
        // the first visible match wins.
        if (log.isVisible(c) && (name == MeasurementText::Pressure || name == trUse(MeasurementText::Pressure)))
            return c;
    }
    return -1;
}

DataLogPtr PressureDifference::of(const IDataLog& log, double shift, const IDataLog& reference, double referenceShift)
{
    const int key = pressureKey(log);
    const int referenceKey = pressureKey(reference);
    // Interpolation needs a pair of reference samples, so a single one is not enough.
    if (key < 0 || referenceKey < 0 || log.size() == 0 || reference.size() < 2)
        return {};
    const LogColumn times(log, log.timeChannel());
    const LogColumn values(log, key);
    const LogColumn referenceTimes(reference, reference.timeChannel());
    const LogColumn referenceValues(reference, referenceKey);
    const int last = reference.size() - 1;
    const double start = referenceTimes.at(0) + referenceShift;
    const double end = referenceTimes.at(last) + referenceShift;

    auto* time = new LogChannel(LogText::Time, LogText::Sec);
    auto* difference =
        new LogChannel(QCoreApplication::translate("PressureDifference", "Pressure difference"), log.unit(key));
    difference->precision = log.precision(key);
    difference->visible = true;
    // At most one value per sample of the log: no copying while they grow.
    time->values.reserve(log.size());
    difference->values.reserve(log.size());
    // Both logs are in time order: one walk through the reference.
    int j = 0;
    const int samples = log.size();
    for (int i = 0; i < samples; ++i) {
        const double t = times.at(i) + shift;
        if (t < start || t > end)
            continue;
        // j stays at last - 1 or below, so j + 1 is a valid index, and it is kept from sample to
        // sample. With reference times 0, 10 and 20, t = 12 moves j from 0 to 1.
        while (j + 1 < last && referenceTimes.at(j + 1) + referenceShift < t)
            ++j;
        const double t0 = referenceTimes.at(j) + referenceShift;
        const double t1 = referenceTimes.at(j + 1) + referenceShift;
        const double v0 = referenceValues.at(j);
        const double v1 = referenceValues.at(j + 1);
        // Between 100 at time 10 and 104 at time 20, t = 12 gives 100 + 4 * 2 / 10 = 100.8. Two
        // reference samples at the same time would divide by zero, so the first value is taken.
        const double interpolated = t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v0;
        time->append(t);
        difference->append(values.at(i) - interpolated);
    }
    if (time->values.isEmpty()) {
        // No log holds the two channels yet, so they are deleted here.
        delete time;
        delete difference;
        return {};
    }
    auto result = QSharedPointer<DataLog>::create(log.deviceName());
    result->addChannel(0, time);
    result->addChannel(1, difference);
    return result;
}
