/*
 * Centres a check box in a container widget without margins, so that it can fill a table cell.
 */
#include "ui/CheckBoxCell.h"

#include <QCheckBox>
#include <QHBoxLayout>

CheckBoxCell::CheckBoxCell(QWidget* parent)
    : QWidget(parent)
    , m_checkBox(new QCheckBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_checkBox);
}
