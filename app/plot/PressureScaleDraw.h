#pragma once

#include <qwt_scale_draw.h>

// Tick labels of the pressure axis: always four decimals, so that the labels
// line up and small pressure changes read off the axis.
class PressureScaleDraw : public QwtScaleDraw
{
public:
    QwtText label(double value) const override;
};
