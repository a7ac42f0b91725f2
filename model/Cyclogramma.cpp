/*
 * Compares, trims and prints a program's list of steps. The full comparison works from cheap to
 * detailed: step count, then per step the duration, the parameter ids and the values, stopping at
 * the first difference.
 */
#include "model/Cyclogramma.h"

#include "model/DiagSignature.h"

#include <QDebug>
#include <QStringList>

void Cyclogramma::removeAt(int index)
{
    // An index outside the list is ignored, so removing from an empty program does nothing.
    if (index < 0 || index >= m_steps.size())
        return;
    m_steps.removeAt(index);
}

bool Cyclogramma::isEqual(const Cyclogramma& other) const
{
    if (m_steps.size() != other.m_steps.size())
        return false;
    for (int i = 0; i < m_steps.size(); ++i) {
        const CycloStep& mine = m_steps.at(i);
        const CycloStep& theirs = other.m_steps.at(i);
        if (mine.interval.value() != theirs.interval.value())
            return false;
        // QMap keys come sorted, so insertion order does not matter. This must precede the value
        // loop: looking up an absent id there would yield a default value instead of a mismatch.
        if (mine.params.keys() != theirs.params.keys())
            return false;
        for (auto it = mine.params.cbegin(); it != mine.params.cend(); ++it) {
            const int otherValue = theirs.params.value(it.key()).value();
            if (it.value().value() != otherValue) {
                // Only a differing value is logged; other differences return false silently.
                qInfo() << DiagSignature::CyclogrammaIsEqual << " params is not equal: " << it.key() << " "
                        << it.value().value() << " != " << otherValue;
                return false;
            }
        }
    }
    return true;
}

QString Cyclogramma::toString() const
{
    QStringList parts;
    for (const CycloStep& s : m_steps)
        parts << s.toString();
    return QStringLiteral("Cyclogramma( ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" )");
}
