/*
 * Gives the export dialogs their common widgets, their list of logs and the way a file gets
 * written. A subclass calls addSourceRow(), addButtonRow() and then retranslateButtons(); logs
 * come in through addSource(). On Create it takes source() and selectedWindow(), has mayWrite()
 * clear the path and passes a task to startWriting(). That hands the task to the window's export
 * if one is set, or else runs it in an export of the dialog's own, with the controls locked until
 * finish() reports.
 */
#include "ui/ExportDialogBase.h"

#include "export/ExportTarget.h"
#include "model/DiagLog.h"
#include "model/IDataLog.h"
#include "ui/UserDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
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

// Left to QObject, the child would be deleted only after this class's members are gone. The
// pointer is null when no export of its own was started.
ExportDialogBase::~ExportDialogBase()
{
    // Its thread tells the progress through this object: it goes first.
    delete m_ownExport;
}

void ExportDialogBase::addSourceRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("sourceLayout"));
    m_sourceLabel = new QLabel(this);
    m_sourceLabel->setObjectName(QStringLiteral("sourceLabel"));
    row->addWidget(m_sourceLabel);
    m_sourceBox = new QComboBox(this);
    m_sourceBox->setObjectName(QStringLiteral("sourceChoice"));
    m_sourceBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_sourceLabel->setBuddy(m_sourceBox);
    row->addWidget(m_sourceBox, 1);
    layout->addLayout(row);
    connect(m_sourceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ExportDialogBase::showChoice);
    m_valueNote = new QLabel(this);
    m_valueNote->setObjectName(QStringLiteral("valueNote"));
    m_valueNote->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_valueNote->setWordWrap(true);
    m_valueNote->hide();
    layout->addWidget(m_valueNote);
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
    // In seconds, with three decimals so that the smallest interval, 0.001, can be entered.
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
    // Queued because progressed is emitted from the export's thread, while the bar may be touched
    // in the window's thread only.
    connect(this, &ExportDialogBase::progressed, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
}

void ExportDialogBase::retranslateButtons()
{
    m_sourceLabel->setText(tr("Log:"));
    m_create->setText(tr("Create"));
    m_cancel->setText(tr("Cancel"));
    m_visibleOnly->setText(tr("Only the visible range"));
    m_thin->setText(tr("At most one sample every"));
    m_seconds->setText(tr("seconds"));
    showValueNote();
}

// A source without a log is ignored. A gauge "A" of model "B" read from "x.dat" is listed as "A B
// — x.dat"; a part the gauge's text already contains is not repeated.
void ExportDialogBase::addSource(const LogSource& source, const QString& gauge, const ExportWindow& visible)
{
    if (!source.log)
        return;
    // The gauge's name comes from the file's name when the read named it;
    // whatever is missing from it is added, so that two logs never look alike.
    const QString file = QFileInfo(source.fileName).fileName();
    QString text = gauge;
    const QString model = source.log->deviceName();
    if (!model.isEmpty() && !text.contains(model))
        text += QStringLiteral(" ") + model;
    if (!text.contains(file))
        text += QStringLiteral(" — ") + file;
    // Appended before the box gets its item: adding the first item changes the current index, and
    // showChoice() then looks the choice up by that index.
    m_choices.append({source, visible});
    m_sourceBox->addItem(text);
    m_sourceBox->setItemData(m_sourceBox->count() - 1, QDir::toNativeSeparators(source.fileName), Qt::ToolTipRole);
    // Needed although the index change may have called it already, as the tooltip was not yet set
    // then.
    showChoice();
}

// Null while there is no log to choose. The pointer refers into m_choices, so it is not to be kept
// across addSource().
const LogSource* ExportDialogBase::source() const
{
    const int index = m_sourceBox->currentIndex();
    return index >= 0 && index < m_choices.size() ? &m_choices.at(index).source : nullptr;
}

void ExportDialogBase::showChoice()
{
    const int index = m_sourceBox->currentIndex();
    // Both ends must be known and in order; a range of a single moment, with equal ends, still
    // counts.
    const bool hasRange = index >= 0 && index < m_choices.size() && m_choices.at(index).visible.from
        && m_choices.at(index).visible.to && *m_choices.at(index).visible.from <= *m_choices.at(index).visible.to;
    m_visibleOnly->setEnabled(hasRange);
    m_sourceBox->setToolTip(m_sourceBox->itemData(index, Qt::ToolTipRole).toString());
    m_progress->setValue(0);
    showValueNote();
}

void ExportDialogBase::showValueNote()
{
    const LogSource* chosen = source();
    const bool implausible = chosen && !chosen->values.isClean();
    m_valueNote->setText(implausible ? chosen->values.note() : QString());
    m_valueNote->setVisible(implausible);
}

