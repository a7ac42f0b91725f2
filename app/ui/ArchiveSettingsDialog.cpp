/*
 * Edits the archive settings and saves them on OK. The constructor fills the fields from the
 * settings given, settings() reads them back and problem() judges the location typed. accept()
 * joins the two: it saves when problem() finds nothing, and otherwise keeps the dialog open with
 * the reason shown. Cancel closes without saving.
 */
#include "ui/ArchiveSettingsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

ArchiveSettingsDialog::ArchiveSettingsDialog(const ArchiveSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("archiveSettings"));
    auto* layout = new QVBoxLayout(this);
    m_enabled = new QCheckBox(this);
    m_enabled->setObjectName(QStringLiteral("archiveEnabled"));
    m_enabled->setChecked(settings.enabled);
    layout->addWidget(m_enabled);
    auto* form = new QFormLayout;
    m_locationLabel = new QLabel(this);
    m_location = new QLineEdit(settings.location, this);
    m_location->setObjectName(QStringLiteral("archiveLocation"));
    m_location->setMinimumWidth(420);
    m_locationLabel->setBuddy(m_location);
    form->addRow(m_locationLabel, m_location);
    m_locationHint = new QLabel(this);
    m_locationHint->setWordWrap(true);
    form->addRow(QString(), m_locationHint);
    m_passwordNote = new QLabel(this);
    m_passwordNote->setWordWrap(true);
    form->addRow(QString(), m_passwordNote);
    m_monthsLabel = new QLabel(this);
    m_months = new QSpinBox(this);
    m_months->setObjectName(QStringLiteral("calibrationMonths"));
    // The range is set before the value, so a stored number outside it is pulled to the nearer
    // end: 0 would be shown as 1, and 300 as 240.
    m_months->setRange(1, 240);
    m_months->setValue(settings.calibrationMonths);
    m_monthsLabel->setBuddy(m_months);
    form->addRow(m_monthsLabel, m_months);
    layout->addLayout(form);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("archiveProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: darkred"));
    m_problem->hide();
    layout->addWidget(m_problem);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ArchiveSettingsDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    // The box was checked before this connection existed, so the first state of the field has to
    // be set by hand in the next line.
    connect(m_enabled, &QCheckBox::toggled, m_location, &QWidget::setEnabled);
    m_location->setEnabled(settings.enabled);
    retranslateUi();
}

// The location is returned even while archiving is off, as a greyed field keeps its text; it is
// there again when archiving is switched back on.
ArchiveSettings ArchiveSettingsDialog::settings() const
{
    ArchiveSettings chosen;
    chosen.location = m_location->text().trimmed();
    chosen.enabled = m_enabled->isChecked();
    chosen.calibrationMonths = m_months->value();
    return chosen;
}

// An empty location is accepted, and a typed one is checked even while archiving is off. The
// password is looked for only in a location that could be parsed.
QString ArchiveSettingsDialog::problem() const
{
    const QString text = m_location->text().trimmed();
    if (text.isEmpty())
        return QString();
    QString error;
    const ArchiveLocation location = ArchiveLocation::parse(text, &error);
    if (!location.isValid())
        return tr("Not an archive location: %1").arg(error);
    if (location.hasPassword())
        return tr("Leave the password out of the location: it is read from ~/.pgpass or PGPASSWORD.");
    return QString();
}

// Text and visibility are set on both ways through, so an earlier refusal disappears once the
// location is accepted. Returning before QDialog::accept() is what keeps the dialog open.
void ArchiveSettingsDialog::accept()
{
    const QString why = problem();
    m_problem->setText(why);
    m_problem->setVisible(!why.isEmpty());
    if (!why.isEmpty())
        return;
    settings().save();
    QDialog::accept();
}

void ArchiveSettingsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void ArchiveSettingsDialog::retranslateUi()
{
    setWindowTitle(tr("Archive"));
    m_enabled->setText(tr("Keep every read and dump in the archive"));
    m_locationLabel->setText(tr("Location:"));
    m_location->setPlaceholderText(ArchiveLocation::standardSqlitePath());
    m_locationHint->setText(
        tr("A file, sqlite:FILE or postgresql://user@host/database. Empty: $VANDREL_ARCHIVE, "
           "else the file shown."));
    m_passwordNote->setText(
        tr("A PostgreSQL password is never stored here: it comes from ~/.pgpass or "
           "PGPASSWORD."));
    m_monthsLabel->setText(tr("Warn before a start when the calibration is older than:"));
    m_months->setSuffix(tr(" months"));
    // Just the finished text was kept, so the reason is worked out again in the new language.
    if (m_problem->isVisible())
        m_problem->setText(problem());
}
