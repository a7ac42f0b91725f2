#include "ui/TuvoApp.h"

#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "plot/CombinedPlot.h"
#include "ui/CycloGrammaEditor.h"
#include "import/DataFileOpener.h"
#include "model/DiagLog.h"
#include "ui/ExportBSPDialog.h"
#include "ui/ExportTabDialog.h"
#include "model/IDevice.h"
#include "jobs/IJobManager.h"
#include "gauges/IToolManager.h"
#include "model/InterfaceText.h"
#include "ui/LasDialog.h"
#include "program/Language.h"
#include "ui/ProgressForm.h"
#include "ui/ToolInfoDlg.h"
#include "ui/ToolList.h"
#include "model/TranslateAtUse.h"
#include "ui/TuvoAppClass.h"
#include "ui/UserDialogs.h"
#include "ui/aboutDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

// Repaints the progress window during long synchronous work without letting
// the operator start a second task in the middle of it.
void repaintPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TuvoApp::TuvoApp(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<TuvoAppClass>())
    , m_plot(new CombinedPlot)
    , m_dialogs(std::make_unique<UserDialogs>())
{
    m_about = new aboutDlg(this);
    m_progress = new ProgressForm(this);
    m_toolInfo = new ToolInfoDlg(this);

    ui->setupUi(this);

    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(AppSettings::StyleName)));
    QApplication::setPalette(QApplication::style()->standardPalette());
    setMouseTracking(true);

    auto* plotLayout = new QVBoxLayout(ui->dockWidgetContents);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addWidget(m_plot);
    ui->plotWidget->setWindowTitle(trUse(InterfaceText::PlotPanel));
    ui->plotWidget->hide();
    ui->action_Save->setEnabled(false);

    connectManagers();
    connectActions();

    ui->actionRead->setVisible(false);
    ui->actionStart->setVisible(false);
    paintHeader(ui->header_tool);
    paintHeader(ui->header_cyclo);
    showStatus(InterfaceText::SearchTool);
    // Gauges found before the window existed.
    if (IToolManager* tools = appContext.toolManager()) {
        for (IDeviceId id : tools->devices()) {
            ui->tools->onDeviceFound(id);
            onDeviceFound(id);
        }
        if (!tools->blockedPorts().isEmpty())
            onBlockedPortsChanged();
    }

    connect(ui->tools, &ToolList::currentSelectedDevice, ui->cycloEditor, &CycloGrammaEditor::setCurrentSelectedDevices);
    onCurrentSelectedDevice(ui->tools->selectedDevices());
}

TuvoApp::~TuvoApp() = default;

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
        connect(jobs, &IJobManager::titleProgress, this, &TuvoApp::onJobTitleProgress);
        connect(jobs, &IJobManager::jobFinished, this, &TuvoApp::onJobFinished);
        connect(jobs, &IJobManager::closeProgress, this, &TuvoApp::onJobCloseProgress);
    }
}

void TuvoApp::connectActions()
{
    connect(ui->actionStart, &QAction::triggered, this, &TuvoApp::onStartWork);
    connect(ui->action_Open, &QAction::triggered, this, &TuvoApp::onOpenData);
    connect(ui->actionRead, &QAction::triggered, this, &TuvoApp::onReadData);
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
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, QColor(189, 194, 206));
    gradient.setColorAt(0.3, QColor(199, 203, 217));
    gradient.setColorAt(0.95, QColor(214, 219, 233));
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(gradient));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void TuvoApp::setLanguage(Language* language)
{
    m_language = language;
}

void TuvoApp::buildLanguageMenu(const QStringList& codes, const QString& current)
{
    ui->menuLanguage->clear();
    auto* group = new QActionGroup(ui->menuLanguage);
    group->setExclusive(true);
    for (const QString& code : codes) {
        QAction* action = ui->menuLanguage->addAction(code);
        action->setData(code);
        action->setCheckable(true);
        action->setChecked(!current.isEmpty() && code.contains(current));
        group->addAction(action);
    }
    connect(group, &QActionGroup::triggered, this, &TuvoApp::onTranslate);
}

void TuvoApp::setDialogs(std::unique_ptr<UserDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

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
    const bool hasLog = !m_source.log.isNull();
    ui->actionSave_as_LAS_file->setEnabled(hasLog);
    ui->actionSave_as_TAB_file->setEnabled(hasLog);
    ui->actionSave_as_BSP_file->setEnabled(hasLog);
    ui->action_Open->setEnabled(true);
}

void TuvoApp::onCurrentSelectedDevice(QList<IDeviceId> ids)
{
    if (ids.size() == 1 && m_toolInfo) {
        m_toolInfo->setDevice(ids.first());
        ui->actionToolInfo->setEnabled(true);
    } else {
        ui->actionToolInfo->setEnabled(false);
    }
    const bool any = !ids.isEmpty();
    ui->actionRead->setVisible(any);
    ui->actionStart->setVisible(any);
    ui->actionClear_memory->setEnabled(any);
    ui->actionRead_memory_dump->setEnabled(any);
    updateActions();
}

