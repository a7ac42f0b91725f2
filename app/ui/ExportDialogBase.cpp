#include "ui/ExportDialogBase.h"

#include "export/ExportTarget.h"
#include "model/DiagLog.h"
#include "ui/UserDialogs.h"

#include <QApplication>
#include <QDir>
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
    if (ask->questionYes(this, windowTitle(),
                         tr("%1 exists already. Replace it?").arg(QDir::toNativeSeparators(path))))
        return true;
    finish(false, path, tr("exists already"));
    return false;
}
