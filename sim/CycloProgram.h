#pragma once

#include <QByteArray>
#include <QVector>

class GaugeModel;

// The sampling program as the gauge firmware runs it, read from the
// cyclogram block it was given, and the block of the simulator's own
// well-test program.
class CycloProgram
{
public:
    struct Step
    {
        quint32 duration = 0; // seconds
        bool sampling = false;
        quint32 interval = 0;  // seconds between stored samples
        quint32 averaging = 1; // measurements summed into one stored sample
    };

    static constexpr int MaxSteps = 16;
    static constexpr int RecordSize = 8;

    // Steps up to the first erased record (on the first model also up to a
    // record whose averaging count is 0); empty for a short block.
    static QVector<Step> decode(const GaugeModel& model, const QByteArray& block);

    // A block with every record slot erased, as a gauge leaves the factory.
    static QByteArray erased(const GaugeModel& model);

    // The built-in program: one step per phase of the well test, all
    // sampling at one interval chosen so that the whole program fits in
    // nine tenths of the memory.
    static QByteArray wellTest(const GaugeModel& model, quint32 length);

    static quint64 totalDuration(const QVector<Step>& steps);

private:
    static QByteArray encode(const GaugeModel& model, const QVector<Step>& steps);
};
