/*
 * Keeps a running list of job outcomes as plain rows in a list widget. add() and addNotes() both
 * append a bold, time-stamped heading followed by indented lines, then scroll to the end. The rows
 * are the only store: lines() reads them back and clear() deletes them. A change of language
 * retranslates the button, while rows already added keep the text they were made with.
 */
#include "ui/JobLogPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

JobLogPanel::JobLogPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jobLogPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("jobLogList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setWordWrap(true);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("jobLogClear"));
    // Inside a dialog, Enter must not press this button and empty the log.
    m_clear->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, &JobLogPanel::clear);
    buttons->addWidget(m_clear);
    layout->addLayout(buttons);
    retranslateUi();
}

// NoJob gives an empty string. The switch has no default, so a compiler can warn when a new job
// kind isn't handled.
QString JobLogPanel::jobName(JobReport::Job job)
{
    switch (job) {
    case JobReport::Start:
        return tr("Start");
    case JobReport::Read:
        return tr("Read");
    case JobReport::Erase:
        return tr("Erase");
    case JobReport::Dump:
        return tr("Memory dump");
    case JobReport::NoJob:
        break;
    }
    return QString();
}

// A report of NoJob adds nothing, not even a heading.
void JobLogPanel::add(const JobReport& report, const QDateTime& when)
{
    if (report.job == JobReport::NoJob)
        return;
    auto* title = new QListWidgetItem(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ")
                                      + jobName(report.job));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_list->addItem(title);
    // Each gauge makes one row, its parts joined by "; ": a result with file a.dat and one warning
    // reads as the result, then "; a.dat", then "; " and the warning.
    for (const GaugeResult& gauge : report.gauges) {
        QString line = QStringLiteral("    ") + gauge.toString();
        if (!gauge.fileName.isEmpty())
            line += QStringLiteral("; ") + gauge.fileName;
        for (const QString& warning : gauge.warnings)
            line += QStringLiteral("; ") + warning;
        auto* item = new QListWidgetItem(line);
        item->setToolTip(line);
        // Only failures are red. A plain cancel keeps the normal colour, and so does a success
        // that carries warnings.
        if (gauge.isFailure() && !gauge.isPlainCancel())
            item->setForeground(Qt::darkRed);
        m_list->addItem(item);
    }
    m_list->scrollToBottom();
}

// The heading is added even when notes is empty.
void JobLogPanel::addNotes(const QString& heading, const QStringList& notes, const QDateTime& when)
{
    auto* title =
        new QListWidgetItem(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + heading);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_list->addItem(title);
    for (const QString& note : notes) {
        auto* item = new QListWidgetItem(QStringLiteral("    ") + note);
        item->setToolTip(note);
        item->setForeground(Qt::darkRed);
        m_list->addItem(item);
    }
    m_list->scrollToBottom();
}

void JobLogPanel::clear()
{
    m_list->clear();
}

// Headings are included, and gauge and note lines keep their four leading spaces.
QStringList JobLogPanel::lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines;
}

void JobLogPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void JobLogPanel::retranslateUi()
{
    m_clear->setText(tr("Clear"));
    m_clear->setToolTip(tr("Clear the job log"));
}
