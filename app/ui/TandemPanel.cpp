/*
 * Compares the pressures of two chosen logs and shows the difference, its fitted line, the
 * tolerance band, the figures and a verdict. Every change of input goes through recompute to
 * start, which reads the fields in this thread and runs the comparison in a worker; done() brings
 * the outcome back and ends in showComparison or showRefusal. While one comparison runs, further
 * changes only set a flag, and done() then starts again with the latest fields. Results are kept
 * in pascals and seconds, so another unit, zone or language redraws them without comparing again.
 */
#include "ui/TandemPanel.h"

#include "analysis/PeriodTime.h"
#include "plot/PlotCanvas.h"
#include "ui/AnalysisUnits.h"
#include "ui/PlotHeaderText.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_zoneitem.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SecondsPerHour = 3600.0;
// A curve of more points than a screen has pixels only costs time to draw:
// above this many the difference is drawn as each stretch's lowest and
// highest value, which keeps every spike.
constexpr int MostPlotted = 4000;

// Hours after from and the values, the extremes of each stretch once there
// are more than MostPlotted.
void plotted(const QVector<double>& times, const QVector<double>& values, double from, double scale, QVector<double>* x,
             QVector<double>* y)
{
    const int n = times.size();
    // 10000 values give stretches of 5, so 2000 stretches of at most two points each, 4000 in all.
    // Below 2000 values the division gives 0 and the stretch is 1, which draws each value.
    const int stretch = std::max(1, 2 * n / MostPlotted);
    for (int begin = 0; begin < n; begin += stretch) {
        const int end = std::min(n, begin + stretch);
        const auto [low, high] = std::minmax_element(values.cbegin() + begin, values.cbegin() + end);
        // The two extremes are put in the order they were measured, so the curve's x never runs
        // backwards.
        const int first = int(std::min(low, high) - values.cbegin());
        const int second = int(std::max(low, high) - values.cbegin());
        *x << (times.at(first) - from) / SecondsPerHour;
        *y << values.at(first) * scale;
        // In a stretch of one value, or of equal ones at one place, both extremes may be the same
        // sample; it is added once.
        if (second != first) {
            *x << (times.at(second) - from) / SecondsPerHour;
            *y << values.at(second) * scale;
        }
    }
}

} // namespace

