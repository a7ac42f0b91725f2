/*
 * Builds a step's one-line text, the interval first and then its parameters as "id: value" in
 * ascending id order, as QMap iterates.
 */
#include "model/CycloStep.h"

#include <QStringList>

QString CycloStep::toString() const
{
    QStringList parts;
    parts << interval.toString();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        parts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().toString());
    return QStringLiteral("CycloStep( ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" )");
}
