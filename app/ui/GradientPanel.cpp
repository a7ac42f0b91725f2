/*
 * Finds the stops in a log, takes a depth typed or pasted for each, and shows the gradients, fluid
 * level and datum pressure that follow. setLog() or a new shortest stop leads to findStops(),
 * which searches on a worker thread; searched() then fills the table through listStops() and calls
 * recompute(), which ends in showResults(). A changed depth enters at recompute(), a changed datum
 * only at showResults(). Row i of the table belongs to m_stops[i], so the two must change
 * together. Pressures are kept in pascals and converted only when shown.
 */
#include "ui/GradientPanel.h"

#include "analysis/StopFinder.h"
#include "text/IsoTime.h"
#include "ui/AnalysisUnits.h"
#include "ui/GradientPlot.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

// The order is relied on twice: listStops() fills the cells from StartColumn onwards by counting,
// and retranslateUi() lists the headers in this order.
enum Column { DepthColumn, StartColumn, EndColumn, PressureColumn, TemperatureColumn, ColumnCount };

constexpr double SecondsPerMinute = 60.0;

QString number(double value)
{
    // Eight significant digits, so 1234.56789 reads 1234.5679; a value that is not finite reads as
    // a dash.
    return std::isfinite(value) ? QString::number(value, 'g', 8) : QStringLiteral("-");
}

// A depth as typed: a point or a comma before the decimals.
bool depthOf(const QString& text, double* depth)
{
    bool ok = false;
    *depth = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok && std::isfinite(*depth);
}

// How long two stops share, in seconds; not above 0 when they do not.
double shared(const SurveyStop& a, const SurveyStop& b)
{
    // Stops of 0 to 600 s and 580 to 1000 s share 20 s; with 900 to 1000 s instead the result is
    // -300.
    return std::min(a.end, b.end) - std::max(a.start, b.start);
}

} // namespace

GradientPanel::GradientPanel(QWidget* parent)
    : QWidget(parent)
    , m_search(new QFutureWatcher<QVector<SurveyStop>>(this))
{
    m_minimumLabel = new QLabel(this);
    m_minimum = new QDoubleSpinBox(this);
    m_minimum->setObjectName(QStringLiteral("minimumStop"));
    m_minimum->setRange(0.5, 600.0);
    m_minimum->setDecimals(1);
    m_minimum->setValue(StopFinder::DefaultMinimumSeconds / SecondsPerMinute);
    m_datumLabel = new QLabel(this);
    m_datum = new QLineEdit(this);
    m_datum->setObjectName(QStringLiteral("datum"));
    m_unitLabel = new QLabel(this);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("pressureUnit"));
    for (const QString& name : PressureUnit::names()) {
        PressureUnit::Unit unit = PressureUnit::Psi;
        PressureUnit::fromName(name, &unit);
        // The unit itself goes into the item's data, so unit() does not depend on the text, which
        // retranslateUi() replaces.
        m_unit->addItem(AnalysisUnits::pressure(unit), int(unit));
    }

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(m_minimumLabel);
    inputs->addWidget(m_minimum);
    inputs->addWidget(m_datumLabel);
    inputs->addWidget(m_datum);
    inputs->addWidget(m_unitLabel);
    inputs->addWidget(m_unit);
    inputs->addStretch(1);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("stops"));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Lets eventFilter() catch a paste while the table has the focus.
    m_table->installEventFilter(this);
    m_results = new QLabel(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_results->setWordWrap(true);
    m_results->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_table, 1);
    leftLayout->addWidget(m_results);
    m_plot = new GradientPlot(this);
    m_plot->setObjectName(QStringLiteral("gradientPlot"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(m_plot);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(splitter, 1);

    // editingFinished comes on Enter or when the focus leaves, so a half-typed number starts no
    // search.
    connect(m_minimum, &QDoubleSpinBox::editingFinished, this, &GradientPanel::findStops);
    connect(m_datum, &QLineEdit::editingFinished, this, &GradientPanel::showResults);
    // A unit shows the same stops anew; only the shortest stop searches again.
    connect(m_unit, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        showPressures();
        retranslateUi();
        showResults();
    });
    connect(m_search, &QFutureWatcher<QVector<SurveyStop>>::finished, this, &GradientPanel::searched);
    // Only a depth changes the survey; the other columns are filled by the panel itself.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == DepthColumn)
            recompute();
    });
    retranslateUi();
}

GradientPanel::~GradientPanel()
{
    // A running search cannot be cancelled, so this waits until it has ended. The search works on
    // its own copies and needs nothing of the panel.
    m_search->waitForFinished();
}

PressureUnit::Unit GradientPanel::unit() const
{
    return PressureUnit::Unit(m_unit->currentData().toInt());
}

