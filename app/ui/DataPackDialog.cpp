/*
 * Collects a job header, a choice of logs, a folder and a pressure unit, and has a DataPack make a
 * zip from them on a pool thread. The constructor builds the widgets without text, setJob() fills
 * the form from the settings and retranslate() words it; job() is the way back from form to
 * header. makePack() checks the input, sets m_pack and starts the work; onProgress() and
 * onFinished() bring the news back to the window's thread. A set m_pack is what "running" means:
 * it blocks a second start, turns Close into Cancel, and is cleared in onFinished().
 */
#include "ui/DataPackDialog.h"

#include "analysis/PressureUnit.h"
#include "gauges/ToolManager.h"
#include "report/JobSettings.h"
#include "ui/UserDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Read in the constructor and written by makePack() once its input is accepted, so a folder merely
// typed or browsed to is not remembered.
const char* const FolderKey = "report/folder";
const char* const UnitKey = "report/pressureUnit";

// The form's fields, in the order shown.
enum Field {
    // The values index m_fields, FieldNames and the labels in retranslate() alike; a new field
    // goes to the same position in all of them.
    Company,
    Well,
    FieldName,
    Location,
    ServiceCompany,
    Engineer,
    JobStart,
    JobEnd,
    ShutIn,
    // Goes with the "to" entry of FieldNames and with analysis.to in the header.
    PeriodEnd,
    ProductionHours,
    // Stays last: it sizes the arrays and ends the loops over the fields.
    FieldCount
};

// Used for object names, as in "job_company", and not shown to the operator. An array one name
// short would still compile, with a null pointer at its end.
const char* const FieldNames[FieldCount] = {"company",
                                            "well",
                                            "field",
                                            "location",
                                            "serviceCompany",
                                            "engineer",
                                            "jobStart",
                                            "jobEnd",
                                            "shutIn",
                                            "to",
                                            "productionHours"};

// The unit as the operator reads it, in the language chosen.
QString unitName(PressureUnit::Unit unit)
{
    switch (unit) {
    case PressureUnit::MegaPascal:
        return DataPackDialog::tr("MPa");
    case PressureUnit::KiloPascal:
        return DataPackDialog::tr("kPa");
    case PressureUnit::Bar:
        return DataPackDialog::tr("bar");
    case PressureUnit::Atmosphere:
        return DataPackDialog::tr("atm");
    case PressureUnit::KgfPerCm2:
        return DataPackDialog::tr("kgf/cm²");
    // These two leave the switch and take the untranslated name that PressureUnit gives them, the
    // same one the settings store.
    case PressureUnit::Psi:
    case PressureUnit::Pascal:
        break;
    }
    return PressureUnit::name(unit);
}

} // namespace

