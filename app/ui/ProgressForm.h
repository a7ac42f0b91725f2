#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The one progress window of the program: a title, a percentage and the time
// spent and left, shown while a job, a data file or a CSV import is being
// worked on. A new title starts the clock.
class ProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setValue(int value);
    // The share of requests the job's links re-sent, shown from the next
    // value on while above 0; a new title sets it back to 0.
    void setResentShare(double share);

    QString title() const;
    int value() const;
    // "0:12 spent, about 0:18 left, 30% re-sent", as shown beside the
    // percentage.
    QString timesText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void showTimes();

    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QProgressBar* m_perCent = nullptr;
    QLabel* m_times = nullptr;
    QElapsedTimer m_elapsed;
    double m_resent = 0.0;
};
