/*
 * Writes a tick value in fixed notation: 12.5 becomes "12.5000".
 */
#include "plot/PressureScaleDraw.h"

#include <qwt_text.h>

QwtText PressureScaleDraw::label(double value) const
{
    return QwtText(QString::number(value, 'f', 4));
}