DataPackDialog::DataPackDialog(const QVector<Log>& logs, const TimeZoneChoice& zone, UserDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_zone(zone)
{
    // Texts are left empty throughout the constructor; retranslate() at its end needs all the
    // widgets to exist.
    setObjectName(QStringLiteral("dataPack"));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    for (int i = 0; i < FieldCount; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("job_") + QLatin1String(FieldNames[i]));
        field->setMinimumWidth(320);
        // A label of its own now: the form makes none for empty text, and
        // retranslate() names each field through it.
        m_form->addRow(new QLabel(this), field);
        // Appended in enum order, which is what makes m_fields.at(Well) the right line.
        m_fields << field;
    }
    layout->addLayout(m_form);
    auto* jobButtons = new QHBoxLayout;
    m_load = new QPushButton(this);
    m_load->setObjectName(QStringLiteral("loadJob"));
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("saveJob"));
    jobButtons->addWidget(m_load);
    jobButtons->addWidget(m_save);
    jobButtons->addStretch(1);
    layout->addLayout(jobButtons);

    m_logsLabel = new QLabel(this);
    layout->addWidget(m_logsLabel);
    m_logs = new QListWidget(this);
    m_logs->setObjectName(QStringLiteral("packLogs"));
    for (const Log& log : logs) {
        auto* item = new QListWidgetItem(log.label, m_logs);
        // checkedFiles() reads the path from here, so the label can be worded freely.
        item->setData(Qt::UserRole, log.fileName);
        item->setToolTip(QDir::toNativeSeparators(log.fileName));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(m_logs);

    auto* output = new QFormLayout;
    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(QSettings().value(QLatin1String(FolderKey)).toString(), this);
    m_folder->setObjectName(QStringLiteral("packFolder"));
    m_browse = new QPushButton(this);
    m_browse->setObjectName(QStringLiteral("browseFolder"));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    m_folderLabel = new QLabel(this);
    output->addRow(m_folderLabel, folderRow);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("packUnit"));
    // Psi is what stays selected unless fromName() sets another unit from the stored name.
    PressureUnit::Unit kept = PressureUnit::Psi;
    PressureUnit::fromName(QSettings().value(QLatin1String(UnitKey)).toString(), &kept);
    for (const QString& name : PressureUnit::names()) {
        PressureUnit::Unit unit = PressureUnit::Psi;
        PressureUnit::fromName(name, &unit);
        // The unit travels as item data and the text comes later from unitName(); a change of
        // language thus leaves the selection alone.
        m_unit->addItem(QString(), int(unit));
        if (unit == kept)
            m_unit->setCurrentIndex(m_unit->count() - 1);
    }
    m_unitLabel = new QLabel(this);
    output->addRow(m_unitLabel, m_unit);
    layout->addLayout(output);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("packProgress"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    layout->addWidget(m_progress);
    m_step = new QLabel(this);
    m_step->hide();
    layout->addWidget(m_step);
    m_outcome = new QLabel(this);
    m_outcome->setObjectName(QStringLiteral("packOutcome"));
    m_outcome->setWordWrap(true);
    // Lets the operator copy the zip's path or the reason for a failure.
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_outcome->hide();
    layout->addWidget(m_outcome);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role makes the button box emit neither accepted nor rejected for this button, so
    // a click starts the pack without closing the dialog.
    m_make = m_buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_make->setObjectName(QStringLiteral("makePack"));
    m_make->setDefault(true);
    layout->addWidget(m_buttons);

    connect(m_make, &QPushButton::clicked, this, &DataPackDialog::makePack);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &DataPackDialog::reject);
    connect(m_load, &QPushButton::clicked, this, &DataPackDialog::loadJob);
    connect(m_save, &QPushButton::clicked, this, &DataPackDialog::saveJob);
    connect(m_browse, &QPushButton::clicked, this, &DataPackDialog::chooseFolder);
    // Connected once, before any future is set, so a run that ends at once is still noticed; the
    // watcher serves one run after another.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &DataPackDialog::onFinished);
    setJob(JobSettings::load());
    retranslate();
}

DataPackDialog::~DataPackDialog()
{
    // The pack writes into files the dialog no longer watches: it is
    // stopped and waited for, so nothing is left half made.
    if (m_pack) {
        // Cancelling comes before waiting, or closing would block the window's thread for the rest
        // of the pack.
        m_pack->cancel();
        m_watcher.waitForFinished();
    }
}

