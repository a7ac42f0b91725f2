#pragma once

#include <QString>
#include <qwt_plot_picker.h>

#include <functional>

// The read-out beside the mouse on an analysis plot, in the words its plot
// gives for a point; a drag with the left button picks a rectangle, whose
// horizontal extent the plot takes as a range of time.
class AnalysisPicker : public QwtPlotPicker
{
public:
    using PointText = std::function<QString(const QPointF&)>;

    AnalysisPicker(QWidget* canvas, PointText text);

    QwtText trackerTextF(const QPointF& pos) const override;

private:
    PointText m_text;
};
