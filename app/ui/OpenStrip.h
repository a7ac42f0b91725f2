#pragma once

#include "ui/ProgressStrip.h"

// How far the opening of data files has come. Its Cancel stops the opening;
// the logs already shown stay.
class OpenStrip : public ProgressStrip
{
    Q_OBJECT
public:
    explicit OpenStrip(QWidget* parent = nullptr);

protected:
    QString cancelText() const override;
};
