#pragma once

#include "model/CycloColumn.h"
#include "model/Cyclogramma.h"
#include "model/DeviceIds.h"
#include "model/ParamRule.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>

class IToolManager;

// The editing rules of one sampling program shared by several gauges: what
// each driver allows for a step's parameters, how an entered value is held
// within that, and where steps may be inserted or deleted. Knows no widget,
// so the editor only mirrors what it decides.
class CycloProgramRules
{
public:
    // Duration of a step the operator inserts.
    static constexpr quint32 NewStepSeconds = 60;

    // The tool manager speaks for the drivers; without one there are no
    // rules and no step limit.
    explicit CycloProgramRules(const IToolManager* tools = nullptr);

    // Adds a gauge with the program it starts from and its driver's columns.
    void addGauge(IDeviceId id, const Cyclogramma& program, const QList<CycloColumn>& columns);
    // Adds a gauge that goes on editing the program it had elsewhere: the
    // pointer is shared, so whoever holds it still sees the edits.
    void addEditedGauge(IDeviceId id, const QSharedPointer<Cyclogramma>& program, const QList<CycloColumn>& columns);
    QList<IDeviceId> gauges() const { return m_gauges; }
    bool contains(IDeviceId id) const { return m_programs.contains(id); }
    // The edited programs; the pointers are shared with the caller.
    QMap<IDeviceId, QSharedPointer<Cyclogramma>> programs() const { return m_programs; }
    QSharedPointer<Cyclogramma> program(IDeviceId id) const { return m_programs.value(id); }
    QList<CycloColumn> columns(IDeviceId id) const { return m_columns.value(id); }
    // The driver's columns again, as a language change words them anew.
    void setColumns(IDeviceId id, const QList<CycloColumn>& columns) { m_columns.insert(id, columns); }

    // Only programs whose durations agree step by step can be edited
    // together; otherwise every one starts empty.
    bool programsAgree() const;
    void emptyPrograms();
    // Steps of the edited programs (they all have as many).
    int stepCount() const;

    // Gives the step a parameter for each of the gauge's columns that it
    // lacks, and returns the driver's rules for it.
    QMap<int, ParamRule> prepareStep(IDeviceId id, int stepIndex);
    // The driver's rules for that step of the gauge, by parameter id.
    QMap<int, ParamRule> limits(IDeviceId id, const CycloStep& step) const;
    // An entered value held within the rule's range (a range whose maximum
    // is below its minimum allows the minimum only).
    static int clamp(const ParamRule& rule, int value);

    // Stores an entered parameter, then holds the step's numeric values
    // (shown, by parameter id, as the editor shows them) within the rules,
    // which may change with every value held; returns the rules that apply.
    QMap<int, ParamRule> setParam(IDeviceId id, int stepIndex, int paramId, int value, QMap<int, int>* shown);
    // The duration of a step of every program.
    void setDuration(int stepIndex, quint32 seconds);

    // The smallest number of steps the gauges accept.
    int stepLimit() const;
    bool canInsert() const;
    // A new step at stepIndex of every program (at the end of a shorter
    // one); false when the gauges' step limit is reached.
    bool insertStep(int stepIndex);
    // A program keeps at least one step once it has one.
    bool canRemove() const;
    bool removeStep(int stepIndex);
    // Every program becomes the given steps, their parameters entered one
    // by one through setParam() so that the rules hold them as if typed.
    // The caller checks the step limit first.
    void applyProgram(const Cyclogramma& program);
    // The same for the program of one gauge.
    void applyProgram(IDeviceId id, const Cyclogramma& program);
    // The sum of the step durations (they are the same in every program).
    quint64 totalSeconds() const;
    // A step as inserted: a minute, each parameter at its column's default.
    CycloStep newStep(IDeviceId id) const;

private:
    QPointer<const IToolManager> m_tools;
    QList<IDeviceId> m_gauges;
    QMap<IDeviceId, QSharedPointer<Cyclogramma>> m_programs;
    QMap<IDeviceId, QList<CycloColumn>> m_columns;
};
