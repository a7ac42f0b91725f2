/*
 * Walks a cyclogram step by step to estimate its memory share, its charge and the time that
 * recorded pages cover. Each method reads the steps through CycloParams, treats a step switched
 * off as one without samples, and takes the divisor for the others from samplingInterval(), which
 * is at least 1. They keep no state between calls.
 */
#include "framework/CycloEstimate.h"

#include "framework/CycloParams.h"

namespace {

quint32 samplingInterval(const CycloStep& step)
{
    const quint32 interval = quint32(CycloParams::value(step, ParamInterval));
    return interval == 0 ? 1 : interval;
}

} // namespace

int CycloEstimate::flashUsage(const Cyclogramma& cyclogram, quint32 memoryPages)
{
    // 64 bits: sixteen long steps at one sample a second overflow 32-bit
    // page counts times 100 and would show a full memory as nearly empty.
    quint64 pages = 0;
    for (int i = 0; i < cyclogram.size(); ++i) {
        const CycloStep& step = cyclogram.at(i);
        if (CycloParams::value(step, ParamOnOff) != 0)
            pages += (step.interval.value() / samplingInterval(step)) / SamplesPerPage;
    }
    // Truncates and is not capped: 3 pages of 400 give 300 / 400 = 0, and a program too long for
    // the memory gives more than 100. memoryPages must not be 0.
    return int(pages * 100 / memoryPages);
}

double CycloEstimate::powerUsage(const Cyclogramma& cyclogram, double idleMilliamps, double measureMilliamps)
{
    double milliampSeconds = 0.0;
    for (int i = 0; i < cyclogram.size(); ++i) {
        const CycloStep& step = cyclogram.at(i);
        const quint32 duration = step.interval.value();
        if (CycloParams::value(step, ParamOnOff) == 0) {
            milliampSeconds += duration * idleMilliamps;
            continue;
        }
        // In a step that is neither continuous nor at interval 1, a sample measures for one second
        // and idles for the rest: 600 s at interval 60 make 10 samples of 59 idle seconds and 1
        // measuring second.
        const quint32 interval = samplingInterval(step);
        const quint32 samples = duration / interval;
        if (interval == 1)
            milliampSeconds += samples * measureMilliamps;
        else if (CycloParams::value(step, ParamContinuous) != 0)
            milliampSeconds += duration * measureMilliamps;
        else
            milliampSeconds += ((interval - 1) * idleMilliamps + measureMilliamps) * samples;
    }
    return milliampSeconds / 3600.0;
}

qint64 CycloEstimate::recordingSeconds(const Cyclogramma& cyclogram, quint64 pages)
{
    qint64 seconds = 0;
    qint64 pendingIdle = 0;
    for (int i = 0; i < cyclogram.size() && pages > 0; ++i) {
        const CycloStep& step = cyclogram.at(i);
        const quint32 duration = step.interval.value();
        if (CycloParams::value(step, ParamOnOff) == 0) {
            // Held back until a later sampling step is reached with pages left, so idle time at
            // the end is not counted.
            pendingIdle += duration;
            continue;
        }
        const quint32 interval = samplingInterval(step);
        // A sample at the step's start and every interval after it.
        const quint64 samples = (quint64(duration) + interval - 1) / interval;
        // Rounded up, because a step does not share its last page: 100 s at interval 3 make 34
        // samples and so 2 pages.
        const quint64 stepPages = (samples + SamplesPerPage - 1) / SamplesPerPage;
        seconds += pendingIdle;
        pendingIdle = 0;
        if (pages >= stepPages) {
            seconds += duration;
            pages -= stepPages;
        } else {
            seconds += qint64(qMin<quint64>(duration, pages * SamplesPerPage * interval));
            pages = 0;
        }
    }
    return seconds;
}
