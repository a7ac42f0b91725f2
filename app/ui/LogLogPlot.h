#pragma once

#include "analysis/PeriodAnalysis.h"
#include "analysis/PressureUnit.h"
#include "ui/AnalysisPlot.h"

class QwtPlotCurve;
class QwtPlotMarker;

// The log-log plot of a period: its pressure change and Bourdet derivative
// against elapsed time, the end of wellbore storage marked and the fit
// range shaded.
class LogLogPlot : public AnalysisPlot
{
    Q_OBJECT

public:
    explicit LogLogPlot(QWidget* parent = nullptr);

    // An empty result clears the plot.
    void show(const PeriodAnalysis::Result& result, PressureUnit::Unit unit);
    const QwtPlotCurve* changeCurve() const { return m_change; }
    const QwtPlotCurve* derivativeCurve() const { return m_derivative; }
    void retranslate();

protected:
    QString pointText(const QPointF& pos) const override;
    bool hoursBetween(double x0, double x1, double* fromHours, double* toHours) const override;
    QString fileBaseName() const override;

private:
    QwtPlotCurve* m_change = nullptr;
    QwtPlotCurve* m_derivative = nullptr;
    QwtPlotMarker* m_storageEnd = nullptr;
    PressureUnit::Unit m_unit = PressureUnit::Psi;
};