// The widgets are made without a parent and get this panel as theirs through the layouts below;
// the watcher is in no layout, so it is given one directly.
TandemPanel::TandemPanel(QWidget* parent)
    : QWidget(parent)
    , m_a(new QComboBox)
    , m_b(new QComboBox)
    , m_tolerance(new QDoubleSpinBox)
    , m_unit(new QComboBox)
    , m_stableRate(new QDoubleSpinBox)
    , m_from(new QLineEdit)
    , m_to(new QLineEdit)
    , m_plot(new QwtPlot)
    , m_figures(new QLabel)
    , m_verdict(new QLabel)
    , m_running(new QFutureWatcher<Outcome>(this))
{
    m_a->setObjectName(QStringLiteral("gaugeA"));
    m_b->setObjectName(QStringLiteral("gaugeB"));
    m_tolerance->setObjectName(QStringLiteral("tolerance"));
    m_unit->setObjectName(QStringLiteral("pressureUnit"));
    m_stableRate->setObjectName(QStringLiteral("stableRate"));
    m_from->setObjectName(QStringLiteral("windowFrom"));
    m_to->setObjectName(QStringLiteral("windowTo"));
    m_figures->setObjectName(QStringLiteral("tandemFigures"));
    m_verdict->setObjectName(QStringLiteral("tandemVerdict"));

    m_tolerance->setDecimals(4);
    m_tolerance->setRange(0.0001, 1e6);
    // The tolerance is held in pascals; the box shows it in the chosen unit.
    m_tolerance->setValue(PressureUnit::convert(m_tolerancePascals, PressureUnit::Pascal, m_shownUnit));
    for (const QString& name : PressureUnit::names()) {
        // The unit itself goes into the item's data, so unit() does not depend on the translated
        // caption.
        PressureUnit::Unit unit = PressureUnit::Psi;
        PressureUnit::fromName(name, &unit);
        m_unit->addItem(AnalysisUnits::pressure(unit), int(unit));
    }
    m_stableRate->setDecimals(4);
    m_stableRate->setRange(0.0001, 10.0);
    m_stableRate->setSingleStep(0.001);
    m_stableRate->setValue(TemperatureStabilisation::DefaultRate);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long file names and figure lines wrap or elide rather than widen the
    // dock past the screen.
    m_figures->setWordWrap(true);
    for (QComboBox* gauge : {m_a, m_b}) {
        gauge->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        gauge->setMinimumContentsLength(18);
    }
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdict->setWordWrap(true);
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);

    auto* fields = new QGridLayout;
    for (QLabel*& label : m_labels)
        label = new QLabel;
    fields->addWidget(m_labels[0], 0, 0);
    fields->addWidget(m_a, 0, 1, 1, 2);
    fields->addWidget(m_labels[1], 1, 0);
    fields->addWidget(m_b, 1, 1, 1, 2);
    fields->addWidget(m_labels[2], 2, 0);
    fields->addWidget(m_tolerance, 2, 1);
    fields->addWidget(m_unit, 2, 2);
    fields->addWidget(m_labels[3], 3, 0);
    fields->addWidget(m_stableRate, 3, 1, 1, 2);
    fields->addWidget(m_labels[4], 4, 0);
    fields->addWidget(m_from, 4, 1, 1, 2);
    fields->addWidget(m_labels[5], 5, 0);
    fields->addWidget(m_to, 5, 1, 1, 2);
    fields->setRowStretch(6, 1);
    auto* side = new QVBoxLayout;
    side->addLayout(fields);
    side->addWidget(m_figures);

    auto* canvas = new PlotCanvas;
    canvas->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_plot->setCanvas(canvas);
    m_plot->setCanvasBackground(QBrush(QColor(239, 235, 231)));
    // With automatic repainting off, several curves and titles can change in one go;
    // showComparison and showRefusal repaint once at their end.
    m_plot->setAutoReplot(false);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(Qt::gray, 1, Qt::DotLine);
    grid->attach(m_plot);
    m_band = new QwtPlotZoneItem;
    // Horizontal makes the interval one of y, so the band covers the full width of the plot.
    m_band->setOrientation(Qt::Horizontal);
    m_band->setBrush(QColor(0, 160, 0, 40));
    m_band->setPen(QColor(0, 120, 0), 1, Qt::DashLine);
    m_band->attach(m_plot);
    m_difference = new QwtPlotCurve;
    m_difference->setPen(QColor(0, 0, 180), 1);
    m_difference->attach(m_plot);
    m_line = new QwtPlotCurve;
    m_line->setPen(QColor(200, 0, 0), 2);
    m_line->attach(m_plot);

    auto* top = new QHBoxLayout;
    top->addLayout(side);
    top->addWidget(m_plot, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_verdict);

    // activated comes only from the operator's choice, not from setCurrentIndex, so refilling the
    // boxes in code does not start a comparison.
    connect(m_a, qOverload<int>(&QComboBox::activated), this, &TandemPanel::recompute);
    connect(m_b, qOverload<int>(&QComboBox::activated), this, &TandemPanel::recompute);
    connect(m_tolerance, &QDoubleSpinBox::editingFinished, this, [this] {
        // Read back only when an edit is finished. Reading it on a change of unit would lose
        // digits to the four decimals: 100 Pa shows as 0.0145 psi, which is 99.97 Pa.
        m_tolerancePascals = PressureUnit::convert(m_tolerance->value(), m_shownUnit, PressureUnit::Pascal);
        recompute();
    });
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, &TandemPanel::unitChanged);
    connect(m_stableRate, &QDoubleSpinBox::editingFinished, this, &TandemPanel::recompute);
    connect(m_from, &QLineEdit::editingFinished, this, &TandemPanel::recompute);
    connect(m_to, &QLineEdit::editingFinished, this, &TandemPanel::recompute);
    connect(m_running, &QFutureWatcher<Outcome>::finished, this, &TandemPanel::done);
    retranslate();
}

// A function started with QtConcurrent::run cannot be cancelled, so closing the panel during a
// comparison waits until it is through.
TandemPanel::~TandemPanel()
{
    m_running->waitForFinished();
}

