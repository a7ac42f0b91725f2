#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The one progress window of the program: a title and a percentage, shown
// while a job, a data file or a CSV import is being worked on.
class ProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setValue(int value);

    QString title() const;
    int value() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QProgressBar* m_perCent = nullptr;
};
