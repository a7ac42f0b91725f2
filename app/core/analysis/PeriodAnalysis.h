#pragma once

#include "analysis/FlowRegimes.h"
#include "analysis/Period.h"
#include "analysis/PeriodDiagnostics.h"
#include "analysis/ReservoirInputs.h"
#include "analysis/SemilogFit.h"
#include "model/IDataLog.h"
#include "text/TimeZoneChoice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

// One whole analysis of a period, as the window asks for it each time an
// input changes: the rates, the diagnostic table, where storage ends and
// radial flow is reached, and the semilog line with what it says of the
// reservoir. A plain function of its request, so that it can run off the
// GUI thread on logs of millions of samples.
class PeriodAnalysis
{
    Q_DECLARE_TR_FUNCTIONS(PeriodAnalysis)

public:
    struct Request
    {
        DataLogPtr log;
        // Its kind says, for a single rate, whether the well was shut at
        // the start (build-up) or opened from rest (draw-down).
        Period period;
        // A single rate (the inputs' rate, or 1 while that is not given)
        // that flowed productionHours before a build-up; or a rates file
        // (ratesText), whose times are read in zone or as hours after the
        // log's first sample.
        bool ratesFromFile = false;
        double productionHours = 0.0;
        QByteArray ratesText;
        TimeZoneChoice zone;
        double smoothing = PeriodDiagnostics::DefaultSmoothing;
        // Without a range given the line is fitted over the radial flow found.
        bool fitRangeGiven = false;
        double fitFrom = 0.0;
        double fitTo = 0.0;
        ReservoirInputs inputs;
        // Points per log cycle kept for drawing; the figures use them all.
        int drawnPerCycle = 200;
    };

    struct Result
    {
        // False with error when the period cannot be analysed at all.
        bool ok = false;
        QString error;
        PeriodDiagnostics diagnostics;
        FlowRegimes::Radial radial;
        FlowRegimes::Storage storage;
        // The indices of the points to draw.
        QVector<int> drawn;
        // False with fitError when no line could be fitted, or no reservoir
        // figures follow from it (fitted, but inputsError).
        bool fitted = false;
        QString fitError;
        SemilogFit fit;
        double fitFrom = 0.0;
        double fitTo = 0.0;
        bool fitOverRadialFlow = false;
        // The reservoir figures of the fit hold only without this.
        QString inputsError;
        ReservoirInputs inputs;
    };

    static Result run(const Request& request);

    // What the operator calls each input, and why a value of it is refused.
    static QString fieldName(ReservoirInputs::Field field);
    static QString refusal(ReservoirInputs::Field field, const ReservoirInputs& inputs);
};
