#pragma once

#include "report/DataPack.h"
#include "report/JobHeader.h"
#include "text/TimeZoneChoice.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QVector>

#include <memory>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class UserDialogs;

// File > Data pack...: the job header (kept in the settings, so it is typed
// once per job, and loaded from or saved to a job file), the open logs to
// pack, and the folder the zip goes to. The pack is made off the window's
// thread with its progress shown; Cancel stops it; the dialog then says
// where the zip went or why there is none.
class DataPackDialog : public QDialog
{
    Q_OBJECT

public:
    struct Log
    {
        QString fileName;
        // What the window calls it: the gauge and the file.
        QString label;
    };

    DataPackDialog(const QVector<Log>& logs, const TimeZoneChoice& zone, UserDialogs& dialogs,
                   QWidget* parent = nullptr);
    ~DataPackDialog() override;

    // The form as a job header; false with the reason when a field is wrong.
    bool job(JobHeader* header, QString* error) const;
    void setJob(const JobHeader& header);
    QStringList checkedFiles() const;
    QString folder() const;
    void setFolder(const QString& folder);
    bool isRunning() const { return m_pack != nullptr; }
    // What the dialog says last: the zip's path, or why there is none.
    QString outcome() const;

public slots:
    void makePack();
    void loadJob();
    void saveJob();

signals:
    // The pack ended: its path, or empty with the reason.
    void packFinished(const QString& path, const QString& error);

protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    struct Outcome
    {
        bool made = false;
        DataPack::Result result;
        QString error;
    };

    void retranslate();
    void onProgress(int percent, const QString& step);
    void onFinished();
    void chooseFolder();
    void showOutcome(const QString& text, bool failed);
    void setRunning(bool running);

    UserDialogs& m_dialogs;
    TimeZoneChoice m_zone;
    QFormLayout* m_form = nullptr;
    QVector<QLineEdit*> m_fields;
    QLabel* m_logsLabel = nullptr;
    QListWidget* m_logs = nullptr;
    QLabel* m_folderLabel = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_unitLabel = nullptr;
    QComboBox* m_unit = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_step = nullptr;
    QLabel* m_outcome = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_make = nullptr;
    std::shared_ptr<DataPack> m_pack;
    QFutureWatcher<Outcome> m_watcher;
};
