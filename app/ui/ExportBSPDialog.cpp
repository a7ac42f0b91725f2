/*
 * Lets the operator write the chosen log as a BSP file whose path is derived from the log's own
 * file name, so no path is asked for. The base class supplies the rows of widgets, the checks on
 * the target and the background run; this class adds the title and the writing task.
 */
#include "ui/ExportBSPDialog.h"

#include "export/BspWriter.h"
#include "export/ExportTarget.h"
#include "export/RowSelection.h"

#include <QEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ExportBSPDialog::ExportBSPDialog(QWidget* parent)
    : ExportDialogBase(parent)
{
    setObjectName(QStringLiteral("ExportBSPDialog"));
    resize(400, 59);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    addSourceRow(layout);
    addButtonRow(layout);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(m_create, &QPushButton::clicked, this, &ExportBSPDialog::onCreateClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ExportBSPDialog::onCancelClicked);
    retranslate();
}

void ExportBSPDialog::retranslate()
{
    setWindowTitle(tr("BSP files wizard"));
    retranslateButtons();
}

void ExportBSPDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ExportDialogBase::changeEvent(event);
}

void ExportBSPDialog::onCreateClicked(bool)
{
    if (!source())
        return;
    const QString path = ExportTarget::path(source()->fileName, QStringLiteral("bsp"));
    if (!mayWrite(path))
        return;
    // The task may outlive this dialog when the window's export runs it, so it captures copies and
    // a shared pointer that keeps the log alive. The rows are picked inside the task, which keeps
    // that work off the click.
    const QSharedPointer<IDataLog> log = source()->log;
    const ExportWindow window = selectedWindow();
    const TimeZoneChoice shownZone = zone();
    startWriting(path, [log, window, shownZone, path](const ExportProgress::Callback& progress, QString* error) {
        BspWriter writer(*log);
        writer.setRows(RowSelection::pick(*log, window));
        writer.setZone(shownZone);
        writer.setProgress(progress);
        return writer.write(path, error);
    });
}

void ExportBSPDialog::onCancelClicked(bool)
{
    close();
}
