#pragma once

#include "ui/ExportDialogBase.h"

// "BSP files wizard": the BSP file written next to the data file.
class ExportBSPDialog : public ExportDialogBase
{
    Q_OBJECT
public:
    explicit ExportBSPDialog(QWidget* parent = nullptr);

public slots:
    void onCreateClicked(bool flag = false);
    void onCancelClicked(bool flag = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};
