#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QwtPlotCurve;
class Zoomer;

// One y axis of the plot and what is drawn against it.
struct PlotAxis
{
    QColor colour;
    int axis = 0;
    QString name;
    QString unit;
    QList<QwtPlotCurve*> curves;
    Zoomer* zoomer = nullptr;
};
