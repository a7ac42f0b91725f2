#pragma once

#include "analysis/DiagnosticPoint.h"
#include "analysis/Period.h"

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

// One gauge's log as the report shows it, with what is known of it, small
// enough to keep for every gauge of a pack while the logs themselves are
// opened one at a time. What another gauge's table or LAS file does not
// tell (serial, calibration, pages) stays empty, and the report shows "-".
struct PackGauge
{
    struct PeriodRow
    {
        Period period;
        // At the period's start and end, pascals.
        double startPascals = 0.0;
        double endPascals = 0.0;
    };

    // The data file's name, as in the pack.
    QString fileName;
    QString model;
    QString serial;
    QDateTime calibrationDate;
    bool hasClockOffset = false;
    double clockOffsetSeconds = 0.0;
    // What to add to the log's times to set it on the computer's clock: the
    // read record's correction when the record agrees, else 0.
    double clockCorrection = 0.0;
    // -1 when not known.
    qint64 pages = -1;
    // What the reader found damaged and left out, one sentence each.
    QStringList damage;
    // What was checked of this file and found sound, what was found not
    // sound, and what could not be checked (no read record to compare with).
    QStringList passed;
    QStringList failed;
    QStringList unchecked;

    // The curves to draw (times as the log holds them, seconds since 1970
    // UTC): pascals, and degrees Celsius (empty without a temperature), each
    // reduced to the least and greatest value per column of the plot.
    QVector<QPointF> pressure;
    QVector<QPointF> temperature;
    QVector<PeriodRow> periods;

    // The period the job names, when it could be analysed (a sample of the
    // diagnostics, enough to draw); analysisError says why not otherwise.
    bool analysed = false;
    Period analysedPeriod;
    QVector<DiagnosticPoint> diagnostics;
    QString analysisError;
};
