#pragma once

// What the main window talks to, held in memory: answers to its dialogs and
// a job manager that records the jobs asked for and ends them when the test
// says so; the tool manager (which opens prepared logs) is FakeTools.

#include "jobs/IJobManager.h"
#include "model/DataLog.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "tests/FakeGauges.h"
#include "ui/ExportDialogBase.h"
#include "ui/ToolWidget.h"
#include "ui/TuvoApp.h"
#include "ui/UserDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

class ScriptedDialogs : public UserDialogs
{
public:
    struct Message
    {
        QString title;
        QString text;
    };

    QString folder;
    QString file;
    // The answer to a choice of several files; empty: file alone.
    QStringList files;
    QString zone;
    // The answer to a choice among items; the item offered as current when unset.
    std::optional<int> pick;
    // The labels of the choices asked, and the items of the last one.
    QStringList choiceLabels;
    QStringList choiceItems;
    QString saveFile;
    bool yes = true;
    // Questions and warnings asked with No as the default, and their texts.
    QStringList cautiousQuestions;
    int folderQuestions = 0;
    int confirmations = 0;
    QString lastFilter;
    QString lastCaption;
    // The folder the last file dialog started in.
    QString lastStart;
    QList<Message> criticals;
    QString exported;
    QString exportError;
    // Export wizards: the log chosen (by its place in the list), and the
    // names of the logs the last one offered.
    int logChoice = 0;
    QStringList offeredLogs;

    QString chooseFolder(QWidget*, const QString& caption, const QString& start) override
    {
        ++folderQuestions;
        lastCaption = caption;
        lastStart = start;
        return folder;
    }
    QString chooseFile(QWidget*, const QString& caption, const QString& start, const QString& filter) override
    {
        lastStart = start;
        lastCaption = caption;
        lastFilter = filter;
        return file;
    }
    QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start,
                            const QString& filter) override
    {
        const QString one = chooseFile(parent, caption, start, filter);
        if (!files.isEmpty())
            return files;
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    QString chooseSaveFile(QWidget*, const QString& caption, const QString& start, const QString& filter) override
    {
        lastStart = start;
        lastCaption = caption;
        lastFilter = filter;
        return saveFile;
    }
    int chooseItem(QWidget*, const QString& title, const QString& label, const QStringList& items, int current) override
    {
        lastCaption = title;
        choiceLabels << label;
        choiceItems = items;
        return pick.value_or(current);
    }
    QString chooseZone(QWidget*, const QString&) override { return zone; }
    bool questionYesDefaultNo(QWidget*, const QString&, const QString& text) override
    {
        cautiousQuestions << text;
        return yes;
    }
    bool warningYes(QWidget*, const QString&, const QString& text) override
    {
        cautiousQuestions << text;
        return yes;
    }
    bool questionYes(QWidget*, const QString&, const QString&) override
    {
        ++confirmations;
        return yes;
    }
    void critical(QWidget*, const QString& title, const QString& text) override { criticals << Message{title, text}; }
    // Whether an export handed to the window is waited for before the
    // wizard's run returns.
    bool waitForExport = true;
    // Export wizards: "Create" with what they offer at first, but for the log.
    void run(QDialog& dialog) override
    {
        auto* wizard = qobject_cast<ExportDialogBase*>(&dialog);
        auto* create = dialog.findChild<QPushButton*>(QStringLiteral("createbutton"));
        if (!wizard || !create)
            return;
        offeredLogs.clear();
        for (int i = 0; i < wizard->sourceBox()->count(); ++i)
            offeredLogs << wizard->sourceBox()->itemText(i);
        wizard->sourceBox()->setCurrentIndex(logChoice);
        std::unique_ptr<QSignalSpy> windowDone;
        if (wizard->windowExport() && waitForExport)
            windowDone = std::make_unique<QSignalSpy>(wizard->windowExport(), &BackgroundExport::finished);
        create->click();
        // The window's wizard hands the file to the window's export, which
        // tells when it has ended; on its own, the wizard writes on a worker
        // thread and says so itself.
        if (!wizard->handedOff().isEmpty()) {
            if (!windowDone)
                return;
            if (windowDone->isEmpty())
                windowDone->wait(60000);
            const auto result = windowDone->value(0).value(0).value<BackgroundExport::Result>();
            exported = result.written ? result.path : QString();
            exportError = result.error;
            return;
        }
        QSignalSpy done(wizard, &ExportDialogBase::exportFinished);
        if (wizard->isWriting())
            done.wait(60000);
        exported = wizard->writtenFile();
        exportError = wizard->lastError();
    }
};

