/*
 * Keeps one program per gauge in step with the others while they are edited together. Gauges are
 * added with their columns first; after that, inserting, removing and timing steps act on every
 * gauge, while parameter values are set for one gauge at a time. The allowed ranges come from the
 * tool manager, which is asked again after each change because one value can move the limits of
 * another. Programs are held by shared pointer, so edits reach whoever else holds the same object.
 */
#include "ui/CycloProgramRules.h"

#include "gauges/IToolManager.h"
#include "model/IDevice.h"

#include <algorithm>
#include <limits>

CycloProgramRules::CycloProgramRules(const IToolManager* tools)
    : m_tools(tools)
{
}

// Works on a copy, so the caller's program stays as it was. Adding a known id again replaces its
// program and columns but keeps its place in the order.
void CycloProgramRules::addGauge(IDeviceId id, const Cyclogramma& program, const QList<CycloColumn>& columns)
{
    if (!m_programs.contains(id))
        m_gauges << id;
    m_programs.insert(id, QSharedPointer<Cyclogramma>::create(program));
    m_columns.insert(id, columns);
}

// Takes the pointer itself, unlike addGauge, so edits already made carry on in the same object.
void CycloProgramRules::addEditedGauge(IDeviceId id, const QSharedPointer<Cyclogramma>& program,
                                       const QList<CycloColumn>& columns)
{
    if (!m_programs.contains(id))
        m_gauges << id;
    m_programs.insert(id, program);
    m_columns.insert(id, columns);
}

// False without gauges, true with a single one.
bool CycloProgramRules::programsAgree() const
{
    if (m_programs.isEmpty())
        return false;
    const Cyclogramma& first = *m_programs.first();
    return std::all_of(m_programs.cbegin(), m_programs.cend(), [&first](const QSharedPointer<Cyclogramma>& program) {
        return *program == first;
    });
}

void CycloProgramRules::emptyPrograms()
{
    for (const QSharedPointer<Cyclogramma>& program : qAsConst(m_programs))
        program->clear();
}

// The map's first program, the one with the lowest id, speaks for all, which relies on the
// programs having equal step counts.
int CycloProgramRules::stepCount() const
{
    return m_programs.isEmpty() ? 0 : m_programs.first()->size();
}

// The id must have been added and the index must exist, as neither is checked here. Parameters the
// step lacks are added before the rules are asked for; those present keep their values.
QMap<int, ParamRule> CycloProgramRules::prepareStep(IDeviceId id, int stepIndex)
{
    CycloStep& step = m_programs.value(id)->step(stepIndex);
    for (const CycloColumn& column : m_columns.value(id)) {
        if (!step.params.contains(column.id))
            step.setParam(ParamValue(column.id));
    }
    return limits(id, step);
}

QMap<int, ParamRule> CycloProgramRules::limits(IDeviceId id, const CycloStep& step) const
{
    return m_tools ? m_tools->invariantCycloStep(id, step) : QMap<int, ParamRule>();
}

// The minimum wins when the range is inverted: with minimum 10 and maximum 5, every value becomes
// 10.
int CycloProgramRules::clamp(const ParamRule& rule, int value)
{
    return qBound(rule.minimum, value, std::max(rule.minimum, rule.maximum));
}

// The entered value is stored as given and is held to its range only if shown lists that parameter
// too. shown must not be null; its values are corrected in place for the caller to display. For
// example, a shown 50 under a maximum of 30 becomes 30 in both shown and the step, and a second
// pass then finds nothing to change.
QMap<int, ParamRule> CycloProgramRules::setParam(IDeviceId id, int stepIndex, int paramId, int value,
                                                 QMap<int, int>* shown)
{
    const QSharedPointer<Cyclogramma> program = m_programs.value(id);
    if (!program || stepIndex < 0 || stepIndex >= program->size())
        return {};
    ParamValue entered(paramId);
    entered.setValue(value);
    CycloStep& step = program->step(stepIndex);
    step.setParam(entered);
    // A narrower range can clamp a shown interval; the clamped value is what
    // the gauge gets, and it may in turn change the rules, so repeat until
    // the step is stable (one extra pass suffices for the current drivers).
    QMap<int, ParamRule> rules;
    for (int pass = 0; pass < 3; ++pass) {
        rules = limits(id, step);
        bool clamped = false;
        for (auto it = shown->begin(); it != shown->end(); ++it) {
            const auto found = rules.constFind(it.key());
            if (found == rules.constEnd())
                continue;
            it.value() = clamp(*found, it.value());
            ParamValue& param = step.params[it.key()];
            if (param.value() != it.value()) {
                // Rebuilt with its id, since operator[] may just have created an entry without
                // one.
                param = ParamValue(it.key());
                param.setValue(it.value());
                clamped = true;
            }
        }
        if (!clamped)
            break;
    }
    return rules;
}

