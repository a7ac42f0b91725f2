/*
 * Builds the wizard that writes a log as a TAB file in a chosen pressure unit. The base class
 * supplies the log row, the button row, the check of the target and the worker thread; this class
 * adds the unit box and the writing itself. "Create" collects path, log, window, zone and unit on
 * the GUI thread, then passes startWriting() a function that works from those copies alone.
 */
#include "ui/ExportTabDialog.h"

#include "export/ExportTarget.h"
#include "export/RowSelection.h"
#include "export/TabUnit.h"
#include "export/TabWriter.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExportTabDialog::ExportTabDialog(QWidget* parent)
    : ExportDialogBase(parent)
{
    setObjectName(QStringLiteral("ExportTabDialog"));
    resize(463, 90);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    addSourceRow(layout);
    auto* unitRow = new QHBoxLayout;
    unitRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    unitRow->setContentsMargins(-1, 0, -1, -1);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unitRow->addWidget(m_label, 1);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("pressureUnit"));
    m_unit->addItems(TabUnit::names());
    unitRow->addWidget(m_unit, 5);
    layout->addLayout(unitRow);
    addButtonRow(layout);

    // Both buttons are null until addButtonRow() has run, so the connections have to come after
    // it.
    connect(m_create, &QPushButton::clicked, this, &ExportTabDialog::onCreateClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ExportTabDialog::onCancelClicked);
    retranslate();
}

void ExportTabDialog::retranslate()
{
    setWindowTitle(tr("Tab files wizard"));
    m_label->setText(tr("Pressure Units:"));
    retranslateButtons();
}

void ExportTabDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ExportDialogBase::changeEvent(event);
}

void ExportTabDialog::onCreateClicked(bool)
{
    if (!source())
        return;
    const QString path = ExportTarget::path(source()->fileName, QStringLiteral("tab"));
    if (!mayWrite(path))
        return;
    // The writing runs on a worker thread, so it gets copies taken now and reads neither the
    // widgets nor the pointer from source().
    const LogSource chosen = *source();
    const ExportWindow window = selectedWindow();
    const TimeZoneChoice shownZone = zone();
    // The index is used directly as the unit's code, so names() must keep the order of
    // TabUnit::Code. With nothing selected the index is -1, which becomes 0.
    const auto unit = TabUnit::Code(qMax(0, m_unit->currentIndex()));
    startWriting(path,
                 [chosen, window, shownZone, unit, path](const ExportProgress::Callback& progress, QString* error) {
                     TabWriter writer(*chosen.log, chosen.fileName);
                     writer.setRows(RowSelection::pick(*chosen.log, window));
                     writer.setZone(shownZone);
                     writer.setUnit(unit);
                     writer.setProgress(progress);
                     return writer.write(path, error);
                 });
}

void ExportTabDialog::onCancelClicked(bool)
{
    close();
}
