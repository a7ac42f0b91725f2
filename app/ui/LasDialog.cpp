#include "ui/LasDialog.h"

#include "export/ExportTarget.h"
#include "export/LasWriter.h"
#include "ui/LogSource.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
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

    const QVector<LasRow> rows = LasWriter::defaultWellRows();
    m_table = new QTableWidget(rows.size(), 3, this);
    m_table->setObjectName(QStringLiteral("ParamTableWidget"));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QFont bold = m_table->horizontalHeader()->font();
    bold.setBold(true);
    m_table->horizontalHeader()->setFont(bold);
    for (int row = 0; row < rows.size(); ++row) {
        const QString texts[3] = {rows.at(row).mnemonic, rows.at(row).value, rows.at(row).description};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            if (column != 1)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(row, column, item);
        }
    }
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

void LasDialog::retranslate()
{
    setWindowTitle(tr("LAS files wizard"));
    m_table->setHorizontalHeaderLabels({tr("Key"), tr("Value"), tr("Description")});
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

void LasDialog::create(bool)
{
    if (!source() || !source()->log)
        return;
    const QString path = ExportTarget::path(source()->fileName, QStringLiteral("LAS"));
    if (!mayWrite(path))
        return;
    storeWellValues();
    QVector<LasRow> rows;
    for (int row = 0; row < m_table->rowCount(); ++row)
        rows.append(
            {m_table->item(row, 0)->text(), QString(), m_table->item(row, 1)->text(), m_table->item(row, 2)->text()});
    LasWriter writer(*source()->log);
    writer.setRows(selectedRows());
    writer.setZone(zone());
    writer.setWellRows(rows);
    writer.setZeroCalibration(m_relativePressure->isChecked());
    writer.setProgress([this](int percent) { setProgress(percent); });
    QString error;
    const bool written = writer.write(path, &error);
    finish(written, path, error);
}

namespace {

QString wellKey(const QString& mnemonic)
{
    return QStringLiteral("las/well/") + mnemonic;
}

} // namespace

void LasDialog::restoreWellValues()
{
    const QSettings settings;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QVariant value = settings.value(wellKey(m_table->item(row, 0)->text()));
        if (value.isValid())
            m_table->item(row, 1)->setText(value.toString());
    }
}

void LasDialog::storeWellValues() const
{
    QSettings settings;
    for (int row = 0; row < m_table->rowCount(); ++row)
        settings.setValue(wellKey(m_table->item(row, 0)->text()), m_table->item(row, 1)->text());
}

void LasDialog::cancel(bool)
{
    close();
}
