/*
 * Evaluates a polynomial over arrays of samples by one of two paths, chosen once in the
 * constructor. The constructor flattens the terms into a fixed-size table; an argument count or
 * exponent the table cannot hold sets m_general, and evaluate() then goes sample by sample through
 * Polynomial::value. Otherwise evaluate() cuts the samples into blocks, and evaluateBlock() builds
 * the powers of each argument and adds up the terms.
 */
#include "framework/PolynomialEvaluator.h"

#include <algorithm>

PolynomialEvaluator::PolynomialEvaluator(const Polynomial& polynomial, int argumentCount)
    : m_polynomial(polynomial)
    , m_variables(argumentCount)
    , m_general(argumentCount > MaxVariables)
{
    for (int i = 0; i < polynomial.termCount() && !m_general; ++i) {
        const Polynomial::Term& source = polynomial.term(i);
        Term term;
        term.coefficient = source.coefficient;
        // Never beyond the table, whatever the term holds; more arguments
        // than it has took the general path above.
        const int used = qMin(qMin(source.exponents.size(), argumentCount), int(MaxVariables));
        for (int j = 0; j < used; ++j) {
            const qint32 exponent = source.exponents.at(j);
            // One exponent outside 0 to 8 sends the whole polynomial down the general path. The
            // half-filled term is still appended below, but evaluate() then never looks at
            // m_terms.
            if (exponent < 0 || exponent > MaxExponent) {
                m_general = true;
                break;
            }
            term.exponents[j] = qint8(exponent);
            m_maxExponent[j] = qMax(m_maxExponent[j], int(exponent));
        }
        m_terms.append(term);
    }
}

void PolynomialEvaluator::evaluate(const double* const* arguments, double* out, int count) const
{
    if (m_general) {
        QVector<double> sample(m_variables);
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < m_variables; ++j)
                sample[j] = arguments[j][i];
            out[i] = m_polynomial.value(sample);
        }
        return;
    }
    const double* shifted[MaxVariables];
    for (int done = 0; done < count; done += Block) {
        for (int j = 0; j < m_variables; ++j)
            shifted[j] = arguments[j] + done;
        // The last block may be short: 600 samples go as 256, 256 and 88.
        evaluateBlock(shifted, out + done, std::min(Block, count - done));
    }
}

void PolynomialEvaluator::evaluateBlock(const double* const* arguments, double* out, int count) const
{
    // powers[j][k][i]: argument j of sample i to the power k, as the chain
    // x, x*x, x*x*x... that Polynomial multiplies out.
    double powers[MaxVariables][MaxExponent + 1][Block];
    for (int j = 0; j < m_variables; ++j) {
        // Power 0 and powers above the argument's highest exponent stay uninitialised; the loop
        // over the terms never picks them.
        if (m_maxExponent[j] >= 1)
            std::copy_n(arguments[j], count, powers[j][1]);
        for (int k = 2; k <= m_maxExponent[j]; ++k) {
            const double* previous = powers[j][k - 1];
            const double* x = arguments[j];
            double* current = powers[j][k];
            for (int i = 0; i < count; ++i)
                current[i] = previous[i] * x[i];
        }
    }
    std::fill_n(out, count, 0.0);
    for (const Term& term : m_terms) {
        // A zero exponent leaves the argument out of the product entirely.
        const double* factors[MaxVariables];
        int used = 0;
        for (int j = 0; j < m_variables; ++j) {
            if (term.exponents[j] != 0)
                factors[used++] = powers[j][term.exponents[j]];
        }
        const double c = term.coefficient;
        // The cases for one and two factors are the default loop unrolled. Each multiplies from
        // the left, starting with the coefficient, so the rounding is the same whichever case
        // runs.
        switch (used) {
        case 0:
            for (int i = 0; i < count; ++i)
                out[i] += c;
            break;
        case 1:
            for (int i = 0; i < count; ++i)
                out[i] += c * factors[0][i];
            break;
        case 2:
            for (int i = 0; i < count; ++i)
                out[i] += c * factors[0][i] * factors[1][i];
            break;
        default:
            for (int i = 0; i < count; ++i) {
                double value = c;
                for (int f = 0; f < used; ++f)
                    value *= factors[f][i];
                out[i] += value;
            }
            break;
        }
    }
}
