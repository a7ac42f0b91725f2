#pragma once

#include "framework/Polynomial.h"

#include <QVector>

// A calibration polynomial prepared for evaluation over millions of
// samples: a block of samples at a time, the powers of each argument built
// by multiplication once per sample and every term accumulated across the
// block, which the compiler vectorises. Gives exactly what Polynomial::value
// gives for the same arguments (the same products in the same order).
class PolynomialEvaluator
{
public:
    static constexpr int MaxVariables = 4;
    static constexpr int MaxExponent = 8;
    static constexpr int Block = 256;

    PolynomialEvaluator() = default;
    PolynomialEvaluator(const Polynomial& polynomial, int argumentCount);

    // out[i] = value of the polynomial at (arguments[0][i], arguments[1][i], ...)
    // for i below count.
    void evaluate(const double* const* arguments, double* out, int count) const;

private:
    struct Term
    {
        double coefficient = 0.0;
        qint8 exponents[MaxVariables] = {};
    };

    void evaluateBlock(const double* const* arguments, double* out, int count) const;

    Polynomial m_polynomial;
    QVector<Term> m_terms;
    int m_variables = 0;
    int m_maxExponent[MaxVariables] = {};
    // Exponents beyond the table or more arguments than it holds: evaluated
    // sample by sample like Polynomial does.
    bool m_general = false;
};
