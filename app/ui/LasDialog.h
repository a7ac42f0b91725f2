#pragma once

#include "ui/ExportDialogBase.h"

#include <QVector>

class QCheckBox;
class QLineEdit;
class QTableWidget;

// "LAS files wizard": the well data to put in the file, "Zero calibration",
// and the LAS 2.0 file written next to the data file. An empty well field
// shows an example of what belongs there and is written empty: only what
// the operator typed goes into the file. The well data the operator wrote
// last is offered again: the files of one well are often exported one after
// another; the job header kept for the data pack comes first where it names
// a row.
class LasDialog : public ExportDialogBase
{
    Q_OBJECT
public:
    explicit LasDialog(QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    // The field of the well table's row where the operator types its value.
    QLineEdit* valueField(int row) const { return m_values.value(row); }

public slots:
    void create(bool flag = false);
    void cancel(bool flag = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Settings "las/well/<mnemonic>": the values given at the last Create,
    // then the job header's rows.
    void restoreWellValues();
    void storeWellValues() const;

    QTableWidget* m_table = nullptr;
    QVector<QLineEdit*> m_values;
    QCheckBox* m_splitCyclo = nullptr;
    QCheckBox* m_relativePressure = nullptr;
};
