#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <functional>

// The well's rates: from each step's start (seconds since 1970 UTC) on, its
// rate, until the next step; zero before the first. Gives the multirate
// superposition of a period that starts at a change of rate.
class RateHistory
{
    Q_DECLARE_TR_FUNCTIONS(RateHistory)

public:
    struct Step
    {
        double start;
        double rate;
    };

    // A flow of rate for hours before end, then the well shut.
    static RateHistory singleFlow(double end, double hours, double rate);

    // One step per line: a time and a rate, separated by a comma, a
    // semicolon, a TAB or blanks; "#" starts a comment. timeOf reads a time.
    // False with the reason (naming the line) for anything else, or when the
    // times do not increase.
    static bool parse(const QByteArray& text, const std::function<bool(const QString&, double*)>& timeOf,
                      RateHistory* history, QString* error);

    void add(double start, double rate) { m_steps.append({start, rate}); }
    const QVector<Step>& steps() const { return m_steps; }
    double rateAt(double time) const;
    // The rate of the last step that starts before time: the rate that
    // flowed until a shut-in at time.
    double rateBefore(double time) const;

    // The terms of the superposition of a period that starts at start:
    // ln of the equivalent time (hours) = ln dt + sum of c ln((tau + dt) / tau).
    struct Superposition
    {
        QVector<double> coefficients;
        QVector<double> tauHours;
        // ln of the equivalent time plus this is the superposition time,
        // which tends to zero after a long shut-in of a well that flowed
        // from rest.
        double offset = 0.0;
        // ln of the equivalent time in hours of an elapsed time in hours.
        double lnEquivalent(double dtHours) const;
    };
    // False with the reason when the rate does not change at start.
    bool superposition(double start, Superposition* result, QString* error) const;

private:
    QVector<Step> m_steps;
};
