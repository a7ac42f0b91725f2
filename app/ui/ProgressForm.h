#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The progress window of the jobs: a title, a percentage and the time spent
// and left, shown while a job is being worked on (and while a plug-in
// without the extension opens a file; other opens show theirs in the status
// bar). A new title starts the clock. A task that can be stopped half-way
// gets a Cancel button, which Esc presses too.
class ProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Other words for the same task: the clock runs on.
    void retitle(const QString& title);
    void setValue(int value);
    // Shows the Cancel button, ready to be pressed, or hides it.
    void setCancellable(bool cancellable);
    bool isCancellable() const;
    // The share of requests the job's links re-sent, shown from the next
    // value on while above 0; a new title sets it back to 0.
    void setResentShare(double share);

    QString title() const;
    int value() const;
    // "0:12 spent, about 0:18 left, 30% re-sent", as shown beside the
    // percentage.
    QString timesText() const;

signals:
    // Cancel was pressed; the button then waits for the task to end.
    void cancelRequested();

protected:
    void changeEvent(QEvent* event) override;
    // Esc cancels a task that can be cancelled, and otherwise does nothing:
    // closing the window would only hide a task that goes on.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void showTimes();
    void requestCancel();
    void takeKeyboard();

    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QProgressBar* m_perCent = nullptr;
    QLabel* m_times = nullptr;
    QPushButton* m_cancel = nullptr;
    QElapsedTimer m_elapsed;
    double m_resent = 0.0;
};
