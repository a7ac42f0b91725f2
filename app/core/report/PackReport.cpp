/*
 * Writes the data pack's report as an A4 PDF and then checks that the file came out whole. The
 * class gathers its data beforehand; write() goes through it section by section, turns stored
 * pascals into the chosen unit and unknown values into "-", and hands text, tables and plots to a
 * ReportPage in reading order. That page draws through the painter, so the painter must be begun
 * before the page is made and ended after its finish(). The writer is gone before the file is
 * opened again for the check.
 */
#include "report/PackReport.h"

#include "report/ReportPage.h"
#include "report/ReportPlot.h"
#include "text/IsoTime.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

constexpr int Resolution = 300;
constexpr double SecondsPerHour = 3600.0;
const QString None = QStringLiteral("-");

// Text of nothing but blanks counts as missing; other text comes back untrimmed.
QString orNone(const QString& text)
{
    return text.trimmed().isEmpty() ? None : text;
}

QString timeText(double seconds)
{
    return QString::fromLatin1(IsoTime::format(seconds));
}

// Seven significant digits: 3456.78 stays as it is, 12345678 becomes "1.234568e+07". NaN and
// infinity become "-", so callers need not test for them.
QString number(double value)
{
    return std::isfinite(value) ? QString::number(value, 'g', 7) : None;
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : None;
}

} // namespace

PackReport::PackReport(const JobHeader& job, PressureUnit::Unit unit)
    : m_job(job)
    , m_unit(unit)
{
}

