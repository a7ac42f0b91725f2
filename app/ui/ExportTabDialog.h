#pragma once

#include "ui/ExportDialogBase.h"

class QComboBox;
class QLabel;

// "Tab files wizard": the pressure unit, and the TAB file written next to
// the data file.
class ExportTabDialog : public ExportDialogBase
{
    Q_OBJECT
public:
    explicit ExportTabDialog(QWidget* parent = nullptr);

    QComboBox* unitBox() const { return m_unit; }

public slots:
    void onCreateClicked(bool flag = false);
    void onCancelClicked(bool flag = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_label = nullptr;
    QComboBox* m_unit = nullptr;
};
