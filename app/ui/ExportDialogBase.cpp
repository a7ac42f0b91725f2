#include "ui/ExportDialogBase.h"

#include "export/ExportTarget.h"
#include "model/DiagLog.h"
#include "ui/LogSource.h"
#include "ui/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ExportDialogBase::ExportDialogBase(QWidget* parent)
    : QDialog(parent)
{
}

void ExportDialogBase::addButtonRow(QVBoxLayout* layout)
{
    m_visibleOnly = new QCheckBox(this);
    m_visibleOnly->setObjectName(QStringLiteral("onlyVisibleRange"));
    m_visibleOnly->setEnabled(false);
    layout->addWidget(m_visibleOnly);
    auto* thinRow = new QHBoxLayout;
    thinRow->setObjectName(QStringLiteral("thinningLayout"));
    m_thin = new QCheckBox(this);
    m_thin->setObjectName(QStringLiteral("thinSamples"));
    thinRow->addWidget(m_thin);
    m_every = new QDoubleSpinBox(this);
    m_every->setObjectName(QStringLiteral("thinEvery"));
    m_every->setRange(0.001, 86400.0);
    m_every->setDecimals(3);
    m_every->setValue(60.0);
    m_every->setEnabled(false);
    thinRow->addWidget(m_every);
    m_seconds = new QLabel(this);
    thinRow->addWidget(m_seconds);
    thinRow->addStretch(1);
    layout->addLayout(thinRow);
    connect(m_thin, &QCheckBox::toggled, m_every, &QWidget::setEnabled);

    m_errorLine = new QLabel(this);
    m_errorLine->setObjectName(QStringLiteral("errorLine"));
    m_errorLine->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_errorLine->setWordWrap(true);
    m_errorLine->hide();
    layout->addWidget(m_errorLine);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(5);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setValue(0);
    row->addWidget(m_progress);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_create = new QPushButton(this);
    m_create->setObjectName(QStringLiteral("createbutton"));
    row->addWidget(m_create);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelbutton"));
    row->addWidget(m_cancel);
    layout->addLayout(row);
}

void ExportDialogBase::retranslateButtons()
{
    m_create->setText(tr("Create"));
    m_cancel->setText(tr("Cancel"));
    m_visibleOnly->setText(tr("Only the visible range"));
    m_thin->setText(tr("At most one sample every"));
    m_seconds->setText(tr("seconds"));
}

void ExportDialogBase::setVisibleRange(double from, double to)
{
    m_visible.from = from;
    m_visible.to = to;
    m_visibleOnly->setEnabled(from <= to);
}

RowSelection ExportDialogBase::selectedRows() const
{
    ExportWindow window;
    if (m_visibleOnly->isEnabled() && m_visibleOnly->isChecked()) {
        window.from = m_visible.from;
        window.to = m_visible.to;
    }
    if (m_thin->isChecked())
        window.every = m_every->value();
    return RowSelection::pick(*m_source->log, window);
}

void ExportDialogBase::setProgress(int percent)
{
    m_progress->setValue(percent);
    // Exports of millions of samples take seconds: keep the bar moving.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ExportDialogBase::finish(bool written, const QString& path, const QString& error)
{
    if (written) {
        m_written = path;
        m_error.clear();
        close();
        return;
    }
    m_written.clear();
    m_error = tr("%1 was not written: %2").arg(QDir::toNativeSeparators(path), error);
    DiagLog::plain(Q_FUNC_INFO) << m_error;
    m_errorLine->setText(m_error);
    m_errorLine->show();
    m_progress->setValue(0);
}

bool ExportDialogBase::mayWrite(const QString& path)
{
    const QString refused = ExportTarget::refusal(path, true);
    if (!refused.isEmpty()) {
        finish(false, path, refused);
        return false;
    }
    if (!ExportTarget::exists(path))
        return true;
    UserDialogs fallback;
    UserDialogs* ask = m_dialogs ? m_dialogs : &fallback;
    if (ask->questionYes(this, windowTitle(), tr("%1 exists already. Replace it?").arg(QDir::toNativeSeparators(path))))
        return true;
    finish(false, path, tr("exists already"));
    return false;
}
