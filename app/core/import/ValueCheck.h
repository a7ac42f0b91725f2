#pragma once

#include "model/IDataLog.h"

#include <QString>
#include <QStringList>
#include <QVector>

// What in an opened log no gauge can have recorded: temperatures and
// pressures beyond what the sensors measure (with a wide margin), and
// sample times that run backwards or lie outside any gauge's working life.
// Such values come from damaged or edited files whose own checks did not
// catch it; they are shown as they are and never altered, but the operator
// is told what, where and how many. Computed once when a file opens, in one
// pass over the time, temperature and pressure channels.
class ValueCheck
{
public:
    // The sensors of both models measure about -40 to +200 degrees and up
    // to 150 MPa; anything this far beyond is no measurement.
    static constexpr double MinCelsius = -60.0;
    static constexpr double MaxCelsius = 250.0;
    static constexpr double MinMegaPascal = -1.0;
    static constexpr double MaxMegaPascal = 250.0;
    // 2000-01-01 and 2100-01-01 UTC: a gauge clock outside these was never
    // set or is read from damaged bytes.
    static constexpr double EarliestTime = 946684800.0;
    static constexpr double LatestTime = 4102444800.0;

    enum class Kind {
        OutOfRange,
        TimeBackwards,
    };

    // One channel's fault: how many samples, and the first of them.
    struct Finding
    {
        Kind kind = Kind::OutOfRange;
        QString channel;
        QString unit;
        double low = 0.0;
        double high = 0.0;
        qint64 samples = 0;
        double firstTime = 0.0;
        double firstValue = 0.0;
    };

    static ValueCheck of(const IDataLog& log);

    bool isClean() const { return m_findings.isEmpty(); }
    const QVector<Finding>& findings() const { return m_findings; }
    // One sentence per finding, in the language of the moment.
    QStringList texts() const;
    QString summary() const;
    // "values no gauge records, kept as stored: " and the summary, where
    // the window shows a log's values are not clean: above the plot, in the
    // export wizards and after an export.
    QString note() const;

private:
    QVector<Finding> m_findings;
};
