#pragma once

// A static gradient survey as a gauge records it, computed here from its
// own physics and nothing of the program: the gauge waits at the surface,
// runs in at a steady speed, stands at each stop depth for a while, and is
// pulled out without stopping. Gas over water meet at a contact depth;
// the sensor's temperature lags the well's by a first-order time constant,
// so it settles exponentially at each stop; the pressure carries uniform
// noise and, when asked, an error that follows the sensor's temperature
// lag as an uncompensated sensor's does.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVector>

#include <cmath>
#include <random>

struct SurveyRun
{
    double start = 1710396000.0; // 2024-03-14T06:00:00Z
    double headPascals = 5.0e6;
    double upperGradient = 2000.0; // Pa/m, gas
    double lowerGradient = 9800.0; // Pa/m, water
    double contact = 1150.0;
    double surfaceCelsius = 20.0;
    double geothermal = 0.03; // degC/m
    double lagSeconds = 60.0;
    double speed = 0.5; // m/s
    int stepSeconds = 1;
    double noisePascals = 200.0;
    double pascalsPerLagDegree = 0.0;
    double surfaceSeconds = 120.0;
    bool temperature = true;
    QVector<double> depths{500.0, 800.0, 1100.0, 1400.0, 1700.0, 2000.0};
    // Seconds at each stop; a stop not listed lasts stopSeconds.
    QVector<double> stopLengths;
    double stopSeconds = 480.0;

    double pressureAt(double depth) const
    {
        if (depth <= contact)
            return headPascals + upperGradient * depth;
        return headPascals + upperGradient * contact + lowerGradient * (depth - contact);
    }

    double celsiusAt(double depth) const { return surfaceCelsius + geothermal * depth; }

    double stopLength(int i) const { return i < stopLengths.size() ? stopLengths.at(i) : stopSeconds; }

    // When the gauge arrives at stop i and when it leaves.
    double arrival(int i) const
    {
        double t = start + surfaceSeconds;
        double depth = 0.0;
        for (int k = 0; k < i; ++k) {
            t += (depths.at(k) - depth) / speed + stopLength(k);
            depth = depths.at(k);
        }
        return t + (depths.at(i) - depth) / speed;
    }
    double departure(int i) const { return arrival(i) + stopLength(i); }

    double depthAt(double t) const
    {
        double depth = 0.0;
        for (int i = 0; i < depths.size(); ++i) {
            if (t < arrival(i))
                return std::max(0.0, depths.at(i) - (arrival(i) - t) * speed);
            if (t <= departure(i))
                return depths.at(i);
            depth = depths.at(i);
        }
        return std::max(0.0, depth - (t - departure(int(depths.size()) - 1)) * speed);
    }

    double end() const { return departure(int(depths.size()) - 1) + depths.last() / speed + 60.0; }

    void sample(QVector<double>* times, QVector<double>* pascals, QVector<double>* celsius) const
    {
        std::mt19937 noise(7);
        const double follow = 1.0 - std::exp(-stepSeconds / lagSeconds);
        double sensor = celsiusAt(0.0);
        for (double t = start; t <= end(); t += stepSeconds) {
            const double depth = depthAt(t);
            sensor += (celsiusAt(depth) - sensor) * follow;
            const double jitter = (double(noise()) / double(std::mt19937::max()) * 2.0 - 1.0) * noisePascals;
            *times << t;
            *pascals << pressureAt(depth) + jitter + pascalsPerLagDegree * (sensor - celsiusAt(depth));
            *celsius << sensor;
        }
    }

    // The run as another gauge's table.
    QByteArray csv() const
    {
        QVector<double> times;
        QVector<double> pascals;
        QVector<double> celsius;
        sample(&times, &pascals, &celsius);
        QByteArray text(temperature ? "Time,Pressure [MPa],Temperature [C]\n" : "Time,Pressure [MPa]\n");
        for (int i = 0; i < times.size(); ++i) {
            text += QDateTime::fromSecsSinceEpoch(qint64(times.at(i)), Qt::UTC).toString(Qt::ISODate).toLatin1() + ','
                + QByteArray::number(pascals.at(i) / 1e6, 'f', 6);
            if (temperature)
                text += ',' + QByteArray::number(celsius.at(i), 'f', 4);
            text += '\n';
        }
        return text;
    }

    bool writeCsv(const QString& path) const
    {
        QFile file(path);
        const QByteArray text = csv();
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
};
