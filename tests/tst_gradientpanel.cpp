/*
 * Drives the gradient panel with logs made from a simulated survey and checks the stops table, the
 * results text and the plot. setLog() starts a search for stops that ends later, so each test
 * waits with searched() before it reads the table. Depths then go into the first column, by paste
 * or by cell, and the results appear once they are complete and in order. Expected values come
 * from the same SurveyRun that made the log; tests that need another survey change a copy of it.
 */
#include "analysis/ImportedLog.h"
#include "program/Language.h"
#include "tests/SurveyRun.h"
#include "ui/GradientPanel.h"
#include "ui/GradientPlot.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <qwt_plot_curve.h>
#include <qwt_text.h>

#include <cmath>

namespace {

// Waits for the panel's search for stops to end.
bool searched(const GradientPanel& panel)
{
    // qWaitFor keeps the event loop running, which lets the search deliver its result. It returns
    // false if the panel is still busy after 60 seconds.
    return QTest::qWaitFor([&panel] { return !panel.busy(); }, 60000);
}

// Each row must have an item in column 0, since the pointer is used unchecked; a row with no depth
// yet gives an empty string.
QStringList depthColumn(const QTableWidget& table)
{
    QStringList depths;
    for (int row = 0; row < table.rowCount(); ++row)
        depths << table.item(row, 0)->text();
    return depths;
}

// Times and temperatures go straight into the columns, while pressures pass through a local vector
// because the log wants megapascals: 5000000 Pa becomes 5.
DataLogPtr logOf(const SurveyRun& run)
{
    ImportedLog::Columns columns;
    QVector<double> pascals;
    run.sample(&columns.times, &pascals, &columns.celsius);
    for (const double p : qAsConst(pascals))
        columns.megapascals << p / 1e6;
    return ImportedLog::make(QStringLiteral("survey"), columns);
}

// One depth for each of the six stops of m_run. The closing newline is why comparisons trim the
// text before splitting it; otherwise a seventh, empty entry would appear.
const QString Depths = QStringLiteral("500\n800\n1100\n1400\n1700\n2000\n");

} // namespace

// The Gradient survey dock on a survey of gas over water: the stops found
// are listed, the depths typed or pasted, and the results follow.
class TestGradientPanel : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and left unchanged; a test that needs another survey alters a copy.
    SurveyRun m_run;

