/*
 * Lets the operator write the chosen log as a CSV file under a name picked in a save dialog, with
 * the path beside the log offered first. The base class supplies the widgets, the target checks
 * and the background run; the click handler settles the path and hands over the writing task.
 */
#include "ui/ExportCsvDialog.h"

#include "export/CsvWriter.h"
#include "export/ExportTarget.h"
#include "export/RowSelection.h"
#include "ui/UserDialogs.h"

#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The name the operator chose, with ".csv" added when it has no such suffix.
QString withSuffix(const QString& path)
{
    // The case is ignored, so "run.CSV" stays as it is. "run" and "run." both become "run.csv",
    // and "run.txt" becomes "run.txt.csv".
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return path;
    return path + (path.endsWith(QLatin1Char('.')) ? QStringLiteral("csv") : QStringLiteral(".csv"));
}

} // namespace

ExportCsvDialog::ExportCsvDialog(QWidget* parent)
    : ExportDialogBase(parent)
{
    setObjectName(QStringLiteral("ExportCsvDialog"));
    resize(400, 59);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    addSourceRow(layout);
    addButtonRow(layout);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(m_create, &QPushButton::clicked, this, &ExportCsvDialog::onCreateClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ExportCsvDialog::onCancelClicked);
    retranslate();
}

void ExportCsvDialog::retranslate()
{
    setWindowTitle(tr("CSV files wizard"));
    retranslateButtons();
}

void ExportCsvDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ExportDialogBase::changeEvent(event);
}

void ExportCsvDialog::onCreateClicked(bool)
{
    if (!source())
        return;
    const QString chosen = dialogs().chooseSaveFile(
        this, windowTitle(), ExportTarget::path(source()->fileName, QStringLiteral("csv")), tr("CSV files (*.csv)"));
    if (chosen.isEmpty())
        return;
    // The suffix is settled before mayWrite(), so that the checks and the question about replacing
    // concern the name really written: for "run" they look at "run.csv".
    const QString path = withSuffix(chosen);
    if (!mayWrite(path))
        return;
    const QSharedPointer<IDataLog> log = source()->log;
    const ExportWindow window = selectedWindow();
    // CSV times are UTC whatever zone the window shows.
    startWriting(path, [log, window, path](const ExportProgress::Callback& progress, QString* error) {
        return CsvWriter::write(*log, RowSelection::pick(*log, window), path, error, progress);
    });
}

void ExportCsvDialog::onCancelClicked(bool)
{
    close();
}