void TandemPanel::retranslate()
{
    m_labels[0]->setText(tr("Gauge A:"));
    m_labels[1]->setText(tr("Gauge B:"));
    m_labels[2]->setText(tr("Tolerance:"));
    m_labels[3]->setText(tr("Settled below:"));
    m_labels[4]->setText(tr("Window from:"));
    m_labels[5]->setText(tr("Window to:"));
    m_stableRate->setSuffix(tr(" °C/min"));
    m_from->setPlaceholderText(tr("start of the overlap"));
    m_to->setPlaceholderText(tr("end of the overlap"));
    const QString hint = tr("A date and time as 2024-03-15T06:00:00, or hours after A's first sample as 12.5h");
    m_from->setToolTip(hint);
    m_to->setToolTip(hint);
    m_difference->setTitle(tr("B - A"));
    m_line->setTitle(tr("Fitted line"));
    m_band->setTitle(tr("Tolerance"));
    // The captions are changed in place, which leaves the chosen unit selected.
    for (int i = 0; i < m_unit->count(); ++i)
        m_unit->setItemText(i, AnalysisUnits::pressure(PressureUnit::Unit(m_unit->itemData(i).toInt())));
    // The items are rebuilt from the logs already held, and the selected rows stay.
    fillChoices();
    // The figures and axis titles contain translated words, so they are put together again from
    // the kept result.
    if (m_refusal.isEmpty() && !m_files[0].isEmpty())
        showComparison();
    else if (!m_refusal.isEmpty())
        showRefusal(m_refusal);
}

void TandemPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The result's times are plain seconds, so another zone needs only new text for them.
void TandemPanel::setTimeZone(const TimeZoneChoice& zone)
{
    m_zone = zone;
    if (m_refusal.isEmpty() && !m_files[0].isEmpty())
        showComparison();
}

// Takes a new list of logs and keeps each gauge's choice if its file is still there. Otherwise A
// falls back to the first log and B to the second.
void TandemPanel::setLogs(const QList<LogSource>& logs)
{
    // Remembered by file name before the boxes are refilled, since a row number means nothing in
    // another list.
    const QString a = m_a->currentData().toString();
    const QString b = m_b->currentData().toString();
    m_logs.clear();
    for (const LogSource& opened : logs) {
        // Logs without samples are not offered: readWindow reads sample 0 of the chosen one.
        if (opened.log && opened.log->size() > 0)
            m_logs << opened;
    }
    fillChoices();
    const int foundA = m_a->findData(a);
    const int foundB = m_b->findData(b);
    m_a->setCurrentIndex(foundA >= 0 ? foundA : 0);
    // With a single log B gets row 0, the same as A, and start() refuses the pair; with none the
    // row is -1, no selection.
    m_b->setCurrentIndex(foundB >= 0 ? foundB : std::min(1, m_b->count() - 1));
    recompute();
}

void TandemPanel::fillChoices()
{
    for (QComboBox* box : {m_a, m_b}) {
        // Clearing the box loses its row, so it is noted first and set again below, cut to the
        // last row if the list has become shorter. A row of -1 stays -1.
        const int current = box->currentIndex();
        box->clear();
        for (const LogSource& opened : qAsConst(m_logs))
            box->addItem(PlotHeaderText::gaugeName(opened.fileName, *opened.log) + QStringLiteral(" (")
                             + QFileInfo(opened.fileName).fileName() + QLatin1Char(')'),
                         opened.fileName);
        box->setCurrentIndex(std::min(current, box->count() - 1));
    }
}

// Finds the log by the file name in the item's data; null when none has that name. The pointer
// leads into m_logs and is good only until setLogs changes the list.
const LogSource* TandemPanel::chosen(const QComboBox* box) const
{
    const QString file = box->currentData().toString();
    for (const LogSource& opened : m_logs) {
        if (opened.fileName == file)
            return &opened;
    }
    return nullptr;
}

PressureUnit::Unit TandemPanel::unit() const
{
    return PressureUnit::Unit(m_unit->currentData().toInt());
}

// The tolerance is shown afresh from its pascals and the kept result is redrawn; neither changes
// in itself.
void TandemPanel::unitChanged()
{
    m_shownUnit = unit();
    m_tolerance->setValue(PressureUnit::convert(m_tolerancePascals, PressureUnit::Pascal, m_shownUnit));
    if (m_refusal.isEmpty() && !m_files[0].isEmpty())
        showComparison();
}

// Fills in the window's ends from the two fields. Gauge A must already be chosen, which start()
// checks before calling. An empty field leaves the option at its default, and the first field that
// cannot be read ends the reading with its message.
bool TandemPanel::readWindow(TandemComparison::Options* options, QString* error) const
{
    const LogSource* a = chosen(m_a);
    // Hours are counted from A's first sample on the corrected clock: with that sample at 1000 s
    // and a correction of 5 s they start at 1005 s.
    const double first = a->log->value(a->log->timeChannel(), 0) + a->clockCorrection();
    const struct
    {
        QLineEdit* edit;
        double* target;
    } fields[] = {{m_from, &options->from}, {m_to, &options->to}};
    for (const auto& field : fields) {
        const QString text = field.edit->text().trimmed();
        if (text.isEmpty())
            continue;
        if (!PeriodTime::parse(text, m_zone, first, field.target)) {
            *error = tr("no time: %1 (a date and time as 2024-03-15T06:00:00, or hours after A's first sample as "
                        "12.5h)")
                         .arg(text);
            return false;
        }
    }
    return true;
}

