#pragma once

#include <QDataStream>
#include <QVector>

// A calibration polynomial as the gauge stores it: terms of a coefficient
// and one small exponent per argument.
class SensorPolynomial
{
public:
    struct Term
    {
        double coefficient;
        QVector<quint8> exponents;
    };

    explicit SensorPolynomial(int variableCount);

    void addTerm(double coefficient, const QVector<quint8>& exponents);
    double value(const double* arguments) const;

    // key, variable count, term count, then per term the exponents and the
    // coefficient; the stream decides the byte order.
    void write(QDataStream& out, quint8 key) const;

private:
    int m_variableCount;
    QVector<Term> m_terms;
};
