#pragma once

#include "jobs/IJobManager.h"
#include "jobs/JobReport.h"
#include "model/DeviceIds.h"
#include "text/TimeZoneChoice.h"
#include "ui/BackgroundExport.h"
#include "ui/FileOpening.h"
#include "ui/LogSource.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class AnalysisView;
class GradientPanel;
class ArchivePanel;
class CombinedPlot;
class DataPackDialog;
class ExportDialogBase;
class JobLogPanel;
class QDockWidget;
class Language;
class ExportStrip;
class OpenStrip;
class ProgramFileActions;
class ProgressForm;
class TandemPanel;
class QAction;
class QLabel;
class QMenu;
class QThreadPool;
class QUrl;
class ToolInfoDlg;
class TuvoAppClass;
class UserDialogs;
class aboutDlg;

// The main window: the tool list, the cyclogram editor and the plot, the
// commands that start jobs on the selected gauges, the opening and export
// of data files, one progress window for the jobs and the progress of an
// opening in the status bar.
class TuvoApp : public QMainWindow
{
    Q_OBJECT
public:
    explicit TuvoApp(QWidget* parent = nullptr);
    ~TuvoApp() override;

    void setLanguage(Language* language);
    // One checkable entry per code in the Language menu, one of them checked:
    // the current code's, or English when there is no translation for it.
    void buildLanguageMenu(const QStringList& codes, const QString& current);
    // Replaces the modal dialogs, for instance by a test's answers.
    void setDialogs(std::unique_ptr<UserDialogs> dialogs);

    // Opens the file named in the source alone and shows it.
    void loadSource();
    // Opens files, off the window's thread with the progress in the status
    // bar, and then shows them on one plot, the first as the reference of
    // the others; add keeps the logs already shown. Files that fail are
    // named in one message, the others are shown; filesOpened() follows.
    // Asked while another opening runs, it waits its turn.
    void openFiles(const QStringList& files, bool add);
    bool isOpening() const;
    // An export wizard's "Create" hands the file to the window, which writes
    // it off its thread with the progress and a Cancel in the status bar.
    bool isExporting() const { return m_export->isRunning(); }
    // What a drop brings: its data files are added to the plot, anything
    // else (folders, other files) is named in the status bar.
    void openDropped(const QList<QUrl>& urls);
    // Takes the log of that file off the plot.
    void closeLog(const QString& fileName);
    void updateActions();

    // The first log shown: what the export wizards offer first.
    const LogSource& source() const { return m_source; }
    const QList<LogSource>& logs() const { return m_logs; }
    const TimeZoneChoice& timeZone() const { return m_zone; }
    void setTimeZone(const TimeZoneChoice& zone);
    // The line above the plot.
    QString plotHeader() const;
    // The last job the window asked for, as the progress end needs to know it.
    JobReport::Job jobKind() const { return m_jobKind; }
    CombinedPlot* plot() const { return m_plot; }
    ProgressForm* progressForm() const { return m_progress; }
    ToolInfoDlg* toolInfo() const { return m_toolInfo; }
    ArchivePanel* archivePanel() const { return m_archive; }
    JobLogPanel* jobLog() const { return m_jobLog; }
    aboutDlg* about() const { return m_about; }
    AnalysisView* analysis() const { return m_analysis; }
    TandemPanel* tandem() const { return m_tandem; }

    // "Data Files ( *.kdt *.csv)" for the suffixes the drivers read; the
    // first words stay English in every language.
    static QString openFilter(const QStringList& suffixes);

signals:
    // What a read or dump wrote, or the files left over from before, went
    // to the archive; warnings names those that did not, as the job log
    // shows them.
    void archived(QStringList warnings);
    // A job this window asked for has ended and all it had to say was shown:
    // the job log's lines, and the message box of its failures, answered.
    void jobReported(JobReport report);
    // Start was asked for and its confirmation, which waits for the gauges'
    // calibration dates, has been answered (or refused while a job ran).
    void startAnswered();
    // An openFiles() has ended and what it opened is shown: allOpened is
    // false when a file failed (the message about it answered) or the
    // opening was cancelled.
    void filesOpened(bool allOpened);
    // An export handed to the window has ended and what it came to is
    // shown: the file named in the status bar, or why it was not written.
    void exportFinished(bool written);

public slots:
    void onReadData();
    void onOpenData();
    void onStartWork();
    void onEraseAllMemory();
    void onDumpMemory();
    void onCreateLAS();
    void onCreateTAB();
    void onCreateBSP();
    void onCreateCSV();
    // File > Data pack...: the open logs, the job header, one zip.
    void onDataPack();
    void onAboutShow();
    void onValueProgress(uint32_t value);
    void onTitleProgress(QString str);
    void onCloseProgress();
    void toolDataIsRead(QString fileName);
    void onToolInfo();
    void onTranslate(QAction* action);
    void onDeviceFound(IDeviceId id);
    void onBlockedPortsChanged();
    void onDeviceRemove(IDeviceId id);
    void onCurrentSelectedDevice(QList<IDeviceId> ids);
    void onJobFinished(JobReport report);

private slots:
    // The job manager's progress: the shared progress work, plus the state of
    // the job this window asked for (a driver plug-in without the extension
    // reports the progress of its opens through the shared slots only).
    void onJobTitleProgress(QString str);
    void onJobCloseProgress();
    void onJobRefused(QString reason);
    void onReadResumed(IDeviceId id, qint64 page);
    void onCancelJob();
    void onArchiveSettings();
    // Adds the files an earlier session could not archive.
    void retryArchive();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // How far the job the window asked for has come.
    enum class JobState { Idle, Requested, Running };

