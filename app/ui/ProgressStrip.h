#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a long piece of the window's work has come, in the status bar
// rather than in a window of its own: nothing else waits for it. Its button
// cancels the work.
class ProgressStrip : public QWidget
{
    Q_OBJECT
public:
    // "name: phase" and the percent of that phase.
    void showProgress(const QString& file, const QString& title, int percent);

signals:
    void cancelRequested();

protected:
    // The parts are named `name`, `name`Text, `name`Bar and `name`Cancel.
    ProgressStrip(const QString& name, QWidget* parent);

    // The caption of the button, in the language shown.
    virtual QString cancelText() const = 0;
    void retranslate();
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
