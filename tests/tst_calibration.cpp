/*
 * Checks how calibration polynomials are edited, evaluated and read from bytes, and how a raw
 * pressure count becomes a frequency. A data-driven slot takes its rows from the function of the
 * same name ending in _data. The polynomial rows feed two slots: one compares Polynomial::value
 * with worked results, the other holds PolynomialEvaluator to the exact bits of Polynomial::value.
 * The calibration slots build byte blocks with GaugeBytes, read them back and compare the result
 * with the Poly descriptions the blocks were made from.
 */
#include "framework/Calibration.h"
#include "framework/Polynomial.h"
#include "framework/PolynomialEvaluator.h"
#include "model/PressureFrequency.h"
#include "tests/GaugeBytes.h"

#include <QtTest>

#include <cmath>
#include <cstring>

using GaugeBytes::Poly;
using GaugeBytes::Term;

// QTest keeps column values as QVariant, so the type has to be declared before the first
// addColumn<Polynomial> or QFETCH.
Q_DECLARE_METATYPE(Polynomial)

namespace {

Polynomial::Term term(double coefficient, QVector<qint32> exponents)
{
    Polynomial::Term t;
    t.coefficient = coefficient;
    t.exponents = exponents;
    return t;
}

Polynomial polynomial(std::initializer_list<Polynomial::Term> terms)
{
    Polynomial p;
    for (const Polynomial::Term& t : terms)
        p.appendTerm(t);
    return p;
}

// What the calibration test block below holds.
const Poly temperaturePoly{0, 1, {{-12.5, {0}}, {0.001, {1}}, {2.0e-9, {2}}}};
// The braces hold the key, the number of variables and the terms; a term is its coefficient and
// one exponent per variable. The last one here is -7.0e-12 * x^2 * y^3.
const Poly pressurePoly{1, 2, {{1.5, {0, 0}}, {0.25, {1, 0}}, {3.0e-4, {0, 1}}, {-7.0e-12, {2, 3}}}};
constexpr qint64 CalibratedAt = 1700000000;

// A failing QCOMPARE returns from this helper only: the calling slot runs on, though the test
// counts as failed. The term counts are compared first so that the loop cannot index past the end
// of actual.
void comparePolynomial(const Polynomial& actual, const Poly& expected)
{
    QCOMPARE(actual.termCount(), expected.terms.size());
    QCOMPARE(actual.variableCount(), int(expected.variables));
    for (int i = 0; i < expected.terms.size(); ++i) {
        QCOMPARE(actual.term(i).coefficient, expected.terms.at(i).coefficient);
        // The block description has one byte per exponent, Polynomial has qint32; QCOMPARE needs
        // the same type on both sides.
        QVector<qint32> exponents;
        for (quint8 e : expected.terms.at(i).exponents)
            exponents.append(e);
        QCOMPARE(actual.term(i).exponents, exponents);
    }
}

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT

private slots:
    void polynomialValue_data()
    {
        QTest::addColumn<Polynomial>("polynomial");
        QTest::addColumn<QVector<double>>("arguments");
        QTest::addColumn<double>("expected");

        QTest::newRow("constant term") << polynomial({term(2.5, {0})}) << QVector<double>{123.0} << 2.5;
        QTest::newRow("1.0 t + 0.5 t^2 at 10")
            << polynomial({term(1.0, {1}), term(0.5, {2})}) << QVector<double>{10.0} << 60.0;
        QTest::newRow("empty") << Polynomial() << QVector<double>{10.0} << 0.0;
        // 3 * 2^2 * (-3)^3 is -324, and the second term adds 2^0 * (-3)^1 = -3, giving -327.
        QTest::newRow("two arguments") << polynomial({term(3.0, {2, 3}), term(1.0, {0, 1})})
                                       << QVector<double>{2.0, -3.0} << 3.0 * 4.0 * -27.0 - 3.0;
        QTest::newRow("negative base, odd power") << polynomial({term(1.0, {7})}) << QVector<double>{-2.0} << -128.0;
        QTest::newRow("large exponent") << polynomial({term(2.0, {40})}) << QVector<double>{1.5}
                                        << 2.0 * std::pow(1.5, 40.0);
        // The exponent 5 has no argument to go with it and acts as a factor of 1, which leaves 2 *
        // 3 = 6.
        QTest::newRow("exponent without argument is left out")
            << polynomial({term(2.0, {1, 5})}) << QVector<double>{3.0} << 6.0;
        QTest::newRow("argument without exponent is left out")
            << polynomial({term(2.0, {2})}) << QVector<double>{3.0, 100.0} << 18.0;
    }

