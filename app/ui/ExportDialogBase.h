#pragma once

#include "export/ExportProgress.h"
#include "export/ExportWindow.h"
#include "text/TimeZoneChoice.h"
#include "ui/BackgroundExport.h"
#include "ui/LogSource.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class UserDialogs;

// What the export wizards share: the choice among the logs the window has
// open, each named by its gauge and file; the part of it to write (the range
// the plot shows, thinned) and the time zone; the progress bar, "Create" and
// "Cancel"; a line that names values of the chosen log no gauge records
// (they are written as they are); and a line that says why a file was not written (the dialog then
// stays open instead of closing as if it had worked). The file is written on
// a worker thread. Given the main window's export, "Create" hands the
// writing to it and the wizard closes: the window shows how far it has come.
// On its own, the wizard writes the file itself, its bar moves, and it
// cannot be closed until the writing has ended.
class ExportDialogBase : public QDialog
{
    Q_OBJECT
public:
    ~ExportDialogBase() override;

    // Offers a log of the window; the first one offered is chosen at first.
    // gauge names it as the window does ("Tuvo-K1 1701"); visible, when it
    // has both ends, is the part of the log's own times the plot shows,
    // offered as "Only the visible range".
    void addSource(const LogSource& source, const QString& gauge, const ExportWindow& visible = ExportWindow());
    // The log chosen; null while none is offered.
    const LogSource* source() const;
    QComboBox* sourceBox() const { return m_sourceBox; }
    void setZone(const TimeZoneChoice& zone) { m_zone = zone; }
    // The file the last "Create" wrote; empty when it wrote none.
    QString writtenFile() const { return m_written; }
    QString lastError() const { return m_error; }
    // From "Create" until the file is written or refused.
    bool isWriting() const { return m_writing; }
    // Who asks before an existing file is replaced; a default one when not set.
    void setUserDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }
    // Where "Create" hands the writing; null: the wizard writes itself. The
    // window shows the progress then, and the wizard's own bar is hidden.
    void setWindowExport(BackgroundExport* windowExport);
    BackgroundExport* windowExport() const { return m_windowExport; }
    // The file the last "Create" handed to the window's export; empty when none.
    QString handedOff() const { return m_handedOff; }
    // Esc and the window's close button wait while the file is written.
    void reject() override;

signals:
    // Emitted by the writing thread; the bar takes it queued.
    void progressed(int percent);
    // At the end of every "Create" that tried to write, written or not.
    void exportFinished(bool written);

protected:
    // What a wizard writes, run on a worker thread: it may only read the
    // log and its own copies of the choices. False with the reason on failure.
    using Writing = BackgroundExport::Writing;

    explicit ExportDialogBase(QWidget* parent);

    // The row that names the log written and lets the operator choose another.
    void addSourceRow(QVBoxLayout* layout);
    // Builds the choice of rows and the bottom row (progress, spacer,
    // Create, Cancel) into layout.
    void addButtonRow(QVBoxLayout* layout);
    // Whether an export may go to path: the data file itself and what is
    // not a regular file are refused (shown as a failure), an existing file
    // is replaced only after the operator agrees.
    bool mayWrite(const QString& path);
    // Runs write for path off the GUI thread, here or in the window's
    // export; in this wizard finish() follows on this thread.
    void startWriting(const QString& path, const Writing& write);
    void retranslateButtons();
    // The part of the chosen log the choices leave.
    ExportWindow selectedWindow() const;
    const TimeZoneChoice& zone() const { return m_zone; }
    UserDialogs& dialogs();

    void closeEvent(QCloseEvent* event) override;

    QProgressBar* m_progress = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    struct Choice
    {
        LogSource source;
        ExportWindow visible;
    };

    // Closes after a write, or shows the reason and stays open.
    void finish(bool written, const QString& path, const QString& error);
    void setWriting(bool writing);
    void showChoice();
    void showValueNote();

    QVector<Choice> m_choices;
    UserDialogs* m_dialogs = nullptr;
    std::unique_ptr<UserDialogs> m_ownDialogs;
    QLabel* m_sourceLabel = nullptr;
    QComboBox* m_sourceBox = nullptr;
    QLabel* m_errorLine = nullptr;
    // What in the chosen log no gauge records: written as it is, and said.
    QLabel* m_valueNote = nullptr;
    QCheckBox* m_visibleOnly = nullptr;
    QCheckBox* m_thin = nullptr;
    QDoubleSpinBox* m_every = nullptr;
    QLabel* m_seconds = nullptr;
    TimeZoneChoice m_zone;
    QString m_written;
    QString m_error;
    bool m_writing = false;
    BackgroundExport* m_windowExport = nullptr;
    // Made on the first "Create" of a wizard on its own.
    BackgroundExport* m_ownExport = nullptr;
    QString m_handedOff;
    // What the writing disabled, to enable again afterwards.
    QList<QWidget*> m_frozen;
};
