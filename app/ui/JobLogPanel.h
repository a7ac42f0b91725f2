#pragma once

#include "jobs/JobReport.h"

#include <QDateTime>
#include <QWidget>

class QListWidget;
class QPushButton;

// The outcomes of the jobs of this session, newest last: for each job its
// time and kind, then one line per gauge saying what was done to it. They
// stay until the operator clears them, unlike the status bar's line.
class JobLogPanel : public QWidget
{
    Q_OBJECT
public:
    explicit JobLogPanel(QWidget* parent = nullptr);

    void add(const JobReport& report, const QDateTime& when);
    // A heading and lines that are warnings, such as files not archived.
    void addNotes(const QString& heading, const QStringList& notes, const QDateTime& when);
    void clear();
    // Every line, as shown.
    QStringList lines() const;

    static QString jobName(JobReport::Job job);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QListWidget* m_list = nullptr;
    QPushButton* m_clear = nullptr;
};
