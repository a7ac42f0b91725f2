#pragma once

#include "export/LasRow.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QVector>

// The job a data pack belongs to, entered once and used wherever the well is
// named: the report's header, the LAS files' well section, the pack's name.
// Kept in a small JSON job file:
//   {"company": "...", "well": "...", "field": "...", "location": "...",
//    "engineer": "...", "serviceCompany": "...",
//    "jobStart": "2026-12-01", "jobEnd": "2026-12-04",
//    "analysis": {"shutIn": TIME, "to": TIME, "productionHours": H}}
// Every key may be left out; "analysis" names a period to analyse, its
// times as the analyse command reads them (ISO 8601, or hours after a log's
// first sample as "12.5h"); "to" may be left out (the last sample).
class JobHeader
{
    Q_DECLARE_TR_FUNCTIONS(JobHeader)

public:
    // A job file is a few lines: anything larger is not one.
    static constexpr qint64 MaxFileBytes = 64 * 1024;

    struct Analysis
    {
        QString shutIn;
        QString to;
        double productionHours = 0.0;
    };

    QString company;
    QString well;
    QString field;
    QString location;
    QString engineer;
    QString serviceCompany;
    // Invalid when not given.
    QDate jobStart;
    QDate jobEnd;
    // shutIn empty when the job names no period.
    Analysis analysis;

    bool hasAnalysis() const { return !analysis.shutIn.isEmpty(); }
    bool isEmpty() const;

    // The job file at path, opened as outside input; false with the reason
    // (naming the key for a key we do not know or a value of the wrong kind).
    static bool read(const QString& path, JobHeader* header, QString* error);
    // The same from the file's content.
    static bool fromJson(const QByteArray& json, JobHeader* header, QString* error);
    QJsonObject toJson() const;
    // Through QSaveFile; false with the reason.
    bool write(const QString& path, QString* error) const;

    // The LAS well section's rows (COMP, WELL, FLD, LOC, SRVC, ...) with
    // the job's values; rows the job does not know stay empty.
    QVector<LasRow> toLasRows() const;

    bool operator==(const JobHeader& other) const;
    bool operator!=(const JobHeader& other) const { return !(*this == other); }
};
