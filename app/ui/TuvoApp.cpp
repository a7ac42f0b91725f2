/*
 * Runs the main window: it builds docks, menus and status strips, and turns commands and manager
 * signals into jobs, openings and exports. Open logs sit in m_logs; after a change showLogs()
 * redraws plot, header, title and menus from that list, while m_source follows its first entry and
 * decides whether exports are enabled. A job runs from runJob() through onJobTitleProgress(),
 * onJobFinished() and onJobCloseProgress() to finishJob(), with m_jobState telling its stage.
 * Files pass from openFiles() through a queue and openNext() to onFilesOpened(). Lookups and
 * archiving work on other threads and report back here. The constructor's build calls must keep
 * their order, as later ones use earlier docks and actions.
 */
#include "ui/TuvoApp.h"

#include "archive/ArchiveKeeper.h"
#include "archive/ArchiveSettings.h"
#include "archive/CalibrationCheck.h"
#include "gauges/IToolManager.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "jobs/GaugeLines.h"
#include "jobs/IJobManager.h"
#include "jobs/JobSummary.h"
#include "jobs/ProgramCheck.h"
#include "model/DiagLog.h"
#include "model/IDevice.h"
#include "model/InterfaceText.h"
#include "model/TranslateAtUse.h"
#include "plot/CombinedPlot.h"
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "program/Language.h"
#include "ui/AnalysisView.h"
#include "ui/ArchivePanel.h"
#include "ui/ArchiveSettingsDialog.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/DataPackDialog.h"
#include "ui/ExportBSPDialog.h"
#include "ui/ExportCsvDialog.h"
#include "ui/ExportStrip.h"
#include "ui/ExportTabDialog.h"
#include "ui/GradientPanel.h"
#include "ui/JobLogPanel.h"
#include "ui/LasDialog.h"
#include "ui/LetterShortcutGuard.h"
#include "ui/OpenStrip.h"
#include "ui/PlotHeaderText.h"
#include "ui/ProgramFileActions.h"
#include "ui/ProgressForm.h"
#include "ui/RecentFiles.h"
#include "ui/TandemPanel.h"
#include "ui/ToolInfoDlg.h"
#include "ui/ToolList.h"
#include "ui/TuvoAppClass.h"
#include "ui/UserDialogs.h"
#include "ui/ZoneSetting.h"
#include "ui/aboutDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Read in the constructor and written in closeEvent(). A changed key loses the layout an operator
// has saved.
const char* const KeyGeometry = "window/geometry";
const char* const KeyState = "window/state";

// The sequences of an action, each once: a sequence given twice to one
// action makes it ambiguous, and then it does not fire at all.
QList<QKeySequence> uniqueSequences(const QList<QKeySequence>& sequences)
{
    // The first occurrence stays in its place, and the first sequence is the one a menu shows.
    // Where the platform binds Open to Ctrl+O, the list O, Ctrl+O, Ctrl+O becomes O, Ctrl+O.
    QList<QKeySequence> unique;
    for (const QKeySequence& sequence : sequences) {
        // An empty sequence would take a place in the list without answering to a key.
        if (!sequence.isEmpty() && !unique.contains(sequence))
            unique << sequence;
    }
    return unique;
}

// A panel below the plot in a dock: its fields and figures scroll when the
// screen is short, rather than stretching the window past the screen.
QScrollArea* scrolled(QWidget* panel)
{
    // The area is made without a parent: it takes ownership of the panel here, and the dock that
    // receives the area through setWidget() then owns both.
    auto* area = new QScrollArea;
    area->setWidget(panel);
    // Lets the panel grow with the dock. Without it the panel would keep its own size and leave
    // the rest of the area blank.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

// m_plot starts without a parent and gets one when it is added to the plot layout below. m_dialogs
// is made in the initialiser list because buildAnalysis() already hands its pointer on.
TuvoApp::TuvoApp(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<TuvoAppClass>())
    , m_plot(new CombinedPlot)
    , m_dialogs(std::make_unique<UserDialogs>())
{
    m_about = new aboutDlg(this);
    m_progress = new ProgressForm(this);
    m_opening = new FileOpening(this);
    m_toolInfo = new ToolInfoDlg(this);

    // The form comes before the build functions, since they add their docks and actions to its
    // menus and beside its plot dock.
    ui->setupUi(this);
    buildJobLog();
    buildAnalysis();
    buildGradient();
    buildTandem();
    buildArchive();
    {
        // restoreState() finds docks by object name, so it has to follow the build functions that
        // create and name them. They leave their docks hidden, and a saved state may show them
        // again. With nothing saved yet both calls get an empty array and the built layout stays.
        const QSettings settings;
        restoreGeometry(settings.value(QString::fromLatin1(KeyGeometry)).toByteArray());
        restoreState(settings.value(QString::fromLatin1(KeyState)).toByteArray());
    }

    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(AppSettings::StyleName)));
    // The palette comes from the style set on the line before, so the two lines cannot change
    // places.
    QApplication::setPalette(QApplication::style()->standardPalette());
    setMouseTracking(true);

    auto* plotLayout = new QVBoxLayout(ui->dockWidgetContents);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(6, 2, 6, 2);
    m_plotHeader = new QLabel(ui->dockWidgetContents);
    m_plotHeader->setObjectName(QStringLiteral("plotHeader"));
    m_plotHeader->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headerRow->addWidget(m_plotHeader, 1);
    // Creates the two toggles used by the loop below. It also sets the texts of the actions and
    // docks made by buildAnalysis(), buildGradient() and buildTandem(), so it has to come after
    // those three.
    buildDeskActions();
    // Below the Recent and Close menus, which the line above puts there.
    ui->menu_File->insertAction(ui->action_Save, m_analyse);
    ui->menu_File->insertAction(ui->action_Save, m_gradientSurvey);
    ui->menu_File->insertAction(ui->action_Save, m_compare);
    // A button with a default action shares the action's text, check mark and enabled state, so
    // showLogs() needs to deal with the action alone.
    for (QAction* toggle : {m_difference, m_correctClock}) {
        auto* button = new QToolButton(ui->dockWidgetContents);
        button->setDefaultAction(toggle);
        headerRow->addWidget(button);
    }
    plotLayout->addLayout(headerRow);
    plotLayout->addWidget(m_plot);
    m_zone = ZoneSetting::load();
    m_plot->setTimeZone(m_zone);
    ui->cycloEditor->setTimeZone(m_zone);
    setAcceptDrops(true);
    // Installed on the application, so that it sees key events before the widget they are meant
    // for. The window owns the filter, and Qt drops a filter when it is destroyed.
    qApp->installEventFilter(new LetterShortcutGuard(this));
    ui->plotWidget->setWindowTitle(trUse(InterfaceText::PlotPanel));
    ui->plotWidget->hide();
    ui->action_Save->setEnabled(false);
    m_openStrip = new OpenStrip(this);
    // A permanent widget is not covered by the messages shown with showMessage(), so progress and
    // a message can stand side by side.
    ui->statusBar->addPermanentWidget(m_openStrip);
    m_openStrip->hide();
    connect(m_opening, &FileOpening::progress, m_openStrip, &OpenStrip::showProgress);
    // The strip is hidden again by openNext() when the queue is empty, not by this signal, so it
    // stays up between two queued openings.
    connect(m_opening, &FileOpening::finished, this, &TuvoApp::onFilesOpened);
    connect(m_openStrip, &OpenStrip::cancelRequested, this, &TuvoApp::cancelOpening);
    m_export = new BackgroundExport(this);
    m_exportStrip = new ExportStrip(this);
    ui->statusBar->addPermanentWidget(m_exportStrip);
    m_exportStrip->hide();
    connect(m_export, &BackgroundExport::progress, m_exportStrip, [this](const QString& path, int percent) {
        m_exportStrip->showProgress(path, QString(), percent);
    });
    // updateActions() runs here because it disables the export commands while m_export is running.
    connect(m_export, &BackgroundExport::started, this, [this](const QString& path) {
        m_exportStrip->showProgress(path, QString(), 0);
        m_exportStrip->show();
        updateActions();
    });
    connect(m_export, &BackgroundExport::finished, this, &TuvoApp::onExportFinished);
    connect(m_exportStrip, &ExportStrip::cancelRequested, m_export, &BackgroundExport::cancel);

    connectManagers();
    connectActions();

    // Shown again by updateGaugeCommands() once a gauge is selected.
    ui->actionRead->setVisible(false);
    ui->actionStart->setVisible(false);
    paintHeader(ui->header_tool);
    paintHeader(ui->header_cyclo);
    // Has to come before the replay of gauges below: onDeviceFound() takes this text away only
    // when m_status still holds it.
    showStatus(InterfaceText::SearchTool);
    // Gauges found before the window existed.
    if (IToolManager* tools = appContext.toolManager()) {
        // Their signals were sent before connectManagers() ran and are lost, so the calls are made
        // by hand, the tool list first, in the order in which the signals are connected.
        for (IDeviceId id : tools->devices()) {
            ui->tools->onDeviceFound(id);
            onDeviceFound(id);
        }
        if (!tools->blockedPorts().isEmpty())
            onBlockedPortsChanged();
    }

    connect(
        ui->tools, &ToolList::currentSelectedDevice, ui->cycloEditor, &CycloGrammaEditor::setCurrentSelectedDevices);
    // Sets the enabled state of the gauge commands for the selection as it stands, without waiting
    // for the first change.
    onCurrentSelectedDevice(ui->tools->selectedDevices());
    // With no logs open this disables the commands that need one, hides the header and puts the
    // program's name in the title.
    showLogs();
    // Runs from the event loop after the constructor has returned, so collecting the files left
    // over from earlier does not hold up construction.
    QTimer::singleShot(0, this, &TuvoApp::retryArchive);
}

