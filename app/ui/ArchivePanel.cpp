/*
 * Searches the archive by serial number, well and dates, lists the runs found, opens one of them
 * and checks the archived files. A search goes from search() to startSearch(), which asks the
 * archive on a pool thread, and its answer comes back to the GUI thread in showListing(); a check
 * takes the same way through verify() and showVerification(). m_request ties an answer to the
 * filter and location it was asked for, so that a late one is dropped. Table rows and m_runs keep
 * the same order, and a row number indexes both.
 */
#include "ui/ArchivePanel.h"

#include "model/DiagLog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The values are the table's column numbers: the list of cells in showListing() and the labels in
// retranslateUi() must keep this order. ColumnCount stays last, as it sizes the table and bounds
// the loops over cells.
enum Column { ReadAt, Model, Serial, Well, Pages, ClockOffset, Path, ColumnCount };

} // namespace

ArchivePanel::ArchivePanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("archivePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* filters = new QHBoxLayout;
    m_serial = new QLineEdit(this);
    m_serial->setObjectName(QStringLiteral("archiveSerial"));
    m_serial->setClearButtonEnabled(true);
    m_well = new QLineEdit(this);
    m_well->setObjectName(QStringLiteral("archiveWell"));
    m_well->setClearButtonEnabled(true);
    m_fromOn = new QCheckBox(this);
    m_fromOn->setObjectName(QStringLiteral("archiveFromOn"));
    m_from = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    m_from->setObjectName(QStringLiteral("archiveFrom"));
    m_toOn = new QCheckBox(this);
    m_toOn->setObjectName(QStringLiteral("archiveToOn"));
    m_to = new QDateEdit(QDate::currentDate(), this);
    m_to->setObjectName(QStringLiteral("archiveTo"));
    // Both date fields start greyed to match their unchecked boxes; the connections that follow
    // enable each with its own box.
    for (QDateEdit* date : {m_from, m_to}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setEnabled(false);
    }
    connect(m_fromOn, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_toOn, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    m_search = new QPushButton(this);
    m_search->setObjectName(QStringLiteral("archiveSearch"));
    m_search->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, &ArchivePanel::search);
    for (QLineEdit* edit : {m_serial, m_well})
        connect(edit, &QLineEdit::returnPressed, this, &ArchivePanel::search);
    // Two short rows rather than one long one: the dock may share its side
    // of the window with the plot.
    auto* dates = new QHBoxLayout;
    filters->addWidget(m_serial, 1);
    filters->addWidget(m_well, 1);
    filters->addWidget(m_search);
    dates->addWidget(m_fromOn);
    dates->addWidget(m_from);
    dates->addWidget(m_toOn);
    dates->addWidget(m_to);
    dates->addStretch();
    layout->addLayout(filters);
    layout->addLayout(dates);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("archiveRuns"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // The row and column of the double click are dropped: openSelected() reads the current row,
    // which the click has already set.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &ArchivePanel::openSelected);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ArchivePanel::updateButtons);
    layout->addWidget(m_table, 1);

    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("archiveStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(m_status, 1);
    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("archiveOpen"));
    m_open->setAutoDefault(false);
    connect(m_open, &QPushButton::clicked, this, &ArchivePanel::openSelected);
    m_verify = new QPushButton(this);
    m_verify->setObjectName(QStringLiteral("archiveVerify"));
    m_verify->setAutoDefault(false);
    connect(m_verify, &QPushButton::clicked, this, &ArchivePanel::verify);
    bottom->addWidget(m_open);
    bottom->addWidget(m_verify);
    layout->addLayout(bottom);

    // finished() is delivered on the panel's thread, so both handlers may touch the widgets.
    // Connected here, before a future is set, no end can be missed.
    connect(&m_listing, &QFutureWatcher<Listing>::finished, this, &ArchivePanel::showListing);
    connect(&m_verification, &QFutureWatcher<Verification>::finished, this, &ArchivePanel::showVerification);
    retranslateUi();
    updateButtons();
}

// Switches to another archive and empties the table. Counting m_request up makes a listing still
// under way for the old location stale, so it cannot fill the table afterwards. An error given
// takes precedence over the message that archiving is off. No search starts here.
void ArchivePanel::setLocation(const ArchiveLocation& location, const QString& error)
{
    m_location = location;
    ++m_request;
    m_runs.clear();
    m_table->setRowCount(0);
    if (!error.isEmpty())
        showStatus([error] { return tr("The archive location is wrong: %1").arg(error); }, true);
    else if (!location.isValid())
        showStatus([] { return tr("Archiving is off (Settings › Archive)."); }, false);
    else
        showStatus([shown = location.shown()] { return shown; }, false);
    updateButtons();
}

// A date counts when its box is checked; otherwise that end of the range stays as ArchiveFilter
// makes it.
ArchiveFilter ArchivePanel::filter() const
{
    ArchiveFilter filter;
    filter.serial = m_serial->text().trimmed();
    filter.well = m_well->text().trimmed();
    if (m_fromOn->isChecked())
        filter.from = QDateTime(m_from->date(), QTime(0, 0));
    // The last second of the day, so that the day chosen is included: the same date in both fields
    // covers that day from 00:00:00 to 23:59:59 local time.
    if (m_toOn->isChecked())
        filter.to = QDateTime(m_to->date(), QTime(23, 59, 59));
    return filter;
}

QString ArchivePanel::statusText() const
{
    return m_status->text();
}

// One listing runs at a time, and requests made meanwhile merge into one. If request 4 is running
// and two more clicks count up to 6, listing 4 arrives as stale and a single new search starts as
// request 6, with the filter the fields show by then.
void ArchivePanel::search()
{
    if (!m_location.isValid())
        return;
    ++m_request;
    showStatus([] { return tr("Searching…"); }, false);
    if (m_listing.isRunning()) {
        m_searchAgain = true;
        return;
    }
    startSearch();
}

// Number, location and filter are copied on the GUI thread, because the worker must read neither
// widgets nor members that may change under it. The Archive is made and used inside the worker, so
// none of it is shared.
void ArchivePanel::startSearch()
{
    m_searchAgain = false;
    const int request = m_request;
    const ArchiveLocation location = m_location;
    const ArchiveFilter wanted = filter();
    m_listing.setFuture(QtConcurrent::run([request, location, wanted] {
        Listing listing;
        listing.request = request;
        Archive archive(location);
        // When open() fails, list() is not tried, and the error taken next is the one from
        // opening.
        listing.ok = archive.open() && archive.list(wanted, &listing.runs);
        listing.error = archive.error();
        return listing;
    }));
}

void ArchivePanel::showListing()
{
    const Listing listing = m_listing.result();
    // A stale listing is dropped without a message and without searched(). If a search was asked
    // for meanwhile, it starts now; after a mere change of location nothing more happens.
    if (listing.request != m_request) {
        if (m_searchAgain && m_location.isValid())
            startSearch();
        return;
    }
    // On failure m_runs and the rows of the search before both stay, so they still match each
    // other.
    if (!listing.ok) {
        DiagLog::timed(Q_FUNC_INFO) << "archive search failed:" << listing.error;
        showStatus([error = listing.error] { return tr("The archive could not be searched: %1").arg(error); }, true);
        emit searched();
        return;
    }
    m_runs = listing.runs;
    // Going through zero rows deletes the old items, and with them the selection and the red marks
    // of an earlier check.
    m_table->setRowCount(0);
    m_table->setRowCount(m_runs.size());
    for (int row = 0; row < m_runs.size(); ++row) {
        const ArchiveRun& run = m_runs.at(row);
        // Read times are shown in local time; a run without a valid one gets an empty cell.
        const QString readAt =
            run.readAt.isValid() ? run.readAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
        const QStringList cells{readAt,
                                run.model,
                                run.serial,
                                run.job.well,
                                QString::number(run.pages),
                                QString::number(run.clockOffsetSeconds, 'f', 0),
                                run.path};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            if (column == Pages || column == ClockOffset)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(run.path);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    showStatus([found = m_runs.size()] { return tr("%n run(s) found", nullptr, found); }, false);
    updateButtons();
    emit searched();
}

// A click while a check is running is ignored, not queued.
void ArchivePanel::verify()
{
    if (!m_location.isValid() || m_verification.isRunning())
        return;
    const ArchiveLocation location = m_location;
    showStatus([] { return tr("Checking every archived file…"); }, false);
    m_verification.setFuture(QtConcurrent::run([location] {
        Verification verification;
        Archive archive(location);
        verification.ok = archive.open() && archive.verify(&verification.problems, &verification.checked);
        verification.error = archive.error();
        return verification;
    }));
    // Called after setFuture(), as the Verify button is greyed by the watcher's running state.
    updateButtons();
}

// The check is over once this runs, so updateButtons() enables Verify again before the outcome is
// looked at.
void ArchivePanel::showVerification()
{
    const Verification verification = m_verification.result();
    updateButtons();
    if (!verification.ok) {
        DiagLog::timed(Q_FUNC_INFO) << "archive verification failed:" << verification.error;
        showStatus([error = verification.error] { return tr("The archive could not be checked: %1").arg(error); },
                   true);
        emit verified();
        return;
    }
    if (verification.problems.isEmpty()) {
        showStatus(
            [checked = verification.checked] {
                return tr("%n file(s) checked: every one as archived", nullptr, checked);
            },
            false);
        emit verified();
        return;
    }
    QStringList lines;
    // Problems are matched to rows by run id, since the table holds just the runs of the last
    // search. A run not listed is still named in the status and the log.
    for (const Archive::Problem& problem : verification.problems) {
        lines << problem.run.path + QStringLiteral(": ") + problem.what;
        DiagLog::timed(Q_FUNC_INFO) << "archived file" << problem.run.path << problem.what;
        for (int row = 0; row < m_runs.size(); ++row) {
            if (m_runs.at(row).id != problem.run.id)
                continue;
            for (int column = 0; column < ColumnCount; ++column) {
                m_table->item(row, column)->setForeground(Qt::darkRed);
                m_table->item(row, column)->setToolTip(problem.what);
            }
        }
    }
    // One line was made per problem, so lines.size() is their number. The paths are joined on
    // after arg(), so a percent sign in a file name is not taken for a placeholder.
    showStatus(
        [checked = verification.checked, lines] {
            return tr("%n file(s) checked, %1 missing or changed:", nullptr, checked).arg(lines.size())
                + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
        },
        true);
    emit verified();
}

void ArchivePanel::openSelected()
{
    const int row = m_table->currentRow();
    // The current row is -1 when there is none; the check also keeps the index within m_runs.
    if (row < 0 || row >= m_runs.size())
        return;
    emit openRequested(m_runs.at(row).path);
}

// The function is kept as well as called, and runs again at each language change. It must
// therefore hold copies of its values, not references to the caller's locals.
void ArchivePanel::showStatus(const std::function<QString()>& text, bool problem)
{
    m_statusText = text;
    m_status->setText(text());
    m_status->setStyleSheet(problem ? QStringLiteral("color: darkred") : QString());
}

void ArchivePanel::updateButtons()
{
    const bool usable = m_location.isValid();
    m_search->setEnabled(usable);
    m_verify->setEnabled(usable && !m_verification.isRunning());
    // A table can have a current cell with nothing selected, so both are asked.
    m_open->setEnabled(m_table->currentRow() >= 0 && !m_table->selectedItems().isEmpty());
}

void ArchivePanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ArchivePanel::retranslateUi()
{
    m_serial->setPlaceholderText(tr("Serial number"));
    m_well->setPlaceholderText(tr("Well"));
    m_fromOn->setText(tr("From"));
    m_toOn->setText(tr("To"));
    m_search->setText(tr("Search"));
    m_open->setText(tr("Open"));
    m_open->setToolTip(tr("Show the selected run on the plot"));
    m_verify->setText(tr("Verify"));
    m_verify->setToolTip(tr("Hash every archived file again and name those missing or changed"));
    // Until the first showStatus() there is no function, and calling an empty std::function
    // throws.
    if (m_statusText)
        m_status->setText(m_statusText());
    m_table->setHorizontalHeaderLabels(
        {tr("Read"), tr("Model"), tr("Serial"), tr("Well"), tr("Pages"), tr("Clock offset, s"), tr("File")});
}
