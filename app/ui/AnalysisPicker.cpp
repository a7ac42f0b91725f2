/*
 * Sets up a rectangle-dragging picker on a plot canvas and draws its read-out from text supplied
 * by a callback.
 */
#include "ui/AnalysisPicker.h"

#include <qwt_picker_machine.h>
#include <qwt_text.h>

#include <utility>

AnalysisPicker::AnalysisPicker(QWidget* canvas, PointText text)
    : QwtPlotPicker(canvas)
    , m_text(std::move(text))
{
    setStateMachine(new QwtPickerDragRectMachine);
    setRubberBand(QwtPicker::RectRubberBand);
    setRubberBandPen(QPen(QColor(128, 0, 0)));
    setTrackerMode(QwtPicker::AlwaysOn);
    setTrackerPen(QPen(Qt::black));
}

QwtText AnalysisPicker::trackerTextF(const QPointF& pos) const
{
    QwtText text(m_text(pos));
    // The mostly opaque white keeps the text legible over curves and grid.
    text.setBackgroundBrush(QBrush(QColor(255, 255, 255, 200)));
    return text;
}
