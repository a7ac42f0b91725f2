#pragma once

#include <QWidget>

class QCheckBox;

// An on/off cell of the cyclogram table: a check box centred in a plain
// container, so that it sits in the middle of its cell.
class CheckBoxCell : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBoxCell(QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_checkBox; }

private:
    QCheckBox* m_checkBox;
};