    void polynomialValue()
    {
        QFETCH(Polynomial, polynomial);
        QFETCH(QVector<double>, arguments);
        QFETCH(double, expected);
        // QCOMPARE lets doubles differ by about one part in 1e12, but an expected 0.0 has to be
        // met exactly.
        QCOMPARE(polynomial.value(arguments), expected);
        double sum = 0.0;
        for (int i = 0; i < polynomial.termCount(); ++i)
            sum += polynomial.termValue(i, arguments);
        QCOMPARE(sum, expected);
    }

    void evaluatorAgreesWithPolynomial_data() { polynomialValue_data(); }

    // The block evaluator the data files are converted with must give the
    // very same doubles, over more samples than one block holds.
    void evaluatorAgreesWithPolynomial()
    {
        QFETCH(Polynomial, polynomial);
        QFETCH(QVector<double>, arguments);
        // One full block and 44 samples more, so evaluate has to cross a block boundary and end on
        // a remainder.
        const int count = PolynomialEvaluator::Block + 44;
        QVector<QVector<double>> columns(arguments.size());
        for (int j = 0; j < arguments.size(); ++j) {
            // Sample 0 keeps the row's own argument and later ones grow by 1/997 of it a step, so
            // that mixed-up samples show wherever the argument matters.
            for (int i = 0; i < count; ++i)
                columns[j].append(arguments.at(j) * (1.0 + i / 997.0));
        }
        // These point into the buffers of columns, which must stay unchanged until evaluate has
        // returned.
        QVector<const double*> pointers;
        for (const auto& column : columns)
            pointers.append(column.constData());
        QVector<double> out(count);
        PolynomialEvaluator(polynomial, arguments.size()).evaluate(pointers.constData(), out.data(), count);
        for (int i = 0; i < count; ++i) {
            QVector<double> sample;
            for (const auto& column : columns)
                sample.append(column.at(i));
            const double expected = polynomial.value(sample);
            // Compares bytes, because QCOMPARE would accept a rounding difference and == would
            // take 0.0 and -0.0 as equal. The 17 digits in the message are enough to tell two
            // different doubles apart.
            QVERIFY2(
                std::memcmp(&expected, &out[i], sizeof(double)) == 0,
                qPrintable(
                    QStringLiteral("sample %1: %2 != %3").arg(i).arg(out[i], 0, 'g', 17).arg(expected, 0, 'g', 17)));
        }
    }

    void polynomialEditing()
    {
        Polynomial p;
        QCOMPARE(p.variableCount(), 0);
        QCOMPARE(p.termCount(), 0);

        p.setTerm(0, term(1.0, {1, 0}));
        // Index 7 is past the end, so the term is appended as index 1 and no empty terms fill the
        // space between.
        p.setTerm(7, term(2.0, {0, 1}));
        QCOMPARE(p.termCount(), 2);
        QCOMPARE(p.variableCount(), 2);
        p.setTerm(0, term(4.0, {2, 0}));
        QCOMPARE(p.term(0).coefficient, 4.0);
        QCOMPARE(p.term(0).exponents, QVector<qint32>({2, 0}));

        // Two terms take the first two of three coefficients and the 7.0 is dropped. The shorter
        // list further down changes term 0 and leaves term 1 at 6.0.
        p.setCoefficients({5.0, 6.0, 7.0});
        QCOMPARE(p.term(0).coefficient, 5.0);
        QCOMPARE(p.term(1).coefficient, 6.0);
        QCOMPARE(p.termCount(), 2);
        p.setCoefficients({8.0});
        QCOMPARE(p.term(0).coefficient, 8.0);
        QCOMPARE(p.term(1).coefficient, 6.0);

        p.setCoefficientsToOne();
        // The terms are now x^2 and y, so 3^2 + 4 = 13.
        QCOMPARE(p.value({3.0, 4.0}), 9.0 + 4.0);

        p.term(1).exponents = {0, 2};
        QCOMPARE(p.value({3.0, 4.0}), 9.0 + 16.0);

        p.removeTerm(0);
        QCOMPARE(p.termCount(), 1);
        QCOMPARE(p.term(0).exponents, QVector<qint32>({0, 2}));
        p.removeTerm(5);
        QCOMPARE(p.termCount(), 1);
        p.clear();
        QCOMPARE(p.termCount(), 0);
        QCOMPARE(p.value({3.0, 4.0}), 0.0);
    }

    void readsCalibrationBlock()
    {
        QByteArray block = GaugeBytes::calibration(CalibratedAt, {temperaturePoly, pressurePoly});
        // Whatever follows the last polynomial must not disturb the read.
        block.append(QByteArray(40, char(0xEE)));
        Calibration calibration;
        QVERIFY(calibration.read(block, 1));
        QVERIFY(!calibration.isEmpty());
        QCOMPARE(calibration.date(), QDateTime::fromSecsSinceEpoch(CalibratedAt));
        QCOMPARE(calibration.date().timeSpec(), Qt::LocalTime);
        comparePolynomial(calibration.polynomial(Calibration::TemperatureKey), temperaturePoly);
        comparePolynomial(calibration.polynomial(Calibration::PressureKey), pressurePoly);
        QCOMPARE(calibration.polynomial(2).termCount(), 0);
    }

