/*
 * Drives the Analysis view of the real window as an operator would and compares what it shows with
 * the analysis core run on the same log. A CSV of one well is written once; each test then opens
 * it in a fresh window, waits for the two periods to be found and types in the well's data. The
 * view computes in the background, so after a change a test must wait with settle before it reads
 * a result. Changes come from typed fields, drags on the plots and the buttons, and wrong input
 * must be refused without figures of the reservoir.
 */
#include "analysis/FlowRegimes.h"
#include "analysis/PeriodDiagnostics.h"
#include "analysis/RateHistory.h"
#include "analysis/SemilogFit.h"
#include "plot/CombinedPlot.h"
#include "plot/Zoomer.h"
#include "program/AppContext.h"
#include "tests/LineSourceWell.h"
#include "tests/WindowFixtures.h"
#include "ui/AnalysisInputs.h"
#include "ui/AnalysisUnits.h"
#include "ui/AnalysisView.h"
#include "ui/LogLogPlot.h"
#include "ui/SemilogPlot.h"

#include <QAction>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>
#include <qwt_plot_curve.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

constexpr double Start = 1710396000.0; // 2024-03-14T06:00:00Z
constexpr double FlowHours = 24.0;

// Types into a field of the view and leaves it, as the operator does.
void type(QWidget* view, const char* field, const QString& text)
{
    // A field is found by its object name. Should it be missing, QVERIFY2 marks the test as failed
    // but leaves only this helper, and the caller goes on.
    auto* edit = view->findChild<QLineEdit*>(QLatin1String(field));
    QVERIFY2(edit, field);
    edit->setText(text);
    // setText clears the modified flag and does not emit editingFinished, so both are supplied by
    // hand to make the text look typed.
    edit->setModified(true);
    emit edit->editingFinished();
}

// A left-button drag over a plot's canvas, with the keys held.
void drag(QWidget* canvas, Qt::KeyboardModifiers keys, QPoint from, QPoint to)
{
    QTest::mousePress(canvas, Qt::LeftButton, keys, from);
    // QTest::mouseMove takes neither keys nor a held button, so the event is built here with both.
    // It is sent, not posted, so the canvas has handled it before the button is released.
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, keys);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, keys, to);
}

} // namespace

