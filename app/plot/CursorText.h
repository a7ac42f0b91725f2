#pragma once

#include <qwt_plot_picker.h>

// The read-out beside the mouse: the date and time under it, in the zone
// the time axis shows, and for every curve in view its value there: the
// sample nearest in time, named as the legend names the curve, with its
// unit. A curve with no sample within a few pixels of the mouse's time
// (before its first, after its last, or in the gap between two cyclogram
// steps, where it is not drawn either) gives no line. Samples are found by
// binary search, so the read-out keeps up with logs of millions of samples.
class CursorText : public QwtPlotPicker
{
public:
    explicit CursorText(QWidget* canvas);

    QwtText trackerTextF(const QPointF& pos) const override;

    // How far from the mouse, in pixels, a sample may lie and still be read.
    static constexpr double ReachPixels = 4.0;
};
