/*
 * A form that collects the inputs of an analysis and turns them into a PeriodAnalysis::Request.
 * The constructor builds the rows, connects them to changed(), and then has retranslate() write
 * the captions and units and applyRateMode() enable the fields of the chosen rate mode. changed()
 * carries no values: fill() reads the form when called, and stops with a message at the first
 * input it cannot use. The text of a rates file is read when the file is chosen and kept until
 * fill() passes it on.
 */
#include "ui/AnalysisInputs.h"

#include "model/DiagLog.h"
#include "model/InterfaceText.h"
#include "model/RegularFile.h"
#include "model/TranslateAtUse.h"
#include "program/AppSettings.h"
#include "ui/AnalysisUnits.h"
#include "ui/UserDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The order of the reservoir rows. FieldNames, the targets in fill() and the units in
// retranslate() are matched to it by position, so a field that is added or moved has to be so in
// all four, or a number ends up in the wrong input.
const ReservoirInputs::Field Fields[] = {ReservoirInputs::Field::Rate,
                                         ReservoirInputs::Field::FormationVolumeFactor,
                                         ReservoirInputs::Field::Viscosity,
                                         ReservoirInputs::Field::Thickness,
                                         ReservoirInputs::Field::Porosity,
                                         ReservoirInputs::Field::Compressibility,
                                         ReservoirInputs::Field::WellRadius};

const char* const FieldNames[] = {
    "rate", "formationVolumeFactor", "viscosity", "thickness", "porosity", "compressibility", "wellRadius"};

// A decimal comma is read as a point; empty is read as 0 (not given).
bool readNumber(const QLineEdit* edit, double* value)
{
    QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        *value = 0.0;
        return true;
    }
    // "1,5" becomes "1.5"; "1,234.5" becomes "1.234.5", which is refused.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

} // namespace

AnalysisInputs::AnalysisInputs(QWidget* parent)
    : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);

    m_singleRate = new QRadioButton(this);
    m_singleRate->setObjectName(QStringLiteral("singleRate"));
    // Checked before toggled is connected, so building the form does not announce a change.
    m_singleRate->setChecked(true);
    m_ratesFile = new QRadioButton(this);
    m_ratesFile->setObjectName(QStringLiteral("ratesFromFile"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_singleRate);
    modes->addButton(m_ratesFile);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_singleRate);
    modeRow->addWidget(m_ratesFile);
    modeRow->addStretch();
    form->addRow(modeRow);
    m_hours = addNumber(form, "productionHours", &m_hoursLabel, &m_hoursUnit);
    m_ratesPath = new QLineEdit(this);
    m_ratesPath->setObjectName(QStringLiteral("ratesPath"));
    m_ratesPath->setReadOnly(true);
    m_chooseRates = new QPushButton(this);
    m_chooseRates->setObjectName(QStringLiteral("chooseRates"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_ratesPath, 1);
    fileRow->addWidget(m_chooseRates);
    form->addRow(fileRow);

    m_smoothing = new QDoubleSpinBox(this);
    m_smoothing->setObjectName(QStringLiteral("smoothing"));
    m_smoothing->setRange(0.0, 2.0);
    m_smoothing->setSingleStep(0.05);
    m_smoothing->setDecimals(2);
    m_smoothing->setValue(PeriodDiagnostics::DefaultSmoothing);
    m_smoothingLabel = new QLabel(this);
    m_smoothingUnit = new QLabel(this);
    auto* smoothingRow = new QHBoxLayout;
    smoothingRow->addWidget(m_smoothing);
    smoothingRow->addWidget(m_smoothingUnit, 1);
    form->addRow(m_smoothingLabel, smoothingRow);

    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("units"));
    // Two entries without text, for retranslate() to name. Their positions carry the meaning:
    // units() reads index 1 as metric. The first entry added becomes the current one, so the form
    // starts in oilfield units.
    m_units->addItems({QString(), QString()});
    m_unitsLabel = new QLabel(this);
    form->addRow(m_unitsLabel, m_units);
    for (const char* name : FieldNames) {
        QLabel* label = nullptr;
        QLabel* unit = nullptr;
        m_reservoir << addNumber(form, name, &label, &unit);
        m_reservoirLabels << label;
        m_reservoirUnits << unit;
    }

    m_fitFrom = new QLineEdit(this);
    m_fitFrom->setObjectName(QStringLiteral("fitFrom"));
    m_fitTo = new QLineEdit(this);
    m_fitTo->setObjectName(QStringLiteral("fitTo"));
    m_fitLabel = new QLabel(this);
    m_fitUnit = new QLabel(this);
    m_fitRadial = new QPushButton(this);
    m_fitRadial->setObjectName(QStringLiteral("fitOverRadialFlow"));
    auto* fitRow = new QHBoxLayout;
    fitRow->addWidget(m_fitFrom);
    fitRow->addWidget(new QLabel(QStringLiteral("–"), this));
    fitRow->addWidget(m_fitTo);
    fitRow->addWidget(m_fitUnit);
    fitRow->addWidget(m_fitRadial);
    form->addRow(m_fitLabel, fitRow);

    // The edits are found among the children of this widget, so this has to come after the rows
    // are built; an edit created later would not be connected.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // Leaving a field unchanged asks for nothing.
            if (edit->isModified()) {
                // Pressing Return and then leaving the field finishes the editing twice; with the
                // flag cleared, the second time emits nothing.
                edit->setModified(false);
                emit changed();
            }
        });
    connect(m_smoothing, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &AnalysisInputs::changed);
    connect(m_units, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        // The unit captions depend on the chosen system, so they are written before changed() goes
        // out. The numbers stay as typed and are not converted. Setting the item texts leaves the
        // index alone, so this does not run again.
        retranslate();
        emit changed();
    });
    // The group lets one button be checked at a time, so one of them tells of a switch either way,
    // and changed() goes out once for it.
    connect(m_singleRate, &QRadioButton::toggled, this, [this] {
        applyRateMode();
        emit changed();
    });
    connect(m_chooseRates, &QPushButton::clicked, this, &AnalysisInputs::chooseRatesFile);
    connect(m_fitRadial, &QPushButton::clicked, this, [this] {
        // With both ends empty, fill() reports that no fit range is given.
        m_fitFrom->clear();
        m_fitTo->clear();
        emit changed();
    });
    retranslate();
    applyRateMode();
}