ExportWindow ExportDialogBase::selectedWindow() const
{
    ExportWindow window;
    // The box keeps its check mark when a log without a range is chosen, so being enabled counts
    // as well. For the same reason this is called before startWriting(), which disables the box.
    if (m_visibleOnly->isEnabled() && m_visibleOnly->isChecked()) {
        const ExportWindow& visible = m_choices.at(m_sourceBox->currentIndex()).visible;
        window.from = visible.from;
        window.to = visible.to;
    }
    if (m_thin->isChecked())
        window.every = m_every->value();
    return window;
}

// The dialogs set from outside come first; otherwise one of its own is made at the first need and
// kept.
UserDialogs& ExportDialogBase::dialogs()
{
    if (m_dialogs)
        return *m_dialogs;
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<UserDialogs>();
    return *m_ownDialogs;
}

void ExportDialogBase::setWindowExport(BackgroundExport* windowExport)
{
    m_windowExport = windowExport;
    // The bar is hidden when the window's export does the work, since the progress does not come
    // to this dialog then. It is null until addButtonRow() has run.
    if (m_progress)
        m_progress->setVisible(!windowExport);
}

void ExportDialogBase::startWriting(const QString& path, const Writing& write)
{
    m_errorLine->hide();
    if (m_windowExport) {
        const LogSource* chosen = source();
        const QString remark = chosen && !chosen->values.isClean() ? chosen->values.note() : QString();
        // A refused start leaves the dialog open with the reason. An accepted one closes it at
        // once, and exportFinished is not emitted from here.
        if (!m_windowExport->start(path, write, remark)) {
            finish(false, path, tr("another export is being written"));
            return;
        }
        m_handedOff = path;
        accept();
        return;
    }
    if (!m_ownExport) {
        m_ownExport = new BackgroundExport(this);
        // The direct connection runs the lambda in the thread that reports progress; it touches no
        // widget and just passes the number on to the queued progressed signal.
        connect(
            m_ownExport,
            &BackgroundExport::progress,
            this,
            [this](const QString&, int percent) { emit progressed(percent); },
            Qt::DirectConnection);
        connect(m_ownExport, &BackgroundExport::finished, this, [this](const BackgroundExport::Result& result) {
            // Unlocked first, because finish() closes the dialog and closeEvent() ignores that
            // while m_writing is set.
            setWriting(false);
            finish(result.written, result.path, result.error);
        });
    }
    setWriting(true);
    m_progress->setValue(0);
    m_ownExport->start(path, write);
}

void ExportDialogBase::setWriting(bool writing)
{
    m_writing = writing;
    if (writing) {
        m_frozen.clear();
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Only widgets enabled now are noted, so that unlocking does not enable one that was
            // off before, such as the interval while thinning is unchecked.
            if (child != m_progress && child->isEnabled()) {
                child->setEnabled(false);
                m_frozen << child;
            }
        }
        return;
    }
    for (QWidget* child : qAsConst(m_frozen))
        child->setEnabled(true);
    m_frozen.clear();
}

// Escape would otherwise close the dialog in the middle of a write; closeEvent() does the same for
// the window's close box.
void ExportDialogBase::reject()
{
    if (!m_writing)
        QDialog::reject();
}

void ExportDialogBase::closeEvent(QCloseEvent* event)
{
    if (m_writing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The common end of a write, also used for targets refused before anything is written. Success
// closes the dialog; failure leaves it open with the reason shown, so the operator can try again.
void ExportDialogBase::finish(bool written, const QString& path, const QString& error)
{
    if (written) {
        m_written = path;
        m_error.clear();
        m_progress->setValue(100);
        close();
        emit exportFinished(true);
        return;
    }
    m_written.clear();
    m_error = tr("%1 was not written: %2").arg(QDir::toNativeSeparators(path), error);
    DiagLog::plain(Q_FUNC_INFO) << m_error;
    m_errorLine->setText(m_error);
    m_errorLine->show();
    m_progress->setValue(0);
    emit exportFinished(false);
}

// Expects a chosen source, which the callers check first. A false result has already been reported
// through finish(), so the caller just returns.
bool ExportDialogBase::mayWrite(const QString& path)
{
    const QString refused = ExportTarget::isSource(source()->fileName, path)
        ? QObject::tr("this is the file the log was read from")
        : ExportTarget::refusal(path, true);
    if (!refused.isEmpty()) {
        finish(false, path, refused);
        return false;
    }
    if (!ExportTarget::exists(path))
        return true;
    if (dialogs().questionYes(
            this, windowTitle(), tr("%1 exists already. Replace it?").arg(QDir::toNativeSeparators(path))))
        return true;
    finish(false, path, tr("exists already"));
    return false;
}
