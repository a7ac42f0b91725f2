#pragma once

#include "ui/ExportDialogBase.h"

class QCheckBox;
class QTableWidget;

// "LAS files wizard": the well data to put in the file, "Zero calibration",
// and the LAS 2.0 file written next to the data file. The well data the
// operator wrote last is offered again: the files of one well are often
// exported one after another.
class LasDialog : public ExportDialogBase
{
    Q_OBJECT
public:
    explicit LasDialog(QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

public slots:
    void create(bool flag = false);
    void cancel(bool flag = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Settings "las/well/<mnemonic>": the values given at the last Create.
    void restoreWellValues();
    void storeWellValues() const;

    QTableWidget* m_table = nullptr;
    QCheckBox* m_splitCyclo = nullptr;
    QCheckBox* m_relativePressure = nullptr;
};
