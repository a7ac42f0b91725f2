#pragma once

#include "analysis/PressureUnit.h"
#include "analysis/TandemComparison.h"
#include "text/TimeZoneChoice.h"
#include "ui/LogSource.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotZoneItem;
template <typename T> class QFutureWatcher;

// The QA panel of the window: two of the logs open, A and B, set against
// each other as gauges run in tandem, each moved by its read's clock
// correction. It plots B - A over the time both recorded with the line
// fitted over the window and the tolerance either side of zero, and shows
// the figures and the verdict. Tolerance, unit, temperature threshold and
// window are the operator's; every change compares anew off the GUI
// thread, and while one comparison runs only the newest request made
// meanwhile runs after it.
class TandemPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TandemPanel(QWidget* parent = nullptr);
    ~TandemPanel() override;

    void setTimeZone(const TimeZoneChoice& zone);
    // The logs open in the window, those without samples left out. The
    // gauges chosen stay chosen while open; else the first two are compared.
    void setLogs(const QList<LogSource>& logs);

    // A comparison is running or waiting to run.
    bool busy() const;
    // The comparison shown; meaningful while refusal() is empty.
    const TandemComparison& comparison() const { return m_comparison; }
    // Why nothing is compared, empty when the figures stand.
    QString refusal() const { return m_refusal; }
    // The figures and the verdict as shown.
    QString figuresText() const;
    QString verdictText() const;
    QwtPlot* plot() const { return m_plot; }

public slots:
    // Compares the gauges chosen with the settings as the fields show them.
    void recompute();

signals:
    // A comparison or a refusal is shown.
    void updated();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Outcome
    {
        bool compared = false;
        QString error;
        TandemComparison comparison;
    };

    void retranslate();
    void fillChoices();
    void unitChanged();
    // The window typed into from and to; false with the reason when a
    // field holds no time.
    bool readWindow(TandemComparison::Options* options, QString* error) const;
    void start();
    void done();
    void showComparison();
    void showRefusal(const QString& reason);
    static QString correctionText(const ReadRecordCheck::Correction& correction);
    QString timeText(double seconds) const;
    QString pressureText(double pascals) const;
    PressureUnit::Unit unit() const;
    const LogSource* chosen(const QComboBox* box) const;

    QList<LogSource> m_logs;
    TimeZoneChoice m_zone;
    QComboBox* m_a = nullptr;
    QComboBox* m_b = nullptr;
    QDoubleSpinBox* m_tolerance = nullptr;
    QComboBox* m_unit = nullptr;
    QDoubleSpinBox* m_stableRate = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLabel* m_labels[6] = {};
    QwtPlot* m_plot = nullptr;
    QwtPlotCurve* m_difference = nullptr;
    QwtPlotCurve* m_line = nullptr;
    QwtPlotZoneItem* m_band = nullptr;
    QLabel* m_figures = nullptr;
    QLabel* m_verdict = nullptr;
    QFutureWatcher<Outcome>* m_running = nullptr;
    // Set from a start until its result is taken: the watcher's future
    // ends before its finished signal reaches this thread.
    bool m_comparing = false;
    bool m_pending = false;
    // Pascals, whatever unit the field shows.
    double m_tolerancePascals = TandemComparison::DefaultTolerancePascals;
    PressureUnit::Unit m_shownUnit = PressureUnit::Psi;
    TandemComparison m_comparison;
    QString m_refusal;
    // The gauges compared, A and B: their files and clock corrections.
    QString m_files[2];
    ReadRecordCheck::Correction m_corrections[2];
};
