/*
 * Passes both axes and the canvas on to QwtPlotZoomer.
 */
#include "plot/Zoomer.h"

Zoomer::Zoomer(int xAxis, int yAxis, QWidget* canvas)
    : QwtPlotZoomer(xAxis, yAxis, canvas)
{
}