// Runs at the end of construction and again on each language change; it touches texts only, so
// what was typed, checked or selected stays.
void DataPackDialog::retranslate()
{
    setWindowTitle(tr("Data pack"));
    // In the order of the Field enum, as the loop below pairs them by index.
    const QString labels[FieldCount] = {tr("Company:"),
                                        tr("Well:"),
                                        tr("Field:"),
                                        tr("Location:"),
                                        tr("Service company:"),
                                        tr("Engineer:"),
                                        tr("Job start:"),
                                        tr("Job end:"),
                                        tr("Shut-in to analyse:"),
                                        tr("Period end:"),
                                        tr("Production hours:")};
    for (int i = 0; i < FieldCount; ++i) {
        if (auto* label = qobject_cast<QLabel*>(m_form->labelForField(m_fields.at(i))))
            label->setText(labels[i]);
    }
    m_fields.at(JobStart)->setPlaceholderText(tr("YYYY-MM-DD"));
    m_fields.at(JobEnd)->setPlaceholderText(tr("YYYY-MM-DD"));
    m_fields.at(ShutIn)->setPlaceholderText(tr("ISO 8601, or hours after the first sample as 12.5h"));
    m_fields.at(PeriodEnd)->setPlaceholderText(tr("the last sample"));
    m_fields.at(ProductionHours)->setPlaceholderText(tr("hours of flow before the shut-in"));
    m_load->setText(tr("Load job file..."));
    m_save->setText(tr("Save job file..."));
    m_logsLabel->setText(tr("Logs to pack:"));
    m_folderLabel->setText(tr("Folder:"));
    m_browse->setText(tr("Browse..."));
    m_unitLabel->setText(tr("Report pressures in:"));
    for (int i = 0; i < m_unit->count(); ++i)
        m_unit->setItemText(i, unitName(PressureUnit::Unit(m_unit->itemData(i).toInt())));
    m_make->setText(tr("Make pack"));
}

void DataPackDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Fills header through JobHeader::fromJson(); a field refused before that leaves header untouched
// and puts the reason in error, which must not be null. Texts are trimmed, so a field of blanks
// counts as empty.
bool DataPackDialog::job(JobHeader* header, QString* error) const
{
    const auto text = [this](int field) { return m_fields.at(field)->text().trimmed(); };
    JobHeader form;
    form.company = text(Company);
    form.well = text(Well);
    form.field = text(FieldName);
    form.location = text(Location);
    form.serviceCompany = text(ServiceCompany);
    form.engineer = text(Engineer);
    for (const int field : {JobStart, JobEnd}) {
        // An empty date is allowed and leaves the header's date invalid, which setJob() shows as
        // an empty field again.
        if (text(field).isEmpty())
            continue;
        const QDate date = QDate::fromString(text(field), Qt::ISODate);
        // Catches both wrong notation and days that do not exist, such as 2023-02-30.
        if (!date.isValid()) {
            *error = tr("%1 is no date: write it as YYYY-MM-DD").arg(text(field));
            return false;
        }
        (field == JobStart ? form.jobStart : form.jobEnd) = date;
    }
    // Taken as typed and not interpreted here, since it may be a time or an offset such as 12.5h.
    form.analysis.shutIn = text(ShutIn);
    form.analysis.to = text(PeriodEnd);
    if (!text(ProductionHours).isEmpty()) {
        bool number = false;
        // The operator's locale is tried first, then the plain notation with a decimal point. With
        // a decimal comma in the locale, "12,5" is read here, while the "12.5" that setJob()
        // writes is left to the second attempt.
        form.analysis.productionHours = QLocale().toDouble(text(ProductionHours), &number);
        if (!number)
            form.analysis.productionHours = text(ProductionHours).toDouble(&number);
        if (!number) {
            *error = tr("%1 is no number of hours").arg(text(ProductionHours));
            return false;
        }
    }
    // The text of the hours is tested rather than their value, so a typed 0 without a shut-in is
    // refused too.
    if (!form.hasAnalysis() && (!form.analysis.to.isEmpty() || !text(ProductionHours).isEmpty())) {
        *error = tr("A period to analyse needs its shut-in time");
        return false;
    }
    // The same checks as a job file's.
    return JobHeader::fromJson(QJsonDocument(form.toJson()).toJson(), header, error);
}