    void connectManagers();
    void connectActions();
    void runJob(JobReport::Job kind, const QList<IDeviceId>& ids, bool disableWindow,
                const std::function<void(IJobManager&)>& request);
    // A job on the selected gauges that writes into a folder the operator chooses.
    void runFolderJob(JobReport::Job kind, bool disableWindow,
                      void (IJobManager::*request)(const QList<IDeviceId>&, const QString&));
    void finishJob();
    // A job runs, asked for by this window or not.
    bool jobRunning() const;
    // Tells the operator that a job runs, when one does: nothing new may start.
    bool refuseWhileBusy();
    // The commands that talk to gauges: offered for a selection, while no job runs.
    void updateGaugeCommands();
    void buildJobLog();
    void buildAnalysis();
    // Opens the Analysis view on the first log shown.
    void showAnalysis();
    // The QA panel, which compares two of the logs open as tandem gauges.
    void buildTandem();
    // The first log shown with its file and read record, or null.
    const LogSource* shownSource() const;
    DataLogPtr shownLog() const;
    void buildGradient();
    // Surveys the first log shown in the Gradient survey dock, its read's
    // clock correction applied.
    void surveyShownLog();
    void buildArchive();
    void applyArchiveSettings();
    // Collects the runs here, where the drivers live, and stores them on
    // another thread; the job log shows what was not archived.
    void archiveFiles(const QStringList& files, bool pending);
    // How far the plot moves a log: its read's clock offset, reversed, while
    // Correct clock is on.
    double clockShift(const LogSource& opened) const;
    // "All data will be deleted..." with what each of these gauges holds.
    // extra follows the list of gauges.
    bool confirmErase(const QList<IDeviceId>& ids, bool (UserDialogs::*ask)(QWidget*, const QString&, const QString&),
                      const QStringList& extra = QStringList());
    // "All data will be deleted..." with calibration below it; starts on Yes.
    void confirmStart(const IJobManager::Cyclograms& programs, const QStringList& calibration);
    void openReadResult(const JobReport& report);
    void showFailures(const JobReport& report);
    QString chooseFolder();
    void runExport(ExportDialogBase& dialog);
    void showStatus(const QString& sharedText);
    void showLogs();
    void buildDeskActions();
    void applyShortcuts();
    void retranslateDesk();
    void rebuildRecentMenu();
    void rebuildZoneMenu();
    void rebuildCloseMenu();
    void chooseOtherZone();
    void showJobLine(const JobReport& report);
    void onFilesOpened(const FileOpening::Result& result);
    void onExportFinished(const BackgroundExport::Result& result);
    void openNext();
    // Stops the opening running and drops those waiting.
    void cancelOpening();
    bool isDataFile(const QString& path) const;
    static void paintHeader(QLabel* label);

    std::unique_ptr<TuvoAppClass> ui;
    CombinedPlot* m_plot = nullptr;
    aboutDlg* m_about = nullptr;
    ProgressForm* m_progress = nullptr;
    FileOpening* m_opening = nullptr;
    OpenStrip* m_openStrip = nullptr;
    BackgroundExport* m_export = nullptr;
    ExportStrip* m_exportStrip = nullptr;
    struct PendingOpen
    {
        QStringList files;
        bool add = false;
    };
    QList<PendingOpen> m_openQueue;
    // The opening running keeps the logs shown.
    bool m_openAdd = false;
    JobLogPanel* m_jobLog = nullptr;
    QDockWidget* m_jobLogDock = nullptr;
    AnalysisView* m_analysis = nullptr;
    QDockWidget* m_analysisDock = nullptr;
    QAction* m_analyse = nullptr;
    GradientPanel* m_gradient = nullptr;
    QDockWidget* m_gradientDock = nullptr;
    QAction* m_gradientSurvey = nullptr;
    TandemPanel* m_tandem = nullptr;
    QDockWidget* m_tandemDock = nullptr;
    QAction* m_compare = nullptr;
    ArchivePanel* m_archive = nullptr;
    QDockWidget* m_archiveDock = nullptr;
    QAction* m_archiveSettings = nullptr;
    // One thread: the window's stores reach the database and the pending
    // list in the order they were asked for.
    std::unique_ptr<QThreadPool> m_archiveStores;
    ToolInfoDlg* m_toolInfo = nullptr;
    LogSource m_source;
    QList<LogSource> m_logs;
    TimeZoneChoice m_zone;
    QLabel* m_plotHeader = nullptr;
    QAction* m_difference = nullptr;
    QAction* m_correctClock = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_saveCsv = nullptr;
    QAction* m_dataPack = nullptr;
    QPointer<DataPackDialog> m_dataPackDialog;
    ProgramFileActions* m_programFiles = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_closeMenu = nullptr;
    QMenu* m_zoneMenu = nullptr;
    Language* m_language = nullptr;
    JobReport::Job m_jobKind = JobReport::NoJob;

    std::unique_ptr<UserDialogs> m_dialogs;
    JobState m_jobState = JobState::Idle;
    // A start waits for the calibration dates before it is confirmed.
    bool m_checkingCalibration = false;
    JobReport m_report;
    // The gauges of the job this window asked for, and its progress title.
    QList<IDeviceId> m_jobIds;
    QString m_jobTitle;
    // The shared text shown in the status bar, so that it follows the language.
    QString m_status;
};
