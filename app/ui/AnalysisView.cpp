/*
 * Lets the operator pick or type a period of a log, runs its analysis on a worker thread and shows
 * plots, figures and refusals. setLog starts the period search, periodsDone selects a period, and
 * selections and edits lead to recompute, which gathers a request for start. One analysis runs at
 * a time with the newest request waiting, and m_generation tells whether a finished result is
 * still wanted. Results and refusals both end in show, which keeps m_result for the text and the
 * export.
 */
#include "ui/AnalysisView.h"

#include "analysis/DiagnosticTable.h"
#include "analysis/PeriodFinder.h"
#include "analysis/PeriodTime.h"
#include "model/DiagLog.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "program/AppSettings.h"
#include "ui/AnalysisInputs.h"
#include "ui/AnalysisUnits.h"
#include "ui/LogLogPlot.h"
#include "ui/SemilogPlot.h"
#include "ui/UserDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

constexpr double SecondsPerHour = 3600.0;
// Rows per log cycle of the exported table, as the command line prints it.
constexpr int ExportedPerCycle = 20;

} // namespace

AnalysisView::AnalysisView(QWidget* parent)
    : QWidget(parent)
    , m_finding(new QFutureWatcher<QVector<Period>>(this))
    , m_running(new QFutureWatcher<PeriodAnalysis::Result>(this))
{
    setObjectName(QStringLiteral("analysisView"));
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    m_periodsLabel = new QLabel(side);
    column->addWidget(m_periodsLabel);
    m_periodTable = new QTableWidget(0, 4, side);
    m_periodTable->setObjectName(QStringLiteral("periods"));
    m_periodTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_periodTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_periodTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_periodTable->verticalHeader()->hide();
    m_periodTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_periodTable->setMaximumHeight(110);
    column->addWidget(m_periodTable);

    auto* periodRow = new QGridLayout;
    m_periodLabel = new QLabel(side);
    m_kind = new QComboBox(side);
    m_kind->setObjectName(QStringLiteral("periodKind"));
    // Two blank entries hold the places until retranslate names them. Index 0 means build-up and 1
    // draw-down throughout this class, so their order must not change.
    m_kind->addItems({QString(), QString()});
    m_start = new QLineEdit(side);
    m_start->setObjectName(QStringLiteral("periodStart"));
    m_end = new QLineEdit(side);
    m_end->setObjectName(QStringLiteral("periodEnd"));
    periodRow->addWidget(m_periodLabel, 0, 0);
    periodRow->addWidget(m_kind, 0, 1);
    periodRow->addWidget(m_start, 1, 0);
    periodRow->addWidget(m_end, 1, 1);
    column->addLayout(periodRow);

    m_error = new QLabel(side);
    m_error->setObjectName(QStringLiteral("analysisRefusal"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00000"));
    m_error->hide();
    column->addWidget(m_error);
    m_results = new QLabel(side);
    m_results->setObjectName(QStringLiteral("analysisResults"));
    m_results->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_results->setWordWrap(true);
    m_results->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(m_results);
    m_export = new QPushButton(side);
    m_export->setObjectName(QStringLiteral("exportTable"));
    m_export->setEnabled(false);
    column->addWidget(m_export, 0, Qt::AlignLeft);
    // The figures and what is refused stay in sight above the inputs.
    m_inputs = new AnalysisInputs(side);
    column->addWidget(m_inputs);
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidget(side);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, a column wider than the scroll area would be cut off, so
    // the minimum width follows the column's size hint.
    scroll->setMinimumWidth(side->sizeHint().width() + 24);

    auto* plots = new QSplitter(Qt::Vertical);
    m_logLog = new LogLogPlot(plots);
    m_semilog = new SemilogPlot(plots);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(scroll);
    split->addWidget(plots);
    split->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    connect(m_finding, &QFutureWatcher<QVector<Period>>::finished, this, &AnalysisView::periodsDone);
    connect(m_running, &QFutureWatcher<PeriodAnalysis::Result>::finished, this, &AnalysisView::analysisDone);
    connect(m_periodTable, &QTableWidget::itemSelectionChanged, this, [this] {
        // Clearing the selection fires this signal too, with no items left to read a row from.
        const QList<QTableWidgetItem*> items = m_periodTable->selectedItems();
        if (!items.isEmpty())
            selectPeriod(items.first()->row());
    });
    for (QLineEdit* edit : {m_start, m_end})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished also fires when a field is left untouched. Typing sets the modified
            // flag and setText clears it, so times written by showPeriodTimes start no analysis
            // here.
            if (edit->isModified()) {
                edit->setModified(false);
                recompute();
            }
        });
    // activated fires for the operator's choice alone, so setCurrentIndex in showPeriodTimes does
    // not come back through here.
    connect(m_kind, qOverload<int>(&QComboBox::activated), this, [this] {
        m_inputs->setBuildUp(m_kind->currentIndex() == 0);
        recompute();
    });
    connect(m_inputs, &AnalysisInputs::changed, this, &AnalysisView::recompute);
    connect(m_export, &QPushButton::clicked, this, &AnalysisView::exportTable);
    // The casts give both pointers one type, which the braced list needs.
    for (AnalysisPlot* plot : {static_cast<AnalysisPlot*>(m_logLog), static_cast<AnalysisPlot*>(m_semilog)})
        connect(plot, &AnalysisPlot::fitRangeDragged, m_inputs, &AnalysisInputs::setFitRange);
    retranslate();
}