// Creates the actions and menus without texts; retranslateDesk() supplies these at the end here
// and again at a language change. A new action with a translated text needs a line there as well.
void TuvoApp::buildDeskActions()
{
    m_difference = new QAction(this);
    m_difference->setObjectName(QStringLiteral("actionDifference"));
    m_difference->setCheckable(true);
    connect(m_difference, &QAction::toggled, m_plot, &CombinedPlot::setDifference);
    m_correctClock = new QAction(this);
    m_correctClock->setObjectName(QStringLiteral("actionCorrectClock"));
    m_correctClock->setCheckable(true);
    // The shift is given to the plot together with each log, so a changed toggle means loading the
    // logs into the plot again. Difference above needs no reload.
    connect(m_correctClock, &QAction::toggled, this, &TuvoApp::showLogs);

    m_closeMenu = new QMenu(this);
    m_closeMenu->setObjectName(QStringLiteral("menuClose"));
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
    m_quit = new QAction(this);
    m_quit->setObjectName(QStringLiteral("actionQuit"));
    // On macOS this role moves the action into the application menu. Set by hand, it does not
    // depend on the translated text.
    m_quit->setMenuRole(QAction::QuitRole);
    // Goes through closeEvent(), so Quit also asks about a running export and saves the layout.
    connect(m_quit, &QAction::triggered, this, &QWidget::close);
    // Each insertion lands directly above Save, so the order of the calls is the order in the
    // menu: Recent, Close, and then the three actions the constructor inserts.
    ui->menu_File->insertMenu(ui->action_Save, m_recentMenu);
    ui->menu_File->insertMenu(ui->action_Save, m_closeMenu);
    m_saveCsv = new QAction(this);
    m_saveCsv->setObjectName(QStringLiteral("actionSave_as_CSV_file"));
    connect(m_saveCsv, &QAction::triggered, this, &TuvoApp::onCreateCSV);
    ui->menu_File->addAction(m_saveCsv);
    m_dataPack = new QAction(this);
    m_dataPack->setObjectName(QStringLiteral("actionDataPack"));
    m_dataPack->setEnabled(false);
    connect(m_dataPack, &QAction::triggered, this, &TuvoApp::onDataPack);
    ui->menu_File->addAction(m_dataPack);
    // A function is passed rather than a reference, because setDialogs() can replace the object.
    // The lambda looks up the current one at each call.
    m_programFiles = new ProgramFileActions(ui->cycloEditor, this, [this]() -> UserDialogs& { return *m_dialogs; });
    ui->menu_File->addSeparator();
    ui->menu_File->addAction(m_programFiles->loadAction());
    ui->menu_File->addAction(m_programFiles->saveAction());
    ui->menu_File->addSeparator();
    ui->menu_File->addAction(m_quit);

    m_zoneMenu = new QMenu(this);
    m_zoneMenu->setObjectName(QStringLiteral("menuTimeZone"));
    ui->menuSettings->addMenu(m_zoneMenu);
    rebuildRecentMenu();
    rebuildZoneMenu();
    retranslateDesk();
    applyShortcuts();
}

// Needs the actions and docks of the analysis, gradient and tandem panels to exist. The menus are
// rebuilt because their entries are made with their texts. The job log and archive titles are
// renewed in changeEvent() instead.
void TuvoApp::retranslateDesk()
{
    m_difference->setText(tr("Difference"));
    m_difference->setToolTip(tr("Pressure of each further log minus the first one's"));
    m_correctClock->setText(tr("Correct clock"));
    m_correctClock->setToolTip(tr("Shift each log by the gauge clock offset its read noted"));
    m_closeMenu->setTitle(tr("Close"));
    m_recentMenu->setTitle(tr("Recent"));
    m_quit->setText(tr("Quit"));
    m_saveCsv->setText(tr("Save as CSV file"));
    m_dataPack->setText(tr("Data pack..."));
    m_dataPack->setToolTip(tr("One zip for the client: report, LAS and CSV of each log, the data files, checksums"));
    m_zoneMenu->setTitle(tr("Time zone"));
    m_analyse->setText(tr("Analyse a period..."));
    m_analyse->setToolTip(tr("Build-ups and draw-downs of the log shown: derivative, semilog fit"));
    m_analysisDock->setWindowTitle(tr("Analysis"));
    m_gradientSurvey->setText(tr("Gradient survey..."));
    m_gradientSurvey->setToolTip(tr("Stops of the log shown at their depths: gradients, fluid level, datum pressure"));
    m_gradientDock->setWindowTitle(tr("Gradient survey"));
    m_compare->setText(tr("Compare two gauges..."));
    m_compare->setToolTip(tr("Two logs open as gauges run in tandem: their difference, its drift and the verdict"));
    m_tandemDock->setWindowTitle(tr("Tandem gauges"));
    m_programFiles->retranslate();
    rebuildRecentMenu();
    rebuildZoneMenu();
    rebuildCloseMenu();
}

