#pragma once

// A well in an infinite reservoir by the line-source solution with skin,
// computed here from the exponential integral and nothing of the program,
// sampled as a gauge would: every few seconds, quantised to 0.01 psi.
// Oilfield units; the rate flows for flowHours, then the well is shut.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVector>

#include <cmath>

struct LineSourceWell
{
    double rate = 500.0;
    double fvf = 1.2;
    double viscosity = 1.0;
    double thickness = 50.0;
    double porosity = 0.2;
    double compressibility = 1e-5;
    double wellRadius = 0.3;
    double permeability = 50.0;
    double skin = 3.0;
    double initialPsi = 5000.0;
    double flowHours = 24.0;

    // E1(x): the series below 1, the continued fraction above.
    static double e1(double x)
    {
        if (x < 1.0) {
            double sum = -0.5772156649015329 - std::log(x);
            double term = 1.0;
            for (int n = 1; n < 60; ++n) {
                term *= -x / n;
                sum -= term / n;
            }
            return sum;
        }
        double b = x + 1.0;
        double c = 1e300;
        double d = 1.0 / b;
        double h = d;
        for (int i = 1; i < 300; ++i) {
            const double a = -double(i) * i;
            b += 2.0;
            d = 1.0 / (a * d + b);
            c = b + a / c;
            h *= c * d;
        }
        return h * std::exp(-x);
    }

    // The pressure drop of a flow that has lasted hours.
    double drop(double hours) const
    {
        if (hours <= 0.0)
            return 0.0;
        const double x =
            948.0 * porosity * viscosity * compressibility * wellRadius * wellRadius / (permeability * hours);
        return 70.6 * rate * fvf * viscosity / (permeability * thickness) * (e1(x) + 2.0 * skin);
    }

    // psi at hours after the flow started.
    double pressure(double hours) const
    {
        return initialPsi - drop(hours) + (hours > flowHours ? drop(hours - flowHours) : 0.0);
    }

    // The slope of the semilog line, psi per log cycle.
    double slope() const { return 162.6 * rate * fvf * viscosity / (permeability * thickness); }

    // Samples every stepSeconds for totalHours from start: times and psi
    // quantised to 0.01.
    void sample(double start, int stepSeconds, double totalHours, QVector<double>* times, QVector<double>* psi) const
    {
        for (qint64 s = 0; s <= qint64(totalHours * 3600); s += stepSeconds) {
            *times << start + double(s);
            *psi << std::round(pressure(s / 3600.0) * 100.0) / 100.0;
        }
    }

    // That table written to path; false when it cannot be.
    bool writeCsv(const QString& path, double start, int stepSeconds, double totalHours) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(csv(start, stepSeconds, totalHours)) >= 0;
    }

    // The same as a table another gauge would write.
    QByteArray csv(double start, int stepSeconds, double totalHours) const
    {
        QVector<double> times;
        QVector<double> psi;
        sample(start, stepSeconds, totalHours, &times, &psi);
        QByteArray text("Time,Pressure [psi]\n");
        for (int i = 0; i < times.size(); ++i)
            text += QDateTime::fromSecsSinceEpoch(qint64(times.at(i)), Qt::UTC).toString(Qt::ISODate).toLatin1() + ','
                + QByteArray::number(psi.at(i), 'f', 2) + '\n';
        return text;
    }
};