// The reverse of job(): it overwrites the whole form, emptying the fields the header has nothing
// for.
void DataPackDialog::setJob(const JobHeader& header)
{
    m_fields.at(Company)->setText(header.company);
    m_fields.at(Well)->setText(header.well);
    m_fields.at(FieldName)->setText(header.field);
    m_fields.at(Location)->setText(header.location);
    m_fields.at(ServiceCompany)->setText(header.serviceCompany);
    m_fields.at(Engineer)->setText(header.engineer);
    m_fields.at(JobStart)->setText(header.jobStart.isValid() ? header.jobStart.toString(Qt::ISODate) : QString());
    m_fields.at(JobEnd)->setText(header.jobEnd.isValid() ? header.jobEnd.toString(Qt::ISODate) : QString());
    m_fields.at(ShutIn)->setText(header.analysis.shutIn);
    m_fields.at(PeriodEnd)->setText(header.analysis.to);
    // Without an analysis the hours must stay empty, or job() would refuse the form for hours that
    // lack a shut-in. Ten significant digits in the 'g' format show 12.5 as "12.5", with no
    // trailing zeros.
    m_fields.at(ProductionHours)
        ->setText(header.hasAnalysis() ? QString::number(header.analysis.productionHours, 'g', 10) : QString());
}

// The paths of the checked logs in list order; empty when none is checked, which makePack()
// refuses.
QStringList DataPackDialog::checkedFiles() const
{
    QStringList files;
    for (int i = 0; i < m_logs->count(); ++i) {
        if (m_logs->item(i)->checkState() == Qt::Checked)
            files << m_logs->item(i)->data(Qt::UserRole).toString();
    }
    return files;
}

QString DataPackDialog::folder() const
{
    return m_folder->text().trimmed();
}

void DataPackDialog::setFolder(const QString& folder)
{
    m_folder->setText(folder);
}

QString DataPackDialog::outcome() const
{
    return m_outcome->text();
}

void DataPackDialog::showOutcome(const QString& text, bool failed)
{
    m_outcome->setText(text);
    // The empty style sheet takes back the red of an earlier failure, as the same label serves all
    // outcomes.
    m_outcome->setStyleSheet(failed ? QStringLiteral("color: darkred") : QString());
    m_outcome->show();
}

void DataPackDialog::chooseFolder()
{
    const QString chosen = m_dialogs.chooseFolder(this, tr("Folder for the data pack"), folder());
    // An empty answer means nothing was chosen, and the folder already entered is kept.
    if (!chosen.isEmpty())
        setFolder(chosen);
}

void DataPackDialog::loadJob()
{
    const QString path = m_dialogs.chooseFile(this, tr("Load job file"), folder(), tr("Job files (*.json)"));
    if (path.isEmpty())
        return;
    // Read into a local header first, so a file that fails to load leaves the form and the
    // settings as they were.
    JobHeader header;
    QString error;
    if (!JobHeader::read(path, &header, &error)) {
        showOutcome(tr("The job file is not loaded: %1").arg(error), true);
        return;
    }
    setJob(header);
    JobSettings::save(header);
    showOutcome(tr("Job loaded from %1").arg(QDir::toNativeSeparators(path)), false);
}

void DataPackDialog::saveJob()
{
    JobHeader header;
    QString error;
    // The form is checked before a path is asked for, so the operator does not pick a file for a
    // job that cannot be saved.
    if (!job(&header, &error)) {
        showOutcome(error, true);
        return;
    }
    const QString path = m_dialogs.chooseSaveFile(this, tr("Save job file"), folder(), tr("Job files (*.json)"));
    if (path.isEmpty())
        return;
    if (!header.write(path, &error)) {
        showOutcome(tr("The job file is not saved: %1").arg(error), true);
        return;
    }
    // The settings follow only once the file is written.
    JobSettings::save(header);
    showOutcome(tr("Job saved to %1").arg(QDir::toNativeSeparators(path)), false);
}

// Locks the input for the length of a run. The Close button is left out of the list because it
// becomes Cancel, and reject() acts on it accordingly.
void DataPackDialog::setRunning(bool running)
{
    for (QLineEdit* field : qAsConst(m_fields))
        field->setEnabled(!running);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_logs, m_folder, m_browse, m_unit, m_load, m_save, m_make})
        widget->setEnabled(!running);
    m_progress->setVisible(running);
    m_step->setVisible(running);
    m_buttons->button(QDialogButtonBox::Close)->setText(running ? tr("Cancel") : tr("Close"));
}