// The panel stays hidden until the operator opens it, a saved layout restores it, or finishJob()
// or archiveFiles() has something to show in it.
void TuvoApp::buildJobLog()
{
    m_jobLog = new JobLogPanel;
    m_jobLogDock = new QDockWidget(this);
    m_jobLogDock->setObjectName(QStringLiteral("jobLog"));
    m_jobLogDock->setWidget(m_jobLog);
    m_jobLogDock->setWindowTitle(tr("Job log"));
    addDockWidget(Qt::RightDockWidgetArea, m_jobLogDock);
    m_jobLogDock->hide();
    // The dock's own action shows and hides it and keeps its check mark in step, so no slot is
    // needed here.
    QAction* toggle = m_jobLogDock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionJobLog"));
    toggle->setText(tr("Job log"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    ui->menuService->addAction(toggle);
}

void TuvoApp::buildAnalysis()
{
    m_analysis = new AnalysisView;
    // The view gets a plain pointer to an object that m_dialogs owns, which is why setDialogs()
    // has to pass on a replacement.
    m_analysis->setUserDialogs(m_dialogs.get());
    m_analysisDock = new QDockWidget(this);
    m_analysisDock->setObjectName(QStringLiteral("analysisDock"));
    m_analysisDock->setWidget(m_analysis);
    addDockWidget(Qt::BottomDockWidgetArea, m_analysisDock);
    // Below the plot, not behind it: a period is dragged on the plot.
    splitDockWidget(ui->plotWidget, m_analysisDock, Qt::Vertical);
    m_analysisDock->hide();
    // Qt also sends this signal when the dock's tab is selected or covered by another one.
    // Dragging on the plot therefore picks a period only while the analysis is in front.
    connect(m_analysisDock, &QDockWidget::visibilityChanged, m_plot, &CombinedPlot::setSpanPicking);
    // The two directions of one link: a period dragged on the plot goes to the view, and a period
    // changed in the view is drawn on the plot.
    connect(m_plot, &CombinedPlot::spanPicked, m_analysis, &AnalysisView::setPeriodTimes);
    connect(m_analysis, &AnalysisView::periodChanged, m_plot, &CombinedPlot::showSpan);
    connect(m_analysis, &AnalysisView::tableWritten, this, [this](const QString& path) {
        // m_status must not keep an older shared text, or a language change would put that text
        // back over this message.
        m_status.clear();
        ui->statusBar->showMessage(tr("Written: %1").arg(QDir::toNativeSeparators(path)));
    });
    m_analyse = new QAction(this);
    m_analyse->setObjectName(QStringLiteral("actionAnalysis"));
    m_analyse->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    m_analyse->setEnabled(false);
    connect(m_analyse, &QAction::triggered, this, &TuvoApp::showAnalysis);
}

// Returns the first log that has samples, which need not be m_source, the first log of the list.
// With sizes 0, 500 and 300 it is the second. The pointer goes into m_logs and is valid only until
// that list changes.
const LogSource* TuvoApp::shownSource() const
{
    for (const LogSource& opened : m_logs) {
        if (opened.log->size() > 0)
            return &opened;
    }
    return nullptr;
}

// Gives an empty pointer when no open log has samples, and the panels are handed that as it is.
DataLogPtr TuvoApp::shownLog() const
{
    const LogSource* shown = shownSource();
    return shown ? shown->log : DataLogPtr();
}

// The zone goes in before the log. raise() is needed because the dock may share its place with the
// gradient and tandem docks, and show() alone can leave it behind their tabs.
void TuvoApp::showAnalysis()
{
    m_analysis->setTimeZone(m_zone);
    m_analysis->setLog(shownLog());
    m_analysisDock->show();
    m_analysisDock->raise();
}

// Must run after buildAnalysis(), whose dock it joins as a tab.
void TuvoApp::buildGradient()
{
    m_gradient = new GradientPanel;
    m_gradientDock = new QDockWidget(this);
    m_gradientDock->setObjectName(QStringLiteral("gradientDock"));
    m_gradientDock->setWidget(scrolled(m_gradient));
    addDockWidget(Qt::BottomDockWidgetArea, m_gradientDock);
    // Below the plot with the other panels on the logs, one tab each.
    tabifyDockWidget(m_analysisDock, m_gradientDock);
    m_gradientDock->hide();
    m_gradientSurvey = new QAction(this);
    m_gradientSurvey->setObjectName(QStringLiteral("actionGradientSurvey"));
    m_gradientSurvey->setEnabled(false);
    // The log is set before the dock is shown. While the dock is hidden showLogs() does not update
    // it, so it may hold an older log until now.
    connect(m_gradientSurvey, &QAction::triggered, this, [this] {
        surveyShownLog();
        m_gradientDock->show();
        m_gradientDock->raise();
    });
}

// The clock correction goes in as a separate argument and does not depend on the Correct clock
// toggle, unlike the shift from clockShift() that the plot uses. With no log shown the panel gets
// an empty pointer and 0.0.
void TuvoApp::surveyShownLog()
{
    const LogSource* shown = shownSource();
    m_gradient->setLog(shown ? shown->log : DataLogPtr(), shown ? shown->clockCorrection() : 0.0);
}

// Must run after buildAnalysis() as well, for the same tabbed place.
void TuvoApp::buildTandem()
{
    m_tandem = new TandemPanel;
    m_tandemDock = new QDockWidget(this);
    m_tandemDock->setObjectName(QStringLiteral("tandemDock"));
    m_tandemDock->setWidget(scrolled(m_tandem));
    addDockWidget(Qt::BottomDockWidgetArea, m_tandemDock);
    tabifyDockWidget(m_analysisDock, m_tandemDock);
    m_tandemDock->hide();
    m_compare = new QAction(this);
    m_compare->setObjectName(QStringLiteral("actionCompareGauges"));
    m_compare->setEnabled(false);
    connect(m_compare, &QAction::triggered, this, [this] {
        m_tandem->setTimeZone(m_zone);
        // The panel gets the whole list, not just the log shown, since it works on two of them.
        // showLogs() enables the action once the plot holds at least two logs with samples.
        m_tandem->setLogs(m_logs);
        m_tandemDock->show();
        m_tandemDock->raise();
    });
}

void TuvoApp::buildArchive()
{
    // One thread makes the stores run one after another, so two batches do not write to the
    // archive or the pending list at the same time. The pool's destructor waits for a store that
    // is still running.
    m_archiveStores = std::make_unique<QThreadPool>();
    m_archiveStores->setMaxThreadCount(1);
    m_archive = new ArchivePanel;
    m_archiveDock = new QDockWidget(this);
    m_archiveDock->setObjectName(QStringLiteral("archive"));
    m_archiveDock->setWidget(m_archive);
    m_archiveDock->setWindowTitle(tr("Archive"));
    addDockWidget(Qt::BottomDockWidgetArea, m_archiveDock);
    m_archiveDock->hide();
    QAction* toggle = m_archiveDock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionArchive"));
    toggle->setText(tr("Archive"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    ui->menuService->addAction(toggle);
    connect(m_archive, &ArchivePanel::openRequested, this, [this](const QString& path) { openFiles({path}, false); });
    // Searches when the panel comes into view with nothing listed. Runs already listed stay as
    // they are; archiveFiles() and onArchiveSettings() search again themselves.
    connect(m_archiveDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_archive->runs().isEmpty())
            m_archive->search();
    });
    m_archiveSettings = new QAction(this);
    m_archiveSettings->setObjectName(QStringLiteral("actionArchiveSettings"));
    m_archiveSettings->setText(tr("Archive..."));
    connect(m_archiveSettings, &QAction::triggered, this, &TuvoApp::onArchiveSettings);
    ui->menuSettings->addAction(m_archiveSettings);
    // Comes last, since it hands the location to the panel created above.
    applyArchiveSettings();
}

// Reads the saved settings afresh at each call. The error goes to the panel together with the
// location, so a wrong location can be told from one that was not set.
void TuvoApp::applyArchiveSettings()
{
    QString error;
    const ArchiveLocation location = ArchiveSettings::load().chosen(&error);
    m_archive->setLocation(location, error);
}

// The new values are not taken from the dialog but loaded again by applyArchiveSettings(), so the
// dialog has to save them before it returns Accepted. A hidden panel gets the new location without
// a search.
void TuvoApp::onArchiveSettings()
{
    ArchiveSettingsDialog dialog(ArchiveSettings::load(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    applyArchiveSettings();
    if (m_archiveDock->isVisible())
        m_archive->search();
}

// An empty list with pending set means: take the files noted earlier. With no files of its own to
// speak for, this call stays silent about a wrong location or missing drivers.
void TuvoApp::retryArchive()
{
    archiveFiles(QStringList(), true);
}

// Collects a batch on this thread and stores it on the archive thread. With pending set the batch
// comes from the pending list, otherwise from files. The signal archived() follows a report, even
// one without warnings; the quiet returns send nothing.
void TuvoApp::archiveFiles(const QStringList& files, bool pending)
{
    // Taken now, so that the notes in the job log bear the time the files were handed over and not
    // the time a slow store ended.
    const QDateTime when = QDateTime::currentDateTime();
    // Captures by value, because it is called from the watcher after this function has returned.
    const auto report = [this, when](const QStringList& warnings) {
        for (const QString& warning : warnings)
            DiagLog::timed(Q_FUNC_INFO) << "archive:" << warning;
        if (!warnings.isEmpty()) {
            m_jobLog->addNotes(tr("Archive"), warnings, when);
            m_jobLogDock->show();
        }
        if (m_archiveDock->isVisible())
            m_archive->search();
        emit archived(warnings);
    };
    QString error;
    const ArchiveLocation location = ArchiveSettings::load().chosen(&error);
    // A wrong location is worth a warning when files were waiting for it. A location that is
    // merely not set gives no error text and ends quietly at the next test.
    if (!error.isEmpty()) {
        if (!files.isEmpty())
            report({tr("Not archived: the archive location in Settings › Archive is wrong: %1").arg(error)});
        return;
    }
    if (!location.isValid() || (files.isEmpty() && !pending))
        return;
    // The keeper needs the concrete manager, not the interface. The cast also gives null when
    // there is no manager at all, so one test covers both cases.
    const auto* tools = dynamic_cast<const ToolManager*>(appContext.toolManager());
    if (!tools) {
        if (!files.isEmpty())
            report({tr("Not archived: no gauge drivers are loaded to read the files with")});
        return;
    }
    const PendingArchive list;
    const ArchiveKeeper keeper(location, *tools, list);
    const ArchiveKeeper::Batch batch = pending ? keeper.collectPending() : keeper.collect(files);
    // Nothing to store and nothing to say, so no thread is started.
    if (batch.runs.isEmpty() && batch.unread.isEmpty() && batch.taken.isEmpty() && batch.warnings.isEmpty())
        return;
    auto* watcher = new QFutureWatcher<QStringList>(this);
    // Connected before setFuture(), so a store that ends at once is still noticed. The lambda runs
    // on the window's thread and may touch the panels.
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [watcher, report] {
        report(watcher->result());
        watcher->deleteLater();
    });
    // The worker gets copies of the location, the list and the batch. It uses neither the window
    // nor the tool manager, which stay with this thread.
    watcher->setFuture(QtConcurrent::run(m_archiveStores.get(), [location, list, batch] {
        return ArchiveKeeper::store(location, list, batch).messages;
    }));
}

// Called again from changeEvent() after the form is retranslated, so that shortcuts set along with
// the form's texts do not replace these.
void TuvoApp::applyShortcuts()
{
    // The letters of old stay; the guard keeps them out of text fields.
    ui->action_Open->setShortcuts(uniqueSequences(QList<QKeySequence>{QKeySequence(QStringLiteral("O"))}
                                                  + QKeySequence::keyBindings(QKeySequence::Open)
                                                  + QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_O)}));
    ui->action_Save->setShortcuts(uniqueSequences(QList<QKeySequence>{QKeySequence(QStringLiteral("S"))}
                                                  + QKeySequence::keyBindings(QKeySequence::Save)));
    // Windows has no standard Quit binding, so Ctrl+Q is added by hand. Where the platform has it
    // already, uniqueSequences() drops the second one.
    m_quit->setShortcuts(uniqueSequences(QKeySequence::keyBindings(QKeySequence::Quit)
                                         + QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_Q)}));
}

// The entries carry their number as a mnemonic: the first file reads "&1" and its path and answers
// to the key 1. Each entry keeps its own copy of the path.
void TuvoApp::rebuildRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = RecentFiles::load();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        QAction* entry =
            m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        entry->setObjectName(QStringLiteral("recentFile%1").arg(i));
        connect(entry, &QAction::triggered, this, [this, path] {
            // The file is looked for when the entry is chosen, since it may have gone after the
            // menu was built. A missing one leaves the list, and the logs shown stay open.
            if (!QFileInfo(path).isFile()) {
                RecentFiles::remove(path);
                rebuildRecentMenu();
                m_status.clear();
                ui->statusBar->showMessage(tr("No longer there: %1").arg(QDir::toNativeSeparators(path)));
                return;
            }
            openFiles({path}, false);
            updateActions();
        });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