void GradientPanel::setLog(const DataLogPtr& log, double clockCorrection)
{
    // When neither the old nor the new log exists, the call still goes on while m_logError is
    // empty, so that the "No log is shown." refusal gets set once.
    if (log == m_log && clockCorrection == m_clockCorrection && (log || !m_logError.isEmpty()))
        return;
    if (log != m_log) {
        // Depths typed for another log's stops say nothing of this one's.
        m_stops.clear();
        // The same log with another clock correction skips this block: its rows stay, and
        // listStops() can carry their depths over to the new stops.
        const QSignalBlocker blocker(m_table);
        m_table->setRowCount(0);
    }
    m_log = log;
    m_clockCorrection = clockCorrection;
    m_series = LogSeries();
    // An empty m_logError is what tells startSearch() and recompute() that m_series can be used,
    // so it is cleared before the log is judged anew.
    m_logError.clear();
    if (!log)
        m_logError = tr("No log is shown.");
    else if (!LogSeries::from(*log, clockCorrection, &m_series, &m_logError))
        m_logError = tr("The log cannot be surveyed: %1").arg(m_logError);
    findStops();
}

bool GradientPanel::busy() const
{
    return m_searching || m_pending;
}

void GradientPanel::findStops()
{
    if (m_searching) {
        // However many requests arrive during a search, one more search follows it, with the log
        // and shortest stop that hold by then.
        m_pending = true;
        return;
    }
    startSearch();
}

void GradientPanel::startSearch()
{
    m_pending = false;
    // Without a usable series there is nothing to search: the table is emptied, recompute() shows
    // the reason, and updated() is emitted as after a search.
    if (!m_logError.isEmpty()) {
        listStops({});
        recompute();
        emit updated();
        return;
    }
    m_surveyed = false;
    m_results->setText(tr("Looking for stops..."));
    m_plot->clear();
    // Series and minimum are copied here because the worker must not read widgets or members that
    // setLog() may replace. The box holds minutes and the finder takes seconds: 2.5 becomes 150.
    const LogSeries series = m_series;
    const double minimum = m_minimum->value() * SecondsPerMinute;
    m_searching = true;
    m_search->setFuture(QtConcurrent::run([series, minimum] {
        StopFinder finder;
        finder.setMinimumSeconds(minimum);
        return finder.find(series);
    }));
}

void GradientPanel::searched()
{
    m_searching = false;
    // The result just finished is for outdated input, so it is dropped and updated() waits for the
    // search that follows.
    if (m_pending) {
        startSearch();
        return;
    }
    listStops(m_search->result());
    recompute();
    emit updated();
}

void GradientPanel::listStops(const QVector<SurveyStop>& stops)
{
    // The typed depths are collected first, while m_stops and the table still hold the old stops.
    // Each new stop takes the depth of the old one it shares most time with. Given old stops of 0
    // to 600 s and 900 to 1500 s, a new one of 580 to 1000 s shares 20 s and 100 s, so it gets the
    // second's depth. On a tie the earlier row wins, and without any overlap the cell stays empty.
    QStringList depths;
    for (const SurveyStop& stop : stops) {
        int best = -1;
        for (int row = 0; row < m_stops.size() && row < m_table->rowCount(); ++row) {
            if (shared(m_stops.at(row), stop) > 0.0
                && (best < 0 || shared(m_stops.at(row), stop) > shared(m_stops.at(best), stop)))
                best = row;
        }
        const QTableWidgetItem* typed = best >= 0 ? m_table->item(best, DepthColumn) : nullptr;
        depths << (typed ? typed->text() : QString());
    }
    m_stops = stops;
    // Otherwise each depth cell set below would run recompute() on a half-filled table. The
    // callers run it once afterwards.
    const QSignalBlocker blocker(m_table);
    m_table->setRowCount(m_stops.size());
    for (int row = 0; row < m_stops.size(); ++row) {
        const SurveyStop& stop = m_stops.at(row);
        m_table->setItem(row, DepthColumn, new QTableWidgetItem(depths.at(row)));
        // The empty third cell is the pressure, which showPressures() fills in the chosen unit. It
        // has to exist by then, as that method writes to the item without a null check.
        const QStringList cells{QString::fromLatin1(IsoTime::format(stop.start)),
                                QString::fromLatin1(IsoTime::format(stop.end)),
                                QString(),
                                number(stop.temperature)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(row, StartColumn + c, item);
        }
    }
    showPressures();
    retranslateUi();
}

void GradientPanel::showPressures()
{
    const QSignalBlocker blocker(m_table);
    const PressureUnit::Unit shownUnit = unit();
    for (int row = 0; row < m_stops.size() && row < m_table->rowCount(); ++row)
        m_table->item(row, PressureColumn)
            ->setText(number(PressureUnit::convert(m_stops.at(row).pressure, PressureUnit::Pascal, shownUnit)));
}

