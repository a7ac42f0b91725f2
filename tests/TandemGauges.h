#pragma once

// Two gauges in tandem for a day, written as other gauges' tables the way a
// user has them: A every 10 s with a settling temperature, B every 7 s from
// 3 s later without one, 2 psi above A and drifting 1 psi a day, its clock
// two minutes fast as the read record beside it says. The pressure is a
// triangle wave whose corners fall where both gauges sample, so B between
// its samples is exact at A's times and every figure has an exact answer.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <cmath>
#include <functional>

struct TandemGauges
{
    static constexpr double Start = 1710396000.0; // 2024-03-14T06:00:00Z
    static constexpr double Day = 86400.0;
    static constexpr double Psi = 6894.757293168361;
    // A's temperature is below 0.01 degC/min from 1800 ln(10 / 0.3) s.
    static constexpr double SettledSeconds = 6311.88;
    static constexpr double BClockAhead = 120.0;

    // 5000 psi and a 50 psi triangle wave with corners every 700 s at 10 s
    // past a multiple of 700.
    static double wellPsi(double t)
    {
        const double phase = std::fmod(t - 10.0 + 1400.0, 1400.0);
        return 5000.0 + 50.0 * (phase < 700.0 ? phase / 700.0 : 2.0 - phase / 700.0);
    }

    static double gaugeBPsi(double t) { return wellPsi(t) + 2.0 + 1.0 * t / Day; }

    // Falls to 90 degC from 10 degC above with a time constant of half an hour.
    static double settlingCelsius(double t) { return 90.0 + 10.0 * std::exp(-t / 1800.0); }

    // A table from first to last (seconds after Start) every step seconds,
    // its ISO times written clockAhead seconds fast, pressure in MPa, and
    // the temperature when given.
    static QByteArray table(double first, double last, double step, const std::function<double(double)>& psi,
                            const std::function<double(double)>& celsius, double clockAhead = 0.0)
    {
        QByteArray text(celsius ? "Time,Pressure [MPa],Temperature [C]\n" : "Time,Pressure [MPa]\n");
        for (double t = first; t <= last; t += step) {
            text +=
                QDateTime::fromSecsSinceEpoch(qint64(Start + t + clockAhead), Qt::UTC).toString(Qt::ISODate).toLatin1()
                + ',' + QByteArray::number(psi(t) * Psi / 1e6, 'f', 10);
            if (celsius)
                text += ',' + QByteArray::number(celsius(t), 'f', 6);
            text += '\n';
        }
        return text;
    }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // a.csv, b.csv and b.json in folder; false when one cannot be written.
    static bool writeTo(const QDir& folder)
    {
        return write(folder.filePath(QStringLiteral("a.csv")), table(0.0, Day, 10.0, wellPsi, settlingCelsius))
            && write(folder.filePath(QStringLiteral("b.csv")), table(3.0, Day + 5.0, 7.0, gaugeBPsi, {}, BClockAhead))
            && write(folder.filePath(QStringLiteral("b.json")),
                     "{\"readAt\": \"2024-03-15T08:00:00Z\", \"clockOffsetSeconds\": 120}\n");
    }
};