private slots:
    void pastedDepthsGiveTheSurvey()
    {
        GradientPanel panel;
        panel.setLog(logOf(m_run), 0.0);
        QVERIFY(searched(panel));
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("stops"));
        auto* results = panel.findChild<QLabel*>(QStringLiteral("results"));
        QVERIFY(table && results);
        QCOMPARE(table->rowCount(), m_run.depths.size());
        QVERIFY(!panel.resultsShown());
        QVERIFY(results->text().contains(QStringLiteral("paste the column of depths")));

        QApplication::clipboard()->setText(Depths);
        // The paste key goes to the table, and the current cell puts the first pasted depth in row
        // 0.
        table->setFocus();
        table->setCurrentCell(0, 0);
        QTest::keySequence(table, QKeySequence::Paste);
        QVERIFY2(panel.resultsShown(), qPrintable(results->text()));
        QCOMPARE(table->item(5, 0)->text(), QStringLiteral("2000"));
        QVERIFY(std::abs(panel.survey().fluidLevel() - m_run.contact) < 0.5);
        QVERIFY(results->text().contains(QStringLiteral("Fluid level: 1149.9")));

        auto* plot = panel.findChild<GradientPlot*>(QStringLiteral("gradientPlot"));
        QVERIFY(plot);
        QCOMPARE(int(plot->stopsCurve()->dataSize()), m_run.depths.size());
        QVERIFY(std::abs(plot->stopsCurve()->sample(5).y() - 2000.0) < 1e-9);

        auto* datum = panel.findChild<QLineEdit*>(QStringLiteral("datum"));
        auto* unit = panel.findChild<QComboBox*>(QStringLiteral("pressureUnit"));
        // A unit shows the stops found anew, with no search for them.
        unit->setCurrentText(QStringLiteral("kPa"));
        // Checked straight after the unit changes, with no event loop in between, so a search
        // started by the change would still show as busy.
        QVERIFY(!panel.busy());
        QVERIFY(panel.resultsShown());
        QVERIFY(std::abs(table->item(0, 3)->text().toDouble() - m_run.pressureAt(500.0) / 1000.0) < 0.1);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Pressure [kPa]"));
        // setText() does not emit editingFinished, so the test emits it in place of the user
        // leaving the field.
        datum->setText(QStringLiteral("0"));
        emit datum->editingFinished();
        // The 5000 is in kPa, the unit chosen above, and so equals 5 MPa.
        QVERIFY2(results->text().contains(QStringLiteral("Pressure at the datum 0 m: 5000")),
                 qPrintable(results->text()));
        QVERIFY(std::abs(plot->stopsCurve()->sample(0).x() - m_run.pressureAt(500.0) / 1000.0) < 0.1);
        QCOMPARE(depthColumn(*table), Depths.trimmed().split(QLatin1Char('\n')));
    }

    // Depths typed belong to the stops of the log they were typed for: a
    // different log starts without them, the same log again keeps them, and
    // a new shortest stop keeps each depth with its stop.
    void depthsStayWithTheirStops()
    {
        SurveyRun shortStop = m_run;
        // The second stop lasts 240 s, or 4 min, which is below the panel's initial shortest stop:
        // five rows are found and the stop at 800 m is missing.
        shortStop.stopLengths = {480.0, 240.0, 480.0, 480.0, 480.0, 900.0};
        const DataLogPtr log = logOf(shortStop);
        GradientPanel panel;
        panel.setLog(log, 0.0);
        QVERIFY(searched(panel));
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("stops"));
        QCOMPARE(table->rowCount(), 5);
        panel.pasteDepths(QStringLiteral("500\n1100\n1400\n1700\n2000\n"));
        QVERIFY(panel.resultsShown());

        auto* minimum = panel.findChild<QDoubleSpinBox*>(QStringLiteral("minimumStop"));
        // At 3 min the 240 s stop qualifies. It enters as the second row with an empty depth, and
        // the depths after it move down with their stops.
        minimum->setValue(3.0);
        emit minimum->editingFinished();
        QVERIFY(searched(panel));
        QCOMPARE(depthColumn(*table),
                 (QStringList{QStringLiteral("500"),
                              QString(),
                              QStringLiteral("1100"),
                              QStringLiteral("1400"),
                              QStringLiteral("1700"),
                              QStringLiteral("2000")}));
        table->item(1, 0)->setText(QStringLiteral("800"));
        QVERIFY(panel.resultsShown());

        panel.setLog(log, 0.0);
        QVERIFY(searched(panel));
        QCOMPARE(depthColumn(*table), Depths.trimmed().split(QLatin1Char('\n')));
        QVERIFY(panel.resultsShown());

        panel.setLog(logOf(m_run), 0.0);
        QVERIFY(searched(panel));
        // Six null strings, which compare equal to the empty cells; toList() gives the list type
        // that depthColumn() returns.
        QCOMPARE(depthColumn(*table), QVector<QString>(6).toList());
        QVERIFY(!panel.resultsShown());
    }

    // The search runs off the window's thread; a log shown while it runs
    // is searched after it, and only its stops are listed.
    void theNewestLogIsSearched()
    {
        SurveyRun waited = m_run;
        // The longer time at the surface adds a stop of its own, so the stop count tells the two
        // logs apart.
        waited.surfaceSeconds = 900.0;
        GradientPanel panel;
        QSignalSpy updated(&panel, &GradientPanel::updated);
        panel.setLog(logOf(m_run), 0.0);
        QVERIFY(panel.busy());
        panel.setLog(logOf(waited), 0.0);
        QVERIFY(searched(panel));
        // One update for two logs: the result of the first search must not be announced.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(panel.stops().size(), waited.depths.size() + 1);
        // The added surface stop comes first, so its pressure is the wellhead pressure and not
        // that of the first depth.
        QVERIFY(std::abs(panel.stops().first().pressure - waited.headPascals) < 50.0);
    }

    // Units in the language chosen, in the list, on the axis and in the
    // reason for no fluid level.
    void unitsInTheLanguageChosen()
    {
        SurveyRun water = m_run;
        // Equal gradients above and below leave one fluid and no contact, so the results give a
        // reason with a gradient in it instead of a level.
        water.upperGradient = water.lowerGradient;
        GradientPanel panel;
        panel.setLog(logOf(water), 0.0);
        QVERIFY(searched(panel));
        panel.pasteDepths(Depths);
        QVERIFY(panel.resultsShown());
        Language language;
        language.setLanguage(QStringLiteral("ru"));
        QCoreApplication::processEvents();
        auto* unit = panel.findChild<QComboBox*>(QStringLiteral("pressureUnit"));
        // Found by its data, since the visible text depends on the language.
        const int megapascals = unit->findData(int(PressureUnit::MegaPascal));
        QCOMPARE(unit->itemText(megapascals), QStringLiteral("МПа"));
        unit->setCurrentIndex(megapascals);
        auto* plot = panel.findChild<GradientPlot*>(QStringLiteral("gradientPlot"));
        QVERIFY2(plot->axisTitle(QwtPlot::xBottom).text().contains(QStringLiteral("[МПа]")),
                 qPrintable(plot->axisTitle(QwtPlot::xBottom).text()));
        QVERIFY2(panel.resultsText().contains(QStringLiteral("0.0005 МПа/")), qPrintable(panel.resultsText()));
        // The language holds for the whole application, and other tests compare English text.
        language.setLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }

    // A typed depth that breaks the order is refused with the reason, and
    // a longer shortest stop leaves too few stops.
    void refusals()
    {
        GradientPanel panel;
        panel.setLog(logOf(m_run), 0.0);
        QVERIFY(searched(panel));
        panel.pasteDepths(Depths);
        QVERIFY(panel.resultsShown());
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("stops"));
        auto* results = panel.findChild<QLabel*>(QStringLiteral("results"));
        // Row 3 held 1400 m and row 2 holds 1100 m, so 1000 m breaks the downward order. The
        // results go and the curve is emptied.
        table->item(3, 0)->setText(QStringLiteral("1000"));
        QVERIFY(!panel.resultsShown());
        QVERIFY2(results->text().contains(QStringLiteral("1000 m follows 1100 m")), qPrintable(results->text()));
        QCOMPARE(panel.findChild<GradientPlot*>()->stopsCurve()->dataSize(), size_t(0));

        auto* minimum = panel.findChild<QDoubleSpinBox*>(QStringLiteral("minimumStop"));
        // Ten minutes is 600 s, longer than the stops of this run, so none is left.
        minimum->setValue(10.0);
        emit minimum->editingFinished();
        QVERIFY(searched(panel));
        QCOMPARE(table->rowCount(), 0);
        QVERIFY2(results->text().contains(QStringLiteral("Stops of at least 10 min found: 0; a survey needs two")),
                 qPrintable(results->text()));

        panel.setLog({}, 0.0);
        QVERIFY(searched(panel));
        QCOMPARE(results->text(), QStringLiteral("No log is shown."));
    }

    // The read record's clock correction moves the stops' times.
    void clockCorrectionMovesTheStops()
    {
        GradientPanel panel;
        panel.setLog(logOf(m_run), -120.0);
        QVERIFY(searched(panel));
        QCOMPARE(panel.stops().size(), m_run.depths.size());
        // The correction of -120 s puts the start two minutes before the simulated arrival; 10 s
        // are allowed for where the search places the edge of the stop.
        QVERIFY(std::abs(panel.stops().first().start - (m_run.arrival(0) - 120.0)) <= 10.0);
    }
};

// Widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestGradientPanel)
#include "tst_gradientpanel.moc"
