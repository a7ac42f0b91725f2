/*
 * Writes the duration as text: 60 seconds give "IntervalValue( 60 )".
 */
#include "model/IntervalValue.h"

QString IntervalValue::toString() const
{
    return QStringLiteral("IntervalValue( %1 )").arg(m_seconds);
}