// True until the result of the latest input is in, including the time when a further comparison is
// only waiting its turn.
bool TandemPanel::busy() const
{
    return m_comparing || m_pending;
}

void TandemPanel::recompute()
{
    if (m_comparing) {
        // A flag and not a queue: three changes during one run lead to one further run, which
        // reads the fields as they are by then.
        m_pending = true;
        return;
    }
    start();
}

void TandemPanel::start()
{
    // Cleared before the fields are read, since this start takes in all changes made so far.
    m_pending = false;
    const LogSource* a = chosen(m_a);
    const LogSource* b = chosen(m_b);
    // Both pointers lead into the same list, so equal pointers mean that one log was chosen for
    // both gauges.
    if (!a || !b || a == b) {
        // An empty file name keeps setTimeZone, unitChanged and retranslate from drawing a
        // comparison for a pair that is no longer chosen.
        m_files[0].clear();
        showRefusal(tr("Open two logs and choose a different one for each gauge."));
        return;
    }
    TandemComparison::Options options;
    options.tolerancePascals = m_tolerancePascals;
    options.stableRate = m_stableRate->value();
    QString error;
    if (!readWindow(&options, &error)) {
        showRefusal(error);
        return;
    }
    m_files[0] = a->fileName;
    m_files[1] = b->fileName;
    // Kept with the result, because the figures name the correction used for this comparison and
    // the logs may have been replaced by the time they are drawn.
    m_corrections[0] = a->correction();
    m_corrections[1] = b->correction();
    // The worker gets copies of these and of the options, no pointer into m_logs and not the
    // panel, so the list and the fields may change while it runs.
    const DataLogPtr logA = a->log;
    const DataLogPtr logB = b->log;
    const double shiftA = m_corrections[0].seconds;
    const double shiftB = m_corrections[1].seconds;
    m_comparing = true;
    m_running->setFuture(QtConcurrent::run([logA, logB, shiftA, shiftB, options] {
        Outcome outcome;
        // The comparison and its error are built inside the outcome and handed over as one value;
        // the panel's own members are not touched from the worker.
        outcome.compared = outcome.comparison.compare(*logA, shiftA, *logB, shiftB, options, &outcome.error);
        return outcome;
    }));
}

// Runs in the panel's thread once the worker has finished.
void TandemPanel::done()
{
    m_comparing = false;
    // The inputs changed during the run, so its result is dropped unseen and the comparison starts
    // over.
    if (m_pending) {
        start();
        return;
    }
    const Outcome outcome = m_running->result();
    if (!outcome.compared) {
        // The earlier comparison stays in m_comparison, but the refusal stored here keeps it from
        // being drawn.
        showRefusal(outcome.error);
        return;
    }
    m_comparison = outcome.comparison;
    // Cleared before drawing: an empty m_refusal is what lets later changes of unit, zone or
    // language redraw the result.
    m_refusal.clear();
    showComparison();
}

QString TandemPanel::correctionText(const ReadRecordCheck::Correction& correction)
{
    switch (correction.source) {
    case ReadRecordCheck::Correction::Source::Record:
        return tr("%1 s, from its read record").arg(AnalysisUnits::number(correction.seconds));
    case ReadRecordCheck::Correction::Source::Refused:
        return tr("not applied (its read record cannot be read)");
    case ReadRecordCheck::Correction::Source::Disagrees:
        return tr("not applied (its read record disagrees)");
    case ReadRecordCheck::Correction::Source::NoRecord:
        // Leaves the switch for the "none" below. There is no default branch, so a compiler can
        // point out a source added later.
        break;
    }
    return tr("none");
}

