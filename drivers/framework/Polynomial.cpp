/*
 * Keeps a list of terms and evaluates their sum. Each term is its coefficient times the arguments
 * raised to their exponents: coefficient 2 with exponents 1 and 2 gives 2 * 3 * 16 = 96 for the
 * arguments 3 and 4.
 */
#include "framework/Polynomial.h"

#include <cmath>

namespace {

// Calibrations use small whole exponents; a short chain of products is far
// cheaper than pow and runs twice per sample over millions of samples.
constexpr qint32 LargestMultipliedExponent = 8;

double power(double x, qint32 exponent)
{
    // Exponents 1 to 8 are multiplied out, 3 taking two products; 0, negative and larger ones go
    // to pow.
    if (exponent > 0 && exponent <= LargestMultipliedExponent) {
        double result = x;
        for (qint32 k = 1; k < exponent; ++k)
            result *= x;
        return result;
    }
    return std::pow(x, double(exponent));
}

} // namespace

void Polynomial::setTerm(int i, const Term& term)
{
    // A negative index is ignored. One past the end appends directly after the last term, so index
    // 9 on two terms makes term 2.
    if (i >= 0 && i < m_terms.size())
        m_terms[i] = term;
    else if (i >= m_terms.size())
        m_terms.append(term);
}

void Polynomial::removeTerm(int i)
{
    if (i >= 0 && i < m_terms.size())
        m_terms.remove(i);
}

void Polynomial::setCoefficients(const QVector<double>& coefficients)
{
    const int count = qMin(coefficients.size(), m_terms.size());
    for (int i = 0; i < count; ++i)
        m_terms[i].coefficient = coefficients.at(i);
}

void Polynomial::setCoefficientsToOne()
{
    for (Term& term : m_terms)
        term.coefficient = 1.0;
}

double Polynomial::value(const QVector<double>& arguments) const
{
    double sum = 0.0;
    for (const Term& term : m_terms)
        sum += valueOf(term, arguments);
    return sum;
}

double Polynomial::valueOf(const Term& term, const QVector<double>& arguments)
{
    double result = term.coefficient;
    const int count = qMin(term.exponents.size(), arguments.size());
    const qint32* exponents = term.exponents.constData();
    const double* x = arguments.constData();
    for (int j = 0; j < count; ++j) {
        // An exponent of 0 would multiply by 1, so skipping it leaves the result the same.
        if (exponents[j] != 0)
            result *= power(x[j], exponents[j]);
    }
    return result;
}