class RecordingJobs : public IJobManager
{
    Q_OBJECT
public:
    struct Request
    {
        JobReport::Job job = JobReport::NoJob;
        QList<IDeviceId> ids;
        QString folder;
    };

    QList<Request> requests;
    // A job manager that refuses a request announces nothing.
    bool announce = true;
    // Said when a request is refused; none when empty.
    QString refusal;
    // From an announced request until finish().
    bool running = false;
    int cancels = 0;

    void startWork(const Cyclograms& cyclograms) override { record(JobReport::Start, cyclograms.keys(), QString()); }
    void readData(const QList<IDeviceId>& ids, const QString& folder) override { record(JobReport::Read, ids, folder); }
    void eraseMemory(const QList<IDeviceId>& ids) override { record(JobReport::Erase, ids, QString()); }
    void dumpMemory(const QList<IDeviceId>& ids, const QString& folder) override
    {
        record(JobReport::Dump, ids, folder);
    }

    bool isBusy() const override { return running; }
    bool cancel() override
    {
        ++cancels;
        return running;
    }

    void finish(const JobReport& report)
    {
        running = false;
        emit jobFinished(report);
        emit closeProgress();
    }

private:
    void record(JobReport::Job job, const QList<IDeviceId>& ids, const QString& folder)
    {
        requests << Request{job, ids, folder};
        if (!refusal.isEmpty())
            emit jobRefused(refusal);
        if (!announce || !refusal.isEmpty())
            return;
        running = true;
        emit titleProgress(QStringLiteral("job"));
    }
};

// Fills log as the drivers do, with samples one second apart from start.
inline void fillGaugeLog(DataLog& log, int samples, double start = 1700000000.0)
{
    auto channel = [samples](const QString& name, const QString& unit, bool visible, double base, double slope) {
        auto* c = new LogChannel(name, unit);
        for (int i = 0; i < samples; ++i)
            c->append(base + slope * i);
        c->visible = visible;
        return c;
    };
    log.addChannel(0, channel(LogText::Time, LogText::Sec, false, start, 1.0));
    log.addChannel(1, channel(LogText::CycloItem, LogText::Signal, false, 0.0, 0.0));
    log.addChannel(2, channel(MeasurementText::Temperature, MeasurementText::Celsius, true, 20.0, 0.01));
    log.addChannel(3, channel(MeasurementText::Pressure, MeasurementText::MegaPascal, true, 10.0, 0.002));
}

// A log as the drivers make it, with samples one second apart from start.
inline QSharedPointer<IDataLog> gaugeLog(int samples, double start = 1700000000.0)
{
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
    fillGaugeLog(*log, samples, start);
    return log;
}

// Selects exactly the rows of ids in the window's tool list.
inline void selectGauges(QWidget& window, const QList<IDeviceId>& ids)
{
    auto* list = window.findChild<QListWidget*>(QStringLiteral("widgetList"));
    if (!list)
        return;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        auto* widget = qobject_cast<ToolWidget*>(list->itemWidget(item));
        item->setSelected(widget && ids.contains(widget->id()));
    }
}

// The state line of the gauge's row in the window's tool list; empty when
// the gauge has no row.
inline QString rowStatus(QWidget& window, IDeviceId id)
{
    for (ToolWidget* row : window.findChildren<ToolWidget*>()) {
        if (row->id() == id)
            return row->findChild<QLabel*>(QStringLiteral("status"))->text();
    }
    return QString();
}

// The main window with dialogs that answer from a script instead of asking,
// shown; dialogs is set to them.
inline std::unique_ptr<TuvoApp> shownWindow(ScriptedDialogs*& dialogs)
{
    auto window = std::make_unique<TuvoApp>();
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    window->setDialogs(std::move(scripted));
    window->show();
    return window;
}

// The window's settings go to an INI file in dir, away from the user's.
inline void keepSettingsIn(const QTemporaryDir& dir)
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
}

// Waits until the openings the window began are over and shown.
inline bool openingDone(TuvoApp& window)
{
    return QTest::qWaitFor([&window] { return !window.isOpening(); }, 120000);
}

// Opens files in the window as the operator does and waits until they are
// shown: whether every one opened.
inline bool openAndWait(TuvoApp& window, const QStringList& files, bool add = false)
{
    QSignalSpy opened(&window, &TuvoApp::filesOpened);
    window.openFiles(files, add);
    if (opened.isEmpty() && !opened.wait(120000))
        return false;
    return opened.first().first().toBool();
}
