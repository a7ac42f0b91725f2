#pragma once

#include "analysis/PeriodAnalysis.h"

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UserDialogs;

// The inputs of a period's analysis besides the period: the rates (one
// rate with its production hours, or a rates file), the derivative's
// smoothing L, the reservoir inputs of the fit in oilfield or metric units,
// and the fit range, typed or left to the radial flow found.
class AnalysisInputs : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisInputs(QWidget* parent = nullptr);

    void setUserDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }
    ReservoirInputs::Units units() const;
    // The request's inputs; false with the reason when a field holds no number.
    bool fill(PeriodAnalysis::Request* request, QString* error) const;
    void setFitRange(double fromHours, double toHours);
    // A single rate applies to build-ups alone with production hours.
    void setBuildUp(bool buildUp);
    // Fills the production time while the operator has given none.
    void offerProductionHours(double hours);

signals:
    // An input was changed and left.
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* addNumber(QFormLayout* form, const char* name, QLabel** label, QLabel** unit);
    void chooseRatesFile();
    void retranslate();
    void applyRateMode();

    UserDialogs* m_dialogs = nullptr;
    QRadioButton* m_singleRate = nullptr;
    QRadioButton* m_ratesFile = nullptr;
    QLabel* m_hoursLabel = nullptr;
    QLabel* m_hoursUnit = nullptr;
    QLineEdit* m_hours = nullptr;
    QLineEdit* m_ratesPath = nullptr;
    QPushButton* m_chooseRates = nullptr;
    QByteArray m_ratesText;
    QLabel* m_smoothingLabel = nullptr;
    QDoubleSpinBox* m_smoothing = nullptr;
    QLabel* m_smoothingUnit = nullptr;
    QLabel* m_unitsLabel = nullptr;
    QComboBox* m_units = nullptr;
    // In the order of ReservoirInputs::Field, from Rate on.
    QVector<QLineEdit*> m_reservoir;
    QVector<QLabel*> m_reservoirLabels;
    QVector<QLabel*> m_reservoirUnits;
    QLabel* m_fitLabel = nullptr;
    QLineEdit* m_fitFrom = nullptr;
    QLineEdit* m_fitTo = nullptr;
    QLabel* m_fitUnit = nullptr;
    QPushButton* m_fitRadial = nullptr;
    bool m_buildUp = true;
};