void TuvoApp::onDeviceFound(IDeviceId id)
{
    IToolManager* tools = appContext.toolManager();
    if (tools && tools->count() <= 1 && !ui->tools->hasSelection()) {
        if (const IDevice* device = tools->get(id)) {
            if (device->cyclogramma().size() > 0)
                m_toolInfo->setDevice(id);
        }
    }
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
    ui->tools->setBlockedPorts(blocked);
    if (tools->count() > 0)
        return;
    // With no gauge to show, "Search tool" would hide that one is there.
    if (blocked.isEmpty()) {
        showStatus(InterfaceText::SearchTool);
        return;
    }
    m_status.clear();
    ui->statusBar->showMessage(tr("A gauge port cannot be opened: %1 -- %2")
                                   .arg(blocked.cbegin().value().reason, blocked.cbegin().value().fix));
}

void TuvoApp::onDeviceRemove(IDeviceId id)
{
    IToolManager* tools = appContext.toolManager();
    const bool noneLeft = !tools || tools->devices() == QList<IDeviceId>{id} || tools->count() == 0;
    if (noneLeft && m_status.isEmpty())
        showStatus(InterfaceText::SearchTool);
}

void TuvoApp::showStatus(const QString& sharedText)
{
    m_status = sharedText;
    if (sharedText.isEmpty())
        ui->statusBar->clearMessage();
    else
        ui->statusBar->showMessage(trUse(sharedText));
}

QString TuvoApp::chooseFolder()
{
    const QString folder = m_dialogs->chooseFolder(this, trUse(InterfaceText::OpenDirectory), AppSettings::lastFolder());
    if (!folder.isEmpty()) {
        AppSettings::setLastFolder(folder);
        QSettings().sync();
    }
    return folder;
}

void TuvoApp::runJob(JobReport::Job kind, bool disableWindow, const std::function<void(IJobManager&)>& request)
{
    IJobManager* jobs = appContext.jobManager();
    if (!jobs) {
        DiagLog::plain(Q_FUNC_INFO) << "no job manager: the job is not started";
        return;
    }
    m_jobKind = kind;
    m_jobState = JobState::Requested;
    m_report = JobReport();
    if (disableWindow)
        setEnabled(false);
    request(*jobs);
    // A job that never announced itself will never end either: without this
    // the window would stay disabled for good.
    if (m_jobState == JobState::Requested) {
        DiagLog::plain(Q_FUNC_INFO) << "the job manager started no job";
        m_jobState = JobState::Idle;
        m_jobKind = JobReport::NoJob;
        setEnabled(true);
    }
}

void TuvoApp::onStartWork()
{
    if (!m_dialogs->warningYes(this, trUse(InterfaceText::Warning), trUse(InterfaceText::AllDataWillBeDeleted)))
        return;
    const IJobManager::Cyclograms programs = ui->cycloEditor->cyclograms();
    runJob(JobReport::Start, true, [&](IJobManager& jobs) { jobs.startWork(programs); });
}

void TuvoApp::onEraseAllMemory()
{
    if (!ui->tools->hasSelection())
        return;
    if (!m_dialogs->questionYes(this, trUse(InterfaceText::Warning), trUse(InterfaceText::AllDataWillBeDeleted)))
        return;
    const QList<IDeviceId> ids = ui->tools->selectedDevices();
    runJob(JobReport::Erase, false, [&](IJobManager& jobs) { jobs.eraseMemory(ids); });
}

void TuvoApp::runFolderJob(JobReport::Job kind, bool disableWindow,
                           void (IJobManager::*request)(const QList<IDeviceId>&, const QString&))
{
    if (!ui->tools->hasSelection())
        return;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    const QList<IDeviceId> ids = ui->tools->selectedDevices();
    runJob(kind, disableWindow, [&](IJobManager& jobs) { (jobs.*request)(ids, folder); });
}

void TuvoApp::onReadData()
{
    runFolderJob(JobReport::Read, true, &IJobManager::readData);
}

void TuvoApp::onDumpMemory()
{
    runFolderJob(JobReport::Dump, false, &IJobManager::dumpMemory);
}

void TuvoApp::onJobTitleProgress(QString str)
{
    if (m_jobState == JobState::Requested)
        m_jobState = JobState::Running;
    onTitleProgress(str);
}

void TuvoApp::onTitleProgress(QString str)
{
    m_progress->setTitle(str);
    m_progress->setValue(0);
    m_progress->show();
}

void TuvoApp::onValueProgress(uint32_t value)
{
    m_progress->setValue(int(qMin<uint32_t>(value, 100)));
    repaintPending();
}

void TuvoApp::onJobFinished(JobReport report)
{
    m_report = report;
}

