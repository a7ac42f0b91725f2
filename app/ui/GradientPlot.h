#pragma once

#include "analysis/PressureUnit.h"

#include <qwt_plot.h>

class GradientSurvey;
class QwtPlotCurve;
class QwtPlotMarker;

// Pressure against depth, depth growing downwards as in the well: the
// stops as points, the lines fitted above and below the fluid level and
// the level itself when the survey found one. Its context menu saves it as
// PNG, PDF or SVG.
class GradientPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit GradientPlot(QWidget* parent = nullptr);

    // Shows survey's stops and lines in unit; with no depths, clears.
    void show(const GradientSurvey& survey, PressureUnit::Unit unit);
    void clear();
    void retranslate();

    const QwtPlotCurve* stopsCurve() const { return m_stops; }

public slots:
    void saveAs();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QwtPlotCurve* m_stops = nullptr;
    QwtPlotCurve* m_above = nullptr;
    QwtPlotCurve* m_below = nullptr;
    QwtPlotMarker* m_level = nullptr;
    PressureUnit::Unit m_unit = PressureUnit::Psi;
    QString m_saveFolder;
};