AnalysisView::~AnalysisView() = default;

void AnalysisView::setUserDialogs(UserDialogs* dialogs)
{
    m_dialogs = dialogs;
    m_inputs->setUserDialogs(dialogs);
}

void AnalysisView::setTimeZone(const TimeZoneChoice& zone)
{
    // Periods are kept in seconds and stay as they are; only their text is written again in the
    // new zone.
    m_zone = zone;
    fillPeriodTable();
    showPeriodTimes(m_period);
}

void AnalysisView::setLog(const DataLogPtr& log)
{
    if (log == m_log)
        return;
    m_log = log;
    m_periods.clear();
    fillPeriodTable();
    // An analysis of the former log may still be running; the new generation makes analysisDone
    // drop its result, and clearing the pending flag stops a waiting request from starting.
    ++m_generation;
    m_hasPending = false;
    m_result = PeriodAnalysis::Result();
    show(m_result);
    // A start after the end makes an empty range: no period is chosen yet.
    emit periodChanged(1.0, 0.0);
    if (!log || log->size() == 0)
        return;
    const DataLogPtr found = log;
    m_findingPeriods = true;
    // The lambda works on its own captured pointer, since m_log may be replaced on this thread
    // while the search runs. Handing the watcher a new future also makes it stop watching an
    // earlier search.
    m_finding->setFuture(QtConcurrent::run([found] { return PeriodFinder::find(*found); }));
}

void AnalysisView::periodsDone()
{
    m_findingPeriods = false;
    // A log replaced while its periods were being found.
    if (!m_log)
        return;
    m_periods = m_finding->result();
    fillPeriodTable();
    emit periodsFound();
    if (m_periods.isEmpty()) {
        // Still typed by hand: from the first sample to the last.
        Period whole;
        whole.start = m_log->value(m_log->timeChannel(), 0);
        whole.end = m_log->value(m_log->timeChannel(), m_log->size() - 1);
        // m_period now spans the whole log, so the operator can retype one end and readPeriod
        // keeps the other.
        showPeriodTimes(whole);
        refuse(tr("no draw-down or build-up found: type the period's start and end"));
        return;
    }
    int first = 0;
    // Walking backwards leaves the earliest build-up in first: with draw-down, build-up,
    // draw-down, build-up, it is set to 3 and then to 1. With no build-up it stays 0, the first
    // period.
    for (int i = m_periods.size() - 1; i >= 0; --i) {
        if (m_periods.at(i).kind == Period::Kind::BuildUp)
            first = i;
    }
    selectPeriod(first);
}

void AnalysisView::selectPeriod(int index)
{
    if (index < 0 || index >= m_periods.size())
        return;
    if (m_periodTable->currentRow() != index) {
        // Selecting the row would otherwise fire itemSelectionChanged and enter selectPeriod a
        // second time, running recompute twice.
        QSignalBlocker blocker(m_periodTable);
        m_periodTable->selectRow(index);
    }
    const Period& period = m_periods.at(index);
    // The draw-down just before a build-up is its production time.
    if (period.kind == Period::Kind::BuildUp && index > 0 && m_periods.at(index - 1).kind == Period::Kind::DrawDown)
        m_inputs->offerProductionHours((period.start - m_periods.at(index - 1).start) / SecondsPerHour);
    showPeriodTimes(period);
    recompute();
}