void GradientPanel::recompute()
{
    m_surveyed = false;
    // m_refusal decides the outcome: the survey counts as made only if it is still empty at the
    // end. The loop stops at the first row without a usable depth, so the message is about that
    // one.
    m_refusal.clear();
    QVector<double> depths;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        double depth = 0.0;
        const QTableWidgetItem* item = m_table->item(row, DepthColumn);
        if (!item || item->text().trimmed().isEmpty()) {
            m_refusal = tr("Type each stop's true vertical depth in metres, or paste the column of depths.");
            break;
        }
        if (!depthOf(item->text(), &depth)) {
            m_refusal = tr("The depth of stop %1 is no number: %2").arg(row + 1).arg(item->text());
            break;
        }
        depths << depth;
    }
    QString error;
    // A log error or too few stops replaces a complaint about depths, since typing depths would
    // not help then. compute() is reached only with two or more stops and a depth for each.
    if (!m_logError.isEmpty())
        m_refusal = m_logError;
    else if (m_stops.size() < 2)
        m_refusal = tr("Stops of at least %1 min found: %2; a survey needs two or more.")
                        .arg(m_minimum->value())
                        .arg(m_stops.size());
    else if (m_refusal.isEmpty() && !m_survey.compute(m_stops, depths, &error))
        m_refusal = error;
    m_surveyed = m_refusal.isEmpty();
    showResults();
}

QString GradientPanel::resultsText() const
{
    if (!m_surveyed)
        return m_refusal;
    const PressureUnit::Unit shownUnit = unit();
    const QString name = AnalysisUnits::pressure(shownUnit);
    // Gradients are held per metre of depth and go through the same conversion as pressures, which
    // holds as long as the units differ by a factor alone.
    const auto shown = [shownUnit](double pascals) {
        return number(PressureUnit::convert(pascals, PressureUnit::Pascal, shownUnit));
    };
    QStringList lines;
    // Gradient i lies between depths i and i + 1, so there must be one depth more than there are
    // gradients.
    for (int i = 0; i < m_survey.gradients().size(); ++i)
        lines << tr("%1 to %2 m: %3 %4/m, %5 °C/m")
                     .arg(number(m_survey.depths().at(i)),
                          number(m_survey.depths().at(i + 1)),
                          shown(m_survey.gradients().at(i)),
                          name,
                          number(m_survey.temperatureGradients().at(i)));
    if (m_survey.hasFluidLevel())
        lines << tr("Fluid level: %1 m (gradient above %2 %3/m, below %4 %3/m)")
                     .arg(number(m_survey.fluidLevel()),
                          shown(m_survey.gradientAbove()),
                          name,
                          shown(m_survey.gradientBelow()));
    else
        lines << tr("Fluid level: none (%1)").arg(m_survey.noLevelReason(shownUnit, name));
    double datum = 0.0;
    // An empty datum adds no line. One that cannot be read is reported in its own line and leaves
    // the rest of the results standing.
    if (!m_datum->text().trimmed().isEmpty()) {
        if (depthOf(m_datum->text(), &datum))
            lines
                << tr("Pressure at the datum %1 m: %2 %3").arg(number(datum), shown(m_survey.pressureAt(datum)), name);
        else
            lines << tr("The datum is no depth: %1").arg(m_datum->text());
    }
    return lines.join(QLatin1Char('\n'));
}

void GradientPanel::showResults()
{
    m_results->setText(resultsText());
    if (m_surveyed)
        m_plot->show(m_survey, unit());
    else
        m_plot->clear();
}

void GradientPanel::pasteDepths(const QString& text)
{
    // A Windows line end counts as one break, and empty lines use up no row.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    // Filling starts at the current row, or at the top when there is none (-1). With row 2 of 4
    // current, counted from 0, three lines fill rows 2 and 3 and the third is dropped.
    int row = std::max(m_table->currentRow(), 0);
    {
        // Held back so that the survey is computed once, after the whole column is in, and not for
        // each cell.
        const QSignalBlocker blocker(m_table);
        for (const QString& line : lines) {
            if (row >= m_table->rowCount())
                break;
            // A row copied from a table: its first cell is the depth.
            m_table->item(row++, DepthColumn)->setText(line.section(QLatin1Char('\t'), 0, 0).trimmed());
        }
    }
    recompute();
}

bool GradientPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        pasteDepths(QApplication::clipboard()->text());
        // Handled here, so the table does not get the key as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GradientPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // m_refusal keeps a text already translated, so it has to be made again in the new
        // language.
        recompute();
    }
    QWidget::changeEvent(event);
}

void GradientPanel::retranslateUi()
{
    m_minimumLabel->setText(tr("Shortest stop [min]:"));
    m_datumLabel->setText(tr("Datum TVD [m]:"));
    m_datum->setPlaceholderText(tr("none"));
    m_unitLabel->setText(tr("Pressure unit:"));
    // Only the texts change, not the index, so this does not set off the unit's handler, which
    // itself calls retranslateUi().
    for (int i = 0; i < m_unit->count(); ++i)
        m_unit->setItemText(i, AnalysisUnits::pressure(PressureUnit::Unit(m_unit->itemData(i).toInt())));
    const QString name = AnalysisUnits::pressure(unit());
    m_table->setHorizontalHeaderLabels({tr("Depth TVD [m]"),
                                        tr("Start (UTC)"),
                                        tr("End (UTC)"),
                                        tr("Pressure [%1]").arg(name),
                                        tr("Temperature [°C]")});
    m_plot->retranslate();
}