void TuvoApp::onCloseProgress()
{
    m_progress->close();
    repaintPending();
}

void TuvoApp::onJobCloseProgress()
{
    onCloseProgress();
    // Only the end of the job this window asked for closes that job.
    if (m_jobState == JobState::Running)
        finishJob();
}

void TuvoApp::finishJob()
{
    const JobReport report = m_report;
    const JobReport::Job kind = m_jobKind;
    m_report = JobReport();
    m_jobState = JobState::Idle;
    if (kind == JobReport::Read || kind == JobReport::Start)
        setEnabled(true);
    if (!report.warnings().isEmpty())
        ui->statusBar->showMessage(report.warnings().join(QStringLiteral("; ")));
    showFailures(report);
    if (kind == JobReport::Read)
        openReadResult(report);
}

void TuvoApp::showFailures(const JobReport& report)
{
    const QList<GaugeResult> failures = report.failures();
    if (failures.isEmpty())
        return;
    QStringList lines{tr("The job did not succeed on every tool:")};
    for (const GaugeResult& failure : failures)
        lines << failure.toString();
    m_dialogs->critical(this, trUse(InterfaceText::Error), lines.join(QLatin1Char('\n')));
}

void TuvoApp::openReadResult(const JobReport& report)
{
    const QList<IDeviceId> selected = ui->tools->selectedDevices();
    if (selected.size() != 1)
        return;
    const IDeviceId id = selected.first();
    QString fileName;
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
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        showStatus(InterfaceText::ToolIsEmpty);
        return;
    }
    m_jobKind = JobReport::NoJob;
    loadSource();
    updateActions();
}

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
    const QString fileName = m_dialogs->chooseFile(this, trUse(InterfaceText::OpenFile), AppSettings::lastFolder(), filter);
    if (fileName.isEmpty())
        return;
    m_source.fileName = fileName;
    AppSettings::setLastFolder(QFileInfo(fileName).absolutePath());
    QSettings().sync();
    loadSource();
    updateActions();
}

bool TuvoApp::loadSource()
{
    m_source.log.reset();
    m_plot->clear();

    IToolManager* tools = appContext.toolManager();
    if (!tools) {
        m_dialogs->critical(this, trUse(InterfaceText::Error), trUse(InterfaceText::NoData));
        return false;
    }
    DataFileOpener opener(*tools);
    connect(&opener, &DataFileOpener::valueProgress, this, &TuvoApp::onValueProgress);
    connect(&opener, &DataFileOpener::titleProgress, this, &TuvoApp::onTitleProgress);
    connect(&opener, &DataFileOpener::closeProgress, this, &TuvoApp::onCloseProgress);
    QString error;
    QStringList warnings;
    const QSharedPointer<IDataLog> log = opener.open(m_source.fileName, &error, &warnings);
    disconnect(&opener, nullptr, this, nullptr);
    // An import that failed half-way has not closed its progress.
    m_progress->close();
    if (log.isNull()) {
        // The CSV importer's message keeps the texts as the program holds them.
        const bool csv = DataFileOpener::isCsv(m_source.fileName);
        const QString title = csv ? InterfaceText::Error : trUse(InterfaceText::Error);
        const QString noData = csv ? InterfaceText::NoData : trUse(InterfaceText::NoData);
        m_dialogs->critical(this, title, error.isEmpty() ? noData : noData + QLatin1Char('\n') + error);
        return false;
    }
    m_source.log = log;
    if (!warnings.isEmpty())
        ui->statusBar->showMessage(warnings.join(QStringLiteral("; ")));

    if (m_source.log->size() > 0) {
        m_plot->setLog(m_source.log);
        ui->plotWidget->show();
    } else {
        ui->plotWidget->hide();
    }
    return true;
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

void TuvoApp::runExport(ExportDialogBase& dialog)
{
    dialog.setSource(&m_source);
    dialog.setUserDialogs(m_dialogs.get());
    m_dialogs->run(dialog);
    if (!dialog.writtenFile().isEmpty())
        ui->statusBar->showMessage(tr("Written: %1").arg(QDir::toNativeSeparators(dialog.writtenFile())));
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
    settings.setValue(QString::fromLatin1(AppSettings::KeyLanguageHandChanged), true);
    settings.setValue(QString::fromLatin1(AppSettings::KeyLanguage), code);
    settings.sync();
    if (m_language)
        m_language->setLanguage(code);
}

void TuvoApp::rebuildPlot()
{
    if (m_source.log.isNull() || m_source.log->size() < 1)
        return;
    m_plot->clear();
    m_plot->setLog(m_source.log);
    ui->plotWidget->show();
}

void TuvoApp::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange) {
        QMainWindow::changeEvent(event);
        return;
    }
    ui->retranslateUi(this);
    ui->plotWidget->setWindowTitle(trUse(InterfaceText::PlotPanel));
    if (!m_status.isEmpty())
        showStatus(m_status);
    rebuildPlot();
}
