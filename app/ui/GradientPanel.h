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

// A static gradient survey of the log shown: the stops found in it listed
// one row each, where the operator types each stop's true vertical depth
// from the wire-line counter's table (or pastes the column of depths), a
// datum depth and the shortest stop; then the gradients, the fluid level,
// the datum pressure and pressure against depth on a plot. The same core
// as vandrel-cli gradient computes it all.
class GradientPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GradientPanel(QWidget* parent = nullptr);

    // clockCorrection is added to the log's times (its read record's).
    void setLog(const DataLogPtr& log, double clockCorrection);
    const QVector<SurveyStop>& stops() const { return m_stops; }
    // Valid when resultsShown().
    const GradientSurvey& survey() const { return m_survey; }
    bool resultsShown() const { return m_surveyed; }
    QString resultsText() const;

public slots:
    // Lines of text, one depth each, into the depth column from the current
    // row down (the first row when none is current).
    void pasteDepths(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslateUi();
    void findStops();
    void recompute();
    void showResults();
    PressureUnit::Unit unit() const;

    LogSeries m_series;
    QString m_logError;
    QVector<SurveyStop> m_stops;
    GradientSurvey m_survey;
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
