/*
 * Prints a parameter with its id; texts, when there are any, replace the number.
 */
#include "model/ParamValue.h"

ParamValue::ParamValue(int id)
    : m_id(id)
{
}

QString ParamValue::toString() const
{
    const QString shown = m_texts.isEmpty()
        ? QString::number(m_value)
        : QStringLiteral("[") + m_texts.join(QStringLiteral(", ")) + QStringLiteral("]");
    // The texts go in last, so a "%1" inside one is not taken for a placeholder.
    return QStringLiteral("ParamValue( id: %1 , %2 )").arg(m_id).arg(shown);
}
