#include "plot/CursorText.h"

#include "model/MeasurementText.h"
#include "model/TranslateAtUse.h"

#include <qwt_plot.h>
#include <qwt_text.h>

#include <cmath>

CursorText::CursorText(QWidget* canvas)
    : QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, canvas)
    , m_leftUnit(MeasurementText::Celsius)
    , m_rightUnit(MeasurementText::MegaPascal)
{
}

void CursorText::setUnits(const QString& left, const QString& right)
{
    m_leftUnit = left;
    m_rightUnit = right;
}

QwtText CursorText::trackerTextF(const QPointF& pos) const
{
    // Rounded half away from zero, so that just before the start reads 0, not -0.
    const long long seconds = std::llround((pos.x() - m_startTime) / 1000.0);
    const QwtPlot* chart = plot();
    const double row = chart->canvasMap(yAxis()).transform(pos.y());
    const double right = chart->canvasMap(QwtPlot::yRight).invTransform(row);
    const QString text = QString::number(seconds) + QStringLiteral("[c] : \n ") + QString::number(pos.y(), 'f', 3)
        + QLatin1Char('[') + trUse(m_leftUnit) + QStringLiteral("]  ") + QString::number(right, 'f', 6)
        + QLatin1Char('[') + trUse(m_rightUnit) + QLatin1Char(']');
    return QwtText(text, QwtText::PlainText);
}