void AnalysisView::showPeriodTimes(const Period& period)
{
    m_period = period;
    // The texts are remembered as shown so that readPeriod can tell an untouched field from an
    // edited one.
    m_startText = timeText(period.start);
    m_endText = timeText(period.end);
    m_start->setText(m_startText);
    m_end->setText(m_endText);
    m_kind->setCurrentIndex(period.kind == Period::Kind::BuildUp ? 0 : 1);
    m_inputs->setBuildUp(period.kind == Period::Kind::BuildUp);
}

void AnalysisView::setPeriodTimes(double start, double end)
{
    if (!m_log || m_log->size() == 0)
        return;
    // The period is no longer the one found: a click on it brings it back.
    {
        QSignalBlocker blocker(m_periodTable);
        m_periodTable->clearSelection();
        // selectPeriod skips selectRow when the current row already matches, so the current item
        // is cleared along with the selection.
        m_periodTable->setCurrentItem(nullptr);
    }
    Period period;
    // The caller gives times only, so the kind stays whatever the combo box shows.
    period.kind = m_kind->currentIndex() == 0 ? Period::Kind::BuildUp : Period::Kind::DrawDown;
    period.start = start;
    period.end = end;
    showPeriodTimes(period);
    recompute();
}

QString AnalysisView::timeText(double seconds) const
{
    if (!m_log)
        return QString();
    // Flooring rather than truncating keeps times before the epoch in order: -0.5 becomes -1, not
    // 0. The text thus carries whole seconds only.
    return m_zone.toDateTime(qint64(std::floor(seconds))).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Starts from m_period and overrides it with what the fields say. The log must hold at least one
// sample, which recompute checks first. On failure the period may already have a new start, so the
// caller must not use it.
bool AnalysisView::readPeriod(Period* period, QString* error) const
{
    *period = m_period;
    period->kind = m_kind->currentIndex() == 0 ? Period::Kind::BuildUp : Period::Kind::DrawDown;
    const double first = m_log->value(m_log->timeChannel(), 0);
    const struct
    {
        QLineEdit* edit;
        const QString& shown;
        double* target;
    } fields[] = {{m_start, m_startText, &period->start}, {m_end, m_endText, &period->end}};
    for (const auto& field : fields) {
        // An untouched field keeps the exact seconds of m_period; parsing its text would lose the
        // fraction, turning 100.7 into 100.
        if (field.edit->text() == field.shown)
            continue;
        if (!PeriodTime::parse(field.edit->text(), m_zone, first, field.target)) {
            *error = tr("no time: %1 (a date and time as 2024-03-15T06:00:00, or hours after the first sample "
                        "as 12.5h)")
                         .arg(field.edit->text());
            return false;
        }
    }
    return true;
}

// Reads the fields afresh on each call, so callers need only update the widgets first. Without a
// log, or with an empty one, it does nothing.
void AnalysisView::recompute()
{
    if (!m_log || m_log->size() == 0)
        return;
    PeriodAnalysis::Request request;
    QString error;
    // The period is read first, and a failure there leaves the inputs unread, so one reason is
    // reported at a time.
    if (!readPeriod(&request.period, &error) || !m_inputs->fill(&request, &error)) {
        refuse(error);
        return;
    }
    request.log = m_log;
    request.zone = m_zone;
    // Listeners learn of the period before its result is ready.
    emit periodChanged(request.period.start, request.period.end);
    ++m_generation;
    if (m_analysing) {
        // A newer request overwrites the one waiting: if B and then C arrive while A runs, B is
        // never analysed and C starts when A finishes.
        m_pending = request;
        m_hasPending = true;
        return;
    }
    start(request);
}

void AnalysisView::start(const PeriodAnalysis::Request& request)
{
    // Records which generation this run answers, for the check in analysisDone.
    m_runningGeneration = m_generation;
    m_analysing = true;
    // The worker gets its own copy of the request, so later edits on this thread do not reach it.
    m_running->setFuture(QtConcurrent::run(&PeriodAnalysis::run, request));
}

void AnalysisView::analysisDone()
{
    m_analysing = false;
    // A waiting request makes the finished result outdated, so that result is dropped unseen.
    // setLog and refuse both clear the flag, so what waits here belongs to the current generation.
    if (m_hasPending) {
        m_hasPending = false;
        start(m_pending);
        return;
    }
    // Nothing waits, yet the result may be unwanted: a run started at generation 5 is dropped if a
    // refusal or a new log has since raised the count to 6.
    if (m_runningGeneration != m_generation)
        return;
    show(m_running->result());
}

bool AnalysisView::busy() const
{
    // A waiting request needs no test of its own, as it exists only while an analysis runs and
    // analysisDone starts it at once.
    return m_findingPeriods || m_analysing;
}

void AnalysisView::refuse(const QString& reason)
{
    // Without a new generation, an analysis still running would finish later and replace the
    // refusal with figures for inputs that are no longer in the fields.
    ++m_generation;
    m_hasPending = false;
    PeriodAnalysis::Result refused;
    refused.error = reason;
    show(refused);
}

void AnalysisView::show(const PeriodAnalysis::Result& result)
{
    m_result = result;
    // refuse fills in nothing but the error, so the unit is read from the input fields and not
    // from the result.
    const PressureUnit::Unit unit = AnalysisUnits::pressureOf(m_inputs->units());
    m_logLog->show(result, unit);
    m_semilog->show(result, unit);
    QStringList refusals;
    if (!result.error.isEmpty())
        refusals << result.error;
    // An analysis that succeeded may still lack a fit or the reservoir figures. Each reason gets
    // its own line, and the rest of the result stays on show.
    if (result.ok && !result.fitError.isEmpty())
        refusals << tr("No fit: %1").arg(result.fitError);
    if (result.ok && !result.inputsError.isEmpty())
        refusals << tr("No reservoir figures: %1").arg(result.inputsError);
    m_refusal = refusals.join(QLatin1Char('\n'));
    if (!m_refusal.isEmpty())
        DiagLog::plain(Q_FUNC_INFO) << "analysis:" << m_refusal;
    m_error->setText(m_refusal);
    m_error->setVisible(!m_refusal.isEmpty());
    // The export depends on the diagnostics alone, so a failed fit does not prevent it.
    m_export->setEnabled(result.ok);
    updateResultsText();
    emit updated();
}

QString AnalysisView::refusal() const
{
    return m_refusal;
}

QString AnalysisView::resultsText() const
{
    return m_results->text();
}

// Writes the figures from the stored m_result, so a change of language can reword them without a
// new analysis. The units are those the analysis was run with, even if the fields have changed
// since.
void AnalysisView::updateResultsText()
{
    const PeriodAnalysis::Result& r = m_result;
    if (!r.ok) {
        m_results->clear();
        return;
    }
    const QString h = AnalysisUnits::hours();
    const PressureUnit::Unit unit = AnalysisUnits::pressureOf(r.inputs.units);
    const QString p = AnalysisUnits::pressure(unit);
    // Pressures in the result are in pascals and are converted only for display: 6894757 Pa reads
    // as 1000 with psi.
    const auto shown = [unit](double pascals) {
        return AnalysisUnits::number(PressureUnit::convert(pascals, PressureUnit::Pascal, unit));
    };
    const Period& period = r.diagnostics.period();
    const bool buildUp = period.kind == Period::Kind::BuildUp;
    QStringList lines;
    // The two-argument arg fills %1 and %2 together, then the next one fills %3: a period of 43200
    // s with 900 points reads "Build-up of 12 h, 900 samples".
    lines << (buildUp ? tr("Build-up of %1 %2, %3 samples") : tr("Draw-down of %1 %2, %3 samples"))
                 .arg(AnalysisUnits::number((period.end - period.start) / SecondsPerHour), h)
                 .arg(r.diagnostics.points().size());
    lines << tr("Pressure at the start: %1 %2").arg(shown(r.diagnostics.startPressure()), p);
    lines << (r.storage.seen ? tr("Wellbore storage ends at %1 %2").arg(AnalysisUnits::number(r.storage.endHours), h)
                             : tr("No wellbore storage (unit slope) at the start"));
    // The hours unit is passed once and fills both places marked %2.
    lines << (r.radial.reached
                  ? tr("Radial flow reached from %1 %2 to %3 %2")
                        .arg(AnalysisUnits::number(r.radial.fromHours), h, AnalysisUnits::number(r.radial.toHours))
                  : tr("Radial flow not reached"));
    if (r.fitted) {
        const ReservoirInputs::Units units = r.inputs.units;
        lines << (buildUp ? tr("Horner line from %1 %2 to %3 %2, %4 samples")
                          : tr("MDH line from %1 %2 to %3 %2, %4 samples"))
                     .arg(AnalysisUnits::number(r.fitFrom), h, AnalysisUnits::number(r.fitTo))
                     .arg(r.fit.points);
        lines << tr("Slope: %1 %2 per log cycle").arg(shown(r.fit.slope), p);
        // The extrapolated pressure goes by the line fitted: p* for the Horner line of a build-up,
        // p1h for the MDH line of a draw-down.
        lines << (buildUp ? tr("p*: %1 %2") : tr("p1h: %1 %2")).arg(shown(r.fit.extrapolated), p);
        // Slope and extrapolated pressure are shown even when the reservoir inputs are refused;
        // permeability, skin and radius are left out.
        if (r.inputsError.isEmpty()) {
            lines << tr("Permeability: %1 %2")
                         .arg(AnalysisUnits::number(r.fit.permeability), AnalysisUnits::permeability());
            lines << tr("Skin: %1").arg(AnalysisUnits::number(r.fit.skin));
            // The radius is quoted at the elapsed time of the last diagnostic point, not at the
            // end of the fit range.
            lines << tr("Radius of investigation: %1 %2 at %3 %4")
                         .arg(AnalysisUnits::number(r.fit.radiusOfInvestigation),
                              AnalysisUnits::length(units),
                              AnalysisUnits::number(r.diagnostics.points().last().dtHours),
                              h);
        }
    }
    m_results->setText(lines.join(QLatin1Char('\n')));
}

void AnalysisView::fillPeriodTable()
{
    // Changing the rows can alter the selection, and that signal would select a period and start
    // an analysis in the middle of the refill.
    QSignalBlocker blocker(m_periodTable);
    m_periodTable->setRowCount(m_periods.size());
    for (int i = 0; i < m_periods.size(); ++i) {
        const Period& period = m_periods.at(i);
        const QString cells[] = {period.kind == Period::Kind::BuildUp ? tr("build-up") : tr("draw-down"),
                                 timeText(period.start),
                                 timeText(period.end),
                                 AnalysisUnits::number((period.end - period.start) / SecondsPerHour)};
        for (int c = 0; c < 4; ++c)
            m_periodTable->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void AnalysisView::exportTable()
{
    if (!m_dialogs || !m_result.ok)
        return;
    QString path = m_dialogs->chooseSaveFile(this,
                                             tr("Export the diagnostic table"),
                                             QDir(AppSettings::lastFolder()).filePath(tr("diagnostics") + ".csv"),
                                             tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    // The suffix is added before the check for an existing file, so the question names the file
    // really written: "run" becomes "run.csv", while "run.txt" is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (QFileInfo::exists(path)
        && !m_dialogs->questionYesDefaultNo(this,
                                            tr("Export the diagnostic table"),
                                            tr("%1 exists already. Replace it?").arg(QDir::toNativeSeparators(path))))
        return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        DiagnosticTable::writeCsv(
            out, m_result.diagnostics, AnalysisUnits::pressureOf(m_result.inputs.units), ExportedPerCycle);
        // The stream buffers its text; flushing before the status check brings a failed write to
        // light before commit.
        out.flush();
        // When the stream reports an error, commit is not reached and the temporary file is
        // discarded.
        written = out.status() == QTextStream::Ok && file.commit();
    }
    if (!written) {
        const QString error =
            tr("The table could not be written to %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        DiagLog::plain(Q_FUNC_INFO) << error;
        m_dialogs->critical(this, trUse(InterfaceText::Error), error);
        return;
    }
    emit tableWritten(path);
}

void AnalysisView::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; the base class still gets
    // every event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Text from tr is fixed once it is set, so each label is set again here. The constructor also
// calls this to give the widgets their first text, when there is no refusal and so nothing to
// recompute.
void AnalysisView::retranslate()
{
    m_periodsLabel->setText(tr("Periods found"));
    m_periodTable->setHorizontalHeaderLabels({tr("Kind"), tr("Start"), tr("End"), tr("Hours")});
    m_periodLabel->setText(tr("Period analysed"));
    m_kind->setItemText(0, tr("Build-up"));
    m_kind->setItemText(1, tr("Draw-down"));
    m_start->setToolTip(tr("Start: a date and time, or hours after the first sample as 12.5h"));
    m_end->setToolTip(tr("End: a date and time, or hours after the first sample as 12.5h"));
    m_export->setText(tr("Export table as CSV..."));
    m_logLog->retranslate();
    m_semilog->retranslate();
    // The table and the figures are rebuilt from the stored periods and result, which hold numbers
    // and not words.
    fillPeriodTable();
    updateResultsText();
    // The refusals come from the analysis in the language of their time.
    if (!m_refusal.isEmpty())
        recompute();
}