    void blocksWithoutPolynomials_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("dateValid");

        const QByteArray full = GaugeBytes::calibration(CalibratedAt, {temperaturePoly, pressurePoly});
        QTest::newRow("format version 2")
            << GaugeBytes::calibration(CalibratedAt, {temperaturePoly}, 2) << false << false;
        QTest::newRow("erased block") << QByteArray(256, char(0xFF)) << false << false;
        QTest::newRow("empty block") << QByteArray() << false << false;
        QTest::newRow("no polynomials") << GaugeBytes::calibration(CalibratedAt, {}) << true << true;
        // Offsets into the full block: 1 version, 8 time, 1 count; then the
        // temperature polynomial at 10 (3 bytes, terms of 9 bytes), the
        // pressure polynomial at 40 (3 bytes, terms of 10 bytes).
        QTest::newRow("ends inside the time") << full.left(5) << false << false;
        QTest::newRow("ends before the count") << full.left(9) << false << false;
        QTest::newRow("ends inside a polynomial header") << full.left(11) << false << false;
        // Bytes 43 and 44 are the two exponents of the first pressure term, so 44 bytes hold only
        // one of them. Its coefficient takes bytes 45 to 52, which the next row cuts at 50.
        QTest::newRow("ends inside an exponent list") << full.left(44) << false << false;
        QTest::newRow("ends inside a coefficient") << full.left(50) << false << false;
        QTest::newRow("ends one byte short") << full.chopped(1) << false << false;
        QTest::newRow("announces more polynomials than it holds")
            << QByteArray(full).replace(9, 1, QByteArray(1, '\3')) << false << false;
    }

    // The first read fills the object with two polynomials and a date, and the second has to clear
    // them even when it fails. That includes rows such as the 44-byte one, where the temperature
    // polynomial is complete before the cut. A block that announces zero polynomials is no
    // failure: read returns true and the date is valid.
    void blocksWithoutPolynomials()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, ok);
        QFETCH(bool, dateValid);
        Calibration calibration;
        QVERIFY(calibration.read(GaugeBytes::calibration(1, {temperaturePoly, pressurePoly}), 1));
        QCOMPARE(calibration.read(block, 1), ok);
        QVERIFY(calibration.isEmpty());
        QCOMPARE(calibration.polynomial(Calibration::TemperatureKey).termCount(), 0);
        QCOMPARE(calibration.date().isValid(), dateValid);
    }

    void laterPolynomialReplacesSameKey()
    {
        // Same key as temperaturePoly, so its single term must replace the three earlier ones, not
        // join them.
        const Poly second{0, 1, {{9.0, {3}}}};
        Calibration calibration;
        QVERIFY(calibration.read(GaugeBytes::calibration(CalibratedAt, {temperaturePoly, second}), 1));
        comparePolynomial(calibration.polynomial(0), second);
        QCOMPARE(calibration.polynomial(1).termCount(), 0);
    }

    void pressureFrequency_data()
    {
        QTest::addColumn<quint64>("periodCount");
        QTest::addColumn<quint64>("clockHz");
        QTest::addColumn<double>("count");
        QTest::addColumn<double>("expected");
        // 32768 * 4 * 50000000 / 131072000 = 50000 Hz, and taking off 48000 leaves 2000.
        QTest::newRow("Tuvo-K1 50 kHz") << quint64(32768) << quint64(50000000) << 131072000.0 << 2000.0;
        QTest::newRow("Tuvo-K2 50 kHz") << quint64(8192) << quint64(25000000) << 16384000.0 << 2000.0;
        QTest::newRow("Tuvo-K1 averaged count")
            << quint64(32768) << quint64(50000000) << 131072000.5 << 6553600000000.0 / 131072000.5 - 48000.0;
        // A count of 0 cannot be divided by; the result is 0.0, neither infinite nor -48000.
        QTest::newRow("no signal") << quint64(32768) << quint64(50000000) << 0.0 << 0.0;
    }

    void pressureFrequency()
    {
        QFETCH(quint64, periodCount);
        QFETCH(quint64, clockHz);
        QFETCH(double, count);
        QFETCH(double, expected);
        const PressureFrequency frequency(periodCount, 4, clockHz, 48000);
        QCOMPARE(frequency.frequency(count), expected);
    }
};

QTEST_GUILESS_MAIN(TestCalibration)
#include "tst_calibration.moc"