// An entry remembers the file name, not a position or a pointer, because both go stale when m_logs
// changes. The name is enough to find the log: onFilesOpened() keeps one log for each name.
void TuvoApp::rebuildCloseMenu()
{
    m_closeMenu->clear();
    for (const LogSource& opened : qAsConst(m_logs)) {
        const QString fileName = opened.fileName;
        QAction* entry = m_closeMenu->addAction(PlotHeaderText::gaugeName(fileName, *opened.log) + QStringLiteral(" (")
                                                + QFileInfo(fileName).fileName() + QLatin1Char(')'));
        connect(entry, &QAction::triggered, this, [this, fileName] {
            closeLog(fileName);
            updateActions();
        });
    }
    m_closeMenu->setEnabled(!m_logs.isEmpty());
}

// Built anew whenever the zone changes, so the check mark comes from m_zone and not from the
// click. A named zone gets an entry of its own, while the computer's zone and UTC have fixed ones.
void TuvoApp::rebuildZoneMenu()
{
    m_zoneMenu->clear();
    auto* group = new QActionGroup(m_zoneMenu);
    const auto add = [&](const QString& text, const QString& name, const TimeZoneChoice& zone) {
        QAction* entry = m_zoneMenu->addAction(text);
        entry->setObjectName(QStringLiteral("zone_") + name);
        entry->setCheckable(true);
        // Compared by name, so the names given below for the two fixed entries have to equal what
        // TimeZoneChoice returns for them.
        entry->setChecked(m_zone.name() == name);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, zone] { setTimeZone(zone); });
    };
    add(tr("The computer's zone"), QStringLiteral("local"), TimeZoneChoice());
    add(QStringLiteral("UTC"), QStringLiteral("UTC"), TimeZoneChoice::utc());
    if (m_zone.kind() == TimeZoneChoice::Kind::Named)
        add(m_zone.name(), m_zone.name(), m_zone);
    m_zoneMenu->addSeparator();
    QAction* other = m_zoneMenu->addAction(tr("Other zone..."));
    other->setObjectName(QStringLiteral("zone_other"));
    connect(other, &QAction::triggered, this, &TuvoApp::chooseOtherZone);
}

void TuvoApp::chooseOtherZone()
{
    // An empty name means that nothing was chosen. Here and after an unknown name m_zone stays as
    // it was, and the menu is rebuilt from it.
    const QString name = m_dialogs->chooseZone(this, m_zone.name());
    if (name.isEmpty()) {
        rebuildZoneMenu();
        return;
    }
    TimeZoneChoice zone;
    QString error;
    if (!TimeZoneChoice::fromName(name, &zone, &error)) {
        DiagLog::plain(Q_FUNC_INFO) << error;
        m_dialogs->critical(this, trUse(InterfaceText::Error), error);
        rebuildZoneMenu();
        return;
    }
    setTimeZone(zone);
}

// The single way to change the zone in a running window: it saves the choice and tells the plot,
// the program editor and both panels. The header is set again because its lines are written in the
// zone; the logs themselves are not reloaded.
void TuvoApp::setTimeZone(const TimeZoneChoice& zone)
{
    m_zone = zone;
    ZoneSetting::save(zone);
    m_plot->setTimeZone(zone);
    ui->cycloEditor->setTimeZone(zone);
    m_analysis->setTimeZone(zone);
    m_tandem->setTimeZone(zone);
    rebuildZoneMenu();
    m_plotHeader->setText(plotHeader());
}

// One line for each open log, those without samples included, although the plot leaves them out.
QString TuvoApp::plotHeader() const
{
    QStringList lines;
    for (const LogSource& opened : m_logs)
        lines << PlotHeaderText::of(opened.fileName, *opened.log, m_zone, opened.record, opened.check, opened.values);
    return lines.join(QLatin1Char('\n'));
}

// Brings the window into line with m_logs and has to be called after each change to that list.
// With sizes 0, 500 and 300 the second log goes to setLog() and the third to addLog(), so
// extraLogCount() is 1 and Difference and Compare are enabled.
void TuvoApp::showLogs()
{
    m_plot->clear();
    const LogSource* first = nullptr;
    for (const LogSource& opened : qAsConst(m_logs)) {
        if (opened.log->size() == 0)
            continue;
        if (!first) {
            m_plot->setLog(opened.log, clockShift(opened));
            first = &opened;
        } else {
            m_plot->addLog(opened.log, PlotHeaderText::gaugeName(opened.fileName, *opened.log), clockShift(opened));
        }
    }
    // The first log needs a label only when there are others to tell it from, which is not known
    // until the loop has ended.
    if (first && m_plot->extraLogCount() > 0)
        m_plot->setLogLabel(PlotHeaderText::gaugeName(first->fileName, *first->log));
    // Applied again after the plot has been cleared and refilled, so that the curves agree with
    // the toggle.
    m_plot->setDifference(m_difference->isChecked());
    m_difference->setEnabled(m_plot->extraLogCount() > 0);
    // Only a record that agrees gives an offset to correct by.
    bool anyRecord = false;
    for (const LogSource& opened : qAsConst(m_logs))
        anyRecord = anyRecord || opened.correction().applied();
    m_correctClock->setEnabled(anyRecord);
    m_analyse->setEnabled(first != nullptr);
    m_dataPack->setEnabled(first != nullptr);
    // A hidden panel is passed over here and gets its log from its own action when it is opened.
    // The gradient and tandem panels below work the same way.
    if (m_analysisDock->isVisible())
        m_analysis->setLog(shownLog());
    m_gradientSurvey->setEnabled(first != nullptr);
    if (m_gradientDock->isVisible())
        surveyShownLog();
    m_compare->setEnabled(first && m_plot->extraLogCount() > 0);
    if (m_tandemDock->isVisible())
        m_tandem->setLogs(m_logs);
    // A failed opening leaves the dock as it was, with nothing in it.
    if (!m_logs.isEmpty())
        ui->plotWidget->setVisible(first != nullptr);
    m_plotHeader->setText(plotHeader());
    m_plotHeader->setVisible(!m_logs.isEmpty());

    QStringList names;
    for (const LogSource& opened : qAsConst(m_logs))
        names << QFileInfo(opened.fileName).fileName();
    const QString program = QCoreApplication::applicationName();
    // With two files open the title reads like "first.csv, second.csv — " and the program's name.
    setWindowTitle(names.isEmpty() ? program : names.join(QStringLiteral(", ")) + QStringLiteral(" — ") + program);
    rebuildCloseMenu();
}

// Defined here, where the classes behind the unique_ptr members are complete; in the header their
// deletion would not compile from forward declarations.
TuvoApp::~TuvoApp() = default;

// Either manager may be missing, and its signals are then left unconnected. Qt calls slots in the
// order of connection, so the tool list has dealt with a found or removed gauge before the
// window's own slot looks at the list.
void TuvoApp::connectManagers()
{
    if (IToolManager* tools = appContext.toolManager()) {
        connect(tools, &IToolManager::deviceFound, ui->tools, &ToolList::onDeviceFound);
        connect(tools, &IToolManager::deviceRemove, ui->tools, &ToolList::onDeviceRemove);
        connect(tools, &IToolManager::deviceUpdate, ui->tools, &ToolList::onDeviceUpdate);
        connect(tools, &IToolManager::deviceFound, this, &TuvoApp::onDeviceFound);
        connect(tools, &IToolManager::deviceRemove, this, &TuvoApp::onDeviceRemove);
        connect(tools, &IToolManager::valueProgress, this, &TuvoApp::onValueProgress);
        connect(tools, &IToolManager::titleProgress, this, &TuvoApp::onTitleProgress);
        connect(tools, &IToolManager::closeProgress, this, &TuvoApp::onCloseProgress);
        connect(tools, &IToolManager::blockedPortsChanged, this, &TuvoApp::onBlockedPortsChanged);
    }
    if (IJobManager* jobs = appContext.jobManager()) {
        connect(jobs, &IJobManager::valueProgress, this, &TuvoApp::onValueProgress);
        connect(jobs, &IJobManager::resentProgress, m_progress, &ProgressForm::setResentShare);
        // Titles and closings of jobs have slots of their own because they move m_jobState on.
        // Those of the tool manager concern progress alone and go to the plain slots.
        connect(jobs, &IJobManager::titleProgress, this, &TuvoApp::onJobTitleProgress);
        connect(jobs, &IJobManager::jobFinished, this, &TuvoApp::onJobFinished);
        connect(jobs, &IJobManager::closeProgress, this, &TuvoApp::onJobCloseProgress);
        connect(jobs, &IJobManager::jobRefused, this, &TuvoApp::onJobRefused);
        connect(jobs, &IJobManager::readResumed, this, &TuvoApp::onReadResumed);
        connect(m_progress, &ProgressForm::cancelRequested, this, &TuvoApp::onCancelJob);
    }
}

