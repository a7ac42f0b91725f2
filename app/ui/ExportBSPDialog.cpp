#include "ui/ExportBSPDialog.h"

#include "export/BspWriter.h"
#include "export/ExportTarget.h"
#include "ui/LogSource.h"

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
    if (!source() || !source()->log)
        return;
    const QString path = ExportTarget::path(source()->fileName, QStringLiteral("bsp"));
    if (!mayWrite(path))
        return;
    BspWriter writer(*source()->log);
    writer.setRows(selectedRows());
    writer.setZone(zone());
    writer.setProgress([this](int percent) { setProgress(percent); });
    QString error;
    const bool written = writer.write(path, &error);
    finish(written, path, error);
}

void ExportBSPDialog::onCancelClicked(bool)
{
    close();
}
