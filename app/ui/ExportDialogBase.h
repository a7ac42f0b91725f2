#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct LogSource;
class UserDialogs;

// What the three export wizards share: the log source, the progress bar,
// "Create" and "Cancel", and a line that says why a file was not written
// (the dialog then stays open instead of closing as if it had worked).
class ExportDialogBase : public QDialog
{
    Q_OBJECT
public:
    void setSource(const LogSource* source) { m_source = source; }
    // The file the last "Create" wrote; empty when it wrote none.
    QString writtenFile() const { return m_written; }
    QString lastError() const { return m_error; }
    // Who asks before an existing file is replaced; a default one when not set.
    void setUserDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }

protected:
    explicit ExportDialogBase(QWidget* parent);

    // Builds the bottom row (progress, spacer, Create, Cancel) into layout.
    void addButtonRow(QVBoxLayout* layout);
    const LogSource* source() const { return m_source; }
    void setProgress(int percent);
    // Closes after a write, or shows the reason and stays open.
    void finish(bool written, const QString& path, const QString& error);
    // Whether an export may go to path: what is not a regular file is
    // refused (shown as a failure), an existing file only after the
    // operator agrees to replace it.
    bool mayWrite(const QString& path);
    void retranslateButtons();

    QProgressBar* m_progress = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    const LogSource* m_source = nullptr;
    UserDialogs* m_dialogs = nullptr;
    QLabel* m_errorLine = nullptr;
    QString m_written;
    QString m_error;
};