// Adds a row with an edit and hands back its caption and unit labels, still without text:
// retranslate() fills them, so rows must exist before it runs. The widgets belong to this form.
QLineEdit* AnalysisInputs::addNumber(QFormLayout* form, const char* name, QLabel** label, QLabel** unit)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    *label = new QLabel(this);
    *unit = new QLabel(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(*unit);
    form->addRow(*label, row);
    return edit;
}

ReservoirInputs::Units AnalysisInputs::units() const
{
    return m_units->currentIndex() == 1 ? ReservoirInputs::Units::Metric : ReservoirInputs::Units::Oilfield;
}

void AnalysisInputs::setBuildUp(bool buildUp)
{
    m_buildUp = buildUp;
    applyRateMode();
}

void AnalysisInputs::offerProductionHours(double hours)
{
    // Fills an empty field and leaves one with text alone, be it typed or from an earlier offer.
    // changed() is not emitted.
    if (m_hours->text().trimmed().isEmpty())
        m_hours->setText(AnalysisUnits::number(hours));
}

void AnalysisInputs::applyRateMode()
{
    const bool single = m_singleRate->isChecked();
    // The production time can be edited for a build-up with a single rate. A disabled field keeps
    // its text, and fill() still reads it in single-rate mode.
    m_hours->setEnabled(single && m_buildUp);
    m_ratesPath->setEnabled(!single);
    m_chooseRates->setEnabled(!single);
}

