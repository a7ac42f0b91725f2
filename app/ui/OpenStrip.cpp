/*
 * Gives the strip's button its caption once this class's own constructor runs, since the base
 * constructor cannot yet reach the override.
 */
#include "ui/OpenStrip.h"

OpenStrip::OpenStrip(QWidget* parent)
    : ProgressStrip(QStringLiteral("openStrip"), parent)
{
    retranslate();
}

QString OpenStrip::cancelText() const
{
    return tr("Cancel opening");
}