// Start and read have two actions each that share a slot, so updateGaugeCommands() has to enable
// and disable both of a pair.
void TuvoApp::connectActions()
{
    connect(ui->actionStart, &QAction::triggered, this, &TuvoApp::onStartWork);
    connect(ui->actionStartGauges, &QAction::triggered, this, &TuvoApp::onStartWork);
    connect(ui->action_Open, &QAction::triggered, this, &TuvoApp::onOpenData);
    connect(ui->actionRead, &QAction::triggered, this, &TuvoApp::onReadData);
    connect(ui->actionReadGauges, &QAction::triggered, this, &TuvoApp::onReadData);
    connect(ui->actionSave_as_LAS_file, &QAction::triggered, this, &TuvoApp::onCreateLAS);
    connect(ui->actionAbout, &QAction::triggered, this, &TuvoApp::onAboutShow);
    connect(ui->actionClear_memory, &QAction::triggered, this, &TuvoApp::onEraseAllMemory);
    connect(ui->actionRead_memory_dump, &QAction::triggered, this, &TuvoApp::onDumpMemory);
    connect(ui->actionToolInfo, &QAction::triggered, this, &TuvoApp::onToolInfo);
    connect(ui->actionSave_as_TAB_file, &QAction::triggered, this, &TuvoApp::onCreateTAB);
    connect(ui->actionSave_as_BSP_file, &QAction::triggered, this, &TuvoApp::onCreateBSP);
    connect(ui->tools, &ToolList::currentSelectedDevice, this, &TuvoApp::onCurrentSelectedDevice);
    // Ports are watched, but an adapter that was missed can be searched for by hand.
    if (IToolManager* tools = appContext.toolManager()) {
        ui->menuService->addAction(ui->actionRefresh);
        connect(ui->actionRefresh, &QAction::triggered, tools, &IToolManager::refresh);
    }
}

void TuvoApp::paintHeader(QLabel* label)
{
    QLinearGradient gradient(0, 0, 0, 1);
    // Coordinates from 0 to 1 are then parts of the label's own size, so the gradient follows when
    // the label is resized.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, QColor(189, 194, 206));
    gradient.setColorAt(0.3, QColor(199, 203, 217));
    gradient.setColorAt(0.95, QColor(214, 219, 233));
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(gradient));
    label->setPalette(palette);
    // Without this the label would not paint the window brush set in its palette.
    label->setAutoFillBackground(true);
}

// The window does not own the object. Without one onTranslate() still saves the choice but changes
// no text.
void TuvoApp::setLanguage(Language* language)
{
    m_language = language;
}

void TuvoApp::buildLanguageMenu(const QStringList& codes, const QString& current)
{
    ui->menuLanguage->clear();
    auto* group = new QActionGroup(ui->menuLanguage);
    group->setExclusive(true);
    // Language leaves the window English for a code it has no translation
    // for (a system locale of "C" or "de"): English is then the one shown.
    const QString shown = codes.contains(current) ? current : QStringLiteral("en");
    for (const QString& code : codes) {
        QAction* action = ui->menuLanguage->addAction(code);
        // onTranslate() reads the code from here, so the text of the entry can change without harm
        // to the choice.
        action->setData(code);
        action->setCheckable(true);
        action->setChecked(code == shown);
        group->addAction(action);
    }
    // The group's triggered signal answers the operator's choice but not setChecked(), so building
    // the menu changes no language.
    connect(group, &QActionGroup::triggered, this, &TuvoApp::onTranslate);
}

// The assignment destroys the old object, to which the analysis view still holds a pointer, so the
// view gets the new one straight away. The new object must not be null: m_dialogs is used without
// a test throughout.
void TuvoApp::setDialogs(std::unique_ptr<UserDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
    m_analysis->setUserDialogs(m_dialogs.get());
}

// The closing bracket is added at the end, so the shared text has to open it. The suffixes kdt,
// kdt and abc give " *.kdt *.abc *.csv)" after that text.
QString TuvoApp::openFilter(const QStringList& suffixes)
{
    QString filter = InterfaceText::DataFiles;
    // Both models write "kdt": each suffix once.
    QStringList once = suffixes;
    once.removeDuplicates();
    for (const QString& suffix : qAsConst(once))
        filter += QStringLiteral(" *.") + suffix;
    return filter + QStringLiteral(" *.csv)");
}

void TuvoApp::updateActions()
{
    // Null after an opening that gave no log and after the last log was closed. A log without
    // samples still counts here, whereas showLogs() asks for samples before it enables the
    // analysis.
    const bool hasLog = !m_source.log.isNull();
    // One export at a time: the strip shows the one being written.
    const bool mayExport = hasLog && !m_export->isRunning();
    ui->actionSave_as_LAS_file->setEnabled(mayExport);
    ui->actionSave_as_TAB_file->setEnabled(mayExport);
    ui->actionSave_as_BSP_file->setEnabled(mayExport);
    m_saveCsv->setEnabled(mayExport);
    ui->action_Open->setEnabled(true);
}

// Tool information is about a single gauge, so it is disabled for none and for several. The
// commands below accept several.
void TuvoApp::onCurrentSelectedDevice(QList<IDeviceId> ids)
{
    if (ids.size() == 1 && m_toolInfo) {
        m_toolInfo->setDevice(ids.first());
        ui->actionToolInfo->setEnabled(true);
    } else {
        ui->actionToolInfo->setEnabled(false);
    }
    updateGaugeCommands();
    updateActions();
}

// A selection decides whether the two toolbar actions are seen, and selection and idleness
// together decide whether a command can be used. Call it after each change of m_jobState, or the
// commands keep the state of the job before.
void TuvoApp::updateGaugeCommands()
{
    const bool any = ui->tools->hasSelection();
    const bool idle = !jobRunning();
    ui->actionRead->setVisible(any);
    ui->actionStart->setVisible(any);
    for (QAction* command : {ui->actionRead,
                             ui->actionStart,
                             ui->actionReadGauges,
                             ui->actionStartGauges,
                             ui->actionClear_memory,
                             ui->actionRead_memory_dump})
        command->setEnabled(any && idle);
    // A search opens ports, among them those of the gauges a job talks to.
    ui->actionRefresh->setEnabled(idle);
}

bool TuvoApp::jobRunning() const
{
    const IJobManager* jobs = appContext.jobManager();
    // Both halves are needed: m_jobState covers the time from the request to the end of the
    // window's own job, and isBusy() covers work this window did not ask for.
    return m_jobState != JobState::Idle || (jobs && jobs->isBusy());
}

// True means that the operator has been told and the caller must stop.
bool TuvoApp::refuseWhileBusy()
{
    if (!jobRunning())
        return false;
    m_dialogs->critical(this, trUse(InterfaceText::Error), IJobManager::busyText());
    return true;
}

void TuvoApp::onDeviceFound(IDeviceId id)
{
    IToolManager* tools = appContext.toolManager();
    // The first gauge is put into the information window without being selected, provided it holds
    // a program. A selection made by the operator is not overridden.
    if (tools && tools->count() <= 1 && !ui->tools->hasSelection()) {
        if (const IDevice* device = tools->get(id)) {
            if (device->cyclogramma().size() > 0)
                m_toolInfo->setDevice(id);
        }
    }
    // Removes just the searching text. A message on another matter stays where it is.
    if (m_status == InterfaceText::SearchTool)
        showStatus(QString());
    updateActions();
}

void TuvoApp::onBlockedPortsChanged()
{
    IToolManager* tools = appContext.toolManager();
    if (!tools)
        return;
    const QMap<QString, PortAccess::Problem> blocked = tools->blockedPorts();
    // The tool list shows blocked ports even when gauges are present; the status bar below takes
    // them up only when there are none.
    ui->tools->setBlockedPorts(blocked);
    if (tools->count() > 0)
        return;
    // With no gauge to show, "Search tool" would hide that one is there.
    if (blocked.isEmpty()) {
        showStatus(InterfaceText::SearchTool);
        return;
    }
    m_status.clear();
    // One port is named, the first in the map's key order: with COM3 and COM5 blocked it is COM3.
    // The map is known not to be empty at this point.
    ui->statusBar->showMessage(tr("A gauge port cannot be opened: %1 -- %2")
                                   .arg(blocked.cbegin().value().reason, blocked.cbegin().value().fix));
}

void TuvoApp::onDeviceRemove(IDeviceId id)
{
    IToolManager* tools = appContext.toolManager();
    // The signal may come before or after the manager has dropped the gauge. A list that holds
    // just this gauge and a count of 0 both mean that none is left.
    const bool noneLeft = !tools || tools->devices() == QList<IDeviceId>{id} || tools->count() == 0;
    if (noneLeft && m_status.isEmpty())
        showStatus(InterfaceText::SearchTool);
}

// Keeps the untranslated text in m_status so that changeEvent() can translate it again. Code that
// shows a message of its own clears m_status first.
void TuvoApp::showStatus(const QString& sharedText)
{
    m_status = sharedText;
    if (sharedText.isEmpty())
        ui->statusBar->clearMessage();
    else
        ui->statusBar->showMessage(trUse(sharedText));
}

// Returns an empty string when the operator cancels, and then no saved folder is changed.
QString TuvoApp::chooseFolder()
{
    const QString folder =
        m_dialogs->chooseFolder(this, trUse(InterfaceText::OpenDirectory), AppSettings::copyFolder());
    if (!folder.isEmpty()) {
        AppSettings::setCopyFolder(folder);
        // The files just read are the next ones opened.
        AppSettings::setLastFolder(folder);
        QSettings().sync();
    }
    return folder;
}