QString TandemPanel::timeText(double seconds) const
{
    // Rounds down rather than towards zero, so times before 1970 behave like later ones: -0.5 s
    // becomes -1, not 0.
    return m_zone.toDateTime(qint64(std::floor(seconds))).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString TandemPanel::pressureText(double pascals) const
{
    return AnalysisUnits::number(PressureUnit::convert(pascals, PressureUnit::Pascal, unit())) + QLatin1Char(' ')
        + AnalysisUnits::pressure(unit());
}

// Shows why there is no comparison and removes all traces of the last one from the figures and the
// plot.
void TandemPanel::showRefusal(const QString& reason)
{
    // retranslate passes m_refusal itself, so this may assign the string to itself, which QString
    // allows.
    m_refusal = reason;
    m_figures->clear();
    m_verdict->setText(reason);
    m_verdict->setStyleSheet(QStringLiteral("color: #a00000"));
    m_difference->setSamples(QVector<double>(), QVector<double>());
    m_line->setSamples(QVector<double>(), QVector<double>());
    m_band->setVisible(false);
    m_plot->replot();
    emit updated();
}

// Writes the figures and redraws the plot from m_comparison alone, in the unit and zone chosen
// now. It may be called as often as the display changes, and emits updated() each time.
void TandemPanel::showComparison()
{
    const TandemComparison& c = m_comparison;
    QStringList lines;
    const char* const names[] = {"A", "B"};
    for (int g = 0; g < 2; ++g)
        lines << tr("Clock correction of %1: %2").arg(QLatin1String(names[g]), correctionText(m_corrections[g]));
    lines << tr("Overlap: %1 to %2").arg(timeText(c.overlapFrom()), timeText(c.overlapTo()));
    lines << tr("Window: %1 to %2").arg(timeText(c.windowFrom()), timeText(c.windowTo()));
    lines << tr("Samples: %1").arg(c.samples());
    if (c.skipped() > 0)
        lines << tr("Left out where B has a gap: %1").arg(c.skipped());
    lines << tr("Offset (B - A at the window's start): %1").arg(pressureText(c.offset()));
    lines << tr("Drift: %1 per day").arg(pressureText(c.driftPerDay()));
    lines << tr("RMS about the line: %1").arg(pressureText(c.rms()));
    for (int g = 0; g < 2; ++g) {
        const TemperatureStabilisation& stable =
            c.stabilisation(g == 0 ? TandemComparison::Gauge::A : TandemComparison::Gauge::B);
        // A settling time is given only in the Settled state; in other states the text gets an
        // empty one.
        const QString settled = stable.text(
            stable.state() == TemperatureStabilisation::State::Settled ? timeText(stable.time()) : QString());
        lines << tr("Temperature of %1: %2").arg(QLatin1String(names[g]), settled);
    }
    m_figures->setText(lines.join(QLatin1Char('\n')));
    m_verdict->setText(c.verdict(unit()));
    m_verdict->setStyleSheet(c.passes() ? QStringLiteral("color: #006000") : QStringLiteral("color: #a00000"));

    // One factor serves for all differences, the line and the band: for psi it is about 0.000145.
    const double scale = PressureUnit::convert(1.0, PressureUnit::Pascal, unit());
    QVector<double> x;
    QVector<double> y;
    plotted(c.differenceTimes(), c.differencePascals(), c.overlapFrom(), scale, &x, &y);
    m_difference->setSamples(x, y);
    // The plot's x is counted from the start of the overlap, so a window that starts later begins
    // to the right of 0.
    const double fromHours = (c.windowFrom() - c.overlapFrom()) / SecondsPerHour;
    const double toHours = (c.windowTo() - c.overlapFrom()) / SecondsPerHour;
    // The offset holds at the window's start and the drift is per day of 86400 s: 200 Pa with 50
    // Pa per day over 12 hours ends at 225 Pa. Two points draw the straight line.
    const double end = c.offset() + c.driftPerDay() * (c.windowTo() - c.windowFrom()) / 86400.0;
    m_line->setSamples(QVector<double>{fromHours, toHours}, QVector<double>{c.offset() * scale, end * scale});
    // The band lies about zero, not about the fitted line, so an offset shows as the curve's
    // distance from its middle.
    m_band->setInterval(-c.tolerance() * scale, c.tolerance() * scale);
    m_band->setVisible(true);
    m_plot->setAxisTitle(QwtPlot::xBottom, tr("Hours after %1").arg(timeText(c.overlapFrom())));
    m_plot->setAxisTitle(QwtPlot::yLeft, tr("B - A [%1]").arg(AnalysisUnits::pressure(unit())));
    m_plot->replot();
    emit updated();
}

// Empty after a refusal, which clears the figures.
QString TandemPanel::figuresText() const
{
    return m_figures->text();
}

// Holds the verdict of a comparison or, after a refusal, its reason.
QString TandemPanel::verdictText() const
{
    return m_verdict->text();
}
