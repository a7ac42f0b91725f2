/*
 * Evaluates a sum of terms, each a coefficient times powers of the arguments, and writes the terms
 * to a stream in the order they were added. The term count goes out as one byte, so a written
 * polynomial can have at most 255 terms.
 */
#include "sim/SensorPolynomial.h"

SensorPolynomial::SensorPolynomial(int variableCount)
    : m_variableCount(variableCount)
{
}

void SensorPolynomial::addTerm(double coefficient, const QVector<quint8>& exponents)
{
    Q_ASSERT(exponents.size() == m_variableCount);
    m_terms.append({coefficient, exponents});
}

double SensorPolynomial::value(const double* arguments) const
{
    double sum = 0.0;
    for (const Term& term : m_terms) {
        double product = term.coefficient;
        for (int v = 0; v < m_variableCount; ++v) {
            // Exponents {1, 2} with arguments 3 and 5 multiply the coefficient by 3 * 5 * 5 = 75;
            // an exponent of 0 leaves it unchanged.
            for (quint8 e = 0; e < term.exponents[v]; ++e)
                product *= arguments[v];
        }
        sum += product;
    }
    return sum;
}

void SensorPolynomial::write(QDataStream& out, quint8 key) const
{
    out << key << quint8(m_variableCount) << quint8(m_terms.size());
    for (const Term& term : m_terms) {
        for (quint8 e : term.exponents)
            out << e;
        out << term.coefficient;
    }
}
