#pragma once

#include "export/RowSelection.h"
#include "text/TimeZoneChoice.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct LogSource;
class UserDialogs;

// What the three export wizards share: the log source, the part of it to
// write (the range the plot shows, thinned) and the time zone, the progress
// bar, "Create" and "Cancel", and a line that says why a file was not
// written (the dialog then stays open instead of closing as if it had worked).
class ExportDialogBase : public QDialog
{
    Q_OBJECT
public:
    void setSource(const LogSource* source) { m_source = source; }
    // The time range the plot shows (seconds since 1970-01-01 UTC), offered
    // as "Only the visible range"; without it that choice is disabled.
    void setVisibleRange(double from, double to);
    void setZone(const TimeZoneChoice& zone) { m_zone = zone; }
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
    // The rows of the source's log the choices leave.
    RowSelection selectedRows() const;
    const TimeZoneChoice& zone() const { return m_zone; }

    QProgressBar* m_progress = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    const LogSource* m_source = nullptr;
    UserDialogs* m_dialogs = nullptr;
    QLabel* m_errorLine = nullptr;
    QCheckBox* m_visibleOnly = nullptr;
    QCheckBox* m_thin = nullptr;
    QDoubleSpinBox* m_every = nullptr;
    QLabel* m_seconds = nullptr;
    ExportWindow m_visible;
    TimeZoneChoice m_zone;
    QString m_written;
    QString m_error;
};