// Sets up the record of a job and passes the request to the manager. The window keeps one record,
// so callers check refuseWhileBusy() first. Jobs that disable the window are enabled again in
// finishJob(), which has to know their kinds.
void TuvoApp::runJob(JobReport::Job kind, const QList<IDeviceId>& ids, bool disableWindow,
                     const std::function<void(IJobManager&)>& request)
{
    IJobManager* jobs = appContext.jobManager();
    if (!jobs) {
        DiagLog::plain(Q_FUNC_INFO) << "no job manager: the job is not started";
        return;
    }
    m_jobKind = kind;
    m_jobIds = ids;
    // Set before the request is made, since the manager may announce the job from inside that
    // call, and onJobTitleProgress() then turns Requested into Running.
    m_jobState = JobState::Requested;
    // A report left over from an earlier job must not be taken for the result of this one.
    m_report = JobReport();
    if (disableWindow) {
        setEnabled(false);
        // The progress window is the window's child, and its Cancel must work.
        m_progress->setEnabled(true);
    }
    request(*jobs);
    // A job that never announced itself will never end either: without this
    // the window would stay disabled for good.
    if (m_jobState == JobState::Requested) {
        // A request refused before its first title ends here too. The record is cleared, or
        // jobRunning() would block the next command.
        DiagLog::plain(Q_FUNC_INFO) << "the job manager started no job";
        m_jobState = JobState::Idle;
        m_jobKind = JobReport::NoJob;
        m_jobIds.clear();
        setEnabled(true);
    }
    updateGaugeCommands();
}

// The caller picks the question by a pointer to member: starting uses warningYes, erasing uses
// questionYesDefaultNo. The text has up to three blocks with a blank line between them: the
// warning, the gauges concerned, and the extra lines if there are some.
bool TuvoApp::confirmErase(const QList<IDeviceId>& ids,
                           bool (UserDialogs::*ask)(QWidget*, const QString&, const QString&), const QStringList& extra)
{
    QString text = trUse(InterfaceText::AllDataWillBeDeleted);
    if (const IToolManager* tools = appContext.toolManager())
        text += QStringLiteral("\n\n") + GaugeLines::confirmation(*tools, ids).join(QLatin1Char('\n'));
    if (!extra.isEmpty())
        text += QStringLiteral("\n\n") + extra.join(QLatin1Char('\n'));
    return ((*m_dialogs).*ask)(this, trUse(InterfaceText::Warning), text);
}

// Works in stages: refuse while busy, check the programs, look up calibration dates on another
// thread, then ask and start in confirmStart(). The function returns before the lookup ends, and
// the rest runs from the watcher.
void TuvoApp::onStartWork()
{
    if (refuseWhileBusy())
        return;
    // This copy is what gets checked, confirmed and started, so edits made in the editor during
    // the lookup do not slip into the job.
    const IJobManager::Cyclograms programs = ui->cycloEditor->cyclograms();
    // A program that cannot run is named before the operator is asked to
    // erase anything for it.
    if (const IToolManager* tools = appContext.toolManager()) {
        const QStringList refused = ProgramCheck::refusals(*tools, programs);
        if (!refused.isEmpty()) {
            m_dialogs->critical(this, trUse(InterfaceText::Error), refused.join(QLatin1Char('\n')));
            return;
        }
    }
    const IToolManager* tools = appContext.toolManager();
    if (!tools) {
        confirmStart(programs, QStringList());
        return;
    }
    // The window stays usable during the lookup. A second Start would otherwise bring up a second
    // question for the same programs.
    if (m_checkingCalibration)
        return;
    const ArchiveSettings settings = ArchiveSettings::load();
    QString error;
    const ArchiveLocation location = settings.chosen(&error);
    QStringList problems;
    // A wrong location does not stop the start; it becomes a line in the question that
    // confirmStart() asks.
    if (!error.isEmpty())
        problems << tr("The archive location in Settings › Archive is wrong: %1").arg(error);
    // The archive may be a server far away: asked on another thread while
    // the window says what it waits for.
    const CalibrationCheck check(location, settings.calibrationMonths, QDateTime::currentDateTime());
    // Gathered here, on the window's thread. The worker gets this list and the check by value and
    // does not touch the tool manager.
    const QList<CalibrationCheck::Gauge> gauges = CalibrationCheck::gauges(*tools, programs.keys());
    m_checkingCalibration = true;
    // Shown without changing m_status, so that showStatus(m_status) can bring back the earlier
    // text when the lookup ends.
    ui->statusBar->showMessage(tr("Looking up the gauges' calibration dates…"));
    auto* watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, programs, problems] {
        // The deletion waits for the event loop, so result() can still be read below.
        watcher->deleteLater();
        m_checkingCalibration = false;
        showStatus(m_status);
        QStringList calibration = problems + watcher->result();
        if (!calibration.isEmpty())
            calibration.prepend(tr("Calibration:"));
        // Asked again because a job may have started during the lookup. startAnswered() follows in
        // both cases, after the question or the refusal has been closed.
        if (!refuseWhileBusy())
            confirmStart(programs, calibration);
        emit startAnswered();
    });
    watcher->setFuture(QtConcurrent::run([check, gauges] { return check.lines(gauges); }));
}

void TuvoApp::confirmStart(const IJobManager::Cyclograms& programs, const QStringList& calibration)
{
    if (!confirmErase(programs.keys(), &UserDialogs::warningYes, calibration))
        return;
    // Capturing by reference is enough here and in the other callers, since runJob() calls the
    // function before it returns and does not keep it.
    runJob(JobReport::Start, programs.keys(), true, [&](IJobManager& jobs) { jobs.startWork(programs); });
}

void TuvoApp::onEraseAllMemory()
{
    if (!ui->tools->hasSelection() || refuseWhileBusy())
        return;
    // Taken once, so the gauges named in the question are the ones erased, whatever happens to the
    // selection while it is open.
    const QList<IDeviceId> ids = ui->tools->selectedDevices();
    if (!confirmErase(ids, &UserDialogs::questionYesDefaultNo))
        return;
    runJob(JobReport::Erase, ids, false, [&](IJobManager& jobs) { jobs.eraseMemory(ids); });
}

// The common path of reading and dumping: the pointer to member says which request the manager
// gets. Nothing is started when the folder dialog is cancelled. The selection is read after that
// dialog has closed.
void TuvoApp::runFolderJob(JobReport::Job kind, bool disableWindow,
                           void (IJobManager::*request)(const QList<IDeviceId>&, const QString&))
{
    if (!ui->tools->hasSelection() || refuseWhileBusy())
        return;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    const QList<IDeviceId> ids = ui->tools->selectedDevices();
    runJob(kind, ids, disableWindow, [&](IJobManager& jobs) { (jobs.*request)(ids, folder); });
}

void TuvoApp::onReadData()
{
    runFolderJob(JobReport::Read, true, &IJobManager::readData);
}

void TuvoApp::onDumpMemory()
{
    runFolderJob(JobReport::Dump, false, &IJobManager::dumpMemory);
}

// The first title after a request is the sign that the job has begun. Copies get the gauges' names
// added to it: "Title" becomes "Title — " and the names. Later titles, and those of jobs not asked
// for here, pass through unchanged.
void TuvoApp::onJobTitleProgress(QString str)
{
    QString title = str;
    if (m_jobState == JobState::Requested) {
        m_jobState = JobState::Running;
        // A copy of memory can be stopped and taken again later; the
        // operator sees whose memory it is.
        const bool copy = m_jobKind == JobReport::Read || m_jobKind == JobReport::Dump;
        const IToolManager* tools = appContext.toolManager();
        const QString names = tools ? GaugeLines::names(*tools, m_jobIds) : QString();
        if (copy && !names.isEmpty())
            title += QStringLiteral(" — ") + names;
        // Cancel is offered for Read and Dump alone. Starting and erasing run to their end.
        m_progress->setCancellable(copy);
    }
    m_jobTitle = title;
    onTitleProgress(title);
    updateGaugeCommands();
}

// Adds to m_jobTitle, so notes from several gauges gather in one title. With one gauge the note
// follows ": "; with two, each note follows "; " and the gauge's name.
void TuvoApp::onReadResumed(IDeviceId id, qint64 page)
{
    QString gauge;
    if (const IToolManager* tools = appContext.toolManager())
        gauge = GaugeLines::names(*tools, {id});
    const QString resumed = GaugeLines::resumed(page);
    // With one gauge the title names it already.
    if (m_jobIds.size() == 1 || gauge.isEmpty())
        m_jobTitle += QStringLiteral(": ") + resumed;
    else
        m_jobTitle += QStringLiteral("; ") + gauge + QStringLiteral(": ") + resumed;
    // Not sent through onTitleProgress(), which would set the progress back to 0.
    m_progress->retitle(m_jobTitle);
}

void TuvoApp::onJobRefused(QString reason)
{
    m_dialogs->critical(this, trUse(InterfaceText::Error), reason);
}

