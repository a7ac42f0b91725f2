/*
 * Drives the comparison of two gauge logs through the real window, from opening the files and
 * triggering the menu action to reading the texts and curves the panel shows. The logs are written
 * once into a shared temporary folder, while the window, its panel and the installed tools are
 * built afresh for each test. A comparison runs on after the trigger, so the tests wait with
 * settle() before they read a result. Expected figures rest on one pair of logs, whose difference
 * starts at 2 psi and grows by 1 psi per day.
 */
#include "program/AppContext.h"
#include "tests/TandemGauges.h"
#include "tests/WindowFixtures.h"
#include "ui/TandemPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_dict.h>

// The window's QA panel on the tandem gauges of TandemGauges.h opened as
// the operator opens them: the figures it shows are the comparison's, and
// its fields change what is compared.
class TestTandemPanel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<InstalledTools> m_tools;
    // Built after m_tools and destroyed before it, so the window does not outlive the tools it was
    // opened over.
    std::unique_ptr<TuvoApp> m_window;
    ScriptedDialogs* m_dialogs = nullptr;
    // Plain pointer, fetched again from the new window in init(); it must not be kept from one
    // test to the next.
    TandemPanel* m_panel = nullptr;

    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    // Runs the event loop until the panel is no longer busy, for at most a minute. Figures read
    // earlier could belong to the previous comparison or to none.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!m_panel->busy(), 60000); }
    // One entry per shown line, so contains() on the result asks for a whole line and not for a
    // part of one.
    QStringList figures() const { return m_panel->figuresText().split(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        keepSettingsIn(m_dir);
        QVERIFY(TandemGauges::writeTo(QDir(m_dir.path())));
    }

    void init()
    {
        // Settings outlive a window, so they are emptied first; otherwise values stored during one
        // test could change the starting state of the next.
        QSettings().clear();
        m_tools = std::make_unique<InstalledTools>();
        m_window = shownWindow(m_dialogs);
        m_panel = m_window->tandem();
    }

    void cleanup()
    {
        // The reverse of the order in init(): the window goes while the tools still exist.
        m_window.reset();
        m_tools.reset();
    }

    // Comparing needs two logs: the menu item waits for the second.
    void offeredForTwoLogs()
    {
        auto* compare = m_window->findChild<QAction*>(QStringLiteral("actionCompareGauges"));
        QVERIFY(compare);
        QVERIFY(!compare->isEnabled());
        QVERIFY(openAndWait(*m_window, {file("a.csv")}, false));
        QVERIFY(!compare->isEnabled());
        // With a.csv already open, this makes two logs and enables the action. Closing b.csv below
        // brings the count back to one, so the action has to follow closing as well as opening.
        QVERIFY(openAndWait(*m_window, {file("b.csv")}, true));
        QVERIFY(compare->isEnabled());
        m_window->closeLog(file("b.csv"));
        QVERIFY(!compare->isEnabled());
    }

    void figuresAreTheComparisons()
    {
        QVERIFY(openAndWait(*m_window, {file("a.csv"), file("b.csv")}, false));
        m_window->findChild<QAction*>(QStringLiteral("actionCompareGauges"))->trigger();
        QVERIFY(m_window->findChild<QDockWidget*>(QStringLiteral("tandemDock"))->isVisible());
        settle();
        // Checked before the figures, so that a refused comparison fails with its own reason and
        // not with a missing line.
        QVERIFY2(m_panel->refusal().isEmpty(), qPrintable(m_panel->refusal()));
        const QStringList shown = figures();
        // Each text must match a full line, units and rounding included. 8640 samples over the day
        // that takes the difference from 2 to 3 psi means one sample about every 10 s.
        for (const QString& expected : {QStringLiteral("Clock correction of A: none"),
                                        QStringLiteral("Clock correction of B: -120 s, from its read record"),
                                        QStringLiteral("Samples: 8640"),
                                        QStringLiteral("Offset (B - A at the window's start): 2 psi"),
                                        QStringLiteral("Drift: 1 psi per day"),
                                        QStringLiteral("Temperature of B: no temperature channel")})
            QVERIFY2(shown.contains(expected),
                     qPrintable(expected + QStringLiteral(" not in\n") + m_panel->figuresText()));
        // Times in the window's zone (Moscow, three hours ahead of UTC).
        QVERIFY2(shown.filter(QStringLiteral("Temperature of A: from 2024-03-14T10:45:")).size() == 1,
                 qPrintable(m_panel->figuresText()));
        // The fitted difference is largest at the end of the window: 2 psi at the start plus 1 psi
        // per day over a day gives 3 psi. Only the beginning of the verdict is compared, so text
        // may follow it.
        QVERIFY(m_panel->verdictText().startsWith(QStringLiteral("PASS: the fitted difference stays within 3 psi")));

        // The plot holds the difference and the fitted line from 2 to 3 psi.
        const QwtPlotItemList curves = m_panel->plot()->itemList(QwtPlotItem::Rtti_PlotCurve);
        // The list is filtered by the curve type, which is what makes the static casts below
        // valid. The test also relies on the order: measured difference first, fitted line second.
        QCOMPARE(curves.size(), 2);
        const auto* difference = static_cast<QwtPlotCurve*>(curves.at(0));
        const auto* line = static_cast<QwtPlotCurve*>(curves.at(1));
        QVERIFY(difference->dataSize() > 0);
        // A straight line needs just its two end points, here the window's start at 2 psi and its
        // end at 3 psi.
        QCOMPARE(line->dataSize(), size_t(2));
        QVERIFY(std::abs(line->sample(0).y() - 2.0) < 1e-4);
        QVERIFY(std::abs(line->sample(1).y() - 3.0) < 1e-4);
    }

    // A read record that cannot be believed is named as not applied, not
    // taken for no record at all.
    void clockCorrectionNotApplied_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");
        // The record is well-formed JSON, but it gives the data file a size of 1 byte, which a log
        // with thousands of samples cannot have.
        QTest::newRow("disagrees with the file")
            << QByteArray(R"({"readAt": "2024-03-15T08:00:00Z", "clockOffsetSeconds": 120, "dataFileBytes": 1})")
            << "Clock correction of B: not applied (its read record disagrees)";
        // A lone opening brace is an unfinished object, so parsing fails before any field can be
        // compared with the file.
        QTest::newRow("not JSON") << QByteArray("{")
                                  << "Clock correction of B: not applied (its read record cannot be "
                                     "read)";
    }

    void clockCorrectionNotApplied()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        // A folder of its own, because b.json is replaced here and the logs in m_dir are shared
        // with the other tests. The record is written after writeTo() so that it is the one in
        // place when the logs are opened.
        QTemporaryDir dir;
        QVERIFY(TandemGauges::writeTo(QDir(dir.path())));
        QVERIFY(TandemGauges::write(dir.filePath(QStringLiteral("b.json")), record));
        QVERIFY(openAndWait(
            *m_window, {dir.filePath(QStringLiteral("a.csv")), dir.filePath(QStringLiteral("b.csv"))}, false));
        m_window->findChild<QAction*>(QStringLiteral("actionCompareGauges"))->trigger();
        settle();
        // A bad record costs the correction but not the comparison: it still runs, and the figures
        // say why the clock of B was left alone.
        QVERIFY2(m_panel->refusal().isEmpty(), qPrintable(m_panel->refusal()));
        QVERIFY2(figures().contains(line), qPrintable(m_panel->figuresText()));
        QVERIFY(figures().contains(QStringLiteral("Clock correction of A: none")));
    }

    // Tolerance, unit and window as the operator types them.
    void fieldsChangeTheComparison_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("tighter tolerance") << "psi" << 1.0 << ""
                                           << "2 psi"
                                           << "FAIL: the fitted difference reaches 3 psi, above the tolerance of 1 psi";
        // The same difference in the other unit, at about 6.895 kPa to the psi: 2 psi becomes
        // 13.79 kPa and 3 psi becomes 20.68 kPa, which is above 10 kPa.
        QTest::newRow("kPa") << "kPa" << 10.0 << ""
                             << "13.79 kPa"
                             << "FAIL: the fitted difference reaches 20.68 kPa, above the tolerance of 10 kPa";
        // Starting 12 hours later moves the offset half a day along the drift: 2 + 0.5 = 2.5 psi.
        // The end stays at 3 psi, within the tolerance of 5.
        QTest::newRow("window from 12 h") << "psi" << 5.0 << "12h"
                                          << "2.5 psi"
                                          << "PASS";
        // Text that is no time gives a message in place of a verdict. The empty offset tells the
        // test that there is no figure to look for.
        QTest::newRow("no time") << "psi" << 5.0 << "noon"
                                 << ""
                                 << "no time: noon";
    }

    void fieldsChangeTheComparison()
    {
        QFETCH(QString, unit);
        QFETCH(double, tolerance);
        QFETCH(QString, from);
        QFETCH(QString, offset);
        QFETCH(QString, verdict);
        QVERIFY(openAndWait(*m_window, {file("a.csv"), file("b.csv")}, false));
        m_window->findChild<QAction*>(QStringLiteral("actionCompareGauges"))->trigger();
        settle();

        auto* units = m_panel->findChild<QComboBox*>(QStringLiteral("pressureUnit"));
        units->setCurrentIndex(units->findText(unit));
        // Qt emits activated() for a choice by the user and not for setCurrentIndex(), so the
        // signal is sent by hand. The same goes for editingFinished() of the two fields below.
        emit units->activated(units->currentIndex());
        auto* field = m_panel->findChild<QDoubleSpinBox*>(QStringLiteral("tolerance"));
        // Set after the unit, because the tolerance in each row is meant in that row's unit: 10
        // stands for 10 kPa in the kPa row.
        field->setValue(tolerance);
        emit field->editingFinished();
        auto* edit = m_panel->findChild<QLineEdit*>(QStringLiteral("windowFrom"));
        edit->setText(from);
        emit edit->editingFinished();
        settle();
        QVERIFY2(m_panel->verdictText().startsWith(verdict), qPrintable(m_panel->verdictText()));
        if (!offset.isEmpty())
            QVERIFY2(figures().contains(QStringLiteral("Offset (B - A at the window's start): ") + offset),
                     qPrintable(m_panel->figuresText()));
    }
};

// The tests show real widgets, so they need the main function that creates a full application
// object.
QTEST_MAIN(TestTandemPanel)
#include "tst_tandempanel.moc"
