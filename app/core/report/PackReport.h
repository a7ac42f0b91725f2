#pragma once

#include "analysis/PressureUnit.h"
#include "report/JobHeader.h"
#include "report/PackGauge.h"
#include "report/QaFigures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVector>

// The data pack's PDF, drawn with Qt's own PDF writer: the job header; a
// table of the gauges (model, serial, calibration date, clock offset, pages,
// damage); each gauge's pressure and temperature over time; its flow and
// shut-in periods with the pressures at their start and end; the
// diagnostics of the period the job names; the comparison of two gauges
// when one was made; and a statement of what was checked. Times are UTC as
// the logs hold them; clock offsets are stated, not applied. Needs a
// QGuiApplication (fonts); works without a display on the offscreen
// platform.
class PackReport
{
    Q_DECLARE_TR_FUNCTIONS(PackReport)

public:
    PackReport(const JobHeader& job, PressureUnit::Unit unit);

    void addGauge(const PackGauge& gauge) { m_gauges << gauge; }
    void setQa(const QaFigures& qa) { m_qa = qa; }
    // When the report was made; now unless set.
    void setMadeAt(const QDateTime& time) { m_madeAt = time; }
    // What the pack holds besides the report, one line each.
    void setContents(const QStringList& lines) { m_contents = lines; }

    // False with the reason when the file cannot be written.
    bool write(const QString& path, QString* error) const;

private:
    JobHeader m_job;
    PressureUnit::Unit m_unit;
    QVector<PackGauge> m_gauges;
    QaFigures m_qa;
    QDateTime m_madeAt;
    QStringList m_contents;
};
