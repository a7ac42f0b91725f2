#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// What the report's QA/QC section shows of two gauges run together: lines
// of a label and its value, a verdict, and on request the pressure
// difference between the gauges over time. Empty when no comparison was
// made; the report then leaves the section out.
struct QaFigures
{
    QVector<QPair<QString, QString>> lines;
    QString verdict;
    // Seconds since 1970 UTC and the difference in pascals; empty for none.
    QVector<double> differenceTimes;
    QVector<double> differencePascals;

    bool isEmpty() const { return lines.isEmpty() && verdict.isEmpty() && differenceTimes.isEmpty(); }
};
