#pragma once

#include "archive/ArchiveSettings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// Settings › Archive: whether reads and dumps are archived, where, and how
// old a calibration may be before a start warns. A location that holds a
// password is refused: the password belongs in ~/.pgpass or PGPASSWORD.
class ArchiveSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ArchiveSettingsDialog(const ArchiveSettings& settings, QWidget* parent = nullptr);

    // What the fields say now.
    ArchiveSettings settings() const;
    // Why the fields cannot be kept; empty when they can.
    QString problem() const;

public slots:
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QCheckBox* m_enabled = nullptr;
    QLabel* m_locationLabel = nullptr;
    QLineEdit* m_location = nullptr;
    QLabel* m_locationHint = nullptr;
    QLabel* m_passwordNote = nullptr;
    QLabel* m_monthsLabel = nullptr;
    QSpinBox* m_months = nullptr;
    QLabel* m_problem = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
