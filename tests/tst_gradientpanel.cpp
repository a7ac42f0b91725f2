#include "analysis/ImportedLog.h"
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

#include <cmath>

namespace {

DataLogPtr logOf(const SurveyRun& run)
{
    ImportedLog::Columns columns;
    QVector<double> pascals;
    run.sample(&columns.times, &pascals, &columns.celsius);
    for (const double p : qAsConst(pascals))
        columns.megapascals << p / 1e6;
    return ImportedLog::make(QStringLiteral("survey"), columns);
}

const QString Depths = QStringLiteral("500\n800\n1100\n1400\n1700\n2000\n");

} // namespace

// The Gradient survey dock on a survey of gas over water: the stops found
// are listed, the depths typed or pasted, and the results follow.
class TestGradientPanel : public QObject
{
    Q_OBJECT

private:
    SurveyRun m_run;

private slots:
    void pastedDepthsGiveTheSurvey()
    {
        GradientPanel panel;
        panel.setLog(logOf(m_run), 0.0);
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("stops"));
        auto* results = panel.findChild<QLabel*>(QStringLiteral("results"));
        QVERIFY(table && results);
        QCOMPARE(table->rowCount(), m_run.depths.size());
        QVERIFY(!panel.resultsShown());
        QVERIFY(results->text().contains(QStringLiteral("paste the column of depths")));

        QApplication::clipboard()->setText(Depths);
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
        unit->setCurrentText(QStringLiteral("kPa"));
        datum->setText(QStringLiteral("0"));
        emit datum->editingFinished();
        QVERIFY2(results->text().contains(QStringLiteral("Pressure at the datum 0 m: 5000")),
                 qPrintable(results->text()));
        QVERIFY(std::abs(plot->stopsCurve()->sample(0).x() - m_run.pressureAt(500.0) / 1000.0) < 0.1);
    }

    // A typed depth that breaks the order is refused with the reason, and
    // a longer shortest stop leaves too few stops.
    void refusals()
    {
        GradientPanel panel;
        panel.setLog(logOf(m_run), 0.0);
        panel.pasteDepths(Depths);
        QVERIFY(panel.resultsShown());
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("stops"));
        auto* results = panel.findChild<QLabel*>(QStringLiteral("results"));
        table->item(3, 0)->setText(QStringLiteral("1000"));
        QVERIFY(!panel.resultsShown());
        QVERIFY2(results->text().contains(QStringLiteral("1000 m follows 1100 m")), qPrintable(results->text()));
        QCOMPARE(panel.findChild<GradientPlot*>()->stopsCurve()->dataSize(), size_t(0));

        auto* minimum = panel.findChild<QDoubleSpinBox*>(QStringLiteral("minimumStop"));
        minimum->setValue(10.0);
        emit minimum->editingFinished();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY2(results->text().contains(QStringLiteral("0 stop(s) of at least 10 min")), qPrintable(results->text()));

        panel.setLog({}, 0.0);
        QCOMPARE(results->text(), QStringLiteral("No log is shown."));
    }

    // The read record's clock correction moves the stops' times.
    void clockCorrectionMovesTheStops()
    {
        GradientPanel panel;
        panel.setLog(logOf(m_run), -120.0);
        QCOMPARE(panel.stops().size(), m_run.depths.size());
        QVERIFY(std::abs(panel.stops().first().start - (m_run.arrival(0) - 120.0)) <= 10.0);
    }
};

QTEST_MAIN(TestGradientPanel)
#include "tst_gradientpanel.moc"