void CycloProgramRules::setDuration(int stepIndex, quint32 seconds)
{
    for (IDeviceId id : qAsConst(m_gauges)) {
        const QSharedPointer<Cyclogramma> program = m_programs.value(id);
        if (stepIndex >= 0 && stepIndex < program->size())
            program->step(stepIndex).interval.setValue(seconds);
    }
}

// The strictest gauge decides: limits of 20 and 12 give 12. Gauges without a device set no limit.
int CycloProgramRules::stepLimit() const
{
    int limit = std::numeric_limits<int>::max();
    for (IDeviceId id : m_gauges) {
        const IDevice* device = m_tools ? m_tools->get(id) : nullptr;
        if (device)
            limit = std::min(limit, device->maxCycloSteps());
    }
    return limit;
}

bool CycloProgramRules::canInsert() const
{
    return stepCount() < stepLimit();
}

bool CycloProgramRules::insertStep(int stepIndex)
{
    if (m_gauges.isEmpty() || !canInsert())
        return false;
    for (IDeviceId id : qAsConst(m_gauges)) {
        const QSharedPointer<Cyclogramma> program = m_programs.value(id);
        program->insert(std::clamp(stepIndex, 0, program->size()), newStep(id));
    }
    return true;
}

// The last step can't be removed.
bool CycloProgramRules::canRemove() const
{
    return stepCount() > 1;
}

bool CycloProgramRules::removeStep(int stepIndex)
{
    if (!canRemove() || stepIndex < 0 || stepIndex >= stepCount())
        return false;
    for (const QSharedPointer<Cyclogramma>& program : qAsConst(m_programs))
        program->removeAt(stepIndex);
    return true;
}

void CycloProgramRules::applyProgram(const Cyclogramma& program)
{
    for (IDeviceId id : qAsConst(m_gauges))
        applyProgram(id, program);
}

// Rebuilds the gauge's program from defaults, then enters the given values column by column, so
// earlier columns can narrow later ones. Values without a column here are dropped, and missing
// ones keep the default. The step limit is not checked, and the given program must not be the
// gauge's own object, which is cleared first.
void CycloProgramRules::applyProgram(IDeviceId id, const Cyclogramma& program)
{
    const QSharedPointer<Cyclogramma> edited = m_programs.value(id);
    if (!edited)
        return;
    const QList<CycloColumn> columns = m_columns.value(id);
    edited->clear();
    for (int i = 0; i < program.size(); ++i) {
        const CycloStep& given = program.at(i);
        CycloStep step = newStep(id);
        step.interval = given.interval;
        // Appended before its values are set, because setParam refuses an index outside the
        // program.
        edited->append(step);
        for (const CycloColumn& column : columns) {
            if (!given.params.contains(column.id))
                continue;
            const int value = given.params.value(column.id).value();
            // What the editor's number cells would show, the entered one included.
            QMap<int, int> shown;
            for (const CycloColumn& numeric : columns) {
                if (numeric.kind == CycloColumn::Numeric)
                    shown.insert(numeric.id, edited->at(i).params.value(numeric.id).value());
            }
            if (column.kind == CycloColumn::Numeric)
                shown.insert(column.id, value);
            setParam(id, i, column.id, value, &shown);
        }
    }
}

// Durations are shared, so one program is enough. The 64-bit sum holds totals a quint32 can't,
// such as two steps of 3,000,000,000 seconds.
quint64 CycloProgramRules::totalSeconds() const
{
    quint64 total = 0;
    if (m_programs.isEmpty())
        return total;
    const Cyclogramma& program = *m_programs.first();
    for (int i = 0; i < program.size(); ++i)
        total += program.at(i).interval.value();
    return total;
}

CycloStep CycloProgramRules::newStep(IDeviceId id) const
{
    CycloStep step;
    step.interval.setValue(NewStepSeconds);
    for (const CycloColumn& column : m_columns.value(id)) {
        ParamValue param(column.id);
        param.setValue(column.defaultValue);
        step.setParam(param);
    }
    return step;
}
