#pragma once

#include <QString>
#include <qwt_plot_picker.h>

// The read-out under the mouse: seconds since the first sample, the left
// axis value and the right axis value at the mouse, each with its unit.
class CursorText : public QwtPlotPicker
{
public:
    explicit CursorText(QWidget* canvas);

    // Milliseconds since the epoch of the log's first sample.
    double startTime() const { return m_startTime; }
    void setStartTime(double milliseconds) { m_startTime = milliseconds; }

    // Units of the channels on the left and right axis, as the log names them.
    void setUnits(const QString& left, const QString& right);

    QwtText trackerTextF(const QPointF& pos) const override;

private:
    double m_startTime = 0.0;
    QString m_leftUnit;
    QString m_rightUnit;
};
