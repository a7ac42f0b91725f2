#pragma once

#include "analysis/DiagnosticPoint.h"
#include "analysis/PressureUnit.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// A plot drawn with QPainter alone, for the report: a frame, ticks, grid,
// axis titles and a legend; curves on a left and optionally a right axis.
// The x axis is time (seconds since 1970, labelled in UTC), linear or
// logarithmic; so are the y axes (no time). Curves of millions of samples are
// first reduced to the least and greatest value per column of the plot, so
// a spike still shows and the PDF stays small.
class ReportPlot
{
    Q_DECLARE_TR_FUNCTIONS(ReportPlot)

public:
    enum class Scale { Time, Linear, Log };
    enum class Style { Line, Dots };

    struct Curve
    {
        QVector<QPointF> points;
        QString label;
        QColor color;
        Style style = Style::Line;
        bool rightAxis = false;
    };

    // Columns a curve is reduced to: more than a page's width has dots at
    // print resolution.
    static constexpr int Columns = 1200;

    // x ascending; values that are not finite are left out. Per column the
    // least and the greatest value, in the order they came.
    static QVector<QPointF> envelope(const QVector<double>& x, const QVector<double>& y, int columns = Columns);

    // Pressure (converted to unit) and temperature over time.
    static ReportPlot timePlot(const QString& title, const QVector<QPointF>& pascals, const QVector<QPointF>& celsius,
                               PressureUnit::Unit unit);
    // Pressure change and its derivative against elapsed time, log-log.
    static ReportPlot diagnosticsPlot(const QString& title, const QVector<DiagnosticPoint>& points,
                                      PressureUnit::Unit unit);

    explicit ReportPlot(const QString& title = QString());
    void setAxes(Scale x, const QString& xTitle, Scale y, const QString& yTitle);
    void setRightAxis(Scale y, const QString& title);
    void addCurve(const Curve& curve);
    bool isEmpty() const;

    // Draws into area of the painter's device; sizes follow the device's
    // resolution, so a PDF page and an image look alike.
    void draw(QPainter& painter, const QRectF& area) const;

private:
    struct Axis
    {
        Scale scale = Scale::Linear;
        QString title;
        double low = 0.0;
        double high = 1.0;
        bool used = false;
    };

    static void fitRange(Axis* axis, const QVector<Curve>& curves, bool x, bool right);
    static QVector<double> ticks(const Axis& axis);
    static QString tickText(const Axis& axis, double value, double step);
    static double toUnit(const Axis& axis, double value);

    QString m_title;
    Axis m_x;
    Axis m_left;
    Axis m_right;
    QVector<Curve> m_curves;
};
