#pragma once

#include "ui/ProgressStrip.h"

// How far the export the operator asked for has come. Its Cancel stops the
// export: the file is not written, and a file of that name already there
// stays as it was.
class ExportStrip : public ProgressStrip
{
    Q_OBJECT
public:
    explicit ExportStrip(QWidget* parent = nullptr);

protected:
    QString cancelText() const override;
};