// Only passes the wish on. The job's record stays as it is until the manager closes the progress,
// and onJobCloseProgress() then ends it in the usual way.
void TuvoApp::onCancelJob()
{
    IJobManager* jobs = appContext.jobManager();
    if (!jobs || !jobs->cancel())
        DiagLog::plain(Q_FUNC_INFO) << "no job to cancel";
}

void TuvoApp::onTitleProgress(QString str)
{
    m_progress->setTitle(str);
    m_progress->setValue(0);
    m_progress->show();
}

void TuvoApp::onValueProgress(uint32_t value)
{
    // Limited while still unsigned: the largest uint32_t gives 100, whereas a cast to int first
    // could turn it into -1.
    m_progress->setValue(int(qMin<uint32_t>(value, 100)));
}

// Only stored here; finishJob() uses it when the progress is closed. The manager therefore has to
// send jobFinished before closeProgress, or the job ends with an empty report.
void TuvoApp::onJobFinished(JobReport report)
{
    m_report = report;
}

void TuvoApp::onCloseProgress()
{
    // The keyboard the progress window took for Esc comes back here, so
    // that the window's shortcuts work at once after a copy.
    const bool hadKeyboard = m_progress->isActiveWindow();
    m_progress->close();
    if (hadKeyboard)
        activateWindow();
}

void TuvoApp::onJobCloseProgress()
{
    // The tool manager uses the same progress window, and its next title must not appear with a
    // Cancel left over from a copy.
    m_progress->setCancellable(false);
    onCloseProgress();
    // Only the end of the job this window asked for closes that job.
    if (m_jobState == JobState::Running)
        finishJob();
    else
        updateGaugeCommands();
}

void TuvoApp::finishJob()
{
    // The record is copied and cleared before anything else happens, because updateGaugeCommands()
    // below asks jobRunning(), and later steps open files and message boxes in a window that
    // should count as idle.
    const JobReport report = m_report;
    const JobReport::Job kind = m_jobKind;
    m_report = JobReport();
    m_jobState = JobState::Idle;
    m_jobIds.clear();
    // These are the two kinds started with disableWindow set. A new kind that disables the window
    // has to be added here.
    if (kind == JobReport::Read || kind == JobReport::Start)
        setEnabled(true);
    updateGaugeCommands();
    showJobLine(report);
    m_jobLog->add(report, QDateTime::currentDateTime());
    m_jobLogDock->show();
    // A gauge that did not answer says so in its row, not only in the
    // message. Only the report can say it: a cancelled copy ends in the same
    // time-out of the device as a gauge fallen silent.
    for (const GaugeResult& failure : report.failures()) {
        if (failure.outcome == GaugeResult::NoAnswer) {
            ui->tools->showNoAnswer(failure.deviceId);
            ui->cycloEditor->showNoAnswer(failure.deviceId);
        }
    }
    // Asked once the job manager has finished ending the job: the message
    // box runs an event loop of its own.
    QTimer::singleShot(0, this, [this, report] {
        showFailures(report);
        emit jobReported(report);
    });
    // A read opens its file in the window; a dump is only archived. Both may hand over files even
    // when some of the gauges failed.
    if (kind == JobReport::Read)
        openReadResult(report);
    if (kind == JobReport::Read || kind == JobReport::Dump)
        archiveFiles(report.files(), false);
}

void TuvoApp::showJobLine(const JobReport& report)
{
    const QString line = JobSummary::line(report);
    // A report with nothing to say leaves the status bar as it was.
    if (line.isEmpty())
        return;
    m_status.clear();
    ui->statusBar->showMessage(line);
}

void TuvoApp::showFailures(const JobReport& report)
{
    // A cancel is what the operator asked for: the job log says what it
    // kept, an error box would not be news.
    const QString failures = JobSummary::failures(report);
    if (!failures.isEmpty())
        m_dialogs->critical(this, trUse(InterfaceText::Error), failures);
}

void TuvoApp::openReadResult(const JobReport& report)
{
    // The result is shown when exactly one gauge is selected. With several there is no telling
    // which one the operator wants to see.
    const QList<IDeviceId> selected = ui->tools->selectedDevices();
    if (selected.size() != 1)
        return;
    const IDeviceId id = selected.first();
    QString fileName;
    // When the report is not one of a read, for example because none arrived, the file the device
    // itself names last is used instead.
    if (report.job == JobReport::Read) {
        const GaugeResult result = report.result(id);
        // A failed read has been reported; an older file of the gauge must
        // not be shown as if it were this read's.
        if (result.isFailure())
            return;
        fileName = result.fileName;
    } else if (IToolManager* tools = appContext.toolManager()) {
        if (const IDevice* device = tools->get(id))
            fileName = device->lastFileName();
    }
    m_source.fileName = fileName;
    // The logs already shown stay open in this case; only the status line tells that there is
    // nothing to see.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        showStatus(InterfaceText::ToolIsEmpty);
        return;
    }
    m_jobKind = JobReport::NoJob;
    loadSource();
    updateActions();
}

// Opens a given file the way openReadResult() does, with the same status text when it does not
// exist.
void TuvoApp::toolDataIsRead(QString fileName)
{
    m_source.fileName = fileName;
    if (!QFileInfo::exists(fileName)) {
        showStatus(InterfaceText::ToolIsEmpty);
        return;
    }
    loadSource();
    updateActions();
}

void TuvoApp::onOpenData()
{
    IToolManager* tools = appContext.toolManager();
    const QString filter = openFilter(tools ? tools->suffixes() : QStringList());
    const QStringList files =
        m_dialogs->chooseFiles(this, trUse(InterfaceText::OpenFile), AppSettings::lastFolder(), filter);
    if (files.isEmpty())
        return;
    // The folder of the first file is where the next dialog starts. It is saved before opening, so
    // it holds even if the files turn out to be unreadable.
    AppSettings::setLastFolder(QFileInfo(files.first()).absolutePath());
    QSettings().sync();
    openFiles(files, false);
    updateActions();
}

// Folders and empty paths fail the first test. A CSV file counts without a tool manager; other
// files need one, and their suffix is compared without regard to case.
bool TuvoApp::isDataFile(const QString& path) const
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    if (DataFileOpener::isCsv(path))
        return true;
    const IToolManager* tools = appContext.toolManager();
    return tools && tools->suffixes().contains(file.suffix(), Qt::CaseInsensitive);
}

void TuvoApp::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts whatever carries URLs. The sorting by kind waits until the drop, so that unsuitable
    // files can be named to the operator.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TuvoApp::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    openDropped(event->mimeData()->urls());
}

void TuvoApp::openDropped(const QList<QUrl>& urls)
{
    QStringList files;
    QStringList ignored;
    for (const QUrl& url : urls) {
        // Empty for an address that is not a local file. isDataFile() then says no, and the
        // address itself is named in the message.
        const QString path = url.toLocalFile();
        if (isDataFile(path))
            files << path;
        else
            ignored << (path.isEmpty() ? url.toString() : QFileInfo(path).fileName());
    }
    if (!files.isEmpty()) {
        // Dropped files join the logs already open, whereas Open, Recent and the archive replace
        // them.
        openFiles(files, true);
        updateActions();
    }
    if (!ignored.isEmpty()) {
        DiagLog::plain(Q_FUNC_INFO) << "dropped, not data files:" << ignored;
        m_status.clear();
        ui->statusBar->showMessage(tr("Not data files, not opened: %1").arg(ignored.join(QStringLiteral(", "))));
    }
}

// Saying no to the question leaves the window open, the export running and the saved layout
// untouched. Otherwise the export is cancelled first and the layout saved last.
void TuvoApp::closeEvent(QCloseEvent* event)
{
    if (m_export->isRunning()) {
        const QString question =
            tr("%1 is still being written. Stop the export and close?").arg(QDir::toNativeSeparators(m_export->path()));
        if (!m_dialogs->questionYesDefaultNo(this, windowTitle(), question)) {
            event->ignore();
            return;
        }
        m_export->cancel();
    }
    QSettings settings;
    settings.setValue(QString::fromLatin1(KeyGeometry), saveGeometry());
    settings.setValue(QString::fromLatin1(KeyState), saveState());
    settings.sync();
    QMainWindow::closeEvent(event);
}

// The name occurs once in m_logs, so the search stops after the removal. m_source then moves to
// the new first log, or to an empty one that disables the exports once the caller runs
// updateActions().
void TuvoApp::closeLog(const QString& fileName)
{
    for (int i = 0; i < m_logs.size(); ++i) {
        if (m_logs.at(i).fileName == fileName) {
            m_logs.removeAt(i);
            break;
        }
    }
    m_source = m_logs.isEmpty() ? LogSource() : m_logs.first();
    showLogs();
}

// Replaces the open logs with the file m_source names. The work has only been queued when this
// returns; onFilesOpened() brings the log and updates the actions again.
void TuvoApp::loadSource()
{
    openFiles({m_source.fileName}, false);
}

// Counts waiting openings as well, so it stays true between two queued ones.
bool TuvoApp::isOpening() const
{
    return m_opening->isRunning() || !m_openQueue.isEmpty();
}

