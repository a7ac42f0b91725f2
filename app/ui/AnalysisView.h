#pragma once

#include "analysis/Period.h"
#include "analysis/PeriodAnalysis.h"
#include "model/IDataLog.h"
#include "text/TimeZoneChoice.h"

#include <QFutureWatcher>
#include <QVector>
#include <QWidget>

class AnalysisInputs;
class LogLogPlot;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SemilogPlot;
class UserDialogs;

// The Analysis view of the window: the draw-downs and build-ups found in
// the log shown, one of them (or a period typed) analysed with the inputs
// given, its log-log and semilog plots and the figures of its fit. Periods
// are found and analyses run off the GUI thread; while one runs, only the
// newest request made meanwhile runs after it, and only the result of the
// newest request is shown.
class AnalysisView : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisView(QWidget* parent = nullptr);
    ~AnalysisView() override;

    void setUserDialogs(UserDialogs* dialogs);
    void setTimeZone(const TimeZoneChoice& zone);
    // Finds the periods of the log and analyses the first build-up (else
    // the first period). A null log clears the view.
    void setLog(const DataLogPtr& log);
    const DataLogPtr& log() const { return m_log; }

    const QVector<Period>& periods() const { return m_periods; }
    void selectPeriod(int index);
    // The result shown; not ok with its error after a refusal.
    const PeriodAnalysis::Result& result() const { return m_result; }
    // The refusal shown, empty when none.
    QString refusal() const;
    QString resultsText() const;
    AnalysisInputs* inputs() const { return m_inputs; }
    LogLogPlot* logLogPlot() const { return m_logLog; }
    SemilogPlot* semilogPlot() const { return m_semilog; }
    // Something is being found or computed in the background.
    bool busy() const;

public slots:
    // Asks for a file and writes the diagnostic table there as CSV.
    void exportTable();
    // Analyses the period and inputs as the fields show them now.
    void recompute();
    // Analyses from start to end (seconds since 1970 UTC) as the period of
    // the kind chosen, as if typed (a span dragged on the main plot).
    void setPeriodTimes(double start, double end);

signals:
    // The periods of a log are listed.
    void periodsFound();
    // A result or a refusal is shown.
    void updated();
    // The period now analysed (seconds since 1970 UTC); start > end when
    // there is none.
    void periodChanged(double start, double end);
    // The table was written to that file.
    void tableWritten(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void periodsDone();
    void analysisDone();
    void start(const PeriodAnalysis::Request& request);
    void show(const PeriodAnalysis::Result& result);
    void refuse(const QString& reason);
    bool readPeriod(Period* period, QString* error) const;
    void showPeriodTimes(const Period& period);
    void fillPeriodTable();
    QString timeText(double seconds) const;
    void retranslate();
    void updateResultsText();

    UserDialogs* m_dialogs = nullptr;
    TimeZoneChoice m_zone;
    DataLogPtr m_log;
    QVector<Period> m_periods;
    // The period as last set from the list or read from the fields, and
    // its times as shown: a time left as shown keeps its fraction.
    Period m_period;
    QString m_startText;
    QString m_endText;

    QFutureWatcher<QVector<Period>>* m_finding = nullptr;
    QFutureWatcher<PeriodAnalysis::Result>* m_running = nullptr;
    // Each request and refusal is numbered; a result is shown only when its
    // request is the newest.
    quint64 m_generation = 0;
    quint64 m_runningGeneration = 0;
    bool m_hasPending = false;
    // Started and its end not handled yet.
    bool m_findingPeriods = false;
    bool m_analysing = false;
    PeriodAnalysis::Request m_pending;
    PeriodAnalysis::Result m_result;
    QString m_refusal;

    QLabel* m_periodsLabel = nullptr;
    QTableWidget* m_periodTable = nullptr;
    QLabel* m_periodLabel = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    AnalysisInputs* m_inputs = nullptr;
    QLabel* m_results = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_export = nullptr;
    LogLogPlot* m_logLog = nullptr;
    SemilogPlot* m_semilog = nullptr;
};
