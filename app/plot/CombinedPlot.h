#pragma once

#include "model/IDataLog.h"
#include "plot/PlotAxis.h"

#include <qwt_plot.h>

#include <QList>

class CursorText;

// The chart of the plot panel: the two visible channels of a log against
// calendar time, temperature on the left axis in blue and pressure on the
// right in red, cut into one curve per cyclogram step. Curves draw from a
// per-pixel envelope of the log, so the largest gauge logs replot quickly.
// Its context menu (outside the canvas, where the right button zooms out)
// saves the plot as PNG, PDF or SVG.
class CombinedPlot : public QwtPlot
{
    Q_OBJECT

public:
    CombinedPlot();

    // Removes and deletes every curve, then replots.
    void clear();
    // Draws a log whose channels include exactly two visible ones; any other
    // log is not drawn. Adds to what is shown: call clear() first.
    void setLog(QSharedPointer<IDataLog> log);

    // Axis 0 is the left y axis, axis 1 the right one.
    const PlotAxis& plotAxis(int index) const { return m_axes.at(index); }
    CursorText* tracker() const { return m_tracker; }

public slots:
    // Asks for a file name and saves the plot there; failures are shown.
    void saveAs();

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addCurve(int axisIndex, const QSharedPointer<IDataLog>& log, int channel, int begin, int end, bool inLegend);
    void applyTexts();
    int pixelColumns() const;

    QList<PlotAxis> m_axes;
    CursorText* m_tracker = nullptr;
    QString m_saveFolder;
};