// Openings run one at a time, and a call made during one waits its turn with its own add flag.
// Without a tool manager filesOpened(false) is sent at once, so a caller waiting for it is not
// left hanging.
void TuvoApp::openFiles(const QStringList& files, bool add)
{
    if (!appContext.toolManager()) {
        DiagLog::plain(Q_FUNC_INFO) << "no tool manager: nothing is opened";
        emit filesOpened(false);
        return;
    }
    m_openQueue << PendingOpen{files, add};
    if (!m_opening->isRunning())
        openNext();
}

// Takes the next entry of the queue. onFilesOpened() calls it at its end, which keeps the queue
// going until it is empty and the strip can be hidden.
void TuvoApp::openNext()
{
    IToolManager* tools = appContext.toolManager();
    if (m_openQueue.isEmpty() || !tools) {
        m_openQueue.clear();
        m_openStrip->hide();
        return;
    }
    const PendingOpen next = m_openQueue.takeFirst();
    // One flag is enough for onFilesOpened(), since the next entry is not taken before the current
    // one has ended.
    m_openAdd = next.add;
    m_openStrip->showProgress(next.files.value(0), QString(), 0);
    m_openStrip->show();
    m_opening->start(*tools, next.files, m_zone);
}

void TuvoApp::cancelOpening()
{
    // Emptied before the cancel, or onFilesOpened() would go on with the next entry when the
    // cancelled one reports back.
    m_openQueue.clear();
    m_opening->cancel();
}

void TuvoApp::onFilesOpened(const FileOpening::Result& result)
{
    // Returns before m_logs is touched, so files read before the cancel are dropped and the old
    // logs stay. The queue still has to move on.
    if (result.cancelled) {
        m_status.clear();
        ui->statusBar->showMessage(tr("Opening cancelled; the logs shown are as they were"));
        updateActions();
        emit filesOpened(false);
        openNext();
        return;
    }
    // A replacing open clears the old logs even if none of the new files could be read.
    if (!m_openAdd)
        m_logs.clear();
    QStringList opened;
    for (const LogSource& source : result.opened) {
        // A file opened again takes the place of its earlier log but moves to the end: A and B
        // with A added give B, A. The index steps back after a removal because the next log has
        // slid into that position.
        for (int i = 0; i < m_logs.size(); ++i) {
            if (m_logs.at(i).fileName == source.fileName)
                m_logs.removeAt(i--);
        }
        m_logs.append(source);
        opened << source.fileName;
    }
    if (!m_logs.isEmpty())
        m_source = m_logs.first();
    else
        m_source = LogSource{result.files.value(0), {}, {}};
    // Failed files are not in this list, so they do not enter the recent menu.
    if (!opened.isEmpty()) {
        RecentFiles::add(opened);
        rebuildRecentMenu();
    }
    showLogs();
    updateActions();

    const QStringList& failures = result.failures;
    // A single file that failed gets a message with its own reason. As soon as several files were
    // asked for, the failures are listed together in the next branch.
    if (failures.size() == 1 && result.files.size() == 1) {
        // The CSV importer's message keeps the texts as the program holds them.
        const bool csv = DataFileOpener::isCsv(result.files.first());
        const QString title = csv ? InterfaceText::Error : trUse(InterfaceText::Error);
        const QString noData = csv ? InterfaceText::NoData : trUse(InterfaceText::NoData);
        m_dialogs->critical(
            this, title, result.lastError.isEmpty() ? noData : noData + QLatin1Char('\n') + result.lastError);
    } else if (!failures.isEmpty()) {
        m_dialogs->critical(this,
                            trUse(InterfaceText::Error),
                            tr("These files could not be opened:") + QLatin1Char('\n')
                                + failures.join(QLatin1Char('\n')));
    }
    if (!result.warnings.isEmpty())
        ui->statusBar->showMessage(result.warnings.join(QStringLiteral("; ")));
    // True only if no file failed; a partly successful opening gives false although logs were
    // added. It comes after the message box, and the next opening starts after it.
    emit filesOpened(failures.isEmpty());
    openNext();
}

void TuvoApp::onCreateLAS()
{
    LasDialog dialog(this);
    runExport(dialog);
}

void TuvoApp::onCreateTAB()
{
    ExportTabDialog dialog(this);
    runExport(dialog);
}

void TuvoApp::onCreateBSP()
{
    ExportBSPDialog dialog(this);
    runExport(dialog);
}

void TuvoApp::onCreateCSV()
{
    ExportCsvDialog dialog(this);
    runExport(dialog);
}

void TuvoApp::onDataPack()
{
    // One dialog at a time: a second call brings the open one to the front, with the logs it was
    // made with. The dialog deletes itself when closed, so this pointer has to become null along
    // with it.
    if (!m_dataPackDialog) {
        QVector<DataPackDialog::Log> logs;
        for (const LogSource& opened : qAsConst(m_logs)) {
            if (opened.log)
                logs << DataPackDialog::Log{opened.fileName, PlotHeaderText::gaugeName(opened.fileName, *opened.log)};
        }
        m_dataPackDialog = new DataPackDialog(logs, m_zone, *m_dialogs, this);
        m_dataPackDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_dataPackDialog->show();
    m_dataPackDialog->raise();
    m_dataPackDialog->activateWindow();
}

// The shift added to a log's times on the plot. It is 0.0 while the toggle is off, even if the log
// has a correction.
double TuvoApp::clockShift(const LogSource& opened) const
{
    return m_correctClock->isChecked() ? opened.clockCorrection() : 0.0;
}

void TuvoApp::runExport(ExportDialogBase& dialog)
{
    for (const LogSource& opened : qAsConst(m_logs)) {
        // Stays at its default when the plot is hidden or the log has no samples, as there is no
        // visible range to offer then.
        ExportWindow visible;
        if (ui->plotWidget->isVisible() && opened.log->size() > 0) {
            // The plot shows each log moved by its clock correction; the
            // export reads the log's own times.
            const double shift = clockShift(opened);
            // Takes off what showLogs() added. With a shift of 30 and the plot showing 1000 to
            // 2000, this log's own range is 970 to 1970. Each log gets its own range, since the
            // shifts can differ.
            visible.from = m_plot->visibleFrom() - shift;
            visible.to = m_plot->visibleTo() - shift;
        }
        dialog.addSource(opened, PlotHeaderText::gaugeName(opened.fileName, *opened.log), visible);
    }
    dialog.setUserDialogs(m_dialogs.get());
    dialog.setZone(m_zone);
    // The export belongs to the window, not to the dialog, which is a local object of the caller
    // and gone after the call. Writing can go on without it.
    dialog.setWindowExport(m_export);
    m_dialogs->run(dialog);
}

// Success and a cancel are told in the status bar, a failure in a message box. updateActions()
// asks isRunning(), so the export has to count as ended when it sends this signal, or the commands
// stay disabled.
void TuvoApp::onExportFinished(const BackgroundExport::Result& result)
{
    m_exportStrip->hide();
    updateActions();
    const QString path = QDir::toNativeSeparators(result.path);
    if (result.written) {
        QString message = tr("Written: %1").arg(path);
        // The export writes the values as recorded; what in them no gauge
        // records is said again beside the file it went into.
        if (!result.remark.isEmpty())
            message += QStringLiteral("; ") + result.remark;
        ui->statusBar->showMessage(message);
    } else if (result.cancelled) {
        ui->statusBar->showMessage(tr("Export cancelled: %1 was not written").arg(path));
    } else {
        m_dialogs->critical(this, trUse(InterfaceText::Error), tr("%1 was not written: %2").arg(path, result.error));
    }
    emit exportFinished(result.written);
}

void TuvoApp::onAboutShow()
{
    m_about->show();
}

void TuvoApp::onToolInfo()
{
    m_toolInfo->show();
}

void TuvoApp::onTranslate(QAction* action)
{
    const QString code = action->data().toString();
    QSettings settings;
    // Marks the language as chosen by hand. Both values are written before the switch, so the
    // choice is kept for the next start.
    settings.setValue(QString::fromLatin1(AppSettings::KeyLanguageHandChanged), true);
    settings.setValue(QString::fromLatin1(AppSettings::KeyLanguage), code);
    settings.sync();
    if (m_language)
        m_language->setLanguage(code);
}

void TuvoApp::changeEvent(QEvent* event)
{
    // The style and palette set in the constructor also send change events. They go straight to
    // the base class and so do not depend on members that may not be there yet.
    if (event->type() != QEvent::LanguageChange) {
        QMainWindow::changeEvent(event);
        return;
    }
    // The form comes first: applyShortcuts() and the titles below then replace what it may have
    // set.
    ui->retranslateUi(this);
    retranslateDesk();
    applyShortcuts();
    ui->plotWidget->setWindowTitle(trUse(InterfaceText::PlotPanel));
    m_jobLogDock->setWindowTitle(tr("Job log"));
    m_jobLogDock->toggleViewAction()->setText(tr("Job log"));
    m_archiveDock->setWindowTitle(tr("Archive"));
    m_archiveDock->toggleViewAction()->setText(tr("Archive"));
    m_archiveSettings->setText(tr("Archive..."));
    // Only shared texts can be translated again. A message with a file name or a job's result
    // keeps the language it was written in until the next one.
    if (!m_status.isEmpty())
        showStatus(m_status);
    // The plot retranslates itself and keeps its zoom and its curves.
    m_plotHeader->setText(plotHeader());
}