void DataPackDialog::makePack()
{
    // Disabling the button is not enough, as this is a public slot that other code can call during
    // a run.
    if (isRunning())
        return;
    DataPack::Request request;
    QString error;
    if (!job(&request.job, &error)) {
        showOutcome(error, true);
        return;
    }
    request.files = checkedFiles();
    request.folder = folder();
    request.zone = m_zone;
    request.unit = PressureUnit::Unit(m_unit->currentData().toInt());
    if (request.files.isEmpty()) {
        showOutcome(tr("Check at least one log to pack"), true);
        return;
    }
    if (request.folder.isEmpty()) {
        showOutcome(tr("Choose the folder the pack goes to"), true);
        return;
    }
    // Kept before the work starts, so the form, folder and unit are remembered even when the pack
    // fails or is cancelled.
    JobSettings::save(request.job);
    QSettings settings;
    settings.setValue(QLatin1String(FolderKey), request.folder);
    settings.setValue(QLatin1String(UnitKey), PressureUnit::name(request.unit));

    // A new DataPack for each run, so a cancel asked of the last one does not carry over. From
    // here on isRunning() is true.
    m_pack = std::make_shared<DataPack>();
    // The dialog lives in the window's thread, so a progress signal emitted from the pool thread
    // is queued and the widgets are touched in their own thread.
    connect(m_pack.get(), &DataPack::progress, this, &DataPackDialog::onProgress);
    m_progress->setValue(0);
    m_outcome->hide();
    setRunning(true);
    // The task holds its own share of the pack and copies of the request and the directory; it
    // captures nothing of the dialog.
    const std::shared_ptr<DataPack> pack = m_pack;
    const QString components = ToolManager::Options::standard().componentsDir;
    m_watcher.setFuture(QtConcurrent::run([pack, request, components] {
        // The window's tool manager belongs to its thread: the pack opens
        // its files through one of its own.
        ToolManager tools(ToolManager::Options::filesOnly(components));
        Outcome outcome;
        outcome.made = pack->make(tools, request, &outcome.result, &outcome.error);
        return outcome;
    }));
}

void DataPackDialog::onProgress(int percent, const QString& step)
{
    m_progress->setValue(percent);
    m_step->setText(step);
}

void DataPackDialog::onFinished()
{
    const Outcome outcome = m_watcher.result();
    // Cleared before the controls are unlocked and packFinished is emitted, so a receiver of that
    // signal finds isRunning() false and may start the next pack.
    m_pack.reset();
    setRunning(false);
    QString text;
    if (outcome.made) {
        text = tr("The data pack is %1").arg(QDir::toNativeSeparators(outcome.result.path));
        if (!outcome.result.takenName.isEmpty())
            text += QLatin1Char('\n') + tr("(%1 exists and is left as it is)").arg(outcome.result.takenName);
    } else {
        text = tr("No data pack written: %1").arg(outcome.error);
    }
    // Warnings are added to either outcome, one to a line.
    for (const QString& warning : outcome.result.warnings)
        text += QLatin1Char('\n') + warning;
    showOutcome(text, !outcome.made);
    // Sent last, when the dialog already shows the result; the path is empty on failure.
    emit packFinished(outcome.made ? outcome.result.path : QString(), outcome.error);
}

// The Close button, the Escape key and the window's close box all end up here.
void DataPackDialog::reject()
{
    // Close while a pack is made: stop it; the dialog stays to say so.
    if (isRunning()) {
        // This only asks for the stop. m_pack stays set until onFinished() runs, which then
        // reports the outcome and makes Close work again.
        m_pack->cancel();
        return;
    }
    QDialog::reject();
}
