#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far the opening of data files has come, in the status bar rather than
// in a window of its own: nothing else waits for it. Its Cancel stops the
// opening; the logs already shown stay.
class OpenStrip : public QWidget
{
    Q_OBJECT
public:
    explicit OpenStrip(QWidget* parent = nullptr);

    // "name: phase" and the percent of that phase.
    void showProgress(const QString& file, const QString& title, int percent);

signals:
    void cancelRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
