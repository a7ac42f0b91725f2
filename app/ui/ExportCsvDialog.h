#pragma once

#include "ui/ExportDialogBase.h"

// "CSV files wizard": every channel of the chosen log as comma-separated
// text, the file the command line's CSV export writes, saved where the
// operator chooses (".csv" is added to a name without it).
class ExportCsvDialog : public ExportDialogBase
{
    Q_OBJECT
public:
    explicit ExportCsvDialog(QWidget* parent = nullptr);

public slots:
    void onCreateClicked(bool flag = false);
    void onCancelClicked(bool flag = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};