// The window's Analysis view on a line-source well drawn down for a day and
// built up for two: what it shows is what the analysis core computes.
class TestAnalysisView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    LineSourceWell m_well;
    std::unique_ptr<InstalledTools> m_tools;
    std::unique_ptr<TuvoApp> m_window;
    // Filled in by shownWindow. This and the view's pointer are set anew by init and must not be
    // used once cleanup has destroyed the window.
    ScriptedDialogs* m_dialogs = nullptr;
    AnalysisView* m_view = nullptr;

    // Runs the event loop until the view has finished, for at most 60 s, and returns at once if it
    // is idle. Reading a result before this may give the figures of an earlier input.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!m_view->busy(), 60000); }

    // The build-up found (after the draw-down).
    Period buildUp() const { return m_view->periods().value(1); }

    // The core's diagnostics of the build-up found, with the view's log.
    PeriodDiagnostics coreDiagnostics(double smoothing) const
    {
        PeriodDiagnostics diagnostics;
        QString error;
        const Period period = buildUp();
        const RateHistory rates = RateHistory::singleFlow(period.start, FlowHours, m_well.rate);
        // QVERIFY2 contains a bare return, which a function with a result cannot have, so it runs
        // inside a lambda. If it fails, the diagnostics come back incomplete and the test is
        // already marked as failed.
        [&] { QVERIFY2(diagnostics.compute(*m_view->log(), period, rates, smoothing, &error), qPrintable(error)); }();
        return diagnostics;
    }

    void enterWell()
    {
        // Each field may start a new calculation, and only the state after the last one matters,
        // so there is a single wait at the end.
        type(m_view, "productionHours", QString::number(FlowHours));
        type(m_view, "rate", QString::number(m_well.rate));
        type(m_view, "formationVolumeFactor", QString::number(m_well.fvf));
        type(m_view, "viscosity", QString::number(m_well.viscosity));
        type(m_view, "thickness", QString::number(m_well.thickness));
        type(m_view, "porosity", QString::number(m_well.porosity));
        type(m_view, "compressibility", QStringLiteral("1e-5"));
        type(m_view, "wellRadius", QString::number(m_well.wellRadius));
        settle();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Redirects the settings before any test clears them, so the user's own are left alone.
        keepSettingsIn(m_dir);
        const QString path = m_dir.filePath(QStringLiteral("buildup.csv"));
        // 24 h of flow and 48 h of build-up with a sample every 20 s: 72 h, or about 12,960
        // samples.
        QVERIFY(m_well.writeCsv(path, Start, 20, FlowHours + 48.0));
    }

    void init()
    {
        // Cleared before the window is made, so that nothing a former test left in the settings
        // reaches this one.
        QSettings().clear();
        m_tools = std::make_unique<InstalledTools>();
        m_window = shownWindow(m_dialogs);
        QVERIFY(openAndWait(*m_window, {m_dir.filePath(QStringLiteral("buildup.csv"))}, false));
        QAction* open = m_window->findChild<QAction*>(QStringLiteral("actionAnalysis"));
        // The action must have become enabled by opening the file; triggering a disabled one would
        // do nothing.
        QVERIFY(open && open->isEnabled());
        open->trigger();
        m_view = m_window->analysis();
        QVERIFY(m_view->isVisible());
        settle();
        QCOMPARE(m_view->periods().size(), 2);
        QCOMPARE(m_view->periods().at(0).kind, Period::Kind::DrawDown);
        // The build-up is chosen, and the draw-down before it offered as its production time.
        QCOMPARE(m_view->result().diagnostics.period().start, buildUp().start);
        const double offered = m_view->findChild<QLineEdit*>(QStringLiteral("productionHours"))->text().toDouble();
        // 0.1 h is 6 minutes, or 18 samples, of room for the start and end that were found.
        QVERIFY2(std::abs(offered - FlowHours) < 0.1, qPrintable(QString::number(offered)));
        enterWell();
    }

    void cleanup()
    {
        // The window goes first, so the tools made before it are still there while it closes down.
        m_window.reset();
        m_tools.reset();
    }

    // The build-up after the flow is found and analysed over the radial flow
    // found: the figures shown are the core's, and near the well's own.
    void buildUpAgreesWithTheCore()
    {
        const Period period = buildUp();
        QCOMPARE(period.kind, Period::Kind::BuildUp);
        // One sample is 20 s, so the start may be off by at most one.
        QVERIFY(std::abs(period.start - (Start + FlowHours * 3600.0)) <= 20.0);
        QCOMPARE(m_view->findChild<QTableWidget*>(QStringLiteral("periods"))->rowCount(), 2);

        const PeriodDiagnostics diagnostics = coreDiagnostics(PeriodDiagnostics::DefaultSmoothing);
        const FlowRegimes::Radial radial = FlowRegimes::radialFlow(diagnostics.points());
        QVERIFY(radial.reached);
        // Taken from the view and not from the well, so that both fits use the same numbers as
        // typed and read back.
        ReservoirInputs inputs = m_view->result().inputs;
        SemilogFit fit;
        QString error;
        QVERIFY2(fit.fit(diagnostics, radial.fromHours, radial.toHours, inputs, &error), qPrintable(error));

        const PeriodAnalysis::Result& shown = m_view->result();
        QVERIFY2(shown.ok && shown.fitted && shown.inputsError.isEmpty(), qPrintable(m_view->refusal()));
        QVERIFY(m_view->refusal().isEmpty());
        QCOMPARE(shown.diagnostics.points().size(), diagnostics.points().size());
        // The view and the test run the same code on the same samples, so these are compared as
        // equal. Against the well itself 5 % and a skin of 0.5 are allowed, since the period and
        // the fit range were found from the data.
        QCOMPARE(shown.fitFrom, radial.fromHours);
        QCOMPARE(shown.fitTo, radial.toHours);
        QCOMPARE(shown.fit.permeability, fit.permeability);
        QCOMPARE(shown.fit.skin, fit.skin);
        QVERIFY(std::abs(fit.permeability - m_well.permeability) < 0.05 * m_well.permeability);
        QVERIFY(std::abs(fit.skin - m_well.skin) < 0.5);

        const QString text = m_view->resultsText();
        // The factor from pascals to psi. Pressure units differ by a factor alone, so it serves
        // for the slope as well as for p*.
        const double psi = PressureUnit::convert(1.0, PressureUnit::Pascal, PressureUnit::Psi);
        for (const QString& figure : {AnalysisUnits::number(fit.slope * psi),
                                      AnalysisUnits::number(fit.extrapolated * psi),
                                      AnalysisUnits::number(fit.permeability),
                                      AnalysisUnits::number(fit.skin),
                                      AnalysisUnits::number(fit.radiusOfInvestigation),
                                      AnalysisUnits::number(radial.fromHours)})
            QVERIFY2(text.contains(figure), qPrintable(figure + QStringLiteral(" not in:\n") + text));

        // Both plots drawn: Δp and derivative, Horner points and the line
        // reaching p* at a Horner time of 1.
        QVERIFY(m_view->logLogPlot()->changeCurve()->dataSize() > 100);
        QVERIFY(m_view->logLogPlot()->derivativeCurve()->dataSize() > 100);
        QVERIFY(m_view->semilogPlot()->horner());
        const QwtPlotCurve* line = m_view->semilogPlot()->lineCurve();
        // A straight line needs only its two ends. The first lies at a Horner time of 1, where its
        // height is p* itself.
        QCOMPARE(line->dataSize(), size_t(2));
        QCOMPARE(line->sample(0).x(), 1.0);
        QVERIFY(std::abs(line->sample(0).y() - fit.extrapolated * psi) < 1e-6);
    }

    // L and the fit range, typed or dragged, give new figures: the core's
    // for the new values.
    void smoothingAndFitRangeUpdateTheFigures()
    {
        auto* smoothing = m_view->findChild<QDoubleSpinBox*>(QStringLiteral("smoothing"));
        QCOMPARE(smoothing->value(), 0.2);
        // Several changes before the first is done: only the newest is shown.
        for (double l : {0.1, 0.3, 0.5})
            smoothing->setValue(l);
        settle();
        QCOMPARE(m_view->result().diagnostics.smoothing(), 0.5);
        const PeriodDiagnostics expected = coreDiagnostics(0.5);
        const PeriodDiagnostics before = coreDiagnostics(0.2);
        // A point in the middle has neighbours on both sides for either smoothing. Its derivative
        // must match that for 0.5 and differ from that for 0.2, which shows that the view computed
        // anew.
        const int middle = expected.points().size() / 2;
        QCOMPARE(m_view->result().diagnostics.points().at(middle).derivative, expected.points().at(middle).derivative);
        QVERIFY(expected.points().at(middle).derivative != before.points().at(middle).derivative);

        type(m_view, "fitFrom", QStringLiteral("3"));
        type(m_view, "fitTo", QStringLiteral("30"));
        settle();
        SemilogFit fit;
        QString error;
        QVERIFY(fit.fit(expected, 3.0, 30.0, m_view->result().inputs, &error));
        QCOMPARE(m_view->result().fitFrom, 3.0);
        QCOMPARE(m_view->result().fit.permeability, fit.permeability);
        QVERIFY(m_view->resultsText().contains(AnalysisUnits::number(fit.permeability)));

        // A drag over the log-log plot from 2 h to 20 h.
        LogLogPlot* plot = m_view->logLogPlot();
        const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
        // The drag is given in pixels, so hours are mapped through the plot's own scale. The
        // tolerances below, 0.05 of 2 h and 0.5 of 20 h, are both 2.5 %, as suits a logarithmic
        // axis.
        plot->dragOver(map.transform(2.0), map.transform(20.0));
        settle();
        QVERIFY(std::abs(m_view->result().fitFrom - 2.0) < 0.05);
        QVERIFY(std::abs(m_view->result().fitTo - 20.0) < 0.5);
        // The field must follow the drag, shown in the same number format as the results.
        QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("fitFrom"))->text(),
                 AnalysisUnits::number(m_view->result().fitFrom));

        // Metric inputs give the same permeability once converted.
        const double oilfield = m_view->result().fit.permeability;
        auto* units = m_view->findChild<QComboBox*>(QStringLiteral("units"));
        // The units are switched before the numbers are typed, so the new numbers are taken in the
        // new units.
        units->setCurrentIndex(1);
        // Twelve digits are typed because the default of six would round the input by up to some
        // 5e-6, more than the 1e-6 allowed for the permeability below.
        type(m_view, "rate", QString::number(m_well.rate * 0.158987294928, 'g', 12));
        type(m_view, "thickness", QString::number(m_well.thickness * 0.3048, 'g', 12));
        type(m_view, "wellRadius", QString::number(m_well.wellRadius * 0.3048, 'g', 12));
        type(m_view, "compressibility", QString::number(1e-5 / 0.006894757293168361, 'g', 12));
        settle();
        QVERIFY(std::abs(m_view->result().fit.permeability - oilfield) < 1e-6 * oilfield);
        QVERIFY(m_view->resultsText().contains(AnalysisUnits::pressure(PressureUnit::MegaPascal)));
    }

    // Shift with a left-button drag on the main plot sets the period's start
    // and end: the fields, the figures and the band on the plot follow. A
    // plain drag still zooms; with the view closed, nothing is picked.
    void shiftDragOnThePlotSetsThePeriod()
    {
        CombinedPlot* plot = m_window->plot();
        QVERIFY(plot->isVisible());
        QVERIFY(plot->spanPicking());
        const QwtPlotZoneItem* band = plot->spanBand();
        QVERIFY(band->isVisible());
        // The plot's time axis is in milliseconds and a period is in seconds, hence the factor of
        // 1000.
        QCOMPARE(band->interval(), QwtInterval(buildUp().start * 1000.0, buildUp().end * 1000.0));

        const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
        // The seconds covered by one pixel, which is as exactly as a drag can hit a time. If 72 h
        // filled 720 pixels, this would be 360 s.
        const double pixelSeconds = map.sDist() / map.pDist() / 1000.0;
        const int y = plot->canvas()->height() / 2;
        const auto at = [&](double hours) {
            return QPoint(qRound(map.transform((Start + hours * 3600.0) * 1000.0)), y);
        };
        // Both ends lie inside the build-up, which runs from 24 h to 72 h, so the new period must
        // still be taken as a build-up.
        drag(plot->canvas(), Qt::ShiftModifier, at(30.0), at(60.0));
        settle();
        const PeriodAnalysis::Result& shown = m_view->result();
        QVERIFY2(shown.ok, qPrintable(m_view->refusal()));
        const Period analysed = shown.diagnostics.period();
        QCOMPARE(analysed.kind, Period::Kind::BuildUp);
        QVERIFY2(std::abs(analysed.start - (Start + 30.0 * 3600.0)) <= pixelSeconds,
                 qPrintable(QString::number(analysed.start - Start)));
        QVERIFY2(std::abs(analysed.end - (Start + 60.0 * 3600.0)) <= pixelSeconds,
                 qPrintable(QString::number(analysed.end - Start)));
        const struct
        {
            const char* field;
            double seconds;
        } fields[] = {{"periodStart", analysed.start}, {"periodEnd", analysed.end}};
        for (const auto& field : fields) {
            const QString text = m_view->findChild<QLineEdit*>(QLatin1String(field.field))->text();
            // The field shows whole seconds, while a pixel falls on a fraction, so the fraction is
            // cut off before comparing.
            QCOMPARE(QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch(), qint64(std::floor(field.seconds)));
        }
        QVERIFY2(
            m_view->resultsText().startsWith(QStringLiteral("Build-up of %1 h")
                                                 .arg(AnalysisUnits::number((analysed.end - analysed.start) / 3600.0))),
            qPrintable(m_view->resultsText()));
        // The period dragged is none of those found, so no row of the table may stay selected.
        QVERIFY(m_view->findChild<QTableWidget*>(QStringLiteral("periods"))->selectedItems().isEmpty());
        QVERIFY(band->isVisible());
        QCOMPARE(band->interval(), QwtInterval(analysed.start * 1000.0, analysed.end * 1000.0));

        Zoomer* zoomer = plot->plotAxis(0).zoomer;
        // Index 0 is the unzoomed base, so the Shift drag before has not zoomed. The plain drag
        // below must bring it to 1.
        QCOMPARE(zoomer->zoomRectIndex(), 0u);
        // The 20 pixels downwards give the drag a height, so that it spans a rectangle and not
        // just a line.
        drag(plot->canvas(), Qt::NoModifier, at(40.0), at(50.0) + QPoint(0, 20));
        QCOMPARE(zoomer->zoomRectIndex(), 1u);
        QVERIFY(!m_view->busy());
        QCOMPARE(m_view->result().diagnostics.period().start, analysed.start);

        m_window->findChild<QDockWidget*>(QStringLiteral("analysisDock"))->close();
        QVERIFY(!plot->spanPicking());
        QVERIFY(!band->isVisible());
        // The zoom has changed the scale, so the earlier map no longer fits and the pixels are
        // worked out from a new one.
        const QwtScaleMap zoomed = plot->canvasMap(QwtPlot::xBottom);
        drag(plot->canvas(),
             Qt::ShiftModifier,
             QPoint(qRound(zoomed.transform((Start + 42.0 * 3600.0) * 1000.0)), y),
             QPoint(qRound(zoomed.transform((Start + 48.0 * 3600.0) * 1000.0)), y));
        // Neither a running calculation nor a changed start may follow, as the closed view no
        // longer picks spans.
        QVERIFY(!m_view->busy());
        QCOMPARE(m_view->result().diagnostics.period().start, analysed.start);
    }

    // Every row spoils one field of a view that init has filled with valid data. A bad reservoir
    // input or fit range leaves the diagnostics standing, while a bad period or production time
    // leaves nothing to analyse.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Whether the period is still analysed (only the fit is refused).
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("porosity of 1.5") << "porosity"
                                         << "1.5" << true << "porosity is a fraction below 1";
        QTest::newRow("no viscosity") << "viscosity"
                                      << "" << true << "Viscosity must be given";
        QTest::newRow("fit range after the period") << "fitFrom"
                                                    << "100" << true << "not inside the period";
        QTest::newRow("start that is no time") << "periodStart"
                                               << "yesterday" << false << "no time: yesterday";
        QTest::newRow("production hours not a number") << "productionHours"
                                                       << "abc" << false << "not a number";
        // The build-up starts at about 24 h, so an end at 24.05 h leaves 0.05 h, or 180 s. At 20 s
        // a sample that is about 9, just under the 10 required.
        QTest::newRow("period of a few samples") << "periodEnd"
                                                 << "24.05h" << false << "at least 10 are needed";
    }

    void badInputIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, analysed);
        QFETCH(QString, reason);
        // The end is moved to 200 h first, so that the range of 100 h to 200 h is in order and is
        // refused only for lying beyond the 48 h of the build-up.
        if (field == QLatin1String("fitFrom"))
            type(m_view, "fitTo", QStringLiteral("200"));
        type(m_view, qPrintable(field), text);
        settle();
        QVERIFY(!m_view->refusal().isEmpty());
        QVERIFY2(m_view->refusal().contains(reason), qPrintable(m_view->refusal()));
        QVERIFY(m_view->findChild<QLabel*>(QStringLiteral("analysisRefusal"))->isVisible());
        QCOMPARE(m_view->result().ok, analysed);
        // No figure of the reservoir stands beside a refusal.
        QVERIFY(!m_view->resultsText().contains(QStringLiteral("Permeability")));
    }

    // The diagnostic table as the command line writes it, 20 rows a cycle.
    void tableIsExportedAsCsv()
    {
        // The answer to the file dialog must be in place before the click that asks for it.
        m_dialogs->saveFile = m_dir.filePath(QStringLiteral("table.csv"));
        m_view->findChild<QPushButton*>(QStringLiteral("exportTable"))->click();
        QFile file(m_dialogs->saveFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray("dt [h],dte [h],superposition [ln h],p [psi],dp [psi],derivative [psi]"));
        const QVector<int> rows = m_view->result().diagnostics.thinned(20);
        // Two more than the rows: the header, and the empty piece that split leaves after the last
        // line end.
        QCOMPARE(lines.size(), rows.size() + 2);
        // Eight significant digits.
        const double dt = m_view->result().diagnostics.points().at(rows.first()).dtHours;
        // Rounding to eight digits changes a number by at most 5e-8 of itself, within the 1e-7
        // allowed.
        QVERIFY(std::abs(lines.at(1).split(',').first().toDouble() - dt) < 1e-7 * dt);
        QVERIFY(m_window->statusBar()->currentMessage().contains(QStringLiteral("table.csv")));
    }
};

// These tests show widgets, so they need the full application and a platform that can display
// windows.
QTEST_MAIN(TestAnalysisView)
#include "tst_analysisview.moc"
