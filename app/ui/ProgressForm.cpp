/*
 * Shows a running task's title, percentage and times, and passes on the operator's wish to stop
 * it. A task begins with setTitle, which starts the clock; each setValue then moves the bar and
 * rewrites the times from the bar's value and the clock. The Cancel button's own state, enabled
 * and not hidden, is the record of whether a cancel can be asked for. Esc and the button both end
 * in requestCancel, which disables the button and emits the signal; the form neither stops the
 * task nor closes itself.
 */
#include "ui/ProgressForm.h"

#include "text/ProgressClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ProgressForm::ProgressForm(QWidget* parent)
    : QDialog(parent)
{
    // First, because the lines below work on the widgets it creates.
    setupUi();
    // No close button in the frame: closing would only hide a task that goes
    // on. A task that can stop half-way offers Cancel instead.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    // The main window is disabled while some jobs run, and this dialog with
    // it; the operator reads the progress just then, so it is not greyed.
    // Buttons are: Cancel, once pressed, shows that it has been.
    QPalette shown = palette();
    // Copies the active colour over the disabled one for text, background and bar. The button
    // roles are not in the list, so a disabled Cancel still looks disabled.
    for (const QPalette::ColorRole role : {QPalette::WindowText,
                                           QPalette::Text,
                                           QPalette::Window,
                                           QPalette::Base,
                                           QPalette::Highlight,
                                           QPalette::HighlightedText})
        shown.setColor(QPalette::Disabled, role, shown.color(QPalette::Active, role));
    setPalette(shown);
    m_perCent->setStyleSheet(
        m_perCent->styleSheet()
        + QStringLiteral("QProgressBar {border: 2px solid grey;border-radius: 5px;text-align: center;}"
                         "QProgressBar::chunk {background-color: #05B8CC;width: 2px;}"));
}

void ProgressForm::setupUi()
{
    setObjectName(QStringLiteral("ProgressForm"));
    resize(572, 111);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(5);
    m_verticalLayout->setContentsMargins(5, 5, 5, 5);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_title->setMaximumHeight(20);
    QFont font = m_title->font();
    font.setPointSize(12);
    m_title->setFont(font);
    m_title->setAlignment(Qt::AlignCenter);
    // Stands only until the first setTitle, as does the bar's 24 until the first setValue.
    m_title->setText(QStringLiteral("TextLabel"));
    m_verticalLayout->addWidget(m_title);

    m_horizontalLayout = new QHBoxLayout;
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(5);
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_perCent = new QProgressBar(this);
    m_perCent->setObjectName(QStringLiteral("per_cent"));
    m_perCent->setMinimumWidth(500);
    m_perCent->setValue(24);
    m_perCent->setAlignment(Qt::AlignCenter);
    m_horizontalLayout->addWidget(m_perCent);
    m_times = new QLabel(this);
    m_times->setObjectName(QStringLiteral("times"));
    m_horizontalLayout->addWidget(m_times);
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_verticalLayout->addLayout(m_horizontalLayout);

    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // Cancel as soon as it has the focus.
    m_cancel->setAutoDefault(false);
    m_cancel->hide();
    m_verticalLayout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressForm::requestCancel);

    // Called once the button exists, since it sets the button's text.
    retranslateUi();
}

void ProgressForm::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("ProgressForm", "Progress"));
    setToolTip(QCoreApplication::translate("ProgressForm", "ProgressDialog"));
    m_cancel->setText(QCoreApplication::translate("ProgressForm", "Cancel"));
}

// The times are put together from translated pieces, so they are rebuilt as well. The title is the
// caller's text and stays.
void ProgressForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        showTimes();
    }
    QDialog::changeEvent(event);
}

// Begins a new task: the clock restarts and the re-sent share is forgotten. The bar is left where
// it is until setValue moves it.
void ProgressForm::setTitle(const QString& title)
{
    m_title->setText(title);
    m_elapsed.start();
    m_resent = 0.0;
    showTimes();
}

void ProgressForm::retitle(const QString& title)
{
    m_title->setText(title);
}

// Enabling also undoes the greying that an earlier cancel left behind, so a form used for several
// tasks needs this call for each task that can be stopped.
void ProgressForm::setCancellable(bool cancellable)
{
    m_cancel->setEnabled(cancellable);
    m_cancel->setVisible(cancellable);
    // While the form is hidden it cannot take the keyboard; showEvent does it once it appears.
    if (cancellable && isVisible())
        takeKeyboard();
}

void ProgressForm::takeKeyboard()
{
    // The main window is disabled under it: Esc and Space reach Cancel only
    // when this window has the keyboard.
    raise();
    activateWindow();
    m_cancel->setFocus();
}

void ProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (isCancellable())
        takeKeyboard();
}

// Asks isHidden and not isVisible: a button inside a form not yet shown is not visible, but it is
// not hidden either, and showEvent and callers need the answer for it too.
bool ProgressForm::isCancellable() const
{
    return m_cancel->isEnabled() && !m_cancel->isHidden();
}

void ProgressForm::requestCancel()
{
    // Drops a second press or another Esc, so one setCancellable(true) yields at most one signal.
    if (!isCancellable())
        return;
    // Disabled before the signal goes out: a slot that calls setCancellable for a next task then
    // has the last word.
    m_cancel->setEnabled(false);
    emit cancelRequested();
}

void ProgressForm::keyPressEvent(QKeyEvent* event)
{
    // Accepted even when there is nothing to cancel; passed on, Esc would make QDialog reject and
    // hide the window.
    if (event->matches(QKeySequence::Cancel)) {
        requestCancel();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressForm::setValue(int value)
{
    // The CSV import estimates its row count and may report more than 100;
    // the bar would ignore such a value and stay behind.
    m_perCent->setValue(qBound(m_perCent->minimum(), value, m_perCent->maximum()));
    showTimes();
}

// Stored only; the label changes at the next setValue or other call of showTimes.
void ProgressForm::setResentShare(double share)
{
    m_resent = share;
}

void ProgressForm::showTimes()
{
    m_times->setText(timesText());
}

// Joins up to three parts: time spent, time left when it can be estimated, and the re-sent share
// when it is above 0.
QString ProgressForm::timesText() const
{
    // The timer is invalid until the first setTitle, and there is no time to tell before that.
    if (!m_elapsed.isValid())
        return QString();
    const qint64 elapsed = m_elapsed.elapsed();
    // A bar that has been reset reports -1, which as an unsigned number would be a huge
    // percentage; it counts as 0 here. A negative result means that no estimate is possible yet.
    const qint64 left = ProgressClock::leftMs(uint32_t(qMax(0, m_perCent->value())), elapsed);
    const QString spent = tr("%1 spent").arg(ProgressClock::clock(elapsed));
    QString text = left < 0 ? spent : tr("%1, about %2 left").arg(spent, ProgressClock::clock(left));
    // A share of 0.3 reads 30%. It is rounded to whole per cent, so 0.004 reads 0%.
    if (m_resent > 0)
        text = tr("%1, %2% re-sent").arg(text).arg(qRound(m_resent * 100));
    return text;
}

QString ProgressForm::title() const
{
    return m_title->text();
}

int ProgressForm::value() const
{
    return m_perCent->value();
}