// error must point to a string, since each failure writes its reason there. A report found to be
// cut short is left at path, so false does not mean that no file exists.
bool PackReport::write(const QString& path, QString* error) const
{
    const QString well = m_job.well.isEmpty() ? tr("no well named") : m_job.well;
    const QDateTime madeAt = m_madeAt.isValid() ? m_madeAt : QDateTime::currentDateTimeUtc();
    {
        // The block is there for its end: the painter and then the writer are destroyed, which
        // closes the file before the check below reads it.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(Resolution);
        writer.setTitle(tr("Data pack: %1").arg(well));
        writer.setCreator(QCoreApplication::applicationName() + QLatin1Char(' ')
                          + QCoreApplication::applicationVersion());
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = tr("%1: the report cannot be written").arg(path);
            return false;
        }
        const QString unit = PressureUnit::name(m_unit);
        const auto pressure = [this](double pascals) {
            return number(PressureUnit::convert(pascals, PressureUnit::Pascal, m_unit));
        };
        // ReportPage measures the device when it is made, so page size, margins and resolution
        // must be set before this line.
        ReportPage page(painter, writer, tr("%1, %2").arg(well, orNone(m_job.company)));

        page.title(tr("Data pack: %1").arg(well));
        page.table({{tr("Job"), QString()},
                    {tr("Company"), orNone(m_job.company)},
                    {tr("Well"), orNone(m_job.well)},
                    {tr("Field"), orNone(m_job.field)},
                    {tr("Location"), orNone(m_job.location)},
                    {tr("Service company"), orNone(m_job.serviceCompany)},
                    {tr("Engineer"), orNone(m_job.engineer)},
                    {tr("Job start"), dateText(m_job.jobStart)},
                    {tr("Job end"), dateText(m_job.jobEnd)},
                    {tr("Report made"), madeAt.toUTC().toString(Qt::ISODate)}},
                   {1.0, 3.0});
        page.paragraph(tr("Times are UTC as each gauge's clock recorded them; a read record's clock offset (gauge "
                          "clock minus the computer's at the read) is stated, not applied, except where two gauges "
                          "are compared: each is set on the clock of a read record that agrees. Pressures in %1.")
                           .arg(unit));
        if (!m_contents.isEmpty()) {
            page.paragraph(tr("The pack holds:"), true);
            page.bullets(m_contents);
        }

        page.heading(tr("Gauges"));
        QVector<QStringList> gauges{
            {tr("File"), tr("Model"), tr("Serial"), tr("Calibrated"), tr("Clock offset"), tr("Pages"), tr("Damage")}};
        // Damage shows "none" only when the page count is known. With pages at -1 and no damage
        // listed it shows "-", as nothing is known either way. Several damage sentences are put on
        // lines of their own within the cell.
        for (const PackGauge& gauge : m_gauges) {
            gauges << QStringList{gauge.fileName,
                                  orNone(gauge.model),
                                  orNone(gauge.serial),
                                  gauge.calibrationDate.isValid() ? dateText(gauge.calibrationDate.toUTC().date())
                                                                  : None,
                                  gauge.hasClockOffset ? tr("%1 s").arg(number(gauge.clockOffsetSeconds)) : None,
                                  gauge.pages >= 0 ? QString::number(gauge.pages) : None,
                                  gauge.pages < 0 && gauge.damage.isEmpty()
                                      ? None
                                      : (gauge.damage.isEmpty() ? tr("none") : gauge.damage.join(QLatin1Char('\n')))};
        }
        // The shares add up to 12, so the file name gets 3.7 / 12, about 31 percent of the width.
        // There must be one share per column of the header row.
        page.table(gauges, {3.7, 1.2, 1.2, 1.4, 1.1, 1.0, 2.4});

        page.heading(tr("Pressure and temperature"));
        for (const PackGauge& gauge : m_gauges) {
            const QString title =
                gauge.serial.isEmpty() ? gauge.fileName : tr("%1, serial %2").arg(gauge.fileName, gauge.serial);
            // At 0.36 of the page's height two plots fit on a page; a third would need 1.08 of it
            // and starts a new one.
            page.plot(ReportPlot::timePlot(title, gauge.pressure, gauge.temperature, m_unit), 0.36);
        }

        page.heading(tr("Flow and shut-in periods"));
        for (const PackGauge& gauge : m_gauges) {
            page.paragraph(gauge.fileName, true);
            if (gauge.periods.isEmpty()) {
                page.paragraph(tr("No draw-down or build-up found."));
                continue;
            }
            QVector<QStringList> rows{{tr("#"),
                                       tr("Kind"),
                                       tr("Start"),
                                       tr("End"),
                                       tr("Hours"),
                                       tr("p start [%1]").arg(unit),
                                       tr("p end [%1]").arg(unit)}};
            for (int i = 0; i < gauge.periods.size(); ++i) {
                const PackGauge::PeriodRow& row = gauge.periods.at(i);
                // Times are in seconds, so a period of 5400 s shows as 1.5 hours. A kind other
                // than BuildUp is shown as a draw-down.
                rows << QStringList{QString::number(i + 1),
                                    row.period.kind == Period::Kind::BuildUp ? tr("build-up") : tr("draw-down"),
                                    timeText(row.period.start),
                                    timeText(row.period.end),
                                    number((row.period.end - row.period.start) / SecondsPerHour),
                                    pressure(row.startPascals),
                                    pressure(row.endPascals)};
            }
            page.table(rows, {0.4, 1.1, 2.0, 2.0, 0.9, 1.3, 1.3});
        }

        if (m_job.hasAnalysis()) {
            page.heading(tr("Analysed period"));
            // The start and end are the job's own text, printed as written. All three values go
            // into one arg() call, which fills the places in a single pass, so a "%2" within the
            // job's text is not taken for a place to fill.
            page.paragraph(tr("From %1 to %2 after %3 hours of production, as the job names it.")
                               .arg(m_job.analysis.shutIn,
                                    m_job.analysis.to.isEmpty() ? tr("the last sample") : m_job.analysis.to,
                                    number(m_job.analysis.productionHours)));
            for (const PackGauge& gauge : m_gauges) {
                // A gauge that could not be analysed still gets a line with the reason, so it does
                // not just vanish from the section.
                if (!gauge.analysed) {
                    page.paragraph(tr("%1: not analysed: %2").arg(gauge.fileName, gauge.analysisError));
                    continue;
                }
                const QString kind =
                    gauge.analysedPeriod.kind == Period::Kind::BuildUp ? tr("build-up") : tr("draw-down");
                page.plot(ReportPlot::diagnosticsPlot(tr("%1: %2 from %3 to %4")
                                                          .arg(gauge.fileName,
                                                               kind,
                                                               timeText(gauge.analysedPeriod.start),
                                                               timeText(gauge.analysedPeriod.end)),
                                                      gauge.diagnostics,
                                                      m_unit),
                          0.42);
            }
        }

        // Lines, verdict and difference curve are tested one by one, as any one of them is enough
        // for the section to appear.
        if (!m_qa.isEmpty()) {
            page.heading(tr("QA/QC: gauges compared"));
            if (!m_qa.lines.isEmpty()) {
                QVector<QStringList> rows{{tr("Figure"), tr("Value")}};
                for (const auto& line : m_qa.lines)
                    rows << QStringList{line.first, line.second};
                page.table(rows, {2.0, 3.0});
            }
            if (!m_qa.verdict.isEmpty())
                page.paragraph(tr("Verdict: %1").arg(m_qa.verdict), true);
            if (!m_qa.differenceTimes.isEmpty()) {
                ReportPlot difference(tr("Pressure difference between the gauges"));
                difference.setAxes(ReportPlot::Scale::Time,
                                   tr("Time (UTC)"),
                                   ReportPlot::Scale::Linear,
                                   tr("Difference [%1]").arg(unit));
                // The pascals are converted before the curve is thinned, so its points match the
                // unit in the axis title.
                QVector<double> shown;
                shown.reserve(m_qa.differencePascals.size());
                for (const double p : m_qa.differencePascals)
                    shown << PressureUnit::convert(p, PressureUnit::Pascal, m_unit);
                difference.addCurve(
                    {ReportPlot::envelope(m_qa.differenceTimes, shown), tr("Difference"), QColor(0x2e, 0x7d, 0x32)});
                page.plot(difference, 0.3);
            }
        }

        page.heading(tr("What was checked"));
        for (const PackGauge& gauge : m_gauges) {
            page.paragraph(gauge.fileName, true);
            // The three lists are told apart by the prefix alone, so each line needs its own; a
            // gauge with none of them shows just its name.
            QStringList lines;
            for (const QString& line : gauge.passed)
                lines << tr("sound: %1").arg(line);
            for (const QString& line : gauge.failed)
                lines << tr("NOT SOUND: %1").arg(line);
            for (const QString& line : gauge.unchecked)
                lines << tr("not checked: %1").arg(line);
            page.bullets(lines);
        }
        // finish() draws the last page's footer and so must come while the painter is still
        // active.
        page.finish();
        if (!painter.end()) {
            *error = tr("%1: the report cannot be written").arg(path);
            return false;
        }
    }
    // QPdfWriter says nothing of a failed write: a report that does not end
    // as a PDF ends was cut short (a full disk).
    QFile written(path);
    // A size under 64 is refused first, which also keeps size - 32 from going negative; a file
    // that does not exist has size 0 and fails here too. In a file of 20000 bytes the end marker
    // is looked for in bytes 19968 to 19999.
    const qint64 size = QFileInfo(path).size();
    if (!written.open(QIODevice::ReadOnly) || size < 64 || !written.seek(size - 32)
        || !written.read(32).contains("%%EOF")) {
        *error = tr("%1: the report was not written whole").arg(path);
        return false;
    }
    return true;
}
