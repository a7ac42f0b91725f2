/*
 * Decides whether a program fits a gauge, with refusals() putting a whole map of programs through
 * the same fault() test. The first fault found is the one reported.
 */
#include "jobs/ProgramCheck.h"

#include "gauges/IToolManager.h"
#include "jobs/GaugeResult.h"
#include "model/IDevice.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"

QString ProgramCheck::fault(const IDevice& gauge, const QSharedPointer<Cyclogramma>& program)
{
    // The null test must come first, since everything after it dereferences the program.
    if (!program || program->isEmpty() || program->size() > gauge.maxCycloSteps())
        return trUse(InterfaceText::CycloTableNotFilled);
    for (int i = 0; i < program->size(); ++i) {
        if (program->at(i).interval.value() == 0)
            return trUse(InterfaceText::DurationShouldNotBeZero);
    }
    // A usage of exactly 100 is already refused.
    if (gauge.flashUsage(*program) >= 100)
        return trUse(InterfaceText::CycloTableNotFilled);
    return QString();
}

QStringList ProgramCheck::refusals(const IToolManager& tools, const Cyclograms& programs)
{
    QStringList lines;
    for (auto it = programs.cbegin(); it != programs.cend(); ++it) {
        const IDevice* gauge = tools.get(it.key());
        // fault() needs a device, so an unknown gauge gets its line here, by id alone.
        if (!gauge) {
            lines << QStringLiteral("#%1: %2").arg(it.key()).arg(GaugeResult::describe(GaugeResult::Gone));
            continue;
        }
        const QString why = fault(*gauge, it.value());
        if (!why.isEmpty())
            lines << GaugeResult::modelAndSerial(*gauge) + QStringLiteral(": ") + why;
    }
    return lines;
}
