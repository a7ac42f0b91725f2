#pragma once

#include "analysis/GradientSurvey.h"
#include "analysis/LogSeries.h"
#include "analysis/PressureUnit.h"
#include "analysis/SurveyStop.h"
#include "model/IDataLog.h"

#include <QVector>
#include <QWidget>

class GradientPlot;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTableWidget;
template <typename T> class QFutureWatcher;

// A static gradient survey of the log shown: the stops found in it listed
// one row each, where the operator types each stop's true vertical depth
// from the wire-line counter's table (or pastes the column of depths), a
// datum depth and the shortest stop; then the gradients, the fluid level,
// the datum pressure and pressure against depth on a plot. The same core
// as vandrel-cli gradient computes it all. The stops are searched for off
// the GUI thread, on a new log or a new shortest stop; while one search
// runs only the newest request made meanwhile runs after it.
class GradientPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GradientPanel(QWidget* parent = nullptr);
    ~GradientPanel() override;

    // clockCorrection is added to the log's times (its read record's). A
    // different log starts with no depths typed; the same one again keeps
    // them.
    void setLog(const DataLogPtr& log, double clockCorrection);
    // A search for stops is running or waiting to run.
    bool busy() const;
    const QVector<SurveyStop>& stops() const { return m_stops; }
    // Valid when resultsShown().
    const GradientSurvey& survey() const { return m_survey; }
    bool resultsShown() const { return m_surveyed; }
    QString resultsText() const;

public slots:
    // Lines of text, one depth each, into the depth column from the current
    // row down (the first row when none is current).
    void pasteDepths(const QString& text);

signals:
    // The stops of a search are listed, or why there are none.
    void updated();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslateUi();
    void findStops();
    void startSearch();
    void searched();
    // The stops in the table, each with the depth typed for the stop shown
    // before that shares most of its time; none where none does.
    void listStops(const QVector<SurveyStop>& stops);
    void showPressures();
    void recompute();
    void showResults();
    PressureUnit::Unit unit() const;

    DataLogPtr m_log;
    double m_clockCorrection = 0.0;
    LogSeries m_series;
    QString m_logError;
    QVector<SurveyStop> m_stops;
    GradientSurvey m_survey;
    QFutureWatcher<QVector<SurveyStop>>* m_search = nullptr;
    // Set from a start until its result is taken: the watcher's future
    // ends before its finished signal reaches this thread.
    bool m_searching = false;
    bool m_pending = false;
    bool m_surveyed = false;
    QString m_refusal;
    QLabel* m_minimumLabel = nullptr;
    QDoubleSpinBox* m_minimum = nullptr;
    QLabel* m_datumLabel = nullptr;
    QLineEdit* m_datum = nullptr;
    QLabel* m_unitLabel = nullptr;
    QComboBox* m_unit = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_results = nullptr;
    GradientPlot* m_plot = nullptr;
};
