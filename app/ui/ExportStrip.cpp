/*
 * Gives the shared progress strip its object name and its Cancel wording.
 */
#include "ui/ExportStrip.h"

ExportStrip::ExportStrip(QWidget* parent)
    : ProgressStrip(QStringLiteral("exportStrip"), parent)
{
    retranslate();
}

QString ExportStrip::cancelText() const
{
    return tr("Cancel export");
}