// Fields are written to the request as they are read, so after a false it may be partly filled and
// must not be used. Empty number fields pass as 0, except the ends of a fit range.
bool AnalysisInputs::fill(PeriodAnalysis::Request* request, QString* error) const
{
    const auto refuse = [error](const QString& field, const QLineEdit* edit) {
        *error = tr("%1 is not a number: %2").arg(field, edit->text());
        return false;
    };
    request->ratesFromFile = m_ratesFile->isChecked();
    if (request->ratesFromFile) {
        if (m_ratesPath->text().isEmpty()) {
            *error = tr("choose the rates file");
            return false;
        }
        // This is the text as it was when the file was chosen; later changes to the file are not
        // seen.
        request->ratesText = m_ratesText;
    } else if (!readNumber(m_hours, &request->productionHours)) {
        return refuse(m_hoursLabel->text(), m_hours);
    }
    request->smoothing = m_smoothing->value();
    ReservoirInputs& in = request->inputs;
    in.units = units();
    double* const targets[] = {&in.rate,
                               &in.formationVolumeFactor,
                               &in.viscosity,
                               &in.thickness,
                               &in.porosity,
                               &in.compressibility,
                               &in.wellRadius};
    for (int i = 0; i < m_reservoir.size(); ++i) {
        if (!readNumber(m_reservoir.at(i), targets[i]))
            return refuse(m_reservoirLabels.at(i)->text(), m_reservoir.at(i));
    }
    const bool fromGiven = !m_fitFrom->text().trimmed().isEmpty();
    const bool toGiven = !m_fitTo->text().trimmed().isEmpty();
    // One end is enough to count as a range, and then the other is required: readNumber() would
    // take the empty one as 0, so fromGiven and toGiven are checked too. With "5" and an empty
    // end, the second check refuses.
    request->fitRangeGiven = fromGiven || toGiven;
    if (request->fitRangeGiven) {
        if (!readNumber(m_fitFrom, &request->fitFrom) || !fromGiven)
            return refuse(m_fitLabel->text(), m_fitFrom);
        if (!readNumber(m_fitTo, &request->fitTo) || !toGiven)
            return refuse(m_fitLabel->text(), m_fitTo);
    }
    return true;
}

void AnalysisInputs::setFitRange(double fromHours, double toHours)
{
    m_fitFrom->setText(AnalysisUnits::number(fromHours));
    m_fitTo->setText(AnalysisUnits::number(toHours));
    // Text set by code does not trigger editingFinished, so the change is announced here, once for
    // both ends.
    emit changed();
}

void AnalysisInputs::chooseRatesFile()
{
    // Without dialogs to ask through, the button does nothing.
    if (!m_dialogs)
        return;
    const QString path = m_dialogs->chooseFile(
        this, tr("Rates file"), AppSettings::lastFolder(), tr("Rates (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QString reason;
    QByteArray text;
    // The file is read into a local first: when that fails, the former text and path both stay, so
    // the path shown belongs to the text that fill() hands on.
    if (!RegularFile::read(path, RegularFile::SmallFileBytes, &text, &reason)) {
        DiagLog::plain(Q_FUNC_INFO) << path << reason;
        m_dialogs->critical(
            this, trUse(InterfaceText::Error), QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason);
        return;
    }
    m_ratesText = text;
    m_ratesPath->setText(QDir::toNativeSeparators(path));
    emit changed();
}

void AnalysisInputs::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; texts set from code have to
    // be set again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AnalysisInputs::retranslate()
{
    const ReservoirInputs::Units u = units();
    m_singleRate->setText(tr("One rate"));
    m_ratesFile->setText(tr("Rates file"));
    m_hoursLabel->setText(tr("Production time"));
    m_hoursUnit->setText(AnalysisUnits::hours());
    m_ratesPath->setPlaceholderText(tr("a time and a rate on each line"));
    m_chooseRates->setText(tr("Choose..."));
    m_smoothingLabel->setText(tr("Smoothing L"));
    m_smoothingUnit->setText(tr("natural-log units of time"));
    m_unitsLabel->setText(tr("Units"));
    m_units->setItemText(0, tr("Oilfield"));
    m_units->setItemText(1, tr("Metric"));
    // One entry for each reservoir row, in the order of Fields. The porosity is a fraction in both
    // systems; thickness and well radius share the unit of length.
    const QString units[] = {AnalysisUnits::rate(u),
                             QString(),
                             AnalysisUnits::viscosity(u),
                             AnalysisUnits::length(u),
                             tr("fraction"),
                             AnalysisUnits::compressibility(u),
                             AnalysisUnits::length(u)};
    for (int i = 0; i < m_reservoir.size(); ++i) {
        m_reservoirLabels.at(i)->setText(PeriodAnalysis::fieldName(Fields[i]));
        m_reservoirUnits.at(i)->setText(units[i]);
    }
    m_fitLabel->setText(tr("Fit range"));
    m_fitUnit->setText(AnalysisUnits::hours());
    // Shown while the fit fields are empty, which is when no range is given.
    m_fitFrom->setPlaceholderText(tr("radial flow"));
    m_fitTo->setPlaceholderText(tr("radial flow"));
    m_fitRadial->setText(tr("Over radial flow"));
}
