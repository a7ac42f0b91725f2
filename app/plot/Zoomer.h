#pragma once

#include <qwt_plot_zoomer.h>

// Rectangle zoom on one pair of axes; the plot sets its mouse patterns and
// rubber band.
class Zoomer : public QwtPlotZoomer
{
public:
    Zoomer(int xAxis, int yAxis, QWidget* canvas);
};
