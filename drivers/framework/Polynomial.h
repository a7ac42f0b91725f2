#pragma once

#include <QVector>

// A multivariate polynomial with arbitrary terms, as a gauge's calibration
// stores it. No terms stands for a missing calibration and evaluates to 0.
class Polynomial
{
public:
    struct Term
    {
        double coefficient = 0.0;
        // Exponent of each argument, argument 0 first; 0 leaves it out.
        QVector<qint32> exponents;
    };

    Polynomial() = default;

    int variableCount() const { return m_terms.isEmpty() ? 0 : m_terms.first().exponents.size(); }
    int termCount() const { return m_terms.size(); }
    Term& term(int i) { return m_terms[i]; }
    const Term& term(int i) const { return m_terms.at(i); }

    void appendTerm(const Term& term) { m_terms.append(term); }
    // Replaces term i, or appends when i is not below termCount().
    void setTerm(int i, const Term& term);
    void removeTerm(int i);
    void clear() { m_terms.clear(); }

    // Term i gets coefficient i, for as many terms as both have.
    void setCoefficients(const QVector<double>& coefficients);
    void setCoefficientsToOne();

    // An exponent without an argument, or an argument without an exponent,
    // leaves that argument out of the term.
    double termValue(int i, const QVector<double>& arguments) const { return valueOf(m_terms.at(i), arguments); }
    double value(const QVector<double>& arguments) const;

private:
    static double valueOf(const Term& term, const QVector<double>& arguments);

    QVector<Term> m_terms;
};
