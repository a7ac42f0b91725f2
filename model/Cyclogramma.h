#pragma once

#include "model/CycloStep.h"

#include <QList>

// A gauge's sampling program: an ordered list of steps, passed by value
// between the program and the driver plug-ins.
class Cyclogramma
{
public:
    Cyclogramma() = default;

    int size() const { return m_steps.size(); }
    bool isEmpty() const { return m_steps.isEmpty(); }
    const CycloStep& at(int index) const { return m_steps.at(index); }
    CycloStep& step(int index) { return m_steps[index]; }

    void append(const CycloStep& step) { m_steps.append(step); }
    void insert(int index, const CycloStep& step) { m_steps.insert(index, step); }
    void removeAt(int index);
    void clear() { m_steps.clear(); }

    // True when the durations agree step by step (what the editor shows).
    bool operator==(const Cyclogramma& other) const { return m_steps == other.m_steps; }
    bool operator!=(const Cyclogramma& other) const { return !(*this == other); }

    // Durations, parameter ids and parameter values all agree: what a gauge
    // must give back after its program was written.
    bool isEqual(const Cyclogramma& other) const;

    QString toString() const;

private:
    QList<CycloStep> m_steps;
};
