/*
 * Collects the well data for a LAS file and starts writing it beside the data file. The fields are
 * filled from the settings and then from the job header; create() saves them and hands copies to a
 * writing job run through the base class. Fields and well rows are matched by position, so
 * m_values must keep the order and length of LasWriter::defaultWellRows().
 */
#include "ui/LasDialog.h"

#include "export/ExportTarget.h"
#include "export/LasWriter.h"
#include "export/RowSelection.h"
#include "report/JobSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

LasDialog::LasDialog(QWidget* parent)
    : ExportDialogBase(parent)
{
    setObjectName(QStringLiteral("LasDialog"));
    resize(689, 352);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    addSourceRow(layout);

    const QVector<LasRow> rows = LasWriter::defaultWellRows();
    m_table = new QTableWidget(rows.size(), 3, this);
    m_table->setObjectName(QStringLiteral("ParamTableWidget"));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Values are typed into their fields; key and description are fixed.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = m_table->horizontalHeader()->font();
    bold.setBold(true);
    m_table->horizontalHeader()->setFont(bold);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column : {0, 2}) {
            auto* item = new QTableWidgetItem(column == 0 ? rows.at(row).mnemonic : rows.at(row).description);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(row, column, item);
        }
        // Made without a parent because setCellWidget() gives the table ownership of the field.
        auto* value = new QLineEdit;
        value->setObjectName(QStringLiteral("wellValue_") + rows.at(row).mnemonic);
        value->setAlignment(Qt::AlignCenter);
        value->setFrame(false);
        m_table->setCellWidget(row, 1, value);
        m_values << value;
    }
    // Needs every field in m_values, so it comes after the loop.
    restoreWellValues();
    layout->addWidget(m_table);

    m_splitCyclo = new QCheckBox(this);
    m_splitCyclo->setObjectName(QStringLiteral("flag_split_cyclo"));
    layout->addWidget(m_splitCyclo);
    m_splitCyclo->hide();
    m_relativePressure = new QCheckBox(this);
    m_relativePressure->setObjectName(QStringLiteral("flag_relative_pressure"));
    layout->addWidget(m_relativePressure);
    addButtonRow(layout);

    connect(m_create, &QPushButton::clicked, this, &LasDialog::create);
    connect(m_cancel, &QPushButton::clicked, this, &LasDialog::cancel);
    retranslate();
}

// Also called at the end of the constructor, once all the widgets it writes to exist. The examples
// are placeholders, so their translation never becomes a value.
void LasDialog::retranslate()
{
    setWindowTitle(tr("LAS files wizard"));
    m_table->setHorizontalHeaderLabels({tr("Key"), tr("Value"), tr("Description")});
    const QVector<LasRow> rows = LasWriter::defaultWellRows();
    for (int row = 0; row < rows.size(); ++row)
        m_values.at(row)->setPlaceholderText(tr(rows.at(row).example.toUtf8().constData()));
    m_splitCyclo->setText(tr("Split on the basis of cyclogramm"));
    m_relativePressure->setText(tr("Zero calibration"));
    retranslateButtons();
}

void LasDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ExportDialogBase::changeEvent(event);
}

// Does nothing without an open source or when mayWrite() refuses the path. The well values are
// saved only after both checks, but before the writing starts, so a failed write doesn't lose what
// was typed.
void LasDialog::create(bool)
{
    if (!source())
        return;
    const QString path = ExportTarget::path(source()->fileName, QStringLiteral("LAS"));
    if (!mayWrite(path))
        return;
    storeWellValues();
    // Every row's value is replaced by the trimmed field text, an empty field included, so no
    // default value reaches the file.
    QVector<LasRow> rows = LasWriter::defaultWellRows();
    for (int row = 0; row < rows.size(); ++row)
        rows[row].value = m_values.at(row)->text().trimmed();
    // Everything the job needs is read from the widgets here and captured by value. The shared
    // pointer keeps the log alive until the job is done, even if another file is opened meanwhile,
    // and the lambda touches no widget.
    const QSharedPointer<IDataLog> log = source()->log;
    const ExportWindow window = selectedWindow();
    const TimeZoneChoice shownZone = zone();
    const bool zeroCalibration = m_relativePressure->isChecked();
    startWriting(path,
                 [log, window, shownZone, rows, zeroCalibration, path](const ExportProgress::Callback& progress,
                                                                       QString* error) {
                     LasWriter writer(*log);
                     writer.setRows(RowSelection::pick(*log, window));
                     writer.setZone(shownZone);
                     writer.setWellRows(rows);
                     writer.setZeroCalibration(zeroCalibration);
                     writer.setProgress(progress);
                     return writer.write(path, error);
                 });
}

namespace {

// The settings key of one well row: mnemonic "WELL" gives "las/well/WELL".
QString wellKey(const QString& mnemonic)
{
    return QStringLiteral("las/well/") + mnemonic;
}

} // namespace

// The settings come first and the job header second, so a header value replaces the one saved at
// the last export. A key that was never saved reads as an empty string and leaves its field empty.
void LasDialog::restoreWellValues()
{
    const QSettings settings;
    const QVector<LasRow> rows = LasWriter::defaultWellRows();
    for (int row = 0; row < rows.size(); ++row) {
        const QString value = settings.value(wellKey(rows.at(row).mnemonic)).toString();
        // Earlier versions offered the examples as values and kept them as
        // if typed: such a value is no fact about the well.
        if (value != rows.at(row).example)
            m_values.at(row)->setText(value);
    }
    // The job header, typed once per job, names the well for every export.
    const QVector<LasRow> job = JobSettings::load().toLasRows();
    // A header row counts only when it has the same mnemonic at the same position. An empty header
    // value leaves the saved one in place, and the loop stops at the shorter list.
    for (int row = 0; row < rows.size() && row < job.size(); ++row) {
        if (job.at(row).mnemonic == rows.at(row).mnemonic && !job.at(row).value.isEmpty())
            m_values.at(row)->setText(job.at(row).value);
    }
}

// Empty fields are stored too, so a value the operator cleared doesn't come back from the settings
// next time.
void LasDialog::storeWellValues() const
{
    QSettings settings;
    const QVector<LasRow> rows = LasWriter::defaultWellRows();
    for (int row = 0; row < rows.size(); ++row)
        settings.setValue(wellKey(rows.at(row).mnemonic), m_values.at(row)->text().trimmed());
}

void LasDialog::cancel(bool)
{
    close();
}
