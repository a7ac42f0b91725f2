#pragma once

#include <QString>
#include <qwt_plot.h>

class AnalysisPicker;
class QwtPlotZoneItem;

// What the two plots of the Analysis view share: the main plot's canvas
// and grid, a logarithmic time axis, a legend, the read-out beside the
// mouse, the fit range shaded, a left-button drag that picks a new fit
// range, and a context menu that saves the plot as PNG, PDF or SVG.
class AnalysisPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit AnalysisPlot(QWidget* parent = nullptr);

    AnalysisPicker* picker() const { return m_picker; }
    // Picks a fit range as a drag over these canvas pixels would.
    void dragOver(double fromX, double toX);

signals:
    // A drag picked this range of elapsed hours.
    void fitRangeDragged(double fromHours, double toHours);

public slots:
    void saveAs();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The read-out at a point in plot coordinates.
    virtual QString pointText(const QPointF& pos) const = 0;
    // The elapsed hours of the points drawn between two values of the x
    // axis; false when none lies there.
    virtual bool hoursBetween(double x0, double x1, double* fromHours, double* toHours) const = 0;
    virtual QString fileBaseName() const = 0;
    // Shades the x range, or hides the shade when from > to.
    void shadeFitRange(double from, double to);

private:
    void picked(const QRectF& rect);

    AnalysisPicker* m_picker = nullptr;
    QwtPlotZoneItem* m_fitZone = nullptr;
    QString m_saveFolder;
};
