#pragma once

#include "analysis/PeriodAnalysis.h"
#include "analysis/PressureUnit.h"
#include "ui/AnalysisPlot.h"

#include <QVector>

class QwtPlotCurve;
class QwtPlotMarker;

// The semilog plot of a period with its fitted straight line: for a
// build-up pressure against Horner time, the superposition time as a ratio
// growing to the left, the line run on to p* at 1; for a draw-down (MDH)
// against equivalent time.
class SemilogPlot : public AnalysisPlot
{
    Q_OBJECT

public:
    explicit SemilogPlot(QWidget* parent = nullptr);

    void show(const PeriodAnalysis::Result& result, PressureUnit::Unit unit);
    const QwtPlotCurve* pressureCurve() const { return m_pressure; }
    const QwtPlotCurve* lineCurve() const { return m_line; }
    bool horner() const { return m_horner; }
    void retranslate();

protected:
    QString pointText(const QPointF& pos) const override;
    bool hoursBetween(double x0, double x1, double* fromHours, double* toHours) const override;
    QString fileBaseName() const override;

private:
    // The x of a point: Horner time or equivalent hours.
    double xOf(const DiagnosticPoint& point) const;

    QwtPlotCurve* m_pressure = nullptr;
    QwtPlotCurve* m_line = nullptr;
    QwtPlotMarker* m_extrapolated = nullptr;
    PressureUnit::Unit m_unit = PressureUnit::Psi;
    bool m_horner = true;
    // The drawn points' x and elapsed hours, for the range a drag picks.
    QVector<double> m_x;
    QVector<double> m_hours;
};
